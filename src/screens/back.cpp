#include "screens/back.h"

#include "game/board.h"
#include "game/effects_manager.h"
#include "game/sprite_draw.h"
#include "media/bitmap_font.h"
#include "media/error_log.h"
#include "media/paths.h"
#include "media/sound_manager.h"
#include "media/sprite.h"
#include "media/string_table.h"
#include "media/texture_manager.h"
#include "platform/sprite.h"
#include "platform/system.h"
#include "screens/grid_mesh.h"
#include "screens/interface_manager.h"
#include "screens/interface_templates.h"
#include "screens/level_scene.h"
#include "screens/publishers.h"
#include "screens/tips.h"
#include "shell/device_callbacks.h"
#include "shell/frame.h"
#include "shell/game_modes.h"
#include "shell/high_scores.h"
#include "shell/input.h"
#include "shell/player_files.h"
#include "shell/transitions.h"

#include <algorithm>
#include <cmath>
#include <utility>

CBack g_Back;

namespace
{

const wchar_t* const kMediaPack = L"media.qlp";
// The backdrop eases toward its zoom target at this rate per second.
constexpr float kZoomRate = 0.25f;

// A missing texture or sprite object draws nothing, so states need not check whether their picture
// is still there.
void DrawSprite(IDirect3DTexture9* pTexture, const RECT& source, float x, float y, D3DCOLOR colour)
{
    if (!pTexture || !g_pSprite)
        return;
    const D3DXVECTOR3 position(x, y, 0);
    g_pSprite->Draw(pTexture, &source, nullptr, &position, colour);
}

// Step `step` of an animation of the sheet at (0, 0) unless placed, white unless coloured.
void DrawStep(const CSpriteSet& sheet, int iAnim, int iStep, D3DCOLOR colour = 0xFFFFFFFF, int x = 0, int y = 0)
{
    CSprite sprite(iAnim, x, y);
    sprite.m_iStep = iStep;
    sprite.m_Colour = colour;
    sprite.Draw(sheet);
}

constexpr float kPi = 3.14159265358979f;

// The menu's banner: 3 x 6 vertices over animation 2, step 0, piece 0 of the menu sheet, hanging from
// its still top row.
constexpr int kBannerCols = 3, kBannerRows = 6;
constexpr float kBannerWeights[kBannerCols * kBannerRows] = {
    0, 0, 0, 1.2f, 1, 0.7f, -1, -0.2f, -1.7f, 0.2f, 1, 0.7f, -1.2f, -0.6f, -0.7f, 1, 2, 1,
};

// The backdrops of the chapters (4 c + 17) and the interludes' opening scenes (4 c + 16).
constexpr int kChapter1Sheet = 21, kChapter2Sheet = 25, kChapter3Sheet = 29, kChapter4Sheet = 33;
constexpr int kOpening1Sheet = 20, kOpening2Sheet = 24, kOpening3Sheet = 28, kOpening4Sheet = 32;
// A new player's first interlude after the intro: chapter 1's opening scene, of scene kind -1.
constexpr int kFirstInterludeKind = -1;

// A range of the generator: one output over 32767 / m, in double precision.
float RandTo(double m) { return static_cast<float>(crt::rand() / (32767.0 / m)); }

void AddAmbient(int iAnim, int iStep, float x, float y, float vx, float vy, float fLifetime, float fScale,
                float fScaleRate, float fRotation, float fSpin, float fFadeOut, float fFadeIn, D3DCOLOR colour)
{
    g_EffectsManager.AddSpriteParticle(iAnim, 0, iStep, D3DXVECTOR2(x, y), D3DXVECTOR2(0, 0), D3DXVECTOR2(vx, vy),
                                       fLifetime, fScale, fScaleRate, fRotation, fSpin, fFadeOut, fFadeIn, colour,
                                       LayerScreenAdditive);
}

// Chapter 1's smoke near the bottom left: a slow puff and a faster trail.
void LowPuff()
{
    const float x = 130 + RandTo(18), y = 450 + RandTo(10), fScale = 1.8f + RandTo(0.6), fLife = 0.7f + RandTo(0.2);
    const int iFrame = crt::rand() % 3;
    AddAmbient(23, iFrame, x, y, 0, -14, fLife, fScale, -0.16f, 0, 0, 0.3f, 0.3f, 0xFFFFFFFF);
}

void LowTrail()
{
    const float x = 130 + RandTo(24), y = 450 + RandTo(20), fScale = 0.6f + RandTo(0.4), fLife = 1.5f + RandTo(0.2);
    const int iFrame = crt::rand() % 3;
    AddAmbient(23, iFrame, x, y, 0, -50, fLife, fScale, -0.16f, 0, 0, 0.2f, 0.2f, 0xFFFFFFFF);
}

// Chapter 4's chimneys: a puff, then a trail, from the top at x.
void PuffAndTrail(float fX)
{
    {
        const float x = fX + RandTo(14), y = 124 + RandTo(10), fScale = 0.8f + RandTo(0.2), fLife = 0.6f + RandTo(0.2);
        const int iFrame = crt::rand() % 3;
        AddAmbient(23, iFrame, x, y, 0, -14, fLife, fScale, -0.2f, 0, 0, 0.3f, 0.3f, 0xFFFFFFFF);
    }
    const float x = fX + RandTo(20), y = 124 + RandTo(20), fScale = 0.3f + RandTo(0.1), fLife = 1.4f + RandTo(0.2);
    const int iFrame = crt::rand() % 3;
    AddAmbient(23, iFrame, x, y, 0, -50, fLife, fScale, -0.2f, 0, 0, 0.2f, 0.2f, 0xFFFFFFFF);
}

// A still shaft of light near the point, turned to the angle.
void Glow(float fX, float fY, float fAngle)
{
    const float x = fX + RandTo(20) - 10, y = fY + RandTo(20) - 10, fScale = 2 + RandTo(1), fLife = 1.5f + RandTo(1);
    AddAmbient(16, 1, x, y, 0, 0, fLife, fScale, 1, fAngle, 0, 0.6f, 0.4f, 0x44FFFFFF);
}

// Chapter 2's pool: shafts rising from across it, and motes or sparks drifting up over it.
void RisingGlow()
{
    const float x = 334 + RandTo(140), fScale = 2 + RandTo(1), fLife = 1.5f + RandTo(1);
    AddAmbient(16, 1, x, 415, 0, -40, fLife, fScale, 1, -kPi / 2, 0, 0.6f, 0.4f, 0xCCFFFFFF);
}

void MoteOrSpark()
{
    const bool bMote = crt::rand() / 32.767 < 600;
    const float vx = RandTo(30) - 15, vy = -15 - RandTo(30);
    const float x = 334 + RandTo(140), y = 410 - RandTo(10);
    const float fSpin = 2 - RandTo(4), fRotation = RandTo(2 * 3.14159265358979), fScale = 0.3f + RandTo(0.8);
    AddAmbient(bMote ? 1 : 2, bMote ? 0 : 1, x, y, vx, vy, 4, fScale, 0, fRotation, fSpin, 0.4f, 0.4f,
               bMote ? 0x44FFFFFF : 0x66FFFFFF);
}

// The interlude's top bar: the slots' centres, the buttons' centres and the radii a click falls within.
constexpr int kSlotY = 48;
constexpr int kPauseX = 622, kPauseY = 35, kHintX = 179, kHintY = 35, kHintInfoX = 178;
constexpr int kButtonRadius = 25, kSlotRadius = 35;
// The hint charges for this many seconds and shows for 3.
constexpr float kHintFull = 20.0f, kHintShows = 3.0f;
constexpr int kSoundBurst = 0, kSoundClick = 1, kSoundItemUsed = 2, kSoundPick = 7, kSoundFinished = 8,
              kSoundWrongTarget = 12, kSoundSlotComplete = 26, kSoundPartArrived = 28;
constexpr int kPauseInfoRow = 33, kHintInfoRow = 32;
// The tips and conversations of the interlude.
constexpr int kTipCompleteSlot = 62, kTipFirstInterlude = 65;
constexpr int kConversationFirstInterlude = 71, kConversationSecondChapter = 75;
// The light of a part's flight and of its arrival.
constexpr D3DCOLOR kFlightColour = 0xFF5BABF5, kArrivalRingColour = 0xFF7ACBFF, kUsedColour = 0xFFAAAAFF;
constexpr float kTwoPi = 6.2831f;

int GetSlotX(int iSlot) { return 258 + 95 * iSlot; }

// Inside the radius of the centre, in whole pixels.
bool IsWithin(int x, int y, int cx, int cy, int r)
{
    const int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy < r * r;
}

// The bit an object's part stands for in its slot's mask; none beyond the four slots and five parts.
DWORD GetPartBit(DWORD uFlags)
{
    const int iPart = GetObjectPart(uFlags);
    return GetObjectSlot(uFlags) < kSceneSlots && iPart < 5 ? 1u << iPart : 0;
}

bool HoldsPoint(const SpriteBox& box, int x, int y)
{
    return IsPointInRect(x, y, box.m_iX, box.m_iY, box.m_iW, box.m_iH);
}

// Each half of the size truncated toward zero.
D3DXVECTOR2 GetBoxCentre(const SpriteBox& box)
{
    return D3DXVECTOR2(static_cast<float>(box.m_iX + box.m_iW / 2), static_cast<float>(box.m_iY + box.m_iH / 2));
}

// A step of a set under a scale, a turn and a translation; the transform is left set.
void DrawStepTransformed(const CSpriteSet& set, int iAnim, int iStep, float fScale, float fRotation, float x, float y,
                         D3DCOLOR colour)
{
    CSprite sprite(iAnim, 0, 0);
    sprite.m_iStep = iStep;
    DrawTransformed(sprite, set, fScale, fRotation, x, y, colour);
}

const SpriteFrame* GetStepFrame(const CSpriteSet& set, int iAnim, int iStep)
{
    CSprite sprite(iAnim, 0, 0);
    sprite.m_iStep = iStep;
    return sprite.GetFrame(set);
}

SpriteBox GetStepBox(const CSpriteSet& set, int iAnim, int iStep)
{
    CSprite sprite(iAnim, 0, 0);
    sprite.m_iStep = iStep;
    return sprite.GetFrameRect(set);
}

// Piece b of a frame at (x, y) plus its offset; nothing for a piece the frame lacks.
void DrawFramePiece(const CSpriteSet& set, const SpriteFrame* pFrame, int b, int x, int y, D3DCOLOR colour)
{
    if (!pFrame || b < 0 || b >= static_cast<int>(pFrame->m_Pieces.size()))
        return;
    const SpritePiece* pPiece = set.GetPiece(pFrame->m_Pieces[static_cast<size_t>(b)]);
    if (pPiece)
        DrawSheetPiece(set, pPiece, static_cast<float>(x + pPiece->m_iDx), static_cast<float>(y + pPiece->m_iDy),
                       colour);
}

int GetLastPiece(const SpriteFrame* pFrame) { return pFrame ? static_cast<int>(pFrame->m_Pieces.size()) - 1 : -1; }

void AddScreenParticle(int iAnim, int iStep, float x, float y, float vx, float vy, float fLifetime, float fScale,
                       float fScaleRate, float fRotation, float fSpin, float fFadeOut, float fFadeIn, D3DCOLOR colour)
{
    g_EffectsManager.AddSpriteParticle(iAnim, 0, iStep, D3DXVECTOR2(x, y), D3DXVECTOR2(0, 0), D3DXVECTOR2(vx, vy),
                                       fLifetime, fScale, fScaleRate, fRotation, fSpin, fFadeOut, fFadeIn, colour,
                                       LayerScreenAdditive);
}

// The trail of a part flying to its slot: a glint left where it passes and a spark thrown off.
void FlightParticles(float x, float y)
{
    {
        const float fScale = 0.6f + RandTo(0.6), fRotation = RandTo(2 * kPi), fSpin = 3 - RandTo(6);
        AddScreenParticle(2, 1, x, y, 0, 0, 1.4f, fScale, 0, fRotation, fSpin, 0.4f, 0.1f, kFlightColour);
    }
    const float vx = 20 - RandTo(40), vy = 20 - RandTo(40);
    const float fScale = 1 + RandTo(0.6), fRotation = RandTo(2 * kPi), fSpin = 3 - RandTo(6);
    AddScreenParticle(1, 0, x, y, vx, vy, 1.0f, fScale, -0.4f, fRotation, fSpin, 0.4f, 0.1f, kFlightColour);
}

// Sparks inside the box of an object that appears or leaves.
void BoxParticles(const SpriteBox& box)
{
    for (int n = 0; n < 2; ++n)
    {
        const float x = static_cast<float>(box.m_iX) + RandTo(box.m_iW);
        const float y = static_cast<float>(box.m_iY) + RandTo(box.m_iH);
        const float vx = RandTo(40) - 20, vy = RandTo(40) - 20;
        const float fLife = 1 + RandTo(1), fScale = 0.4f + RandTo(0.8), fRotation = RandTo(2 * kPi),
                    fSpin = 3 - RandTo(6);
        AddScreenParticle(1, 0, x, y, vx, vy, fLife, fScale, 0, fRotation, fSpin, 0.4f, 0.2f, 0xFFFFFFFF);
    }
}

// The log line of a failed sprite set of a later slide; the ending's last set has none.
const char* GetSlideSheetLine(bool bEnding, int iSlide)
{
    static const char* const kIntro[] = {
        "CBack::Could not load SLIDE2 texture! Could not change state to COMICS\n",
        "CBack::Could not load SLIDE3 texture! Could not change state to COMICS\n",
        "CBack::Could not load SLIDE4 texture! Could not change state to COMICS\n",
    };
    static const char* const kEnding[] = {
        "CBack::Could not load END2 texture! Could not change state to COMICS\n",
        "CBack::Could not load END3 texture! Could not change state to COMICS\n",
        nullptr,
    };
    const int i = iSlide / 3 - 1;
    if (i < 0 || i > 2)
        return nullptr;
    return bEnding ? kEnding[i] : kIntro[i];
}

} // namespace

void LaunchAmbientParticles(const SAmbientScene& scene, const TickFlags& ticks)
{
    // The level screen's backdrop stays still.
    if (scene.m_iGameMode == GameModeLevelScene)
        return;
    const bool b250 = ticks.IsRaised(Tick250ms), b500 = ticks.IsRaised(Tick500ms), b1s = ticks.IsRaised(Tick1s),
               b50 = ticks.IsRaised(Tick50ms);
    const int id = scene.m_iSheetId, iStage = scene.m_iStage;
    if (scene.m_iState == CHAPTER)
    {
        if (id == kChapter1Sheet && iStage >= 2 && b250)
        {
            LowPuff();
            LowTrail();
        }
        if (id == kChapter2Sheet && iStage >= 1)
        {
            if (b500)
                Glow(0, 0, kPi / 4);
            if (b1s)
                RisingGlow();
            if (b50)
                MoteOrSpark();
        }
        if (id == kChapter4Sheet && iStage >= 1 && b250)
        {
            PuffAndTrail(460);
            PuffAndTrail(555);
        }
        if (id == kChapter4Sheet && b500)
            Glow(510, 0, 3 * kPi / 4);
    }
    else if (scene.m_iState == HIDDENOBJECTS)
    {
        // A group clock that runs in the first interlude of a chapter switches its effect on early.
        const bool bLater = iStage > 0, bFirst = iStage == 0;
        if ((id == kOpening1Sheet || id == kChapter1Sheet) && b250 &&
            (scene.m_iSceneKind > 1 || scene.m_fGroupClock4 > 0))
        {
            LowPuff();
            LowTrail();
        }
        if (id == kOpening2Sheet || id == kChapter2Sheet)
        {
            if (b500 && (bLater || (bFirst && scene.m_fGroupClock5 > 0)))
                Glow(0, 0, kPi / 4);
            if (bLater || (bFirst && scene.m_fGroupClock4 > 0))
            {
                if (b1s)
                    RisingGlow();
                if (b50)
                    MoteOrSpark();
            }
        }
        if (id == kOpening4Sheet || id == kChapter4Sheet)
        {
            if (b250 && (bLater || (bFirst && scene.m_fGroupClock4 > 0)))
                PuffAndTrail(460);
            if (b250 && (bLater || (bFirst && scene.m_fGroupClock2 > 0)))
                PuffAndTrail(555);
        }
    }
}

CBack::~CBack() { FreeGridMeshes(); }

// Chapters 1 to 4 map to entries 21, 25, 29 and 33; anything outside that range is pulled to the
// nearest chapter.
int GetChapterSheetEntry(int iChapter) { return 4 * std::min(std::max(iChapter, 1), 4) + 17; }

int CBack::ChangeState(int state, int a, int b)
{
    if (state == m_State && a == m_iArgA && b == m_iArgB)
        return 0;
    m_iArgA = a;
    m_iArgB = b;
    Release();
    m_iFailedComic = NONE;
    m_bComicEnded = false;
    m_bInterludeFailed = m_bInterludeEnded = false;
    m_fZoom = m_fZoomTarget = 1.0f;
    m_fZoomCentreX = m_fZoomCentreY = m_fOffsetX = m_fOffsetY = 0.0f;

    const unsigned nChange = ++m_nChanges;
    int result = 0;
    switch (state)
    {
    case PUBLISHERS:
        result = EnterPublishers();
        break;
    case LOADING:
        result = EnterLoading();
        break;
    case SEPPIA:
        result = EnterSepia();
        break;
    case MENU:
        result = EnterMenu();
        break;
    case CHAPTER:
        result = EnterChapter();
        break;
    case COMICS:
        result = EnterComics(false, "CBack::Could not load SLIDE1 texture! Could not change state to COMICS\n");
        break;
    case ENDING:
        result = EnterComics(true, "CBack::Could not load ENDING1 texture! Could not change state to COMICS\n");
        break;
    case HIDDENOBJECTS:
        result = EnterHiddenObjects();
        break;
    default:
        break;
    }
    // A state that handed over to another game mode while it was entered has been replaced already.
    if (result == 0 && m_nChanges == nChange)
        m_State = state;
    // The comics that cannot start end at the next update, so that their game mode moves on.
    if (result != 0 && (state == COMICS || state == ENDING))
        m_iFailedComic = state;
    return result;
}

// With no names, or no logo that loads, the game goes straight to the intro and a nonzero result
// keeps PUBLISHERS from being recorded.
int CBack::EnterPublishers()
{
    wchar_t szPath[MAX_PATH];
    StringCchPrintfW(szPath, MAX_PATH, L"%sPublishers\\publishers.dat", g_szExeFolder);
    std::vector<std::wstring> names;
    if (ReadPublisherList(szPath, &names))
        m_iLogoCount = static_cast<int>(names.size());
    if (names.empty())
    {
        SetGameMode(GameModeIntro, 0, 0);
        return 1;
    }
    m_LogoNames = std::move(names);
    // One before the first, because LoadNextLogo steps forward before it loads.
    m_iLogo = -1;
    const HRESULT hr = LoadNextLogo();
    if (!m_pTexture)
    {
        SetGameMode(GameModeIntro, 0, 0);
        return hr;
    }
    m_iLogoPhase = 0;
    m_fLogoAlpha = 0.0f;
    return 0;
}

// Skips names that are refused or fail to load until a picture loads or the list ends. At the end
// m_pTexture is null, which is what the callers test. The previous logo must have been released,
// since the pointer is overwritten.
HRESULT CBack::LoadNextLogo()
{
    HRESULT hr = E_FAIL;
    while (++m_iLogo < m_iLogoCount && m_iLogo < static_cast<int>(m_LogoNames.size()))
    {
        const std::wstring& name = m_LogoNames[static_cast<size_t>(m_iLogo)];
        // The list names pictures of the fsdata folder only; a name that leaves it does not load.
        if (!IsPlainFileName(name))
        {
            hr = E_INVALIDARG;
            continue;
        }
        wchar_t szPath[MAX_PATH];
        if (FAILED(hr = StringCchPrintfW(szPath, MAX_PATH, L"%sfsdata\\%s", g_szExeFolder, name.c_str())))
            continue;
        // Cleared for each try, so a failed load cannot leave the previous logo's size behind.
        m_LogoInfo = D3DXIMAGE_INFO();
        hr = D3DXCreateTextureFromFileExW(m_pDevice, szPath, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8,
                                          D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, &m_LogoInfo, nullptr,
                                          &m_pTexture);
        if (SUCCEEDED(hr))
            return hr;
        m_pTexture = nullptr;
    }
    return hr;
}

HRESULT CBack::LoadPackTexture(int iEntry)
{
    return CreateTextureFromPackEntry(m_pDevice, kMediaPack, iEntry, D3DFMT_A8R8G8B8, D3DX_FILTER_NONE, nullptr,
                                      &m_pTexture);
}

// On failure sets the phase the screen would have ended on. ChangeState then leaves the state at
// NONE, so no update advances the phase, and code waiting for it still moves on.
int CBack::EnterPicture(int iEntry, const char* pszNoDevice, const char* pszFailed, int iPhaseWithout)
{
    int result = 0;
    if (!m_pDevice)
    {
        LogError("%s", pszNoDevice);
        result = 1;
    }
    else if (FAILED(result = LoadPackTexture(iEntry)))
        LogError("%s", pszFailed);
    if (result != 0)
        m_iPhase = iPhaseWithout;
    return result;
}

int CBack::EnterLoading()
{
    m_fFade = 0.0f;
    m_iPhase = 0;
    // Without its picture the screen counts as faded in, so that the loading still runs.
    return EnterPicture(kLoadingPictureEntry,
                        "CBack::Could not load loading texture!(Device is NULL)  Could not change state to LOADING\n",
                        "CBack::Could not load LOADING texture! Could not change state to LOADING\n", 1);
}

int CBack::EnterSepia()
{
    m_iPhase = 0;
    m_fPhaseTimer = 1.0f;
    // Without its picture the intro counts as played, so that the game fades on to the loading.
    return EnterPicture(kSepiaPictureEntry,
                        "CBack::Could not load loading texture!(Device is NULL)  Could not change state to SEPPIA\n",
                        "CBack::Could not load SEPPIA INTRO texture! Could not change state to SEPPIA\n", 4);
}

int CBack::EnterMenu()
{
    const int result = m_Sheet.Load(kMenuSheetEntry);
    if (result < 0)
        return result;
    std::fill(std::begin(m_fHotSpot), std::end(m_fHotSpot), 0.0f);
    std::fill(std::begin(m_fHover), std::end(m_fHover), 0.0f);
    CGridMesh* pBanner = new CGridMesh();
    if (pBanner->Create(515, 0, 2, 0, 0, m_Sheet, kBannerCols, kBannerRows))
    {
        std::copy(std::begin(kBannerWeights), std::end(kBannerWeights), pBanner->m_Weights.begin());
        m_GridMeshes.Add(pBanner);
    }
    else
        delete pBanner;
    m_iPhase = 0;
    return 0;
}

int CBack::EnterChapter()
{
    int iChapter = 1, iKind = -1;
    g_LevelScene.GetLevelPosition(&iChapter, &iKind);
    m_iSheetId = GetChapterSheetEntry(iChapter);
    const int result = m_Sheet.Load(m_iSheetId);
    return result < 0 ? result : 0;
}

int CBack::EnterComics(bool bEnding, const char* pszSheetLine)
{
    if (FAILED(LoadPackTexture(kComicsMaskEntry)))
    {
        LogError("CBack::Could not load COMICS MASK texture! Could not change state to COMICS\n");
        return 1;
    }
    m_Scene.m_Sheet.Free();
    m_Scene.m_fClock = 0;
    m_Scene.m_iSlide = 0;
    m_Scene.ResetTracks();
    SetComicSlide(m_Scene, *GetComicSlide(bEnding, 0));
    if (m_Scene.m_Sheet.Load(GetComicSheetEntry(bEnding, 0)) < 0)
    {
        ReleaseTexture();
        LogError("%s", pszSheetLine);
        return 1;
    }
    return 0;
}

std::vector<SSceneObject> ReadSceneObjects(const CSpriteSet& sheet, int iAnim)
{
    std::vector<SSceneObject> objects;
    const SpriteAnim* pAnim = sheet.GetAnim(iAnim);
    if (!pAnim)
        return objects;
    for (int i = 0; i < static_cast<int>(pAnim->m_Steps.size()); ++i)
    {
        const SpriteStep* pStep = sheet.GetStep(pAnim->m_Steps[static_cast<size_t>(i)]);
        objects.push_back({pStep ? static_cast<DWORD>(pStep->m_iTag) : 0, GetStepBox(sheet, iAnim, i)});
    }
    return objects;
}

int CBack::EnterHiddenObjects()
{
    m_iSheetId = m_iArgA;
    m_iSceneKind = m_iArgB;
    int iChapter = 1, iKind = -1;
    g_LevelScene.GetLevelPosition(&iChapter, &iKind);
    // The picture opens zoomed in and eases out to the full view in 0.8 s.
    m_fZoom = 1.2f;
    m_fOffsetX = -80.0f;
    m_fOffsetY = -60.0f;

    // The chapter and the scene's number, shown as texts that rise and fade.
    if (g_pStringTable)
    {
        wchar_t szText[260];
        StringCchPrintfW(szText, 260, L"%s %d", g_pStringTable->GetText(84), iChapter);
        g_pStringTable->SetString(58, szText);
        StringCchPrintfW(szText, 260, L"%s  %d - %d", g_pStringTable->GetText(180), iChapter, m_iSceneKind + 1);
        g_pStringTable->SetString(59, szText);
    }
    g_Board.AddTextFlyer(FlyerText, 400, 200, 58, 0, 1.0f, 1.5f, 0xFFFFFFFF);
    g_Board.AddTextFlyer(FlyerText, 400, 240, 84 + iChapter, 1, 1.0f, 1.5f, 0xFFFFFFFF);
    g_Board.AddTextFlyer(FlyerText, 400, 400, 59, 1, 1.0f, 1.5f, 0xFFFFFFFF);

    const bool bOpening = m_iSceneKind == -1;
    m_iBackdropAnim = bOpening ? 0 : m_iSceneKind;
    m_iObjectAnim = bOpening ? 2 : m_iSceneKind + 6;
    m_iItemAnim = bOpening ? 1 : m_iSceneKind + 3;
    m_fHintCharge = m_fHintTimer = 0;
    m_fHudIntro = 1.0f;
    m_bPauseOpen = m_bOverTarget = 0;
    m_iHintObject = m_iHintSlot = -1;

    const int result = m_Sheet.Load(m_iSheetId);
    if (result < 0)
    {
        SetUpScene({});
        // The player is not left on a black screen: the interlude ends at the next update.
        LogError("CBack::Could not load the sprite set %d of the interlude! Could not change state to "
                 "HIDDENOBJECTS\n",
                 m_iSheetId);
        m_bInterludeFailed = true;
        return result;
    }
    SetUpScene(ReadSceneObjects(m_Sheet, m_iObjectAnim));
    std::fill(std::begin(m_fGroupClock), std::end(m_fGroupClock), 0.0f);
    m_iSelectedSlot = -1;
    m_iCelebration = 0;
    return 0;
}

void CBack::SetUpScene(const std::vector<SSceneObject>& objects)
{
    const int nObjects = static_cast<int>(objects.size());
    if (nObjects > kSceneObjects)
        LogError("CBack::The interlude's scene has %d objects; only the first %d are played\n", nObjects,
                 kSceneObjects);
    std::fill(std::begin(m_fSlotGlow), std::end(m_fSlotGlow), 0.0f);
    std::fill(std::begin(m_uSlotMask), std::end(m_uSlotMask), kSlotComplete);
    m_iObjectCount = std::min(nObjects, kSceneObjects);
    for (int i = 0; i < m_iObjectCount; ++i)
    {
        const SSceneObject& object = objects[static_cast<size_t>(i)];
        const DWORD uFlags = object.m_uFlags;
        m_uObjectFlags[i] = uFlags;
        m_iObjectState[i] = ObjectIdle;
        m_fObjectAlpha[i] = IsVisibleAtStart(uFlags) ? 1.0f : 0.0f;
        // Every part in the picture is missing from its slot until it is found.
        if ((uFlags & 1) == 0)
            if (const DWORD uBit = GetPartBit(uFlags))
                m_uSlotMask[GetObjectSlot(uFlags)] ^= uBit;
        m_ObjectBox[i] = object.m_Box;
        m_vObjectCentre[i] = GetBoxCentre(object.m_Box);
    }
}

int CBack::FindCompleteSlot() const
{
    for (int k = 0; k < kSceneSlots; ++k)
        if (m_uSlotMask[k] == kSlotComplete)
            return k;
    return 0;
}

void CBack::ReleaseTexture()
{
    if (m_pTexture)
        m_pTexture->Release();
    m_pTexture = nullptr;
}

void CBack::ReleaseComics()
{
    ReleaseTexture();
    m_Scene.m_Sheet.Free();
    m_Scene.ResetTracks();
    m_iFailedComic = NONE;
}

void CBack::FreeGridMeshes()
{
    for (int i = 0; i < m_GridMeshes.GetSize(); ++i)
    {
        m_GridMeshes[i]->Free();
        delete m_GridMeshes[i];
    }
    m_GridMeshes.RemoveAll();
}

void CBack::Release()
{
    g_Board.FreeFlyers();
    m_State = NONE;
    ReleaseTexture();
    m_Sheet.Free();
    if (m_iLogoCount > 0)
        m_LogoNames.clear();
    FreeGridMeshes();
}

// Only the zoom factor is eased; the centre counts from the next Update. It is a shift in pixels,
// and 0, 0 zooms about the middle of the screen.
void CBack::SetZoom(float fZoom, float fCentreX, float fCentreY)
{
    m_fZoomTarget = fZoom;
    m_fZoomCentreX = fCentreX;
    m_fZoomCentreY = fCentreY;
}

void CBack::Update(float dt, float time)
{
    if (m_fZoomTarget > m_fZoom)
        m_fZoom = std::min(m_fZoom + kZoomRate * dt, m_fZoomTarget);
    else if (m_fZoomTarget < m_fZoom)
        m_fZoom = std::max(m_fZoom - kZoomRate * dt, m_fZoomTarget);
    m_fOffsetX = m_fZoomCentreX - (m_fZoom - 1.0f) * 800.0f * 0.5f;
    m_fOffsetY = m_fZoomCentreY - (m_fZoom - 1.0f) * 600.0f * 0.5f;

    if (m_iFailedComic != NONE)
    {
        const bool bEnding = m_iFailedComic == ENDING;
        m_iFailedComic = NONE;
        EndComics(bEnding);
    }
    if (m_bInterludeFailed)
    {
        m_bInterludeFailed = false;
        EndInterlude();
    }

    switch (m_State)
    {
    case PUBLISHERS:
        UpdatePublishers(dt);
        break;
    case LOADING:
        UpdateLoading(dt);
        break;
    case SEPPIA:
        UpdateSepia(dt);
        break;
    case MENU:
        UpdateMenu(dt, time);
        break;
    case CHAPTER:
        UpdateChapter(dt, time);
        break;
    case COMICS:
    case ENDING:
        UpdateComics(dt, time);
        break;
    case HIDDENOBJECTS:
        UpdateHiddenObjects(dt, time);
        break;
    default:
        break;
    }
}

// Each logo fades in for half a second, stands for two and fades out for half a second.
// m_fLogoAlpha is the alpha in phases 0 and 2 but a clock in phase 1, where RenderPublishers
// ignores it and draws at full strength.
void CBack::UpdatePublishers(float dt)
{
    switch (m_iLogoPhase)
    {
    case 0:
        // A key or a button never shortens the fade-in.
        m_fLogoAlpha += 2.0f * dt;
        if (m_fLogoAlpha >= 1.0f)
        {
            m_iLogoPhase = 1;
            m_fLogoAlpha = 0.0f;
        }
        break;
    case 1:
        m_fLogoAlpha += dt;
        // Any input jumps the clock to its end, so the logo still fades out instead of vanishing.
        if (g_bKeyPressed || g_LeftButtonEdge != MouseEdgeUp || g_RightButtonEdge != MouseEdgeUp)
            m_fLogoAlpha = 2.0f;
        if (m_fLogoAlpha >= 2.0f)
        {
            m_iLogoPhase = 2;
            m_fLogoAlpha = 1.0f;
        }
        break;
    case 2:
        m_fLogoAlpha -= 2.0f * dt;
        if (m_fLogoAlpha <= 0.0f)
        {
            m_fLogoAlpha = 0.0f;
            m_iLogoPhase = 0;
            // The old logo goes first, because LoadNextLogo overwrites the pointer and a null one
            // afterwards means the list is done.
            ReleaseTexture();
            LoadNextLogo();
            // The intro's state change releases this one; nothing here may run after it.
            if (!m_pTexture)
                SetGameMode(GameModeIntro, 0, 0);
        }
        break;
    default:
        break;
    }
}

void CBack::UpdateLoading(float dt)
{
    if (m_iPhase != 0)
        return;
    m_fFade += dt;
    if (m_fFade >= 1.0f)
    {
        m_fFade = 1.0f;
        m_iPhase = 1;
    }
}

// Phases 0 to 3 last one second each: fade in, two of standing still, fade out. The timer restarts
// at a full second and drops any overshoot, so a long frame advances one phase at most. At phase 4
// the picture is released.
void CBack::UpdateSepia(float dt)
{
    if (m_fPhaseTimer <= 0.0f)
        return;
    m_fPhaseTimer -= dt;
    if (m_fPhaseTimer > 0.0f)
        return;
    m_fPhaseTimer = 1.0f;
    if (++m_iPhase == 4)
        ReleaseTexture();
}

// A click cuts the standing phases short but still gives the fade-out its full second; during the
// fade-in it does nothing. Phase 4, reached by time or set by a failed load, starts the move to
// the loading screen.
void CBack::RunIntroRule()
{
    const bool bClicked = g_LeftButtonEdge == MouseEdgePressed || g_RightButtonEdge == MouseEdgePressed;
    if ((m_iPhase == 1 || m_iPhase == 2) && bClicked)
    {
        m_iPhase = 3;
        m_fPhaseTimer = 1.0f;
    }
    else if (m_iPhase >= 4)
    {
        BeginTransition(GameModeLoading, 0, 0, TransitionFade);
        m_fPhaseTimer = 1.0f;
        // Back to 0 so that the next call does not begin the transition again.
        m_iPhase = 0;
    }
}

void CBack::UpdateHiddenObjects(float dt, float time)
{
    if (m_bInterludeEnded)
        return;
    const int iLevel = g_Progress.level(), iStage = g_Progress.interludeStage();

    // The top bar slides in; the first interlude of a new game then explains itself.
    if (m_fHudIntro > 0)
    {
        m_fHudIntro -= dt;
        if (m_fHudIntro <= 0)
        {
            m_fHudIntro = 0;
            if (iLevel == 0 && iStage == -1)
                ShowTip(kTipFirstInterlude, 0, 1);
        }
    }
    if (m_fHintTimer > 0)
    {
        m_fHintTimer -= dt;
        if (m_fHintTimer <= 0)
            m_iHintObject = m_iHintSlot = -1;
    }
    if (m_fHintCharge < kHintFull)
        m_fHintCharge = std::min(m_fHintCharge + dt, kHintFull);

    if (iStage == -1 && iLevel == 0)
        g_InterfaceManager.ShowConversation(kConversationFirstInterlude);
    if (iStage == -1 && iLevel == 24)
        g_InterfaceManager.ShowConversation(kConversationSecondChapter);

    const int mx = g_iMouseX, my = g_iMouseY;
    if (IsWithin(mx, my, kPauseX, kPauseY, kButtonRadius))
        g_InterfaceManager.ShowInfoBox(kPauseInfoRow);
    else if (IsWithin(mx, my, kHintInfoX, kHintY, kButtonRadius))
        g_InterfaceManager.ShowInfoBox(kHintInfoRow);
    else
        g_InterfaceManager.ShowInfoBox(-1);

    for (int k = 0; k < kSceneSlots; ++k)
    {
        if (m_uSlotMask[k] != kSlotComplete)
            continue;
        if (k == m_iSelectedSlot)
        {
            m_fSlotGlow[k] = std::max(m_fSlotGlow[k] - 2 * dt, 0.0f);
            continue;
        }
        m_fSlotGlow[k] = std::min(m_fSlotGlow[k] + 2 * dt, 1.0f);
        // In the first interlude, once a slot other than the first is ready, how to use an item.
        if (m_fSlotGlow[k] >= 1 && iLevel == 0 && k != 0 && !g_Progress.tipShown(kTipCompleteSlot))
            RequestTip(1.0f, kTipCompleteSlot, 0, 1);
    }
    for (float& fClock : m_fGroupClock)
        if (fClock > 0 && fClock < 1)
            fClock = std::min(fClock + dt, 1.0f);

    UpdateSceneObjects(dt);

    if (g_TickFlags.IsRaised(Tick1s))
        for (int k = 0; k < kSceneSlots; ++k)
            if (m_uSlotMask[k] == kSlotComplete && k != m_iSelectedSlot)
                g_EffectsManager.AddSpriteParticle(
                    24, 0, 0,
                    D3DXVECTOR2(static_cast<float>(GetSlotX(k)),
                                static_cast<float>(static_cast<int>(kSlotY - 80 * m_fHudIntro))),
                    D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0), 0.5f, 1.0f, 3, 0, 0, 0.4f, 0.2f, 0xFFFFFFFF,
                    LayerScreenAdditive);

    SpawnAmbientParticles(dt, time);

    if (g_TickFlags.IsRaised(Tick1s) && RunInterludeTick())
        return;

    if (g_LeftButtonEdge == MouseEdgePressed)
        OnClick(g_iMouseX, g_iMouseY);
    if (g_RightButtonEdge == MouseEdgeReleased)
        m_iSelectedSlot = -1;
    g_Board.UpdateFlyers(dt, time);
}

void CBack::UpdateSceneObjects(float dt)
{
    const bool bTick = g_TickFlags.IsRaised(Tick25ms);
    for (int i = 0; i < m_iObjectCount; ++i)
    {
        const int iState = m_iObjectState[i];
        if (iState != ObjectAppearing && iState != ObjectLeaving)
            continue;
        const DWORD uFlags = m_uObjectFlags[i];
        const int iSlot = GetObjectSlot(uFlags);
        const bool bPart = GetObjectKind(uFlags) == 0;
        float& fAlpha = m_fObjectAlpha[i];
        if (iState == ObjectAppearing)
        {
            fAlpha += dt;
            if (fAlpha >= 1)
            {
                fAlpha = 1;
                m_iObjectState[i] = ObjectSettled;
            }
        }
        else if (bPart)
        {
            // A part flies to its slot along a bowed path while it fades where it was.
            fAlpha -= dt;
            const float fSlotX = static_cast<float>(GetSlotX(iSlot));
            if (bTick)
            {
                const D3DXVECTOR2& c = m_vObjectCentre[i];
                const float fBow = 40 * std::sin(kTwoPi * fAlpha);
                FlightParticles(c.x * fAlpha + fSlotX * (1 - fAlpha) + fBow,
                                c.y * fAlpha + kSlotY * (1 - fAlpha) + fBow);
            }
            if (fAlpha <= 0)
                ArrivePart(i);
        }
        else
        {
            fAlpha -= dt;
            if (fAlpha <= 0)
            {
                fAlpha = 0;
                m_iObjectState[i] = ObjectSettled;
                // A part that its group takes away counts as found.
                if (const DWORD uBit = GetPartBit(uFlags))
                    m_uSlotMask[iSlot] |= uBit;
            }
        }
        const SpriteBox& box = m_ObjectBox[i];
        if (!bPart && bTick && box.m_iW > 0 && box.m_iH > 0)
            BoxParticles(box);
    }
}

void CBack::ArrivePart(int i)
{
    const DWORD uFlags = m_uObjectFlags[i];
    const int iSlot = GetObjectSlot(uFlags);
    const float fSlotX = static_cast<float>(GetSlotX(iSlot));
    g_EffectsManager.EmitStarRing(fSlotX, kSlotY, 0xFFFFFFFF, 25, 10, LayerScreenAdditive);
    g_EffectsManager.EmitRing(fSlotX, kSlotY, kArrivalRingColour, 25, 15, LayerScreenAdditive);
    m_fObjectAlpha[i] = 0;
    m_iObjectState[i] = ObjectSettled;
    const DWORD uBit = GetPartBit(uFlags);
    if (uBit)
        m_uSlotMask[iSlot] |= uBit;
    if (uBit && m_uSlotMask[iSlot] == kSlotComplete)
    {
        // The item is whole: a burst of its own where it now glows.
        g_EffectsManager.EmitBurst(fSlotX, kSlotY, 0xFFFFFFFF, LayerScreenAdditive);
        PlaySoundCue(kSoundSlotComplete);
    }
    else
        PlaySoundCue(kSoundPartArrived);
}

bool CBack::RunInterludeTick()
{
    bool bAllUsed = true;
    for (DWORD uMask : m_uSlotMask)
        bAllUsed = bAllUsed && (uMask & kSlotUsed) != 0;
    if (bAllUsed && m_iCelebration == 0)
    {
        // The chapter's last scene celebrates; the others say well done.
        if (g_Progress.interludeStage() < 2)
        {
            g_Board.AddTextFlyer(FlyerText, 400, 300, 9, 0, 2.0f, 2.0f, 0xFFFFFFFF);
            m_iCelebration = -1;
        }
        else
            m_iCelebration = 1;
        PlaySoundCueUnlessPlaying(kSoundFinished);
        StopSoundCueIfPlaying(SOUND_GAME_MUSIC);
    }
    if (m_iCelebration >= 1 && m_iCelebration <= 4)
    {
        // A burst over each of the four finale pictures in turn; a picture the sheet lacks has none.
        const int iStep = 4 + std::min(m_iCelebration - 1, 4);
        if (GetStepFrame(m_Sheet, 10, iStep))
        {
            const D3DXVECTOR2 centre = GetBoxCentre(GetStepBox(m_Sheet, 10, iStep));
            g_EffectsManager.EmitBurst(centre.x, centre.y, 0xFFFFFFFF, LayerScreenAdditive);
        }
        ++m_iCelebration;
        PlaySoundCue(kSoundBurst);
        if (m_iCelebration == 5)
        {
            g_Board.AddFlyer(FlyerFirework, 400, 300, kPi / 4, 1.0f, 0, 0, 0);
            g_Board.AddTextFlyer(FlyerText, 400, 160, 10, 0, 1.0f, 2.0f, 0xFFFFFFFF);
        }
    }
    if ((m_iCelebration == 5 || m_iCelebration == -1) && g_Board.m_Flyers.GetSize() == 0)
    {
        EndInterlude();
        return true;
    }
    return false;
}

void CBack::EndInterlude()
{
    m_bInterludeEnded = true;
    int32_t& iStage = g_Progress.interludeStage();
    if (++iStage == 3)
        iStage = -1;
    SaveProgress();
    if (g_Progress.level() < 95)
    {
        BeginTransition(GameModeLevelScene, 0, 0, TransitionTurn);
        return;
    }
    // The game's end: the hall of fame, a new game for the same player, and the ending comics.
    InsertHighScore(static_cast<uint32_t>(g_Progress.totalScore()));
    ResetProgress(false);
    g_Progress.gameFinished() = 1;
    SaveProgress();
    BeginTransition(GameModeComics, 1, 0, TransitionTurn);
}

void CBack::RunScriptedEvent()
{
    if (m_fGroupClock[1] >= 1 && m_fGroupClock[2] >= 1 && m_fGroupClock[3] <= 0 && m_iObjectCount > 4)
    {
        m_iObjectState[4] = ObjectAppearing;
        m_fObjectAlpha[4] = 0;
        m_fGroupClock[3] = 0.01f;
    }
}

void CBack::SpawnAmbientParticles(float, float)
{
    SAmbientScene scene;
    scene.m_iGameMode = g_GameMode;
    scene.m_iState = m_State;
    scene.m_iSheetId = m_iSheetId;
    scene.m_iStage = g_Progress.interludeStage();
    if (m_State == HIDDENOBJECTS)
    {
        scene.m_iSceneKind = m_iSceneKind;
        scene.m_fGroupClock2 = m_fGroupClock[2];
        scene.m_fGroupClock4 = m_fGroupClock[4];
        scene.m_fGroupClock5 = m_fGroupClock[5];
    }
    LaunchAmbientParticles(scene, g_TickFlags);
    if (m_State == HIDDENOBJECTS && g_GameMode != GameModeLevelScene &&
        (m_iSheetId == kOpening3Sheet || m_iSheetId == kChapter3Sheet))
        RunScriptedEvent();
}

void CBack::UpdateChapter(float dt, float time) { SpawnAmbientParticles(dt, time); }

void CBack::UpdateComics(float dt, float)
{
    if (m_bComicEnded)
        return;
    CKeyScene& scene = m_Scene;
    scene.m_fClock += dt;
    // A click skips to the slide's closing cover, but not in its first half second nor once it closes.
    if (g_LeftButtonEdge == MouseEdgePressed && scene.m_fClock > 0.5f && scene.m_fClock < 9.49f)
        scene.m_fClock = 9.49f;
    scene.m_fCaptionClock += dt;
    if (scene.m_fClock <= kSlideSeconds)
        return;
    const bool bEnding = m_State == ENDING;
    if (scene.m_iSlide + 1 >= GetComicSlideCount(bEnding))
    {
        EndComics(bEnding);
        return;
    }
    scene.m_fClock = 0;
    ++scene.m_iSlide;
    scene.ResetTracks();
    if (scene.m_iSlide % 3 == 0 && scene.m_Sheet.Load(GetComicSheetEntry(bEnding, scene.m_iSlide)) < 0)
    {
        ReleaseTexture();
        if (const char* pszLine = GetSlideSheetLine(bEnding, scene.m_iSlide))
            LogError("%s", pszLine);
        EndComics(bEnding);
        return;
    }
    SetComicSlide(scene, *GetComicSlide(bEnding, scene.m_iSlide));
}

void CBack::EndComics(bool bEnding)
{
    m_bComicEnded = true;
    if (bEnding)
    {
        SaveProgress();
        // The credits return to the main menu with its high scores open.
        BeginTransition(GameModeCredits, 1, 0, TransitionTurn);
        return;
    }
    g_Progress.introSeen() = 1;
    SaveProgress();
    if (g_Progress.interludeStage() == -1)
        BeginTransition(GameModeHiddenObjects, kOpening1Sheet, kFirstInterludeKind, TransitionTurn);
    else
        BeginTransition(GameModeLevelScene, 1, 0, TransitionTurn);
}

namespace
{

// The menu's hot spots: their captions, their info-box rows, and the profile strip below them.
constexpr int kHotSpotCaptions[4] = {1, 4, 2, 12};
constexpr int kHotSpotRows[4] = {11, 12, 14, 15};
constexpr int kProfileStrip[4] = {85, 550, 320, 50};
constexpr int kProfileStripRow = 13;
constexpr float kHoverRate = 10.0f;

SpriteBox GetHotSpotBox(const CSpriteSet& sheet, int k)
{
    CSprite spot(1, 0, 0);
    spot.m_iStep = k;
    return spot.GetFrameRect(sheet);
}

bool IsAnyWindowOpen() { return g_InterfaceManager.GetWindowCount() > 0; }

} // namespace

void CBack::UpdateMenu(float dt, float)
{
    if (IsAnyWindowOpen())
        return;
    if (g_Progress.gameFinished() && !g_Progress.tipShown(68) && g_TickFlags.IsRaised(Tick1s))
        ShowTip(68, 0, 1);
    int iHovered = -1;
    for (int k = 0; k < 4; ++k)
    {
        const SpriteBox box = GetHotSpotBox(m_Sheet, k);
        float& hover = m_fHover[k];
        if (IsPointInButton(box, g_iMouseX, g_iMouseY))
        {
            iHovered = k;
            g_InterfaceManager.ShowInfoBox(kHotSpotRows[k]);
            if (m_fHotSpot[k] == 0.0f && hover < 1.0f)
                hover = std::min(hover + kHoverRate * dt, 1.0f);
        }
        else if (hover > 0.0f)
            hover = std::max(hover - kHoverRate * dt, 0.0f);
        if (hover >= 1.0f && g_TickFlags.IsRaised(Tick250ms))
            EmitButtonSparkle(static_cast<float>(box.m_iX) + static_cast<float>(box.m_iW) * 0.5f,
                              static_cast<float>(box.m_iY) + static_cast<float>(box.m_iH) * 0.5f,
                              static_cast<float>(box.m_iW) * 0.5f);
        if (m_fHotSpot[k] != 0.0f)
        {
            g_InterfaceManager.ShowInfoBox(-1);
            hover = std::max(hover - kHoverRate * dt, -1.0f);
        }
        else if (hover < 0.0f)
            hover = std::min(hover + kHoverRate * dt, 0.0f);
    }
    if (IsMouseInRect(kProfileStrip[0], kProfileStrip[1], kProfileStrip[2], kProfileStrip[3]))
        g_InterfaceManager.ShowInfoBox(kProfileStripRow);
    else if (iHovered < 0)
        g_InterfaceManager.ShowInfoBox(-1);

    // A hot spot acts once its press has run out.
    auto ready = [this](int k) { return m_fHotSpot[k] != 0.0f && m_fHover[k] <= -1.0f; };
    if (ready(0))
    {
        if (g_Progress.timedMode() < 0)
            OpenPlayStyleWindow();
        else if (g_Progress.introSeen())
            BeginTransition(GameModeLevelScene, 0, 0, TransitionZoom);
        else
            BeginTransition(GameModeComics, 0, 0, TransitionTurn);
        return;
    }
    if (ready(1))
    {
        OpenMenuOptionsWindow();
    }
    else if (ready(2))
    {
        OpenHighScoresWindow(BuildHighScoreTable());
        return;
    }
    else if (ready(3))
    {
        OpenQuitWindow();
        return;
    }
    if (g_LeftButtonEdge == MouseEdgePressed)
        OnClick(g_iMouseX, g_iMouseY);
}

// The chapter backdrop, the comics and the interlude fill these in.

bool CBack::OnClickMenu(int x, int y)
{
    if (!g_bTransitionActive && !IsAnyWindowOpen() &&
        IsPointInRect(x, y, kProfileStrip[0], kProfileStrip[1], kProfileStrip[2], kProfileStrip[3]))
    {
        g_InterfaceManager.ShowInfoBox(-1);
        UpdateProfileTexts();
        OpenProfilesWindow();
    }
    for (int k = 0; k < 4; ++k)
    {
        if (!IsPointInButton(GetHotSpotBox(m_Sheet, k), x, y))
        {
            m_fHotSpot[k] = 0.0f;
            continue;
        }
        m_fHotSpot[k] = 1.0f;
        PlaySoundCue(1, 0);
        if (k == 0)
            g_InterfaceManager.HideInfoBox();
    }
    return false;
}

bool CBack::OnClick(int x, int y)
{
    switch (m_State)
    {
    case MENU:
        return OnClickMenu(x, y);
    case HIDDENOBJECTS:
        return OnClickHiddenObjects(x, y);
    default:
        return false;
    }
}

bool CBack::OnClickHiddenObjects(int x, int y)
{
    if (m_fHintTimer > 0)
        m_fHintTimer = 0.1f;
    for (int k = 0; k < kSceneSlots; ++k)
        if (m_uSlotMask[k] == kSlotComplete && IsWithin(x, y, GetSlotX(k), kSlotY, kSlotRadius))
        {
            if (k == m_iSelectedSlot)
                m_iSelectedSlot = -1;
            else
            {
                m_iSelectedSlot = k;
                PlaySoundCue(kSoundClick);
            }
            return true;
        }
    // The buttons' clicks go on to the picture below them.
    if (IsWithin(x, y, kPauseX, kPauseY, kButtonRadius))
    {
        PlaySoundCue(kSoundClick);
        m_bPauseOpen = 1;
        OpenPauseWindow();
        g_InterfaceManager.ShowInfoBox(-1);
    }
    if (m_fHintCharge >= kHintFull && IsWithin(x, y, kHintX, kHintY, kButtonRadius))
    {
        PlaySoundCue(kSoundClick);
        g_InterfaceManager.HideInfoBox();
        m_iHintObject = m_iHintSlot = -1;
        SearchHint();
    }

    int j = m_iObjectCount - 1;
    while (j >= 0 && !(m_iObjectState[j] == ObjectIdle && m_fObjectAlpha[j] != 0 && HoldsPoint(m_ObjectBox[j], x, y)))
        --j;
    if (j < 0)
        return false;
    const DWORD uFlags = m_uObjectFlags[j];
    const bool bPart = GetObjectKind(uFlags) == 0, bSelected = m_iSelectedSlot >= 0;
    const D3DXVECTOR2 centre = m_vObjectCentre[j];
    // A part is picked only with no item in hand, and an item used only on a target.
    if (bPart == bSelected)
        return true;
    if (bPart)
    {
        PlaySoundCue(kSoundPick);
        m_iObjectState[j] = ObjectLeaving;
        g_EffectsManager.EmitStarRing(centre.x, centre.y, 0xFFFFFFFF, 20, 8, LayerScreenAdditive);
    }
    else if (GetObjectSlot(uFlags) != m_iSelectedSlot)
        PlaySoundCue(kSoundWrongTarget);
    else
    {
        // The item is used on its target.
        PlaySoundCue(kSoundItemUsed);
        g_EffectsManager.AddSpriteParticle(11, 0, 0, centre, D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0), 0.7f, 3.0f, 8, 0,
                                           0.6f, 0.3f, 0.05f, kUsedColour, LayerScreenAdditive);
        g_EffectsManager.AddSpriteParticle(11, 0, 0, centre, D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0), 0.7f, 3.5f, -3, 0,
                                           -0.8f, 0.3f, 0.05f, kUsedColour, LayerScreenAdditive);
        m_iObjectState[j] = ObjectLeaving;
        m_uSlotMask[m_iSelectedSlot] |= kSlotUsed;
        m_iSelectedSlot = -1;
        // What the target's group shows goes, what it hides comes.
        if (const int g = GetTriggeredGroup(uFlags))
        {
            for (int i = 0; i < m_iObjectCount; ++i)
                if (GetObjectGroup(m_uObjectFlags[i]) == g)
                    m_iObjectState[i] = m_fObjectAlpha[i] != 0 ? ObjectLeaving : ObjectAppearing;
            m_fGroupClock[g] = 0.01f;
        }
    }
    return true;
}

bool CBack::IsCovered(int j) const
{
    const int cx = static_cast<int>(m_vObjectCentre[j].x), cy = static_cast<int>(m_vObjectCentre[j].y);
    for (int k = j + 1; k < m_iObjectCount; ++k)
        if (m_fObjectAlpha[k] > 0 && m_iObjectState[k] == ObjectIdle && GetObjectKind(m_uObjectFlags[k]) != 0 &&
            HoldsPoint(m_ObjectBox[k], cx, cy))
            return true;
    return false;
}

void CBack::SearchHint()
{
    // A part the player can click, the topmost first.
    for (int j = m_iObjectCount - 1; j >= 0 && m_iHintObject < 0; --j)
        if (GetObjectKind(m_uObjectFlags[j]) == 0 && m_iObjectState[j] == ObjectIdle && !IsCovered(j))
            m_iHintObject = j;
    // Otherwise a whole item whose targets are free, and its first target.
    for (int s = 0; s < kSceneSlots && m_iHintObject < 0 && m_iHintSlot < 0; ++s)
    {
        if (m_uSlotMask[s] != kSlotComplete)
            continue;
        bool bFree = true;
        int iFirst = -1;
        for (int i = 0; i < m_iObjectCount; ++i)
        {
            const DWORD uFlags = m_uObjectFlags[i];
            if (GetObjectKind(uFlags) == 0 || GetObjectSlot(uFlags) != s)
                continue;
            if (iFirst < 0)
                iFirst = i;
            bFree = bFree && !IsCovered(i);
        }
        if (bFree)
        {
            m_iHintSlot = s;
            m_iHintObject = iFirst;
        }
    }
    // A hint with nothing to point at costs nothing.
    const bool bFound = m_iHintObject >= 0 || m_iHintSlot >= 0;
    m_fHintTimer = bFound ? kHintShows : 0;
    m_fHintCharge = bFound ? 0 : kHintFull;
}

// The scaling comes first in the product, so the offset is applied in screen pixels and is not
// itself scaled. The zero depth scale puts everything at depth 0.
D3DXMATRIX CBack::GetZoomMatrix() const
{
    D3DXMATRIX scaling, translation, zoom;
    D3DXMatrixScaling(&scaling, m_fZoom, m_fZoom, 0.0f);
    D3DXMatrixTranslation(&translation, m_fOffsetX, m_fOffsetY, 0.0f);
    D3DXMatrixMultiply(&zoom, &scaling, &translation);
    return zoom;
}

void CBack::Render(float time)
{
    if (!m_pDevice)
        return;
    const D3DXMATRIX zoom = GetZoomMatrix();
    // Sprites still waiting were queued under the old transform and must go out before it changes.
    if (g_pSprite)
        g_pSprite->Flush();
    m_pDevice->SetTransform(D3DTS_WORLD, &zoom);
    switch (m_State)
    {
    case PUBLISHERS:
        RenderPublishers();
        break;
    case LOADING:
        RenderLoading();
        break;
    case SEPPIA:
        RenderSepia();
        break;
    case MENU:
        RenderMenu(time);
        break;
    case CHAPTER:
        RenderChapter(time);
        break;
    case COMICS:
    case ENDING:
        RenderComics(time);
        break;
    case HIDDENOBJECTS:
        RenderHiddenObjects(time);
        break;
    default:
        break;
    }
    // The board draws after this under its own transform; the windows reset it to the identity.
    if (g_pSprite)
        g_pSprite->Flush();
    m_pDevice->SetTransform(D3DTS_WORLD, &zoom);
}

void CBack::RenderPublishers()
{
    if (!m_pTexture || !g_pSprite || m_LogoInfo.Width == 0 || m_LogoInfo.Height == 0)
        return;
    // Whatever its size, the logo fills the screen.
    D3DXMATRIX saved, stretch;
    g_pSprite->GetTransform(&saved);
    D3DXMatrixScaling(&stretch, 800.0f / static_cast<float>(m_LogoInfo.Width),
                      600.0f / static_cast<float>(m_LogoInfo.Height), 1.0f);
    g_pSprite->SetTransform(&stretch);
    const RECT source = {0, 0, static_cast<LONG>(m_LogoInfo.Width), static_cast<LONG>(m_LogoInfo.Height)};
    DrawSprite(m_pTexture, source, 0, 0, m_iLogoPhase == 1 ? 0xFFFFFFFF : AlphaColour(m_fLogoAlpha));
    g_pSprite->SetTransform(&saved);
}

void CBack::RenderLoading()
{
    const RECT source = {0, 0, 800, 600};
    DrawSprite(m_pTexture, source, 0, 0, AlphaColour(m_fFade));
}

void CBack::RenderSepia()
{
    D3DCOLOR colour;
    switch (m_iPhase)
    {
    case 0:
        colour = AlphaColour(1.0f - m_fPhaseTimer);
        break;
    case 1:
    case 2:
        colour = 0xFFFFFFFF;
        break;
    case 3:
        colour = AlphaColour(m_fPhaseTimer);
        break;
    default:
        return;
    }
    const RECT source = {5, 84, 500, 360};
    DrawSprite(m_pTexture, source, 150, 150, colour);
}

void CBack::RenderMenu(float t)
{
    if (!g_pSprite)
        return;
    SetSpriteTransform(4.0f, 0.0f, 0.0f, 0.0f);
    CSprite(4, 0, 0).Draw(m_Sheet);
    ResetSpriteTransform();
    CSprite(0, 0, 0).Draw(m_Sheet);
    // The banner waves between the frame and the emblem.
    g_pSprite->Flush();
    const D3DXVECTOR2 amplitude(10 * std::sin(2 * t), 5 * std::cos(t));
    for (int i = 0; i < m_GridMeshes.GetSize(); ++i)
        m_GridMeshes[i]->Render(m_pDevice, t, amplitude);
    CSprite(3, 615, 145).Draw(m_Sheet);

    // Each hot spot stands up and left as it lights and sinks, darker, as it is pressed.
    for (int k = 0; k < 4; ++k)
    {
        const float hover = m_fHover[k];
        CSprite spot(1, 0, 0);
        spot.m_iStep = k;
        DWORD grey = 0xFF;
        if (hover < 0.0f)
            grey = static_cast<DWORD>(static_cast<int>((1.0f + 0.4f * hover) * 255.0f)) & 0xFF;
        DrawTransformed(spot, m_Sheet, 1.0f, 0.0f, -hover, -hover, 0xFF000000 | grey << 16 | grey << 8 | grey);
    }
    ResetSpriteTransform();
    SetAdditiveBlend(m_pDevice, true);
    for (int k = 0; k < 4; ++k)
    {
        const float hover = m_fHover[k];
        if (hover <= 0.0f)
            continue;
        const SpriteBox box = GetHotSpotBox(m_Sheet, k);
        const float r = static_cast<float>(box.m_iW) * 0.5f;
        CSprite glow(7, 0, 0);
        DrawTransformed(glow, g_EffectsManager.m_Sprites, r / 42.0f, t / 6.0f, static_cast<float>(box.m_iX) + r,
                        static_cast<float>(box.m_iY) + static_cast<float>(box.m_iH) * 0.5f,
                        static_cast<DWORD>(static_cast<int>(hover * 0.3f * 255.0f)) << 24 | 0xFFFFFF);
        CSprite spot(1, 0, 0);
        spot.m_iStep = k;
        DrawTransformed(spot, m_Sheet, 1.0f, 0.0f, -hover, -hover,
                        static_cast<DWORD>(static_cast<int>(hover * 0.5f * 255.0f)) << 24 | 0xFFFFFF);
    }
    ResetSpriteTransform();
    SetAdditiveBlend(m_pDevice, false);
    for (int s = 4; s < 8; ++s)
    {
        CSprite overlay(1, 0, 0);
        overlay.m_iStep = s;
        overlay.Draw(m_Sheet);
    }

    // The captions wobble a little and fit three quarters of their hot spot at most.
    const CBitmapFont& title = g_Fonts[0];
    for (int k = 0; k < 4; ++k)
    {
        const SpriteBox box = GetHotSpotBox(m_Sheet, k);
        const int id = kHotSpotCaptions[k];
        const WORD* pGlyphs = g_pStringTable ? g_pStringTable->GetGlyphs(id) : nullptr;
        const int nGlyphs = g_pStringTable ? g_pStringTable->GetLength(id) : 0;
        const float s = 0.01f * std::sin(2.0f * t);
        const int iWidth = pGlyphs ? title.GetTextWidth(pGlyphs, nGlyphs) : 0;
        const float fCap = (k == 0 ? 0.8f : 0.6f) + s;
        const float fScale = (iWidth > 0 ? std::min(fCap, 0.75f * static_cast<float>(box.m_iW) / iWidth + s) : fCap) +
                             0.03f * m_fHover[k];
        if (!pGlyphs)
            continue;
        SetSpriteTransform(fScale, 0.0f,
                           static_cast<float>(box.m_iX) + 0.5f * static_cast<float>(box.m_iW) - 2.0f * m_fHover[k],
                           static_cast<float>(box.m_iY) + 0.5f * static_cast<float>(box.m_iH) - 5.0f +
                               static_cast<float>(title.m_iLineHeight) * fScale * 0.4f - 2.0f * m_fHover[k]);
        title.DrawGlyphs(0, 0, pGlyphs, nGlyphs, 0xFFFFFFFF, FontCentre | FontBaseline, nullptr);
    }
    ResetSpriteTransform();

    g_Fonts[1].DrawString(250, 542, 73, 0xFFFFFFFF, FontCentre, nullptr);
    const bool bStripLit = IsMouseInRect(kProfileStrip[0], kProfileStrip[1], kProfileStrip[2], kProfileStrip[3]) &&
                           !g_bTransitionActive && !IsAnyWindowOpen();
    g_Fonts[2].DrawString(250, 570, 74, bStripLit ? 0xFFCCCCFF : 0xFFFFFFFF, FontCentre, nullptr);
    g_EffectsManager.RenderSprites(LayerScreenAdditive, true);
}

void CBack::RenderChapter(float)
{
    if (!g_pSprite)
        return;
    // The chapter's picture as restored so far, and what lies about in it until then.
    const int iStage = std::min(std::max(static_cast<int>(g_Progress.interludeStage()), 0), 2);
    DrawStep(m_Sheet, iStage, 0);
    switch (m_iSheetId)
    {
    case kChapter1Sheet:
        if (iStage == 0)
        {
            DrawStep(m_Sheet, 6, 2);
            DrawStep(m_Sheet, 6, 3);
        }
        break;
    case kChapter2Sheet:
        if (iStage == 0)
        {
            DrawStep(m_Sheet, 6, 0);
            DrawStep(m_Sheet, 11, 0);
        }
        break;
    case kChapter3Sheet:
        if (iStage == 0)
        {
            DrawStep(m_Sheet, 6, 2);
            DrawStep(m_Sheet, 6, 5);
            break;
        }
        // The vines reach in from the edges once the mill turns again.
        {
            const struct
            {
                int m_iStep;
                float m_fRotation, m_fX, m_fY;
            } vines[] = {{0, -2.2f, 418, -130}, {0, -0.58f, 714, 281}, {1, kPi, 295, 538}};
            for (const auto& vine : vines)
            {
                SetSpriteTransform(1, vine.m_fRotation, vine.m_fX, vine.m_fY);
                DrawStep(m_Sheet, 11, vine.m_iStep);
            }
            ResetSpriteTransform();
        }
        if (iStage == 2)
            DrawStep(m_Sheet, 8, 7);
        break;
    default:
        break;
    }
    g_EffectsManager.RenderSprites(LayerScreen, false);
    g_EffectsManager.RenderSprites(LayerScreenAdditive, true);
}

void CBack::RenderComics(float)
{
    if (!g_pSprite)
        return;
    m_Scene.Render();
    g_pSprite->Flush();
    if (m_pTexture)
    {
        // The frame mask: four bands of one dark area of the mask round the panel window, then the
        // window's borders and corners.
        const float u0 = 0.019f, u1 = 0.224f, v0 = 0.771f, v1 = 0.947f;
        const struct
        {
            float l, t, r, b;
        } bands[] = {{0, 0, 800, 130}, {0, 470, 800, 600}, {0, 0, 65, 600}, {735, 0, 800, 600}};
        m_pDevice->SetTexture(0, m_pTexture);
        m_pDevice->SetFVF(FVF_SCREENVERTEX);
        for (const auto& band : bands)
        {
            const SScreenVertex quad[4] = {{band.l, band.t, 0, 1, 0xFFFFFFFF, u0, v0},
                                           {band.r, band.t, 0, 1, 0xFFFFFFFF, u1, v0},
                                           {band.l, band.b, 0, 1, 0xFFFFFFFF, u0, v1},
                                           {band.r, band.b, 0, 1, 0xFFFFFFFF, u1, v1}};
            m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SScreenVertex));
        }
        const struct
        {
            RECT m_Source;
            float x, y;
        } pieces[] = {
            {{3, 3, 91, 363}, 60, 121},      {{104, 2, 193, 361}, 650, 120},   {{212, 1, 398, 141}, 30, 100},
            {{209, 145, 401, 296}, 30, 360}, {{135, 367, 313, 507}, 590, 100}, {{316, 371, 506, 510}, 590, 360},
        };
        g_pSprite->SetTransform(&g_mIdentity);
        for (const auto& piece : pieces)
            DrawSprite(m_pTexture, piece.m_Source, piece.x, piece.y, 0xFFFFFFFF);
    }

    // The caption fades in over its first half second and out over its last; past its time it is clear.
    CKeyScene& scene = m_Scene;
    float fAlpha = 1;
    if (scene.m_fCaptionClock < 0.5f)
        fAlpha = 2 * scene.m_fCaptionClock;
    if (scene.m_fCaptionClock > scene.m_fCaptionTime - 0.5f)
        fAlpha = 2 * (scene.m_fCaptionTime - scene.m_fCaptionClock);
    scene.m_CaptionColour.a = fAlpha;
    if (g_pStringTable)
        g_Fonts[1].DrawWrapped(400, 480, 500, g_Fonts[1].m_iLineHeight, g_pStringTable->GetGlyphs(scene.m_iCaption),
                               g_pStringTable->GetLength(scene.m_iCaption), static_cast<DWORD>(scene.m_CaptionColour),
                               nullptr, FontCentre);
}

void CBack::RenderHiddenObjects(float time)
{
    if (!g_pSprite)
        return;
    const int iStage = g_Progress.interludeStage();
    DrawStep(m_Sheet, m_iBackdropAnim, 0);
    for (int i = 0; i < m_iObjectCount; ++i)
        if (m_fObjectAlpha[i] > 0)
            DrawStep(m_Sheet, m_iObjectAnim, i, AlphaColour(m_fObjectAlpha[i]));

    // With an item in hand, the cursor tells when it lies over something the item may be used on.
    m_bOverTarget = 0;
    if (m_iSelectedSlot >= 0)
        for (int i = 0; i < m_iObjectCount && !m_bOverTarget; ++i)
        {
            const DWORD uFlags = m_uObjectFlags[i];
            if (m_iObjectState[i] != ObjectSettled && GetObjectKind(uFlags) != 0 && IsVisibleAtStart(uFlags) &&
                GetObjectSlot(uFlags) < kSceneSlots && HoldsPoint(m_ObjectBox[i], g_iMouseX, g_iMouseY))
                m_bOverTarget = 1;
        }

    switch (m_iSheetId)
    {
    case kOpening2Sheet:
    case kChapter2Sheet:
        SetSpriteTransform(1, 0, 10 + 6 * std::sin(0.6f * time), 6 * std::sin(0.4f * time) - 10);
        DrawStep(m_Sheet, m_iSheetId == kOpening2Sheet ? 3 : 11, 1);
        ResetSpriteTransform();
        // The light of what group 4 brought, for good from the chapter's second interlude on.
        if (m_fGroupClock[4] > 0 || iStage > 0)
        {
            SetAdditiveBlend(m_pDevice, true);
            DrawStep(m_Sheet, 12, 0, iStage == 0 ? AlphaColour(m_fGroupClock[4]) : 0xFFFFFFFF);
            SetAdditiveBlend(m_pDevice, false);
        }
        break;
    case kChapter3Sheet:
    {
        // The vines that grow back as the mill is mended.
        const float fClock1 = m_fGroupClock[1], fClock2 = m_fGroupClock[2];
        DrawStepTransformed(m_Sheet, 11, 0, 1, -2.2f, 418, -130, 0xFFFFFFFF);
        if (iStage == 1 || iStage == 2)
        {
            DrawStepTransformed(m_Sheet, 11, 0, 1, -0.58f, 714, 281, 0xFFFFFFFF);
            DrawStepTransformed(m_Sheet, 11, 1, 1, kPi, 295, 538, 0xFFFFFFFF);
        }
        else if (iStage == 0)
        {
            if (fClock1 > 0)
                DrawStepTransformed(m_Sheet, 11, 0, 1, -0.58f, 714, 281, AlphaColour(fClock1));
            if (fClock2 > 0 && fClock1 > 0)
                DrawStepTransformed(m_Sheet, 11, 1, 1, kPi, 295, 538, AlphaColour(std::min(fClock1, fClock2)));
        }
        ResetSpriteTransform();
        break;
    }
    default:
        break;
    }

    // The finale's pictures, one more with each burst.
    for (int iStep = 4; iStep <= 3 + std::min(m_iCelebration - 1, 4); ++iStep)
        DrawStep(m_Sheet, 10, iStep);

    RenderSlots(time);

    // Each flying part drawn whole again on its way, its centre on the path of its trail.
    for (int i = 0; i < m_iObjectCount; ++i)
    {
        if (GetObjectKind(m_uObjectFlags[i]) != 0 || m_iObjectState[i] != ObjectLeaving || m_fObjectAlpha[i] <= 0)
            continue;
        const float a = m_fObjectAlpha[i], fBow = 40 * std::sin(kTwoPi * a);
        const D3DXVECTOR2& c = m_vObjectCentre[i];
        SetSpriteTransform(1, 0,
                           (static_cast<float>(GetSlotX(GetObjectSlot(m_uObjectFlags[i]))) - c.x) * (1 - a) + fBow,
                           (kSlotY - c.y) * (1 - a) + fBow);
        DrawStep(m_Sheet, m_iObjectAnim, i);
    }
    ResetSpriteTransform();

    if (m_fHintTimer > 0)
    {
        const D3DCOLOR colour = AlphaColour(std::min(1.0f, 4 * std::sin(kPi * m_fHintTimer / kHintShows)));
        if (m_iHintSlot >= 0)
            DrawStepTransformed(g_InterfaceManager.m_Sprites, 5, 0, 1, -kPi / 2,
                                static_cast<float>(GetSlotX(m_iHintSlot)), 80 + 5 * std::sin(4 * time), colour);
        if (m_iHintObject >= 0)
            DrawStepTransformed(g_InterfaceManager.m_IngameSprites, 3, 0, 0.9f + 0.05f * std::sin(4 * m_fHintTimer), 0,
                                m_vObjectCentre[m_iHintObject].x, m_vObjectCentre[m_iHintObject].y, colour);
        ResetSpriteTransform();
    }

    g_EffectsManager.RenderSprites(LayerScreen, false);
    g_EffectsManager.RenderSprites(LayerScreenAdditive, true);

    // The item in hand hangs at the cursor.
    if (m_iSelectedSlot >= 0 && !g_InterfaceManager.inputBlocked)
    {
        const SpriteFrame* pFrame = GetStepFrame(m_Sheet, m_iItemAnim, m_iSelectedSlot);
        DrawFramePiece(m_Sheet, pFrame, GetLastPiece(pFrame), g_iMouseX, g_iMouseY, 0xFFFFFFFF);
    }
    g_Board.RenderFlyers(time);
}

void CBack::RenderSlots(float time)
{
    if (!g_pSprite)
        return;
    const CSpriteSet& hud = g_InterfaceManager.m_IngameSprites;
    const float H = m_fHudIntro;
    const int Y = static_cast<int>(6 - 80 * H), iSlotY = static_cast<int>(kSlotY - 80 * H);
    DrawStep(hud, 2, m_bPauseOpen ? 4 : 3, 0xFFFFFFFF, 593, Y);
    DrawStep(hud, 2, 2, 0xFFFFFFFF, 150, Y);
    // The charge fills the hint button from the bottom.
    {
        const int h = GetStepBox(hud, 2, 1).m_iH;
        const int cut = static_cast<int>((1 - m_fHintCharge / kHintFull) * static_cast<float>(h));
        CSprite charge(2, 150, static_cast<int>(static_cast<float>(cut) + 6 - 80 * H));
        charge.m_iStep = 1;
        charge.DrawOffset(hud, 0, cut, -1, h - cut);
    }
    DrawStep(hud, 2, 0, 0xFFFFFFFF, 0, static_cast<int>(-80 * H));

    SetAdditiveBlend(m_pDevice, true);
    for (int k = 0; k < kSceneSlots; ++k)
        if (m_uSlotMask[k] == kSlotComplete)
            DrawStepTransformed(hud, 2, 5, 1.3f, time / 5, static_cast<float>(GetSlotX(k)), static_cast<float>(iSlotY),
                                AlphaColour(m_fSlotGlow[k] * 0.7f));
    ResetSpriteTransform();
    if (m_fHintCharge >= kHintFull)
        DrawStep(hud, 2, 2, AlphaColour(0.25f * std::sin(4 * time) + 0.25f), 150, Y);
    SetAdditiveBlend(m_pDevice, false);

    for (int k = 0; k < kSceneSlots; ++k)
    {
        const int x = GetSlotX(k), y = iSlotY;
        const DWORD uMask = m_uSlotMask[k];
        const SpriteFrame* pItem = GetStepFrame(m_Sheet, m_iItemAnim, k);
        if (uMask & kSlotUsed)
        {
            g_Fonts[2].DrawString(static_cast<float>(x), 32, 179, 0xFFFFFFFF, FontCentre, nullptr);
            DrawStep(hud, 2, 6, 0xFFFFFFFF, x + 20, y + 35);
            DrawStep(hud, 2, 7, 0xFFFFFFFF, x + 20, y + 35);
        }
        else if (uMask == kSlotComplete)
        {
            // The item in hand is drawn at the cursor instead.
            if (k != m_iSelectedSlot)
                DrawFramePiece(m_Sheet, pItem, GetLastPiece(pItem), x, y, AlphaColour(m_fSlotGlow[k]));
            DrawStep(hud, 2, 6, 0xFFFFFFFF, x + 20, y + 35);
            DrawStep(hud, 2, 7, 0xFFFFFFFF, x + 20, y + 35);
        }
        else
        {
            // The parts still to find, and how many.
            int nMissing = 0;
            for (int b = 0; b < 5; ++b)
                if ((uMask & (1u << b)) == 0)
                {
                    DrawFramePiece(m_Sheet, pItem, b, x, y, 0xFFFFFFFF);
                    ++nMissing;
                }
            DrawStep(hud, 2, 6, 0xFFFFFFFF, x + 20, y + 35);
            if (g_pStringTable)
            {
                wchar_t szCount[16];
                StringCchPrintfW(szCount, 16, L"%d", nMissing);
                g_pStringTable->SetString(70, szCount);
            }
            g_Fonts[2].DrawString(static_cast<float>(x + 16), static_cast<float>(y + 22), 70, 0xFFFFFFFF, 9, nullptr);
        }
    }
}

HRESULT CBack::OnCreateDevice(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC*)
{
    m_pDevice = pDevice;
    HRESULT hr = m_Scene.m_Sheet.OnCreateDevice(pDevice);
    if (FAILED(hr))
        return hr;
    return m_Sheet.OnCreateDevice(pDevice);
}

HRESULT CBack::OnLostDevice()
{
    m_Scene.m_Sheet.OnLostDevice();
    return m_Sheet.OnLostDevice();
}

HRESULT CBack::OnDestroyDevice()
{
    Release();
    m_Scene.m_Sheet.OnDestroyDevice();
    return m_Sheet.OnDestroyDevice();
}
