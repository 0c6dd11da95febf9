// The puzzle board. Until the board lands it only follows the device.
#pragma once

#include "platform/graphics.h"

class CBoard
{
public:
    // The create hook serves the reset event too; the context is the framework's and unused.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC* pBackBufferSurfaceDesc, void* pContext);
    HRESULT OnLostDevice(void* pContext);
    HRESULT OnDestroyDevice(void* pContext);
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

private:
    IDirect3DDevice9* m_pDevice = nullptr;
};

extern CBoard g_Board;
