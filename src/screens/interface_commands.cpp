#include "screens/interface_commands.h"

// The pause window opens in the puzzle and the interlude; it comes with the interface's windows.
void PauseGame() {}
