// The packs and files of the data set.
#pragma once

#include "art.h"
#include "catalogue.h"
#include "writers/binary.h"

#include <string>

// The string table's alphabet: glyph g of every font draws character g.
std::u16string Alphabet();
Bytes BuildStrings(CCatalogue& catalogue);
Bytes BuildMediaPack(const SFaces& faces, CCatalogue& catalogue);
Bytes BuildSoundPack(CCatalogue& catalogue);
Bytes BuildLevelPack(bool bHexagonal, CCatalogue& catalogue);
