// The pieces' life in play: falls and landings by game type, what a set-off piece does by its type,
// the refill from above with its placeholders and held columns, and the cascades of landed lines.
#include "play_fixture.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{

class PlayPieces : public PlayTest
{
protected:
    // A picture in play with the input open, the mouse off the board, nothing recorded and nothing
    // playing.
    void Play(int iGameType, const std::vector<std::string>& rows)
    {
        Point(799, 599);
        Picture(false, iGameType, rows);
        // A ready power-up: these small boards have no move, and the board would reshuffle them at every
        // settling.
        g_Board.m_afCharge[PowerUpShuffle] = g_PowerUpThresholds[iGameType][PowerUpShuffle];
        StartPlay();
        g_EffectsManager.Clear();
        Hush();
    }
    static void Empty(int levelCol, int levelRow)
    {
        delete Piece(levelCol, levelRow);
        Cell(levelCol, levelRow).m_pPiece = nullptr;
    }
    // The text particles that show a text.
    static std::vector<CTextParticle> Popups(const wchar_t* pszText) { return TextsOf(pszText); }
    // The shards, chips and pictures a set-off piece throws, by animation; the fuse sparks, beacons and
    // hints of the cell step are left out.
    static std::map<int, int> Debris()
    {
        std::map<int, int> counts;
        for (const CSpriteParticle& p : g_EffectsManager.m_SpriteParticles)
        {
            const int iAnim = p.m_Sprite.m_iAnim;
            if (iAnim == 8 || (iAnim >= 18 && iAnim <= 22))
                ++counts[iAnim];
        }
        return counts;
    }
    static float Frequency(int id) { return g_pSoundManager->GetSlot(id)->m_fFrequency; }
};

TEST_F(PlayPieces, AFallOvershootsAndBouncesBackOrLandsExactlyByGameType)
{
    // From rest a piece falls 50 px/s faster and 1.5625 px further every frame: 43.75 px in seven
    // frames, 56.25 in eight.
    struct
    {
        const char* m_pszCase;
        int m_iGameType;
        float m_fDrop;
        int m_nStop; // the frame on which the piece stops going down
        float m_fOvershoot, m_fSpeedAtStop;
        int m_nRest;
        BYTE m_bLanded;
    } const kCases[] = {
        {"groups", GameTypeGroup, 40, 9, 8, -40, 16, 0},
        {"groups, 6.75 px past the cell after seven frames", GameTypeGroup, 37, 9, 8, -40, 16, 0},
        {"chains", GameTypeChain, 40, 9, 8, -40, 16, 0},
        {"swaps", GameTypeSwap, 40, 8, 0, 0, 8, PieceFlagLanded},
        {"exchanges", GameTypeExchange, 40, 8, 0, 0, 8, PieceFlagLanded},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(c.m_iGameType, {"a"});
        CPiece* pPiece = Piece(0, 0);
        const float fTarget = pPiece->m_fTargetY;
        pPiece->m_fY = fTarget - c.m_fDrop;
        int nStop = 0, nRest = 0;
        float fLowest = -c.m_fDrop;
        for (int i = 1; i <= 40 && !nRest; ++i)
        {
            Frame();
            fLowest = std::max(fLowest, pPiece->m_fY - fTarget);
            if (i == 1)
                EXPECT_EQ(pPiece->m_iState, PieceFalling) << "a resting piece above its cell starts to fall";
            else if (!nStop && pPiece->m_fFallSpeed <= 0)
            {
                nStop = i;
                EXPECT_EQ(pPiece->m_fY - fTarget, c.m_fOvershoot);
                EXPECT_EQ(pPiece->m_fFallSpeed, c.m_fSpeedAtStop);
                EXPECT_EQ(pPiece->m_bFlags & PieceFlagLanded, c.m_bLanded);
                EXPECT_EQ(pPiece->m_fScale, 1);
                EXPECT_TRUE(Played(17));
            }
            if (nStop && pPiece->m_iState == PieceIdle)
                nRest = i;
        }
        EXPECT_EQ(nStop, c.m_nStop);
        EXPECT_EQ(nRest, c.m_nRest);
        EXPECT_EQ(fLowest, c.m_fOvershoot);
        EXPECT_EQ(pPiece->m_fY, fTarget);
        EXPECT_EQ(pPiece->m_fFallSpeed, 0);
    }
}

TEST_F(PlayPieces, AFallIsCappedAndDoesNotSpeedUpOverASlowPieceInGroupsAndChains)
{
    // The piece below is stepped first: a speed of 0 is 50 when the piece above looks at it, 10 is 60.
    struct
    {
        const char* m_pszCase;
        int m_iGameType;
        int m_iBelowState;
        float m_fBelowSpeed, m_fBelowAbove; // how far the piece below is above its cell
        float m_fSpeed, m_fExpected;
    } const kCases[] = {
        {"at the cap", GameTypeGroup, PieceIdle, 0, 0, 1980, 2000},
        {"over a slow piece in groups", GameTypeGroup, PieceFalling, 0, 200, 100, 100},
        {"over a slow piece in chains", GameTypeChain, PieceFalling, 0, 200, 100, 100},
        {"over a slow piece in swaps", GameTypeSwap, PieceFalling, 0, 200, 100, 150},
        {"over a piece at 60", GameTypeGroup, PieceFalling, 10, 200, 100, 150},
        {"over a piece bouncing back", GameTypeGroup, PieceFalling, -40, -4, 100, 150},
        {"over a resting piece", GameTypeGroup, PieceIdle, 0, 0, 100, 150},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(c.m_iGameType, {"a", "b"});
        CPiece* pPiece = Piece(0, 0);
        CPiece* pBelow = Piece(0, 1);
        pBelow->m_iState = c.m_iBelowState;
        pBelow->m_fFallSpeed = c.m_fBelowSpeed;
        pBelow->m_fY = pBelow->m_fTargetY - c.m_fBelowAbove;
        pPiece->m_iState = PieceFalling;
        pPiece->m_fFallSpeed = c.m_fSpeed;
        pPiece->m_fY = pPiece->m_fTargetY - 1000;
        Frame();
        EXPECT_EQ(pPiece->m_fFallSpeed, c.m_fExpected);
    }
    // At the cap it stays there, 62.5 px a frame.
    CPiece* pPiece = Piece(0, 0);
    pPiece->m_fFallSpeed = 2000;
    const float fY = pPiece->m_fY;
    Frame();
    EXPECT_EQ(pPiece->m_fFallSpeed, 2000);
    EXPECT_EQ(pPiece->m_fY - fY, 62.5f);
}

TEST_F(PlayPieces, ASetOffPieceActsByItsType)
{
    struct SBefore
    {
        char m_cPiece;
        BYTE m_iKind, m_iLock = 0, m_bFrozen = 0, m_bFlags = 0;
        float m_fTimer = 0;
    };
    struct SAfter
    {
        int m_iState;
        float m_fTimer;
        BYTE m_iKind;
        float m_fScore;
    };
    struct SPopup
    {
        const wchar_t* m_pszText = nullptr; // none
        float m_fVy = 0, m_fLife = 0;
    };
    struct
    {
        const char* m_pszCase;
        SBefore m_Before;
        SAfter m_After;
        SPopup m_Popup;
        int m_iSound; // 0: none to check
        std::map<int, int> m_Debris;
    } const kCases[] = {
        // clang-format off
        {"a frozen colour thaws", {'a', 1, 0, 1}, {PieceIdle, 0, 1, 10}, {L"10", -10, 0.5f}, 20, {{18, 6}}},
        {"a locked colour loses a level", {'a', 1, 2, 0}, {PieceIdle, 0, 1, 5}, {L"5", -10, 0.5f}, 0, {{8, 6}}},
        {"a free colour goes", {'a', 1}, {PieceRemoving, 0.6f, 1, 0}, {}, 0, {{19, 1}}},
        {"a colour takes a layer", {'a', 3}, {PieceRemoving, 0.6f, 2, 25}, {L"25", -10, 0.6f}, 15, {{22, 6}, {19, 1}}},
        {"a wild piece's layer", {'W', 3}, {PieceRemoving, 0.6f, 2, 10}, {L"10", -10, 0.6f}, 15, {{22, 6}, {19, 1}}},
        {"a power-up hit takes all", {'a', 3, 2, 1, PieceFlagPowerUpHit}, {PieceRemoving, 0.6f, 1, 50 + 10 + 10},
         {L"70", -10, 0.6f}, 0, {{22, 6}, {18, 5}, {8, 8}, {19, 1}}},
        {"a stone", {'S', 1}, {PieceRemoving, 1, 1, 25}, {L"25", -10, 0.6f}, 18, {{20, 5}}},
        {"a boulder", {'O', 1}, {PieceRemoving, 1, 1, 25}, {L"25", -10, 0.6f}, 18, {{20, 5}, {8, 8}}},
        {"a block", {'K', 1}, {PieceRemoving, 1, 1, 100}, {L"100", -10, 0.6f}, 19, {{21, 5}}},
        {"the goal", {'G', 1}, {PieceIdle, 0, 1, 0}, {}, 0, {}},
        {"a placeholder", {'U', 1}, {PieceRemoving, 1, 1, 0}, {}, 0, {}},
        {"a bomb on a layer", {'B', 2, 0, 0, 0, 0.1f}, {PieceRemoving, 1, 1, 25}, {L"25", -20, 0.7f}, 15, {{22, 6}}},
        // clang-format on
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(GameTypeGroup, {std::string(1, c.m_Before.m_cPiece)});
        CBoardCell& cell = Cell(0, 0);
        cell.m_iKind = c.m_Before.m_iKind;
        g_Board.m_iLayersLeft = c.m_Before.m_iKind - 1;
        CPiece* pPiece = cell.m_pPiece;
        pPiece->m_iLock = c.m_Before.m_iLock;
        pPiece->m_bFrozen = c.m_Before.m_bFrozen;
        pPiece->m_bFlags = c.m_Before.m_bFlags;
        pPiece->m_fTimer = c.m_Before.m_fTimer;
        pPiece->m_iState = PieceTriggered;
        const D3DXVECTOR2 centre = g_Board.GetPieceCentre(*pPiece);
        Frame();
        ASSERT_EQ(cell.m_pPiece, pPiece);
        EXPECT_EQ(pPiece->m_iState, c.m_After.m_iState);
        EXPECT_EQ(pPiece->m_fTimer, c.m_After.m_fTimer);
        EXPECT_EQ(cell.m_iKind, c.m_After.m_iKind);
        EXPECT_EQ(g_Board.m_iLayersLeft, c.m_After.m_iKind - 1);
        EXPECT_EQ(g_Board.m_fScore, c.m_After.m_fScore);
        EXPECT_EQ(Text(36), std::to_string(static_cast<int>(c.m_After.m_fScore)));
        EXPECT_EQ(pPiece->m_bFrozen, 0);
        EXPECT_EQ(pPiece->m_iLock, c.m_Before.m_iLock == 2 && !c.m_Before.m_bFlags ? 1 : 0);
        const std::vector<CTextParticle>& texts = Texts();
        ASSERT_EQ(texts.size(), c.m_Popup.m_pszText ? 1u : 0u);
        if (c.m_Popup.m_pszText)
        {
            ASSERT_EQ(Popups(c.m_Popup.m_pszText).size(), 1u);
            const std::vector<float> args = Args(texts[0]);
            EXPECT_EQ(args[1], 1) << "font";
            EXPECT_EQ(args[2], centre.x);
            EXPECT_EQ(args[3], centre.y);
            EXPECT_EQ(args[7], c.m_Popup.m_fVy);
            EXPECT_EQ(args[8], c.m_Popup.m_fLife);
        }
        if (c.m_iSound)
        {
            EXPECT_TRUE(Played(c.m_iSound));
        }
        EXPECT_EQ(Debris(), c.m_Debris);
    }
}

TEST_F(PlayPieces, AFrozenPieceTakesTwoHitsAndALockOfTwoThreeWithItsPlaceholdersGoingLast)
{
    struct SHit
    {
        int m_iState, m_iLock;
        float m_fScore;
        int m_nBuried;
    };
    struct
    {
        const char* m_pszCase;
        std::vector<std::string> m_Rows;
        BYTE m_iLock, m_bFrozen;
        std::vector<SHit> m_Hits;
    } const kCases[] = {
        // clang-format off
        {"frozen", {"a", "b"}, 0, 1, {{PieceIdle, 0, 10, 0}, {PieceRemoving, 0, 10, 0}}},
        {"lock level 2", {"a", "U", "U"}, 2, 0,
         {{PieceIdle, 1, 5, 2}, {PieceIdle, 0, 10, 0}, {PieceRemoving, 0, 10, 0}}},
        // clang-format on
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(GameTypeGroup, c.m_Rows);
        CPiece* pPiece = Piece(0, 0);
        pPiece->m_iLock = c.m_iLock;
        pPiece->m_bFrozen = c.m_bFrozen;
        for (size_t i = 0; i < c.m_Hits.size(); ++i)
        {
            SCOPED_TRACE(i);
            // Between hits the piece comes to rest, wherever the refill has taken it.
            ASSERT_TRUE(SettleWithin(200));
            ASSERT_EQ(pPiece->m_iState, PieceIdle);
            pPiece->m_iState = PieceTriggered;
            Frame();
            const SHit& hit = c.m_Hits[i];
            EXPECT_EQ(pPiece->m_iState, hit.m_iState);
            EXPECT_EQ(pPiece->m_iLock, hit.m_iLock);
            EXPECT_EQ(pPiece->m_bFrozen, 0);
            EXPECT_EQ(g_Board.m_fScore, hit.m_fScore);
            EXPECT_EQ(CountPieces(PieceBuried), hit.m_nBuried);
        }
        ASSERT_TRUE(SettleWithin(200));
        EXPECT_EQ(g_Board.m_iPiecesCleared, 1) << "placeholders that go are not cleared pieces";
        EXPECT_EQ(g_Board.m_fScore, c.m_Hits.back().m_fScore);
    }
}

TEST_F(PlayPieces, ABigBlastSetsOffTheBombsTwoCellsAwayWhichGoOffAQuarterSecondLater)
{
    Play(GameTypeGroup, {"BaBaB"});
    // As a click sets a bomb off.
    Piece(2, 0)->m_iState = PieceTriggered;
    Piece(2, 0)->m_fTimer = 1;
    std::map<int, int> gone; // level column -> the frame its bomb went off
    for (int i = 1; i <= 24; ++i)
    {
        Frame();
        for (int col = 0; col <= 4; col += 2)
        {
            const CPiece* pPiece = Piece(col, 0);
            if (!gone.count(col) && pPiece && pPiece->m_iType == PieceBomb && pPiece->m_iState == PieceRemoving)
            {
                gone[col] = i;
                EXPECT_EQ(g_Board.m_fShake, 10);
                EXPECT_TRUE(Played(4));
                Hush();
            }
        }
        if (i == 8)
        {
            // The pass has gone by the bomb on the left, not yet by the one on the right.
            EXPECT_EQ(Piece(0, 0)->m_iState, PieceTriggered);
            EXPECT_EQ(Piece(0, 0)->m_fTimer, 1);
            EXPECT_EQ(Piece(4, 0)->m_fTimer, 1 - 4 * kDt);
        }
    }
    // The pass reaches the bomb on the right after the blast in the same frame, so its fuse is one
    // frame shorter.
    EXPECT_EQ(gone, (std::map<int, int>{{0, 8 + 8}, {2, 8}, {4, 8 + 7}}));
    EXPECT_EQ(Explosions().size(), 3u);
}

TEST_F(PlayPieces, ATimePieceGivesBackThirtySecondsAndLetsAnotherCome)
{
    struct
    {
        float m_fElapsed, m_fAfter;
    } const kCases[] = {{50, 20}, {10, 0}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_fElapsed);
        Play(GameTypeGroup, {"aTa"});
        CPiece* pPiece = Piece(1, 0);
        g_Board.m_iTimePieces = 1;
        g_Board.m_fElapsed = c.m_fElapsed;
        // A blast leaves a time piece the timer it had, which is none.
        pPiece->m_iState = PieceTriggered;
        const D3DXVECTOR2 centre = g_Board.GetPieceCentre(*pPiece);
        Frame();
        EXPECT_EQ(pPiece->m_iState, PieceRemoving);
        EXPECT_EQ(g_Board.m_fElapsed, c.m_fAfter);
        EXPECT_EQ(g_Board.m_iTimePieces, 0);
        EXPECT_TRUE(Played(11));
        const std::vector<SRecordedCall> flyers = FlyerCalls("AddFlyer");
        ASSERT_EQ(flyers.size(), 1u);
        EXPECT_EQ(flyers[0].m_Args, (std::vector<float>{FlyerTimeSpark, centre.x, centre.y, 785, 570, 0, 0, 0}));
        const std::vector<CTextParticle>& texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(Glyphs(texts[0]), std::vector<WORD>(g_pStringTable->GetGlyphs(53),
                                                      g_pStringTable->GetGlyphs(53) + g_pStringTable->GetLength(53)));
        EXPECT_EQ(CountPresets("Dust"), 1);
        EXPECT_EQ(CountPresets("StarRing"), 1);
    }
}

TEST_F(PlayPieces, AStrikeBombSendsFifteenStrikesAtRestingPiecesAndDropsTheOnesThatFindNone)
{
    const std::vector<std::string> kFull = {"abcdabcd", "bcdabcda", "cdabcdab", "dabXabcd",
                                            "abcdabcd", "bcdabcda", "cdabcdab", "dabcdabc"};
    struct
    {
        const char* m_pszCase;
        std::vector<std::string> m_Rows;
        int m_iBombCol, m_iBombRow;
        bool m_bShuffling; // the piece at level (0, 1) is shuffling
        size_t m_nStrikes;
    } const kCases[] = {
        {"a full board", kFull, 3, 3, false, 15},
        // Only a, b and the block can be taken: not the placeholders, the goal, the shuffling c or the
        // bomb itself.
        {"three pieces to take", {"aUK", "cXU", "GUb"}, 1, 1, true, 3},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(GameTypeGroup, c.m_Rows);
        if (c.m_bShuffling)
        {
            Piece(0, 1)->m_iState = PieceShuffling;
            Piece(0, 1)->m_fTimer = 100;
        }
        CPiece* pBomb = Piece(c.m_iBombCol, c.m_iBombRow);
        ASSERT_EQ(pBomb->m_iType, PieceStrikeBomb);
        pBomb->m_iState = PieceTriggered;
        pBomb->m_fTimer = 0.1f;
        const D3DXVECTOR2 from = g_Board.GetPieceCentre(*pBomb);
        crt::srand(11);
        Frame();
        EXPECT_EQ(pBomb->m_iState, PieceRemoving);
        EXPECT_EQ(g_Board.m_fShake, 2.5f);
        EXPECT_TRUE(Played(11));
        const std::vector<SRecordedCall> strikes = FlyerCalls("AddFlyer");
        EXPECT_EQ(strikes.size(), c.m_nStrikes);
        std::set<std::pair<int, int>> targets;
        for (const SRecordedCall& strike : strikes)
        {
            const int col = static_cast<int>(strike.m_Args[5]), row = static_cast<int>(strike.m_Args[6]);
            ASSERT_TRUE(g_Board.IsInGrid(col, row));
            const CPiece* pTarget = g_Board.m_ppCells[col][row].m_pPiece;
            ASSERT_TRUE(pTarget);
            EXPECT_LE(pTarget->m_iType, PieceBlock);
            EXPECT_EQ(pTarget->m_iState, PieceIdle);
            const D3DXVECTOR2 to = g_Board.GetPieceCentre(*pTarget);
            EXPECT_EQ(strike.m_Args,
                      (std::vector<float>{FlyerStrike, from.x, from.y, to.x, to.y, float(col), float(row), 0}));
            targets.insert({col, row});
        }
        EXPECT_EQ(targets.size(), strikes.size()) << "a piece is struck once";
        int nFlagged = 0;
        for (int col = 0; col < g_Board.m_iCols; ++col)
            for (int row = 0; row < g_Board.m_iRows; ++row)
            {
                const CPiece* pPiece = g_Board.m_ppCells[col][row].m_pPiece;
                nFlagged += pPiece && (pPiece->m_bFlags & PieceFlagStrikeTarget);
            }
        EXPECT_EQ(nFlagged, static_cast<int>(strikes.size()));
    }
}

TEST_F(PlayPieces, AboutOneStoneInTwentyBreaksOpenIntoABombAndEndsTheFrame)
{
    crt::srand(7);
    int nBombs = 0, nStrikeBombs = 0;
    for (int round = 0; round < 10; ++round)
    {
        SCOPED_TRACE(round);
        Play(GameTypeGroup, std::vector<std::string>(10, std::string(10, 'S')));
        // The stones in the pass's order: columns from the left, each from the bottom up.
        std::vector<std::pair<int, int>> waiting;
        for (int col = 0; col < 10; ++col)
            for (int row = 9; row >= 0; --row)
            {
                Piece(col, row)->m_iState = PieceRemoving;
                Piece(col, row)->m_fTimer = 0.01f;
                waiting.emplace_back(col, row);
            }
        auto isWaiting = [](const std::pair<int, int>& cell)
        {
            const CPiece* pPiece = Piece(cell.first, cell.second);
            return pPiece && pPiece->m_iType == PieceStone && pPiece->m_fTimer == 0.01f;
        };
        for (int i = 0; i < 200 && !waiting.empty(); ++i)
        {
            const int nBefore = CountPieces(PieceBomb) + CountPieces(PieceStrikeBomb);
            g_EffectsManager.Clear();
            Frame();
            size_t nReached = 0;
            while (nReached < waiting.size() && !isWaiting(waiting[nReached]))
                ++nReached;
            for (size_t k = nReached; k < waiting.size(); ++k)
                ASSERT_TRUE(isWaiting(waiting[k])) << "the pass takes the stones in its order";
            const int nNew = CountPieces(PieceBomb) + CountPieces(PieceStrikeBomb) - nBefore;
            ASSERT_LE(nNew, 1) << "the frame ends with the first bomb";
            EXPECT_EQ(CountPresets("Burst"), nNew);
            if (nNew == 0)
                EXPECT_EQ(nReached, waiting.size()) << "without a bomb the pass goes through";
            else
            {
                // The bomb is where its stone was: the frame ended before the column's refill.
                ASSERT_GT(nReached, 0u);
                const CPiece* pBomb = Piece(waiting[nReached - 1].first, waiting[nReached - 1].second);
                ASSERT_TRUE(pBomb);
                EXPECT_TRUE(pBomb->m_iType == PieceBomb || pBomb->m_iType == PieceStrikeBomb);
                EXPECT_EQ(pBomb->m_iState, PieceIdle);
                EXPECT_EQ(pBomb->m_fScale, 1);
                EXPECT_TRUE(Played(5));
                Hush();
            }
            waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(nReached));
        }
        ASSERT_TRUE(waiting.empty());
        EXPECT_EQ(g_Board.m_iPiecesCleared, 100) << "a stone that turns into a bomb counts as cleared";
        nBombs += CountPieces(PieceBomb) + CountPieces(PieceStrikeBomb);
        nStrikeBombs += CountPieces(PieceStrikeBomb);
    }
    // 50 expected of 1000 stones, 10 of them strike bombs.
    EXPECT_GT(nBombs, 30);
    EXPECT_LT(nBombs, 75);
    EXPECT_GT(nStrikeBombs, 3);
    EXPECT_LT(nStrikeBombs, 20);
}

TEST_F(PlayPieces, NewPiecesInAColumnComeStackedAboveTheCellThatBlocksIt)
{
    struct SSpawn
    {
        int m_iLevelRow;
        int m_iFromRow; // the board row whose corner the piece starts from
        float m_fScale;
    };
    struct
    {
        const char* m_pszCase;
        int m_iGameType;
        std::vector<std::string> m_Rows;
        std::vector<int> m_Emptied;
        bool m_bFrozen; // the piece in level row 1 is frozen
        std::vector<SSpawn> m_Spawns;
        BYTE m_bFlags;
    } const kCases[] = {
        // clang-format off
        {"below the frame", GameTypeGroup, {"a", "b", "c", "d"}, {0, 1, 2}, false,
         {{2, 0, 0}, {1, -1, -0.5f}, {0, -2, -1}}, 0},
        {"below a hole", GameTypeGroup, {"a", ".", "c", "d"}, {2, 3}, false, {{3, 2, 0}, {2, 1, -0.5f}}, 0},
        // The frozen piece starts a new stack above it.
        {"on both sides of a frozen piece", GameTypeGroup, {"a", "b", "c", "d"}, {0, 2, 3}, true,
         {{3, 2, 0}, {2, 1, -0.5f}, {0, 0, 0}}, 0},
        {"landed in swaps", GameTypeSwap, {"a", "b", "c", "d"}, {0, 1, 2}, false,
         {{2, 0, 0}, {1, -1, -0.5f}, {0, -2, -1}}, PieceFlagLanded},
        // clang-format on
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(c.m_iGameType, c.m_Rows);
        for (int row : c.m_Emptied)
            Empty(0, row);
        CPiece* pTop = Piece(0, 0);
        CPiece* pFrozen = c.m_bFrozen ? Piece(0, 1) : nullptr;
        if (pFrozen)
            pFrozen->m_bFrozen = 1;
        Frame();
        EXPECT_EQ(g_Board.m_pColumnFlags[2] & ColumnSettle, 0);
        for (const SSpawn& spawn : c.m_Spawns)
        {
            SCOPED_TRACE(spawn.m_iLevelRow);
            const CPiece* pNew = Piece(0, spawn.m_iLevelRow);
            ASSERT_TRUE(pNew);
            EXPECT_LT(pNew->m_iType, PieceColourCount);
            EXPECT_EQ(pNew->m_iState, PieceFalling);
            EXPECT_EQ(pNew->m_fFallSpeed, 0);
            EXPECT_EQ(pNew->m_fX, g_Board.GetCellX(2));
            EXPECT_EQ(pNew->m_fTargetX, g_Board.GetCellX(2));
            EXPECT_EQ(pNew->m_fY, g_Board.GetCellY(2, spawn.m_iFromRow));
            EXPECT_EQ(pNew->m_fTargetY, g_Board.GetCellY(2, spawn.m_iLevelRow + 1));
            EXPECT_EQ(pNew->m_iCol, 2);
            EXPECT_EQ(pNew->m_iRow, spawn.m_iLevelRow + 1);
            EXPECT_EQ(pNew->m_fScale, spawn.m_fScale);
            EXPECT_EQ(pNew->m_fAppear, 1);
            EXPECT_EQ(pNew->m_bFlags, c.m_bFlags);
        }
        ASSERT_TRUE(SettleWithin(400));
        for (int row = 0; row < 4; ++row)
            if (Cell(0, row).m_bActive)
            {
                ASSERT_TRUE(Piece(0, row));
                EXPECT_EQ(Piece(0, row)->m_fY, Piece(0, row)->m_fTargetY);
            }
        if (pTop)
        {
            EXPECT_EQ(Piece(0, 0), pTop) << "what is above the blocking cell stays";
        }
        if (pFrozen)
        {
            EXPECT_EQ(Piece(0, 1), pFrozen) << "a frozen piece does not fall";
        }
    }
}

TEST_F(PlayPieces, AColumnWaitsWhileItIsHeldOrAPieceAboveItsGapGoes)
{
    Play(GameTypeGroup, {"abc", "def", "ghi"});
    CPiece* pHeld = Piece(0, 1);
    CPiece* pWaiting = Piece(1, 0);
    CPiece* pFree = Piece(2, 1);
    for (int col = 0; col < 3; ++col)
        Empty(col, 2);
    g_Board.m_pColumnFlags[2] |= ColumnHold;
    // A removing piece goes in 11 frames.
    Piece(1, 1)->m_iState = PieceRemoving;
    Piece(1, 1)->m_fTimer = 1;
    Frame();
    EXPECT_EQ(Piece(2, 2), pFree) << "a free column fills";
    Frames(9);
    for (int col = 0; col < 2; ++col)
    {
        SCOPED_TRACE(col);
        EXPECT_EQ(Piece(col, 2), nullptr);
        EXPECT_NE(g_Board.m_pColumnFlags[2 + col] & ColumnSettle, 0) << "the gap keeps asking for the refill";
    }
    EXPECT_EQ(Piece(0, 1), pHeld);
    EXPECT_EQ(pHeld->m_iState, PieceIdle);
    EXPECT_EQ(Piece(1, 0), pWaiting);
    EXPECT_EQ(g_Board.m_bSettled, 0);

    g_Board.m_pColumnFlags[2] &= static_cast<BYTE>(~ColumnHold);
    ASSERT_TRUE(SettleWithin(200));
    EXPECT_EQ(Piece(0, 2), pHeld);
    EXPECT_EQ(Piece(1, 2), pWaiting) << "once the piece has gone, the one above falls two rows";
}

TEST_F(PlayPieces, ABlockKeepsUnseenPlaceholdersUnderItAndThePiecesAboveFallWhenItGoes)
{
    Play(GameTypeGroup, {"a", "K", "c", "d"});
    CPiece* pAbove = Piece(0, 0);
    CPiece* pBlock = Piece(0, 1);
    Empty(0, 2);
    Empty(0, 3);
    Frame();
    EXPECT_EQ(Piece(0, 0), pAbove);
    EXPECT_EQ(Piece(0, 1), pBlock);
    for (int row = 2; row <= 3; ++row)
    {
        const CPiece* pBuried = Piece(0, row);
        ASSERT_TRUE(pBuried);
        EXPECT_EQ(pBuried->m_iType, PieceBuried);
        EXPECT_EQ(pBuried->m_iState, PieceIdle);
        EXPECT_EQ(pBuried->m_fScale, 0) << "never shown";
        EXPECT_EQ(pBuried->m_fAppear, 1);
        EXPECT_EQ(pBuried->m_fX, g_Board.GetCellX(2));
        EXPECT_EQ(pBuried->m_fY, g_Board.GetCellY(2, row + 1));
        EXPECT_EQ(pBuried->m_fTargetY, pBuried->m_fY);
    }
    ASSERT_TRUE(SettleWithin(10)) << "placeholders rest";

    pBlock->m_iState = PieceTriggered;
    ASSERT_TRUE(SettleWithin(200));
    EXPECT_EQ(g_Board.m_fScore, 100);
    EXPECT_EQ(g_Board.m_iPiecesCleared, 1);
    EXPECT_EQ(CountPieces(PieceBuried), 0);
    EXPECT_EQ(Piece(0, 3), pAbove) << "the piece above falls to the bottom";
    for (int row = 0; row < 4; ++row)
        EXPECT_LT(Piece(0, row)->m_iType, PieceColourCount);
}

TEST_F(PlayPieces, LandedLinesInSwapsScoreAndCascadeUntilASettlingFindsNone)
{
    // One column: only vertical lines, and a new piece is never the colour of the one below it, so
    // the refill makes none.
    Play(GameTypeSwap, {"b", "b", "b", "a", "a", "a"});
    for (int row = 3; row < 6; ++row)
        Piece(0, row)->m_bFlags = PieceFlagLanded;
    g_Board.m_bSettled = 0;
    Frame();
    EXPECT_EQ(g_Board.m_fScore, 5 * 9 + 10);
    EXPECT_EQ(g_Board.m_iCascade, 1);
    EXPECT_TRUE(Played(14));
    EXPECT_TRUE(Played(24));
    EXPECT_EQ(Frequency(24), 2.25f * 44100);
    for (int row = 3; row < 6; ++row)
        EXPECT_EQ(Piece(0, row)->m_iState, PieceTriggered);
    Hush();

    // The b pieces fall onto the bottom and land there.
    ASSERT_TRUE(SettleWithin(200));
    EXPECT_EQ(g_Board.m_fScore, 55 + 5 * 9 + 10 * 2);
    EXPECT_EQ(g_Board.m_iCascade, 2);
    EXPECT_TRUE(Played(24));
    EXPECT_EQ(Frequency(24), 2.5f * 44100);
    EXPECT_EQ(g_Board.m_iBest, 0);

    g_EffectsManager.Clear();
    ASSERT_TRUE(SettleWithin(200));
    EXPECT_EQ(g_Board.m_fScore, 120);
    EXPECT_EQ(g_Board.m_iCascade, 0);
    EXPECT_EQ(g_Board.m_iBest, 2);
    EXPECT_TRUE(FlyerCalls("AddTextFlyer").empty()) << "below the big size of 4";
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(Piece(0, row)->m_bFlags & PieceFlagLanded, 0);
}

TEST_F(PlayPieces, ACascadeOfTheBigOrHugeSizeShowsItsTextWhenItEnds)
{
    Play(GameTypeSwap, {"abc", "bca"});
    ASSERT_EQ(g_Board.m_iBigSize, 4);
    ASSERT_EQ(g_Board.m_iHugeSize, 6);
    struct
    {
        int m_iCascade, m_iBestBefore;
        int m_iString; // 0: no text
        int m_iBest;
    } const kCases[] = {{3, 5, 0, 5}, {4, 0, 186, 4}, {5, 0, 186, 5}, {6, 0, 187, 6}, {7, 9, 187, 9}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_iCascade);
        g_EffectsManager.Clear();
        g_Board.FreeFlyers();
        g_Board.m_bBigGroup = 0;
        g_Board.m_iBest = c.m_iBestBefore;
        g_Board.m_iCascade = c.m_iCascade;
        g_Board.m_bSettled = 0;
        Frame();
        EXPECT_EQ(g_Board.m_bSettled, 1);
        EXPECT_EQ(g_Board.m_iCascade, 0);
        EXPECT_EQ(g_Board.m_iBest, c.m_iBest);
        // A big cascade throws a bomb in the same settling.
        EXPECT_EQ(g_Board.m_bBigGroup, 0);
        int nBombs = 0;
        for (const SRecordedCall& flyer : FlyerCalls("AddFlyer"))
            nBombs += flyer.m_Args[0] == FlyerBomb;
        EXPECT_EQ(nBombs, c.m_iString ? 1 : 0);
        const std::vector<SRecordedCall> texts = FlyerCalls("AddTextFlyer");
        ASSERT_EQ(texts.size(), c.m_iString ? 1u : 0u);
        if (c.m_iString)
        {
            EXPECT_EQ(texts[0].m_Args, (std::vector<float>{FlyerBonusText, 400, 300, float(c.m_iString), 0, 1.6f, 0.6f,
                                                           0xFFFF, 0xFFFF}));
        }
    }
}

} // namespace
