// The flyers drawn inside the frame's one sprite batch, each from the sprite set it belongs to: the
// board's for strikes, swaps and bombs, the effects' for glows, the in-game interface's for the
// power-up carriers, and the screen manager's current sheet for the goal item and the emblem.
#include "game/board.h"
#include "game/effects_manager.h"
#include "game/sprite_draw.h"
#include "media/bitmap_font.h"
#include "media/string_table.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "shell/device_callbacks.h"
#include "shell/player_files.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kPi = 3.14159265358979f;

} // namespace

const SpritePiece* GetGoalItemPiece(const CSpriteSet& sheet, int iLevel, int iPiece)
{
    if (iLevel < 0 || iPiece < 0)
        return nullptr;
    const SpriteAnim* pAnim = sheet.GetAnim(GoalItemAnim(iLevel));
    const int iStepIndex = GoalItemStep(iLevel);
    if (!pAnim || iStepIndex >= static_cast<int>(pAnim->m_Steps.size()))
        return nullptr;
    const SpriteStep* pStep = sheet.GetStep(pAnim->m_Steps[iStepIndex]);
    const SpriteFrame* pFrame = pStep ? sheet.GetFrame(pStep->m_iFrame) : nullptr;
    if (!pFrame || iPiece >= static_cast<int>(pFrame->m_Pieces.size()))
        return nullptr;
    return sheet.GetPiece(pFrame->m_Pieces[iPiece]);
}

void DrawGoalItem(const CSpriteSet& sheet, int iLevel, float x, float y, D3DCOLOR colour)
{
    const SpritePiece* pPiece = GetGoalItemPiece(sheet, iLevel, iLevel % 3);
    IDirect3DTexture9* pTexture = nullptr;
    const SpriteRect* pRect = GetPieceRect(sheet, pPiece, &pTexture);
    if (!pRect)
        return;
    const float w = static_cast<float>(pRect->m_Source.right - pRect->m_Source.left);
    const float h = static_cast<float>(pRect->m_Source.bottom - pRect->m_Source.top);
    DrawSheetPiece(sheet, pPiece, x - w / 2, y - h / 2, colour);
}

void CBoard::RenderFlyers(float time)
{
    if (!g_pSprite)
        return;
    for (int i = 0; i < m_Flyers.GetSize(); ++i)
    {
        CFlyer& f = *m_Flyers[i];
        const float p = f.m_fProgress;
        switch (f.m_iType)
        {
        case FlyerStrike:
        case FlyerComboStrike:
        case FlyerPowerStrike:
            f.m_Sprite.m_iX = static_cast<int>(f.m_fX);
            f.m_Sprite.m_iY = static_cast<int>(f.m_fY);
            f.m_Sprite.Draw(m_Sprites);
            break;
        case FlyerSwap:
        {
            const D3DXVECTOR2 a = GetCellCentre(static_cast<int>(f.m_fStartX), static_cast<int>(f.m_fStartY));
            const D3DXVECTOR2 b = GetCellCentre(static_cast<int>(f.m_fTargetX), static_cast<int>(f.m_fTargetY));
            CSprite piece(f.m_iKind + 12, static_cast<int>(a.x + p * (b.x - a.x)),
                          static_cast<int>(a.y + p * (b.y - a.y)));
            piece.Draw(m_Sprites);
            piece.Set(f.m_iValue + 12, static_cast<int>(b.x - p * (b.x - a.x)),
                      static_cast<int>(b.y - p * (b.y - a.y)));
            piece.Draw(m_Sprites);
            break;
        }
        case FlyerGoalDrop:
            RenderGoalDrop(f, time);
            break;
        case FlyerBomb:
            DrawTransformed(f.m_Sprite, m_Sprites, 1 + 2 * p, 0, f.m_fX, f.m_fY,
                            AlphaColour(std::min(1.0f, 2 * (1 - p))));
            ResetSpriteTransform();
            break;
        case FlyerFirework:
        {
            const float d = f.m_fDuration;
            const float S = f.m_iState == 0 ? d * p : f.m_iState == 1 ? d : d + 1 - p;
            const float A = f.m_iState == 1 ? 1.0f : p;
            // The two glows turn against each other, added to the picture.
            g_pSprite->Flush();
            if (m_pDevice)
                m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
            CSprite glow(4, 0, 0);
            DrawTransformed(glow, g_EffectsManager.m_Sprites, 6 * S, time / 5, f.m_fX, f.m_fY, AlphaColour(0.6f * A));
            DrawTransformed(glow, g_EffectsManager.m_Sprites, 6.5f * S, -time / 4, f.m_fX, f.m_fY,
                            AlphaColour(0.6f * A));
            g_pSprite->Flush();
            if (m_pDevice)
                m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            DrawTransformed(f.m_Sprite, g_Back.m_Sheet, S, 0, f.m_fX, f.m_fY, AlphaColour(A));
            ResetSpriteTransform();
            break;
        }
        case FlyerText:
        case FlyerBonusText:
            RenderText(f);
            break;
        case FlyerStrikeCarrier:
            f.m_Sprite.m_iStep = 2;
            f.m_Sprite.m_iX = f.m_Sprite.m_iY = 0;
            SetSpriteTransform(1 + 0.5f * std::sin(kPi * p), 0, f.m_fX, f.m_fY);
            f.m_Sprite.Draw(g_InterfaceManager.m_IngameSprites);
            ResetSpriteTransform();
            break;
        case FlyerSweeper:
        {
            const float tx = f.m_fX + 40 * std::sin(5 * p), ty = f.m_fY + 80 * std::cos(5 * p);
            const float w = 0.5f * std::sin(kPi * p);
            const struct
            {
                int iStep;
                float fScale, fTurn;
            } kLayers[] = {{3, 2.5f, -10}, {3, 2.0f, -20}, {4, 3.5f, -30}};
            f.m_Sprite.m_iX = f.m_Sprite.m_iY = 0;
            for (const auto& layer : kLayers)
            {
                f.m_Sprite.m_iStep = layer.iStep;
                SetSpriteTransform(layer.fScale + w, layer.fTurn * p, tx, ty);
                f.m_Sprite.Draw(g_InterfaceManager.m_IngameSprites);
            }
            ResetSpriteTransform();
            break;
        }
        default:
            // Charges, time sparks and exchanges show through their trails and sparkles.
            break;
        }
    }
}

void CBoard::RenderGoalDrop(const CFlyer& f, float time)
{
    CSprite halo(10, 0, 0);
    SetSpriteTransform(1.2f, time / 5, f.m_fX, f.m_fY);
    halo.Draw(m_Sprites);
    ResetSpriteTransform();
    DrawGoalItem(g_Back.m_Sheet, g_Progress.level(), static_cast<float>(static_cast<int>(f.m_fX)),
                 static_cast<float>(static_cast<int>(f.m_fY)), 0xFFFFFFFF);
}

void CBoard::RenderText(const CFlyer& f)
{
    // A font the game does not have draws nothing.
    if (f.m_iKind < 0 || f.m_iKind >= FONT_COUNT || !g_pStringTable)
        return;
    const CBitmapFont& font = g_Fonts[f.m_iKind];
    const float x = f.m_fStartX, y = f.m_fStartY, s = f.m_fDuration, W = static_cast<float>(f.m_iValue);
    const bool bMoving = f.m_iState == 0 || f.m_iState == 2;
    const float P = bMoving ? f.m_fProgress : 1.0f;
    const bool bBonus = f.m_iType == FlyerBonusText;
    float pen = bMoving && !bBonus ? x - f.m_fProgress * W / 2 : x - W / 2;

    CSprite glow(27, 0, 0);
    DrawTransformed(glow, g_EffectsManager.m_Sprites, 2.5f * s * P, 0, x,
                    y - 0.2f * s * static_cast<float>(font.m_iLineHeight), AlphaColour(0.6f * P));
    ResetSpriteTransform();

    // A string rewritten since the launch is drawn no further than it now reaches.
    const int n = std::min(f.m_iGlyphCount, g_pStringTable->GetLength(f.m_iRef));
    const WORD* pGlyphs = g_pStringTable->GetGlyphs(f.m_iRef);
    IDirect3DTexture9* pTexture = font.GetTexture();
    for (int i = 0; i < n; ++i)
    {
        const WORD glyph = pGlyphs[i];
        const float g = f.m_pGlyphProgress[i];
        // Spaces, line breaks and glyphs the font lacks draw nothing and move the pen as a space.
        if (!font.HasGlyph(glyph))
        {
            pen += static_cast<float>(font.m_iSpaceWidth) * g * s;
            continue;
        }
        const RECT source = font.GetGlyphRect(glyph);
        const float w = static_cast<float>(source.right - source.left),
                    h = static_cast<float>(source.bottom - source.top);
        const float t = static_cast<float>(static_cast<int>(y + static_cast<float>(font.GetYOffset(glyph)) * s));
        const D3DXVECTOR3 centre(w / 2, h / 2, 0);
        const D3DCOLOR colour = AlphaColour(g, f.m_Sprite.m_Colour);
        if (bBonus)
            SetSpriteTransform(s, 0, pen + s * w / 2, t + s * h / 2 - (1 - g) * 100 * s);
        else
            SetSpriteTransform(s * g, (1 - g) * 6.28f, pen + s * w / 2, t + s * h / 2);
        if (pTexture)
            g_pSprite->Draw(pTexture, &source, &centre, nullptr, colour);
        pen += (w + static_cast<float>(font.m_iSpacing)) * (bBonus ? 1.0f : g) * s;
    }
    ResetSpriteTransform();
}
