// The hidden-object interlude's drawing on the recording device: the frame's order from the picture to
// the item in hand, the top bar as the slots and the hint stand, the decorations of the scenes by stage
// and group clocks, and the rule of the target cursor.
#include "interlude_fixture.h"
#include "media/bitmap_font.h"

#include <cmath>

namespace
{

constexpr float kPi = 3.14159265358979f;

class InterludeDrawing : public InterludeTest
{
protected:
    void SetUp() override
    {
        InterludeTest::SetUp();
        // The slots' texts in the game's own font.
        UseFolder(QM_GAME_FOLDER);
        g_Fonts[2].OnCreateDevice(m_Recorder.GetDevice());
        ASSERT_EQ(g_Fonts[2].Load(62, 63, nullptr), 0);
        g_ResourcePack.Close();
        UseFolder(m_Pack.Path());
    }
    void TearDown() override
    {
        g_Fonts[2].OnDestroyDevice();
        InterludeTest::TearDown();
    }
    // Which set a draw came from.
    static const char* Source(const SDrawRecord& draw)
    {
        if (draw.m_pTexture == g_Back.m_Sheet.GetTextures().GetTexture(0))
            return "scene";
        if (draw.m_pTexture == g_InterfaceManager.m_IngameSprites.GetTextures().GetTexture(0))
            return "ingame";
        if (draw.m_pTexture == g_InterfaceManager.m_Sprites.GetTextures().GetTexture(0))
            return "interface";
        if (draw.m_pTexture == g_EffectsManager.m_Sprites.GetTextures().GetTexture(0))
            return "effects";
        if (draw.m_pTexture == g_Fonts[2].GetTexture())
            return "font";
        return "?";
    }
    // The frame drawn at a time, as (set, animation, step) of every draw but the glyphs, which are
    // gathered apart.
    struct SDrawn
    {
        std::string m_Set;
        int m_iAnim, m_iStep;
        const SDrawRecord* m_pDraw;
    };
    std::vector<SDrawn> Draw(float time, std::vector<SDrawRecord>* pGlyphs = nullptr)
    {
        m_Recorder.ClearDraws();
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        g_Back.Render(time);
        g_pSprite->End();
        m_Frame = TakeSprites();
        std::vector<SDrawn> drawn;
        for (const SDrawRecord& draw : m_Frame)
        {
            const std::string set = Source(draw);
            if (set == "font")
            {
                if (pGlyphs)
                    pGlyphs->push_back(draw);
                continue;
            }
            const std::pair<int, int> at = PictureAt(draw.m_SourceRect);
            drawn.push_back({set, at.first, at.second, &draw});
        }
        return drawn;
    }
    static std::string Name(const SDrawn& d)
    {
        return d.m_Set + " " + std::to_string(d.m_iAnim) + "." + std::to_string(d.m_iStep);
    }
    static std::vector<std::string> Names(const std::vector<SDrawn>& drawn)
    {
        std::vector<std::string> names;
        for (const SDrawn& d : drawn)
            names.push_back(Name(d));
        return names;
    }
    static D3DXMATRIX Transform(float fScale, float fRotation, float x, float y)
    {
        D3DXMATRIX m;
        const D3DXVECTOR2 at(x, y);
        D3DXMatrixAffineTransformation2D(&m, fScale, nullptr, fRotation, &at);
        return m;
    }
    static bool IsAdditive(const SDrawn& d) { return d.m_pDraw->m_dwDestBlend == static_cast<DWORD>(D3DBLEND_ONE); }
    static std::pair<float, float> Position(const SDrawn& d)
    {
        return {d.m_pDraw->m_vPosition.x, d.m_pDraw->m_vPosition.y};
    }

    std::vector<SDrawRecord> m_Frame;
};

TEST_F(InterludeDrawing, DrawsThePictureTheObjectsTheBarTheFlightsTheHintTheParticlesAndTheItemInHand)
{
    ASSERT_EQ(Enter({
                  {PartFlags(0, 0), 100, 200, 40, 40},          // 0
                  {PartFlags(0, 1), 200, 300, 40, 40},          // 1: in flight
                  {TargetFlags(1), 300, 400, 40, 40},           // 2
                  {ObjectFlags(1, 3, 0, false, 2), 0, 0, 9, 9}, // 3: not shown
              }),
              0);
    g_Board.FreeFlyers();
    g_Back.m_iObjectState[1] = ObjectLeaving;
    g_Back.m_fObjectAlpha[1] = 0.25f;
    g_Back.m_uSlotMask[2] = kSlotComplete | kSlotUsed;
    g_Back.m_fSlotGlow[1] = 0.6f;
    g_Back.m_fSlotGlow[3] = 1.0f;
    g_Back.m_iSelectedSlot = 1;
    g_Back.m_iCelebration = 3;
    g_Back.m_fHudIntro = 0.5f;
    g_Back.m_fHintCharge = 10;
    g_Back.m_bPauseOpen = 1;
    g_Back.m_fHintTimer = 1.5f;
    g_Back.m_iHintSlot = 3;
    g_Back.m_iHintObject = 2;
    g_iMouseX = 400;
    g_iMouseY = 450;
    g_EffectsManager.Clear();
    for (BYTE layer : {LayerScreenAdditive, LayerBoard, LayerScreen})
        g_EffectsManager.AddSpriteParticle(layer == LayerScreen ? 1 : 2, 0, 0, D3DXVECTOR2(300, 200), D3DXVECTOR2(0, 0),
                                           D3DXVECTOR2(0, 0), 5, 1, 0, 0, 0, 0, 0, 0xFFFFFFFF, layer);

    std::vector<SDrawRecord> glyphs;
    const std::vector<SDrawn> drawn = Draw(0, &glyphs);
    const std::vector<std::string> expected = {
        "scene 0.0",                                                  // the picture
        "scene 2.0",     "scene 2.1",   "scene 2.2",                  // the objects shown
        "scene 10.4",    "scene 10.5",                                // the finale so far
        "ingame 2.4",    "ingame 2.2",  "ingame -1.-1", "ingame 2.0", // buttons, the charge cut, bar
        "ingame 2.5",    "ingame 2.5",                                // the complete slots' glows
        "scene 13.0",    "scene 13.1",  "ingame 2.6",                 // slot 0: its two missing parts
        "ingame 2.6",    "ingame 2.7",                                // slot 1, in hand
        "ingame 2.6",    "ingame 2.7",                                // slot 2, used
        "scene 14.3",    "ingame 2.6",  "ingame 2.7",                 // slot 3's whole item
        "scene 2.1",                                                  // the flying part on its way
        "interface 5.0", "ingame 3.0",                                // the hint's arrow and ring
        "effects 1.0",   "effects 2.0",                               // the particles of the screen's layers
        "scene 13.11",                                                // the item in hand
    };
    ASSERT_EQ(Names(drawn), expected);

    // The objects with their alphas, the flying one opaque again under its path's translation.
    EXPECT_EQ(drawn[2].m_pDraw->m_Colour, 0x3FFFFFFFu);
    EXPECT_EQ(drawn[3].m_pDraw->m_Colour, 0xFFFFFFFFu);
    const SDrawn& flight = drawn[22];
    EXPECT_EQ(flight.m_pDraw->m_Colour, 0xFFFFFFFFu);
    const float a = 0.25f, bow = 40 * std::sin(6.2831f * a);
    EXPECT_EQ(flight.m_pDraw->m_mSprite, Transform(1, 0, (258 - 220) * (1 - a) + bow, (48 - 320) * (1 - a) + bow));
    // The bar slides in from above: buttons at y (int)(6 - 80 H), the bar at (int)(-80 H).
    EXPECT_EQ(Position(drawn[6]), Pair(593, -34));
    EXPECT_EQ(Position(drawn[7]), Pair(150, -34));
    EXPECT_EQ(Position(drawn[9]), Pair(0, -40));
    // The charge fills the hint button from its bottom: half of it at half charge.
    const RECT charge = drawn[8].m_pDraw->m_SourceRect;
    const SSpriteRect r = PictureRect(2, 1);
    const int cut = r.m_nH / 2;
    EXPECT_EQ(charge.top, r.m_nY + cut);
    EXPECT_EQ(charge.bottom, r.m_nY + r.m_nH);
    EXPECT_EQ(Position(drawn[8]), Pair(150, static_cast<float>(static_cast<int>(cut + 6 - 40.0f))));
    // The glows added, turning about the slots at their glow.
    for (int i : {10, 11})
        EXPECT_TRUE(IsAdditive(drawn[static_cast<size_t>(i)])) << i;
    EXPECT_EQ(drawn[10].m_pDraw->m_mSprite, Transform(1.3f, 0, 353, 8));
    EXPECT_EQ(drawn[10].m_pDraw->m_Colour, AlphaColour(0.6f * 0.7f));
    EXPECT_EQ(drawn[11].m_pDraw->m_mSprite, Transform(1.3f, 0, 543, 8));
    EXPECT_EQ(drawn[11].m_pDraw->m_Colour, AlphaColour(0.7f));
    EXPECT_FALSE(IsAdditive(drawn[12]));
    // The items' pieces each at the slot's centre plus its offset.
    EXPECT_EQ(Position(drawn[12]), Pair(258 - 30, 8 - 8));
    EXPECT_EQ(Position(drawn[13]), Pair(258 - 18, 8 - 8));
    EXPECT_EQ(Position(drawn[14]), Pair(278, 43));
    EXPECT_EQ(Position(drawn[19]), Pair(543 - 20, 8 - 20));
    EXPECT_EQ(drawn[19].m_pDraw->m_Colour, 0xFFFFFFFFu) << "at its full glow";
    // The hint: the arrow below slot 3 pointing up, the ring round object 2, both at full alpha.
    EXPECT_EQ(drawn[23].m_pDraw->m_mSprite, Transform(1, -kPi / 2, 543, 80));
    EXPECT_EQ(drawn[24].m_pDraw->m_mSprite, Transform(0.9f + 0.05f * std::sin(6.0f), 0, 320, 420));
    EXPECT_EQ(drawn[24].m_pDraw->m_Colour, 0xFFFFFFFFu);
    EXPECT_FALSE(IsAdditive(drawn[25]));
    EXPECT_TRUE(IsAdditive(drawn[26]));
    // The item hangs at the cursor, untransformed.
    EXPECT_EQ(Position(drawn[27]), Pair(400 - 20, 450 - 20));
    EXPECT_EQ(drawn[27].m_pDraw->m_mSprite, Transform(1, 0, 0, 0));

    // The texts: the missing count beside slot 0, "Done!" centred over the used slot 2.
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(std::wstring(g_pStringTable->GetText(70)), L"2");
    float fMinX = 1e9f, fMaxX = -1e9f;
    int nCount = 0;
    for (const SDrawRecord& g : glyphs)
    {
        if (g.m_vPosition.x >= 274 && g.m_vPosition.x < 290)
            ++nCount;
        else
        {
            fMinX = std::min(fMinX, g.m_vPosition.x);
            fMaxX = std::max(fMaxX, g.m_vPosition.x);
        }
    }
    EXPECT_EQ(nCount, 1);
    EXPECT_LT(fMinX, 448);
    EXPECT_GT(fMaxX, 430);

    // Inside a window that blocks the input the item stays in the bar; with the charge full the hint
    // button shines, and in front of it all the flyers.
    g_InterfaceManager.inputBlocked = 1;
    g_Back.m_iSelectedSlot = -1;
    g_Back.m_fHudIntro = 0;
    g_Back.m_fHintCharge = 20;
    g_Back.m_fHintTimer = 0;
    g_Back.m_iCelebration = 0;
    g_Board.AddFlyer(FlyerFirework, 400, 300, kPi / 4, 1.0f, 0, 0, 0);
    const std::vector<SDrawn> later = Draw(0);
    const std::vector<std::string> tail = {"scene 14.3", "ingame 2.6",  "ingame 2.7",
                                           "scene 2.1",  "effects 1.0", "effects 2.0"};
    const std::vector<std::string> names = Names(later);
    const auto slot3 = std::find(names.begin(), names.end(), "scene 14.3");
    ASSERT_LE(slot3 + static_cast<long>(tail.size()), names.end());
    EXPECT_EQ(std::vector<std::string>(slot3, slot3 + static_cast<long>(tail.size())), tail);
    EXPECT_EQ(names.back(), "scene 9.0") << "the firework's emblem last";
    const auto shine = std::find_if(later.begin(), later.end(),
                                    [](const SDrawn& d) { return Name(d) == "ingame 2.2" && IsAdditive(d); });
    ASSERT_NE(shine, later.end());
    EXPECT_EQ(shine->m_pDraw->m_Colour, AlphaColour(0.25f));
    EXPECT_EQ(Position(*shine), Pair(150, 6));
    EXPECT_EQ(std::count(names.begin(), names.end(), "scene 13.11"), 1) << "slot 1 in the bar again";
}

TEST_F(InterludeDrawing, TheScenesDecorationsFollowTheStageAndTheGroupClocks)
{
    struct SDecoration
    {
        int m_iAnim, m_iStep;
        float m_fRotation, x, y;
        D3DCOLOR m_Colour;
        bool m_bAdditive;
    };
    const float t = 1.0f;
    const float dx = 10 + 6 * std::sin(0.6f * t), dy = 6 * std::sin(0.4f * t) - 10;
    const SDecoration kVine1 = {11, 0, -2.2f, 418, -130, 0xFFFFFFFF, false};
    const struct
    {
        int m_iSheet, m_iKind, m_iStage;
        float m_fClock1, m_fClock2, m_fClock4;
        std::vector<SDecoration> m_Drawn;
    } cases[] = {
        {24, -1, -1, 0, 0, 0, {{3, 1, 0, dx, dy, 0xFFFFFFFF, false}}},
        {24, -1, -1, 0, 0, 0.5f, {{3, 1, 0, dx, dy, 0xFFFFFFFF, false}, {12, 0, 0, 0, 0, 0xFFFFFFFF, true}}},
        {25, 0, 0, 0, 0, 0, {{11, 1, 0, dx, dy, 0xFFFFFFFF, false}}},
        {25, 0, 0, 0, 0, 0.5f, {{11, 1, 0, dx, dy, 0xFFFFFFFF, false}, {12, 0, 0, 0, 0, AlphaColour(0.5f), true}}},
        {25, 1, 1, 0, 0, 0, {{11, 1, 0, dx, dy, 0xFFFFFFFF, false}, {12, 0, 0, 0, 0, 0xFFFFFFFF, true}}},
        {29, 0, 0, 0, 0.5f, 0, {kVine1}},
        {29, 0, 0, 0.5f, 0, 0, {kVine1, {11, 0, -0.58f, 714, 281, AlphaColour(0.5f), false}}},
        {29,
         0,
         0,
         0.5f,
         0.25f,
         0,
         {kVine1,
          {11, 0, -0.58f, 714, 281, AlphaColour(0.5f), false},
          {11, 1, kPi, 295, 538, AlphaColour(0.25f), false}}},
        {29,
         2,
         2,
         0,
         0,
         0,
         {kVine1, {11, 0, -0.58f, 714, 281, 0xFFFFFFFF, false}, {11, 1, kPi, 295, 538, 0xFFFFFFFF, false}}},
        {28, -1, -1, 1, 1, 1, {}},
        {21, 1, 1, 1, 1, 1, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "sheet " << c.m_iSheet << ", stage " << c.m_iStage << ", clocks "
                                        << c.m_fClock1 << " " << c.m_fClock2 << " " << c.m_fClock4);
        g_Progress.interludeStage() = c.m_iStage;
        ASSERT_EQ(Enter({}, c.m_iKind, c.m_iSheet), 0);
        g_Back.m_fGroupClock[1] = c.m_fClock1;
        g_Back.m_fGroupClock[2] = c.m_fClock2;
        g_Back.m_fGroupClock[4] = c.m_fClock4;
        const std::vector<SDrawn> drawn = Draw(t);
        // Between the picture and the bar.
        ASSERT_GE(drawn.size(), c.m_Drawn.size() + 2);
        EXPECT_EQ(Name(drawn[0]), "scene " + std::to_string(c.m_iKind < 0 ? 0 : c.m_iKind) + ".0");
        EXPECT_EQ(drawn[c.m_Drawn.size() + 1].m_Set, "ingame");
        for (size_t i = 0; i < c.m_Drawn.size(); ++i)
        {
            const SDecoration& e = c.m_Drawn[i];
            const SDrawn& d = drawn[i + 1];
            EXPECT_EQ(Name(d), "scene " + std::to_string(e.m_iAnim) + "." + std::to_string(e.m_iStep)) << i;
            EXPECT_EQ(d.m_pDraw->m_Colour, e.m_Colour) << i;
            EXPECT_EQ(d.m_pDraw->m_mSprite, Transform(1, e.m_fRotation, e.x, e.y)) << i;
            EXPECT_EQ(IsAdditive(d), e.m_bAdditive) << i;
        }
    }
}

TEST_F(InterludeDrawing, TheTargetCursorShowsOnlyWithAnItemOverAnObjectItMayBeUsedOn)
{
    ASSERT_EQ(Enter({
                  {PartFlags(0, 0), 100, 100, 40, 40},                // 0
                  {TargetFlags(0), 200, 100, 40, 40},                 // 1
                  {TargetFlags(1), 300, 100, 40, 40},                 // 2: settled
                  {ObjectFlags(1, 1, 0, false, 2), 400, 100, 40, 40}, // 3: brought by a group
                  {ObjectFlags(3, 15, 0, true), 500, 100, 40, 40},    // 4: scenery
                  {TargetFlags(2), 600, 100, 40, 40},                 // 5: going
              }),
              0);
    g_Back.m_iObjectState[2] = ObjectSettled;
    g_Back.m_iObjectState[3] = ObjectAppearing;
    g_Back.m_fObjectAlpha[3] = 0.5f;
    g_Back.m_iObjectState[5] = ObjectLeaving;
    const struct
    {
        int m_iSelected, x;
        BYTE m_bOver;
    } cases[] = {
        {0, 120, 0}, {0, 220, 1}, {0, 320, 0},  {0, 420, 0}, {0, 520, 0},
        {0, 620, 1}, {0, 50, 0},  {-1, 220, 0}, {3, 220, 1},
    };
    for (const auto& c : cases)
    {
        g_Back.m_iSelectedSlot = c.m_iSelected;
        g_iMouseX = c.x;
        g_iMouseY = 120;
        g_Back.m_bOverTarget = 1 - c.m_bOver;
        Draw(0);
        EXPECT_EQ(g_Back.m_bOverTarget, c.m_bOver) << "slot " << c.m_iSelected << " at " << c.x;
    }
}

} // namespace
