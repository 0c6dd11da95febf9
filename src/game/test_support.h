// The game play's seams for tests, kept out of the headers the game includes: the effects' presets can
// be given another generator.
#pragma once

// The generator the presets draw from; null gives them the game's own again.
void SetEffectsRandomForTests(int (*pfnRand)());
