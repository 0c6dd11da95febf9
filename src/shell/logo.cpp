#include "shell/logo.h"

#include "media/paths.h"
#include "platform/system.h"

CLogo g_Logo;

CLogo::CLogo()
    : m_pLitTexture(nullptr), m_pNormalTexture(nullptr), m_vPosition(476, 509, 0), m_iWidth(0), m_iHeight(0),
      m_bEnabled(FileExists("fsdata\\logo_a.png") && FileExists("fsdata\\logo_na.png") ? 1 : 0)
{
}

void CLogo::OnCreateDevice(IDirect3DDevice9* pDevice)
{
    if (!m_bEnabled)
        return;
    // A second device would otherwise leave the first pair of textures behind.
    Release();
    const wchar_t* const names[2] = {L"logo_a.png", L"logo_na.png"};
    IDirect3DTexture9** const textures[2] = {&m_pLitTexture, &m_pNormalTexture};
    for (int i = 0; i < 2; ++i)
    {
        wchar_t szPath[MAX_PATH];
        StringCchPrintfW(szPath, MAX_PATH, L"%sfsdata\\%s", g_szExeFolder, names[i]);
        D3DXIMAGE_INFO info = {};
        D3DXCreateTextureFromFileExW(pDevice, szPath, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8,
                                     D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, &info, nullptr,
                                     textures[i]);
        m_iWidth = static_cast<int>(info.Width);
        m_iHeight = static_cast<int>(info.Height);
    }
    m_vPosition = D3DXVECTOR3(476, 509, 0);
}

void CLogo::Release()
{
    if (m_pLitTexture)
        m_pLitTexture->Release();
    if (m_pNormalTexture)
        m_pNormalTexture->Release();
    m_pLitTexture = nullptr;
    m_pNormalTexture = nullptr;
}

bool CLogo::FileExists(const char* pszPath)
{
    FILE* pFile = FileOpen(pszPath, "rb");
    if (!pFile)
        return false;
    std::fclose(pFile);
    return true;
}

void CLogo::OpenIfExists(const char* pszPath)
{
    if (!FileExists(pszPath))
        return;
}
