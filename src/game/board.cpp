#include "game/board.h"

CBoard g_Board;

HRESULT CBoard::OnCreateDevice(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC*, void*)
{
    m_pDevice = pDevice;
    return S_OK;
}

HRESULT CBoard::OnLostDevice(void*)
{
    m_pDevice = nullptr;
    return S_OK;
}

HRESULT CBoard::OnDestroyDevice(void*)
{
    m_pDevice = nullptr;
    return S_OK;
}
