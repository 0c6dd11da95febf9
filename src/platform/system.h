// The Win32 and C runtime calls the game makes outside the window and the device: bounded wide
// formatting with the Windows meaning of %s, text conversion, files addressed by Windows-style paths,
// message boxes, the tick count, the Windows version, the executable's name and the runtime's random
// generator. Differences from Windows: paths reach the disk with slashes and are matched
// case-insensitively where their exact spelling is missing; message boxes show only under a real
// display and otherwise write their text to standard error and answer No.
#pragma once

#include "platform/types.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

// Bounded formatting. The result is always terminated; a result that does not fit is cut and the
// call answers STRSAFE_E_INSUFFICIENT_BUFFER. %s and %c take wide arguments and %S, %hs, %C and %hc
// narrow ones, as on Windows.
HRESULT StringCchPrintfW(wchar_t* pszDest, size_t cchDest, const wchar_t* pszFormat, ...);
HRESULT StringCchVPrintfW(wchar_t* pszDest, size_t cchDest, const wchar_t* pszFormat, va_list args);
HRESULT StringCchCopyW(wchar_t* pszDest, size_t cchDest, const wchar_t* pszSrc);

// Wide text is UTF-32 in memory here; files and the system speak UTF-8.
std::string WideToUtf8(const wchar_t* pszText);
std::string WideToUtf8(const std::wstring& text);
std::wstring Utf8ToWide(const char* pszText);
std::wstring Utf8ToWide(const std::string& text);

// Windows-style paths ("C:\Game\Resources\media.qlp", "fsdata\logo_a.png") as the disk knows them:
// every backslash becomes a slash, and a component missing under its exact spelling is matched
// case-insensitively, as Windows finds files whatever their case.
std::string ResolveDiskPath(const std::string& path);
FILE* _wfopen(const wchar_t* pszPath, const wchar_t* pszMode);
FILE* FileOpen(const char* pszPath, const char* pszMode);
BOOL DeleteFileW(const wchar_t* pszPath);
// Replaces a file's contents so that it is never seen half written: the data go to a temporary file
// in the same folder, reach the disk, and then take the old file's place. FALSE when any step fails,
// in which case the old file is untouched.
BOOL WriteFileReplacingW(const wchar_t* pszPath, const void* pData, size_t nSize);
// Folders are made private to the player (mode 0700).
BOOL CreateDirectoryW(const wchar_t* pszPath, void* pSecurityAttributes);

// Message boxes. A test may script the answers; with no answerer and no real display the text goes to
// standard error and the answer is IDNO (IDOK for a box without a choice).
int MessageBoxW(HWND hWnd, const wchar_t* pszText, const wchar_t* pszCaption, UINT uType);
int MessageBoxA(HWND hWnd, const char* pszText, const char* pszCaption, UINT uType);

// Milliseconds since an arbitrary start, wrapping at 2^32 like the Windows tick count.
DWORD GetTickCount();
void Sleep(DWORD dwMilliseconds);

struct OSVERSIONINFOW
{
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    wchar_t szCSDVersion[128];
};
// This platform answers as a Windows of the 6.x line, so the folder rules land on the modern branch.
BOOL GetVersionExW(OSVERSIONINFOW* pInfo);

// The executable's full path; the instance handle is ignored.
DWORD GetModuleFileNameW(HINSTANCE hModule, wchar_t* pszFileName, DWORD nSize);

// The process's arguments, kept by the program's entry for the framework's command-line parser.
void SetCommandLineArgs(int argc, char** argv);
const std::vector<std::string>& GetCommandLineArgs();

// The game's entry point, defined by the shell. RunWinMain keeps the arguments, calls the entry with
// the command line and then runs the framework's clean-up, as the process start-up of Windows would.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, char* pszCmdLine, int nCmdShow);
typedef int(WINAPI* WinMainFunction)(HINSTANCE, HINSTANCE, char*, int);
int RunWinMain(int argc, char** argv, WinMainFunction pWinMain);

// The runtime's generator as the game knows it. The C library's rand has another range and sequence,
// so game code calls these and never the library's.
namespace crt
{
void srand(unsigned int seed);
int rand();
} // namespace crt
