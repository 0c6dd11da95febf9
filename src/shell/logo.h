// The main menu's logo, and the two file operations of start-up and exit: a test that a file exists
// and the opening of a file with the desktop's default program when it exists.
#pragma once

#include "platform/types.h"

class CLogo
{
public:
    void Release();
    // Paths are 8-bit and relative to the working directory.
    static bool FileExists(const char* pszPath);
    static void OpenIfExists(const char* pszPath);
};

extern CLogo g_Logo;
