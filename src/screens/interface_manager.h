// The window system. Until it lands it only follows the device.
#pragma once

#include "platform/graphics.h"

// The options window's full-screen check box.
constexpr int ID_FULLSCREEN = 1;

class CInterfaceManager
{
public:
    // Empty until the windows land: the info box, closing, the update, the new-profile window without cancel.
    void HideInfoBox() {}
    void CloseAll(bool) {}
    void Update(float, float) {}
    void OpenNewProfileWindow() {}
    // Sets the check box with this id in the open windows, the newest first; nothing when none is open.
    void SetChecked(int /*iElementId*/, BYTE /*bChecked*/) {}
    // The create hook serves the reset event too.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

private:
    IDirect3DDevice9* m_pDevice = nullptr;
};

extern CInterfaceManager g_InterfaceManager;
