// One frame of the game's drawing around a drawing step, as the frame render opens and closes it: the
// target cleared, the screen's 2D transforms, the sprite batch open, and the GL work finished.
#pragma once

#include "media/sprite.h"
#include "platform/framework.h"
#include "platform/gl.h"
#include "shell/device_callbacks.h"

template <typename F> void RunGameFrame(F draw)
{
    IDirect3DDevice9* pDevice = DXUTGetD3DDevice();
    D3DXMATRIX projection;
    D3DXMatrixOrthoOffCenterLH(&projection, 0.5f, 800.5f, 600.5f, 0.5f, 0.0f, 1.0f);
    pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    pDevice->BeginScene();
    pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetTransform(D3DTS_WORLD, &g_mIdentity);
    pDevice->SetTransform(D3DTS_VIEW, &g_mIdentity);
    pDevice->SetTransform(D3DTS_PROJECTION, &projection);
    g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    draw();
    g_pSprite->End();
    pDevice->EndScene();
    glFinish();
}
