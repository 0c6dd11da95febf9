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
#include "screens/interface_manager.h"
#include "screens/level_scene.h"
#include "screens/publishers.h"
#include "screens/tips.h"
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

} // namespace

int GetChapterSheetEntry(int iChapter) { return 4 * std::min(std::max(iChapter, 1), 4) + 17; }

int CBack::ChangeState(int state, int a, int b)
{
    if (state == m_State && a == m_iArgA && b == m_iArgB)
        return 0;
    m_iArgA = a;
    m_iArgB = b;
    Release();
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
        result =
            EnterComics(kComicsSheetEntry, "CBack::Could not load SLIDE1 texture! Could not change state to COMICS\n");
        break;
    case ENDING:
        result =
            EnterComics(kEndingSheetEntry, "CBack::Could not load ENDING1 texture! Could not change state to COMICS\n");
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

int CBack::EnterComics(int iSheet, const char* pszSheetLine)
{
    m_SceneSheet.Free();
    if (FAILED(LoadPackTexture(kComicsMaskEntry)))
    {
        LogError("CBack::Could not load COMICS MASK texture! Could not change state to COMICS\n");
        return 1;
    }
    if (m_SceneSheet.Load(iSheet) < 0)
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
    m_SceneSheet.Free();
}

void CBack::Release()
{
    g_Board.FreeFlyers();
    m_State = NONE;
    ReleaseTexture();
    m_Sheet.Free();
    if (m_iLogoCount > 0)
        m_LogoNames.clear();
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

bool IsAnyWindowOpen() { return g_InterfaceManager.windows.GetSize() > 0; }

// Every window of the menu fades and slides in from below and goes the same way.
template <size_t N> CInterfaceWindow* OpenMenuWindow(const int (&pTemplate)[N])
{
    return g_InterfaceManager.OpenWindow(pTemplate, static_cast<int>(N), 1, 1, 1, 1, 0, 0.0f, 1, 1, 0.0f, 200.0f);
}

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
            OpenMenuWindow(kPlayStyleTemplate);
        else if (g_Progress.introSeen())
            BeginTransition(GameModeLevelScene, 0, 0, TransitionZoom);
        else
            BeginTransition(GameModeComics, 0, 0, TransitionTurn);
        return;
    }
    if (ready(1))
    {
        OpenMenuWindow(kMenuOptionsTemplate);
        for (const auto& slider :
             {std::make_pair(ID_EFFECTSVOLUME, g_fEffectsVolume), std::make_pair(ID_MUSICVOLUME, g_fMusicVolume)})
            if (CInterfaceElement* pSlider = g_InterfaceManager.FindElement(slider.first))
                pSlider->value = static_cast<int>(std::ceil(static_cast<float>(pSlider->range) * slider.second));
        for (const auto& box :
             {std::make_pair(ID_FULLSCREEN, g_bFullScreen), std::make_pair(ID_CUSTOMCURSOR, g_bCustomCursor),
              std::make_pair(ID_LOWEFFECTS, static_cast<BYTE>(!g_bHighDetail))})
            if (CInterfaceElement* pBox = g_InterfaceManager.FindElement(box.first))
                pBox->checked = box.second;
    }
    else if (ready(2))
    {
        const int iRow = BuildHighScoreTable();
        OpenMenuWindow(kMenuHighScoresTemplate);
        if (CInterfaceElement* pTable = g_InterfaceManager.FindElement(ID_HIGHSCORETABLE))
            pTable->stringId = iRow;
        return;
    }
    else if (ready(3))
    {
        OpenMenuWindow(kQuitTemplate);
        return;
    }
    if (g_LeftButtonEdge == MouseEdgePressed)
        OnClick(g_iMouseX, g_iMouseY);
}

// The chapter backdrop, the comics and the interlude fill these in.
void CBack::UpdateChapter(float, float) {}
void CBack::UpdateComics(float, float) {}
void CBack::UpdateHiddenObjects(float, float) {}

bool CBack::OnClick(int x, int y)
{
    if (m_State != MENU)
        return false;
    if (!g_bTransitionActive && !IsAnyWindowOpen() &&
        IsPointInRect(x, y, kProfileStrip[0], kProfileStrip[1], kProfileStrip[2], kProfileStrip[3]))
    {
        g_InterfaceManager.ShowInfoBox(-1);
        UpdateProfileTexts();
        OpenMenuWindow(kMenuProfilesTemplate);
        if (CInterfaceElement* pList = g_InterfaceManager.FindElement(ID_PROFILELIST))
        {
            pList->selection = g_iCurrentProfile;
            pList->itemCount = g_Profiles.GetSize();
        }
        if (g_Profiles.GetSize() <= 1)
            if (CInterfaceElement* pDelete = g_InterfaceManager.FindElement(ID_DELETEPROFILE))
                pDelete->disabled = 1;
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
    // The banner's waving mesh draws here once it comes.
    g_pSprite->Flush();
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
void CBack::RenderChapter(float) {}
void CBack::RenderComics(float) {}
void CBack::RenderHiddenObjects(float) {}

HRESULT CBack::OnCreateDevice(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC*)
{
    m_pDevice = pDevice;
    HRESULT hr = m_SceneSheet.OnCreateDevice(pDevice);
    if (FAILED(hr))
        return hr;
    return m_Sheet.OnCreateDevice(pDevice);
}

HRESULT CBack::OnLostDevice()
{
    m_SceneSheet.OnLostDevice();
    return m_Sheet.OnLostDevice();
}

HRESULT CBack::OnDestroyDevice()
{
    Release();
    m_SceneSheet.OnDestroyDevice();
    return m_Sheet.OnDestroyDevice();
}
