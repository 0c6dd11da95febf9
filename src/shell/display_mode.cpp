/*
 * Updates the full-screen flag first, since the check box copies it, then saves the settings.
 */
#include "shell/display_mode.h"

#include "screens/interface_manager.h"
#include "shell/player_files.h"

void CALLBACK OnDisplayModeChanged(bool bWindowed)
{
    g_bFullScreen = bWindowed ? 0 : 1;
    g_InterfaceManager.SetChecked(ID_FULLSCREEN, g_bFullScreen);
    SaveSettings();
}
