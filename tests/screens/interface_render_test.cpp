// The windows drawn on the recording device: the window colour of a fade, the disabled look, the list's
// selection bar cut to its box, the shade and the conversation's bars over the whole screen, the arrow's
// turn and bob, the panels' pieces and the filtering.
#include "interface_fixture.h"
#include "shell/device_callbacks.h"

#include <cmath>

namespace
{

using namespace interface_test;

constexpr float kPi = 3.14159265358979f;

class InterfaceDrawing : public InterfaceTest
{
protected:
    static std::vector<SDrawRecord> Primitives(const std::vector<SDrawRecord>& draws)
    {
        std::vector<SDrawRecord> found;
        for (const SDrawRecord& d : draws)
            if (d.m_eKind == DRAW_PRIMITIVE)
                found.push_back(d);
        return found;
    }
    // An untextured screen quad from top to bottom across the screen, in one colour.
    static void ExpectBand(const SDrawRecord& d, float fTop, float fBottom, D3DCOLOR colour)
    {
        EXPECT_EQ(d.m_pTexture, nullptr);
        EXPECT_EQ(d.m_dwFVF, 0x144u);
        EXPECT_EQ(d.m_ePrimitive, D3DPT_TRIANGLESTRIP);
        EXPECT_EQ(d.m_uPrimitiveCount, 2u);
        ASSERT_EQ(d.m_Vertices.size(), 4u);
        const float kCorners[4][2] = {{0, fTop}, {800, fTop}, {0, fBottom}, {800, fBottom}};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(d.m_Vertices[i].x, kCorners[i][0]);
            EXPECT_EQ(d.m_Vertices[i].y, kCorners[i][1]);
            EXPECT_EQ(d.m_Vertices[i].colour, colour);
        }
    }
};

TEST_F(InterfaceDrawing, AWindowDrawsInItsFadesAlphaOnlyWhileItFades)
{
    const std::vector<int> kWords = {1, 30, 40, UI_CHECKBOX, 5, 10, 20, -1, -1, -1, -1};
    const struct
    {
        bool m_bFadeIn;
        float m_fDt;
        bool m_bClose;
        D3DCOLOR m_Colour;
    } cases[] = {
        {false, 0, false, 0xFFFFFFFF},   {true, 0, false, 0x00FFFFFF},      {true, 0.25f, false, 0x7FFFFFFF},
        {true, 0.5f, false, 0xFFFFFFFF}, {false, 0.125f, true, 0xBFFFFFFF},
    };
    for (const auto& c : cases)
    {
        Open(kWords, c.m_bFadeIn);
        if (c.m_bClose)
            g_InterfaceManager.CloseTopWindow();
        g_InterfaceManager.Update(c.m_fDt, 0);
        const std::vector<SDrawRecord> box = Pictures(Render(), 2, 1);
        ASSERT_EQ(box.size(), 1u);
        EXPECT_EQ(box[0].m_Colour, c.m_Colour) << c.m_bFadeIn << " " << c.m_fDt;
        EXPECT_EQ(box[0].m_vPosition.x, 40.0f);
        EXPECT_EQ(box[0].m_dwMagFilter, static_cast<DWORD>(D3DTEXF_POINT)) << "pixel art stays sharp";
        g_InterfaceManager.CloseAll(true);
        g_InterfaceManager.Update(0, 0);
    }
}

TEST_F(InterfaceDrawing, ADisabledButtonShowsItsPressedPiecesAndOneHalfClearCaptionAlsoWhileFading)
{
    g_pStringTable->SetString(100, L"Go");
    const std::vector<int> kWords = {1, 0, 0, UI_BUTTON, 4, 100, 100, 80, -1, 100, -1};
    for (bool bDisabled : {false, true})
        for (bool bFading : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "disabled " << bDisabled << ", fading " << bFading);
            CInterfaceWindow* pWindow = Open(kWords, bFading);
            pWindow->m_Elements[0]->m_bDisabled = bDisabled;
            g_InterfaceManager.Update(0.25f, 0);
            const std::vector<SDrawRecord> draws = Render();
            const int g = bDisabled ? 6 : 0;
            ASSERT_EQ(Pictures(draws, 0, g).size(), 1u);
            EXPECT_EQ(Pictures(draws, 0, g)[0].m_vPosition.x, 100.0f);
            EXPECT_EQ(Pictures(draws, 0, g + 2)[0].m_vPosition.x, 100.0f + 80 - 8);
            EXPECT_EQ(Pictures(draws, 0, g + 1).size(), 7u) << "the middle tiled over 64 pixels";
            EXPECT_TRUE(Pictures(draws, 0, bDisabled ? 0 : 6).empty());
            const std::vector<SDrawRecord> glyphs = Glyphs(draws);
            ASSERT_EQ(glyphs.size(), bDisabled ? 2u : 4u) << "once, or twice with the glow over it";
            const D3DCOLOR window = bFading ? 0x7FFFFFFF : 0xFFFFFFFF;
            EXPECT_EQ(glyphs[0].m_Colour, bDisabled ? 0x88FFFFFF : window);
            // Centred on the button, its baseline half a line below 3 pixels above the middle.
            EXPECT_EQ(glyphs[0].m_vPosition.x, 140.0f - (2 * kAdvance) / 2);
            EXPECT_EQ(glyphs[0].m_vPosition.y, 100.0f + 10 - 3 + kLineHeight / 2 - kLineHeight);
            g_InterfaceManager.CloseAll(true);
            g_InterfaceManager.Update(0, 0);
        }
}

TEST_F(InterfaceDrawing, TheSelectionBarIsCutToTheListsBoxAndLeftOutWhenItsLineIsOutOfSight)
{
    std::wstring names;
    for (int i = 1; i <= 12; ++i)
        names += L"Name" + std::to_wstring(i) + L"\n";
    g_pStringTable->SetString(25, names.c_str());
    CInterfaceWindow* pWindow = Open({1, 0, 0, UI_LISTBOX, ID_PROFILELIST, 100, 100, 260, 100, 25});
    CInterfaceElement* pList = pWindow->m_Elements[1];
    ASSERT_EQ(pList->m_iRange, 12 * kLineHeight + 10 - 100);
    // The bar is a line and 5 high from 2 pixels below its line's top, in rows of the 12-pixel strip.
    const struct
    {
        int m_iSelection, m_iValue;
        int m_iTop, m_iHeight; // -1: not drawn
    } cases[] = {
        {0, 0, 102, 21}, {0, 10, 100, 13}, {0, 17, 100, 6}, {0, 20, -1, 0},    {5, 0, 182, 18},
        {6, 0, 198, 2},  {7, 0, -1, 0},    {1, 30, 100, 9}, {7, 100, 114, 21},
    };
    for (const auto& c : cases)
    {
        pList->m_iSelection = c.m_iSelection;
        pList->m_iValue = c.m_iValue;
        int iTop = -1, nHeight = 0;
        for (const SDrawRecord& d : Pictures(Render(), 8, 0))
            if (d.m_vPosition.x == 100.0f)
            {
                iTop = iTop < 0 ? static_cast<int>(d.m_vPosition.y) : iTop;
                nHeight += d.m_SourceRect.bottom - d.m_SourceRect.top;
            }
        EXPECT_EQ(iTop, c.m_iTop) << c.m_iSelection << ", " << c.m_iValue;
        EXPECT_EQ(nHeight, c.m_iHeight) << c.m_iSelection << ", " << c.m_iValue;
    }
}

TEST_F(InterfaceDrawing, TheShadeCoversTheScreenWhereverItsTemplatePutsIt)
{
    Open({1, 50, 50, UI_SHADE, 0, 100, 100, 10, 10, -1}, true);
    g_InterfaceManager.Update(0.25f, 0);
    const std::vector<SDrawRecord> quads = Primitives(Render());
    ASSERT_EQ(quads.size(), 1u);
    ExpectBand(quads[0], 0, 600, AlphaColour(0.25f, 0));
}

TEST_F(InterfaceDrawing, AConversationsBarsAreSixtyPixelsTallAtFullAlphaAndOutOfSightAtNone)
{
    OpenConversationWindow(71);
    for (float a : {0.0f, 1.0f})
    {
        if (a > 0)
            g_InterfaceManager.Update(0.5f, 0);
        const std::vector<SDrawRecord> quads = Primitives(Render());
        ASSERT_EQ(quads.size(), 3u);
        ExpectBand(quads[0], 0, 600, AlphaColour(0.7f * a, 0));
        ExpectBand(quads[1], 0, 60 * a, 0xFF000000);
        ExpectBand(quads[2], 600 - 60 * a, 660 - 60 * a, 0xFF000000);
        EXPECT_EQ(g_ScreenQuad[0].y, 0.0f) << "the screen quad is whole again";
        EXPECT_EQ(g_ScreenQuad[3].y, 600.0f);
    }
}

TEST_F(InterfaceDrawing, AnArrowPointsAtItsStartAndBobsToItsTargetUnderLinearFiltering)
{
    // From (300, 200) towards (340, 230): the tail lies along (0.8, 0.6).
    Open({1, 0, 0, UI_CHECKBOX, 5, 0, 0, -1, -1, -1, -1, UI_ARROW, 14, 300, 200, 340, 230, -1, 0});
    for (float t : {0.0f, kPi / 8})
    {
        const std::vector<SDrawRecord> draws = Render(t);
        const std::vector<SDrawRecord> arrow = Pictures(draws, 5, 0);
        ASSERT_EQ(arrow.size(), 1u);
        const D3DXMATRIX& m = arrow[0].m_mSprite;
        // The tip, at the picture's origin, lands on the start, or on the target at the bob's end.
        EXPECT_NEAR(m._41, t == 0 ? 300 : 340, 1e-3);
        EXPECT_NEAR(m._42, t == 0 ? 200 : 230, 1e-3);
        EXPECT_NEAR(-m._11, 0.8f, 1e-5);
        EXPECT_NEAR(-m._12, 0.6f, 1e-5);
        EXPECT_EQ(arrow[0].m_dwMinFilter, static_cast<DWORD>(D3DTEXF_LINEAR));
        EXPECT_EQ(Pictures(draws, 2, 1)[0].m_dwMinFilter, static_cast<DWORD>(D3DTEXF_POINT));
    }
    // Within the frame's batch, what the screens draw next gets the frame's own filtering back.
    g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    g_InterfaceManager.Render(0);
    DWORD dwMin = 0, dwMag = 0;
    m_Recorder.GetDevice()->GetSamplerState(0, D3DSAMP_MINFILTER, &dwMin);
    m_Recorder.GetDevice()->GetSamplerState(0, D3DSAMP_MAGFILTER, &dwMag);
    D3DXMATRIX after;
    g_pSprite->GetTransform(&after);
    g_pSprite->End();
    EXPECT_EQ(dwMin, static_cast<DWORD>(D3DTEXF_LINEAR));
    EXPECT_EQ(dwMag, static_cast<DWORD>(D3DTEXF_LINEAR));
    EXPECT_TRUE(after == g_mIdentity);
}

TEST_F(InterfaceDrawing, APanelPutsItsPiecesRoundTheBoxAndAStringSetsItsHeight)
{
    for (int iString : {-1, 101})
    {
        SCOPED_TRACE(iString);
        g_pStringTable->SetString(101, L"aaaa bbbb");
        m_Recorder.ClearDraws();
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        g_InterfaceManager.DrawPanel(9, 150, 150, 48, 50, iString, 0.5f);
        g_pSprite->End();
        const std::vector<SDrawRecord> draws = m_Recorder.GetDraws();
        const int h = iString < 0 ? 50 : 2 * kLineHeight;
        const struct
        {
            int s;
            float x, y;
        } kCorners[] = {{0, 144, 144}, {2, 198, 144}, {6, 144, 150.0f + h}, {8, 198, 150.0f + h}};
        for (const auto& corner : kCorners)
        {
            const std::vector<SDrawRecord> piece = Pictures(draws, 9, corner.s);
            ASSERT_EQ(piece.size(), 1u) << corner.s;
            EXPECT_EQ(piece[0].m_vPosition.x, corner.x);
            EXPECT_EQ(piece[0].m_vPosition.y, corner.y);
            EXPECT_EQ(piece[0].m_Colour, 0x7FFFFFFFu);
        }
        EXPECT_EQ(Pictures(draws, 9, 4).size(), static_cast<size_t>(3 * ((h + 15) / 16))) << "the centre";
        const std::vector<SDrawRecord> glyphs = Glyphs(draws, 3);
        EXPECT_EQ(glyphs.size(), iString < 0 ? 0u : 8u);
        if (!glyphs.empty())
        {
            EXPECT_EQ(glyphs[0].m_Colour, 0x7F000000u) << "black text";
            EXPECT_EQ(glyphs[0].m_vPosition.y, 145.0f);
        }
    }
}

} // namespace
