#include "shell/display_mode.h"

#include "screens/interface_manager.h"
#include "shell/player_files.h"

int g_iDesktopWidth = 0;
int g_iDesktopHeight = 0;
BYTE g_bPauseAllowed = 0;

void CALLBACK OnDisplayModeChanged(bool bWindowed)
{
    g_bFullScreen = bWindowed ? 0 : 1;
    g_InterfaceManager.SetChecked(ID_FULLSCREEN, g_bFullScreen);
    SaveSettings();
}

bool CALLBACK MayPauseWhenInactive() { return g_bPauseAllowed != 0; }

void CALLBACK OnWorkAreaMeasured(int nWidth, int nHeight)
{
    g_iDesktopWidth = nWidth;
    g_iDesktopHeight = nHeight;
}
