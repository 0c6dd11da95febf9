// The credits screen: columns of credit lines come at random places of the screen in a 30-second
// cycle, over a slowly turning glow and the emblem, with coloured sparks flying out of the centre. A
// click zooms back to the main menu. There is no class: the clock is g_fCreditsTime and the argument
// handed back to the menu waits in g_iLoadingStep, both set when the mode is entered.
#pragma once

// Each frame of the credits mode, also while a transition runs: the clock, the click and the texts
// then stand, while the sparks, the texts already shown and the particles go on.
void UpdateCredits(float dt, float t);
// Inside the frame's sprite batch; fTime is the framework's clock in seconds.
void RenderCredits(float dt, double fTime);
