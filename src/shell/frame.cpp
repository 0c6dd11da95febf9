#include "shell/frame.h"

#include "media/error_log.h"

void CALLBACK OnFrameMove(IDirect3DDevice9* pd3dDevice, double, float fElapsedTime)
{
    if (!pd3dDevice)
        return;
    float dt = fElapsedTime;
    if (dt > 0.04f || dt < 0.0f)
        dt = 0.04f;
    (void)dt;
    if (DXUTIsTimePaused())
        return;
}

void CALLBACK OnFrameRender(IDirect3DDevice9* pd3dDevice, double, float)
{
    if (!pd3dDevice)
    {
        LogError("OnFrameRender->pd3dDevice==NULL. QUIT FN! \n");
        return;
    }
    pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
    if (FAILED(pd3dDevice->BeginScene()))
        return;
    pd3dDevice->EndScene();
}
