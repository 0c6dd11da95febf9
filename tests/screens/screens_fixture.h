// What the screen tests share: a game folder of the test's own (the built media pack linked in, its
// own fsdata and publisher list), the recording device with a sprite batch, and g_Back on it.
#pragma once

#include "media/paths.h"
#include "media/sprite.h"
#include "platform/recording_device.h"
#include "platform/sprite.h"
#include "platform/system.h"
#include "screens/back.h"
#include "shell/frame.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "shell/transitions.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

class CScreensTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mkdir((m_Dir / "fsdata").c_str(), 0700);
        mkdir((m_Dir / "Publishers").c_str(), 0700);
        mkdir((m_Dir / "user").c_str(), 0700);
        ASSERT_EQ(symlink(QM_GAME_FOLDER "/Resources", (m_Dir / "Resources").c_str()), 0);
        UseFolder(m_Dir.Path());
        StringCchPrintfW(g_szUserDataFolder, MAX_PATH, L"%s/", Utf8ToWide(m_Dir / "user").c_str());
        ASSERT_EQ(D3DXCreateSprite(m_Recorder.GetDevice(), &g_pSprite), S_OK);
        D3DSURFACE_DESC desc = {};
        desc.Width = 800;
        desc.Height = 600;
        ASSERT_EQ(g_Back.OnCreateDevice(m_Recorder.GetDevice(), &desc), S_OK);
        g_GameMode = GameModeLogos;
        g_bTransitionActive = 0;
        ResetInput();
    }
    void TearDown() override
    {
        g_Back.OnDestroyDevice();
        g_Back.ChangeState(NONE, 0, 0);
        g_Back.m_iLogoCount = 0;
        g_bTransitionActive = 0;
        if (g_pSprite)
            g_pSprite->Release();
        g_pSprite = nullptr;
        g_GameMode = GameModeLogos;
        g_iLoadingStep = 0;
        g_fLoadingProgress = 0;
        ResetInput();
        g_szExeFolder[0] = g_szUserDataFolder[0] = 0;
    }
    static void ResetInput()
    {
        g_bKeyPressed = 0;
        g_bLeftDown = g_bRightDown = 0;
        g_LeftButtonEdge = g_RightButtonEdge = MouseEdgeUp;
    }
    // The executable folder the screens load from.
    static void UseFolder(const std::string& folder)
    {
        StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(folder).c_str());
    }
    // A picture of the built game's fsdata folder under a name of this folder's.
    void CopyLogo(const std::string& name, const std::string& from = "publisher_quillmere.png")
    {
        std::string data;
        ASSERT_TRUE(ReadTextFile(std::string(QM_GAME_FOLDER) + "/fsdata/" + from, data));
        ASSERT_TRUE(WriteTextFile(m_Dir / "fsdata/" + name, data));
    }
    void WriteList(const std::string& text) { ASSERT_TRUE(WriteTextFile(m_Dir / "Publishers/publishers.dat", text)); }
    std::string ErrorLog() const
    {
        std::string log;
        ReadTextFile(m_Dir / "user/error.log", log);
        return log;
    }
    // The sprites drawn since the last call.
    std::vector<SDrawRecord> TakeSprites()
    {
        std::vector<SDrawRecord> sprites;
        for (const SDrawRecord& draw : m_Recorder.GetDraws())
            if (draw.m_eKind == DRAW_SPRITE)
                sprites.push_back(draw);
        m_Recorder.ClearDraws();
        return sprites;
    }
    // One frame of the screen manager's drawing inside an open batch.
    std::vector<SDrawRecord> RenderFrame()
    {
        m_Recorder.ClearDraws();
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        g_Back.Render(0);
        g_pSprite->End();
        return TakeSprites();
    }

    CTempDir m_Dir;
    CRecordingDevice m_Recorder;
};
