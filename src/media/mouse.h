// The mouse position in pixels of the 800 by 600 screen, kept by the input callbacks and read by the
// box tests of the screens.
#pragma once

extern int g_iMouseX;
extern int g_iMouseY;
