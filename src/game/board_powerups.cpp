// The four power-ups of the bars: the smash and the blast aimed at a piece, the strikes a carrier drops
// and the shuffle a sweeper brings, with the hammer and the bomb drawn over their target.
#include "game/board.h"
#include "game/effects_manager.h"
#include "media/sound_manager.h"
#include "platform/system.h"
#include "screens/interface_manager.h"
#include "shell/device_callbacks.h"
#include "shell/player_files.h"

#include <algorithm>

namespace
{

bool IsPowerStrikeTarget(const CPiece& piece)
{
    return piece.m_iState == PieceIdle && !piece.m_bMarked && piece.m_iType <= PieceBlock &&
           !(piece.m_bFlags & PieceFlagStrikeTarget);
}

} // namespace

bool CBoard::StartPowerUp(int iPowerUp, int col, int row)
{
    m_fPowerUpTime = 0;
    m_iPowerUpPhase = 0;
    const CPiece* pPiece = PieceAt(col, row);
    switch (iPowerUp)
    {
    case PowerUpSmash:
        if (!pPiece || pPiece->m_iType > PieceBlock)
            return false;
        break;
    case PowerUpBlast:
        if (!pPiece || pPiece->m_iType > PieceWild)
            return false;
        break;
    case PowerUpShuffle:
        if (IsMatchingColourType(m_iGameType))
            RerollColours();
        break;
    default:
        break;
    }
    m_iActivePowerUp = iPowerUp;
    m_iPowerUpCol = col;
    m_iPowerUpRow = row;
    m_iBusy += 1;
    m_iPowerUpsUsed += 1;
    PlaySoundCue(11);
    ClearMarks(true);
    return true;
}

void CBoard::EndPowerUp(int iSound)
{
    m_fShake = 10;
    PlaySoundCue(iSound);
    m_iBusy -= 1;
    m_iActivePowerUp = -1;
}

bool CBoard::BeginSweep(int iFlyer, float x, float y, float fTargetX, float fTargetY)
{
    if (!m_bSettled)
        return false;
    for (int col = 0; col < m_iCols; ++col)
        m_pColumnFlags[col] |= ColumnHold;
    m_fPowerUpTime = 1;
    m_iPowerUpPhase = 1;
    AddFlyer(iFlyer, x, y, fTargetX, fTargetY, 0, 0, 0);
    return true;
}

void CBoard::EndSweep(float dt)
{
    // The last second of the strikes and the shuffle, after which gravity runs again.
    m_fPowerUpTime -= dt;
    if (m_fPowerUpTime > 0)
        return;
    m_fPowerUpTime = 0;
    StartWave();
    for (int col = 0; col < m_iCols; ++col)
        m_pColumnFlags[col] &= static_cast<BYTE>(~ColumnHold);
    m_iBusy -= 1;
    m_iActivePowerUp = -1;
}

void CBoard::UpdatePowerUp(float dt, float)
{
    // Nothing runs on a freed board.
    if (m_iActivePowerUp == -1 || !m_ppCells)
        return;
    if (m_iActivePowerUp < PowerUpSmash || m_iActivePowerUp > PowerUpShuffle)
    {
        m_iActivePowerUp = -1;
        return;
    }
    const int col = m_iPowerUpCol, row = m_iPowerUpRow;
    switch (m_iActivePowerUp)
    {
    case PowerUpSmash:
    {
        m_fPowerUpTime += 2 * dt;
        if (m_fPowerUpTime < 1)
            return;
        // The target may have fallen away or gone in the half second; one already on its way out is
        // left to go, or it would act a second time.
        CPiece* pPiece = PieceAt(col, row);
        if (pPiece && pPiece->m_iType <= PieceBlock && pPiece->m_iState != PieceRemoving)
        {
            pPiece->m_iState = PieceTriggered;
            pPiece->m_bFlags |= PieceFlagPowerUpHit;
        }
        const D3DXVECTOR2 centre = GetCellCentre(col, row);
        g_EffectsManager.EmitFlash(centre.x, centre.y, 0xFF7DC0FF, 40, LayerTopAdditive);
        g_EffectsManager.EmitDust(centre.x, centre.y, 0xFF7DC0FF, LayerTopAdditive);
        EndPowerUp(10);
        return;
    }
    case PowerUpBlast:
        m_fPowerUpTime += dt;
        if (m_fPowerUpTime < 1)
            return;
        ClearMarks(false);
        Blast(col, row, true);
        EndPowerUp(4);
        return;
    case PowerUpStrikes:
        if (m_iPowerUpPhase == 0)
        {
            if (BeginSweep(FlyerStrikeCarrier, 400, 700, 400, -200))
                m_iPowerUpCol = 20; // strikes left
        }
        else if (m_iPowerUpPhase == 1)
        {
            m_fPowerUpTime -= 10 * dt;
            if (m_fPowerUpTime > 0)
                return;
            m_fPowerUpTime = 1;
            const CFlyer* pCarrier = FindFlyer(FlyerStrikeCarrier);
            if (!pCarrier)
            {
                // The carrier left the screen: the strikes still held are dropped.
                m_iPowerUpPhase = 2;
                return;
            }
            m_iPowerUpCol -= 1;
            int c = 0, r = 0;
            if (CPiece* pTarget = DrawTarget(IsPowerStrikeTarget, &c, &r))
            {
                PlaySoundCueUnlessPlaying(25);
                pTarget->m_bFlags |= PieceFlagStrikeTarget;
                const D3DXVECTOR2 to = GetPieceCentre(*pTarget);
                const float fFromX = pCarrier->m_fX, fFromY = pCarrier->m_fY;
                AddFlyer(FlyerPowerStrike, fFromX, fFromY, to.x, to.y, c, r, 0);
                if (g_bHighDetail)
                {
                    const float fRotation = static_cast<float>(crt::rand() / 10430.06);
                    const float fSpin = static_cast<float>(crt::rand() / 8191.75 - 2.0);
                    g_EffectsManager.AddSpriteParticle(5, 0, 0, D3DXVECTOR2(fFromX, fFromY), D3DXVECTOR2(0, 0),
                                                       D3DXVECTOR2(0, 0), 1.0f, 9.0f, -3.0f, fRotation, fSpin, 0.1f,
                                                       0.02f, 0xFFFF8A00, LayerTopAdditive);
                }
            }
            if (m_iPowerUpCol <= 0)
            {
                m_fPowerUpTime = 1;
                m_iPowerUpPhase = 2;
            }
        }
        else
            EndSweep(dt);
        return;
    default: // the shuffle
        if (m_iPowerUpPhase == 0)
            BeginSweep(FlyerSweeper, -200, 300, 1000, 300);
        else if (m_iPowerUpPhase == 1)
        {
            m_fPowerUpTime -= 10 * dt;
            if (m_fPowerUpTime > 0)
                return;
            m_fPowerUpTime = 1;
            m_iPowerUpPhase = 2;
            // New colours sweep in from the left: held pieces keep theirs.
            for (int r = 0; r < m_iRows; ++r)
                for (int c = 0; c < m_iCols; ++c)
                {
                    CPiece* pPiece = m_ppCells[c][r].m_pPiece;
                    if (!m_ppCells[c][r].m_bActive || !pPiece || pPiece->m_iType >= PieceColourCount ||
                        pPiece->m_bFrozen || pPiece->m_iLock > 0)
                        continue;
                    const float fDelay = static_cast<float>(crt::rand() / 16383.5);
                    pPiece->m_iState = PieceShuffling;
                    pPiece->m_fTimer = 0.4f * static_cast<float>(c) + fDelay;
                }
        }
        else
            EndSweep(dt);
        return;
    }
}

void CBoard::RenderPowerUp(float)
{
    if (!g_pSprite || (m_iActivePowerUp != PowerUpSmash && m_iActivePowerUp != PowerUpBlast))
        return;
    const float p = m_fPowerUpTime;
    const D3DXVECTOR2 q = GetCellCentre(m_iPowerUpCol, m_iPowerUpRow);
    const bool bSmash = m_iActivePowerUp == PowerUpSmash;
    // The hammer swings down and shrinks; the bomb drops in from the upper left.
    const D3DXVECTOR2 at = bSmash ? q : D3DXVECTOR2(q.x - 100 * (1 - p), q.y - 150 * (1 - p));
    D3DXMATRIX transform;
    D3DXMatrixAffineTransformation2D(&transform, 3 - 2 * p, nullptr, bSmash ? 0.6f - p : 0.0f, &at);
    g_pSprite->SetTransform(&transform);
    CSprite sprite(4, 0, 0);
    sprite.m_iStep = bSmash ? 0 : 1;
    sprite.m_Colour = AlphaColour(std::min(3 * p, 1.0f));
    sprite.Draw(g_InterfaceManager.m_IngameSprites);
    g_pSprite->SetTransform(&g_mIdentity);
}
