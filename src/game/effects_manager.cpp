#include "game/effects_manager.h"

#include "game/test_support.h"

CEffectsManager g_EffectsManager;

std::vector<SRecordedCall>& RecordedCalls()
{
    static std::vector<SRecordedCall> s_Calls;
    return s_Calls;
}

void CEffectsManager::AddTextParticle(const WORD* pGlyphs, int nCount, int iFont, D3DXVECTOR2 vPosition,
                                      D3DXVECTOR2 vAcceleration, D3DXVECTOR2 vVelocity, float fLifetime, float fScale,
                                      float fScaleRate, float fRotation, float fSpin, float fFadeOut, float fFadeIn,
                                      D3DCOLOR colour, BYTE bLayers)
{
    SRecordedCall call = {"AddTextParticle",
                          {static_cast<float>(nCount), static_cast<float>(iFont), vPosition.x, vPosition.y,
                           vAcceleration.x, vAcceleration.y, vVelocity.x, vVelocity.y, fLifetime, fScale, fScaleRate,
                           fRotation, fSpin, fFadeOut, fFadeIn, static_cast<float>(colour >> 16),
                           static_cast<float>(colour & 0xFFFF), static_cast<float>(bLayers)},
                          {}};
    if (pGlyphs && nCount > 0)
        call.m_Glyphs.assign(pGlyphs, pGlyphs + nCount);
    RecordedCalls().push_back(call);
}

void CEffectsManager::EmitExplosion(float x, float y, float fSize, BYTE bLayers)
{
    RecordedCalls().push_back({"EmitExplosion", {x, y, fSize, static_cast<float>(bLayers)}, {}});
}

HRESULT CEffectsManager::OnCreateDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    return m_Sprites.OnCreateDevice(pDevice);
}

HRESULT CEffectsManager::OnLostDevice() { return m_Sprites.OnLostDevice(); }

HRESULT CEffectsManager::OnDestroyDevice() { return m_Sprites.OnDestroyDevice(); }
