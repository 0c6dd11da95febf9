// The one-time tips, each shown once per profile unless forced, and the tip that waits for its delay.
#pragma once

#include "platform/types.h"

// Shows the tip of id 50 to 68 now: the info box and the board's highlight go, the tip is marked
// shown, its window opens in place and its sound plays.
void ShowTip(int iTip, BYTE bForce, BYTE bBlocksInput);
// Queues a tip to show after the delay in seconds, which frame move counts down while no window blocks
// input. A request while another tip waits is dropped, not queued.
void RequestTip(float fDelay, int iTip, BYTE bForce, BYTE bBlocksInput);
