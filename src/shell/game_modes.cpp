#include "shell/game_modes.h"

#include "game/board.h"
#include "game/effects_manager.h"
#include "media/sound_manager.h"
#include "media/string_table.h"
#include "platform/system.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "screens/level_scene.h"
#include "shell/frame.h"
#include "shell/player_files.h"
#include "shell/startup.h"

int g_GameMode = GameModeLogos;
float g_fCreditsTime = 0.0f;

namespace
{

// The board's short sounds that may still ring when the puzzle is left: a landing piece and the
// time bonus (17), an arriving time spark (29).
constexpr int kBoardSounds[] = {17, 29};
// The level scene's sprite set.
constexpr int kLevelSceneSheet = 38;

// Music loops.
void PlayUnlessPlaying(int id) { PlaySoundCueUnlessPlaying(id, 1); }

// The volumes first, so that a music that starts never starts at an old level.
void PlayMusic(int iPlay, int iStop)
{
    ApplyVolumes(g_fEffectsVolume, g_fMusicVolume);
    StopSoundCueIfPlaying(iStop);
    PlayUnlessPlaying(iPlay);
}

const wchar_t* Text(int id) { return g_pStringTable ? g_pStringTable->GetText(id) : L""; }

// The format has to take a string and then a number, in that order; one that takes only the string
// ignores the number. Longer results are cut to 255 characters.
void SetCaption(int id, const wchar_t* pszFormat, const wchar_t* pszText, int nValue)
{
    if (!g_pStringTable)
        return;
    wchar_t szCaption[256];
    StringCchPrintfW(szCaption, 256, pszFormat, pszText, nValue);
    g_pStringTable->SetString(id, szCaption);
}

void EnterMainMenu(int a)
{
    g_Board.FreeLevel();
    const UserProfile* pProfile = GetCurrentProfile();
    if (pProfile && g_pStringTable)
    {
        // The greeting of the profile strip.
        wchar_t szGreeting[256];
        StringCchPrintfW(szGreeting, 256, L"%s %s !", Text(72), pProfile->name);
        g_pStringTable->SetString(73, szGreeting);
    }
    g_Back.ChangeState(MENU, 0, 0);
    g_InterfaceManager.CloseAll(true);
    if (a == 1)
    {
        // The menu runs its high-score hot spot's action at its next update.
        g_Back.m_fHotSpot[2] = 1.0f;
        g_Back.m_fHover[2] = -1.0f;
    }
    if (!pProfile)
        g_InterfaceManager.OpenNewProfileWindow();
    PlayMusic(SOUND_MENU_MUSIC, SOUND_GAME_MUSIC);
    g_LevelScene.Prepare(kLevelSceneSheet, GameModeMainMenu);
}

void EnterPuzzle(int iLevel)
{
    PlayMusic(SOUND_GAME_MUSIC, SOUND_MENU_MUSIC);
    g_InterfaceManager.CloseAll(false);
    // Only a damaged progress file holds other values; they count as a new game's.
    int iGameType = g_Progress.gameType();
    if (iGameType < 0 || iGameType > 3)
        iGameType = 1;
    // Shape 0 gives a hexagonal board, 2 one that is not, and 1, which also replaces values out of
    // range, goes by whether a random number is odd.
    int iShape = g_Progress.boardShape();
    if (iShape < 0 || iShape > 2)
        iShape = 1;
    // Shape 1 draws the board's shape anew for every level.
    const int bHexagonal = iShape == 0 ? 1 : iShape == 2 ? 0 : (crt::rand() % 1000) & 1;
    g_Back.ChangeState(CHAPTER, 0, g_Progress.level());
    g_Board.LoadLevel(iGameType, bHexagonal, iLevel);

    int iChapter = 1, iKind = -1;
    g_LevelScene.GetLevelPosition(&iChapter, &iKind);
    SetCaption(58, L"%s %d", Text(84), iChapter);
    // Levels count from 0 and are shown from 1, so level 0 reads as 1. The number comes from the
    // progress; only LoadLevel takes iLevel.
    SetCaption(59, L"%s %d", Text(80), g_Progress.level() + 1);
    // Strings 58 and 59 are the captions just composed, so this has to follow them. The others are
    // picked by offset: chapter 1 takes string 85, and game types 0 to 3 take 90 to 93, which
    // relies on the range check above.
    struct
    {
        float fY;
        int iString, iFont;
        float fHold;
        D3DCOLOR colour;
    } const flyers[] = {
        {200, 58, 0, 2.0f, 0xFFFFFFFF},
        {240, 84 + iChapter, 1, 2.0f, 0xFFAADDFF},
        {340, 59, 0, 1.6f, 0xFFFFFFFF},
        {450, 90 + iGameType, 0, 2.0f, 0xFFAADDFF},
    };
    for (const auto& f : flyers)
        g_Board.AddTextFlyer(FlyerText, 400.0f, f.fY, f.iString, f.iFont, 1.0f, f.fHold, f.colour);
    g_EffectsManager.Clear();
}

void EnterLevelScene(int iOldMode, int a)
{
    g_InterfaceManager.CloseAll(true);
    SaveProgress();
    g_Board.FreeLevel();
    PlayMusic(SOUND_MENU_MUSIC, SOUND_GAME_MUSIC);
    g_Back.ChangeState(CHAPTER, 0, g_Progress.level());
    // Also when the state change kept the old state, after a level that did not load.
    g_Back.m_fZoom = g_Back.m_fZoomTarget = 1.0f;
    g_Back.m_fZoomCentreX = g_Back.m_fZoomCentreY = 0.0f;
    g_Back.m_fOffsetX = g_Back.m_fOffsetY = 0.0f;
    // The old mode is passed in because g_GameMode already holds the level scene by now.
    g_LevelScene.Prepare(kLevelSceneSheet, a == 1 ? GameModeMainMenu : iOldMode);
}

} // namespace

DWORD GetLeaveCleanups(int oldMode, int newMode)
{
    DWORD dwCleanups = 0;
    // The scene survives a change to the main menu because that mode updates and draws it too.
    if (oldMode == GameModeLevelScene && newMode != GameModeLevelScene && newMode != GameModeMainMenu)
        dwCleanups |= LeaveClearLevelScene;
    // Loading the puzzle again from the puzzle cleans up nothing here. Going from the puzzle to
    // the level scene returns 4 | 8, which is 12.
    if (oldMode == GameModePuzzle && newMode != GameModePuzzle)
        dwCleanups |= LeaveFreeFlyers | LeaveStopBoardSounds;
    if (oldMode == GameModeComics && newMode != GameModeComics)
        dwCleanups |= LeaveReleaseComics | LeaveFreeFlyers;
    return dwCleanups;
}

void SetGameMode(int mode, int a, int b)
{
    const int iOldMode = g_GameMode;
    g_InterfaceManager.HideInfoBox();
    g_EffectsManager.Clear();

    const DWORD dwCleanups = GetLeaveCleanups(iOldMode, mode);
    if (dwCleanups & LeaveClearLevelScene)
        g_LevelScene.Clear();
    if (dwCleanups & LeaveReleaseComics)
        g_Back.ReleaseComics();
    if (dwCleanups & LeaveFreeFlyers)
        g_Board.FreeFlyers();
    if (dwCleanups & LeaveStopBoardSounds)
        for (int id : kBoardSounds)
            StopSoundCueIfPlaying(id);

    g_GameMode = mode;
    switch (mode)
    {
    case GameModeLogos:
        g_Back.ChangeState(PUBLISHERS, 0, 0);
        g_iLoadingStep = 0;
        break;
    case GameModeIntro:
        g_Back.ChangeState(SEPPIA, 0, 0);
        g_iLoadingStep = 0;
        break;
    case GameModeLoading:
        g_Back.ChangeState(LOADING, 0, 0);
        break;
    case GameModeMainMenu:
        EnterMainMenu(a);
        break;
    case GameModePuzzle:
        EnterPuzzle(a);
        break;
    case GameModeLevelScene:
        EnterLevelScene(iOldMode, a);
        break;
    case GameModeHiddenObjects:
        PlayMusic(SOUND_GAME_MUSIC, SOUND_MENU_MUSIC);
        g_InterfaceManager.CloseAll(false);
        g_Back.ChangeState(HIDDENOBJECTS, a, b);
        break;
    case GameModeCredits:
        g_fCreditsTime = 0.0f;
        g_iLoadingStep = a;
        g_Back.ChangeState(MENU, 0, 0);
        g_InterfaceManager.CloseAll(true);
        break;
    case GameModeComics:
        g_InterfaceManager.CloseAll(true);
        if (a == 0)
            g_Back.ChangeState(COMICS, 0, 0);
        else
        {
            PlayUnlessPlaying(SOUND_MENU_MUSIC);
            StopSoundCueIfPlaying(SOUND_GAME_MUSIC);
            g_Back.ChangeState(ENDING, 0, 0);
        }
        break;
    default:
        break;
    }
    g_InterfaceManager.Update(0.0f, 0.0f);
}
