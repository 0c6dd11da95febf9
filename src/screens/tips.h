// The one-time tips and the conversations.
#pragma once

#include "platform/types.h"

// Shows a tip now; empty until the tips land.
void ShowTip(int iTip, BYTE bForce, BYTE bBlocksInput);
// Queues a tip to show after the delay in seconds; empty until the tips land.
void RequestTip(float fDelay, int iTip, BYTE bForce, BYTE bBlocksInput);
