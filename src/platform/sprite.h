// The D3DX sprite batch. Begin with alpha blending sets the states D3DX documents (blend SRCALPHA /
// INVSRCALPHA, alpha test above 0, no culling, no lighting, stage 0 texture times diffuse, clamped
// linear sampling) and End gives the device back its states. Sprites queue up and go out at a flush,
// one draw per run of the same texture, with the device's transforms and states of that moment; the
// batch transform applies to each sprite drawn after it is set. A queued sprite holds its texture
// until it goes out, so a texture released between the draw and the flush stays valid till then.
#pragma once

#include "platform/graphics.h"
#include "platform/math.h"

#include <vector>

constexpr DWORD D3DXSPRITE_DONOTSAVESTATE = 1 << 0;
constexpr DWORD D3DXSPRITE_OBJECTSPACE = 1 << 2;
constexpr DWORD D3DXSPRITE_ALPHABLEND = 1 << 4;

class ID3DXSprite : public TRefCounted<ID3DXSprite>
{
public:
    explicit ID3DXSprite(IDirect3DDevice9* pDevice);
    ~ID3DXSprite();

    HRESULT Begin(DWORD Flags);
    // pCenter and pPosition may be null (the origin); a null rectangle is the whole texture.
    HRESULT Draw(IDirect3DTexture9* pTexture, const RECT* pSrcRect, const D3DXVECTOR3* pCenter,
                 const D3DXVECTOR3* pPosition, D3DCOLOR Color);
    HRESULT Flush();
    HRESULT End();
    HRESULT SetTransform(const D3DXMATRIX* pTransform);
    HRESULT GetTransform(D3DXMATRIX* pTransform);

private:
    struct SQueued
    {
        IDirect3DTexture9* m_pTexture; // one reference for each queued sprite
        RECT m_Rect;
        D3DXVECTOR3 m_vCentre;
        D3DXVECTOR3 m_vPosition;
        D3DCOLOR m_Colour;
        D3DXMATRIX m_mTransform;
        D3DXVECTOR3 m_Corners[4];
    };
    struct SSavedState;

    void SaveAndSetStates();
    void RestoreStates();
    void RecordQueue();
    void DropQueue();

    IDirect3DDevice9* m_pDevice;
    DWORD m_dwFlags;
    bool m_bBegun;
    int m_iFlushes;
    D3DXMATRIX m_mTransform;
    std::vector<SQueued> m_Queue;
    std::vector<BYTE> m_Vertices;
    SSavedState* m_pSaved;
};

HRESULT D3DXCreateSprite(IDirect3DDevice9* pDevice, ID3DXSprite** ppSprite);
