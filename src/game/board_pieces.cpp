// The pieces' life in play: one pass over the cells that moves, sets off, removes and reshuffles the
// pieces, lets them fall and brings new ones in from above; then, once the board is at rest, the
// lines of the pieces that landed and the cascades they make.
#include "game/board.h"
#include "game/effects_manager.h"
#include "media/sound_manager.h"
#include "media/string_table.h"
#include "platform/system.h"
#include "shell/frame.h"

#include <algorithm>
#include <cmath>

namespace
{

// One draw of the generator as a value from a to b.
float Uniform(float a, float b) { return static_cast<float>(a + (b - a) * (crt::rand() / 32767.0)); }

bool IsHolding(const CPiece* pPiece)
{
    return pPiece->m_iType == PieceBlock || pPiece->m_iType == PieceBoulder || pPiece->m_iLock > 0;
}

} // namespace

D3DXVECTOR2 CBoard::GetCellCentre(int col, int row) const
{
    return D3DXVECTOR2(GetCellX(col) + static_cast<float>(m_iHalfW) + m_fOffsetX,
                       GetCellY(col, row) + static_cast<float>(m_iHalfH) + m_fOffsetY);
}

bool CBoard::PiecePass(float dt)
{
    if (m_iHint < 0 && g_TickFlags.IsRaised(Tick500ms))
    {
        const int i = -m_iHint - 1;
        g_EffectsManager.AddSpriteParticle(25, 0, 1, D3DXVECTOR2(160.0f + 69.0f * static_cast<float>(i), 533),
                                           D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 25), 0.5f, 1, 0, 0, 0, 0.1f, 0.1f,
                                           0xFFFFFFFF, LayerBoard);
    }
    g_TipDelay -= dt;
    bool bMoving = false;
    for (int col = 0; col < m_iCols; ++col)
    {
        bool bGap = false;
        for (int row = m_iRows - 1; row >= 0; --row)
            if (!StepCell(col, row, dt, &bMoving, &bGap))
                return false;
        if (bGap)
            m_pColumnFlags[col] |= ColumnSettle;
        StepGravity(col);
    }
    if (g_TipDelay <= 0)
        g_TipDelay = 3;
    if (bMoving)
    {
        m_fHintTime = 5;
        m_bSettled = 0;
        if (m_iHint != 0)
            ClearHint();
        return true;
    }
    if (m_bSettled == 1)
        return true;
    const bool bLines = SettleLandedLines();
    SettleRest(bLines);
    return true;
}

bool CBoard::StepCell(int col, int row, float dt, bool* pbMoving, bool* pbGap)
{
    CBoardCell& cell = m_ppCells[col][row];
    if (cell.m_fFlash > 0)
        cell.m_fFlash -= 7 * dt;
    if (m_iHint > 0 && cell.m_bHint && g_TickFlags.IsRaised(Tick500ms))
        g_EffectsManager.AddSpriteParticle(14, 0, 0, GetCellCentre(col, row), D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0),
                                           0.8f, 1, -0.6f, 0, 0, 0.2f, 0.2f, 0x55FFFFFF, LayerTopAdditive);
    // The last layers of a level beckon, so that they are easy to find.
    if (g_TickFlags.IsRaised(Tick1s) && m_iLayersLeft < 10 && cell.m_iKind >= 2)
        g_EffectsManager.AddSpriteParticle(26, 0, m_bHexagonal, GetCellCentre(col, row), D3DXVECTOR2(0, 0),
                                           D3DXVECTOR2(0, 0), 0.4f, 0.9f, 0.4f, 0, 0, 0.2f, 0.1f, 0x99FFFFFF,
                                           LayerTopAdditive);
    if (!cell.m_bActive)
        return true;
    CPiece* pPiece = cell.m_pPiece;
    if (!pPiece)
    {
        *pbGap = true;
        *pbMoving = true;
        return true;
    }
    if (pPiece->m_iType <= PieceWild)
    {
        if (pPiece->m_fAppear < 1 && pPiece->m_iState != PieceShuffling)
            pPiece->m_fAppear = std::min(pPiece->m_fAppear + 4 * dt, 1.0f);
        if (pPiece->m_iType == PieceWild)
        {
            pPiece->m_fWildPhase += 1.5f * dt;
            if (pPiece->m_fWildPhase >= static_cast<float>(m_iColourCount))
                pPiece->m_fWildPhase = 0;
        }
    }
    ShowPieceTips(*pPiece);
    if (pPiece->m_iType == PieceBomb)
    {
        const bool bHovered = col == m_iHoverCol && row == m_iHoverRow;
        pPiece->m_fHighlight =
            bHovered ? std::min(pPiece->m_fHighlight + 2 * dt, 1.0f) : std::max(pPiece->m_fHighlight - 2 * dt, 0.0f);
    }
    if (g_TickFlags.IsRaised(Tick50ms) && (pPiece->m_iType == PieceBomb || pPiece->m_iType == PieceStrikeBomb))
    {
        // A fuse spark drawn in towards the bomb.
        const float a = static_cast<float>(crt::rand() / 5215.0298);
        const D3DXVECTOR2 centre = GetPieceCentre(*pPiece);
        g_EffectsManager.AddSpriteParticle(
            16, 0, 0, D3DXVECTOR2(centre.x + 35 * std::cos(a), centre.y + 35 * std::sin(a)), D3DXVECTOR2(0, 0),
            D3DXVECTOR2(-40 * std::cos(a), -40 * std::sin(a)), 0.7f, 0.75f, -0.6f, a, 0, 0.4f, 0.2f,
            pPiece->m_iType == PieceStrikeBomb ? 0xAAFFFFFF : 0xAAFDB727, LayerTopAdditive);
    }
    if (pPiece->m_iState != PieceIdle)
        *pbMoving = true;

    switch (pPiece->m_iState)
    {
    case PieceIdle:
        if (pPiece->m_bMarked)
        {
            pPiece->m_fPulse += dt;
            if (pPiece->m_fHighlight < m_fGroupGlow)
                pPiece->m_fHighlight = std::min(pPiece->m_fHighlight + 2 * dt, m_fGroupGlow);
            if (g_TickFlags.IsRaised(Tick25ms))
            {
                const float fJitterX = static_cast<float>(crt::rand() / 8191.75 - 2.0);
                const float fJitterY = static_cast<float>(crt::rand() / 20479.375 - 0.8);
                pPiece->m_fJitterX = fJitterX;
                pPiece->m_fJitterY = fJitterY;
            }
        }
        else
        {
            if (pPiece->m_iType != PieceBomb)
                pPiece->m_fHighlight = std::max(pPiece->m_fHighlight - 2 * dt, 0.0f);
            pPiece->m_fPulse = 0;
        }
        if (pPiece->m_fY < pPiece->m_fTargetY)
        {
            pPiece->m_iState = PieceFalling;
            pPiece->m_fFallSpeed = 0;
        }
        return true;
    case PieceFalling:
        StepFalling(pPiece, col, row, dt);
        return true;
    case PieceTriggered:
        return StepTriggered(pPiece, col, row, dt);
    case PieceRemoving:
        return StepRemoving(pPiece, col, row, dt);
    case PieceShuffling:
        pPiece->m_fTimer -= 4 * dt;
        pPiece->m_fAppear = std::min(pPiece->m_fTimer, 1.0f);
        if (pPiece->m_fTimer <= 0)
        {
            if (IsMatchingColourType(m_iGameType))
            {
                pPiece->m_iColour = m_ppColourGrid[col][row];
                pPiece->m_iType = m_aPalette[pPiece->m_iColour];
            }
            else
                pPiece->m_iType = RandomPieceType(col, row, &pPiece->m_iColour, true);
            pPiece->m_iState = PieceIdle;
            pPiece->m_fAppear = 0;
        }
        return true;
    default:
        // A swapping piece belongs to its flyer.
        return true;
    }
}

void CBoard::StepFalling(CPiece* pPiece, int col, int row, float dt)
{
    if (pPiece->m_fFallSpeed < 0)
    {
        pPiece->m_fY += pPiece->m_fFallSpeed * dt;
        if (pPiece->m_fY <= pPiece->m_fTargetY)
        {
            pPiece->m_iState = PieceIdle;
            pPiece->m_fY = pPiece->m_fTargetY;
            pPiece->m_fFallSpeed = 0;
        }
        return;
    }
    float fAcceleration = 1600;
    // In groups and chains a piece does not run into a slow piece below it.
    if (!IsMatchingColourType(m_iGameType) && row + 1 < m_iRows && m_ppCells[col][row + 1].m_bActive)
    {
        const CPiece* pBelow = m_ppCells[col][row + 1].m_pPiece;
        if (pBelow && pBelow->m_iState == PieceFalling && pBelow->m_fFallSpeed >= 0 && pBelow->m_fFallSpeed < 60)
            fAcceleration = 0;
    }
    pPiece->m_fFallSpeed = std::min(pPiece->m_fFallSpeed + fAcceleration * dt, 2000.0f);
    if (pPiece->m_fScale < 1)
        pPiece->m_fScale = std::min(pPiece->m_fScale + 5 * dt, 1.0f);
    pPiece->m_fY += pPiece->m_fFallSpeed * dt;
    if (IsMatchingColourType(m_iGameType))
    {
        if (pPiece->m_fY >= pPiece->m_fTargetY)
        {
            pPiece->m_bFlags |= PieceFlagLanded;
            pPiece->m_fY = pPiece->m_fTargetY;
            pPiece->m_iState = PieceIdle;
            pPiece->m_fFallSpeed = 0;
            pPiece->m_fScale = 1;
            PlaySoundCueUnlessPlaying(17);
        }
        return;
    }
    if (pPiece->m_fY < pPiece->m_fTargetY + 8)
        return;
    // Groups and chains overshoot their cell and bounce back.
    PlaySoundCueUnlessPlaying(17);
    pPiece->m_fY = pPiece->m_fTargetY + 8;
    pPiece->m_fFallSpeed = -40;
    pPiece->m_fScale = 1;
    if (m_iGameType == GameTypeGroup && m_iBusy == 0 && m_iSelectedPowerUp == -1 && IsInGrid(m_iHoverCol, m_iHoverRow))
    {
        const CPiece* pHovered = m_ppCells[m_iHoverCol][m_iHoverRow].m_pPiece;
        if (pHovered && pHovered->m_iType == pPiece->m_iType)
            SelectGroup(m_iHoverCol, m_iHoverRow, false);
    }
}

bool CBoard::BurnsOut(CPiece* pPiece, float dt)
{
    pPiece->m_fTimer -= 4 * dt;
    if (pPiece->m_fTimer > 0)
        return false;
    pPiece->m_fTimer = 1;
    pPiece->m_iState = PieceRemoving;
    ClearMarks(false);
    return true;
}

bool CBoard::TakeLayer(const CPiece& piece, CBoardCell& cell)
{
    if (cell.m_iKind <= 1)
        return false;
    AddLayerShards(piece, cell.m_iKind);
    cell.m_iKind -= 1;
    m_iLayersLeft -= 1;
    PlaySoundCueUnlessPlaying(15);
    return true;
}

void CBoard::DeleteBuriedBelow(int col, int row)
{
    for (int r = row + 1; r < m_iRows; ++r)
    {
        CBoardCell& cell = m_ppCells[col][r];
        if (cell.m_pPiece && cell.m_pPiece->m_iType == PieceBuried)
        {
            delete cell.m_pPiece;
            cell.m_pPiece = nullptr;
        }
    }
}

bool CBoard::StepTriggered(CPiece* pPiece, int col, int row, float dt)
{
    CBoardCell& cell = m_ppCells[col][row];
    const D3DXVECTOR2 centre = GetPieceCentre(*pPiece);
    int nPoints = 0;
    // A power-up's hit takes every protection first.
    if (pPiece->m_bFlags & PieceFlagPowerUpHit)
    {
        if (cell.m_iKind > 1)
        {
            AddLayerShards(*pPiece, cell.m_iKind);
            m_iLayersLeft -= cell.m_iKind - 1;
            nPoints += 25 * (cell.m_iKind - 1);
            cell.m_iKind = 1;
        }
        if (pPiece->m_bFrozen)
        {
            pPiece->m_bFrozen = 0;
            AddCellParticles(18, 5, *pPiece, 5, -400, -100);
            nPoints += 10;
        }
        if (pPiece->m_iLock > 0)
        {
            nPoints += 5 * pPiece->m_iLock;
            pPiece->m_iLock = 0;
            AddCellParticles(8, 8, *pPiece, 4, -400, -100);
            DeleteBuriedBelow(col, row);
        }
    }
    const int iType = pPiece->m_iType;
    if (iType < PieceColourCount && pPiece->m_bFrozen)
    {
        pPiece->m_bFrozen = 0;
        pPiece->m_iState = PieceIdle;
        AddCellParticles(18, 6, *pPiece, 5, -400, -100);
        PlaySoundCueUnlessPlaying(20);
        AddScore(10);
        AddPopup(L"10", 1, centre.x, centre.y, -10, 0.5f);
        return true;
    }
    if (iType < PieceColourCount && pPiece->m_iLock > 0)
    {
        pPiece->m_iLock -= 1;
        pPiece->m_iState = PieceIdle;
        if (pPiece->m_iLock == 0)
            DeleteBuriedBelow(col, row);
        pPiece->m_bMarked = 0;
        pPiece->m_fHighlight = 0;
        AddCellParticles(8, 6, *pPiece, 4, -400, -100);
        AddScore(5);
        AddPopup(L"5", 1, centre.x, centre.y, -10, 0.5f);
        return true;
    }
    switch (iType)
    {
    case PieceBomb:
        if (!BurnsOut(pPiece, dt))
            return true;
        if (TakeLayer(*pPiece, cell))
        {
            AddScore(25);
            AddPopup(L"25", 1, centre.x, centre.y, -20, 0.7f);
        }
        Blast(col, row, true);
        m_fShake = 10;
        PlaySoundCue(4);
        break;
    case PieceTime:
        if (!BurnsOut(pPiece, dt))
            return true;
        PlaySoundCue(11);
        g_EffectsManager.EmitDust(centre.x, centre.y, 0xFF21DAFF, LayerTopAdditive);
        g_EffectsManager.EmitStarRing(centre.x, centre.y, 0xFF21DAFF, 40, 20, LayerTopAdditive);
        if (g_pStringTable)
            g_EffectsManager.AddTextParticle(g_pStringTable->GetGlyphs(53), g_pStringTable->GetLength(53), 1, centre,
                                             D3DXVECTOR2(0, 0), D3DXVECTOR2(0, -20), 2.0f, 1.0f, 0.1f, 0, 0, 0.2f, 0,
                                             0xFFFFFFFF, LayerBoard);
        AddFlyer(FlyerTimeSpark, centre.x, centre.y, 785, 570, 0, 0, 0);
        m_fElapsed = std::max(m_fElapsed - 30.0f, 0.0f);
        // Another time piece may come now.
        m_iTimePieces -= 1;
        break;
    case PieceStrikeBomb:
        if (!BurnsOut(pPiece, dt))
            return true;
        m_fShake = 2.5f;
        PlaySoundCue(11);
        LaunchStrikes(*pPiece);
        break;
    case PieceStone:
    case PieceBoulder:
        pPiece->m_iState = PieceRemoving;
        pPiece->m_fTimer = 1;
        AddCellParticles(20, 5, *pPiece, 3, -300, 0);
        if (iType == PieceBoulder)
            AddCellParticles(8, 8, *pPiece, 4, -400, -100);
        PlaySoundCueUnlessPlaying(18);
        nPoints += 25;
        break;
    case PieceBlock:
        AddCellParticles(21, 5, *pPiece, 4, -300, 0);
        pPiece->m_iState = PieceRemoving;
        pPiece->m_fTimer = 1;
        PlaySoundCueUnlessPlaying(19);
        nPoints += 100;
        break;
    case PieceGoal:
        pPiece->m_iState = PieceIdle;
        break;
    case PieceBuried:
        pPiece->m_iState = PieceRemoving;
        pPiece->m_fTimer = 1;
        break;
    default:
        // A free colour piece or a wild one: it goes, taking one layer of its cell.
        if (pPiece->m_bMarked)
            ClearMarks(false);
        pPiece->m_iState = PieceRemoving;
        pPiece->m_fTimer = 0.6f;
        g_EffectsManager.EmitDebris(centre.x, centre.y, LayerTopAdditive);
        if (TakeLayer(*pPiece, cell) && iType != PieceWild)
            nPoints += 25;
        AddPiecePicture(*pPiece);
        HitBlockersAround(col, row);
        if (iType == PieceWild)
            nPoints += 10;
        break;
    }
    if (nPoints > 0)
    {
        AddScore(static_cast<float>(nPoints));
        wchar_t szPoints[32];
        StringCchPrintfW(szPoints, 32, L"%d", nPoints);
        AddPopup(szPoints, 1, centre.x, centre.y, -10, 0.6f);
    }
    return true;
}

void CBoard::LaunchStrikes(const CPiece& bomb)
{
    const D3DXVECTOR2 from = GetPieceCentre(bomb);
    for (int nStrike = 0; nStrike < 15; ++nStrike)
        for (int nDraw = 0; nDraw < 20; ++nDraw)
        {
            const int col = crt::rand() % m_iCols;
            const int row = crt::rand() % m_iRows;
            CPiece* pTarget = m_ppCells[col][row].m_pPiece;
            if (!pTarget || pTarget->m_iState != PieceIdle || pTarget->m_bMarked || pTarget->m_iType > PieceBlock ||
                (pTarget->m_bFlags & PieceFlagStrikeTarget))
                continue;
            pTarget->m_bFlags |= PieceFlagStrikeTarget;
            const D3DXVECTOR2 to = GetPieceCentre(*pTarget);
            AddFlyer(FlyerStrike, from.x, from.y, to.x, to.y, col, row, 0);
            break;
        }
}

bool CBoard::StepRemoving(CPiece* pPiece, int col, int row, float dt)
{
    pPiece->m_fTimer -= 3 * dt;
    pPiece->m_fScale = pPiece->m_fTimer;
    if (pPiece->m_fTimer > 0)
        return true;
    if (pPiece->m_iType == PieceStone)
    {
        // About one stone in twenty breaks open into a bomb.
        const int iRoll = crt::rand() % 1000;
        if (iRoll < 50)
        {
            const int iKindRoll = crt::rand() % 1000;
            pPiece->m_iState = PieceIdle;
            pPiece->m_fScale = 1;
            pPiece->m_iType = iKindRoll < 200 ? PieceStrikeBomb : PieceBomb;
            const D3DXVECTOR2 centre = GetCellCentre(col, row);
            g_EffectsManager.EmitBurst(centre.x, centre.y, 0xFFFFFFFF, LayerTopAdditive);
            m_iPiecesCleared += 1;
            PlaySoundCue(5);
            return false;
        }
    }
    if (IsHolding(pPiece))
        DeleteBuriedBelow(col, row);
    m_iPiecesCleared += 1;
    delete pPiece;
    m_ppCells[col][row].m_pPiece = nullptr;
    return true;
}

void CBoard::StepGravity(int col)
{
    if (!(m_pColumnFlags[col] & ColumnSettle) || (m_pColumnFlags[col] & ColumnHold))
        return;
    int nSpawned = 0;
    for (int r = m_iRows - 1; r >= 0; --r)
    {
        CBoardCell& cell = m_ppCells[col][r];
        if (!cell.m_bActive || (cell.m_pPiece && cell.m_pPiece->m_bFrozen))
        {
            nSpawned = 0;
            continue;
        }
        if (cell.m_pPiece || r < 1)
            continue;
        // The empty cell is filled from the first thing above it.
        int h = r - 1;
        while (h > 0 && m_ppCells[col][h].m_bActive && !m_ppCells[col][h].m_pPiece)
            --h;
        CBoardCell& source = m_ppCells[col][h];
        CPiece* pAbove = source.m_pPiece;
        if (!source.m_bActive || (pAbove && pAbove->m_bFrozen) || !pAbove)
        {
            // A hole, the frame or a frozen piece is the top of the column: a new piece comes in above it,
            // stacked over the ones already spawned in this frame.
            CPiece* pNew = new CPiece();
            pNew->m_iType = RandomPieceType(col, r, &pNew->m_iColour, false);
            pNew->m_fAppear = 1;
            pNew->m_fX = pNew->m_fTargetX = GetCellX(col);
            pNew->m_fTargetY = GetCellY(col, r);
            pNew->m_fY = GetCellY(col, h - nSpawned);
            pNew->m_iCol = col;
            pNew->m_iRow = r;
            pNew->m_iState = PieceFalling;
            pNew->m_fScale = -0.5f * static_cast<float>(nSpawned);
            pNew->m_bFlags = IsMatchingColourType(m_iGameType) ? PieceFlagLanded : 0;
            cell.m_pPiece = pNew;
            ++nSpawned;
        }
        else if (IsHolding(pAbove))
        {
            // The holding piece stays; an unseen placeholder keeps the cell below it.
            CPiece* pBuried = new CPiece();
            pBuried->m_iType = PieceBuried;
            pBuried->m_fX = pBuried->m_fTargetX = GetCellX(col);
            pBuried->m_fY = pBuried->m_fTargetY = GetCellY(col, r);
            pBuried->m_fAppear = 1;
            pBuried->m_fScale = 0;
            pBuried->m_iCol = col;
            pBuried->m_iRow = r;
            cell.m_pPiece = pBuried;
        }
        else if (pAbove->m_iState == PieceTriggered || pAbove->m_iState == PieceRemoving ||
                 pAbove->m_iState == PieceSwapping)
            return; // the column waits for that piece, and its flag stays set
        else
        {
            if (pAbove->m_iState != PieceFalling)
            {
                pAbove->m_iState = PieceFalling;
                pAbove->m_fFallSpeed = 0;
                if (pAbove->m_bMarked)
                    ClearMarks(false);
            }
            else if (pAbove->m_fFallSpeed < 0)
                pAbove->m_fFallSpeed = 0;
            cell.m_pPiece = pAbove;
            source.m_pPiece = nullptr;
            pAbove->m_iCol = col;
            pAbove->m_iRow = r;
            pAbove->m_fTargetY = GetCellY(col, r);
        }
    }
    m_pColumnFlags[col] &= static_cast<BYTE>(~ColumnSettle);
}

bool CBoard::SettleLandedLines()
{
    if (m_iGameType == GameTypeGroup && m_iBusy == 0 && m_iSelectedPowerUp == -1)
        SelectGroup(m_iHoverCol, m_iHoverRow, false);
    bool bLines = false;
    for (int col = 0; col < m_iCols; ++col)
        for (int row = m_iRows - 1; row >= 0; --row)
        {
            CPiece* pPiece = m_ppCells[col][row].m_pPiece;
            if (!pPiece || pPiece->m_iState != PieceIdle || !(pPiece->m_bFlags & PieceFlagLanded))
                continue;
            pPiece->m_bFlags &= static_cast<BYTE>(~PieceFlagLanded);
            bool bLayer = false;
            if (CheckLines(col, row, &bLayer, true) >= 3)
                bLines = true;
        }
    if (bLines)
    {
        // The lines' pieces are set off, so the board moves again and the next settling goes on.
        m_iCascade += 1;
        PlaySoundCue(14);
        PlaySoundCueAtPitch(24, 2.0f + 0.25f * static_cast<float>(m_iCascade));
        return true;
    }
    if (m_iCascade >= m_iHugeSize || m_iCascade >= m_iBigSize)
    {
        AddTextFlyer(FlyerBonusText, 400, 300, m_iCascade >= m_iHugeSize ? 187 : 186, 0, 1.6f, 0.6f, 0xFFFFFFFF);
        m_bBigGroup = 1;
    }
    m_iBest = std::max(m_iBest, m_iCascade);
    m_iCascade = 0;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Particles of the pieces

void CBoard::AddCellParticles(int iAnim, int nCount, const CPiece& piece, int nSteps, float fVyLow, float fVyHigh)
{
    for (int i = 0; i < nCount; ++i)
    {
        // Drawn in this order: the velocity, the position in the cell, the spin, the rotation, the step.
        const float vx = Uniform(-200, 200);
        const float vy = Uniform(fVyLow, fVyHigh);
        const float px = static_cast<float>(piece.m_fX + m_fOffsetX + crt::rand() / (32767.0 / m_iCellW));
        const float py = static_cast<float>(piece.m_fY + m_fOffsetY + crt::rand() / (32767.0 / m_iRowH));
        const float fSpin = Uniform(-2, 2);
        const float fRotation = static_cast<float>(crt::rand() / 5217.675);
        const int iStep = crt::rand() % nSteps;
        g_EffectsManager.AddSpriteParticle(iAnim, 0, iStep, D3DXVECTOR2(px, py), D3DXVECTOR2(0, 1000),
                                           D3DXVECTOR2(vx, vy), 3.0f, 1, 0, fRotation, fSpin, 0.4f, 0, 0xFFFFFFFF,
                                           LayerBoard);
    }
}

void CBoard::AddLayerShards(const CPiece& piece, int iKind)
{
    const D3DXVECTOR2 centre = GetPieceCentre(piece);
    for (int k = 0; k < 6; ++k)
    {
        const float t = static_cast<float>(k) * 1.0471667f;
        const float fSpin = Uniform(-5, 5);
        const float fRotation = static_cast<float>(crt::rand() / 5217.675);
        const int iStep = crt::rand() % 5 + 5 * (iKind - 2);
        g_EffectsManager.AddSpriteParticle(22, 0, iStep,
                                           D3DXVECTOR2(centre.x + 10 * std::sin(t), centre.y + 10 * std::cos(t)),
                                           D3DXVECTOR2(0, 0), D3DXVECTOR2(70 * std::sin(t), 70 * std::cos(t)), 0.7f,
                                           0.8f, -0.4f, fRotation, fSpin, 0.2f, 0, 0xFFFFFFFF, LayerBoard);
    }
}

void CBoard::AddPiecePicture(const CPiece& piece)
{
    const float vx = Uniform(-300, 300);
    const float vy = Uniform(-350, -250);
    g_EffectsManager.AddSpriteParticle(19, 0, piece.m_iType == PieceWild ? 10 : piece.m_iType, GetPieceCentre(piece),
                                       D3DXVECTOR2(0, 1000), D3DXVECTOR2(vx, vy), 2.0f, 1, 0, 0, vx / 10, 0.4f, 0,
                                       0xFFFFFFFF, LayerBoard);
}
