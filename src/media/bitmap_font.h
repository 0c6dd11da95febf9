// The four bitmap fonts: a texture of glyph pictures and a glyph table, both entries of "media.qlp".
// Glyph g of every font pictures character g of the string table's alphabet, so the fonts draw
// glyph-index runs directly: measured, aligned, clipped by rows, scaled and word-wrapped, all through
// the frame's sprite batch.
#pragma once

#include "platform/graphics.h"
#include "platform/texture.h"

#include <vector>

// Alignment and baseline flags of every drawing call.
enum FontFlags : DWORD
{
    FontAdvance = 0x01,      // return the pen's end minus x instead of the run's width
    FontCentre = 0x02,       // centre on x, or on the middle of the clip rectangle
    FontRight = 0x04,        // end the run at x; wins over FontCentre
    FontBaseline = 0x10,     // the baseline is at y
    FontHalfBaseline = 0x20, // the baseline is at y + line height / 2
};

class CBitmapFont
{
public:
    CBitmapFont() = default;
    ~CBitmapFont();
    CBitmapFont(const CBitmapFont&) = delete;
    CBitmapFont& operator=(const CBitmapFont&) = delete;

    // Each hook returns 0; the create hook serves the reset event too. Destroying releases the texture
    // and the glyphs: the font then draws nothing until it is loaded again.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

    // Glyph table entry, texture entry of "media.qlp", or a ready texture (the font keeps a reference):
    // 0, or 1 for a wrong version byte (the font then keeps its texture but has no glyphs). A second
    // load replaces the first.
    int Load(int iTableEntry, int iTextureEntry, IDirect3DTexture9* pReady);

    int GetTextWidth(const WORD* pRun, int nCount) const;
    // The height DrawWrapped uses: its number of lines times the line step.
    int GetWrappedHeight(int iMaxWidth, int iLineStep, const WORD* pRun, int nCount) const;

    // One line at (x, y), truncated to whole pixels; returns the width, or the advance with FontAdvance
    // (0 without an alignment that measures). The clip rectangle cuts rows only.
    int DrawGlyphs(float x, float y, const WORD* pRun, int nCount, D3DCOLOR colour, DWORD dwFlags,
                   const RECT* pClip) const;
    // String id of the string table; nothing for an id the table does not hold.
    int DrawString(float x, float y, int id, D3DCOLOR colour, DWORD dwFlags, const RECT* pClip) const;
    // Laid out in unscaled font pixels and shown fScale times larger about the screen origin; the
    // widths, the clip test and the result are unscaled. A scale of 0 or less draws nothing.
    int DrawScaled(float x, float y, const WORD* pRun, int nCount, D3DCOLOR colour, DWORD dwFlags, float fScale,
                   const RECT* pClip) const;
    // Greedy word wrap at spaces and line breaks; a word wider than the line is never split. Returns
    // the height used.
    int DrawWrapped(float x, float y, int iMaxWidth, int iLineStep, const WORD* pRun, int nCount, D3DCOLOR colour,
                    const RECT* pClip, DWORD dwFlags) const;

    // The glyph pictures, for the renderers that draw glyph by glyph. A glyph the font does not have
    // has no picture and measures as a space.
    IDirect3DTexture9* GetTexture() const { return m_pTexture; }
    int GetGlyphCount() const { return static_cast<int>(m_Glyphs.size()); }
    // Spaces and line breaks are never glyphs, however many a table holds.
    bool HasGlyph(WORD g) const { return g < m_Glyphs.size() && g < 0xFFFE; }
    RECT GetGlyphRect(WORD g) const { return HasGlyph(g) ? m_Glyphs[g].m_Source : RECT{0, 0, 0, 0}; }
    int GetGlyphWidth(WORD g) const { return HasGlyph(g) ? m_Glyphs[g].m_iW : 0; }
    int GetGlyphHeight(WORD g) const { return HasGlyph(g) ? m_Glyphs[g].m_iH : 0; }
    int GetYOffset(WORD g) const { return HasGlyph(g) ? m_Glyphs[g].m_iYOffset : 0; }
    // What the pen moves by after the glyph: the space width for spaces, line breaks and missing glyphs.
    int GetAdvance(WORD g) const { return HasGlyph(g) ? m_Glyphs[g].m_iW + m_iSpacing : m_iSpaceWidth; }

    // Added after every glyph; negative values pull glyphs together.
    int m_iSpacing = 0;
    // The tallest glyph's height; 15 before the font is loaded.
    int m_iLineHeight = 15;
    // The advance of a space and of a line break; 0 means loading sets it to the first glyph's width / 3.
    int m_iSpaceWidth = 0;

private:
    struct SGlyph
    {
        int m_iX, m_iY, m_iW, m_iH;
        int m_iYOffset; // the glyph's top is at the baseline plus this
        RECT m_Source;  // (x, y, x + w, y + h)
    };

    // Reads the table of the open entry; 0, or 1 for a wrong version byte.
    int ReadTable();
    void Free();
    // The layout shared by the one-line calls, in the font's own pixels from anchor x and top y.
    int DrawLine(int iX, float fY, int iReturnFrom, const WORD* pRun, int nCount, D3DCOLOR colour, DWORD dwFlags,
                 const RECT* pClip) const;
    // Calls line(first glyph, glyph count) for every wrapped line and returns the number of lines.
    template <typename F> int BreakLines(int iMaxWidth, const WORD* pRun, int nCount, F line) const;

    IDirect3DDevice9* m_pDevice = nullptr;
    IDirect3DTexture9* m_pTexture = nullptr;
    std::vector<SGlyph> m_Glyphs;
    // Set when loading took the space width from the first glyph, so that a new load takes it anew.
    bool m_bSpaceFromGlyph = false;
};

constexpr int FONT_COUNT = 4;
extern CBitmapFont g_Fonts[FONT_COUNT];
