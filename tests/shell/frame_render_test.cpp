// Frame render against the recording device.
#include "media/paths.h"
#include "platform/framework.h"
#include "platform/recording_device.h"
#include "platform/system.h"
#include "platform/texture.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "shell/device_callbacks.h"
#include "shell/display_mode.h"
#include "shell/frame.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "support/test_support.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

// Calls the game's device callbacks directly instead of going through the framework's device
// creation, so TearDown has to make the matching lost and destroy calls itself.
class FrameRender : public testing::Test
{
protected:
    void SetUp() override
    {
        StringCchPrintfW(g_szUserDataFolder, MAX_PATH, L"%s/", Utf8ToWide(m_Dir.Path()).c_str());
        // The pause overlay is later expected to reach the corner of this 800x600 surface.
        D3DSURFACE_DESC desc = {};
        desc.Width = 800;
        desc.Height = 600;
        ASSERT_EQ(OnCreateDevice(m_Recorder.GetDevice(), &desc), S_OK);
        ASSERT_EQ(OnResetDevice(m_Recorder.GetDevice(), &desc), S_OK);
        // Drops whatever set-up drew, so that the first record belongs to the frame under test.
        m_Recorder.ClearDraws();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test early, perhaps with time still paused. The loop unpauses
        // until time runs, so the next test does not start paused.
        while (DXUTIsTimePaused())
            DXUTPause(false, false);
        g_bPauseAllowed = 0;
        // Lost comes before destroyed, mirroring create and then reset in SetUp.
        OnLostDevice();
        OnDestroyDevice();
        g_szUserDataFolder[0] = 0;
    }
    // The untextured strips of the frame, in order.
    std::vector<SDrawRecord> Overlays() const
    {
        // A primitive without a texture is taken for an overlay; clears, sprites and textured
        // primitives are left out.
        std::vector<SDrawRecord> overlays;
        for (const SDrawRecord& draw : m_Recorder.GetDraws())
            if (draw.m_eKind == DRAW_PRIMITIVE && !draw.m_pTexture)
                overlays.push_back(draw);
        return overlays;
    }

    CTempDir m_Dir;
    CRecordingDevice m_Recorder;
};

TEST_F(FrameRender, ClearsToBlackFirst)
{
    // Anything drawn ahead of the clear would be wiped out by it, so the clear has to be the very
    // first record.
    OnFrameRender(m_Recorder.GetDevice(), 0, 0);
    ASSERT_FALSE(m_Recorder.GetDraws().empty());
    EXPECT_EQ(m_Recorder.GetDraws()[0].m_eKind, DRAW_CLEAR);
    EXPECT_EQ(m_Recorder.GetDraws()[0].m_Colour, 0x00000000u);
}

TEST_F(FrameRender, ThePauseOverlayShowsOnlyWhenPausingIsAllowedAndTimeStands)
{
    // Of the four combinations only allowed and paused together gives an overlay, and then exactly
    // one.
    const struct
    {
        BYTE m_bAllowed;
        bool m_bPaused;
        size_t m_nOverlays;
    } cases[] = {{0, false, 0}, {0, true, 0}, {1, false, 0}, {1, true, 1}};
    for (const auto& c : cases)
    {
        g_bPauseAllowed = c.m_bAllowed;
        if (c.m_bPaused)
            DXUTPause(true, false);
        m_Recorder.ClearDraws();
        OnFrameRender(m_Recorder.GetDevice(), 0, 0);
        std::vector<SDrawRecord> overlays = Overlays();
        ASSERT_EQ(overlays.size(), c.m_nOverlays) << int(c.m_bAllowed) << c.m_bPaused;
        if (!overlays.empty())
        {
            EXPECT_EQ(overlays[0].m_ePrimitive, D3DPT_TRIANGLESTRIP);
            EXPECT_EQ(overlays[0].m_uPrimitiveCount, 2u);
            // Four vertices make the two triangles of the strip, and the last one is the bottom
            // right corner. The colour is black with alpha 0x99, 153 of 255 or 60 percent, so the
            // frame shows through.
            ASSERT_EQ(overlays[0].m_Vertices.size(), 4u);
            for (const SRecordedVertex& v : overlays[0].m_Vertices)
                EXPECT_EQ(v.colour, 0x99000000u);
            EXPECT_FLOAT_EQ(overlays[0].m_Vertices[3].x, 800.0f);
            EXPECT_FLOAT_EQ(overlays[0].m_Vertices[3].y, 600.0f);
        }
        if (c.m_bPaused)
            DXUTPause(false, false);
    }
}

std::vector<SDrawRecord> Sprites(const std::vector<SDrawRecord>& draws)
{
    std::vector<SDrawRecord> sprites;
    for (const SDrawRecord& draw : draws)
        if (draw.m_eKind == DRAW_SPRITE)
            sprites.push_back(draw);
    return sprites;
}

TEST_F(FrameRender, TheLoadingBarRevealsItsPictureFromTheBottomUp)
{
    // Its contents do not matter; it only has to be large enough for the source rectangle, which
    // reaches down to row 998.
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(m_Recorder.GetDevice(), 1024, 1024, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture),
              S_OK);
    g_Back.m_pTexture = pTexture;
    g_GameMode = GameModeLoading;
    // The top edge is 997 - 62 * progress: 3.0 gives 811 and 6.0 gives 625. At progress 0 one row
    // shows, from 997 to 998. A top of -1 marks the case in which no bar is drawn.
    const struct
    {
        int m_nStep;
        float m_fProgress;
        LONG m_nTop;
    } cases[] = {{0, 0.0f, -1}, {1, 0.0f, 997}, {1, 3.0f, 811}, {1, 6.0f, 625}, {3, 6.0f, 625}};
    for (const auto& c : cases)
    {
        g_iLoadingStep = c.m_nStep;
        g_fLoadingProgress = c.m_fProgress;
        m_Recorder.ClearDraws();
        OnFrameRender(m_Recorder.GetDevice(), 0, 0);
        std::vector<SDrawRecord> sprites = Sprites(m_Recorder.GetDraws());
        if (c.m_nTop < 0)
        {
            EXPECT_TRUE(sprites.empty()) << "no bar before loading begins";
            continue;
        }
        ASSERT_EQ(sprites.size(), 1u) << c.m_fProgress;
        EXPECT_EQ(sprites[0].m_pTexture, pTexture);
        EXPECT_EQ(sprites[0].m_SourceRect.left, 0);
        EXPECT_EQ(sprites[0].m_SourceRect.top, c.m_nTop) << c.m_fProgress;
        EXPECT_EQ(sprites[0].m_SourceRect.right, 390);
        EXPECT_EQ(sprites[0].m_SourceRect.bottom, 998);
        // The left edge is fixed while y follows the top: 811 is drawn at 361 and is 187 rows
        // high, which ends at 548.
        EXPECT_FLOAT_EQ(sprites[0].m_vPosition.x, 211.0f);
        EXPECT_FLOAT_EQ(sprites[0].m_vPosition.y, static_cast<float>(c.m_nTop - 450)) << "the bottom stays at 548";
    }
    // g_Back only borrowed the texture, so its pointer is cleared before the release; TearDown
    // would otherwise work with a dangling one.
    g_Back.m_pTexture = nullptr;
    pTexture->Release();
    g_GameMode = GameModeLogos;
    // Step 0 draws no bar. A bar left over in a later test's loading frame would be counted among
    // that test's sprites.
    g_iLoadingStep = 0;
}

TEST_F(FrameRender, TheDrawnCursorShowsInsideTheWindowBeyondTheOpening)
{
    StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(QM_GAME_FOLDER).c_str());
    // The cursor's picture comes from these sprites, so they are loaded from the game folder set
    // above before a frame is rendered.
    ASSERT_EQ(g_InterfaceManager.LoadSprites(54), 0);
    g_iMouseX = 123;
    g_iMouseY = 45;
    // The cursor needs three things at once: a mode past the logos and the intro, the custom
    // cursor switched on and the mouse inside the window.
    const struct
    {
        int m_nMode;
        BYTE m_bCustom, m_bOutside;
        bool m_bDrawn;
    } cases[] = {
        {GameModeLogos, 1, 0, false},     {GameModeIntro, 1, 0, false},      {GameModeLoading, 1, 0, true},
        {GameModeLevelScene, 1, 0, true}, {GameModeLevelScene, 0, 0, false}, {GameModeLevelScene, 1, 1, false},
    };
    for (const auto& c : cases)
    {
        g_GameMode = c.m_nMode;
        g_bCustomCursor = c.m_bCustom;
        g_bMouseOutside = c.m_bOutside;
        m_Recorder.ClearDraws();
        OnFrameRender(m_Recorder.GetDevice(), 0, 0.02f);
        std::vector<SDrawRecord> sprites = Sprites(m_Recorder.GetDraws());
        // With no loading bar in these frames, a recorded sprite can only be the cursor.
        EXPECT_EQ(!sprites.empty(), c.m_bDrawn) << "mode " << c.m_nMode;
        if (!sprites.empty())
        {
            // The sprite's corner need not lie on the mouse point itself, so a distance of up to
            // 64 is accepted.
            EXPECT_LE(std::abs(sprites[0].m_vPosition.x - 123.0f), 64.0f) << "near the mouse";
        }
    }
    g_bCustomCursor = 0;
    g_bMouseOutside = 0;
    g_GameMode = GameModeLogos;
    g_szExeFolder[0] = 0;
}

TEST_F(FrameRender, TheInterludeCursorShowsBesideTheMouseWhileTheSceneFindsATargetUnderIt)
{
    StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(QM_GAME_FOLDER).c_str());
    ASSERT_EQ(g_InterfaceManager.LoadSprites(54), 0);
    g_iMouseX = 300;
    g_iMouseY = 200;
    g_bCustomCursor = 0;
    const struct
    {
        int m_nMode;
        BYTE m_bOverTarget, m_bOutside, m_bBlocked;
        bool m_bDrawn;
    } cases[] = {
        {GameModeHiddenObjects, 1, 0, 0, true},  {GameModeHiddenObjects, 0, 0, 0, false},
        {GameModeHiddenObjects, 1, 1, 0, false}, {GameModeHiddenObjects, 1, 0, 1, false},
        {GameModeLevelScene, 1, 0, 0, false},
    };
    for (const auto& c : cases)
    {
        // With no scene entered the flag stays as set.
        g_GameMode = c.m_nMode;
        g_Back.m_bOverTarget = c.m_bOverTarget;
        g_bMouseOutside = c.m_bOutside;
        g_InterfaceManager.inputBlocked = c.m_bBlocked;
        m_Recorder.ClearDraws();
        OnFrameRender(m_Recorder.GetDevice(), 0, 0.02f);
        const std::vector<SDrawRecord> sprites = Sprites(m_Recorder.GetDraws());
        ASSERT_EQ(sprites.size(), c.m_bDrawn ? 1u : 0u) << "mode " << c.m_nMode;
        if (c.m_bDrawn)
        {
            // The magnifier's frame at (mouse + (40, 30)): its box's centre lies there.
            const SDrawRecord& s = sprites[0];
            const float cx = s.m_vPosition.x + static_cast<float>(s.m_SourceRect.right - s.m_SourceRect.left) / 2;
            const float cy = s.m_vPosition.y + static_cast<float>(s.m_SourceRect.bottom - s.m_SourceRect.top) / 2;
            EXPECT_NEAR(cx, 340, 2);
            EXPECT_NEAR(cy, 230, 2);
        }
    }
    g_Back.m_bOverTarget = 0;
    g_bMouseOutside = 0;
    g_InterfaceManager.inputBlocked = 0;
    g_GameMode = GameModeLogos;
    g_szExeFolder[0] = 0;
}

} // namespace
