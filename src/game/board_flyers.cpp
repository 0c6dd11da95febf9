// The flyers' launch, their frame-by-frame flight and phases, and the actions they carry out when they
// arrive: a charge fills a bar, a strike sets a piece off, a swap or an exchange trades pieces and
// scores the lines it makes, a bomb turns a piece into a bomb.
#include "game/board.h"
#include "game/effects_manager.h"
#include "media/bitmap_font.h"
#include "media/sound_manager.h"
#include "media/string_table.h"
#include "platform/system.h"
#include "screens/interface_manager.h"
#include "screens/tips.h"
#include "shell/frame.h"
#include "shell/player_files.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kPi = 3.14159265358979f;

// One draw of the generator as a value from a to b.
float Uniform(float a, float b) { return static_cast<float>(a + crt::rand() * (b - a) / 32767.0); }

bool IsFlightType(int iType)
{
    return iType == FlyerStrike || iType == FlyerCharge || iType == FlyerTimeSpark || iType == FlyerComboStrike ||
           iType == FlyerGoalDrop || iType == FlyerPowerStrike;
}

// What a flying spark is made of, by type.
struct SFlight
{
    float fArcLow, fArcHigh, fArcYLow, fArcYHigh; // the arc offset's ranges
    float fSpeed;
    int iTrailStyle; // -1: none, -2: the caller's
    float fFadeRate;
    float fFirstPointWidth; // 0: no first point
    int bSprite;
    D3DCOLOR spriteColour;
    int iSound;
    int iBusy;
    bool bDropsSelection;
    // The sparkles on the way and the trail's half width.
    bool bSparkleByChance;
    int iFirstAnim, iFirstStep;
    D3DCOLOR firstColour, secondColour;
    float fSparkleScale;
    float fTrailWidth;
};

const SFlight& FlightOf(int iType)
{
    static const SFlight kStrike = {-100, 100, -100,  100,  800, -2, 4.5f,       0,          1,    0xFFFFFFFF,
                                    25,   1,   false, true, 2,   1,  0xFFFFFFFF, 0xFFFFFFFF, 0.6f, 12};
    static const SFlight kCharge = {-100, 100, -100,  100,  800, 1, 4.5f,       10,         0,    0xFFFFFFFF,
                                    -1,   0,   false, true, 2,   1, 0xFFFFFFFF, 0xFFFFFFFF, 0.6f, 10};
    static const SFlight kTimeSpark = {-100, 100, -100,  0,     800, 1, 4.0f,       15,         0,    0xFFFFFFFF,
                                       -1,   0,   false, false, 29,  0, 0xFFFFFFFF, 0xFFFFFFFF, 0.6f, 15};
    static const SFlight kComboStrike = {-100, 100, -100, 100,   800, -2, 4.5f,       0,          1,    0xFF91CAF6,
                                         -1,   1,   true, false, 2,   1,  0xFF91CAF6, 0xFF91CAF6, 1.0f, 18};
    static const SFlight kGoalDrop = {0,  0, 100,   100,   600, -1, 0,          0,          0,    0xFFFFFFFF,
                                      -1, 1, false, false, 2,   1,  0xFFFFFFFF, 0xFFFFFFFF, 0.6f, 0};
    static const SFlight kPowerStrike = {-100, 100, -100, 100,  800, -2, 4.5f,       0,          1,    0xFF8EE3FF,
                                         -1,   1,   true, true, 2,   1,  0xFFFF9B00, 0xFFFF9B11, 0.8f, 14};
    switch (iType)
    {
    case FlyerStrike:
        return kStrike;
    case FlyerCharge:
        return kCharge;
    case FlyerTimeSpark:
        return kTimeSpark;
    case FlyerComboStrike:
        return kComboStrike;
    case FlyerGoalDrop:
        return kGoalDrop;
    default:
        return kPowerStrike;
    }
}

} // namespace

HRESULT CBoard::MakeFlyerRoom(CFlyer** ppFlyer, int* piIndex)
{
    *ppFlyer = nullptr;
    const HRESULT hr = m_Flyers.Add(nullptr);
    if (FAILED(hr))
        return hr;
    *piIndex = m_Flyers.GetSize() - 1;
    *ppFlyer = new CFlyer();
    m_Flyers[*piIndex] = *ppFlyer;
    return S_OK;
}

int CBoard::AddFlyer(int iType, float x, float y, float fTargetX, float fTargetY, int iKind, int iValue, int iTrail)
{
    // Room first: when the list cannot grow nothing of the launch happens.
    CFlyer* pFlyer = nullptr;
    int iIndex = -1;
    const HRESULT hr = MakeFlyerRoom(&pFlyer, &iIndex);
    if (FAILED(hr))
        return hr;
    CFlyer& f = *pFlyer;
    f.m_iType = iType;
    f.m_Sprite.Set(0, 0, 0);
    if (IsFlightType(iType))
    {
        const SFlight& flight = FlightOf(iType);
        f.m_fStartX = f.m_fX = x;
        f.m_fStartY = f.m_fY = y;
        f.m_fTargetX = fTargetX;
        f.m_fTargetY = fTargetY;
        f.m_fProgress = 0;
        if (iType == FlyerGoalDrop)
        {
            f.m_fArcX = 0;
            f.m_fArcY = 100;
        }
        else
        {
            const float fArcX = Uniform(flight.fArcLow, flight.fArcHigh);
            const float fArcY = Uniform(flight.fArcYLow, flight.fArcYHigh);
            f.m_fArcX = fArcX;
            f.m_fArcY = fArcY;
        }
        const float dx = fTargetX - x, dy = fTargetY - y;
        const float fExtra = Uniform(0, 0.4f);
        f.m_fDuration = std::sqrt(dx * dx + dy * dy) / flight.fSpeed + fExtra;
        if (flight.iTrailStyle != -1)
        {
            f.m_iRef = g_EffectsManager.AllocTrail(flight.iTrailStyle == -2 ? iTrail : flight.iTrailStyle, 15,
                                                   flight.fFadeRate);
            if (flight.fFirstPointWidth > 0)
                g_EffectsManager.AddTrailPoint(f.m_iRef, x, y, flight.fFirstPointWidth);
        }
        if (iType == FlyerCharge)
            f.m_iKind = iKind;
        else if (iType != FlyerTimeSpark && iType != FlyerGoalDrop)
        {
            f.m_iKind = iKind;
            f.m_iValue = iValue;
        }
        if (flight.bSprite)
        {
            f.m_Sprite.Set(23, static_cast<int>(x), static_cast<int>(y));
            f.m_Sprite.m_Colour = flight.spriteColour;
        }
        if (flight.iSound >= 0)
            PlaySoundCue(flight.iSound);
        m_iBusy += flight.iBusy;
        if (flight.bDropsSelection)
            ClearMarks(true);
        return iIndex;
    }
    switch (iType)
    {
    case FlyerSwap:
        f.m_fStartX = x;
        f.m_fStartY = y;
        f.m_fTargetX = fTargetX;
        f.m_fTargetY = fTargetY;
        f.m_iKind = iKind;
        f.m_iValue = iValue;
        PlaySoundCue(25);
        break;
    case FlyerExchange:
        f.m_fStartX = x;
        f.m_fStartY = y;
        PlaySoundCue(25);
        break;
    case FlyerBomb:
        f.m_fX = x;
        f.m_fY = y;
        f.m_iKind = static_cast<int>(fTargetX);
        f.m_iValue = static_cast<int>(fTargetY);
        f.m_fProgress = 1;
        f.m_iRef = iKind;
        f.m_Sprite.Set(iKind == PieceStrikeBomb ? 25 : 24, 0, 0);
        PlaySoundCue(5);
        m_iBusy += 1;
        ClearMarks(true);
        break;
    case FlyerFirework:
        f.m_fX = x;
        f.m_fY = y;
        f.m_fDuration = fTargetY;
        f.m_Sprite.Set(9, 0, 0);
        PlaySoundCue(5);
        break;
    case FlyerStrikeCarrier:
    case FlyerSweeper:
        f.m_fStartX = f.m_fX = x;
        f.m_fStartY = f.m_fY = y;
        f.m_fTargetX = fTargetX;
        f.m_fTargetY = fTargetY;
        f.m_Sprite.Set(4, 0, 0);
        f.m_Sprite.m_iStep = iType == FlyerSweeper ? 3 : 2;
        if (iType == FlyerSweeper)
        {
            f.m_fHold = 0.2f;
            PlaySoundCueUnlessPlaying(30);
        }
        break;
    default:
        break;
    }
    return iIndex;
}

int CBoard::AddTextFlyer(int iType, float x, float y, int iString, int iFont, float fScale, float fHold,
                         D3DCOLOR colour)
{
    CFlyer* pFlyer = nullptr;
    int iIndex = -1;
    const HRESULT hr = MakeFlyerRoom(&pFlyer, &iIndex);
    if (FAILED(hr))
        return hr;
    CFlyer& f = *pFlyer;
    f.m_iType = iType;
    f.m_Sprite.Set(0, 0, 0);
    f.m_fStartX = x;
    f.m_fStartY = y;
    f.m_iRef = iString;
    f.m_iGlyphCount = g_pStringTable ? g_pStringTable->GetLength(iString) : 0;
    f.m_iKind = iFont;
    f.m_fDuration = fScale;
    f.m_fHold = fHold;
    f.m_Sprite.m_Colour = colour;
    // A font the game does not have measures nothing.
    const int iWidth = iFont >= 0 && iFont < FONT_COUNT && g_pStringTable
                           ? g_Fonts[iFont].GetTextWidth(g_pStringTable->GetGlyphs(iString), f.m_iGlyphCount)
                           : 0;
    f.m_iValue = static_cast<int>(static_cast<float>(iWidth) * fScale);
    if (f.m_iGlyphCount > 0)
        f.m_pGlyphProgress = new float[f.m_iGlyphCount]();
    return iIndex;
}

CFlyer* CBoard::FindFlyer(int iType) const
{
    for (int i = 0; i < m_Flyers.GetSize(); ++i)
        if (m_Flyers[i] && m_Flyers[i]->m_iType == iType)
            return m_Flyers[i];
    return nullptr;
}

void CBoard::FreeFlyers()
{
    for (int i = m_Flyers.GetSize() - 1; i >= 0; --i)
    {
        delete m_Flyers[i];
        m_Flyers[i] = nullptr;
    }
    m_Flyers.RemoveAll();
}

void CBoard::UpdateFlyers(float dt, float)
{
    // From the last flyer to the first. A flyer launched by an action (the charges of a swap's lines)
    // is appended behind the walk and first moves in the next frame.
    for (int i = m_Flyers.GetSize() - 1; i >= 0; --i)
    {
        if (i >= m_Flyers.GetSize())
            continue;
        CFlyer* pFlyer = m_Flyers[i];
        bool bDone = false;
        switch (pFlyer->m_iType)
        {
        case FlyerSwap:
            bDone = UpdateSwap(*pFlyer, dt);
            break;
        case FlyerExchange:
            bDone = UpdateExchange(*pFlyer, dt);
            break;
        case FlyerBomb:
            bDone = UpdateBomb(*pFlyer, dt);
            break;
        case FlyerFirework:
            bDone = UpdateFirework(*pFlyer, dt);
            break;
        case FlyerText:
        case FlyerBonusText:
            bDone = UpdateText(*pFlyer, dt);
            break;
        case FlyerStrikeCarrier:
            pFlyer->m_fProgress += 0.4f * dt;
            pFlyer->m_fX = pFlyer->m_fStartX + (pFlyer->m_fTargetX - pFlyer->m_fStartX) * pFlyer->m_fProgress;
            pFlyer->m_fY = pFlyer->m_fStartY + (pFlyer->m_fTargetY - pFlyer->m_fStartY) * pFlyer->m_fProgress;
            bDone = pFlyer->m_fProgress >= 1;
            break;
        case FlyerSweeper:
            bDone = UpdateSweeper(*pFlyer, dt);
            break;
        default:
            bDone = UpdateFlight(*pFlyer, dt);
            break;
        }
        if (!bDone)
            continue;
        // The flyer may have moved down the list if its action removed nothing before it; find it.
        const int iAt = m_Flyers.IndexOf(pFlyer);
        delete pFlyer;
        if (iAt >= 0)
            m_Flyers.Remove(iAt);
    }
}

bool CBoard::UpdateFlight(CFlyer& f, float dt)
{
    const SFlight& flight = FlightOf(f.m_iType);
    // A flight of no length arrives at once.
    const float t = f.m_fDuration > 0 ? f.m_fProgress / f.m_fDuration : 1.0f;
    const float s = EaseCurve(t);
    const float fBow = std::sin(kPi * t);
    f.m_fX = (1 - s) * f.m_fStartX + s * f.m_fTargetX + fBow * f.m_fArcX;
    f.m_fY = (1 - s) * f.m_fStartY + s * f.m_fTargetY + fBow * f.m_fArcY;
    if (g_TickFlags.IsRaised(Tick50ms))
    {
        bool bSparkle = true;
        if (flight.bSparkleByChance)
        {
            const int iChance = crt::rand() % 1000;
            bSparkle = iChance < 500;
        }
        for (int k = 0; bSparkle && k < 2; ++k)
        {
            const float vx = Uniform(-20, 20);
            const float vy = Uniform(-20, 20);
            const float fSpin = Uniform(-4, 4);
            const float fRotation = Uniform(0, kPi);
            const float fScale = flight.fSparkleScale + Uniform(0, 0.6f);
            g_EffectsManager.AddSpriteParticle(k == 0 ? flight.iFirstAnim : 1, 0, k == 0 ? flight.iFirstStep : 0,
                                               D3DXVECTOR2(f.m_fX, f.m_fY), D3DXVECTOR2(0, 0), D3DXVECTOR2(vx, vy),
                                               1.0f, fScale, -0.2f, fRotation, fSpin, 0.4f, 0.1f,
                                               k == 0 ? flight.firstColour : flight.secondColour, LayerTopAdditive);
        }
    }
    if (flight.fTrailWidth > 0)
        g_EffectsManager.AddTrailPoint(f.m_iRef, f.m_fX, f.m_fY, flight.fTrailWidth);
    f.m_fProgress += dt;
    if (f.m_fProgress < f.m_fDuration)
        return false;
    ArriveFlight(f);
    return true;
}

void CBoard::AddScorePopup(const wchar_t* pszText, int iFont, float x, float y)
{
    if (!g_pStringTable)
        return;
    const std::vector<WORD> glyphs = g_pStringTable->TextToGlyphs(pszText);
    g_EffectsManager.AddTextParticle(glyphs.data(), static_cast<int>(glyphs.size()), iFont, D3DXVECTOR2(x, y),
                                     D3DXVECTOR2(0, 0), D3DXVECTOR2(0, -40), 0.7f, 1.0f, -0.2f, 0, 0, 0.2f, 0,
                                     0xFFFFFFFF, LayerBoard);
}

void CBoard::StrikeHit(CFlyer& f, bool bPowerHit, D3DCOLOR flash)
{
    PlaySoundCue(16);
    // A piece already on its way out is left to go; the strike still lands.
    CPiece* pPiece = PieceAt(f.m_iKind, f.m_iValue);
    if (pPiece && pPiece->m_iState != PieceRemoving)
    {
        if (!bPowerHit && pPiece->m_bMarked)
            ClearMarks(false);
        pPiece->m_iState = PieceTriggered;
        if (bPowerHit)
            pPiece->m_bFlags |= PieceFlagPowerUpHit;
    }
    if (bPowerHit)
        g_EffectsManager.EmitFlash(f.m_fX, f.m_fY, flash, 40, LayerTopAdditive);
    m_fShake = bPowerHit ? 10.0f : 2.5f;
    AddScorePopup(L"5", 1, f.m_fX, f.m_fY);
    m_iBusy -= 1;
}

void CBoard::ArriveFlight(CFlyer& f)
{
    switch (f.m_iType)
    {
    case FlyerStrike:
        StrikeHit(f, false, 0);
        break;
    case FlyerComboStrike:
        StrikeHit(f, true, 0xFF91CAF6);
        break;
    case FlyerPowerStrike:
        StrikeHit(f, true, 0xFFFF8A00);
        break;
    case FlyerCharge:
    {
        const int k = f.m_iKind;
        if (k < 0 || k >= PowerUpCount)
            break;
        m_afCharge[k] += 1;
        const float fThreshold = g_PowerUpThresholds[m_iGameType][k];
        if (m_afCharge[k] >= fThreshold)
        {
            m_afCharge[k] = fThreshold;
            g_EffectsManager.EmitBurst(f.m_fX, f.m_fY, 0xFF9999FF, LayerTopAdditive);
            g_EffectsManager.AddSpriteParticle(16, 0, 0, D3DXVECTOR2(f.m_fX, f.m_fY), D3DXVECTOR2(0, 0),
                                               D3DXVECTOR2(0, 0), 1.0f, 3.0f, 1.4f, -kPi / 2, 0, 0.5f, 0.1f, 0xFF98CDFF,
                                               LayerTopAdditive);
            PlaySoundCueUnlessPlaying(26);
            if (!g_Progress.tipShown(55) && !g_InterfaceManager.inputBlocked)
                RequestTip(1.5f, 55, 0, 1);
        }
        m_afChargeFlash[k] = 1;
        const float fScale = 0.4f + Uniform(0, 0.4f);
        const float fLife = 0.6f + Uniform(0, 0.4f);
        g_EffectsManager.AddSpriteParticle(24, 0, 0, D3DXVECTOR2(f.m_fX, f.m_fY), D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0),
                                           fLife, fScale, 1.4f, 0, 0, 0.4f, 0.1f, 0xFFFFFFFF, LayerTopAdditive);
        g_EffectsManager.AddSpriteParticle(11, 0, 0, D3DXVECTOR2(f.m_fX, f.m_fY), D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0),
                                           0.4f, 0.6f, 2.0f, 0, 0, 0.4f, 0.1f, 0xFFFFFFFF, LayerTopAdditive);
        break;
    }
    case FlyerTimeSpark:
        g_EffectsManager.EmitDust(f.m_fX, f.m_fY, 0xFF21DAFF, LayerTopAdditive);
        g_EffectsManager.EmitStarRing(f.m_fX, f.m_fY, 0xFF21DAFF, 40, 20, LayerTopAdditive);
        PlaySoundCueUnlessPlaying(29);
        break;
    case FlyerGoalDrop:
        g_EffectsManager.EmitFlash(f.m_fX, f.m_fY, 0xFFFFFFFF, 30, LayerTopAdditive);
        PlaySoundCue(22);
        m_iBusy -= 1;
        break;
    default:
        break;
    }
}

void CBoard::ScoreMoveLines(int n, int col, int row)
{
    const float fPoints = 5.0f * static_cast<float>(n * n);
    AddScore(fPoints);
    wchar_t szPoints[32];
    StringCchPrintfW(szPoints, 32, L"%d", static_cast<int>(std::floor(fPoints)));
    const D3DXVECTOR2 centre = GetCellCentre(col, row);
    AddScorePopup(szPoints, 0, centre.x, centre.y - 20);
    PlaySoundCue(14);
}

bool CBoard::UpdateSwap(CFlyer& f, float dt)
{
    const int ca = static_cast<int>(f.m_fStartX), ra = static_cast<int>(f.m_fStartY);
    const int cb = static_cast<int>(f.m_fTargetX), rb = static_cast<int>(f.m_fTargetY);
    CPiece* pA = PieceAt(ca, ra);
    CPiece* pB = PieceAt(cb, rb);
    // Pieces change while the swap flies: it trades only pieces still there and still pieces of play.
    const bool bTradable = pA && pB && pA->m_iType <= PieceWild && pB->m_iType <= PieceWild;
    auto trade = [pA, pB]()
    {
        std::swap(pA->m_iType, pB->m_iType);
        std::swap(pA->m_iColour, pB->m_iColour);
    };
    // The end gives the pieces back to play; one set off meanwhile stays as it is.
    auto release = [](CPiece* pPiece)
    {
        if (pPiece && pPiece->m_iState == PieceSwapping)
            pPiece->m_iState = PieceIdle;
    };
    if (f.m_iState == 0)
    {
        f.m_fProgress += 4 * dt;
        if (f.m_fProgress < 1)
            return false;
        f.m_fProgress = 1;
        f.m_iState = 1;
        if (!bTradable)
        {
            release(pB);
            release(pA);
            return true;
        }
        trade();
    }
    if (f.m_iState == 1)
    {
        bool bLayerA = false, bLayerB = false;
        const int nA = CheckLines(ca, ra, &bLayerA, false);
        const int nB = CheckLines(cb, rb, &bLayerB, false);
        const int n = nA + nB;
        if (n >= 3)
        {
            ComboStep(bLayerA || bLayerB);
            release(pA);
            release(pB);
            ScoreMoveLines(n, cb, rb);
            return true;
        }
        f.m_iState = 2;
        f.m_fProgress = 1;
    }
    f.m_fProgress -= 4 * dt;
    if (f.m_fProgress > 0)
        return false;
    f.m_fProgress = 0;
    if (bTradable)
        trade();
    release(pB);
    release(pA);
    return true;
}

bool CBoard::UpdateExchange(CFlyer& f, float dt)
{
    const int col = static_cast<int>(f.m_fStartX), row = static_cast<int>(f.m_fStartY);
    CPiece* pPiece = PieceAt(col, row);
    // Only a piece still there and still a piece of play trades with the held one (a settling may have
    // made it the goal).
    const bool bTradable = pPiece && pPiece->m_iType <= PieceWild;
    auto trade = [this, pPiece]()
    {
        std::swap(pPiece->m_iType, m_iNextType);
        std::swap(pPiece->m_iColour, m_iNextColour);
    };
    if (f.m_iState == 0)
    {
        f.m_fProgress += 10 * dt;
        if (f.m_fProgress < 1)
            return false;
        f.m_fProgress = 1;
        f.m_iState = 1;
        if (!bTradable)
            return true;
        trade();
    }
    if (f.m_iState == 1)
    {
        bool bLayer = false;
        const int n = CheckLines(col, row, &bLayer, false);
        if (n >= 3)
        {
            ComboStep(bLayer);
            ScoreMoveLines(n, col, row);
            return true;
        }
        f.m_iState = 2;
        f.m_fProgress = 1;
    }
    f.m_fProgress -= 4 * dt;
    if (f.m_fProgress > 0)
        return false;
    f.m_fProgress = 0;
    // The piece goes back to play; one set off meanwhile stays as it is.
    if (bTradable)
        trade();
    return true;
}

bool CBoard::UpdateBomb(CFlyer& f, float dt)
{
    f.m_fProgress -= dt;
    if (f.m_fProgress > 0)
        return false;
    const bool bStrike = f.m_iRef == PieceStrikeBomb;
    // The bomb lands on a piece of play; a cell that has none by now is left as it is.
    CPiece* pPiece = PieceAt(f.m_iKind, f.m_iValue);
    if (pPiece && pPiece->m_iType <= PieceWild)
        pPiece->m_iType = bStrike ? PieceStrikeBomb : PieceBomb;
    g_EffectsManager.EmitBurst(f.m_fX, f.m_fY, bStrike ? 0xFF96D6FF : 0xFFFFD696, LayerTopAdditive);
    ClearMarks(false);
    PlaySoundCue(0);
    m_iBusy -= 1;
    return true;
}

bool CBoard::UpdateFirework(CFlyer& f, float dt)
{
    // The fountains fall anywhere on the middle of the screen, not at the emblem.
    if (f.m_iState < 2 && g_TickFlags.IsRaised(Tick250ms))
    {
        const float x = 100 + Uniform(0, 600);
        const float y = 100 + Uniform(0, 400);
        g_EffectsManager.EmitFountain(x, y, LayerScreenAdditive);
    }
    switch (f.m_iState)
    {
    case 0: // appear
        f.m_fProgress += dt;
        if (f.m_fProgress >= 1)
        {
            f.m_iState = 1;
            f.m_fProgress = 0;
        }
        return false;
    case 1: // hold
        f.m_fProgress += dt;
        if (f.m_fProgress >= 3)
        {
            f.m_iState = 2;
            f.m_fProgress = 1;
        }
        return false;
    default: // vanish
        f.m_fProgress -= dt;
        return f.m_fProgress <= 0;
    }
}

bool CBoard::UpdateText(CFlyer& f, float dt)
{
    const int n = f.m_iGlyphCount;
    auto step = [&](float fSign)
    {
        for (int i = 0; i < n; ++i)
        {
            const float fDelta = 6 * dt * (1 - 0.8f * static_cast<float>(i) / static_cast<float>(n));
            f.m_pGlyphProgress[i] = std::min(std::max(f.m_pGlyphProgress[i] + fSign * fDelta, 0.0f), 1.0f);
        }
    };
    switch (f.m_iState)
    {
    case 0:
        f.m_fProgress += 1.5f * dt;
        step(1);
        if (f.m_fProgress >= 1)
        {
            for (int i = 0; i < n; ++i)
                f.m_pGlyphProgress[i] = 1;
            f.m_fProgress = f.m_fHold;
            f.m_iState = f.m_fHold >= 0 ? 1 : 3;
        }
        return false;
    case 1:
        f.m_fProgress -= dt;
        if (f.m_fProgress <= 0)
        {
            f.m_fProgress = 1;
            f.m_iState = 2;
        }
        return false;
    case 2:
        f.m_fProgress -= 2 * dt;
        step(-1);
        return f.m_fProgress <= 0;
    default:
        return false;
    }
}

bool CBoard::UpdateSweeper(CFlyer& f, float dt)
{
    m_fShake = 5;
    f.m_fProgress += 0.35f * dt;
    f.m_fHold -= dt;
    if (f.m_fHold <= 0)
    {
        f.m_fHold = 0.02f;
        const float vx = Uniform(-300, 500);
        const float vy = Uniform(-600, -300);
        const float px = f.m_fX + Uniform(0, 200);
        const float py = f.m_fY + Uniform(-150, 150);
        const int nColours = m_iColourCount > 0 ? static_cast<int>(m_iColourCount) : 1;
        const int iPalette = crt::rand() % nColours;
        g_EffectsManager.AddSpriteParticle(19, 0, m_aPalette[iPalette], D3DXVECTOR2(px, py), D3DXVECTOR2(0, 1000),
                                           D3DXVECTOR2(vx, vy), 2.0f, 1.0f, 0, 0, vx / 20, 0.4f, 0, 0xFFFFFFFF,
                                           LayerBoard);
    }
    f.m_fX = f.m_fStartX + (f.m_fTargetX - f.m_fStartX) * f.m_fProgress;
    f.m_fY = f.m_fStartY + (f.m_fTargetY - f.m_fStartY) * f.m_fProgress;
    return f.m_fProgress >= 1;
}
