#include "shell/device_callbacks.h"

#include "game/board.h"
#include "game/effects_manager.h"
#include "media/bitmap_font.h"
#include "media/error_log.h"
#include "media/mesh_manager.h"
#include "media/texture_manager.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "screens/level_scene.h"
#include "shell/logo.h"
#include "shell/player_files.h"

namespace
{
D3DXMATRIX IdentityMatrix()
{
    // D3DXMatrixIdentity returns the pointer it was given, so the dereference copies the local
    // matrix out before it goes out of scope.
    D3DXMATRIX m;
    return *D3DXMatrixIdentity(&m);
}

// The create hooks that serve both the created and the reset event; the first failure ends the round.
HRESULT CreateScreens(IDirect3DDevice9* pd3dDevice, const D3DSURFACE_DESC* pBackBufferSurfaceDesc)
{
    HRESULT hr;
    if (FAILED(hr = g_Back.OnCreateDevice(pd3dDevice, pBackBufferSurfaceDesc)))
        return hr;
    if (FAILED(hr = g_Board.OnCreateDevice(pd3dDevice, pBackBufferSurfaceDesc, nullptr)))
        return hr;
    return g_LevelScene.OnCreateDevice(pd3dDevice);
}

// The created callback sets up the fonts between CreateScreens and this; the reset callback does
// so before both.
HRESULT CreateOverlays(IDirect3DDevice9* pd3dDevice)
{
    HRESULT hr = g_EffectsManager.OnCreateDevice(pd3dDevice);
    if (FAILED(hr))
        return hr;
    return g_InterfaceManager.OnCreateDevice(pd3dDevice);
}

} // namespace

WORD g_wCaps = 0;
D3DXMATRIX g_mIdentity = IdentityMatrix();
// Stays the identity until the first reset callback sets the 800 by 600 projection.
D3DXMATRIX g_mProjection = IdentityMatrix();
D3DMATERIAL9 g_Material = {{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
D3DLIGHT9 g_Light = {};
IDirect3DTexture9* g_pSnapshotTexture = nullptr;
// The snapshot fills 400 by 300 of 512 by 512 texels, hence u = 400 / 512 = 0.78125 and v = 300 /
// 512 = 0.5859375. The vertex colours start at 0, which is transparent black.
SScreenVertex g_ScreenQuad[4] = {{0, 0, 0, 1, 0, 0, 0},
                                 {800, 0, 0, 1, 0, 0.78125f, 0},
                                 {0, 600, 0, 1, 0, 0, 0.5859375f},
                                 {800, 600, 0, 1, 0, 0.78125f, 0.5859375f}};

bool CALLBACK IsDeviceAcceptable(D3DCAPS9* pCaps, D3DFORMAT AdapterFormat, D3DFORMAT BackBufferFormat, bool)
{
    // Blending must work on textures of the back buffer's format.
    return SUCCEEDED(DXUTGetD3DObject()->CheckDeviceFormat(pCaps->AdapterOrdinal, pCaps->DeviceType, AdapterFormat,
                                                           D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING, D3DRTYPE_TEXTURE,
                                                           BackBufferFormat));
}

bool CALLBACK ModifyDeviceSettings(DXUTDeviceSettings* pDeviceSettings, const D3DCAPS9* pCaps)
{
    // The vertex-shader version word is compared unsigned, so every value of the 0.0 form passes.
    if ((pCaps->DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) && pCaps->VertexShaderVersion >= D3DVS_VERSION(0, 0) &&
        (pCaps->VertexProcessingCaps & D3DVTXPCAPS_TWEENING))
    {
        // Plain assignment replaces the behaviour flags the framework chose. The pure-device flag
        // is added only on this branch because Direct3D accepts it only with hardware vertex
        // processing; on a pure device most state getters fail, so code must not rely on reading
        // state back.
        pDeviceSettings->BehaviorFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING;
        if (pCaps->DevCaps & D3DDEVCAPS_PUREDEVICE)
            pDeviceSettings->BehaviorFlags |= D3DCREATE_PUREDEVICE;
    }
    else
        pDeviceSettings->BehaviorFlags = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    return true;
}

// A device reset returns these states to their defaults, so both callbacks set them again. With
// the depth test and depth writes off, the order of drawing alone decides what is on top; with
// culling off, mirrored quads still show.
void Set2DState(IDirect3DDevice9* pd3dDevice)
{
    pd3dDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    pd3dDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    pd3dDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    pd3dDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pd3dDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    pd3dDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    pd3dDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
    pd3dDevice->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);
}

HRESULT CALLBACK OnCreateDevice(IDirect3DDevice9* pd3dDevice, const D3DSURFACE_DESC* pBackBufferSurfaceDesc)
{
    // The numbered steps show how far the callback got: a log that stops at OCD3 points to the
    // texture manager's hook, the next call after it.
    LogError("--- GLOBAL ON CREATE DEVICE ---\n");
    g_Logo.OnCreateDevice(pd3dDevice);

    pd3dDevice->SetRenderState(D3DRS_AMBIENT, 0xFF141414);
    LogError("Step OCD1\n");
    // Value initialisation zeroes the fields not set below, such as the specular and ambient
    // colours.
    g_Light = D3DLIGHT9();
    g_Light.Type = D3DLIGHT_DIRECTIONAL;
    g_Light.Diffuse = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
    g_Light.Range = 100000.0f;
    D3DXVECTOR3 direction(0.1f, 0.2f, 1.0f);
    // Direct3D expects a direction of non-zero length; here (0.1, 0.2, 1), of length about 1.025,
    // becomes about (0.098, 0.195, 0.976).
    D3DXVec3Normalize(&direction, &direction);
    g_Light.Direction = D3DVECTOR{direction.x, direction.y, direction.z};
    pd3dDevice->SetLight(0, &g_Light);

    HRESULT hr;
    LogError("Step OCD2\n");
    if (FAILED(hr = g_MeshManager.OnCreateDevice(pd3dDevice)))
        return hr;
    LogError("Step OCD3\n");
    if (FAILED(hr = g_TextureManager.OnCreateDevice(pd3dDevice)))
        return hr;
    LogError("Step OCD4\n");
    if (FAILED(hr = CreateScreens(pd3dDevice, pBackBufferSurfaceDesc)))
        return hr;
    LogError("Step OCD5\n");
    for (CBitmapFont& font : g_Fonts)
        font.OnCreateDevice(pd3dDevice);
    LogError("Step OCD6\n");
    // The spacings are set before the fonts load, and loading leaves them.
    g_Fonts[0].m_iSpacing = -3;
    g_Fonts[1].m_iSpacing = -1;
    g_Fonts[2].m_iSpacing = -1;
    g_Fonts[3].m_iSpacing = -1;
    g_Fonts[3].m_iSpaceWidth = 6;
    if (FAILED(hr = CreateOverlays(pd3dDevice)))
        return hr;
    LogError("Step OCD7\n");
    // Runs after the hooks, so that drawing starts from the 2D states whatever the hooks have set.
    Set2DState(pd3dDevice);
    LogError("Returning from OnCreateDevice\n");
    return S_OK;
}

HRESULT CALLBACK OnResetDevice(IDirect3DDevice9* pd3dDevice, const D3DSURFACE_DESC* pBackBufferSurfaceDesc)
{
    LogError("--- GLOBAL ON RESET DEVICE ---\n");
    // A reset always follows a loss, which let these go; a stray one must not leak them.
    if (g_pSprite)
        g_pSprite->Release();
    g_pSprite = nullptr;
    HRESULT hr = D3DXCreateSprite(pd3dDevice, &g_pSprite);
    if (FAILED(hr))
        return hr;
    // The bottom (600.5) is given before the top (0.5), so y grows downwards as on the screen. The
    // half-unit shift is Direct3D 9's texel alignment: x = 0 lands half a pixel left of the
    // screen's edge, which puts texel centres on pixel centres when the back buffer is 800 by 600.
    D3DXMatrixOrthoOffCenterLH(&g_mProjection, 0.5f, 800.5f, 600.5f, 0.5f, 0.0f, 1.0f);

    g_MeshManager.OnResetDevice(pd3dDevice);
    g_TextureManager.OnCreateDevice(pd3dDevice);
    LogError("Step ORD1\n");
    for (CBitmapFont& font : g_Fonts)
        font.OnCreateDevice(pd3dDevice);
    LogError("Step ORD2\n");
    if (FAILED(hr = CreateScreens(pd3dDevice, pBackBufferSurfaceDesc)))
        return hr;
    LogError("Step ORD3\n");
    if (FAILED(hr = CreateOverlays(pd3dDevice)))
        return hr;
    LogError("Step ORD4\n");
    // Read back from the framework, as a reset may come from a switch between window and full
    // screen.
    g_bFullScreen = DXUTIsWindowed() ? 0 : 1;
    Set2DState(pd3dDevice);
    LogError("Step ORD5\n");

    // The old texture goes before its pointer is overwritten. The capability bit is then set or
    // cleared by the result of this creation, so a value from an earlier device never lingers.
    if (g_pSnapshotTexture)
        g_pSnapshotTexture->Release();
    g_pSnapshotTexture = nullptr;
    // Without the snapshot every transition is a fade.
    if (SUCCEEDED(D3DXCreateTexture(pd3dDevice, 512, 512, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &g_pSnapshotTexture)))
        g_wCaps |= CAPS_SNAPSHOT;
    else
        g_wCaps &= static_cast<WORD>(~CAPS_SNAPSHOT);
    LogError("Returning from OnResetDevice\n");
    return S_OK;
}

// Direct3D refuses to reset a device while resources in its default pool are alive, so the holders
// of such resources must let go here. The pointers are nulled after release, which lets the reset
// callback test them and makes a second loss harmless to them.
void CALLBACK OnLostDevice()
{
    g_MeshManager.OnLostDevice();
    g_TextureManager.OnLostDevice();
    if (g_pSprite)
        g_pSprite->Release();
    g_pSprite = nullptr;
    if (g_pSnapshotTexture)
        g_pSnapshotTexture->Release();
    g_pSnapshotTexture = nullptr;
    g_Back.OnLostDevice();
    g_Board.OnLostDevice(nullptr);
    g_LevelScene.OnLostDevice();
    for (CBitmapFont& font : g_Fonts)
        font.OnLostDevice();
    g_EffectsManager.OnLostDevice();
    g_InterfaceManager.OnLostDevice();
}

// The sprite batch and the snapshot are not released here: DXUT raises the loss event before this
// one, and that callback has already freed them.
void CALLBACK OnDestroyDevice()
{
    // The mesh manager's loss hook lets the mesh buffers go before the lists empty.
    g_MeshManager.OnLostDevice();
    g_TextureManager.OnDestroyDevice();
    g_MeshManager.OnDestroyDevice();
    g_Back.OnDestroyDevice();
    g_Board.OnDestroyDevice(nullptr);
    g_LevelScene.OnDestroyDevice();
    for (CBitmapFont& font : g_Fonts)
        font.OnDestroyDevice();
    g_EffectsManager.OnDestroyDevice();
    g_InterfaceManager.OnDestroyDevice();
}

void DrawScreenQuad(IDirect3DDevice9* pDevice, D3DCOLOR colour, IDirect3DTexture9* pTexture)
{
    if (g_pSprite)
        g_pSprite->Flush();
    for (SScreenVertex& v : g_ScreenQuad)
        v.colour = colour;
    pDevice->SetFVF(FVF_SCREENVERTEX);
    pDevice->SetTexture(0, pTexture);
    pDevice->SetTransform(D3DTS_WORLD, &g_mIdentity);
    pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, g_ScreenQuad, sizeof(SScreenVertex));
}
