// The drawing tests on the recording device, with a small media pack of their own: the board, effects,
// in-game, interface and sheet sets and fonts 0 to 2. Every picture has its own place on its texture,
// so a draw tells which picture it was, and lies at its drawing point; only the sheet's goal items sit
// at offsets in their frames, which place them.
#pragma once

#include "board_fixture.h"
#include "game/effects_manager.h"
#include "media/bitmap_font.h"
#include "media/resource_pack.h"
#include "platform/recording_device.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "shell/device_callbacks.h"
#include "shell/input.h"
#include "support/picture_set.h"
#include "writers/image.h"
#include "writers/pack_writer.h"
#include "writers/sprite_writer.h"

#include <algorithm>
#include <cmath>
#include <sys/stat.h>

constexpr int kSheetAnims = 10;
// In the sheet, the goal items: animations 3 and 5 of four steps, three pieces a frame, but for
// animation 5's third step, which holds two.
constexpr int kGoalAnims[] = {3, 5};
// The in-game set's bars and its two gauges have the heights the HUD cuts them by.
constexpr int kBarHeight = 56, kGaugeHeight = 41, kTimerHeight = 35;

// Where a set's picture lies on its texture: animation a, step s.
inline SSpriteRect PictureRect(int a, int s) { return {0, a * 8, s * 40, 6 + a, 4 + 2 * s + a % 3}; }
inline SSpriteRect IngameRect(int a, int s)
{
    SSpriteRect r = PictureRect(a, s);
    if (a == 0 && s >= 11 && s <= 14)
        r.m_nH = kBarHeight;
    else if (a == 0 && s == 2)
        r.m_nH = kGaugeHeight;
    else if (a == 1 && s == 1)
        r.m_nH = kTimerHeight;
    return r;
}
// A goal item: animation 3 or 5, step s, piece k, and where the piece sits in its frame.
inline SSpriteRect GoalRect(int iAnim, int s, int k)
{
    return {0, k * 40 + (iAnim == 5 ? 120 : 0), 200 + s * 12, 10 + k + s, 6 + k};
}
inline int GoalDx(int k) { return 3 + 11 * k; }
inline int GoalDy(int k) { return 2 + 5 * k; }
// A glyph of the tests' font: its picture and its top against the baseline.
inline SSpriteRect GlyphRect(int g) { return {0, (g % 16) * 16, (g / 16) * 16, 5 + g % 7, 8 + g % 4}; }
inline int GlyphYOffset(int g) { return -(8 + g % 4) - g % 3; }
constexpr int kSpacing = -1;
constexpr int kSpaceWidth = 7;

inline SSpriteSet SheetSet()
{
    SSpriteSet set = PictureSet("sheet.png", kSheetAnims, 5, PictureRect);
    for (int iAnim : kGoalAnims)
    {
        SSpriteAnim anim;
        for (int s = 0; s < 4; ++s)
        {
            SSpriteFrame frame;
            for (int k = 0; k < (iAnim == 5 && s == 2 ? 2 : 3); ++k)
            {
                set.m_Rects.push_back(GoalRect(iAnim, s, k));
                SSpritePiece piece;
                piece.m_nRect = static_cast<int>(set.m_Rects.size()) - 1;
                piece.m_nDx = GoalDx(k);
                piece.m_nDy = GoalDy(k);
                set.m_Pieces.push_back(piece);
                frame.m_Pieces.push_back(static_cast<int>(set.m_Pieces.size()) - 1);
            }
            set.m_Frames.push_back(frame);
            anim.m_Steps.push_back(AddStep(set, static_cast<int>(set.m_Frames.size()) - 1));
        }
        set.m_Anims[iAnim] = anim;
    }
    return set;
}

class RenderTest : public BoardTest
{
protected:
    static constexpr int kFonts = 3;

    void SetUp() override
    {
        BoardTest::SetUp();
        IDirect3DDevice9* pDevice = m_Recorder.GetDevice();
        ASSERT_EQ(D3DXCreateSprite(pDevice, &g_pSprite), S_OK);
        ASSERT_EQ(g_Board.OnCreateDevice(pDevice, nullptr, nullptr), S_OK);
        ASSERT_EQ(g_EffectsManager.OnCreateDevice(pDevice), S_OK);
        ASSERT_EQ(g_InterfaceManager.OnCreateDevice(pDevice), S_OK);
        g_Back.m_Sheet.OnCreateDevice(pDevice);
        for (int f = 0; f < kFonts; ++f)
            g_Fonts[f].OnCreateDevice(pDevice);

        // The glyphs of the letters and digits the tests spell; the font lacks every later one.
        for (wchar_t ch : std::wstring(L"ABCD0123456789"))
            m_nGlyphs = std::max(m_nGlyphs, g_pStringTable->CharToGlyph(ch) + 1);
        SGlyphTable table;
        for (int g = 0; g < m_nGlyphs; ++g)
        {
            table.m_Glyphs.push_back(GlyphRect(g));
            table.m_YOffsets.push_back(GlyphYOffset(g));
        }
        CPackWriter pack(1);
        for (const char* pszName : {"board.png", "effects.png", "ingame.png", "interface.png", "sheet.png"})
            pack.AddEntry(pszName, CImage(256, 256).EncodePng());
        const int iFontTexture = pack.AddEntry("font.png", CImage(256, 256).EncodePng());
        const int iBoard = pack.AddEntry("board.spr", WriteSpriteSet(PictureSet("board.png", 27, 5, PictureRect)));
        const int iEffects =
            pack.AddEntry("effects.spr", WriteSpriteSet(PictureSet("effects.png", 28, 5, PictureRect)));
        const int iIngame = pack.AddEntry("ingame.spr", WriteSpriteSet(PictureSet("ingame.png", 5, 18, IngameRect)));
        const int iInterface =
            pack.AddEntry("interface.spr", WriteSpriteSet(PictureSet("interface.png", 16, 5, PictureRect)));
        const int iSheet = pack.AddEntry("sheet.spr", WriteSpriteSet(SheetSet()));
        const int iTable = pack.AddEntry("glyphs.spr", WriteGlyphTable(table));
        mkdir((m_Game / "Resources").c_str(), 0700);
        ASSERT_TRUE(SaveBytes(m_Game / "Resources/media.qlp", pack.Build()));
        StringCchCopyW(g_szExeFolder, MAX_PATH, Utf8ToWide(m_Game.Path() + "/").c_str());
        ASSERT_EQ(g_Board.LoadSprites(iBoard), 0);
        ASSERT_EQ(g_EffectsManager.LoadSprites(iEffects), 0);
        ASSERT_EQ(g_InterfaceManager.LoadIngameSprites(iIngame), 0);
        ASSERT_EQ(g_InterfaceManager.LoadSprites(iInterface), 0);
        ASSERT_EQ(g_Back.m_Sheet.Load(iSheet), 0);
        for (int f = 0; f < kFonts; ++f)
        {
            m_aiSpacing[f] = g_Fonts[f].m_iSpacing;
            m_aiSpaceWidth[f] = g_Fonts[f].m_iSpaceWidth;
            g_Fonts[f].m_iSpacing = kSpacing;
            g_Fonts[f].m_iSpaceWidth = kSpaceWidth;
            ASSERT_EQ(g_Fonts[f].Load(iTable, iFontTexture, nullptr), 0);
            ASSERT_NE(g_Fonts[f].GetTexture(), nullptr);
        }
        g_ResourcePack.Close();
        m_pBoard = g_Board.m_Sprites.GetTextures().GetTexture(0);
        m_pEffects = g_EffectsManager.m_Sprites.GetTextures().GetTexture(0);
        m_pIngame = g_InterfaceManager.m_IngameSprites.GetTextures().GetTexture(0);
        m_pInterface = g_InterfaceManager.m_Sprites.GetTextures().GetTexture(0);
        m_pSheet = g_Back.m_Sheet.GetTextures().GetTexture(0);
        for (IDirect3DTexture9* pTexture : {m_pBoard, m_pEffects, m_pIngame, m_pInterface, m_pSheet})
            ASSERT_NE(pTexture, nullptr);
        m_bHighDetail = g_bHighDetail;
    }
    void TearDown() override
    {
        g_Board.FreeFlyers();
        for (int f = 0; f < kFonts; ++f)
        {
            g_Fonts[f].OnDestroyDevice();
            g_Fonts[f].m_iSpacing = m_aiSpacing[f];
            g_Fonts[f].m_iSpaceWidth = m_aiSpaceWidth[f];
        }
        g_Back.m_Sheet.OnDestroyDevice();
        g_InterfaceManager.OnDestroyDevice();
        g_InterfaceManager.inputBlocked = 0;
        g_EffectsManager.OnDestroyDevice();
        g_Board.OnDestroyDevice(nullptr);
        g_pSprite->Release();
        g_pSprite = nullptr;
        g_ResourcePack.Close();
        g_szExeFolder[0] = 0;
        g_Progress.level() = 0;
        g_bHighDetail = m_bHighDetail;
        g_iMouseX = g_iMouseY = 0;
        BoardTest::TearDown();
    }

    // Everything the drawing sent to the device inside one sprite batch, in order.
    template <typename F> std::vector<SDrawRecord> Record(F draw)
    {
        m_Recorder.ClearDraws();
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        draw();
        D3DXMATRIX after;
        g_pSprite->GetTransform(&after);
        EXPECT_TRUE(after == g_mIdentity) << "the batch is left untransformed";
        g_pSprite->End();
        return m_Recorder.GetDraws();
    }
    static std::vector<SDrawRecord> SpritesOf(const std::vector<SDrawRecord>& draws)
    {
        std::vector<SDrawRecord> sprites;
        for (const SDrawRecord& record : draws)
            if (record.m_eKind == DRAW_SPRITE)
                sprites.push_back(record);
        return sprites;
    }
    // Whether a draw shows that picture of a set whose pictures lie where PictureRect puts them.
    static bool Is(const SDrawRecord& d, IDirect3DTexture9* pTexture, const SSpriteRect& r)
    {
        return d.m_pTexture == pTexture && d.m_SourceRect.left == r.m_nX && d.m_SourceRect.top == r.m_nY;
    }

    static void ExpectPicture(const SDrawRecord& d, IDirect3DTexture9* pTexture, const SSpriteRect& r)
    {
        EXPECT_EQ(d.m_pTexture, pTexture);
        EXPECT_EQ(d.m_SourceRect.left, r.m_nX);
        EXPECT_EQ(d.m_SourceRect.top, r.m_nY);
        EXPECT_EQ(d.m_SourceRect.right, r.m_nX + r.m_nW);
        EXPECT_EQ(d.m_SourceRect.bottom, r.m_nY + r.m_nH);
    }
    static void ExpectAt(const SDrawRecord& d, float x, float y)
    {
        EXPECT_EQ(d.m_vPosition.x, x);
        EXPECT_EQ(d.m_vPosition.y, y);
    }
    static void ExpectTransform(const SDrawRecord& d, float fScale, float fRotation, float x, float y)
    {
        D3DXMATRIX m;
        const D3DXVECTOR2 at(x, y);
        D3DXMatrixAffineTransformation2D(&m, fScale, nullptr, fRotation, &at);
        const float* pActual = &d.m_mSprite._11;
        const float* pExpected = &m._11;
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(pActual[i], pExpected[i], 1e-3) << "element " << i;
    }
    static void ExpectUntransformed(const SDrawRecord& d) { EXPECT_TRUE(d.m_mSprite == g_mIdentity); }
    static D3DXVECTOR2 Centre(int col, int row)
    {
        return D3DXVECTOR2(g_Board.GetCellX(col) + float(g_Board.m_iHalfW) + g_Board.m_fOffsetX,
                           g_Board.GetCellY(col, row) + float(g_Board.m_iHalfH) + g_Board.m_fOffsetY);
    }
    static std::vector<WORD> Glyphs(int id)
    {
        return std::vector<WORD>(g_pStringTable->GetGlyphs(id),
                                 g_pStringTable->GetGlyphs(id) + g_pStringTable->GetLength(id));
    }

    CRecordingDevice m_Recorder;
    CTempDir m_Game;
    int m_nGlyphs = 0;
    int m_aiSpacing[kFonts] = {}, m_aiSpaceWidth[kFonts] = {};
    BYTE m_bHighDetail = 0;
    IDirect3DTexture9* m_pBoard = nullptr;
    IDirect3DTexture9* m_pEffects = nullptr;
    IDirect3DTexture9* m_pIngame = nullptr;
    IDirect3DTexture9* m_pInterface = nullptr;
    IDirect3DTexture9* m_pSheet = nullptr;
};
