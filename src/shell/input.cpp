#include "shell/input.h"

#include "platform/framework.h"

int g_iMouseX = 0;
int g_iMouseY = 0;
BYTE g_bLeftDown = 0;
BYTE g_bRightDown = 0;
BYTE g_bQuitting = 0;
BYTE g_bMouseOutside = 0;
BYTE g_bCustomCursor = 0;

void CALLBACK MouseProc(bool bLeftButtonDown, bool bRightButtonDown, bool, bool, bool, int, int xPos, int yPos)
{
    g_iMouseX = xPos;
    g_iMouseY = yPos;
    g_bLeftDown = bLeftButtonDown ? 1 : 0;
    g_bRightDown = bRightButtonDown ? 1 : 0;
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
    }
}

LRESULT CALLBACK MsgProc(HWND, UINT, WPARAM, LPARAM, bool*) { return 0; }
