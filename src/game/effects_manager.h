// Every short-lived visual effect: sprite particles (sparks, glows, smoke, debris), text particles
// (the score texts over the board) and the light trails that follow moving objects. The board, the
// flyers, the screens and the level scene make them; each screen draws the layers it shows at its own
// point of the drawing order, so one list serves every screen.
#pragma once

#include "media/sprite.h"
#include "media/sprite_set.h"
#include "platform/graphics.h"
#include "platform/math.h"

#include <vector>

struct SScreenVertex;

// The layers a particle is drawn in; each screen draws the layers it shows at its own point of the
// drawing order.
enum EffectLayer
{
    LayerBoard = 1,          // normal, the board's pass
    LayerScreen = 2,         // normal, the screens under their foreground
    LayerScreenAdditive = 4, // additive, the screens after layer 2
    LayerHidden = 8,         // drawn by no pass
    LayerTopAdditive = 32,   // additive, over the board, the level scene and the credits
};

// A sprite of the effects set that moves, turns, scales and fades on its own.
struct CSpriteParticle
{
    float m_fX = 0, m_fY = 0;
    float m_fVelX = 0, m_fVelY = 0;
    float m_fRotation = 0;
    float m_fSpin = 0;
    D3DCOLOR m_Colour = 0xFFFFFFFF; // its red, green and blue tint the sprite
    float m_fLifetime = 2.0f;
    float m_fFadeOut = 0; // seconds before the end; 0 = none
    float m_fFadeIn = 0;  // seconds after birth; 0 = none
    float m_fAccX = 0, m_fAccY = 1000;
    float m_fScale = 1.0f;
    float m_fScaleRate = 0;
    BYTE m_bAnimate = 0;
    BYTE m_byLayers = LayerBoard;
    // Always at (0, 0): the particle's transform places it.
    CSprite m_Sprite{0, 0, 0};
    float m_fAge = 0;
    float m_fBaseAlpha = 1.0f; // the given colour's alpha byte / 255
};

constexpr int kMaxParticleGlyphs = 50;

// A line of text centred on its position, as a glyph-index run of the string table.
struct CTextParticle
{
    float m_fX = 0, m_fY = 0;
    float m_fVelX = 0, m_fVelY = 0;
    float m_fRotation = 0;
    float m_fSpin = 0;
    float m_fLifetime = 2.0f;
    float m_fFadeOut = 0;
    float m_fFadeIn = 0;
    float m_fAccX = 0, m_fAccY = 1000;
    float m_fScale = 1.0f;
    float m_fScaleRate = 0;
    WORD m_Glyphs[kMaxParticleGlyphs] = {};
    int m_iGlyphCount = 0;
    int m_iFont = 0;                // into g_Fonts; another index draws nothing
    D3DCOLOR m_Colour = 0xFFFFFFFF; // its alpha byte is rewritten every update
    BYTE m_byLayers = LayerBoard;
    float m_fAge = 0;
    float m_fBaseAlpha = 1.0f;
};

constexpr int kTrailPoints = 15;
constexpr int kTrailCount = 30;
// The segments a trail draws at most, and the vertices they take (two triangles each).
constexpr int kTrailMaxSegments = 13;
constexpr int kTrailMaxVertices = kTrailMaxSegments * 6;

// A glowing ribbon through the recent positions of a moving object, which fade one after the other.
struct CTrail
{
    int m_bActive = 0;
    float m_Points[kTrailPoints][2] = {}; // index 0 is the head, the newest
    float m_fAlpha[kTrailPoints] = {};    // 0 to 1; below 0 for a point never set
    float m_fHalfWidth = 0;
    float m_fEmitTimer = 0; // counts down from 1 to the next recorded point
    float m_fEmitRate = 0;  // a point every 1 / rate seconds
    float m_fFadeRate = 0;  // opacity each point loses per second
    float m_fStyle = 0;     // the ribbon's texture column, 0 to 15

    // Frees the trail and zeroes its opacities and settings; the positions stay.
    void Clear();
};

// The vertices of a trail's ribbon, two triangles a segment (room for kTrailMaxVertices); returns the
// number of segments, 0 for a trail that shows nothing.
int BuildTrailVertices(const CTrail& trail, SScreenVertex* pVertices);

// No scene of play reaches these; a particle past them is dropped.
constexpr size_t kMaxSpriteParticles = 16384;
constexpr size_t kMaxTextParticles = 4096;

class CEffectsManager
{
public:
    CEffectsManager();
    ~CEffectsManager();
    CEffectsManager(const CEffectsManager&) = delete;
    CEffectsManager& operator=(const CEffectsManager&) = delete;

    // The effects sprite set (the loading step loads entry 56); the sprite set's result.
    int LoadSprites(int iEntry) { return m_Sprites.Load(iEntry); }
    // The create hook serves the reset event too. Each returns the sprite set's result.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

    // One particle, appended to its list. The acceleration comes before the velocity; a zero
    // acceleration means none at all.
    void AddSpriteParticle(int iAnim, BYTE bAnimate, int iFirstStep, D3DXVECTOR2 vPosition, D3DXVECTOR2 vAcceleration,
                           D3DXVECTOR2 vVelocity, float fLifetime, float fScale, float fScaleRate, float fRotation,
                           float fSpin, float fFadeOut, float fFadeIn, D3DCOLOR colour, BYTE bLayers);
    // Keeps the first 50 glyphs of the run.
    void AddTextParticle(const WORD* pGlyphs, int nCount, int iFont, D3DXVECTOR2 vPosition, D3DXVECTOR2 vAcceleration,
                         D3DXVECTOR2 vVelocity, float fLifetime, float fScale, float fScaleRate, float fRotation,
                         float fSpin, float fFadeOut, float fFadeIn, D3DCOLOR colour, BYTE bLayers);
    // Moves, fades and ages every particle and removes the finished ones, keeping the others' order.
    void Update(float dt);
    // Draw the particles that share a bit with the mask, oldest first, inside the frame's batch.
    void RenderSprites(BYTE byMask, bool bAdditive);
    void RenderTexts(BYTE byMask, bool bAdditive);
    // Deletes every particle and frees the lists' storage; the trails go on.
    void Clear();

    // The index of a free trail, now in use; -1 when all are taken.
    int AllocTrail(int iStyle, float fEmitRate, float fFadeRate);
    // Moves the trail's head; an index outside the pool (the -1 of a refused trail) does nothing.
    void AddTrailPoint(int iIndex, float x, float y, float fHalfWidth);
    // Ages every trail in use and frees those that have faded out. The time is not used.
    void UpdateTrails(float dt, float fTime);
    // Draws every trail in use additively, inside the frame's batch.
    void RenderTrails();

    // The presets: groups of sprite particles that recur, drawn from the game's generator in a fixed
    // order. A flash and white sparks, with high detail also a glow and coloured sparks.
    void EmitBurst(float x, float y, D3DCOLOR colour, BYTE bLayers);
    // count coloured and count white sparks from inside a disc of the radius.
    void EmitRing(float x, float y, D3DCOLOR colour, float fRadius, int nCount, BYTE bLayers);
    // A coloured glow and a white star, scaled by size.
    void EmitFlash(float x, float y, D3DCOLOR colour, float fSize, BYTE bLayers);
    // A glow and count stars evenly spaced on a circle; the stars always go to the top layer.
    void EmitStarRing(float x, float y, D3DCOLOR colour, float fRadius, int nCount, BYTE bLayers);
    // Eight embers, a ring and a shrinking flash, scaled by size.
    void EmitExplosion(float x, float y, float fSize, BYTE bLayers);
    // A small flash and four embers.
    void EmitDebris(float x, float y, BYTE bLayers);
    // A glow and 50 sparks of two random colours thrown up under gravity.
    void EmitFountain(float x, float y, BYTE bLayers);
    // Two rising puffs and a flash in the top layer, and three grains no pass draws.
    void EmitDust(float x, float y, D3DCOLOR colour, BYTE bLayers);

    CSpriteSet m_Sprites;
    std::vector<CSpriteParticle> m_SpriteParticles; // oldest first
    std::vector<CTextParticle> m_TextParticles;     // oldest first
    CTrail m_Trails[kTrailCount];

private:
    IDirect3DDevice9* m_pDevice = nullptr;
};

extern CEffectsManager g_EffectsManager;
