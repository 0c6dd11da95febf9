// The player's side of the frame: the HUD's hover help, the power-up bars and the menu button, aiming
// a power-up, and the moves of the four game types with the clear of a group or a chain.
#include "game/board.h"
#include "game/effects_manager.h"
#include "media/sound_manager.h"
#include "media/string_table.h"
#include "platform/system.h"
#include "screens/interface_commands.h"
#include "screens/interface_manager.h"
#include "shell/input.h"
#include "shell/player_files.h"

#include <algorithm>
#include <cmath>

namespace
{

bool InCircle(float cx, float cy, float fRadius)
{
    const float dx = static_cast<float>(g_iMouseX) - cx, dy = static_cast<float>(g_iMouseY) - cy;
    return std::sqrt(dx * dx + dy * dy) < fRadius;
}

bool IsSpecial(const CPiece* pPiece)
{
    return pPiece->m_iType == PieceBomb || pPiece->m_iType == PieceStrikeBomb || pPiece->m_iType == PieceTime;
}

// A piece the player may move: a colour or a wild piece, neither locked nor frozen.
bool IsFree(const CPiece* pPiece) { return pPiece->m_iType <= PieceWild && pPiece->m_iLock == 0 && !pPiece->m_bFrozen; }

bool IsPressed() { return g_LeftButtonEdge == MouseEdgePressed; }

// The menu button's circle.
bool OnMenuButton() { return InCircle(422, 579, 15); }

} // namespace

CPiece* CBoard::EligiblePiece(const SHover& hover) const
{
    if (!hover.bValid || !m_ppCells[m_iHoverCol][m_iHoverRow].m_bActive)
        return nullptr;
    CPiece* pPiece = m_ppCells[m_iHoverCol][m_iHoverRow].m_pPiece;
    return pPiece && pPiece->m_iState == PieceIdle ? pPiece : nullptr;
}

void CBoard::SetOff(CPiece* pPiece)
{
    pPiece->m_iState = PieceTriggered;
    pPiece->m_fTimer = 1;
}

void CBoard::Input(const SHover& hover)
{
    // The HUD's hover help.
    bool bFound = false;
    if (g_iMouseX > 100 && g_iMouseY > 535)
    {
        for (int i = 0; m_iSelectedPowerUp == -1 && i < PowerUpCount && !bFound; ++i)
            if (InCircle(150.0f + 68.0f * static_cast<float>(i), 574, 30))
            {
                g_InterfaceManager.ShowInfoBox(6 + i);
                bFound = true;
            }
        if (OnMenuButton())
        {
            g_InterfaceManager.ShowInfoBox(1);
            bFound = true;
        }
    }
    struct
    {
        int x, y, w, h, iRow;
        bool bTimedOnly;
    } const kBoxes[] = {
        {0, 490, 110, 110, 3, false}, {0, 55, 30, 435, 2, false}, {0, 0, 55, 55, 0, false},
        {55, 0, 100, 30, 5, false},   {55, 30, 80, 22, 4, false}, {775, 180, 30, 420, 10, true},
    };
    for (const auto& box : kBoxes)
    {
        if (box.bTimedOnly && g_Progress.timedMode() == 0)
            continue;
        if (IsMouseInRect(box.x, box.y, box.w, box.h))
        {
            g_InterfaceManager.ShowInfoBox(box.iRow);
            bFound = true;
            break;
        }
    }
    if (!bFound)
        g_InterfaceManager.ShowInfoBox(-1);

    const bool bPressed = IsPressed();
    bool bTaken = bPressed && PressPowerUpBars();
    if (bPressed && !bTaken)
    {
        PlaySoundCue(1);
        if (OnMenuButton())
        {
            ClearMarks(true);
            PauseGame();
        }
        if (m_iSelectedPowerUp != -1 && EligiblePiece(hover) &&
            StartPowerUp(m_iSelectedPowerUp, m_iHoverCol, m_iHoverRow))
        {
            m_afCharge[m_iSelectedPowerUp] = m_afShownCharge[m_iSelectedPowerUp] = 0;
            m_iSelectedPowerUp = -1;
            bTaken = true;
        }
    }
    if (bTaken || (bPressed && bFound))
        m_bShowNext = 0;
    if (m_iSelectedPowerUp != -1 || m_iActivePowerUp != -1)
        m_bShowNext = 0;
    else if (!bTaken)
    {
        switch (m_iGameType)
        {
        case GameTypeGroup:
            InputGroup(hover);
            break;
        case GameTypeChain:
            InputChain(hover);
            break;
        case GameTypeSwap:
            InputSwap(hover);
            break;
        default:
            InputExchange(hover);
            break;
        }
    }
    if (m_bDragging && m_iHint != 0)
        ClearHint();
}

bool CBoard::PressPowerUpBars()
{
    bool bTaken = false;
    for (int i = 0; i < PowerUpCount; ++i)
    {
        if (!InCircle(160.0f + 68.0f * static_cast<float>(i), 570, 30))
            continue;
        g_InterfaceManager.ShowInfoBox(-1);
        bTaken = true;
        if (m_afCharge[i] < g_PowerUpThresholds[m_iGameType][i])
            PlaySoundCue(12);
        else if (m_iSelectedPowerUp == i)
        {
            m_iSelectedPowerUp = -1;
            PlaySoundCue(13);
        }
        else
        {
            m_iSelectedPowerUp = i;
            PlaySoundCue(1);
            ClearHint();
            ClearMarks(true);
            // Strikes and the shuffle need no aim: they start at once.
            if (i == PowerUpStrikes || i == PowerUpShuffle)
            {
                StartPowerUp(i, i == PowerUpStrikes ? 10 : 0, 0);
                m_afCharge[i] = m_afShownCharge[i] = 0;
                m_iSelectedPowerUp = -1;
            }
        }
    }
    return bTaken;
}

void CBoard::InputGroup(const SHover& hover)
{
    if (!hover.bValid)
    {
        if (m_iGroupCount > 0)
            ClearMarks(false);
    }
    else if (hover.bChanged)
    {
        const CPiece* pHovered = m_ppCells[m_iHoverCol][m_iHoverRow].m_pPiece;
        SelectGroup(m_iHoverCol, m_iHoverRow, !(pHovered && pHovered->m_bMarked));
    }
    CPiece* pPiece = IsPressed() ? EligiblePiece(hover) : nullptr;
    if (!pPiece)
        return;
    if (pPiece->m_iType < PieceColourCount)
    {
        if (SelectGroup(m_iHoverCol, m_iHoverRow, false) >= 3)
            ClearGroup(false);
    }
    else if (IsSpecial(pPiece))
        SetOff(pPiece);
}

void CBoard::InputChain(const SHover& hover)
{
    if (IsPressed())
    {
        m_bMoved = 0;
        m_iDragState = m_bDragging ? 2 : 0;
    }
    else if (g_LeftButtonEdge == MouseEdgeHeld && m_bDragging)
        m_iDragState = 1;
    else if (g_LeftButtonEdge == MouseEdgeReleased && m_bDragging)
    {
        // A click on the first piece without moving keeps the chain open until the next press.
        const CPiece* pFirst = m_iGroupCount > 0 ? m_apGroup[0] : nullptr;
        const bool bOnFirst = pFirst && pFirst->m_iCol == m_iHoverCol && pFirst->m_iRow == m_iHoverRow;
        m_iDragState = bOnFirst && m_bMoved == 0 ? 1 : 2;
    }

    switch (m_iDragState)
    {
    case 0:
    {
        CPiece* pPiece = EligiblePiece(hover);
        if (pPiece && pPiece->m_iType <= PieceWild)
        {
            m_iGroupCount = 0;
            m_bDragging = 1;
            m_apGroup[m_iGroupCount++] = pPiece;
            pPiece->m_bMarked = 1;
            pPiece->m_fPulse = 0;
            PlaySoundCueAtPitch(7, 1.0f);
        }
        else
        {
            if (pPiece && IsSpecial(pPiece))
                SetOff(pPiece);
            m_iDragState = -1;
        }
        break;
    }
    case 1:
    {
        if (!hover.bChanged || !m_ppCells[m_iHoverCol][m_iHoverRow].m_bActive)
            break;
        CPiece* pPiece = m_ppCells[m_iHoverCol][m_iHoverRow].m_pPiece;
        if (!pPiece || pPiece->m_iState != PieceIdle)
            break;
        if (!pPiece->m_bMarked)
        {
            const CPiece* pLast = m_iGroupCount > 0 ? m_apGroup[m_iGroupCount - 1] : nullptr;
            // Only the last piece counts, so a wild piece lets the chain go on in another colour.
            const bool bCompatible = pLast && (pPiece->m_iType == pLast->m_iType || pPiece->m_iType == PieceWild ||
                                               (pLast->m_iType == PieceWild && pPiece->m_iType <= PieceWild));
            // The chain stops growing when its list is full.
            if (bCompatible && m_iGroupCount < BOARD_GROUP_MAX &&
                AreAdjacent(pLast->m_iCol, pLast->m_iRow, m_iHoverCol, m_iHoverRow))
            {
                const int k = m_iGroupCount;
                m_apGroup[m_iGroupCount++] = pPiece;
                pPiece->m_bMarked = 1;
                pPiece->m_fPulse = 0;
                PlaySoundCueAtPitch(7, 1.0f + static_cast<float>(k) / 10.0f);
            }
        }
        else
        {
            // Back onto one of its own pieces: the chain is cut back to end there.
            int iAt = -1;
            for (int i = 0; i < m_iGroupCount; ++i)
                if (m_apGroup[i] == pPiece)
                    iAt = i;
            if (iAt >= 0 && iAt < m_iGroupCount - 1)
            {
                for (int i = iAt + 1; i < m_iGroupCount; ++i)
                {
                    m_apGroup[i]->m_bMarked = 0;
                    m_apGroup[i]->m_fPulse = 0;
                }
                m_iGroupCount = iAt + 1;
            }
        }
        m_bMoved = 1;
        break;
    }
    case 2:
        m_bDragging = 0;
        m_iDragState = -1;
        if (m_iGroupCount < 3)
            ClearMarks(false);
        else
            ClearGroup(true);
        break;
    default:
        break;
    }
}

void CBoard::InputSwap(const SHover& hover)
{
    CPiece* pPiece = EligiblePiece(hover);
    // Any earlier selection goes.
    auto select = [this](CPiece* pSelected)
    {
        if (m_iGroupCount > 0)
        {
            m_apGroup[0]->m_bMarked = 0;
            m_apGroup[0]->m_fPulse = 0;
        }
        m_bDragging = 1;
        m_iGroupCount = 0;
        m_apGroup[m_iGroupCount++] = pSelected;
        pSelected->m_bMarked = 1;
        pSelected->m_fPulse = 0;
    };
    auto pairs = [this](const CPiece* pFirst, const CPiece* pSecond)
    {
        return AreAdjacent(pFirst->m_iCol, pFirst->m_iRow, pSecond->m_iCol, pSecond->m_iRow) &&
               pSecond->m_iType != pFirst->m_iType;
    };
    // A settling may have taken the selected piece out of play since it was chosen.
    auto stillSelected = [this]()
    {
        const CPiece* pFirst = m_apGroup[0];
        return pFirst->m_bMarked && pFirst->m_iState == PieceIdle && IsFree(pFirst);
    };
    if (IsPressed() && pPiece)
    {
        if (IsSpecial(pPiece))
        {
            ClearMarks(false);
            SetOff(pPiece);
        }
        else if (IsFree(pPiece))
        {
            if (m_iGroupCount > 0 && stillSelected() && pairs(m_apGroup[0], pPiece))
            {
                m_apGroup[m_iGroupCount++] = pPiece;
                pPiece->m_bMarked = 1;
                pPiece->m_fPulse = 0;
            }
            else
                select(pPiece);
            PlaySoundCue(1);
        }
    }
    else if (g_LeftButtonEdge == MouseEdgeHeld && m_iGroupCount == 1 && pPiece && IsFree(pPiece) &&
             pPiece != m_apGroup[0])
    {
        if (!stillSelected())
            select(pPiece);
        else if (pairs(m_apGroup[0], pPiece))
        {
            m_apGroup[m_iGroupCount++] = pPiece;
            pPiece->m_bMarked = 1;
            pPiece->m_fPulse = 0;
        }
    }
    if (m_iGroupCount != 2)
        return;
    CPiece* pFirst = m_apGroup[0];
    CPiece* pSecond = m_apGroup[1];
    m_iGroupCount = 0;
    m_bDragging = 0;
    const int iFlyer = AddFlyer(FlyerSwap, static_cast<float>(pFirst->m_iCol), static_cast<float>(pFirst->m_iRow),
                                static_cast<float>(pSecond->m_iCol), static_cast<float>(pSecond->m_iRow),
                                pFirst->m_iType, pSecond->m_iType, 0);
    for (CPiece* p : {pFirst, pSecond})
    {
        p->m_bMarked = 0;
        p->m_fHighlight = 0;
        // Only a flyer that flies carries them; a failed launch leaves them in play.
        if (iFlyer >= 0)
            p->m_iState = PieceSwapping;
    }
}

void CBoard::InputExchange(const SHover& hover)
{
    const CBoardCell* pCell = hover.bValid ? &m_ppCells[m_iHoverCol][m_iHoverRow] : nullptr;
    if (!pCell || !pCell->m_bActive || (pCell->m_pPiece && IsSpecial(pCell->m_pPiece)))
        m_bShowNext = 0;
    if (!IsPressed() || FindFlyer(FlyerExchange))
        return;
    CPiece* pPiece = EligiblePiece(hover);
    if (!pPiece)
        return;
    if (IsFree(pPiece))
    {
        AddFlyer(FlyerExchange, static_cast<float>(m_iHoverCol), static_cast<float>(m_iHoverRow), 0, 0, 0, 0, 0);
        PlaySoundCue(1);
    }
    else if (IsSpecial(pPiece))
    {
        ClearMarks(false);
        SetOff(pPiece);
    }
}

void CBoard::ClearGroup(bool bChain)
{
    const int n = m_iGroupCount;
    PlaySoundCue(14);
    bool bLayerCleared = false;
    for (int i = 0; i < n; ++i)
    {
        CPiece* pPiece = m_apGroup[i];
        pPiece->m_bMarked = 0;
        pPiece->m_iState = PieceTriggered;
        SendCharge(*pPiece);
        if (m_ppCells[pPiece->m_iCol][pPiece->m_iRow].m_iKind > 1)
            bLayerCleared = true;
    }
    const CPiece* pLast = m_apGroup[n - 1];
    if (!bChain)
    {
        if (n >= m_iHugeSize)
        {
            PlaySoundCue(3);
            m_fShake = 10;
        }
        else if (n >= m_iBigSize)
        {
            PlaySoundCue(2);
            m_fShake = 5;
        }
    }
    else if (n >= m_iBigBlastLength)
    {
        PlaySoundCueUnlessPlaying(3);
        Blast(pLast->m_iCol, pLast->m_iRow, true);
        m_fShake = 10;
    }
    else if (n >= m_iBlastLength)
    {
        PlaySoundCueUnlessPlaying(2);
        Blast(pLast->m_iCol, pLast->m_iRow, false);
        const D3DXVECTOR2 centre = GetPieceCentre(*pLast);
        g_EffectsManager.EmitExplosion(centre.x, centre.y, 0.7f, LayerTopAdditive);
        m_fShake = 5;
    }
    const float fPoints = static_cast<float>((bChain ? 5 : 4) * n * n);
    AddScore(fPoints);
    const CPiece* pAnchor = bChain ? pLast : m_apGroup[0];
    const D3DXVECTOR2 centre = GetPieceCentre(*pAnchor);
    wchar_t szPoints[32];
    StringCchPrintfW(szPoints, 32, L"%d", static_cast<int>(std::floor(fPoints)));
    AddPopup(szPoints, 0, centre.x, centre.y - 20.0f, -40.0f, 0.7f);
    if (n >= m_iHugeSize || n >= m_iBigSize)
    {
        AddTextFlyer(FlyerBonusText, 400, 300, n >= m_iHugeSize ? 187 : 186, 0, 1.6f, 0.6f, 0xFFFFFFFF);
        m_bBigGroup = 1;
    }
    m_iBest = std::max(m_iBest, n);
    m_iGroupCount = 0;
    ComboStep(bLayerCleared);
}
