// The screen manager that draws the picture behind everything. Until it lands it only follows the
// device.
#pragma once

#include "platform/graphics.h"

class CBack
{
public:
    // The create hook serves the reset event too.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC* pBackBufferSurfaceDesc);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

private:
    IDirect3DDevice9* m_pDevice = nullptr;
};

extern CBack g_Back;
