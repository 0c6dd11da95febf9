// The Direct3D 9 device as the game uses it, on OpenGL 2.1 compatibility, drawing into the framework's
// 800x600 offscreen target (row 0 at the top, as on Direct3D). It keeps Direct3D's fixed-function
// states and applies them to GL when it draws: clip depth 0..1, left-handed winding seen on screen,
// ambient light 0 unless set, flat shading from the first vertex, and the pixel centres of Direct3D's
// projections moved half a pixel so that a sprite at whole pixels is texel-exact on GL as well.
// Constructed over a CRecordingDevice it touches no GL and keeps every draw instead.
#pragma once

#include "platform/math.h"
#include "platform/types.h"

#include <vector>

typedef DWORD D3DCOLOR;

enum D3DFORMAT
{
    D3DFMT_UNKNOWN = 0,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_D24S8 = 75,
    D3DFMT_INDEX16 = 101,
};

// Render states, sampler states and texture-stage states are kept in tables indexed by these values.
enum D3DRENDERSTATETYPE
{
    D3DRS_ZENABLE = 7,
    D3DRS_SHADEMODE = 9,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_LIGHTING = 137,
    D3DRS_AMBIENT = 139,
    D3DRS_NORMALIZENORMALS = 143,
    D3DRS_BLENDOP = 171,
};
constexpr int D3DRS_TABLE_SIZE = 256;

enum D3DSHADEMODE
{
    D3DSHADE_FLAT = 1,
    D3DSHADE_GOURAUD = 2,
};

enum D3DCULL
{
    D3DCULL_NONE = 1,
    D3DCULL_CW = 2,
    D3DCULL_CCW = 3,
};

enum D3DCMPFUNC
{
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8,
};

enum D3DBLEND
{
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
};

constexpr DWORD D3DBLENDOP_ADD = 1;
constexpr DWORD D3DZB_FALSE = 0;
constexpr DWORD D3DZB_TRUE = 1;

enum D3DSAMPLERSTATETYPE
{
    D3DSAMP_ADDRESSU = 1,
    D3DSAMP_ADDRESSV = 2,
    D3DSAMP_MAGFILTER = 5,
    D3DSAMP_MINFILTER = 6,
    D3DSAMP_MIPFILTER = 7,
};
constexpr int D3DSAMP_TABLE_SIZE = 8;

enum D3DTEXTUREADDRESS
{
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
};

enum D3DTEXTUREFILTERTYPE
{
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
};

enum D3DTEXTURESTAGESTATETYPE
{
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
};
constexpr int D3DTSS_TABLE_SIZE = 8;

enum D3DTEXTUREOP
{
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
};

constexpr DWORD D3DTA_DIFFUSE = 0;
constexpr DWORD D3DTA_CURRENT = 1;
constexpr DWORD D3DTA_TEXTURE = 2;

enum D3DTRANSFORMSTATETYPE
{
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_WORLD = 256,
};

enum D3DPRIMITIVETYPE
{
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

enum D3DBACKBUFFER_TYPE
{
    D3DBACKBUFFER_TYPE_MONO = 0,
};

// Vertex formats: which fields a vertex has, in this order.
constexpr DWORD D3DFVF_XYZ = 0x002;
constexpr DWORD D3DFVF_XYZRHW = 0x004;
constexpr DWORD D3DFVF_NORMAL = 0x010;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
constexpr DWORD D3DFVF_TEX1 = 0x100;

constexpr DWORD D3DUSAGE_WRITEONLY = 0x00000008;

struct D3DCOLORVALUE
{
    float r, g, b, a;
};

struct D3DVECTOR
{
    float x, y, z;
};

enum D3DLIGHTTYPE
{
    D3DLIGHT_POINT = 1,
    D3DLIGHT_SPOT = 2,
    D3DLIGHT_DIRECTIONAL = 3,
};

struct D3DLIGHT9
{
    D3DLIGHTTYPE Type;
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Ambient;
    D3DVECTOR Position;
    D3DVECTOR Direction;
    float Range;
    float Falloff;
    float Attenuation0;
    float Attenuation1;
    float Attenuation2;
    float Theta;
    float Phi;
};

struct D3DMATERIAL9
{
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    float Power;
};

enum D3DDEVTYPE
{
    D3DDEVTYPE_HAL = 1,
    D3DDEVTYPE_REF = 2,
};

enum D3DRESOURCETYPE
{
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_TEXTURE = 3,
};

enum D3DPOOL
{
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
};

constexpr DWORD D3DADAPTER_DEFAULT = 0;
constexpr DWORD D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING = 0x00080000;

constexpr DWORD D3DCREATE_PUREDEVICE = 0x00000010;
constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x00000020;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x00000040;

constexpr DWORD D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000;
constexpr DWORD D3DDEVCAPS_PUREDEVICE = 0x00100000;
constexpr DWORD D3DVTXPCAPS_TWEENING = 0x00000040;
inline constexpr DWORD D3DVS_VERSION(DWORD major, DWORD minor) { return 0xFFFE0000u | (major << 8) | minor; }

constexpr DWORD D3DCLEAR_TARGET = 0x1;
constexpr DWORD D3DCLEAR_ZBUFFER = 0x2;
constexpr DWORD D3DCLEAR_STENCIL = 0x4;

constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
constexpr HRESULT D3DERR_DEVICELOST = static_cast<HRESULT>(0x88760868u);

inline constexpr D3DCOLOR D3DCOLOR_ARGB(DWORD a, DWORD r, DWORD g, DWORD b)
{
    return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

// The part of the device capabilities the game reads.
struct D3DCAPS9
{
    D3DDEVTYPE DeviceType;
    UINT AdapterOrdinal;
    DWORD DevCaps;
    DWORD MaxTextureWidth;
    DWORD MaxTextureHeight;
    DWORD VertexProcessingCaps;
    DWORD VertexShaderVersion;
};

struct D3DSURFACE_DESC
{
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    UINT Width;
    UINT Height;
};

struct D3DPRESENT_PARAMETERS
{
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
};

struct D3DRECT
{
    LONG x1;
    LONG y1;
    LONG x2;
    LONG y2;
};

class IDirect3DDevice9;
class IDirect3DTexture9;
class CRecordingDevice;

// The reference count of the COM-style objects: Release deletes the object at the last reference.
template <class T> class TRefCounted
{
public:
    UINT AddRef() { return ++m_uRefs; }
    UINT Release()
    {
        UINT uRefs = --m_uRefs;
        if (uRefs == 0)
            delete static_cast<T*>(this);
        return uRefs;
    }

protected:
    TRefCounted() = default;
    ~TRefCounted() = default;

private:
    UINT m_uRefs = 1;
};

// Vertex and index buffers live in memory; the device draws them from there.
class CMemoryBuffer
{
public:
    HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags);
    HRESULT Unlock();
    UINT GetSize() const { return static_cast<UINT>(m_Data.size()); }
    const BYTE* GetData() const { return m_Data.data(); }

protected:
    explicit CMemoryBuffer(UINT uLength) : m_Data(uLength) {}
    std::vector<BYTE> m_Data;
};

class IDirect3DVertexBuffer9 : public CMemoryBuffer, public TRefCounted<IDirect3DVertexBuffer9>
{
public:
    IDirect3DVertexBuffer9(UINT uLength, DWORD dwFVF) : CMemoryBuffer(uLength), m_dwFVF(dwFVF) {}
    DWORD GetFVF() const { return m_dwFVF; }

private:
    DWORD m_dwFVF;
};

class IDirect3DIndexBuffer9 : public CMemoryBuffer, public TRefCounted<IDirect3DIndexBuffer9>
{
public:
    explicit IDirect3DIndexBuffer9(UINT uLength) : CMemoryBuffer(uLength) {}
};

// A surface is the back buffer (the offscreen target) or level 0 of a texture.
class IDirect3DSurface9 : public TRefCounted<IDirect3DSurface9>
{
public:
    IDirect3DSurface9(IDirect3DDevice9* pBackBufferOf, IDirect3DTexture9* pLevelOf);
    ~IDirect3DSurface9();
    HRESULT GetDesc(D3DSURFACE_DESC* pDesc);
    IDirect3DDevice9* GetBackBufferDevice() const { return m_pDevice; }
    IDirect3DTexture9* GetTexture() const { return m_pTexture; }

private:
    IDirect3DDevice9* m_pDevice;
    IDirect3DTexture9* m_pTexture;
};

class IDirect3DDevice9
{
public:
    IDirect3DDevice9();
    // A device with no GL that keeps its draws in the recorder.
    explicit IDirect3DDevice9(CRecordingDevice* pRecorder);
    ~IDirect3DDevice9();
    IDirect3DDevice9(const IDirect3DDevice9&) = delete;
    IDirect3DDevice9& operator=(const IDirect3DDevice9&) = delete;

    HRESULT GetDeviceCaps(D3DCAPS9* pCaps);
    HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil);
    HRESULT BeginScene();
    HRESULT EndScene();

    HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value);
    HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue);
    HRESULT SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value);
    HRESULT GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue);
    HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value);
    HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue);
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DXMATRIX* pMatrix);
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DXMATRIX* pMatrix);
    HRESULT SetMaterial(const D3DMATERIAL9* pMaterial);
    HRESULT GetMaterial(D3DMATERIAL9* pMaterial);
    HRESULT SetLight(DWORD Index, const D3DLIGHT9* pLight);
    HRESULT GetLight(DWORD Index, D3DLIGHT9* pLight);
    HRESULT LightEnable(DWORD Index, BOOL bEnable);
    HRESULT GetLightEnable(DWORD Index, BOOL* pEnable);
    // The texture of stage 0, held by the device while it is set.
    HRESULT SetTexture(DWORD Stage, IDirect3DTexture9* pTexture);
    IDirect3DTexture9* GetCurrentTexture() const { return m_pTexture; }
    HRESULT SetFVF(DWORD FVF);
    HRESULT GetFVF(DWORD* pFVF);

    HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                               IDirect3DVertexBuffer9** ppVertexBuffer, HANDLE* pSharedHandle);
    HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                              IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle);
    HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes, UINT Stride);
    HRESULT SetIndices(IDirect3DIndexBuffer9* pIndexData);

    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount, const void* pVertexStreamZeroData,
                            UINT VertexStreamZeroStride);
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices,
                                   UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat,
                                   const void* pVertexStreamZeroData, UINT VertexStreamZeroStride);
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, int BaseVertexIndex, UINT MinVertexIndex,
                                 UINT NumVertices, UINT StartIndex, UINT PrimitiveCount);

    HRESULT GetBackBuffer(UINT iSwapChain, UINT iBackBuffer, D3DBACKBUFFER_TYPE Type, IDirect3DSurface9** ppBackBuffer);

    // The framework's side: the target the device draws into.
    void SetRenderTarget(unsigned int uFramebuffer, UINT uWidth, UINT uHeight);
    bool IsInScene() const { return m_bInScene; }

    // The platform's side: the recorder of a recording device, the target, and GL state that others
    // changed behind the device's back.
    CRecordingDevice* GetRecorder() const { return m_pRecorder; }
    unsigned int GetFramebuffer() const { return m_uFramebuffer; }
    UINT GetTargetWidth() const { return m_uWidth; }
    UINT GetTargetHeight() const { return m_uHeight; }
    void ForgetBindings();
    // Draws sprite quads (four vertices each: x, y, z, colour, u, v) with the device's state.
    void DrawQuads(const void* pVertices, UINT uQuads);

    static constexpr int MAX_LIGHTS = 8;

private:
    void SetDefaultStates();
    // iKind is the recorder's kind of draw.
    HRESULT Draw(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount, const BYTE* pVertices, UINT uVertexCount,
                 UINT uStride, const WORD* pIndices, UINT uIndexCount, int iKind);
    void ApplyState(bool bPretransformed);
    void ApplyTransforms(bool bPretransformed);
    void ApplyLights();
    void ApplyTexture();
    void Record(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount, const BYTE* pVertices, UINT uVertexCount,
                UINT uStride, const WORD* pIndices, UINT uIndexCount, int iKind);

    CRecordingDevice* m_pRecorder;
    unsigned int m_uFramebuffer;
    UINT m_uWidth;
    UINT m_uHeight;
    bool m_bInScene;

    DWORD m_RenderStates[D3DRS_TABLE_SIZE];
    DWORD m_SamplerStates[D3DSAMP_TABLE_SIZE];
    DWORD m_StageStates[D3DTSS_TABLE_SIZE];
    D3DXMATRIX m_mWorld;
    D3DXMATRIX m_mView;
    D3DXMATRIX m_mProjection;
    D3DMATERIAL9 m_Material;
    D3DLIGHT9 m_Lights[MAX_LIGHTS];
    bool m_bLightOn[MAX_LIGHTS];
    IDirect3DTexture9* m_pTexture;
    DWORD m_dwFVF;
    IDirect3DVertexBuffer9* m_pStream;
    UINT m_uStreamOffset;
    UINT m_uStreamStride;
    IDirect3DIndexBuffer9* m_pIndices;

    // What has changed since it was last given to GL.
    DWORD m_dwDirty;
    int m_iAppliedSpace; // 0 none, 1 pre-transformed, 2 transformed
    std::vector<float> m_Scratch;
    bool m_bBgraColours;
    bool m_bProvokingFirst;
};

// The Direct3D object: adapters and format checks.
class IDirect3D9
{
public:
    HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                              D3DRESOURCETYPE RType, D3DFORMAT CheckFormat);
};
