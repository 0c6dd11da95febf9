// The board layer of the puzzle screen, once a frame inside the frame's one sprite batch: the border,
// the cells, the pieces and their glows, the chain and the held piece in board coordinates; then, on
// the screen, the summary's panel and tally, the HUD, the effects, the flyers and the power-ups.
#include "game/board.h"
#include "game/effects_manager.h"
#include "game/sprite_draw.h"
#include "media/bitmap_font.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "shell/device_callbacks.h"
#include "shell/frame.h"
#include "shell/input.h"
#include "shell/player_files.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kPi = 3.14159265358979f;

// The board's sprite animations beside the cell ones.
constexpr int kRingAnim = 10; // the goal's frame and the glow on step 0, the chain link on step 2
constexpr int kLockAnim = 11;
constexpr int kColourAnim = 12; // + the colour type
constexpr int kWildAnim = 22;
constexpr int kBombAnim = 24; // + 0, 1, 2 for the bomb, the strike bomb and the time piece

// The effects set's.
constexpr int kHeldGlowAnim = 4;
constexpr int kBigChainRingAnim = 7;
constexpr int kBlastGlowAnim = 24;
constexpr int kBeamAnim = 25;

float Trunc(float v) { return static_cast<float>(static_cast<int>(v)); }

bool IsColourType(int iType) { return iType >= 0 && iType < PieceColourCount; }

} // namespace

int CBoard::GetDrawColumn(int i) const
{
    if (!m_bHexagonal)
        return i;
    // Neighbouring columns overlap: the even ones first, then the odd ones over them.
    const int nEven = (m_iCols + 1) / 2;
    return i < nEven ? 2 * i : 2 * (i - nEven) + 1;
}

float CBoard::GetBlastGlowRadius() const { return m_bHexagonal ? 4.0f : 3.5f; }

void CBoard::DrawScratch(int iAnim, int iStep, float x, float y, D3DCOLOR colour)
{
    m_Scratch.Set(iAnim, static_cast<int>(x), static_cast<int>(y));
    m_Scratch.m_iStep = iStep;
    m_Scratch.m_Colour = colour;
    m_Scratch.Draw(m_Sprites);
}

void CBoard::DrawScratchTransformed(const CSpriteSet& set, int iAnim, int iStep, float fScale, float fRotation, float x,
                                    float y, D3DCOLOR colour)
{
    m_Scratch.Set(iAnim, 0, 0);
    m_Scratch.m_iStep = iStep;
    DrawTransformed(m_Scratch, set, fScale, fRotation, x, y, colour);
    ResetSpriteTransform();
}

void CBoard::Render(float time)
{
    if (!g_pSprite || !m_pDevice)
        return;
    const float F = 1 - m_fHudSlide;

    // Board coordinates: the world moves by the board's origin and its shake.
    g_pSprite->Flush();
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, m_fOffsetX + m_fShakeX, m_fOffsetY + m_fShakeY, 0);
    m_pDevice->SetTransform(D3DTS_WORLD, &world);
    // A level that could not be built has no grid to walk; everything on the screen still draws.
    if (m_iState != BoardSummary && m_ppCells)
    {
        RenderDecorations(F);
        RenderCells(F, time);
        RenderPieces(F, time);
        if (m_iState == BoardIntro || m_iState == BoardPlay)
            RenderGlows(time);
        RenderChainAndHeldPiece(time);
    }
    g_pSprite->Flush();
    m_pDevice->SetTransform(D3DTS_WORLD, &g_mIdentity);

    const bool bSummary = m_iState == BoardSummary;
    const float k = m_iSubState > 0 ? 1.0f : m_fStateTime;
    if (bSummary)
    {
        DrawScreenQuad(m_pDevice, AlphaColour(m_iSubState > 0 ? 0.5f : 0.5f * m_fStateTime, 0), nullptr);
        g_InterfaceManager.DrawPanel(9, 150, 150, 480, 330, -1, 0.8f * k);
        RenderResults(400, 170, time);
        // The invitation to go on blinks with the half-second tick.
        if (m_iSubState == 3)
            g_Fonts[1].DrawString(400, 550, 54, g_TickFlags.m_fAccumulated[Tick500ms] < 0.3f ? 0xFFFFFFFF : 0xFF888888,
                                  FontCentre, nullptr);
    }
    RenderHUD(time);
    g_EffectsManager.RenderSprites(LayerBoard, false);
    g_EffectsManager.RenderTexts(LayerBoard, false);
    g_EffectsManager.RenderSprites(LayerTopAdditive, true);
    g_EffectsManager.RenderTrails();
    RenderFlyers(time);
    if (m_iSelectedPowerUp == PowerUpSmash || m_iSelectedPowerUp == PowerUpBlast)
    {
        const float mx = static_cast<float>(g_iMouseX), my = static_cast<float>(g_iMouseY);
        CSprite cursor(4, g_iMouseX, g_iMouseY);
        cursor.m_iStep = m_iSelectedPowerUp;
        cursor.Draw(g_InterfaceManager.m_IngameSprites);
        if (m_iSelectedPowerUp == PowerUpBlast)
        {
            m_Scratch.Set(kBlastGlowAnim, 0, 0);
            m_Scratch.m_iStep = 1;
            DrawTransformed(m_Scratch, g_EffectsManager.m_Sprites, GetBlastGlowRadius() + 0.1f * std::sin(4 * time), 0,
                            mx, my, AlphaColour(0.4f + 0.2f * (std::sin(time) + 1)));
            ResetSpriteTransform();
        }
    }
    RenderPowerUp(time);
    if (bSummary)
    {
        // The side pieces slide in from the left and the right edges.
        CSprite side(14, static_cast<int>(70 - 170 * (1 - k)), 600);
        side.Draw(g_InterfaceManager.m_Sprites);
        side.Set(15, static_cast<int>(735 + 200 * (1 - k)), 600);
        side.Draw(g_InterfaceManager.m_Sprites);
    }
}

void CBoard::RenderDecorations(float F)
{
    const D3DCOLOR colour = AlphaColour(std::max(0.0f, 2 * F - 1));
    // Without high detail only the rims show, the second half of the list.
    const int nCount = m_Decorations.GetSize();
    for (int i = g_bHighDetail ? 0 : nCount / 2; i < nCount; ++i)
    {
        m_Decorations[i]->m_Colour = colour;
        m_Decorations[i]->Draw(m_Sprites);
    }
}

void CBoard::RenderCells(float F, float time)
{
    for (int row = 0; row < m_iRows; ++row)
        for (int i = 0; i < m_iCols; ++i)
        {
            const int col = GetDrawColumn(i);
            const CBoardCell& cell = m_ppCells[col][row];
            if (cell.m_iKind == 0)
                continue;
            const float x = GetCellX(col), y = GetCellY(col, row);
            DrawScratch(m_iCellSprite, cell.m_iKind - 1, x, y, AlphaColour(F));
            // The shimmer wave, and the open exit's column.
            if (cell.m_fFlash > 0 && cell.m_fFlash <= 1)
                DrawScratch(m_iCellSprite, 4, x, y, AlphaColour(F * cell.m_fFlash));
            if (m_bExitOpen && col == m_iExitCol && row <= m_iExitBottom)
                DrawScratch(m_iCellSprite, 4, x, y,
                            AlphaColour((0.5f + 0.1f * std::sin(4 * time)) * F * m_fExitGlow, 0xFFB233));
        }
}

void CBoard::RenderPieces(float F, float time)
{
    for (int row = 0; row < m_iRows; ++row)
        for (int i = 0; i < m_iCols; ++i)
        {
            const int col = GetDrawColumn(i);
            const CBoardCell& cell = m_ppCells[col][row];
            if (cell.m_iKind != 0 && cell.m_pPiece)
                RenderPiece(*cell.m_pPiece, F, time);
        }
}

void CBoard::RenderPiece(const CPiece& piece, float F, float time)
{
    const float s = std::max(0.0f, piece.m_fScale), a = std::max(0.0f, piece.m_fAppear);
    const float cx = piece.m_fX + static_cast<float>(m_iHalfW), cy = piece.m_fY + static_cast<float>(m_iHalfH);
    const bool bRemoving = piece.m_iState == PieceRemoving;
    const int iType = piece.m_iType;
    if (IsColourType(iType))
    {
        D3DCOLOR colour = AlphaColour(F * s);
        if (bRemoving || piece.m_iState == PieceSwapping)
            ;
        else if (piece.m_bMarked && !piece.m_bFrozen && !piece.m_iLock)
        {
            // A marked piece wobbles and stands out of the fade.
            const float x = cx + m_fGroupGlow * piece.m_fJitterX, y = cy + m_fGroupGlow * piece.m_fJitterY;
            const float fTurn = 0.2f * std::sin(8 * piece.m_fPulse);
            m_Scratch.Set(kColourAnim + iType, 0, 0);
            DrawTransformed(m_Scratch, m_Sprites, a, fTurn, x, y, 0xFFFFFFFF);
            m_Scratch.m_iStep = 1;
            m_Scratch.m_Colour = AlphaColour(piece.m_fHighlight);
            m_Scratch.Draw(m_Sprites);
            ResetSpriteTransform();
        }
        else
        {
            // Appearing pieces grow about their centre; settled ones sit on whole pixels.
            const bool bGrowing = piece.m_fAppear < 1;
            const float x = bGrowing ? 0 : Trunc(cx), y = bGrowing ? 0 : Trunc(cy);
            if (bGrowing)
                SetSpriteTransform(a, 0, cx, cy);
            auto layer = [&](int iAnim, int iStep, D3DCOLOR c)
            {
                m_Scratch.Set(iAnim, static_cast<int>(x), static_cast<int>(y));
                m_Scratch.m_iStep = iStep;
                m_Scratch.m_Colour = c;
                m_Scratch.Draw(m_Sprites);
            };
            const int L = piece.m_iLock;
            if (L)
                layer(kLockAnim, 2 * L - 2, colour);
            layer(kColourAnim + iType, 0, colour);
            if (piece.m_fHighlight > 0)
            {
                layer(kColourAnim + iType, 1, AlphaColour(piece.m_fHighlight));
                colour = 0xFFFFFFFF;
            }
            if (L)
                layer(kLockAnim, 2 * L - 1, colour);
            if (bGrowing)
                ResetSpriteTransform();
        }
        if (piece.m_bFrozen)
            DrawScratch(m_iCellSprite + 2, 0, Trunc(piece.m_fX), Trunc(piece.m_fY), colour);
        return;
    }
    switch (iType)
    {
    case PieceWild:
    {
        if (bRemoving)
            break;
        const float v = std::max(0.0f, F * piece.m_fScale);
        DrawScratchTransformed(m_Sprites, kWildAnim, 1, a, time, cx, cy,
                               AlphaColour(piece.m_bMarked ? F * v : 0.5f * F * v));
        // The colours in play come round one after the other.
        if (m_iColourCount > 0)
        {
            const float p = std::max(0.0f, piece.m_fWildPhase);
            const unsigned int n = static_cast<unsigned int>(p);
            const float f = p - static_cast<float>(n);
            const int t0 = m_aPalette[n % m_iColourCount], t1 = m_aPalette[(n + 1) % m_iColourCount];
            if (IsColourType(t0))
                DrawScratchTransformed(m_Sprites, kColourAnim + t0, 0, 0.6f * a, 0, cx, cy, AlphaColour((1 - f) * v));
            if (IsColourType(t1))
                DrawScratchTransformed(m_Sprites, kColourAnim + t1, 0, 0.6f * a, 0, cx, cy, AlphaColour(f * v));
        }
        DrawScratchTransformed(m_Sprites, kWildAnim, 0, a, 0, cx, cy, AlphaColour(F * v));
        break;
    }
    case PieceStone:
    case PieceBoulder:
        if (!bRemoving)
            DrawScratch(m_iCellSprite + 1, iType == PieceBoulder, Trunc(piece.m_fX), Trunc(piece.m_fY),
                        AlphaColour(F * s));
        break;
    case PieceBlock:
        if (!bRemoving)
            DrawScratch(m_iCellSprite + 4, 0, Trunc(piece.m_fX), Trunc(piece.m_fY), AlphaColour(F));
        break;
    case PieceGoal:
        if (m_iState == BoardIntro || m_iState == BoardPlay)
            RenderGoalPiece(piece, time);
        break;
    case PieceBomb:
    case PieceStrikeBomb:
    case PieceTime:
    {
        const int iAnim = kBombAnim + iType - PieceBomb;
        DrawScratchTransformed(m_Sprites, iAnim, 1, 1.3f, time / 2, cx, cy, AlphaColour(0.8f * s * F));
        DrawScratch(iAnim, 0, Trunc(cx), Trunc(cy), AlphaColour(bRemoving ? s : F));
        break;
    }
    default:
        // Buried pieces never show.
        break;
    }
}

void CBoard::RenderGoalPiece(const CPiece& piece, float time)
{
    const float cx = piece.m_fX + static_cast<float>(m_iHalfW), cy = piece.m_fY + static_cast<float>(m_iHalfH);
    DrawScratchTransformed(m_Sprites, kRingAnim, 0, 1.2f, time / 5, cx, cy, AlphaColour(piece.m_fScale));
    // The item it carries, straight from the chapter's sheet.
    DrawGoalItem(g_Back.m_Sheet, g_Progress.level(), Trunc(piece.m_fX) + static_cast<float>(m_iHalfW),
                 Trunc(piece.m_fY) + static_cast<float>(m_iHalfH), AlphaColour(piece.m_fScale));
}

void CBoard::RenderGlows(float time)
{
    SetAdditiveBlend(m_pDevice, true);
    const float fPulse = 0.4f + 0.2f * (std::sin(time) + 1);
    const float fRadius = GetBlastGlowRadius() + 0.1f * std::sin(4 * time);
    for (int row = 0; row < m_iRows; ++row)
        for (int i = 0; i < m_iCols; ++i)
        {
            const int col = GetDrawColumn(i);
            const CBoardCell& cell = m_ppCells[col][row];
            const CPiece* pPiece = cell.m_iKind != 0 ? cell.m_pPiece : nullptr;
            if (!pPiece)
                continue;
            const CPiece& piece = *pPiece;
            const float cx = piece.m_fX + static_cast<float>(m_iHalfW), cy = piece.m_fY + static_cast<float>(m_iHalfH);
            if (piece.m_iType <= PieceWild && piece.m_iState == PieceIdle && piece.m_fHighlight > 0)
                DrawScratchTransformed(m_Sprites, kRingAnim, 0, 1.1f, time / 5, cx, cy,
                                       AlphaColour(piece.m_fHighlight));
            else if (piece.m_iType == PieceGoal)
            {
                CSprite beam(kBeamAnim, static_cast<int>(cx), static_cast<int>(cy + 20 + 3 * std::sin(6 * time)));
                beam.m_Colour = AlphaColour(0.4f * m_fExitGlow);
                beam.Draw(g_EffectsManager.m_Sprites);
            }
            else if (piece.m_iType == PieceBomb && piece.m_fHighlight > 0)
                DrawScratchTransformed(g_EffectsManager.m_Sprites, kBlastGlowAnim, 1, fRadius, 0, cx, cy,
                                       AlphaColour(fPulse * piece.m_fHighlight));
        }
    // A chain long enough to blast shows the blast's reach round its last piece.
    if (m_iGameType == GameTypeChain && m_iGroupCount > 0 && m_iGroupCount >= m_iBlastLength &&
        m_apGroup[m_iGroupCount - 1])
    {
        const CPiece& last = *m_apGroup[m_iGroupCount - 1];
        const float cx = last.m_fX + static_cast<float>(m_iHalfW), cy = last.m_fY + static_cast<float>(m_iHalfH);
        const bool bBig = m_iGroupCount >= m_iBigBlastLength;
        if (bBig)
            DrawScratchTransformed(g_EffectsManager.m_Sprites, kBigChainRingAnim, 1, 0.7f, time / 4, cx, cy,
                                   0x88FFFFFF);
        const float fReach = (bBig ? 1.0f : 0.5f) * GetBlastGlowRadius() + 0.1f * std::sin(4 * time);
        DrawScratchTransformed(g_EffectsManager.m_Sprites, kBlastGlowAnim, 1, fReach, 0, cx, cy, AlphaColour(fPulse));
    }
    SetAdditiveBlend(m_pDevice, false);
}

void CBoard::RenderChainAndHeldPiece(float time)
{
    if (m_iGameType == GameTypeChain && m_iGroupCount >= 2)
    {
        // The links bounce towards the next piece of the chain.
        const float fBounce = 4 * std::fabs(std::sin(4 * time));
        for (int i = 0; i + 1 < m_iGroupCount; ++i)
        {
            const CPiece* pA = m_apGroup[i];
            const CPiece* pB = m_apGroup[i + 1];
            if (!pA || !pB)
                continue;
            const float dx = pB->m_fX - pA->m_fX, dy = pB->m_fY - pA->m_fY;
            const float fLength = std::sqrt(dx * dx + dy * dy);
            const float ux = fLength > 0 ? dx / fLength : 0, uy = fLength > 0 ? dy / fLength : 0;
            const float fTurn = -std::atan2(pA->m_fX - pB->m_fX, pA->m_fY - pB->m_fY) - kPi / 2;
            DrawScratchTransformed(m_Sprites, kRingAnim, 2, 1, fTurn,
                                   pA->m_fX + static_cast<float>(m_iHalfW) + fBounce * ux,
                                   pA->m_fY + static_cast<float>(m_iHalfH) + fBounce * uy, 0xFFFFFFFF);
        }
    }
    if (m_iGameType == GameTypeExchange && IsColourType(m_iNextType))
    {
        // The held piece follows the mouse, in board coordinates without the shake.
        const float x = Trunc(static_cast<float>(g_iMouseX) - m_fOffsetX);
        const float y = Trunc(static_cast<float>(g_iMouseY) - m_fOffsetY);
        DrawScratch(kColourAnim + m_iNextType, 0, x - 8, y + 8, AlphaColour(0.5f * m_fNextFade, 0));
        DrawScratchTransformed(g_EffectsManager.m_Sprites, kHeldGlowAnim, 0, 0.8f + 0.05f * std::sin(time), 0.3f * time,
                               x, y, AlphaColour(0.8f * m_fNextFade));
        DrawScratch(kColourAnim + m_iNextType, 0, x, y, AlphaColour(m_fNextFade));
    }
}
