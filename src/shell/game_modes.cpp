#include "shell/game_modes.h"

GameMode g_GameMode = GameModeLogos;

void SetGameMode(GameMode mode, int, int) { g_GameMode = mode; }
