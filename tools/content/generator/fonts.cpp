#include "fonts.h"

#include "data.h"

#include <algorithm>

SBitmapFont BuildFont(const SFontStyle& style, const std::u16string& alphabet)
{
    const CFontFace& face = *style.m_pFace;
    // A clear column and row between the cells, so that a scaled glyph never samples its neighbour.
    constexpr int kGap = 1;

    struct SCell
    {
        CFontFace::SGlyph m_Glyph;
        int m_nW, m_nH, m_nLeft;
        int m_nX = 0, m_nY = 0;
    };
    std::vector<SCell> cells;
    for (char16_t c : alphabet)
    {
        CFontFace::SGlyph glyph = face.RenderGlyph(c, style.m_nPixelSize);
        if (glyph.m_nWidth <= 0 || glyph.m_nHeight <= 0)
            KitFail("a character of the alphabet has no picture in its font");
        // The pen moves by w + spacing: the cell spans the advance and any ink beyond it, and its
        // columns for the spacing lie at its right, transparent, under the next glyph.
        int nLeft = std::min(0, glyph.m_nLeft);
        int nRight = std::max(glyph.m_nAdvance, glyph.m_nLeft + glyph.m_nWidth);
        int nW = nRight - nLeft - std::min(0, style.m_nSpacing);
        int nH = glyph.m_nHeight;
        cells.push_back({std::move(glyph), nW, nH, nLeft});
    }
    int nRowH = 0;
    for (const SCell& cell : cells)
        nRowH = std::max(nRowH, cell.m_nH);

    int nSide = 64;
    for (;; nSide *= 2)
    {
        if (nSide > 1024)
            KitFail("a font does not fit a 1024 x 1024 texture");
        int x = 0, y = 0;
        bool bFits = true;
        for (SCell& cell : cells)
        {
            if (x + cell.m_nW > nSide)
                x = 0, y += nRowH + kGap;
            if (y + nRowH > nSide)
            {
                bFits = false;
                break;
            }
            cell.m_nX = x;
            cell.m_nY = y;
            x += cell.m_nW + kGap;
        }
        if (bFits)
            break;
    }

    SBitmapFont font{CImage(nSide, nSide), SGlyphTable()};
    // Transparent white everywhere, so that filtering at a glyph's edge fades it without darkening it.
    for (int y = 0; y < nSide; ++y)
        for (int x = 0; x < nSide; ++x)
            font.m_Texture.Set(x, y, SColour{1, 1, 1, 0});
    for (const SCell& cell : cells)
    {
        const CFontFace::SGlyph& g = cell.m_Glyph;
        const int ox = cell.m_nX + g.m_nLeft - cell.m_nLeft;
        for (int j = 0; j < g.m_nHeight; ++j)
            for (int i = 0; i < g.m_nWidth; ++i)
            {
                float fCoverage = g.m_Coverage[static_cast<size_t>(j * g.m_nWidth + i)];
                font.m_Texture.Set(ox + i, cell.m_nY + j, SColour{1, 1, 1, std::clamp(fCoverage, 0.0f, 1.0f)});
            }
        font.m_Table.m_Glyphs.push_back({0, cell.m_nX, cell.m_nY, cell.m_nW, cell.m_nH});
        font.m_Table.m_YOffsets.push_back(-g.m_nTop);
    }
    return font;
}

void AddFonts(CPackWriter& pack, const SFaces& faces, CCatalogue& catalogue)
{
    // Sizes and weights by use: font 0 for titles, flyers and the results tally, read large and often
    // scaled up; font 1 for lists, the high scores, button captions and window texts 280 wide; font 2
    // for captions, counts and the info box; font 3 for small print beside its fixed space of 6. The
    // spacings are the ones the game sets on the device.
    struct
    {
        int m_nTable, m_nTexture;
        SFontStyle m_Style;
        const char* m_pszUse;
    } const kFonts[] = {
        {59,
         58,
         {&faces.m_SansBold, 28, -3},
         "font 0: titles, flyer texts and the results tally (DejaVu Sans Bold 28)"},
        {60,
         61,
         {&faces.m_SansBold, 16, -1},
         "font 1: lists, high scores, buttons and window texts (DejaVu Sans Bold 16)"},
        {62, 63, {&faces.m_SansBold, 19, -1}, "font 2: captions, counts and the info box (DejaVu Sans Bold 19)"},
        {64, 65, {&faces.m_Sans, 14, -1}, "font 3: small print (DejaVu Sans 14)"},
    };
    for (size_t i = 0; i < 4; ++i)
    {
        const auto& f = kFonts[i];
        SBitmapFont font = BuildFont(f.m_Style, Alphabet());
        std::string base = "font" + std::to_string(i);
        pack.SetEntry(f.m_nTable, base + "_glyphs.spr", WriteGlyphTable(font.m_Table));
        pack.SetEntry(f.m_nTexture, base + "_texture.png", font.m_Texture.EncodePng());
        catalogue.Add("media.qlp", f.m_nTable, base + "_glyphs.spr", "glyph table", f.m_pszUse, false);
        catalogue.Add("media.qlp", f.m_nTexture, base + "_texture.png", "image", f.m_pszUse, false);
    }
}
