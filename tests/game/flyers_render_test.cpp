// The flyers drawn on the recording device: each type's pictures from its own sprite set, their
// transforms and colours, the text glyph by glyph, and the blend only the emblem changes. The sets and
// the font are small ones of the tests' own, where every picture has its own place on its texture.
#include "render_fixture.h"

#include <cmath>

namespace
{

constexpr float kPi = 3.14159265358979f;
constexpr int kFont = 2;

class FlyerDrawing : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        Picture(false, GameTypeSwap, {"abcd", "cdab"});
        g_Board.FreeFlyers();
    }

    // The sprites the flyers draw in one batch.
    std::vector<SDrawRecord> Render(float time = 0)
    {
        return SpritesOf(Record([&] { g_Board.RenderFlyers(time); }));
    }
    static CFlyer& Add(int iType, float x = 0, float y = 0, float tx = 0, float ty = 0, int iKind = 0, int iValue = 0)
    {
        const int i = g_Board.AddFlyer(iType, x, y, tx, ty, iKind, iValue, 0);
        return *g_Board.m_Flyers[i];
    }
    static CFlyer& AddText(int iType, int iString, float fScale, D3DCOLOR colour, int iFont = kFont)
    {
        const int i = g_Board.AddTextFlyer(iType, 400, 300, iString, iFont, fScale, 1, colour);
        return *g_Board.m_Flyers[i];
    }
    // A strike, whose picture marks a place in the drawing.
    static void AddMarker() { Add(FlyerStrike, 10, 20, 10, 20); }
    bool IsMarker(const SDrawRecord& d) const
    {
        return d.m_pTexture == m_pBoard && d.m_SourceRect.left == 23 * 8 && d.m_Colour == 0xFFFFFFFF;
    }
};

TEST_F(FlyerDrawing, StrikesDrawTheirPictureAtTheirWholePixelPlaceInTheirColourAndSparksNothing)
{
    const struct
    {
        int m_iType;
        D3DCOLOR m_Colour;
    } kStrikes[] = {{FlyerStrike, 0xFFFFFFFF}, {FlyerComboStrike, 0xFF91CAF6}, {FlyerPowerStrike, 0xFF8EE3FF}};
    for (const auto& k : kStrikes)
    {
        SCOPED_TRACE(k.m_iType);
        g_Board.FreeFlyers();
        CFlyer& f = Add(k.m_iType, 100, 100, 700, 500);
        f.m_fX = 123.7f;
        f.m_fY = -45.9f;
        const std::vector<SDrawRecord> draws = Render();
        ASSERT_EQ(draws.size(), 1u);
        ExpectPicture(draws[0], m_pBoard, PictureRect(23, 0));
        ExpectAt(draws[0], 123, -45);
        EXPECT_EQ(draws[0].m_Colour, k.m_Colour);
        ExpectUntransformed(draws[0]);
    }
    g_Board.FreeFlyers();
    Add(FlyerCharge, 100, 100, 700, 500);
    Add(FlyerTimeSpark, 100, 100, 700, 500);
    Add(FlyerExchange, 3, 1);
    EXPECT_TRUE(Render().empty()) << "sparks show through their trails, and an exchange not at all";
}

TEST_F(FlyerDrawing, ASwapDrawsItsTwoPiecesCrossingBetweenTheCellCentres)
{
    const struct
    {
        int m_iCol2, m_iRow2;
    } kPairs[] = {{3, 1}, {2, 2}};
    for (const auto& pair : kPairs)
        for (float p : {0.0f, 0.3f, 0.5f, 1.0f})
        {
            SCOPED_TRACE(testing::Message() << pair.m_iCol2 << ", " << pair.m_iRow2 << " at " << p);
            g_Board.FreeFlyers();
            Add(FlyerSwap, 2, 1, float(pair.m_iCol2), float(pair.m_iRow2), 1, 3).m_fProgress = p;
            const D3DXVECTOR2 a = Centre(2, 1), b = Centre(pair.m_iCol2, pair.m_iRow2);
            const std::vector<SDrawRecord> draws = Render();
            ASSERT_EQ(draws.size(), 2u);
            ExpectPicture(draws[0], m_pBoard, PictureRect(1 + 12, 0));
            ExpectAt(draws[0], float(int(a.x + p * (b.x - a.x))), float(int(a.y + p * (b.y - a.y))));
            ExpectPicture(draws[1], m_pBoard, PictureRect(3 + 12, 0));
            ExpectAt(draws[1], float(int(b.x - p * (b.x - a.x))), float(int(b.y - p * (b.y - a.y))));
            for (const SDrawRecord& d : draws)
            {
                EXPECT_EQ(d.m_Colour, 0xFFFFFFFFu);
                ExpectUntransformed(d);
            }
            if (p == 0.5f)
            {
                ExpectAt(draws[1], draws[0].m_vPosition.x, draws[0].m_vPosition.y);
            }
        }
}

TEST_F(FlyerDrawing, ABombShrinksOntoItsPieceAndIsOpaqueFromHalfWay)
{
    const struct
    {
        int m_iKind, m_iAnim;
        float m_fProgress, m_fScale;
        D3DCOLOR m_Colour;
    } kCases[] = {
        {PieceBomb, 24, 1, 3, 0x00FFFFFF},          {PieceBomb, 24, 0.75f, 2.5f, 0x7FFFFFFF},
        {PieceBomb, 24, 0.5f, 2, 0xFFFFFFFF},       {PieceBomb, 24, 0, 1, 0xFFFFFFFF},
        {PieceStrikeBomb, 25, 0.5f, 2, 0xFFFFFFFF},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.m_iKind << " at " << c.m_fProgress);
        g_Board.FreeFlyers();
        Add(FlyerBomb, 300.5f, 200.25f, 3, 1, c.m_iKind).m_fProgress = c.m_fProgress;
        AddMarker();
        const std::vector<SDrawRecord> draws = Render();
        ASSERT_EQ(draws.size(), 2u);
        ExpectPicture(draws[0], m_pBoard, PictureRect(c.m_iAnim, 0));
        ExpectAt(draws[0], 0, 0);
        ExpectTransform(draws[0], c.m_fScale, 0, 300.5f, 200.25f);
        EXPECT_EQ(draws[0].m_Colour, c.m_Colour);
        ExpectUntransformed(draws[1]);
    }
}

TEST_F(FlyerDrawing, TheEmblemAddsTwoCounterTurningGlowsBetweenTwoFlushesAndLeavesTheBlendAsItWas)
{
    const float d = 1.5f, time = 2;
    const struct
    {
        int m_iState;
        float m_fProgress, m_fScale, m_fAlpha;
    } kCases[] = {{0, 0.5f, 0.75f, 0.5f}, {1, 0.3f, 1.5f, 1}, {2, 1, 1.5f, 1}, {2, 0.25f, 2.25f, 0.25f}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.m_iState << " at " << c.m_fProgress);
        g_Board.FreeFlyers();
        AddMarker();
        CFlyer& f = Add(FlyerFirework, 400.5f, 300, 0, d);
        f.m_iState = c.m_iState;
        f.m_fProgress = c.m_fProgress;
        AddMarker();
        const std::vector<SDrawRecord> draws = Render(time);
        ASSERT_EQ(draws.size(), 5u);
        EXPECT_TRUE(IsMarker(draws[0]));
        EXPECT_EQ(draws[0].m_iFlush, 0);
        EXPECT_EQ(draws[0].m_dwDestBlend, DWORD(D3DBLEND_INVSRCALPHA));
        const float kTurns[2][2] = {{6, time / 5}, {6.5f, -time / 4}};
        for (int i = 1; i <= 2; ++i)
        {
            SCOPED_TRACE(i);
            ExpectPicture(draws[i], m_pEffects, PictureRect(4, 0));
            ExpectAt(draws[i], 0, 0);
            ExpectTransform(draws[i], kTurns[i - 1][0] * c.m_fScale, kTurns[i - 1][1], 400.5f, 300);
            EXPECT_EQ(draws[i].m_Colour, AlphaColour(0.6f * c.m_fAlpha));
            EXPECT_EQ(draws[i].m_iFlush, 1);
            EXPECT_EQ(draws[i].m_dwSrcBlend, DWORD(D3DBLEND_SRCALPHA));
            EXPECT_EQ(draws[i].m_dwDestBlend, DWORD(D3DBLEND_ONE)) << "added to the picture";
        }
        ExpectPicture(draws[3], m_pSheet, PictureRect(9, 0));
        ExpectAt(draws[3], 0, 0);
        ExpectTransform(draws[3], c.m_fScale, 0, 400.5f, 300);
        EXPECT_EQ(draws[3].m_Colour, AlphaColour(c.m_fAlpha));
        for (int i = 3; i <= 4; ++i)
        {
            EXPECT_EQ(draws[i].m_iFlush, 2);
            EXPECT_EQ(draws[i].m_dwDestBlend, DWORD(D3DBLEND_INVSRCALPHA));
        }
        EXPECT_TRUE(IsMarker(draws[4]));
        ExpectUntransformed(draws[4]);
    }
}

// Where a text flyer's glyphs go, worked out from the test font's own tables: the glow, then one draw
// for each glyph that is not a space.
struct SGlyphDraw
{
    WORD m_Glyph;
    float m_fScale, m_fRotation, m_fX, m_fY;
    D3DCOLOR m_Colour;
};
std::vector<SGlyphDraw> ExpectedGlyphs(const CFlyer& f, const std::vector<WORD>& glyphs)
{
    const float x = f.m_fStartX, y = f.m_fStartY, s = f.m_fDuration, W = float(f.m_iValue);
    const bool bMoving = f.m_iState == 0 || f.m_iState == 2, bBonus = f.m_iType == FlyerBonusText;
    float pen = bMoving && !bBonus ? x - f.m_fProgress * W / 2 : x - W / 2;
    std::vector<SGlyphDraw> draws;
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        const float g = f.m_pGlyphProgress[i];
        if (glyphs[i] == GLYPH_SPACE)
        {
            pen += kSpaceWidth * g * s;
            continue;
        }
        const SSpriteRect r = GlyphRect(glyphs[i]);
        const float w = float(r.m_nW), h = float(r.m_nH);
        const float t = float(int(y + float(GlyphYOffset(glyphs[i])) * s));
        const D3DCOLOR colour = (D3DCOLOR(g * 255) << 24) | (f.m_Sprite.m_Colour & 0xFFFFFF);
        if (bBonus)
            draws.push_back({glyphs[i], s, 0, pen + s * w / 2, t + s * h / 2 - (1 - g) * 100 * s, colour});
        else
            draws.push_back({glyphs[i], s * g, (1 - g) * 6.28f, pen + s * w / 2, t + s * h / 2, colour});
        pen += (w + kSpacing) * (bBonus ? 1 : g) * s;
    }
    return draws;
}

TEST_F(FlyerDrawing, ATextDrawsItsGlowAndEachGlyphGrowingTurningOrDroppingIntoPlace)
{
    ASSERT_TRUE(g_pStringTable->SetString(58, L"AB C"));
    const std::vector<WORD> glyphs = Glyphs(58);
    ASSERT_EQ(glyphs.size(), 4u);
    ASSERT_EQ(glyphs[2], GLYPH_SPACE);
    // The width of launch, in the font's pixels times the scale.
    int nWidth = kSpaceWidth;
    for (int i : {0, 1, 3})
        nWidth += GlyphRect(glyphs[i]).m_nW + kSpacing;
    int nLineHeight = 0;
    for (int g = 0; g < m_nGlyphs; ++g)
        nLineHeight = std::max(nLineHeight, GlyphRect(g).m_nH);
    const struct
    {
        const char* m_pszCase;
        int m_iType, m_iState;
        float m_fProgress;
        float m_aLevels[4];
        float m_fLevel; // of the glow
    } kCases[] = {
        {"spinning in", FlyerText, 0, 0.5f, {1, 0.5f, 0.5f, 0}, 0.5f},
        {"shown", FlyerText, 1, 0.4f, {1, 1, 1, 1}, 1},
        {"leaving", FlyerText, 2, 0.25f, {0.25f, 0, 1, 0.5f}, 0.25f},
        {"shown for ever", FlyerText, 3, -1, {1, 1, 1, 1}, 1},
        {"not yet begun", FlyerText, 0, 0, {0, 0, 0, 0}, 0},
        {"dropping in", FlyerBonusText, 0, 0.5f, {0, 0.5f, 0.5f, 1}, 0.5f},
        {"dropped", FlyerBonusText, 1, 0.3f, {1, 1, 1, 1}, 1},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        g_Board.FreeFlyers();
        CFlyer& f = AddText(c.m_iType, 58, 1.5f, 0xFF336699);
        ASSERT_EQ(f.m_iGlyphCount, 4);
        EXPECT_EQ(f.m_iValue, int(nWidth * 1.5f));
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(f.m_pGlyphProgress[i], 0) << i;
        }
        f.m_iState = c.m_iState;
        f.m_fProgress = c.m_fProgress;
        std::copy(c.m_aLevels, c.m_aLevels + 4, f.m_pGlyphProgress);
        AddMarker();
        const std::vector<SDrawRecord> draws = Render();
        const std::vector<SGlyphDraw> expected = ExpectedGlyphs(f, glyphs);
        ASSERT_EQ(draws.size(), 1 + expected.size() + 1);
        const float s = 1.5f, P = c.m_fLevel;
        ExpectPicture(draws[0], m_pEffects, PictureRect(27, 0));
        ExpectAt(draws[0], 0, 0);
        ExpectTransform(draws[0], 2.5f * s * P, 0, 400, 300 - 0.2f * s * float(nLineHeight));
        EXPECT_EQ(draws[0].m_Colour, AlphaColour(0.6f * P));
        for (size_t i = 0; i < expected.size(); ++i)
        {
            SCOPED_TRACE(i);
            const SDrawRecord& d = draws[1 + i];
            const SGlyphDraw& e = expected[i];
            ExpectPicture(d, g_Fonts[kFont].GetTexture(), GlyphRect(e.m_Glyph));
            const SSpriteRect r = GlyphRect(e.m_Glyph);
            EXPECT_EQ(d.m_vCentre.x, r.m_nW / 2.0f);
            EXPECT_EQ(d.m_vCentre.y, r.m_nH / 2.0f);
            ExpectAt(d, 0, 0);
            ExpectTransform(d, e.m_fScale, e.m_fRotation, e.m_fX, e.m_fY);
            EXPECT_EQ(d.m_Colour, e.m_Colour);
        }
        EXPECT_TRUE(IsMarker(draws.back()));
        ExpectUntransformed(draws.back());
    }
}

TEST_F(FlyerDrawing, ATextDrawsNoFurtherThanItsStringReachesNowAndAGlyphTheFontLacksMovesThePenAsASpace)
{
    ASSERT_TRUE(g_pStringTable->SetString(58, L"ABCD"));
    CFlyer& f = AddText(FlyerText, 58, 1, 0xFFFFFFFF);
    f.m_iState = 1;
    std::fill(f.m_pGlyphProgress, f.m_pGlyphProgress + 4, 1.0f);
    const struct
    {
        const wchar_t* m_pszText;
        size_t m_nGlyphs;
    } kRewrites[] = {{L"ABCDAB", 4}, {L"AB", 2}, {L"", 0}};
    for (const auto& r : kRewrites)
    {
        SCOPED_TRACE(WideToUtf8(r.m_pszText));
        ASSERT_TRUE(g_pStringTable->SetString(58, r.m_pszText));
        const std::vector<SDrawRecord> draws = Render();
        ASSERT_EQ(draws.size(), 1 + r.m_nGlyphs);
        std::vector<WORD> glyphs = Glyphs(58);
        glyphs.resize(std::min(glyphs.size(), size_t(4)));
        const std::vector<SGlyphDraw> expected = ExpectedGlyphs(f, glyphs);
        for (size_t i = 0; i < expected.size(); ++i)
        {
            ExpectPicture(draws[1 + i], g_Fonts[kFont].GetTexture(), GlyphRect(expected[i].m_Glyph));
            ExpectTransform(draws[1 + i], 1, 0, expected[i].m_fX, expected[i].m_fY);
        }
    }

    // A letter past the font's glyphs draws nothing and measures and moves as a space.
    ASSERT_GT(g_pStringTable->GetAlphabetLength(), m_nGlyphs);
    const wchar_t szLacking[] = {L'A', g_pStringTable->GetAlphabetChar(m_nGlyphs), L'B', 0};
    ASSERT_TRUE(g_pStringTable->SetString(59, szLacking));
    ASSERT_TRUE(g_pStringTable->SetString(60, L"A B"));
    for (int id : {59, 60})
    {
        SCOPED_TRACE(id);
        g_Board.FreeFlyers();
        CFlyer& text = AddText(FlyerText, id, 1, 0xFFFFFFFF);
        text.m_iState = 1;
        std::fill(text.m_pGlyphProgress, text.m_pGlyphProgress + 3, 1.0f);
        EXPECT_EQ(text.m_iValue,
                  GlyphRect(Glyphs(60)[0]).m_nW + GlyphRect(Glyphs(60)[2]).m_nW + 2 * kSpacing + kSpaceWidth);
        const std::vector<SDrawRecord> draws = Render();
        ASSERT_EQ(draws.size(), 3u);
        const std::vector<SGlyphDraw> expected = ExpectedGlyphs(text, Glyphs(60));
        ExpectTransform(draws[2], 1, 0, expected[1].m_fX, expected[1].m_fY);
    }

    // A font the game does not have measures nothing and draws nothing.
    g_Board.FreeFlyers();
    CFlyer& unknown = AddText(FlyerText, 60, 1, 0xFFFFFFFF, FONT_COUNT);
    EXPECT_EQ(unknown.m_iValue, 0);
    unknown.m_iState = 1;
    EXPECT_TRUE(Render().empty());
}

TEST_F(FlyerDrawing, TheGoalDropDrawsATurningHaloThenTheLevelsGoalItemFromTheSheet)
{
    const struct
    {
        int m_iLevel;
        int m_iAnim, m_iStep, m_iPiece; // -1: the sheet has none
    } kLevels[] = {
        {0, 3, 0, 0},  {1, 3, 0, 1},   {2, 3, 0, 2},  {3, 3, 1, 0},  {11, 3, 3, 2},
        {12, 5, 0, 0}, {20, -1, 0, 0}, {23, 5, 3, 2}, {24, 3, 0, 0}, {95, 5, 3, 2},
    };
    for (const auto& l : kLevels)
    {
        SCOPED_TRACE(l.m_iLevel);
        g_Progress.level() = l.m_iLevel;
        g_Board.FreeFlyers();
        CFlyer& f = Add(FlyerGoalDrop, 300, 200, 32, 32);
        f.m_fX = 300.7f;
        f.m_fY = 200.2f;
        const std::vector<SDrawRecord> draws = Render(2.5f);
        ASSERT_EQ(draws.size(), l.m_iAnim < 0 ? 1u : 2u);
        ExpectPicture(draws[0], m_pBoard, PictureRect(10, 0));
        ExpectAt(draws[0], 0, 0);
        ExpectTransform(draws[0], 1.2f, 0.5f, 300.7f, 200.2f);
        EXPECT_EQ(draws[0].m_Colour, 0xFFFFFFFFu);
        if (l.m_iAnim < 0)
        {
            EXPECT_EQ(GetGoalItemPiece(g_Back.m_Sheet, l.m_iLevel, l.m_iLevel % 3), nullptr);
            continue;
        }
        const SSpriteRect r = GoalRect(l.m_iAnim, l.m_iStep, l.m_iPiece);
        ExpectPicture(draws[1], m_pSheet, r);
        ExpectAt(draws[1], 300 - r.m_nW / 2.0f, 200 - r.m_nH / 2.0f);
        EXPECT_EQ(draws[1].m_vCentre.x, 0);
        EXPECT_EQ(draws[1].m_vCentre.y, 0);
        EXPECT_EQ(draws[1].m_Colour, 0xFFFFFFFFu);
        ExpectUntransformed(draws[1]);
    }
    EXPECT_EQ(GetGoalItemPiece(g_Back.m_Sheet, -1, 0), nullptr);
    g_Back.m_Sheet.Free();
    EXPECT_EQ(GetGoalItemPiece(g_Back.m_Sheet, 0, 0), nullptr);
    EXPECT_EQ(Render(2.5f).size(), 1u) << "without the sheet only the halo";
}

TEST_F(FlyerDrawing, TheCarrierSwellsHalfWayAndTheSweeperTurnsThreeLayersAboutItsWobble)
{
    for (float p : {0.0f, 0.5f})
    {
        SCOPED_TRACE(p);
        g_Board.FreeFlyers();
        CFlyer& f = Add(FlyerStrikeCarrier, 400, 700, 400, -200);
        f.m_fProgress = p;
        f.m_fY = 250.5f;
        const std::vector<SDrawRecord> draws = Render();
        ASSERT_EQ(draws.size(), 1u);
        ExpectPicture(draws[0], m_pIngame, PictureRect(4, 2));
        ExpectAt(draws[0], 0, 0);
        ExpectTransform(draws[0], 1 + 0.5f * std::sin(kPi * p), 0, 400, 250.5f);
    }

    g_Board.FreeFlyers();
    CFlyer& f = Add(FlyerSweeper, -200, 300, 1000, 300);
    f.m_fProgress = 0.3f;
    f.m_fX = 160;
    AddMarker();
    const std::vector<SDrawRecord> draws = Render();
    ASSERT_EQ(draws.size(), 4u);
    const float tx = 160 + 40 * std::sin(1.5f), ty = 300 + 80 * std::cos(1.5f), w = 0.5f * std::sin(0.3f * kPi);
    const struct
    {
        int m_iStep;
        float m_fScale, m_fRotation;
    } kLayers[] = {{3, 2.5f + w, -3}, {3, 2.0f + w, -6}, {4, 3.5f + w, -9}};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        ExpectPicture(draws[i], m_pIngame, PictureRect(4, kLayers[i].m_iStep));
        ExpectAt(draws[i], 0, 0);
        ExpectTransform(draws[i], kLayers[i].m_fScale, kLayers[i].m_fRotation, tx, ty);
        EXPECT_EQ(draws[i].m_Colour, 0xFFFFFFFFu);
    }
    ExpectUntransformed(draws[3]);
    EXPECT_EQ(f.m_Sprite.m_iStep, 4) << "until the next frame's first layer";
}

TEST_F(FlyerDrawing, EveryTransformedFlyerLeavesTheIdentityAndOnlyTheEmblemTouchesTheBlend)
{
    ASSERT_TRUE(g_pStringTable->SetString(58, L"AB C"));
    g_Progress.level() = 1;
    for (int iType : {FlyerGoalDrop, FlyerBomb, FlyerText, FlyerBonusText, FlyerStrikeCarrier, FlyerSweeper, FlyerSwap,
                      FlyerComboStrike})
    {
        if (iType == FlyerText || iType == FlyerBonusText)
            std::fill_n(AddText(iType, 58, 1.2f, 0xFFFFFFFF).m_pGlyphProgress, 4, 0.5f);
        else
            Add(iType, 300, 200, 3, 1, PieceBomb, 2).m_fProgress = 0.5f;
        AddMarker();
    }
    const std::vector<SDrawRecord> draws = Render(1.25f);
    int nMarkers = 0;
    for (size_t i = 0; i < draws.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(draws[i].m_iFlush, 0) << "one flush, at the end";
        EXPECT_EQ(draws[i].m_dwSrcBlend, DWORD(D3DBLEND_SRCALPHA));
        EXPECT_EQ(draws[i].m_dwDestBlend, DWORD(D3DBLEND_INVSRCALPHA));
        if (IsMarker(draws[i]))
        {
            ++nMarkers;
            ExpectUntransformed(draws[i]);
        }
    }
    EXPECT_EQ(nMarkers, 8);
}

} // namespace
