// Sprite instances: one animation of a sprite set played and drawn through the frame's sprite batch.
// The set is not kept in the instance; every operation is given it. Beside them, the box tests and
// the easing curve the screens use.
#pragma once

#include "media/sprite_set.h"
#include "platform/sprite.h"

// The frame's one sprite batch, through which every sprite and text is drawn. It lives with the drawing
// that uses it; the shell's reset callback makes it and the lost callback releases it (null without a
// device).
extern ID3DXSprite* g_pSprite;

// What Update reports.
enum SpriteUpdate
{
    SpriteSameStep = 0,
    SpriteNextStep = 1,
    SpriteFinished = 2,
};

class CSprite
{
public:
    CSprite() = default;
    CSprite(int iAnim, int x, int y) : m_iAnim(iAnim), m_iX(x), m_iY(y) {}

    // Everything anew: step 0, a fresh clock, not finished, white.
    int Set(int iAnim, int x, int y);
    // Another animation from its start; the position and the colour stay.
    void SetAnimation(int iAnim);
    // Advances the clock by at most one step: SpriteSameStep, SpriteNextStep or SpriteFinished. Step
    // motion moves the instance only when the set's steps have motion and the caller asks for it.
    int Update(const CSpriteSet& set, float fDt, bool bApplyMotion);

    void Draw(const CSpriteSet& set) const;
    // Cuts each piece at the right and bottom so that it ends within maxW x maxH of the position; -1
    // leaves that side whole.
    void DrawClipped(const CSpriteSet& set, int iMaxW, int iMaxH) const;
    // As DrawClipped, with the picture slid left by sx and up by sy under the fixed window.
    void DrawOffset(const CSpriteSet& set, int iShiftX, int iShiftY, int iMaxW, int iMaxH) const;
    // Repeats the frame over width x height (height -1: one row), cutting the last column and row.
    void DrawTiled(const CSpriteSet& set, int iWidth, int iHeight);

    // The box stored with the current frame; zero when the animation or the step is not in the set.
    SpriteBox GetFrameRect(const CSpriteSet& set) const;
    // The union of the current frame's placed rectangles, relative to the position.
    RECT GetBounds(const CSpriteSet& set) const;
    int GetWidth(const CSpriteSet& set) const;
    int GetHeight(const CSpriteSet& set) const;

    // The current frame; null when the animation or the step is not in the set.
    const SpriteFrame* GetFrame(const CSpriteSet& set) const;

    int m_iAnim = 0;
    int m_iX = 0;
    int m_iY = 0;
    float m_fTime = 0;
    int m_iStep = 0;
    BYTE m_bFinished = 0;
    D3DCOLOR m_Colour = 0xFFFFFFFF;

private:
    const SpriteStep* GetCurrentStep(const CSpriteSet& set) const;
    void DrawPieces(const CSpriteSet& set, int iShiftX, int iShiftY, int iMaxW, int iMaxH) const;
};

// Every edge is inside.
bool IsPointInRect(int px, int py, int left, int top, int width, int height);
// 3s^2 - 2s^3, not clamped.
float EaseCurve(float s);
// A colour (white by default) with the alpha byte trunc(a * 255) of the alpha clamped to 0..1; a
// missing alpha (NaN) is clear.
D3DCOLOR AlphaColour(float fAlpha, D3DCOLOR rgb = 0xFFFFFF);
