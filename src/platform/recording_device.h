// A device that draws nothing and keeps every draw, in order, with what it was drawn with: the
// texture, the source rectangle, the vertices, the colour, the transforms and the blend state. The
// drawing tests run the game's own drawing code against it with no GL. Sprites are kept one record
// each when the batch flushes, with the device state of that flush.
#pragma once

#include "platform/graphics.h"
#include "platform/math.h"

#include <vector>

enum EDrawKind
{
    DRAW_SPRITE,    // one sprite of a batch flush
    DRAW_PRIMITIVE, // DrawPrimitiveUP
    DRAW_INDEXED,   // DrawIndexedPrimitiveUP
    DRAW_BUFFERS,   // DrawIndexedPrimitive from the stream and index buffers
    DRAW_CLEAR,     // Clear
    DRAW_COPY,      // D3DXLoadSurfaceFromSurface
};

// A vertex as the device received it: x, y, z and rhw (1 for untransformed vertices), the colour
// (0xFFFFFFFF when the format has none) and the texture coordinate.
struct SRecordedVertex
{
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

struct SDrawRecord
{
    EDrawKind m_eKind;
    IDirect3DTexture9* m_pTexture;
    RECT m_SourceRect;       // sprites and copies: the source rectangle in texels or pixels
    RECT m_DestRect;         // copies: the destination rectangle
    D3DXVECTOR3 m_vCentre;   // sprites
    D3DXVECTOR3 m_vPosition; // sprites
    D3DCOLOR m_Colour;       // sprites: the colour; clears: the clear colour
    D3DXMATRIX m_mSprite;    // sprites: the batch transform the sprite was drawn under
    D3DXMATRIX m_mWorld;
    D3DXMATRIX m_mView;
    D3DXMATRIX m_mProjection;
    bool m_bBlend;
    DWORD m_dwSrcBlend;
    DWORD m_dwDestBlend;
    DWORD m_dwMinFilter;
    DWORD m_dwMagFilter;
    DWORD m_dwFVF;
    D3DPRIMITIVETYPE m_ePrimitive;
    UINT m_uPrimitiveCount;
    int m_iFlush;                            // sprites: which flush of the batch drew it, from 0
    std::vector<SRecordedVertex> m_Vertices; // sprites: the four corners after the batch transform
    std::vector<WORD> m_Indices;
};

// What a test can make fail on the next call of its kind.
enum ERecordedFailure
{
    RECORD_FAIL_TEXTURE = 1,
    RECORD_FAIL_SPRITE = 2,
};

class CRecordingDevice
{
public:
    CRecordingDevice();
    IDirect3DDevice9* GetDevice() { return &m_Device; }
    const std::vector<SDrawRecord>& GetDraws() const { return m_Draws; }
    void ClearDraws() { m_Draws.clear(); }
    // The largest texture the device claims, 4096 unless set.
    void SetMaxTextureSize(DWORD dwSize) { m_dwMaxTexture = dwSize; }
    DWORD GetMaxTextureSize() const { return m_dwMaxTexture; }
    // The next creation of that kind fails; each call arms one failure.
    void FailNext(ERecordedFailure eKind) { m_dwFailures |= eKind; }
    // The platform's side: consumes an armed failure.
    HRESULT TakeFailure(ERecordedFailure eKind);

    // The platform's side: the device and the sprite batch add their draws here.
    SDrawRecord& Add(EDrawKind eKind);
    void RecordCopy(IDirect3DSurface9* pDest, const RECT& dest, IDirect3DSurface9* pSrc, const RECT& src);

private:
    std::vector<SDrawRecord> m_Draws;
    DWORD m_dwMaxTexture;
    DWORD m_dwFailures;
    IDirect3DDevice9 m_Device;
};
