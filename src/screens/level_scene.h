// The screen before each level and the main menu's moving backdrop. Until it lands it only follows the device.
#pragma once

#include "media/sprite_set.h"
#include "platform/graphics.h"
#include "platform/growable_array.h"
#include "platform/math.h"

class CGridMesh;

class CLevelScene
{
public:
    CLevelScene() = default;
    ~CLevelScene() { FreeCloths(); }
    CLevelScene(const CLevelScene&) = delete;
    CLevelScene& operator=(const CLevelScene&) = delete;

    // Empty until the level scene lands: its preparation and clearing, and the chapter of the level.
    int Prepare(int, int) { return 0; }
    void Clear() { FreeCloths(); }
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

    // The flags and cloths that wave on the chapter pictures of sheets 45 and 46, made over the
    // picture's own set once it has loaded; other sheets have none. Any meshes of an earlier picture
    // go first.
    void PrepareCloths(int iSheet, const CSpriteSet& picture);
    // Draws them after the picture, moved and scaled with it by the picture's transform; the batch
    // is flushed first so that they lie over it.
    void RenderCloths(float time, const D3DXMATRIX& picture);
    // Frees and deletes them, before the picture's set goes.
    void FreeCloths();

    // The waving meshes of the chapter picture, owned.
    CGrowableArray<CGridMesh*> m_GridMeshes;

private:
    IDirect3DDevice9* m_pDevice = nullptr;
};

extern CLevelScene g_LevelScene;
