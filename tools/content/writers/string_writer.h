// The string table "strings.qls": a 16-bit alphabet of UTF-16 code units, then every string as a
// run of 16-bit glyph indexes into it (0xFFFF a space, 0xFFFE a line break).
#pragma once

#include "binary.h"

#include <string>
#include <vector>

// The alphabet is UTF-16 code units; the texts are UTF-8, and each of their characters needs to be in
// the alphabet (a space and a line feed always are).
Bytes WriteStringTable(const std::u16string& alphabet, const std::vector<std::string>& texts);

// UTF-8 to UTF-16 for the characters of the Basic Multilingual Plane, which is all the fonts draw.
std::u16string Utf8ToUtf16(const std::string& text);
