// Managed textures made from pack entries, found again by list index. Until the entries land it only
// follows the device.
#pragma once

#include "platform/graphics.h"

class CTextureManager
{
public:
    // Each hook returns 0; the create hook serves the reset event too.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

private:
    IDirect3DDevice9* m_pDevice = nullptr;
};

extern CTextureManager g_TextureManager;
