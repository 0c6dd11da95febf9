#include "media/bitmap_font.h"

CBitmapFont g_Fonts[FONT_COUNT];

HRESULT CBitmapFont::OnCreateDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    return S_OK;
}

HRESULT CBitmapFont::OnLostDevice() { return S_OK; }

HRESULT CBitmapFont::OnDestroyDevice() { return S_OK; }
