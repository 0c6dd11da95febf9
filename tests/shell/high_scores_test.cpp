#include "game/board.h"
#include "media/paths.h"
#include "media/string_table.h"
#include "platform/system.h"
#include "shell/high_scores.h"
#include "shell/player_files.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace
{

class HighScores : public testing::Test
{
protected:
    void SetUp() override
    {
        // The folder ends in a slash because a file name such as hs.dat is appended to it
        // directly.
        StringCchCopyW(g_szUserDataFolder, MAX_PATH, Utf8ToWide(m_Dir.Path() + "/").c_str());
        // Texts 147 to 156 supply the names of default rows 0 to 9, so they must be set before
        // SetDefaultHighScores runs.
        for (int i = 0; i < 10; ++i)
            m_Table.SetString(147 + i, (L"Default" + std::to_wstring(i) + L"Name").c_str());
        g_pStringTable = &m_Table;
        SetDefaultHighScores();
        g_iCurrentProfile = -1;
    }
    void TearDown() override
    {
        // The array holds bare pointers, so the profiles are deleted before the array is emptied.
        for (int i = 0; i < g_Profiles.GetSize(); ++i)
            delete g_Profiles[i];
        g_Profiles.RemoveAll();
        g_iCurrentProfile = -1;
        // The table is a member of the fixture and dies with it; the global pointer must not
        // outlive it.
        g_pStringTable = nullptr;
    }
    static void AddProfile(const wchar_t* pszName, int nScore)
    {
        UserProfile* p = new UserProfile();
        // Twelve units include the terminator, so names of up to eleven characters fit, one more
        // than a score row shows.
        StringCchCopyW(p->name, 12, pszName);
        p->score = nScore;
        g_Profiles.Add(p);
    }

    CTempDir m_Dir;
    CStringTable m_Table;
};

TEST_F(HighScores, TheDefaultTableCutsNamesAtTenCharacters)
{
    // "Default0Name" has twelve characters and loses its last two.
    EXPECT_STREQ(g_HallOfFame[0].name, L"Default0Na");
    EXPECT_EQ(g_HallOfFame[0].score, 1000000u);
    EXPECT_EQ(g_HallOfFame[9].score, 100000u);
}

// Default row i holds (10 - i) x 100,000, so row 3 is 700,000 and row 4 is 600,000. A new score
// goes below older rows that equal it: 700,000 lands in row 4, and 100,000 finds no place at all.
// 0x90000000 would be negative as a signed int, so its place in row 0 proves an unsigned
// comparison.
TEST_F(HighScores, InsertionRule)
{
    struct SCase
    {
        const char* m_pszLabel;
        uint32_t m_uScore;
        int m_nRow;
    } const cases[] = {
        {"above all", 2000000, 0},
        {"equal to row 3, above row 4: after the older row", 700000, 4},
        {"between rows", 650000, 4},
        {"equal to the last row", 100000, 10},
        {"below all", 99999, 10},
        {"zero", 0, 10},
        {"just above the last row", 100001, 9},
        {"beyond the signed range", 0x90000000u, 0},
    };
    for (const SCase& c : cases)
    {
        // A placed score shifts the rows below it, so each case starts again from the default
        // table.
        SetDefaultHighScores();
        HighScoreEntry before[HIGH_SCORE_ROWS];
        std::copy(g_HallOfFame, g_HallOfFame + HIGH_SCORE_ROWS, before);
        int nRow = InsertIntoTable(g_HallOfFame, L"New", c.m_uScore);
        EXPECT_EQ(nRow, c.m_nRow) << c.m_pszLabel;
        // A result equal to the row count means the score was not placed, and then the table must
        // be unchanged.
        if (nRow == HIGH_SCORE_ROWS)
        {
            for (int i = 0; i < HIGH_SCORE_ROWS; ++i)
                EXPECT_EQ(g_HallOfFame[i].score, before[i].score) << c.m_pszLabel;
            continue;
        }
        EXPECT_STREQ(g_HallOfFame[nRow].name, L"New") << c.m_pszLabel;
        for (int i = 0; i < nRow; ++i)
            EXPECT_EQ(g_HallOfFame[i].score, before[i].score) << c.m_pszLabel;
        // Rows below the new one move down by one and the old last row drops out. After an
        // insertion at row 4, row 9 holds the former row 8, 200,000.
        for (int i = nRow + 1; i < HIGH_SCORE_ROWS; ++i)
            EXPECT_EQ(g_HallOfFame[i].score, before[i - 1].score) << c.m_pszLabel << " row " << i;
    }
}

TEST_F(HighScores, FileRoundTripsAndShortFilesBorrowDefaults)
{
    SaveHighScores();
    std::string bytes;
    ASSERT_TRUE(ReadTextFile(m_Dir / "hs.dat", bytes));
    ASSERT_EQ(bytes.size(), static_cast<size_t>(HIGH_SCORE_FILE_SIZE));
    // Names are stored as two-byte units, low byte first: ten characters take 20 bytes and the
    // terminator two. The explicit length keeps the zero bytes, and the literal is split so that
    // the digit 0 is not read as part of the octal escape before it.
    EXPECT_EQ(bytes.substr(0, 22), std::string("D\0e\0f\0a\0u\0l\0t\0"
                                               "0\0N\0a\0\0\0",
                                               22));
    // Bytes 22 and 23 are the twelfth name unit. The score follows at offset 24, low byte first:
    // 40 42 0F 00 is 0x000F4240. A row is therefore 28 bytes.
    EXPECT_EQ(bytes.substr(22, 6), std::string("\0\0\x40\x42\x0F\0", 6)) << "1,000,000 after the name";

    // A row whose name fills all twelve units still ends within them.
    std::string row;
    for (int c = 0; c < 12; ++c)
        row += std::string("Z\0", 2);
    row += std::string("\x05\0\0\0", 4);
    // The file has 28 + 30 = 58 bytes: the full-name row, a second complete row of 0x01 bytes, and
    // two bytes too few to make a third.
    WriteTextFile(m_Dir / "hs.dat", row + std::string(30, '\x01'));
    SetDefaultHighScores();
    // Changing row 5 in memory shows that loading starts from the default table and does not keep
    // what was there.
    g_HallOfFame[5].score = 1;
    ASSERT_TRUE(LoadHighScores());
    EXPECT_EQ(std::wstring(g_HallOfFame[0].name), L"ZZZZZZZZZZ") << "a row shows at most ten characters";
    EXPECT_EQ(g_HallOfFame[0].score, 5u);
    EXPECT_EQ(g_HallOfFame[1].score, 0x01010101u);
    EXPECT_EQ(g_HallOfFame[2].score, 800000u) << "rows the file lacks come from the default table";
    EXPECT_EQ(g_HallOfFame[5].score, 500000u);

    std::string again;
    ReadTextFile(m_Dir / "hs.dat", again);
    EXPECT_EQ(again.size(), 58u) << "the file is rewritten only when a score is placed";

    EXPECT_EQ(remove((m_Dir / "hs.dat").c_str()), 0);
    EXPECT_FALSE(LoadHighScores());
}

TEST_F(HighScores, AFinishedGameEntersTheCurrentNameAndSavesOnlyWhenPlaced)
{
    AddProfile(L"Anna", 0);
    g_iCurrentProfile = 0;
    // 50 is below the last default row, so nothing is placed and no file appears.
    EXPECT_EQ(InsertHighScore(50), 10);
    EXPECT_FALSE(FileExistsOnDisk(m_Dir / "hs.dat"));
    EXPECT_EQ(InsertHighScore(650000), 4);
    ASSERT_TRUE(FileExistsOnDisk(m_Dir / "hs.dat"));
    // With memory back at the defaults, Anna can only come from the file.
    SetDefaultHighScores();
    ASSERT_TRUE(LoadHighScores());
    EXPECT_STREQ(g_HallOfFame[4].name, L"Anna");
    EXPECT_EQ(g_HallOfFame[9].score, 200000u) << "100,000 dropped out";
}

TEST_F(HighScores, TheShownTableMixesInEveryProfileAndTheLiveTotalOnce)
{
    AddProfile(L"Anna", 850000);
    AddProfile(L"Bob", 999999999); // the current profile's stored score is not used
    AddProfile(L"ElevenChars", 120000);
    g_iCurrentProfile = 1;
    g_Progress.totalScore() = 650000;
    int nRow = BuildHighScoreTable();
    // Above Bob's live 650,000 stand 1,000,000, 900,000, Anna's 850,000, 800,000 and 700,000,
    // which makes his row 5. The 120,000 of the third profile falls below the tenth row.
    EXPECT_EQ(nRow, 5);
    EXPECT_STREQ(g_HighScoreTable[2].name, L"Anna");
    EXPECT_STREQ(g_HighScoreTable[5].name, L"Bob");
    int nBob = 0;
    for (const HighScoreEntry& row : g_HighScoreTable)
        nBob += std::wstring(row.name) == L"Bob";
    EXPECT_EQ(nBob, 1);
    // Building the table also writes its texts: numbered names from 157 on and scores from 167 on,
    // so row 5 fills texts 162 and 172.
    EXPECT_STREQ(m_Table.GetText(157), L"1. Default0Na");
    EXPECT_STREQ(m_Table.GetText(162), L"6. Bob");
    EXPECT_STREQ(m_Table.GetText(172), L"650000");
    EXPECT_EQ(g_HallOfFame[2].score, 800000u) << "the hall of fame itself is untouched";

    g_iCurrentProfile = -1;
    EXPECT_EQ(BuildHighScoreTable(), 10) << "with no current profile nobody is highlighted";
}

TEST_F(HighScores, InTheGameTheLevelInPlayCountsWithItsWholePart)
{
    AddProfile(L"Anna", 0);
    g_iCurrentProfile = 0;
    g_Progress.totalScore() = 640000;
    g_Board.m_fScore = 10000.9f;
    // The fraction is dropped before adding: 640,000 + 10,000 = 650,000, between 700,000 and
    // 600,000.
    EXPECT_EQ(BuildHighScoreTableInGame(), 4);
    EXPECT_EQ(g_HighScoreTable[4].score, 650000u);
    EXPECT_EQ(BuildHighScoreTable(), 4) << "640,000 alone still passes 600,000";
    EXPECT_EQ(g_HighScoreTable[4].score, 640000u);
    // A hostile total from the progress file wraps as the unsigned comparison does, without overflow.
    g_Progress.totalScore() = 0x7FFFFFFF;
    // 0x7FFFFFFF + 2 does not fit a signed int; as unsigned it is 0x80000001.
    g_Board.m_fScore = 2.0f;
    BuildHighScoreTableInGame();
    // The board is global and the fixture does not reset it, so the score is cleared here for
    // later tests.
    g_Board.m_fScore = 0;
}

} // namespace

// The rows drawn with the game's own font 1 and texts, on the recording device.
#include "media/bitmap_font.h"
#include "media/sprite.h"
#include "platform/recording_device.h"
#include "platform/sprite.h"
#include "shell/device_callbacks.h"
#include "shell/frame.h"
#include "support/game_strings.h"

#include <set>

namespace
{

class DrawnHighScores : public HighScores
{
protected:
    void SetUp() override
    {
        HighScores::SetUp();
        StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(QM_GAME_FOLDER).c_str());
        ASSERT_TRUE(LoadGameStrings(m_Table));
        D3DSURFACE_DESC desc = {};
        desc.Width = 800;
        desc.Height = 600;
        ASSERT_EQ(OnCreateDevice(m_Recorder.GetDevice(), &desc), S_OK);
        ASSERT_EQ(OnResetDevice(m_Recorder.GetDevice(), &desc), S_OK);
        ASSERT_EQ(g_Fonts[1].Load(60, 61, nullptr), 0);
        SetDefaultHighScores();
        BuildHighScoreTable();
    }
    void TearDown() override
    {
        OnLostDevice();
        OnDestroyDevice();
        g_szExeFolder[0] = 0;
        HighScores::TearDown();
    }
    std::vector<SDrawRecord> Draw(float fReveal, int iHighlight, float fSinceTick)
    {
        g_TickFlags.Reset();
        g_TickFlags.m_fAccumulated[Tick1s] = fSinceTick;
        m_Recorder.ClearDraws();
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        DrawHighScores(100, 500, 50, 1.0f, fReveal, iHighlight);
        g_pSprite->End();
        return m_Recorder.GetDraws();
    }
    // The row a full-size glyph stands in: its top edge lies within the row's line height.
    int Row(const SDrawRecord& draw) const
    {
        return static_cast<int>((draw.m_vPosition.y - 50) / g_Fonts[1].m_iLineHeight);
    }

    CRecordingDevice m_Recorder;
};

TEST_F(DrawnHighScores, RevealShowsWholeRowsAndGrowsTheNextIn)
{
    // A reveal of 3.5 shows rows 0 to 2 whole and row 3 with f = 0.5: scale 2 - 0.5 = 1.5 and
    // alpha 127.5, cut to 127 or 0x7F. Highlight 10 matches no row.
    std::vector<SDrawRecord> draws = Draw(3.5f, 10, 0.0f);
    std::set<int> fullRows;
    int nScaled = 0;
    for (const SDrawRecord& draw : draws)
    {
        ASSERT_EQ(draw.m_eKind, DRAW_SPRITE);
        // The horizontal scale tells whole rows, exactly 1, from the row growing in, which is
        // larger.
        if (draw.m_mSprite._11 == 1.0f)
        {
            fullRows.insert(Row(draw));
            EXPECT_EQ(draw.m_Colour, 0xFFFFFFFFu);
        }
        else
        {
            ++nScaled;
            EXPECT_FLOAT_EQ(draw.m_mSprite._11, 1.5f) << "scale 2 - f";
            EXPECT_EQ(draw.m_Colour, 0x7FFFFFFFu) << "alpha f x 255, truncated";
        }
    }
    EXPECT_EQ(fullRows, (std::set<int>{0, 1, 2}));
    EXPECT_GT(nScaled, 0);

    draws = Draw(10.0f, 10, 0.0f);
    fullRows.clear();
    for (const SDrawRecord& draw : draws)
    {
        EXPECT_EQ(draw.m_mSprite._11, 1.0f) << "nothing grows in once all ten rows show";
        fullRows.insert(Row(draw));
    }
    EXPECT_EQ(fullRows.size(), 10u);
    EXPECT_TRUE(Draw(0.0f, 10, 0.0f).empty());
}

TEST_F(DrawnHighScores, TheHighlightedRowBlinksInItsTint)
{
    for (float fSinceTick : {0.5f, 0.9f})
    {
        std::set<D3DCOLOR> row1, others;
        for (const SDrawRecord& draw : Draw(10.0f, 1, fSinceTick))
            (Row(draw) == 1 ? row1 : others).insert(draw.m_Colour);
        // Half a second after the tick the row shows its tint, and at 0.9 it shows plain white
        // like the others.
        EXPECT_EQ(row1, (std::set<D3DCOLOR>{fSinceTick < 0.8f ? 0xFFCCCCFFu : 0xFFFFFFFFu})) << fSinceTick;
        EXPECT_EQ(others, (std::set<D3DCOLOR>{0xFFFFFFFFu}));
    }
    // The row growing in is tinted when it is the highlighted one, without blinking.
    std::set<D3DCOLOR> growing;
    // With 4.5, row 4 is growing at f = 0.5 and is also the highlighted one. At 0.9 a whole row
    // would be white, yet this one keeps its tint at alpha 0x7F.
    for (const SDrawRecord& draw : Draw(4.5f, 4, 0.9f))
        if (draw.m_mSprite._11 != 1.0f)
            growing.insert(draw.m_Colour);
    EXPECT_EQ(growing, (std::set<D3DCOLOR>{0x7FCCCCFFu}));
}

} // namespace
