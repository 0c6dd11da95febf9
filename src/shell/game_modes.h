// The game modes and their one writer, SetGameMode, which tidies up what the old mode leaves behind
// and sets up the new one: the screen manager's state, the level scene, the board's level, the
// captions and the music.
#pragma once

#include "platform/types.h"

enum GameMode
{
    GameModeLogos = 0,
    GameModeIntro = 1,
    GameModeLoading = 2,
    GameModeMainMenu = 3,
    GameModePuzzle = 4,
    GameModeLevelScene = 5,
    GameModeHiddenObjects = 6,
    GameModeCredits = 7,
    GameModeComics = 8,
};

// Written only by SetGameMode; any int, since a value outside the modes sets up nothing.
extern int g_GameMode;
// The credits' clock, restarted when they are entered.
extern float g_fCreditsTime;

// The music: sound 6 in the menus, sound 9 in the puzzle and the interlude.
constexpr int SOUND_MENU_MUSIC = 6;
constexpr int SOUND_GAME_MUSIC = 9;

// a and b by mode: the main menu opens the high scores at once for a = 1; the puzzle loads level a;
// the level screen is prepared as if from the main menu for a = 1; the interlude takes its backdrop
// sheet a and scene kind b; the credits keep a for the menu they return to; the comics are the intro
// for a = 0 and the ending otherwise.
void SetGameMode(int mode, int a, int b);

// What leaving one mode for another cleans up.
enum LeaveCleanup
{
    LeaveClearLevelScene = 1 << 0,
    LeaveReleaseComics = 1 << 1,
    LeaveFreeFlyers = 1 << 2,
    LeaveStopBoardSounds = 1 << 3,
};
DWORD GetLeaveCleanups(int oldMode, int newMode);
