// The one-time tips and the conversations.
#pragma once

#include "platform/types.h"

// Shows a tip now; empty until the tips land.
void ShowTip(int iTip, BYTE bForce, BYTE bBlocksInput);
