// The built game started as a child process, headless, each run in a home of its own.
#include "platform/framework.h"
#include "platform/instance.h"
#include "platform/system.h"
#include "shell/startup.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

std::vector<std::string> Game(std::vector<std::string> flags)
{
    flags.insert(flags.begin(), QM_GAME_BINARY);
    return flags;
}

TEST(Startup, RunsTheAskedFramesAndLogsTheDeviceEvents)
{
    SGameHome home;
    SProcessResult r = RunProcess(Game({"-constantframetime:0.02", "-quitafterframe:30"}), home.m_WorkDir, home.Env());
    ASSERT_EQ(r.m_nExitCode, 0) << r.m_Stderr;

    std::string log;
    ASSERT_TRUE(ReadTextFile(home.UserDataFolder() + "error.log", log));
    size_t created = log.find("\t--- GLOBAL ON CREATE DEVICE ---\n");
    size_t reset = log.find("\t--- GLOBAL ON RESET DEVICE ---\n");
    ASSERT_NE(created, std::string::npos) << log;
    ASSERT_NE(reset, std::string::npos) << log;
    EXPECT_LT(created, reset);
    // Each record opens with the time of day.
    ASSERT_GE(log.size(), 9u);
    EXPECT_EQ(log[2], ':');
    EXPECT_EQ(log[5], ':');
    EXPECT_EQ(log[8], '\t');
}

TEST(Startup, WithoutTheLinkFileShowsTheBoxAndFails)
{
    SGameHome home(false);
    SProcessResult r = RunProcess(Game({"-quitafterframe:5"}), home.m_WorkDir, home.Env());
    EXPECT_EQ(r.m_nExitCode, 1);
    EXPECT_NE(r.m_Stderr.find("Some files are corrupt. The game may not run. Please reinstall the game"),
              std::string::npos)
        << r.m_Stderr;
    EXPECT_NE(r.m_Stderr.find("Quillmere"), std::string::npos);
    // Nothing else started: no player folder, no lock.
    EXPECT_FALSE(FileExistsOnDisk(home.UserDataFolder()));
    EXPECT_FALSE(FileExistsOnDisk(home.m_RuntimeDir + "/QuillmereWindowClass.lock"));
}

TEST(Startup, AnyFileNamedPlayUrlPasses)
{
    SGameHome home(false);
    WriteTextFile(home.m_WorkDir + "/play.url", "");
    SProcessResult r = RunProcess(Game({"-constantframetime", "-quitafterframe:1"}), home.m_WorkDir, home.Env());
    EXPECT_EQ(r.m_nExitCode, 0) << r.m_Stderr;
}

// This process plays the first instance: it holds the lock and runs the framework's loop, while a
// second start of the game asks its window to come to the front and ends.
int g_nSecondExit = -2;
SGameHome* g_pHome = nullptr;

// The first frame waits for the whole second start, which needs nothing of this loop: its requests
// wait in the window's socket, and the loop reads them before the next frame, which ends the run.
void CALLBACK FirstInstanceFrame(IDirect3DDevice9*, double, float)
{
    if (g_nSecondExit != -2)
    {
        PostQuitMessage(0);
        return;
    }
    int pid = StartProcess(Game({"-quitafterframe:1"}), g_pHome->m_WorkDir, g_pHome->Env());
    g_nSecondExit = pid < 0 ? -1 : WaitProcess(pid, 60);
}

TEST(Startup, SecondStartBringsTheFirstToTheFrontAndEnds)
{
    SGameHome home;
    g_pHome = &home;
    setenv("XDG_RUNTIME_DIR", home.m_RuntimeDir.c_str(), 1);
    ASSERT_TRUE(CheckSingleInstance(L"QuillmereWindowClass"));

    const char* args[] = {"first"};
    SetCommandLineArgs(1, const_cast<char**>(args));
    DXUTSetCallbackFrameMove(FirstInstanceFrame);
    DXUTInit(true, true, true);
    ASSERT_EQ(DXUTCreateWindow(L"Quillmere"), S_OK);
    ASSERT_EQ(DXUTCreateDevice(D3DADAPTER_DEFAULT, true, 800, 600, nullptr, nullptr), S_OK);
    DXUTMainLoop();
    DXUTShutdown();

    EXPECT_EQ(g_nSecondExit, 0);
    EXPECT_GT(GetFrontRequestCount(), 0);
    // The second start never reached its own window or player files.
    EXPECT_FALSE(FileExistsOnDisk(home.UserDataFolder()));
}

TEST(Startup, AStaleSocketWithoutALockDoesNotStopAStart)
{
    SGameHome home;
    // A socket file left by an instance that ended: the lock is free, so this start is the first.
    WriteTextFile(home.m_RuntimeDir + "/QuillmereWindowClass.socket", "");
    SProcessResult r = RunProcess(Game({"-constantframetime", "-quitafterframe:2"}), home.m_WorkDir, home.Env());
    EXPECT_EQ(r.m_nExitCode, 0) << r.m_Stderr;
    EXPECT_TRUE(FileExistsOnDisk(home.UserDataFolder() + "error.log"));
}

TEST(Startup, AMissingOrDamagedStringTableEndsWithTheBox)
{
    // A game folder of its own, so its Resources can be broken: the game finds them beside itself.
    for (const char* pszCase : {"missing", "damaged"})
    {
        SGameHome home;
        std::string folder = home.m_Root / "game";
        mkdir(folder.c_str(), 0700);
        mkdir((folder + "/Resources").c_str(), 0700);
        std::string binary;
        ASSERT_TRUE(ReadTextFile(QM_GAME_BINARY, binary));
        ASSERT_TRUE(WriteTextFile(folder + "/quillmere", binary));
        chmod((folder + "/quillmere").c_str(), 0700);
        if (std::string(pszCase) == "damaged")
        {
            // An alphabet of two letters and one string whose glyph 5 lies outside it.
            const char bytes[] = {2, 0, 'a', 0, 'b', 0, 1, 0, 1, 0, 5, 0};
            WriteTextFile(folder + "/Resources/strings.qls", std::string(bytes, sizeof(bytes)));
        }
        SProcessResult r = RunProcess({folder + "/quillmere", "-quitafterframe:1"}, home.m_WorkDir, home.Env());
        EXPECT_EQ(r.m_nExitCode, 1) << pszCase;
        EXPECT_NE(r.m_Stderr.find("Some files are corrupt."), std::string::npos) << pszCase << r.m_Stderr;
        std::string log;
        ReadTextFile(home.UserDataFolder() + "error.log", log);
        EXPECT_NE(log.find("\tCRITICAL ERROR !!! Could not load strings\n"), std::string::npos) << pszCase;
    }
}

} // namespace
