// Feeds arbitrary bytes to the level builder: the first byte picks the game type (its low two bits) and
// the requested shape (bit 2), the rest is the level entry, in a buffer of exactly its size so that a
// read past it is caught.
#include "game/board.h"
#include "game/effects_manager.h"
#include "platform/system.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize == 0)
        return 0;
    const int iGameType = pData[0] & 3, bHexagonal = (pData[0] >> 2) & 1;
    const size_t nEntry = nSize - 1;
    std::unique_ptr<BYTE[]> entry(new BYTE[nEntry > 0 ? nEntry : 1]);
    if (nEntry > 0)
        std::memcpy(entry.get(), pData + 1, nEntry);
    crt::srand(1);
    const int nResult = g_Board.BuildLevel(iGameType, bHexagonal, 0, nEntry ? entry.get() : nullptr, nEntry);
    // A level is built whole or not at all.
    if (nResult == 0)
    {
        if (!g_Board.m_ppCells || g_Board.m_iCols < 4 || g_Board.m_iRows < 3 ||
            g_Board.m_iExitCol >= g_Board.m_iCols - 1 || g_Board.m_iExitTop > g_Board.m_iExitBottom)
            std::abort();
        // Every rule operation on every cell, the frame and one cell beyond it included, on boards of a
        // size a level can have in play (a group's marks are cleared over the whole board each time).
        if (g_Board.m_iCols * g_Board.m_iRows <= 4096)
        {
            for (int col = -1; col <= g_Board.m_iCols; ++col)
                for (int row = -1; row <= g_Board.m_iRows; ++row)
                {
                    bool bLayer = false;
                    g_Board.SelectGroup(col, row, true);
                    g_Board.FloodMark(col, row, col & 7, false, true);
                    g_Board.CheckLines(col, row, &bLayer, (row & 1) != 0);
                    g_Board.Blast(col, row, (col & 1) != 0);
                    g_Board.HitBlockersAround(col, row);
                    g_Board.CountSameNeighbours(col, row, row & 7);
                }
            g_Board.RerollColours();
            g_Board.FindMove();
            g_Board.ClearHint();
            g_Board.ClearMarks(true);
        }
    }
    else if (nResult != 1 || g_Board.m_ppCells || g_Board.m_iCols != 0 || g_Board.m_iRows != 0)
        std::abort();
    g_Board.FreeLevel();
    // The particles outlive the level; nothing here reads them.
    g_EffectsManager.Clear();
    return 0;
}
