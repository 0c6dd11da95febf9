// The game's three base paths, set at start-up: the executable's folder and the user-data folder,
// each with its trailing separator, and the scratch file for extracted pack entries.
#pragma once

#include "platform/types.h"

extern wchar_t g_szExeFolder[MAX_PATH];
extern wchar_t g_szUserDataFolder[MAX_PATH];
extern wchar_t g_szTempFile[MAX_PATH];

// Writes the executable's folder, cut after its last separator, into the buffer.
void GetModuleDirectory(wchar_t* pszBuffer, DWORD nCapacity);
