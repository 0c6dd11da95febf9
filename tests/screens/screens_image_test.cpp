// The screens drawn on the real device (the framework's GL device on the offscreen driver), read back
// pixel by pixel: the menu's banner waving about its still top row, the chapter backdrop's light over
// chapter 2's pool, and a frame of the comics with its mask, slide and caption.
#include "game/effects_manager.h"
#include "game/sprite_draw.h"
#include "media/bitmap_font.h"
#include "media/paths.h"
#include "media/resource_pack.h"
#include "media/string_table.h"
#include "platform/graphics_test_support.h"
#include "platform/system.h"
#include "screens/back.h"
#include "screens/grid_mesh.h"
#include "sheet_fixture.h"
#include "shell/frame.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "shell/player_files.h"
#include "shell/transitions.h"
#include "support/game_strings.h"
#include "support/test_support.h"

#include <algorithm>
#include <cmath>

namespace
{

int Brightness(DWORD c) { return Channel(c, 16) + Channel(c, 8) + Channel(c, 0); }

class ScreensImage : public CGlDeviceTest
{
protected:
    void SetUp() override
    {
        CGlDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        UseFolder(QM_GAME_FOLDER);
        StringCchPrintfW(g_szUserDataFolder, MAX_PATH, L"%s/", Utf8ToWide(m_User.Path()).c_str());
        ASSERT_EQ(D3DXCreateSprite(m_pDevice, &g_pSprite), S_OK);
        D3DSURFACE_DESC desc = {};
        desc.Width = 800;
        desc.Height = 600;
        ASSERT_EQ(g_Back.OnCreateDevice(m_pDevice, &desc), S_OK);
        g_EffectsManager.OnCreateDevice(m_pDevice);
        ResetProgress(true);
        g_bTransitionActive = 0;
        g_LeftButtonEdge = MouseEdgeUp;
    }
    void TearDown() override
    {
        g_Back.ReleaseComics();
        g_Back.OnDestroyDevice();
        g_Back.ChangeState(NONE, 0, 0);
        g_EffectsManager.Clear();
        g_EffectsManager.OnDestroyDevice();
        g_Fonts[1].OnDestroyDevice();
        g_pStringTable = nullptr;
        if (g_pSprite)
            g_pSprite->Release();
        g_pSprite = nullptr;
        g_GameMode = GameModeLogos;
        g_bTransitionActive = 0;
        ResetProgress(true);
        g_szExeFolder[0] = g_szUserDataFolder[0] = 0;
        CGlDeviceTest::TearDown();
    }
    static void UseFolder(const std::string& folder)
    {
        StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(folder).c_str());
    }
    // One frame of the screen manager over the clear colour; its pixels in the rectangle.
    std::vector<DWORD> DrawBack(float t, D3DCOLOR clear, int x, int y, int w, int h)
    {
        BeginFrame2D(clear);
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        g_Back.Render(t);
        g_pSprite->End();
        m_pDevice->EndScene();
        return ReadBack(x, y, w, h);
    }

    CTempDir m_User;
};

TEST_F(ScreensImage, TheBannerWavesBelowItsStillTopRowAndLiesFlatWithoutAmplitude)
{
    ASSERT_EQ(g_Back.ChangeState(MENU, 0, 0), 0);
    ASSERT_EQ(g_Back.m_GridMeshes.GetSize(), 1);
    CGridMesh* pBanner = g_Back.m_GridMeshes[0];
    const int w = static_cast<int>(pBanner->GetVertices().back().x) - 515;
    const int h = static_cast<int>(pBanner->GetVertices().back().y);
    ASSERT_GT(w, 16);
    ASSERT_GT(h, 16);
    const D3DCOLOR kClear = 0xFF203040;
    // The banner, with room for its swing: the grid under an amplitude, or its piece through the batch.
    const int W = w + 40, H = h + 20;
    auto draw = [&](D3DXVECTOR2 amplitude, bool bPiece)
    {
        BeginFrame2D(kClear);
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        if (bPiece)
        {
            CSprite banner(2, 515, 0);
            banner.Draw(g_Back.m_Sheet);
        }
        else
        {
            g_pSprite->Flush();
            pBanner->Render(m_pDevice, 0, amplitude);
        }
        g_pSprite->End();
        m_pDevice->EndScene();
        return ReadBack(495, 0, W, H);
    };
    // The menu's amplitude at two times.
    auto menuAmplitude = [](float t) { return D3DXVECTOR2(10 * std::sin(2 * t), 5 * std::cos(t)); };
    const std::vector<DWORD> early = draw(menuAmplitude(0.3f), false), late = draw(menuAmplitude(1.4f), false);
    // Its top rows of pixels lie next to the still vertices and hardly move; the cloth below them does.
    int nTopDiffers = 0, nTopDrawn = 0, nBelowDiffers = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            const size_t i = static_cast<size_t>(y * W + x);
            // The top rows shift by a fraction of a texel at most, which the art's sharp top edge shows
            // as a small change of colour.
            if (y < 2)
                nTopDiffers += !ColourNear(early[i], late[i], 48);
            else
                nBelowDiffers += !ColourNear(early[i], late[i], 8);
            nTopDrawn += y < 2 && !ColourNear(early[i], kClear, 4);
        }
    EXPECT_EQ(nTopDiffers, 0) << "the top hangs still";
    EXPECT_GT(nTopDrawn, w / 2);
    EXPECT_GT(nBelowDiffers, w * h / 20) << "the cloth below it moves";

    // Without amplitude the grid is the piece itself, but for its texels' centres less than a pixel
    // further in: every pixel lies within the colours of the piece's pixels about it.
    const std::vector<DWORD> flatPiece = draw(D3DXVECTOR2(0, 0), true);
    auto outside = [&](const std::vector<DWORD>& picture)
    {
        int n = 0;
        for (int y = 1; y + 1 < H; ++y)
            for (int x = 1; x + 1 < W; ++x)
                for (int iShift = 0; iShift < 24; iShift += 8)
                {
                    int lo = 255, hi = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                        {
                            const int c = Channel(flatPiece[static_cast<size_t>((y + dy) * W + x + dx)], iShift);
                            lo = std::min(lo, c);
                            hi = std::max(hi, c);
                        }
                    const int c = Channel(picture[static_cast<size_t>(y * W + x)], iShift);
                    if (c < lo - 8 || c > hi + 8)
                    {
                        ++n;
                        break;
                    }
                }
        return n;
    };
    int nDrawn = 0;
    for (DWORD c : flatPiece)
        nDrawn += !ColourNear(c, kClear, 4);
    EXPECT_GT(nDrawn, w * h / 4) << "the banner shows";
    // Only along its outline, where the filter blends the picture's edge with the clear texels beyond.
    EXPECT_LE(outside(draw(D3DXVECTOR2(0, 0), false)), 2 * (w + h));
    EXPECT_GT(outside(early), w * h / 20) << "a waving banner is not the flat piece";
}

TEST_F(ScreensImage, ChapterTwosPoolGlowsInThePuzzleButNotOnTheLevelScreen)
{
    ASSERT_EQ(g_EffectsManager.LoadSprites(56), 0);
    g_Progress.interludeStage() = 1;
    const D3DCOLOR kClear = 0xFF000000;
    // Over the pool, x 334 to 474, and above it, where the light rises.
    const int x0 = 324, y0 = 300, w = 160, h = 120;
    std::vector<DWORD> frames[2];
    const int modes[2] = {GameModePuzzle, GameModeLevelScene};
    for (int m = 0; m < 2; ++m)
    {
        g_GameMode = modes[m];
        ASSERT_EQ(g_Back.ChangeState(CHAPTER, 0, m), 0);
        // The second chapter's backdrop, as the level's position would choose it.
        g_Back.m_iSheetId = GetChapterSheetEntry(2);
        ASSERT_EQ(g_Back.m_Sheet.Load(g_Back.m_iSheetId), 0);
        g_EffectsManager.Clear();
        g_TickFlags.Reset();
        crt::srand(7);
        float t = 0;
        for (int i = 0; i < 50; ++i)
        {
            const float dt = 0.04f;
            t += dt;
            g_TickFlags.Advance(dt);
            g_Back.Update(dt, t);
            g_EffectsManager.Update(dt);
            g_TickFlags.ClearRaised();
        }
        EXPECT_EQ(g_EffectsManager.m_SpriteParticles.empty(), m == 1) << modes[m];
        frames[m] = DrawBack(t, kClear, x0, y0, w, h);
    }
    g_TickFlags.Reset();
    int nBrighter = 0, nDarker = 0;
    for (size_t i = 0; i < frames[0].size(); ++i)
    {
        const int d = Brightness(frames[0][i]) - Brightness(frames[1][i]);
        nBrighter += d > 12;
        nDarker += d < -12;
    }
    EXPECT_GT(nBrighter, w * h / 10) << "the rising light and the motes";
    EXPECT_EQ(nDarker, 0) << "light only adds";
}

TEST_F(ScreensImage, AComicsFrameShowsOpaqueBandsTheSlideInTheWindowAndAWhiteCaption)
{
    CStringTable strings;
    ASSERT_TRUE(LoadGameStrings(strings));
    g_pStringTable = &strings;
    g_Fonts[1].OnCreateDevice(m_pDevice);
    ASSERT_EQ(g_Fonts[1].Load(60, 61, nullptr), 0);
    g_ResourcePack.Close();

    // A mask of the test's own: the bands' area dark and opaque, everything else clear; a slide set
    // whose first panel is green and large, its small pictures red.
    const DWORD kBand = 0xFF182028;
    CImage mask(512, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            mask.Set(x, y, x >= 4 && x < 124 && y >= 388 && y < 492 ? Rgb(kBand & 0xFFFFFF) : SColour{0, 0, 0, 0});
    CImage slides(1024, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 1024; ++x)
            slides.Set(x, y,
                       x < 600 && y < 360   ? Rgb(0x20C040)
                       : x >= 700 && y < 16 ? Rgb(0xC02020)
                                            : SColour{0, 0, 0, 0});
    SSpriteSet set;
    set.m_Textures.push_back("slides.png");
    for (int a = 0; a < 4; ++a)
    {
        std::vector<int> steps = {AddStep(set, AddPicture(set, 0, 0, 0, 600, 360, -300, -180))};
        for (int s = 1; s < 5; ++s)
            steps.push_back(AddStep(set, AddPicture(set, 0, 700 + 16 * s, 0, 12, 12, -6, -6)));
        AddAnimation(set, steps);
    }
    CTempDir pack;
    ASSERT_TRUE(WriteMediaPack(pack.Path(), {{1, {"mask.png", mask.EncodePng()}},
                                             {2, {"slides.png", slides.EncodePng()}},
                                             {3, {"slides.spr", WriteSpriteSet(set)}}}));
    UseFolder(pack.Path());
    ASSERT_EQ(g_Back.ChangeState(COMICS, 0, 0), 0);
    for (int i = 0; i < 64; ++i)
        g_Back.Update(1.0f / 64, 0);

    const D3DCOLOR kClear = 0xFFFF00FF;
    const std::vector<DWORD> frame = DrawBack(1, kClear, 0, 0, 800, 600);
    auto at = [&](int x, int y) { return frame[static_cast<size_t>(y * 800 + x)]; };
    for (const auto& p : {std::make_pair(20, 300), std::make_pair(780, 300), std::make_pair(400, 60),
                          std::make_pair(700, 580), std::make_pair(100, 580)})
        EXPECT_TRUE(ColourNear(at(p.first, p.second), kBand, 6))
            << p.first << "," << p.second << ": " << std::hex << at(p.first, p.second);
    EXPECT_TRUE(ColourNear(at(400, 300), 0xFF20C040, 6)) << std::hex << at(400, 300);
    EXPECT_TRUE(ColourNear(at(200, 200), 0xFF20C040, 6)) << std::hex << at(200, 200);
    int nWhite = 0;
    for (int y = 472; y < 570; ++y)
        for (int x = 150; x < 650; ++x)
            nWhite += Channel(at(x, y), 16) > 220 && Channel(at(x, y), 8) > 220 && Channel(at(x, y), 0) > 220;
    EXPECT_GT(nWhite, 100) << "the caption";
}

} // namespace
