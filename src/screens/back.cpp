#include "screens/back.h"

#include "game/board.h"
#include "media/error_log.h"
#include "media/paths.h"
#include "media/sprite.h"
#include "media/texture_manager.h"
#include "platform/sprite.h"
#include "platform/system.h"
#include "screens/grid_mesh.h"
#include "screens/level_scene.h"
#include "screens/publishers.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "shell/transitions.h"

#include <algorithm>
#include <cmath>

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

// The menu's banner: 3 x 6 vertices over animation 2, step 0, piece 0 of the menu sheet, hanging from
// its still top row.
constexpr int kBannerCols = 3, kBannerRows = 6;
constexpr float kBannerWeights[kBannerCols * kBannerRows] = {
    0, 0, 0, 1.2f, 1, 0.7f, -1, -0.2f, -1.7f, 0.2f, 1, 0.7f, -1.2f, -0.6f, -0.7f, 1, 2, 1,
};

} // namespace

CBack::~CBack() { FreeGridMeshes(); }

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

// The main menu, the chapter backdrop, the comics and the interlude fill these in.
void CBack::UpdateMenu(float, float) {}
void CBack::UpdateChapter(float, float) {}
void CBack::UpdateComics(float, float) {}
void CBack::UpdateHiddenObjects(float, float) {}
bool CBack::OnClick(int, int) { return false; }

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

// The menu's picture and hot spots come with the menu screen; the banner waves between them.
void CBack::RenderMenu(float time)
{
    if (g_pSprite)
        g_pSprite->Flush();
    const D3DXVECTOR2 amplitude(10 * std::sin(2 * time), 5 * std::cos(time));
    for (int i = 0; i < m_GridMeshes.GetSize(); ++i)
        m_GridMeshes[i]->Render(m_pDevice, time, amplitude);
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
