#include "media/sprite.h"

#include "platform/math.h"

#include <algorithm>
#include <climits>

ID3DXSprite* g_pSprite = nullptr;

namespace
{

// Holds a 64-bit result at the nearest int limit, so positions and sizes stop at the edge of the
// range instead of wrapping.
int ClampToInt(long long v) { return static_cast<int>(std::min<long long>(std::max<long long>(v, INT_MIN), INT_MAX)); }

} // namespace

int CSprite::Set(int iAnim, int x, int y)
{
    m_iAnim = iAnim;
    m_iX = x;
    m_iY = y;
    m_fTime = 0;
    m_iStep = 0;
    m_bFinished = 0;
    m_Colour = 0xFFFFFFFF;
    return 0;
}

// Asking for the animation already playing restarts it as well.
void CSprite::SetAnimation(int iAnim)
{
    m_iAnim = iAnim;
    m_fTime = 0;
    m_iStep = 0;
    m_bFinished = 0;
}

const SpriteStep* CSprite::GetCurrentStep(const CSpriteSet& set) const
{
    const SpriteAnim* pAnim = set.GetAnim(m_iAnim);
    // The members are public and the set comes from the caller, so the step is checked against
    // this set's animation on every call.
    if (!pAnim || m_iStep < 0 || m_iStep >= pAnim->m_byStepCount)
        return nullptr;
    return set.GetStep(pAnim->m_Steps[m_iStep]);
}

const SpriteFrame* CSprite::GetFrame(const CSpriteSet& set) const
{
    const SpriteStep* pStep = GetCurrentStep(set);
    return pStep ? set.GetFrame(pStep->m_iFrame) : nullptr;
}

// Durations are hundredths of the unit of fDt. With a duration of 10 and fDt of 0.25 the step ends
// at 0.10 and 0.15 stays on the clock, so the next call starts from that surplus and may leave the
// next step at once.
int CSprite::Update(const CSpriteSet& set, float fDt, bool bApplyMotion)
{
    if (m_bFinished)
        return SpriteFinished;
    const SpriteAnim* pAnim = set.GetAnim(m_iAnim);
    const SpriteStep* pStep = GetCurrentStep(set);
    // An animation or a step the set does not have, an empty animation among them, has ended.
    if (!pStep)
        return SpriteFinished;
    m_fTime += fDt;
    float fDuration = static_cast<float>(pStep->m_iDuration) / 100.0f;
    if (m_fTime < fDuration)
        return SpriteSameStep;
    // The motion belongs to the step being left and is applied as it ends, for the last step of an
    // animation too.
    if (bApplyMotion && (set.GetFlags() & SprStepMotion))
    {
        m_iX = ClampToInt(static_cast<long long>(m_iX) + pStep->m_iDx);
        m_iY = ClampToInt(static_cast<long long>(m_iY) + pStep->m_iDy);
    }
    m_fTime -= fDuration;
    ++m_iStep;
    if (m_iStep < pAnim->m_byStepCount)
        return SpriteNextStep;
    if (pAnim->m_iFlags & kSpriteAnimLoops)
    {
        m_iStep = 0;
        return SpriteNextStep;
    }
    // The step goes back to the last one, so a finished sprite keeps showing its final frame.
    m_bFinished = 1;
    m_iStep = pAnim->m_byStepCount - 1;
    return SpriteFinished;
}

void CSprite::DrawPieces(const CSpriteSet& set, int iShiftX, int iShiftY, int iMaxW, int iMaxH) const
{
    const SpriteFrame* pFrame = GetFrame(set);
    if (!pFrame || !g_pSprite)
        return;
    static const D3DXVECTOR3 kCentre(0, 0, 0);
    for (int iPiece : pFrame->m_Pieces)
    {
        // Neither lookup is tested for null: CSpriteSet::Load refuses a set in which a frame's
        // piece or a piece's rectangle is out of range.
        const SpritePiece* pPiece = set.GetPiece(iPiece);
        const SpriteRect* pRect = set.GetRect(pPiece->m_iRect);
        // A rectangle past the end of the texture list, or whose texture failed, draws nothing.
        IDirect3DTexture9* pTexture = set.GetTextures().GetTexture(pRect->m_byTexture);
        if (!pTexture)
            continue;
        // The edges are widened to 64 bits so that the shifts and cuts below cannot overflow.
        long long left = pRect->m_Source.left, top = pRect->m_Source.top;
        long long right = pRect->m_Source.right, bottom = pRect->m_Source.bottom;
        // Only the source moves, not the place it is drawn at, which slides the picture under the
        // window. A negative shift means none.
        if (iShiftX >= 0)
            left += iShiftX;
        if (iShiftY >= 0)
            top += iShiftY;
        // The piece's far edge may reach the window's edge at most: x + dx + w <= x + maxW.
        if (iMaxW != -1 && pPiece->m_iDx + (right - left) > iMaxW)
            right -= pPiece->m_iDx + (right - left) - iMaxW;
        if (iMaxH != -1 && pPiece->m_iDy + (bottom - top) > iMaxH)
            bottom -= pPiece->m_iDy + (bottom - top) - iMaxH;
        // A piece that starts at or beyond the window's edge, or is shifted out entirely, has no
        // area left.
        if (left >= right || top >= bottom)
            continue;
        const RECT source{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                          static_cast<LONG>(bottom)};
        const D3DXVECTOR3 position(static_cast<float>(static_cast<long long>(m_iX) + pPiece->m_iDx),
                                   static_cast<float>(static_cast<long long>(m_iY) + pPiece->m_iDy), 0);
        g_pSprite->Draw(pTexture, &source, &kCentre, &position, m_Colour);
    }
}

void CSprite::Draw(const CSpriteSet& set) const { DrawPieces(set, -1, -1, -1, -1); }

void CSprite::DrawClipped(const CSpriteSet& set, int iMaxW, int iMaxH) const { DrawPieces(set, -1, -1, iMaxW, iMaxH); }

void CSprite::DrawOffset(const CSpriteSet& set, int iShiftX, int iShiftY, int iMaxW, int iMaxH) const
{
    DrawPieces(set, iShiftX, iShiftY, iMaxW, iMaxH);
}

// The instance's own position serves as the pen and is put back at the end, which is why this
// method is not const. With a tile 32 wide and a width of 70, each row gets two whole tiles and a
// third cut to 6.
void CSprite::DrawTiled(const CSpriteSet& set, int iWidth, int iHeight)
{
    const int tw = GetWidth(set), th = GetHeight(set);
    // A tile without area would never fill anything.
    if (tw <= 0 || th <= 0)
        return;
    const int x0 = m_iX, y0 = m_iY;
    int nRowsLeft = iHeight == -1 ? th : iHeight;
    // Draws one row from x0, with iCutH as its height or -1 for whole tiles, and returns the pen
    // to x0.
    auto drawRow = [&](int iCutH)
    {
        int nLeft = iWidth;
        for (; nLeft >= tw; nLeft -= tw, m_iX += tw)
            if (iCutH == -1)
                Draw(set);
            else
                DrawClipped(set, -1, iCutH);
        if (nLeft > 0)
            DrawClipped(set, nLeft, iCutH);
        m_iX = x0;
    };
    for (; nRowsLeft >= th; nRowsLeft -= th, m_iY += th)
        drawRow(-1);
    if (nRowsLeft > 0)
        drawRow(nRowsLeft);
    m_iX = x0;
    m_iY = y0;
}

SpriteBox CSprite::GetFrameRect(const CSpriteSet& set) const
{
    const SpriteFrame* pFrame = GetFrame(set);
    SpriteBox box{0, 0, 0, 0};
    return pFrame ? pFrame->m_Box : box;
}

RECT CSprite::GetBounds(const CSpriteSet& set) const
{
    RECT bounds{0, 0, 0, 0};
    const SpriteFrame* pFrame = GetFrame(set);
    if (!pFrame)
        return bounds;
    // The first piece sets the bounds outright; joining it to the zero rectangle would always take
    // in the position itself. Pieces spanning 10 to 30 and 25 to 60 give 10 to 60. A frame without
    // pieces stays at zero.
    bool bFirst = true;
    for (int iPiece : pFrame->m_Pieces)
    {
        const SpritePiece* pPiece = set.GetPiece(iPiece);
        const SpriteRect* pRect = set.GetRect(pPiece->m_iRect);
        const LONG left = pPiece->m_iDx, top = pPiece->m_iDy;
        const LONG right = ClampToInt(static_cast<long long>(left) + pRect->m_iW);
        const LONG bottom = ClampToInt(static_cast<long long>(top) + pRect->m_iH);
        if (bFirst)
            bounds = RECT{left, top, right, bottom};
        else
            bounds = RECT{std::min(bounds.left, left), std::min(bounds.top, top), std::max(bounds.right, right),
                          std::max(bounds.bottom, bottom)};
        bFirst = false;
    }
    return bounds;
}

int CSprite::GetWidth(const CSpriteSet& set) const
{
    const RECT bounds = GetBounds(set);
    return ClampToInt(static_cast<long long>(bounds.right) - bounds.left);
}

int CSprite::GetHeight(const CSpriteSet& set) const
{
    const RECT bounds = GetBounds(set);
    return ClampToInt(static_cast<long long>(bounds.bottom) - bounds.top);
}

// A box at 5 with width 10 accepts 5 through 15, so boxes that touch share their common edge. The
// far edges are summed in 64 bits and cannot wrap.
bool IsPointInRect(int px, int py, int left, int top, int width, int height)
{
    return left <= px && static_cast<long long>(px) <= static_cast<long long>(left) + width && top <= py &&
           static_cast<long long>(py) <= static_cast<long long>(top) + height;
}

float EaseCurve(float s)
{
    // Both tangents have no y part, so the curve leaves 0 and reaches 1 with no slope: 0.25 gives
    // 0.15625 and 0.5 gives 0.5.
    const D3DXVECTOR2 start(0, 0), end(1, 1), tangent(1, 0);
    D3DXVECTOR2 out;
    D3DXVec2Hermite(&out, &start, &tangent, &end, &tangent, s);
    return out.y;
}

D3DCOLOR AlphaColour(float fAlpha, D3DCOLOR rgb)
{
    const float a = fAlpha > 0.0f ? (fAlpha < 1.0f ? fAlpha : 1.0f) : 0.0f;
    return (static_cast<D3DCOLOR>(a * 255.0f) << 24) | (rgb & 0xFFFFFF);
}
