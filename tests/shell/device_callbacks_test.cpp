// The device callbacks run against the recording device: their trace, their order, the states and
// objects they leave, and their rules for failures.
#include "game/board.h"
#include "game/effects_manager.h"
#include "media/bitmap_font.h"
#include "media/mesh_manager.h"
#include "media/paths.h"
#include "media/texture_manager.h"
#include "platform/recording_device.h"
#include "platform/system.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "screens/level_scene.h"
#include "shell/device_callbacks.h"
#include "shell/player_files.h"
#include "support/test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace
{

// Runs the callbacks on the globals they fill, with the error log going to a temporary folder
// where a test can read the trace back.
class DeviceCallbacks : public testing::Test
{
protected:
    void SetUp() override
    {
        StringCchPrintfW(g_szUserDataFolder, MAX_PATH, L"%s/", Utf8ToWide(m_Dir.Path().c_str()).c_str());
        m_pDevice = m_Recorder.GetDevice();
        m_Desc = D3DSURFACE_DESC();
        m_Desc.Width = 800;
        m_Desc.Height = 600;
        g_wCaps = 0;
    }
    void TearDown() override
    {
        // Lost comes before destroy, as in a real shutdown, and both run while m_Recorder is still
        // alive. They also run after a test that has called them itself or whose reset failed, so
        // the callbacks must bear a repeat and objects that were never made.
        OnLostDevice();
        OnDestroyDevice();
        g_szUserDataFolder[0] = 0;
    }

    // The log's messages without their times, one a line.
    std::vector<std::string> LogLines()
    {
        std::string text;
        ReadTextFile(m_Dir / "error.log", text);
        std::vector<std::string> lines;
        std::istringstream in(text);
        std::string line;
        // The message starts after the first tab. On a line without one, find gives npos, and npos
        // + 1 wraps to 0, so the whole line is kept.
        while (std::getline(in, line))
            lines.push_back(line.substr(line.find('\t') + 1));
        return lines;
    }

    DWORD State(D3DRENDERSTATETYPE state)
    {
        DWORD dw = 0;
        m_pDevice->GetRenderState(state, &dw);
        return dw;
    }

    CTempDir m_Dir;
    CRecordingDevice m_Recorder;
    // Borrowed from m_Recorder, and not released by the tests.
    IDirect3DDevice9* m_pDevice = nullptr;
    D3DSURFACE_DESC m_Desc;
};

TEST_F(DeviceCallbacks, CreateTracesEveryStepAndSetsTheLightAndThe2DState)
{
    ASSERT_EQ(OnCreateDevice(m_pDevice, &m_Desc), S_OK);
    const std::vector<std::string> expected = {"--- GLOBAL ON CREATE DEVICE ---",
                                               "Step OCD1",
                                               "Step OCD2",
                                               "Step OCD3",
                                               "Step OCD4",
                                               "Step OCD5",
                                               "Step OCD6",
                                               "Step OCD7",
                                               "Returning from OnCreateDevice"};
    EXPECT_EQ(LogLines(), expected);
    EXPECT_EQ(State(D3DRS_AMBIENT), 0xFF141414u);
    EXPECT_EQ(State(D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
    EXPECT_EQ(State(D3DRS_LIGHTING), DWORD(FALSE));
    EXPECT_EQ(State(D3DRS_ZENABLE), DWORD(D3DZB_FALSE));
    EXPECT_EQ(State(D3DRS_ZWRITEENABLE), DWORD(FALSE));
    DWORD dw = 0;
    m_pDevice->GetSamplerState(0, D3DSAMP_ADDRESSV, &dw);
    EXPECT_EQ(dw, DWORD(D3DTADDRESS_MIRROR));
    m_pDevice->GetSamplerState(0, D3DSAMP_MAGFILTER, &dw);
    EXPECT_EQ(dw, DWORD(D3DTEXF_LINEAR));

    D3DLIGHT9 light;
    ASSERT_EQ(m_pDevice->GetLight(0, &light), S_OK);
    EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
    EXPECT_FLOAT_EQ(light.Diffuse.g, 1.0f);
    EXPECT_FLOAT_EQ(light.Ambient.r, 0.0f);
    EXPECT_FLOAT_EQ(light.Specular.b, 0.0f);
    EXPECT_FLOAT_EQ(light.Range, 100000.0f);
    // The light's direction is stored at unit length. Its x and z come from 0.1 and 1 divided by
    // the square root of 1.05, or about 0.098 and 0.976; the squares of those two make 1.01, which
    // leaves 0.04 for y.
    const float fLength = std::sqrt(1.05f);
    EXPECT_NEAR(light.Direction.x, 0.1f / fLength, 1e-6f);
    EXPECT_NEAR(light.Direction.z, 1.0f / fLength, 1e-6f);
    // Starts as TRUE, so the check passes only if the device really reports the light as off.
    BOOL bOn = TRUE;
    m_pDevice->GetLightEnable(0, &bOn);
    EXPECT_FALSE(bOn) << "only the transitions' 3D pass turns the light on";

    // Every manager was told of the device; the font spacings are in place for the loading.
    EXPECT_EQ(g_MeshManager.GetDevice(), m_pDevice);
    EXPECT_EQ(g_TextureManager.GetDevice(), m_pDevice);
    EXPECT_EQ(g_Back.GetDevice(), m_pDevice);
    EXPECT_EQ(g_Board.GetDevice(), m_pDevice);
    EXPECT_EQ(g_LevelScene.GetDevice(), m_pDevice);
    EXPECT_EQ(g_EffectsManager.GetDevice(), m_pDevice);
    EXPECT_EQ(g_InterfaceManager.GetDevice(), m_pDevice);
    // Sized by FONT_COUNT: a font added without a value here would be expected to have a spacing
    // of 0.
    const int spacings[FONT_COUNT] = {-3, -1, -1, -1};
    for (int i = 0; i < FONT_COUNT; ++i)
    {
        EXPECT_EQ(g_Fonts[i].GetDevice(), m_pDevice);
        EXPECT_EQ(g_Fonts[i].m_iSpacing, spacings[i]);
    }
    EXPECT_EQ(g_Fonts[3].m_iSpaceWidth, 6);
    EXPECT_EQ(g_Fonts[0].m_iSpaceWidth, 0) << "the other fonts take theirs from the first glyph when loaded";
}

TEST_F(DeviceCallbacks, ResetMakesTheBatchTheProjectionAndTheSnapshot)
{
    ASSERT_EQ(OnCreateDevice(m_pDevice, &m_Desc), S_OK);
    // Drops the trace of the create, so that the log holds the lines of the reset alone.
    std::remove((m_Dir / "error.log").c_str());
    // Set against the windowed device on purpose, so that the 0 expected below has to come from
    // the reset.
    g_bFullScreen = 1;
    ASSERT_EQ(OnResetDevice(m_pDevice, &m_Desc), S_OK);
    const std::vector<std::string> expected = {
        "--- GLOBAL ON RESET DEVICE ---", "Step ORD1", "Step ORD2", "Step ORD3", "Step ORD4", "Step ORD5",
        "Returning from OnResetDevice"};
    EXPECT_EQ(LogLines(), expected);
    ASSERT_NE(g_pSprite, nullptr);
    ASSERT_NE(g_pSnapshotTexture, nullptr);
    EXPECT_EQ(g_pSnapshotTexture->GetWidth(), 512u);
    EXPECT_EQ(g_pSnapshotTexture->GetHeight(), 512u);
    EXPECT_EQ(g_wCaps & CAPS_SNAPSHOT, CAPS_SNAPSHOT);
    EXPECT_EQ(g_bFullScreen, 0) << "the setting follows the windowed device";
    D3DXMATRIX ortho;
    // Bottom is greater than top, so y runs down the screen as in pixels. The half-pixel shift
    // suits Direct3D 9, whose pixel centres lie on whole coordinates: a picture drawn at whole
    // positions then has its texels fall on pixels instead of being blurred between them. The
    // comparison is exact, so a change to the game's numbers must be repeated here.
    D3DXMatrixOrthoOffCenterLH(&ortho, 0.5f, 800.5f, 600.5f, 0.5f, 0.0f, 1.0f);
    EXPECT_TRUE(g_mProjection == ortho);
    EXPECT_EQ(State(D3DRS_CULLMODE), DWORD(D3DCULL_NONE));

    // The batch and the snapshot go when the device is lost, and the board lets go of the device
    // at that point too. The texture manager is checked only after the destroy.
    OnLostDevice();
    EXPECT_EQ(g_pSprite, nullptr);
    EXPECT_EQ(g_pSnapshotTexture, nullptr);
    EXPECT_EQ(g_Board.GetDevice(), nullptr);
    OnDestroyDevice();
    EXPECT_EQ(g_TextureManager.GetDevice(), nullptr);
}

TEST_F(DeviceCallbacks, AFailedSnapshotOnlyClearsItsBit)
{
    // The snapshot bit starts set, as if left by an earlier reset that worked, so the failed reset
    // has to clear it. The 1 stands for an unrelated bit that must survive both callbacks.
    g_wCaps = CAPS_SNAPSHOT | 1;
    ASSERT_EQ(OnCreateDevice(m_pDevice, &m_Desc), S_OK);
    // Armed after the create, so that the failure meets the reset's own texture, the snapshot.
    m_Recorder.FailNext(RECORD_FAIL_TEXTURE);
    EXPECT_EQ(OnResetDevice(m_pDevice, &m_Desc), S_OK);
    EXPECT_EQ(g_pSnapshotTexture, nullptr);
    EXPECT_NE(g_pSprite, nullptr);
    EXPECT_EQ(g_wCaps, 1) << "the other bits stay";
    EXPECT_EQ(LogLines().back(), "Returning from OnResetDevice");
}

// The batch is made before the first step is logged. Its failure therefore leaves only the opening
// line, with no step and no returning line, and the snapshot is not attempted. A failed snapshot,
// in contrast, lets the reset succeed.
TEST_F(DeviceCallbacks, AFailedSpriteBatchEndsTheResetWithItsResult)
{
    ASSERT_EQ(OnCreateDevice(m_pDevice, &m_Desc), S_OK);
    std::remove((m_Dir / "error.log").c_str());
    m_Recorder.FailNext(RECORD_FAIL_SPRITE);
    EXPECT_TRUE(FAILED(OnResetDevice(m_pDevice, &m_Desc)));
    EXPECT_EQ(LogLines(), std::vector<std::string>{"--- GLOBAL ON RESET DEVICE ---"});
    EXPECT_EQ(g_pSprite, nullptr);
    EXPECT_EQ(g_pSnapshotTexture, nullptr);
}

// Hardware processing takes both capabilities; with either one absent the choice is software. The
// pure device flag is added only on top of hardware processing, since Direct3D does not allow it
// with software: the third row offers a pure device but lacks tweening, and ends with the software
// flag alone.
TEST(DeviceChoice, HardwareProcessingNeedsTransformLightingAndTweening)
{
    struct SCase
    {
        DWORD dwDevCaps, dwVertexCaps, dwExpected;
    } cases[] = {
        {D3DDEVCAPS_HWTRANSFORMANDLIGHT, D3DVTXPCAPS_TWEENING, D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE, D3DVTXPCAPS_TWEENING,
         D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE},
        {D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {D3DDEVCAPS_PUREDEVICE, D3DVTXPCAPS_TWEENING, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
    };
    for (const SCase& c : cases)
    {
        D3DCAPS9 caps = {};
        caps.DevCaps = c.dwDevCaps;
        caps.VertexProcessingCaps = c.dwVertexCaps;
        // No vertex shader support at all, so the hardware rows show that the choice does not
        // depend on it.
        caps.VertexShaderVersion = D3DVS_VERSION(0, 0);
        DXUTDeviceSettings settings = {};
        // Starts with bits already set, so that the exact comparison shows the flags being
        // replaced and not merely added to.
        settings.BehaviorFlags = 0x12345678;
        EXPECT_TRUE(ModifyDeviceSettings(&settings, &caps));
        EXPECT_EQ(settings.BehaviorFlags, c.dwExpected) << "every other flag is dropped";
    }
}

} // namespace
