// Frame move driven directly on the recording device, with the game's own device callbacks, over the
// real packs of the built data set and a private user-data folder.
#pragma once

#include "media/paths.h"
#include "platform/framework.h"
#include "platform/recording_device.h"
#include "platform/system.h"
#include "platform/test_support.h"
#include "screens/interface_manager.h"
#include "shell/device_callbacks.h"
#include "shell/display_mode.h"
#include "shell/frame.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "shell/player_files.h"
#include "shell/transitions.h"
#include "support/test_support.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

class FrameMoveOnDevice : public testing::Test
{
protected:
    void SetUp() override
    {
        StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(QM_GAME_FOLDER).c_str());
        StringCchPrintfW(g_szUserDataFolder, MAX_PATH, L"%s/", Utf8ToWide(m_Dir.Path()).c_str());
        StringCchPrintfW(g_szTempFile, MAX_PATH, L"%sdata.tmp", g_szUserDataFolder);
        // The framework hands out the recording device, and its events reach the game's callbacks.
        DXUTSetCallbackDeviceCreated(OnCreateDevice);
        DXUTSetCallbackDeviceReset(OnResetDevice);
        DXUTSetCallbackDeviceLost(OnLostDevice);
        DXUTSetCallbackDeviceDestroyed(OnDestroyDevice);
        DXUTSetTestDevice(m_Recorder.GetDevice());
        DXUTInit(false, false, false);
        ASSERT_EQ(DXUTCreateWindow(L"Quillmere"), S_OK);
        ASSERT_EQ(DXUTCreateDevice(D3DADAPTER_DEFAULT, true, 800, 600, nullptr, nullptr), S_OK);
        std::remove((m_Dir / "error.log").c_str());
        g_TickFlags.Reset();
        g_bTransitionActive = 0;
        g_InterfaceManager.inputBlocked = 0;
        g_bPauseAllowed = 0;
    }
    void TearDown() override
    {
        DXUTShutdown();
        DXUTSetTestDevice(nullptr);
        g_szExeFolder[0] = g_szUserDataFolder[0] = g_szTempFile[0] = 0;
    }
    void Frame(float dt = 0.04f)
    {
        m_fTime += dt;
        OnFrameMove(m_Recorder.GetDevice(), m_fTime, dt);
    }
    // A fresh profile that plays that level, with every tip and conversation marked shown so that no
    // window stops the run; no button down, the ticks at their start, then the seed and the puzzle.
    static void EnterPuzzle(int iGameType, int iShape, int iLevel, bool bTimed, unsigned int uSeed)
    {
        ResetProgress(true);
        g_Progress.level() = iLevel;
        g_Progress.gameType() = iGameType;
        g_Progress.boardShape() = iShape;
        g_Progress.timedMode() = bTimed ? 1 : 0;
        for (int id = TIP_FIRST; id <= TIP_LAST; ++id)
            g_Progress.tipShown(id) = 1;
        for (int id = CONVERSATION_FIRST; id <= CONVERSATION_LAST; ++id)
            g_Progress.conversationShown(id) = 1;
        MouseProc(false, false, false, false, false, 0, 0, 0);
        UpdateMouseButtons();
        UpdateMouseButtons();
        g_TickFlags.Reset();
        g_bTransitionActive = 0;
        crt::srand(uSeed);
        SetGameMode(GameModePuzzle, iLevel, 0);
    }
    std::string ErrorLog()
    {
        std::string text;
        ReadTextFile(m_Dir / "error.log", text);
        return text;
    }

    CTempDir m_Dir;
    CRecordingDevice m_Recorder;
    double m_fTime = 0;
};
