// Alt+Enter in the running framework with the game's own device and display-mode callbacks: the
// full-screen setting follows the device and reaches the settings file, and the logo's textures,
// made once when the device was created, stay through both switches.
#include "media/paths.h"
#include "platform/system.h"
#include "platform/test_support.h"
#include "shell/device_callbacks.h"
#include "shell/display_mode.h"
#include "shell/logo.h"
#include "shell/player_files.h"
#include "support/framework_run.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

using namespace framework_test;

TEST(DisplayMode, AltEnterSwitchesAndSavesTheSettingBothWays)
{
    CTempDir data;
    StringCchPrintfW(g_szUserDataFolder, MAX_PATH, L"%s/", Utf8ToWide(data.Path()).c_str());
    StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(QM_GAME_FOLDER).c_str());
    g_Logo.m_bEnabled = 1;
    DXUTSetCallbackDeviceCreated(OnCreateDevice);
    DXUTSetCallbackDeviceReset(OnResetDevice);
    DXUTSetCallbackDeviceLost(OnLostDevice);
    DXUTSetCallbackDeviceDestroyed(OnDestroyDevice);
    DXUTSetCallbackDisplayModeChanged(OnDisplayModeChanged);

    struct SSeen
    {
        BYTE m_bSetting = 2;
        std::string m_File;
        IDirect3DTexture9* m_pLit = nullptr;
    };
    SSeen start, full, back;
    auto read = [](SSeen& seen)
    {
        seen.m_bSetting = g_bFullScreen;
        ReadTextFile(WideToUtf8(g_szUserDataFolder) + "settings.dat", seen.m_File);
        seen.m_pLit = g_Logo.m_pLitTexture;
    };
    RunFrames({[&]
               {
                   read(start);
                   PushKey(SDLK_RETURN, KMOD_RALT);
               },
               [&]
               {
                   read(full);
                   PushKey(SDLK_KP_ENTER, KMOD_LALT);
               },
               [&] { read(back); }});
    g_Logo.Release();
    g_Logo.m_bEnabled = 0;

    EXPECT_EQ(start.m_bSetting, 0) << "the windowed device's reset set it";
    EXPECT_TRUE(start.m_File.empty()) << "nothing is saved before a switch";
    EXPECT_EQ(full.m_bSetting, 1);
    ASSERT_EQ(full.m_File.size(), size_t(SETTINGS_FILE_SIZE));
    EXPECT_EQ(full.m_File[9], 1) << "the full-screen byte";
    EXPECT_EQ(back.m_bSetting, 0);
    ASSERT_EQ(back.m_File.size(), size_t(SETTINGS_FILE_SIZE));
    EXPECT_EQ(back.m_File[9], 0);
    ASSERT_NE(start.m_pLit, nullptr);
    EXPECT_EQ(full.m_pLit, start.m_pLit);
    EXPECT_EQ(back.m_pLit, start.m_pLit);
}

// Without a window manager the window keeps its own size whatever full screen asks: the game stays in
// a window, and the setting and the settings file say so.
TEST(DisplayMode, AFullScreenThatTheWindowDoesNotTakeLeavesTheSettingOff)
{
    CTempDir data;
    StringCchPrintfW(g_szUserDataFolder, MAX_PATH, L"%s/", Utf8ToWide(data.Path()).c_str());
    DXUTSetCallbackDeviceReset(OnResetDevice);
    DXUTSetCallbackDisplayModeChanged(OnDisplayModeChanged);
    DXUTSetTestClientAreaReader(
        [](SDL_Window*)
        {
            SClientArea area;
            area.m_nWidth = area.m_nDrawableWidth = 800;
            area.m_nHeight = area.m_nDrawableHeight = 600;
            return area;
        });
    bool bWindowed = false;
    BYTE bSetting = 2;
    std::string file;
    RunFrames({[] { PushKey(SDLK_RETURN, KMOD_LALT); },
               [&]
               {
                   bWindowed = DXUTIsWindowed();
                   bSetting = g_bFullScreen;
                   ReadTextFile(WideToUtf8(g_szUserDataFolder) + "settings.dat", file);
               }});
    EXPECT_TRUE(bWindowed);
    EXPECT_EQ(bSetting, 0);
    ASSERT_EQ(file.size(), size_t(SETTINGS_FILE_SIZE));
    EXPECT_EQ(file[9], 0) << "the full-screen byte";
}

// At start-up the device is toggled only when it is not in the wanted mode: the setting's, or the one a
// "windowed" or "fullscreen" flag names. Every reset of the device leaves a line in the log.
TEST(DisplayMode, StartUpTogglesOnlyWhenTheDeviceIsNotInTheWantedMode)
{
    struct SCase
    {
        bool m_bSetting;
        const char* m_pszFlag;
        int m_nResets;
    } cases[] = {
        {false, nullptr, 1},       {true, nullptr, 2},     {true, "-fullscreen", 1},
        {false, "-fullscreen", 1}, {true, "-windowed", 1},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_bSetting ? "setting on" : "setting off") + " " + (c.m_pszFlag ? c.m_pszFlag : ""));
        SGameHome home;
        mkdir(home.m_DataHome.c_str(), 0700);
        mkdir(home.UserDataFolder().c_str(), 0700);
        const std::string settings = std::string("\0\0\x80\x3F\0\0\x80\x3F\0", 9) + char(c.m_bSetting ? 1 : 0) + "\1";
        ASSERT_TRUE(WriteTextFile(home.UserDataFolder() + "settings.dat", settings));
        std::vector<std::string> args = {QM_GAME_BINARY, "-constantframetime", "-quitafterframe:2"};
        if (c.m_pszFlag)
            args.push_back(c.m_pszFlag);
        SProcessResult r = RunProcess(args, home.m_WorkDir, home.Env());
        ASSERT_EQ(r.m_nExitCode, 0) << r.m_Stderr;
        std::string log;
        ASSERT_TRUE(ReadTextFile(home.UserDataFolder() + "error.log", log));
        int nResets = 0;
        for (size_t at = log.find("--- GLOBAL ON RESET DEVICE ---"); at != std::string::npos;
             at = log.find("--- GLOBAL ON RESET DEVICE ---", at + 1))
            ++nResets;
        EXPECT_EQ(nResets, c.m_nResets);
    }
}

} // namespace
