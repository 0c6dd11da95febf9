// The game's window and device rules on the framework: the window's size, the full-screen toggle and
// what it keeps, the cursor, the texture check before the loop, the close, and runs one after another.
#include "platform/gl.h"
#include "platform/instance.h"
#include "platform/recording_device.h"
#include "platform/test_support.h"
#include "platform/texture.h"
#include "support/framework_run.h"

#include <string>

namespace
{

using namespace framework_test;

struct SSize
{
    int w, h;
};

SSize WindowSize()
{
    SSize size = {0, 0};
    SDL_GetWindowSize(Window(), &size.w, &size.h);
    return size;
}

TEST(FrameworkWindow, HasAFixedClientAreaNeverSmallerThanThePicture)
{
    struct SCase
    {
        std::vector<const char*> m_Args;
        // The size expected for the arguments. Width and height have separate lower limits:
        // -width:1000 alone gives 1000x600, and 400x300 is raised to 800x600.
        int w, h;
    } cases[] = {
        {{}, 800, 600},
        {{"-width:1600", "-height:1200"}, 1600, 1200},
        {{"-width:1000"}, 1000, 600},
        {{"-width:400", "-height:300"}, 800, 600},
    };
    for (const SCase& c : cases)
    {
        SSize size = {0, 0}, minimum = {0, 0};
        Uint32 flags = 0;
        // The window exists only during the run, so its properties are copied out from inside a
        // frame and checked afterwards.
        RunFrames({[&]
                   {
                       size = WindowSize();
                       SDL_GetWindowMinimumSize(Window(), &minimum.w, &minimum.h);
                       flags = SDL_GetWindowFlags(Window());
                   }},
                  c.m_Args);
        EXPECT_EQ(size.w, c.w);
        EXPECT_EQ(size.h, c.h);
        EXPECT_EQ(minimum.w, 800);
        EXPECT_EQ(minimum.h, 600);
        EXPECT_EQ(flags & SDL_WINDOW_RESIZABLE, 0u) << "no sizing border and no maximise box";
    }
}

// What the toggle must keep, read in each display mode.
struct SModeSeen
{
    bool m_bWindowed = false;
    bool m_bDesktopFullScreen = false;
    SSize m_Window = {0, 0};
    SSize m_Target = {0, 0};
    std::vector<int> m_MouseX, m_MouseY;
    bool m_bTextureAlive = false;
    // No real count is negative, so a mode that was never read fails the comparison with zero.
    int m_nTimePauses = -1, m_nRenderingPauses = -1;
};

// Held from the device's creation to its destruction, across the resets between them, which is
// what lets the test see whether a toggle destroys textures.
IDirect3DTexture9* g_pTexture = nullptr;
std::vector<std::string> g_Events;
std::vector<int> g_MouseX, g_MouseY;

// The size of the target the frame draws into, from GL itself.
SSize TargetSize()
{
    GLint nFramebuffer = 0, nRenderbuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &nFramebuffer);
    // For a renderbuffer attachment this query returns its name, which is needed to ask for the
    // size below.
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME,
                                          &nRenderbuffer);
    SSize size = {0, 0};
    // Framebuffer 0 is the window's own and has no such attachment. The 0x0 returned then fails
    // the comparison with 800x600.
    if (nFramebuffer == 0 || nRenderbuffer == 0)
        return size;
    // GL reports the size of the bound renderbuffer only, so it has to be bound first; it stays
    // bound afterwards.
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(nRenderbuffer));
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &size.w);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &size.h);
    return size;
}

// Window pixels that land on the given logical pixels, wherever the letterboxed picture lies.
void PushLogicalMouse(int lx, int ly)
{
    SSize window = WindowSize();
    int w = window.w, h = window.h, x0 = 0, y0 = 0;
    // Compares the window's shape with 800:600 by cross-multiplication, which avoids rounding. At
    // 1920x1080, 1152000 is more than 864000, so the picture is 1440 wide with bars of 240 pixels
    // at its left and right.
    if (w * 600 > h * 800)
    {
        w = h * 800 / 600;
        x0 = (window.w - w) / 2;
    }
    else
    {
        // A window of exactly 4:3 also comes here and gets no bars: 1600 * 600 / 800 is 1200 and
        // y0 is 0.
        h = w * 600 / 800;
        y0 = (window.h - h) / 2;
    }
    // At this size or larger each logical pixel covers at least one window pixel, which the
    // rounding below relies on.
    ASSERT_GE(w, 800) << "the picture is never shown smaller than itself here";
    // Rounds up to the first window pixel inside the logical one. With a picture 1440 wide,
    // logical 799 starts at 1438.2, so 1439 is sent, and 1439 * 800 / 1440 gives 799 again in
    // whole numbers; 1438 would give 798.
    PushMouseMotion(x0 + (lx * w + 799) / 800, y0 + (ly * h + 599) / 600);
}

// Takes the snapshot of one display mode. It has to run inside a frame, while the window, the GL
// context and the frame's target are current.
void ReadMode(SModeSeen& seen)
{
    seen.m_bWindowed = DXUTIsWindowed();
    // The desktop full-screen value has more than one bit and shares one with plain full screen,
    // so the whole value is compared; a test for non-zero would accept either mode.
    seen.m_bDesktopFullScreen =
        (SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    seen.m_Window = WindowSize();
    seen.m_Target = TargetSize();
    // Asks GL whether the name still belongs to a texture, which shows that the context was kept
    // and not merely the pointer.
    seen.m_bTextureAlive = g_pTexture && glIsTexture(g_pTexture->GetName());
    DXUTGetPauseCounts(&seen.m_nTimePauses, &seen.m_nRenderingPauses);
}

TEST(FrameworkWindow, AltEnterTogglesFullScreenAndBackKeepingPictureMouseAndTextures)
{
    // The texture is made when the device is created and not at a reset, so nothing makes it again
    // after a toggle.
    DXUTSetCallbackDeviceCreated(
        [](IDirect3DDevice9* pDevice, const D3DSURFACE_DESC*) -> HRESULT
        { return D3DXCreateTexture(pDevice, 64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &g_pTexture); });
    DXUTSetCallbackDeviceReset(
        [](IDirect3DDevice9*, const D3DSURFACE_DESC* pDesc) -> HRESULT
        {
            g_Events.push_back("reset " + std::to_string(pDesc->Width) + "x" + std::to_string(pDesc->Height));
            return S_OK;
        });
    DXUTSetCallbackDeviceLost([] { g_Events.push_back("lost"); });
    DXUTSetCallbackDeviceDestroyed(
        []
        {
            // The test holds the reference it was given and returns it while the device is still
            // there.
            g_pTexture->Release();
            g_pTexture = nullptr;
        });
    DXUTSetCallbackDisplayModeChanged([](bool bWindowed)
                                      { g_Events.push_back(bWindowed ? "now windowed" : "now full screen"); });
    DXUTSetCallbackKeyboard(
        [](UINT nKey, bool bDown, bool bAlt)
        { g_Events.push_back("key " + std::to_string(nKey) + (bDown ? " down" : " up") + (bAlt ? " alt" : "")); });
    DXUTSetCallbackMouse(
        [](bool, bool, bool, bool, bool, int, int x, int y)
        {
            g_MouseX.push_back(x);
            g_MouseY.push_back(y);
        },
        true);

    SModeSeen full, windowed;
    // Three points: the first pixel, the middle and the last pixel, where an error in offset or
    // scale would show.
    auto mouse = []
    {
        PushLogicalMouse(0, 0);
        PushLogicalMouse(400, 300);
        PushLogicalMouse(799, 599);
    };
    // Input pushed in one frame is handled before the next, so pushing and reading alternate. The
    // first step drops the events of the device's creation, the second presses Alt+Enter, and the
    // next two read full screen and collect its mouse positions; the rest does the same for the
    // window.
    RunFrames({[] { g_Events.clear(); }, [] { PushKey(SDLK_RETURN, KMOD_LALT); },
               [&]
               {
                   ReadMode(full);
                   mouse();
               },
               [&]
               {
                   // Swapping with the still empty lists also clears the global ones, so the
                   // second mode starts without the first one's positions.
                   full.m_MouseX.swap(g_MouseX);
                   full.m_MouseY.swap(g_MouseY);
                   PushKey(SDLK_RETURN, KMOD_LALT);
               },
               [&]
               {
                   ReadMode(windowed);
                   mouse();
               },
               [&]
               {
                   windowed.m_MouseX.swap(g_MouseX);
                   windowed.m_MouseY.swap(g_MouseY);
               }});

    const std::string altEnter = "key " + std::to_string(VK_RETURN);
    // The switch happens while the key goes down, after the keyboard callback and before the key's
    // release is reported. The mode callback comes last, when the device has been reset. The final
    // loss belongs to the end of the run.
    const std::vector<std::string> events = {altEnter + " down alt",
                                             "lost",
                                             "reset 800x600",
                                             "now full screen",
                                             altEnter + " up alt",
                                             altEnter + " down alt",
                                             "lost",
                                             "reset 800x600",
                                             "now windowed",
                                             altEnter + " up alt",
                                             "lost"};
    EXPECT_EQ(g_Events, events);
    // The mouse callback is expected to report picture coordinates in both modes, whatever the
    // window's size and bars.
    const std::vector<int> xs = {0, 400, 799}, ys = {0, 300, 599};
    for (const SModeSeen* pSeen : {&full, &windowed})
    {
        SCOPED_TRACE(pSeen == &full ? "full screen" : "windowed");
        EXPECT_EQ(pSeen->m_Target.w, 800);
        EXPECT_EQ(pSeen->m_Target.h, 600);
        EXPECT_EQ(pSeen->m_MouseX, xs);
        EXPECT_EQ(pSeen->m_MouseY, ys);
        EXPECT_TRUE(pSeen->m_bTextureAlive) << "the context and its textures stay";
        EXPECT_EQ(pSeen->m_nTimePauses, 0);
        EXPECT_EQ(pSeen->m_nRenderingPauses, 0);
    }
    EXPECT_FALSE(full.m_bWindowed);
    EXPECT_TRUE(full.m_bDesktopFullScreen);
    EXPECT_TRUE(windowed.m_bWindowed);
    EXPECT_FALSE(windowed.m_bDesktopFullScreen);
    // The window's size is checked for this mode only; in full screen it depends on the display.
    EXPECT_EQ(windowed.m_Window.w, 800) << "back in a window, the window has its own size again";
    EXPECT_EQ(windowed.m_Window.h, 600);
}

SSize DesktopSize()
{
    SDL_DisplayMode mode = {};
    SDL_GetDesktopDisplayMode(0, &mode);
    return {mode.w, mode.h};
}

TEST(FrameworkWindow, ThePictureKeepsItsProportionsAndTheMouseFollowsIt)
{
    struct SCase
    {
        SSize m_Window;
        int x, y, w, h;
    } letterboxes[] = {
        {{800, 600}, 0, 0, 800, 600},    {{1024, 768}, 0, 0, 1024, 768}, {{1280, 800}, 107, 0, 1066, 800},
        {{800, 1000}, 0, 200, 800, 600}, {{0, 0}, 0, 0, 0, 0},
    };
    for (const SCase& c : letterboxes)
    {
        SCOPED_TRACE(std::to_string(c.m_Window.w) + "x" + std::to_string(c.m_Window.h));
        SPictureRect rect = LetterboxPicture(c.m_Window.w, c.m_Window.h);
        EXPECT_EQ(rect.m_nX, c.x);
        EXPECT_EQ(rect.m_nY, c.y);
        EXPECT_EQ(rect.m_nWidth, c.w);
        EXPECT_EQ(rect.m_nHeight, c.h);
    }

    // The picture's first and last pixels, and the pixels just outside it.
    struct SMouse
    {
        SSize m_Window;
        int x, y, lx, ly;
    } mice[] = {
        {{1024, 768}, 0, 0, 0, 0},      {{1024, 768}, 1023, 767, 799, 599}, {{1024, 768}, 512, 384, 400, 300},
        {{1280, 800}, 107, 0, 0, 0},    {{1280, 800}, 106, 0, -1, 0},       {{1280, 800}, 1172, 799, 799, 599},
        {{1280, 800}, 1173, 0, 800, 0}, {{800, 600}, 799, 599, 799, 599},
    };
    for (const SMouse& c : mice)
    {
        SCOPED_TRACE(std::to_string(c.m_Window.w) + "x" + std::to_string(c.m_Window.h) + " at " + std::to_string(c.x) +
                     "," + std::to_string(c.y));
        SClientArea area;
        area.m_nWidth = area.m_nDrawableWidth = c.m_Window.w;
        area.m_nHeight = area.m_nDrawableHeight = c.m_Window.h;
        int lx = -100, ly = -100;
        WindowToPicture(area, c.x, c.y, &lx, &ly);
        EXPECT_EQ(lx, c.lx);
        EXPECT_EQ(ly, c.ly);
    }

    const SSize desktop = {1024, 768};
    struct STaken
    {
        SSize m_Window;
        bool m_bTaken;
    } takes[] = {{{1024, 768}, true}, {{800, 600}, false}, {{1024, 600}, false}, {{800, 768}, false}};
    for (const STaken& c : takes)
    {
        SClientArea area;
        area.m_nWidth = area.m_nDrawableWidth = c.m_Window.w;
        area.m_nHeight = area.m_nDrawableHeight = c.m_Window.h;
        EXPECT_EQ(IsFullScreenTaken(area, desktop.w, desktop.h), c.m_bTaken) << c.m_Window.w << "x" << c.m_Window.h;
    }
}

// Stand-ins for the window as the display server has it. Under a window manager full screen gives the
// window the desktop's size; without one the window keeps its own, while SDL believes it took the
// desktop's.
SClientArea TakingWindow(SDL_Window* pWindow)
{
    SSize size = DesktopSize();
    if (!(SDL_GetWindowFlags(pWindow) & SDL_WINDOW_FULLSCREEN))
        SDL_GetWindowSize(pWindow, &size.w, &size.h);
    SClientArea area;
    area.m_nWidth = area.m_nDrawableWidth = size.w;
    area.m_nHeight = area.m_nDrawableHeight = size.h;
    return area;
}

SClientArea KeepingWindow(SDL_Window*)
{
    SClientArea area;
    area.m_nWidth = area.m_nDrawableWidth = 800;
    area.m_nHeight = area.m_nDrawableHeight = 600;
    return area;
}

std::vector<std::string> g_ModeChanges;

// Full screen is reached only when the window really took the desktop's size, whether Alt+Enter or
// the command line asks for it; otherwise the window stays a window of its own size, and the picture
// and the mouse follow the size the window has, not the one SDL took for it.
TEST(FrameworkWindow, FullScreenCountsOnlyWhenTheWindowTookTheDesktopsSize)
{
    struct SCase
    {
        PFNREADCLIENTAREA m_pWindow;
        bool m_bByCommandLine;
        bool m_bTaken;
    } cases[] = {
        {TakingWindow, false, true},
        {KeepingWindow, false, false},
        {TakingWindow, true, true},
        {KeepingWindow, true, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_bTaken ? "taking" : "keeping") +
                     (c.m_bByCommandLine ? ", -fullscreen" : ", Alt+Enter"));
        g_ModeChanges.clear();
        g_MouseX.clear();
        g_MouseY.clear();
        DXUTSetTestClientAreaReader(c.m_pWindow);
        DXUTSetCallbackDisplayModeChanged([](bool bWindowed)
                                          { g_ModeChanges.push_back(bWindowed ? "windowed" : "full screen"); });
        DXUTSetCallbackMouse(
            [](bool, bool, bool, bool, bool, int, int x, int y)
            {
                g_MouseX.push_back(x);
                g_MouseY.push_back(y);
            },
            true);
        bool bWindowed = false, bSdlFullScreen = true;
        SSize desktop = {0, 0}, expected = {0, 0}, sdlSize = {0, 0};
        SPictureRect picture;
        std::vector<std::function<void()>> steps;
        if (!c.m_bByCommandLine)
            steps.push_back([] { PushKey(SDLK_RETURN, KMOD_LALT); });
        steps.push_back(
            [&]
            {
                desktop = DesktopSize();
                expected = c.m_bTaken ? desktop : SSize{800, 600};
                bWindowed = DXUTIsWindowed();
                bSdlFullScreen = (SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN) != 0;
                SDL_GetWindowSize(Window(), &sdlSize.w, &sdlSize.h);
                PushMouseMotion(0, 0);
                PushMouseMotion(expected.w / 2, expected.h / 2);
                PushMouseMotion(expected.w - 1, expected.h - 1);
            });
        steps.push_back([&] { picture = DXUTGetLastPictureRect(); });
        std::vector<const char*> args;
        if (c.m_bByCommandLine)
            args.push_back("-fullscreen");
        RunFrames(steps, args);

        ASSERT_GT(desktop.w, 800) << "the desktop must be larger than the window to tell them apart";
        EXPECT_EQ(bWindowed, !c.m_bTaken);
        EXPECT_EQ(bSdlFullScreen, c.m_bTaken);
        EXPECT_EQ(sdlSize.w, expected.w) << "SDL's idea of the window agrees with the window again";
        EXPECT_EQ(sdlSize.h, expected.h);
        EXPECT_EQ(g_ModeChanges, c.m_bByCommandLine
                                     ? std::vector<std::string>{}
                                     : std::vector<std::string>{c.m_bTaken ? "full screen" : "windowed"});
        EXPECT_EQ(picture.m_nX, 0);
        EXPECT_EQ(picture.m_nY, 0);
        EXPECT_EQ(picture.m_nWidth, expected.w);
        EXPECT_EQ(picture.m_nHeight, expected.h);
        EXPECT_EQ(g_MouseX, (std::vector<int>{0, 400, 799}));
        EXPECT_EQ(g_MouseY, (std::vector<int>{0, 300, 599}));
    }
}

// The window's size can change behind SDL's back, and the size-changed event then carries SDL's idea
// of it: the picture and the mouse follow the window's own.
SSize g_RealSize = {800, 600};

SClientArea RealSizeWindow(SDL_Window*)
{
    SClientArea area;
    area.m_nWidth = area.m_nDrawableWidth = g_RealSize.w;
    area.m_nHeight = area.m_nDrawableHeight = g_RealSize.h;
    return area;
}

TEST(FrameworkWindow, AtASizeChangeThePictureAndTheMouseFollowTheWindowsRealSize)
{
    g_RealSize = {800, 600};
    DXUTSetTestClientAreaReader(RealSizeWindow);
    g_MouseX.clear();
    g_MouseY.clear();
    DXUTSetCallbackMouse(
        [](bool, bool, bool, bool, bool, int, int x, int y)
        {
            g_MouseX.push_back(x);
            g_MouseY.push_back(y);
        },
        true);
    SPictureRect before, after;
    RunFrames({[&]
               {
                   before = DXUTGetLastPictureRect();
                   g_RealSize = {1200, 600};
                   SDL_Event event = {};
                   event.type = SDL_WINDOWEVENT;
                   event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
                   event.window.windowID = SDL_GetWindowID(Window());
                   event.window.data1 = 800;
                   event.window.data2 = 600;
                   SDL_PushEvent(&event);
                   PushMouseMotion(200, 0);
                   PushMouseMotion(999, 599);
               },
               [] {}, [&] { after = DXUTGetLastPictureRect(); }});
    EXPECT_EQ(before.m_nWidth, 0) << "nothing was presented before the first frame";
    EXPECT_EQ(after.m_nX, 200);
    EXPECT_EQ(after.m_nY, 0);
    EXPECT_EQ(after.m_nWidth, 800);
    EXPECT_EQ(after.m_nHeight, 600);
    EXPECT_EQ(g_MouseX, (std::vector<int>{0, 799}));
    EXPECT_EQ(g_MouseY, (std::vector<int>{0, 599}));
}

// The window's cursor is the game's in a window; in full screen the device's cursor shows when the
// cursor settings ask for it, even while the game takes the window's cursor away.
TEST(FrameworkWindow, FullScreenShowsTheDevicesCursorWhenTheSettingsAskForIt)
{
    for (bool bShowInFullScreen : {true, false})
    {
        SCOPED_TRACE(bShowInFullScreen ? "shown in full screen" : "hidden in full screen");
        // Set before the run starts, so the very first frames already follow it.
        DXUTSetCursorSettings(bShowInFullScreen, true);
        // The game's drawn cursor: no window cursor at any mouse message.
        DXUTSetCallbackMsgProc(
            [](HWND, UINT uMsg, WPARAM, LPARAM, bool*) -> LRESULT
            {
                // The range covers the mouse messages from a move to the double click of an extra
                // button, which have consecutive numbers.
                if (uMsg == WM_SETCURSOR || (uMsg >= WM_MOUSEMOVE && uMsg <= WM_XBUTTONDBLCLK))
                    SetCursor(nullptr);
                return 0;
            });
        // No answer of SDL's cursor query is negative, so a reading that was never taken cannot
        // pass.
        int nWindowed = -1, nFull = -1, nBack = -1;
        // Each mode needs a mouse movement first, because the game's choice of cursor is made
        // while a mouse message is handled; the state is read one frame later.
        RunFrames({[] { PushMouseMotion(10, 10); }, [&] { nWindowed = SDL_ShowCursor(SDL_QUERY); },
                   [] { DXUTToggleFullScreen(); }, [] { PushMouseMotion(20, 20); },
                   [&] { nFull = SDL_ShowCursor(SDL_QUERY); }, [] { DXUTToggleFullScreen(); },
                   [] { PushMouseMotion(30, 30); }, [&] { nBack = SDL_ShowCursor(SDL_QUERY); }});
        EXPECT_EQ(nWindowed, SDL_DISABLE);
        // The game takes the cursor away in both modes, so only the setting can make this differ
        // from the windowed readings.
        EXPECT_EQ(nFull, bShowInFullScreen ? SDL_ENABLE : SDL_DISABLE);
        EXPECT_EQ(nBack, SDL_DISABLE);
    }
}

// Before its loop the framework asks the device for its largest texture.
std::vector<std::wstring> g_Boxes;
// Counts frame moves and is not cleared by the helper below; a test that runs it more than once
// has to reset the records itself.
int g_nFrames = 0;
std::vector<std::string> g_DeviceEvents;

// Runs the framework with a device that claims the given largest texture size, and answers its
// message boxes with nAnswer. A size of 0 keeps the framework's own device.
void RunWithLargestTexture(DWORD dwLargest, int nAnswer)
{
    // Declared outside the run because the framework uses its device until the shutdown.
    CRecordingDevice recorder;
    recorder.SetMaxTextureSize(dwLargest);
    if (dwLargest > 0)
        DXUTSetTestDevice(recorder.GetDevice());
    SetMessageBoxAnswerer(
        [nAnswer](const std::wstring& text, const std::wstring& caption, UINT type)
        {
            // Caption, text and type are joined into one string, so a single comparison checks the
            // whole box.
            g_Boxes.push_back(caption + L"|" + text + L"|" + std::to_wstring(type));
            return nAnswer;
        });
    DXUTSetCallbackDeviceLost([] { g_DeviceEvents.push_back("lost"); });
    DXUTSetCallbackDeviceDestroyed([] { g_DeviceEvents.push_back("destroyed"); });
    DXUTSetCallbackFrameMove([](IDirect3DDevice9*, double, float) { ++g_nFrames; });
    const char* args[] = {"t", "-quitafterframe:2"};
    SetCommandLineArgs(2, const_cast<char**>(args));
    DXUTInit(true, true, true);
    ASSERT_EQ(DXUTCreateWindow(L"Quillmere"), S_OK);
    ASSERT_EQ(DXUTCreateDevice(D3DADAPTER_DEFAULT, true, 800, 600, nullptr, nullptr), S_OK);
    DXUTMainLoop();
    DXUTShutdown();
    // Taken back before the recorder goes out of scope, so the next run cannot reach a device that
    // no longer exists.
    DXUTSetTestDevice(nullptr);
    // The answerer goes as well, so it does not answer boxes of a later test.
    SetMessageBoxAnswerer(nullptr);
}

TEST(FrameworkTextureCheck, TheDriversOwnDeviceHoldsLargeTexturesAndRunsWithoutAsking)
{
    // The answer is No on purpose: had the question been asked, the run would have ended without
    // its two frames.
    RunWithLargestTexture(0, IDNO);
    EXPECT_TRUE(g_Boxes.empty());
    EXPECT_EQ(g_nFrames, 2);
    EXPECT_EQ(DXUTGetExitCode(), 0);
}

TEST(FrameworkTextureCheck, ACardOf512AsksAndOnlyYesGoesOn)
{
    const std::wstring box = L"Minimum Requirements|- Your graphics card doesn't support large textures (1024x1024) or "
                             L"it doesn't have enough video memory\n\n The application may not work properly if run.  "
                             L"Do you wish to continue?|" +
                             std::to_wstring(MB_YESNO | MB_ICONQUESTION);
    const std::vector<std::string> shutdown = {"lost", "destroyed"};
    struct SCase
    {
        DWORD dwLargest;
        int nAnswer;
        bool bAsked;
        int nFrames, nExitCode;
    } cases[] = {
        {512, IDNO, true, 0, DXUTERR_NOCOMPATIBLEDEVICES},
        {512, IDYES, true, 2, 0},
        {1023, IDCANCEL, true, 0, DXUTERR_NOCOMPATIBLEDEVICES},
        {1024, IDNO, false, 2, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE("largest texture " + std::to_string(c.dwLargest) + ", answer " + std::to_string(c.nAnswer));
        // The callbacks append to these records, so each case has to start with empty ones.
        g_Boxes.clear();
        g_nFrames = 0;
        g_DeviceEvents.clear();
        RunWithLargestTexture(c.dwLargest, c.nAnswer);
        EXPECT_EQ(g_Boxes, c.bAsked ? std::vector<std::wstring>{box} : std::vector<std::wstring>{});
        EXPECT_EQ(g_nFrames, c.nFrames);
        // The helper has already shut the framework down, so the exit code has to outlive that.
        EXPECT_EQ(DXUTGetExitCode(), c.nExitCode);
        EXPECT_EQ(g_DeviceEvents, shutdown) << "the normal clean-up follows";
        DXUTShutdown(); // as a fresh process would start
    }
}

TEST(FrameworkWindow, ClosingEndsTheLoopAndNoOtherStartFindsTheWindowAnyMore)
{
    static int s_nRenders = 0;
    DXUTSetCallbackFrameRender([](IDirect3DDevice9*, double, float) { ++s_nRenders; });
    // A window found while open proves that the class name is right; without it, the null result
    // after the close would prove nothing.
    HWND hFoundWhileOpen = nullptr;
    RunFrames({[&]
               {
                   hFoundWhileOpen = FindWindowW(L"QuillmereWindowClass", nullptr);
                   PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
               }});
    // The close is queued during the first frame, which still renders; no second one begins.
    EXPECT_EQ(s_nRenders, 1) << "no frame after the close";
    EXPECT_NE(hFoundWhileOpen, nullptr);
    EXPECT_EQ(FindWindowW(L"QuillmereWindowClass", nullptr), nullptr);
}

TEST(FrameworkWindow, ARunAfterTheCleanUpStartsFromAFreshState)
{
    static int s_nKeys = 0;
    static int s_nWorkAreaWidth = 0;
    DXUTSetCallbackWorkAreaMeasured([](int nWidth, int) { s_nWorkAreaWidth = nWidth; });
    DXUTSetCallbackMayPauseWhenInactive([] { return true; });
    RunFrames({[]
               {
                   DXUTSetCallbackKeyboard([](UINT, bool, bool) { ++s_nKeys; });
                   PushKey(SDLK_PAUSE);
               },
               [] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }, [] { DXUTToggleFullScreen(); }},
              {"-quitafterframe:100", "-width:1000"});
    EXPECT_EQ(s_nKeys, 2);
    EXPECT_GT(s_nWorkAreaWidth, 0) << "the work area was reported";

    s_nKeys = 0;
    std::vector<double> times;
    bool bActive = false, bWindowed = false, bPaused = true, bPausedAway = true;
    s_nWorkAreaWidth = 0;
    SSize size = {0, 0};
    RunFrames({[&]
               {
                   times.push_back(DXUTGetTime());
                   bActive = DXUTIsActive();
                   bWindowed = DXUTIsWindowed();
                   bPaused = DXUTIsTimePaused() || DXUTIsRenderingPaused();
                   size = WindowSize();
                   PushKey(SDLK_a);
                   PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
               },
               [&]
               {
                   times.push_back(DXUTGetTime());
                   bPausedAway = DXUTIsTimePaused();
               }});
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 0.0333, 1e-4) << "the clock starts again";
    EXPECT_TRUE(bActive);
    EXPECT_TRUE(bWindowed);
    EXPECT_FALSE(bPaused);
    EXPECT_EQ(size.w, 800) << "the last run's flags are gone";
    EXPECT_EQ(s_nKeys, 0) << "and so are its callbacks";
    EXPECT_FALSE(bPausedAway) << "without the game's say, a focus loss does not pause";
    EXPECT_EQ(s_nWorkAreaWidth, 0) << "nor is the work area reported to the last run's game";
}

} // namespace
