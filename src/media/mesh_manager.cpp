#include "media/mesh_manager.h"

CMeshManager g_MeshManager;

HRESULT CMeshManager::OnCreateDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    return S_OK;
}

HRESULT CMeshManager::OnResetDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    return S_OK;
}

HRESULT CMeshManager::OnLostDevice() { return S_OK; }

HRESULT CMeshManager::OnDestroyDevice() { return S_OK; }
