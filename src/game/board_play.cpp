// One frame of the level in play: its order, the HUD's easing, the cell under the mouse, and the level
// states from the intro to the results and the completion record.
#include "game/board.h"
#include "game/effects_manager.h"
#include "media/bitmap_font.h"
#include "media/sound_manager.h"
#include "media/string_table.h"
#include "platform/system.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "screens/tips.h"
#include "shell/frame.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "shell/player_files.h"
#include "shell/transitions.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace
{

// Moves a value towards a target at a rate per second and stops on it.
float Approach(float fValue, float fTarget, float fStep)
{
    if (fValue < fTarget)
        return std::min(fValue + fStep, fTarget);
    return std::max(fValue - fStep, fTarget);
}

void SetNumberString(int id, long long nValue)
{
    if (!g_pStringTable)
        return;
    wchar_t szText[32];
    StringCchPrintfW(szText, 32, L"%lld", nValue);
    g_pStringTable->SetString(id, szText);
}

// The profile's total with the level's score, summed wide and held inside the record's 32 bits.
long long TotalWithScore(double fScore)
{
    const long long nSum = static_cast<long long>(g_Progress.totalScore()) + static_cast<long long>(std::floor(fScore));
    return std::min<long long>(std::max<long long>(nSum, INT32_MIN), INT32_MAX);
}

} // namespace

void CBoard::FrameMove(float dt, float time)
{
    UpdateFlyers(dt, time);
    if (m_bExitOpen && m_fExitGlow < 1.0f)
        m_fExitGlow = std::min(m_fExitGlow + dt, 1.0f);
    if (m_fShake > 0)
    {
        if (g_TickFlags.IsRaised(Tick25ms))
        {
            m_fShake *= 0.9f;
            const float fDirX = static_cast<float>(crt::rand() / 16383.5 - 1.0);
            const float fDirY = static_cast<float>(crt::rand() / 16383.5 - 1.0);
            D3DXVECTOR2 direction(fDirX, fDirY);
            D3DXVec2Normalize(&direction, &direction);
            m_fShakeX = direction.x * m_fShake;
            m_fShakeY = direction.y * m_fShake;
            // The backdrop moves against the board.
            g_Back.m_fZoomCentreX = -m_fShakeX;
            g_Back.m_fZoomCentreY = -m_fShakeY;
        }
        if (m_fShake <= 0.1f)
        {
            m_fShake = m_fShakeX = m_fShakeY = 0;
            g_Back.m_fZoomCentreX = g_Back.m_fZoomCentreY = 0;
        }
    }
    g_EffectsManager.UpdateTrails(dt, time);
    m_fWaveTime -= dt;
    if (m_fWaveTime <= 0)
    {
        StartWave();
        m_fWaveTime = 20;
    }
    EaseHud(dt);
    // A level that could not be built waits, its input closed, for the pause window to leave it.
    if (!m_ppCells && m_iState != BoardSummary)
        return;

    SHover hover = {false, false};
    GetCellAt(g_iMouseX, g_iMouseY, &m_iHoverCol, &m_iHoverRow);
    hover.bValid = IsInGrid(m_iHoverCol, m_iHoverRow);
    if (hover.bValid && (m_iHoverCol != m_iLastCol || m_iHoverRow != m_iLastRow))
    {
        hover.bChanged = true;
        m_iLastCol = m_iHoverCol;
        m_iLastRow = m_iHoverRow;
    }

    m_bShowNext = 0;
    if (!StepState(dt, time))
        return;
    UpdatePowerUp(dt, time);
    if (m_iBusy < 1)
        Input(hover);
    m_fGroupGlow = IsMatchingColourType(m_iGameType) ? 0.5f : std::min(static_cast<float>(m_iGroupCount) / 10.0f, 1.0f);
    if (m_iState != BoardPlay)
        return;
    PiecePass(dt);
}

void CBoard::EaseHud(float dt)
{
    if (m_fComboFlash > 0)
        m_fComboFlash = std::max(m_fComboFlash - 2 * dt, 0.0f);
    m_fNextFade = m_bShowNext ? std::min(m_fNextFade + 4 * dt, 1.0f) : std::max(m_fNextFade - 4 * dt, 0.0f);
    // A level without layers has no fraction to show.
    if (m_iLayersTotal > 0)
    {
        const float p =
            static_cast<float>(m_iLayersTotal - std::max(m_iLayersLeft, 0)) / static_cast<float>(m_iLayersTotal);
        if (p > m_fShownProgress)
            m_fShownProgress = std::min(m_fShownProgress + 0.2f * dt, p);
    }
    for (int i = 0; i < BOARD_COMBO_LIGHTS; ++i)
        m_afComboLights[i] =
            m_iCombo > i ? std::min(m_afComboLights[i] + 2 * dt, 1.0f) : std::max(m_afComboLights[i] - 2 * dt, 0.0f);
    for (int i = 0; i < PowerUpCount; ++i)
    {
        if (m_afChargeFlash[i] > 0)
            m_afChargeFlash[i] = std::max(m_afChargeFlash[i] - 2 * dt, 0.0f);
        m_afShownCharge[i] = Approach(m_afShownCharge[i], m_afCharge[i], 20 * dt);
    }
}

bool CBoard::StepState(float dt, float time)
{
    float& T = m_fStateTime;
    switch (m_iState)
    {
    case BoardIntro:
        m_iBusy = 1;
        T += 2 * dt;
        if (T >= 1)
        {
            T = 1;
            m_iState = BoardPlay;
        }
        m_fHudSlide = 1 - T;
        return true;
    case BoardPlay:
        return StepPlay(dt);
    case BoardWon:
        m_iBusy = 1;
        StepWon(dt);
        return true;
    case BoardFailed:
        m_iBusy = 1;
        StepFailed(dt);
        return true;
    case BoardSummary:
        m_iBusy = 1;
        StepSummary(dt, time);
        return true;
    default:
        return true;
    }
}

bool CBoard::StepPlay(float dt)
{
    float& T = m_fStateTime;
    if (g_Progress.timedMode() == 1)
    {
        m_fElapsed += dt;
        if (m_fElapsed >= m_fTimeLimit)
        {
            // While pieces move at the limit the clock waits there.
            m_fElapsed = m_fTimeLimit;
            if (m_bSettled == 1)
            {
                FailLevel();
                return false;
            }
        }
    }
    m_fHudSlide = 0;
    m_bShowNext = 1;
    if (T > 0)
    {
        T -= dt;
        if (T <= 0)
        {
            T = 0;
            m_iBusy = 0;
            if (!g_InterfaceManager.inputBlocked)
                RequestTip(2.0f, 50 + m_iGameType, 0, 1);
        }
    }
    if (m_fHintTime > 0 && m_iHint == 0 && !m_bDragging && m_iGroupCount <= 0)
    {
        m_fHintTime -= dt;
        if (m_fHintTime < 0 && m_bSettled == 1)
        {
            const int iMove = FindMove();
            if (iMove != 0)
                m_iHint = iMove;
            else
                ForceReshuffle();
            m_fHintTime = 5;
        }
    }
    OnRightButton();
    return true;
}

void CBoard::EndPlay(int iState)
{
    ClearMarks(true);
    StopWave();
    m_fStateTime = 0;
    m_iState = iState;
    m_iSubState = 0;
    PlaySoundCueUnlessPlaying(8);
    StopSoundCueIfPlaying(9);
    g_InterfaceManager.HideInfoBox();
}

void CBoard::FailLevel()
{
    EndPlay(BoardFailed);
    AddTextFlyer(FlyerText, 400, 300, 52, 0, 1.6f, 1.0f, 0xFFFFFFFF);
}

bool CBoard::VanishPieces(float dt)
{
    float& T = m_fStateTime;
    T = std::min(T + 0.5f * dt, 1.0f);
    for (int col = 1; m_ppCells && col <= m_iCols - 2; ++col)
        for (int row = 1; row <= m_iRows - 2; ++row)
        {
            CBoardCell& cell = m_ppCells[col][row];
            if (cell.m_iKind != 0 && cell.m_pPiece)
                cell.m_pPiece->m_fAppear =
                    std::min(std::max(1.0f + 0.15f * static_cast<float>(col + row) - 6.0f * T, 0.0f), 1.0f);
        }
    if (T < 1)
        return false;
    T = 0;
    ClearMarks(true);
    return true;
}

bool CBoard::SlideHudOut(float dt)
{
    float& T = m_fStateTime;
    T += dt;
    g_Back.SetZoom(1.0f, 0, 0);
    T = std::min(T, 1.0f);
    m_fHudSlide = T;
    return T >= 1;
}

void CBoard::EnterSummary()
{
    m_fStateTime = 0;
    m_iState = BoardSummary;
    m_iSubState = 0;
    g_InterfaceManager.HideInfoBox();
    ClearMarks(true);
    FreeLevel();
    m_fResultsShown = 0;
    m_bResultsDone = 0;
}

void CBoard::StepWon(float dt)
{
    float& T = m_fStateTime;
    switch (m_iSubState)
    {
    case 0:
        if (g_Progress.timedMode() != 0)
        {
            T = m_fTimeLimit - m_fElapsed;
            m_fTimeBonus = 2 * T;
            m_iSubState = 1;
        }
        else
            m_iSubState = 2;
        break;
    case 1:
    {
        T -= 200 * dt;
        m_fElapsed += 200 * dt;
        PlaySoundCueUnlessPlaying(17);
        const bool bDone = T <= 0;
        if (bDone)
        {
            T = 0;
            m_iSubState = 2;
            if (m_fTimeBonus > 10)
            {
                AddScore(m_fTimeBonus);
                g_EffectsManager.EmitFountain(120, 20, LayerTopAdditive);
                wchar_t szBonus[32];
                StringCchPrintfW(szBonus, 32, L"+%d", static_cast<int>(m_fTimeBonus));
                AddPopup(szBonus, 0, 120, 10, 0, 1.0f);
            }
        }
        // A display of the time running down the timer bar; the score takes the bonus once.
        if (g_TickFlags.IsRaised(Tick100ms) && m_fTimeLimit > 0)
            AddPopup(L"+10", 1, 785.0f, 185.0f + 350.0f * m_fElapsed / m_fTimeLimit, -40.0f, 0.7f);
        break;
    }
    case 2:
        if (VanishPieces(dt))
            m_iSubState = 3;
        break;
    case 3:
        if (SlideHudOut(dt))
        {
            EnterSummary();
            AddTextFlyer(FlyerText, 400, 70, 43, 0, 1.0f, -1.0f, 0xFFFFFFFF);
            AddTextFlyer(FlyerText, 400, 100, 47, 1, 1.0f, -1.0f, 0xFFFFFFFF);
        }
        break;
    default:
        break;
    }
}

void CBoard::StepFailed(float dt)
{
    switch (m_iSubState)
    {
    case 0:
        if (VanishPieces(dt))
            m_iSubState = 1;
        break;
    case 1:
        if (!SlideHudOut(dt))
            break;
        EnterSummary();
        // The level is not recorded as completed.
        SaveProgress();
        BeginTransition(GameModeLevelScene, 1, 0, TransitionTurn);
        if (g_bHighDetail == 1)
        {
            // A turn that fell back to a fade keeps its first phase.
            if (g_TransitionType == TransitionTurn)
                g_iTransitionPhase = 1;
            g_InterfaceManager.CloseAll(true);
            g_InterfaceManager.Update(0, 0);
        }
        break;
    default:
        break;
    }
}

void CBoard::SetUpResults()
{
    SetNumberString(67, m_iPiecesCleared);
    SetNumberString(68, m_iPowerUpsUsed);
    SetNumberString(69, m_iBest);
    if (g_pStringTable)
        g_pStringTable->SetString(70, L" ");
    m_fResultsShown = 0;
    m_fStateTime = 0;
    const ResultRow rows[] = {{45, 67}, {46, 68}, {48 + m_iGameType, 69}, {42, 36}, {44, 70}};
    for (int i = 0; i < 5; ++i)
    {
        m_aResultRows[i] = rows[i];
        m_aResultColours[i] = i == 4 ? 0xFFAADDFF : 0xFFFFFFFF;
    }
    m_iResultCount = 5;
    m_bResultsDone = 0;
    m_iSubState = 1;
}

void CBoard::StepSummary(float dt, float time)
{
    float& T = m_fStateTime;
    switch (m_iSubState)
    {
    case 0:
        T += 4 * dt;
        if (T >= 1)
            SetUpResults();
        break;
    case 1:
        T += dt;
        if (T >= 1)
        {
            T = 0;
            m_iSubState = 2;
        }
        break;
    case 2:
        T += 0.6f * dt;
        if (T >= 1)
        {
            SetNumberString(70, TotalWithScore(m_fScore));
            m_iSubState = 3;
            const float y = 160.0f + static_cast<float>(m_iResultCount * g_Fonts[0].m_iLineHeight);
            g_EffectsManager.EmitFlash(580, y, 0xFFFFFFFF, 30, LayerTopAdditive);
            g_EffectsManager.EmitFountain(580, y, LayerTopAdditive);
            PlaySoundCue(16);
        }
        else
        {
            SetNumberString(70, static_cast<long long>(std::floor(static_cast<double>(TotalWithScore(m_fScore)) * T)));
            if (g_TickFlags.IsRaised(Tick50ms))
                PlaySoundCue(1);
        }
        break;
    default:
        break;
    }
    if (m_iSubState > 0)
        UpdateResults(400, 150, dt, time);
    if (g_LeftButtonEdge != MouseEdgePressed)
        return;
    if (m_iSubState == 3)
    {
        FinishLevel();
        return;
    }
    // A click before the rows are set up sets them up first, so that the tally never shows stale rows.
    if (m_iSubState == 0)
        SetUpResults();
    m_iSubState = 2;
    T = 0.9f;
    m_bResultsDone = 1;
    m_fResultsShown = static_cast<float>(m_iResultCount);
}

void CBoard::FinishLevel()
{
    const int iLevel = g_Progress.level();
    g_Progress.levelMedals(iLevel) |= 1 << (m_iGameType + 4 * m_bHexagonal);
    g_Progress.level() = std::min(iLevel + 1, LEVEL_COUNT);
    g_Progress.totalScore() = static_cast<int32_t>(TotalWithScore(m_fScore));
    SaveProgress();
    BeginTransition(GameModeLevelScene, 0, 0, TransitionTurn);
}

void CBoard::OnRightButton()
{
    if (g_RightButtonEdge != MouseEdgeReleased)
        return;
    if (m_iSelectedPowerUp != -1)
    {
        m_iSelectedPowerUp = -1;
        PlaySoundCue(13);
    }
    else if (m_iGameType != GameTypeGroup)
    {
        ClearMarks(true);
        PlaySoundCue(12);
    }
}

void CBoard::AddPopup(const wchar_t* pszText, int iFont, float x, float y, float vy, float fLife, float fScaleRate)
{
    if (!g_pStringTable)
        return;
    const std::vector<WORD> glyphs = g_pStringTable->TextToGlyphs(pszText);
    g_EffectsManager.AddTextParticle(glyphs.data(), static_cast<int>(glyphs.size()), iFont, D3DXVECTOR2(x, y),
                                     D3DXVECTOR2(0, 0), D3DXVECTOR2(0, vy), fLife, 1.0f, fScaleRate, 0, 0, 0.2f, 0,
                                     0xFFFFFFFF, LayerBoard);
}
