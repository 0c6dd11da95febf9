// The window's client area as the display server has it, and where the game's 800x600 picture and the
// mouse lie in it. SDL's own idea of the size is not always the window's: without a window manager a
// request for full screen gives SDL the desktop's size while the window keeps its own.
#pragma once

struct SDL_Window;

struct SClientArea
{
    int m_nWidth = 0; // in window pixels, the mouse's
    int m_nHeight = 0;
    int m_nDrawableWidth = 0; // in drawable pixels, GL's
    int m_nDrawableHeight = 0;
};

struct SPictureRect
{
    int m_nX = 0;
    int m_nY = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// Asks the X server where SDL runs on X11; elsewhere SDL's own sizes are all there is.
SClientArea ReadClientArea(SDL_Window* pWindow);

// Full screen took only when the window really covers the desktop.
bool IsFullScreenTaken(const SClientArea& area, int nDesktopWidth, int nDesktopHeight);

// The part of a drawable of this size that shows the 800x600 picture, its proportions kept.
SPictureRect LetterboxPicture(int nWidth, int nHeight);

// A position in window pixels, in the picture's own pixels; outside the picture it lies outside 800x600.
void WindowToPicture(const SClientArea& area, int x, int y, int* plx, int* ply);
