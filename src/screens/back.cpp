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

void DrawSprite(IDirect3DTexture9* pTexture, const RECT& source, float x, float y, D3DCOLOR colour)
{
    if (!pTexture || !g_pSprite)
        return;
    const D3DXVECTOR3 position(x, y, 0);
    g_pSprite->Draw(pTexture, &source, nullptr, &position, colour);
}

// Step `step` of an animation of the sheet at (0, 0), white.
void DrawStep(const CSpriteSet& sheet, int iAnim, int iStep)
{
    CSprite sprite(iAnim, 0, 0);
    sprite.m_iStep = iStep;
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
constexpr int kOpening1Sheet = 20, kOpening2Sheet = 24, kOpening4Sheet = 32;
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

int CBack::EnterHiddenObjects()
{
    m_iSheetId = m_iArgA;
    const int result = m_Sheet.Load(m_iSheetId);
    return result < 0 ? result : 0;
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
        m_iPhase = 0;
    }
}

// The main menu and the interlude fill these in.
void CBack::UpdateHiddenObjects(float, float) {}

void CBack::SpawnAmbientParticles(float, float)
{
    SAmbientScene scene;
    scene.m_iGameMode = g_GameMode;
    scene.m_iState = m_State;
    scene.m_iSheetId = m_iSheetId;
    scene.m_iStage = g_Progress.interludeStage();
    // The interlude's scene kind and group clocks come with the interlude.
    LaunchAmbientParticles(scene, g_TickFlags);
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

bool CBack::OnClick(int x, int y)
{
    if (m_State != MENU)
        return false;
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

void CBack::RenderHiddenObjects(float) {}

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
