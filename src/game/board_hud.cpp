// The HUD round the board while a level is played: the four power-up bars along the bottom, the left
// panel with the score, the caption, the layer gauge, the combo lights and the goal items, the menu
// button and, in timed play, the timer on the right. It slides in and out as one.
#include "game/board.h"
#include "game/sprite_draw.h"
#include "media/bitmap_font.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "shell/input.h"
#include "shell/player_files.h"

#include <algorithm>
#include <cmath>

namespace
{

// Steps of the in-game interface set's animation 0 and 1.
constexpr int kLeftPanel = 0, kBottomPanel = 1, kGauge = 2, kCover = 3, kMenuButton = 4, kFirstLight = 5,
              kFirstBar = 11, kLock = 15, kReadyFrame = 16, kComboFlash = 17;
constexpr int kTimerBack = 0, kTimerFill = 1, kTimerFrame = 2, kTimerWarning = 3;

constexpr int kBarHeight = 56;

int BarX(int i) { return 132 + 68 * i; }

} // namespace

void CBoard::DrawHudPicture(int iAnim, int iStep, float x, float y, D3DCOLOR colour)
{
    m_Scratch.Set(iAnim, static_cast<int>(x), static_cast<int>(y));
    m_Scratch.m_iStep = iStep;
    m_Scratch.m_Colour = colour;
    m_Scratch.Draw(g_InterfaceManager.m_IngameSprites);
}

void CBoard::DrawHudFill(int iAnim, int iStep, float x, float y, float fFraction, D3DCOLOR colour)
{
    const CSpriteSet& set = g_InterfaceManager.m_IngameSprites;
    m_Scratch.Set(iAnim, static_cast<int>(x), static_cast<int>(y));
    m_Scratch.m_iStep = iStep;
    const float H = static_cast<float>(m_Scratch.GetFrameRect(set).m_iH);
    const float p = std::min(1.0f, std::max(0.0f, fFraction));
    // The picture keeps its place; the window over it opens from the bottom.
    const int iCut = static_cast<int>(H - H * p);
    m_Scratch.m_iY = static_cast<int>(y + H - H * p);
    m_Scratch.m_Colour = colour;
    m_Scratch.DrawOffset(set, 0, iCut, -1, static_cast<int>(H * p));
}

void CBoard::RenderHUD(float time)
{
    if (m_iState == BoardSummary || !g_pSprite)
        return;
    ResetSpriteTransform();
    const float s = m_fHudSlide;
    const int L = std::max(0, static_cast<int>(g_Progress.level()));
    const float* T = g_PowerUpThresholds[m_iGameType];
    const float fBarY = static_cast<float>(static_cast<int>(541 + 70 * s));
    const float fLockY = static_cast<float>(static_cast<int>(540 + 70 * s));
    const float fIconY = static_cast<float>(static_cast<int>(590 + 70 * s));
    const float fLeft = static_cast<float>(static_cast<int>(-190 * s));
    auto isReady = [&](int i) { return i != m_iSelectedPowerUp && T[i] > 0 && m_afCharge[i] >= T[i]; };

    // The bars grey behind, filling from the bottom, locked until their level; the power-up carried at
    // the mouse leaves its bar empty.
    for (int i = 0; i < PowerUpCount; ++i)
    {
        const float x = static_cast<float>(BarX(i));
        DrawHudPicture(0, kFirstBar + i, x, fBarY, 0xFF666666);
        if (i == m_iSelectedPowerUp)
            continue;
        const float fFull = T[i] > 0 ? m_afShownCharge[i] / T[i] : 0.0f;
        const int h = std::min(kBarHeight, std::max(0, static_cast<int>((1 - fFull) * kBarHeight)));
        m_Scratch.Set(0, BarX(i), static_cast<int>(fBarY) + h);
        m_Scratch.m_iStep = kFirstBar + i;
        m_Scratch.DrawOffset(g_InterfaceManager.m_IngameSprites, 0, h, -1, kBarHeight - h);
        if (i > L / 3)
            DrawHudPicture(0, kLock, static_cast<float>(125 + 68 * i), fLockY, 0xFFFFFFFF);
    }
    DrawHudPicture(0, kBottomPanel, 0, static_cast<float>(static_cast<int>(70 * s)), 0xFFFFFFFF);
    DrawHudPicture(0, kLeftPanel, fLeft, 0, 0xFFFFFFFF);
    const float fGaugeX = static_cast<float>(static_cast<int>(2 - 190 * s));
    DrawHudFill(0, kGauge, fGaugeX, 68, m_fShownProgress, 0xFFFFFFFF);
    DrawHudPicture(0, kCover, fLeft, 0, 0xFFFFFFFF);

    g_Fonts[1].DrawString(static_cast<float>(static_cast<int>(157 - 190 * s)), 25, 37, 0xFFFFFFFF,
                          FontRight | FontBaseline, nullptr);
    g_Fonts[2].DrawString(static_cast<float>(static_cast<int>(120 - 190 * s)), 52, 76, 0xFFFFFFFF,
                          FontRight | FontBaseline, nullptr);
    RenderGoalItems(s, L);

    // The bar icons swell as a charge arrives; a full bar gets its frame.
    for (int i = 0; i < PowerUpCount; ++i)
    {
        const int iType = m_aPalette[i];
        if (iType >= 0 && iType < PieceColourCount)
        {
            m_Scratch.Set(12 + iType, 0, 0);
            DrawTransformed(m_Scratch, m_Sprites, 0.65f + 0.3f * m_afChargeFlash[i], 0,
                            static_cast<float>(125 + 68 * i), fIconY, 0xFFFFFFFF);
            ResetSpriteTransform();
        }
        if (isReady(i))
            DrawHudPicture(0, kReadyFrame, static_cast<float>(BarX(i)), fLockY, 0xAAFFFFFF);
    }
    // A window over the game holds the menu button down.
    if (g_InterfaceManager.inputBlocked)
        DrawHudPicture(0, kMenuButton, 404, static_cast<float>(static_cast<int>(559 + 150 * s)), 0xFFFFFFFF);

    // The light added over the pictures.
    SetAdditiveBlend(m_pDevice, true);
    if (m_fComboFlash > 0)
        DrawHudFill(0, kGauge, fGaugeX, 68, m_fShownProgress, AlphaColour(0.7f * m_fComboFlash));
    const D3DCOLOR pulse = AlphaColour(0.5f + 0.25f * (1 + std::sin(3 * time)));
    for (int i = 0; i < PowerUpCount; ++i)
        if (isReady(i))
        {
            DrawHudPicture(0, kFirstBar + i, static_cast<float>(BarX(i)), fBarY, pulse);
            DrawHudPicture(0, kReadyFrame, static_cast<float>(BarX(i)), fLockY, pulse);
        }
    const int dx = g_iMouseX - 422, dy = g_iMouseY - 579;
    if (!g_InterfaceManager.inputBlocked && dx * dx + dy * dy < 15 * 15)
        DrawHudPicture(0, kMenuButton, 404, 559, 0xFFFFFFFF);
    for (int k = 0; k < BOARD_COMBO_LIGHTS; ++k)
        if (m_afComboLights[k] > 0)
            DrawHudPicture(0, kFirstLight + k, fLeft, 0, AlphaColour(m_afComboLights[k]));
    if (m_fComboFlash > 0)
        DrawHudPicture(0, kComboFlash, fLeft, 0, AlphaColour(m_fComboFlash));
    SetAdditiveBlend(m_pDevice, false);

    if (g_Progress.timedMode() == 1)
    {
        const float x = static_cast<float>(static_cast<int>(800 + 90 * s));
        const float f = m_fTimeLimit > 0 ? std::max(0.0f, 1 - m_fElapsed / m_fTimeLimit) : 0.0f;
        DrawHudPicture(1, kTimerBack, x, 0, 0xFFFFFFFF);
        DrawHudFill(1, kTimerFill, static_cast<float>(static_cast<int>(781 + 90 * s)), 178, f, 0xFFFFFFFF);
        // The last part of the time blinks, lit most of each second.
        if (f < 0.15f && time - std::floor(time) > 0.3f && m_iState == BoardPlay)
            DrawHudPicture(1, kTimerWarning, x, 0, 0xAAFFFFFF);
        DrawHudPicture(1, kTimerFrame, x, 0, 0xFFFFFFFF);
    }
}

void CBoard::RenderGoalItems(float s, int L)
{
    // Every three levels share one frame of three items, and each level adds its own: the earlier
    // ones are in place, this level's once the goal piece has flown in.
    const CSpriteSet& sheet = g_Back.m_Sheet;
    const float x = static_cast<float>(static_cast<int>(32 - 190 * s));
    CSprite shadow(GoalItemAnim(L), 0, 0);
    shadow.m_iStep = GoalItemStep(L);
    DrawTransformed(shadow, sheet, 0.75f, 0, x, 32, 0x99555555);
    const bool bEarned = m_iState == BoardWon && !FindFlyer(FlyerGoalDrop);
    for (int j = 0; j < L % 3 + (bEarned ? 1 : 0); ++j)
    {
        const SpritePiece* pPiece = GetGoalItemPiece(sheet, L, j);
        if (pPiece)
            DrawSheetPiece(sheet, pPiece, static_cast<float>(pPiece->m_iDx), static_cast<float>(pPiece->m_iDy),
                           0xFFFFFFFF);
    }
    ResetSpriteTransform();
}
