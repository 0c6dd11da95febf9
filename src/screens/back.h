// The screen manager that draws the picture behind everything. Until it lands it only follows the
// device.
#pragma once

#include "platform/graphics.h"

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
