#include "shell/player_files.h"

CGrowableArray<UserProfile*> g_Profiles;
int g_iCurrentProfile = -1;

float g_fEffectsVolume = 1.0f;
float g_fMusicVolume = 0.75f;
BYTE g_bCustomCursorOption = 1;
BYTE g_bFullScreen = 0;
BYTE g_bHighDetail = 1;

void LoadUsers() {}

void LoadProgress() {}

void LoadSettings() {}
