// The device callbacks: the game's device requirements, and every device event forwarded to the
// device-bound objects in a fixed order. The reset callback makes the one sprite batch, the screen's
// projection and the snapshot texture of the transitions.
#pragma once

#include "media/sprite.h"
#include "platform/framework.h"
#include "platform/math.h"
#include "platform/sprite.h"
#include "platform/texture.h"

// Bit 1 of g_wCaps: the snapshot texture exists.
constexpr WORD CAPS_SNAPSHOT = 1 << 1;
extern WORD g_wCaps;

// A pre-transformed screen vertex (x, y in pixels of the 800 by 600 screen), 28 bytes.
struct SScreenVertex
{
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
constexpr DWORD FVF_SCREENVERTEX = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

extern D3DXMATRIX g_mIdentity;
extern D3DXMATRIX g_mProjection;
extern D3DMATERIAL9 g_Material;
// Light 0: set when the device is created, enabled only by the 3D pass of the transitions.
extern D3DLIGHT9 g_Light;
// 512 by 512; its top-left 400 by 300 pixels take the half-size snapshot of the screen.
extern IDirect3DTexture9* g_pSnapshotTexture;
// The whole screen in triangle-strip order, mapped onto the snapshot's part of its texture.
extern SScreenVertex g_ScreenQuad[4];
// The screen quad drawn in one colour, textured or not, after the sprite batch has drawn what it holds.
void DrawScreenQuad(IDirect3DDevice9* pDevice, D3DCOLOR colour, IDirect3DTexture9* pTexture);

bool CALLBACK IsDeviceAcceptable(D3DCAPS9* pCaps, D3DFORMAT AdapterFormat, D3DFORMAT BackBufferFormat, bool bWindowed);
bool CALLBACK ModifyDeviceSettings(DXUTDeviceSettings* pDeviceSettings, const D3DCAPS9* pCaps);
HRESULT CALLBACK OnCreateDevice(IDirect3DDevice9* pd3dDevice, const D3DSURFACE_DESC* pBackBufferSurfaceDesc);
HRESULT CALLBACK OnResetDevice(IDirect3DDevice9* pd3dDevice, const D3DSURFACE_DESC* pBackBufferSurfaceDesc);
void CALLBACK OnLostDevice();
void CALLBACK OnDestroyDevice();

// The 2D render state and sampler state of the created and reset callbacks.
void Set2DState(IDirect3DDevice9* pd3dDevice);
