#include "shell/frame.h"

#include "media/error_log.h"
#include "platform/sprite.h"
#include "shell/device_callbacks.h"
#include "shell/input.h"
#include "shell/transitions.h"

TickFlags g_TickFlags;
int g_iLoadingStep = 0;
float g_fLoadingProgress = 0;
int g_iPendingTip = -1;
float g_fPendingTipDelay = 0;
BYTE g_bPendingTipForce = 0;
BYTE g_bPendingTipBlocksInput = 0;

namespace
{
const float g_fTickPeriods[TickCount] = {0.1f, 0.025f, 1.0f, 0.5f, 0.05f, 0.25f};
}

float GetTickPeriod(TickPeriod period) { return g_fTickPeriods[period]; }

void TickFlags::Advance(float dt)
{
    for (int i = 0; i < TickCount; ++i)
    {
        m_fAccumulated[i] += dt;
        while (m_fAccumulated[i] > g_fTickPeriods[i])
        {
            m_bRaised[i] = 1;
            m_fAccumulated[i] -= g_fTickPeriods[i];
        }
    }
}

void TickFlags::ClearRaised()
{
    for (BYTE& b : m_bRaised)
        b = 0;
}

void TickFlags::Reset()
{
    ClearRaised();
    for (float& f : m_fAccumulated)
        f = 0;
}

float ClampFrameTime(float fElapsedTime) { return fElapsedTime > 0.04f || fElapsedTime < 0.0f ? 0.04f : fElapsedTime; }

void CALLBACK OnFrameMove(IDirect3DDevice9* pd3dDevice, double, float fElapsedTime)
{
    if (!pd3dDevice)
        return;
    const float dt = ClampFrameTime(fElapsedTime);
    // While the game is paused nothing moves: no flag, no edge, no update.
    if (DXUTIsTimePaused())
        return;
    g_TickFlags.Advance(dt);
    UpdateTransition(dt);
    UpdateMouseButtons();
    g_bKeyPressed = 0;
    g_TickFlags.ClearRaised();
}

namespace
{

// The dark layer over the frozen picture while the game is paused.
void DrawPauseOverlay(IDirect3DDevice9* pd3dDevice)
{
    if (g_pSprite)
        g_pSprite->Flush();
    for (SScreenVertex& vertex : g_ScreenQuad)
        vertex.colour = 0x99000000;
    pd3dDevice->SetFVF(FVF_SCREENVERTEX);
    pd3dDevice->SetTexture(0, nullptr);
    pd3dDevice->SetTransform(D3DTS_WORLD, &g_mIdentity);
    pd3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, g_ScreenQuad, sizeof(SScreenVertex));
}

} // namespace

void CALLBACK OnFrameRender(IDirect3DDevice9* pd3dDevice, double fTime, float fElapsedTime)
{
    if (!pd3dDevice)
    {
        LogError("OnFrameRender->pd3dDevice==NULL. QUIT FN! \n");
        return;
    }
    pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
    if (FAILED(pd3dDevice->BeginScene()))
        return;

    // The 2D state of the frame.
    pd3dDevice->SetTransform(D3DTS_WORLD, &g_mIdentity);
    pd3dDevice->SetTransform(D3DTS_VIEW, &g_mIdentity);
    pd3dDevice->SetTransform(D3DTS_PROJECTION, &g_mProjection);
    pd3dDevice->SetMaterial(&g_Material);
    pd3dDevice->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    if (g_pSprite)
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    pd3dDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    pd3dDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);

    pd3dDevice->SetTransform(D3DTS_WORLD, &g_mIdentity);
    RenderTransition(fElapsedTime, static_cast<float>(fTime), pd3dDevice);
    if (g_pSprite)
        g_pSprite->SetTransform(&g_mIdentity);
    pd3dDevice->SetTransform(D3DTS_WORLD, &g_mIdentity);

    if (g_bPauseAllowed && DXUTIsTimePaused())
        DrawPauseOverlay(pd3dDevice);

    if (g_pSprite)
        g_pSprite->End();
    pd3dDevice->EndScene();
}
