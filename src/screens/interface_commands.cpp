#include "screens/interface_commands.h"

int OnInterfaceCommand(InterfaceCommand) { return 0; }

// The pause window opens in the puzzle and the interlude; it comes with the interface's windows.
void PauseGame() {}
