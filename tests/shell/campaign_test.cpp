// The whole game as a player plays it, from the first start to the hall of fame, through the game's own
// loop with the built data set and a fresh user-data folder. After every step the player's files are
// read back: the step changed what it must and nothing else, and the error log has no failure line.
// The sanitizer build plays the first chapter and the ending; the plain build all four chapters, and
// again in two processes side by side that must write the same files.
#include "game/board.h"
#include "media/little_endian.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "screens/level_scene.h"
#include "shell/game_modes.h"
#include "shell/high_scores.h"
#include "shell/player_files.h"
#include "support/scripted_player.h"
#include "support/test_support.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

#if defined(__SANITIZE_ADDRESS__)
constexpr int kChapters = 1;
#else
constexpr int kChapters = 4;
#endif
constexpr int kChapterLevels = 24;
constexpr int kShapeHexagonal = 0, kShapeRectangular = 2;
constexpr int kSlotTotalScore = 0, kSlotLevel = 1, kSlotGameType = 3, kSlotBoardShape = 4, kSlotStage = 5,
              kSlotIntroSeen = 6, kSlotTimedMode = 10, kSlotGameFinished = 33;
// The score the progress file at the last level brings, so that the finished game takes a row of the
// hall of fame.
constexpr int32_t kScoreBeforeTheLastLevel = 950000;

typedef std::map<std::string, std::string> FileMap;
typedef std::vector<int32_t> Slots;

// Every file of the folder but the error log, by name.
FileMap ReadPlayerFiles(const std::string& folder)
{
    FileMap files;
    DIR* pDir = opendir(folder.c_str());
    if (!pDir)
        return files;
    while (const dirent* pEntry = readdir(pDir))
    {
        const std::string name = pEntry->d_name;
        if (name == "." || name == ".." || name == "error.log")
            continue;
        std::string bytes;
        ReadTextFile(folder + "/" + name, bytes);
        files[name] = bytes;
    }
    closedir(pDir);
    return files;
}

uint32_t ReadDword(const std::string& bytes, size_t at)
{
    return ReadLittleDword(reinterpret_cast<const BYTE*>(bytes.data() + at));
}

Slots DecodeProgress(const std::string& bytes)
{
    Slots slots;
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4)
        slots.push_back(static_cast<int32_t>(ReadDword(bytes, at)));
    return slots;
}

// The UTF-16 text of the profile list as lines, its names being plain letters.
std::vector<std::string> DecodeUsers(const std::string& bytes)
{
    std::vector<std::string> lines(1);
    for (size_t at = 0; at + 1 < bytes.size(); at += 2)
    {
        const unsigned unit = static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
        if (unit == 0xFEFF || unit == '\r')
            continue;
        if (unit == '\n')
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(unit);
    }
    if (lines.back().empty())
        lines.pop_back();
    return lines;
}

struct SHallRow
{
    std::string name;
    uint32_t score;
};

std::vector<SHallRow> DecodeHallOfFame(const std::string& bytes)
{
    std::vector<SHallRow> rows;
    for (size_t at = 0; at + 28 <= bytes.size(); at += 28)
    {
        SHallRow row = {"", ReadDword(bytes, at + 24)};
        for (size_t c = 0; c < 12 && bytes[at + 2 * c] != 0; ++c)
            row.name += bytes[at + 2 * c];
        rows.push_back(row);
    }
    return rows;
}

// What one step may change: the progress slots it sets, with their values; whether the level screen's
// choices may change; the other files it may write, checked by the step itself.
struct SStepChange
{
    std::map<int, int32_t> m_Slots;
    std::vector<std::string> m_OtherFiles;
};

// The player's files between the steps of the road.
class CFileWatch
{
public:
    CFileWatch(const std::string& folder, const CScriptedPlayer& player) : m_Folder(folder), m_Player(player) {}

    const FileMap& Files() const { return m_Files; }
    Slots Progress(const std::string& name) const
    {
        const auto it = m_Files.find(name + ".sav");
        return it == m_Files.end() ? Slots() : DecodeProgress(it->second);
    }
    int32_t Slot(int i) const { return Progress(m_Profile)[static_cast<size_t>(i)]; }
    void SetProfile(const std::string& name) { m_Profile = name; }

    // The files as they are now become what the next step starts from.
    void Take() { m_Files = ReadPlayerFiles(m_Folder); }

    // Compares the files with the last ones taken, and takes them.
    void Check(const std::string& step, const SStepChange& change)
    {
        SCOPED_TRACE(step);
        const FileMap now = ReadPlayerFiles(m_Folder);
        const std::string progressName = m_Profile + ".sav";
        FileMap names = now;
        names.insert(m_Files.begin(), m_Files.end());
        for (const auto& entry : names)
        {
            const std::string& name = entry.first;
            const auto before = m_Files.find(name);
            const auto after = now.find(name);
            const bool bOther =
                std::find(change.m_OtherFiles.begin(), change.m_OtherFiles.end(), name) != change.m_OtherFiles.end();
            if (bOther || name == progressName)
                continue;
            EXPECT_TRUE(before != m_Files.end() && after != now.end() && before->second == after->second)
                << name << " changed";
        }
        const auto after = now.find(progressName);
        if (after == now.end())
            ADD_FAILURE() << progressName << " is missing";
        else
            CheckProgress(Progress(m_Profile), DecodeProgress(after->second), change);
        std::string log;
        ReadTextFile(m_Folder + "/error.log", log);
        EXPECT_EQ(UnknownLogMessages(log), std::vector<std::string>()) << log;
        m_Files = now;
    }

private:
    void CheckProgress(const Slots& before, const Slots& after, const SStepChange& change) const
    {
        ASSERT_EQ(after.size(), static_cast<size_t>(PROGRESS_SLOTS));
        const std::vector<int>& seen = m_Player.GetSeenMessages();
        for (int i = 0; i < PROGRESS_SLOTS; ++i)
        {
            const int32_t was = before.empty() ? 0 : before[static_cast<size_t>(i)];
            const int32_t is = after[static_cast<size_t>(i)];
            const auto expected = change.m_Slots.find(i);
            if (expected != change.m_Slots.end())
                EXPECT_EQ(is, expected->second) << "slot " << i;
            else if (was != is)
            {
                // A tip or a conversation the player was shown is flagged.
                const bool bShown = std::find(seen.begin(), seen.end(), i) != seen.end() ||
                                    (i <= TIP_LAST && g_InterfaceManager.FindWindow(i));
                const bool bFlag = i >= TIP_FIRST && i <= CONVERSATION_LAST && was == 0 && is == 1 && bShown;
                EXPECT_TRUE(bFlag) << "slot " << i << " changed from " << was << " to " << is;
            }
        }
    }

    std::string m_Folder;
    const CScriptedPlayer& m_Player;
    std::string m_Profile = "Ann";
    FileMap m_Files;
};

// One campaign, with a step's checks on the way; the files it leaves.
class CCampaign
{
public:
    CCampaign(CScriptedPlayer& player, const std::string& folder)
        : m_Player(player), m_Folder(folder), m_Watch(folder, player)
    {
    }

    void Play();
    // After the game has shut down: the quit saved the flags of what was shown, and nothing else.
    void CheckQuit() { m_Watch.Check("the quit", {}); }

private:
    // The level screen's start in that game type and board shape, the level played and the results
    // clicked through; its file changes checked.
    void PlayLevel(int iGameType, int iShape, bool bMakeMoves);
    // The interlude the level screen offers, with some wrong clicks; stage, flags and nothing else.
    void PlayInterlude();
    // The progress rewritten at a level by the kit's writers, as a saved game from elsewhere.
    void JumpTo(int iLevel, int iStage, int32_t iTotalScore);
    void CreateAndDeleteProfile();
    void ChangeOptions();
    void PlayEnding();
    void Quit();

    CScriptedPlayer& m_Player;
    std::string m_Folder;
    CFileWatch m_Watch;
};

void CCampaign::PlayLevel(int iGameType, int iShape, bool bMakeMoves)
{
    const int iLevel = m_Watch.Slot(kSlotLevel);
    const std::string step = "level " + std::to_string(iLevel + 1) + ", game type " + std::to_string(iGameType) +
                             ", board shape " + std::to_string(iShape) + (bMakeMoves ? "" : ", no moves");
    ASSERT_TRUE(m_Player.StartFromLevelScreen(iGameType, iShape)) << step;
    SLevelPlay play;
    ASSERT_TRUE(m_Player.PlayLevel(&play, bMakeMoves)) << step;
    ASSERT_EQ(play.m_bWon, bMakeMoves) << step << ": " << play.m_nMoves << " moves, " << play.m_fPlaySeconds << " s of "
                                       << play.m_fTimeLimit << " s, layers left " << play.m_iLayersLeft;
    EXPECT_EQ(play.m_iGameType, iGameType);
    EXPECT_EQ(play.m_bHexagonal, iShape == kShapeHexagonal ? 1 : 0);
    SStepChange change;
    change.m_Slots = {{kSlotGameType, iGameType}, {kSlotBoardShape, iShape}};
    if (play.m_bWon)
    {
        const int32_t iMedals = m_Watch.Slot(MEDALS_FIRST + iLevel);
        change.m_Slots[kSlotLevel] = iLevel + 1;
        change.m_Slots[kSlotTotalScore] = m_Watch.Slot(kSlotTotalScore) + static_cast<int32_t>(play.m_fScore);
        change.m_Slots[MEDALS_FIRST + iLevel] = iMedals | 1 << (iGameType + 4 * play.m_bHexagonal);
    }
    else
    {
        // The lost level leaves the level, the score and the medals as they were.
        for (int i : {kSlotLevel, kSlotTotalScore, MEDALS_FIRST + iLevel})
            change.m_Slots[i] = m_Watch.Slot(i);
    }
    ASSERT_TRUE(m_Player.WaitForMode(GameModeLevelScene, 4000)) << step;
    m_Watch.Check(step, change);
}

void CCampaign::PlayInterlude()
{
    const int iStage = m_Watch.Slot(kSlotStage);
    const int iLevel = m_Watch.Slot(kSlotLevel);
    const std::string step = "interlude at level " + std::to_string(iLevel) + ", stage " + std::to_string(iStage);
    ASSERT_TRUE(m_Player.WaitForMode(GameModeLevelScene, 4000)) << step;
    ASSERT_TRUE(g_LevelScene.m_bInterludeNext) << step;
    ASSERT_TRUE(m_Player.StartFromLevelScreen(-1, -1)) << step;
    ASSERT_EQ(g_GameMode, GameModeHiddenObjects) << step;
    ASSERT_TRUE(m_Player.PlayInterlude(4)) << step;
    if (iLevel >= LEVEL_COUNT)
        return;
    ASSERT_TRUE(m_Player.WaitForMode(GameModeLevelScene, 4000)) << step;
    SStepChange change;
    change.m_Slots = {{kSlotStage, iStage == 2 ? -1 : iStage + 1}, {kSlotLevel, iLevel}};
    m_Watch.Check(step, change);
}

void CCampaign::JumpTo(int iLevel, int iStage, int32_t iTotalScore)
{
    ProgressRecord record = {};
    const Slots slots = m_Watch.Progress("Ann");
    std::copy(slots.begin(), slots.end(), record.slots);
    record.level() = iLevel;
    record.interludeStage() = iStage;
    record.totalScore() = iTotalScore;
    ASSERT_TRUE(m_Player.LoadProgressAs(record, "Ann", 0)) << m_Player.GetStuck();
    ASSERT_TRUE(m_Player.ClickHotSpot(0));
    ASSERT_TRUE(m_Player.WaitForMode(GameModeLevelScene, 4000));
    m_Watch.Take();
}

void CCampaign::CreateAndDeleteProfile()
{
    // Bob comes and goes; Ann's progress stays as it was, and she is the current profile again.
    ASSERT_TRUE(m_Player.LeaveLevelScreen());
    m_Watch.Take();
    ASSERT_TRUE(m_Player.OpenProfiles());
    ASSERT_TRUE(m_Player.CreateProfile("Bob"));
    {
        const FileMap files = ReadPlayerFiles(m_Folder);
        ASSERT_TRUE(files.count("users.dat"));
        EXPECT_EQ(DecodeUsers(files.at("users.dat")), (std::vector<std::string>{"2", "Ann", "Bob", "1"}));
    }
    ASSERT_TRUE(m_Player.OpenProfiles());
    ASSERT_TRUE(m_Player.DeleteProfile(1));
    ASSERT_TRUE(m_Player.SelectProfile(0));
    const FileMap files = ReadPlayerFiles(m_Folder);
    EXPECT_FALSE(files.count("Bob.sav"));
    m_Watch.Check("a second profile created and deleted", {});
}

void CCampaign::ChangeOptions()
{
    // The low effects box is ticked.
    const std::string before = m_Watch.Files().count("settings.dat") ? m_Watch.Files().at("settings.dat") : "";
    ASSERT_TRUE(m_Player.ClickHotSpot(1));
    ASSERT_TRUE(m_Player.RunUntil([] { return g_InterfaceManager.FindWindow(WND_OPTIONS) && IsScreenAtRest(); }, 400));
    ASSERT_TRUE(m_Player.ClickElement(ID_LOWEFFECTS));
    ASSERT_TRUE(m_Player.ClickElement(ID_CLOSE));
    ASSERT_TRUE(m_Player.RunUntil([] { return !g_InterfaceManager.FindWindow(WND_OPTIONS) && IsScreenAtRest(); }, 400));
    const FileMap files = ReadPlayerFiles(m_Folder);
    ASSERT_TRUE(files.count("settings.dat"));
    const std::string& after = files.at("settings.dat");
    ASSERT_EQ(after.size(), static_cast<size_t>(SETTINGS_FILE_SIZE));
    EXPECT_EQ(after[10], 0) << "the detail is low";
    // The volumes and the cursor stay; the full-screen byte keeps what the window is.
    if (before.size() == after.size())
    {
        EXPECT_EQ(after.substr(0, 9), before.substr(0, 9));
    }
    m_Watch.Check("options", {{}, {"settings.dat"}});
}

void CCampaign::PlayEnding()
{
    // From a progress file at the last level: the level, the last interlude, the ending, the credits and
    // the hall of fame with the new score; then a new game for the same player.
    JumpTo(LEVEL_COUNT - 1, 2, kScoreBeforeTheLastLevel);
    PlayLevel(GameTypeGroup, kShapeRectangular, true);
    const Slots won = m_Watch.Progress("Ann");
    ASSERT_EQ(won[kSlotLevel], LEVEL_COUNT);
    PlayInterlude();
    ASSERT_TRUE(m_Player.WatchEnding());
    SStepChange change;
    change.m_Slots = {{kSlotTotalScore, 0}, {kSlotLevel, 0},     {kSlotGameType, 1},   {kSlotBoardShape, 1},
                      {kSlotStage, -1},     {kSlotIntroSeen, 0}, {kSlotTimedMode, -1}, {kSlotGameFinished, 1}};
    for (int id = CONVERSATION_FIRST; id <= CONVERSATION_LAST; ++id)
        change.m_Slots[id] = 0;
    change.m_OtherFiles = {"hs.dat"};
    m_Watch.Check("the ending", change);
    const FileMap files = ReadPlayerFiles(m_Folder);
    ASSERT_TRUE(files.count("hs.dat"));
    const std::vector<SHallRow> rows = DecodeHallOfFame(files.at("hs.dat"));
    ASSERT_EQ(rows.size(), static_cast<size_t>(HIGH_SCORE_ROWS));
    EXPECT_EQ(rows[1].name, "Ann");
    EXPECT_EQ(rows[1].score, static_cast<uint32_t>(won[kSlotTotalScore]));
    EXPECT_GT(rows[0].score, rows[1].score);
    EXPECT_GT(rows[1].score, rows[2].score);
}

void CCampaign::Quit()
{
    ASSERT_TRUE(m_Player.ClickHotSpot(3));
    ASSERT_TRUE(m_Player.RunUntil([] { return g_InterfaceManager.FindWindow(WND_QUIT) && IsScreenAtRest(); }, 400));
    m_Watch.Take();
    int x = 0, y = 0;
    ASSERT_TRUE(GetElementCentre(ID_CONFIRMQUIT, &x, &y));
    // The game ends within a few seconds; what it leaves is checked once it has shut down.
    if (m_Player.Click(x, y))
        m_Player.RunUntil([] { return false; }, 200);
    EXPECT_FALSE(m_Player.IsRunning()) << "the quit window ends the game";
}

// A step of the road, and the road ends at its first fatal failure.
#define STEP(call)                                                                                                     \
    do                                                                                                                 \
    {                                                                                                                  \
        call;                                                                                                          \
        if (::testing::Test::HasFatalFailure())                                                                        \
            return;                                                                                                    \
    } while (0)

void CCampaign::Play()
{
    // The first start: a name typed in, the play style chosen, the intro comics and the first interlude.
    ASSERT_TRUE(m_Player.PlayOpening());
    ASSERT_TRUE(m_Player.EnterName("Ann"));
    ASSERT_TRUE(m_Player.WaitForMode(GameModeMainMenu, 400));
    {
        const FileMap files = ReadPlayerFiles(m_Folder);
        ASSERT_TRUE(files.count("users.dat") && files.count("Ann.sav"));
        EXPECT_EQ(DecodeUsers(files.at("users.dat")), (std::vector<std::string>{"1", "Ann", "0"}));
        const Slots fresh = DecodeProgress(files.at("Ann.sav"));
        ASSERT_EQ(fresh.size(), static_cast<size_t>(PROGRESS_SLOTS));
        EXPECT_EQ(fresh[kSlotLevel], 0);
        EXPECT_EQ(fresh[kSlotStage], -1);
        EXPECT_EQ(fresh[kSlotTimedMode], -1);
    }
    m_Watch.Take();
    ASSERT_TRUE(m_Player.ClickHotSpot(0));
    ASSERT_TRUE(
        m_Player.RunUntil([] { return g_InterfaceManager.FindWindow(WND_PLAYSTYLE) && IsScreenAtRest(); }, 400));
    ASSERT_TRUE(m_Player.ClickElement(ID_TIMED));
    ASSERT_TRUE(m_Player.WatchComics(1.0f));
    ASSERT_TRUE(m_Player.PlayInterlude(4));
    ASSERT_TRUE(m_Player.WaitForMode(GameModeLevelScene, 4000));
    m_Watch.Check("the play style, the intro and the first interlude",
                  {{{kSlotTimedMode, 1}, {kSlotIntroSeen, 1}, {kSlotStage, 0}, {kSlotLevel, 0}}, {"settings.dat"}});

    // Each chapter: its first level, one in the middle and the last before each interlude, each game type
    // once and both board shapes, and its interludes. The last chapter's last level is the ending's.
    for (int c = 0; c < kChapters; ++c)
    {
        const int iFirst = c * kChapterLevels;
        auto type = [c](int k) { return (c + k) % 4; };
        auto shape = [c](int k) { return (c + k) % 2 ? kShapeHexagonal : kShapeRectangular; };
        STEP(PlayLevel(type(0), shape(0), true));
        STEP(JumpTo(iFirst + 6, 0, m_Watch.Slot(kSlotTotalScore)));
        // In the first chapter a timed level is lost by letting the clock run out, then tried again.
        if (c == 0)
            STEP(PlayLevel(type(1), shape(1), false));
        STEP(PlayLevel(type(1), shape(1), true));
        STEP(JumpTo(iFirst + 11, 0, m_Watch.Slot(kSlotTotalScore)));
        STEP(PlayLevel(type(2), shape(2), true));
        STEP(PlayInterlude());
        STEP(PlayInterlude());
        if (c == 0)
        {
            STEP(CreateAndDeleteProfile());
            STEP(ChangeOptions());
            ASSERT_TRUE(m_Player.ClickHotSpot(0));
            ASSERT_TRUE(m_Player.WaitForMode(GameModeLevelScene, 4000));
        }
        if (c == 3)
            break;
        STEP(JumpTo(iFirst + 23, 2, m_Watch.Slot(kSlotTotalScore)));
        STEP(PlayLevel(type(3), shape(3), true));
        STEP(PlayInterlude());
        if (c + 1 < kChapters)
            STEP(PlayInterlude());
    }
    STEP(PlayEnding());
    Quit();
}

FileMap PlayCampaign(const std::string& folder, int* pExitCode)
{
    SPlayerOptions options;
    options.m_GameFolder = QM_GAME_FOLDER;
    options.m_UserDataFolder = folder;
    options.m_uSeed = 2027;
    CScriptedPlayer player(options);
    CCampaign campaign(player, folder);
    *pExitCode = player.Run([&campaign](CScriptedPlayer&) { campaign.Play(); });
    campaign.CheckQuit();
    return ReadPlayerFiles(folder);
}

// The road in a folder of its own, or in the one the determinism check below gives it.
TEST(Campaign, AScriptedPlayerPlaysTheGameFromTheFirstStartToTheHallOfFame)
{
    CTempDir temporary;
    const char* pszFolder = getenv("QM_CAMPAIGN_FOLDER");
    int nExitCode = -1;
    PlayCampaign(pszFolder ? pszFolder : temporary.Path(), &nExitCode);
    EXPECT_EQ(nExitCode, 0);
}

#if !defined(__SANITIZE_ADDRESS__)
// Two processes play the road with the same seed, side by side: the same files, byte for byte.
TEST(Campaign, TheSameSeedPlaysTheSameGameAndWritesTheSameFiles)
{
    char szSelf[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", szSelf, sizeof(szSelf) - 1), 0);
    CTempDir first, second, output;
    std::vector<int> pids;
    for (const CTempDir* pFolder : {&first, &second})
    {
        const std::string log = output / std::to_string(pids.size());
        pids.push_back(StartProcess(
            {szSelf, "--gtest_filter=Campaign.AScriptedPlayerPlaysTheGameFromTheFirstStartToTheHallOfFame"},
            output.Path(), {{"QM_CAMPAIGN_FOLDER", pFolder->Path()}}, log + ".out", log + ".err"));
        ASSERT_GT(pids.back(), 0);
    }
    // The timeout only stops a run that hangs.
    for (size_t i = 0; i < pids.size(); ++i)
    {
        std::string out;
        ReadTextFile(output / (std::to_string(i) + ".out"), out);
        EXPECT_EQ(WaitProcess(pids[i], 3600), 0) << out;
    }
    const FileMap files = ReadPlayerFiles(first.Path());
    EXPECT_TRUE(files.count("hs.dat") && files.count("Ann.sav"));
    EXPECT_EQ(ReadPlayerFiles(second.Path()), files);
}
#endif

} // namespace
