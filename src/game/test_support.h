// The game play's seams for tests, kept out of the headers the game includes: until the flyers and the
// particles land, their launches record each call here, so that tests can see what the board asked
// for and in which order.
#pragma once

#include "platform/types.h"

#include <string>
#include <vector>

struct SRecordedCall
{
    std::string m_Name;         // "AddFlyer", "AddTextParticle", "EmitExplosion"
    std::vector<float> m_Args;  // the numeric arguments in order
    std::vector<WORD> m_Glyphs; // a text particle's glyph-index run
};

std::vector<SRecordedCall>& RecordedCalls();
