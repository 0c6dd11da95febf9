// Every preset and two ribbons drawn from the built data set on the real device, kept as a picture
// beside the test binaries (artefacts/effects.png) for eyes; the test itself checks only that the
// additive light brightens what lies under it and that a ribbon fades along its length.
#include "game/effects_manager.h"
#include "media/paths.h"
#include "platform/graphics_test_support.h"
#include "platform/system.h"
#include "shell/player_files.h"

#include <sys/stat.h>

namespace
{

constexpr D3DCOLOR kClear = 0xFF141026;

int Brightness(DWORD c) { return Channel(c, 16) + Channel(c, 8) + Channel(c, 0); }

class EffectsImage : public CGlDeviceTest
{
protected:
    void SetUp() override
    {
        CGlDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(QM_GAME_FOLDER).c_str());
        ASSERT_EQ(D3DXCreateSprite(m_pDevice, &g_pSprite), S_OK);
        ASSERT_EQ(g_EffectsManager.OnCreateDevice(m_pDevice), S_OK);
        ASSERT_EQ(g_EffectsManager.LoadSprites(56), 0);
        ASSERT_NE(g_EffectsManager.m_Sprites.GetTextures().GetTexture(0), nullptr);
    }
    void TearDown() override
    {
        g_EffectsManager.Clear();
        for (CTrail& trail : g_EffectsManager.m_Trails)
            trail.Clear();
        g_EffectsManager.OnDestroyDevice();
        if (g_pSprite)
            g_pSprite->Release();
        g_pSprite = nullptr;
        g_szExeFolder[0] = 0;
        CGlDeviceTest::TearDown();
    }
    void SaveArtefact(const std::string& name)
    {
        const std::string folder = std::string(QM_GAME_FOLDER) + "/../tests/artefacts";
        mkdir(folder.c_str(), 0755);
        const std::vector<BYTE> png = MakePng(800, 600, ReadBack(0, 0, 800, 600), false);
        FILE* pFile = std::fopen((folder + "/" + name).c_str(), "wb");
        ASSERT_NE(pFile, nullptr) << folder;
        std::fwrite(png.data(), 1, png.size(), pFile);
        std::fclose(pFile);
    }
};

TEST_F(EffectsImage, ThePresetsGlowOverWhatIsUnderThemAndARibbonFadesAlongItsLength)
{
    CEffectsManager& fx = g_EffectsManager;
    crt::srand(5);
    g_bHighDetail = 1;
    // A row of presets as the board makes them, and a second row in the screens' layers.
    fx.EmitBurst(90, 110, 0xFFFFD696, LayerTopAdditive);
    fx.EmitRing(240, 110, 0xFF21DAFF, 30, 10, LayerTopAdditive);
    fx.EmitFlash(400, 110, 0xFFFF80C0, 40, LayerTopAdditive);
    fx.EmitStarRing(560, 110, 0xFF21DAFF, 40, 20, LayerTopAdditive);
    fx.EmitExplosion(710, 110, 1, LayerTopAdditive);
    fx.EmitDebris(90, 280, LayerTopAdditive);
    fx.EmitFountain(240, 300, LayerTopAdditive);
    fx.EmitDust(400, 280, 0xFF21DAFF, LayerTopAdditive);
    fx.EmitFlash(560, 280, 0xFFF4C44E, 30, LayerScreenAdditive);
    fx.EmitBurst(710, 280, 0xFF96D6FF, LayerScreen | LayerScreenAdditive);
    // Older than a fade-in, so that every particle shows.
    fx.Update(0.15f);
    fx.Update(0.001f);

    // Two ribbons, warm and cool, along straight lines from the left, their heads on the right.
    const float kRibbonY[2] = {440, 520};
    int aTrails[2];
    for (int s = 0; s < 2; ++s)
        aTrails[s] = fx.AllocTrail(s, 15, 1.5f);
    for (int f = 0; f < 12; ++f)
    {
        for (int s = 0; s < 2; ++s)
            fx.AddTrailPoint(aTrails[s], 120 + 50.0f * static_cast<float>(f), kRibbonY[s], 9);
        if (f < 11)
            fx.UpdateTrails(1.0f / 15, 0);
    }

    BeginFrame2D(kClear);
    ASSERT_EQ(g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE), S_OK);
    fx.RenderSprites(LayerBoard | LayerScreen, false);
    fx.RenderSprites(LayerScreenAdditive | LayerTopAdditive, true);
    fx.RenderTrails();
    ASSERT_EQ(g_pSprite->End(), S_OK);
    ASSERT_EQ(m_pDevice->EndScene(), S_OK);
    SaveArtefact("effects.png");

    // The light adds to the ground: the flash's centre and the explosion's are far brighter than it.
    const int nGround = Brightness(ReadBack(20, 580, 1, 1)[0] | 0xFF000000);
    EXPECT_LE(std::abs(nGround - Brightness(kClear)), 6) << "nothing drawn in the corner";
    EXPECT_GT(Brightness(ReadBack(400, 110, 1, 1)[0]), nGround + 300);
    EXPECT_GT(Brightness(ReadBack(710, 110, 1, 1)[0]), nGround + 300);

    // Along each ribbon's middle, from the head back, the light falls off to the ground.
    for (int s = 0; s < 2; ++s)
    {
        SCOPED_TRACE(s);
        const int y = static_cast<int>(kRibbonY[s]);
        std::vector<int> along;
        for (int x = 660; x >= 180; x -= 60)
            along.push_back(Brightness(ReadBack(x, y, 1, 1)[0]));
        EXPECT_GT(along.front(), nGround + 200) << "a bright head";
        for (size_t i = 1; i < along.size(); ++i)
            EXPECT_LT(along[i], along[i - 1]) << "at " << 660 - 60 * static_cast<int>(i);
        EXPECT_LE(along.back(), nGround + 40) << "nearly faded out at its tail";
        EXPECT_LE(Brightness(ReadBack(120, y, 1, 1)[0]), nGround + 6) << "nothing past it";
        // Soft across: brighter on its middle line than near its side.
        EXPECT_GT(along[1], Brightness(ReadBack(600, y + 7, 1, 1)[0]));
    }
}

} // namespace
