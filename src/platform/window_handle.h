// What a window handle stands for inside the platform layer: the framework's own window, or the
// window of another running instance, reached through its request socket.
#pragma once

#include "platform/types.h"

struct SDL_Window;

struct HWND__
{
    SDL_Window* m_pWindow;
    int m_iSocket;
};
