// SDL events pushed as a desktop would send them to the framework's window, for the framework's own
// loop to hand to the game.
#pragma once

#include "platform/framework.h"
#include "platform/window_handle.h"

#include <SDL.h>

namespace framework_test
{

inline SDL_Window* Window() { return DXUTGetHWND() ? DXUTGetHWND()->m_pWindow : nullptr; }

inline void PushWindowEvent(Uint8 eventId)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.event = eventId;
    event.window.windowID = SDL_GetWindowID(Window());
    SDL_PushEvent(&event);
}

inline void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE)
{
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

// A move to a point with the buttons of the mask held (SDL_BUTTON_LMASK and the like).
inline void PushMouseMotion(int x, int y, Uint32 uButtons = 0)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(Window());
    event.motion.state = uButtons;
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
}

inline void PushMouseButton(Uint8 button, bool bDown, int x, int y)
{
    SDL_Event event = {};
    event.type = bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(Window());
    event.button.button = button;
    event.button.state = bDown ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

inline void PushText(const char* pszUtf8)
{
    SDL_Event event = {};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(Window());
    SDL_strlcpy(event.text.text, pszUtf8, sizeof(event.text.text));
    SDL_PushEvent(&event);
}

} // namespace framework_test
