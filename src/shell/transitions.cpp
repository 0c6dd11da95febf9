#include "shell/transitions.h"

#include "media/error_log.h"
#include "media/mesh_manager.h"
#include "media/sound_manager.h"
#include "media/sprite.h"
#include "media/texture_manager.h"
#include "platform/framework.h"
#include "screens/interface_manager.h"
#include "shell/device_callbacks.h"
#include "shell/game_modes.h"
#include "shell/player_files.h"

#include <algorithm>

namespace
{

constexpr float kPi = 3.14159265358979f;

// Tells whether a snapshot can be used, not whether one exists: g_pSnapshotTexture can still be
// null here, so the drawing code tests it separately.
bool HasSnapshot() { return g_bHighDetail == 1 && (g_wCaps & CAPS_SNAPSHOT) != 0; }

// The phase, the type and the recorded mode keep their last values, which BeginTransition sets
// anew.
void EndTransition()
{
    g_fTransitionProgress = 0.0f;
    g_bTransitionActive = 0;
}

// The phase's progress rises at the rate; true when it has reached 1, with the progress back at 0.
bool Advance(float fRate, float dt)
{
    // What goes past 1 is dropped, not carried into the next phase. At a rate of 8 and a dt of
    // 0.05 the progress runs 0.4, 0.8, 1.2, so the phase ends on the third update.
    g_fTransitionProgress += fRate * dt;
    if (g_fTransitionProgress < 1.0f)
        return false;
    g_fTransitionProgress = 0.0f;
    return true;
}

void SwitchMode() { SetGameMode(g_iTransitionMode, g_iTransitionA, g_iTransitionB); }

// In units of dt the phases last 1/8, 1, 1/2 and 1/2: the snapshot fades in, the scene flies in,
// it spins away under a growing black, and the black clears from the new mode.
void UpdateTurn(float dt)
{
    switch (g_iTransitionPhase)
    {
    case 0:
        if (Advance(8.0f, dt))
        {
            g_iTransitionPhase = 1;
            // The windows close and slide out as usual, so the interface runs for this one update.
            g_bTransitionActive = 0;
            g_InterfaceManager.CloseAll(false);
            g_InterfaceManager.Update(dt, 0.0f);
            // UpdateTransition returns at once while the flag is 0, so without this line the turn
            // would stop here and never reach its switch point.
            g_bTransitionActive = 1;
        }
        break;
    case 1:
        if (Advance(1.0f, dt))
            g_iTransitionPhase = 2;
        break;
    case 2:
        if (Advance(2.0f, dt))
        {
            // Advance has just put the progress back to 0, but phase 3 counts down from 1. The
            // music volume below also reads it in this same update, where 0 would bring the full
            // volume back for a moment.
            g_fTransitionProgress = 1.0f;
            g_iTransitionPhase = 3;
            // The new phase is stored before the switch, so a transition begun from within
            // SetGameMode would keep its own phase 0.
            SwitchMode();
        }
        // The menu music fades out with the spin towards the puzzle or the interlude; entering them
        // stops it and sets the volumes again.
        if ((g_iTransitionMode == GameModePuzzle || g_iTransitionMode == GameModeHiddenObjects) && g_pSoundManager &&
            g_pSoundManager->IsPlaying(SOUND_MENU_MUSIC))
            g_pSoundManager->SetVolume(SOUND_MENU_MUSIC, (1.0f - g_fTransitionProgress) * g_fMusicVolume);
        break;
    case 3:
        g_fTransitionProgress -= 2.0f * dt;
        if (g_fTransitionProgress <= 0.0f)
            EndTransition();
        break;
    // A phase outside 0 to 3 ends the turn instead of leaving it active for ever.
    default:
        EndTransition();
        break;
    }
}

// The zoom and the fade: the mode switches at the end of phase 0, the transition ends with phase 1.
void UpdateTwoPhases(float fRate0, float fRate1, float dt)
{
    // A phase other than 0 or 1 ends the transition at once, without a call to Advance. As in the
    // turn, the phase moves on before the mode switches.
    if (g_iTransitionPhase == 0)
    {
        if (Advance(fRate0, dt))
        {
            g_iTransitionPhase = 1;
            SwitchMode();
        }
    }
    else if (g_iTransitionPhase != 1 || Advance(fRate1, dt))
        EndTransition();
}

void DrawBlack(IDirect3DDevice9* pDevice, float fAlpha) { DrawScreenQuad(pDevice, AlphaColour(fAlpha, 0), nullptr); }

void DrawZoomedSnapshot(float fScale, float fAlpha)
{
    if (!g_pSnapshotTexture)
        return;
    const RECT source = {0, 0, 400, 300};
    const D3DXVECTOR3 centre(200.0f, 150.0f, 0.0f);
    const D3DXVECTOR2 translation(400.0f, 300.0f);
    D3DXMATRIX transform;
    D3DXMatrixAffineTransformation2D(&transform, fScale, nullptr, 0.0f, &translation);
    g_pSprite->SetTransform(&transform);
    g_pSprite->Draw(g_pSnapshotTexture, &source, &centre, nullptr, AlphaColour(fAlpha));
    g_pSprite->SetTransform(&g_mIdentity);
}

// A mesh whose entry is gone (the device was destroyed) or has no buffers is left out of the scene.
void DrawMesh(IDirect3DDevice9* pDevice, int iMesh)
{
    const MeshEntry* pEntry = g_MeshManager.GetEntry(iMesh);
    if (!pEntry || !pEntry->m_bCreated || !pEntry->m_pVB || !pEntry->m_pIB)
        return;
    pDevice->SetFVF(FVF_MESHVERTEX);
    pDevice->SetStreamSource(0, pEntry->m_pVB, 0, sizeof(SMeshVertex));
    pDevice->SetIndices(pEntry->m_pIB);
    pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, pEntry->m_nVertexCount, 0, pEntry->m_nFaceCount);
}

void DrawTexturedMesh(IDirect3DDevice9* pDevice, const D3DXVECTOR3& rotation, int iMesh)
{
    D3DXMATRIX scale, turn, move;
    D3DXMatrixScaling(&scale, g_fTransitionScale, g_fTransitionScale, g_fTransitionScale);
    D3DXMatrixRotationYawPitchRoll(&turn, rotation.x, rotation.y, rotation.z);
    D3DXMatrixTranslation(&move, g_vTransitionPos.x, g_vTransitionPos.y, g_vTransitionPos.z);
    // The leftmost matrix applies first: the mesh is scaled, turned about its own origin and then
    // moved. Moving before turning would swing it round the scene's origin.
    const D3DXMATRIX world = scale * turn * move;
    // Set before the texture test, so that the base's transform is in place for the snapshot even
    // when the base itself cannot be drawn.
    pDevice->SetTransform(D3DTS_WORLD, &world);
    IDirect3DTexture9* pTexture = g_TextureManager.GetTexture(g_iMeshTexture);
    if (!pTexture)
        return;
    pDevice->SetTexture(0, pTexture);
    DrawMesh(pDevice, iMesh);
}

void RenderFlyIn(IDirect3DDevice9* pDevice, float p)
{
    // The scene comes in from the left while it shrinks: at p 0.5 it is at x -825 with scale 7, at
    // p 1 at x 0 with scale 2, where the spin-out takes over.
    g_vTransitionPos = D3DXVECTOR3((1.0f - p) * -1650.0f, 100.0f, 0.0f);
    // The turn mesh stays at half a turn until p is 0.75 and then swings to 0 in the last quarter;
    // at 0.875 it stands at a quarter turn.
    g_vTurnRotation = D3DXVECTOR3(std::min(4.0f * (1.0f - p), 1.0f) * kPi, 0.0f, 0.0f);
    g_vBaseRotation = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    g_fTransitionScale = 12.0f - 10.0f * p;
    Begin3DPass(pDevice);
    DrawTransitionBaseMesh(pDevice);
    // The snapshot lies on the base, under the base's world transform, unlit and over it whatever
    // the depth.
    pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    if (g_pSnapshotTexture)
    {
        pDevice->SetTexture(0, g_pSnapshotTexture);
        DrawMesh(pDevice, g_iSnapshotMesh);
    }
    pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    pDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
    // Comes after the snapshot, because it replaces the world transform that the snapshot shares
    // with the base.
    DrawTransitionTurnMesh(pDevice);
    End3DPass(pDevice);
}

void RenderSpinOut(IDirect3DDevice9* pDevice, float p)
{
    // Both meshes share one rotation here, so they move as one body: a full yaw backwards and a
    // quarter turn of roll by p 1, while the scale falls from 2 to 1.
    const float a = 2.0f * kPi * p;
    g_vTurnRotation = g_vBaseRotation = D3DXVECTOR3(-a, 0.0f, a / 4.0f);
    g_fTransitionScale = 2.0f - p;
    // Where the fly-in ends; its last frame comes a little short of it.
    g_vTransitionPos = D3DXVECTOR3(0.0f, 100.0f, 0.0f);
    Begin3DPass(pDevice);
    DrawTransitionBaseMesh(pDevice);
    DrawTransitionTurnMesh(pDevice);
    End3DPass(pDevice);
}

} // namespace

BYTE g_bTransitionActive = 0;
int g_TransitionType = TransitionFade;
int g_iTransitionPhase = 0;
float g_fTransitionProgress = 0.0f;
int g_iTransitionMode = 0, g_iTransitionA = 0, g_iTransitionB = 0;
int g_iTurnMesh = -1, g_iBaseMesh = -1, g_iSnapshotMesh = -1;
int g_iMeshTexture = -1;
// RenderFlyIn and RenderSpinOut compute the scale, the position and both rotations anew from the
// progress on each call.
float g_fTransitionScale = 1.0f;
D3DXVECTOR3 g_vTransitionPos(0.0f, 0.0f, 0.0f);
D3DXVECTOR3 g_vTurnRotation(0.0f, 0.0f, 0.0f);
D3DXVECTOR3 g_vBaseRotation(0.0f, 0.0f, 0.0f);

// Replacing a transition that has not reached its switch point drops the mode change it had
// recorded.
void BeginTransition(int mode, int a, int b, int type)
{
    g_fTransitionProgress = 0.0f;
    g_iTransitionPhase = 0;
    g_bTransitionActive = 1;
    g_iTransitionMode = mode;
    g_iTransitionA = a;
    g_iTransitionB = b;
    // A type the phases do not know could never end; it is a fade.
    g_TransitionType = type == TransitionTurn || type == TransitionZoom ? type : TransitionFade;
    g_InterfaceManager.HideInfoBox();
    // Anything but a snapshot taken falls back to the fade: the zoom and the turn would show a stale one.
    if (!HasSnapshot() || (g_TransitionType != TransitionFade && saveBackBuffer() != S_OK))
        g_TransitionType = TransitionFade;
}

void UpdateTransition(float dt)
{
    if (!g_bTransitionActive)
        return;
    if (g_TransitionType == TransitionTurn)
        UpdateTurn(dt);
    else if (g_TransitionType == TransitionZoom)
        UpdateTwoPhases(10.0f, 2.0f, dt);
    else
        UpdateTwoPhases(3.0f, 3.0f, dt);
}

void RenderTransition(float, float, IDirect3DDevice9* pDevice)
{
    if (!g_bTransitionActive || !pDevice || !g_pSprite)
        return;
    const float p = g_fTransitionProgress;
    if (g_TransitionType == TransitionFade)
        DrawBlack(pDevice, g_iTransitionPhase == 0 ? p : 1.0f - p);
    else if (g_TransitionType == TransitionZoom)
    {
        if (g_iTransitionPhase == 0)
            DrawZoomedSnapshot(2.0f, p);
        else
            DrawZoomedSnapshot(2.0f + 3.0f * p, 1.0f - p);
    }
    else if (g_iTransitionPhase == 0)
    {
        // A reset that could not make the snapshot texture again leaves nothing to fade in.
        if (g_pSnapshotTexture)
            DrawScreenQuad(pDevice, AlphaColour(p), g_pSnapshotTexture);
    }
    else if (g_iTransitionPhase == 1)
        RenderFlyIn(pDevice, p);
    else if (g_iTransitionPhase == 2)
    {
        RenderSpinOut(pDevice, p);
        DrawBlack(pDevice, p);
    }
    else
        DrawBlack(pDevice, p);
}

// Compare the result with S_OK and not with SUCCEEDED: the 1 returned without a device counts as a
// success code. S_OK also comes back when no copy was wanted, so BeginTransition asks HasSnapshot
// first.
HRESULT saveBackBuffer()
{
    if (!HasSnapshot())
        return S_OK;
    IDirect3DDevice9* pDevice = DXUTGetD3DDevice();
    if (!pDevice)
    {
        LogError("Failed getting d3dDevice in saveBackBuffer()\n");
        return 1;
    }
    if (!g_pSnapshotTexture)
        return E_FAIL;
    IDirect3DSurface9* pBackBuffer = nullptr;
    IDirect3DSurface9* pSnapshot = nullptr;
    HRESULT hr = pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer);
    if (SUCCEEDED(hr))
        hr = g_pSnapshotTexture->GetSurfaceLevel(0, &pSnapshot);
    if (SUCCEEDED(hr))
    {
        // The screen at half size.
        const RECT half = {0, 0, 400, 300};
        // The null source rectangle takes the whole back buffer, and the colour key of 0 turns
        // keying off.
        hr =
            D3DXLoadSurfaceFromSurface(pSnapshot, nullptr, &half, pBackBuffer, nullptr, nullptr, D3DX_FILTER_LINEAR, 0);
    }
    // Both getters add a reference, and a back buffer still referenced would make a later device
    // reset fail. The pointers start as null, so this holds on each failure path too.
    if (pSnapshot)
        pSnapshot->Release();
    if (pBackBuffer)
        pBackBuffer->Release();
    return hr;
}

void Begin3DPass(IDirect3DDevice9* pDevice)
{
    // Sprites still waiting must be drawn with the 2D transforms, before these are replaced.
    g_pSprite->Flush();
    pDevice->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    D3DXMATRIX projection, view;
    // Not quite a quarter of pi, as the scene was laid out with.
    D3DXMatrixPerspectiveFovLH(&projection, 0.785375f, 4.0f / 3.0f, 1.0f, 10000.0f);
    const D3DXVECTOR3 eye(0.0f, 0.0f, -2500.0f), at(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    pDevice->SetTransform(D3DTS_PROJECTION, &projection);
    pDevice->SetTransform(D3DTS_VIEW, &view);
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    pDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
    pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    pDevice->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    pDevice->LightEnable(0, TRUE);
}

// Sets the fixed values of the 2D frame rather than ones saved by Begin3DPass, so a state that a
// caller had changed beforehand does not come back.
void End3DPass(IDirect3DDevice9* pDevice)
{
    pDevice->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    pDevice->LightEnable(0, FALSE);
    pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetRenderState(D3DRS_NORMALIZENORMALS, FALSE);
    pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    pDevice->SetTransform(D3DTS_WORLD, &g_mIdentity);
    pDevice->SetTransform(D3DTS_VIEW, &g_mIdentity);
    pDevice->SetTransform(D3DTS_PROJECTION, &g_mProjection);
    pDevice->SetMaterial(&g_Material);
}

void DrawTransitionBaseMesh(IDirect3DDevice9* pDevice) { DrawTexturedMesh(pDevice, g_vBaseRotation, g_iBaseMesh); }

void DrawTransitionTurnMesh(IDirect3DDevice9* pDevice) { DrawTexturedMesh(pDevice, g_vTurnRotation, g_iTurnMesh); }
