// The HUD drawn on the recording device: every picture in its order, at its place as the HUD slides,
// in whole pixels, with the light added in one bracket; the bars' fills, locks and the carried power-up;
// the timer; the goal items earned; and the score and caption as their strings stand.
#include "render_fixture.h"
#include "shell/player_files.h"

#include <cmath>

namespace
{

constexpr float kTime = 1.25f;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;

float Whole(float v) { return float(int(v)); }
float BarX(int i) { return float(132 + 68 * i); }

// One expected draw: the picture, its place and colour, whether it adds light, and the transform it is
// drawn under (scale 0: none).
struct SDraw
{
    IDirect3DTexture9* m_pTexture;
    SSpriteRect m_Rect;
    float m_fX, m_fY;
    D3DCOLOR m_Colour;
    bool m_bAdditive;
    float m_fScale, m_fAtX, m_fAtY;
};

// A picture of the in-game set shown from a cut down to a height.
SSpriteRect Cut(int a, int s, int iCut, int iHeight)
{
    SSpriteRect r = IngameRect(a, s);
    r.m_nY += iCut;
    r.m_nH = iHeight;
    return r;
}

class HudDrawing : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        Picture(false, GameTypeGroup, {"ab"});
        g_Board.m_iState = BoardPlay;
        g_Board.m_fHudSlide = 0;
        g_Progress.timedMode() = 0;
        m_T = g_PowerUpThresholds[GameTypeGroup];
    }
    std::vector<SDrawRecord> Hud(float time = kTime)
    {
        return SpritesOf(Record([&] { g_Board.RenderHUD(time); }));
    }
    bool IsFont(const SDrawRecord& d) const
    {
        for (int f = 0; f < kFonts; ++f)
            if (d.m_pTexture == g_Fonts[f].GetTexture())
                return true;
        return false;
    }
    std::vector<SDrawRecord> Pictures(const std::vector<SDrawRecord>& draws) const
    {
        std::vector<SDrawRecord> pictures;
        for (const SDrawRecord& d : draws)
            if (!IsFont(d))
                pictures.push_back(d);
        return pictures;
    }
    // The draws of a picture, whole or cut from the top.
    static std::vector<SDrawRecord> Of(const std::vector<SDrawRecord>& draws, IDirect3DTexture9* pTexture,
                                       const SSpriteRect& r)
    {
        std::vector<SDrawRecord> of;
        for (const SDrawRecord& d : draws)
            if (d.m_pTexture == pTexture && d.m_SourceRect.left == r.m_nX && d.m_SourceRect.bottom == r.m_nY + r.m_nH)
                of.push_back(d);
        return of;
    }
    static bool IsAdditive(const SDrawRecord& d)
    {
        return d.m_dwSrcBlend == D3DBLEND_SRCALPHA && d.m_dwDestBlend == D3DBLEND_ONE;
    }
    static void ExpectDraws(const std::vector<SDrawRecord>& draws, const std::vector<SDraw>& expected)
    {
        ASSERT_EQ(draws.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "draw " << i);
            const SDraw& e = expected[i];
            ExpectPicture(draws[i], e.m_pTexture, e.m_Rect);
            ExpectAt(draws[i], e.m_fX, e.m_fY);
            EXPECT_EQ(draws[i].m_Colour, e.m_Colour);
            EXPECT_EQ(IsAdditive(draws[i]), e.m_bAdditive);
            if (!e.m_bAdditive)
            {
                EXPECT_EQ(draws[i].m_dwDestBlend, DWORD(D3DBLEND_INVSRCALPHA));
            }
            if (e.m_fScale == 0)
                ExpectUntransformed(draws[i]);
            else
                ExpectTransform(draws[i], e.m_fScale, 0, e.m_fAtX, e.m_fAtY);
        }
    }
    // Every bar charged to the fraction of its threshold, shown as it is.
    void Charge(float fFraction)
    {
        for (int i = 0; i < PowerUpCount; ++i)
            g_Board.m_afCharge[i] = g_Board.m_afShownCharge[i] = fFraction * m_T[i];
    }

    const float* m_T = nullptr;
};

TEST_F(HudDrawing, EveryPictureIsDrawnInItsOrderAtItsPlaceAsTheHudSlidesInWholePixelsWithOneBracketOfLight)
{
    for (float s : {0.0f, 0.25f, 0.5f, 1.0f})
    {
        SCOPED_TRACE(testing::Message() << "slide " << s);
        g_Board.m_fHudSlide = s;
        g_Progress.level() = 0;
        g_Progress.timedMode() = 1;
        g_Board.m_fTimeLimit = 100;
        g_Board.m_fElapsed = 25;
        g_Board.m_fShownProgress = 0.5f;
        g_Board.m_fComboFlash = 0.4f;
        for (int k = 0; k < BOARD_COMBO_LIGHTS; ++k)
            g_Board.m_afComboLights[k] = 0.1f * float(k + 1);
        const float kFlashes[] = {0, 0.5f, 0, 0.25f};
        std::copy(kFlashes, kFlashes + PowerUpCount, g_Board.m_afChargeFlash);
        Charge(1);
        g_InterfaceManager.inputBlocked = 1;

        const float yBar = Whole(541 + 70 * s), yLock = Whole(540 + 70 * s), left = Whole(-190 * s);
        const float yIcon = Whole(590 + 70 * s), xTimer = Whole(800 + 90 * s);
        const D3DCOLOR pulse = AlphaColour(0.5f + 0.25f * (1 + std::sin(3 * kTime)));
        std::vector<SDraw> e;
        for (int i = 0; i < PowerUpCount; ++i)
        {
            e.push_back({m_pIngame, IngameRect(0, 11 + i), BarX(i), yBar, 0xFF666666, false, 0, 0, 0});
            e.push_back({m_pIngame, IngameRect(0, 11 + i), BarX(i), yBar, kWhite, false, 0, 0, 0});
            // Level 0 opens bar 0 only.
            if (i > 0)
                e.push_back({m_pIngame, IngameRect(0, 15), float(125 + 68 * i), yLock, kWhite, false, 0, 0, 0});
        }
        e.push_back({m_pIngame, IngameRect(0, 1), 0, Whole(70 * s), kWhite, false, 0, 0, 0});
        e.push_back({m_pIngame, IngameRect(0, 0), left, 0, kWhite, false, 0, 0, 0});
        // Half the gauge's 41 rows, each cut truncated.
        const SDraw gauge = {m_pIngame, Cut(0, 2, 20, 20), Whole(2 - 190 * s), 88, kWhite, false, 0, 0, 0};
        e.push_back(gauge);
        e.push_back({m_pIngame, IngameRect(0, 3), left, 0, kWhite, false, 0, 0, 0});
        for (int k = 0; k < 3; ++k)
            e.push_back({m_pSheet, GoalRect(3, 0, k), float(GoalDx(k)), float(GoalDy(k)), 0x99555555, false, 0.75f,
                         Whole(32 - 190 * s), 32});
        for (int i = 0; i < PowerUpCount; ++i)
        {
            e.push_back({m_pBoard, PictureRect(12 + i, 0), 0, 0, kWhite, false, 0.65f + 0.3f * kFlashes[i],
                         float(125 + 68 * i), yIcon});
            e.push_back({m_pIngame, IngameRect(0, 16), BarX(i), yLock, 0xAAFFFFFF, false, 0, 0, 0});
        }
        e.push_back({m_pIngame, IngameRect(0, 4), 404, Whole(559 + 150 * s), kWhite, false, 0, 0, 0});
        SDraw lit = gauge;
        lit.m_Colour = AlphaColour(0.7f * 0.4f);
        lit.m_bAdditive = true;
        e.push_back(lit);
        for (int i = 0; i < PowerUpCount; ++i)
        {
            e.push_back({m_pIngame, IngameRect(0, 11 + i), BarX(i), yBar, pulse, true, 0, 0, 0});
            e.push_back({m_pIngame, IngameRect(0, 16), BarX(i), yLock, pulse, true, 0, 0, 0});
        }
        for (int k = 0; k < BOARD_COMBO_LIGHTS; ++k)
            e.push_back(
                {m_pIngame, IngameRect(0, 5 + k), left, 0, AlphaColour(g_Board.m_afComboLights[k]), true, 0, 0, 0});
        e.push_back({m_pIngame, IngameRect(0, 17), left, 0, AlphaColour(0.4f), true, 0, 0, 0});
        e.push_back({m_pIngame, IngameRect(1, 0), xTimer, 0, kWhite, false, 0, 0, 0});
        // A quarter of the time gone: 8.75 rows of 35 cut.
        e.push_back({m_pIngame, Cut(1, 1, 8, 26), Whole(781 + 90 * s), 186, kWhite, false, 0, 0, 0});
        e.push_back({m_pIngame, IngameRect(1, 2), xTimer, 0, kWhite, false, 0, 0, 0});
        ExpectDraws(Pictures(Hud()), e);
    }

    // The summary has none of it.
    g_Board.m_iState = BoardSummary;
    EXPECT_TRUE(Hud().empty());
}

TEST_F(HudDrawing, ABarFillsFromTheBottomUnlocksAtItsLevelAndTheCarriedPowerUpsBarShowsEmpty)
{
    const struct
    {
        int m_iLevel;
        float m_fFraction;
        int m_iSelected;
        int m_iCut; // of the 56 rows; 56 draws no fill
    } kCases[] = {
        {0, 1, -1, 0}, {2, 0.5f, -1, 28}, {3, 0, -1, 56}, {6, 0.3f, -1, 39}, {9, 1, -1, 0}, {9, 1, 2, 0}, {2, 1, 0, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.m_iLevel << ", charged " << c.m_fFraction << ", selected "
                                        << c.m_iSelected);
        g_Progress.level() = c.m_iLevel;
        g_Board.m_iSelectedPowerUp = c.m_iSelected;
        Charge(c.m_fFraction);
        const std::vector<SDrawRecord> draws = Hud();
        const std::vector<SDrawRecord> locks = Of(draws, m_pIngame, IngameRect(0, 15));
        const std::vector<SDrawRecord> frames = Of(draws, m_pIngame, IngameRect(0, 16));
        for (int i = 0; i < PowerUpCount; ++i)
        {
            SCOPED_TRACE(i);
            const bool bCarried = i == c.m_iSelected, bFull = c.m_fFraction >= 1 && !bCarried;
            const bool bFill = !bCarried && c.m_iCut < kBarHeight, bLocked = !bCarried && i > c.m_iLevel / 3;
            // The grey bar, its fill, and the pulse of a full one.
            const std::vector<SDrawRecord> bar = Of(draws, m_pIngame, IngameRect(0, 11 + i));
            ASSERT_EQ(bar.size(), 1 + (bFill ? 1u : 0u) + (bFull ? 1u : 0u));
            EXPECT_EQ(bar[0].m_Colour, 0xFF666666u);
            ExpectAt(bar[0], BarX(i), 541);
            ExpectPicture(bar[0], m_pIngame, IngameRect(0, 11 + i));
            if (bFill)
            {
                ExpectPicture(bar[1], m_pIngame, Cut(0, 11 + i, c.m_iCut, kBarHeight - c.m_iCut));
                ExpectAt(bar[1], BarX(i), float(541 + c.m_iCut));
                EXPECT_EQ(bar[1].m_Colour, kWhite);
                EXPECT_FALSE(IsAdditive(bar[1]));
            }
            if (bFull)
            {
                EXPECT_TRUE(IsAdditive(bar.back()));
            }
            int nLocks = 0, nFrames = 0;
            for (const SDrawRecord& d : locks)
                if (d.m_vPosition.x == float(125 + 68 * i))
                {
                    EXPECT_EQ(d.m_vPosition.y, 540);
                    ++nLocks;
                }
            for (const SDrawRecord& d : frames)
                if (d.m_vPosition.x == BarX(i))
                {
                    EXPECT_EQ(d.m_vPosition.y, 540);
                    if (!IsAdditive(d))
                    {
                        EXPECT_EQ(d.m_Colour, 0xAAFFFFFFu);
                    }
                    ++nFrames;
                }
            EXPECT_EQ(nLocks, bLocked ? 1 : 0);
            EXPECT_EQ(nFrames, bFull ? 2 : 0) << "the frame and its pulse";
        }
    }
}

TEST_F(HudDrawing, TheMenuButtonLightsUnderTheMouseUnlessAWindowHoldsItDown)
{
    const struct
    {
        BYTE m_bBlocked;
        int m_iX, m_iY;
        bool m_bHeld, m_bLit;
    } kCases[] = {
        {0, 422, 579, false, true},  {0, 432, 590, false, true}, {0, 437, 579, false, false},
        {0, 300, 300, false, false}, {1, 422, 579, true, false},
    };
    g_Board.m_fHudSlide = 0.5f;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "blocked " << int(c.m_bBlocked) << " at " << c.m_iX << ", " << c.m_iY);
        g_InterfaceManager.inputBlocked = c.m_bBlocked;
        g_iMouseX = c.m_iX;
        g_iMouseY = c.m_iY;
        const std::vector<SDrawRecord> buttons = Of(Hud(), m_pIngame, IngameRect(0, 4));
        ASSERT_EQ(buttons.size(), (c.m_bHeld ? 1u : 0u) + (c.m_bLit ? 1u : 0u));
        if (buttons.empty())
            continue;
        // Held, it slides with the bottom row; lit, it stays where the mouse found it.
        EXPECT_EQ(IsAdditive(buttons[0]), c.m_bLit);
        ExpectAt(buttons[0], 404, c.m_bHeld ? 559 + 75 : 559);
        EXPECT_EQ(buttons[0].m_Colour, kWhite);
    }
}

TEST_F(HudDrawing, TheTimerShowsInTimedPlayOnlyEmptiesDownwardsAndBlinksItsWarningInPlayNearTheEnd)
{
    const struct
    {
        const char* m_pszCase;
        int m_iTimed, m_iState;
        float m_fElapsed, m_fTime;
        int m_iCut, m_iHeight; // of the fill, -1: no fill
        bool m_bWarning;
    } kCases[] = {
        {"untimed", 0, BoardPlay, 90, 2.5f, -1, 0, false},
        {"not chosen", -1, BoardPlay, 90, 2.5f, -1, 0, false},
        {"full", 1, BoardPlay, 0, 2.5f, 0, kTimerHeight, false},
        {"half", 1, BoardPlay, 50, 2.5f, 17, 17, false},
        {"warning lit", 1, BoardPlay, 90, 2.5f, 31, 3, true},
        {"warning dark", 1, BoardPlay, 90, 2.25f, 31, 3, false},
        {"failed", 1, BoardFailed, 90, 2.5f, 31, 3, false},
        {"time up", 1, BoardPlay, 100, 2.5f, -1, 0, true},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        g_Progress.timedMode() = c.m_iTimed;
        g_Board.m_iState = c.m_iState;
        g_Board.m_fTimeLimit = 100;
        g_Board.m_fElapsed = c.m_fElapsed;
        std::vector<SDrawRecord> timer;
        for (const SDrawRecord& d : Hud(c.m_fTime))
            if (d.m_pTexture == m_pIngame && d.m_SourceRect.left == 8)
                timer.push_back(d);
        if (c.m_iTimed != 1)
        {
            EXPECT_TRUE(timer.empty());
            continue;
        }
        std::vector<SDraw> e = {{m_pIngame, IngameRect(1, 0), 800, 0, kWhite, false, 0, 0, 0}};
        if (c.m_iCut >= 0)
            e.push_back(
                {m_pIngame, Cut(1, 1, c.m_iCut, c.m_iHeight), 781, float(178 + c.m_iCut), kWhite, false, 0, 0, 0});
        if (c.m_bWarning)
            e.push_back({m_pIngame, IngameRect(1, 3), 800, 0, 0xAAFFFFFF, false, 0, 0, 0});
        e.push_back({m_pIngame, IngameRect(1, 2), 800, 0, kWhite, false, 0, 0, 0});
        ExpectDraws(timer, e);
    }
}

TEST_F(HudDrawing, TheGoalItemsShowTheEarlierLevelsOfTheirThreeAndThisLevelsOnceItsPieceHasFlownIn)
{
    const struct
    {
        int m_iLevel, m_iState;
        bool m_bDropping;
        int m_iAnim, m_iStep, m_nFramePieces;
        int m_nEarned;
    } kCases[] = {
        {0, BoardPlay, false, 3, 0, 3, 0}, {0, BoardWon, true, 3, 0, 3, 0},     {0, BoardWon, false, 3, 0, 3, 1},
        {1, BoardPlay, false, 3, 0, 3, 1}, {1, BoardFailed, false, 3, 0, 3, 1}, {1, BoardWon, false, 3, 0, 3, 2},
        {2, BoardPlay, true, 3, 0, 3, 2},  {2, BoardWon, false, 3, 0, 3, 3},    {14, BoardWon, true, 5, 0, 3, 2},
        {20, BoardWon, false, 5, 2, 2, 2},
    };
    g_Board.m_fHudSlide = 0.25f;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.m_iLevel << ", state " << c.m_iState << ", dropping "
                                        << c.m_bDropping);
        g_Progress.level() = c.m_iLevel;
        g_Board.m_iState = c.m_iState;
        g_Board.FreeFlyers();
        if (c.m_bDropping)
            g_Board.AddFlyer(FlyerGoalDrop, 300, 200, 32, 32, 0, 0, 0);
        std::vector<SDrawRecord> items;
        for (const SDrawRecord& d : Hud())
            if (d.m_pTexture == m_pSheet)
                items.push_back(d);
        std::vector<SDraw> e;
        for (int k = 0; k < c.m_nFramePieces; ++k)
            e.push_back({m_pSheet, GoalRect(c.m_iAnim, c.m_iStep, k), float(GoalDx(k)), float(GoalDy(k)), 0x99555555,
                         false, 0.75f, 32 - 47, 32});
        for (int j = 0; j < c.m_nEarned; ++j)
            e.push_back({m_pSheet, GoalRect(c.m_iAnim, c.m_iStep, j), float(GoalDx(j)), float(GoalDy(j)), kWhite, false,
                         0.75f, 32 - 47, 32});
        ExpectDraws(items, e);
    }

    // Without the sheet nothing of it shows.
    g_Back.m_Sheet.Free();
    for (const SDrawRecord& d : Hud())
        EXPECT_NE(d.m_pTexture, m_pSheet);
}

TEST_F(HudDrawing, TheScoreAndTheCaptionEndAtTheirSlidingPlacesAndARewrittenScoreShowsInTheNextFrame)
{
    ASSERT_TRUE(g_pStringTable->SetString(37, L"AB12"));
    ASSERT_TRUE(g_pStringTable->SetString(76, L"C D3"));
    // The glyphs of a right-aligned run that ends at x on the baseline y.
    auto expected = [](const std::vector<WORD>& glyphs, float x, int y)
    {
        int pen = int(x);
        for (WORD g : glyphs)
            pen -= g == GLYPH_SPACE ? kSpaceWidth : GlyphRect(g).m_nW + kSpacing;
        std::vector<std::pair<float, float>> places;
        for (WORD g : glyphs)
        {
            if (g == GLYPH_SPACE)
            {
                pen += kSpaceWidth;
                continue;
            }
            places.emplace_back(float(pen), float(y + GlyphYOffset(g)));
            pen += GlyphRect(g).m_nW + kSpacing;
        }
        return places;
    };
    auto drawn = [&](const std::vector<SDrawRecord>& draws, int iFont)
    {
        std::vector<std::pair<float, float>> places;
        for (const SDrawRecord& d : draws)
            if (d.m_pTexture == g_Fonts[iFont].GetTexture())
            {
                places.emplace_back(d.m_vPosition.x, d.m_vPosition.y);
                EXPECT_EQ(d.m_Colour, kWhite);
                ExpectUntransformed(d);
            }
        return places;
    };
    for (float s : {0.0f, 0.25f, 0.5f, 1.0f})
    {
        SCOPED_TRACE(testing::Message() << "slide " << s);
        g_Board.m_fHudSlide = s;
        const std::vector<SDrawRecord> draws = Hud();
        EXPECT_EQ(drawn(draws, 1), expected(Glyphs(37), Whole(157 - 190 * s), 25));
        EXPECT_EQ(drawn(draws, 2), expected(Glyphs(76), Whole(120 - 190 * s), 52));
        EXPECT_TRUE(drawn(draws, 0).empty());
    }

    g_Board.m_fHudSlide = 0;
    g_Progress.totalScore() = 1000;
    g_Board.m_fScore = 0;
    g_Board.AddScore(234);
    ASSERT_EQ(Glyphs(37), g_pStringTable->TextToGlyphs(L"1234"));
    EXPECT_EQ(drawn(Hud(), 1), expected(Glyphs(37), 157, 25));
}

} // namespace
