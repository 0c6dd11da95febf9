#include "platform/framework.h"

#include "platform/client_area.h"
#include "platform/gl.h"
#include "platform/instance.h"
#include "platform/system.h"
#include "platform/test_support.h"
#include "platform/window_handle.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// Command line

namespace
{

bool ParseInt(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    errno = 0;
    char* pEnd = nullptr;
    long n = std::strtol(text.c_str(), &pEnd, 10);
    if (errno != 0 || *pEnd != 0 || n < -1000000 || n > 1000000)
        return false;
    value = static_cast<int>(n);
    return true;
}

void ParseFrameworkFlag(const std::string& token, SFrameworkFlags& flags)
{
    if (token.size() < 2 || (token[0] != '-' && token[0] != '/'))
        return;
    std::string body = token.substr(1);
    std::string name = body, value;
    bool bHasValue = false;
    size_t colon = body.find(':');
    if (colon != std::string::npos)
    {
        name = body.substr(0, colon);
        value = body.substr(colon + 1);
        bHasValue = true;
    }
    for (char& ch : name)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));

    int n = 0;
    if (name == "adapter")
    {
        if (ParseInt(value, n) && n >= 0)
            flags.m_nAdapter = n;
    }
    else if (name == "windowed")
        flags.m_bForceWindowed = true;
    else if (name == "fullscreen")
        flags.m_bForceFullScreen = true;
    else if (name == "forcehal")
        flags.m_bForceHAL = true;
    else if (name == "forceref")
        flags.m_bForceREF = true;
    else if (name == "forcepurehwvp")
        flags.m_bForcePureHWVP = true;
    else if (name == "forcehwvp")
        flags.m_bForceHWVP = true;
    else if (name == "forceswvp")
        flags.m_bForceSWVP = true;
    else if (name == "width")
    {
        if (ParseInt(value, n) && n > 0)
            flags.m_nWidth = n;
    }
    else if (name == "height")
    {
        if (ParseInt(value, n) && n > 0)
            flags.m_nHeight = n;
    }
    else if (name == "startx")
    {
        if (ParseInt(value, n))
            flags.m_nStartX = n;
    }
    else if (name == "starty")
    {
        if (ParseInt(value, n))
            flags.m_nStartY = n;
    }
    else if (name == "constantframetime")
    {
        float fTime = 0.0333f;
        if (bHasValue)
        {
            char* pEnd = nullptr;
            fTime = std::strtof(value.c_str(), &pEnd);
            if (value.empty() || *pEnd != 0 || !std::isfinite(fTime) || fTime <= 0.0f)
                return;
        }
        flags.m_bConstantFrameTime = true;
        flags.m_fTimePerFrame = fTime;
    }
    else if (name == "quitafterframe")
    {
        if (ParseInt(value, n) && n > 0)
            flags.m_nQuitAfterFrame = n;
    }
    else if (name == "noerrormsgboxes")
        flags.m_bNoErrorMsgBoxes = true;
}

} // namespace

void ParseFrameworkCommandLine(const std::vector<std::string>& args, SFrameworkFlags& flags)
{
    for (const std::string& token : args)
        ParseFrameworkFlag(token, flags);
}

// ---------------------------------------------------------------------------------------------
// Clock

namespace
{
double SystemSeconds()
{
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}
} // namespace

CFrameworkTimer::CFrameworkTimer(TimeSource pSource)
    : m_pSource(pSource ? pSource : SystemSeconds), m_fBase(0), m_fStopTime(0), m_fLastTime(0), m_bStopped(false)
{
    Reset();
}

double CFrameworkTimer::Now() const { return m_pSource(); }

void CFrameworkTimer::Reset()
{
    m_fBase = Now();
    m_fStopTime = m_fBase;
    m_fLastTime = 0;
}

void CFrameworkTimer::Start()
{
    if (!m_bStopped)
        return;
    // The stopped span is moved out of the clock by moving its base forward.
    double fNow = Now();
    if (fNow > m_fStopTime)
        m_fBase += fNow - m_fStopTime;
    m_bStopped = false;
}

void CFrameworkTimer::Stop()
{
    if (m_bStopped)
        return;
    m_fStopTime = Now();
    m_bStopped = true;
}

double CFrameworkTimer::GetTime() const
{
    double fTime = (m_bStopped ? m_fStopTime : Now()) - m_fBase;
    return std::max(fTime, m_fLastTime);
}

void CFrameworkTimer::GetTimeValues(double* pfTime, float* pfElapsedTime)
{
    double fTime = GetTime();
    float fElapsed = static_cast<float>(fTime - m_fLastTime);
    m_fLastTime = fTime;
    if (pfTime)
        *pfTime = fTime;
    if (pfElapsedTime)
        *pfElapsedTime = fElapsed < 0 ? 0.0f : fElapsed;
}

// ---------------------------------------------------------------------------------------------
// Framework state

namespace
{

// The game's picture, and the smallest client area of its window.
constexpr int LOGICAL_WIDTH = 800;
constexpr int LOGICAL_HEIGHT = 600;

HCURSOR ArrowCursor() { return reinterpret_cast<HCURSOR>(const_cast<wchar_t*>(IDC_ARROW)); }

struct SFramework
{
    LPDXUTCALLBACKDEVICECREATED m_pDeviceCreated = nullptr;
    LPDXUTCALLBACKDEVICERESET m_pDeviceReset = nullptr;
    LPDXUTCALLBACKDEVICELOST m_pDeviceLost = nullptr;
    LPDXUTCALLBACKDEVICEDESTROYED m_pDeviceDestroyed = nullptr;
    LPDXUTCALLBACKMSGPROC m_pMsgProc = nullptr;
    LPDXUTCALLBACKKEYBOARD m_pKeyboard = nullptr;
    LPDXUTCALLBACKFRAMERENDER m_pFrameRender = nullptr;
    LPDXUTCALLBACKFRAMEMOVE m_pFrameMove = nullptr;
    LPDXUTCALLBACKMOUSE m_pMouse = nullptr;
    LPDXUTCALLBACKDISPLAYMODECHANGED m_pDisplayModeChanged = nullptr;
    LPDXUTCALLBACKMAYPAUSEWHENINACTIVE m_pMayPauseWhenInactive = nullptr;
    LPDXUTCALLBACKWORKAREAMEASURED m_pWorkAreaMeasured = nullptr;
    bool m_bMouseMoves = false;

    bool m_bShowCursorWhenFullScreen = true;
    bool m_bClipCursorWhenFullScreen = true;
    bool m_bHandleHotkeys = true;
    bool m_bShowMsgBoxOnError = true;
    bool m_bAllowShortcutKeysFullScreen = true;
    bool m_bAllowShortcutKeysWindowed = true;
    SFrameworkFlags m_Flags;

    bool m_bSdlStarted = false;
    SDL_Window* m_pWindow = nullptr;
    HWND__ m_Window = {nullptr, -1};
    int m_nWindowWidth = LOGICAL_WIDTH; // the window's own client size, kept while it is full screen
    int m_nWindowHeight = LOGICAL_HEIGHT;
    // The client area the window really has, which the picture and the mouse follow.
    SClientArea m_Area;
    PFNREADCLIENTAREA m_pReadClientArea = nullptr;
    SPictureRect m_LastPicture;
    SDL_GLContext m_pContext = nullptr;
    GLuint m_uFramebuffer = 0;
    GLuint m_uColorBuffer = 0;
    GLuint m_uDepthBuffer = 0;
    IDirect3DDevice9* m_pDevice = nullptr;
    IDirect3DDevice9* m_pTestDevice = nullptr;
    IDirect3D9 m_D3D;
    bool m_bDeviceObjectsCreated = false;
    bool m_bDeviceObjectsReset = false;
    bool m_bWindowed = true;
    bool m_bMinimized = false;
    bool m_bActive = false;
    // The deactivation (or the idle step while inactive) paused time, and the activation resumes it.
    bool m_bInactivePause = false;

    bool m_bTrackingLeave = false;
    int m_nMouseX = 0; // the last mouse position, in window pixels
    int m_nMouseY = 0;
    Uint32 m_uButtons = 0;
    HCURSOR m_hWindowCursor = nullptr;
    bool m_bDeviceCursor = false;

    int m_nPauseTimeCount = 0;
    int m_nPauseRenderingCount = 0;
    CFrameworkTimer m_Timer;
    double m_fTime = 0;
    int m_nFrame = 0;

    bool m_bQuit = false;
    int m_nExitCode = 0;
};

SFramework& State()
{
    static SFramework s_State;
    return s_State;
}

void ReportError(int nExitCode, const char* pszText)
{
    SFramework& s = State();
    s.m_nExitCode = nExitCode;
    s.m_bQuit = true;
    std::fprintf(stderr, "%s\n", pszText);
    if (s.m_bShowMsgBoxOnError && !s.m_Flags.m_bNoErrorMsgBoxes)
        MessageBoxA(s.m_pWindow ? &s.m_Window : nullptr, pszText, "Quillmere", MB_ICONERROR | MB_OK);
}

bool StartSdl()
{
    SFramework& s = State();
    if (s.m_bSdlStarted)
        return true;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0)
        return false;
    s.m_bSdlStarted = true;
    return true;
}

LRESULT SendMsg(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    SFramework& s = State();
    bool bNoFurther = false;
    if (s.m_pMsgProc)
        return s.m_pMsgProc(&s.m_Window, uMsg, wParam, lParam, &bNoFurther);
    return 0;
}

D3DSURFACE_DESC BackBufferDesc()
{
    D3DSURFACE_DESC desc = {};
    desc.Format = D3DFMT_X8R8G8B8;
    desc.Type = D3DRTYPE_SURFACE;
    desc.Pool = D3DPOOL_DEFAULT;
    desc.Width = LOGICAL_WIDTH;
    desc.Height = LOGICAL_HEIGHT;
    return desc;
}

// Asked again after every change of the display mode and of the window's size, since SDL's own idea of
// the size can be wrong.
void MeasureClientArea()
{
    SFramework& s = State();
    s.m_Area = s.m_pReadClientArea ? s.m_pReadClientArea(s.m_pWindow) : ReadClientArea(s.m_pWindow);
}

// A window position in the game's 800x600 pixels.
void ToLogical(int x, int y, int& lx, int& ly) { WindowToPicture(State().m_Area, x, y, &lx, &ly); }

bool CreateTarget()
{
    SFramework& s = State();
    glGenFramebuffers(1, &s.m_uFramebuffer);
    glGenRenderbuffers(1, &s.m_uColorBuffer);
    glGenRenderbuffers(1, &s.m_uDepthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, s.m_uColorBuffer);
    // The back buffer has no alpha (X8R8G8B8): blending leaves it opaque, and so do copies of it.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, LOGICAL_WIDTH, LOGICAL_HEIGHT);
    glBindRenderbuffer(GL_RENDERBUFFER, s.m_uDepthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, LOGICAL_WIDTH, LOGICAL_HEIGHT);
    glBindFramebuffer(GL_FRAMEBUFFER, s.m_uFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.m_uColorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s.m_uDepthBuffer);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void Present()
{
    SFramework& s = State();
    const int w = s.m_Area.m_nDrawableWidth, h = s.m_Area.m_nDrawableHeight;
    const SPictureRect rect = LetterboxPicture(w, h);
    s.m_LastPicture = rect;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.m_uFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The target keeps row 0 at the top, as on Direct3D; the window's GL rows run bottom-up, so the
    // blit turns the picture over.
    glBlitFramebuffer(0, 0, LOGICAL_WIDTH, LOGICAL_HEIGHT, rect.m_nX, h - rect.m_nY, rect.m_nX + rect.m_nWidth,
                      h - rect.m_nY - rect.m_nHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, s.m_uFramebuffer);
    SDL_GL_SwapWindow(s.m_pWindow);
}

// The cursor on screen: in a window the one the game set; in full screen the device's cursor as well,
// when the cursor settings show it.
void ApplyCursor()
{
    SFramework& s = State();
    if (!s.m_bSdlStarted)
        return;
    bool bShow = s.m_hWindowCursor != nullptr || (!s.m_bWindowed && s.m_bDeviceCursor);
    SDL_ShowCursor(bShow ? SDL_ENABLE : SDL_DISABLE);
}

// In full screen the cursor stays inside the screen while the window is active, when the cursor
// settings clip it.
void ApplyClip()
{
    SFramework& s = State();
    if (!s.m_pWindow)
        return;
    if (!s.m_bWindowed && s.m_bClipCursorWhenFullScreen && s.m_bActive)
    {
        SDL_Rect rect = {0, 0, s.m_Area.m_nWidth, s.m_Area.m_nHeight};
        SDL_SetWindowMouseRect(s.m_pWindow, &rect);
    }
    else
        SDL_SetWindowMouseRect(s.m_pWindow, nullptr);
}

// What follows the display mode: the device's cursor and the clip in full screen, and the screen
// saver, which full screen keeps away as Windows refuses to power the monitor down under it.
void ApplyDisplayMode()
{
    SFramework& s = State();
    s.m_bDeviceCursor = !s.m_bWindowed && s.m_bShowCursorWhenFullScreen;
    ApplyCursor();
    ApplyClip();
    if (s.m_bWindowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

bool MayPauseWhenInactive()
{
    SFramework& s = State();
    return s.m_pMayPauseWhenInactive && s.m_pMayPauseWhenInactive();
}

void Activate()
{
    SFramework& s = State();
    if (s.m_bActive)
        return;
    s.m_bActive = true;
    ApplyClip();
    // Only the pause that inactivity took is given back: a pause of the Pause key or of a
    // minimised window stays.
    if (s.m_bInactivePause)
    {
        s.m_bInactivePause = false;
        DXUTPause(false, false);
    }
}

void Deactivate()
{
    SFramework& s = State();
    if (!s.m_bActive)
        return;
    s.m_bActive = false;
    ApplyClip();
    if (MayPauseWhenInactive())
    {
        DXUTPause(true, false);
        s.m_bInactivePause = true;
    }
}

// Virtual keys from SDL key codes, for the keys the game and the framework tell apart.
UINT VirtualKey(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<UINT>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + static_cast<UINT>(key - SDLK_F1);
    switch (key)
    {
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_END:
        return VK_END;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    default:
        return 0;
    }
}

LPARAM MakePointParam(int x, int y)
{
    return static_cast<LPARAM>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
}

// The framework's own answer to WM_SETCURSOR, after the game's. While rendering is paused the class
// cursor (the arrow) shows; in full screen the device's cursor replaces the window's. In a window the
// game's own choice stands: Windows would show the class cursor until the next mouse message, whose
// handling in the game takes it away again.
void HandleSetCursor()
{
    SFramework& s = State();
    if (DXUTIsRenderingPaused())
        s.m_hWindowCursor = ArrowCursor();
    else if (!s.m_bWindowed)
    {
        s.m_hWindowCursor = nullptr;
        s.m_bDeviceCursor = s.m_bShowCursorWhenFullScreen;
    }
    ApplyCursor();
}

// A mouse message at the last position the events gave, with the buttons they left down.
void SendMouse(UINT uMsg, int nWheel)
{
    SFramework& s = State();
    int lx = 0, ly = 0;
    ToLogical(s.m_nMouseX, s.m_nMouseY, lx, ly);
    // Windows asks for the cursor before every mouse message inside the window.
    SendMsg(WM_SETCURSOR, 0, 0);
    HandleSetCursor();
    SendMsg(uMsg, 0, MakePointParam(lx, ly));
    const Uint32 buttons = s.m_uButtons;
    if (s.m_pMouse && (uMsg != WM_MOUSEMOVE || s.m_bMouseMoves))
        s.m_pMouse((buttons & SDL_BUTTON_LMASK) != 0, (buttons & SDL_BUTTON_RMASK) != 0,
                   (buttons & SDL_BUTTON_MMASK) != 0, (buttons & SDL_BUTTON_X1MASK) != 0,
                   (buttons & SDL_BUTTON_X2MASK) != 0, nWheel, lx, ly);
}

UINT ButtonMessage(Uint8 button, bool bDown, bool bDouble)
{
    UINT base = 0;
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        base = WM_LBUTTONDOWN;
        break;
    case SDL_BUTTON_RIGHT:
        base = WM_RBUTTONDOWN;
        break;
    case SDL_BUTTON_MIDDLE:
        base = WM_MBUTTONDOWN;
        break;
    default:
        base = WM_XBUTTONDOWN;
        break;
    }
    return bDown ? (bDouble ? base + 2 : base) : base + 1;
}

void HandleButton(const SDL_MouseButtonEvent& event, bool bDown)
{
    SFramework& s = State();
    s.m_nMouseX = event.x;
    s.m_nMouseY = event.y;
    if (bDown)
        s.m_uButtons |= SDL_BUTTON(event.button);
    else
        s.m_uButtons &= ~SDL_BUTTON(event.button);
    SendMouse(ButtonMessage(event.button, bDown, bDown && event.clicks == 2), 0);
}

void CloseWindow()
{
    // The window goes out of sight at once and no other start finds it any more; it and the context
    // are destroyed at the clean-up, after the device callbacks have let go of their resources.
    SendMsg(WM_CLOSE, 0, 0);
    SFramework& s = State();
    if (s.m_pWindow)
        SDL_HideWindow(s.m_pWindow);
    SendMsg(WM_DESTROY, 0, 0);
    StopWindowRequests();
    PostQuitMessage(0);
}

void HandleWindowEvent(const SDL_WindowEvent& event)
{
    SFramework& s = State();
    switch (event.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        CloseWindow();
        break;
    case SDL_WINDOWEVENT_MOVED:
        SendMsg(WM_MOVE, 0, MakePointParam(event.data1, event.data2));
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The event carries SDL's idea of the size, which a full-screen request that did not take
        // leaves wrong.
        MeasureClientArea();
        SendMsg(WM_SIZE, SIZE_RESTORED, MakePointParam(s.m_Area.m_nWidth, s.m_Area.m_nHeight));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // Minimising pauses time and rendering until the window comes back.
        if (!s.m_bMinimized)
        {
            s.m_bMinimized = true;
            DXUTPause(true, true);
        }
        SendMsg(WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (s.m_bMinimized)
        {
            s.m_bMinimized = false;
            DXUTPause(false, false);
        }
        SendMsg(WM_SIZE, SIZE_RESTORED, MakePointParam(LOGICAL_WIDTH, LOGICAL_HEIGHT));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Activate();
        SendMsg(WM_SETFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Deactivate();
        SendMsg(WM_KILLFOCUS, 0, 0);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        if (s.m_bTrackingLeave)
        {
            s.m_bTrackingLeave = false;
            SendMsg(WM_MOUSELEAVE, 0, 0);
        }
        break;
    default:
        break;
    }
}

void HandleKey(const SDL_KeyboardEvent& event, bool bDown)
{
    SFramework& s = State();
    UINT vk = VirtualKey(event.keysym.sym);
    if (vk == 0)
        return;
    const bool bAlt = (event.keysym.mod & KMOD_ALT) != 0;
    SendMsg(bDown ? (bAlt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (bAlt ? WM_SYSKEYUP : WM_KEYUP), vk, 0);
    // Every key reaches the game first, hotkeys included.
    if (s.m_pKeyboard)
        s.m_pKeyboard(vk, bDown, bAlt);
    if (bDown && s.m_bHandleHotkeys)
    {
        // The framework's only hotkeys: Pause stops and restarts time, Alt+Enter switches full screen.
        if (vk == VK_PAUSE)
            DXUTPause(!DXUTIsTimePaused(), false);
        else if (vk == VK_RETURN && bAlt)
        {
            DXUTPause(true, true);
            DXUTToggleFullScreen();
            DXUTPause(false, false);
        }
    }
    // Keys that type a control character also send it, as the message translation does.
    if (bDown && !bAlt && (vk == VK_BACK || vk == VK_RETURN || vk == VK_ESCAPE))
        SendMsg(WM_CHAR, vk, 0);
}

void HandleText(const char* pszText)
{
    // Characters beyond 16 bits have no place in the game's texts.
    for (wchar_t ch : Utf8ToWide(pszText))
        if (static_cast<uint32_t>(ch) <= 0xFFFF)
            SendMsg(WM_CHAR, static_cast<WPARAM>(ch), 0);
}

void PumpMessages()
{
    SFramework& s = State();
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        switch (event.type)
        {
        case SDL_QUIT:
            CloseWindow();
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
            HandleKey(event.key, true);
            break;
        case SDL_KEYUP:
            HandleKey(event.key, false);
            break;
        case SDL_TEXTINPUT:
            HandleText(event.text.text);
            break;
        case SDL_MOUSEMOTION:
            s.m_nMouseX = event.motion.x;
            s.m_nMouseY = event.motion.y;
            s.m_uButtons = event.motion.state;
            SendMouse(WM_MOUSEMOVE, 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
            HandleButton(event.button, true);
            break;
        case SDL_MOUSEBUTTONUP:
            HandleButton(event.button, false);
            break;
        case SDL_MOUSEWHEEL:
            SendMouse(WM_MOUSEWHEEL, event.wheel.y * 120);
            break;
        default:
            break;
        }
    }
}

// One frame: move, render unless rendering is paused, present.
void Render3DEnvironment()
{
    SFramework& s = State();
    float fElapsed = 0;
    if (s.m_Flags.m_bConstantFrameTime)
    {
        // A fixed step makes runs reproducible; the clock still stands while time is paused.
        if (!DXUTIsTimePaused())
        {
            fElapsed = s.m_Flags.m_fTimePerFrame;
            s.m_fTime += fElapsed;
        }
    }
    else
        s.m_Timer.GetTimeValues(&s.m_fTime, &fElapsed);

    if (s.m_pFrameMove)
        s.m_pFrameMove(s.m_pDevice, s.m_fTime, fElapsed);
    if (!DXUTIsRenderingPaused())
    {
        if (s.m_pFrameRender)
            s.m_pFrameRender(s.m_pDevice, s.m_fTime, fElapsed);
        Present();
    }
    ++s.m_nFrame;
    if (s.m_Flags.m_nQuitAfterFrame > 0 && s.m_nFrame >= s.m_Flags.m_nQuitAfterFrame)
        PostQuitMessage(0);
}

// Each pass of the loop without messages. A window in the background still runs its frames, slowly,
// and once loading has ended its time stands.
void IdleStep()
{
    SFramework& s = State();
    if (DXUTIsRenderingPaused())
        Sleep(500);
    if (!s.m_bActive)
    {
        if (MayPauseWhenInactive() && !DXUTIsTimePaused())
        {
            DXUTPause(true, false);
            s.m_bInactivePause = true;
        }
        Sleep(100);
    }
    Render3DEnvironment();
}

// Before the message loop: false when the card cannot hold 1024x1024 textures and the player does not
// want to go on.
bool CheckTextureSize()
{
    SFramework& s = State();
    D3DCAPS9 caps;
    if (FAILED(s.m_pDevice->GetDeviceCaps(&caps)) || (caps.MaxTextureWidth >= 1024 && caps.MaxTextureHeight >= 1024))
        return true;
    return MessageBoxW(DXUTGetHWND(),
                       L"- Your graphics card doesn't support large textures (1024x1024) or it doesn't have enough "
                       L"video memory\n\n The application may not work properly if run.  Do you wish to continue?",
                       L"Minimum Requirements", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

HRESULT ChangeDisplayMode(bool bWindowed);

// The reset event, after creation and after every change of the display mode.
HRESULT ResetDeviceObjects()
{
    SFramework& s = State();
    D3DSURFACE_DESC desc = BackBufferDesc();
    if (s.m_pDeviceReset)
    {
        HRESULT hr = s.m_pDeviceReset(s.m_pDevice, &desc);
        if (FAILED(hr))
        {
            ReportError(DXUTERR_RESETTINGDEVICEOBJECTS, "The game could not reset its device objects.");
            return hr;
        }
    }
    s.m_bDeviceObjectsReset = true;
    return S_OK;
}

// The work area of the window's monitor, measured after every windowed device change.
void MeasureDesktop()
{
    SFramework& s = State();
    int nDisplay = s.m_pWindow ? SDL_GetWindowDisplayIndex(s.m_pWindow) : 0;
    SDL_Rect rect;
    if (SDL_GetDisplayUsableBounds(nDisplay < 0 ? 0 : nDisplay, &rect) == 0 && s.m_pWorkAreaMeasured)
        s.m_pWorkAreaMeasured(rect.w, rect.h);
}

// Full screen is the desktop's full-screen mode, and counts only when the window really took the
// desktop's size: without a window manager to carry the request out the window keeps its own size,
// though SDL takes it for the desktop's, and then the window goes back to being a window.
bool EnterFullScreen()
{
    SFramework& s = State();
    if (SDL_SetWindowFullscreen(s.m_pWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        return false;
    MeasureClientArea();
    const int nDisplay = SDL_GetWindowDisplayIndex(s.m_pWindow);
    SDL_DisplayMode desktop = {};
    if (SDL_GetDesktopDisplayMode(nDisplay < 0 ? 0 : nDisplay, &desktop) == 0 &&
        IsFullScreenTaken(s.m_Area, desktop.w, desktop.h))
        return true;
    std::fprintf(stderr, "The window did not take the desktop's size; it stays a window.\n");
    SDL_SetWindowFullscreen(s.m_pWindow, 0);
    return false;
}

// In a window the window has its own size again, also after full screen that did not take; the
// picture and the mouse then follow the size it really has.
void SettleClientArea()
{
    SFramework& s = State();
    if (s.m_bWindowed)
        SDL_SetWindowSize(s.m_pWindow, s.m_nWindowWidth, s.m_nWindowHeight);
    MeasureClientArea();
}

} // namespace

// Under the leak checker: the graphics driver's libraries stay loaded to the end, so that what their
// globals hold stays reachable and what they do lose is reported under their names, not as unknown code.
void PinLoadedLibraries()
{
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](struct dl_phdr_info* pInfo, size_t, void*)
        {
            if (pInfo->dlpi_name && pInfo->dlpi_name[0])
                dlopen(pInfo->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

// ---------------------------------------------------------------------------------------------
// Set-up

void DXUTSetCallbackDeviceCreated(LPDXUTCALLBACKDEVICECREATED pCallback) { State().m_pDeviceCreated = pCallback; }
void DXUTSetCallbackDeviceReset(LPDXUTCALLBACKDEVICERESET pCallback) { State().m_pDeviceReset = pCallback; }
void DXUTSetCallbackDeviceLost(LPDXUTCALLBACKDEVICELOST pCallback) { State().m_pDeviceLost = pCallback; }
void DXUTSetCallbackDeviceDestroyed(LPDXUTCALLBACKDEVICEDESTROYED pCallback) { State().m_pDeviceDestroyed = pCallback; }
void DXUTSetCallbackMsgProc(LPDXUTCALLBACKMSGPROC pCallback) { State().m_pMsgProc = pCallback; }
void DXUTSetCallbackKeyboard(LPDXUTCALLBACKKEYBOARD pCallback) { State().m_pKeyboard = pCallback; }
void DXUTSetCallbackFrameRender(LPDXUTCALLBACKFRAMERENDER pCallback) { State().m_pFrameRender = pCallback; }
void DXUTSetCallbackFrameMove(LPDXUTCALLBACKFRAMEMOVE pCallback) { State().m_pFrameMove = pCallback; }
void DXUTSetCallbackMouse(LPDXUTCALLBACKMOUSE pCallback, bool bIncludeMouseMove)
{
    State().m_pMouse = pCallback;
    State().m_bMouseMoves = bIncludeMouseMove;
}
void DXUTSetCallbackDisplayModeChanged(LPDXUTCALLBACKDISPLAYMODECHANGED pCallback)
{
    State().m_pDisplayModeChanged = pCallback;
}
void DXUTSetCallbackMayPauseWhenInactive(LPDXUTCALLBACKMAYPAUSEWHENINACTIVE pCallback)
{
    State().m_pMayPauseWhenInactive = pCallback;
}
void DXUTSetCallbackWorkAreaMeasured(LPDXUTCALLBACKWORKAREAMEASURED pCallback)
{
    State().m_pWorkAreaMeasured = pCallback;
}

void DXUTSetCursorSettings(bool bShowCursorWhenFullScreen, bool bClipCursorWhenFullScreen)
{
    State().m_bShowCursorWhenFullScreen = bShowCursorWhenFullScreen;
    State().m_bClipCursorWhenFullScreen = bClipCursorWhenFullScreen;
}

HRESULT DXUTInit(bool bParseCommandLine, bool bHandleDefaultHotkeys, bool bShowMsgBoxOnError)
{
    SFramework& s = State();
    // A run begins here: the exit code of an earlier run in this process is spent.
    s.m_nExitCode = 0;
    s.m_bHandleHotkeys = bHandleDefaultHotkeys;
    s.m_bShowMsgBoxOnError = bShowMsgBoxOnError;
    if (bParseCommandLine)
    {
        const std::vector<std::string>& args = GetCommandLineArgs();
        if (args.size() > 1)
            ParseFrameworkCommandLine(std::vector<std::string>(args.begin() + 1, args.end()), s.m_Flags);
    }
    return S_OK;
}

void DXUTSetShortcutKeySettings(bool bAllowWhenFullscreen, bool bAllowWhenWindowed)
{
    State().m_bAllowShortcutKeysFullScreen = bAllowWhenFullscreen;
    State().m_bAllowShortcutKeysWindowed = bAllowWhenWindowed;
}

void DXUTSetTestDevice(IDirect3DDevice9* pDevice) { State().m_pTestDevice = pDevice; }
void DXUTSetTestClientAreaReader(PFNREADCLIENTAREA pReader) { State().m_pReadClientArea = pReader; }
SPictureRect DXUTGetLastPictureRect() { return State().m_LastPicture; }

HRESULT DXUTCreateWindow(const wchar_t* strWindowTitle, HINSTANCE, HICON, HMENU, int x, int y)
{
    SFramework& s = State();
    if (s.m_pWindow)
        return S_OK;
    if (!StartSdl())
    {
        ReportError(DXUTERR_NODIRECT3D, SDL_GetError());
        return E_FAIL;
    }
    if (s.m_Flags.m_nStartX >= 0)
        x = s.m_Flags.m_nStartX;
    if (s.m_Flags.m_nStartY >= 0)
        y = s.m_Flags.m_nStartY;
    // A fixed client area of 800x600, or the command line's size, never smaller than the picture.
    s.m_nWindowWidth = std::max(s.m_Flags.m_nWidth, LOGICAL_WIDTH);
    s.m_nWindowHeight = std::max(s.m_Flags.m_nHeight, LOGICAL_HEIGHT);

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Without SDL_WINDOW_RESIZABLE the window has no sizing border and no maximise box.
    s.m_pWindow = SDL_CreateWindow(WideToUtf8(strWindowTitle ? strWindowTitle : L"").c_str(),
                                   x == CW_USEDEFAULT ? SDL_WINDOWPOS_CENTERED : x,
                                   y == CW_USEDEFAULT ? SDL_WINDOWPOS_CENTERED : y, s.m_nWindowWidth, s.m_nWindowHeight,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!s.m_pWindow)
    {
        ReportError(DXUTERR_NODIRECT3D, SDL_GetError());
        return E_FAIL;
    }
    SDL_SetWindowMinimumSize(s.m_pWindow, LOGICAL_WIDTH, LOGICAL_HEIGHT);
    s.m_Window.m_pWindow = s.m_pWindow;
    MeasureClientArea();
    // The window counts as active until it loses the focus, so a driver that never sends focus events
    // never pauses the game.
    s.m_bActive = true;
    SendMsg(WM_CREATE, 0, 0);
    // From now on another instance can find this window.
    ListenForWindowRequests(L"QuillmereWindowClass", s.m_pWindow);
    return S_OK;
}

HRESULT DXUTCreateDevice(UINT AdapterOrdinal, bool bWindowed, int, int,
                         LPDXUTCALLBACKISDEVICEACCEPTABLE pCallbackIsDeviceAcceptable,
                         LPDXUTCALLBACKMODIFYDEVICESETTINGS pCallbackModifyDeviceSettings)
{
    SFramework& s = State();
    if (s.m_pDevice)
        return S_OK;
    if (!s.m_pWindow && FAILED(DXUTCreateWindow(L"")))
        return E_FAIL;

    if (s.m_Flags.m_bForceFullScreen)
        bWindowed = false;
    if (s.m_Flags.m_bForceWindowed)
        bWindowed = true;

    s.m_pContext = SDL_GL_CreateContext(s.m_pWindow);
    if (!s.m_pContext)
    {
        ReportError(DXUTERR_NODIRECT3D, SDL_GetError());
        return E_FAIL;
    }
    SDL_GL_MakeCurrent(s.m_pWindow, s.m_pContext);
    SDL_GL_SetSwapInterval(1);
    PinLoadedLibraries();
    if (!CreateTarget())
    {
        ReportError(DXUTERR_NOCOMPATIBLEDEVICES, "The graphics driver cannot draw into an offscreen target.");
        return E_FAIL;
    }
    s.m_pDevice = s.m_pTestDevice ? s.m_pTestDevice : new IDirect3DDevice9();
    s.m_pDevice->SetRenderTarget(s.m_uFramebuffer, LOGICAL_WIDTH, LOGICAL_HEIGHT);

    D3DCAPS9 caps;
    s.m_pDevice->GetDeviceCaps(&caps);
    DXUTDeviceSettings settings = {};
    settings.AdapterOrdinal = s.m_Flags.m_nAdapter >= 0 ? static_cast<UINT>(s.m_Flags.m_nAdapter) : AdapterOrdinal;
    settings.DeviceType = s.m_Flags.m_bForceREF ? D3DDEVTYPE_REF : D3DDEVTYPE_HAL;
    settings.AdapterFormat = D3DFMT_X8R8G8B8;
    settings.BehaviorFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING;
    // The back buffer is the 800x600 target in both modes, whatever size was suggested: the window
    // shows it scaled.
    settings.pp.BackBufferWidth = LOGICAL_WIDTH;
    settings.pp.BackBufferHeight = LOGICAL_HEIGHT;
    settings.pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    settings.pp.Windowed = bWindowed ? TRUE : FALSE;
    settings.pp.EnableAutoDepthStencil = TRUE;
    settings.pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    // On OpenGL there is one way to draw: the answers are heard, and the device stays as it is.
    if (pCallbackIsDeviceAcceptable &&
        !pCallbackIsDeviceAcceptable(&caps, settings.AdapterFormat, settings.pp.BackBufferFormat, bWindowed))
    {
        ReportError(DXUTERR_NOCOMPATIBLEDEVICES, "No graphics device fit for the game was found.");
        return E_FAIL;
    }
    if (pCallbackModifyDeviceSettings)
        pCallbackModifyDeviceSettings(&settings, &caps);

    s.m_bWindowed = true;
    if (!bWindowed)
    {
        // A window manager gives full screen only to a window on screen.
        SDL_ShowWindow(s.m_pWindow);
        s.m_bWindowed = !EnterFullScreen();
    }
    SettleClientArea();
    ApplyDisplayMode();
    if (s.m_bWindowed)
        MeasureDesktop();

    D3DSURFACE_DESC desc = BackBufferDesc();
    if (s.m_pDeviceCreated)
    {
        HRESULT hr = s.m_pDeviceCreated(s.m_pDevice, &desc);
        if (FAILED(hr))
        {
            ReportError(DXUTERR_CREATINGDEVICEOBJECTS, "The game could not create its device objects.");
            return hr;
        }
    }
    s.m_bDeviceObjectsCreated = true;
    HRESULT hr = ResetDeviceObjects();
    if (FAILED(hr))
        return hr;

    SDL_ShowWindow(s.m_pWindow);
    s.m_Timer.Reset();
    return S_OK;
}

HRESULT DXUTMainLoop(HACCEL)
{
    SFramework& s = State();
    if (!s.m_pDevice || s.m_bQuit)
        return E_FAIL;
    if (!CheckTextureSize())
    {
        s.m_nExitCode = DXUTERR_NOCOMPATIBLEDEVICES;
        s.m_bQuit = true;
        return E_FAIL;
    }
    while (!s.m_bQuit)
    {
        PumpMessages();
        PollWindowRequests();
        if (s.m_bQuit)
            break;
        IdleStep();
    }
    return S_OK;
}

int DXUTGetExitCode() { return State().m_nExitCode; }

void PostQuitMessage(int) { State().m_bQuit = true; }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* pEventTrack)
{
    if (!pEventTrack)
        return FALSE;
    if (pEventTrack->dwFlags & TME_LEAVE)
        State().m_bTrackingLeave = true;
    return TRUE;
}

HCURSOR LoadCursorW(HINSTANCE, const wchar_t* pszCursorName)
{
    return pszCursorName == IDC_ARROW ? ArrowCursor() : nullptr;
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    SFramework& s = State();
    HCURSOR hPrevious = s.m_hWindowCursor;
    s.m_hWindowCursor = hCursor;
    ApplyCursor();
    return hPrevious;
}

void DXUTShutdown(int nExitCode)
{
    SFramework& s = State();
    if (nExitCode != 0)
        s.m_nExitCode = nExitCode;
    s.m_bQuit = true;
    if (s.m_bDeviceObjectsReset && s.m_pDeviceLost)
        s.m_pDeviceLost();
    s.m_bDeviceObjectsReset = false;
    if (s.m_bDeviceObjectsCreated && s.m_pDeviceDestroyed)
        s.m_pDeviceDestroyed();
    s.m_bDeviceObjectsCreated = false;
    if (s.m_pDevice != s.m_pTestDevice)
        delete s.m_pDevice;
    s.m_pDevice = nullptr;
    if (s.m_pContext)
    {
        glDeleteFramebuffers(1, &s.m_uFramebuffer);
        glDeleteRenderbuffers(1, &s.m_uColorBuffer);
        glDeleteRenderbuffers(1, &s.m_uDepthBuffer);
        SDL_GL_DeleteContext(s.m_pContext);
    }
    StopWindowRequests();
    if (s.m_pWindow)
        SDL_DestroyWindow(s.m_pWindow);
    if (s.m_bSdlStarted)
        SDL_Quit();
    // Another run in this process starts from scratch; only the exit code stays to be read.
    const int nKeptExitCode = s.m_nExitCode;
    s = SFramework();
    s.m_nExitCode = nKeptExitCode;
}

// ---------------------------------------------------------------------------------------------
// Queries and pausing

HWND DXUTGetHWND() { return State().m_pWindow ? &State().m_Window : nullptr; }
IDirect3DDevice9* DXUTGetD3DDevice() { return State().m_pDevice; }
IDirect3D9* DXUTGetD3DObject() { return &State().m_D3D; }
bool DXUTIsWindowed() { return State().m_bWindowed; }
bool DXUTIsActive() { return State().m_bActive; }
bool DXUTIsTimePaused() { return State().m_nPauseTimeCount > 0; }
bool DXUTIsRenderingPaused() { return State().m_nPauseRenderingCount > 0; }
double DXUTGetTime() { return State().m_fTime; }
const SFrameworkFlags& DXUTGetFlags() { return State().m_Flags; }

void DXUTPause(bool bPauseTime, bool bPauseRendering)
{
    SFramework& s = State();
    s.m_nPauseTimeCount = std::max(0, s.m_nPauseTimeCount + (bPauseTime ? 1 : -1));
    s.m_nPauseRenderingCount = std::max(0, s.m_nPauseRenderingCount + (bPauseRendering ? 1 : -1));
    if (s.m_nPauseTimeCount > 0)
        s.m_Timer.Stop();
    else
        s.m_Timer.Start();
}

void DXUTGetPauseCounts(int* pnTimeCount, int* pnRenderingCount)
{
    if (pnTimeCount)
        *pnTimeCount = State().m_nPauseTimeCount;
    if (pnRenderingCount)
        *pnRenderingCount = State().m_nPauseRenderingCount;
}

HRESULT DXUTToggleFullScreen()
{
    SFramework& s = State();
    if (!s.m_pWindow || !s.m_pDevice)
        return E_FAIL;
    // Time and rendering stand while the device changes.
    DXUTPause(true, true);
    HRESULT hr = ChangeDisplayMode(!s.m_bWindowed);
    DXUTPause(false, false);
    if (s.m_pDisplayModeChanged)
        s.m_pDisplayModeChanged(s.m_bWindowed);
    return hr;
}

namespace
{

HRESULT ChangeDisplayMode(bool bWindowed)
{
    SFramework& s = State();
    if (s.m_bDeviceObjectsReset && s.m_pDeviceLost)
        s.m_pDeviceLost();
    s.m_bDeviceObjectsReset = false;
    if (bWindowed)
    {
        if (SDL_SetWindowFullscreen(s.m_pWindow, 0) == 0)
            s.m_bWindowed = true;
    }
    else if (EnterFullScreen())
        s.m_bWindowed = false;
    SettleClientArea();
    ApplyDisplayMode();
    if (s.m_bWindowed)
        MeasureDesktop();
    return ResetDeviceObjects();
}

} // namespace
