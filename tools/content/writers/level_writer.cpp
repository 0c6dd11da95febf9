/*
 * Builds a level in memory and turns it into bytes: a four-byte header, then three bytes per cell.
 * WriteLevel checks the size, exit and cells, and a bad value ends the tool through KitFail
 * instead of reaching the returned buffer.
 */
#include "level_writer.h"

SLevel MakeLevel(bool bHexagonal, int nColumns, int nRows, int nExit)
{
    SLevel level;
    level.m_bHexagonal = bHexagonal;
    level.m_nColumns = nColumns;
    level.m_nRows = nRows;
    level.m_nExit = nExit;
    // Value-initialised cells take the SLevelCell defaults: plain, no modifier, random colour.
    level.m_Cells.resize(static_cast<size_t>(nColumns * nRows));
    return level;
}

Bytes WriteLevel(const SLevel& level)
{
    // Columns and rows are stored in one byte each, hence 255. An 8 by 9 level gives 4 + 72 * 3 =
    // 220 bytes.
    if (level.m_nColumns < 1 || level.m_nColumns > 255 || level.m_nRows < 1 || level.m_nRows > 255 ||
        level.m_Cells.size() != static_cast<size_t>(level.m_nColumns * level.m_nRows))
        KitFail("a level's cells do not match its size");
    // The exit is a column counted from 0, so 8 columns allow 0 to 7.
    if (level.m_nExit < 0 || level.m_nExit >= level.m_nColumns)
        KitFail("a level's exit lies outside its columns");
    Bytes out;
    PutByte(out, level.m_bHexagonal ? 1 : 0);
    PutByte(out, static_cast<uint32_t>(level.m_nColumns));
    PutByte(out, static_cast<uint32_t>(level.m_nRows));
    PutByte(out, static_cast<uint32_t>(level.m_nExit));
    for (const SLevelCell& cell : level.m_Cells)
    {
        if (cell.m_nKind < 0 || cell.m_nKind > 255 || cell.m_nModifier < 0 || cell.m_nModifier > 3 ||
            cell.m_nPiece < 0 || cell.m_nPiece > 5)
            KitFail("a level cell outside the value sets");
        PutByte(out, static_cast<uint32_t>(cell.m_nKind));
        PutByte(out, static_cast<uint32_t>(cell.m_nModifier));
        PutByte(out, static_cast<uint32_t>(cell.m_nPiece));
    }
    return out;
}
