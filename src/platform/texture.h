// Direct3D textures and the D3DX texture loaders, on GL textures. Image bytes are decoded (PNG, JPEG)
// into 32-bit ARGB; with the default size the texture is the next power of two each way, the image
// sits unscaled at the top left and the rest is transparent black, and the image information reports
// the image's own size. Other image formats answer "unsupported". On a recording device a texture
// keeps its pixels in memory instead of GL.
#pragma once

#include "platform/graphics.h"

#include <vector>

constexpr UINT D3DX_DEFAULT = 0xFFFFFFFFu;
constexpr UINT D3DX_DEFAULT_NONPOW2 = 0xFFFFFFFEu;
constexpr DWORD D3DX_FILTER_NONE = 0x00000001;
constexpr DWORD D3DX_FILTER_POINT = 0x00000002;
constexpr DWORD D3DX_FILTER_LINEAR = 0x00000003;

constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);

enum D3DXIMAGE_FILEFORMAT
{
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
};

struct D3DXIMAGE_INFO
{
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

// The loaders take no palettes; the argument is kept for the call's shape.
struct PALETTEENTRY;

class IDirect3DTexture9 : public TRefCounted<IDirect3DTexture9>
{
public:
    // Pixels are ARGB words, row 0 at the top; null leaves the texture transparent black.
    IDirect3DTexture9(IDirect3DDevice9* pDevice, UINT uWidth, UINT uHeight, D3DFORMAT format, const DWORD* pPixels);
    ~IDirect3DTexture9();

    HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc);
    HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel);
    UINT GetLevelCount() const { return 1; }

    // The platform's side.
    UINT GetWidth() const { return m_uWidth; }
    UINT GetHeight() const { return m_uHeight; }
    unsigned int GetName() const { return m_uName; }
    // The pixels of a texture made on a recording device; empty on GL.
    const std::vector<DWORD>& GetPixels() const { return m_Pixels; }
    // The sampler states last given to this GL texture, so that a draw sets only what changed.
    DWORD m_AppliedSampler[4];

private:
    UINT m_uWidth;
    UINT m_uHeight;
    D3DFORMAT m_Format;
    unsigned int m_uName;
    std::vector<DWORD> m_Pixels;
};

HRESULT D3DXCreateTexture(IDirect3DDevice9* pDevice, UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                          D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture9** ppTexture);
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, const void* pSrcData, UINT SrcDataSize,
                                            UINT Width, UINT Height, UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                            D3DPOOL Pool, DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                            D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                            IDirect3DTexture9** ppTexture);
HRESULT D3DXCreateTextureFromFileExW(IDirect3DDevice9* pDevice, const wchar_t* pSrcFile, UINT Width, UINT Height,
                                     UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                     DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                     PALETTEENTRY* pPalette, IDirect3DTexture9** ppTexture);
// Copies and scales a rectangle between surfaces; only the back buffer and texture levels exist.
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* pDestSurface, const PALETTEENTRY* pDestPalette,
                                   const RECT* pDestRect, IDirect3DSurface9* pSrcSurface,
                                   const PALETTEENTRY* pSrcPalette, const RECT* pSrcRect, DWORD Filter,
                                   D3DCOLOR ColorKey);
