// The screen manager that draws the picture behind everything. Until it lands it only follows the
// device.
#pragma once

#include "platform/graphics.h"
#include "platform/texture.h"

enum CBackState
{
    NONE = 0,
    PUBLISHERS = 1,
    LOADING = 2,
    SEPPIA = 3,
    MENU = 4,
    CHAPTER = 5,
    COMICS = 6,
    ENDING = 7,
    HIDDENOBJECTS = 10
};

class CBack
{
public:
    // Empty until the screens land: the state switch, and leaving the comics (mask, scene sheet, tracks).
    int ChangeState(int, int, int) { return 0; }
    void ReleaseComics() {}
    // Empty until the screens land: the update and the drawing of the current state.
    void Update(float, float) {}
    void Render(float) {}
    // The state's full-screen picture (the loading picture holds the loading bar too); null when none.
    IDirect3DTexture9* m_pTexture = nullptr;
    // The phase of the loading screen and of the sepia intro, and the seconds left in a sepia phase.
    int m_iPhase = 0;
    float m_fPhaseTimer = 0.0f;
    // Set by the interlude's drawing while the mouse is over an object the player may pick.
    BYTE m_bPickCursor = 0;
    float m_fZoomTarget = 1.0f, m_fZoom = 1.0f, m_fZoomCentreX = 0.0f, m_fZoomCentreY = 0.0f, m_fOffsetX = 0.0f,
          m_fOffsetY = 0.0f;
    float m_fHotSpot[4] = {}, m_fHover[4] = {};
    // The create hook serves the reset event too.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC* pBackBufferSurfaceDesc);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

private:
    IDirect3DDevice9* m_pDevice = nullptr;
};

extern CBack g_Back;
