// The four bitmap fonts. Until their loading lands they keep the device and the spacing fields the
// device-created callback sets.
#pragma once

#include "platform/graphics.h"
#include "platform/texture.h"

class CBitmapFont
{
public:
    // Each hook returns 0; the create hook serves the reset event too.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }
    // Empty until the fonts land: loading from a glyph table and a texture entry, and drawing a string
    // of the string table at (x, y) with the alignment flags and an optional clip rectangle.
    int Load(int /*iTableEntry*/, int /*iTextureEntry*/, IDirect3DTexture9* /*pReady*/) { return 0; }
    int DrawString(float, float, int, D3DCOLOR, DWORD, const RECT*) { return 0; }

    // Added after every glyph; negative values pull glyphs together.
    int m_iSpacing = 0;
    // The tallest glyph's height; 15 before the font is loaded.
    int m_iLineHeight = 15;
    // The advance of a space; 0 means loading sets it from the first glyph.
    int m_iSpaceWidth = 0;

private:
    IDirect3DDevice9* m_pDevice = nullptr;
};

constexpr int FONT_COUNT = 4;
extern CBitmapFont g_Fonts[FONT_COUNT];
