#include "game/effects_manager.h"

#include "game/test_support.h"
#include "media/bitmap_font.h"
#include "platform/system.h"
#include "shell/device_callbacks.h"
#include "shell/player_files.h"

#include <algorithm>
#include <cmath>

CEffectsManager g_EffectsManager;

namespace
{

int (*g_pfnEffectsRand)() = crt::rand;

// One value of the generator over d, the quotient taken in double and kept as a float.
float RandOver(double d)
{
    const int r = g_pfnEffectsRand();
    return static_cast<float>(r / d);
}

// An angle of 0 to 2 pi.
float RandAngle() { return RandOver(5215.18359375); }

D3DXVECTOR2 Scaled(D3DXVECTOR2 v, float f) { return D3DXVECTOR2(v.x * f, v.y * f); }
D3DXVECTOR2 Along(D3DXVECTOR2 origin, D3DXVECTOR2 dir, float f)
{
    return D3DXVECTOR2(origin.x + dir.x * f, origin.y + dir.y * f);
}

// The alpha of a particle at its age: the base alpha through the fade-in and the fade-out.
template <typename T> float FadedAlpha(const T& p)
{
    float a = p.m_fBaseAlpha;
    if (p.m_fFadeIn > p.m_fAge)
        a *= p.m_fAge / p.m_fFadeIn;
    if (p.m_fFadeOut > 0 && p.m_fFadeOut > p.m_fLifetime - p.m_fAge)
        a *= (p.m_fLifetime - p.m_fAge) / p.m_fFadeOut;
    return a;
}

// The motion of one frame, semi-implicit: the velocity first, then the position with it.
template <typename T> void Move(T& p, float dt)
{
    p.m_fVelX += p.m_fAccX * dt;
    p.m_fVelY += p.m_fAccY * dt;
    p.m_fX += p.m_fVelX * dt;
    p.m_fY += p.m_fVelY * dt;
    p.m_fRotation += p.m_fSpin * dt;
    p.m_fScale += p.m_fScaleRate * dt;
}

template <typename T>
void SetCommon(T& p, D3DXVECTOR2 vPosition, D3DXVECTOR2 vAcceleration, D3DXVECTOR2 vVelocity, float fLifetime,
               float fScale, float fScaleRate, float fRotation, float fSpin, float fFadeOut, float fFadeIn,
               BYTE bLayers)
{
    p.m_byLayers = bLayers;
    p.m_fLifetime = fLifetime;
    p.m_fScale = fScale;
    p.m_fScaleRate = fScaleRate;
    p.m_fRotation = fRotation;
    p.m_fSpin = fSpin;
    p.m_fFadeOut = fFadeOut;
    p.m_fFadeIn = fFadeIn;
    p.m_fX = vPosition.x;
    p.m_fY = vPosition.y;
    p.m_fAccX = vAcceleration.x;
    p.m_fAccY = vAcceleration.y;
    p.m_fVelX = vVelocity.x;
    p.m_fVelY = vVelocity.y;
}

float BaseAlpha(D3DCOLOR colour) { return static_cast<float>(colour >> 24) / 255.0f; }

// The particle's transform: its scale and rotation about its position.
void SetParticleTransform(float fScale, float fRotation, float x, float y)
{
    D3DXMATRIX m;
    const D3DXVECTOR2 position(x, y);
    D3DXMatrixAffineTransformation2D(&m, fScale, nullptr, fRotation, &position);
    g_pSprite->SetTransform(&m);
}

// Draws the list's particles of the mask, each by draw(p); the additive glow brackets the pass only
// when something of it is drawn.
template <typename T, typename Shown, typename Draw>
void RenderPass(IDirect3DDevice9* pDevice, const std::vector<T>& list, BYTE byMask, bool bAdditive, Shown shown,
                Draw draw)
{
    if (list.empty() || !g_pSprite || !pDevice)
        return;
    bool bBlendSet = false;
    for (const T& p : list)
    {
        if (!(p.m_byLayers & byMask) || !shown(p))
            continue;
        if (bAdditive && !bBlendSet)
        {
            g_pSprite->Flush();
            pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
            bBlendSet = true;
        }
        SetParticleTransform(p.m_fScale, p.m_fRotation, p.m_fX, p.m_fY);
        draw(p);
    }
    g_pSprite->SetTransform(&g_mIdentity);
    if (bBlendSet)
    {
        g_pSprite->Flush();
        pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }
}

} // namespace

void SetEffectsRandomForTests(int (*pfnRand)()) { g_pfnEffectsRand = pfnRand ? pfnRand : crt::rand; }

CEffectsManager::CEffectsManager()
{
    for (CTrail& trail : m_Trails)
        trail.Clear();
}

CEffectsManager::~CEffectsManager() { Clear(); }

HRESULT CEffectsManager::OnCreateDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    return m_Sprites.OnCreateDevice(pDevice);
}

HRESULT CEffectsManager::OnLostDevice() { return m_Sprites.OnLostDevice(); }

HRESULT CEffectsManager::OnDestroyDevice() { return m_Sprites.OnDestroyDevice(); }

// ---------------------------------------------------------------------------------------------
// Particles

void CEffectsManager::AddSpriteParticle(int iAnim, BYTE bAnimate, int iFirstStep, D3DXVECTOR2 vPosition,
                                        D3DXVECTOR2 vAcceleration, D3DXVECTOR2 vVelocity, float fLifetime, float fScale,
                                        float fScaleRate, float fRotation, float fSpin, float fFadeOut, float fFadeIn,
                                        D3DCOLOR colour, BYTE bLayers)
{
    if (m_SpriteParticles.size() >= kMaxSpriteParticles)
        return;
    m_SpriteParticles.emplace_back();
    CSpriteParticle& p = m_SpriteParticles.back();
    SetCommon(p, vPosition, vAcceleration, vVelocity, fLifetime, fScale, fScaleRate, fRotation, fSpin, fFadeOut,
              fFadeIn, bLayers);
    p.m_Colour = colour;
    p.m_fBaseAlpha = BaseAlpha(colour);
    p.m_bAnimate = bAnimate;
    p.m_Sprite.Set(iAnim, 0, 0);
    p.m_Sprite.m_iStep = iFirstStep;
    // Drawn before its first update, it shows as that update will show it.
    p.m_Sprite.m_Colour = AlphaColour(FadedAlpha(p), colour);
}

void CEffectsManager::AddTextParticle(const WORD* pGlyphs, int nCount, int iFont, D3DXVECTOR2 vPosition,
                                      D3DXVECTOR2 vAcceleration, D3DXVECTOR2 vVelocity, float fLifetime, float fScale,
                                      float fScaleRate, float fRotation, float fSpin, float fFadeOut, float fFadeIn,
                                      D3DCOLOR colour, BYTE bLayers)
{
    if (m_TextParticles.size() >= kMaxTextParticles)
        return;
    m_TextParticles.emplace_back();
    CTextParticle& p = m_TextParticles.back();
    SetCommon(p, vPosition, vAcceleration, vVelocity, fLifetime, fScale, fScaleRate, fRotation, fSpin, fFadeOut,
              fFadeIn, bLayers);
    p.m_fBaseAlpha = BaseAlpha(colour);
    p.m_Colour = AlphaColour(FadedAlpha(p), colour);
    p.m_iGlyphCount = pGlyphs ? std::min(std::max(nCount, 0), kMaxParticleGlyphs) : 0;
    std::copy(pGlyphs, pGlyphs + p.m_iGlyphCount, p.m_Glyphs);
    p.m_iFont = iFont;
}

void CEffectsManager::Update(float dt)
{
    // One pass that keeps the survivors in order: each particle's step depends on itself alone, so
    // the result is that of removing the finished ones one by one.
    size_t nKept = 0;
    for (size_t i = 0; i < m_SpriteParticles.size(); ++i)
    {
        CSpriteParticle& p = m_SpriteParticles[i];
        bool bEnded = false;
        if (p.m_bAnimate)
            bEnded = p.m_Sprite.Update(m_Sprites, dt, false) == SpriteFinished;
        Move(p, dt);
        p.m_Sprite.m_Colour = AlphaColour(FadedAlpha(p), p.m_Colour);
        p.m_fAge += dt;
        if (bEnded || p.m_fLifetime <= p.m_fAge)
            continue;
        if (nKept != i)
            m_SpriteParticles[nKept] = p;
        ++nKept;
    }
    m_SpriteParticles.resize(nKept);

    nKept = 0;
    for (size_t i = 0; i < m_TextParticles.size(); ++i)
    {
        CTextParticle& p = m_TextParticles[i];
        Move(p, dt);
        p.m_Colour = AlphaColour(FadedAlpha(p), p.m_Colour);
        p.m_fAge += dt;
        if (p.m_fLifetime <= p.m_fAge)
            continue;
        if (nKept != i)
            m_TextParticles[nKept] = p;
        ++nKept;
    }
    m_TextParticles.resize(nKept);
}

void CEffectsManager::RenderSprites(BYTE byMask, bool bAdditive)
{
    RenderPass(
        m_pDevice, m_SpriteParticles, byMask, bAdditive, [](const CSpriteParticle&) { return true; },
        [this](const CSpriteParticle& p) { p.m_Sprite.Draw(m_Sprites); });
}

void CEffectsManager::RenderTexts(BYTE byMask, bool bAdditive)
{
    RenderPass(
        m_pDevice, m_TextParticles, byMask, bAdditive,
        [](const CTextParticle& p) { return p.m_iFont >= 0 && p.m_iFont < FONT_COUNT; },
        [](const CTextParticle& p)
        {
            g_Fonts[p.m_iFont].DrawGlyphs(0, 0, p.m_Glyphs, p.m_iGlyphCount, p.m_Colour, FontCentre | FontHalfBaseline,
                                          nullptr);
        });
}

void CEffectsManager::Clear()
{
    std::vector<CSpriteParticle>().swap(m_SpriteParticles);
    std::vector<CTextParticle>().swap(m_TextParticles);
}

// ---------------------------------------------------------------------------------------------
// Light trails

void CTrail::Clear()
{
    m_bActive = 0;
    m_fEmitTimer = 0;
    std::fill(m_fAlpha, m_fAlpha + kTrailPoints, 0.0f);
    m_fHalfWidth = m_fEmitRate = m_fFadeRate = m_fStyle = 0;
}

int CEffectsManager::AllocTrail(int iStyle, float fEmitRate, float fFadeRate)
{
    for (int i = 0; i < kTrailCount; ++i)
    {
        CTrail& trail = m_Trails[i];
        if (trail.m_bActive)
            continue;
        trail.m_fEmitTimer = 0;
        trail.m_fEmitRate = fEmitRate;
        trail.m_fStyle = static_cast<float>(iStyle);
        trail.m_fFadeRate = fFadeRate;
        trail.m_bActive = 1;
        std::fill(trail.m_fAlpha, trail.m_fAlpha + kTrailPoints, -0.01f);
        return i;
    }
    return -1;
}

void CEffectsManager::AddTrailPoint(int iIndex, float x, float y, float fHalfWidth)
{
    if (iIndex < 0 || iIndex >= kTrailCount)
        return;
    CTrail& trail = m_Trails[iIndex];
    trail.m_fHalfWidth = fHalfWidth;
    trail.m_fAlpha[0] = 1;
    trail.m_Points[0][0] = x;
    trail.m_Points[0][1] = y;
    if (trail.m_fAlpha[1] < 0)
    {
        trail.m_fAlpha[1] = 0;
        trail.m_Points[1][0] = x;
        trail.m_Points[1][1] = y;
    }
    if (trail.m_fEmitTimer <= 0)
    {
        // The oldest point drops off the end.
        for (int k = kTrailPoints - 1; k >= 1; --k)
        {
            trail.m_Points[k][0] = trail.m_Points[k - 1][0];
            trail.m_Points[k][1] = trail.m_Points[k - 1][1];
            trail.m_fAlpha[k] = trail.m_fAlpha[k - 1];
        }
        trail.m_fEmitTimer = 1.0f;
        trail.m_fAlpha[0] = 1;
        trail.m_Points[0][0] = x;
        trail.m_Points[0][1] = y;
    }
}

void CEffectsManager::UpdateTrails(float dt, float)
{
    for (CTrail& trail : m_Trails)
    {
        if (!trail.m_bActive)
            continue;
        trail.m_fEmitTimer -= trail.m_fEmitRate * dt;
        bool bLit = false;
        for (float& fAlpha : trail.m_fAlpha)
            if (fAlpha > 0)
            {
                bLit = true;
                fAlpha = std::max(fAlpha - trail.m_fFadeRate * dt, 0.0f);
            }
        if (!bLit)
            trail.m_bActive = 0;
    }
}

int BuildTrailVertices(const CTrail& trail, SScreenVertex* pVertices)
{
    int n = 0;
    while (n < kTrailMaxSegments && trail.m_fAlpha[n] > 0)
        ++n;
    auto point = [&](int i) { return D3DXVECTOR2(trail.m_Points[i][0], trail.m_Points[i][1]); };
    auto unit = [](D3DXVECTOR2 v)
    {
        D3DXVECTOR2 out;
        D3DXVec2Normalize(&out, &v);
        return out;
    };
    const float w = trail.m_fHalfWidth, s = trail.m_fStyle / 16.0f;
    for (int i = 0; i < n; ++i)
    {
        const D3DXVECTOR2 p = point(i), q = point(i + 1);
        const D3DXVECTOR2 d = unit(D3DXVECTOR2(q.x - p.x, q.y - p.y));
        // The last two segments end square to themselves.
        const D3DXVECTOR2 e = i < n - 2 ? unit(D3DXVECTOR2(point(i + 2).x - q.x, point(i + 2).y - q.y)) : d;
        const D3DXVECTOR2 nP(d.y, -d.x), nQ(e.y, -e.x);
        const D3DCOLOR head = AlphaColour(trail.m_fAlpha[i]), tail = AlphaColour(trail.m_fAlpha[i + 1]);
        const SScreenVertex a = {p.x - w * nP.x, p.y - w * nP.y, 0, 1, head, s, 0.001f};
        const SScreenVertex b = {p.x + w * nP.x, p.y + w * nP.y, 0, 1, head, s + 1.0f / 16.0f, 0.001f};
        const SScreenVertex c = {q.x - w * nQ.x, q.y - w * nQ.y, 0, 1, tail, s, 0.249f};
        const SScreenVertex dd = {q.x + w * nQ.x, q.y + w * nQ.y, 0, 1, tail, s + 1.0f / 16.0f, 0.249f};
        SScreenVertex* pOut = pVertices + 6 * i;
        pOut[0] = a;
        pOut[1] = b;
        pOut[2] = c;
        pOut[3] = b;
        pOut[4] = c;
        pOut[5] = dd;
    }
    return n;
}

void CEffectsManager::RenderTrails()
{
    if (!g_pSprite || !m_pDevice)
        return;
    g_pSprite->Flush();
    m_pDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    m_pDevice->SetFVF(FVF_SCREENVERTEX);
    m_pDevice->SetTexture(0, m_Sprites.GetTextures().GetTexture(0));
    for (const CTrail& trail : m_Trails)
    {
        if (!trail.m_bActive)
            continue;
        SScreenVertex vertices[kTrailMaxVertices];
        const int n = BuildTrailVertices(trail, vertices);
        if (n > 0)
            m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(2 * n), vertices, sizeof(SScreenVertex));
    }
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// ---------------------------------------------------------------------------------------------
// Presets. Every value is drawn into its own local, in the order given, so that a seeded run always
// makes the same particles.

void CEffectsManager::EmitBurst(float x, float y, D3DCOLOR colour, BYTE bLayers)
{
    const D3DXVECTOR2 centre(x, y), none(0, 0);
    AddSpriteParticle(10, 0, 0, centre, none, none, 0.6f, 0.6f, 2.4f, 0, 0, 0.4f, 0.1f, 0x88FFFFFF, bLayers);
    auto sparks = [&](int iAnim, D3DCOLOR c)
    {
        for (int i = 0; i < 20; ++i)
        {
            const float a = RandAngle();
            const float fSpeed = 30.0f + RandOver(327.67);
            const float fDistance = RandOver(1638.35);
            const float fLifetime = 0.8f + RandOver(81917.5);
            const D3DXVECTOR2 dir(std::sin(a), std::cos(a));
            AddSpriteParticle(iAnim, 0, 0, Along(centre, dir, fDistance), none, Scaled(dir, fSpeed), fLifetime, 1,
                              -0.1f, 0, 0, 0.3f, 0.02f, c, bLayers);
        }
    };
    if (g_bHighDetail == 1)
    {
        AddSpriteParticle(11, 0, 0, centre, none, none, 1.2f, 1.4f, -0.3f, 0, 0.5f, 0.3f, 0.1f, colour, bLayers);
        sparks(2, colour);
    }
    sparks(1, 0xFFFFFFFF);
}

void CEffectsManager::EmitRing(float x, float y, D3DCOLOR colour, float fRadius, int nCount, BYTE bLayers)
{
    const D3DXVECTOR2 centre(x, y), none(0, 0);
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < nCount; ++i)
        {
            const float a = RandAngle();
            const float fSpeed = 20.0f + RandOver(327.67);
            const int r = g_pfnEffectsRand();
            const float fDistance = static_cast<float>(r * static_cast<double>(fRadius) / 32767.0);
            const float fLifetime = 1.4f + RandOver(81917.5);
            const D3DXVECTOR2 dir(std::sin(a), std::cos(a));
            AddSpriteParticle(k == 0 ? 2 : 1, 0, 0, Along(centre, dir, fDistance), none, Scaled(dir, fSpeed), fLifetime,
                              1, -0.1f, 0, 0, 0.3f, 0, k == 0 ? colour : 0xFFFFFFFF, bLayers);
        }
}

void CEffectsManager::EmitFlash(float x, float y, D3DCOLOR colour, float fSize, BYTE bLayers)
{
    const D3DXVECTOR2 centre(x, y), none(0, 0);
    AddSpriteParticle(11, 0, 0, centre, none, none, 0.6f, fSize / 25.0f, -0.3f, 0, 0.5f, 0.3f, 0.1f, colour, bLayers);
    AddSpriteParticle(24, 0, 0, centre, none, none, 0.4f, fSize / 20.0f, 4.0f, 0, 0.5f, 0.4f, 0.1f, 0xFFFFFFFF,
                      bLayers);
}

void CEffectsManager::EmitStarRing(float x, float y, D3DCOLOR colour, float fRadius, int nCount, BYTE bLayers)
{
    const D3DXVECTOR2 centre(x, y), none(0, 0);
    AddSpriteParticle(11, 0, 0, centre, none, none, 0.6f, fRadius / 25.0f, -0.3f, 0, 0.5f, 0.3f, 0.1f, colour, bLayers);
    if (nCount <= 0)
        return;
    const float fStep = 6.2831855f / static_cast<float>(nCount);
    for (int i = 0; i < nCount; ++i)
    {
        const float a = static_cast<float>(i) * fStep;
        const float fDistance = fRadius + RandOver(163835);
        const float fRotation = RandOver(10430.06);
        const D3DXVECTOR2 dir(std::sin(a), std::cos(a));
        AddSpriteParticle(1, 0, 0, Along(centre, dir, fDistance), none, Scaled(dir, 5.0f), 2.0f, 1, -0.1f, fRotation,
                          0.6f, 0.3f, 0.1f, colour, LayerTopAdditive);
    }
}

void CEffectsManager::EmitExplosion(float x, float y, float fSize, BYTE bLayers)
{
    const D3DXVECTOR2 centre(x, y), none(0, 0);
    for (int i = 0; i < 8; ++i)
    {
        const float a = RandAngle();
        const float fSpeed = 80.0f + RandOver(655.34);
        const float fDistance = RandOver(1638.35);
        const float fFactor = 1.2f + RandOver(54611.6640625);
        const D3DXVECTOR2 dir(std::cos(a), std::sin(a));
        AddSpriteParticle(5, 0, 0, Along(centre, dir, fDistance * fSize), none, Scaled(dir, fSpeed * fSize), 0.7f,
                          fFactor * fSize, 0.2f, a, 0, 0.3f, 0, 0xFFFFFFFF, bLayers);
    }
    AddSpriteParticle(7, 0, 1, centre, none, none, 0.5f * fSize, 0.8f * fSize, 6.0f, 0, 0.6f, 0.2f, 0.05f, 0xFFFFFFFF,
                      bLayers);
    AddSpriteParticle(4, 0, 0, centre, none, none, 0.3f, 5.0f * fSize, -6.0f, 0, -0.4f, 0.18f, 0, 0xFFFFFFFF, bLayers);
}

void CEffectsManager::EmitDebris(float x, float y, BYTE bLayers)
{
    const D3DXVECTOR2 centre(x, y), none(0, 0);
    AddSpriteParticle(4, 0, 0, centre, none, none, 0.3f, 1, -0.4f, 0, -0.4f, 0.1f, 0, 0x88FFFFFF, bLayers);
    for (int i = 0; i < 4; ++i)
    {
        const float a = RandAngle();
        const float fSpeed = 50.0f + RandOver(655.34);
        const float fDistance = RandOver(10922.333);
        const float fScale = 0.3f + RandOver(81917.5);
        const D3DXVECTOR2 dir(std::cos(a), std::sin(a));
        AddSpriteParticle(5, 0, 0, Along(centre, dir, fDistance), none, Scaled(dir, fSpeed), 0.4f, fScale, 0.1f, a, 0,
                          0.2f, 0, 0xFFFFFFFF, bLayers);
    }
}

void CEffectsManager::EmitFountain(float x, float y, BYTE bLayers)
{
    const D3DXVECTOR2 centre(x, y), none(0, 0), gravity(0, 150);
    auto colour = []
    {
        const int r = static_cast<int>(RandOver(32767) * 255.0f);
        const int g = static_cast<int>(RandOver(32767) * 255.0f);
        const int b = static_cast<int>(RandOver(32767) * 255.0f);
        return D3DCOLOR_ARGB(0xFF, r, g, b);
    };
    const D3DCOLOR p = colour();
    const D3DCOLOR q = colour();
    AddSpriteParticle(11, 0, 0, centre, none, none, 0.6f, 0.8f, -0.3f, 0, 0.5f, 0.3f, 0.1f, p, bLayers);
    for (int i = 0; i < 50; ++i)
    {
        const bool bLarge = i < 30;
        const float a = RandAngle();
        const float fSpeedX = 30.0f + RandOver(327.67);
        const float fSpeedY = 30.0f + RandOver(327.67);
        const float fDistance = RandOver(1638.35);
        const float fScale = (bLarge ? 1.0f : 0.6f) + RandOver(23405);
        const float fLifetime = 1.4f + RandOver(54611.6640625);
        const D3DXVECTOR2 dir(std::sin(a), std::cos(a));
        AddSpriteParticle(bLarge ? 2 : 1, 0, 0, Along(centre, dir, fDistance), gravity,
                          D3DXVECTOR2(fSpeedX * dir.x, fSpeedY * dir.y - 50.0f), fLifetime, fScale, -0.1f, 0, 0, 0.3f,
                          0, bLarge ? p : q, bLayers);
    }
}

void CEffectsManager::EmitDust(float x, float y, D3DCOLOR colour, BYTE)
{
    const D3DXVECTOR2 centre(x, y), none(0, 0);
    {
        const float fRise = RandOver(6553.4);
        const float fSpin = RandOver(16383.5) - 1.0f;
        const float fRotation = RandOver(10435.35);
        const float fScale = 1.4f + RandOver(81917.5);
        AddSpriteParticle(9, 0, 0, centre, none, D3DXVECTOR2(0, -15.0f - fRise), 1.4f, fScale, -0.4f, fRotation, fSpin,
                          0.5f, 0.1f, colour, LayerTopAdditive);
    }
    {
        const float fRise = RandOver(6553.4);
        const float px = x - 20.0f + RandOver(819.175);
        const float py = y - 20.0f + RandOver(819.175);
        const float fSpin = RandOver(16383.5) - 1.0f;
        const float fRotation = RandOver(10435.35);
        const float fScale = 0.7f + RandOver(81917.5);
        AddSpriteParticle(9, 0, 0, D3DXVECTOR2(px, py), none, D3DXVECTOR2(0, -15.0f - fRise), 1.2f, fScale, 0.4f,
                          fRotation, fSpin, 0.5f, 0.1f, colour, LayerTopAdditive);
    }
    {
        const float fSpin = RandOver(16383.5) - 1.0f;
        const float fRotation = RandOver(10435.35);
        AddSpriteParticle(10, 0, 0, centre, none, none, 0.6f, 0.4f, 0.7f, fRotation, fSpin, 0.5f, 0, colour,
                          LayerTopAdditive);
    }
    // Grains that no pass draws; they keep the dust's draws from the generator the same.
    for (int i = 0; i < 3; ++i)
    {
        const float a = RandAngle();
        const float fSpeed = 30.0f + RandOver(3276.7);
        const float fDistance = RandOver(10922.333);
        const float fScale = 0.3f + RandOver(81917.5);
        const D3DXVECTOR2 dir(std::cos(a), std::sin(a));
        AddSpriteParticle(12, 0, 0, Along(centre, dir, fDistance), D3DXVECTOR2(0, 200), Scaled(dir, fSpeed), 1.0f,
                          fScale, -0.2f, 0, 0, 0.2f, 0, colour, LayerHidden);
    }
}
