#include "shell/device_callbacks.h"

#include "media/error_log.h"
#include "shell/player_files.h"

WORD g_wCaps = 0;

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
        pDeviceSettings->BehaviorFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING;
        if (pCaps->DevCaps & D3DDEVCAPS_PUREDEVICE)
            pDeviceSettings->BehaviorFlags |= D3DCREATE_PUREDEVICE;
    }
    else
        pDeviceSettings->BehaviorFlags = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    return true;
}

HRESULT CALLBACK OnCreateDevice(IDirect3DDevice9*, const D3DSURFACE_DESC*)
{
    LogError("--- GLOBAL ON CREATE DEVICE ---\n");
    LogError("Step OCD1\n");
    LogError("Step OCD2\n");
    LogError("Step OCD3\n");
    LogError("Step OCD4\n");
    LogError("Step OCD5\n");
    LogError("Step OCD6\n");
    LogError("Step OCD7\n");
    LogError("Returning from OnCreateDevice\n");
    return S_OK;
}

HRESULT CALLBACK OnResetDevice(IDirect3DDevice9*, const D3DSURFACE_DESC*)
{
    LogError("--- GLOBAL ON RESET DEVICE ---\n");
    LogError("Step ORD1\n");
    LogError("Step ORD2\n");
    LogError("Step ORD3\n");
    LogError("Step ORD4\n");
    g_bFullScreen = DXUTIsWindowed() ? 0 : 1;
    LogError("Step ORD5\n");
    LogError("Returning from OnResetDevice\n");
    return S_OK;
}

void CALLBACK OnLostDevice() {}

void CALLBACK OnDestroyDevice() {}
