#include "game/sprite_draw.h"

#include "shell/device_callbacks.h"

void SetSpriteTransform(float fScale, float fRotation, float x, float y)
{
    D3DXMATRIX transform;
    const D3DXVECTOR2 position(x, y);
    D3DXMatrixAffineTransformation2D(&transform, fScale, nullptr, fRotation, &position);
    g_pSprite->SetTransform(&transform);
}

void ResetSpriteTransform() { g_pSprite->SetTransform(&g_mIdentity); }

void DrawTransformed(CSprite& sprite, const CSpriteSet& set, float fScale, float fRotation, float x, float y,
                     D3DCOLOR colour)
{
    sprite.m_iX = sprite.m_iY = 0;
    sprite.m_Colour = colour;
    SetSpriteTransform(fScale, fRotation, x, y);
    sprite.Draw(set);
}

void SetAdditiveBlend(IDirect3DDevice9* pDevice, bool bAdditive)
{
    g_pSprite->Flush();
    if (!pDevice)
        return;
    if (bAdditive)
        pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    pDevice->SetRenderState(D3DRS_DESTBLEND, bAdditive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
}

const SpriteRect* GetPieceRect(const CSpriteSet& sheet, const SpritePiece* pPiece, IDirect3DTexture9** ppTexture)
{
    const SpriteRect* pRect = pPiece ? sheet.GetRect(pPiece->m_iRect) : nullptr;
    *ppTexture = pRect ? sheet.GetTextures().GetTexture(pRect->m_byTexture) : nullptr;
    return *ppTexture ? pRect : nullptr;
}

void DrawSheetPiece(const CSpriteSet& sheet, const SpritePiece* pPiece, float x, float y, D3DCOLOR colour)
{
    IDirect3DTexture9* pTexture = nullptr;
    const SpriteRect* pRect = GetPieceRect(sheet, pPiece, &pTexture);
    if (!pRect)
        return;
    const D3DXVECTOR3 position(x, y, 0);
    g_pSprite->Draw(pTexture, &pRect->m_Source, nullptr, &position, colour);
}
