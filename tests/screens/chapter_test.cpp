// The chapter backdrop: its ambient emitters by game mode, state, sheet, stage, ticks and the
// interlude's clocks, every emitter's particle against the generator's values in their order, and the
// backdrop's drawing by sheet and stage on the recording device.
#include "game/effects_manager.h"
#include "media/resource_pack.h"
#include "screens_fixture.h"
#include "sheet_fixture.h"
#include "shell/player_files.h"

#include <cmath>

namespace
{

constexpr float kPi = 3.14159265358979f;

// The ticks of a frame.
TickFlags Ticks(std::initializer_list<TickPeriod> raised)
{
    TickFlags ticks;
    ticks.Reset();
    for (TickPeriod period : raised)
        ticks.m_bRaised[period] = 1;
    return ticks;
}

const TickFlags kAllTicks = Ticks({Tick100ms, Tick25ms, Tick1s, Tick500ms, Tick50ms, Tick250ms});

// What made a particle, told by its picture, start and motion.
std::string Emitter(const CSpriteParticle& p)
{
    switch (p.m_Sprite.m_iAnim)
    {
    case 23:
        if (p.m_fY >= 440)
            return p.m_fVelY == -14 ? "low puff" : "low trail";
        return std::string(p.m_fVelY == -14 ? "puff " : "trail ") + (p.m_fX < 540 ? "460" : "555");
    case 16:
        if (p.m_fVelY == -40)
            return "rising glow";
        return p.m_fX < 300 ? "glow 0" : "glow 510";
    case 1:
    case 2:
        return "mote";
    default:
        return "?";
    }
}

class Chapter : public CScreensTest
{
protected:
    void SetUp() override
    {
        CScreensTest::SetUp();
        g_EffectsManager.Clear();
        g_EffectsManager.OnCreateDevice(m_Recorder.GetDevice());
        ResetProgress(true);
    }
    void TearDown() override
    {
        g_EffectsManager.Clear();
        g_EffectsManager.OnDestroyDevice();
        ResetProgress(true);
        CScreensTest::TearDown();
    }
    static std::vector<std::string> Launch(const SAmbientScene& scene, const TickFlags& ticks)
    {
        g_EffectsManager.Clear();
        LaunchAmbientParticles(scene, ticks);
        std::vector<std::string> made;
        for (const CSpriteParticle& p : g_EffectsManager.m_SpriteParticles)
            made.push_back(Emitter(p));
        return made;
    }
};

SAmbientScene Scene(int iMode, int iState, int iSheet, int iStage, int iKind = -1, float fClock2 = 0, float fClock4 = 0,
                    float fClock5 = 0)
{
    SAmbientScene scene;
    scene.m_iGameMode = iMode;
    scene.m_iState = iState;
    scene.m_iSheetId = iSheet;
    scene.m_iStage = iStage;
    scene.m_iSceneKind = iKind;
    scene.m_fGroupClock2 = fClock2;
    scene.m_fGroupClock4 = fClock4;
    scene.m_fGroupClock5 = fClock5;
    return scene;
}

TEST_F(Chapter, TheEmittersRunBySheetStageTicksAndTheInterludesClocks)
{
    const int P = GameModePuzzle, L = GameModeLevelScene, H = GameModeHiddenObjects, M = GameModeMainMenu;
    const std::vector<std::string> kPool = {"glow 0", "rising glow", "mote"};
    const std::vector<std::string> kChimneys = {"puff 460", "trail 460", "puff 555", "trail 555"};
    const struct
    {
        SAmbientScene m_Scene;
        TickFlags m_Ticks;
        std::vector<std::string> m_Made;
    } cases[] = {
        // Chapter 2's pool: none in the level screen, the glow, the rising glows and the motes in the
        // puzzle from stage 1, each on its own tick.
        {Scene(L, CHAPTER, 25, 1), kAllTicks, {}},
        {Scene(P, CHAPTER, 25, 1), kAllTicks, kPool},
        {Scene(P, CHAPTER, 25, 2), kAllTicks, kPool},
        {Scene(P, CHAPTER, 25, 0), kAllTicks, {}},
        {Scene(P, CHAPTER, 25, 1), Ticks({Tick500ms}), {"glow 0"}},
        {Scene(P, CHAPTER, 25, 1), Ticks({Tick1s}), {"rising glow"}},
        {Scene(P, CHAPTER, 25, 1), Ticks({Tick50ms}), {"mote"}},
        {Scene(P, CHAPTER, 25, 1), Ticks({Tick100ms, Tick25ms, Tick250ms}), {}},
        // Chapter 1's smoke only from stage 2, on the quarter-second tick; chapter 3 has none.
        {Scene(P, CHAPTER, 21, 1), kAllTicks, {}},
        {Scene(P, CHAPTER, 21, 2), kAllTicks, {"low puff", "low trail"}},
        {Scene(P, CHAPTER, 21, 2), Ticks({Tick500ms, Tick1s, Tick50ms}), {}},
        {Scene(P, CHAPTER, 29, 2), kAllTicks, {}},
        // Chapter 4's light at (510, 0) from the start, its chimneys from stage 1.
        {Scene(P, CHAPTER, 33, -1), kAllTicks, {"glow 510"}},
        {Scene(P, CHAPTER, 33, -1), Ticks({Tick250ms}), {}},
        {Scene(P, CHAPTER, 33, 1), kAllTicks, {"puff 460", "trail 460", "puff 555", "trail 555", "glow 510"}},
        {Scene(P, CHAPTER, 33, 2), Ticks({Tick250ms}), kChimneys},
        // The same backdrop in another state, or behind the menu, launches nothing.
        {Scene(M, MENU, 25, 2), kAllTicks, {}},
        {Scene(P, NONE, 33, 2), kAllTicks, {}},
        {Scene(P, HIDDENOBJECTS, 29, 2, 3, 1, 1, 1), kAllTicks, {}},
        // The interlude: its group clocks switch the effects on before the later stages.
        {Scene(H, HIDDENOBJECTS, 20, -1), kAllTicks, {}},
        {Scene(H, HIDDENOBJECTS, 20, -1, 2), kAllTicks, {"low puff", "low trail"}},
        {Scene(H, HIDDENOBJECTS, 21, 2, 1), kAllTicks, {}},
        {Scene(H, HIDDENOBJECTS, 21, 1, 0, 0, 0.5f), Ticks({Tick250ms}), {"low puff", "low trail"}},
        {Scene(H, HIDDENOBJECTS, 24, 0), kAllTicks, {}},
        {Scene(H, HIDDENOBJECTS, 24, 0, 0, 0, 0, 1), kAllTicks, {"glow 0"}},
        {Scene(H, HIDDENOBJECTS, 24, 0, 0, 0, 1, 0), kAllTicks, {"rising glow", "mote"}},
        {Scene(H, HIDDENOBJECTS, 25, -1, 0, 1, 1, 1), kAllTicks, {}},
        {Scene(H, HIDDENOBJECTS, 25, 1), kAllTicks, kPool},
        {Scene(H, HIDDENOBJECTS, 25, 1), Ticks({Tick1s, Tick50ms}), {"rising glow", "mote"}},
        {Scene(H, HIDDENOBJECTS, 32, 0, 0, 0, 1, 0), kAllTicks, {"puff 460", "trail 460"}},
        {Scene(H, HIDDENOBJECTS, 32, 0, 0, 1, 0, 0), kAllTicks, {"puff 555", "trail 555"}},
        {Scene(H, HIDDENOBJECTS, 33, 1), kAllTicks, kChimneys},
        {Scene(H, HIDDENOBJECTS, 33, 1), Ticks({Tick500ms}), {}},
        {Scene(H, HIDDENOBJECTS, 32, -1, 3, 1, 1, 1), kAllTicks, {}},
        {Scene(L, HIDDENOBJECTS, 33, 1), kAllTicks, {}},
    };
    crt::srand(3);
    for (const auto& c : cases)
    {
        const SAmbientScene& s = c.m_Scene;
        SCOPED_TRACE(testing::Message() << "mode " << s.m_iGameMode << ", state " << s.m_iState << ", sheet "
                                        << s.m_iSheetId << ", stage " << s.m_iStage << ", kind " << s.m_iSceneKind
                                        << ", clocks " << s.m_fGroupClock2 << " " << s.m_fGroupClock4 << " "
                                        << s.m_fGroupClock5);
        EXPECT_EQ(Launch(s, c.m_Ticks), c.m_Made);
        for (const CSpriteParticle& p : g_EffectsManager.m_SpriteParticles)
        {
            EXPECT_EQ(p.m_byLayers, LayerScreenAdditive);
            EXPECT_EQ(p.m_bAnimate, 0);
            EXPECT_EQ(p.m_fAccX, 0.0f);
            EXPECT_EQ(p.m_fAccY, 0.0f);
        }
    }
}

// A particle as the emitters' table gives it, from the generator's outputs in their order.
struct SExpected
{
    int m_iAnim, m_iStep;
    float x, y, vx, vy, m_fLife, m_fScale, m_fRate, m_fRotation, m_fSpin, m_fFadeOut, m_fFadeIn;
    D3DCOLOR m_Colour;
};

void ExpectParticle(const CSpriteParticle& p, const SExpected& e)
{
    EXPECT_EQ(p.m_Sprite.m_iAnim, e.m_iAnim);
    EXPECT_EQ(p.m_Sprite.m_iStep, e.m_iStep);
    EXPECT_NEAR(p.m_fX, e.x, 1e-3f);
    EXPECT_NEAR(p.m_fY, e.y, 1e-3f);
    EXPECT_NEAR(p.m_fVelX, e.vx, 1e-4f);
    EXPECT_NEAR(p.m_fVelY, e.vy, 1e-4f);
    EXPECT_NEAR(p.m_fLifetime, e.m_fLife, 1e-5f);
    EXPECT_NEAR(p.m_fScale, e.m_fScale, 1e-5f);
    EXPECT_NEAR(p.m_fScaleRate, e.m_fRate, 1e-6f);
    EXPECT_NEAR(p.m_fRotation, e.m_fRotation, 1e-5f);
    EXPECT_NEAR(p.m_fSpin, e.m_fSpin, 1e-5f);
    EXPECT_EQ(p.m_fFadeOut, e.m_fFadeOut);
    EXPECT_EQ(p.m_fFadeIn, e.m_fFadeIn);
    EXPECT_EQ(p.m_Colour, e.m_Colour);
}

TEST_F(Chapter, EachEmitterDrawsItsValuesFromTheGeneratorInItsOrder)
{
    // The outputs a seed gives, read back one by one by the expectations.
    std::vector<int> r;
    size_t n = 0;
    auto seed = [&](unsigned uSeed)
    {
        crt::srand(uSeed);
        r.clear();
        for (int i = 0; i < 64; ++i)
            r.push_back(crt::rand());
        crt::srand(uSeed);
        n = 0;
    };
    auto U = [&](double m) { return static_cast<float>(r[n++] / (32767.0 / m)); };
    auto R3 = [&] { return r[n++] % 3; };
    auto launch = [&](const SAmbientScene& scene, const TickFlags& ticks)
    {
        g_EffectsManager.Clear();
        LaunchAmbientParticles(scene, ticks);
        return g_EffectsManager.m_SpriteParticles;
    };

    // Chapter 1's smoke: a low puff, then a low trail.
    seed(11);
    std::vector<CSpriteParticle> made = launch(Scene(GameModePuzzle, CHAPTER, 21, 2), Ticks({Tick250ms}));
    ASSERT_EQ(made.size(), 2u);
    {
        const float x = 130 + U(18), y = 450 + U(10), s = 1.8f + U(0.6), l = 0.7f + U(0.2);
        ExpectParticle(made[0], {23, R3(), x, y, 0, -14, l, s, -0.16f, 0, 0, 0.3f, 0.3f, 0xFFFFFFFF});
        const float x2 = 130 + U(24), y2 = 450 + U(20), s2 = 0.6f + U(0.4), l2 = 1.5f + U(0.2);
        ExpectParticle(made[1], {23, R3(), x2, y2, 0, -50, l2, s2, -0.16f, 0, 0, 0.2f, 0.2f, 0xFFFFFFFF});
    }
    EXPECT_EQ(crt::rand(), r[n]) << "nothing else drawn";

    // Chapter 4's chimneys, puff and trail at 460, then at 555.
    seed(12);
    made = launch(Scene(GameModePuzzle, CHAPTER, 33, 1), Ticks({Tick250ms}));
    ASSERT_EQ(made.size(), 4u);
    for (int k = 0; k < 2; ++k)
    {
        const float X = k == 0 ? 460.0f : 555.0f;
        const float x = X + U(14), y = 124 + U(10), s = 0.8f + U(0.2), l = 0.6f + U(0.2);
        ExpectParticle(made[2 * k], {23, R3(), x, y, 0, -14, l, s, -0.2f, 0, 0, 0.3f, 0.3f, 0xFFFFFFFF});
        const float x2 = X + U(20), y2 = 124 + U(20), s2 = 0.3f + U(0.1), l2 = 1.4f + U(0.2);
        ExpectParticle(made[2 * k + 1], {23, R3(), x2, y2, 0, -50, l2, s2, -0.2f, 0, 0, 0.2f, 0.2f, 0xFFFFFFFF});
    }
    EXPECT_EQ(crt::rand(), r[n]);

    // The glows: still, turned to their angle, near (510, 0) and (0, 0).
    const struct
    {
        int m_iSheet;
        float m_fX, m_fAngle;
    } glows[] = {{33, 510, 3 * kPi / 4}, {25, 0, kPi / 4}};
    for (const auto& g : glows)
    {
        seed(13);
        made = launch(Scene(GameModePuzzle, CHAPTER, g.m_iSheet, 1), Ticks({Tick500ms}));
        ASSERT_EQ(made.size(), 1u);
        const float x = g.m_fX + U(20) - 10, y = 0 + U(20) - 10, s = 2 + U(1), l = 1.5f + U(1);
        ExpectParticle(made[0], {16, 1, x, y, 0, 0, l, s, 1, g.m_fAngle, 0, 0.6f, 0.4f, 0x44FFFFFF});
        EXPECT_EQ(crt::rand(), r[n]);
    }

    // The pool's rising glow.
    seed(14);
    made = launch(Scene(GameModePuzzle, CHAPTER, 25, 1), Ticks({Tick1s}));
    ASSERT_EQ(made.size(), 1u);
    {
        const float x = 334 + U(140), s = 2 + U(1), l = 1.5f + U(1);
        ExpectParticle(made[0], {16, 1, x, 415, 0, -40, l, s, 1, -kPi / 2, 0, 0.6f, 0.4f, 0xCCFFFFFF});
    }
    EXPECT_EQ(crt::rand(), r[n]);

    // Its motes (six in ten) and sparks, seeds taken in turn until both have shown.
    bool bMote = false, bSpark = false;
    for (unsigned uSeed = 1; uSeed < 400000 && !(bMote && bSpark); uSeed += 4099)
    {
        seed(uSeed);
        made = launch(Scene(GameModePuzzle, CHAPTER, 25, 1), Ticks({Tick50ms}));
        ASSERT_EQ(made.size(), 1u);
        const bool bIsMote = r[n++] / 32.767 < 600;
        const float vx = U(30) - 15, vy = -15 - U(30), x = 334 + U(140), y = 410 - U(10);
        const float spin = 2 - U(4), rotation = U(2 * 3.14159265358979), s = 0.3f + U(0.8);
        ExpectParticle(made[0], {bIsMote ? 1 : 2, bIsMote ? 0 : 1, x, y, vx, vy, 4, s, 0, rotation, spin, 0.4f, 0.4f,
                                 bIsMote ? 0x44FFFFFFu : 0x66FFFFFFu});
        EXPECT_EQ(crt::rand(), r[n]);
        (bIsMote ? bMote : bSpark) = true;
    }
    EXPECT_TRUE(bMote);
    EXPECT_TRUE(bSpark);
}

// The backdrop sheets of the test's own, one picture for every step; the effects set beside them.
constexpr int kEffectsEntry = 40;

class ChapterDrawing : public Chapter
{
protected:
    void SetUp() override
    {
        Chapter::SetUp();
        std::map<int, std::pair<std::string, Bytes>> entries = {
            {2, {"sheet.png", CImage(512, 256).EncodePng()}},
            {3, {"effects.png", CImage(512, 256).EncodePng()}},
            {kEffectsEntry, {"effects.spr", WriteSpriteSet(PictureSet("effects.png", 3, 2, PictureRect))}},
        };
        for (int iChapter = 1; iChapter <= 4; ++iChapter)
            entries[GetChapterSheetEntry(iChapter)] = {"chapter" + std::to_string(iChapter) + ".spr",
                                                       WriteSpriteSet(PictureSet("sheet.png", 12, 8, PictureRect))};
        ASSERT_TRUE(WriteMediaPack(m_Pack.Path(), entries));
        UseFolder(m_Pack.Path());
        g_EffectsManager.m_Sprites.OnCreateDevice(m_Recorder.GetDevice());
        ASSERT_EQ(g_EffectsManager.LoadSprites(kEffectsEntry), 0);
        g_ResourcePack.Close();
    }
    void TearDown() override
    {
        g_EffectsManager.m_Sprites.Free();
        Chapter::TearDown();
    }
    // The chapter's backdrop as its level's position chooses it.
    void EnterChapter(int iSheet)
    {
        ASSERT_EQ(g_Back.ChangeState(CHAPTER, 0, iSheet), 0);
        g_Back.m_iSheetId = iSheet;
        ASSERT_EQ(g_Back.m_Sheet.Load(iSheet), 0);
        g_ResourcePack.Close();
    }

    CTempDir m_Pack;
};

TEST_F(ChapterDrawing, DrawsTheStagesPictureItsDecorationsAndThenTheScreenParticles)
{
    // A step: animation, step, and the rotation and translation it is drawn under (none for 0, 0, 0).
    struct SStep
    {
        int m_iAnim, m_iStep;
        float m_fRotation, m_fX, m_fY;
    };
    const std::vector<SStep> kVines = {{11, 0, -2.2f, 418, -130}, {11, 0, -0.58f, 714, 281}, {11, 1, kPi, 295, 538}};
    auto with = [](std::vector<SStep> steps, const std::vector<SStep>& more)
    {
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    const struct
    {
        int m_iSheet, m_iStage;
        std::vector<SStep> m_Steps;
    } cases[] = {
        {21, -1, {{0, 0, 0, 0, 0}, {6, 2, 0, 0, 0}, {6, 3, 0, 0, 0}}},
        {21, 0, {{0, 0, 0, 0, 0}, {6, 2, 0, 0, 0}, {6, 3, 0, 0, 0}}},
        {21, 1, {{1, 0, 0, 0, 0}}},
        {21, 2, {{2, 0, 0, 0, 0}}},
        {25, 0, {{0, 0, 0, 0, 0}, {6, 0, 0, 0, 0}, {11, 0, 0, 0, 0}}},
        {25, 2, {{2, 0, 0, 0, 0}}},
        {29, -1, {{0, 0, 0, 0, 0}, {6, 2, 0, 0, 0}, {6, 5, 0, 0, 0}}},
        {29, 1, with({{1, 0, 0, 0, 0}}, kVines)},
        {29, 2, with(with({{2, 0, 0, 0, 0}}, kVines), {{8, 7, 0, 0, 0}})},
        {33, -1, {{0, 0, 0, 0, 0}}},
        {33, 1, {{1, 0, 0, 0, 0}}},
        {33, 2, {{2, 0, 0, 0, 0}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "sheet " << c.m_iSheet << ", stage " << c.m_iStage);
        EnterChapter(c.m_iSheet);
        g_Progress.interludeStage() = c.m_iStage;
        // A particle of each screen layer, and one of the board's that the backdrop leaves alone.
        g_EffectsManager.Clear();
        for (BYTE layer : {LayerScreenAdditive, LayerBoard, LayerScreen})
            g_EffectsManager.AddSpriteParticle(layer == LayerScreen ? 1 : 2, 0, 0, D3DXVECTOR2(300, 200),
                                               D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0), 5, 1, 0, 0, 0, 0, 0, 0xFFFFFFFF,
                                               layer);
        const std::vector<SDrawRecord> sprites = RenderFrame();
        ASSERT_EQ(sprites.size(), c.m_Steps.size() + 2);
        IDirect3DTexture9* pSheet = g_Back.m_Sheet.GetTextures().GetTexture(0);
        for (size_t i = 0; i < c.m_Steps.size(); ++i)
        {
            const SStep& step = c.m_Steps[i];
            EXPECT_EQ(sprites[i].m_pTexture, pSheet) << i;
            EXPECT_EQ(PictureAt(sprites[i].m_SourceRect), std::make_pair(step.m_iAnim, step.m_iStep)) << i;
            EXPECT_EQ(sprites[i].m_Colour, 0xFFFFFFFFu);
            D3DXMATRIX transform;
            const D3DXVECTOR2 at(step.m_fX, step.m_fY);
            D3DXMatrixAffineTransformation2D(&transform, 1, nullptr, step.m_fRotation, &at);
            EXPECT_EQ(sprites[i].m_mSprite, transform) << i;
        }
        // Then the particles of layer 2 in the normal blend and of layer 4 added to the picture.
        const SDrawRecord& normal = sprites[c.m_Steps.size()];
        const SDrawRecord& added = sprites[c.m_Steps.size() + 1];
        EXPECT_EQ(PictureAt(normal.m_SourceRect), std::make_pair(1, 0));
        EXPECT_EQ(normal.m_dwDestBlend, static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
        EXPECT_EQ(PictureAt(added.m_SourceRect), std::make_pair(2, 0));
        EXPECT_EQ(added.m_dwDestBlend, static_cast<DWORD>(D3DBLEND_ONE));
    }
}

TEST_F(ChapterDrawing, TheUpdateLaunchesTheBackdropsParticlesOnTheFramesTicks)
{
    EnterChapter(25);
    g_Progress.interludeStage() = 1;
    g_TickFlags.Reset();
    const struct
    {
        int m_iMode;
        size_t m_nMade;
    } cases[] = {{GameModePuzzle, 3}, {GameModeLevelScene, 0}};
    for (const auto& c : cases)
    {
        g_GameMode = c.m_iMode;
        g_EffectsManager.Clear();
        g_TickFlags.m_bRaised[Tick500ms] = g_TickFlags.m_bRaised[Tick1s] = g_TickFlags.m_bRaised[Tick50ms] = 1;
        g_Back.Update(1.0f / 64, 0);
        EXPECT_EQ(g_EffectsManager.m_SpriteParticles.size(), c.m_nMade) << c.m_iMode;
        g_TickFlags.ClearRaised();
        g_Back.Update(1.0f / 64, 0);
        EXPECT_EQ(g_EffectsManager.m_SpriteParticles.size(), c.m_nMade) << "nothing without a tick";
    }
    g_TickFlags.Reset();
}

} // namespace
