// The game modes and their one writer.
#pragma once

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

extern GameMode g_GameMode;

void SetGameMode(GameMode mode, int nArg1, int nArg2);
