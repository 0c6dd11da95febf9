// The four bitmap fonts: glyph pictures set in DejaVu through FreeType, packed into one texture per
// font, and the glyph table that places them.
#pragma once

#include "writers/image.h"
#include "writers/sprite_writer.h"

#include <string>

struct SFontStyle
{
    const CFontFace* m_pFace;
    int m_nPixelSize;
    SColour m_Top, m_Bottom; // the fill, from the top of the line to its bottom
    SColour m_Outline;
    float m_fOutline;
};

struct SBitmapFont
{
    CImage m_Texture;
    SGlyphTable m_Table;
};

// Glyph g is the picture of alphabet character g.
SBitmapFont BuildFont(const SFontStyle& style, const std::u16string& alphabet);
