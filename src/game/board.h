// The puzzle board. Until the board lands it only follows the device.
#pragma once

#include "media/sprite_set.h"
#include "platform/graphics.h"

enum FlyerType
{
    FlyerText = 10
};

class CBoard
{
public:
    // Empty until the board lands: the level's load and release, and the flyer list.
    int LoadLevel(int, int, int) { return 0; }
    int FreeLevel() { return 0; }
    void FreeFlyers() {}
    int AddTextFlyer(int, float, float, int, int, float, float, D3DCOLOR) { return 0; }
    // The board's sprite set (the loading step loads entry 67); the sprite set's result.
    int LoadSprites(int iEntry) { return m_Sprites.Load(iEntry); }
    // Empty until the board lands: the per-frame update and the drawing.
    void FrameMove(float, float) {}
    void Render(float) {}
    CSpriteSet m_Sprites;
    // The score of the level in play.
    float m_fScore = 0.0f;
    // The create hook serves the reset event too; the context is the framework's and unused.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC* pBackBufferSurfaceDesc, void* pContext);
    HRESULT OnLostDevice(void* pContext);
    HRESULT OnDestroyDevice(void* pContext);
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

private:
    IDirect3DDevice9* m_pDevice = nullptr;
};

extern CBoard g_Board;
