// The four power-ups: what the smash and the blast may be aimed at, the busy count each holds while
// it runs, the strikes the carrier drops and the colours the sweeper brings with gravity held, and the
// hammer and the bomb drawn over their target.
#include "media/paths.h"
#include "platform/recording_device.h"
#include "play_fixture.h"
#include "screens/interface_manager.h"
#include "shell/device_callbacks.h"
#include "shell/player_files.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <utility>

namespace
{

class PowerUps : public PlayTest
{
protected:
    void TearDown() override
    {
        g_bHighDetail = 1;
        PlayTest::TearDown();
    }
    // A picture in play with the input open, the mouse off the board, nothing recorded and nothing
    // playing. A ready power-up keeps the small boards, which have no move, from being reshuffled.
    void Play(int iGameType, const std::vector<std::string>& rows)
    {
        Point(799, 599);
        Picture(false, iGameType, rows);
        g_Board.m_afCharge[PowerUpShuffle] = g_PowerUpThresholds[iGameType][PowerUpShuffle];
        StartPlay();
        g_EffectsManager.Clear();
        Hush();
    }
    static std::vector<SRecordedCall> Launched(int iType)
    {
        std::vector<SRecordedCall> flyers;
        for (const SRecordedCall& call : FlyerCalls("AddFlyer"))
            if (call.m_Args[0] == static_cast<float>(iType))
                flyers.push_back(call);
        return flyers;
    }
    // The flyers that keep the input closed until they arrive.
    static int BusyFlyers()
    {
        int n = 0;
        for (int i = 0; i < g_Board.m_Flyers.GetSize(); ++i)
            switch (g_Board.m_Flyers[i]->m_iType)
            {
            case FlyerStrike:
            case FlyerComboStrike:
            case FlyerGoalDrop:
            case FlyerPowerStrike:
            case FlyerBomb:
                ++n;
                break;
            default:
                break;
            }
        return n;
    }
    static bool AllColumnsHeld(bool bHeld)
    {
        for (int col = 0; col < g_Board.m_iCols; ++col)
            if (((g_Board.m_pColumnFlags[col] & ColumnHold) != 0) != bHeld)
                return false;
        return true;
    }
    static bool AllIdle()
    {
        for (int col = 0; col < g_Board.m_iCols; ++col)
            for (int row = 0; row < g_Board.m_iRows; ++row)
            {
                const CBoardCell& cell = g_Board.m_ppCells[col][row];
                if (cell.m_bActive && (!cell.m_pPiece || cell.m_pPiece->m_iState != PieceIdle))
                    return false;
            }
        return true;
    }
    static void Empty(int levelCol, int levelRow)
    {
        delete Piece(levelCol, levelRow);
        Cell(levelCol, levelRow).m_pPiece = nullptr;
    }
    static void RemoveFlyer(const CFlyer* pFlyer)
    {
        const int i = g_Board.m_Flyers.IndexOf(const_cast<CFlyer*>(pFlyer));
        ASSERT_GE(i, 0);
        delete g_Board.m_Flyers[i];
        g_Board.m_Flyers.Remove(i);
    }
    static void Step(int n)
    {
        for (int i = 0; i < n; ++i)
            g_Board.UpdatePowerUp(kDt, 0);
    }
};

TEST_F(PowerUps, AnAimedPowerUpTakesOnlyThePiecesItCanAndARefusalChangesOnlyItsClockAndPhase)
{
    // The frozen colour piece is at (2, 2), and (3, 2) is empty.
    const std::vector<std::string> kBoard = {"aWSB", "XTOK", "GUbc"};
    struct
    {
        const char* m_pszCase;
        int m_iPowerUp;
        int m_iCol, m_iRow;
        bool m_bTaken;
    } const kCases[] = {
        {"smash, colour", PowerUpSmash, 0, 0, true},         {"smash, wild", PowerUpSmash, 1, 0, true},
        {"smash, stone", PowerUpSmash, 2, 0, true},          {"smash, bomb", PowerUpSmash, 3, 0, true},
        {"smash, strike bomb", PowerUpSmash, 0, 1, true},    {"smash, time piece", PowerUpSmash, 1, 1, true},
        {"smash, boulder", PowerUpSmash, 2, 1, true},        {"smash, block", PowerUpSmash, 3, 1, true},
        {"smash, frozen colour", PowerUpSmash, 2, 2, true},  {"smash, goal", PowerUpSmash, 0, 2, false},
        {"smash, placeholder", PowerUpSmash, 1, 2, false},   {"smash, empty cell", PowerUpSmash, 3, 2, false},
        {"blast, colour", PowerUpBlast, 0, 0, true},         {"blast, wild", PowerUpBlast, 1, 0, true},
        {"blast, frozen colour", PowerUpBlast, 2, 2, true},  {"blast, stone", PowerUpBlast, 2, 0, false},
        {"blast, bomb", PowerUpBlast, 3, 0, false},          {"blast, strike bomb", PowerUpBlast, 0, 1, false},
        {"blast, time piece", PowerUpBlast, 1, 1, false},    {"blast, boulder", PowerUpBlast, 2, 1, false},
        {"blast, block", PowerUpBlast, 3, 1, false},         {"blast, goal", PowerUpBlast, 0, 2, false},
        {"blast, placeholder", PowerUpBlast, 1, 2, false},   {"blast, empty cell", PowerUpBlast, 3, 2, false},
        {"strikes, empty cell", PowerUpStrikes, 3, 2, true}, {"shuffle, goal", PowerUpShuffle, 0, 2, true},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(GameTypeGroup, kBoard);
        Piece(2, 2)->m_bFrozen = 1;
        Empty(3, 2);
        CPiece* pMarked = Piece(0, 0);
        pMarked->m_bMarked = 1;
        pMarked->m_fHighlight = 0.5f;
        g_Board.m_fPowerUpTime = 0.7f;
        g_Board.m_iPowerUpPhase = 2;
        g_Board.m_iPowerUpCol = g_Board.m_iPowerUpRow = 9;
        const int col = c.m_iCol + 2, row = c.m_iRow + 1;
        EXPECT_EQ(g_Board.StartPowerUp(c.m_iPowerUp, col, row), c.m_bTaken);
        EXPECT_EQ(g_Board.m_fPowerUpTime, 0);
        EXPECT_EQ(g_Board.m_iPowerUpPhase, 0);
        EXPECT_EQ(g_Board.m_iActivePowerUp, c.m_bTaken ? c.m_iPowerUp : -1);
        EXPECT_EQ(g_Board.m_iPowerUpCol, c.m_bTaken ? col : 9);
        EXPECT_EQ(g_Board.m_iPowerUpRow, c.m_bTaken ? row : 9);
        EXPECT_EQ(g_Board.m_iBusy, c.m_bTaken ? 1 : 0);
        EXPECT_EQ(g_Board.m_iPowerUpsUsed, c.m_bTaken ? 1 : 0);
        EXPECT_EQ(Played(11), c.m_bTaken);
        EXPECT_EQ(pMarked->m_bMarked, c.m_bTaken ? 0 : 1);
        EXPECT_EQ(pMarked->m_fHighlight, c.m_bTaken ? 0 : 0.5f);
    }

    // Aimed at a piece that is still falling, the smash waits, selected, for a press on a resting one.
    Play(GameTypeGroup, {"abc", "bca"});
    g_Board.m_afCharge[PowerUpSmash] = g_Board.m_afShownCharge[PowerUpSmash] =
        g_PowerUpThresholds[GameTypeGroup][PowerUpSmash];
    g_Board.m_iSelectedPowerUp = PowerUpSmash;
    CPiece* pFalling = Piece(1, 0);
    pFalling->m_fY = pFalling->m_fTargetY - 200;
    Frame();
    ASSERT_EQ(pFalling->m_iState, PieceFalling);
    ClickCell(1, 0);
    EXPECT_EQ(g_Board.m_iSelectedPowerUp, PowerUpSmash);
    EXPECT_EQ(g_Board.m_afCharge[PowerUpSmash], g_PowerUpThresholds[GameTypeGroup][PowerUpSmash]);
    EXPECT_EQ(g_Board.m_iActivePowerUp, -1);
    ASSERT_TRUE(SettleWithin(100));
    ClickCell(1, 0);
    EXPECT_EQ(g_Board.m_iSelectedPowerUp, -1);
    EXPECT_EQ(g_Board.m_afCharge[PowerUpSmash], 0);
    EXPECT_EQ(g_Board.m_iActivePowerUp, PowerUpSmash);
    EXPECT_EQ(g_Board.m_iBusy, 1);
}

TEST_F(PowerUps, EachPowerUpHoldsOneBusyCountFromItsStartToItsEnd)
{
    const std::vector<std::string> kBoard = {"abcde", "bcdea", "cdeab", "deabc", "eabcd"};
    struct
    {
        const char* m_pszCase;
        int m_iPowerUp;
        int m_nFrames; // until it ends; 0: not fixed
        int m_iSound;  // at its end; 0: none
    } const kCases[] = {
        {"smash", PowerUpSmash, 16, 10},
        {"blast", PowerUpBlast, 32, 4},
        {"strikes", PowerUpStrikes, 0, 0},
        {"shuffle", PowerUpShuffle, 0, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(GameTypeGroup, kBoard);
        crt::srand(4);
        ASSERT_TRUE(g_Board.StartPowerUp(c.m_iPowerUp, 4, 3));
        EXPECT_EQ(g_Board.m_iBusy, 1);
        int nFrames = 0;
        while (g_Board.m_iActivePowerUp != -1 && nFrames < 400)
        {
            ASSERT_GE(g_Board.m_iBusy, 1 + BusyFlyers());
            Frame();
            ++nFrames;
        }
        ASSERT_EQ(g_Board.m_iActivePowerUp, -1);
        if (c.m_nFrames)
        {
            EXPECT_EQ(nFrames, c.m_nFrames);
        }
        EXPECT_EQ(g_Board.m_iBusy, BusyFlyers()) << "its count is given back at its end";
        if (c.m_iSound)
        {
            EXPECT_TRUE(Played(c.m_iSound));
            EXPECT_EQ(g_Board.m_fShake, 10);
        }
        // The smash sets off its target as a power-up hit; the blast the pieces around it.
        if (c.m_iPowerUp == PowerUpSmash)
        {
            EXPECT_EQ(Piece(2, 2)->m_iState, PieceRemoving);
            EXPECT_TRUE(Piece(2, 2)->m_bFlags & PieceFlagPowerUpHit);
        }
        if (c.m_iPowerUp == PowerUpBlast)
        {
            for (const auto& around : {std::make_pair(2, 1), std::make_pair(1, 2), std::make_pair(2, 4)})
                EXPECT_EQ(Piece(around.first, around.second)->m_iState, PieceRemoving);
        }
        for (int i = 0; i < 600 && (BusyFlyers() > 0 || !g_Board.m_bSettled); ++i)
            Frame();
        EXPECT_EQ(g_Board.m_iBusy, 0);
        EXPECT_EQ(g_Board.m_iActivePowerUp, -1);
    }
}

TEST_F(PowerUps, StrikesAndTheShuffleWaitForRestAndHoldGravityUntilTheirLastSecondIsOver)
{
    struct
    {
        const char* m_pszCase;
        int m_iPowerUp;
        int m_iFlyer;
        float m_fX, m_fY, m_fTargetX, m_fTargetY;
    } const kCases[] = {
        {"strikes", PowerUpStrikes, FlyerStrikeCarrier, 400, 700, 400, -200},
        {"shuffle", PowerUpShuffle, FlyerSweeper, -200, 300, 1000, 300},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(GameTypeGroup, {"abcd", "bcda", "cdab", "dabc"});
        crt::srand(8);
        CPiece* pFalling = Piece(1, 0);
        pFalling->m_fY = pFalling->m_fTargetY - 100;
        pFalling->m_iState = PieceFalling;
        Frame();
        ASSERT_EQ(g_Board.m_bSettled, 0);
        ASSERT_TRUE(g_Board.StartPowerUp(c.m_iPowerUp, 0, 0));
        int nWaited = 0;
        for (; nWaited < 100 && !g_Board.m_bSettled; ++nWaited)
        {
            Frame();
            EXPECT_EQ(g_Board.m_iPowerUpPhase, 0);
            EXPECT_TRUE(AllColumnsHeld(false));
            EXPECT_TRUE(Launched(c.m_iFlyer).empty());
        }
        EXPECT_GT(nWaited, 1);
        // The frame after the settling begins it.
        Frame();
        EXPECT_EQ(g_Board.m_iPowerUpPhase, 1);
        EXPECT_EQ(g_Board.m_fPowerUpTime, 1);
        EXPECT_TRUE(AllColumnsHeld(true));
        const std::vector<SRecordedCall> flyers = Launched(c.m_iFlyer);
        ASSERT_EQ(flyers.size(), 1u);
        EXPECT_EQ(flyers[0].m_Args,
                  (std::vector<float>{float(c.m_iFlyer), c.m_fX, c.m_fY, c.m_fTargetX, c.m_fTargetY, 0, 0, 0}));

        // A gap stays open while it runs, and fills once gravity is given back.
        Empty(3, 3);
        int nFrames = 0;
        for (; nFrames < 400 && g_Board.m_iActivePowerUp != -1; ++nFrames)
        {
            EXPECT_EQ(Piece(3, 3), nullptr);
            ASSERT_TRUE(AllColumnsHeld(true));
            Frame();
        }
        ASSERT_EQ(g_Board.m_iActivePowerUp, -1);
        EXPECT_TRUE(AllColumnsHeld(false));
        for (int i = 0; i < 600 && (BusyFlyers() > 0 || !g_Board.m_bSettled); ++i)
            Frame();
        EXPECT_NE(Piece(3, 3), nullptr);
        EXPECT_EQ(g_Board.m_iBusy, 0);
    }
}

TEST_F(PowerUps, TheCarrierDropsAStrikeEveryTenthOfASecondOntoARestingUnmarkedPieceFromWhereItIs)
{
    // The goals and the placeholder are never struck, nor the piece already struck at (1, 0); the
    // marked pieces, all but the one at (1, 1), only once the first strike has dropped the selection.
    const std::vector<std::string> kBoard = {"abGc", "UdKa", "bSWG"};
    for (BYTE bHighDetail : {1, 0})
    {
        SCOPED_TRACE(testing::Message() << "high detail " << int(bHighDetail));
        g_bHighDetail = bHighDetail;
        Play(GameTypeGroup, kBoard);
        ASSERT_TRUE(g_Board.StartPowerUp(PowerUpStrikes, 0, 0));
        std::set<std::pair<int, int>> marked;
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 3; ++row)
                if (col != 1 || row != 1)
                {
                    Piece(col, row)->m_bMarked = 1;
                    marked.insert({col + 2, row + 1});
                }
        Piece(1, 0)->m_bFlags |= PieceFlagStrikeTarget;
        Step(1);
        ASSERT_EQ(g_Board.m_iPowerUpPhase, 1);
        EXPECT_EQ(g_Board.m_iPowerUpCol, 20) << "the strikes left";
        CFlyer* pCarrier = g_Board.FindFlyer(FlyerStrikeCarrier);
        ASSERT_NE(pCarrier, nullptr);
        pCarrier->m_fX = 321;
        pCarrier->m_fY = 234;

        // Each strike draws its cell, its launch, then the spark's rotation and spin.
        const unsigned int kSeed = 23;
        crt::srand(kSeed);
        std::set<std::pair<int, int>> taken;
        std::vector<std::pair<int, int>> expected;
        int nDraws = 0;
        for (int i = 0; i < 20; ++i)
        {
            const SDrawn d = DrawCell(
                [&](int col, int row)
                {
                    const CPiece* p = g_Board.m_ppCells[col][row].m_pPiece;
                    return p && p->m_iType <= PieceBlock && !(p->m_bFlags & PieceFlagStrikeTarget) &&
                           !(marked.count({col, row}) && expected.empty()) && !taken.count({col, row});
                });
            nDraws += d.m_nDraws;
            if (d.m_iCol < 0)
                continue;
            taken.insert({d.m_iCol, d.m_iRow});
            expected.push_back({d.m_iCol, d.m_iRow});
            const int nMore = 3 + (bHighDetail ? 2 : 0);
            for (int k = 0; k < nMore; ++k)
                crt::rand();
            nDraws += nMore;
        }
        ASSERT_LT(expected.size(), 20u) << "some strikes find nothing and are dropped";

        crt::srand(kSeed);
        for (int nStrike = 1; nStrike <= 20; ++nStrike)
        {
            Step(3);
            EXPECT_EQ(g_Board.m_iPowerUpCol, 21 - nStrike);
            Step(1);
            EXPECT_EQ(g_Board.m_iPowerUpCol, 20 - nStrike);
        }
        EXPECT_EQ(g_Board.m_iPowerUpPhase, 2);
        EXPECT_EQ(g_Board.m_fPowerUpTime, 1);
        EXPECT_EQ(DrawsSince(kSeed), nDraws);
        const std::vector<SRecordedCall> strikes = Launched(FlyerPowerStrike);
        ASSERT_EQ(strikes.size(), expected.size());
        for (size_t i = 0; i < strikes.size(); ++i)
        {
            const int col = expected[i].first, row = expected[i].second;
            const CPiece* pTarget = g_Board.m_ppCells[col][row].m_pPiece;
            const D3DXVECTOR2 to = g_Board.GetPieceCentre(*pTarget);
            EXPECT_EQ(strikes[i].m_Args,
                      (std::vector<float>{FlyerPowerStrike, 321, 234, to.x, to.y, float(col), float(row), 0}));
            EXPECT_TRUE(pTarget->m_bFlags & PieceFlagStrikeTarget);
        }
        EXPECT_TRUE(Played(25));
        EXPECT_EQ(g_Board.m_iBusy, 1 + static_cast<int>(strikes.size()));
        // Its last second, then gravity comes back.
        Step(31);
        EXPECT_EQ(g_Board.m_iActivePowerUp, PowerUpStrikes);
        EXPECT_TRUE(AllColumnsHeld(true));
        Step(1);
        EXPECT_EQ(g_Board.m_iActivePowerUp, -1);
        EXPECT_TRUE(AllColumnsHeld(false));
        EXPECT_EQ(g_Board.m_iBusy, static_cast<int>(strikes.size()));
    }

    // A carrier that leaves the screen early takes its remaining strikes with it.
    Play(GameTypeGroup, kBoard);
    ASSERT_TRUE(g_Board.StartPowerUp(PowerUpStrikes, 0, 0));
    Step(1 + 3 * 4);
    EXPECT_EQ(g_Board.m_iPowerUpCol, 17);
    const size_t nLaunched = Launched(FlyerPowerStrike).size();
    RemoveFlyer(g_Board.FindFlyer(FlyerStrikeCarrier));
    Step(4);
    EXPECT_EQ(g_Board.m_iPowerUpPhase, 2);
    EXPECT_EQ(g_Board.m_fPowerUpTime, 1);
    EXPECT_EQ(g_Board.m_iPowerUpCol, 17);
    EXPECT_EQ(Launched(FlyerPowerStrike).size(), nLaunched);
    Step(32);
    EXPECT_EQ(g_Board.m_iActivePowerUp, -1);
    EXPECT_EQ(g_Board.m_iBusy, static_cast<int>(nLaunched));
}

TEST_F(PowerUps, TheShuffleSweepsNewColoursInFromTheLeftAndFrozenOrLockedPiecesKeepTheirs)
{
    for (int iGameType : {GameTypeSwap, GameTypeGroup})
    {
        SCOPED_TRACE(testing::Message() << "game type " << iGameType);
        Play(iGameType, {"abcd", "bKda", "cdSb"});
        Piece(0, 0)->m_bFrozen = 1;
        Piece(1, 0)->m_iLock = 1;
        crt::srand(6);
        ASSERT_TRUE(g_Board.StartPowerUp(PowerUpShuffle, 0, 0));
        Step(4);
        ASSERT_EQ(g_Board.m_iPowerUpPhase, 1);

        // Row by row from the top, each from the left: a timer later by 0.4 s a column.
        const unsigned int kSeed = 12;
        crt::srand(kSeed);
        std::vector<std::pair<CPiece*, float>> shuffled;
        for (int row = 0; row < g_Board.m_iRows; ++row)
            for (int col = 0; col < g_Board.m_iCols; ++col)
            {
                CPiece* p = g_Board.m_ppCells[col][row].m_pPiece;
                if (p && p->m_iType < PieceColourCount && !p->m_bFrozen && !p->m_iLock)
                    shuffled.push_back({p, 0.4f * static_cast<float>(col) + static_cast<float>(crt::rand() / 16383.5)});
            }
        ASSERT_EQ(shuffled.size(), 8u);
        crt::srand(kSeed);
        Step(1);
        EXPECT_EQ(g_Board.m_iPowerUpPhase, 2);
        EXPECT_EQ(g_Board.m_fPowerUpTime, 1);
        EXPECT_EQ(DrawsSince(kSeed), 8);
        for (const auto& s : shuffled)
        {
            EXPECT_EQ(s.first->m_iState, PieceShuffling);
            EXPECT_FLOAT_EQ(s.first->m_fTimer, s.second);
        }
        const CPiece* pFrozen = Piece(0, 0);
        const CPiece* pLocked = Piece(1, 0);
        for (const CPiece* pKept : std::initializer_list<const CPiece*>{pFrozen, pLocked, Piece(1, 1), Piece(2, 2)})
            EXPECT_EQ(pKept->m_iState, PieceIdle);

        for (int i = 0; i < 300 && (g_Board.m_iActivePowerUp != -1 || !AllIdle()); ++i)
            Frame();
        ASSERT_EQ(g_Board.m_iActivePowerUp, -1);
        EXPECT_EQ(g_Board.m_iBusy, 0);
        EXPECT_EQ(pFrozen->m_iType, 0);
        EXPECT_EQ(pFrozen->m_iColour, 0);
        EXPECT_EQ(pLocked->m_iType, 1);
        EXPECT_EQ(pLocked->m_iColour, 1);
        EXPECT_EQ(Piece(1, 1)->m_iType, PieceBlock);
        EXPECT_EQ(Piece(2, 2)->m_iType, PieceStone);
        for (const auto& s : shuffled)
        {
            const CPiece* p = s.first;
            EXPECT_EQ(p->m_iType, g_Board.m_aPalette[p->m_iColour]);
            // Swaps and exchanges take the colour grid that the start rolled.
            if (IsMatchingColourType(iGameType))
            {
                EXPECT_EQ(p->m_iColour, g_Board.m_ppColourGrid[p->m_iCol][p->m_iRow]);
            }
        }
    }
}

TEST_F(PowerUps, TheSmashSetsOffItsTargetOnlyWhenTheCellStillHoldsAPieceItCanTake)
{
    struct
    {
        const char* m_pszCase;
        int m_iNewType; // -1: the piece stays, -2: the cell is empty
        bool m_bSetOff;
    } const kCases[] = {
        {"the piece stays", -1, true},
        {"the cell is empty", -2, false},
        {"a block came in", PieceBlock, true},
        {"the goal came in", PieceGoal, false},
        {"a placeholder came in", PieceBuried, false},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(GameTypeGroup, {"abc", "bca", "cab"});
        ASSERT_TRUE(g_Board.StartPowerUp(PowerUpSmash, 3, 2));
        Hush();
        Step(15);
        ASSERT_EQ(g_Board.m_iActivePowerUp, PowerUpSmash) << "the hammer swings for half a second";
        if (c.m_iNewType == -2)
            Empty(1, 1);
        else if (c.m_iNewType >= 0)
            Piece(1, 1)->m_iType = c.m_iNewType;
        Step(1);
        EXPECT_EQ(g_Board.m_iActivePowerUp, -1);
        EXPECT_EQ(g_Board.m_iBusy, 0);
        EXPECT_TRUE(Played(10));
        EXPECT_EQ(g_Board.m_fShake, 10);
        if (const CPiece* pPiece = Piece(1, 1))
        {
            EXPECT_EQ(pPiece->m_iState, c.m_bSetOff ? PieceTriggered : PieceIdle);
            EXPECT_EQ((pPiece->m_bFlags & PieceFlagPowerUpHit) != 0, c.m_bSetOff);
        }
    }
}

TEST_F(PowerUps, APieceThatGoesOffWhileTheHammerSwingsIsNotSetOffASecondTime)
{
    // The time piece under the hammer goes off by itself after a quarter second, as a blast beside it
    // would make it: it is still on its way out when the hammer comes down.
    Play(GameTypeGroup, {"abc", "bTa", "cab"});
    g_Board.m_iTimePieces = 1;
    g_Board.m_fElapsed = 100;
    ASSERT_TRUE(g_Board.StartPowerUp(PowerUpSmash, 3, 2));
    Frames(8);
    CPiece* pTime = Piece(1, 1);
    pTime->m_iState = PieceTriggered;
    pTime->m_fTimer = 0;
    Frames(8);
    ASSERT_EQ(g_Board.m_iActivePowerUp, -1);
    EXPECT_EQ(pTime->m_iState, PieceRemoving);
    ASSERT_TRUE(SettleWithin(200));
    EXPECT_EQ(g_Board.m_fElapsed, 70) << "its time is given once";
    EXPECT_EQ(g_Board.m_iTimePieces, 0);
    EXPECT_EQ(g_Board.m_iBusy, 0);
}

TEST_F(PowerUps, APowerUpOnAFreedBoardWaitsAndOneNotKnownEndsAtOnce)
{
    for (int iPowerUp = PowerUpSmash; iPowerUp < PowerUpCount; ++iPowerUp)
    {
        SCOPED_TRACE(testing::Message() << "power-up " << iPowerUp);
        Play(GameTypeGroup, {"abc", "bca", "cab"});
        ASSERT_TRUE(g_Board.StartPowerUp(iPowerUp, 3, 2));
        Step(2);
        const int iPhase = g_Board.m_iPowerUpPhase;
        const float fTime = g_Board.m_fPowerUpTime;
        // The results screen frees the level.
        g_Board.FreeLevel();
        Step(64);
        EXPECT_EQ(g_Board.m_iActivePowerUp, iPowerUp);
        EXPECT_EQ(g_Board.m_iPowerUpPhase, iPhase);
        EXPECT_EQ(g_Board.m_fPowerUpTime, fTime);
        EXPECT_EQ(g_Board.m_iBusy, 1);
    }

    Play(GameTypeGroup, {"abc", "bca", "cab"});
    g_Board.m_iActivePowerUp = PowerUpCount;
    Step(1);
    EXPECT_EQ(g_Board.m_iActivePowerUp, -1);
    EXPECT_EQ(g_Board.m_iBusy, 0);
}

class PowerUpDrawing : public PowerUps
{
protected:
    void SetUp() override
    {
        PowerUps::SetUp();
        StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(QM_GAME_FOLDER).c_str());
        StringCchCopyW(g_szTempFile, MAX_PATH, Utf8ToWide(m_Dir / "data.tmp").c_str());
        ASSERT_EQ(D3DXCreateSprite(m_Recorder.GetDevice(), &g_pSprite), S_OK);
        ASSERT_EQ(g_InterfaceManager.OnCreateDevice(m_Recorder.GetDevice()), S_OK);
        ASSERT_EQ(g_InterfaceManager.LoadIngameSprites(49), 0);
    }
    void TearDown() override
    {
        g_InterfaceManager.OnDestroyDevice();
        g_pSprite->Release();
        g_pSprite = nullptr;
        g_szExeFolder[0] = g_szTempFile[0] = 0;
        PowerUps::TearDown();
    }
    // The sprites one drawing makes, as the batch flushes them.
    std::vector<SDrawRecord> Draw(const std::function<void()>& draw)
    {
        m_Recorder.ClearDraws();
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND);
        draw();
        g_pSprite->End();
        std::vector<SDrawRecord> sprites;
        for (const SDrawRecord& record : m_Recorder.GetDraws())
            if (record.m_eKind == DRAW_SPRITE)
                sprites.push_back(record);
        return sprites;
    }
    CRecordingDevice m_Recorder;
};

TEST_F(PowerUpDrawing, TheHammerSwingsDownAndTheBombDropsInOverTheTarget)
{
    Play(GameTypeGroup, {"abc", "bca", "cab"});
    const D3DXVECTOR2 q(g_Board.GetCellX(3) + static_cast<float>(g_Board.m_iHalfW) + g_Board.m_fOffsetX,
                        g_Board.GetCellY(3, 2) + static_cast<float>(g_Board.m_iHalfH) + g_Board.m_fOffsetY);
    g_Board.m_fShakeX = g_Board.m_fShakeY = 7; // not followed
    struct
    {
        int m_iPowerUp;
        float m_fTime;
        float m_fScale, m_fAngle, m_fX, m_fY;
        BYTE m_byAlpha;
    } const kCases[] = {
        {PowerUpSmash, 0, 3, 0.6f, q.x, q.y, 0},
        {PowerUpSmash, 0.2f, 2.6f, 0.4f, q.x, q.y, 153},
        {PowerUpSmash, 0.5f, 2, 0.1f, q.x, q.y, 255},
        {PowerUpSmash, 1, 1, -0.4f, q.x, q.y, 255},
        {PowerUpBlast, 0, 3, 0, q.x - 100, q.y - 150, 0},
        {PowerUpBlast, 0.2f, 2.6f, 0, q.x - 80, q.y - 120, 153},
        {PowerUpBlast, 0.5f, 2, 0, q.x - 50, q.y - 75, 255},
        {PowerUpBlast, 1, 1, 0, q.x, q.y, 255},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "power-up " << c.m_iPowerUp << " at " << c.m_fTime);
        // The picture itself: step 0 the hammer, 1 the bomb, laid out about its origin.
        const std::vector<SDrawRecord> plain = Draw(
            [&]()
            {
                CSprite sprite(4, 0, 0);
                sprite.m_iStep = c.m_iPowerUp;
                sprite.Draw(g_InterfaceManager.m_IngameSprites);
            });
        ASSERT_FALSE(plain.empty());
        g_Board.m_iActivePowerUp = c.m_iPowerUp;
        g_Board.m_iPowerUpCol = 3;
        g_Board.m_iPowerUpRow = 2;
        g_Board.m_fPowerUpTime = c.m_fTime;
        const std::vector<SDrawRecord> drawn = Draw([]() { g_Board.RenderPowerUp(0); });
        ASSERT_EQ(drawn.size(), plain.size());
        const float fCos = c.m_fScale * std::cos(c.m_fAngle), fSin = c.m_fScale * std::sin(c.m_fAngle);
        for (size_t i = 0; i < drawn.size(); ++i)
        {
            EXPECT_EQ(drawn[i].m_pTexture, plain[i].m_pTexture);
            EXPECT_EQ(drawn[i].m_Colour, (DWORD(c.m_byAlpha) << 24) | 0xFFFFFF);
            ASSERT_EQ(drawn[i].m_Vertices.size(), plain[i].m_Vertices.size());
            for (size_t k = 0; k < drawn[i].m_Vertices.size(); ++k)
            {
                const SRecordedVertex& v = plain[i].m_Vertices[k];
                EXPECT_NEAR(drawn[i].m_Vertices[k].x, v.x * fCos - v.y * fSin + c.m_fX, 1e-3);
                EXPECT_NEAR(drawn[i].m_Vertices[k].y, v.x * fSin + v.y * fCos + c.m_fY, 1e-3);
            }
        }
        D3DXMATRIX after;
        g_pSprite->GetTransform(&after);
        EXPECT_EQ(std::memcmp(&after, &g_mIdentity, sizeof after), 0) << "the transform is reset";
    }

    // The strikes and the shuffle have nothing to aim.
    for (int iPowerUp : {-1, int(PowerUpStrikes), int(PowerUpShuffle)})
    {
        g_Board.m_iActivePowerUp = iPowerUp;
        EXPECT_TRUE(Draw([]() { g_Board.RenderPowerUp(0); }).empty());
    }
}

} // namespace
