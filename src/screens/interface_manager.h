// The window system. Until it lands it only follows the device.
#pragma once

#include "platform/graphics.h"

class CInterfaceManager
{
public:
    // Empty until the windows land: the info box, closing, the update, the new-profile window without cancel.
    void HideInfoBox() {}
    void CloseAll(bool) {}
    void Update(float, float) {}
    void OpenNewProfileWindow() {}
    // The create hook serves the reset event too.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

private:
    IDirect3DDevice9* m_pDevice = nullptr;
};

extern CInterfaceManager g_InterfaceManager;
