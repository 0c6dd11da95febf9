// The screens' seams for tests, kept out of the headers the game includes: the interface's commands
// can be sent somewhere other than the dispatcher.
#pragma once

#include "screens/interface_manager.h"

#include <functional>

// Every command the windows send goes to this sink instead of OnInterfaceCommand; an empty sink gives
// them back to the dispatcher.
typedef std::function<int(InterfaceCommand)> InterfaceCommandSink;
void SetInterfaceCommandSinkForTests(InterfaceCommandSink sink);
