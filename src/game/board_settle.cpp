// The rules that look beyond one move: the combo meter and its six strikes, the goal piece that comes
// with the last layer and wins at the exit, the bomb thrown after a big clear, the test for a remaining
// move with the forced reshuffle, and the one-time tips that explain the special pieces.
#include "game/board.h"
#include "game/effects_manager.h"
#include "media/sound_manager.h"
#include "platform/system.h"
#include "screens/interface_manager.h"
#include "screens/tips.h"
#include "shell/player_files.h"

#include <algorithm>

namespace
{

bool IsComboTarget(const CPiece& piece)
{
    return piece.m_iState == PieceIdle && piece.m_iType <= PieceBlock && !(piece.m_bFlags & PieceFlagStrikeTarget);
}

bool IsBombTarget(const CPiece& piece)
{
    return piece.m_iState == PieceIdle && piece.m_iType <= PieceWild && !piece.m_bFrozen && piece.m_iLock == 0;
}

} // namespace

void CBoard::ComboStep(bool bLayerCleared)
{
    if (!bLayerCleared)
    {
        // A full meter owes its strikes and holds the input for them: only they empty it.
        if (m_iCombo >= BOARD_COMBO_LIGHTS)
            return;
        if (m_iCombo > 0)
            PlaySoundCue(13);
        m_iCombo = 0;
        return;
    }
    if (m_iCombo < BOARD_COMBO_LIGHTS)
    {
        m_iCombo += 1;
        PlaySoundCueAtPitch(21, 1.0f + 0.125f * static_cast<float>(m_iCombo));
        if (m_iCombo >= BOARD_COMBO_LIGHTS)
            PlaySoundCue(23);
        if (!g_Progress.tipShown(54) && m_iCombo > 2 && !g_InterfaceManager.inputBlocked)
            RequestTip(1.0f, 54, 0, 1);
        if (m_iCombo >= BOARD_COMBO_LIGHTS)
        {
            // The input stays closed until the strikes are launched.
            m_iBusy += 1;
            m_iCombo = BOARD_COMBO_LIGHTS;
            ClearMarks(false);
        }
    }
    m_fComboFlash = 1;
}

CPiece* CBoard::DrawTarget(bool (*pTest)(const CPiece&), int* pCol, int* pRow)
{
    for (int nDraw = 0; nDraw < 20; ++nDraw)
    {
        const int col = crt::rand() % m_iCols;
        const int row = crt::rand() % m_iRows;
        CPiece* pPiece = m_ppCells[col][row].m_pPiece;
        if (pPiece && pTest(*pPiece))
        {
            *pCol = col;
            *pRow = row;
            return pPiece;
        }
    }
    return nullptr;
}

void CBoard::PlaceGoal(CPiece* pPiece)
{
    m_iLayersLeft = -1;
    // The goal must be able to move: it leaves its lock and its frost, and what a lock held below it goes.
    if (pPiece->m_iType == PieceTime)
        m_iTimePieces -= 1;
    const bool bHeld = pPiece->m_iLock > 0 || pPiece->m_iType == PieceBlock || pPiece->m_iType == PieceBoulder;
    pPiece->m_iType = PieceGoal;
    pPiece->m_iLock = 0;
    pPiece->m_bFrozen = 0;
    if (bHeld)
        DeleteBuriedBelow(m_iExitCol, m_iExitTop);
    ClearMarks(true);
    PlaySoundCue(5);
    if (g_Progress.level() == 0)
        RequestTip(1.0f, 67, 0, 1);
    const D3DXVECTOR2 centre = GetCellCentre(m_iExitCol, m_iExitTop);
    g_EffectsManager.EmitBurst(centre.x, centre.y, 0xFFFFFFFF, LayerTopAdditive);
    m_bExitOpen = 1;
}

void CBoard::SettleRest(bool bLinesFound)
{
    CPiece* pTop = PieceAt(m_iExitCol, m_iExitTop);
    const CPiece* pBottom = PieceAt(m_iExitCol, m_iExitBottom);
    // When the move that took the last layer also made lines, the goal comes at the first settling
    // without them; and it waits for a piece to stand in the exit's first cell.
    if (m_iLayersLeft == 0 && !bLinesFound && pTop)
        PlaceGoal(pTop);
    else if (m_iLayersLeft == -1 && pBottom && pBottom->m_iType == PieceGoal && pBottom->m_iState == PieceIdle)
    {
        // The win is taken even when this settling found lines.
        EndPlay(BoardWon);
        const D3DXVECTOR2 centre = GetCellCentre(m_iExitCol, m_iExitBottom);
        AddFlyer(FlyerGoalDrop, centre.x, centre.y, 32, 32, 0, 0, 0);
        AddTextFlyer(FlyerText, 400, 300, 9, 0, 1.6f, 1.0f, 0xFFFFFFFF);
        return;
    }
    else if (bLinesFound)
    {
        m_bSettled = 1;
        return;
    }
    if (m_iCombo >= BOARD_COMBO_LIGHTS && LaunchComboStrikes())
    {
        m_bSettled = 1;
        return;
    }
    if (m_bBigGroup)
        ThrowBomb();
    if (FindMove() == 0)
        ForceReshuffle();
    ClearHint();
    m_bSettled = 1;
}

bool CBoard::LaunchComboStrikes()
{
    m_iBusy -= 1;
    m_iCombo = 0;
    bool bLaunched = false;
    for (int nStrike = 0; nStrike < 6; ++nStrike)
    {
        PlaySoundCue(22);
        int col = 0, row = 0;
        CPiece* pTarget = DrawTarget(IsComboTarget, &col, &row);
        if (!pTarget)
            continue;
        pTarget->m_bFlags |= PieceFlagStrikeTarget;
        const D3DXVECTOR2 to = GetPieceCentre(*pTarget);
        AddFlyer(FlyerComboStrike, 101, 507, to.x, to.y, col, row, 1);
        bLaunched = true;
    }
    // The meter's light bursts out: two glows and six rays, each ray's scale drawn before its life.
    const D3DXVECTOR2 at(100, 525), none(0, 0);
    g_EffectsManager.AddSpriteParticle(4, 0, 0, at, none, none, 1.0f, 2.0f, -1.4f, 0, 1.0f, 0.6f, 0.4f, 0xFF7DC0FF,
                                       LayerTopAdditive);
    g_EffectsManager.AddSpriteParticle(4, 0, 0, at, none, none, 1.2f, 1.5f, 1.6f, 0, -0.5f, 0.6f, 0.4f, 0xFF7DC0FF,
                                       LayerTopAdditive);
    for (int i = 0; i < 6; ++i)
    {
        const float fScale = static_cast<float>(3.0 + crt::rand() / 32767.0);
        const float fLife = static_cast<float>(0.5 + crt::rand() / 163835.0);
        g_EffectsManager.AddSpriteParticle(16, 0, 0, at, none, none, fLife, fScale, 0.6f,
                                           0.6f - 0.5f * static_cast<float>(i), 0, 0.3f, 0.1f, 0xFF7DC0FF,
                                           LayerTopAdditive);
    }
    return bLaunched;
}

void CBoard::ThrowBomb()
{
    m_bBigGroup = 0;
    int col = 0, row = 0;
    if (!DrawTarget(IsBombTarget, &col, &row))
        return;
    const int iRoll = crt::rand() % 1000;
    const int iType = iRoll <= 200 ? PieceStrikeBomb : PieceBomb;
    const D3DXVECTOR2 centre = GetPieceCentre(*m_ppCells[col][row].m_pPiece);
    AddFlyer(FlyerBomb, centre.x, centre.y, static_cast<float>(col), static_cast<float>(row), iType, 0, 0);
}

void CBoard::ForceReshuffle()
{
    // A running power-up holds its own busy count; a second one started over it would strand it.
    if (m_iActivePowerUp != -1)
        return;
    AddTextFlyer(FlyerText, 400, 120, 185, 0, 1.6f, 1.0f, 0xFFFFFFFF);
    StartPowerUp(PowerUpShuffle, 0, 0);
    m_iSelectedPowerUp = -1;
}

void CBoard::ShowPieceTips(CPiece& piece)
{
    if (g_TipDelay > 0 || g_InterfaceManager.inputBlocked)
        return;
    const struct
    {
        bool bHolds;
        int iTip;
    } kTips[] = {
        {piece.m_bFrozen != 0, 59},
        {piece.m_iLock > 0, 58},
        {piece.m_iType == PieceBlock, 57},
        {piece.m_iType == PieceStone || piece.m_iType == PieceBoulder, 56},
        {piece.m_iType == PieceWild, 60},
        {piece.m_iType == PieceBomb || piece.m_iType == PieceStrikeBomb || piece.m_iType == PieceTime, 61},
    };
    for (const auto& tip : kTips)
    {
        if (!tip.bHolds || g_Progress.tipShown(tip.iTip))
            continue;
        g_TipDelay = 3;
        ShowTip(tip.iTip, 0, 1);
        // A tip over the top of the board moves down so as not to cover the piece.
        if (piece.m_fY < 300)
            if (CInterfaceWindow* pWindow = g_InterfaceManager.FindWindow(tip.iTip))
                pWindow->MoveBy(0, 350);
        if (CInterfaceElement* pArrow = g_InterfaceManager.FindElement(ID_TIPARROW))
        {
            pArrow->x = pArrow->w = static_cast<int>(GetPieceCentre(piece).x);
            pArrow->y = static_cast<int>(m_fOffsetY + piece.m_fY);
            pArrow->h = pArrow->y - 10;
        }
        return;
    }
}
