#include "platform/graphics.h"

#include "platform/gl.h"

IDirect3DDevice9::IDirect3DDevice9() : m_uFramebuffer(0), m_uWidth(800), m_uHeight(600), m_bInScene(false) {}

void IDirect3DDevice9::SetRenderTarget(unsigned int uFramebuffer, UINT uWidth, UINT uHeight)
{
    m_uFramebuffer = uFramebuffer;
    m_uWidth = uWidth;
    m_uHeight = uHeight;
}

HRESULT IDirect3DDevice9::GetDeviceCaps(D3DCAPS9* pCaps)
{
    if (!pCaps)
        return D3DERR_INVALIDCALL;
    GLint nMaxTexture = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &nMaxTexture);
    *pCaps = D3DCAPS9();
    pCaps->DeviceType = D3DDEVTYPE_HAL;
    pCaps->AdapterOrdinal = D3DADAPTER_DEFAULT;
    // Transform and lighting run on the GL side, which the game treats as hardware processing.
    pCaps->DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    pCaps->MaxTextureWidth = static_cast<DWORD>(nMaxTexture);
    pCaps->MaxTextureHeight = static_cast<DWORD>(nMaxTexture);
    pCaps->VertexProcessingCaps = D3DVTXPCAPS_TWEENING;
    pCaps->VertexShaderVersion = D3DVS_VERSION(1, 1);
    return S_OK;
}

HRESULT IDirect3DDevice9::Clear(DWORD, const D3DRECT*, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil)
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
    glViewport(0, 0, static_cast<GLsizei>(m_uWidth), static_cast<GLsizei>(m_uHeight));
    GLbitfield mask = 0;
    if (Flags & D3DCLEAR_TARGET)
    {
        glClearColor(((Color >> 16) & 0xFF) / 255.0f, ((Color >> 8) & 0xFF) / 255.0f, (Color & 0xFF) / 255.0f,
                     ((Color >> 24) & 0xFF) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (Flags & D3DCLEAR_ZBUFFER)
    {
        glClearDepth(Z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (Flags & D3DCLEAR_STENCIL)
    {
        glClearStencil(static_cast<GLint>(Stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    return S_OK;
}

HRESULT IDirect3DDevice9::BeginScene()
{
    if (m_bInScene)
        return D3DERR_INVALIDCALL;
    m_bInScene = true;
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
    return S_OK;
}

HRESULT IDirect3DDevice9::EndScene()
{
    if (!m_bInScene)
        return D3DERR_INVALIDCALL;
    m_bInScene = false;
    return S_OK;
}

HRESULT IDirect3D9::CheckDeviceFormat(UINT, D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE RType, D3DFORMAT CheckFormat)
{
    // Blending works on every colour format the GL side offers as a texture.
    if (RType == D3DRTYPE_TEXTURE && (CheckFormat == D3DFMT_A8R8G8B8 || CheckFormat == D3DFMT_X8R8G8B8))
        return S_OK;
    return D3DERR_NOTAVAILABLE;
}
