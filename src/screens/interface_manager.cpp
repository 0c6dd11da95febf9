/*
 * Passes device events on to the window and in-game sprite sets; a failed create of the first
 * skips the second, while loss and destruction reach both.
 */
#include "screens/interface_manager.h"

CInterfaceManager g_InterfaceManager;

HRESULT CInterfaceManager::OnCreateDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    HRESULT hr = m_Sprites.OnCreateDevice(pDevice);
    return FAILED(hr) ? hr : m_IngameSprites.OnCreateDevice(pDevice);
}

HRESULT CInterfaceManager::OnLostDevice()
{
    m_Sprites.OnLostDevice();
    return m_IngameSprites.OnLostDevice();
}

HRESULT CInterfaceManager::OnDestroyDevice()
{
    m_Sprites.OnDestroyDevice();
    return m_IngameSprites.OnDestroyDevice();
}
