// The commands of the interface's windows, and the pause that Escape, focus loss, minimising and the
// board's menu button ask for.
#pragma once

#include "screens/interface_manager.h"

// The one dispatcher of every element event; it always returns 0. Its actions come with the windows'
// commands.
int OnInterfaceCommand(InterfaceCommand command);

void PauseGame();
