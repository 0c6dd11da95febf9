#include "media/texture_manager.h"

#include "media/error_log.h"
#include "media/resource_pack.h"
#include "platform/system.h"

#include <memory>

CTextureManager g_TextureManager;

HRESULT CreateTextureFromPackEntry(IDirect3DDevice9* pDevice, const wchar_t* pszPack, int iEntry, D3DFORMAT format,
                                   DWORD dwMipFilter, D3DXIMAGE_INFO* pInfo, IDirect3DTexture9** ppTexture)
{
    DWORD nSize = 0;
    std::unique_ptr<BYTE[]> data(g_ResourcePack.ReadEntry(pszPack, iEntry, &nSize));
    const HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(pDevice, data.get(), nSize, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                                           format, D3DPOOL_MANAGED, D3DX_FILTER_NONE, dwMipFilter, 0,
                                                           pInfo, nullptr, ppTexture);
    if (FAILED(hr))
        *ppTexture = nullptr;
    return hr;
}

CTextureManager::~CTextureManager() { ReleaseAll(); }

HRESULT CTextureManager::AddTexture(const wchar_t* pszPack, int iEntry, D3DFORMAT format, int* piIndex)
{
    *piIndex = -1;
    if (iEntry == -1)
        return S_OK;
    // Adding entries 5, 9 and 5 again gives the indexes 0, 1 and 0.
    for (int i = 0; i < m_Entries.GetSize(); ++i)
        if (m_Entries[i]->m_iEntry == iEntry)
        {
            *piIndex = i;
            return S_OK;
        }
    TextureEntry* pEntry = new TextureEntry{iEntry, nullptr, format, {}};
    if (FAILED(m_Entries.Add(pEntry)))
    {
        // The list did not take the pointer, so it is freed here; the caller sees this only as
        // index -1 beside S_OK.
        delete pEntry;
        return S_OK;
    }
    *piIndex = m_Entries.GetSize() - 1;
    // Without a device the entry stays bare: nothing creates it later.
    return m_pDevice ? CreateTexture(pszPack, *piIndex) : S_OK;
}

HRESULT CTextureManager::CreateTexture(const wchar_t* pszPack, int i)
{
    if (i < 0 || i >= m_Entries.GetSize())
        return E_INVALIDARG;
    TextureEntry* pEntry = m_Entries[i];
    if (pEntry->m_iEntry == -1)
        return S_OK;
    if (pEntry->m_pTexture)
    {
        pEntry->m_pTexture->Release();
        pEntry->m_pTexture = nullptr;
    }
    HRESULT hr = CreateTextureFromPackEntry(m_pDevice, pszPack, pEntry->m_iEntry, pEntry->m_Format, D3DX_FILTER_NONE,
                                            &pEntry->m_Info, &pEntry->m_pTexture);
    if (SUCCEEDED(hr))
        return S_OK;
    wchar_t szMessage[512];
    StringCchPrintfW(szMessage, 512,
                     L"[CTextureManager::CreateTexture] D3DXCreateTextureFromFileEx\n -Could not load texture id %d!\n",
                     pEntry->m_iEntry);
    LogErrorW(L"%s", szMessage);
    return hr;
}

IDirect3DTexture9* CTextureManager::GetTexture(int i) const
{
    const TextureEntry* pEntry = GetEntry(i);
    return pEntry ? pEntry->m_pTexture : nullptr;
}

const TextureEntry* CTextureManager::GetEntry(int i) const
{
    return i >= 0 && i < m_Entries.GetSize() ? m_Entries[i] : nullptr;
}

HRESULT CTextureManager::ReleaseAll()
{
    for (int i = 0; i < m_Entries.GetSize(); ++i)
    {
        if (m_Entries[i]->m_pTexture)
            m_Entries[i]->m_pTexture->Release();
        delete m_Entries[i];
    }
    // The pointers are dangling now; emptying the list lets the destructor call this again after
    // OnDestroyDevice.
    m_Entries.RemoveAll();
    return S_OK;
}

HRESULT CTextureManager::OnCreateDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    return S_OK;
}

// The textures are managed and live through a loss.
HRESULT CTextureManager::OnLostDevice() { return S_OK; }

HRESULT CTextureManager::OnDestroyDevice()
{
    // From here AddTexture only registers entries, until OnCreateDevice stores a device again.
    m_pDevice = nullptr;
    return ReleaseAll();
}
