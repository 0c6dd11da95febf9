// The game's window and display rules on the framework: what follows a switch between window and full
// screen (the full-screen setting, the options window's check box and the settings file), whether
// losing the focus may pause the game, and the work area of the window's monitor.
#pragma once

#include "platform/types.h"

// The work area (the monitor less its panels) measured at the last windowed device change; the
// small-desktop rule reads it.
extern int g_iDesktopWidth;
extern int g_iDesktopHeight;
// Set once loading has ended: from then on losing the focus pauses the game's time.
extern BYTE g_bPauseAllowed;

// The framework's callbacks for these rules.
void CALLBACK OnDisplayModeChanged(bool bWindowed);
bool CALLBACK MayPauseWhenInactive();
void CALLBACK OnWorkAreaMeasured(int nWidth, int nHeight);
