#include "platform/client_area.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <cmath>

namespace
{

// The picture's own size.
constexpr int PICTURE_WIDTH = 800;
constexpr int PICTURE_HEIGHT = 600;

#if defined(SDL_VIDEO_DRIVER_X11)
// The window's size from the X server, in pixels that are both the mouse's and GL's. Xlib is reached
// through the copy SDL itself has loaded, so the game needs no link of its own to it.
bool ReadX11Size(SDL_Window* pWindow, int* pnWidth, int* pnHeight)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    void* pXlib = SDL_LoadObject("libX11.so.6");
    if (!pXlib)
        return false;
    typedef Status (*PFNXGETGEOMETRY)(Display*, Drawable, ::Window*, int*, int*, unsigned int*, unsigned int*,
                                      unsigned int*, unsigned int*);
    auto pGetGeometry = reinterpret_cast<PFNXGETGEOMETRY>(SDL_LoadFunction(pXlib, "XGetGeometry"));
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int uWidth = 0, uHeight = 0, uBorder = 0, uDepth = 0;
    const bool bRead = pGetGeometry && pGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &uWidth,
                                                    &uHeight, &uBorder, &uDepth) != 0;
    SDL_UnloadObject(pXlib);
    if (!bRead || uWidth == 0 || uHeight == 0)
        return false;
    *pnWidth = static_cast<int>(uWidth);
    *pnHeight = static_cast<int>(uHeight);
    return true;
}
#endif

} // namespace

SClientArea ReadClientArea(SDL_Window* pWindow)
{
    SClientArea area;
    if (!pWindow)
        return area;
#if defined(SDL_VIDEO_DRIVER_X11)
    int nWidth = 0, nHeight = 0;
    if (ReadX11Size(pWindow, &nWidth, &nHeight))
    {
        area.m_nWidth = area.m_nDrawableWidth = nWidth;
        area.m_nHeight = area.m_nDrawableHeight = nHeight;
        return area;
    }
#endif
    SDL_GetWindowSize(pWindow, &area.m_nWidth, &area.m_nHeight);
    SDL_GL_GetDrawableSize(pWindow, &area.m_nDrawableWidth, &area.m_nDrawableHeight);
    return area;
}

bool IsFullScreenTaken(const SClientArea& area, int nDesktopWidth, int nDesktopHeight)
{
    return nDesktopWidth > 0 && nDesktopHeight > 0 && area.m_nWidth >= nDesktopWidth &&
           area.m_nHeight >= nDesktopHeight;
}

SPictureRect LetterboxPicture(int nWidth, int nHeight)
{
    SPictureRect rect;
    rect.m_nWidth = nWidth;
    rect.m_nHeight = nHeight;
    if (nWidth <= 0 || nHeight <= 0)
        return SPictureRect();
    // Wider than the picture: bars left and right; otherwise above and below.
    if (static_cast<long long>(nWidth) * PICTURE_HEIGHT > static_cast<long long>(nHeight) * PICTURE_WIDTH)
    {
        rect.m_nWidth = static_cast<int>(static_cast<long long>(nHeight) * PICTURE_WIDTH / PICTURE_HEIGHT);
        rect.m_nX = (nWidth - rect.m_nWidth) / 2;
    }
    else
    {
        rect.m_nHeight = static_cast<int>(static_cast<long long>(nWidth) * PICTURE_HEIGHT / PICTURE_WIDTH);
        rect.m_nY = (nHeight - rect.m_nHeight) / 2;
    }
    return rect;
}

void WindowToPicture(const SClientArea& area, int x, int y, int* plx, int* ply)
{
    const SPictureRect rect = LetterboxPicture(area.m_nWidth, area.m_nHeight);
    if (rect.m_nWidth <= 0 || rect.m_nHeight <= 0)
    {
        *plx = x;
        *ply = y;
        return;
    }
    // Floor, so that a position left of or above the picture never rounds onto its edge.
    *plx = static_cast<int>(std::floor((x - rect.m_nX) * static_cast<double>(PICTURE_WIDTH) / rect.m_nWidth));
    *ply = static_cast<int>(std::floor((y - rect.m_nY) * static_cast<double>(PICTURE_HEIGHT) / rect.m_nHeight));
}
