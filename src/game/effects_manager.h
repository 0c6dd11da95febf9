// Sprite particles, text particles and light trails. Until they land it only follows the device.
#pragma once

#include "platform/graphics.h"

class CEffectsManager
{
public:
    void Clear() {} // deletes every particle; empty until the particles land
    // The create hook serves the reset event too.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

private:
    IDirect3DDevice9* m_pDevice = nullptr;
};

extern CEffectsManager g_EffectsManager;
