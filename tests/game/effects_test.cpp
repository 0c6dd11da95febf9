// The effects manager: the particles' update rule and bounds, the drawing passes on the recording
// device, the light trails and their ribbons, and what the presets make from which draws of the
// generator.
#include "game/effects_manager.h"
#include "game/test_support.h"
#include "media/bitmap_font.h"
#include "media/paths.h"
#include "platform/recording_device.h"
#include "platform/system.h"
#include "shell/device_callbacks.h"
#include "shell/player_files.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

int g_nDraws = 0;
int g_iScripted = 0;
// Counts its draws and gives values spread over the whole range.
int CountingRand()
{
    ++g_nDraws;
    return (g_nDraws * 7919) % 32768;
}
int ScriptedRand()
{
    ++g_nDraws;
    return g_iScripted;
}

CEffectsManager& Fx() { return g_EffectsManager; }
std::vector<CSpriteParticle>& Sprites() { return g_EffectsManager.m_SpriteParticles; }
std::vector<CTextParticle>& Texts() { return g_EffectsManager.m_TextParticles; }

class Effects : public testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override
    {
        Reset();
        SetEffectsRandomForTests(nullptr);
        g_bHighDetail = 1;
    }
    static void Reset()
    {
        Fx().Clear();
        for (CTrail& trail : Fx().m_Trails)
            trail.Clear();
        g_nDraws = 0;
    }
    // A still white sprite particle of animation 1 with these fades.
    static void AddSprite(float fLifetime, float fFadeOut = 0, float fFadeIn = 0, D3DCOLOR colour = 0xFFFFFFFF,
                          BYTE byLayers = LayerBoard, float x = 0, int iAnim = 1, BYTE bAnimate = 0)
    {
        Fx().AddSpriteParticle(iAnim, bAnimate, 0, D3DXVECTOR2(x, 0), D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0), fLifetime,
                               1, 0, 0, 0, fFadeOut, fFadeIn, colour, byLayers);
    }
    static void AddText(const std::vector<WORD>& glyphs, float fLifetime, float fFadeOut = 0, float fFadeIn = 0,
                        D3DCOLOR colour = 0xFFFFFFFF, int iFont = 0, BYTE byLayers = LayerBoard)
    {
        Fx().AddTextParticle(glyphs.data(), static_cast<int>(glyphs.size()), iFont, D3DXVECTOR2(0, 0),
                             D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0), fLifetime, 1, 0, 0, 0, fFadeOut, fFadeIn, colour,
                             byLayers);
    }
};

// ---------------------------------------------------------------------------------------------
// Presets

// A stretch of the particle list: so many particles of one animation, step and layer mask in a row.
struct SRun
{
    int m_iAnim, m_iStep, m_iLayers, m_nCount;
    bool operator==(const SRun& o) const
    {
        return m_iAnim == o.m_iAnim && m_iStep == o.m_iStep && m_iLayers == o.m_iLayers && m_nCount == o.m_nCount;
    }
};

std::ostream& operator<<(std::ostream& out, const SRun& r)
{
    return out << "{" << r.m_iAnim << ", " << r.m_iStep << ", " << r.m_iLayers << ", x" << r.m_nCount << "}";
}

std::vector<SRun> Runs()
{
    std::vector<SRun> runs;
    for (const CSpriteParticle& p : Sprites())
    {
        const SRun r = {p.m_Sprite.m_iAnim, p.m_Sprite.m_iStep, p.m_byLayers, 1};
        if (!runs.empty() && runs.back().m_iAnim == r.m_iAnim && runs.back().m_iStep == r.m_iStep &&
            runs.back().m_iLayers == r.m_iLayers)
            ++runs.back().m_nCount;
        else
            runs.push_back(r);
    }
    return runs;
}

TEST_F(Effects, EachPresetMakesItsParticlesInOrderFromAFixedNumberOfDraws)
{
    const D3DCOLOR kTint = 0xFF336699;
    struct
    {
        const char* m_pszCase;
        BYTE m_bHighDetail;
        std::function<void()> m_Emit;
        size_t m_nParticles;
        int m_nDraws;
        std::vector<SRun> m_Runs;
    } const kCases[] = {
        {"burst", 0, [&] { Fx().EmitBurst(100, 100, kTint, 4); }, 21, 80, {{10, 0, 4, 1}, {1, 0, 4, 20}}},
        {"burst with high detail",
         1,
         [&] { Fx().EmitBurst(100, 100, kTint, 4); },
         42,
         160,
         {{10, 0, 4, 1}, {11, 0, 4, 1}, {2, 0, 4, 20}, {1, 0, 4, 20}}},
        {"ring of 7", 1, [&] { Fx().EmitRing(100, 100, kTint, 30, 7, 2); }, 14, 56, {{2, 0, 2, 7}, {1, 0, 2, 7}}},
        {"ring of 0", 1, [&] { Fx().EmitRing(100, 100, kTint, 30, 0, 2); }, 0, 0, {}},
        {"ring of -3", 1, [&] { Fx().EmitRing(100, 100, kTint, 30, -3, 2); }, 0, 0, {}},
        {"flash", 1, [&] { Fx().EmitFlash(100, 100, kTint, 30, 1); }, 2, 0, {{11, 0, 1, 1}, {24, 0, 1, 1}}},
        {"star ring of 5 asked for layer 4",
         1,
         [&] { Fx().EmitStarRing(100, 100, kTint, 40, 5, 4); },
         6,
         10,
         {{11, 0, 4, 1}, {1, 0, 32, 5}}},
        {"star ring of 0", 1, [&] { Fx().EmitStarRing(100, 100, kTint, 40, 0, 4); }, 1, 0, {{11, 0, 4, 1}}},
        {"explosion",
         1,
         [&] { Fx().EmitExplosion(100, 100, 1, 32); },
         10,
         32,
         {{5, 0, 32, 8}, {7, 1, 32, 1}, {4, 0, 32, 1}}},
        {"debris", 1, [&] { Fx().EmitDebris(100, 100, 32); }, 5, 16, {{4, 0, 32, 1}, {5, 0, 32, 4}}},
        {"fountain",
         1,
         [&] { Fx().EmitFountain(100, 100, 32); },
         51,
         306,
         {{11, 0, 32, 1}, {2, 0, 32, 30}, {1, 0, 32, 20}}},
        {"dust asked for layer 1",
         1,
         [&] { Fx().EmitDust(100, 100, kTint, 1); },
         6,
         24,
         {{9, 0, 32, 2}, {10, 0, 32, 1}, {12, 0, 8, 3}}},
    };
    SetEffectsRandomForTests(CountingRand);
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Reset();
        g_bHighDetail = c.m_bHighDetail;
        c.m_Emit();
        EXPECT_EQ(Sprites().size(), c.m_nParticles);
        EXPECT_EQ(g_nDraws, c.m_nDraws);
        EXPECT_EQ(Runs(), c.m_Runs);
        for (const CSpriteParticle& p : Sprites())
            EXPECT_EQ(p.m_bAnimate, 0) << "a preset shows one step the whole time";
    }

    // Without high detail the colour tints nothing; a fountain's glow takes the colour of its large sparks.
    Reset();
    g_bHighDetail = 0;
    Fx().EmitBurst(100, 100, kTint, 4);
    for (const CSpriteParticle& p : Sprites())
        EXPECT_EQ(p.m_Colour & 0xFFFFFF, 0xFFFFFFu);
    Reset();
    Fx().EmitFountain(100, 100, 32);
    EXPECT_EQ(Sprites()[0].m_Colour, Sprites()[1].m_Colour);
    EXPECT_EQ(Sprites()[0].m_Colour >> 24, 0xFFu);
}

TEST_F(Effects, TheGeneratorsEndsGiveThePresetsTheirRangeEnds)
{
    struct
    {
        int m_iValue;
        float m_fSpeed, m_fDistance, m_fLifetime; // a burst's spark
        D3DCOLOR m_Colour;                        // a fountain's colours
        float m_fLargeScale, m_fSmallScale, m_fFountainLifetime;
    } const kEnds[] = {
        {0, 30, 0, 0.8f, 0xFF000000, 1.0f, 0.6f, 1.4f},
        {32767, 130, 20, 1.2f, 0xFFFFFFFF, 2.4f, 2.0f, 2.0f},
    };
    SetEffectsRandomForTests(ScriptedRand);
    g_bHighDetail = 0;
    for (const auto& e : kEnds)
    {
        SCOPED_TRACE(e.m_iValue);
        g_iScripted = e.m_iValue;
        Reset();
        Fx().EmitBurst(100, 200, 0xFFFFFFFF, 32);
        const CSpriteParticle& spark = Sprites()[1];
        EXPECT_NEAR(std::hypot(spark.m_fVelX, spark.m_fVelY), e.m_fSpeed, 1e-3);
        EXPECT_NEAR(std::hypot(spark.m_fX - 100, spark.m_fY - 200), e.m_fDistance, 1e-3);
        EXPECT_NEAR(spark.m_fLifetime, e.m_fLifetime, 1e-5);
        // The angle's ends both point along (sin 0, cos 0): straight down.
        EXPECT_NEAR(spark.m_fVelX, 0, 0.05);

        Reset();
        Fx().EmitFountain(100, 200, 32);
        EXPECT_EQ(Sprites()[0].m_Colour, e.m_Colour);
        EXPECT_EQ(Sprites()[30].m_Colour, e.m_Colour);
        EXPECT_EQ(Sprites()[31].m_Colour, e.m_Colour);
        EXPECT_NEAR(Sprites()[1].m_fScale, e.m_fLargeScale, 1e-5);
        EXPECT_NEAR(Sprites()[31].m_fScale, e.m_fSmallScale, 1e-5);
        EXPECT_NEAR(Sprites()[1].m_fLifetime, e.m_fFountainLifetime, 1e-5);
        EXPECT_EQ(Sprites()[1].m_fAccY, 150);
    }
    g_iScripted = 0;
    Reset();
    Fx().EmitFountain(100, 200, 32);
    EXPECT_NEAR(Sprites()[1].m_fVelY, 30 - 50, 1e-4) << "thrown at the vertical speed less 50";
}

TEST_F(Effects, ASeededFountainMakesTheSameSparksEveryTime)
{
    // Worked out from the runtime's generator by hand, draw by draw in the fixed order.
    crt::srand(2024);
    Fx().EmitFountain(400, 300, 32);
    ASSERT_EQ(Sprites().size(), 51u);
    EXPECT_EQ(Sprites()[0].m_Colour, 0xFF332313u);
    EXPECT_EQ(Sprites()[1].m_Colour, 0xFF332313u);
    EXPECT_EQ(Sprites()[31].m_Colour, 0xFF6760E6u);
    struct
    {
        int m_iSpark;
        float m_fX, m_fY, m_fVelX, m_fVelY, m_fScale, m_fLifetime;
    } const kGolden[] = {
        {0, 399.911591f, 296.341888f, -1.146683f, -99.971977f, 1.059945f, 1.746940f},
        {29, 393.581146f, 306.608795f, -30.986721f, -2.633934f, 1.025080f, 1.984216f},
        {30, 412.263458f, 313.810089f, 52.198589f, -26.490793f, 1.963683f, 1.526749f},
        {49, 399.971619f, 296.477051f, -0.993443f, -173.288025f, 1.765905f, 1.915806f},
    };
    for (const auto& g : kGolden)
    {
        SCOPED_TRACE(g.m_iSpark);
        const CSpriteParticle& p = Sprites()[1 + g.m_iSpark];
        EXPECT_NEAR(p.m_fX, g.m_fX, 1e-3);
        EXPECT_NEAR(p.m_fY, g.m_fY, 1e-3);
        EXPECT_NEAR(p.m_fVelX, g.m_fVelX, 1e-3);
        EXPECT_NEAR(p.m_fVelY, g.m_fVelY, 1e-3);
        EXPECT_NEAR(p.m_fScale, g.m_fScale, 1e-5);
        EXPECT_NEAR(p.m_fLifetime, g.m_fLifetime, 1e-5);
    }
}

// ---------------------------------------------------------------------------------------------
// Update

TEST_F(Effects, TheAlphaOfAFrameComesFromTheFadesAtTheAgeBeforeItAdvances)
{
    struct
    {
        float m_fFadeIn, m_fFadeOut, m_fLifetime, m_fAge;
        BYTE m_byAlpha; // of the given colour
        int m_iExpected;
    } const kCases[] = {
        {0, 0, 2, 0, 0xFF, 255},        {0, 0, 2, 1.5f, 0x80, 128},     {0.5f, 0, 2, 0, 0xFF, 0},
        {0.5f, 0, 2, 0.25f, 0xFF, 127}, {0, 0.5f, 2, 1.75f, 0xFF, 127}, {0, 1, 1, 0.001f, 0xFF, 254},
        {1, 1, 1, 0.5f, 0xFF, 63},      {0, 0.5f, 2, 1.0f, 0xFF, 255},  {0.5f, 0, 2, 0.2f, 0x80, 51},
        {0, 0.25f, 1, 0.9f, 0x40, 25},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "fade-in " << c.m_fFadeIn << ", fade-out " << c.m_fFadeOut << ", lifetime "
                                        << c.m_fLifetime << ", age " << c.m_fAge);
        Reset();
        const D3DCOLOR colour = (static_cast<D3DCOLOR>(c.m_byAlpha) << 24) | 0x123456;
        AddSprite(c.m_fLifetime, c.m_fFadeOut, c.m_fFadeIn, colour);
        AddText({1, 2}, c.m_fLifetime, c.m_fFadeOut, c.m_fFadeIn, colour);
        Sprites()[0].m_fAge = Texts()[0].m_fAge = c.m_fAge;
        Fx().Update(0.01f);
        ASSERT_EQ(Sprites().size(), 1u);
        ASSERT_EQ(Texts().size(), 1u);
        EXPECT_EQ(static_cast<int>(Sprites()[0].m_Sprite.m_Colour >> 24), c.m_iExpected);
        EXPECT_EQ(Sprites()[0].m_Sprite.m_Colour & 0xFFFFFF, 0x123456u);
        EXPECT_EQ(Sprites()[0].m_Colour, colour) << "the particle keeps its colour; the sprite shows the fade";
        EXPECT_EQ(static_cast<int>(Texts()[0].m_Colour >> 24), c.m_iExpected);
        EXPECT_EQ(Texts()[0].m_Colour & 0xFFFFFF, 0x123456u);
        EXPECT_FLOAT_EQ(Sprites()[0].m_fAge, c.m_fAge + 0.01f);
    }
}

TEST_F(Effects, AParticleWithAFadeInIsClearAfterItsFirstUpdateAndNoneIsDrawnAtItsLastAge)
{
    AddSprite(0.5f, 0, 0.2f);
    EXPECT_EQ(Sprites()[0].m_Sprite.m_Colour >> 24, 0u) << "before its first update too";
    Fx().Update(0.25f);
    EXPECT_EQ(Sprites()[0].m_Sprite.m_Colour >> 24, 0u);
    Fx().Update(0.25f);
    EXPECT_TRUE(Sprites().empty()) << "the update that reaches the lifetime removes it";
}

TEST_F(Effects, UpdateMovesSemiImplicitlyAndRemovesTheFinishedKeepingTheOrder)
{
    // A zero acceleration is none at all; a particle made by its constructor falls at 1000.
    EXPECT_EQ(CSpriteParticle().m_fAccY, 1000);
    EXPECT_EQ(CTextParticle().m_fAccY, 1000);
    Fx().AddSpriteParticle(1, 0, 0, D3DXVECTOR2(5, 6), D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0), 2, 1, 0, 0, 0, 0, 0,
                           0xFFFFFFFF, LayerBoard);
    Fx().AddSpriteParticle(1, 0, 0, D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 1000), D3DXVECTOR2(0, 0), 2, 1, 0.5f, 0.25f, 2, 0,
                           0, 0xFFFFFFFF, LayerBoard);
    Fx().AddTextParticle(nullptr, 0, 0, D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 1000), D3DXVECTOR2(0, 0), 2, 1, 0, 0, 0, 0, 0,
                         0xFFFFFFFF, LayerBoard);
    Fx().Update(0.1f);
    EXPECT_EQ(Sprites()[0].m_fX, 5);
    EXPECT_EQ(Sprites()[0].m_fY, 6);
    EXPECT_EQ(Sprites()[0].m_fVelY, 0);
    // The velocity first, the position with the new velocity.
    EXPECT_FLOAT_EQ(Sprites()[1].m_fVelY, 100);
    EXPECT_FLOAT_EQ(Sprites()[1].m_fY, 10);
    EXPECT_FLOAT_EQ(Sprites()[1].m_fScale, 1.05f);
    EXPECT_FLOAT_EQ(Sprites()[1].m_fRotation, 0.45f);
    EXPECT_FLOAT_EQ(Texts()[0].m_fVelY, 100);
    EXPECT_FLOAT_EQ(Texts()[0].m_fY, 10);

    // Removal at age >= lifetime, the others keeping their order.
    Reset();
    const float kLifetimes[] = {1, 0.5f, 2, 0.5f, 1.5f};
    for (int i = 0; i < 5; ++i)
    {
        AddSprite(kLifetimes[i], 0, 0, 0xFFFFFFFF, LayerBoard, static_cast<float>(i));
        AddText({WORD(i)}, kLifetimes[i]);
    }
    auto order = []
    {
        std::vector<int> sprites, texts;
        for (const CSpriteParticle& p : Sprites())
            sprites.push_back(static_cast<int>(p.m_fX));
        for (const CTextParticle& p : Texts())
            texts.push_back(p.m_Glyphs[0]);
        EXPECT_EQ(sprites, texts);
        return sprites;
    };
    Fx().Update(0.5f);
    EXPECT_EQ(order(), (std::vector<int>{0, 2, 4}));
    Fx().Update(0.5f);
    EXPECT_EQ(order(), (std::vector<int>{2, 4}));
    Fx().Update(0.5f);
    EXPECT_EQ(order(), (std::vector<int>{2}));
    Fx().Update(0.5f);
    EXPECT_TRUE(order().empty());
}

TEST_F(Effects, ATextKeepsItsFirstFiftyGlyphsAndANegativeCountIsNone)
{
    std::vector<WORD> glyphs(60);
    for (int i = 0; i < 60; ++i)
        glyphs[i] = static_cast<WORD>(100 + i);
    AddText(glyphs, 1, 0, 0, 0xFFFFFFFF, 3);
    ASSERT_EQ(Texts()[0].m_iGlyphCount, 50);
    EXPECT_EQ(std::vector<WORD>(Texts()[0].m_Glyphs, Texts()[0].m_Glyphs + 50),
              std::vector<WORD>(glyphs.begin(), glyphs.begin() + 50));
    EXPECT_EQ(Texts()[0].m_iFont, 3);
    Fx().AddTextParticle(glyphs.data(), -4, 0, D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0), 1, 1, 0, 0, 0,
                         0, 0, 0xFFFFFFFF, LayerBoard);
    EXPECT_EQ(Texts()[1].m_iGlyphCount, 0);
}

TEST_F(Effects, AnAnimatedParticleEndsWithItsAnimationAndAStillOneLivesItsLifetime)
{
    StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(QM_GAME_FOLDER).c_str());
    ASSERT_EQ(Fx().LoadSprites(56), 0);
    // Animation 2 of the kit's set: two steps of 0.1 s that do not loop.
    AddSprite(5, 0, 0, 0xFFFFFFFF, LayerBoard, 0, 2, 1);
    AddSprite(5, 0, 0, 0xFFFFFFFF, LayerBoard, 1, 2, 0);
    Fx().Update(0.1f);
    ASSERT_EQ(Sprites().size(), 2u);
    EXPECT_EQ(Sprites()[0].m_Sprite.m_iStep, 1);
    EXPECT_EQ(Sprites()[1].m_Sprite.m_iStep, 0) << "a still particle keeps its step";
    Fx().Update(0.1f);
    ASSERT_EQ(Sprites().size(), 1u) << "the animation passed its last step";
    EXPECT_EQ(Sprites()[0].m_fX, 1);
    for (int i = 0; i < 47; ++i)
        Fx().Update(0.1f);
    EXPECT_EQ(Sprites().size(), 1u);
    Fx().Update(0.11f);
    EXPECT_TRUE(Sprites().empty());
    Fx().m_Sprites.Free();
    g_szExeFolder[0] = 0;
}

TEST_F(Effects, ParticlesPastTheBoundAreDroppedAfterTheirDrawsAndClearFreesTheLists)
{
    for (size_t i = 0; i < kMaxSpriteParticles; ++i)
        AddSprite(1);
    for (size_t i = 0; i < kMaxTextParticles; ++i)
        AddText({1}, 1);
    SetEffectsRandomForTests(CountingRand);
    g_bHighDetail = 0;
    Fx().EmitBurst(10, 10, 0xFFFFFFFF, 32);
    AddText({2}, 1);
    EXPECT_EQ(Sprites().size(), kMaxSpriteParticles);
    EXPECT_EQ(Texts().size(), kMaxTextParticles);
    EXPECT_EQ(g_nDraws, 80) << "the sequence never depends on the bound";
    EXPECT_EQ(Sprites().back().m_Sprite.m_iAnim, 1);
    EXPECT_EQ(Texts().back().m_Glyphs[0], 1);

    CTrail& trail = Fx().m_Trails[Fx().AllocTrail(0, 15, 4.5f)];
    Fx().Clear();
    EXPECT_TRUE(Sprites().empty());
    EXPECT_EQ(Sprites().capacity(), 0u);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(Texts().capacity(), 0u);
    EXPECT_EQ(trail.m_bActive, 1) << "the trails go on";
}

// ---------------------------------------------------------------------------------------------
// Light trails

TEST_F(Effects, TrailsAreTakenInIndexOrderAndTheThirtyFirstIsRefused)
{
    for (int i = 0; i < kTrailCount; ++i)
        EXPECT_EQ(Fx().AllocTrail(i % 16, 15, 4.5f), i);
    EXPECT_EQ(Fx().AllocTrail(0, 15, 4.5f), -1);
    const CTrail& trail = Fx().m_Trails[7];
    EXPECT_EQ(trail.m_fStyle, 7);
    EXPECT_EQ(trail.m_fEmitRate, 15);
    EXPECT_EQ(trail.m_fFadeRate, 4.5f);
    EXPECT_EQ(trail.m_fEmitTimer, 0);
    for (float fAlpha : trail.m_fAlpha)
        EXPECT_EQ(fAlpha, -0.01f) << "never set";
    // A refused trail and any index outside the pool are ignored.
    const std::vector<CTrail> before(Fx().m_Trails, Fx().m_Trails + kTrailCount);
    for (int iIndex : {-1, 30, 1000, -100})
        Fx().AddTrailPoint(iIndex, 5, 5, 8);
    for (int i = 0; i < kTrailCount; ++i)
        EXPECT_EQ(Fx().m_Trails[i].m_fAlpha[0], before[i].m_fAlpha[0]);
    // One freed is the next taken.
    Fx().m_Trails[4].Clear();
    EXPECT_EQ(Fx().AllocTrail(0, 15, 4.5f), 4);
}

TEST_F(Effects, AFedTrailRecordsAPointAtItsEmitRateAndFreesItselfOneUpdateAfterItsHeadFades)
{
    const int i = Fx().AllocTrail(1, 15, 4.5f);
    CTrail& trail = Fx().m_Trails[i];
    Fx().AddTrailPoint(i, 100, 50, 8);
    // The first feed: the head, a recorded point at the same place, and the point it replaced.
    EXPECT_EQ(std::vector<float>(trail.m_fAlpha, trail.m_fAlpha + 4), (std::vector<float>{1, 1, 0, -0.01f}));
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(trail.m_Points[k][0], 100);
        EXPECT_EQ(trail.m_Points[k][1], 50);
    }
    EXPECT_EQ(trail.m_fHalfWidth, 8);

    // At 0.04 s a frame the countdown of 15 a second records a point every second frame; the head
    // always follows.
    std::vector<int> recorded;
    for (int frame = 1; frame <= 8; ++frame)
    {
        Fx().UpdateTrails(0.04f, 0);
        const float fPrevious = trail.m_Points[1][0];
        Fx().AddTrailPoint(i, 100 + 10.0f * static_cast<float>(frame), 50, 8);
        EXPECT_EQ(trail.m_Points[0][0], 100 + 10.0f * static_cast<float>(frame));
        EXPECT_EQ(trail.m_fAlpha[0], 1);
        if (trail.m_Points[1][0] != fPrevious)
            recorded.push_back(frame);
    }
    EXPECT_EQ(recorded, (std::vector<int>{2, 4, 6, 8}));

    // Unfed it fades at 4.5 a second; the update after the head reaches 0 frees it.
    int nUpdates = 0;
    while (trail.m_fAlpha[0] > 0 && nUpdates < 100)
    {
        Fx().UpdateTrails(0.04f, 0);
        ++nUpdates;
    }
    EXPECT_EQ(nUpdates, 6) << "1 / 4.5 s in frames of 0.04 s";
    EXPECT_EQ(trail.m_bActive, 1);
    Fx().UpdateTrails(0.04f, 0);
    EXPECT_EQ(trail.m_bActive, 0);
    EXPECT_EQ(Fx().AllocTrail(0, 15, 4.5f), i);
}

TEST_F(Effects, AStrikesTrailTakenAfterTheTrailsAgedSurvivesToItsFirstPoint)
{
    // The frame's order: flyers (which feed), then the trails' ageing, then new strikes take trails.
    const int i = Fx().AllocTrail(0, 15, 4.5f);
    Fx().AddTrailPoint(i, 10, 10, 6);
    Fx().UpdateTrails(0.04f, 0);
    const int iStrike = Fx().AllocTrail(0, 15, 4.5f);
    // The next frame: the flyers feed first, then the trails age.
    Fx().AddTrailPoint(i, 20, 10, 6);
    Fx().AddTrailPoint(iStrike, 30, 30, 6);
    Fx().UpdateTrails(0.04f, 0);
    EXPECT_EQ(Fx().m_Trails[iStrike].m_bActive, 1);
    EXPECT_GT(Fx().m_Trails[iStrike].m_fAlpha[0], 0);
    // Aged before its first point, a trail would have nothing lit and be freed at once.
    const int iEarly = Fx().AllocTrail(0, 15, 4.5f);
    Fx().UpdateTrails(0.04f, 0);
    EXPECT_EQ(Fx().m_Trails[iEarly].m_bActive, 0);
}

// A trail laid by hand: points and opacities from the head.
CTrail MakeTrail(const std::vector<std::pair<float, float>>& points, const std::vector<float>& alphas, float fStyle,
                 float fHalfWidth)
{
    CTrail trail;
    trail.Clear();
    trail.m_bActive = 1;
    trail.m_fStyle = fStyle;
    trail.m_fHalfWidth = fHalfWidth;
    std::fill(trail.m_fAlpha, trail.m_fAlpha + kTrailPoints, -0.01f);
    for (size_t k = 0; k < points.size(); ++k)
    {
        trail.m_Points[k][0] = points[k].first;
        trail.m_Points[k][1] = points[k].second;
    }
    for (size_t k = 0; k < alphas.size(); ++k)
        trail.m_fAlpha[k] = alphas[k];
    return trail;
}

TEST_F(Effects, ARibbonIsTwoTrianglesASegmentAcrossItsColumnWithItsOpacitiesAtItsEnds)
{
    // A straight trail moving right: the head at x 100, older points to the left.
    const CTrail trail =
        MakeTrail({{100, 50}, {90, 50}, {80, 50}, {70, 50}, {60, 50}}, {1, 0.75f, 0.5f, 0.25f, 0}, 3, 6);
    SScreenVertex v[kTrailMaxVertices];
    ASSERT_EQ(BuildTrailVertices(trail, v), 4) << "the leading points above 0, one segment each";
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const float px = 100 - 10.0f * static_cast<float>(i), qx = px - 10;
        const D3DCOLOR head = static_cast<D3DCOLOR>(trail.m_fAlpha[i] * 255) << 24 | 0xFFFFFF;
        const D3DCOLOR tail = static_cast<D3DCOLOR>(trail.m_fAlpha[i + 1] * 255) << 24 | 0xFFFFFF;
        // A, B, C and B, C, D: A and C on one side, B and D on the other, w from the line.
        const SScreenVertex a = {px, 44, 0, 1, head, 3.0f / 16, 0.001f}, b = {px, 56, 0, 1, head, 4.0f / 16, 0.001f};
        const SScreenVertex c = {qx, 44, 0, 1, tail, 3.0f / 16, 0.249f}, d = {qx, 56, 0, 1, tail, 4.0f / 16, 0.249f};
        const SScreenVertex expected[6] = {a, b, c, b, c, d};
        for (int k = 0; k < 6; ++k)
        {
            const SScreenVertex& got = v[6 * i + k];
            EXPECT_FLOAT_EQ(got.x, expected[k].x) << k;
            EXPECT_FLOAT_EQ(got.y, expected[k].y) << k;
            EXPECT_EQ(got.z, 0);
            EXPECT_EQ(got.rhw, 1);
            EXPECT_EQ(got.colour, expected[k].colour) << k;
            EXPECT_FLOAT_EQ(got.u, expected[k].u) << k;
            EXPECT_FLOAT_EQ(got.v, expected[k].v) << k;
        }
    }
    EXPECT_EQ(v[6 * 1].colour >> 24, 191u) << "0.75 truncates to 191";

    // Style 15 takes the rightmost sixteenth.
    const CTrail right = MakeTrail({{0, 0}, {10, 0}}, {1, 0}, 15, 4);
    ASSERT_EQ(BuildTrailVertices(right, v), 1);
    EXPECT_FLOAT_EQ(v[0].u, 15.0f / 16);
    EXPECT_FLOAT_EQ(v[1].u, 1.0f);

    // Fed once: two segments of zero length that cover nothing.
    const CTrail once = MakeTrail({{30, 40}, {30, 40}, {30, 40}}, {1, 1, 0}, 0, 8);
    ASSERT_EQ(BuildTrailVertices(once, v), 2);
    for (int k = 0; k < 12; ++k)
    {
        EXPECT_EQ(v[k].x, 30);
        EXPECT_EQ(v[k].y, 40);
    }

    // Every point lit: no more than 13 segments.
    std::vector<std::pair<float, float>> points;
    for (int k = 0; k < kTrailPoints; ++k)
        points.push_back({static_cast<float>(k), 0});
    EXPECT_EQ(BuildTrailVertices(MakeTrail(points, std::vector<float>(kTrailPoints, 0.5f), 0, 2), v), 13);

    // Off a bend: a segment meets the next on the next one's normal, but the last two end square.
    const CTrail bent = MakeTrail({{0, 0}, {10, 0}, {10, 10}, {10, 20}}, {1, 1, 1, 0}, 0, 2);
    ASSERT_EQ(BuildTrailVertices(bent, v), 3);
    // Segment 0 ends at (10, 0) on the normal of the next segment, which runs along +y.
    EXPECT_FLOAT_EQ(v[2].x, 10 - 2);
    EXPECT_FLOAT_EQ(v[2].y, 0);
    EXPECT_FLOAT_EQ(v[5].x, 10 + 2);
    // Segments 1 and 2 run along +y and end square: their far corners beside their own line.
    EXPECT_FLOAT_EQ(v[6 + 2].x, 8);
    EXPECT_FLOAT_EQ(v[6 + 2].y, 10);
    EXPECT_FLOAT_EQ(v[12 + 2].x, 8);
    EXPECT_FLOAT_EQ(v[12 + 2].y, 20);

    // A faded head draws nothing.
    EXPECT_EQ(BuildTrailVertices(MakeTrail({{0, 0}, {5, 5}}, {0, 0.5f}, 0, 2), v), 0);
}

// ---------------------------------------------------------------------------------------------
// Drawing on the recording device

class EffectsOnDevice : public Effects
{
protected:
    void SetUp() override
    {
        Effects::SetUp();
        StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(QM_GAME_FOLDER).c_str());
        D3DXCreateSprite(m_Recorder.GetDevice(), &g_pSprite);
        ASSERT_EQ(Fx().OnCreateDevice(m_Recorder.GetDevice()), S_OK);
        ASSERT_EQ(Fx().LoadSprites(56), 0);
        g_Fonts[0].OnCreateDevice(m_Recorder.GetDevice());
        ASSERT_EQ(g_Fonts[0].Load(59, 58, nullptr), 0);
    }
    void TearDown() override
    {
        g_Fonts[0].OnDestroyDevice();
        Fx().OnDestroyDevice();
        g_pSprite->Release();
        g_pSprite = nullptr;
        g_szExeFolder[0] = 0;
        Effects::TearDown();
    }
    // Runs the drawing inside the batch and returns what was drawn.
    template <typename F> std::vector<SDrawRecord> Record(F draw)
    {
        m_Recorder.ClearDraws();
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        draw();
        g_pSprite->End();
        return m_Recorder.GetDraws();
    }
    DWORD DestBlend()
    {
        DWORD dwValue = 0;
        m_Recorder.GetDevice()->GetRenderState(D3DRS_DESTBLEND, &dwValue);
        return dwValue;
    }
    static D3DXMATRIX Affine(float fScale, float fRotation, float x, float y)
    {
        D3DXMATRIX m;
        const D3DXVECTOR2 t(x, y);
        D3DXMatrixAffineTransformation2D(&m, fScale, nullptr, fRotation, &t);
        return m;
    }
    static D3DXMATRIX BatchTransform()
    {
        D3DXMATRIX m;
        g_pSprite->GetTransform(&m);
        return m;
    }
    // A sprite of the set drawn straight, to tell the batch's flushes apart.
    void Marker()
    {
        CSprite marker(1, 700, 500);
        marker.Draw(Fx().m_Sprites);
    }

    CRecordingDevice m_Recorder;
};

TEST_F(EffectsOnDevice, ASpritePassDrawsItsLayersUnderEachParticlesTransformAndBracketsOnlyAnAdditivePassThatDraws)
{
    const D3DXMATRIX skew = Affine(3, 1, 9, 9);
    // An empty list draws nothing and changes nothing, not even the transform.
    std::vector<SDrawRecord> draws = Record(
        [&]
        {
            g_pSprite->SetTransform(&skew);
            Fx().RenderSprites(0xFF, true);
            EXPECT_EQ(BatchTransform(), skew);
            EXPECT_EQ(DestBlend(), static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
        });
    EXPECT_TRUE(draws.empty());

    Fx().AddSpriteParticle(4, 0, 0, D3DXVECTOR2(200, 150), D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0), 2, 1.5f, 0, 0.5f, 0, 0,
                           0, 0x80FF8040, LayerBoard | LayerTopAdditive);
    Fx().AddSpriteParticle(7, 0, 1, D3DXVECTOR2(300, 100), D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0), 2, 2, 0, 0, 0, 0, 0,
                           0xFFFFFFFF, LayerScreen);
    Fx().Update(0);

    // The board's two passes both draw the particle of layers 1 | 32, the second additively after a flush.
    draws = Record(
        [&]
        {
            Marker();
            Fx().RenderSprites(LayerBoard, false);
            EXPECT_EQ(BatchTransform(), g_mIdentity);
            Fx().RenderSprites(LayerTopAdditive, true);
            EXPECT_EQ(BatchTransform(), g_mIdentity);
            EXPECT_EQ(DestBlend(), static_cast<DWORD>(D3DBLEND_INVSRCALPHA)) << "the blend is back";
            Marker();
        });
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].m_dwDestBlend, static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(draws[1].m_dwDestBlend, static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(draws[1].m_iFlush, draws[0].m_iFlush) << "a normal pass flushes nothing";
    EXPECT_EQ(draws[2].m_dwDestBlend, static_cast<DWORD>(D3DBLEND_ONE));
    EXPECT_EQ(draws[3].m_dwDestBlend, static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
    for (int k : {1, 2})
    {
        EXPECT_EQ(draws[k].m_mSprite, Affine(1.5f, 0.5f, 200, 150));
        EXPECT_EQ(draws[k].m_Colour, 0x80FF8040u) << "the sprite's faded colour";
        EXPECT_EQ(draws[k].m_pTexture, Fx().m_Sprites.GetTextures().GetTexture(0));
    }
    // Drawn around the particle's position as the frame's pieces lie around the origin: the glow's
    // centre lands on (200, 150).
    const std::vector<SRecordedVertex>& corners = draws[1].m_Vertices;
    EXPECT_FLOAT_EQ((corners[0].x + corners[2].x) / 2, 200);
    EXPECT_FLOAT_EQ((corners[0].y + corners[2].y) / 2, 150);

    // A pass whose mask matches nothing changes no blend and flushes nothing; it only resets the
    // transform.
    draws = Record(
        [&]
        {
            Marker();
            g_pSprite->SetTransform(&skew);
            Fx().RenderSprites(LayerScreenAdditive, true);
            EXPECT_EQ(BatchTransform(), g_mIdentity);
            Marker();
        });
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].m_iFlush, draws[1].m_iFlush);
}

TEST_F(EffectsOnDevice, ATextPassDrawsEachTextCentredOnItsPositionUnderItsTransform)
{
    const std::vector<WORD> glyphs = {10, 11, 12, 13};
    Fx().AddTextParticle(glyphs.data(), 4, 0, D3DXVECTOR2(320, 240), D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0), 2, 0.8f, 0,
                         0.25f, 0, 0, 0, 0xFFF6FF00, LayerBoard);
    Fx().AddTextParticle(glyphs.data(), 4, 7, D3DXVECTOR2(100, 100), D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0), 2, 1, 0, 0,
                         0, 0, 0, 0xFFFFFFFF, LayerBoard);
    const std::vector<SDrawRecord> drawn = Record([&] { Fx().RenderTexts(LayerBoard, false); });
    const std::vector<SDrawRecord> expected = Record(
        [&]
        {
            const D3DXMATRIX m = Affine(0.8f, 0.25f, 320, 240);
            g_pSprite->SetTransform(&m);
            g_Fonts[0].DrawGlyphs(0, 0, glyphs.data(), 4, 0xFFF6FF00, FontCentre | FontHalfBaseline, nullptr);
            g_pSprite->SetTransform(&g_mIdentity);
        });
    ASSERT_EQ(expected.size(), 4u);
    ASSERT_EQ(drawn.size(), expected.size()) << "a font outside the four draws nothing";
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        EXPECT_EQ(drawn[i].m_SourceRect.left, expected[i].m_SourceRect.left);
        EXPECT_EQ(drawn[i].m_vPosition.x, expected[i].m_vPosition.x);
        EXPECT_EQ(drawn[i].m_vPosition.y, expected[i].m_vPosition.y);
        EXPECT_EQ(drawn[i].m_mSprite, expected[i].m_mSprite);
        EXPECT_EQ(drawn[i].m_Colour, 0xFFF6FF00u);
    }
    // Centred: the line's middle lies on the particle's x.
    const float fLeft = drawn.front().m_Vertices[0].x, fRight = drawn.back().m_Vertices[1].x;
    EXPECT_NEAR((fLeft + fRight) / 2, 320, 4);
}

TEST_F(EffectsOnDevice, TrailsAreDrawnAdditivelyOneCallEachFromTheRibbonTexture)
{
    const int a = Fx().AllocTrail(0, 15, 4.5f), b = Fx().AllocTrail(1, 15, 4.5f), c = Fx().AllocTrail(1, 15, 4.5f);
    for (int k = 0; k < 5; ++k)
    {
        Fx().AddTrailPoint(a, 100 + 20.0f * static_cast<float>(k), 100, 8);
        Fx().AddTrailPoint(b, 100, 200 + 20.0f * static_cast<float>(k), 6);
        Fx().UpdateTrails(0.07f, 0);
    }
    // Trail c is in use but never fed: nothing of it is lit, so it draws nothing.
    (void)c;
    SScreenVertex va[kTrailMaxVertices], vb[kTrailMaxVertices];
    const int na = BuildTrailVertices(Fx().m_Trails[a], va), nb = BuildTrailVertices(Fx().m_Trails[b], vb);
    ASSERT_GT(na, 2);
    ASSERT_GT(nb, 2);
    const std::vector<SDrawRecord> draws = Record(
        [&]
        {
            Marker();
            Fx().RenderTrails();
            EXPECT_EQ(DestBlend(), static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
        });
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].m_eKind, DRAW_SPRITE);
    EXPECT_EQ(draws[0].m_dwDestBlend, static_cast<DWORD>(D3DBLEND_INVSRCALPHA)) << "flushed before the blend";
    const SScreenVertex* pExpected[2] = {va, vb};
    const int nExpected[2] = {na, nb};
    for (int t = 0; t < 2; ++t)
    {
        SCOPED_TRACE(t);
        const SDrawRecord& r = draws[1 + t];
        EXPECT_EQ(r.m_eKind, DRAW_PRIMITIVE);
        EXPECT_EQ(r.m_ePrimitive, D3DPT_TRIANGLELIST);
        EXPECT_EQ(r.m_uPrimitiveCount, static_cast<UINT>(2 * nExpected[t]));
        EXPECT_EQ(r.m_dwFVF, FVF_SCREENVERTEX);
        EXPECT_EQ(r.m_dwSrcBlend, static_cast<DWORD>(D3DBLEND_SRCALPHA));
        EXPECT_EQ(r.m_dwDestBlend, static_cast<DWORD>(D3DBLEND_ONE));
        EXPECT_EQ(r.m_pTexture, Fx().m_Sprites.GetTextures().GetTexture(0));
        ASSERT_EQ(r.m_Vertices.size(), static_cast<size_t>(6 * nExpected[t]));
        for (size_t k = 0; k < r.m_Vertices.size(); ++k)
        {
            EXPECT_EQ(r.m_Vertices[k].x, pExpected[t][k].x);
            EXPECT_EQ(r.m_Vertices[k].y, pExpected[t][k].y);
            EXPECT_EQ(r.m_Vertices[k].colour, pExpected[t][k].colour);
            EXPECT_EQ(r.m_Vertices[k].u, pExpected[t][k].u);
            EXPECT_EQ(r.m_Vertices[k].v, pExpected[t][k].v);
        }
    }
}

} // namespace
