/*
 * Accepts a tip request and returns at once, whatever its arguments.
 */
#include "screens/tips.h"

void ShowTip(int, BYTE, BYTE) {}
