/*
 * Draws shapes, pictures and text on a float RGBA canvas and encodes it as PNG in memory. The
 * drawing methods work out a colour and a coverage for each pixel and hand both to Blend, which
 * clips to the canvas and composites, so later calls lie over earlier ones. Colours are kept
 * straight, not multiplied by their alpha, which is also how PNG stores them. Text comes from
 * FreeType as coverage bitmaps, optionally widened into an outline, and goes through Blend as
 * well. Broken input ends the tool through KitFail.
 */
#include "image.h"

#include <algorithm>
#include <cmath>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

SColour Rgb(uint32_t rgb, float a)
{
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, a};
}

// Alpha is mixed like the other channels, and t is not clamped, so callers keep it within 0 .. 1.
SColour Mix(const SColour& a, const SColour& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace
{

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

} // namespace

CImage::CImage(int nWidth, int nHeight) : m_nWidth(nWidth), m_nHeight(nHeight)
{
    if (nWidth <= 0 || nHeight <= 0)
        KitFail("a picture needs a size");
    m_Pixels.assign(static_cast<size_t>(nWidth * nHeight), SColour{0, 0, 0, 0});
}

// Pixels outside the canvas are ignored, so shapes and text may hang over its edges.
void CImage::Blend(int x, int y, const SColour& c, float fCoverage)
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return;
    float sa = Clamp01(c.a * fCoverage);
    if (sa <= 0)
        return;
    SColour& d = m_Pixels[static_cast<size_t>(y * m_nWidth + x)];
    float oa = sa + d.a * (1 - sa);
    if (oa <= 0)
        return;
    // Dividing by the resulting alpha keeps the colour straight: white at half coverage over an
    // empty pixel stays white with alpha 0.5, not grey. Over opaque black it gives 0.5 grey with
    // alpha 1. The alpha is stored last because the three channels still need the old one.
    d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
    d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
    d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
    d.a = oa;
}

void CImage::FillGradient(int x0, int y0, int x1, int y1, const SColour& top, const SColour& bottom)
{
    for (int y = std::max(0, y0); y < std::min(m_nHeight, y1); ++y)
    {
        // x1 and y1 are exclusive, so dividing by one less than the height gives the last row
        // exactly the bottom colour: four rows get t = 0, 1/3, 2/3 and 1. A single row takes the
        // top colour. The gradient follows the box as given, even where the canvas clips it.
        SColour c = Mix(top, bottom, y1 - y0 > 1 ? static_cast<float>(y - y0) / static_cast<float>(y1 - y0 - 1) : 0);
        for (int x = std::max(0, x0); x < std::min(m_nWidth, x1); ++x)
            Blend(x, y, c, 1);
    }
}

void CImage::DrawShape(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& distance,
                       const SColour& top, const SColour& bottom, const SColour& outline, float fOutline)
{
    // The box is widened so that partly covered pixels at the edge are not cut off, then clipped
    // to the canvas.
    int ix0 = std::max(0, static_cast<int>(std::floor(x0 - fOutline - 1)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0 - fOutline - 1)));
    int ix1 = std::min(m_nWidth, static_cast<int>(std::ceil(x1 + fOutline + 1)));
    int iy1 = std::min(m_nHeight, static_cast<int>(std::ceil(y1 + fOutline + 1)));
    for (int y = iy0; y < iy1; ++y)
    {
        float t = y1 > y0 ? Clamp01((static_cast<float>(y) + 0.5f - y0) / (y1 - y0)) : 0;
        SColour fill = Mix(top, bottom, t);
        for (int x = ix0; x < ix1; ++x)
        {
            float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // The distance is taken at the pixel's centre and turned into coverage over one pixel:
            // 0.5 on the edge itself, full from half a pixel inside, none from half a pixel
            // outside.
            float fCoverage = Clamp01(0.5f - d);
            if (fCoverage <= 0)
                continue;
            // The outline lies inside the shape's edge. With a width of 3, a pixel at d = -1 is
            // all outline, at -3 half and half, and at -4 all fill. Both colours are mixed before
            // the one Blend, so the background does not show through at the seam.
            float fInner = fOutline > 0 ? Clamp01(0.5f - (d + fOutline)) : 1;
            Blend(x, y, Mix(outline, fill, fInner), fCoverage);
        }
    }
}

void CImage::DrawRoundedRect(float x, float y, float w, float h, float fRadius, const SColour& top,
                             const SColour& bottom, const SColour& outline, float fOutline)
{
    float cx = x + w / 2, cy = y + h / 2;
    float hx = w / 2 - fRadius, hy = h / 2 - fRadius;
    DrawShape(
        x, y, x + w, y + h,
        [=](float px, float py)
        {
            // The point is folded into one quadrant and measured against the rectangle shrunk by
            // the radius. Outside that core the distance is to its nearest point; inside, it is
            // the negative distance to the nearest side. Taking off the radius rounds the corners.
            // The centre of a 20 by 20 box with radius 4 gives -6 - 4 = -10. The radius must not
            // exceed half the shorter side, or hx or hy turns negative.
            float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
            float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - fRadius;
        },
        top, bottom, outline, fOutline);
}

void CImage::DrawEllipse(float cx, float cy, float rx, float ry, const SColour& top, const SColour& bottom,
                         const SColour& outline, float fOutline)
{
    float r = std::min(rx, ry);
    DrawShape(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [=](float px, float py)
        {
            float nx = (px - cx) / rx, ny = (py - cy) / ry;
            // Exact for a circle, an approximation for an ellipse. The edge itself is right, but
            // along the longer axis distances come out too small: with radii 20 and 10, a point 2
            // pixels inside the long end gives -1. Outline and soft edge are therefore wider
            // there.
            return (std::sqrt(nx * nx + ny * ny) - 1) * r;
        },
        top, bottom, outline, fOutline);
}

void CImage::DrawGlow(float cx, float cy, float fRadius, const SColour& colour)
{
    int x0 = std::max(0, static_cast<int>(cx - fRadius)), x1 = std::min(m_nWidth, static_cast<int>(cx + fRadius) + 1);
    int y0 = std::max(0, static_cast<int>(cy - fRadius)), y1 = std::min(m_nHeight, static_cast<int>(cy + fRadius) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            float f = 1 - std::sqrt(dx * dx + dy * dy) / fRadius;
            // Squaring makes the fade gentle at the rim: halfway out, a quarter of the colour's
            // alpha is left.
            if (f > 0)
                Blend(x, y, colour, f * f);
        }
}

void CImage::DrawGem(float cx, float cy, float fRadius, const SColour& colour)
{
    SColour light = Mix(colour, Rgb(0xFFFFFF), 0.45f);
    SColour dark = Mix(colour, Rgb(0x000000), 0.35f);
    SColour edge = Mix(colour, Rgb(0x1B1030), 0.7f);
    // The layers go from back to front: a dark glow, set lower and larger than the body so that it
    // shows as a soft shadow, then the body, then the highlight towards the upper left. The
    // highlight has no outline width, so its outline colour has no effect.
    DrawGlow(cx, cy + fRadius * 0.15f, fRadius * 1.15f, Rgb(0x1B1030, 0.35f));
    DrawEllipse(cx, cy, fRadius, fRadius, light, dark, edge, std::max(1.0f, fRadius * 0.08f));
    DrawEllipse(cx - fRadius * 0.25f, cy - fRadius * 0.4f, fRadius * 0.45f, fRadius * 0.25f, Rgb(0xFFFFFF, 0.7f),
                Rgb(0xFFFFFF, 0.1f), Rgb(0xFFFFFF, 0), 0);
}

void CImage::DrawImage(const CImage& source, int x, int y, int w, int h)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
        {
            // The target pixel's centre is mapped into the source, and the half taken off makes
            // whole numbers fall on source pixel centres. Stretching 2 pixels to 4, i = 1 gives
            // 0.25: three quarters of pixel 0 and one of pixel 1.
            float sx =
                (static_cast<float>(i) + 0.5f) * static_cast<float>(source.Width()) / static_cast<float>(w) - 0.5f;
            float sy =
                (static_cast<float>(j) + 0.5f) * static_cast<float>(source.Height()) / static_cast<float>(h) - 0.5f;
            // Floor and not a plain cast, as the first pixels can map below zero: -0.25 must give
            // index -1 and fraction 0.75. The clamp in the lambda then repeats the border pixel.
            int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
            float fx = sx - static_cast<float>(ix), fy = sy - static_cast<float>(iy);
            auto at = [&](int px, int py)
            {
                px = std::min(std::max(px, 0), source.Width() - 1);
                py = std::min(std::max(py, 0), source.Height() - 1);
                return source.Get(px, py);
            };
            SColour c = Mix(Mix(at(ix, iy), at(ix + 1, iy), fx), Mix(at(ix, iy + 1), at(ix + 1, iy + 1), fx), fy);
            Blend(x + i, y + j, c, 1);
        }
}

namespace
{

void WriteToBytes(png_structp pPng, png_bytep pData, png_size_t nSize)
{
    Bytes* pOut = static_cast<Bytes*>(png_get_io_ptr(pPng));
    PutBytes(*pOut, pData, nSize);
}

// Memory needs no flushing, but a null pointer here would make libpng fall back on its own flush,
// which takes the io pointer for a FILE.
void FlushNothing(png_structp) {}

} // namespace

Bytes CImage::EncodePng() const
{
    // Only canvases that are drawn into other pictures may have other sizes.
    auto isPowerOfTwo = [](int n) { return n <= 1024 && (n & (n - 1)) == 0; };
    if (!isPowerOfTwo(m_nWidth) || !isPowerOfTwo(m_nHeight))
        KitFail("pictures need power-of-two sides of at most 1024");
    Bytes out;
    png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pInfo = pPng ? png_create_info_struct(pPng) : nullptr;
    if (!pInfo)
        KitFail("libpng cannot start");
    std::vector<uint8_t> row(static_cast<size_t>(m_nWidth) * 4);
    // libpng reports errors by jumping back to this point, so it has to be set before the calls
    // that write. KitFail does not return, so nothing goes on with a half-written picture.
    if (setjmp(png_jmpbuf(pPng)))
        KitFail("libpng failed to encode a picture");
    png_set_write_fn(pPng, &out, WriteToBytes, FlushNothing);
    png_set_compression_level(pPng, 6);
    png_set_IHDR(pPng, pInfo, static_cast<png_uint_32>(m_nWidth), static_cast<png_uint_32>(m_nHeight), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(pPng, pInfo);
    for (int y = 0; y < m_nHeight; ++y)
    {
        for (int x = 0; x < m_nWidth; ++x)
        {
            const SColour& c = m_Pixels[static_cast<size_t>(y * m_nWidth + x)];
            uint8_t* p = &row[static_cast<size_t>(x) * 4];
            // Adding 0.5 rounds to the nearest step, and the clamp keeps the result within a byte:
            // 0.5 becomes 128 and 1 becomes 255.
            p[0] = static_cast<uint8_t>(Clamp01(c.r) * 255 + 0.5f);
            p[1] = static_cast<uint8_t>(Clamp01(c.g) * 255 + 0.5f);
            p[2] = static_cast<uint8_t>(Clamp01(c.b) * 255 + 0.5f);
            p[3] = static_cast<uint8_t>(Clamp01(c.a) * 255 + 0.5f);
        }
        png_write_row(pPng, row.data());
    }
    png_write_end(pPng, pInfo);
    png_destroy_write_struct(&pPng, &pInfo);
    return out;
}

std::vector<char32_t> Utf8ToCodePoints(const std::string& text)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();)
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The first byte tells the length of the sequence, and each following byte adds six bits:
        // C3 A9 gives 3 * 64 + 41 = 233. The text should be valid UTF-8; a sequence cut off by the
        // end of the text yields the bits read so far.
        size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; k < n && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

CFontFace::CFontFace(const std::string& path)
{
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0)
        KitFail("FreeType cannot start");
    FT_Face face;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
        KitFail("cannot open the font " + path);
    m_pLibrary = library;
    m_pFace = face;
}

CFontFace::~CFontFace()
{
    // The face goes first, because closing the library also frees the faces opened through it.
    FT_Done_Face(static_cast<FT_Face>(m_pFace));
    FT_Done_FreeType(static_cast<FT_Library>(m_pLibrary));
}

// Although const, this changes the size and the glyph slot of the shared face, so two threads must
// not use one font at the same time. The slot is overwritten by the next load, which is why the
// bitmap is copied out. A space has an empty bitmap and only an advance.
CFontFace::SGlyph CFontFace::RenderGlyph(char32_t c, int nPixelSize) const
{
    FT_Face face = static_cast<FT_Face>(m_pFace);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(nPixelSize));
    // A character the face lacks would render as its empty-box glyph: the kit refuses it instead.
    if (FT_Get_Char_Index(face, c) == 0)
        KitFail("the font has no glyph for a character");
    if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0)
        KitFail("FreeType cannot render a character");
    FT_GlyphSlot slot = face->glyph;
    SGlyph glyph;
    glyph.m_nWidth = static_cast<int>(slot->bitmap.width);
    glyph.m_nHeight = static_cast<int>(slot->bitmap.rows);
    glyph.m_nLeft = slot->bitmap_left;
    glyph.m_nTop = slot->bitmap_top;
    // FreeType gives advances in 1/64 pixel; adding 32 rounds to the nearest pixel, so 672 (10.5)
    // becomes 11.
    glyph.m_nAdvance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.m_Coverage.resize(static_cast<size_t>(glyph.m_nWidth * glyph.m_nHeight));
    for (int y = 0; y < glyph.m_nHeight; ++y)
        for (int x = 0; x < glyph.m_nWidth; ++x)
            glyph.m_Coverage[static_cast<size_t>(y * glyph.m_nWidth + x)] =
                static_cast<float>(slot->bitmap.buffer[y * slot->bitmap.pitch + x]) / 255.0f;
    return glyph;
}

int CFontFace::Ascender(int nPixelSize) const
{
    FT_Face face = static_cast<FT_Face>(m_pFace);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(nPixelSize));
    // The metrics belong to the size just set, and are rounded up so that no part of a row is
    // lost: 770 / 64 is 12.03 and gives 13.
    return static_cast<int>((face->size->metrics.ascender + 63) >> 6);
}

int CFontFace::Descender(int nPixelSize) const
{
    FT_Face face = static_cast<FT_Face>(m_pFace);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(nPixelSize));
    // FreeType counts the descender as negative below the baseline, so it is negated before
    // rounding up.
    return static_cast<int>((-face->size->metrics.descender + 63) >> 6);
}

int CFontFace::MeasureText(const std::string& utf8, int nPixelSize) const
{
    int n = 0;
    // Adds up the same whole-pixel advances by which DrawText moves its pen, without kerning, so
    // centred text is placed by the width it is drawn with.
    for (char32_t c : Utf8ToCodePoints(utf8))
        n += RenderGlyph(c, nPixelSize).m_nAdvance;
    return n;
}

std::vector<float> DilateCoverage(const std::vector<float>& coverage, int w, int h, float fRadius, int nPad)
{
    int W = w + 2 * nPad, H = h + 2 * nPad;
    std::vector<float> out(static_cast<size_t>(W * H), 0.0f);
    int r = static_cast<int>(std::ceil(fRadius));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                {
                    // The result is nPad larger on every side, so its pixel (nPad, nPad) lies over
                    // the source's (0, 0). nPad has to be at least the radius rounded up, or the
                    // grown edge is cut off.
                    int sx = x - nPad + dx, sy = y - nPad + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                        continue;
                    float fd = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // The disk's rim is softened over one pixel: with radius 2, weights are 1 up
                    // to distance 1.5, 0.5 at 2 and 0 from 2.5. The maximum is kept rather than a
                    // sum, so coverage never exceeds that of the source.
                    float fWeight = Clamp01(fRadius + 0.5f - fd);
                    best = std::max(best, coverage[static_cast<size_t>(sy * w + sx)] * fWeight);
                }
            out[static_cast<size_t>(y * W + x)] = best;
        }
    return out;
}

void CFontFace::DrawText(CImage& image, const std::string& utf8, int nPixelSize, float x, float y, const SColour& fill,
                         const SColour& outline, float fOutline, bool bCentred) const
{
    float pen = bCentred ? x - static_cast<float>(MeasureText(utf8, nPixelSize)) / 2 : x;
    int nPad = static_cast<int>(std::ceil(fOutline));
    for (char32_t c : Utf8ToCodePoints(utf8))
    {
        SGlyph g = RenderGlyph(c, nPixelSize);
        // y grows downwards while m_nTop counts up from the baseline, so it is subtracted.
        int gx = static_cast<int>(std::lround(pen)) + g.m_nLeft, gy = static_cast<int>(std::lround(y)) - g.m_nTop;
        if (fOutline > 0)
        {
            std::vector<float> ring = DilateCoverage(g.m_Coverage, g.m_nWidth, g.m_nHeight, fOutline, nPad);
            int W = g.m_nWidth + 2 * nPad;
            // The ring also covers the glyph's inside, so it must be drawn before the fill,
            // shifted by the same nPad that DilateCoverage added.
            for (int j = 0; j < g.m_nHeight + 2 * nPad; ++j)
                for (int i = 0; i < W; ++i)
                    image.Blend(gx - nPad + i, gy - nPad + j, outline, ring[static_cast<size_t>(j * W + i)]);
        }
        for (int j = 0; j < g.m_nHeight; ++j)
            for (int i = 0; i < g.m_nWidth; ++i)
                image.Blend(gx + i, gy + j, fill, g.m_Coverage[static_cast<size_t>(j * g.m_nWidth + i)]);
        pen += static_cast<float>(g.m_nAdvance);
    }
}
