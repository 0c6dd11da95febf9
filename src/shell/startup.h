// Start-up and shutdown of the game, the reset of the shell's globals, the sound start and the
// single-instance check.
#pragma once

#include "platform/framework.h"
#include "platform/types.h"

bool CheckSingleInstance(const wchar_t* pszName);
// False when the string table is missing or damaged: the game cannot show a single text.
bool InitGlobals();
void InitSound();
void ApplyVolumes(float fEffectsVolume, float fMusicVolume);
void ShutdownGame();
// The device's, the window messages' and the keyboard's callbacks, as the game's entry gives them to
// the framework.
void SetDeviceAndMessageCallbacks();
// Every callback the game's entry gives the framework, with these two for the frame, and the cursor
// settings.
void SetGameCallbacks(LPDXUTCALLBACKFRAMEMOVE pFrameMove, LPDXUTCALLBACKFRAMERENDER pFrameRender);

// The user-data folder rule: by the Windows major version, the special folder lookups in their order
// of preference, and the fallback beside the executable, made and tested here; when that folder cannot
// hold files, a private folder for this run in the system temp folder, told on standard error. The
// result (at most MAX_PATH characters) ends with a separator; it is empty only when no folder at all
// can be made.
typedef BOOL (*FolderLookup)(wchar_t* pszPath, int csidl);
void ChooseUserDataFolder(wchar_t* pszFolder, const wchar_t* pszExeFolder, DWORD dwMajorVersion, FolderLookup pLookup);
