// Sprite particles, text particles and light trails. Until they land it only follows the device.
#pragma once

#include "media/sprite_set.h"
#include "platform/graphics.h"

class CEffectsManager
{
public:
    void Clear() {} // deletes every particle; empty until the particles land
    void Update(float) {}
    // The effects sprite set (the loading step loads entry 56); the sprite set's result.
    int LoadSprites(int iEntry) { return m_Sprites.Load(iEntry); }
    CSpriteSet m_Sprites;
    // The create hook serves the reset event too.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

private:
    IDirect3DDevice9* m_pDevice = nullptr;
};

extern CEffectsManager g_EffectsManager;
