// The platform's seams for tests, kept out of the headers the game includes: the test doubles that
// stand in for the graphics device, the sound card, the system's libraries and the player's answers.
#pragma once

#include "platform/client_area.h"
#include "platform/graphics.h"
#include "platform/types.h"

#include <functional>
#include <map>
#include <string>

// The framework hands out this device (a recording device) instead of making its own; the window, the
// context and the offscreen target are made as usual. Null goes back to the own device.
void DXUTSetTestDevice(IDirect3DDevice9* pDevice);

// Later sound devices open OpenAL's loopback device, which mixes into memory as 32-bit float stereo at
// this rate, only when asked to render; 0 goes back to the sound card.
void SelectLoopbackSoundDevice(DWORD dwRate);
// Mixes the next frames of the loopback device opened last into interleaved stereo floats.
bool RenderLoopbackMix(float* pfFrames, DWORD dwFrames);

// A system folder and the file versions of its libraries (path -> a.b.c.d as 64 bits), and whether the
// DxDiag provider is there at all.
void SetSystemLibrariesForTests(const wchar_t* pszSystemFolder, const std::map<std::wstring, ULONGLONG>& versions);
void SetDxDiagProviderForTests(bool bAvailable);

// Called after a replacing write's temporary file is complete and before it takes the old one's place.
void SetBeforeReplaceHook(void (*pHook)());

// Scripted answers for message boxes; an empty answerer gives the boxes back to the desktop.
typedef std::function<int(const std::wstring& text, const std::wstring& caption, UINT type)> MessageBoxAnswerer;
void SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

// The framework reads the window's client area from this stand-in instead of the display server, so
// that a window that does or does not take the desktop's size can be tried without one. The
// framework's clean-up goes back to the display server.
typedef SClientArea (*PFNREADCLIENTAREA)(SDL_Window* pWindow);
void DXUTSetTestClientAreaReader(PFNREADCLIENTAREA pReader);

// Where the last present put the picture in the window's drawable.
SPictureRect DXUTGetLastPictureRect();
