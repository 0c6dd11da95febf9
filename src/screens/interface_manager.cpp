#include "screens/interface_manager.h"

CInterfaceManager g_InterfaceManager;

HRESULT CInterfaceManager::OnCreateDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    return S_OK;
}

HRESULT CInterfaceManager::OnLostDevice() { return S_OK; }

HRESULT CInterfaceManager::OnDestroyDevice() { return S_OK; }
