// The game-mode switch: what leaving a mode cleans up, the music each mode leaves playing, the
// captions, the loading step, the progress checkpoint and the screen manager's fields it sets.
#include "game/board.h"
#include "media/paths.h"
#include "screens/back.h"
#include "shell/frame.h"
#include "shell/game_modes.h"
#include "shell/player_files.h"
#include "sound_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace
{

// Gives each test an empty user folder, fresh progress and a working sound manager, with the mode
// put at the logos.
class GameModes : public testing::Test
{
protected:
    void SetUp() override
    {
        StringCchCopyW(g_szUserDataFolder, MAX_PATH, Utf8ToWide(m_Dir.Path() + "/").c_str());
        ResetProgress(true);
        // Assigned directly and not through SetGameMode, so no clean-up or set-up of a mode runs
        // here.
        g_GameMode = GameModeLogos;
    }
    void TearDown() override
    {
        // The list holds plain pointers, so each profile is deleted before the list is emptied.
        // The index then goes to -1, which selects none.
        for (int i = 0; i < g_Profiles.GetSize(); ++i)
            delete g_Profiles[i];
        g_Profiles.RemoveAll();
        g_iCurrentProfile = -1;
        g_GameMode = GameModeLogos;
        g_szUserDataFolder[0] = 0;
    }
    void AddProfile(const wchar_t* pszName)
    {
        // The list takes over the profile, and TearDown frees it. The name has room for 11
        // characters and the terminator. The new profile becomes the current one.
        UserProfile* pProfile = new UserProfile();
        StringCchCopyW(pProfile->name, 12, pszName);
        g_Profiles.Add(pProfile);
        g_iCurrentProfile = g_Profiles.GetSize() - 1;
    }

    CTempDir m_Dir;
    CShellSounds m_Sounds;
};

TEST(GameModeLeaving, CleanUpsByOldAndNewMode)
{
    // The clean-ups are bit flags and can be combined. Staying in the same mode gives none. The
    // level scene is also kept when going to the main menu, while the puzzle cleans up on its way
    // to any other mode.
    const DWORD kScene = LeaveClearLevelScene, kPuzzle = LeaveFreeFlyers | LeaveStopBoardSounds,
                kComics = LeaveReleaseComics | LeaveFreeFlyers;
    struct Case
    {
        int iOld, iNew;
        DWORD dwCleanups;
    } const cases[] = {
        {GameModeLevelScene, GameModeLevelScene, 0},
        {GameModeLevelScene, GameModeMainMenu, 0},
        {GameModeLevelScene, GameModePuzzle, kScene},
        {GameModeLevelScene, GameModeHiddenObjects, kScene},
        {GameModeLevelScene, GameModeComics, kScene},
        {GameModeLevelScene, GameModeCredits, kScene},
        {GameModePuzzle, GameModePuzzle, 0},
        {GameModePuzzle, GameModeLevelScene, kPuzzle},
        {GameModePuzzle, GameModeMainMenu, kPuzzle},
        {GameModePuzzle, GameModeHiddenObjects, kPuzzle},
        {GameModeComics, GameModeComics, 0},
        {GameModeComics, GameModeHiddenObjects, kComics},
        {GameModeComics, GameModeCredits, kComics},
        {GameModeComics, GameModeLevelScene, kComics},
        {GameModeMainMenu, GameModeLevelScene, 0},
        {GameModeMainMenu, GameModePuzzle, 0},
        {GameModeHiddenObjects, GameModeLevelScene, 0},
        {GameModeLoading, GameModeMainMenu, 0},
        {GameModeCredits, GameModeMainMenu, 0},
        {GameModeLogos, GameModeIntro, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetLeaveCleanups(c.iOld, c.iNew), c.dwCleanups) << c.iOld << " -> " << c.iNew;
}

TEST_F(GameModes, TheMusicEachModeLeavesPlaying)
{
    // Each mode is entered once with the menu music and once with the game music playing, so the
    // result is shown not to depend on what ran before. For the comics the argument decides: 1
    // brings the menu music, 0 leaves the music alone.
    struct Case
    {
        int iMode, a;
        bool bMenuMusic, bGameMusic; // from sound 6 alone, and from sound 9 alone
        bool bKeeps;                 // the music is left as it was
    } const cases[] = {
        {GameModeMainMenu, 0, true, false, false},      {GameModeLevelScene, 0, true, false, false},
        {GameModeComics, 1, true, false, false},        {GameModePuzzle, 0, false, true, false},
        {GameModeHiddenObjects, 0, false, true, false}, {GameModeLogos, 0, false, false, true},
        {GameModeIntro, 0, false, false, true},         {GameModeLoading, 0, false, false, true},
        {GameModeCredits, 1, false, false, true},       {GameModeComics, 0, false, false, true},
    };
    for (const Case& c : cases)
        for (int iPlaying : {SOUND_MENU_MUSIC, SOUND_GAME_MUSIC})
        {
            SCOPED_TRACE(testing::Message() << "mode " << c.iMode << " a " << c.a << " with sound " << iPlaying);
            // Both are stopped first, so that exactly one is playing when the mode is set.
            g_pSoundManager->Stop(SOUND_MENU_MUSIC);
            g_pSoundManager->Stop(SOUND_GAME_MUSIC);
            g_pSoundManager->Play(iPlaying, 1);
            SetGameMode(c.iMode, c.a, 0);
            // Without a list of publisher logos the logos hand over to the intro at once.
            EXPECT_EQ(g_GameMode, c.iMode == GameModeLogos ? GameModeIntro : c.iMode);
            if (c.bKeeps)
            {
                // Whichever track was started must still be playing, and the other must not have
                // begun.
                EXPECT_EQ(m_Sounds.Playing(SOUND_MENU_MUSIC), iPlaying == SOUND_MENU_MUSIC);
                EXPECT_EQ(m_Sounds.Playing(SOUND_GAME_MUSIC), iPlaying == SOUND_GAME_MUSIC);
            }
            else
            {
                EXPECT_EQ(m_Sounds.Playing(SOUND_MENU_MUSIC), c.bMenuMusic);
                EXPECT_EQ(m_Sounds.Playing(SOUND_GAME_MUSIC), c.bGameMusic);
            }
        }
}

TEST_F(GameModes, LeavingThePuzzleStopsBothShortBoardSounds)
{
    SetGameMode(GameModePuzzle, 0, 0);
    g_pSoundManager->Play(17, 0);
    g_pSoundManager->Play(29, 0);
    // Going from puzzle to puzzle has no leave clean-up, so sounds begun at the end of one level
    // can ring on into the next.
    SetGameMode(GameModePuzzle, 1, 0);
    EXPECT_TRUE(m_Sounds.Playing(17)) << "the next level of the puzzle leaves them";
    EXPECT_TRUE(m_Sounds.Playing(29));
    SetGameMode(GameModeLevelScene, 0, 0);
    EXPECT_FALSE(m_Sounds.Playing(17));
    EXPECT_FALSE(m_Sounds.Playing(29));
}

TEST_F(GameModes, ThePuzzleWritesItsCaptions)
{
    g_Progress.level() = 30;
    g_Progress.interludeStage() = 0;
    SetGameMode(GameModePuzzle, 30, 0);
    EXPECT_EQ(m_Sounds.Text(58), m_Sounds.Text(84) + " 2");
    EXPECT_EQ(m_Sounds.Text(59), m_Sounds.Text(80) + " 31");
}

TEST_F(GameModes, TheMainMenuGreetsTheCurrentProfileAndMayOpenTheHighScores)
{
    AddProfile(L"Ada");
    // Set to 0 first, to show that argument 0 leaves the high scores closed and argument 1 opens
    // them.
    g_Back.m_fHotSpot[2] = 0.0f;
    SetGameMode(GameModeMainMenu, 0, 0);
    EXPECT_EQ(m_Sounds.Text(73), m_Sounds.Text(72) + " Ada !");
    EXPECT_EQ(g_Back.m_fHotSpot[2], 0.0f);
    SetGameMode(GameModeMainMenu, 1, 0);
    EXPECT_EQ(g_Back.m_fHotSpot[2], 1.0f);
    EXPECT_EQ(g_Back.m_fHover[2], -1.0f);
    // A profile index that names no profile greets nobody.
    g_iCurrentProfile = 5;
    // A marker text: if it is still there afterwards, the greeting was not written. Only one
    // profile exists, so index 5 is past the end of the list.
    g_pStringTable->SetString(73, L"x");
    SetGameMode(GameModeMainMenu, 0, 0);
    EXPECT_EQ(m_Sounds.Text(73), "x");
}

TEST_F(GameModes, TheLevelScreenSavesTheProgressAndResetsTheZoom)
{
    // The save file is named after the current profile, so there has to be one before anything can
    // be saved.
    AddProfile(L"Ada");
    g_Progress.totalScore() = 1234;
    g_Back.m_fZoom = g_Back.m_fZoomTarget = 1.4f;
    // Every field starts away from its reset value. The four start at the same 50, so one that was
    // left out would keep the sum below from being 0.
    g_Back.m_fZoomCentreX = g_Back.m_fZoomCentreY = g_Back.m_fOffsetX = g_Back.m_fOffsetY = 50.0f;
    SetGameMode(GameModeLevelScene, 0, 0);
    EXPECT_TRUE(FileExistsOnDisk(m_Dir / "Ada.sav"));
    EXPECT_EQ(g_Back.m_fZoom, 1.0f);
    EXPECT_EQ(g_Back.m_fZoomTarget, 1.0f);
    EXPECT_EQ(g_Back.m_fZoomCentreX + g_Back.m_fZoomCentreY + g_Back.m_fOffsetX + g_Back.m_fOffsetY, 0.0f);
}

TEST_F(GameModes, TheLoadingStepAndTheCreditsClock)
{
    // Entering the intro or the logos puts the step back to 0, loading keeps the step it finds,
    // and the credits set it to 1. Each start value differs from the expected one except for
    // loading, where being kept is the point.
    g_iLoadingStep = 3;
    SetGameMode(GameModeIntro, 0, 0);
    EXPECT_EQ(g_iLoadingStep, 0);
    g_iLoadingStep = 2;
    SetGameMode(GameModeLoading, 0, 0);
    EXPECT_EQ(g_iLoadingStep, 2);
    g_fCreditsTime = 12.0f;
    SetGameMode(GameModeCredits, 1, 0);
    EXPECT_EQ(g_iLoadingStep, 1) << "kept for the main menu the credits return to";
    EXPECT_EQ(g_fCreditsTime, 0.0f);
    g_iLoadingStep = 3;
    // With no list of publisher logos this runs straight on into the intro, which also expects
    // step 0.
    SetGameMode(GameModeLogos, 0, 0);
    EXPECT_EQ(g_iLoadingStep, 0);
    // A value outside the modes is set and sets up nothing.
    SetGameMode(42, 0, 0);
    EXPECT_EQ(g_GameMode, 42);
}

} // namespace

namespace
{

TEST_F(GameModes, OnlyTheMixedBoardShapeDrawsTheShapeAnewForEachLevel)
{
    // Shape 1 (and a shape a damaged file holds) takes the low bit of one draw of the generator, before
    // the board draws anything; shapes 0 and 2 always ask for hexagonal and rectangular boards.
    int nDrawnHexagonal = 0;
    for (int iShape : {0, 1, 2, 7})
        for (unsigned int uSeed : {99u, 100u, 101u, 102u})
        {
            SCOPED_TRACE(testing::Message() << "shape " << iShape << ", seed " << uSeed);
            g_Progress.boardShape() = iShape;
            crt::srand(uSeed);
            const int bDrawn = (crt::rand() % 1000) & 1;
            crt::srand(uSeed);
            SetGameMode(GameModePuzzle, 0, 0);
            EXPECT_EQ(g_Board.m_bHexagonal, iShape == 0 ? 1 : iShape == 2 ? 0 : bDrawn);
            nDrawnHexagonal += iShape == 1 && bDrawn;
        }
    EXPECT_GT(nDrawnHexagonal, 0) << "the seeds draw both shapes";
    EXPECT_LT(nDrawnHexagonal, 4) << "the seeds draw both shapes";
    g_Board.FreeLevel();
}

} // namespace
