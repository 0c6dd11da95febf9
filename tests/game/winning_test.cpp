// Winning a level: the combo meter and its six strikes, the goal piece that comes with the last layer
// and wins at the exit, the bomb thrown after a big clear, the move test with its forced reshuffle,
// and the delay of the one-time piece tips.
#include "play_fixture.h"

#include <functional>
#include <set>
#include <utility>

namespace
{

class Winning : public PlayTest
{
protected:
    // A picture in play with the input open, the mouse off the board, nothing recorded and nothing
    // playing. A ready power-up keeps the small boards, which have no move, from being reshuffled.
    void Play(int iGameType, const std::vector<std::string>& rows, bool bReadyPowerUp = true)
    {
        Point(799, 599);
        Picture(false, iGameType, rows);
        if (bReadyPowerUp)
            g_Board.m_afCharge[PowerUpShuffle] = g_PowerUpThresholds[iGameType][PowerUpShuffle];
        StartPlay();
        g_EffectsManager.Clear();
        Hush();
    }
    // The board comes to rest again: its settle work runs in this frame.
    void Settle()
    {
        g_Board.m_bSettled = 0;
        Frame();
    }
    static D3DXVECTOR2 CellCentre(int levelCol, int levelRow)
    {
        return D3DXVECTOR2(g_Board.GetCellX(levelCol + 2) + static_cast<float>(g_Board.m_iHalfW) + g_Board.m_fOffsetX,
                           g_Board.GetCellY(levelCol + 2, levelRow + 1) + static_cast<float>(g_Board.m_iHalfH) +
                               g_Board.m_fOffsetY);
    }
    static std::vector<const CFlyer*> Flyers(int iType)
    {
        std::vector<const CFlyer*> flyers;
        for (int i = 0; i < g_Board.m_Flyers.GetSize(); ++i)
            if (g_Board.m_Flyers[i]->m_iType == iType)
                flyers.push_back(g_Board.m_Flyers[i]);
        return flyers;
    }
    static std::vector<SRecordedCall> Launched(int iType)
    {
        std::vector<SRecordedCall> flyers;
        for (const SRecordedCall& call : FlyerCalls("AddFlyer"))
            if (call.m_Args[0] == static_cast<float>(iType))
                flyers.push_back(call);
        return flyers;
    }
    static bool AnyMarked()
    {
        for (int col = 0; col < g_Board.m_iCols; ++col)
            for (int row = 0; row < g_Board.m_iRows; ++row)
                if (const CPiece* pPiece = g_Board.m_ppCells[col][row].m_pPiece; pPiece && pPiece->m_bMarked)
                    return true;
        return false;
    }
    // A flyer that keeps the input closed until it arrives.
    static bool BusyFlyerInFlight()
    {
        for (int iType : {FlyerStrike, FlyerComboStrike, FlyerGoalDrop, FlyerPowerStrike, FlyerBomb})
            if (g_Board.FindFlyer(iType))
                return true;
        return false;
    }
    // The swap flyer the input launches for a pair of level cells.
    static void LaunchSwap(int c1, int r1, int c2, int r2)
    {
        CPiece* pA = Piece(c1, r1);
        CPiece* pB = Piece(c2, r2);
        ASSERT_GE(g_Board.AddFlyer(FlyerSwap, float(c1 + 2), float(r1 + 1), float(c2 + 2), float(r2 + 1), pA->m_iType,
                                   pB->m_iType, 0),
                  0);
        pA->m_iState = pB->m_iState = PieceSwapping;
    }
    static float Pitch(int id) { return g_pSoundManager->GetSlot(id)->m_fFrequency / 44100.0f; }
};

TEST_F(Winning, TheComboMeterRisesWithEveryClearThatTakesALayerAndBreaksOnOneThatTakesNone)
{
    struct
    {
        int m_iBefore;
        bool m_bLayer;
        int m_iAfter;
        float m_fPitch; // of sound 21; 0: it is not played
        bool m_bFull;   // sound 23
        bool m_bBreak;  // sound 13
        int m_iBusy;
    } const kCases[] = {
        {0, true, 1, 1.125f, false, false, 0},
        {1, true, 2, 1.25f, false, false, 0},
        {2, true, 3, 1.375f, false, false, 0},
        {3, true, 4, 1.5f, false, false, 0},
        {4, true, 5, 1.625f, false, false, 0},
        {5, true, 6, 1.75f, true, false, 1},
        {6, true, 6, 0, false, false, 1},
        {0, false, 0, 0, false, false, 0},
        {1, false, 0, 0, false, true, 0},
        {5, false, 0, 0, false, true, 0},
        // A full meter owes its strikes: a clear without a layer leaves it full and silent.
        {6, false, 6, 0, false, false, 1},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "meter " << c.m_iBefore << (c.m_bLayer ? " with" : " without")
                                        << " a layer");
        // The swap makes "aaab" in the top row, the line over the layered cell when there is one.
        Play(GameTypeSwap, {"aaba", "cdcd"});
        Cell(0, 0).m_iKind = c.m_bLayer ? 2 : 1;
        g_Board.m_iCombo = c.m_iBefore;
        g_Board.m_iBusy = c.m_iBefore == BOARD_COMBO_LIGHTS ? 1 : 0;
        LaunchSwap(2, 0, 3, 0);
        for (int i = 0; i < 8; ++i)
            g_Board.UpdateFlyers(kDt, 0);
        ASSERT_EQ(g_Board.FindFlyer(FlyerSwap), nullptr) << "the swap made its line";
        EXPECT_EQ(Piece(0, 0)->m_iState, PieceTriggered);
        EXPECT_EQ(g_Board.m_iCombo, c.m_iAfter);
        EXPECT_EQ(Played(21), c.m_fPitch > 0);
        if (c.m_fPitch > 0)
        {
            EXPECT_FLOAT_EQ(Pitch(21), c.m_fPitch);
        }
        EXPECT_EQ(Played(23), c.m_bFull);
        EXPECT_EQ(Played(13), c.m_bBreak);
        EXPECT_EQ(g_Board.m_iBusy, c.m_iBusy);
        EXPECT_EQ(g_Board.m_fComboFlash, c.m_bLayer ? 1.0f : 0.0f) << "the meter flashes also when already full";
    }
}

TEST_F(Winning, AFullMeterClosesTheInputUntilItsStrikesAreLaunchedAndTheyGiveItBack)
{
    using CellPos = std::pair<int, int>;
    struct
    {
        const char* m_pszCase;
        int m_iGameType;
        std::vector<std::string> m_Rows;
        std::vector<CellPos> m_Layers;
        std::vector<CellPos> m_Clicks;
    } const kCases[] = {
        {"a group over a layer", GameTypeGroup, {"aabc", "aacb", "bcdd", "cdbc"}, {{0, 0}}, {{0, 0}}},
        // The second pair is swapped while the first is still on its way.
        {"two swaps in flight, both over a layer",
         GameTypeSwap,
         {"aaba", "cdcd", "eefe", "cdcd"},
         {{0, 0}, {0, 2}},
         {{2, 0}, {3, 0}, {2, 2}, {3, 2}}},
        {"two swaps in flight, the second without a layer",
         GameTypeSwap,
         {"aaba", "cdcd", "eefe", "cdcd"},
         {{0, 0}},
         {{2, 0}, {3, 0}, {2, 2}, {3, 2}}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(c.m_iGameType, c.m_Rows);
        for (const CellPos& layer : c.m_Layers)
            Cell(layer.first, layer.second).m_iKind = 2;
        crt::srand(3);
        g_Board.m_iCombo = 5;
        for (const CellPos& click : c.m_Clicks)
            ClickCell(click.first, click.second);
        if (c.m_iGameType == GameTypeSwap)
        {
            EXPECT_NE(g_Board.FindFlyer(FlyerSwap), nullptr) << "the second swap is still in flight";
        }
        // Both swaps land, the meter stays full and holds one count.
        while (g_Board.FindFlyer(FlyerSwap))
            Frame();
        EXPECT_EQ(g_Board.m_iCombo, BOARD_COMBO_LIGHTS);
        EXPECT_EQ(g_Board.m_iBusy, 1);
        EXPECT_TRUE(Played(23));
        EXPECT_FALSE(Played(13));

        size_t nStrikes = 0;
        for (int i = 0; i < 600 && (BusyFlyerInFlight() || !g_Board.m_bSettled || g_Board.m_iCombo > 0); ++i)
        {
            Frame();
            nStrikes = std::max(nStrikes, Flyers(FlyerComboStrike).size());
        }
        EXPECT_EQ(nStrikes, 6u);
        EXPECT_EQ(g_Board.m_iCombo, 0);
        EXPECT_EQ(g_Board.m_iActivePowerUp, -1);
        EXPECT_EQ(g_Board.m_iBusy, 0) << "the input opens again";
    }
}

TEST_F(Winning, TheComboStrikesGoToDistinctRestingPiecesDrawnColumnFirstAndEndTheFrameWhenOneFlies)
{
    struct
    {
        const char* m_pszCase;
        std::vector<std::string> m_Rows;
        size_t m_nStrikes;
    } const kCases[] = {
        // The goal, the placeholder and the piece already struck at (0, 0) are not taken.
        {"a full board", {"abcd", "bcUa", "cdab", "dabG"}, 6},
        {"two pieces to take", {"GUG", "UaU", "GbG"}, 2},
        // Nothing flies: the settling goes on to the bomb, which finds nothing either, and the move test.
        {"nothing to take", {"GU", "UG"}, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(GameTypeGroup, c.m_Rows);
        Piece(0, 0)->m_bFlags |= PieceFlagStrikeTarget;
        g_Board.m_iCombo = BOARD_COMBO_LIGHTS;
        g_Board.m_iBusy = 1;
        g_Board.m_bBigGroup = 1;
        g_Board.m_iHint = 1;

        // Each strike draws its cell and then its launch; then the six rays of the meter draw theirs.
        const unsigned int kSeed = 17;
        crt::srand(kSeed);
        std::set<std::pair<int, int>> taken;
        std::vector<std::pair<int, int>> expected;
        int nDraws = 0;
        for (int i = 0; i < 6; ++i)
        {
            const SDrawn d = DrawCell(
                [&](int col, int row)
                {
                    const CPiece* p = g_Board.m_ppCells[col][row].m_pPiece;
                    return p && p->m_iState == PieceIdle && p->m_iType <= PieceBlock &&
                           !(p->m_bFlags & PieceFlagStrikeTarget) && !taken.count({col, row});
                });
            nDraws += d.m_nDraws;
            if (d.m_iCol < 0)
                continue;
            taken.insert({d.m_iCol, d.m_iRow});
            expected.push_back({d.m_iCol, d.m_iRow});
            crt::rand(), crt::rand(), crt::rand();
            nDraws += 3;
        }
        nDraws += 12;
        for (int i = 0; i < 12; ++i)
            crt::rand();
        // Without a strike the bomb is drawn for too, and no piece here takes it.
        if (expected.empty())
            nDraws += DrawCell([](int, int) { return false; }).m_nDraws;
        ASSERT_EQ(expected.size(), c.m_nStrikes);

        crt::srand(kSeed);
        Settle();
        const std::vector<SRecordedCall> strikes = Launched(FlyerComboStrike);
        ASSERT_EQ(strikes.size(), expected.size());
        for (size_t i = 0; i < strikes.size(); ++i)
        {
            const int col = expected[i].first, row = expected[i].second;
            const CPiece* pTarget = g_Board.m_ppCells[col][row].m_pPiece;
            const D3DXVECTOR2 to = g_Board.GetPieceCentre(*pTarget);
            EXPECT_EQ(strikes[i].m_Args,
                      (std::vector<float>{FlyerComboStrike, 101, 507, to.x, to.y, float(col), float(row), 0}));
            EXPECT_TRUE(pTarget->m_bFlags & PieceFlagStrikeTarget);
        }
        EXPECT_EQ(DrawsSince(kSeed), nDraws);
        EXPECT_TRUE(Played(22));
        EXPECT_EQ(g_Board.m_iCombo, 0);
        EXPECT_EQ(g_Board.m_iBusy, static_cast<int>(c.m_nStrikes)) << "the meter's count goes, each strike holds one";
        EXPECT_EQ(g_Board.m_bSettled, 1);
        // The bomb and the move test wait for the next settling when a strike flew.
        EXPECT_EQ(g_Board.m_bBigGroup, c.m_nStrikes > 0 ? 1 : 0);
        EXPECT_EQ(g_Board.m_iHint, c.m_nStrikes > 0 ? 1 : 0);
        EXPECT_TRUE(Flyers(FlyerBomb).empty());
    }

    // Marked pieces are struck too, and the first strike drops the selection.
    Play(GameTypeGroup, {"abcabc", "bcabca", "cabcab", "abcabc", "bcabca", "cabcab"});
    for (int col = 0; col < 6; ++col)
        for (int row = 0; row < 6; ++row)
            Piece(col, row)->m_bMarked = 1;
    g_Board.m_iCombo = BOARD_COMBO_LIGHTS;
    g_Board.m_iBusy = 1;
    crt::srand(5);
    Settle();
    std::set<std::pair<float, float>> targets;
    for (const SRecordedCall& strike : Launched(FlyerComboStrike))
        targets.insert({strike.m_Args[5], strike.m_Args[6]});
    EXPECT_EQ(targets.size(), 6u);
    EXPECT_FALSE(AnyMarked());
    EXPECT_EQ(g_Board.m_iGroupCount, 0);
}

TEST_F(Winning, TheGoalTakesTheExitsFirstCellWhateverStoodThereThenFallsAndWinsAtTheExit)
{
    struct
    {
        const char* m_pszCase;
        int m_iGameType;
        char m_cTop, m_cBelow; // 'U': the placeholders of a holding piece, which go with its hold
        BYTE m_iLock, m_bFrozen;
        bool m_bSelected; // the top piece is the selected half of a swap
    } const kCases[] = {
        {"a colour piece", GameTypeGroup, 'a', 'b', 0, 0, false},
        {"a frozen piece", GameTypeGroup, 'a', 'b', 0, 1, false},
        {"a locked piece", GameTypeChain, 'a', 'U', 2, 0, false},
        {"a block", GameTypeGroup, 'K', 'U', 0, 0, false},
        {"a boulder", GameTypeExchange, 'O', 'U', 0, 0, false},
        {"a time piece", GameTypeGroup, 'T', 'b', 0, 0, false},
        {"a bomb", GameTypeChain, 'B', 'b', 0, 0, false},
        {"a stone", GameTypeGroup, 'S', 'b', 0, 0, false},
        {"a selected swap piece", GameTypeSwap, 'a', 'b', 0, 0, true},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(c.m_iGameType, {std::string(1, c.m_cTop), std::string(1, c.m_cBelow)});
        Piece(0, 0)->m_iLock = c.m_iLock;
        Piece(0, 0)->m_bFrozen = c.m_bFrozen;
        g_Board.m_iTimePieces = c.m_cTop == 'T' ? 1 : 0;
        if (c.m_bSelected)
        {
            ClickCell(0, 0);
            ASSERT_EQ(Piece(0, 0)->m_bMarked, 1);
        }
        Hush();
        g_Board.m_iLayersLeft = 0;
        Settle();
        CPiece* pGoal = Piece(0, 0);
        ASSERT_TRUE(pGoal);
        EXPECT_EQ(pGoal->m_iType, PieceGoal);
        EXPECT_EQ(pGoal->m_iState, PieceIdle);
        EXPECT_EQ(pGoal->m_iLock, 0);
        EXPECT_EQ(pGoal->m_bFrozen, 0);
        EXPECT_EQ(pGoal->m_bMarked, 0);
        EXPECT_EQ(g_Board.m_iGroupCount, 0);
        EXPECT_EQ(g_Board.m_iTimePieces, 0);
        EXPECT_EQ(g_Board.m_iLayersLeft, -1);
        EXPECT_EQ(g_Board.m_bExitOpen, 1);
        EXPECT_TRUE(Played(5));
        EXPECT_EQ(Piece(0, 1) == nullptr, c.m_cBelow == 'U') << "a hold's placeholders go with it";
        if (c.m_bSelected)
        {
            // The selection went with the piece: the next piece starts a new one.
            ClickCell(0, 1);
            EXPECT_EQ(Piece(0, 1)->m_bMarked, 1);
            EXPECT_EQ(g_Board.m_iGroupCount, 1);
            EXPECT_EQ(g_Board.FindFlyer(FlyerSwap), nullptr);
        }
        EXPECT_EQ(g_Board.m_iState, BoardPlay);

        // The goal falls to the exit's last cell, where the next settling wins.
        if (c.m_cBelow != 'U')
            Piece(0, 1)->m_iState = PieceTriggered;
        g_pSoundManager->Play(9, 0);
        for (int i = 0; i < 300 && g_Board.m_iState == BoardPlay; ++i)
            Frame();
        ASSERT_EQ(g_Board.m_iState, BoardWon);
        EXPECT_EQ(g_Board.m_iSubState, 0);
        EXPECT_EQ(Piece(0, 1)->m_iType, PieceGoal);
        EXPECT_TRUE(Played(8));
        EXPECT_FALSE(Played(9)) << "the puzzle music stops";
        const D3DXVECTOR2 exit = CellCentre(0, 1);
        const std::vector<SRecordedCall> drops = Launched(FlyerGoalDrop);
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_EQ(drops[0].m_Args, (std::vector<float>{FlyerGoalDrop, exit.x, exit.y, 32, 32, 0, 0, 0}));
        const std::vector<SRecordedCall> texts = FlyerCalls("AddTextFlyer");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].m_Args, (std::vector<float>{FlyerText, 400, 300, 9, 0, 1.6f, 1.0f, 0xFFFF, 0xFFFF}));
    }
}

TEST_F(Winning, AnExchangeTradingBackAfterTheGoalCameLeavesTheGoalWhereItIs)
{
    Play(GameTypeExchange, {"a", "b"});
    g_Board.m_iNextType = g_Board.m_iNextColour = 2;
    ASSERT_GE(g_Board.AddFlyer(FlyerExchange, 2, 1, 0, 0, 0, 0, 0), 0);
    // After 0.1 s the pieces trade; no line comes, and the trade goes back over the next quarter second.
    Frames(4);
    ASSERT_EQ(Piece(0, 0)->m_iType, 2);
    ASSERT_EQ(g_Board.m_iNextType, 0);
    g_Board.m_iLayersLeft = 0;
    Settle();
    ASSERT_EQ(Piece(0, 0)->m_iType, PieceGoal);
    ASSERT_NE(g_Board.FindFlyer(FlyerExchange), nullptr);
    Frames(10);
    EXPECT_EQ(g_Board.FindFlyer(FlyerExchange), nullptr);
    EXPECT_EQ(Piece(0, 0)->m_iType, PieceGoal);
    EXPECT_EQ(g_Board.m_iNextType, 0) << "the held piece keeps what it took";
    EXPECT_EQ(g_Board.m_iNextColour, 0);
}

TEST_F(Winning, LinesAtTheSettlingThatTookTheLastLayerDelayTheGoalUntilOneFindsNone)
{
    // One column of swaps: the landed lines cascade twice, and the refill makes none.
    Play(GameTypeSwap, {"b", "b", "b", "a", "a", "a"});
    for (int row = 3; row < 6; ++row)
        Piece(0, row)->m_bFlags = PieceFlagLanded;
    g_Board.m_iLayersLeft = 0;
    Settle();
    EXPECT_EQ(g_Board.m_iCascade, 1);
    EXPECT_EQ(g_Board.m_bSettled, 1);
    EXPECT_EQ(g_Board.m_iLayersLeft, 0);
    EXPECT_EQ(CountPieces(PieceGoal), 0);
    ASSERT_TRUE(SettleWithin(200));
    EXPECT_EQ(g_Board.m_iCascade, 2);
    EXPECT_EQ(CountPieces(PieceGoal), 0);
    EXPECT_FALSE(Played(5));
    EXPECT_EQ(g_Board.m_bExitOpen, 0);

    ASSERT_TRUE(SettleWithin(200));
    EXPECT_EQ(g_Board.m_iCascade, 0);
    EXPECT_EQ(Piece(0, 0)->m_iType, PieceGoal);
    EXPECT_EQ(CountPieces(PieceGoal), 1);
    EXPECT_EQ(g_Board.m_iLayersLeft, -1);
    EXPECT_TRUE(Played(5));
}

TEST_F(Winning, AGoalRestingOnTheExitsLastCellWinsEvenWhenTheSettlingFindsLines)
{
    struct
    {
        const char* m_pszCase;
        std::vector<std::string> m_Rows;
        bool m_bLines; // the second column landed in a line
        bool m_bWon;
    } const kCases[] = {
        {"lines elsewhere", {"ab", "ab", "Gb"}, true, true},
        {"no lines", {"ab", "ab", "Gb"}, false, true},
        {"above the last cell", {"ab", "Gb", "ab"}, false, false},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(GameTypeSwap, c.m_Rows);
        if (c.m_bLines)
            for (int row = 0; row < 3; ++row)
                Piece(1, row)->m_bFlags = PieceFlagLanded;
        g_Board.m_iLayersLeft = -1;
        Settle();
        EXPECT_EQ(g_Board.m_iCascade, c.m_bLines ? 1 : 0);
        EXPECT_EQ(Piece(1, 0)->m_iState, c.m_bLines ? PieceTriggered : PieceIdle);
        EXPECT_EQ(g_Board.m_iState, c.m_bWon ? BoardWon : BoardPlay);
        EXPECT_EQ(Launched(FlyerGoalDrop).size(), c.m_bWon ? 1u : 0u);
        EXPECT_EQ(FlyerCalls("AddTextFlyer").size(), c.m_bWon ? 1u : 0u);
    }
}

TEST_F(Winning, ABigClearThrowsABombOnlyOntoARestingColourOrWildPieceWithoutFrostOrLock)
{
    // Only the colour piece at (0, 0) and the wild piece at (0, 1) can take it.
    const std::vector<std::string> kBoard = {"aSKT", "WOGU", "bcSK"};
    int nThrown = 0, nStrikeBombs = 0, nMissed = 0;
    for (unsigned int uSeed = 1; uSeed <= 24; ++uSeed)
    {
        SCOPED_TRACE(testing::Message() << "seed " << uSeed);
        Play(GameTypeGroup, kBoard);
        Piece(0, 2)->m_bFrozen = 1;
        Piece(1, 2)->m_iLock = 1;
        g_Board.m_bBigGroup = 1;
        // The cell, then the kind of bomb for a taken piece only.
        crt::srand(uSeed);
        const SDrawn d = DrawCell([](int col, int row) { return (col == 2 && row == 1) || (col == 2 && row == 2); });
        const int iType = d.m_iCol < 0 ? -1 : crt::rand() % 1000 <= 200 ? PieceStrikeBomb : PieceBomb;
        crt::srand(uSeed);
        Settle();
        EXPECT_EQ(g_Board.m_bBigGroup, 0);
        EXPECT_EQ(DrawsSince(uSeed), d.m_nDraws + (d.m_iCol < 0 ? 0 : 1));
        const std::vector<const CFlyer*> bombs = Flyers(FlyerBomb);
        ASSERT_EQ(bombs.size(), d.m_iCol < 0 ? 0u : 1u);
        EXPECT_EQ(g_Board.m_iBusy, static_cast<int>(bombs.size()));
        if (d.m_iCol < 0)
        {
            ++nMissed;
            continue;
        }
        ++nThrown;
        nStrikeBombs += iType == PieceStrikeBomb;
        const D3DXVECTOR2 centre = CellCentre(d.m_iCol - 2, d.m_iRow - 1);
        EXPECT_EQ(bombs[0]->m_fX, centre.x);
        EXPECT_EQ(bombs[0]->m_fY, centre.y);
        EXPECT_EQ(bombs[0]->m_iKind, d.m_iCol);
        EXPECT_EQ(bombs[0]->m_iValue, d.m_iRow);
        EXPECT_EQ(bombs[0]->m_iRef, iType);
        // A second later it lands and makes the piece that bomb.
        Frames(32);
        EXPECT_EQ(g_Board.m_ppCells[d.m_iCol][d.m_iRow].m_pPiece->m_iType, iType);
        EXPECT_EQ(g_Board.m_iBusy, 0);
    }
    EXPECT_GT(nThrown, 0);
    EXPECT_GT(nStrikeBombs, 0);
    EXPECT_LT(nStrikeBombs, nThrown);
    EXPECT_GT(nMissed, 0) << "some seeds miss both pieces in 20 draws";

    // Bombs take no bomb, and a board with nothing to take spends its 20 draws and clears the flag.
    for (const auto& rows : {std::vector<std::string>{"BX", "Xa"}, std::vector<std::string>{"BX", "XS"}})
        for (unsigned int uSeed = 1; uSeed <= 8; ++uSeed)
        {
            Play(GameTypeGroup, rows);
            g_Board.m_bBigGroup = 1;
            crt::srand(uSeed);
            Settle();
            EXPECT_EQ(g_Board.m_bBigGroup, 0);
            for (const CFlyer* pBomb : Flyers(FlyerBomb))
                EXPECT_EQ(std::make_pair(pBomb->m_iKind, pBomb->m_iValue), std::make_pair(3, 2));
            if (rows[1] == "XS")
            {
                EXPECT_TRUE(Flyers(FlyerBomb).empty());
            }
        }
}

TEST_F(Winning, TheMoveTestReshufflesABoardWithoutAMoveUnlessAPowerUpIsReadyOrRunning)
{
    struct
    {
        const char* m_pszCase;
        bool m_bHintClock; // the hint clock runs out, else the board settles
        std::vector<std::string> m_Rows;
        bool m_bReady;
        int m_iRunning;
        bool m_bReshuffled;
        int m_iHint;
    } const kCases[] = {
        {"a move left", false, {"aaab"}, false, -1, false, 0},
        {"a ready power-up", false, {"ab", "ba"}, true, -1, false, 0},
        {"no move", false, {"ab", "ba"}, false, -1, true, 0},
        {"a smash running", false, {"ab", "ba"}, false, PowerUpSmash, false, 0},
        {"a move left, from the hint clock", true, {"aaab"}, false, -1, false, 1},
        {"a ready power-up, from the hint clock", true, {"ab", "ba"}, true, -1, false, -1 - PowerUpShuffle},
        {"no move, from the hint clock", true, {"ab", "ba"}, false, -1, true, 0},
        {"a smash running, from the hint clock", true, {"ab", "ba"}, false, PowerUpSmash, false, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(GameTypeGroup, c.m_Rows, c.m_bReady);
        if (c.m_iRunning >= 0)
        {
            ASSERT_TRUE(g_Board.StartPowerUp(c.m_iRunning, 2, 1));
            Hush();
        }
        const int nUsed = g_Board.m_iPowerUpsUsed;
        const int nBusy = g_Board.m_iBusy;
        g_Board.m_iSelectedPowerUp = PowerUpBlast; // selected, its bar not full
        if (c.m_bHintClock)
        {
            g_Board.m_fHintTime = kDt / 2;
            Frame();
        }
        else
            Settle();
        EXPECT_EQ(g_Board.m_iActivePowerUp, c.m_bReshuffled ? PowerUpShuffle : c.m_iRunning);
        EXPECT_EQ(g_Board.m_iPowerUpsUsed, nUsed + (c.m_bReshuffled ? 1 : 0));
        EXPECT_EQ(g_Board.m_iBusy, nBusy + (c.m_bReshuffled ? 1 : 0));
        EXPECT_EQ(Played(11), c.m_bReshuffled);
        EXPECT_EQ(g_Board.m_iSelectedPowerUp, c.m_bReshuffled ? -1 : PowerUpBlast);
        EXPECT_EQ(g_Board.m_iHint, c.m_iHint);
        EXPECT_EQ(g_Board.m_fHintTime, 5);
        const std::vector<SRecordedCall> texts = FlyerCalls("AddTextFlyer");
        if (!c.m_bReshuffled)
        {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].m_Args, (std::vector<float>{FlyerText, 400, 120, 185, 0, 1.6f, 1.0f, 0xFFFF, 0xFFFF}));
        EXPECT_FALSE(Text(185).empty());
        // The hint clock runs before the power-up's step, which finds the board at rest and begins.
        EXPECT_EQ(g_Board.m_iPowerUpPhase, c.m_bHintClock ? 1 : 0);
        EXPECT_EQ(g_Board.m_fPowerUpTime, c.m_bHintClock ? 1 : 0);
        EXPECT_EQ(Launched(FlyerSweeper).size(), c.m_bHintClock ? 1u : 0u);
        EXPECT_EQ(g_Board.m_iPowerUpCol, 0);
        EXPECT_EQ(g_Board.m_iPowerUpRow, 0);
    }
}

TEST_F(Winning, APieceTipMayFirstComeEightSecondsIntoPlayAndThenEveryThreeSeconds)
{
    Picture(false, GameTypeGroup, {"aTK", "bWO"});
    Piece(0, 0)->m_bFrozen = 1;
    Piece(1, 1)->m_iLock = 1;
    g_Board.m_afCharge[PowerUpShuffle] = g_PowerUpThresholds[GameTypeGroup][PowerUpShuffle];
    EXPECT_EQ(g_TipDelay, 8);
    // The delay waits through the intro and runs in play only.
    int nPlayFrames = 0;
    std::vector<int> resets;
    for (int i = 0; i < 16 + 256 + 2 * 96 + 1; ++i)
    {
        const float fBefore = g_TipDelay;
        Frame();
        if (g_Board.m_iState != BoardPlay)
        {
            EXPECT_EQ(g_TipDelay, 8);
            continue;
        }
        ++nPlayFrames;
        if (g_TipDelay > fBefore)
        {
            resets.push_back(nPlayFrames);
            EXPECT_EQ(g_TipDelay, 3);
        }
        else
            EXPECT_FLOAT_EQ(fBefore - g_TipDelay, kDt);
    }
    EXPECT_EQ(resets, (std::vector<int>{256, 256 + 96, 256 + 2 * 96}));
}

} // namespace
