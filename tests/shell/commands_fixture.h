// The windows' commands, the tips and the pause on the framework's recording device, over the built
// data set's interface sprites, fonts and texts, with the shell's loopback sounds and a private
// user-data folder. Every test starts with no profile, no window and no transition.
#pragma once

#include "device_fixture.h"
#include "game/board.h"
#include "media/bitmap_font.h"
#include "screens/back.h"
#include "screens/interface_commands.h"
#include "screens/interface_templates.h"
#include "shell/display_mode.h"
#include "shell/frame.h"
#include "shell/game_modes.h"
#include "shell/high_scores.h"
#include "shell/input.h"
#include "shell/player_files.h"
#include "shell/transitions.h"
#include "sound_fixture.h"

#include <string>
#include <vector>

class CommandsOnDevice : public FrameMoveOnDevice
{
protected:
    void SetUp() override
    {
        FrameMoveOnDevice::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(g_InterfaceManager.LoadSprites(54), 0);
        ASSERT_EQ(g_Fonts[2].Load(62, 63, nullptr), 0);
        ASSERT_EQ(g_Fonts[1].Load(60, 61, nullptr), 0);
        ASSERT_EQ(g_Fonts[0].Load(59, 58, nullptr), 0);
        ASSERT_EQ(g_Fonts[3].Load(64, 65, nullptr), 0);
        ResetState();
    }
    void TearDown() override
    {
        ResetState();
        FrameMoveOnDevice::TearDown();
    }
    void ResetState()
    {
        g_InterfaceManager.CloseAll(true);
        g_InterfaceManager.Update(0, 0);
        g_InterfaceManager.HideInfoBox();
        g_InterfaceManager.inputBlocked = 0;
        RemoveProfiles();
        ResetProgress(true);
        g_GameMode = GameModeLogos;
        g_bTransitionActive = 0;
        g_iTransitionPhase = 0;
        g_bHighDetail = 1;
        g_bFullScreen = 0;
        g_bCustomCursor = 0;
        g_bQuitting = 0;
        g_iDesktopWidth = 1280;
        g_iDesktopHeight = 1024;
        g_fEffectsVolume = 1.0f;
        g_fMusicVolume = 0.75f;
        g_iPendingTip = -1;
        g_fPendingTipDelay = 0;
        g_Board.m_iState = BoardIntro;
        g_Board.FreeFlyers();
        for (float& f : g_Back.m_fHotSpot)
            f = 0;
        g_Back.m_bPauseOpen = 0;
        MouseProc(false, false, false, false, false, 0, 0, 0);
        g_LeftButtonEdge = MouseEdgeUp;
    }
    static void RemoveProfiles()
    {
        for (int i = 0; i < g_Profiles.GetSize(); ++i)
            delete g_Profiles[i];
        g_Profiles.RemoveAll();
        g_iCurrentProfile = -1;
    }
    // Profiles with progress files of their own: each file's total score is 100 times its place + 1.
    void MakeProfiles(const std::vector<std::wstring>& names, int iCurrent)
    {
        for (size_t i = 0; i < names.size(); ++i)
        {
            UserProfile* pProfile = new UserProfile();
            StringCchCopyW(pProfile->name, 12, names[i].c_str());
            g_Profiles.Add(pProfile);
            g_iCurrentProfile = static_cast<int>(i);
            ResetProgress(true);
            g_Progress.totalScore() = 100 * static_cast<int>(i + 1);
            SaveProgress();
        }
        g_iCurrentProfile = iCurrent;
        LoadProgress();
        SaveUsers();
        UpdateProfileTexts();
    }
    static std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < g_Profiles.GetSize(); ++i)
            names.push_back(g_Profiles[i]->name);
        return names;
    }
    static void Click(int iElement, int iWindow) { OnInterfaceCommand({CMD_CLICK, iElement, iWindow, 0}); }
    // Every window of the game is modal: the focus is the topmost.
    static CInterfaceWindow* TopWindow() { return g_InterfaceManager.GetFocusWindow(); }
    std::string File(const std::string& name)
    {
        std::string bytes;
        return ReadTextFile(m_Dir / name, bytes) ? bytes : std::string("<missing>");
    }
    // The record as its file holds it.
    static std::string Bytes(const ProgressRecord& record)
    {
        return std::string(reinterpret_cast<const char*>(record.slots), sizeof(record.slots));
    }
    // "users.dat" as the list writes it: UTF-16 behind its mark, CRLF line ends.
    static std::string UsersFile(const std::vector<std::wstring>& names, int iCurrent)
    {
        std::wstring text = std::to_wstring(names.size()) + L"\r\n";
        for (const std::wstring& name : names)
            text += name + L"\r\n";
        text += std::to_wstring(iCurrent) + L"\r\n";
        std::string bytes = "\xFF\xFE";
        for (wchar_t ch : text)
        {
            bytes += static_cast<char>(ch & 0xFF);
            bytes += static_cast<char>((ch >> 8) & 0xFF);
        }
        return bytes;
    }

    CShellSounds m_Sounds;
};
