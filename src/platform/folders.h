// The special folders of the shell as this platform has them. Every per-user folder the game asks for
// is the XDG data home ($XDG_DATA_HOME when it is an absolute path, otherwise ~/.local/share); a
// lookup "with creation allowed" makes it, with any missing parents, private to the player. Beyond
// Windows: a test that a folder can hold files, and a private folder for one run when none can.
#pragma once

#include "platform/types.h"

#include <string>

constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;
constexpr int CSIDL_COMMON_DOCUMENTS = 0x002E;

// Writes the folder (no trailing separator, at most MAX_PATH characters) and answers TRUE, or FALSE
// when the folder cannot be had.
BOOL SHGetSpecialFolderPathW(HWND hWnd, wchar_t* pszPath, int csidl, BOOL fCreate);

// The XDG data home from the two variables (either may be null), or an empty string when neither
// gives an absolute folder.
std::string ChooseXdgDataHome(const char* pszXdgDataHome, const char* pszHome);

// Creates the folder and its missing parents with mode 0700; true when it exists afterwards.
bool CreateFolderTree(const std::string& folder);

// Makes the folder (a Windows-style path, as CreateDirectoryW takes it) when it is missing and checks
// that a file can be created in it, with a probe file that is removed again: true when it can hold the
// player's files.
bool PrepareWritableFolder(const wchar_t* pszFolder);

// Makes a new folder private to the player (mode 0700) in the system temp folder, $TMPDIR when it is
// an absolute path, otherwise /tmp, and writes it with its trailing separator; false when none can be
// made within cchFolder characters.
bool CreateRunFolder(wchar_t* pszFolder, size_t cchFolder);
