// Frame render against the recording device.
#include "media/paths.h"
#include "platform/framework.h"
#include "platform/recording_device.h"
#include "platform/system.h"
#include "shell/device_callbacks.h"
#include "shell/frame.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace
{

class FrameRender : public testing::Test
{
protected:
    void SetUp() override
    {
        StringCchPrintfW(g_szUserDataFolder, MAX_PATH, L"%s/", Utf8ToWide(m_Dir.Path()).c_str());
        D3DSURFACE_DESC desc = {};
        desc.Width = 800;
        desc.Height = 600;
        ASSERT_EQ(OnCreateDevice(m_Recorder.GetDevice(), &desc), S_OK);
        ASSERT_EQ(OnResetDevice(m_Recorder.GetDevice(), &desc), S_OK);
        m_Recorder.ClearDraws();
    }
    void TearDown() override
    {
        while (DXUTIsTimePaused())
            DXUTPause(false, false);
        g_bPauseAllowed = 0;
        OnLostDevice();
        OnDestroyDevice();
        g_szUserDataFolder[0] = 0;
    }
    // The untextured strips of the frame, in order.
    std::vector<SDrawRecord> Overlays() const
    {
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
    OnFrameRender(m_Recorder.GetDevice(), 0, 0);
    ASSERT_FALSE(m_Recorder.GetDraws().empty());
    EXPECT_EQ(m_Recorder.GetDraws()[0].m_eKind, DRAW_CLEAR);
    EXPECT_EQ(m_Recorder.GetDraws()[0].m_Colour, 0x00000000u);
}

TEST_F(FrameRender, ThePauseOverlayShowsOnlyWhenPausingIsAllowedAndTimeStands)
{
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

} // namespace
