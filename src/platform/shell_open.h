// The shell's "open" verb (ShellExecuteExA) on the desktop's opener, xdg-open. The opener is found on
// the PATH and started directly, never through a shell, in a session of its own; it is never waited
// for, and when it is missing nothing happens. What it gets is one argument, chosen so that no file
// contents can pick a command: a web address (http or https, visible characters only) as it is, or
// the absolute path of an existing regular file. Anything else is refused.
#pragma once

#include "platform/types.h"

constexpr DWORD SEE_MASK_FLAG_DDEWAIT = 0x00000100;
constexpr DWORD SEE_MASK_FLAG_NO_UI = 0x00000400;

struct SHELLEXECUTEINFOA
{
    DWORD cbSize;
    DWORD fMask;
    HWND hwnd;
    const char* lpVerb;
    const char* lpFile;
    const char* lpParameters;
    const char* lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
};

// TRUE when the opener was started. Only the "open" verb (or none) is known; parameters and a folder
// are not supported and make the call fail.
BOOL ShellExecuteExA(SHELLEXECUTEINFOA* pExecInfo);

// An address the opener may be given as it is: "http://" or "https://" (in any case) and a host,
// with characters from '!' to '~' only.
bool IsWebAddress(const char* pszAddress);
