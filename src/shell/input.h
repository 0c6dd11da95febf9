// The mouse, keyboard and window-message callbacks, the mouse state they keep, and the per-frame edge
// states every screen, the board and the interface read.
#pragma once

#include "platform/types.h"

enum MouseEdge
{
    MouseEdgeUp = 0,
    MouseEdgePressed = 1, // pressed this frame
    MouseEdgeHeld = 2,
    MouseEdgeReleased = 3, // released this frame
};

// The mouse position in pixels of the 800 by 600 screen.
extern int g_iMouseX;
extern int g_iMouseY;
extern BYTE g_bLeftDown;
extern BYTE g_bRightDown;
extern int g_LeftButtonEdge;
extern int g_RightButtonEdge;
extern BYTE g_bKeyPressed;
extern BYTE g_bQuitting;
extern BYTE g_bMouseOutside;
extern BYTE g_bCustomCursor;

void CALLBACK MouseProc(bool bLeftButtonDown, bool bRightButtonDown, bool bMiddleButtonDown, bool bSideButton1Down,
                        bool bSideButton2Down, int nMouseWheelDelta, int xPos, int yPos);
void CALLBACK KeyboardProc(UINT nChar, bool bKeyDown, bool bAltDown);
LRESULT CALLBACK MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, bool* pbNoFurtherProcessing);
// The box test at the mouse position; every edge is inside.
bool IsMouseInRect(int left, int top, int width, int height);
// Once a frame, at the end of the frame move.
void UpdateMouseButtons();
