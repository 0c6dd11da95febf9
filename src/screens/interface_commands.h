// The commands of the interface's windows, and the pause that Escape, focus loss, minimising and the
// board's menu button ask for.
#pragma once

#include "screens/interface_manager.h"

// The one dispatcher of every element event: profiles, options, high scores, quitting, leaving a level
// and the play style. It always returns 0.
int OnInterfaceCommand(InterfaceCommand command);

// Opens the pause window in play and in the interlude, unless one is open or a window blocks input;
// in every mode the info box fades out.
void PauseGame();
