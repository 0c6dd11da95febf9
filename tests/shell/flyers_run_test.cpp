// The flyers driven through the game's own frame move into the puzzle: the level intro's texts, a swap
// made with the mouse through the board's input, and the list freed when the puzzle is left.
#include "device_fixture.h"
#include "game/board.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "shell/player_files.h"
#include "support/game_strings.h"
#include "support/test_profile.h"

#include <map>
#include <utility>

namespace
{

constexpr float kDt = 1.0f / 32.0f;

class FlyersRun : public FrameMoveOnDevice
{
protected:
    void SetUp() override
    {
        FrameMoveOnDevice::SetUp();
        ASSERT_TRUE(LoadGameStrings(m_Strings));
        g_pStringTable = &m_Strings;
    }
    void TearDown() override
    {
        g_Board.FreeLevel();
        g_GameMode = GameModeLogos;
        MouseProc(false, false, false, false, false, 0, 0, 0);
        g_bTransitionActive = 0;
        g_pStringTable = nullptr;
        FrameMoveOnDevice::TearDown();
    }

    // A swap level of the data set on a rectangular board, untimed, with no window to stop it.
    void EnterSwapLevel(int iLevel)
    {
        EnterPuzzle(GameTypeSwap, 2, iLevel, false, 2027);
        ASSERT_EQ(g_GameMode, GameModePuzzle);
        ASSERT_NE(g_Board.m_ppCells, nullptr);
    }
    // The string and the hold of every text flyer in the list.
    static std::vector<std::pair<int, float>> Texts()
    {
        std::vector<std::pair<int, float>> texts;
        for (int i = 0; i < g_Board.m_Flyers.GetSize(); ++i)
            if (g_Board.m_Flyers[i]->m_iType == FlyerText)
                texts.emplace_back(g_Board.m_Flyers[i]->m_iRef, g_Board.m_Flyers[i]->m_fHold);
        return texts;
    }
    static std::pair<int, int> CentreOf(int col, int row)
    {
        return {static_cast<int>(g_Board.GetCellX(col) + float(g_Board.m_iHalfW) + g_Board.m_fOffsetX),
                static_cast<int>(g_Board.GetCellY(col, row) + float(g_Board.m_iHalfH) + g_Board.m_fOffsetY)};
    }
    static CPiece* FreePiece(int col, int row)
    {
        if (!g_Board.IsInGrid(col, row) || !g_Board.m_ppCells[col][row].m_bActive)
            return nullptr;
        CPiece* pPiece = g_Board.m_ppCells[col][row].m_pPiece;
        return pPiece && pPiece->m_iType < PieceColourCount && pPiece->m_iState == PieceIdle &&
                       pPiece->m_fAppear >= 1 && !pPiece->m_iLock && !pPiece->m_bFrozen
                   ? pPiece
                   : nullptr;
    }
    // The pieces in the lines of three or more through the cell, the cell counted once.
    static int LinePieces(int col, int row)
    {
        const int iType = g_Board.m_ppCells[col][row].m_pPiece->m_iType;
        auto same = [iType](int c, int r)
        {
            return g_Board.IsInGrid(c, r) && g_Board.m_ppCells[c][r].m_pPiece &&
                   g_Board.m_ppCells[c][r].m_pPiece->m_iType == iType;
        };
        int nCount = 0, nLines = 0;
        for (const auto& axis : {std::make_pair(1, 0), std::make_pair(0, 1)})
        {
            int n = 1;
            for (int sign : {-1, 1})
                for (int k = 1; same(col + sign * k * axis.first, row + sign * k * axis.second); ++k)
                    ++n;
            if (n >= 3)
            {
                nCount += n;
                ++nLines;
            }
        }
        return nLines ? nCount - (nLines - 1) : 0;
    }
    // Two free neighbours whose trade makes lines of three pieces in all.
    static bool FindSwapOfThree(std::pair<int, int>* pA, std::pair<int, int>* pB)
    {
        for (int col = 2; col <= g_Board.m_iCols - 2; ++col)
            for (int row = 1; row <= g_Board.m_iRows - 2; ++row)
                for (const auto& step : {std::make_pair(1, 0), std::make_pair(0, 1)})
                {
                    CPiece* pFirst = FreePiece(col, row);
                    CPiece* pSecond = FreePiece(col + step.first, row + step.second);
                    if (!pFirst || !pSecond || pFirst->m_iType == pSecond->m_iType)
                        continue;
                    std::swap(pFirst->m_iType, pSecond->m_iType);
                    const int n = LinePieces(col, row) + LinePieces(col + step.first, row + step.second);
                    std::swap(pFirst->m_iType, pSecond->m_iType);
                    if (n == 3)
                    {
                        *pA = {col, row};
                        *pB = {col + step.first, row + step.second};
                        return true;
                    }
                }
        return false;
    }
    void MouseAt(bool bDown, std::pair<int, int> cell)
    {
        const auto p = CentreOf(cell.first, cell.second);
        MouseProc(bDown, false, false, false, false, 0, p.first, p.second);
        Frame(kDt);
    }

    CStringTable m_Strings;
    CTestProfile m_Profile{L"Flyers"};
};

TEST_F(FlyersRun, TheLevelIntroSpellsItsFourTextsThatLeaveWhenTheirHoldsEndAndLeavingThePuzzleFreesThem)
{
    EnterSwapLevel(30);
    const std::vector<std::pair<int, float>> texts = Texts();
    ASSERT_EQ(texts.size(), 4u);
    ASSERT_EQ(g_Board.m_Flyers.GetSize(), 4);
    EXPECT_EQ(texts[0], std::make_pair(58, 2.0f)) << "the chapter";
    EXPECT_GE(texts[1].first, 85);
    EXPECT_LE(texts[1].first, 88);
    EXPECT_EQ(texts[1].second, 2.0f);
    EXPECT_EQ(texts[2], std::make_pair(59, 1.6f)) << "the level";
    EXPECT_EQ(texts[3], std::make_pair(90 + GameTypeSwap, 2.0f)) << "the game type";
    EXPECT_EQ(WideToUtf8(g_pStringTable->GetText(59)), WideToUtf8(g_pStringTable->GetText(80)) + " 31");

    // In 2/3 s, held, out in 0.5 s: the frame each leaves at 32 frames a second.
    std::map<int, int> leftAt;
    for (int nFrame = 1; nFrame <= 200 && !Texts().empty(); ++nFrame)
    {
        Frame(kDt);
        for (const auto& text : texts)
        {
            bool bShown = false;
            for (const auto& now : Texts())
                bShown |= now.first == text.first;
            if (!bShown && !leftAt.count(text.first))
                leftAt[text.first] = nFrame;
        }
    }
    EXPECT_EQ(leftAt[58], 22 + 64 + 16);
    EXPECT_EQ(leftAt[texts[1].first], 22 + 64 + 16);
    EXPECT_EQ(leftAt[59], 22 + 52 + 16);
    EXPECT_EQ(leftAt[90 + GameTypeSwap], 22 + 64 + 16);
    EXPECT_EQ(g_Board.m_iBusy, 0) << "input opened a second into play";

    // Left while the texts still show, the puzzle takes them with it.
    EnterSwapLevel(30);
    Frame(kDt);
    ASSERT_EQ(g_Board.m_Flyers.GetSize(), 4);
    SetGameMode(GameModeLevelScene, 0, 0);
    EXPECT_EQ(g_Board.m_Flyers.GetSize(), 0);
}

TEST_F(FlyersRun, ASwapMadeWithTheMouseScoresItsLineOfThreeAndTheInputReopensOnceTheFlyersAreGone)
{
    EnterSwapLevel(30);
    // Past the intro and until the board rests with its input open.
    int nFrame = 0;
    while (nFrame < 400 && !(g_Board.m_iState == BoardPlay && g_Board.m_iBusy == 0 && g_Board.m_bSettled))
    {
        Frame(kDt);
        ++nFrame;
    }
    ASSERT_EQ(g_Board.m_iBusy, 0);
    ASSERT_EQ(g_Board.m_fScore, 0);
    std::pair<int, int> a, b;
    ASSERT_TRUE(FindSwapOfThree(&a, &b));
    const int iTypeA = g_Board.m_ppCells[a.first][a.second].m_pPiece->m_iType;
    const int iTypeB = g_Board.m_ppCells[b.first][b.second].m_pPiece->m_iType;
    // Each press reaches the board in the frame after the one it was made before.
    MouseAt(true, a);
    MouseAt(false, a);
    MouseAt(true, b);
    EXPECT_EQ(g_Board.FindFlyer(FlyerSwap), nullptr);
    MouseAt(false, b);
    ASSERT_NE(g_Board.FindFlyer(FlyerSwap), nullptr) << "the second press pairs the neighbours";
    // A quarter of a second there; the frame it lands in scores the line.
    int nSwapFrames = 0;
    while (g_Board.FindFlyer(FlyerSwap) && nSwapFrames < 100)
    {
        Frame(kDt);
        ++nSwapFrames;
    }
    EXPECT_EQ(nSwapFrames, 8);
    EXPECT_EQ(g_Board.m_fScore, 45);
    EXPECT_EQ(WideToUtf8(g_pStringTable->GetText(36)), "45");
    EXPECT_EQ(g_Board.m_ppCells[a.first][a.second].m_pPiece->m_iType, iTypeB);
    EXPECT_EQ(g_Board.m_ppCells[b.first][b.second].m_pPiece->m_iType, iTypeA);

    // The charges fly on, the line goes and the board refills; then every flyer is gone and input is
    // open again.
    for (nFrame = 0; nFrame < 2000 && (g_Board.m_Flyers.GetSize() > 0 || !g_Board.m_bSettled); ++nFrame)
        Frame(kDt);
    EXPECT_EQ(g_Board.m_Flyers.GetSize(), 0);
    EXPECT_EQ(g_Board.m_iBusy, 0);
    EXPECT_GE(g_Board.m_fScore, 45);
}

} // namespace
