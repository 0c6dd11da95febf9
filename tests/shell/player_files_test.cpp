#include "media/bitmap_font.h"
#include "media/paths.h"
#include "media/string_table.h"
#include "platform/framework.h"
#include "platform/recording_device.h"
#include "platform/sprite.h"
#include "platform/system.h"
#include "platform/test_support.h"
#include "shell/device_callbacks.h"
#include "shell/display_mode.h"
#include "shell/input.h"
#include "shell/player_files.h"
#include "support/game_strings.h"
#include "support/test_support.h"

#include <cmath>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Each test has a user-data folder of its own inside a parent folder, so that anything written beside
// the user-data folder shows.
class PlayerFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = m_Root / "user";
        mkdir(m_Folder.c_str(), 0700);
        // The trailing slash lets file names be appended directly.
        StringCchCopyW(g_szUserDataFolder, MAX_PATH, Utf8ToWide(m_Folder + "/").c_str());
        ClearProfiles();
        // Without a string table, names are not checked against the game's alphabet.
        g_pStringTable = nullptr;
        // Zero stands for the time before loading ends, which decides the cursor value
        // SaveSettings writes.
        g_bPauseAllowed = 0;
    }
    void TearDown() override { ClearProfiles(); }

    static void ClearProfiles()
    {
        for (int i = 0; i < g_Profiles.GetSize(); ++i)
            delete g_Profiles[i];
        g_Profiles.RemoveAll();
        g_iCurrentProfile = -1;
    }
    static void AddProfile(const wchar_t* pszName, int nScore = 0)
    {
        UserProfile* p = new UserProfile();
        StringCchCopyW(p->name, 12, pszName);
        p->score = nScore;
        g_Profiles.Add(p);
    }
    static std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < g_Profiles.GetSize(); ++i)
            names.push_back(g_Profiles[i]->name);
        return names;
    }
    std::string File(const std::string& name) const { return m_Folder + "/" + name; }
    std::string Read(const std::string& name) const
    {
        std::string bytes;
        ReadTextFile(File(name), bytes);
        return bytes;
    }
    // UTF-16 little-endian text with its mark, as Windows writes it.
    static std::string Utf16(const std::string& ascii)
    {
        std::string out = "\xFF\xFE";
        for (char ch : ascii)
        {
            out += ch;
            out += '\0';
        }
        return out;
    }
    // Any text, each character above U+FFFF as its surrogate pair.
    static std::string Utf16(const std::wstring& text)
    {
        std::string out = "\xFF\xFE";
        auto unit = [&out](uint32_t u)
        {
            out += static_cast<char>(u & 0xFF);
            out += static_cast<char>(u >> 8);
        };
        for (wchar_t ch : text)
        {
            uint32_t cp = static_cast<uint32_t>(ch);
            if (cp > 0xFFFF)
            {
                unit(0xD800 + ((cp - 0x10000) >> 10));
                unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
            }
            else
                unit(cp);
        }
        return out;
    }
    static std::string Int32(int32_t v)
    {
        std::string out(4, '\0');
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
        return out;
    }

    CTempDir m_Root;
    std::string m_Folder;
};

TEST_F(PlayerFiles, UsersFileRoundTripsByteForByte)
{
    AddProfile(L"Anna");
    AddProfile(L"Bo7");
    g_iCurrentProfile = 1;
    SaveUsers();
    // The file holds the count, one name a line, then the index of the current profile, with
    // Windows line ends.
    const std::string expected = Utf16("2\r\nAnna\r\nBo7\r\n1\r\n");
    EXPECT_EQ(Read("users.dat"), expected);

    // The list is emptied so that the names can only come from the file.
    ClearProfiles();
    LoadUsers();
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Anna", L"Bo7"}));
    EXPECT_EQ(g_iCurrentProfile, 1);

    ClearProfiles();
    SaveUsers();
    EXPECT_EQ(Read("users.dat"), Utf16("0\r\n-1\r\n")) << "the empty list";
    LoadUsers();
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(g_iCurrentProfile, -1);
}

TEST_F(PlayerFiles, UsersFileKeepsEveryNameThatPassesTheSafetyRule)
{
    struct SCase
    {
        const char* m_pszLabel;
        std::string m_Bytes;
        std::vector<std::wstring> m_Names;
        int m_nCurrent;
    } const cases[] = {
        {"missing", "", {}, -1},
        {"empty", Utf16(""), {}, -1},
        {"plain", Utf16("2\nAnn\nBob\n1\n"), {L"Ann", L"Bob"}, 1},
        {"too long", Utf16("2\nAnn\nElevenChars\n1\n"), {L"Ann"}, 0},
        {"ten is the most", Utf16("1\nTenLetters\n0\n"), {L"TenLetters"}, 0},
        {"traversal", Utf16("4\n..\n../x\nAnn\na/b\n2\n"), {L"Ann"}, 0},
        {"kept current moves up", Utf16("3\n..\nAnn\nBob\n2\n"), {L"Ann", L"Bob"}, 1},
        {"any script", Utf16(L"4\nRaúl\nSøren\nΖωή\nАнна\n3\n"), {L"Raúl", L"Søren", L"Ζωή", L"Анна"}, 3},
        {"punctuation", Utf16("2\nA.b\nBob!\n1\n"), {L"A.b", L"Bob!"}, 1},
        {"dots and backslash", Utf16("4\n.\n.x\na\\b\nAnn\n3\n"), {L"Ann"}, 0},
        {"control character", Utf16("2\nA\x01n\nBob\n0\n"), {L"Bob"}, 0},
        {"Unicode space and C1 control", Utf16(L"4\nA\u00a0b\nC\u3000d\nE\u009bf\nAnn\n3\n"), {L"Ann"}, 0},
        // Windows counts a character above U+FFFF as two units.
        {"ten units with a pair",
         Utf16(L"2\nAbcdefgh\U0001F600\nAbcdefghi\U0001F600\n0\n"),
         {L"Abcdefgh\U0001F600"},
         0},
        {"lone surrogate", Utf16(std::wstring(L"2\nA") + wchar_t(0xD800) + L"b\nAnn\n0\n"), {L"Ann"}, 0},
        {"count too big", Utf16("9\nAnn\nBob\n1\n"), {L"Ann", L"Bob"}, 1},
        {"count too small", Utf16("1\nAnn\nBob\n1\n"), {L"Ann"}, 0},
        {"negative count", Utf16("-3\nAnn\n0\n"), {}, -1},
        {"count not a number", Utf16("x\nAnn\n0\n"), {}, -1},
        {"index out of range", Utf16("2\nAnn\nBob\n7\n"), {L"Ann", L"Bob"}, 0},
        {"negative index", Utf16("2\nAnn\nBob\n-1\n"), {L"Ann", L"Bob"}, 0},
        {"no index", Utf16("2\nAnn\nBob"), {L"Ann", L"Bob"}, 0},
        {"odd byte count", Utf16("1\nAnn\n0\n") + "x", {L"Ann"}, 0},
        {"8-bit text", "1\r\nAnn\r\n0\r\n", {L"Ann"}, 0},
        {"UTF-8 text",
         "\xEF\xBB\xBF"
         "1\n\xC3\x89mil\n0\n",
         {L"\u00c9mil"},
         0},
        {"garbage", std::string("\xFF\xFE\x00\xD8\x41\x00\xFF\xFF", 8), {}, -1},
    };
    for (const SCase& c : cases)
    {
        ClearProfiles();
        unlink(File("users.dat").c_str());
        if (std::strcmp(c.m_pszLabel, "missing") != 0)
            WriteTextFile(File("users.dat"), c.m_Bytes);
        LoadUsers();
        EXPECT_EQ(Names(), c.m_Names) << c.m_pszLabel;
        EXPECT_EQ(g_iCurrentProfile, c.m_nCurrent) << c.m_pszLabel;
    }
}

TEST_F(PlayerFiles, NamesMustBeInTheAlphabetWhenATableIsLoaded)
{
    CStringTable table;
    FILE* pFile = std::tmpfile();
    const unsigned char bytes[] = {2, 0, 'A', 0, 'n', 0, 0, 0};
    std::fwrite(bytes, 1, sizeof(bytes), pFile);
    std::rewind(pFile);
    table.Load(pFile);
    std::fclose(pFile);
    g_pStringTable = &table;
    EXPECT_TRUE(IsValidProfileName(L"Ann"));
    EXPECT_FALSE(IsValidProfileName(L"Bob"));
    EXPECT_TRUE(IsSafeProfileName(L"Bob")) << "the alphabet is the name field's business only";
    g_pStringTable = nullptr;
}

// Start-up reads the list with the game's own table loaded, whose alphabet lacks most of these letters:
// a list from Windows or from another data set must still read whole, and every kept profile must
// still find its progress.
TEST_F(PlayerFiles, ProfilesOfAnyScriptSurviveLoadAndSave)
{
    CStringTable table;
    ASSERT_TRUE(LoadGameStrings(table));
    g_pStringTable = &table;
    EXPECT_FALSE(IsValidProfileName(L"Raúl")) << "the name field could not type it";

    const std::vector<std::wstring> kept = {L"Raúl", L"Søren", L"Ζωή", L"Анна", L"Emoji\U0001F600"};
    for (size_t i = 0; i < kept.size(); ++i)
        WriteTextFile(File(WideToUtf8(kept[i]) + ".sav"), Int32(100 + static_cast<int>(i)) + std::string(796, '\0'));
    // Dropped names stand before the current one, Анна.
    WriteTextFile(File("users.dat"),
                  Utf16(L"8\r\nRaúl\r\n..\r\nSøren\r\n.x\r\nΖωή\r\na/b\r\nАнна\r\nEmoji\U0001F600\r\n6\r\n"));
    LoadUsers();
    EXPECT_EQ(Names(), kept);
    EXPECT_EQ(g_iCurrentProfile, 3);
    for (int i = 0; i < g_Profiles.GetSize(); ++i)
        EXPECT_EQ(g_Profiles[i]->score, 100 + i) << WideToUtf8(g_Profiles[i]->name);

    SaveUsers();
    const std::string saved = Utf16(L"5\r\nRaúl\r\nSøren\r\nΖωή\r\nАнна\r\nEmoji\U0001F600\r\n3\r\n");
    EXPECT_EQ(Read("users.dat"), saved);
    ClearProfiles();
    LoadUsers();
    EXPECT_EQ(Names(), kept);
    ASSERT_EQ(g_iCurrentProfile, 3);
    SaveUsers();
    EXPECT_EQ(Read("users.dat"), saved) << "a second round changes nothing";

    LoadProgress();
    EXPECT_EQ(g_Progress.totalScore(), 103);
    g_Progress.totalScore() = 777;
    SaveProgress();
    EXPECT_EQ(Read("Анна.sav").substr(0, 4), Int32(777));
    DeleteUserSave();
    EXPECT_FALSE(FileExistsOnDisk(File("Анна.sav")));
    g_pStringTable = nullptr;
}

TEST_F(PlayerFiles, ProgressOfANewProfileIsTheFullReset)
{
    AddProfile(L"Anna");
    g_iCurrentProfile = 0;
    // Filled with a pattern so that a slot the reset missed would show up in the saved file.
    std::memset(g_Progress.slots, 0x5A, sizeof(g_Progress.slots));
    LoadProgress(); // no file yet
    SaveProgress();
    std::string expected(PROGRESS_FILE_SIZE, '\0');
    // Slots are four bytes each, so slot n starts at byte 4n. In a new record slots 3 and 4 are 1,
    // slots 5 and 10 are -1, and the rest are zero.
    expected.replace(3 * 4, 4, Int32(1));
    expected.replace(4 * 4, 4, Int32(1));
    expected.replace(5 * 4, 4, Int32(-1));
    expected.replace(10 * 4, 4, Int32(-1));
    EXPECT_EQ(Read("Anna.sav"), expected);
}

TEST_F(PlayerFiles, ShortAndOutOfRangeProgressIsMendedInMemory)
{
    AddProfile(L"Anna");
    g_iCurrentProfile = 0;
    std::memset(g_Progress.slots, 0x5A, sizeof(g_Progress.slots)); // the previous profile's values
    // Seven slots, several out of range. The level of 500 is capped at LEVEL_COUNT, a non-zero
    // flag reads as 1, and other bad values come back as those of a new game.
    std::string bytes = Int32(4200) + Int32(500) + Int32(0) + Int32(9) + Int32(-4) + Int32(3) + Int32(2);
    WriteTextFile(File("Anna.sav"), bytes + "\x01\x02"); // a trailing partial slot is ignored
    LoadProgress();
    EXPECT_EQ(g_Progress.totalScore(), 4200);
    EXPECT_EQ(g_Progress.level(), LEVEL_COUNT);
    EXPECT_EQ(g_Progress.gameType(), 1);
    EXPECT_EQ(g_Progress.boardShape(), 1);
    EXPECT_EQ(g_Progress.interludeStage(), -1);
    EXPECT_EQ(g_Progress.introSeen(), 1);
    EXPECT_EQ(g_Progress.timedMode(), -1) << "beyond the file: a new game's value";
    EXPECT_EQ(g_Progress.levelMedals(95), 0);
    EXPECT_EQ(g_Progress.tipShown(50), 0);
    EXPECT_EQ(Read("Anna.sav"), bytes + "\x01\x02") << "the file changes only at the next checkpoint";

    // Every flag reads as 0 or 1 and ids outside their ranges never reach the record.
    std::string flags(PROGRESS_FILE_SIZE, '\x07');
    // Each slot of this file is 0x07070707, so flags have to be brought down to 1 while medals
    // keep the raw number.
    WriteTextFile(File("Anna.sav"), flags);
    LoadProgress();
    EXPECT_EQ(g_Progress.tipShown(60), 1);
    EXPECT_EQ(g_Progress.conversationShown(80), 1);
    EXPECT_EQ(g_Progress.gameFinished(), 1);
    // Tip 71 and level 96 lie just past their ranges. The accessors still return something that
    // can be assigned to, but slots 71 and 197 must keep their loaded values.
    g_Progress.tipShown(71) = 99;
    g_Progress.levelMedals(96) = 99;
    EXPECT_EQ(g_Progress.slots[71], 1);
    EXPECT_EQ(g_Progress.slots[197], 0x07070707);
}

TEST_F(PlayerFiles, PartialResetKeepsMedalsTipsAndTheFinishedFlag)
{
    std::memset(g_Progress.slots, 0, sizeof(g_Progress.slots));
    g_Progress.totalScore() = 900;
    g_Progress.level() = 96;
    g_Progress.levelMedals(3) = 5;
    g_Progress.tipShown(55) = 1;
    g_Progress.conversationShown(75) = 1;
    g_Progress.gameFinished() = 1;
    // The partial reset clears the run itself, meaning score, level and conversations, but leaves
    // what the player has earned or seen across runs. Passing true clears that as well.
    ResetProgress(false);
    EXPECT_EQ(g_Progress.totalScore(), 0);
    EXPECT_EQ(g_Progress.level(), 0);
    EXPECT_EQ(g_Progress.conversationShown(75), 0);
    EXPECT_EQ(g_Progress.levelMedals(3), 5);
    EXPECT_EQ(g_Progress.tipShown(55), 1);
    EXPECT_EQ(g_Progress.gameFinished(), 1);
    ResetProgress(true);
    EXPECT_EQ(g_Progress.levelMedals(3), 0);
    EXPECT_EQ(g_Progress.tipShown(55), 0);
    EXPECT_EQ(g_Progress.gameFinished(), 0);
}

TEST_F(PlayerFiles, ScoresComeFromEachProgressFile)
{
    // The score is the first four bytes of the progress file.
    WriteTextFile(File("Anna.sav"), Int32(1234) + std::string(796, '\0'));
    WriteTextFile(File("Bob.sav"), "\x01\x02"); // too short to hold a score
    WriteTextFile(File("users.dat"), Utf16("3\nAnna\nBob\nCy\n0\n"));
    // LoadUsers also fetches the scores. Bob's two bytes are too few and Cy has no file, and both
    // count as 0.
    LoadUsers();
    ASSERT_EQ(g_Profiles.GetSize(), 3);
    EXPECT_EQ(g_Profiles[0]->score, 1234);
    EXPECT_EQ(g_Profiles[1]->score, 0);
    EXPECT_EQ(g_Profiles[2]->score, 0);
}

TEST_F(PlayerFiles, SettingsRoundTripAndHostileValues)
{
    g_fEffectsVolume = 0.5f;
    g_fMusicVolume = 0.25f;
    g_bCustomCursorOption = 1;
    g_bCustomCursor = 0;
    g_bFullScreen = 0;
    g_bHighDetail = 1;
    SaveSettings();
    float half = 0.5f, quarter = 0.25f;
    std::string expected(reinterpret_cast<char*>(&half), 4);
    // The file is two four-byte floats, effects then music, followed by one byte each for cursor,
    // full screen and detail. The cursor byte is 1 from the option although the live flag is 0.
    expected += std::string(reinterpret_cast<char*>(&quarter), 4) + std::string("\x01\x00\x01", 3);
    EXPECT_EQ(Read("settings.dat"), expected) << "before loading ends the chosen cursor option is kept";
    g_bPauseAllowed = 1;
    SaveSettings();
    EXPECT_EQ(Read("settings.dat")[8], '\0') << "afterwards the live cursor flag";

    // The parameter is a copy, so its address can be taken even when a constant is passed.
    auto f32 = [](float f) { return std::string(reinterpret_cast<char*>(&f), 4); };
    // NaN and infinity give the defaults 1.0 and 0.75, while finite volumes are brought into 0 to
    // 1: -2 becomes 0 and 9 becomes 1. A non-zero flag byte reads as 1. In the short file one byte
    // remains for the music volume, so it and the flags after it take their defaults.
    struct SCase
    {
        const char* m_pszLabel;
        std::string m_Bytes;
        float m_fEffects, m_fMusic;
        int m_nCursor, m_nFullScreen, m_nDetail;
    } const cases[] = {
        {"plain", f32(0.3f) + f32(0.6f) + std::string("\x00\x01\x00", 3), 0.3f, 0.6f, 0, 1, 0},
        {"not numbers", f32(NAN) + f32(INFINITY) + std::string("\x07\x02\xFF", 3), 1.0f, 0.75f, 1, 1, 1},
        {"out of range", f32(-2.0f) + f32(9.0f) + std::string("\x00\x00\x00", 3), 0.0f, 1.0f, 0, 0, 0},
        {"short", f32(0.2f) + "\x01", 0.2f, 0.75f, 1, 1, 1},
        {"empty", "", 1.0f, 0.75f, 1, 1, 1},
    };
    for (const SCase& c : cases)
    {
        WriteTextFile(File("settings.dat"), c.m_Bytes);
        LoadSettings();
        EXPECT_FLOAT_EQ(g_fEffectsVolume, c.m_fEffects) << c.m_pszLabel;
        EXPECT_FLOAT_EQ(g_fMusicVolume, c.m_fMusic) << c.m_pszLabel;
        EXPECT_EQ(g_bCustomCursorOption, c.m_nCursor) << c.m_pszLabel;
        EXPECT_EQ(g_bFullScreen, c.m_nFullScreen) << c.m_pszLabel;
        EXPECT_EQ(g_bHighDetail, c.m_nDetail) << c.m_pszLabel;
        EXPECT_EQ(Read("settings.dat"), c.m_Bytes) << "an existing file is only read";
    }
}

TEST_F(PlayerFiles, MissingSettingsGiveTheDefaultsAndAreWrittenAtOnce)
{
    // The live cursor flag is off, yet the file written below must hold 1: before loading ends the
    // option is saved, not the live flag.
    g_bCustomCursor = 0;
    LoadSettings();
    EXPECT_FLOAT_EQ(g_fEffectsVolume, 1.0f);
    EXPECT_FLOAT_EQ(g_fMusicVolume, 0.75f);
    EXPECT_EQ(g_bCustomCursorOption, 1);
    EXPECT_EQ(g_bFullScreen, 1);
    EXPECT_EQ(g_bHighDetail, 1);
    std::string bytes = Read("settings.dat");
    ASSERT_EQ(bytes.size(), static_cast<size_t>(SETTINGS_FILE_SIZE));
    EXPECT_EQ(bytes.substr(8), std::string("\x01\x01\x01", 3)) << "the cursor choice survives the first start";
}

TEST_F(PlayerFiles, NoFileOutsideTheUserFolderIsEverTouched)
{
    // Bait beside the user-data folder that a traversal name would reach.
    WriteTextFile(m_Root / "x.sav", "bait");
    // One name uses a forward slash and the other a backslash, since both separate folders on
    // Windows.
    WriteTextFile(File("users.dat"), Utf16("2\n../x\n..\\x\n0\n"));
    LoadUsers();
    EXPECT_EQ(g_Profiles.GetSize(), 0);
    // Even a name planted in memory never reaches a path.
    AddProfile(L"../x");
    g_iCurrentProfile = 0;
    LoadProgress();
    SaveProgress();
    DeleteUserSave();
    std::string bait;
    EXPECT_TRUE(ReadTextFile(m_Root / "x.sav", bait));
    EXPECT_EQ(bait, "bait");
    // Saving goes through a temporary file beside the target, so that name must not appear outside
    // either.
    EXPECT_FALSE(FileExistsOnDisk(m_Root / "x.sav.tmp"));
    wchar_t szPath[MAX_PATH];
    EXPECT_FALSE(GetProgressPath(L"../x", szPath));

    // A user-data folder so long that the path would be cut is never used either.
    std::wstring folder(MAX_PATH - 6, L'a');
    StringCchCopyW(g_szUserDataFolder, MAX_PATH, folder.c_str());
    EXPECT_FALSE(GetProgressPath(L"Anna", szPath));
}

TEST_F(PlayerFiles, DeleteRemovesOnlyTheCurrentProfilesFile)
{
    AddProfile(L"Anna");
    AddProfile(L"Bob");
    // Index 1 selects Bob, so Anna's file has to survive.
    g_iCurrentProfile = 1;
    WriteTextFile(File("Anna.sav"), "a");
    WriteTextFile(File("Bob.sav"), "b");
    DeleteUserSave();
    EXPECT_TRUE(FileExistsOnDisk(File("Anna.sav")));
    EXPECT_FALSE(FileExistsOnDisk(File("Bob.sav")));
}

TEST_F(PlayerFiles, ACrashBetweenWriteAndReplaceLeavesTheOldFile)
{
    AddProfile(L"Anna");
    g_iCurrentProfile = 0;
    const std::string old = Int32(77) + std::string(796, '\0');
    WriteTextFile(File("Anna.sav"), old);
    // The crash happens in a child process, so only the child dies. The hook and the progress it
    // changes exist in its copy of memory and do not reach the parent.
    pid_t pid = fork();
    if (pid == 0)
    {
        // The hook runs once the new contents are written but before they replace the old file,
        // and SIGKILL allows no cleanup.
        SetBeforeReplaceHook([] { raise(SIGKILL); });
        ResetProgress(true);
        g_Progress.totalScore() = 999;
        SaveProgress();
        // Reached only if the hook did not fire. It ends the child at once, without running the
        // remaining tests a second time.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Proves that the child really died inside the save; otherwise an unchanged file would mean
    // nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Read("Anna.sav"), old);

    // Without the crash the new contents replace the old whole.
    ResetProgress(true);
    g_Progress.totalScore() = 999;
    SaveProgress();
    EXPECT_EQ(Read("Anna.sav").substr(0, 4), Int32(999));
    EXPECT_EQ(Read("Anna.sav").size(), static_cast<size_t>(PROGRESS_FILE_SIZE));
}

TEST_F(PlayerFiles, ProfileTextsListTheNamesAndGreetTheCurrentOne)
{
    CStringTable table;
    table.SetString(72, L"Welcome");
    g_pStringTable = &table;
    UpdateProfileTexts();
    EXPECT_STREQ(table.GetText(25), L"");
    EXPECT_STREQ(table.GetText(73), L"Welcome !");

    for (int i = 0; i < 30; ++i)
        AddProfile((L"Player" + std::to_wstring(1000 + i)).c_str()); // 10 characters each
    g_iCurrentProfile = 2;
    UpdateProfileTexts();
    std::wstring list = table.GetText(25);
    EXPECT_EQ(list.size(), 330u) << "every name, however long the list";
    EXPECT_EQ(list.substr(0, 22), L"Player1000\nPlayer1001\n");
    EXPECT_EQ(list.substr(308), L"Player1028\nPlayer1029\n");
    EXPECT_STREQ(table.GetText(73), L"Welcome Player1002 !");
    g_pStringTable = nullptr;
}

// The profile texts drawn with the game's own font 1 on the recording device.
class DrawnProfileTexts : public PlayerFiles
{
protected:
    void SetUp() override
    {
        PlayerFiles::SetUp();
        StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(QM_GAME_FOLDER).c_str());
        ASSERT_TRUE(LoadGameStrings(m_Table));
        g_pStringTable = &m_Table;
        D3DSURFACE_DESC desc = {};
        desc.Width = 800;
        desc.Height = 600;
        ASSERT_EQ(OnCreateDevice(m_Recorder.GetDevice(), &desc), S_OK);
        ASSERT_EQ(OnResetDevice(m_Recorder.GetDevice(), &desc), S_OK);
        ASSERT_EQ(g_Fonts[1].Load(60, 61, nullptr), 0);
    }
    void TearDown() override
    {
        OnLostDevice();
        OnDestroyDevice();
        g_szExeFolder[0] = 0;
        g_pStringTable = nullptr;
        PlayerFiles::TearDown();
    }
    std::vector<SDrawRecord> Draw(const WORD* pRun, int nCount)
    {
        m_Recorder.ClearDraws();
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        g_Fonts[1].DrawGlyphs(10, 10, pRun, nCount, 0xFFFFFFFF, 0, nullptr);
        g_pSprite->End();
        return m_Recorder.GetDraws();
    }
    static std::vector<float> Pens(const std::vector<SDrawRecord>& draws)
    {
        std::vector<float> pens;
        for (const SDrawRecord& draw : draws)
            pens.push_back(draw.m_vPosition.x);
        return pens;
    }

    CStringTable m_Table;
    CRecordingDevice m_Recorder;
};

TEST_F(DrawnProfileTexts, LettersTheFontLacksDrawAsAnyMissingGlyph)
{
    AddProfile(L"Raúl");
    AddProfile(L"Ζωή\U0001F600");
    g_iCurrentProfile = 1;
    UpdateProfileTexts();
    EXPECT_STREQ(m_Table.GetText(25), L"Raúl\nΖωή\U0001F600\n");
    const std::wstring greeting = m_Table.GetText(73);
    EXPECT_EQ(greeting.substr(greeting.size() - 6), L"Ζωή\U0001F600 !");

    // Each of these characters takes the pen's place of a glyph the font does not have, and nothing else
    // is drawn for it.
    const WORD missing = static_cast<WORD>(g_Fonts[1].GetGlyphCount());
    for (int id : {25, 73})
    {
        std::vector<WORD> run(m_Table.GetGlyphs(id), m_Table.GetGlyphs(id) + m_Table.GetLength(id));
        std::vector<WORD> expected = run;
        const std::wstring text = m_Table.GetText(id);
        ASSERT_EQ(text.size(), run.size()) << id;
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == L'ú' || text[i] == L'Ζ' || text[i] == L'ω' || text[i] == L'ή' || text[i] == L'\U0001F600')
                expected[i] = missing;
        std::vector<SDrawRecord> drawn = Draw(run.data(), static_cast<int>(run.size()));
        EXPECT_FALSE(drawn.empty()) << id;
        EXPECT_EQ(Pens(drawn), Pens(Draw(expected.data(), static_cast<int>(expected.size())))) << id;
    }
}

} // namespace
