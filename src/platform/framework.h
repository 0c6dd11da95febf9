// The sample framework's window, device, clock and main loop, on SDL2 and OpenGL. It keeps the
// framework's calls and callbacks as the game uses them, with the game's own window and device rules.
// The window shows one OpenGL context; the game always draws into an 800x600 offscreen target, which
// is scaled, letterboxed, into the window, and mouse positions reach the game in those logical pixels.
// The device is never destroyed and re-created during a run: full screen is the desktop's full-screen
// mode, reached only when the window really takes the desktop's size (without a window manager it
// does not, and the window stays a window), and a toggle is a lost and reset pair around it.
// Differences from Windows: the window manager, not the game, owns Alt+F4 and the window menu; there
// is no device loss to wait out.
#pragma once

#include "platform/graphics.h"
#include "platform/types.h"

#include <string>
#include <vector>

struct DXUTDeviceSettings
{
    UINT AdapterOrdinal;
    D3DDEVTYPE DeviceType;
    D3DFORMAT AdapterFormat;
    DWORD BehaviorFlags;
    D3DPRESENT_PARAMETERS pp;
};

typedef bool(CALLBACK* LPDXUTCALLBACKISDEVICEACCEPTABLE)(D3DCAPS9* pCaps, D3DFORMAT AdapterFormat,
                                                         D3DFORMAT BackBufferFormat, bool bWindowed);
typedef bool(CALLBACK* LPDXUTCALLBACKMODIFYDEVICESETTINGS)(DXUTDeviceSettings* pDeviceSettings, const D3DCAPS9* pCaps);
typedef HRESULT(CALLBACK* LPDXUTCALLBACKDEVICECREATED)(IDirect3DDevice9* pd3dDevice,
                                                       const D3DSURFACE_DESC* pBackBufferSurfaceDesc);
typedef HRESULT(CALLBACK* LPDXUTCALLBACKDEVICERESET)(IDirect3DDevice9* pd3dDevice,
                                                     const D3DSURFACE_DESC* pBackBufferSurfaceDesc);
typedef void(CALLBACK* LPDXUTCALLBACKDEVICELOST)();
typedef void(CALLBACK* LPDXUTCALLBACKDEVICEDESTROYED)();
typedef void(CALLBACK* LPDXUTCALLBACKFRAMEMOVE)(IDirect3DDevice9* pd3dDevice, double fTime, float fElapsedTime);
typedef void(CALLBACK* LPDXUTCALLBACKFRAMERENDER)(IDirect3DDevice9* pd3dDevice, double fTime, float fElapsedTime);
typedef void(CALLBACK* LPDXUTCALLBACKKEYBOARD)(UINT nChar, bool bKeyDown, bool bAltDown);
typedef void(CALLBACK* LPDXUTCALLBACKMOUSE)(bool bLeftButtonDown, bool bRightButtonDown, bool bMiddleButtonDown,
                                            bool bSideButton1Down, bool bSideButton2Down, int nMouseWheelDelta,
                                            int xPos, int yPos);
typedef LRESULT(CALLBACK* LPDXUTCALLBACKMSGPROC)(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                                 bool* pbNoFurtherProcessing);
typedef void(CALLBACK* LPDXUTCALLBACKDISPLAYMODECHANGED)(bool bWindowed);

void DXUTSetCallbackDeviceCreated(LPDXUTCALLBACKDEVICECREATED pCallback);
void DXUTSetCallbackDeviceReset(LPDXUTCALLBACKDEVICERESET pCallback);
void DXUTSetCallbackDeviceLost(LPDXUTCALLBACKDEVICELOST pCallback);
void DXUTSetCallbackDeviceDestroyed(LPDXUTCALLBACKDEVICEDESTROYED pCallback);
void DXUTSetCallbackMsgProc(LPDXUTCALLBACKMSGPROC pCallback);
void DXUTSetCallbackKeyboard(LPDXUTCALLBACKKEYBOARD pCallback);
void DXUTSetCallbackFrameRender(LPDXUTCALLBACKFRAMERENDER pCallback);
void DXUTSetCallbackFrameMove(LPDXUTCALLBACKFRAMEMOVE pCallback);
void DXUTSetCallbackMouse(LPDXUTCALLBACKMOUSE pCallback, bool bIncludeMouseMove = false);
// Called by DXUTToggleFullScreen once the device has changed and time and rendering run again, so that
// the game's settings can follow the display mode.
void DXUTSetCallbackDisplayModeChanged(LPDXUTCALLBACKDISPLAYMODECHANGED pCallback);
// The game's say in two window rules: whether losing the focus may pause its time (asked at every
// deactivation and every idle pass of an inactive window; without the callback it never does), and the
// work area of the window's monitor, reported after every windowed device change.
typedef bool(CALLBACK* LPDXUTCALLBACKMAYPAUSEWHENINACTIVE)();
typedef void(CALLBACK* LPDXUTCALLBACKWORKAREAMEASURED)(int nWidth, int nHeight);
void DXUTSetCallbackMayPauseWhenInactive(LPDXUTCALLBACKMAYPAUSEWHENINACTIVE pCallback);
void DXUTSetCallbackWorkAreaMeasured(LPDXUTCALLBACKWORKAREAMEASURED pCallback);

void DXUTSetCursorSettings(bool bShowCursorWhenFullScreen, bool bClipCursorWhenFullScreen);
HRESULT DXUTInit(bool bParseCommandLine = true, bool bHandleDefaultHotkeys = true, bool bShowMsgBoxOnError = true);
void DXUTSetShortcutKeySettings(bool bAllowWhenFullscreen, bool bAllowWhenWindowed);
HRESULT DXUTCreateWindow(const wchar_t* strWindowTitle, HINSTANCE hInstance = nullptr, HICON hIcon = nullptr,
                         HMENU hMenu = nullptr, int x = CW_USEDEFAULT, int y = CW_USEDEFAULT);
HRESULT DXUTCreateDevice(UINT AdapterOrdinal, bool bWindowed, int nSuggestedWidth, int nSuggestedHeight,
                         LPDXUTCALLBACKISDEVICEACCEPTABLE pCallbackIsDeviceAcceptable,
                         LPDXUTCALLBACKMODIFYDEVICESETTINGS pCallbackModifyDeviceSettings);
HRESULT DXUTMainLoop(HACCEL hAccel = nullptr);
int DXUTGetExitCode();
// The framework's clean-up: the lost and destroyed callbacks, then the window and the context go, and
// the framework is as at a fresh start again, except for the exit code.
void DXUTShutdown(int nExitCode = 0);
// The framework's error codes, which become the program's exit code. A main loop that ends because
// the player declined to run on a card without large textures ends with DXUTERR_NOCOMPATIBLEDEVICES.
constexpr int DXUTERR_NODIRECT3D = 2;
constexpr int DXUTERR_NOCOMPATIBLEDEVICES = 3;
constexpr int DXUTERR_CREATINGDEVICEOBJECTS = 8;
constexpr int DXUTERR_RESETTINGDEVICEOBJECTS = 9;

HWND DXUTGetHWND();
IDirect3DDevice9* DXUTGetD3DDevice();
IDirect3D9* DXUTGetD3DObject();
bool DXUTIsWindowed();
bool DXUTIsTimePaused();
bool DXUTIsRenderingPaused();
// Pauses are counted: each pause is undone by one resume, and the counts never go below 0.
void DXUTPause(bool bPauseTime, bool bPauseRendering);
void DXUTGetPauseCounts(int* pnTimeCount, int* pnRenderingCount);
bool DXUTIsActive();
HRESULT DXUTToggleFullScreen();
double DXUTGetTime();

// The window's cursor: the standard arrow, or none. In full screen the device's cursor shows instead
// when the cursor settings ask for it.
typedef void* HCURSOR;
#define IDC_ARROW (reinterpret_cast<const wchar_t*>(32512))
HCURSOR LoadCursorW(HINSTANCE hInstance, const wchar_t* pszCursorName);
HCURSOR SetCursor(HCURSOR hCursor);

// Leave tracking: after a request the window gets one WM_MOUSELEAVE when the mouse leaves it, and must
// ask again for the next.
constexpr DWORD TME_LEAVE = 0x00000002;
struct TRACKMOUSEEVENT
{
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
BOOL TrackMouseEvent(TRACKMOUSEEVENT* pEventTrack);

// Ends the message loop, as WM_QUIT does.
void PostQuitMessage(int nExitCode);

// The framework's command-line flags: "-flag" or "-flag:value" ("/" works too), case-insensitive;
// unknown flags and flags with an unusable value are skipped.
struct SFrameworkFlags
{
    int m_nAdapter = -1;
    bool m_bForceWindowed = false;
    bool m_bForceFullScreen = false;
    bool m_bForceHAL = false;
    bool m_bForceREF = false;
    bool m_bForcePureHWVP = false;
    bool m_bForceHWVP = false;
    bool m_bForceSWVP = false;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nStartX = -1;
    int m_nStartY = -1;
    bool m_bConstantFrameTime = false;
    float m_fTimePerFrame = 0.0333f;
    int m_nQuitAfterFrame = 0;
    bool m_bNoErrorMsgBoxes = false;
};
void ParseFrameworkCommandLine(const std::vector<std::string>& args, SFrameworkFlags& flags);
const SFrameworkFlags& DXUTGetFlags();

// The framework's clock: seconds since it was reset, not counting the time it stood stopped. The
// elapsed time of a reading is never negative, even when the time source steps back.
class CFrameworkTimer
{
public:
    typedef double (*TimeSource)();
    explicit CFrameworkTimer(TimeSource pSource = nullptr);

    void Reset();
    void Start();
    void Stop();
    bool IsStopped() const { return m_bStopped; }
    // The time and the seconds since the last reading.
    void GetTimeValues(double* pfTime, float* pfElapsedTime);
    double GetTime() const;

private:
    double Now() const;

    TimeSource m_pSource;
    double m_fBase;
    double m_fStopTime;
    double m_fLastTime;
    bool m_bStopped;
};
