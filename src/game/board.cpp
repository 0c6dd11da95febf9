/*
 * Keeps the device from create until loss or destruction and passes each device event to the
 * sprite set, returning its result.
 */
#include "game/board.h"

CBoard g_Board;

HRESULT CBoard::OnCreateDevice(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC*, void*)
{
    m_pDevice = pDevice;
    return m_Sprites.OnCreateDevice(pDevice);
}

HRESULT CBoard::OnLostDevice(void*)
{
    m_pDevice = nullptr;
    return m_Sprites.OnLostDevice();
}

HRESULT CBoard::OnDestroyDevice(void*)
{
    m_pDevice = nullptr;
    return m_Sprites.OnDestroyDevice();
}
