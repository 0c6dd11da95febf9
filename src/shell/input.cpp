#include "shell/input.h"

#include "media/sprite.h"
#include "platform/framework.h"
#include "screens/interface_commands.h"
#include "screens/interface_manager.h"
#include "shell/player_files.h"
#include "shell/startup.h"

int g_iMouseX = 0;
int g_iMouseY = 0;
BYTE g_bLeftDown = 0;
BYTE g_bRightDown = 0;
int g_LeftButtonEdge = MouseEdgeUp;
int g_RightButtonEdge = MouseEdgeUp;
BYTE g_bKeyPressed = 0;
BYTE g_bQuitting = 0;
BYTE g_bMouseOutside = 0;
BYTE g_bCustomCursor = 0;

namespace
{

// A press since the last frame move, kept until a frame has seen it: a quick click, such as a
// touchpad's tap, goes down and up between two frames and would otherwise give no edge at all.
BYTE s_bLeftPressedSince = 0;
BYTE s_bRightPressedSince = 0;

void StepEdge(int& edge, bool bDown, BYTE& bPressedSince)
{
    const bool bWasUp = edge == MouseEdgeUp || edge == MouseEdgeReleased;
    if (bDown || (bPressedSince && bWasUp))
        edge = bWasUp ? MouseEdgePressed : MouseEdgeHeld;
    else
        edge = edge == MouseEdgeHeld || edge == MouseEdgePressed ? MouseEdgeReleased : MouseEdgeUp;
    bPressedSince = 0;
}

void TrackLeave(HWND hWnd)
{
    // Windows drops a leave request once WM_MOUSELEAVE has been sent, so MsgProc asks again
    // whenever the mouse comes back.
    TRACKMOUSEEVENT track = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, hWnd, 0};
    TrackMouseEvent(&track);
}

} // namespace

void CALLBACK MouseProc(bool bLeftButtonDown, bool bRightButtonDown, bool, bool, bool, int, int xPos, int yPos)
{
    g_iMouseX = xPos;
    g_iMouseY = yPos;
    if (bLeftButtonDown && !g_bLeftDown)
        s_bLeftPressedSince = 1;
    if (bRightButtonDown && !g_bRightDown)
        s_bRightPressedSince = 1;
    g_bLeftDown = bLeftButtonDown ? 1 : 0;
    g_bRightDown = bRightButtonDown ? 1 : 0;
}

bool IsMouseInRect(int left, int top, int width, int height)
{
    return IsPointInRect(g_iMouseX, g_iMouseY, left, top, width, height);
}

void UpdateMouseButtons()
{
    StepEdge(g_LeftButtonEdge, g_bLeftDown != 0, s_bLeftPressedSince);
    StepEdge(g_RightButtonEdge, g_bRightDown != 0, s_bRightPressedSince);
}

void CALLBACK KeyboardProc(UINT nChar, bool bKeyDown, bool bAltDown)
{
    if (!bKeyDown)
        return;
    // Alt+F4 quits at once; nothing is saved.
    if (nChar == VK_F4 && bAltDown)
    {
        g_bQuitting = 1;
        PostQuitMessage(0);
        return;
    }
    // Alt+Enter switches full screen; it must not also create the profile being typed.
    if (!bAltDown)
        g_InterfaceManager.OnKey(nChar);
    g_bKeyPressed = 1;
    if (nChar == VK_ESCAPE)
        PauseGame();
}

LRESULT CALLBACK MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM, bool*)
{
    // The framework always goes on with its own handling: the stop flag is never set.
    switch (uMsg)
    {
    case WM_CREATE:
        TrackLeave(hWnd);
        break;
    case WM_MOVE:
    case WM_SETFOCUS:
        ApplyVolumes(g_fEffectsVolume, g_fMusicVolume);
        break;
    case WM_SIZE:
    case WM_KILLFOCUS:
        // While quitting after Alt+F4, the closing window may still lose focus; the flag keeps
        // that from pausing the game.
        if (!g_bQuitting)
            PauseGame();
        break;
    case WM_CLOSE:
        DXUTSetShortcutKeySettings(true, true);
        break;
    case WM_SETCURSOR:
        SetCursor(g_bCustomCursor && !g_bMouseOutside ? nullptr : LoadCursorW(nullptr, IDC_ARROW));
        break;
    case WM_CHAR:
        g_InterfaceManager.OnChar(static_cast<wchar_t>(wParam));
        break;
    case WM_MOUSELEAVE:
        g_bMouseOutside = 1;
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        break;
    default:
        // A message in this range means the mouse is over the window again.
        if (uMsg >= WM_MOUSEMOVE && uMsg <= WM_XBUTTONDBLCLK)
        {
            if (g_bCustomCursor)
                SetCursor(nullptr);
            if (g_bMouseOutside)
            {
                g_bMouseOutside = 0;
                SetCursor(nullptr);
                TrackLeave(hWnd);
            }
        }
        break;
    }
    return 0;
}
