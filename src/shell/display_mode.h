// What follows a switch between window and full screen: the full-screen setting, the options window's
// check box and the settings file. The framework calls it after every full-screen toggle.
#pragma once

#include "platform/types.h"

void CALLBACK OnDisplayModeChanged(bool bWindowed);
