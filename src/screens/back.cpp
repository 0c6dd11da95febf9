#include "screens/back.h"

CBack g_Back;

HRESULT CBack::OnCreateDevice(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC*)
{
    m_pDevice = pDevice;
    return S_OK;
}

HRESULT CBack::OnLostDevice() { return S_OK; }

HRESULT CBack::OnDestroyDevice() { return S_OK; }
