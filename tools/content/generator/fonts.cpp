#include "fonts.h"

#include <algorithm>
#include <cmath>

SBitmapFont BuildFont(const SFontStyle& style, const std::u16string& alphabet)
{
    const CFontFace& face = *style.m_pFace;
    const int nPad = static_cast<int>(std::ceil(style.m_fOutline)) + 1;
    const int nAscender = face.Ascender(style.m_nPixelSize);
    const int nCellH = nAscender + face.Descender(style.m_nPixelSize) + 2 * nPad;

    // Every glyph's cell is the whole line box and as wide as its advance, since the game advances
    // the pen by the cell's width and the font's spacing.
    struct SCell
    {
        CFontFace::SGlyph m_Glyph;
        int m_nW, m_nLeft;
        int m_nX = 0, m_nY = 0;
    };
    std::vector<SCell> cells;
    for (char16_t c : alphabet)
    {
        SCell cell{face.RenderGlyph(c, style.m_nPixelSize), 0, 0};
        int nLeft = std::min(0, cell.m_Glyph.m_nLeft);
        int nRight = std::max(cell.m_Glyph.m_nAdvance, cell.m_Glyph.m_nLeft + cell.m_Glyph.m_nWidth);
        cell.m_nLeft = nLeft;
        cell.m_nW = nRight - nLeft + 2 * nPad;
        cells.push_back(std::move(cell));
    }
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
                x = 0, y += nCellH;
            if (y + nCellH > nSide)
            {
                bFits = false;
                break;
            }
            cell.m_nX = x;
            cell.m_nY = y;
            x += cell.m_nW;
        }
        if (bFits)
            break;
    }

    SBitmapFont font{CImage(nSide, nSide), SGlyphTable()};
    for (const SCell& cell : cells)
    {
        const CFontFace::SGlyph& g = cell.m_Glyph;
        int ox = cell.m_nX + nPad + g.m_nLeft - cell.m_nLeft, oy = cell.m_nY + nPad + nAscender - g.m_nTop;
        if (style.m_fOutline > 0 && g.m_nWidth > 0)
        {
            std::vector<float> ring = DilateCoverage(g.m_Coverage, g.m_nWidth, g.m_nHeight, style.m_fOutline, nPad);
            int W = g.m_nWidth + 2 * nPad;
            for (int j = 0; j < g.m_nHeight + 2 * nPad; ++j)
                for (int i = 0; i < W; ++i)
                    font.m_Texture.Blend(ox - nPad + i, oy - nPad + j, style.m_Outline,
                                         ring[static_cast<size_t>(j * W + i)]);
        }
        for (int j = 0; j < g.m_nHeight; ++j)
        {
            float t = static_cast<float>(oy + j - cell.m_nY) / static_cast<float>(nCellH);
            SColour fill = Mix(style.m_Top, style.m_Bottom, t);
            for (int i = 0; i < g.m_nWidth; ++i)
                font.m_Texture.Blend(ox + i, oy + j, fill, g.m_Coverage[static_cast<size_t>(j * g.m_nWidth + i)]);
        }
        font.m_Table.m_Glyphs.push_back({0, cell.m_nX, cell.m_nY, cell.m_nW, nCellH});
        font.m_Table.m_YOffsets.push_back(-(nAscender + nPad));
    }
    return font;
}
