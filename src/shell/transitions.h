// The screen transitions that hide a change of game mode: a fade through black, a zoom of a snapshot
// of the old screen, and a turn that carries the snapshot on a 3D scene of three meshes. The mode
// changes at the switch point, the end of phase 0 for a fade and a zoom and of phase 2 for a turn.
#pragma once

#include "platform/graphics.h"
#include "platform/math.h"
#include "platform/texture.h"

enum TransitionType
{
    TransitionTurn = 0,
    TransitionZoom = 1,
    TransitionFade = 2,
};

// While set, the interface and the screens ignore input.
extern BYTE g_bTransitionActive;
extern int g_TransitionType;
// 0 to 3. A caller that begins a turn may start it at phase 1 right after BeginTransition, but only
// while g_TransitionType is still TransitionTurn: a turn that fell back to a fade keeps phase 0, or
// its switch point would never come.
extern int g_iTransitionPhase;
extern float g_fTransitionProgress;
extern int g_iTransitionMode, g_iTransitionA, g_iTransitionB;

// g_MeshManager's indexes of the turn, base and snapshot meshes and g_TextureManager's index of their
// texture, set by the loading step; -1 until then.
extern int g_iTurnMesh, g_iBaseMesh, g_iSnapshotMesh;
extern int g_iMeshTexture;

// The meshes' world transform: a uniform scale, the yaw, pitch and roll of the turn mesh and of the
// base and snapshot meshes, and a translation.
extern float g_fTransitionScale;
extern D3DXVECTOR3 g_vTransitionPos;
extern D3DXVECTOR3 g_vTurnRotation;
extern D3DXVECTOR3 g_vBaseRotation;

// Schedules SetGameMode (mode, a, b) behind a transition, replacing one that runs. Without the
// high-detail setting, the snapshot texture or a snapshot, the transition is a fade.
void BeginTransition(int mode, int a, int b, int type);
// Runs the phases from frame move; calls SetGameMode at the switch point.
void UpdateTransition(float dt);
// Draws the transition from frame render, inside the sprite batch and after the interface.
void RenderTransition(float dt, float t, IDirect3DDevice9* pDevice);
// Copies the last frame at half size into the top-left 400 by 300 pixels of the snapshot texture:
// 0 when copied or not wanted, 1 without a device, else the failing call's result.
HRESULT saveBackBuffer();

// The device state of the turn's 3D scene, and back to the 2D state of the frame.
void Begin3DPass(IDirect3DDevice9* pDevice);
void End3DPass(IDirect3DDevice9* pDevice);
void DrawTransitionBaseMesh(IDirect3DDevice9* pDevice);
void DrawTransitionTurnMesh(IDirect3DDevice9* pDevice);
