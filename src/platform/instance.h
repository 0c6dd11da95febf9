// The single-instance check of Windows: a named mutex and a lookup of the running instance's window.
// Here the mutex is an exclusive lock on a file named after it in the runtime folder
// ($XDG_RUNTIME_DIR when absolute, otherwise the temp folder with the user id in the name), and the
// window lookup connects to the socket that the first instance opens once its window exists. The
// found window is asked over that socket to show itself and come to the front.
#pragma once

#include "platform/types.h"

#include <string>

struct SDL_Window;

HANDLE CreateMutexW(void* pSecurityAttributes, BOOL bInitialOwner, const wchar_t* pszName);
DWORD GetLastError();
HWND FindWindowW(const wchar_t* pszClassName, const wchar_t* pszWindowName);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
HWND SetFocus(HWND hWnd);
BOOL SetForegroundWindow(HWND hWnd);
HWND SetActiveWindow(HWND hWnd);

// The runtime folder path of a named object: "<folder>/<name><suffix>".
std::string GetRuntimeObjectPath(const wchar_t* pszName, const char* pszSuffix);

// The framework's side: listen for requests to the window of the given class, and act on those that
// arrived. Each request to show the window restores it; each request to raise it raises it.
bool ListenForWindowRequests(const wchar_t* pszClassName, SDL_Window* pWindow);
void PollWindowRequests();
void StopWindowRequests();
// How many requests to come to the front this instance has received.
int GetFrontRequestCount();
