// The board's tests: the game's own string table, an empty error log in a private folder, and levels
// made with the content kit's writer and built from their bytes.
#pragma once

#include "game/board.h"
#include "media/paths.h"
#include "media/string_table.h"
#include "platform/system.h"
#include "shell/player_files.h"
#include "support/test_support.h"
#include "writers/level_writer.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class BoardTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StringCchCopyW(g_szUserDataFolder, MAX_PATH, Utf8ToWide(m_Dir.Path() + "/").c_str());
        g_pStringTable = new CStringTable();
        if (FILE* pFile = std::fopen(QM_GAME_FOLDER "/Resources/strings.qls", "rb"))
        {
            g_pStringTable->Load(pFile);
            std::fclose(pFile);
        }
        ResetProgress(true);
    }
    void TearDown() override
    {
        g_Board.FreeLevel();
        delete g_pStringTable;
        g_pStringTable = nullptr;
        g_szUserDataFolder[0] = 0;
    }

    int Build(const SLevel& level, int iGameType = GameTypeGroup, int bHexagonalRequest = -1, int iLevel = 3)
    {
        const Bytes bytes = WriteLevel(level);
        return Build(bytes, iGameType, bHexagonalRequest < 0 ? level.m_bHexagonal : bHexagonalRequest, iLevel);
    }
    int Build(const Bytes& bytes, int iGameType, int bHexagonalRequest, int iLevel = 3)
    {
        return g_Board.BuildLevel(iGameType, bHexagonalRequest, iLevel, bytes.data(), bytes.size());
    }
    // The board cell of a level cell.
    static CBoardCell& Cell(int levelCol, int levelRow) { return g_Board.m_ppCells[levelCol + 2][levelRow + 1]; }
    static CPiece* Piece(int levelCol, int levelRow) { return Cell(levelCol, levelRow).m_pPiece; }
    std::string Log()
    {
        std::string text;
        ReadTextFile(m_Dir / "error.log", text);
        return text;
    }
    static std::string Text(int id) { return WideToUtf8(g_pStringTable->GetText(id)); }

    CTempDir m_Dir;
};

// How many values of the generator were drawn since it was seeded, by finding where the next values
// stand in the seeded sequence.
inline int DrawsSince(unsigned int uSeed, int nMax = 100000)
{
    const int a = crt::rand(), b = crt::rand(), c = crt::rand();
    crt::srand(uSeed);
    std::vector<int> sequence;
    for (int i = 0; i < nMax + 3; ++i)
        sequence.push_back(crt::rand());
    for (int i = 0; i < nMax; ++i)
        if (sequence[i] == a && sequence[i + 1] == b && sequence[i + 2] == c)
            return i;
    return -1;
}
