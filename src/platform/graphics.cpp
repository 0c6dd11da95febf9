/*
 * Carries out Direct3D 9 calls on fixed-function OpenGL. The setters only store their values and,
 * where GL state depends on them, mark a group of it dirty; the draw calls check their input and
 * meet in Draw, which has ApplyState bring GL up to date and then points GL at the vertices in
 * ordinary memory. DrawQuads is a shorter path for one fixed vertex format, and Clear talks to GL
 * directly. With a recorder attached, draws and clears are noted down instead and GL is left
 * alone. GL code elsewhere that changes the bindings must be followed by ForgetBindings or
 * BeginScene, or the stored picture of GL's state no longer holds.
 */
#include "platform/graphics.h"

#include "platform/gl.h"
#include "platform/recording_device.h"
#include "platform/texture.h"

#include <SDL.h>
#include <cstring>

namespace
{

// Groups of GL state that the next draw must send again. ApplyState and its helpers read the bits,
// and ApplyState clears them all at its end.
enum EDirty : DWORD
{
    // The strongest bit: ApplyState answers it by raising all the others too, because a change of
    // target also invalidates the matrices, which depend on the target's size.
    DIRTY_TARGET = 1 << 0,
    DIRTY_BLEND = 1 << 1,
    DIRTY_DEPTH = 1 << 2,
    DIRTY_RASTER = 1 << 3,
    DIRTY_TRANSFORM = 1 << 4,
    DIRTY_LIGHTING = 1 << 5,
    DIRTY_TEXTURE = 1 << 6,
    DIRTY_ALL = 0xFFFFFFFFu,
};

// Values without a case here, 0 included, become GL_ONE.
GLenum BlendFactor(DWORD dwBlend)
{
    switch (dwBlend)
    {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_ONE:
        return GL_ONE;
    case D3DBLEND_SRCCOLOR:
        return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
        return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
        return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
        return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
        return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
        return GL_ONE_MINUS_DST_COLOR;
    default:
        return GL_ONE;
    }
}

// A value outside the list lets everything pass, the same as D3DCMP_ALWAYS.
GLenum CompareFunc(DWORD dwFunc)
{
    switch (dwFunc)
    {
    case D3DCMP_NEVER:
        return GL_NEVER;
    case D3DCMP_LESS:
        return GL_LESS;
    case D3DCMP_EQUAL:
        return GL_EQUAL;
    case D3DCMP_LESSEQUAL:
        return GL_LEQUAL;
    case D3DCMP_GREATER:
        return GL_GREATER;
    case D3DCMP_NOTEQUAL:
        return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL:
        return GL_GEQUAL;
    default:
        return GL_ALWAYS;
    }
}

GLenum AddressMode(DWORD dwMode)
{
    switch (dwMode)
    {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}

// The index is signed, so a negative enum value is refused as well as one past the end of the
// table.
bool InTable(int iIndex, int iSize) { return iIndex >= 0 && iIndex < iSize; }

// Only the low four bits choose the source, so modifier flags above them are dropped. With a
// single stage there is no earlier result, so D3DTA_CURRENT means the vertex colour, like any
// argument other than the texture.
GLenum StageSource(DWORD dwArg) { return (dwArg & 0xF) == D3DTA_TEXTURE ? GL_TEXTURE : GL_PRIMARY_COLOR; }

GLenum PrimitiveMode(D3DPRIMITIVETYPE type)
{
    switch (type)
    {
    case D3DPT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

// Also gives the number of indices for indexed draws. Two triangles need 6 vertices as a list but
// 4 as a strip or fan, where each triangle after the first adds one.
UINT VertexCount(D3DPRIMITIVETYPE type, UINT uPrimitives)
{
    return type == D3DPT_TRIANGLELIST ? uPrimitives * 3 : uPrimitives + 2;
}

// Where each field of a vertex of this format lies.
struct SVertexLayout
{
    // True when the position is x, y, z, rhw in screen pixels (16 bytes), false when it is x, y, z
    // still to be transformed (12 bytes).
    bool m_bPretransformed;
    // Byte offsets from the start of the vertex; -1 means that the format lacks the field.
    int m_iNormal;
    int m_iColour;
    int m_iTexCoord;
};

// Walks the fields in Direct3D's fixed order: position, normal, colour, texture coordinates. A
// pre-transformed vertex with colour and texture has its colour at 16 and its coordinates at 20;
// an untransformed one with normal and texture has them at 12 and 24.
SVertexLayout LayoutOf(DWORD dwFVF)
{
    SVertexLayout layout = {(dwFVF & D3DFVF_XYZRHW) != 0, -1, -1, -1};
    int iOffset = layout.m_bPretransformed ? 16 : 12;
    if (dwFVF & D3DFVF_NORMAL)
    {
        layout.m_iNormal = iOffset;
        iOffset += 12;
    }
    if (dwFVF & D3DFVF_DIFFUSE)
    {
        layout.m_iColour = iOffset;
        iOffset += 4;
    }
    if (dwFVF & D3DFVF_TEX1)
        layout.m_iTexCoord = iOffset;
    return layout;
}

void LoadGlMatrix(GLenum mode, const D3DXMATRIX& m)
{
    // A row-major matrix for row vectors has the memory layout GL expects for column vectors.
    glMatrixMode(mode);
    // Reads sixteen floats from the first element on, so D3DXMATRIX has to stay a plain block of
    // 4x4 floats.
    glLoadMatrixf(&m._11);
}

void SetColourValue(GLenum light, GLenum name, const D3DCOLORVALUE& c)
{
    const GLfloat v[4] = {c.r, c.g, c.b, c.a};
    glLightfv(light, name, v);
}

void SetMaterialValue(GLenum name, const D3DCOLORVALUE& c)
{
    const GLfloat v[4] = {c.r, c.g, c.b, c.a};
    glMaterialfv(GL_FRONT_AND_BACK, name, v);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Buffers and surfaces

HRESULT CMemoryBuffer::Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD)
{
    // Subtracting only after the offset is known to fit keeps the sum of offset and size from
    // wrapping round. In a 100-byte buffer, offset 96 with size 8 fails because 8 is more than the
    // 4 bytes left. A size of 0 passes and still yields a pointer.
    if (!ppbData || OffsetToLock > m_Data.size() || SizeToLock > m_Data.size() - OffsetToLock)
        return D3DERR_INVALIDCALL;
    *ppbData = m_Data.data() + OffsetToLock;
    return S_OK;
}

// Lock hands out the storage itself and not a copy, so there is nothing to write back.
HRESULT CMemoryBuffer::Unlock() { return S_OK; }

// A surface stands either for the device's back buffer or for a texture. It takes a reference on
// the texture, but none on the device, which therefore has to outlive its back buffer surfaces.
IDirect3DSurface9::IDirect3DSurface9(IDirect3DDevice9* pBackBufferOf, IDirect3DTexture9* pLevelOf)
    : m_pDevice(pBackBufferOf), m_pTexture(pLevelOf)
{
    if (m_pTexture)
        m_pTexture->AddRef();
}

IDirect3DSurface9::~IDirect3DSurface9()
{
    if (m_pTexture)
        m_pTexture->Release();
}

HRESULT IDirect3DSurface9::GetDesc(D3DSURFACE_DESC* pDesc)
{
    if (!pDesc)
        return D3DERR_INVALIDCALL;
    // A texture's surface describes level 0, whichever way it was obtained.
    if (m_pTexture)
        return m_pTexture->GetLevelDesc(0, pDesc);
    *pDesc = D3DSURFACE_DESC();
    pDesc->Format = D3DFMT_X8R8G8B8;
    pDesc->Type = D3DRTYPE_SURFACE;
    pDesc->Pool = D3DPOOL_DEFAULT;
    // The size is read from the device at the time of the call, so a surface fetched before
    // SetRenderTarget reports the new size afterwards.
    pDesc->Width = m_pDevice->GetTargetWidth();
    pDesc->Height = m_pDevice->GetTargetHeight();
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// The device's states

IDirect3DDevice9::IDirect3DDevice9() : IDirect3DDevice9(nullptr) {}

// Without a recorder a GL context must be current here, because the extension queries below need
// one. All dirty bits start set, so the first draw sends the complete state.
IDirect3DDevice9::IDirect3DDevice9(CRecordingDevice* pRecorder)
    : m_pRecorder(pRecorder), m_uFramebuffer(0), m_uWidth(800), m_uHeight(600), m_bInScene(false), m_pTexture(nullptr),
      m_dwFVF(0), m_pStream(nullptr), m_uStreamOffset(0), m_uStreamStride(0), m_pIndices(nullptr), m_dwDirty(DIRTY_ALL),
      m_iAppliedSpace(0), m_bBgraColours(false), m_bProvokingFirst(false)
{
    SetDefaultStates();
    // A recording device makes no GL calls, so it needs neither answer and leaves both flags
    // false.
    if (m_pRecorder)
        return;
    // Tells whether GL can read Direct3D's colour byte order directly; if not, Draw reorders the
    // colours for each draw.
    m_bBgraColours =
        SDL_GL_ExtensionSupported("GL_ARB_vertex_array_bgra") || SDL_GL_ExtensionSupported("GL_EXT_vertex_array_bgra");
    m_bProvokingFirst =
        SDL_GL_ExtensionSupported("GL_ARB_provoking_vertex") || SDL_GL_ExtensionSupported("GL_EXT_provoking_vertex");
}

IDirect3DDevice9::~IDirect3DDevice9()
{
    // Goes through SetTexture so that the reference taken there is given back in one place.
    SetTexture(0, nullptr);
    if (m_pStream)
        m_pStream->Release();
    if (m_pIndices)
        m_pIndices->Release();
}

// Sets stored values only and marks nothing dirty; the constructor, which calls it, has already
// set every bit. Texture, buffers and vertex format are not touched.
void IDirect3DDevice9::SetDefaultStates()
{
    // Direct3D's own defaults, which differ from GL's in places (ambient light, depth function).
    std::memset(m_RenderStates, 0, sizeof(m_RenderStates));
    m_RenderStates[D3DRS_ZENABLE] = D3DZB_TRUE;
    m_RenderStates[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    m_RenderStates[D3DRS_ZWRITEENABLE] = TRUE;
    m_RenderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    m_RenderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    m_RenderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
    m_RenderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    m_RenderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    m_RenderStates[D3DRS_LIGHTING] = TRUE;
    m_RenderStates[D3DRS_AMBIENT] = 0;
    m_RenderStates[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    std::memset(m_SamplerStates, 0, sizeof(m_SamplerStates));
    m_SamplerStates[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    m_SamplerStates[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    m_SamplerStates[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    m_SamplerStates[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    m_SamplerStates[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    std::memset(m_StageStates, 0, sizeof(m_StageStates));
    // Colour is texture times vertex colour, while alpha comes from the texture alone until the
    // game chooses otherwise.
    m_StageStates[D3DTSS_COLOROP] = D3DTOP_MODULATE;
    m_StageStates[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    m_StageStates[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    m_StageStates[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
    m_StageStates[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    m_StageStates[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    D3DXMatrixIdentity(&m_mWorld);
    D3DXMatrixIdentity(&m_mView);
    D3DXMatrixIdentity(&m_mProjection);
    std::memset(&m_Material, 0, sizeof(m_Material));
    std::memset(m_Lights, 0, sizeof(m_Lights));
    // Every light starts as white and directional, shining along +z, and switched off.
    for (D3DLIGHT9& light : m_Lights)
    {
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = D3DCOLORVALUE{1, 1, 1, 0};
        light.Direction = D3DVECTOR{0, 0, 1};
    }
    for (bool& bOn : m_bLightOn)
        bOn = false;
}

// Only notes the target; the binding happens at the next Clear or draw. The size is more than a
// viewport: ApplyTransforms derives the pixel mapping and the half-pixel shift from it.
void IDirect3DDevice9::SetRenderTarget(unsigned int uFramebuffer, UINT uWidth, UINT uHeight)
{
    m_uFramebuffer = uFramebuffer;
    m_uWidth = uWidth;
    m_uHeight = uHeight;
    m_dwDirty |= DIRTY_TARGET;
}

// For use after other GL code has bound its own texture or framebuffer: without it the next draw
// would trust bindings that are gone.
void IDirect3DDevice9::ForgetBindings() { m_dwDirty |= DIRTY_TEXTURE | DIRTY_TARGET; }

HRESULT IDirect3DDevice9::GetDeviceCaps(D3DCAPS9* pCaps)
{
    if (!pCaps)
        return D3DERR_INVALIDCALL;
    // The recorder supplies its own limit, so capabilities can be asked for without a GL context.
    GLint nMaxTexture = 0;
    if (m_pRecorder)
        nMaxTexture = static_cast<GLint>(m_pRecorder->GetMaxTextureSize());
    else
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

HRESULT IDirect3DDevice9::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value)
{
    if (!InTable(State, D3DRS_TABLE_SIZE))
        return D3DERR_INVALIDCALL;
    m_RenderStates[State] = Value;
    // Marks every group that reads render states instead of working out which one this state
    // belongs to. Matrices and texture stages don't read them, so they stay as they are.
    m_dwDirty |= DIRTY_BLEND | DIRTY_DEPTH | DIRTY_RASTER | DIRTY_LIGHTING;
    return S_OK;
}

HRESULT IDirect3DDevice9::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue)
{
    if (!InTable(State, D3DRS_TABLE_SIZE) || !pValue)
        return D3DERR_INVALIDCALL;
    *pValue = m_RenderStates[State];
    return S_OK;
}

HRESULT IDirect3DDevice9::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value)
{
    if (Sampler != 0 || !InTable(Type, D3DSAMP_TABLE_SIZE))
        return D3DERR_INVALIDCALL;
    // No dirty bit is needed: ApplyTexture compares these values with the ones the texture last
    // received at every textured draw.
    m_SamplerStates[Type] = Value;
    return S_OK;
}

HRESULT IDirect3DDevice9::GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue)
{
    if (Sampler != 0 || !InTable(Type, D3DSAMP_TABLE_SIZE) || !pValue)
        return D3DERR_INVALIDCALL;
    *pValue = m_SamplerStates[Type];
    return S_OK;
}

HRESULT IDirect3DDevice9::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value)
{
    // There is one texture stage; calls for any other are refused.
    if (Stage != 0 || !InTable(Type, D3DTSS_TABLE_SIZE))
        return D3DERR_INVALIDCALL;
    m_StageStates[Type] = Value;
    m_dwDirty |= DIRTY_TEXTURE;
    return S_OK;
}

HRESULT IDirect3DDevice9::GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue)
{
    if (Stage != 0 || !InTable(Type, D3DTSS_TABLE_SIZE) || !pValue)
        return D3DERR_INVALIDCALL;
    *pValue = m_StageStates[Type];
    return S_OK;
}

// Copies the matrix, so the caller's may change afterwards. An unknown kind of transform returns
// before anything is marked dirty.
HRESULT IDirect3DDevice9::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DXMATRIX* pMatrix)
{
    if (!pMatrix)
        return D3DERR_INVALIDCALL;
    switch (State)
    {
    case D3DTS_WORLD:
        m_mWorld = *pMatrix;
        break;
    case D3DTS_VIEW:
        m_mView = *pMatrix;
        break;
    case D3DTS_PROJECTION:
        m_mProjection = *pMatrix;
        break;
    default:
        return D3DERR_INVALIDCALL;
    }
    m_dwDirty |= DIRTY_TRANSFORM;
    return S_OK;
}

HRESULT IDirect3DDevice9::GetTransform(D3DTRANSFORMSTATETYPE State, D3DXMATRIX* pMatrix)
{
    if (!pMatrix)
        return D3DERR_INVALIDCALL;
    switch (State)
    {
    case D3DTS_WORLD:
        *pMatrix = m_mWorld;
        return S_OK;
    case D3DTS_VIEW:
        *pMatrix = m_mView;
        return S_OK;
    case D3DTS_PROJECTION:
        *pMatrix = m_mProjection;
        return S_OK;
    default:
        return D3DERR_INVALIDCALL;
    }
}

HRESULT IDirect3DDevice9::SetMaterial(const D3DMATERIAL9* pMaterial)
{
    if (!pMaterial)
        return D3DERR_INVALIDCALL;
    m_Material = *pMaterial;
    m_dwDirty |= DIRTY_LIGHTING;
    return S_OK;
}

HRESULT IDirect3DDevice9::GetMaterial(D3DMATERIAL9* pMaterial)
{
    if (!pMaterial)
        return D3DERR_INVALIDCALL;
    *pMaterial = m_Material;
    return S_OK;
}

HRESULT IDirect3DDevice9::SetLight(DWORD Index, const D3DLIGHT9* pLight)
{
    // Index is unsigned, so this one comparison covers the whole range. Setting a light doesn't
    // switch it on; that is LightEnable's part.
    if (Index >= MAX_LIGHTS || !pLight)
        return D3DERR_INVALIDCALL;
    m_Lights[Index] = *pLight;
    m_dwDirty |= DIRTY_LIGHTING;
    return S_OK;
}

HRESULT IDirect3DDevice9::GetLight(DWORD Index, D3DLIGHT9* pLight)
{
    if (Index >= MAX_LIGHTS || !pLight)
        return D3DERR_INVALIDCALL;
    *pLight = m_Lights[Index];
    return S_OK;
}

HRESULT IDirect3DDevice9::LightEnable(DWORD Index, BOOL bEnable)
{
    if (Index >= MAX_LIGHTS)
        return D3DERR_INVALIDCALL;
    m_bLightOn[Index] = bEnable != FALSE;
    m_dwDirty |= DIRTY_LIGHTING;
    return S_OK;
}

HRESULT IDirect3DDevice9::GetLightEnable(DWORD Index, BOOL* pEnable)
{
    if (Index >= MAX_LIGHTS || !pEnable)
        return D3DERR_INVALIDCALL;
    *pEnable = m_bLightOn[Index] ? TRUE : FALSE;
    return S_OK;
}

HRESULT IDirect3DDevice9::SetTexture(DWORD Stage, IDirect3DTexture9* pTexture)
{
    if (Stage != 0)
        return D3DERR_INVALIDCALL;
    // Setting the same texture again changes neither the reference count nor the dirty bits. Null
    // is valid and makes the following draws untextured.
    if (pTexture != m_pTexture)
    {
        // As on Direct3D the device holds the texture it draws with, so that a texture released
        // while it is set stays valid until it is replaced.
        if (pTexture)
            pTexture->AddRef();
        if (m_pTexture)
            m_pTexture->Release();
        m_pTexture = pTexture;
        m_dwDirty |= DIRTY_TEXTURE;
    }
    return S_OK;
}

HRESULT IDirect3DDevice9::SetFVF(DWORD FVF)
{
    // Taken without a check; Draw refuses a format that has no position. No dirty bit is needed,
    // since the vertex arrays are set up afresh for each draw.
    m_dwFVF = FVF;
    return S_OK;
}

HRESULT IDirect3DDevice9::GetFVF(DWORD* pFVF)
{
    if (!pFVF)
        return D3DERR_INVALIDCALL;
    *pFVF = m_dwFVF;
    return S_OK;
}

// Usage and pool are ignored. The new buffer belongs to the caller, who releases it.
HRESULT IDirect3DDevice9::CreateVertexBuffer(UINT Length, DWORD, DWORD FVF, D3DPOOL,
                                             IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE*)
{
    if (!ppVertexBuffer || Length == 0)
        return D3DERR_INVALIDCALL;
    *ppVertexBuffer = new IDirect3DVertexBuffer9(Length, FVF);
    return S_OK;
}

HRESULT IDirect3DDevice9::CreateIndexBuffer(UINT Length, DWORD, D3DFORMAT Format, D3DPOOL,
                                            IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE*)
{
    // Only 16-bit indices are accepted, because the draws read index memory as WORDs.
    if (!ppIndexBuffer || Length == 0 || Format != D3DFMT_INDEX16)
        return D3DERR_INVALIDCALL;
    *ppIndexBuffer = new IDirect3DIndexBuffer9(Length);
    return S_OK;
}

HRESULT IDirect3DDevice9::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes,
                                          UINT Stride)
{
    if (StreamNumber != 0)
        return D3DERR_INVALIDCALL;
    // The device holds its stream and index buffers, so that a buffer released meanwhile stays valid.
    if (pStreamData)
        pStreamData->AddRef();
    // The new buffer already has its reference at this point. Releasing first could destroy the
    // buffer when the one that is already set is set again.
    if (m_pStream)
        m_pStream->Release();
    m_pStream = pStreamData;
    // Offset and stride are stored unchecked; DrawIndexedPrimitive tests them against the buffer's
    // size.
    m_uStreamOffset = OffsetInBytes;
    m_uStreamStride = Stride;
    return S_OK;
}

HRESULT IDirect3DDevice9::SetIndices(IDirect3DIndexBuffer9* pIndexData)
{
    // Takes the new reference before dropping the old one, for the same reason as in
    // SetStreamSource.
    if (pIndexData)
        pIndexData->AddRef();
    if (m_pIndices)
        m_pIndices->Release();
    m_pIndices = pIndexData;
    return S_OK;
}

// Makes a new surface object at each call, which the caller must release. It holds no pixels, only
// the way back to the device for GetDesc.
HRESULT IDirect3DDevice9::GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE,
                                        IDirect3DSurface9** ppBackBuffer)
{
    if (iSwapChain != 0 || iBackBuffer != 0 || !ppBackBuffer)
        return D3DERR_INVALIDCALL;
    *ppBackBuffer = new IDirect3DSurface9(this, nullptr);
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Scenes and clears

HRESULT IDirect3DDevice9::Clear(DWORD, const D3DRECT*, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil)
{
    // The record keeps the colour whatever the flags say, so a clear of depth alone is recorded
    // too. The rectangles are ignored on both paths: a clear covers the whole target.
    if (m_pRecorder)
    {
        m_pRecorder->Add(DRAW_CLEAR).m_Colour = Color;
        return S_OK;
    }
    // A clear may come before the first draw of a scene, when ApplyState has not yet bound the
    // target, so it binds for itself. The dirty bits for the target stay set.
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
    glViewport(0, 0, static_cast<GLsizei>(m_uWidth), static_cast<GLsizei>(m_uHeight));
    // A scissor rectangle would limit glClear to part of the target.
    glDisable(GL_SCISSOR_TEST);
    GLbitfield mask = 0;
    if (Flags & D3DCLEAR_TARGET)
    {
        // Unpacks the colour from ARGB: 0xFF336699 gives red 51/255 = 0.2, green 0.4, blue 0.6 and
        // alpha 1.
        glClearColor(((Color >> 16) & 0xFF) / 255.0f, ((Color >> 8) & 0xFF) / 255.0f, (Color & 0xFF) / 255.0f,
                     ((Color >> 24) & 0xFF) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (Flags & D3DCLEAR_ZBUFFER)
    {
        // A clear reaches the depth buffer whatever the write state; the next draw sets it again.
        glDepthMask(GL_TRUE);
        glClearDepth(Z);
        mask |= GL_DEPTH_BUFFER_BIT;
        m_dwDirty |= DIRTY_DEPTH;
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
    // Scenes don't nest: a second BeginScene without an EndScene between them fails and changes
    // nothing.
    if (m_bInScene)
        return D3DERR_INVALIDCALL;
    m_bInScene = true;
    // The framework presents between scenes and leaves its own viewport and bindings behind.
    m_dwDirty |= DIRTY_TARGET;
    return S_OK;
}

HRESULT IDirect3DDevice9::EndScene()
{
    if (!m_bInScene)
        return D3DERR_INVALIDCALL;
    m_bInScene = false;
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Draws

HRESULT IDirect3DDevice9::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                          const void* pVertexStreamZeroData, UINT VertexStreamZeroStride)
{
    // The length of the caller's array can't be checked here. It must hold as many vertices as
    // VertexCount gives, each one stride apart.
    if (!pVertexStreamZeroData || VertexStreamZeroStride == 0)
        return D3DERR_INVALIDCALL;
    const UINT uVertices = VertexCount(PrimitiveType, PrimitiveCount);
    return Draw(PrimitiveType, PrimitiveCount, static_cast<const BYTE*>(pVertexStreamZeroData), uVertices,
                VertexStreamZeroStride, nullptr, 0, DRAW_PRIMITIVE);
}

HRESULT IDirect3DDevice9::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices,
                                                 UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat,
                                                 const void* pVertexStreamZeroData, UINT VertexStreamZeroStride)
{
    if (!pIndexData || !pVertexStreamZeroData || VertexStreamZeroStride == 0 || IndexDataFormat != D3DFMT_INDEX16)
        return D3DERR_INVALIDCALL;
    const UINT uIndices = VertexCount(PrimitiveType, PrimitiveCount);
    const WORD* pIndices = static_cast<const WORD*>(pIndexData);
    // Every index must name one of the vertices handed over.
    const UINT uVertices = MinVertexIndex + NumVertices;
    // The array starts at vertex 0, not at MinVertexIndex, so the bound is the sum of both: with a
    // minimum of 4 and 4 vertices, indices up to 7 pass. An index below the minimum is accepted,
    // as it still lies inside the array.
    for (UINT i = 0; i < uIndices; ++i)
        if (pIndices[i] >= uVertices)
            return D3DERR_INVALIDCALL;
    return Draw(PrimitiveType, PrimitiveCount, static_cast<const BYTE*>(pVertexStreamZeroData), uVertices,
                VertexStreamZeroStride, pIndices, uIndices, DRAW_INDEXED);
}

HRESULT IDirect3DDevice9::DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, int BaseVertexIndex, UINT MinVertexIndex,
                                               UINT NumVertices, UINT StartIndex, UINT PrimitiveCount)
{
    // A negative base is refused because it is turned into an unsigned vertex number below.
    if (!m_pStream || !m_pIndices || m_uStreamStride == 0 || BaseVertexIndex < 0)
        return D3DERR_INVALIDCALL;
    const UINT uIndices = VertexCount(PrimitiveType, PrimitiveCount);
    // Two bytes per index. The check that follows subtracts only after StartIndex is known to fit,
    // so that large values can't wrap round.
    const UINT uIndexCapacity = m_pIndices->GetSize() / 2;
    if (StartIndex > uIndexCapacity || uIndices > uIndexCapacity - StartIndex)
        return D3DERR_INVALIDCALL;
    // An offset at or past the end leaves 0 bytes instead of a huge unsigned difference.
    const UINT uStreamBytes = m_pStream->GetSize() > m_uStreamOffset ? m_pStream->GetSize() - m_uStreamOffset : 0;
    const UINT uBase = static_cast<UINT>(BaseVertexIndex);
    // Whole vertices behind the offset. A buffer of 2400 bytes with offset 240 and stride 24 has
    // 2160 / 24 = 90; a base of 10 leaves 80, so indices must be below 80.
    const UINT uAvailable = uStreamBytes / m_uStreamStride;
    if (uBase > uAvailable)
        return D3DERR_INVALIDCALL;
    const UINT uVertices = uAvailable - uBase;
    const WORD* pIndices = reinterpret_cast<const WORD*>(m_pIndices->GetData()) + StartIndex;
    // Indices are tested against the memory that is really there, not against the range the caller
    // names, which is why MinVertexIndex and NumVertices go unused.
    for (UINT i = 0; i < uIndices; ++i)
        if (pIndices[i] >= uVertices)
            return D3DERR_INVALIDCALL;
    (void)MinVertexIndex;
    (void)NumVertices;
    // The product is formed in size_t, so a large base times the stride isn't cut to 32 bits.
    const BYTE* pVertices = m_pStream->GetData() + m_uStreamOffset + static_cast<size_t>(uBase) * m_uStreamStride;
    return Draw(PrimitiveType, PrimitiveCount, pVertices, uVertices, m_uStreamStride, pIndices, uIndices, DRAW_BUFFERS);
}

// Copies a checked draw into the recorder, field by field, so the record doesn't depend on the
// vertex format or on the caller's memory. For draws from buffers the vertices run from the base
// to the end of the buffer, which can be more than the indices use.
void IDirect3DDevice9::Record(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount, const BYTE* pVertices,
                              UINT uVertexCount, UINT uStride, const WORD* pIndices, UINT uIndexCount, int iKind)
{
    SDrawRecord& record = m_pRecorder->Add(static_cast<EDrawKind>(iKind));
    record.m_pTexture = m_pTexture;
    record.m_ePrimitive = PrimitiveType;
    record.m_uPrimitiveCount = PrimitiveCount;
    const SVertexLayout layout = LayoutOf(m_dwFVF);
    record.m_Vertices.resize(uVertexCount);
    for (UINT i = 0; i < uVertexCount; ++i)
    {
        const BYTE* p = pVertices + static_cast<size_t>(i) * uStride;
        SRecordedVertex& v = record.m_Vertices[i];
        // Fills x, y and z in one copy, so these three must stay next to each other in
        // SRecordedVertex. Copying bytes also avoids any demand on the alignment of the source.
        std::memcpy(&v.x, p, 12);
        v.rhw = 1.0f;
        if (layout.m_bPretransformed)
            std::memcpy(&v.rhw, p + 12, 4);
        // Missing fields get the values Draw gives GL: opaque white and texture coordinates 0, 0.
        v.colour = 0xFFFFFFFFu;
        if (layout.m_iColour >= 0)
            std::memcpy(&v.colour, p + layout.m_iColour, 4);
        v.u = v.v = 0.0f;
        if (layout.m_iTexCoord >= 0)
        {
            std::memcpy(&v.u, p + layout.m_iTexCoord, 4);
            std::memcpy(&v.v, p + layout.m_iTexCoord + 4, 4);
        }
    }
    if (pIndices)
        record.m_Indices.assign(pIndices, pIndices + uIndexCount);
}

HRESULT IDirect3DDevice9::Draw(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount, const BYTE* pVertices,
                               UINT uVertexCount, UINT uStride, const WORD* pIndices, UINT uIndexCount, int iKind)
{
    // Comes before the format check, so an empty draw succeeds whatever the format is. It also
    // matters for strips and fans, whose vertex count is 2 even with no primitives.
    if (PrimitiveCount == 0)
        return S_OK;
    const SVertexLayout layout = LayoutOf(m_dwFVF);
    // The format must have a position and the stride must at least cover it.
    if ((m_dwFVF & (D3DFVF_XYZ | D3DFVF_XYZRHW)) == 0 ||
        uStride < static_cast<UINT>(layout.m_bPretransformed ? 16 : 12))
        return D3DERR_INVALIDCALL;
    // Stands behind the checks, so a recording device refuses these draws just as the real one
    // does.
    if (m_pRecorder)
    {
        Record(PrimitiveType, PrimitiveCount, pVertices, uVertexCount, uStride, pIndices, uIndexCount, iKind);
        return S_OK;
    }
    // Must come before the array calls, since it also selects the texture unit that the coordinate
    // array belongs to.
    ApplyState(layout.m_bPretransformed);

    if (layout.m_bPretransformed)
    {
        // Screen positions with rhw: (x, y, z, 1) / rhw keeps the perspective of the texture coordinates.
        m_Scratch.resize(static_cast<size_t>(uVertexCount) * 4);
        // With x = 400 and rhw = 0.5, w is 2 and x becomes 800; GL divides by w and is back at
        // 400, but now interpolates the texture coordinates with the right depth.
        for (UINT i = 0; i < uVertexCount; ++i)
        {
            float v[4];
            std::memcpy(v, pVertices + static_cast<size_t>(i) * uStride, 16);
            // An rhw of 0 has no reciprocal, so the vertex is treated as flat, with w = 1.
            const float w = v[3] != 0.0f ? 1.0f / v[3] : 1.0f;
            float* pOut = &m_Scratch[static_cast<size_t>(i) * 4];
            pOut[0] = v[0] * w;
            pOut[1] = v[1] * w;
            pOut[2] = v[2] * w;
            pOut[3] = w;
        }
        // Stride 0 means tightly packed. The scratch memory is a member, so it must not be resized
        // before the draw call below has read it, and later draws can reuse it.
        glVertexPointer(4, GL_FLOAT, 0, m_Scratch.data());
    }
    else
        glVertexPointer(3, GL_FLOAT, static_cast<GLsizei>(uStride), pVertices);
    glEnableClientState(GL_VERTEX_ARRAY);

    if (layout.m_iNormal >= 0)
    {
        glNormalPointer(GL_FLOAT, static_cast<GLsizei>(uStride), pVertices + layout.m_iNormal);
        glEnableClientState(GL_NORMAL_ARRAY);
    }
    else
    {
        // Array switches persist in GL from draw to draw, so each missing field has to be turned
        // off explicitly or GL would read through the pointer of an earlier draw.
        glDisableClientState(GL_NORMAL_ARRAY);
        // Without normals Direct3D lights only with the ambient term.
        glNormal3f(0.0f, 0.0f, 0.0f);
    }

    // Declared outside the branch because GL reads the array only at the draw call further down;
    // inside, it would be freed too early.
    std::vector<BYTE> colours;
    if (layout.m_iColour >= 0)
    {
        if (m_bBgraColours)
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(uStride), pVertices + layout.m_iColour);
        else
        {
            // Without BGRA support the colours are rearranged from ARGB words to R, G, B, A bytes:
            // 0x80FF4020 becomes FF, 40, 20, 80.
            colours.resize(static_cast<size_t>(uVertexCount) * 4);
            for (UINT i = 0; i < uVertexCount; ++i)
            {
                DWORD c;
                std::memcpy(&c, pVertices + static_cast<size_t>(i) * uStride + layout.m_iColour, 4);
                BYTE* pOut = &colours[static_cast<size_t>(i) * 4];
                pOut[0] = static_cast<BYTE>(c >> 16);
                pOut[1] = static_cast<BYTE>(c >> 8);
                pOut[2] = static_cast<BYTE>(c);
                pOut[3] = static_cast<BYTE>(c >> 24);
            }
            glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours.data());
        }
        glEnableClientState(GL_COLOR_ARRAY);
    }
    else
    {
        glDisableClientState(GL_COLOR_ARRAY);
        // White leaves the texture's colour unchanged when the stage multiplies the two.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }

    if (layout.m_iTexCoord >= 0)
    {
        glTexCoordPointer(2, GL_FLOAT, static_cast<GLsizei>(uStride), pVertices + layout.m_iTexCoord);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    else
    {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoord2f(0.0f, 0.0f);
    }

    const GLenum mode = PrimitiveMode(PrimitiveType);
    // The pointers are addresses in ordinary memory, which GL accepts only while no buffer object
    // is bound. It has read them by the time the call returns.
    if (pIndices)
        glDrawElements(mode, static_cast<GLsizei>(uIndexCount), GL_UNSIGNED_SHORT, pIndices);
    else
        glDrawArrays(mode, 0, static_cast<GLsizei>(uVertexCount));
    return S_OK;
}

// Draws untransformed quads with the current matrices and states, without looking at the format
// set by SetFVF. The caller supplies 4 vertices of 24 bytes per quad, so 10 quads take 960 bytes.
// On a recording device it does nothing and leaves no record.
void IDirect3DDevice9::DrawQuads(const void* pVertices, UINT uQuads)
{
    if (uQuads == 0 || m_pRecorder)
        return;
    ApplyState(false);
    const BYTE* p = static_cast<const BYTE*>(pVertices);
    // Three floats of position at 0, four colour bytes at 12, two floats of texture coordinates at
    // 16. The colour bytes are in R, G, B, A order, unlike the colours that Draw takes.
    constexpr GLsizei STRIDE = 24;
    glVertexPointer(3, GL_FLOAT, STRIDE, p);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, STRIDE, p + 12);
    glEnableClientState(GL_COLOR_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, STRIDE, p + 16);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(uQuads * 4));
}

// ---------------------------------------------------------------------------------------------
// Direct3D's state as GL state

void IDirect3DDevice9::ApplyState(bool bPretransformed)
{
    const DWORD* rs = m_RenderStates;
    // The order of the groups matters. The target comes first because it raises all other bits,
    // and the transforms come before the lights because they can raise the lighting bit.
    if (m_dwDirty & DIRTY_TARGET)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_uFramebuffer);
        glViewport(0, 0, static_cast<GLsizei>(m_uWidth), static_cast<GLsizei>(m_uHeight));
        glDisable(GL_SCISSOR_TEST);
        glDepthRange(0.0, 1.0);
        // Flat shading takes its colour from a triangle's first vertex, as on Direct3D.
        if (m_bProvokingFirst)
            glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
        // The choice of face to cull further down relies on this winding.
        glFrontFace(GL_CCW);
        glActiveTexture(GL_TEXTURE0);
        glClientActiveTexture(GL_TEXTURE0);
        // Lighting is Direct3D's: no global ambient beyond the render state, viewer at infinity.
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
        glDisable(GL_COLOR_MATERIAL);
        m_dwDirty |= DIRTY_ALL;
        // Matches neither of the two spaces ApplyTransforms knows, so the matrices are certain to
        // be loaded again.
        m_iAppliedSpace = 0;
    }
    if (m_dwDirty & DIRTY_BLEND)
    {
        if (rs[D3DRS_ALPHABLENDENABLE])
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        glBlendFunc(BlendFactor(rs[D3DRS_SRCBLEND]), BlendFactor(rs[D3DRS_DESTBLEND]));
        if (rs[D3DRS_ALPHATESTENABLE])
            glEnable(GL_ALPHA_TEST);
        else
            glDisable(GL_ALPHA_TEST);
        // The reference is a byte in Direct3D and a fraction in GL: 0x80 becomes 128 / 255, about
        // 0.502.
        glAlphaFunc(CompareFunc(rs[D3DRS_ALPHAFUNC]), (rs[D3DRS_ALPHAREF] & 0xFF) / 255.0f);
    }
    if (m_dwDirty & DIRTY_DEPTH)
    {
        if (rs[D3DRS_ZENABLE])
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
        glDepthFunc(CompareFunc(rs[D3DRS_ZFUNC]));
    }
    if (m_dwDirty & DIRTY_RASTER)
    {
        // Anything other than flat shading is drawn smooth.
        glShadeModel(rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
        // The target's rows run top-down as on Direct3D, so a triangle that turns counter-clockwise on
        // the screen is clockwise to GL, which counts its y upwards.
        if (rs[D3DRS_CULLMODE] == D3DCULL_NONE)
            glDisable(GL_CULL_FACE);
        else
        {
            glEnable(GL_CULL_FACE);
            glCullFace(rs[D3DRS_CULLMODE] == D3DCULL_CCW ? GL_BACK : GL_FRONT);
        }
        // A world matrix that scales also stretches the normals, which changes the brightness of
        // lit faces unless GL brings them back to length 1.
        if (rs[D3DRS_NORMALIZENORMALS])
            glEnable(GL_NORMALIZE);
        else
            glDisable(GL_NORMALIZE);
    }
    ApplyTransforms(bPretransformed);
    // Direct3D never lights pre-transformed vertices.
    const bool bLighting = rs[D3DRS_LIGHTING] && !bPretransformed;
    if (bLighting)
    {
        glEnable(GL_LIGHTING);
        // Skipping this while lighting is off loses nothing, although the bits are cleared below:
        // switching lighting on goes through SetRenderState, and returning from pre-transformed
        // vertices goes through ApplyTransforms, and both raise the lighting bit again.
        if (m_dwDirty & (DIRTY_LIGHTING | DIRTY_TRANSFORM))
            ApplyLights();
    }
    else
        glDisable(GL_LIGHTING);
    // Called for every draw, even with no texture bit set, because changed sampler states are
    // found only by comparing.
    ApplyTexture();
    m_dwDirty = 0;
}

void IDirect3DDevice9::ApplyTransforms(bool bPretransformed)
{
    // 1 is screen space, 2 is world space. Remembering which one GL holds makes a switch between
    // them reload the matrices even if the game changed none. That is also why a SetTransform
    // followed by a screen-space draw isn't lost when the dirty bits are cleared.
    const int iSpace = bPretransformed ? 1 : 2;
    if (!(m_dwDirty & DIRTY_TRANSFORM) && iSpace == m_iAppliedSpace)
        return;
    m_iAppliedSpace = iSpace;
    if (bPretransformed)
    {
        // Screen pixels straight onto the target: x right, y down from row 0, z 0..1 onto GL's -1..1.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // On an 800 wide target x = 0, 400, 800 become -1, 0, 1. Near 0 and far -1 turn z into 2z
        // - 1, so 0 and 1 become -1 and 1.
        glOrtho(0.0, m_uWidth, 0.0, m_uHeight, 0.0, -1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        m_dwDirty |= DIRTY_LIGHTING;
        return;
    }
    // Direct3D's clip space to GL's: y turned over for the top-down rows, depth 0..1 spread over
    // -1..1, and the whole picture moved half a pixel right and down, where Direct3D puts its pixel
    // centres on whole coordinates and GL between them.
    const D3DXMATRIX& p = m_mProjection;
    D3DXMATRIX gl;
    // The range -1..1 is 2 wide, so half of one pixel is 1 / width: 0.00125 at 800 pixels, which
    // the viewport scales by 400 to 0.5.
    const float fHalfX = 1.0f / static_cast<float>(m_uWidth), fHalfY = 1.0f / static_cast<float>(m_uHeight);
    for (int r = 0; r < 4; ++r)
    {
        // Vectors are rows, so each column makes one output coordinate and column 3 is w. The
        // shift is multiplied by w so that it is still half a pixel after the division by w.
        gl.m[r][0] = p.m[r][0] + p.m[r][3] * fHalfX;
        gl.m[r][1] = -p.m[r][1] + p.m[r][3] * fHalfY;
        // Gives 2z - w: after the division, depths of 0, 0.5 and 1 become -1, 0 and 1.
        gl.m[r][2] = 2.0f * p.m[r][2] - p.m[r][3];
        gl.m[r][3] = p.m[r][3];
    }
    LoadGlMatrix(GL_PROJECTION, gl);
    // With row vectors the left matrix acts first: model to world, then world to eye.
    LoadGlMatrix(GL_MODELVIEW, m_mWorld * m_mView);
    // Has ApplyState send the lights again, since their positions in GL were worked out with the
    // view that was current then.
    m_dwDirty |= DIRTY_LIGHTING;
}

// Sends the ambient light, the material and all lights. It needs the model-view matrix for itself
// for a while and puts world times view back at the end.
void IDirect3DDevice9::ApplyLights()
{
    const DWORD dwAmbient = m_RenderStates[D3DRS_AMBIENT];
    const GLfloat ambient[4] = {((dwAmbient >> 16) & 0xFF) / 255.0f, ((dwAmbient >> 8) & 0xFF) / 255.0f,
                                (dwAmbient & 0xFF) / 255.0f, ((dwAmbient >> 24) & 0xFF) / 255.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    SetMaterialValue(GL_DIFFUSE, m_Material.Diffuse);
    SetMaterialValue(GL_AMBIENT, m_Material.Ambient);
    SetMaterialValue(GL_EMISSION, m_Material.Emissive);
    const D3DCOLORVALUE black = {0, 0, 0, 0};
    // Direct3D has a switch for highlights; here a black specular material stands for off, as it
    // adds nothing.
    SetMaterialValue(GL_SPECULAR, m_RenderStates[D3DRS_SPECULARENABLE] ? m_Material.Specular : black);
    // GL accepts a shininess of at most 128 and rejects the call beyond that, which would leave
    // the previous value in force.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, m_Material.Power < 128.0f ? m_Material.Power : 128.0f);

    // Light positions are taken in world space: GL turns them by the model-view matrix in place, so
    // the view alone must be loaded while they are set.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&m_mView._11);
    for (int i = 0; i < MAX_LIGHTS; ++i)
    {
        const GLenum light = GL_LIGHT0 + static_cast<GLenum>(i);
        // The light has to be disabled explicitly, since GL keeps it on from an earlier draw.
        if (!m_bLightOn[i])
        {
            glDisable(light);
            continue;
        }
        const D3DLIGHT9& l = m_Lights[i];
        glEnable(light);
        SetColourValue(light, GL_DIFFUSE, l.Diffuse);
        SetColourValue(light, GL_SPECULAR, l.Specular);
        SetColourValue(light, GL_AMBIENT, l.Ambient);
        // A directional light shines along its direction; GL wants the direction towards the light.
        const GLfloat position[4] = {l.Type == D3DLIGHT_DIRECTIONAL ? -l.Direction.x : l.Position.x,
                                     l.Type == D3DLIGHT_DIRECTIONAL ? -l.Direction.y : l.Position.y,
                                     l.Type == D3DLIGHT_DIRECTIONAL ? -l.Direction.z : l.Position.z,
                                     l.Type == D3DLIGHT_DIRECTIONAL ? 0.0f : 1.0f};
        glLightfv(light, GL_POSITION, position);
        // 180 degrees means no cone, so a light that isn't directional shines to all sides from
        // its position.
        glLightf(light, GL_SPOT_CUTOFF, 180.0f);
        // GL divides the light by a0 + a1 * d + a2 * d * d at distance d. The values 1, 0, 0 give
        // a directional light the same strength everywhere.
        glLightf(light, GL_CONSTANT_ATTENUATION, l.Type == D3DLIGHT_DIRECTIONAL ? 1.0f : l.Attenuation0);
        glLightf(light, GL_LINEAR_ATTENUATION, l.Type == D3DLIGHT_DIRECTIONAL ? 0.0f : l.Attenuation1);
        glLightf(light, GL_QUADRATIC_ATTENUATION, l.Type == D3DLIGHT_DIRECTIONAL ? 0.0f : l.Attenuation2);
    }
    // Geometry follows right after, so the view alone must not stay loaded: models would be drawn
    // as if their world matrix were the identity.
    const D3DXMATRIX worldView = m_mWorld * m_mView;
    glLoadMatrixf(&worldView._11);
}

void IDirect3DDevice9::ApplyTexture()
{
    const DWORD* ts = m_StageStates;
    // A stage with no texture passes the vertex colour on, which the untextured quads rely on.
    const bool bTextured = m_pTexture && ts[D3DTSS_COLOROP] != D3DTOP_DISABLE;
    // The texture bit is cleared by ApplyState even on this path. That is sound because texturing
    // can only return through SetTexture or SetTextureStageState, and both raise it again.
    if (!bTextured)
    {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    if (m_dwDirty & DIRTY_TEXTURE)
    {
        glEnable(GL_TEXTURE_2D);
        // The sampler calls below act on the bound texture. When the texture bit is clear they
        // rely on the binding made by an earlier draw.
        glBindTexture(GL_TEXTURE_2D, m_pTexture->GetName());
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        const DWORD dwColourOp = ts[D3DTSS_COLOROP], dwAlphaOp = ts[D3DTSS_ALPHAOP];
        // Modulate multiplies both arguments; every other operation becomes a replace that shows
        // one argument, the second for D3DTOP_SELECTARG2 and otherwise the first.
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, dwColourOp == D3DTOP_MODULATE ? GL_MODULATE : GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB,
                  StageSource(dwColourOp == D3DTOP_SELECTARG2 ? ts[D3DTSS_COLORARG2] : ts[D3DTSS_COLORARG1]));
        // Read by GL only when it modulates, so setting it for a replace has no effect.
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, StageSource(ts[D3DTSS_COLORARG2]));
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
        glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, dwAlphaOp == D3DTOP_MODULATE ? GL_MODULATE : GL_REPLACE);
        GLenum alphaSource = StageSource(dwAlphaOp == D3DTOP_SELECTARG2 ? ts[D3DTSS_ALPHAARG2] : ts[D3DTSS_ALPHAARG1]);
        // With the alpha operation disabled the vertex alpha passes through, whatever the alpha
        // arguments say.
        if (dwAlphaOp == D3DTOP_DISABLE)
            alphaSource = GL_PRIMARY_COLOR;
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, alphaSource);
        glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, StageSource(ts[D3DTSS_ALPHAARG2]));
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
        glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    }
    // Sampler states belong to the texture object in GL: a texture is told only what changed.
    const DWORD* ss = m_SamplerStates;
    // The values last sent for this texture, in the order minification filter, magnification
    // filter, address U, address V. Keeping them per texture lets two textures take turns under
    // different filters without being mixed up.
    DWORD* applied = m_pTexture->m_AppliedSampler;
    if (applied[0] != ss[D3DSAMP_MINFILTER])
    {
        applied[0] = ss[D3DSAMP_MINFILTER];
        // Neither of these GL filters reads smaller mip levels, so D3DSAMP_MIPFILTER plays no part
        // in the picture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, applied[0] == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    }
    if (applied[1] != ss[D3DSAMP_MAGFILTER])
    {
        applied[1] = ss[D3DSAMP_MAGFILTER];
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, applied[1] == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    }
    if (applied[2] != ss[D3DSAMP_ADDRESSU])
    {
        applied[2] = ss[D3DSAMP_ADDRESSU];
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(AddressMode(applied[2])));
    }
    if (applied[3] != ss[D3DSAMP_ADDRESSV])
    {
        applied[3] = ss[D3DSAMP_ADDRESSV];
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(AddressMode(applied[3])));
    }
}

// Says yes only to textures in the two 32-bit colour formats. Adapter, device type, adapter format
// and usage are ignored, so the answer is the same for every usage asked about.
HRESULT IDirect3D9::CheckDeviceFormat(UINT, D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE RType, D3DFORMAT CheckFormat)
{
    // Blending works on every colour format the GL side offers as a texture.
    if (RType == D3DRTYPE_TEXTURE && (CheckFormat == D3DFMT_A8R8G8B8 || CheckFormat == D3DFMT_X8R8G8B8))
        return S_OK;
    return D3DERR_NOTAVAILABLE;
}
