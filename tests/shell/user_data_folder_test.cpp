#include "media/paths.h"
#include "platform/folders.h"
#include "platform/system.h"
#include "shell/startup.h"
#include "support/test_support.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>

namespace
{

// Lookups that answer a fixed folder per CSIDL, or fail.
BOOL Answer(wchar_t* pszPath, const wchar_t* pszFolder)
{
    if (!pszFolder)
        return FALSE;
    StringCchCopyW(pszPath, MAX_PATH, pszFolder);
    return TRUE;
}
BOOL AllFound(wchar_t* p, int csidl)
{
    // Any CSIDL other than these two answers "/common", so the version 4 row shows that neither of
    // the two was used, not which one was asked for.
    return Answer(p, csidl == CSIDL_COMMON_DOCUMENTS ? L"/docs"
                     : csidl == CSIDL_LOCAL_APPDATA  ? L"/local"
                                                     : L"/common");
}
BOOL NoDocuments(wchar_t* p, int csidl) { return csidl == CSIDL_COMMON_DOCUMENTS ? FALSE : AllFound(p, csidl); }
BOOL NoneFound(wchar_t*, int) { return FALSE; }
BOOL BackslashAnswer(wchar_t* p, int) { return Answer(p, L"\\\\server\\share"); }
// A folder so long that "\Quillmere\" no longer fits behind it.
BOOL LongAnswer(wchar_t* p, int) { return Answer(p, (L"/" + std::wstring(250, L'd')).c_str()); }

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (struct dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// Each case has a game folder of its own on disk, in the state the case names, and a system temp
// folder of its own.
class UserDataFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* pszTemp = std::getenv("TMPDIR");
        m_bHadTemp = pszTemp != nullptr;
        m_OldTemp = pszTemp ? pszTemp : "";
        m_Temp = m_Root / "tmp";
        mkdir(m_Temp.c_str(), 0700);
        setenv("TMPDIR", m_Temp.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_bHadTemp)
            setenv("TMPDIR", m_OldTemp.c_str(), 1);
        else
            unsetenv("TMPDIR");
        g_szUserDataFolder[0] = 0;
    }

    CTempDir m_Root;
    std::string m_Temp, m_OldTemp;
    bool m_bHadTemp = false;
};

enum EGameFolder
{
    GAME_WRITABLE,
    GAME_HAS_USERDATA,  // a start before made it
    GAME_READ_ONLY,     // an installation the player may not write in
    GAME_USERDATA_FILE, // a regular file stands where the folder would be
    GAME_PATH_TOO_LONG, // "UserData\" no longer fits behind it
};

TEST_F(UserDataFolder, FollowsTheWindowsVersionRuleAndNeverLandsWhereNothingCanBeWritten)
{
    const std::wstring kGame = L"<game>", kRun = L"<run>";
    struct SCase
    {
        const char* m_pszLabel;
        DWORD m_dwMajor;
        FolderLookup m_pLookup;
        EGameFolder m_eGame;
        std::wstring m_Expected; // a folder, kGame for "UserData\" in the game folder, kRun for a run folder
    } const cases[] = {
        {"documents", 6, AllFound, GAME_WRITABLE, L"/docs\\Quillmere\\"},
        {"documents, later Windows", 10, AllFound, GAME_WRITABLE, L"/docs\\Quillmere\\"},
        {"local data", 6, NoDocuments, GAME_WRITABLE, L"/local\\Quillmere\\"},
        {"version 5", 5, AllFound, GAME_WRITABLE, L"/local\\Quillmere\\"},
        {"version 4", 4, AllFound, GAME_WRITABLE, L"/common\\Quillmere\\"},
        {"both lookups fail", 6, NoneFound, GAME_WRITABLE, kGame},
        {"both fail, made before", 6, NoneFound, GAME_HAS_USERDATA, kGame},
        {"version 5 fails", 5, NoneFound, GAME_WRITABLE, kGame},
        {"version 4 fails", 4, NoneFound, GAME_WRITABLE, kGame},
        {"a result beginning with a backslash", 6, BackslashAnswer, GAME_WRITABLE, kGame},
        {"never cut", 6, LongAnswer, GAME_WRITABLE, kGame},
        {"both fail, game folder read-only", 6, NoneFound, GAME_READ_ONLY, kRun},
        {"both fail, a file in the way", 6, NoneFound, GAME_USERDATA_FILE, kRun},
        {"version 4 fails, game folder read-only", 4, NoneFound, GAME_READ_ONLY, kRun},
        {"both fail, game path too long", 6, NoneFound, GAME_PATH_TOO_LONG, kRun},
    };
    const bool bPermissionsStopWrites = PermissionsStopWrites();
    int nCase = 0;
    for (const SCase& c : cases)
    {
        const std::string game = m_Root / ("game" + std::to_string(nCase++));
        mkdir(game.c_str(), 0700);
        std::string gameFolder = game + "/";
        if (c.m_eGame == GAME_HAS_USERDATA)
        {
            mkdir((game + "/UserData").c_str(), 0700);
            WriteTextFile(game + "/UserData/users.dat", "kept");
        }
        else if (c.m_eGame == GAME_USERDATA_FILE)
            WriteTextFile(game + "/UserData", "");
        else if (c.m_eGame == GAME_READ_ONLY && bPermissionsStopWrites)
            chmod(game.c_str(), 0500);
        else if (c.m_eGame == GAME_READ_ONLY)
        {
            // Permission bits do not stop this user: a game folder under a regular file cannot hold
            // anything either.
            std::cout << c.m_pszLabel << ": run as a privileged user, the game folder lies under a regular file\n";
            WriteTextFile(game + "/file", "");
            gameFolder = game + "/file/";
        }
        else if (c.m_eGame == GAME_PATH_TOO_LONG)
            gameFolder = game + "/" + std::string(MAX_PATH - game.size() - 8, 'g') + "/";
        const std::vector<std::string> runsBefore = Entries(m_Temp);

        // Chosen into the game's own global, as start-up does, so that the log line lands in the folder.
        ChooseUserDataFolder(g_szUserDataFolder, Utf8ToWide(gameFolder).c_str(), c.m_dwMajor, c.m_pLookup);
        const std::string chosen = WideToUtf8(g_szUserDataFolder);
        chmod(game.c_str(), 0700);
        EXPECT_NE(chosen.substr(0, 2), "C:") << c.m_pszLabel;

        std::vector<std::string> runs = Entries(m_Temp);
        if (c.m_Expected == kRun)
        {
            ASSERT_EQ(runs.size(), runsBefore.size() + 1) << c.m_pszLabel;
            std::string name;
            for (const std::string& entry : runs)
                if (std::find(runsBefore.begin(), runsBefore.end(), entry) == runsBefore.end())
                    name = entry;
            const std::string run = m_Temp + "/" + name;
            EXPECT_EQ(chosen, run + "/") << c.m_pszLabel;
            EXPECT_EQ(name.substr(0, 10), "quillmere-") << c.m_pszLabel;
            struct stat st;
            ASSERT_EQ(stat(run.c_str(), &st), 0) << c.m_pszLabel;
            EXPECT_EQ(st.st_mode & 0777, 0700u) << c.m_pszLabel;
            if (c.m_eGame != GAME_USERDATA_FILE)
            {
                EXPECT_FALSE(FileExistsOnDisk(game + "/UserData")) << c.m_pszLabel;
            }
        }
        else
        {
            EXPECT_EQ(runs, runsBefore) << c.m_pszLabel << ": no run folder";
            if (c.m_Expected == kGame)
                EXPECT_EQ(chosen, gameFolder + "UserData\\") << c.m_pszLabel;
            else
            {
                EXPECT_EQ(Utf8ToWide(chosen), c.m_Expected) << c.m_pszLabel;
                EXPECT_TRUE(Entries(game).empty()) << c.m_pszLabel << ": the game folder is not even tried";
            }
        }

        // The folder taken holds nothing but what was there and, when both lookups failed, the log line
        // naming the fallback truthfully.
        const bool bLogged = c.m_dwMajor >= 6 && c.m_pLookup == NoneFound;
        std::string log;
        const bool bLog = ReadTextFile(ResolveDiskPath(chosen) + "error.log", log);
        if (c.m_Expected == kGame || c.m_Expected == kRun)
        {
            std::vector<std::string> expected;
            if (c.m_eGame == GAME_HAS_USERDATA)
                expected.push_back("users.dat");
            if (bLogged)
                expected.push_back("error.log");
            std::vector<std::string> entries = Entries(ResolveDiskPath(chosen));
            std::sort(entries.begin(), entries.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(entries, expected) << c.m_pszLabel << ": no probe file is left behind";
        }
        if (bLogged)
        {
            const std::string line = std::string("\tFailed on SHGetSpecialFolderPath CSIDL_LOCAL_APPDATA. Using ") +
                                     (c.m_Expected == kGame ? "the game folder\n" : "a temporary folder\n");
            EXPECT_EQ(log.size() > 8 ? log.substr(8) : log, line) << c.m_pszLabel << ": one record after its time";
        }
        else
            EXPECT_FALSE(bLog) << c.m_pszLabel << ": nothing to log";
    }
}

TEST_F(UserDataFolder, NeverTakesTheExecutableFolderAsAFormat)
{
    const std::string game = m_Root / "odd%s%n%d";
    mkdir(game.c_str(), 0700);
    wchar_t szFolder[MAX_PATH];
    ChooseUserDataFolder(szFolder, Utf8ToWide(game + "/").c_str(), 4, NoneFound);
    EXPECT_EQ(WideToUtf8(szFolder), game + "/UserData\\");
}

TEST_F(UserDataFolder, LandsOnTheXdgDataHomeOnThisPlatform)
{
    OSVERSIONINFOW version = {};
    ASSERT_TRUE(GetVersionExW(&version));
    wchar_t szFolder[MAX_PATH];
    ChooseUserDataFolder(szFolder, L"/game/bin/", version.dwMajorVersion,
                         [](wchar_t* p, int csidl) { return SHGetSpecialFolderPathW(nullptr, p, csidl, TRUE); });
    const char* pszXdg = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(pszXdg, nullptr);
    EXPECT_EQ(WideToUtf8(szFolder), std::string(pszXdg) + "\\Quillmere\\");
    EXPECT_EQ(ResolveDiskPath(WideToUtf8(szFolder)), std::string(pszXdg) + "/Quillmere/");
}

} // namespace
