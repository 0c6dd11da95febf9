// The framework run for real under the offscreen driver, with callbacks that record what they see.
#include "platform/framework.h"
#include "platform/system.h"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// The records live at namespace scope because the callbacks are plain functions without a context
// argument to carry them.
std::vector<std::string> g_Events;
std::vector<double> g_Times;
std::vector<float> g_Elapsed;
int g_nFrameMoves = 0;
std::vector<UINT> g_Messages;
std::vector<std::string> g_Keys;

// Each test starts from nothing recorded, also when several run in one process.
void ClearRecords()
{
    g_Events.clear();
    g_Times.clear();
    g_Elapsed.clear();
    g_Messages.clear();
    g_Keys.clear();
    g_nFrameMoves = 0;
}

HRESULT CALLBACK Created(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC* pDesc)
{
    // A wrong argument is recorded under a different name instead of being asserted here, so the
    // comparison of the whole event list shows both what was wrong and when.
    g_Events.push_back(pDevice && pDesc->Width == 800 && pDesc->Height == 600 ? "created" : "created-bad");
    return S_OK;
}
HRESULT CALLBACK Reset(IDirect3DDevice9*, const D3DSURFACE_DESC*)
{
    g_Events.push_back("reset");
    return S_OK;
}
void CALLBACK Lost() { g_Events.push_back("lost"); }
void CALLBACK Destroyed() { g_Events.push_back("destroyed"); }
void CALLBACK Move(IDirect3DDevice9*, double fTime, float fElapsed)
{
    g_Events.push_back("move");
    g_Times.push_back(fTime);
    g_Elapsed.push_back(fElapsed);
    ++g_nFrameMoves;
}
void CALLBACK Render(IDirect3DDevice9* pDevice, double, float)
{
    g_Events.push_back("render");
    pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
}
LRESULT CALLBACK Msg(HWND, UINT uMsg, WPARAM, LPARAM, bool*)
{
    // Only the creation message enters the list; the other messages would make the expected order
    // depend on what the window happens to receive.
    if (uMsg == WM_CREATE)
        g_Events.push_back("wm_create");
    return 0;
}
bool CALLBACK Acceptable(D3DCAPS9* pCaps, D3DFORMAT, D3DFORMAT, bool bWindowed)
{
    // Returns true even for bad arguments, so the run goes on and the event list reports the
    // failure.
    g_Events.push_back(pCaps->MaxTextureWidth >= 1024 && bWindowed ? "acceptable" : "acceptable-bad");
    return true;
}
bool CALLBACK Modify(DXUTDeviceSettings* pSettings, const D3DCAPS9*)
{
    // The settings are seen before the device exists, so this checks that the requested width has
    // already been filled in.
    g_Events.push_back(pSettings->pp.BackBufferWidth == 800 ? "modify" : "modify-bad");
    return true;
}

// Runs the framework once from command line to clean-up with all the recording callbacks in place.
// It has to return void because it uses ASSERT macros, and a failed one leaves only this function:
// the calling test carries on with its own checks.
void RunFramework(std::vector<const char*> args)
{
    // The first argument stands for the program's name, as in main, so the flags have to start at
    // the second.
    args.insert(args.begin(), "framework_test");
    SetCommandLineArgs(static_cast<int>(args.size()), const_cast<char**>(args.data()));
    // Registered before the window and the device are created, since both creations already call
    // back.
    DXUTSetCallbackDeviceCreated(Created);
    DXUTSetCallbackDeviceReset(Reset);
    DXUTSetCallbackDeviceLost(Lost);
    DXUTSetCallbackDeviceDestroyed(Destroyed);
    DXUTSetCallbackMsgProc(Msg);
    DXUTSetCallbackFrameRender(Render);
    DXUTSetCallbackFrameMove(Move);
    DXUTInit(true, true, true);
    ASSERT_EQ(DXUTCreateWindow(L"Quillmere"), S_OK);
    ASSERT_EQ(DXUTCreateDevice(D3DADAPTER_DEFAULT, true, 800, 600, Acceptable, Modify), S_OK);
    DXUTMainLoop();
    DXUTShutdown();
}

TEST(Framework, RunsTheCallbacksInOrderForExactlyTheAskedFrames)
{
    ClearRecords();
    RunFramework({"-constantframetime:0.02", "-quitafterframe:3"});
    // The window's creation message comes before the device is chosen, the choice before any
    // device callback, and a reset follows the creation even the first time. Each move is paired
    // with one render, and the device is lost before it is destroyed.
    const std::vector<std::string> expected = {"wm_create", "acceptable", "modify",   "created", "reset",
                                               "move",      "render",     "move",     "render",  "move",
                                               "render",    "lost",       "destroyed"};
    EXPECT_EQ(g_Events, expected);
    ASSERT_EQ(g_Times.size(), 3u);
    // The clock steps before the move, so three frames read 0.02, 0.04 and 0.06 rather than
    // starting at zero. The tolerance covers a step that was held as a float.
    EXPECT_NEAR(g_Times[0], 0.02, 1e-6);
    EXPECT_NEAR(g_Times[2], 0.06, 1e-6);
    for (float dt : g_Elapsed)
        EXPECT_FLOAT_EQ(dt, 0.02f);
    EXPECT_EQ(DXUTGetExitCode(), 0);
    EXPECT_EQ(DXUTGetD3DDevice(), nullptr) << "the clean-up lets the device go";
}

TEST(Framework, PausedTimeStandsStillWhileFramesGoOn)
{
    ClearRecords();
    DXUTSetCallbackFrameMove(
        [](IDirect3DDevice9*, double fTime, float fElapsed)
        {
            ++g_nFrameMoves;
            g_Times.push_back(fTime);
            g_Elapsed.push_back(fElapsed);
            // Time has reached 2 * 0.5 = 1.0 here. The second argument leaves rendering unpaused,
            // and the frame moves go on up to the asked four.
            if (g_nFrameMoves == 2)
                DXUTPause(true, false);
        });
    SetCommandLineArgs(
        3, const_cast<char**>(std::vector<const char*>{"t", "-constantframetime:0.5", "-quitafterframe:4"}.data()));
    DXUTInit(true, true, true);
    ASSERT_EQ(DXUTCreateWindow(L"Quillmere"), S_OK);
    // Both device callbacks are optional: creation has to succeed with null for either.
    ASSERT_EQ(DXUTCreateDevice(D3DADAPTER_DEFAULT, true, 800, 600, nullptr, nullptr), S_OK);
    DXUTMainLoop();
    DXUTShutdown();
    ASSERT_EQ(g_Times.size(), 4u);
    EXPECT_DOUBLE_EQ(g_Times[1], 1.0);
    EXPECT_DOUBLE_EQ(g_Times[2], 1.0) << "time stands while it is paused";
    EXPECT_DOUBLE_EQ(g_Times[3], 1.0);
    // A paused frame reports no elapsed time, so movement scaled by it stands still too.
    EXPECT_FLOAT_EQ(g_Elapsed[3], 0.0f);
}

TEST(Framework, FullScreenToggleIsALostAndResetPairAndLeavesNoPause)
{
    ClearRecords();
    // Both start with the wrong answer, so the test fails if the toggle is never reached.
    static bool s_bWindowedAfter = true;
    static bool s_bPausedAfter = true;
    DXUTSetCallbackFrameMove(
        [](IDirect3DDevice9*, double, float)
        {
            g_Events.push_back("move");
            // Toggles in the first frame only; a toggle in each frame would end in a window again.
            if (++g_nFrameMoves == 1)
            {
                DXUTToggleFullScreen();
                // Read straight after the call, inside the same frame: the switch and the release
                // of its pauses are complete when the toggle returns.
                s_bWindowedAfter = DXUTIsWindowed();
                s_bPausedAfter = DXUTIsTimePaused() || DXUTIsRenderingPaused();
            }
        });
    DXUTSetCallbackDeviceLost(Lost);
    DXUTSetCallbackDeviceReset(Reset);
    SetCommandLineArgs(
        3, const_cast<char**>(std::vector<const char*>{"t", "-constantframetime", "-quitafterframe:2"}.data()));
    DXUTInit(true, true, true);
    ASSERT_EQ(DXUTCreateWindow(L"Quillmere"), S_OK);
    ASSERT_EQ(DXUTCreateDevice(D3DADAPTER_DEFAULT, true, 800, 600, nullptr, nullptr), S_OK);
    // Device creation has recorded a reset of its own; dropping it leaves the loop's events alone
    // in the list.
    g_Events.clear();
    DXUTMainLoop();
    const std::vector<std::string> expected = {"move", "lost", "reset", "move"};
    // Compared before the shutdown, which loses the device once more and would add another event.
    EXPECT_EQ(g_Events, expected);
    EXPECT_FALSE(s_bWindowedAfter);
    EXPECT_FALSE(s_bPausedAfter);
    DXUTShutdown();
}

// Input arrives as the framework's messages and callbacks: a close request ends the loop with exit
// code 0, and keys reach the keyboard callback as virtual keys with the Alt state.
TEST(Framework, CloseAndKeysArriveAsMessagesAndCallbacks)
{
    ClearRecords();
    DXUTSetCallbackMsgProc(
        [](HWND, UINT uMsg, WPARAM, LPARAM, bool*) -> LRESULT
        {
            g_Messages.push_back(uMsg);
            return 0;
        });
    DXUTSetCallbackKeyboard(
        [](UINT nChar, bool bDown, bool bAlt)
        { g_Keys.push_back(std::to_string(nChar) + (bDown ? " down" : " up") + (bAlt ? " alt" : "")); });
    DXUTSetCallbackFrameMove(
        [](IDirect3DDevice9*, double, float)
        {
            // The input is queued in the second frame only, so the loop is known to be running and
            // the count of frames at the end is exact.
            if (++g_nFrameMoves != 2)
                return;
            SDL_Event key = {};
            key.type = SDL_KEYDOWN;
            key.key.keysym.sym = SDLK_F4;
            key.key.keysym.mod = KMOD_LALT;
            SDL_PushEvent(&key);
            // SDL copies an event when it is pushed, so the same structure can be changed and
            // pushed again.
            key.type = SDL_KEYUP;
            // The keypad's Enter is expected as VK_RETURN, the same virtual key as the main one.
            key.key.keysym.sym = SDLK_KP_ENTER;
            key.key.keysym.mod = KMOD_NONE;
            SDL_PushEvent(&key);
            SDL_Event close = {};
            close.type = SDL_WINDOWEVENT;
            close.window.event = SDL_WINDOWEVENT_CLOSE;
            // The close has to carry the id of the framework's own window, found here through the
            // current GL context.
            close.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            SDL_PushEvent(&close);
        });
    // The limit of 50 frames only keeps a failing run from going on for ever; a working close ends
    // it after two.
    SetCommandLineArgs(
        3, const_cast<char**>(std::vector<const char*>{"t", "-constantframetime", "-quitafterframe:50"}.data()));
    DXUTInit(true, true, true);
    ASSERT_EQ(DXUTCreateWindow(L"Quillmere"), S_OK);
    ASSERT_EQ(DXUTCreateDevice(D3DADAPTER_DEFAULT, true, 800, 600, nullptr, nullptr), S_OK);
    DXUTMainLoop();
    EXPECT_EQ(g_nFrameMoves, 2) << "the close ends the loop before the next frame";
    EXPECT_EQ(DXUTGetExitCode(), 0);
    const std::vector<std::string> keys = {std::to_string(VK_F4) + " down alt", std::to_string(VK_RETURN) + " up"};
    EXPECT_EQ(g_Keys, keys);
    // Gives the position of a message's first arrival, or the size of the list if it never came.
    auto at = [](UINT uMsg) { return std::find(g_Messages.begin(), g_Messages.end(), uMsg) - g_Messages.begin(); };
    EXPECT_LT(at(WM_SYSKEYDOWN), at(WM_CLOSE));
    EXPECT_LT(at(WM_CLOSE), at(WM_DESTROY));
    // The two comparisons above would also hold if the later message were missing, as its position
    // would be the list's size. This one proves that WM_DESTROY came, and through the chain that
    // the other two did as well.
    EXPECT_LT(at(WM_DESTROY), static_cast<long>(g_Messages.size()));
    DXUTShutdown();
}

} // namespace

#include "platform/instance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{

// A peer that connects and says nothing never holds up a frame; its request counts once it comes.
TEST(WindowRequests, ASilentPeerCostsNoFrameTime)
{
    ASSERT_TRUE(ListenForWindowRequests(L"QuillmereTestClass", nullptr));
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    const std::string path = GetRuntimeObjectPath(L"QuillmereTestClass", ".socket");
    std::snprintf(addr.sun_path, sizeof(addr.sun_path), "%s", path.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    const int nBefore = GetFrontRequestCount();
    // The peer is this thread, silent until the polls are done: a poll that waited for it would never
    // come back.
    for (int i = 0; i < 10; ++i)
        PollWindowRequests();
    EXPECT_EQ(GetFrontRequestCount(), nBefore);
    const char request = 'F';
    ASSERT_EQ(send(fd, &request, 1, MSG_NOSIGNAL), 1);
    close(fd);
    // A local socket holds the byte once it is sent, so the next poll reads it.
    PollWindowRequests();
    EXPECT_EQ(GetFrontRequestCount(), nBefore + 1);
    StopWindowRequests();
}

} // namespace
