// Stand-ins for the platform's tests, for what only a real desktop does.
#pragma once

#include "platform/client_area.h"

// The framework reads the window's client area from this stand-in instead of the display server, so
// that a window that does or does not take the desktop's size can be tried without one. The
// framework's clean-up goes back to the display server.
typedef SClientArea (*PFNREADCLIENTAREA)(SDL_Window* pWindow);
void DXUTSetTestClientAreaReader(PFNREADCLIENTAREA pReader);

// Where the last present put the picture in the window's drawable.
SPictureRect DXUTGetLastPictureRect();
