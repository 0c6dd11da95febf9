#include "game/effects_manager.h"

CEffectsManager g_EffectsManager;

HRESULT CEffectsManager::OnCreateDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    return S_OK;
}

HRESULT CEffectsManager::OnLostDevice() { return S_OK; }

HRESULT CEffectsManager::OnDestroyDevice() { return S_OK; }
