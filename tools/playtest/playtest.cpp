// The playtest: the scripted player plays the data set's levels through the whole game, once on each
// board shape, in the game type chosen for it on the level screen (level n in type n mod 4 on the
// hexagonal board and in type n + 2 mod 4 on the rectangular one, so every level meets two game types and
// every game type every chapter), and prints a row a level: won or lost, the
// tries, the moves and the seconds of play against the clock's limit. Then the opening to the first menu
// frame and the start of a level as multiples of a 60 Hz frame, and the peak resident memory at the
// first menu frame and at the end of the run.
//
//   playtest [--shape=hex|rect|both] [--from=N] [--to=N] [--type=0..3] [--tries=N] [--seed=N] [--recording]
//            [--desktop-mouse]
//
// --from and --to give the first and last level (1 to 96); a later start loads a progress file at that
// level through the profiles window. --type chooses one game type for every level instead.
// --recording draws on the recording device, which is faster and leaves the graphics driver out of the
// memory figures. --desktop-mouse, in a real window under X, moves and clicks the desktop's mouse and
// types on its keyboard with xdotool, as a person would.
#include "game/board.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "screens/level_scene.h"
#include "shell/game_modes.h"
#include "shell/player_files.h"
#include "shell/transitions.h"
#include "support/scripted_player.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr double kFrame60Hz = 1.0 / 60.0;
constexpr int kShapeHexagonal = 0, kShapeRectangular = 2;

struct SToolOptions
{
    std::vector<int> m_Shapes = {kShapeHexagonal, kShapeRectangular};
    int m_iFrom = 1, m_iTo = LEVEL_COUNT;
    int m_iGameType = -1;
    int m_nTries = 3;
    unsigned int m_uSeed = 2027;
    bool m_bRecording = false;
    bool m_bDesktopMouse = false;
};

bool ParseArgs(int argc, char** argv, SToolOptions* pOptions)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        auto value = [&arg](const char* pszName, std::string* pValue)
        {
            const std::string prefix = std::string(pszName) + "=";
            if (arg.compare(0, prefix.size(), prefix) != 0)
                return false;
            *pValue = arg.substr(prefix.size());
            return true;
        };
        std::string v;
        if (value("--shape", &v))
        {
            if (v == "hex")
                pOptions->m_Shapes = {kShapeHexagonal};
            else if (v == "rect")
                pOptions->m_Shapes = {kShapeRectangular};
            else if (v != "both")
                return false;
        }
        else if (value("--from", &v))
            pOptions->m_iFrom = std::atoi(v.c_str());
        else if (value("--to", &v))
            pOptions->m_iTo = std::atoi(v.c_str());
        else if (value("--type", &v))
            pOptions->m_iGameType = std::atoi(v.c_str());
        else if (value("--tries", &v))
            pOptions->m_nTries = std::atoi(v.c_str());
        else if (value("--seed", &v))
            pOptions->m_uSeed = static_cast<unsigned int>(std::strtoul(v.c_str(), nullptr, 10));
        else if (arg == "--recording")
            pOptions->m_bRecording = true;
        else if (arg == "--desktop-mouse")
            pOptions->m_bDesktopMouse = true;
        else
            return false;
    }
    return pOptions->m_iFrom >= 1 && pOptions->m_iTo <= LEVEL_COUNT && pOptions->m_iFrom <= pOptions->m_iTo &&
           pOptions->m_iGameType >= -1 && pOptions->m_iGameType <= GameTypeExchange && pOptions->m_nTries >= 1;
}

// The process's peak resident memory so far, in kB.
long ReadPeakResidentKb()
{
    FILE* pFile = std::fopen("/proc/self/status", "r");
    if (!pFile)
        return -1;
    char szLine[256];
    long nKb = -1;
    while (std::fgets(szLine, sizeof(szLine), pFile))
        if (std::strncmp(szLine, "VmHWM:", 6) == 0)
            nKb = std::atol(szLine + 6);
    std::fclose(pFile);
    return nKb;
}

// The wall-clock time of the frames the player hands to the game: from the handing to the frame move's
// end, its drawing included; and when the main menu's first frame came.
class CFrameClock
{
public:
    CFrameClock() : m_Start(Clock::now()) {}
    void Watch(bool bGiven)
    {
        const Clock::time_point now = Clock::now();
        if (bGiven)
        {
            m_Given = now;
            return;
        }
        ++m_nFrames;
        const double fFrame = std::chrono::duration<double>(now - m_Given).count();
        m_fSeconds += fFrame;
        m_fLongest = std::max(m_fLongest, fFrame);
        if (m_nFirstMenuFrame < 0 && g_GameMode == GameModeMainMenu)
        {
            m_nFirstMenuFrame = m_nFrames;
            m_fFirstMenuSeconds = std::chrono::duration<double>(now - m_Start).count();
        }
    }
    void Reset()
    {
        m_fSeconds = m_fLongest = 0;
        m_nCounted = m_nFrames;
    }
    double GetLongest() const { return m_fLongest; }
    double GetMean() const { return m_fSeconds / std::max(1, m_nFrames - m_nCounted); }
    double GetFirstMenuSeconds() const { return m_fFirstMenuSeconds; }
    int GetFirstMenuFrame() const { return m_nFirstMenuFrame; }

private:
    typedef std::chrono::steady_clock Clock;
    Clock::time_point m_Start, m_Given;
    int m_nFrames = 0, m_nCounted = 0;
    double m_fSeconds = 0, m_fLongest = 0;
    int m_nFirstMenuFrame = -1;
    double m_fFirstMenuSeconds = -1;
};

const char* const kTypeNames[] = {"groups", "chains", "swaps", "exchanges"};

// A level's first play has no interlude before it: the stage the level screen then shows.
int StageBeforeLevel(int iLevel) { return iLevel % 24 >= 12 ? 2 : 0; }

class CPlaytest
{
public:
    CPlaytest(const SToolOptions& options, CFrameClock& clock) : m_Options(options), m_Clock(clock) {}
    void Play(CScriptedPlayer& p);
    void PrintSummary() const;
    bool HasFailed() const { return m_bFailed; }

private:
    // The progress of the one profile rewritten at a level, and loaded by choosing the profile again.
    bool JumpToLevel(CScriptedPlayer& p, int iLevel);
    bool PlayShape(CScriptedPlayer& p, int iShape, bool bFromStart);

    SToolOptions m_Options;
    CFrameClock& m_Clock;
    double m_fOpeningSeconds = 0, m_fOpeningLongest = 0;
    int m_nOpeningFrames = 0;
    long m_nOpeningPeakKb = 0, m_nEndPeakKb = 0;
    double m_fLongestStart = 0, m_fStartFrames = 0;
    int m_nStarts = 0;
    int m_nLevels = 0, m_nWonFirst = 0, m_nNeverWon = 0;
    bool m_bFailed = false;
};

bool CPlaytest::JumpToLevel(CScriptedPlayer& p, int iLevel)
{
    ProgressRecord record = g_Progress;
    record.level() = iLevel;
    record.interludeStage() = StageBeforeLevel(iLevel);
    record.introSeen() = 1;
    record.timedMode() = 1;
    return p.LoadProgressAs(record, "Tester", 0);
}

bool CPlaytest::PlayShape(CScriptedPlayer& p, int iShape, bool bFromStart)
{
    if (!bFromStart && !JumpToLevel(p, m_Options.m_iFrom - 1))
        return false;
    if (!p.ClickHotSpot(0))
        return false;
    // A new game asks for the play style, then runs the intro and the first interlude.
    if (p.RunUntil([] { return g_InterfaceManager.FindWindow(WND_PLAYSTYLE) && IsScreenAtRest(); }, 40))
    {
        if (!p.ClickElement(ID_TIMED) || !p.WatchComics(0.6f) || !p.PlayInterlude(0))
            return false;
    }
    int nTries = 0;
    for (;;)
    {
        if (!p.WaitForMode(GameModeLevelScene, 4000))
            return false;
        const int iLevel = g_Progress.level();
        const bool bInterlude = g_LevelScene.m_bInterludeNext != 0;
        if (!bInterlude && iLevel + 1 > m_Options.m_iTo)
            return p.LeaveLevelScreen();
        if (bInterlude)
        {
            const bool bLast = iLevel >= LEVEL_COUNT;
            if (!p.StartFromLevelScreen(-1, -1) || !p.PlayInterlude(0))
                return false;
            if (bLast)
                return p.WatchEnding();
            continue;
        }
        m_Clock.Reset();
        const int iGameType =
            m_Options.m_iGameType >= 0 ? m_Options.m_iGameType : (iLevel + (iShape == kShapeHexagonal ? 0 : 2)) % 4;
        if (!p.StartFromLevelScreen(iGameType, iShape))
            return false;
        m_fLongestStart = std::max(m_fLongestStart, m_Clock.GetLongest());
        m_fStartFrames += m_Clock.GetMean();
        ++m_nStarts;
        SLevelPlay play;
        if (!p.PlayLevel(&play))
            return false;
        ++nTries;
        std::printf("%-5s %3d  %-9s  %-4s  %d  %5d  %7.1f  %7.1f  %3d/%3d  %7.1f\n", play.m_bHexagonal ? "hex" : "rect",
                    iLevel + 1, kTypeNames[play.m_iGameType], play.m_bWon ? "won" : "lost", nTries, play.m_nMoves,
                    static_cast<double>(play.m_fPlaySeconds), static_cast<double>(play.m_fTimeLimit),
                    play.m_iLayersLeft, play.m_iLayersTotal, static_cast<double>(play.m_fGoalSeconds));
        std::fflush(stdout);
        if (play.m_bWon || nTries >= m_Options.m_nTries)
        {
            ++m_nLevels;
            m_nWonFirst += play.m_bWon && nTries == 1;
            m_nNeverWon += !play.m_bWon;
            nTries = 0;
            // A level that cannot be won is left behind.
            if (!play.m_bWon && !JumpToLevel(p, iLevel + 1))
                return false;
            if (!play.m_bWon && !p.ClickHotSpot(0))
                return false;
        }
    }
}

void CPlaytest::Play(CScriptedPlayer& p)
{
    if (!p.PlayOpening())
    {
        m_bFailed = true;
        return;
    }
    m_fOpeningSeconds = m_Clock.GetFirstMenuSeconds();
    m_nOpeningFrames = m_Clock.GetFirstMenuFrame();
    m_fOpeningLongest = m_Clock.GetLongest();
    m_nOpeningPeakKb = ReadPeakResidentKb();
    if (!p.EnterName("Tester") || !p.WaitForMode(GameModeMainMenu, 400))
    {
        m_bFailed = true;
        return;
    }
    std::printf("shape  lvl  type       end   try  moves   play s  limit s  layers left  goal at s\n");
    bool bFromStart = m_Options.m_iFrom == 1;
    for (int iShape : m_Options.m_Shapes)
    {
        if (!PlayShape(p, iShape, bFromStart))
        {
            std::printf("the player got stuck in game mode %d\n", g_GameMode);
            m_bFailed = true;
            return;
        }
        bFromStart = false;
    }
    m_nEndPeakKb = ReadPeakResidentKb();
}

void CPlaytest::PrintSummary() const
{
    std::printf("\nlevels %d: won at the first try %d, never won %d\n", m_nLevels, m_nWonFirst, m_nNeverWon);
    std::printf("opening to the first menu frame: %.3f s, %d frames = %.1f x 16.7 ms; its longest frame %.1f ms = "
                "%.2f x 16.7 ms\n",
                m_fOpeningSeconds, m_nOpeningFrames, m_fOpeningSeconds / kFrame60Hz, m_fOpeningLongest * 1000,
                m_fOpeningLongest / kFrame60Hz);
    if (m_nStarts > 0)
        std::printf("level start (load and transition), over %d starts: longest frame %.1f ms = %.2f x 16.7 ms, "
                    "mean frame %.1f ms = %.2f x 16.7 ms\n",
                    m_nStarts, m_fLongestStart * 1000, m_fLongestStart / kFrame60Hz, m_fStartFrames / m_nStarts * 1000,
                    m_fStartFrames / m_nStarts / kFrame60Hz);
    std::printf("peak resident memory: %ld kB at the first menu frame, %ld kB at the end = %.2f x\n", m_nOpeningPeakKb,
                m_nEndPeakKb, m_nOpeningPeakKb > 0 ? static_cast<double>(m_nEndPeakKb) / m_nOpeningPeakKb : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    SToolOptions options;
    if (!ParseArgs(argc, argv, &options))
    {
        std::fprintf(stderr, "usage: playtest [--shape=hex|rect|both] [--from=N] [--to=N] [--type=0..3] "
                             "[--tries=N] [--seed=N] [--recording] [--desktop-mouse]\n");
        return 2;
    }
    char szFolder[] = "/tmp/quillmere-playtest-XXXXXX";
    if (!mkdtemp(szFolder))
        return 1;
    SPlayerOptions playerOptions;
    playerOptions.m_GameFolder = QM_GAME_FOLDER;
    playerOptions.m_UserDataFolder = szFolder;
    playerOptions.m_uSeed = options.m_uSeed;
    playerOptions.m_bRealDevice = !options.m_bRecording;
    playerOptions.m_bDesktopMouse = options.m_bDesktopMouse && !options.m_bRecording;
    CFrameClock clock;
    playerOptions.m_FrameWatch = [&clock](bool bGiven) { clock.Watch(bGiven); };
    CPlaytest playtest(options, clock);
    CScriptedPlayer player(playerOptions);
    player.Run([&playtest](CScriptedPlayer& p) { playtest.Play(p); });
    playtest.PrintSummary();
    nftw(
        szFolder, [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
    return playtest.HasFailed() ? 1 : 0;
}
