// The text meshes of the screen transitions with their vertex and index buffers. Until the meshes
// land it only follows the device.
#pragma once

#include "platform/graphics.h"

class CMeshManager
{
public:
    // Each hook returns 0. The reset hook is separate: it rebuilds the buffers a loss released.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice);
    HRESULT OnResetDevice(IDirect3DDevice9* pDevice);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

private:
    IDirect3DDevice9* m_pDevice = nullptr;
};

extern CMeshManager g_MeshManager;
