/*
 * Hands the command line and WinMain to RunWinMain, whose result becomes the exit code.
 */
#include "platform/system.h"

int main(int argc, char* argv[]) { return RunWinMain(argc, argv, WinMain); }
