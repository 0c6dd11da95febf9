// Feeds arbitrary bytes to the level builder: the first byte picks the game type (its low two bits) and
// the requested shape (bit 2), the rest is the level entry, in a buffer of exactly its size so that a
// read past it is caught.
#include "game/board.h"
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
    }
    else if (nResult != 1 || g_Board.m_ppCells || g_Board.m_iCols != 0 || g_Board.m_iRows != 0)
        std::abort();
    g_Board.FreeLevel();
    return 0;
}
