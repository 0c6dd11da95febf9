// The exit opens of the built game, seen through a stand-in opener first on the PATH, and the end
// through the normal shutdown when the player declines a card without large textures.
#include "platform/framework.h"
#include "platform/recording_device.h"
#include "platform/system.h"
#include "platform/test_support.h"
#include "support/test_support.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

SProcessResult RunGame(const SGameHome& home, EnvOverrides env = {})
{
    // The caller's values are written last and win, so a test can replace even a variable that the
    // home sets, such as PATH.
    EnvOverrides all = home.Env();
    for (const auto& kv : env)
        all[kv.first] = kv.second;
    return RunProcess({QM_GAME_BINARY, "-constantframetime", "-quitafterframe:2"}, home.m_WorkDir, all);
}

std::vector<std::string> Sorted(std::vector<std::string> lines)
{
    // The two opens may reach the log in either order, so both sides are sorted before they are
    // compared.
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::string RealPath(const std::string& path)
{
    // realpath needs room for PATH_MAX characters. When it cannot resolve the path, the path comes
    // back as given.
    char szReal[PATH_MAX];
    return realpath(path.c_str(), szReal) ? szReal : path;
}

TEST(ExitOpens, TheLinksAddressAndTheOutsideProgramEachGoToTheOpenerAsOneArgument)
{
    SGameHome home;
    home.RecordOpens();
    // Windows finds the program whatever the case of its name.
    mkdir((home.m_WorkDir + "/FSCommand").c_str(), 0700);
    ASSERT_TRUE(WriteTextFile(home.m_WorkDir + "/FSCommand/Zembo.exe", "MZ"));
    SProcessResult r = RunGame(home);
    ASSERT_EQ(r.m_nExitCode, 0) << r.m_Stderr;
    const std::vector<std::string> expected = {"1 <" + RealPath(home.m_WorkDir + "/FSCommand/Zembo.exe") + ">",
                                               "1 <https://example.org/>"};
    EXPECT_EQ(Sorted(ReadOpenerLog(home.OpenerLog())), Sorted(expected));
}

TEST(ExitOpens, FileContentsNeverChooseACommand)
{
    struct SCase
    {
        const char* m_pszName;
        std::string m_Link;
        bool m_bProgramIsFolder;
        std::vector<std::string> m_Expected;
    } cases[] = {
        {"shell syntax stays one literal argument",
         "[InternetShortcut]\nURL=https://example.org/$(touch${IFS}pwned);touch${IFS}pwned2\n",
         false,
         {"1 <https://example.org/$(touch${IFS}pwned);touch${IFS}pwned2>"}},
        {"a link to a local file is not opened", "[InternetShortcut]\nURL=file:///bin/sh\n", false, {}},
        {"a link that is a command line is not opened", "[InternetShortcut]\nURL=sh -c id\n", false, {}},
        {"a folder in the outside program's place is not opened", "", true, {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pszName);
        SGameHome home;
        home.RecordOpens();
        ASSERT_TRUE(WriteTextFile(home.m_WorkDir + "/play.url", c.m_Link));
        if (c.m_bProgramIsFolder)
        {
            ASSERT_EQ(mkdir((home.m_WorkDir + "/fscommand").c_str(), 0700), 0);
            ASSERT_EQ(mkdir((home.m_WorkDir + "/fscommand/zembo.exe").c_str(), 0700), 0);
        }
        SProcessResult r = RunGame(home);
        ASSERT_EQ(r.m_nExitCode, 0) << r.m_Stderr;
        // Read once every opener has ended, the log holds all the calls there were.
        EXPECT_EQ(ReadOpenerLog(home.OpenerLog()), c.m_Expected);
        EXPECT_FALSE(FileExistsOnDisk(home.m_WorkDir + "/pwned"));
        EXPECT_FALSE(FileExistsOnDisk(home.m_WorkDir + "/pwned2"));
    }
}

TEST(ExitOpens, TheGameNeitherWaitsForTheOpenerNorNeedsIt)
{
    // The opener waits at a gate that opens only after the game has ended: a game that waited for it
    // would never end.
    SGameHome held;
    const std::string gate = held.m_Root / "gate";
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    WriteOpenerStandIn(held.m_ToolsDir, held.OpenerLog(), gate);
    SProcessResult r = RunGame(held);
    EXPECT_EQ(r.m_nExitCode, 0) << "the game ended while its opener waited\n" << r.m_Stderr;
    ASSERT_TRUE(OpenGate(gate)) << "the opener was started";
    EXPECT_EQ(ReadOpenerLog(held.OpenerLog()), std::vector<std::string>{"1 <https://example.org/>"});

    // With no opener anywhere on the PATH the game ends as usual.
    SGameHome bare;
    std::remove((bare.m_ToolsDir + "/xdg-open").c_str());
    r = RunGame(bare, {{"PATH", bare.m_ToolsDir}});
    EXPECT_EQ(r.m_nExitCode, 0) << r.m_Stderr;
}

// The whole start-up in this process on a device that claims 512x512 textures: the box comes before
// the first frame, and No ends the program through the usual shutdown, exit opens included.
TEST(ExitOpens, NoToTheTextureBoxEndsThroughTheNormalShutdown)
{
    SGameHome home;
    home.RecordOpens();
    setenv("PATH", (home.m_ToolsDir + ":" + std::getenv("PATH")).c_str(), 1);
    ASSERT_EQ(chdir(home.m_WorkDir.c_str()), 0);
    std::vector<std::wstring> captions;
    SetMessageBoxAnswerer(
        [&captions](const std::wstring& text, const std::wstring& caption, UINT)
        {
            captions.push_back(caption);
            return text.find(L"large textures") != std::wstring::npos ? IDNO : IDYES;
        });
    CRecordingDevice recorder;
    recorder.SetMaxTextureSize(512);
    DXUTSetTestDevice(recorder.GetDevice());
    const char* args[] = {"quillmere", "-constantframetime"};
    SetCommandLineArgs(2, const_cast<char**>(args));
    int nResult = WinMain(nullptr, nullptr, const_cast<char*>("-constantframetime"), SW_SHOWNORMAL);
    DXUTShutdown();
    DXUTSetTestDevice(nullptr);
    SetMessageBoxAnswerer(nullptr);

    EXPECT_EQ(nResult, DXUTERR_NOCOMPATIBLEDEVICES);
    EXPECT_EQ(std::count(captions.begin(), captions.end(), L"Minimum Requirements"), 1);
    EXPECT_EQ(ReadOpenerLog(home.OpenerLog()), std::vector<std::string>{"1 <https://example.org/>"});
    EXPECT_TRUE(recorder.GetDraws().empty()) << "no frame was drawn";
}

} // namespace
