// The mouse, keyboard and window-message callbacks and the mouse state they keep.
#pragma once

#include "platform/types.h"

extern int g_iMouseX;
extern int g_iMouseY;
extern BYTE g_bLeftDown;
extern BYTE g_bRightDown;
extern BYTE g_bQuitting;
extern BYTE g_bMouseOutside;
extern BYTE g_bCustomCursor;

void CALLBACK MouseProc(bool bLeftButtonDown, bool bRightButtonDown, bool bMiddleButtonDown, bool bSideButton1Down,
                        bool bSideButton2Down, int nMouseWheelDelta, int xPos, int yPos);
void CALLBACK KeyboardProc(UINT nChar, bool bKeyDown, bool bAltDown);
LRESULT CALLBACK MsgProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, bool* pbNoFurtherProcessing);
