#include "media/texture_manager.h"

CTextureManager g_TextureManager;

HRESULT CTextureManager::OnCreateDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    return S_OK;
}

// The textures are managed and live through a loss.
HRESULT CTextureManager::OnLostDevice() { return S_OK; }

HRESULT CTextureManager::OnDestroyDevice()
{
    m_pDevice = nullptr;
    return S_OK;
}
