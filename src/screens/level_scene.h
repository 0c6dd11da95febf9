// The screen before each level and the main menu's moving backdrop. Until it lands it only follows the device.
#pragma once

#include "platform/graphics.h"

class CLevelScene
{
public:
    // Empty until the level scene lands: its preparation and clearing, and the chapter of the level.
    int Prepare(int, int) { return 0; }
    void Clear() {}
    int GetLevelPosition(int* pChapter, int* pKind) { return *pChapter = 1, *pKind = -1, 0; }
    // Empty until the level scene lands: the update and the drawing, for the level screen (0) or the
    // main menu's backdrop (1).
    void Update(float, float, int) {}
    void Render(float, float, int) {}
    // The create hook serves the reset event too.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

private:
    IDirect3DDevice9* m_pDevice = nullptr;
};

extern CLevelScene g_LevelScene;
