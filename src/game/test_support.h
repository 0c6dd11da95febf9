// The game play's seams for tests, kept out of the headers the game includes: until the flyers land,
// their launches record each call here, so that tests can see what the board asked for and in which
// order; and the effects' presets can be given another generator.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

struct SRecordedCall
{
    std::string m_Name;         // "AddFlyer", "AddTextFlyer"
    std::vector<float> m_Args;  // the numeric arguments in order
    std::vector<WORD> m_Glyphs; // a glyph-index run, where a call has one
};

std::vector<SRecordedCall>& RecordedCalls();

// The generator the presets draw from; null gives them the game's own again.
void SetEffectsRandomForTests(int (*pfnRand)());
