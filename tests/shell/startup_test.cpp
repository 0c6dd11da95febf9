// The built game started as a child process, headless, each run in a home of its own.
#include "platform/framework.h"
#include "platform/instance.h"
#include "platform/system.h"
#include "shell/startup.h"
#include "support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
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

// Every path under the folder, with each file's size.
std::set<std::string> Tree(const std::string& folder)
{
    std::set<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        paths.insert(entry.path().string() +
                     (entry.is_regular_file() ? " " + std::to_string(entry.file_size()) : std::string("/")));
    return paths;
}

TEST(Startup, WithNoFolderToWriteInTheRunGetsAPrivateOneAndKeepsItsSounds)
{
    SGameHome home;
    // HOME and XDG_DATA_HOME both lead through a regular file, so neither lookup can make its folder
    // (and HOME being absolute, the password database is not asked).
    WriteTextFile(home.m_Root / "blocker", "");
    EnvOverrides env = home.Env();
    env["HOME"] = home.m_Root / "blocker/home";
    env["XDG_DATA_HOME"] = home.m_Root / "blocker/data";
    const std::string temp = home.m_Root / "tmp";
    mkdir(temp.c_str(), 0700);
    env["TMPDIR"] = temp;

    // The game folder copied and made read-only, so that its "UserData" cannot be made either.
    const std::string game = home.m_Root / "game";
    std::filesystem::copy(QM_GAME_FOLDER, game, std::filesystem::copy_options::recursive);
    if (!PermissionsStopWrites())
    {
        std::cout << "run as a privileged user: a regular file stands where the game's UserData folder would be\n";
        WriteTextFile(game + "/UserData", "");
    }
    chmod(game.c_str(), 0555);
    // A folder "C:" in the working folder, where a drive-letter fallback would put the player's files.
    mkdir((home.m_WorkDir + "/C:").c_str(), 0700);
    mkdir((home.m_WorkDir + "/C:/Quillmere").c_str(), 0700);
    const std::set<std::string> work = Tree(home.m_WorkDir), installed = Tree(game);

    SProcessResult r =
        RunProcess({game + "/quillmere", "-constantframetime:0.04", "-quitafterframe:400"}, home.m_WorkDir, env);
    chmod(game.c_str(), 0700);
    ASSERT_EQ(r.m_nExitCode, 0) << r.m_Stderr;

    std::vector<std::filesystem::path> runs(std::filesystem::directory_iterator(temp), {});
    ASSERT_EQ(runs.size(), 1u) << r.m_Stderr;
    const std::string run = runs[0].string() + "/";
    EXPECT_EQ(runs[0].filename().string().substr(0, 10), "quillmere-");
    struct stat st;
    ASSERT_EQ(stat(run.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::string told = "Quillmere: the player's files go to " + run + " for this run\n";
    ASSERT_NE(r.m_Stderr.find(told), std::string::npos) << r.m_Stderr;
    EXPECT_EQ(r.m_Stderr.find(told, r.m_Stderr.find(told) + 1), std::string::npos) << "told once";

    // The sounds and meshes came through the scratch file in the run folder: beside the line naming the
    // fallback, no failure anywhere.
    std::string log;
    ASSERT_TRUE(ReadTextFile(run + "error.log", log));
    const std::string fallback = "\tFailed on SHGetSpecialFolderPath CSIDL_LOCAL_APPDATA. Using a temporary folder\n";
    const size_t at = log.find(fallback);
    ASSERT_NE(at, std::string::npos) << log;
    log.erase(at, fallback.size());
    for (const char* pszFailure : {"SOUNDS WILL BE DISABLED", "Could not", "failed", "Failed", "FAILED", "C:"})
    {
        EXPECT_EQ(log.find(pszFailure), std::string::npos) << log;
        EXPECT_EQ(r.m_Stderr.find(pszFailure), std::string::npos) << r.m_Stderr;
    }
    EXPECT_TRUE(FileExistsOnDisk(run + "data.tmp")) << "the scratch file";
    EXPECT_TRUE(FileExistsOnDisk(run + "settings.dat"));
    EXPECT_TRUE(FileExistsOnDisk(run + "hs.dat")) << "the loading steps ran";
    EXPECT_EQ(Tree(home.m_WorkDir), work) << "nothing is written in the working folder";
    EXPECT_EQ(Tree(game), installed) << "nor in the game folder";
}

} // namespace
