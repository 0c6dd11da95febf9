// Level entries of "levhexa.qlp" and "levrect.qlp": shape, columns N, rows M and exit column, then
// N·M cells of {kind, modifier, piece} row by row from the top.
#pragma once

#include "binary.h"

#include <vector>

struct SLevelCell
{
    int m_nKind = 1;     // 0 hole, 1 plain, k >= 2 a cell of k - 1 layers
    int m_nModifier = 0; // 0 none, 1 and 2 locks, 3 frozen
    int m_nPiece = 0;    // 0 random colour, 1 block, 2 stone, 3 boulder, 4 bomb, 5 strike bomb
};

struct SLevel
{
    bool m_bHexagonal = false;
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nExit = 0;
    std::vector<SLevelCell> m_Cells; // m_nColumns * m_nRows, row by row
    SLevelCell& At(int col, int row) { return m_Cells[static_cast<size_t>(row * m_nColumns + col)]; }
};

// A level of plain cells.
SLevel MakeLevel(bool bHexagonal, int nColumns, int nRows, int nExit);
Bytes WriteLevel(const SLevel& level);
