// The four bitmap fonts: glyph pictures set in DejaVu through FreeType, packed into one texture per
// font, and the glyph table that places them.
#pragma once

#include "art.h"
#include "catalogue.h"
#include "writers/image.h"
#include "writers/pack_writer.h"
#include "writers/sprite_writer.h"

#include <string>

struct SFontStyle
{
    const CFontFace* m_pFace;
    int m_nPixelSize;
    // The spacing the game adds after every glyph: each cell is that much wider than the glyph's
    // advance, so that the pen still moves by the face's own advance.
    int m_nSpacing;
};

struct SBitmapFont
{
    CImage m_Texture;
    SGlyphTable m_Table;
};

// Glyph g is the picture of alphabet character g: white, its coverage in the alpha channel, so that
// the game's colour tints it. Each rectangle holds the glyph's ink and its advance, and its y offset
// puts the ink's top where the face puts it above the baseline.
SBitmapFont BuildFont(const SFontStyle& style, const std::u16string& alphabet);

// Fonts 0 to 3 at their glyph-table and texture entries.
void AddFonts(CPackWriter& pack, const SFaces& faces, CCatalogue& catalogue);
