// An interlude of the data set drawn on the real device (the framework's GL device on the offscreen
// driver), read back pixel by pixel: the scene's picture behind the bar, a missing part shown in its
// slot, and the trail of light a part leaves on its way there.
#include "game/board.h"
#include "game/effects_manager.h"
#include "media/paths.h"
#include "media/resource_pack.h"
#include "platform/graphics_test_support.h"
#include "platform/system.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "shell/frame.h"
#include "shell/game_modes.h"
#include "shell/player_files.h"
#include "support/test_support.h"

#include <algorithm>

namespace
{

int Brightness(DWORD c) { return Channel(c, 16) + Channel(c, 8) + Channel(c, 0); }

class InterludeImage : public CGlDeviceTest
{
protected:
    void SetUp() override
    {
        CGlDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(QM_GAME_FOLDER).c_str());
        StringCchPrintfW(g_szUserDataFolder, MAX_PATH, L"%s/", Utf8ToWide(m_User.Path()).c_str());
        ASSERT_EQ(D3DXCreateSprite(m_pDevice, &g_pSprite), S_OK);
        D3DSURFACE_DESC desc = {};
        desc.Width = 800;
        desc.Height = 600;
        ASSERT_EQ(g_Back.OnCreateDevice(m_pDevice, &desc), S_OK);
        g_EffectsManager.OnCreateDevice(m_pDevice);
        g_InterfaceManager.OnCreateDevice(m_pDevice);
        ASSERT_EQ(g_EffectsManager.LoadSprites(56), 0);
        ASSERT_EQ(g_InterfaceManager.LoadIngameSprites(49), 0);
        ResetProgress(true);
        g_Progress.level() = 5;
        g_GameMode = GameModeHiddenObjects;
        g_TickFlags.Reset();
    }
    void TearDown() override
    {
        g_Back.OnDestroyDevice();
        g_Back.ChangeState(NONE, 0, 0);
        g_EffectsManager.Clear();
        g_EffectsManager.OnDestroyDevice();
        g_InterfaceManager.OnDestroyDevice();
        if (g_pSprite)
            g_pSprite->Release();
        g_pSprite = nullptr;
        g_GameMode = GameModeLogos;
        g_TickFlags.Reset();
        ResetProgress(true);
        g_szExeFolder[0] = g_szUserDataFolder[0] = 0;
        CGlDeviceTest::TearDown();
    }
    // The whole screen of one frame of the screen manager over the clear colour.
    std::vector<DWORD> Draw(D3DCOLOR clear)
    {
        BeginFrame2D(clear);
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        g_Back.Render(0);
        g_pSprite->End();
        m_pDevice->EndScene();
        return ReadBack(0, 0, 800, 600);
    }
    // The pixels of a rectangle of the screen that differ between two frames, brighter and darker.
    static std::pair<int, int> Compare(const std::vector<DWORD>& a, const std::vector<DWORD>& b, int x0, int y0, int w,
                                       int h)
    {
        int nBrighter = 0, nDarker = 0;
        for (int y = std::max(y0, 0); y < std::min(y0 + h, 600); ++y)
            for (int x = std::max(x0, 0); x < std::min(x0 + w, 800); ++x)
            {
                const size_t i = static_cast<size_t>(y * 800 + x);
                const int d = Brightness(a[i]) - Brightness(b[i]);
                nBrighter += d > 12;
                nDarker += d < -12;
            }
        return {nBrighter, nDarker};
    }

    CTempDir m_User;
};

TEST_F(InterludeImage, ShowsThePictureAMissingPartInItsSlotAndAPartsTrail)
{
    ASSERT_EQ(g_Back.ChangeState(HIDDENOBJECTS, 20, -1), 0);
    g_ResourcePack.Close();
    g_Board.FreeFlyers();
    // The bar in, the zoom ended.
    g_Back.m_fHudIntro = 0;
    g_Back.m_fZoom = 1;
    g_Back.Update(0, 0);
    ASSERT_GT(g_Back.m_iObjectCount, 0);
    int iPart = 0;
    while (iPart < g_Back.m_iObjectCount && GetObjectKind(g_Back.m_uObjectFlags[iPart]) != 0)
        ++iPart;
    ASSERT_LT(iPart, g_Back.m_iObjectCount);
    const int iSlot = GetObjectSlot(g_Back.m_uObjectFlags[iPart]);
    const int sx = 258 + 95 * iSlot;

    const D3DCOLOR kClear = 0xFF000000;
    const std::vector<DWORD> missing = Draw(kClear);
    // The picture fills the screen below the bar.
    int nPicture = 0;
    for (int y = 100; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            nPicture += Brightness(missing[static_cast<size_t>(y * 800 + x)]) > 12;
    EXPECT_GT(nPicture, 800 * 500 * 9 / 10);
    // The slot shows the part it lacks; once found and not yet glowing it shows nothing there.
    const DWORD uMask = g_Back.m_uSlotMask[iSlot];
    g_Back.m_uSlotMask[iSlot] = kSlotComplete;
    const std::vector<DWORD> found = Draw(kClear);
    g_Back.m_uSlotMask[iSlot] = uMask;
    const std::pair<int, int> slot = Compare(missing, found, sx - 40, 8, 80, 80);
    EXPECT_GT(slot.first + slot.second, 200) << "the missing part in the slot";
    EXPECT_EQ(Compare(missing, found, 0, 150, 800, 450), std::make_pair(0, 0)) << "nothing else changed";

    // Picked, the part flies towards its slot and leaves light on its way.
    const D3DXVECTOR2 c = g_Back.m_vObjectCentre[iPart];
    ASSERT_TRUE(g_Back.OnClick(static_cast<int>(c.x), static_cast<int>(c.y)));
    crt::srand(5);
    for (int i = 0; i < 12; ++i)
    {
        g_TickFlags.Advance(0.04f);
        g_Back.Update(0.04f, 0);
        g_EffectsManager.Update(0.04f);
        g_TickFlags.ClearRaised();
    }
    ASSERT_EQ(g_Back.m_iObjectState[iPart], ObjectLeaving);
    const std::vector<DWORD> trail = Draw(kClear);
    const std::vector<CSpriteParticle> particles = g_EffectsManager.m_SpriteParticles;
    g_EffectsManager.Clear();
    const std::vector<DWORD> without = Draw(kClear);
    g_EffectsManager.m_SpriteParticles = particles;
    const int x0 = static_cast<int>(std::min(c.x, static_cast<float>(sx))) - 60;
    const int x1 = static_cast<int>(std::max(c.x, static_cast<float>(sx))) + 60;
    const std::pair<int, int> light = Compare(trail, without, x0, 40, x1 - x0, static_cast<int>(c.y) + 40);
    EXPECT_GT(light.first, 300) << "the trail's light";
    EXPECT_EQ(light.second, 0) << "light only adds";
}

} // namespace
