// The board's flyers: each type's launch, its flight or phases frame by frame at a binary-exact frame
// time, the actions they carry out when they arrive, and the walk over the list that runs them.
#include "game/effects_manager.h"
#include "play_fixture.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace
{

class Flyers : public PlayTest
{
protected:
    void TearDown() override
    {
        g_Board.FreeFlyers();
        g_Board.m_iBusy = 0;
        g_Board.m_fShake = 0;
        g_Progress.level() = 0;
        PlayTest::TearDown();
    }

    static CFlyer& Flyer(int i) { return *g_Board.m_Flyers[i]; }
    static int Count() { return g_Board.m_Flyers.GetSize(); }
    static void Update(int n = 1, float dt = kDt)
    {
        for (int i = 0; i < n; ++i)
            g_Board.UpdateFlyers(dt, 0);
    }
    // The screen centre of a level cell, where the board launches from and aims at.
    static D3DXVECTOR2 Centre(int levelCol, int levelRow)
    {
        return D3DXVECTOR2(g_Board.GetCellX(levelCol + 2) + float(g_Board.m_iHalfW) + g_Board.m_fOffsetX,
                           g_Board.GetCellY(levelCol + 2, levelRow + 1) + float(g_Board.m_iHalfH) + g_Board.m_fOffsetY);
    }
    // A flyer that works on two level cells or one, as the input launches it: the pieces are carried.
    static int LaunchSwap(int c1, int r1, int c2, int r2)
    {
        Piece(c1, r1)->m_iState = Piece(c2, r2)->m_iState = PieceSwapping;
        return g_Board.AddFlyer(FlyerSwap, float(c1 + 2), float(r1 + 1), float(c2 + 2), float(r2 + 1),
                                Piece(c1, r1)->m_iType, Piece(c2, r2)->m_iType, 0);
    }
    static int LaunchStrike(int iType, int levelCol, int levelRow)
    {
        const D3DXVECTOR2 to = Centre(levelCol, levelRow);
        return g_Board.AddFlyer(iType, to.x, to.y, to.x, to.y, levelCol + 2, levelRow + 1, 0);
    }
    // Every sound that plays.
    std::vector<int> Sounds()
    {
        std::vector<int> ids;
        for (int id = 0; id < SOUND_COUNT; ++id)
            if (Played(id))
                ids.push_back(id);
        return ids;
    }
    // The layer flag of the combo step taken since the meter was set to one light (none, when it still
    // shows one): a step with a layer lights the second, one without puts the meter out.
    static std::vector<float> ComboSteps()
    {
        if (g_Board.m_iCombo == 1)
            return {};
        return {g_Board.m_iCombo == 2 ? 1.0f : 0.0f};
    }
    static std::string Types(const std::vector<std::pair<int, int>>& cells)
    {
        std::string types;
        for (const auto& cell : cells)
            types += char('a' + Piece(cell.first, cell.second)->m_iType);
        return types;
    }
};

// A value of the generator as the flyers draw it: a + r (b - a) / 32767.
double Uniform(int r, double a, double b) { return a + r * (b - a) / 32767.0; }

TEST_F(Flyers, EachTypeLaunchesWithItsFieldsDrawsSoundBusyCountSelectionAndSprite)
{
    Picture(false, GameTypeGroup, {"abc", "bca"});
    struct SLaunch
    {
        int m_iType;
        float m_fX, m_fY, m_fTargetX, m_fTargetY;
        int m_iKind, m_iValue;
    };
    struct SStart
    {
        int m_nDraws, m_iBusy;
        int m_iSound; // -1: none
        bool m_bDropsSelection;
    };
    struct SLook
    {
        int m_iAnim, m_iStep, m_iX, m_iY;
        D3DCOLOR m_Colour;
    };
    struct
    {
        const char* m_pszName;
        SLaunch m_Launch;
        SStart m_Start;
        SLook m_Sprite;
        // m_fX, m_fY, start, target, kind, value, progress, state, duration and hold; a flight's
        // duration is checked against the generator instead.
        std::vector<float> m_Fields;
        struct
        {
            float m_fSpeed, m_fArcYHigh; // of the flights only
        } m_Flight;
    } const kCases[] = {
        {"strike",
         {FlyerStrike, 400.7f, 300.2f, 160, 570, 3, 2},
         {3, 1, 25, false},
         {23, 0, 400, 300, 0xFFFFFFFF},
         {400.7f, 300.2f, 400.7f, 300.2f, 160, 570, 3, 2, 0, 0, 0, 0},
         {800, 100}},
        {"charge",
         {FlyerCharge, 400.7f, 300.2f, 160, 570, 2, 7},
         {3, 0, -1, false},
         {0, 0, 0, 0, 0xFFFFFFFF},
         {400.7f, 300.2f, 400.7f, 300.2f, 160, 570, 2, 0, 0, 0, 0, 0},
         {800, 100}},
        {"time spark",
         {FlyerTimeSpark, 200, 100, 785, 570, 2, 7},
         {3, 0, -1, false},
         {0, 0, 0, 0, 0xFFFFFFFF},
         {200, 100, 200, 100, 785, 570, 0, 0, 0, 0, 0, 0},
         {800, 0}},
        {"combo strike",
         {FlyerComboStrike, 101, 507, 300.9f, 200, 3, 2},
         {3, 1, -1, true},
         {23, 0, 101, 507, 0xFF91CAF6},
         {101, 507, 101, 507, 300.9f, 200, 3, 2, 0, 0, 0, 0},
         {800, 100}},
        {"goal drop",
         {FlyerGoalDrop, 300, 200, 32, 32, 2, 7},
         {1, 1, -1, false},
         {0, 0, 0, 0, 0xFFFFFFFF},
         {300, 200, 300, 200, 32, 32, 0, 0, 0, 0, 0, 0},
         {600, 100}},
        {"power strike",
         {FlyerPowerStrike, 400, 700, 250.5f, 180.5f, 4, 1},
         {3, 1, -1, true},
         {23, 0, 400, 700, 0xFF8EE3FF},
         {400, 700, 400, 700, 250.5f, 180.5f, 4, 1, 0, 0, 0, 0},
         {800, 100}},
        {"swap",
         {FlyerSwap, 3, 1, 4, 1, 2, 5},
         {0, 0, 25, false},
         {0, 0, 0, 0, 0xFFFFFFFF},
         {0, 0, 3, 1, 4, 1, 2, 5, 0, 0, 0, 0},
         {}},
        {"bomb",
         {FlyerBomb, 300.5f, 200.5f, 5.9f, 3.2f, PieceBomb, 0},
         {0, 1, 5, true},
         {24, 0, 0, 0, 0xFFFFFFFF},
         {300.5f, 200.5f, 0, 0, 0, 0, 5, 3, 1, 0, 0, 0},
         {}},
        {"strike bomb",
         {FlyerBomb, 300.5f, 200.5f, 5.9f, 3.2f, PieceStrikeBomb, 0},
         {0, 1, 5, true},
         {25, 0, 0, 0, 0xFFFFFFFF},
         {300.5f, 200.5f, 0, 0, 0, 0, 5, 3, 1, 0, 0, 0},
         {}},
        {"firework",
         {FlyerFirework, 400, 300, 0, 1.5f, 0, 0},
         {0, 0, 5, false},
         {9, 0, 0, 0, 0xFFFFFFFF},
         {400, 300, 0, 0, 0, 0, 0, 0, 0, 0, 1.5f, 0},
         {}},
        {"exchange",
         {FlyerExchange, 3, 2, 7, 7, 1, 1},
         {0, 0, 25, false},
         {0, 0, 0, 0, 0xFFFFFFFF},
         {0, 0, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0},
         {}},
        {"strike carrier",
         {FlyerStrikeCarrier, 400, 700, 400, -200, 0, 0},
         {0, 0, -1, false},
         {4, 2, 0, 0, 0xFFFFFFFF},
         {400, 700, 400, 700, 400, -200, 0, 0, 0, 0, 0, 0},
         {}},
        {"sweeper",
         {FlyerSweeper, -200, 300, 1000, 300, 0, 0},
         {0, 0, 30, false},
         {4, 3, 0, 0, 0xFFFFFFFF},
         {-200, 300, -200, 300, 1000, 300, 0, 0, 0, 0, 0, 0.2f},
         {}},
    };
    for (const auto& c : kCases)
    {
        const SLaunch& l = c.m_Launch;
        SCOPED_TRACE(c.m_pszName);
        g_Board.FreeFlyers();
        g_Board.m_iBusy = 0;
        g_Board.ClearMarks(true);
        Piece(0, 0)->m_bMarked = 1;
        Piece(0, 0)->m_fHighlight = 0.5f;
        g_Board.m_iGroupCount = 1;
        Hush();
        crt::srand(1);
        ASSERT_EQ(g_Board.AddFlyer(l.m_iType, l.m_fX, l.m_fY, l.m_fTargetX, l.m_fTargetY, l.m_iKind, l.m_iValue, 0), 0);
        EXPECT_EQ(DrawsSince(1), c.m_Start.m_nDraws);
        ASSERT_EQ(Count(), 1);
        const CFlyer& f = Flyer(0);
        EXPECT_EQ(f.m_iType, l.m_iType);
        const std::vector<float> fields = {f.m_fX,
                                           f.m_fY,
                                           f.m_fStartX,
                                           f.m_fStartY,
                                           f.m_fTargetX,
                                           f.m_fTargetY,
                                           float(f.m_iKind),
                                           float(f.m_iValue),
                                           f.m_fProgress,
                                           float(f.m_iState),
                                           c.m_Flight.m_fSpeed > 0 ? 0 : f.m_fDuration,
                                           f.m_fHold};
        EXPECT_EQ(fields, c.m_Fields);
        EXPECT_EQ(f.m_pGlyphProgress, nullptr);
        EXPECT_EQ(g_Board.m_iBusy, c.m_Start.m_iBusy);
        EXPECT_EQ(Sounds(), c.m_Start.m_iSound < 0 ? std::vector<int>() : std::vector<int>{c.m_Start.m_iSound});
        EXPECT_EQ(Piece(0, 0)->m_bMarked, c.m_Start.m_bDropsSelection ? 0 : 1);
        EXPECT_EQ(Piece(0, 0)->m_fHighlight, c.m_Start.m_bDropsSelection ? 0 : 0.5f)
            << "a dropped selection loses its glow";
        EXPECT_EQ(g_Board.m_iGroupCount, c.m_Start.m_bDropsSelection ? 0 : 1);
        EXPECT_EQ(f.m_Sprite.m_iAnim, c.m_Sprite.m_iAnim);
        EXPECT_EQ(f.m_Sprite.m_iStep, c.m_Sprite.m_iStep);
        EXPECT_EQ(f.m_Sprite.m_iX, c.m_Sprite.m_iX);
        EXPECT_EQ(f.m_Sprite.m_iY, c.m_Sprite.m_iY);
        EXPECT_EQ(f.m_Sprite.m_Colour, c.m_Sprite.m_Colour);
        if (l.m_iType == FlyerBomb)
        {
            EXPECT_EQ(f.m_iRef, l.m_iKind) << "the piece type it makes";
        }
        // The light trail a flight takes (the caller's style 0 for the strikes), at 15 points a second:
        // its style, its fade and the first point the charge and the time spark lay where they start.
        struct
        {
            int m_iType;
            float m_fStyle, m_fFade, m_fFirstWidth;
        } const kTrails[] = {{FlyerStrike, 0, 4.5f, 0},
                             {FlyerCharge, 1, 4.5f, 10},
                             {FlyerTimeSpark, 1, 4.0f, 15},
                             {FlyerComboStrike, 0, 4.5f, 0},
                             {FlyerPowerStrike, 0, 4.5f, 0}};
        const auto* pTrail =
            std::find_if(std::begin(kTrails), std::end(kTrails), [&](const auto& t) { return t.m_iType == l.m_iType; });
        if (pTrail != std::end(kTrails))
        {
            ASSERT_GE(f.m_iRef, 0);
            ASSERT_LT(f.m_iRef, kTrailCount);
            const CTrail& trail = g_EffectsManager.m_Trails[f.m_iRef];
            EXPECT_EQ(trail.m_bActive, 1);
            EXPECT_EQ(trail.m_fStyle, pTrail->m_fStyle);
            EXPECT_EQ(trail.m_fEmitRate, 15);
            EXPECT_EQ(trail.m_fFadeRate, pTrail->m_fFade);
            EXPECT_EQ(trail.m_fAlpha[0], pTrail->m_fFirstWidth > 0 ? 1.0f : -0.01f);
            if (pTrail->m_fFirstWidth > 0)
            {
                EXPECT_EQ(trail.m_fHalfWidth, pTrail->m_fFirstWidth);
                EXPECT_EQ(trail.m_Points[0][0], l.m_fX);
                EXPECT_EQ(trail.m_Points[0][1], l.m_fY);
            }
            g_EffectsManager.m_Trails[f.m_iRef].Clear();
        }
        if (c.m_Flight.m_fSpeed == 0)
        {
            EXPECT_EQ(f.m_fArcX, 0);
            EXPECT_EQ(f.m_fArcY, 0);
            continue;
        }
        // The arc's x and y, then the duration's extra time; the goal drop draws only the last.
        crt::srand(1);
        std::vector<int> r;
        for (int i = 0; i < 3; ++i)
            r.push_back(crt::rand());
        const bool bGoal = l.m_iType == FlyerGoalDrop;
        const double fArcX = bGoal ? 0 : Uniform(r[0], -100, 100);
        const double fArcY = bGoal ? 100 : Uniform(r[1], -100, c.m_Flight.m_fArcYHigh);
        const double fDistance = std::hypot(double(l.m_fTargetX) - l.m_fX, double(l.m_fTargetY) - l.m_fY);
        EXPECT_NEAR(f.m_fArcX, fArcX, 1e-4);
        EXPECT_NEAR(f.m_fArcY, fArcY, 1e-4);
        EXPECT_NEAR(f.m_fDuration, fDistance / c.m_Flight.m_fSpeed + Uniform(r[bGoal ? 0 : 2], 0, 0.4), 1e-5);
    }
}

TEST_F(Flyers, AChargeFromTheBoardCentreToTheFirstBarFollowsItsSeededArc)
{
    Picture(false, GameTypeGroup, {"abc"});
    g_Board.m_afCharge[0] = 0;
    g_Board.m_iBusy = 0;
    crt::srand(1);
    ASSERT_EQ(g_Board.AddFlyer(FlyerCharge, 400, 300, 160, 570, 0, 0, 0), 0);
    EXPECT_NEAR(Flyer(0).m_fArcX, -99.750f, 5e-4);
    EXPECT_NEAR(Flyer(0).m_fArcY, 12.717f, 5e-4);
    EXPECT_NEAR(Flyer(0).m_fDuration, 0.52888f, 5e-6);
    // Its trail's head follows it, one point a frame.
    const CTrail& trail = g_EffectsManager.m_Trails[Flyer(0).m_iRef];
    for (int i = 0; i < 13; ++i)
    {
        Update(1, 0.04f);
        ASSERT_EQ(Count(), 1);
        EXPECT_EQ(trail.m_Points[0][0], Flyer(0).m_fX);
        EXPECT_EQ(trail.m_Points[0][1], Flyer(0).m_fY);
        EXPECT_EQ(trail.m_fHalfWidth, 10);
    }
    EXPECT_EQ(g_Board.m_afCharge[0], 0);
    // Update 14 arrives where it places the flyer first; a zero step shows that place without arriving.
    Update(1, 0);
    ASSERT_EQ(Count(), 1);
    EXPECT_NEAR(Flyer(0).m_fX, 154.94f, 0.01f);
    EXPECT_NEAR(Flyer(0).m_fY, 570.44f, 0.01f);
    Update(1, 0.04f);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(g_Board.m_afCharge[0], 1);
    EXPECT_EQ(g_Board.m_afChargeFlash[0], 1);
    EXPECT_EQ(g_Board.m_iBusy, 0);
    // Three at the launch; the arrival's sparkle draws its scale, then its lifetime.
    EXPECT_EQ(DrawsSince(1), 5);
}

TEST_F(Flyers, AFlightOfNoLengthAndNoExtraTimeArrivesOnItsFirstUpdate)
{
    Picture(false, GameTypeGroup, {"abc"});
    // A seed whose third value, the duration's extra time, is 0.
    unsigned int uSeed = 0;
    for (;; ++uSeed)
    {
        crt::srand(uSeed);
        crt::rand();
        crt::rand();
        if (crt::rand() == 0)
            break;
    }
    g_Board.m_afCharge[1] = 0;
    crt::srand(uSeed);
    g_Board.AddFlyer(FlyerCharge, 229, 570, 229, 570, 1, 0, 0);
    ASSERT_EQ(Flyer(0).m_fDuration, 0);
    Update(1, 0);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(g_Board.m_afCharge[1], 1);
}

TEST_F(Flyers, SparksSparkleOnTheirTickSomeByChanceAndNoneBetweenTicks)
{
    Picture(false, GameTypeGroup, {"abc"});
    struct
    {
        int m_iType;
        bool m_bByChance;
    } const kTypes[] = {{FlyerStrike, true},       {FlyerCharge, true},    {FlyerTimeSpark, false},
                        {FlyerComboStrike, false}, {FlyerGoalDrop, false}, {FlyerPowerStrike, true}};
    // Seeds whose first value passes the chance and fails it.
    const unsigned int kSeeds[] = {1, 2000};
    int nOutcomes[2] = {};
    for (const auto& t : kTypes)
        for (unsigned int uSeed : kSeeds)
            for (bool bTick : {false, true})
            {
                SCOPED_TRACE(testing::Message() << "type " << t.m_iType << ", seed " << uSeed << ", tick " << bTick);
                g_Board.FreeFlyers();
                g_Board.AddFlyer(t.m_iType, 100, 100, 700, 500, 0, 0, 0);
                crt::srand(uSeed);
                const bool bPasses = crt::rand() % 1000 < 500;
                ++nOutcomes[bPasses];
                crt::srand(uSeed);
                g_TickFlags.m_bRaised[Tick50ms] = bTick;
                Update();
                g_TickFlags.ClearRaised();
                // Two particles of five values each.
                const int nDraws = !bTick ? 0 : t.m_bByChance ? 1 + (bPasses ? 10 : 0) : 10;
                EXPECT_EQ(DrawsSince(uSeed), nDraws);
                EXPECT_EQ(Count(), 1);
            }
    EXPECT_GT(nOutcomes[0], 0);
    EXPECT_GT(nOutcomes[1], 0);
}

TEST_F(Flyers, AStrikeSetsItsPieceOffUnlessItIsGoingAwayAndAlwaysShakesTheBoard)
{
    struct
    {
        const char* m_pszCase;
        int m_iType;
        char m_cTarget; // 'p' a piece, 'm' a marked piece, 'e' an empty cell, 'r' a piece going away, 'o' off the grid
        float m_fShake;
        int m_iState;
        BYTE m_bFlags;
        bool m_bStillMarked;
    } const kCases[] = {
        {"strike", FlyerStrike, 'p', 2.5f, PieceTriggered, 0, false},
        {"strike on a marked piece", FlyerStrike, 'm', 2.5f, PieceTriggered, 0, false},
        {"strike on an empty cell", FlyerStrike, 'e', 2.5f, -1, 0, false},
        {"strike on a piece going away", FlyerStrike, 'r', 2.5f, PieceRemoving, 0, false},
        {"strike off the grid", FlyerStrike, 'o', 2.5f, PieceIdle, 0, false},
        {"combo strike", FlyerComboStrike, 'p', 10, PieceTriggered, PieceFlagPowerUpHit, false},
        {"combo strike on a marked piece", FlyerComboStrike, 'm', 10, PieceTriggered, PieceFlagPowerUpHit, true},
        {"combo strike on an empty cell", FlyerComboStrike, 'e', 10, -1, 0, false},
        {"combo strike on a piece going away", FlyerComboStrike, 'r', 10, PieceRemoving, 0, false},
        {"power strike", FlyerPowerStrike, 'p', 10, PieceTriggered, PieceFlagPowerUpHit, false},
        {"power strike on a marked piece", FlyerPowerStrike, 'm', 10, PieceTriggered, PieceFlagPowerUpHit, true},
        {"power strike on a piece going away", FlyerPowerStrike, 'r', 10, PieceRemoving, 0, false},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Picture(false, GameTypeGroup, {"abc", "b a"});
        CPiece* pTarget = Piece(0, 0);
        const int col = c.m_cTarget == 'e' ? 1 : 0, row = col;
        const D3DXVECTOR2 at = Centre(col, row);
        g_Board.m_iBusy = 0;
        const int iCol = c.m_cTarget == 'o' ? 40 : col + 2, iRow = c.m_cTarget == 'o' ? -3 : row + 1;
        ASSERT_EQ(g_Board.AddFlyer(c.m_iType, at.x, at.y, at.x, at.y, iCol, iRow, 0), 0);
        EXPECT_EQ(g_Board.m_iBusy, 1);
        if (c.m_cTarget == 'm')
        {
            // Marked after the launch, which drops the selection of some kinds.
            pTarget->m_bMarked = Piece(1, 0)->m_bMarked = 1;
            pTarget->m_fHighlight = 0.5f;
            g_Board.m_iGroupCount = 2;
        }
        if (c.m_cTarget == 'r')
            pTarget->m_iState = PieceRemoving;
        Hush();
        g_Board.m_fShake = 0;
        // Its longest flight is 0.4 s.
        Update(1, 0.5f);
        EXPECT_EQ(Count(), 0);
        EXPECT_EQ(Sounds(), std::vector<int>{16}) << "whatever it finds";
        EXPECT_EQ(g_Board.m_fShake, c.m_fShake);
        EXPECT_EQ(g_Board.m_iBusy, 0);
        if (c.m_iState >= 0)
        {
            EXPECT_EQ(pTarget->m_iState, c.m_iState);
            EXPECT_EQ(pTarget->m_bFlags, c.m_bFlags);
        }
        if (c.m_cTarget == 'm')
        {
            EXPECT_EQ(pTarget->m_bMarked != 0, c.m_bStillMarked);
            EXPECT_EQ(Piece(1, 0)->m_bMarked != 0, c.m_bStillMarked) << "the whole selection";
            EXPECT_EQ(pTarget->m_fHighlight, 0.5f) << "the glow stays";
        }
        EXPECT_EQ(Piece(1, 0)->m_iState, PieceIdle) << "only the target";
    }
}

TEST_F(Flyers, ChargesFillTheirBarUpToItsThresholdAndTheOtherSparksEndTheirFlight)
{
    Picture(false, GameTypeSwap, {"abc"});
    // Swaps need 15, 20, 25 and 30.
    struct
    {
        const char* m_pszCase;
        int m_iType, m_iBar;
        float m_fBefore, m_fAfter;
        std::vector<int> m_Sounds;
        int m_iBusy;
    } const kCases[] = {
        {"charge", FlyerCharge, 1, 3, 4, {}, 0},
        {"charge filling its bar", FlyerCharge, 2, 24.5f, 25, {26}, 0},
        {"charge at a full bar", FlyerCharge, 3, 30, 30, {26}, 0},
        {"time spark", FlyerTimeSpark, 1, 3, 3, {29}, 0},
        {"goal drop", FlyerGoalDrop, 1, 3, 3, {22}, -1},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        for (int i = 0; i < PowerUpCount; ++i)
            g_Board.m_afCharge[i] = g_Board.m_afChargeFlash[i] = 0;
        g_Board.m_afCharge[c.m_iBar] = c.m_fBefore;
        g_Board.AddFlyer(c.m_iType, 400, 300, 400, 300, c.m_iBar, 0, 0);
        g_Board.m_iBusy = 0;
        Hush();
        Update(1, 0.5f);
        EXPECT_EQ(Count(), 0);
        EXPECT_EQ(Sounds(), c.m_Sounds);
        EXPECT_EQ(g_Board.m_iBusy, c.m_iBusy);
        for (int i = 0; i < PowerUpCount; ++i)
        {
            const bool bBar = c.m_iType == FlyerCharge && i == c.m_iBar;
            EXPECT_EQ(g_Board.m_afCharge[i], i == c.m_iBar ? c.m_fAfter : 0) << i;
            EXPECT_EQ(g_Board.m_afChargeFlash[i], bBar ? 1 : 0) << i;
        }
    }
}

TEST_F(Flyers, WithEveryLightTrailTakenAStrikeStillFliesAndActs)
{
    Picture(false, GameTypeGroup, {"abc", "bca"});
    for (int i = 0; i < 30; ++i)
        g_EffectsManager.AllocTrail(0, 15, 4.5f);
    g_Board.m_iBusy = 0;
    const D3DXVECTOR2 from = Centre(0, 0), to = Centre(2, 1);
    ASSERT_EQ(g_Board.AddFlyer(FlyerStrike, from.x, from.y, to.x, to.y, 2 + 2, 1 + 1, 0), 0);
    EXPECT_EQ(Flyer(0).m_iRef, -1);
    EXPECT_EQ(g_Board.m_iBusy, 1);
    const int nFlight = static_cast<int>(std::ceil(Flyer(0).m_fDuration * 32));
    int nFrames = 0;
    while (Count() > 0 && nFrames < 100)
    {
        Update();
        ++nFrames;
    }
    EXPECT_EQ(nFrames, nFlight) << "it arrives when its time is flown";
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Piece(2, 1)->m_iState, PieceTriggered);
    EXPECT_EQ(g_Board.m_iBusy, 0);
    // The trails taken here never had a point: an update gives them back.
    g_EffectsManager.UpdateTrails(kDt, 0);
}

TEST_F(Flyers, ASwapTradesItsPiecesAfterAQuarterSecondAndScoresItsLinesOrGoesBack)
{
    struct
    {
        const char* m_pszCase;
        std::vector<std::string> m_Rows;
        int m_iLayerCol; // a layered cell of row 0, or -1
        int m_nPoints;
        int m_nRemovedFrame;
        std::vector<float> m_Combo;
    } const kCases[] = {
        {"no line", {"abcd", "cdab"}, -1, 0, 15, {}},
        {"a line of three", {"aabc", "cdad"}, -1, 45, 8, {0}},
        {"a line of three over a layer", {"aabc", "cdad"}, 0, 45, 8, {1}},
        {"lines of three and four", {"aabcd", "bbabe"}, -1, 245, 8, {0}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Picture(false, GameTypeSwap, c.m_Rows);
        if (c.m_iLayerCol >= 0)
            Cell(c.m_iLayerCol, 0).m_iKind = 2;
        // The third column's two pieces trade.
        const std::string before = Types({{2, 0}, {2, 1}});
        g_Board.m_fScore = 0;
        g_Board.AddScore(0);
        g_Board.m_iCombo = 1;
        ASSERT_EQ(LaunchSwap(2, 0, 2, 1), 0);
        Hush();
        int nFrame = 0;
        for (; nFrame < 7; ++nFrame)
            Update();
        EXPECT_EQ(Flyer(0).m_fProgress, 7.0f / 8.0f);
        EXPECT_EQ(Types({{2, 0}, {2, 1}}), before) << "not yet";
        Update();
        ++nFrame;
        const std::string traded = {before[1], before[0]};
        EXPECT_EQ(Types({{2, 0}, {2, 1}}), traded);
        EXPECT_EQ(ComboSteps(), c.m_Combo);
        if (c.m_nPoints > 0)
        {
            EXPECT_EQ(g_Board.FindFlyer(FlyerSwap), nullptr);
            EXPECT_EQ(Text(36), std::to_string(c.m_nPoints));
            // The lines' sound, with the combo's: its next light over a layer, else the meter going out.
            EXPECT_EQ(Sounds(),
                      (c.m_Combo == std::vector<float>{1} ? std::vector<int>{14, 21} : std::vector<int>{13, 14}));
            EXPECT_EQ(Piece(2, 0)->m_iState, PieceTriggered);
            EXPECT_EQ(Piece(2, 1)->m_iState, c.m_nPoints == 245 ? PieceTriggered : PieceIdle)
                << "a piece out of the lines goes back to play";
            continue;
        }
        // On the way back at once, and traded back once there.
        ASSERT_EQ(Count(), 1);
        EXPECT_EQ(Flyer(0).m_iState, 2);
        EXPECT_EQ(Flyer(0).m_fProgress, 7.0f / 8.0f);
        while (Count() > 0 && nFrame < 100)
        {
            Update();
            ++nFrame;
            if (Count() > 0)
            {
                EXPECT_EQ(Types({{2, 0}, {2, 1}}), traded);
            }
        }
        EXPECT_EQ(nFrame, c.m_nRemovedFrame);
        EXPECT_EQ(Types({{2, 0}, {2, 1}}), before);
        EXPECT_EQ(Piece(2, 0)->m_iState, PieceIdle);
        EXPECT_EQ(Piece(2, 1)->m_iState, PieceIdle);
        EXPECT_EQ(Text(36), "0");
        EXPECT_TRUE(Sounds().empty());
    }
}

TEST_F(Flyers, ASwapTradesOnlyPiecesStillThereAndStillInPlay)
{
    struct
    {
        const char* m_pszCase;
        int m_iFrame;   // of the change
        char m_cChange; // to the second piece: 'd' deleted, 's' set off, 'g' made the goal
        int m_nRemovedFrame;
        std::string m_After; // the types of the two cells ('-' none)
        int m_iFirstState;
    } const kCases[] = {
        {"deleted on the way", 3, 'd', 8, "c-", PieceIdle},
        {"deleted on the way back", 10, 'd', 15, "a-", PieceIdle},
        {"set off on the way", 3, 's', 15, "ca", PieceIdle},
        {"made the goal on the way", 3, 'g', 8, "cr", PieceIdle},
        {"made the goal on the way back", 10, 'g', 15, "ar", PieceIdle},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Picture(false, GameTypeSwap, {"abcd", "cdab"});
        g_Board.m_iCombo = 1;
        LaunchSwap(2, 0, 2, 1);
        int nFrame = 0;
        while (Count() > 0 && nFrame < 100)
        {
            if (nFrame == c.m_iFrame)
            {
                CBoardCell& cell = Cell(2, 1);
                if (c.m_cChange == 'd')
                {
                    delete cell.m_pPiece;
                    cell.m_pPiece = nullptr;
                }
                else if (c.m_cChange == 's')
                    cell.m_pPiece->m_iState = PieceTriggered;
                else
                    cell.m_pPiece->m_iType = PieceGoal;
            }
            Update();
            ++nFrame;
        }
        EXPECT_EQ(nFrame, c.m_nRemovedFrame);
        std::string after;
        for (int row = 0; row < 2; ++row)
            after += Piece(2, row) ? char('a' + Piece(2, row)->m_iType) : '-';
        EXPECT_EQ(after, c.m_After);
        EXPECT_EQ(Piece(2, 0)->m_iState, c.m_iFirstState);
        if (c.m_cChange == 's')
        {
            EXPECT_EQ(Piece(2, 1)->m_iState, PieceTriggered) << "a piece set off stays so";
        }
        if (c.m_cChange == 'g')
        {
            EXPECT_EQ(Piece(2, 1)->m_iState, PieceIdle);
        }
        EXPECT_TRUE(ComboSteps().empty());
    }
}

TEST_F(Flyers, AnExchangeTradesWithTheHeldPieceAndScoresItsLinesOrTradesBack)
{
    struct
    {
        const char* m_pszCase;
        int m_iLayer; // a layered cell of row 0's column, or -1
        int m_iHeldType;
        int m_iChangeFrame; // when the piece is made the goal, or -1
        int m_nPoints;
        int m_nRemovedFrame;
        char m_cPiece; // the cell's type afterwards
        int m_iColourAfter;
        int m_iHeldAfter;
        std::vector<float> m_Combo;
    } const kCases[] = {
        {"no line", -1, 3, -1, 0, 11, 'c', 2, 3, {}},
        {"a line of three", -1, 0, -1, 45, 4, 'a', 0, 2, {0}},
        {"a line of three over a layer", 0, 0, -1, 45, 4, 'a', 0, 2, {1}},
        {"made the goal on the way", -1, 0, 2, 0, 4, 'r', 2, 0, {}},
        {"made the goal on the way back", -1, 3, 6, 0, 11, 'r', 3, 2, {}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Picture(false, GameTypeExchange, {"aacb", "bbab"});
        if (c.m_iLayer >= 0)
            Cell(c.m_iLayer, 0).m_iKind = 2;
        g_Board.m_iNextType = g_Board.m_iNextColour = c.m_iHeldType;
        g_Board.m_fScore = 0;
        g_Board.AddScore(0);
        g_Board.m_iCombo = 1;
        ASSERT_EQ(g_Board.AddFlyer(FlyerExchange, 2 + 2, 0 + 1, 0, 0, 0, 0, 0), 0);
        Hush();
        int nFrame = 0;
        bool bTraded = false;
        while (g_Board.FindFlyer(FlyerExchange) && nFrame < 100)
        {
            if (nFrame == c.m_iChangeFrame)
                Piece(2, 0)->m_iType = PieceGoal;
            Update();
            ++nFrame;
            // Traded after a tenth of a second.
            if (nFrame == 3)
            {
                EXPECT_EQ(Piece(2, 0)->m_iType, c.m_iChangeFrame == 2 ? PieceGoal : 2);
            }
            if (nFrame == 4 && c.m_iChangeFrame < 0)
                bTraded = Piece(2, 0)->m_iType == c.m_iHeldType && g_Board.m_iNextType == 2;
        }
        EXPECT_EQ(nFrame, c.m_nRemovedFrame);
        if (c.m_iChangeFrame < 0)
        {
            EXPECT_TRUE(bTraded);
        }
        EXPECT_EQ(char('a' + Piece(2, 0)->m_iType), c.m_cPiece);
        EXPECT_EQ(g_Board.m_iNextType, c.m_iHeldAfter);
        EXPECT_EQ(g_Board.m_iNextColour, c.m_iHeldAfter) << "the colour goes with the type";
        EXPECT_EQ(Piece(2, 0)->m_iColour, c.m_iColourAfter);
        EXPECT_EQ(ComboSteps(), c.m_Combo);
        EXPECT_EQ(Text(36), std::to_string(c.m_nPoints));
        EXPECT_EQ(Played(14), c.m_nPoints > 0);
        if (c.m_nPoints > 0)
        {
            EXPECT_EQ(Piece(0, 0)->m_iState, PieceTriggered);
        }
    }
}

TEST_F(Flyers, ABombSettlesForOneSecondThenTurnsAPieceOfPlayIntoItsKind)
{
    struct
    {
        const char* m_pszCase;
        int m_iKind;
        char m_cCell; // 'p' a piece, 'e' an empty cell, 'g' the goal, 'o' off the grid
        int m_iTypeAfter;
    } const kCases[] = {
        {"a bomb", PieceBomb, 'p', PieceBomb},    {"a strike bomb", PieceStrikeBomb, 'p', PieceStrikeBomb},
        {"on an empty cell", PieceBomb, 'e', -1}, {"on the goal", PieceStrikeBomb, 'g', PieceGoal},
        {"off the grid", PieceBomb, 'o', -1},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Picture(false, GameTypeGroup, {"abc", "bca"});
        if (c.m_cCell == 'e')
        {
            delete Cell(1, 0).m_pPiece;
            Cell(1, 0).m_pPiece = nullptr;
        }
        if (c.m_cCell == 'g')
            Piece(1, 0)->m_iType = PieceGoal;
        const D3DXVECTOR2 at = Centre(1, 0);
        g_Board.m_iBusy = 0;
        const float fCol = c.m_cCell == 'o' ? -5.0f : 3.0f;
        ASSERT_EQ(g_Board.AddFlyer(FlyerBomb, at.x, at.y, fCol, 1, c.m_iKind, 0, 0), 0);
        // Marked after the launch: the landing drops the selection and keeps its glow.
        Piece(0, 0)->m_bMarked = 1;
        Piece(0, 0)->m_fHighlight = 0.5f;
        Hush();
        Update(31);
        ASSERT_EQ(Count(), 1);
        EXPECT_EQ(Flyer(0).m_fProgress, 1.0f / 32.0f);
        EXPECT_EQ(g_Board.m_iBusy, 1);
        EXPECT_TRUE(Sounds().empty());
        Update();
        EXPECT_EQ(Count(), 0);
        EXPECT_EQ(g_Board.m_iBusy, 0);
        EXPECT_EQ(Sounds(), std::vector<int>{0});
        EXPECT_EQ(Piece(0, 0)->m_bMarked, 0);
        EXPECT_EQ(Piece(0, 0)->m_fHighlight, 0.5f);
        if (c.m_iTypeAfter >= 0)
        {
            EXPECT_EQ(Piece(1, 0)->m_iType, c.m_iTypeAfter);
            EXPECT_EQ(Piece(1, 0)->m_iColour, 1) << "its colour index stays";
        }
        else if (c.m_cCell == 'e')
            EXPECT_EQ(Cell(1, 0).m_pPiece, nullptr);
        else
        {
            EXPECT_EQ(Piece(1, 0)->m_iType, 1);
        }
    }
}

TEST_F(Flyers, ATextSpellsItselfInInTwoThirdsOfASecondHoldsAndLeavesInHalfASecond)
{
    Picture(false, GameTypeGroup, {"abc"});
    ASSERT_TRUE(g_pStringTable->SetString(58, L"ABCD"));
    ASSERT_TRUE(g_pStringTable->SetString(59, L""));
    struct
    {
        const char* m_pszCase;
        int m_iString;
        float m_fHold;
        int m_nHeld, m_nLeaving, m_nRemoved; // the frames that enter the hold, the leaving and the end
    } const kCases[] = {
        {"held two seconds", 58, 2.0f, 22, 86, 102}, {"held 0.6 s", 58, 0.6f, 22, 42, 58},
        {"not held", 58, 0.0f, 22, 23, 39},          {"of no glyphs", 59, 1.0f, 22, 54, 70},
        {"held for ever", 58, -1.0f, 22, -1, -1},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        g_Board.FreeFlyers();
        ASSERT_EQ(g_Board.AddTextFlyer(FlyerText, 400, 300, c.m_iString, 0, 1.0f, c.m_fHold, 0xFFFFFFFF), 0);
        ASSERT_EQ(Flyer(0).m_iGlyphCount, c.m_iString == 58 ? 4 : 0);
        int nHeld = -1, nLeaving = -1, nRemoved = -1;
        for (int nFrame = 1; nFrame <= 400 && nRemoved < 0; ++nFrame)
        {
            Update();
            if (Count() == 0)
            {
                nRemoved = nFrame;
                break;
            }
            const CFlyer& f = Flyer(0);
            if (nHeld < 0 && (f.m_iState == 1 || f.m_iState == 3))
                nHeld = nFrame;
            if (nLeaving < 0 && f.m_iState == 2)
                nLeaving = nFrame;
            const float* g = f.m_pGlyphProgress;
            if (c.m_iString != 58)
                continue;
            // Each glyph gains 6 dt (1 - 0.8 i / n) a frame, the first arriving after 1/6 s.
            if (nFrame == 3)
            {
                for (int i = 0; i < 4; ++i)
                    EXPECT_NEAR(g[i], 3 * 6.0f / 32.0f * (1 - 0.2f * i), 1e-6) << i;
            }
            if (nFrame == 5)
            {
                EXPECT_LT(g[0], 1);
            }
            if (nFrame == 6)
            {
                EXPECT_EQ(g[0], 1);
            }
            if (nFrame == 13)
            {
                EXPECT_LT(g[3], 1);
            }
            if (nFrame == 14)
            {
                EXPECT_EQ(g[3], 1);
            }
            if (f.m_iState == 1 || f.m_iState == 3)
            {
                for (int i = 0; i < 4; ++i)
                    EXPECT_EQ(g[i], 1) << i;
            }
            if (nFrame == nLeaving + 1)
            {
                for (int i = 0; i < 4; ++i)
                    EXPECT_NEAR(g[i], 1 - 6.0f / 32.0f * (1 - 0.2f * i), 1e-6) << i;
            }
        }
        EXPECT_EQ(nHeld, c.m_nHeld);
        EXPECT_EQ(nLeaving, c.m_nLeaving);
        EXPECT_EQ(nRemoved, c.m_nRemoved);
        if (c.m_fHold < 0)
        {
            ASSERT_EQ(Count(), 1);
            EXPECT_EQ(Flyer(0).m_iState, 3);
            EXPECT_EQ(Flyer(0).m_fProgress, -1.0f);
            g_Board.FreeFlyers();
            EXPECT_EQ(Count(), 0);
        }
    }
}

TEST_F(Flyers, TheEmblemAppearsHoldsAndVanishesWithFountainsUntilItVanishes)
{
    Picture(false, GameTypeGroup, {"abc"});
    // The fountains draw their sparks from a generator of their own here, so that only the emblem's
    // own draws are counted.
    SetEffectsRandomForTests([] { return 0; });
    ASSERT_EQ(g_Board.AddFlyer(FlyerFirework, 400, 300, 0, 1.0f, 0, 0, 0), 0);
    int nHold = -1, nVanish = -1, nRemoved = -1, nVanishTicks = 0, nFountains = 0;
    for (int nFrame = 1; nFrame <= 400; ++nFrame)
    {
        const int iState = Flyer(0).m_iState;
        g_TickFlags.Advance(kDt);
        crt::srand(3);
        Update();
        // Two values a fountain, x then y, on the quarter-second tick of the first two states.
        const bool bTick = g_TickFlags.IsRaised(Tick250ms);
        EXPECT_EQ(DrawsSince(3), bTick && iState < 2 ? 2 : 0) << nFrame;
        nFountains += bTick && iState < 2;
        nVanishTicks += bTick && iState == 2;
        g_TickFlags.ClearRaised();
        if (Count() == 0)
        {
            nRemoved = nFrame;
            break;
        }
        if (nHold < 0 && Flyer(0).m_iState == 1)
            nHold = nFrame;
        if (nVanish < 0 && Flyer(0).m_iState == 2)
        {
            nVanish = nFrame;
            EXPECT_EQ(Flyer(0).m_fProgress, 1);
        }
    }
    EXPECT_EQ(nHold, 32);
    EXPECT_EQ(nVanish, 128);
    EXPECT_EQ(nRemoved, 160);
    EXPECT_EQ(nFountains, 15);
    EXPECT_GT(nVanishTicks, 0);
}

TEST_F(Flyers, TheCarrierRisesStraightAndTheSweeperShakesTheBoardAndThrowsPieces)
{
    Picture(false, GameTypeGroup, {"abc"});
    g_Board.m_fShake = 0;
    ASSERT_EQ(g_Board.AddFlyer(FlyerStrikeCarrier, 400, 700, 400, -200, 0, 0, 0), 0);
    Update(40);
    EXPECT_NEAR(Flyer(0).m_fProgress, 0.5f, 1e-5);
    EXPECT_NEAR(Flyer(0).m_fY, 250, 1e-3);
    EXPECT_EQ(Flyer(0).m_fX, 400);
    int nFrame = 40;
    while (Count() > 0 && nFrame < 200)
    {
        Update();
        ++nFrame;
    }
    // 2.5 s, give or take the rounding of 0.4 dt.
    EXPECT_GE(nFrame, 80);
    EXPECT_LE(nFrame, 81);
    EXPECT_EQ(g_Board.m_fShake, 0);

    // The sweeper throws a piece of five values after 0.2 s, then one every 0.02 s: every frame at 32
    // frames a second, every other one at 64. It goes after 1 / 0.35 s.
    const struct
    {
        float m_fDt;
        int m_nFirstThrow, m_nEvery, m_nRemoved;
    } kRates[] = {{1.0f / 32.0f, 7, 1, 92}, {1.0f / 64.0f, 13, 2, 183}};
    for (const auto& r : kRates)
    {
        SCOPED_TRACE(r.m_fDt);
        ASSERT_EQ(g_Board.AddFlyer(FlyerSweeper, -200, 300, 1000, 300, 0, 0, 0), 0);
        std::vector<int> throws;
        for (nFrame = 1; nFrame <= 400 && Count() > 0; ++nFrame)
        {
            g_Board.m_fShake = 0;
            crt::srand(5);
            Update(1, r.m_fDt);
            const int nDraws = DrawsSince(5);
            ASSERT_TRUE(nDraws == 0 || nDraws == 5) << nFrame;
            if (nDraws == 5)
                throws.push_back(nFrame);
            EXPECT_EQ(g_Board.m_fShake, 5) << nFrame;
            if (Count() > 0)
            {
                EXPECT_FLOAT_EQ(Flyer(0).m_fX, -200 + 1200 * Flyer(0).m_fProgress);
                EXPECT_EQ(Flyer(0).m_fY, 300);
            }
        }
        EXPECT_EQ(nFrame - 1, r.m_nRemoved);
        ASSERT_GT(throws.size(), 3u);
        EXPECT_EQ(throws[0], r.m_nFirstThrow);
        for (size_t i = 1; i < throws.size(); ++i)
            EXPECT_EQ(throws[i], throws[i - 1] + r.m_nEvery) << i;
        EXPECT_EQ(throws.back(), r.m_nRemoved) << "its last frame throws too";
    }
}

TEST_F(Flyers, TheWalkRunsFromTheLastFlyerAndRemovingOneSkipsNone)
{
    // The walk's order shows in the shake, which the flyer handled last sets.
    struct
    {
        int m_iFirst, m_iLast;
        float m_fShake;
    } const kOrders[] = {{FlyerComboStrike, FlyerStrike, 10}, {FlyerStrike, FlyerComboStrike, 2.5f}};
    for (const auto& o : kOrders)
    {
        SCOPED_TRACE(o.m_iFirst);
        Picture(false, GameTypeGroup, {"abc", "bca"});
        g_Board.m_iBusy = 0;
        LaunchStrike(o.m_iFirst, 0, 0);
        g_Board.AddTextFlyer(FlyerText, 400, 300, 58, 0, 1, 1, 0xFFFFFFFF);
        LaunchStrike(o.m_iLast, 1, 0);
        Update(1, 0.5f);
        ASSERT_EQ(Count(), 1);
        EXPECT_EQ(Flyer(0).m_iType, FlyerText);
        EXPECT_EQ(Flyer(0).m_fProgress, 0.75f) << "moved once";
        EXPECT_EQ(Piece(0, 0)->m_iState, PieceTriggered);
        EXPECT_EQ(Piece(1, 0)->m_iState, PieceTriggered);
        EXPECT_EQ(g_Board.m_iBusy, 0);
        EXPECT_EQ(g_Board.m_fShake, o.m_fShake);
    }
}

TEST_F(Flyers, ChargesASwapsLinesLaunchGrowTheListMidWalkAndFirstMoveNextFrame)
{
    g_Progress.level() = 9; // every bar open
    Picture(false, GameTypeSwap, {"aabcd", "bbabe"});
    for (float& fCharge : g_Board.m_afCharge)
        fCharge = 0;
    g_Board.m_fScore = 0;
    for (int i = 0; i < 15; ++i)
        g_Board.AddTextFlyer(FlyerText, 400, 300, 58, 0, 1, -1, 0xFFFFFFFF);
    ASSERT_EQ(LaunchSwap(2, 0, 2, 1), 15);
    ASSERT_EQ(g_Board.m_Flyers.GetCapacity(), 16) << "full, so the first charge moves the list";
    Flyer(15).m_fProgress = 0.9f;
    Update();
    // The swap went first; its seven line pieces launched a charge each behind the texts.
    EXPECT_EQ(Text(36), "245");
    ASSERT_EQ(Count(), 15 + 7);
    EXPECT_GT(g_Board.m_Flyers.GetCapacity(), 16);
    for (int i = 0; i < 15; ++i)
    {
        EXPECT_EQ(Flyer(i).m_iType, FlyerText);
        EXPECT_EQ(Flyer(i).m_fProgress, 1.5f * kDt) << "every text moved once, " << i;
    }
    for (int i = 15; i < Count(); ++i)
    {
        EXPECT_EQ(Flyer(i).m_iType, FlyerCharge);
        EXPECT_EQ(Flyer(i).m_fProgress, 0) << i;
        EXPECT_EQ(Flyer(i).m_fX, Flyer(i).m_fStartX) << i;
        EXPECT_EQ(Flyer(i).m_fY, Flyer(i).m_fStartY) << i;
    }
    Update();
    for (int i = 15; i < Count(); ++i)
        EXPECT_EQ(Flyer(i).m_fProgress, kDt) << i;
}

TEST_F(Flyers, FindFlyerGivesTheFirstOfATypeAndFreeFlyersEmptiesTheListOnly)
{
    Picture(false, GameTypeGroup, {"abc"});
    g_Board.FreeFlyers();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(g_Board.m_Flyers.GetCapacity(), 0);
    EXPECT_EQ(g_Board.FindFlyer(FlyerStrike), nullptr);
    g_Board.m_iBusy = 0;
    LaunchStrike(FlyerComboStrike, 0, 0);
    LaunchStrike(FlyerStrike, 1, 0);
    LaunchStrike(FlyerStrike, 2, 0);
    g_Board.AddTextFlyer(FlyerText, 400, 300, 58, 0, 1, -1, 0xFFFFFFFF);
    EXPECT_EQ(g_Board.FindFlyer(FlyerStrike), &Flyer(1));
    EXPECT_EQ(g_Board.FindFlyer(FlyerText), &Flyer(3));
    EXPECT_EQ(g_Board.FindFlyer(FlyerSwap), nullptr);
    Hush();
    g_Board.FreeFlyers();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(g_Board.m_Flyers.GetCapacity(), 0);
    EXPECT_EQ(g_Board.m_iBusy, 3) << "what the strikes held stays held";
    EXPECT_EQ(Piece(1, 0)->m_iState, PieceIdle);
}

} // namespace
