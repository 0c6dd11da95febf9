#include "game/effects_manager.h"

#include "game/test_support.h"

CEffectsManager g_EffectsManager;

std::vector<SRecordedCall>& RecordedCalls()
{
    static std::vector<SRecordedCall> s_Calls;
    return s_Calls;
}

namespace
{

// A colour as two floats that hold it exactly.
void AddColour(std::vector<float>& args, D3DCOLOR colour)
{
    args.push_back(static_cast<float>(colour >> 16));
    args.push_back(static_cast<float>(colour & 0xFFFF));
}

void Record(const char* pszName, std::vector<float> args) { RecordedCalls().push_back({pszName, std::move(args), {}}); }

} // namespace

void CEffectsManager::AddTextParticle(const WORD* pGlyphs, int nCount, int iFont, D3DXVECTOR2 vPosition,
                                      D3DXVECTOR2 vAcceleration, D3DXVECTOR2 vVelocity, float fLifetime, float fScale,
                                      float fScaleRate, float fRotation, float fSpin, float fFadeOut, float fFadeIn,
                                      D3DCOLOR colour, BYTE bLayers)
{
    SRecordedCall call = {"AddTextParticle",
                          {static_cast<float>(nCount), static_cast<float>(iFont), vPosition.x, vPosition.y,
                           vAcceleration.x, vAcceleration.y, vVelocity.x, vVelocity.y, fLifetime, fScale, fScaleRate,
                           fRotation, fSpin, fFadeOut, fFadeIn},
                          {}};
    AddColour(call.m_Args, colour);
    call.m_Args.push_back(static_cast<float>(bLayers));
    if (pGlyphs && nCount > 0)
        call.m_Glyphs.assign(pGlyphs, pGlyphs + nCount);
    RecordedCalls().push_back(call);
}

void CEffectsManager::EmitExplosion(float x, float y, float fSize, BYTE bLayers)
{
    Record("EmitExplosion", {x, y, fSize, static_cast<float>(bLayers)});
}

void CEffectsManager::AddSpriteParticle(int iAnim, BYTE bAnimate, int iFirstStep, D3DXVECTOR2 vPosition,
                                        D3DXVECTOR2 vAcceleration, D3DXVECTOR2 vVelocity, float fLifetime, float fScale,
                                        float fScaleRate, float fRotation, float fSpin, float fFadeOut, float fFadeIn,
                                        D3DCOLOR colour, BYTE bLayers)
{
    std::vector<float> args = {static_cast<float>(iAnim),
                               static_cast<float>(bAnimate),
                               static_cast<float>(iFirstStep),
                               vPosition.x,
                               vPosition.y,
                               vAcceleration.x,
                               vAcceleration.y,
                               vVelocity.x,
                               vVelocity.y,
                               fLifetime,
                               fScale,
                               fScaleRate,
                               fRotation,
                               fSpin,
                               fFadeOut,
                               fFadeIn};
    AddColour(args, colour);
    args.push_back(static_cast<float>(bLayers));
    Record("AddSpriteParticle", std::move(args));
}

void CEffectsManager::EmitBurst(float x, float y, D3DCOLOR colour, BYTE bLayers)
{
    std::vector<float> args = {x, y};
    AddColour(args, colour);
    args.push_back(static_cast<float>(bLayers));
    Record("EmitBurst", std::move(args));
}

void CEffectsManager::EmitFlash(float x, float y, D3DCOLOR colour, float fSize, BYTE bLayers)
{
    std::vector<float> args = {x, y};
    AddColour(args, colour);
    args.push_back(fSize);
    args.push_back(static_cast<float>(bLayers));
    Record("EmitFlash", std::move(args));
}

void CEffectsManager::EmitStarRing(float x, float y, D3DCOLOR colour, float fRadius, int nCount, BYTE bLayers)
{
    std::vector<float> args = {x, y};
    AddColour(args, colour);
    args.push_back(fRadius);
    args.push_back(static_cast<float>(nCount));
    args.push_back(static_cast<float>(bLayers));
    Record("EmitStarRing", std::move(args));
}

void CEffectsManager::EmitDebris(float x, float y, BYTE bLayers) { Record("EmitDebris", {x, y, float(bLayers)}); }

void CEffectsManager::EmitFountain(float x, float y, BYTE bLayers) { Record("EmitFountain", {x, y, float(bLayers)}); }

void CEffectsManager::EmitDust(float x, float y, D3DCOLOR colour, BYTE bLayers)
{
    std::vector<float> args = {x, y};
    AddColour(args, colour);
    args.push_back(static_cast<float>(bLayers));
    Record("EmitDust", std::move(args));
}

HRESULT CEffectsManager::OnCreateDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    return m_Sprites.OnCreateDevice(pDevice);
}

HRESULT CEffectsManager::OnLostDevice() { return m_Sprites.OnLostDevice(); }

HRESULT CEffectsManager::OnDestroyDevice() { return m_Sprites.OnDestroyDevice(); }
