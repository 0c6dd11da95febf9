// The one palette of everything the kit draws: a dusk of plum and indigo lit by warm gold, with
// jewel colours for the pieces and an ink tone for every outline.
#pragma once

#include "writers/image.h"

namespace palette
{
inline SColour Ink(float a = 1) { return Rgb(0x1B1030, a); }
inline SColour Night(float a = 1) { return Rgb(0x2A1A3F, a); }
inline SColour Dusk(float a = 1) { return Rgb(0x3E2F6B, a); }
inline SColour Lavender(float a = 1) { return Rgb(0x8C7BC8, a); }
inline SColour Teal(float a = 1) { return Rgb(0x2F9C95, a); }
inline SColour Mint(float a = 1) { return Rgb(0x8FD6B4, a); }
inline SColour Gold(float a = 1) { return Rgb(0xF4C44E, a); }
inline SColour Amber(float a = 1) { return Rgb(0xE8913A, a); }
inline SColour Coral(float a = 1) { return Rgb(0xE0604F, a); }
inline SColour Rose(float a = 1) { return Rgb(0xD9588A, a); }
inline SColour Cream(float a = 1) { return Rgb(0xFFF3D6, a); }
inline SColour White(float a = 1) { return Rgb(0xFFFFFF, a); }

// The ten piece colours, in colour-index order.
inline SColour Piece(int i)
{
    static const uint32_t kColours[10] = {0xD83A4A, 0xF09A2A, 0xF3CF3F, 0x5DBB4A, 0x2FB3A6,
                                          0x4AA3E8, 0x8A5AD8, 0xE86AA8, 0xF2E6C8, 0x6C7A96};
    return Rgb(kColours[((i % 10) + 10) % 10]);
}
} // namespace palette
