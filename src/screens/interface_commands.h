// The commands of the interface's windows, and the pause that Escape, focus loss, minimising and the
// board's menu button ask for.
#pragma once

void PauseGame();
