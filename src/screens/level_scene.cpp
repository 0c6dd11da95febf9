/*
 * Remembers the device of the latest create event; the loss and destroy hooks just report success.
 */
#include "screens/level_scene.h"

CLevelScene g_LevelScene;

HRESULT CLevelScene::OnCreateDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    return S_OK;
}

HRESULT CLevelScene::OnLostDevice() { return S_OK; }

HRESULT CLevelScene::OnDestroyDevice() { return S_OK; }
