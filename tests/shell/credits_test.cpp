// The credits through the game's own frame move and frame render: on the recording device a seeded
// run whose every draw of the generator is accounted for, the click back to the menu, the drawing order
// and the way there and back from the options window; on the real device a frame with the emblem and a
// text.
#include "device_fixture.h"
#include "game/board.h"
#include "game/effects_manager.h"
#include "media/bitmap_font.h"
#include "media/resource_pack.h"
#include "platform/graphics_test_support.h"
#include "player_hand.h"
#include "screens/back.h"
#include "shell/credits.h"
#include "support/game_strings.h"
#include "support/test_profile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace
{

constexpr float kDt = 0.04f;
constexpr double kPi = 3.14159265358979323846;

// The columns: when each comes, its lines top to bottom, and whether it starts at the top whatever
// row the frame drew.
const struct SBlock
{
    float m_fTime;
    std::vector<int> m_Strings;
    bool m_bFromTop;
} kBlocks[] = {
    {0.5f, {188, 189}, false},       {4.5f, {190, 191}, false},
    {8.5f, {192, 193}, false},       {12.5f, {194, 195, 196, 197}, false},
    {16.5f, {198, 199, 200}, false}, {20.5f, {201, 202, 203, 204, 205}, true},
};

// A text of the credits as it entered the flyer list.
struct SLine
{
    int m_nFrame, m_iString;
    float m_fX, m_fY;
    int m_iFont;
    bool operator==(const SLine& o) const
    {
        return m_nFrame == o.m_nFrame && m_iString == o.m_iString && m_fX == o.m_fX && m_fY == o.m_fY &&
               m_iFont == o.m_iFont;
    }
};

std::ostream& operator<<(std::ostream& os, const SLine& l)
{
    return os << "{frame " << l.m_nFrame << ", string " << l.m_iString << " at (" << l.m_fX << ", " << l.m_fY
              << ") font " << l.m_iFont << "}";
}

// The generator's outputs from a seed, read in order.
class CDraws
{
public:
    explicit CDraws(unsigned int uSeed)
    {
        crt::srand(uSeed);
        for (int& r : m_Values)
            r = crt::rand();
        crt::srand(uSeed);
    }
    int Next() { return m_Values.at(m_nNext++); }
    float Choose(float fFirst, float fSecond) { return (Next() % 1000) & 1 ? fSecond : fFirst; }

private:
    std::vector<int> m_Values = std::vector<int>(20000);
    size_t m_nNext = 0;
};

// Nothing pressed, and no edge left over from a click before.
void ReleaseButtons()
{
    MouseProc(false, false, false, false, false, 0, 0, 0);
    UpdateMouseButtons();
    UpdateMouseButtons();
}

class Credits : public FrameMoveOnDevice
{
protected:
    void SetUp() override
    {
        FrameMoveOnDevice::SetUp();
        ASSERT_TRUE(LoadGameStrings(m_Strings));
        g_pStringTable = &m_Strings;
        ASSERT_EQ(g_Fonts[0].Load(59, 58, nullptr), 0);
        ASSERT_EQ(g_Fonts[1].Load(60, 61, nullptr), 0);
        ASSERT_EQ(g_EffectsManager.LoadSprites(56), 0);
        // With the snapshot the click's zoom stays a zoom.
        m_bHighDetail = g_bHighDetail;
        g_bHighDetail = 1;
    }
    void TearDown() override
    {
        g_Board.FreeFlyers();
        g_EffectsManager.Clear();
        ReleaseButtons();
        g_bTransitionActive = 0;
        g_GameMode = GameModeLogos;
        g_iLoadingStep = 0;
        g_pStringTable = nullptr;
        g_bHighDetail = m_bHighDetail;
        FrameMoveOnDevice::TearDown();
    }

    // Nothing pressed and the ticks at their start, as the run's mirror of them starts.
    static void ResetInputAndTicks()
    {
        ReleaseButtons();
        g_TickFlags.Reset();
    }
    // A press of one button, seen by the frame after the one it was made before; released after it.
    void Click(bool bRight)
    {
        MouseProc(!bRight, bRight, false, false, false, 0, 300, 300);
        Frame(kDt);
        MouseProc(false, false, false, false, false, 0, 300, 300);
    }
    // The credit texts that entered the list in the last frame: those whose string had no flyer before.
    std::vector<SLine> NewLines(int nFrame)
    {
        std::vector<SLine> lines;
        std::map<int, int> now;
        for (int i = 0; i < g_Board.m_Flyers.GetSize(); ++i)
        {
            const CFlyer& f = *g_Board.m_Flyers[i];
            if (f.m_iType != FlyerText || f.m_iRef < 188 || f.m_iRef > 205)
                continue;
            EXPECT_EQ(f.m_fHold, 4.0f);
            EXPECT_EQ(f.m_fDuration, 1.0f) << "the scale";
            EXPECT_EQ(f.m_Sprite.m_Colour, 0xFFFFFFFFu);
            if (++now[f.m_iRef] == 1 && !m_Showing.count(f.m_iRef))
            {
                lines.push_back({nFrame, f.m_iRef, f.m_fStartX, f.m_fStartY, f.m_iKind});
                ++m_Added[f.m_iRef];
            }
        }
        for (const auto& shown : now)
            EXPECT_EQ(shown.second, 1) << "string " << shown.first << " shows once at a time";
        m_Showing = now;
        return lines;
    }
    // The lines the blocks passed in this frame bring, with the frame's draws for their places.
    static std::vector<SLine> ExpectedLines(int nFrame, float fBefore, float fAfter, CDraws& draws)
    {
        std::vector<SLine> lines;
        const float x = draws.Choose(200, 600);
        const float y = draws.Choose(60, 410);
        for (const SBlock& block : kBlocks)
        {
            if (!(fBefore < block.m_fTime && fAfter >= block.m_fTime))
                continue;
            const float fX = block.m_bFromTop ? draws.Choose(200, 600) : x;
            const float fY = block.m_bFromTop ? 60 : y;
            for (size_t i = 0; i < block.m_Strings.size(); ++i)
                lines.push_back({nFrame, block.m_Strings[i], fX, fY + 60.0f * static_cast<float>(i), i == 0 ? 1 : 0});
        }
        return lines;
    }
    // The spark of a quarter-second tick, from its eight draws, as its first update left it.
    static void ExpectSpark(CDraws& draws)
    {
        ASSERT_FALSE(g_EffectsManager.m_SpriteParticles.empty());
        const CSpriteParticle& p = g_EffectsManager.m_SpriteParticles.back();
        const double a = draws.Next() * 2 * kPi / 32767;
        const double u = draws.Next() / 32767.0;
        DWORD colour = 0xFF000000u;
        for (int shift : {16, 8, 0})
            colour += static_cast<DWORD>((draws.Next() / 65534.0 + 0.5) * 255) << shift;
        const double spin = draws.Next() / 16383.5 - 1;
        const double rotation = draws.Next() * kPi / 32767;
        const int iFrame = draws.Next() & 1;
        const double speed = 100 + 50 * u;
        EXPECT_EQ(p.m_fAge, kDt) << "added this frame";
        EXPECT_EQ(p.m_Colour, colour);
        EXPECT_EQ(p.m_Sprite.m_iAnim, 9);
        EXPECT_EQ(p.m_Sprite.m_iStep, iFrame);
        EXPECT_EQ(p.m_bAnimate, 0);
        EXPECT_EQ(p.m_byLayers, LayerTopAdditive);
        EXPECT_EQ(p.m_fAccX, 0.0f);
        EXPECT_EQ(p.m_fAccY, 0.0f);
        EXPECT_NEAR(p.m_fVelX, std::cos(a) * speed, 1e-3);
        EXPECT_NEAR(p.m_fVelY, std::sin(a) * speed, 1e-3);
        EXPECT_NEAR(p.m_fX, 400 + 30 * std::cos(a) + std::cos(a) * speed * kDt, 1e-3);
        EXPECT_NEAR(p.m_fY, 300 + 30 * std::sin(a) + std::sin(a) * speed * kDt, 1e-3);
        EXPECT_NEAR(p.m_fLifetime, 4 - u, 1e-6);
        EXPECT_NEAR(p.m_fScale, 5 + 3 * u + 0.4 * kDt, 1e-5);
        EXPECT_EQ(p.m_fScaleRate, 0.4f);
        EXPECT_NEAR(p.m_fSpin, spin, 1e-6);
        EXPECT_NEAR(p.m_fRotation, rotation + spin * kDt, 1e-5);
        EXPECT_EQ(p.m_fFadeIn, 1.0f);
        EXPECT_EQ(p.m_fFadeOut, 1.0f);
    }

    CStringTable m_Strings;
    BYTE m_bHighDetail = 0;
    // The credit texts in the list by string, and how often each has entered it.
    std::map<int, int> m_Showing, m_Added;
};

TEST_F(Credits, TwoSeededCyclesShowEachBlockOnceACycleAtTheDrawnPlacesWithASparkEachQuarterSecond)
{
    SetGameMode(GameModeCredits, 1, 0);
    ASSERT_EQ(g_GameMode, GameModeCredits);
    ASSERT_EQ(g_Back.GetState(), MENU);
    ResetInputAndTicks();
    CDraws draws(2111);
    TickFlags ticks;
    ticks.Reset();
    // Each frame: the clock, the draws of the places and the texts they bring, and a spark on a tick.
    // The frame that sees a click starts the clock again; in a transition the clock and the places stand.
    enum
    {
        Runs,
        SeesClick,
        InTransition,
    };
    auto frame = [&](int nFrame, int iKind)
    {
        const float fBefore = g_fCreditsTime;
        ticks.ClearRaised();
        ticks.Advance(kDt);
        const size_t nSparks = g_EffectsManager.m_SpriteParticles.size();
        Frame(kDt);
        std::vector<SLine> expected;
        if (iKind == InTransition)
            EXPECT_EQ(g_fCreditsTime, fBefore) << "the clock stands";
        else
        {
            const float fAfter = iKind == SeesClick || fBefore + kDt >= 30 ? 0 : fBefore + kDt;
            EXPECT_EQ(g_fCreditsTime, fAfter) << "frame " << nFrame;
            expected = ExpectedLines(nFrame, fBefore, fAfter, draws);
        }
        EXPECT_EQ(NewLines(nFrame), expected);
        if (ticks.IsRaised(Tick250ms))
            ExpectSpark(draws);
        else
            EXPECT_LE(g_EffectsManager.m_SpriteParticles.size(), nSparks) << "no spark off the tick";
    };

    int nFrame = 0;
    for (int nWraps = 0; nWraps < 2 && nFrame < 2000; ++nFrame)
    {
        const float fBefore = g_fCreditsTime;
        frame(nFrame, Runs);
        if (HasFailure())
            return;
        nWraps += g_fCreditsTime < fBefore;
    }
    for (int id = 188; id <= 205; ++id)
        EXPECT_EQ(m_Added[id], 2) << "string " << id << " once a cycle";

    // On into the third cycle while the texts show, until the third frame ahead has a tick: the press,
    // the frame that sees it, then the transition's first frame.
    auto ticksIn = [&](int nAhead)
    {
        TickFlags ahead = ticks;
        for (int i = 0; i < nAhead; ++i)
        {
            ahead.ClearRaised();
            ahead.Advance(kDt);
        }
        return ahead.IsRaised(Tick250ms);
    };
    for (int i = 0; i < 100 && (g_fCreditsTime < 1.0f || !ticksIn(3)); ++i)
        frame(nFrame++, Runs);
    ASSERT_FALSE(m_Showing.empty());
    MouseProc(true, false, false, false, false, 0, 300, 300);
    frame(nFrame++, Runs);
    MouseProc(false, false, false, false, false, 0, 300, 300);
    EXPECT_FALSE(g_bTransitionActive) << "the press is seen a frame later";
    frame(nFrame++, SeesClick);
    ASSERT_TRUE(g_bTransitionActive);
    EXPECT_EQ(g_fCreditsTime, 0.0f);
    EXPECT_EQ(g_iTransitionMode, GameModeMainMenu);
    EXPECT_EQ(g_iTransitionA, 1) << "the argument the credits were entered with";
    EXPECT_EQ(g_TransitionType, TransitionZoom);

    // The zoom's first part: the clock and the places stand, the sparks and the texts go on.
    const CFlyer* pText = g_Board.m_Flyers[0];
    const float fProgress = pText->m_fProgress;
    const int iState = pText->m_iState;
    frame(nFrame++, InTransition);
    EXPECT_TRUE(pText->m_fProgress != fProgress || pText->m_iState != iState);
    ASSERT_EQ(g_GameMode, GameModeCredits);
    frame(nFrame++, InTransition);
    EXPECT_EQ(g_GameMode, GameModeMainMenu) << "0.1 s into the zoom";
    EXPECT_EQ(g_Back.m_fHotSpot[2], 1.0f) << "the menu opens the high scores";
}

TEST_F(Credits, AClickWhileTextsShowZoomsBackToTheMenuWithTheArgumentGivenOnEntry)
{
    const struct
    {
        int m_a;
        bool m_bRight;
        float m_fAt;
    } cases[] = {{0, true, 13.0f}, {1, false, 2.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "a " << c.m_a << (c.m_bRight ? ", right" : ", left"));
        SetGameMode(GameModeCredits, c.m_a, 0);
        ResetInputAndTicks();
        for (int i = 0; i < 1000 && g_fCreditsTime < c.m_fAt; ++i)
            Frame(kDt);
        const int nTexts = g_Board.m_Flyers.GetSize();
        ASSERT_GT(nTexts, 0);
        Click(c.m_bRight);
        Frame(kDt);
        ASSERT_TRUE(g_bTransitionActive);
        EXPECT_EQ(g_iTransitionMode, GameModeMainMenu);
        EXPECT_EQ(g_iTransitionA, c.m_a);
        EXPECT_EQ(g_TransitionType, TransitionZoom);
        EXPECT_EQ(g_Board.m_Flyers.GetSize(), nTexts) << "the texts stay to the switch";
        for (int i = 0; i < 5 && g_GameMode == GameModeCredits; ++i)
            Frame(kDt);
        EXPECT_EQ(g_GameMode, GameModeMainMenu);
        EXPECT_EQ(g_Back.m_fHotSpot[2], c.m_a == 1 ? 1.0f : 0.0f);
        for (int i = 0; i < 100 && g_bTransitionActive; ++i)
            Frame(kDt);
    }
}

// The sprites of a credits frame in the order drawn, each a letter: S a spark, G a glow, E the emblem,
// T the texts' glows and glyphs, H the hint.
std::string DrawingOrder(const std::vector<SDrawRecord>& draws)
{
    auto holds = [](const CSpriteSet& set, const IDirect3DTexture9* pTexture)
    {
        for (int i = 0; i < 4; ++i)
            if (pTexture && set.GetTextures().GetTexture(i) == pTexture)
                return true;
        return false;
    };
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    std::string order;
    for (const SDrawRecord& d : draws)
    {
        if (d.m_eKind != DRAW_SPRITE)
            continue;
        const bool bAdded = d.m_dwDestBlend == D3DBLEND_ONE;
        char c = 'T';
        if (holds(g_EffectsManager.m_Sprites, d.m_pTexture) && bAdded)
            c = d.m_Colour == 0x33FFFFFF ? 'G' : 'S';
        else if (holds(g_Back.m_Sheet, d.m_pTexture))
            c = 'E';
        else if (d.m_pTexture == g_Fonts[1].GetTexture() && std::memcmp(&d.m_mSprite, &identity, sizeof identity) == 0)
            c = 'H';
        order += c;
    }
    return order;
}

TEST_F(Credits, DrawTheSparksThenTheGlowsAddedThenTheEmblemThenTheTextsAndTheHint)
{
    SetGameMode(GameModeCredits, 0, 0);
    ResetInputAndTicks();
    for (int i = 0; i < 100 && g_fCreditsTime < 2.0f; ++i)
        Frame(kDt);
    ASSERT_EQ(g_Board.m_Flyers.GetSize(), 2);
    const size_t nSparks = g_EffectsManager.m_SpriteParticles.size();
    ASSERT_GT(nSparks, 0u);
    // A particle of the screens' own layer is not the credits' to draw.
    g_EffectsManager.AddSpriteParticle(9, 0, 0, D3DXVECTOR2(100, 100), D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0), 5, 1, 0, 0,
                                       0, 0, 0, 0xFFFFFFFF, LayerScreen);
    m_Recorder.ClearDraws();
    const double T = 7.0;
    OnFrameRender(m_Recorder.GetDevice(), T, kDt);

    // The glyphs that have pictures: the texts' in their fonts, the hint's in font 1.
    auto glyphs = [&](int iFont, int id)
    {
        int n = 0;
        for (int i = 0; i < m_Strings.GetLength(id); ++i)
            n += g_Fonts[iFont].HasGlyph(m_Strings.GetGlyphs(id)[i]);
        return n;
    };
    const SpriteFrame* pGlow = CSprite(27, 0, 0).GetFrame(g_EffectsManager.m_Sprites);
    ASSERT_NE(pGlow, nullptr);
    const size_t nGlowPieces = pGlow->m_Pieces.size();
    const std::string expected = std::string(nSparks, 'S') + "GGE" +
                                 std::string(nGlowPieces + glyphs(1, 188) + nGlowPieces + glyphs(0, 189), 'T') +
                                 std::string(glyphs(1, 54), 'H');
    EXPECT_EQ(DrawingOrder(m_Recorder.GetDraws()), expected);

    // The glows turn against each other about the bobbing centre; the emblem stands on it.
    const float cy = static_cast<float>(280 + 5 * std::sin(T));
    const D3DXVECTOR2 centre(400, cy);
    const struct
    {
        float m_fScale;
        double m_fAngle;
    } transforms[] = {{3.2f, T / 6}, {3.6f, -T / 8}, {1.0f, 0}};
    std::vector<SDrawRecord> sprites;
    for (const SDrawRecord& d : m_Recorder.GetDraws())
        if (d.m_eKind == DRAW_SPRITE)
            sprites.push_back(d);
    ASSERT_GE(sprites.size(), nSparks + 3);
    for (int k = 0; k < 3; ++k)
    {
        const SDrawRecord& d = sprites[nSparks + k];
        D3DXMATRIX m;
        D3DXMatrixAffineTransformation2D(&m, transforms[k].m_fScale, nullptr,
                                         static_cast<float>(transforms[k].m_fAngle), &centre);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR((&d.m_mSprite._11)[i], (&m._11)[i], 1e-4) << "draw " << k << ", element " << i;
        EXPECT_EQ(d.m_dwSrcBlend, static_cast<DWORD>(D3DBLEND_SRCALPHA));
        EXPECT_EQ(d.m_dwDestBlend, static_cast<DWORD>(k < 2 ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA));
        EXPECT_EQ(d.m_Colour, k < 2 ? 0x33FFFFFFu : 0xFFFFFFFFu);
    }
}

// From the menu's options window into the credits behind a zoom, for a whole cycle and on, a click
// back, and the options window opened again; every frame moved and drawn by the game's own callbacks,
// the mouse through the input callback.
TEST_F(Credits, FromTheOptionsWindowForAWholeCycleAndOnAndBackOnAClick)
{
    CTestProfile profile(L"Credits");
    ResetProgress(true);
    ASSERT_TRUE(LoadScreenSprites());
    ResetInputAndTicks();
    crt::srand(7);
    SetGameMode(GameModeMainMenu, 0, 0);
    std::vector<std::pair<int, int>> modes;
    int nFrame = 0;
    CPlayerHand hand(
        [&]
        {
            const int nBefore = g_GameMode;
            Frame(kDt);
            OnFrameRender(m_Recorder.GetDevice(), m_fTime, kDt);
            m_Recorder.ClearDraws();
            if (g_GameMode != nBefore)
                modes.push_back({nFrame, g_GameMode});
            NewLines(nFrame++);
        });
    // The options hot spot pressed at its centre; its window opens once the press has run.
    auto openOptions = [&]
    {
        CSprite options(1, 0, 0);
        options.m_iStep = 1;
        const SpriteBox box = options.GetFrameRect(g_Back.m_Sheet);
        hand.ClickAt(box.m_iX + box.m_iW / 2, box.m_iY + box.m_iH / 2);
        return hand.RunUntil([] { return g_InterfaceManager.FindWindow(WND_OPTIONS) != nullptr; }, 10) && hand.Settle();
    };
    hand.Frames(10);
    ASSERT_TRUE(openOptions());
    ASSERT_TRUE(hand.ClickElement(ID_CREDITS));
    ASSERT_TRUE(g_bTransitionActive);
    EXPECT_EQ(g_iTransitionMode, GameModeCredits);
    EXPECT_EQ(g_iTransitionA, 0);
    // The zoom's second part runs in the credits: their clock stands, the sparks come.
    ASSERT_TRUE(hand.RunUntil([] { return g_GameMode == GameModeCredits; }, 10));
    EXPECT_EQ(g_InterfaceManager.GetWindowCount(), 0) << "the options window went with the switch";
    size_t nSparks = 0;
    for (int i = 0; i < 100 && g_bTransitionActive; ++i)
    {
        hand.Frames(1);
        EXPECT_EQ(g_fCreditsTime, 0.0f);
        nSparks = std::max(nSparks, g_EffectsManager.m_SpriteParticles.size());
    }
    EXPECT_GE(nSparks, 1u);
    const int nCreditsFrom = nFrame;
    hand.Frames(900);
    // 36 s: every block once, and the first two once more.
    for (int id = 188; id <= 205; ++id)
        EXPECT_EQ(m_Added[id], id <= 191 ? 2 : 1) << "string " << id;
    MouseProc(true, false, false, false, false, 0, 300, 300);
    hand.Frames(1);
    MouseProc(false, false, false, false, false, 0, 300, 300);
    ASSERT_TRUE(hand.RunUntil([] { return g_GameMode != GameModeCredits; }, 10));
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].second, GameModeCredits);
    EXPECT_EQ(modes[1].second, GameModeMainMenu);
    EXPECT_EQ(modes[1].first, nCreditsFrom + 900 + 3) << "the press, its frame, then 0.1 s of zoom";
    EXPECT_EQ(g_Back.GetState(), MENU);
    ASSERT_TRUE(hand.Settle());
    EXPECT_EQ(g_InterfaceManager.GetWindowCount(), 0) << "from the options the high scores stay closed";

    // The menu is as it was before the credits: its options open again.
    ASSERT_TRUE(openOptions());
    EXPECT_NE(g_InterfaceManager.FindElement(ID_CREDITS), nullptr);
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
}

// A credits frame on the real device: the emblem on the bobbing centre and a text where it came.
class CreditsImage : public CGlDeviceTest
{
protected:
    void SetUp() override
    {
        StringCchCopyW(g_szExeFolder, MAX_PATH, Utf8ToWide(QM_GAME_FOLDER "/").c_str());
        StringCchCopyW(g_szUserDataFolder, MAX_PATH, Utf8ToWide(m_Dir.Path() + "/").c_str());
        StringCchCopyW(g_szTempFile, MAX_PATH, Utf8ToWide(m_Dir / "data.tmp").c_str());
        DXUTSetCallbackDeviceCreated(OnCreateDevice);
        DXUTSetCallbackDeviceReset(OnResetDevice);
        DXUTSetCallbackDeviceLost(OnLostDevice);
        DXUTSetCallbackDeviceDestroyed(OnDestroyDevice);
        CGlDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(LoadGameStrings(m_Strings));
        g_pStringTable = &m_Strings;
        ASSERT_EQ(g_Fonts[0].Load(59, 58, nullptr), 0);
        ASSERT_EQ(g_Fonts[1].Load(60, 61, nullptr), 0);
        ASSERT_EQ(g_EffectsManager.LoadSprites(56), 0);
        g_bTransitionActive = 0;
        ReleaseButtons();
        g_TickFlags.Reset();
    }
    void TearDown() override
    {
        g_Board.FreeFlyers();
        g_EffectsManager.Clear();
        g_GameMode = GameModeLogos;
        g_pStringTable = nullptr;
        CGlDeviceTest::TearDown();
        DXUTSetCallbackDeviceCreated(nullptr);
        DXUTSetCallbackDeviceReset(nullptr);
        DXUTSetCallbackDeviceLost(nullptr);
        DXUTSetCallbackDeviceDestroyed(nullptr);
        g_ResourcePack.Close();
        g_szExeFolder[0] = g_szUserDataFolder[0] = g_szTempFile[0] = 0;
    }
    // The pixels of the box that are nearly white.
    int CountWhite(int x, int y, int w, int h)
    {
        int n = 0;
        for (DWORD p : ReadBack(x, y, w, h))
            n += Channel(p, 16) >= 180 && Channel(p, 8) >= 180 && Channel(p, 0) >= 180;
        return n;
    }

    CTempDir m_Dir;
    CStringTable m_Strings;
};

TEST_F(CreditsImage, AFrameShowsTheEmblemOnTheCentreAndTheFirstHeadingInItsColumn)
{
    SetGameMode(GameModeCredits, 0, 0);
    ASSERT_EQ(g_Back.GetState(), MENU);
    double fTime = 0;
    for (int nFrame = 0; g_fCreditsTime < 2.0f && nFrame < 100; ++nFrame)
    {
        fTime += kDt;
        OnFrameMove(m_pDevice, fTime, kDt);
    }
    ASSERT_EQ(g_Board.m_Flyers.GetSize(), 2);
    const CFlyer& heading = *g_Board.m_Flyers[0];
    ASSERT_EQ(heading.m_iRef, 188);
    // The sparks fall at random; without them the rest of the frame is known. At time 0 the centre
    // is (400, 280) and the glows stand unturned.
    g_EffectsManager.Clear();
    OnFrameRender(m_pDevice, 0.0, kDt);

    const RECT emblem = CSprite(3, 0, 0).GetBounds(g_Back.m_Sheet);
    ASSERT_GT(emblem.right - emblem.left, 16);
    const DWORD middle =
        ReadBack(400 + (emblem.left + emblem.right) / 2, 280 + (emblem.top + emblem.bottom) / 2, 1, 1)[0];
    EXPECT_GT(Channel(middle, 16), 150) << std::hex << middle;
    // Its gold rim shows round the centre.
    const int w0 = emblem.right - emblem.left, h0 = emblem.bottom - emblem.top;
    int nGold = 0;
    for (DWORD p : ReadBack(400 + emblem.left, 280 + emblem.top, w0, h0))
        nGold += Channel(p, 16) > 150 && Channel(p, 16) > Channel(p, 0) + 50;
    EXPECT_GT(nGold, w0 * h0 / 20) << "gold";

    // The glyphs stand on the flyer's y as their baseline; the hint's top is at 560.
    const int x = static_cast<int>(heading.m_fStartX), y = static_cast<int>(heading.m_fStartY);
    const int w = heading.m_iValue, h = g_Fonts[1].m_iLineHeight;
    EXPECT_GT(CountWhite(x - w / 2, y - h, w, 2 * h), 20) << "the heading at (" << x << ", " << y << ")";
    EXPECT_EQ(CountWhite(800 - x - w / 2, y - h, w, 2 * h), 0) << "the other column is empty";
    const int nHint = g_Fonts[1].GetTextWidth(m_Strings.GetGlyphs(54), m_Strings.GetLength(54));
    EXPECT_GT(CountWhite(400 - nHint / 2, 560, nHint, h), 100) << "the hint";
}

} // namespace
