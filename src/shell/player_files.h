// The player's files in the user-data folder: the profile list, the progress of each profile and the
// settings, with the settings globals they fill.
#pragma once

#include "platform/growable_array.h"
#include "platform/types.h"

struct UserProfile
{
    wchar_t name[12];
    int score;
};

extern CGrowableArray<UserProfile*> g_Profiles;
extern int g_iCurrentProfile;

extern float g_fEffectsVolume;
extern float g_fMusicVolume;
extern BYTE g_bCustomCursorOption;
extern BYTE g_bFullScreen;
extern BYTE g_bHighDetail;

void LoadUsers();
void LoadProgress();
void LoadSettings();
