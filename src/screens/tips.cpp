#include "screens/tips.h"

void ShowTip(int, BYTE, BYTE) {}

void RequestTip(float, int, BYTE, BYTE) {}
