// Sprite particles, text particles and light trails. Until they land it only follows the device.
#pragma once

#include "media/sprite_set.h"
#include "platform/graphics.h"
#include "platform/math.h"

// The layers a particle is drawn in; each screen draws the layers it shows at its own point of the
// drawing order.
enum EffectLayer
{
    LayerBoard = 1,
    LayerScreen = 2,
    LayerScreenAdditive = 4,
    LayerTopAdditive = 32,
};

class CEffectsManager
{
public:
    void Clear() {} // deletes every particle; empty until the particles land
    void Update(float) {}
    // Empty until the particles land: one text particle, and the explosion preset (debris, a ring and a
    // shrinking flash, scaled by size).
    void AddTextParticle(const WORD* pGlyphs, int nCount, int iFont, D3DXVECTOR2 vPosition, D3DXVECTOR2 vAcceleration,
                         D3DXVECTOR2 vVelocity, float fLifetime, float fScale, float fScaleRate, float fRotation,
                         float fSpin, float fFadeOut, float fFadeIn, D3DCOLOR colour, BYTE bLayers);
    void EmitExplosion(float x, float y, float fSize, BYTE bLayers);
    // Empty until the particles land: one sprite particle of the effects set (the acceleration comes
    // before the velocity), the other presets, and the light trails' ageing.
    void AddSpriteParticle(int iAnim, BYTE bAnimate, int iFirstStep, D3DXVECTOR2 vPosition, D3DXVECTOR2 vAcceleration,
                           D3DXVECTOR2 vVelocity, float fLifetime, float fScale, float fScaleRate, float fRotation,
                           float fSpin, float fFadeOut, float fFadeIn, D3DCOLOR colour, BYTE bLayers);
    void EmitBurst(float x, float y, D3DCOLOR colour, BYTE bLayers);
    void EmitFlash(float x, float y, D3DCOLOR colour, float fSize, BYTE bLayers);
    void EmitStarRing(float x, float y, D3DCOLOR colour, float fRadius, int nCount, BYTE bLayers);
    void EmitDebris(float x, float y, BYTE bLayers);
    void EmitFountain(float x, float y, BYTE bLayers);
    void EmitDust(float x, float y, D3DCOLOR colour, BYTE bLayers);
    void UpdateTrails(float, float) {}
    // Empty until the light trails land: no trail can be had (-1), and a point for one does nothing.
    int AllocTrail(int /*iStyle*/, float /*fEmitRate*/, float /*fFadeRate*/) { return -1; }
    void AddTrailPoint(unsigned int /*uIndex*/, float /*x*/, float /*y*/, float /*fHalfWidth*/) {}
    // The effects sprite set (the loading step loads entry 56); the sprite set's result.
    int LoadSprites(int iEntry) { return m_Sprites.Load(iEntry); }
    CSpriteSet m_Sprites;
    // The create hook serves the reset event too.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

private:
    IDirect3DDevice9* m_pDevice = nullptr;
};

extern CEffectsManager g_EffectsManager;
