// Pictures drawn by the kit: an RGBA canvas of floats with antialiased shapes, gradients, glows and
// text, saved as PNG. Every picture saved has power-of-two sides of at most 1024; canvases of other
// sizes are only drawn into other pictures.
#pragma once

#include "binary.h"

#include <functional>
#include <string>
#include <vector>

struct SColour
{
    float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an alpha of 0..1.
SColour Rgb(uint32_t rgb, float a = 1.0f);
SColour Mix(const SColour& a, const SColour& b, float t);

class CImage
{
public:
    CImage(int nWidth, int nHeight);
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    SColour Get(int x, int y) const { return m_Pixels[static_cast<size_t>(y * m_nWidth + x)]; }
    void Set(int x, int y, const SColour& c) { m_Pixels[static_cast<size_t>(y * m_nWidth + x)] = c; }
    // Lays a colour over a pixel with the given coverage (source over).
    void Blend(int x, int y, const SColour& c, float fCoverage);

    void FillGradient(int x0, int y0, int x1, int y1, const SColour& top, const SColour& bottom);
    // A shape given by its signed distance (negative inside): filled with a vertical gradient over
    // its box, ringed by an outline of the given width, antialiased at its edge.
    void DrawShape(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& distance,
                   const SColour& top, const SColour& bottom, const SColour& outline, float fOutline);
    void DrawRoundedRect(float x, float y, float w, float h, float fRadius, const SColour& top, const SColour& bottom,
                         const SColour& outline, float fOutline);
    void DrawEllipse(float cx, float cy, float rx, float ry, const SColour& top, const SColour& bottom,
                     const SColour& outline, float fOutline);
    // A soft round glow fading from its centre.
    void DrawGlow(float cx, float cy, float fRadius, const SColour& colour);
    // A round gem with a gradient body, an outline and a highlight: the kit's basic token.
    void DrawGem(float cx, float cy, float fRadius, const SColour& colour);
    // Copies another picture in, stretched over the rectangle (bilinear).
    void DrawImage(const CImage& source, int x, int y, int w, int h);

    Bytes EncodePng() const;

private:
    int m_nWidth, m_nHeight;
    std::vector<SColour> m_Pixels;
};

// Text set in a TrueType face through FreeType.
class CFontFace
{
public:
    explicit CFontFace(const std::string& path);
    ~CFontFace();
    CFontFace(const CFontFace&) = delete;
    CFontFace& operator=(const CFontFace&) = delete;

    struct SGlyph
    {
        int m_nWidth = 0, m_nHeight = 0; // the coverage bitmap
        int m_nLeft = 0, m_nTop = 0;     // from the pen to the bitmap's left, from the baseline up to its top
        int m_nAdvance = 0;
        std::vector<float> m_Coverage;
    };
    SGlyph RenderGlyph(char32_t c, int nPixelSize) const;
    int Ascender(int nPixelSize) const;
    int Descender(int nPixelSize) const; // below the baseline, positive
    int MeasureText(const std::string& utf8, int nPixelSize) const;
    // Draws a line of text with its baseline at y; the outline widens each glyph by its width.
    void DrawText(CImage& image, const std::string& utf8, int nPixelSize, float x, float y, const SColour& fill,
                  const SColour& outline, float fOutline, bool bCentred) const;

private:
    void* m_pLibrary = nullptr;
    void* m_pFace = nullptr;
};

// Each glyph's coverage grown by a disk of the given radius: the outline under the fill.
std::vector<float> DilateCoverage(const std::vector<float>& coverage, int w, int h, float fRadius, int nPad);

std::vector<char32_t> Utf8ToCodePoints(const std::string& text);
