// Makes an SDL surface and never frees it, as a game that forgot one would: the tests' leak check
// must report it.
#include <SDL.h>
#include <thread>

int main()
{
    // Made on a thread that has ended by the check, so that no copy left on a stack keeps it reachable.
    bool bMade = false;
    std::thread([&bMade] { bMade = SDL_CreateRGBSurface(0, 16, 16, 32, 0, 0, 0, 0) != nullptr; }).join();
    return bMade ? 0 : 1;
}
