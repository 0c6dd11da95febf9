/*
 * Stores the device on create and hands each device event to the sprite set, whose result it
 * returns.
 */
#include "game/effects_manager.h"

CEffectsManager g_EffectsManager;

HRESULT CEffectsManager::OnCreateDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    return m_Sprites.OnCreateDevice(pDevice);
}

HRESULT CEffectsManager::OnLostDevice() { return m_Sprites.OnLostDevice(); }

HRESULT CEffectsManager::OnDestroyDevice() { return m_Sprites.OnDestroyDevice(); }
