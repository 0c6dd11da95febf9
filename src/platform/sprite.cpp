#include "platform/sprite.h"

#include "platform/recording_device.h"
#include "platform/texture.h"

#include <cstring>

namespace
{

// These three lists must name each render, sampler and stage state that SaveAndSetStates changes;
// one left out would leak from the batch into the caller's later draws.
const D3DRENDERSTATETYPE g_SavedRenderStates[] = {
    D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND, D3DRS_BLENDOP,  D3DRS_ALPHATESTENABLE,
    D3DRS_ALPHAFUNC,        D3DRS_ALPHAREF, D3DRS_CULLMODE,  D3DRS_LIGHTING,
};
const D3DSAMPLERSTATETYPE g_SavedSamplerStates[] = {D3DSAMP_ADDRESSU, D3DSAMP_ADDRESSV, D3DSAMP_MINFILTER,
                                                    D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER};
const D3DTEXTURESTAGESTATETYPE g_SavedStageStates[] = {D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_COLORARG2,
                                                       D3DTSS_ALPHAOP, D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2};
// The arrays in SSavedState take their sizes from these counts, so a state added to a list is
// saved and restored without further edits.
constexpr int RENDER_COUNT = sizeof(g_SavedRenderStates) / sizeof(g_SavedRenderStates[0]);
constexpr int SAMPLER_COUNT = sizeof(g_SavedSamplerStates) / sizeof(g_SavedSamplerStates[0]);
constexpr int STAGE_COUNT = sizeof(g_SavedStageStates) / sizeof(g_SavedStageStates[0]);

// A sprite vertex as the device draws it: position, colour as RGBA bytes, texture coordinate.
struct SSpriteVertex
{
    float x, y, z;
    BYTE rgba[4];
    float u, v;
};
// Position 12 bytes, colour 4 and texture coordinate 8. Flush uses the same size to find where a
// run starts.
static_assert(sizeof(SSpriteVertex) == 24, "the device draws sprite vertices 24 bytes apart");

} // namespace

// Filled by SaveAndSetStates and read by RestoreStates. It is allocated once with the sprite and
// overwritten by each batch that saves state.
struct ID3DXSprite::SSavedState
{
    DWORD m_Render[RENDER_COUNT];
    DWORD m_Sampler[SAMPLER_COUNT];
    DWORD m_Stage[STAGE_COUNT];
    // Carries a reference from the save to the restore; null when no texture was set.
    IDirect3DTexture9* m_pTexture;
    DWORD m_dwFVF;
    D3DXMATRIX m_mWorld, m_mView, m_mProjection;
};

ID3DXSprite::ID3DXSprite(IDirect3DDevice9* pDevice)
    : m_pDevice(pDevice), m_dwFlags(0), m_bBegun(false), m_iFlushes(0), m_pSaved(new SSavedState())
{
    D3DXMatrixIdentity(&m_mTransform);
}

ID3DXSprite::~ID3DXSprite()
{
    // A batch released with sprites queued, or between Begin and End, gives back what it held.
    DropQueue();
    if (m_pSaved->m_pTexture)
        m_pSaved->m_pTexture->Release();
    delete m_pSaved;
}

void ID3DXSprite::DropQueue()
{
    for (SQueued& q : m_Queue)
        q.m_pTexture->Release();
    m_Queue.clear();
}

HRESULT D3DXCreateSprite(IDirect3DDevice9* pDevice, ID3DXSprite** ppSprite)
{
    if (!pDevice || !ppSprite)
        return D3DERR_INVALIDCALL;
    *ppSprite = nullptr;
    // A recorder can make the creation fail. The output is null by then, so the caller is not left
    // with a stale pointer.
    if (pDevice->GetRecorder() && FAILED(pDevice->GetRecorder()->TakeFailure(RECORD_FAIL_SPRITE)))
        return E_OUTOFMEMORY;
    *ppSprite = new ID3DXSprite(pDevice);
    return S_OK;
}

// All reading comes before the first change, since a value read later could already be the batch's
// own. m_dwFlags must be set before the call.
void ID3DXSprite::SaveAndSetStates()
{
    IDirect3DDevice9* d = m_pDevice;
    SSavedState& saved = *m_pSaved;
    for (int i = 0; i < RENDER_COUNT; ++i)
        d->GetRenderState(g_SavedRenderStates[i], &saved.m_Render[i]);
    for (int i = 0; i < SAMPLER_COUNT; ++i)
        d->GetSamplerState(0, g_SavedSamplerStates[i], &saved.m_Sampler[i]);
    for (int i = 0; i < STAGE_COUNT; ++i)
        d->GetTextureStageState(0, g_SavedStageStates[i], &saved.m_Stage[i]);
    // Held until End gives it back, since the batch's own flushes replace it on the device.
    saved.m_pTexture = d->GetCurrentTexture();
    if (saved.m_pTexture)
        saved.m_pTexture->AddRef();
    d->GetFVF(&saved.m_dwFVF);
    d->GetTransform(D3DTS_WORLD, &saved.m_mWorld);
    d->GetTransform(D3DTS_VIEW, &saved.m_mView);
    d->GetTransform(D3DTS_PROJECTION, &saved.m_mProjection);

    // Without this flag the caller's blending and alpha test stay in force.
    if (m_dwFlags & D3DXSPRITE_ALPHABLEND)
    {
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        d->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
        d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        // Greater than 0 drops fully transparent pixels and keeps all others.
        d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        d->SetRenderState(D3DRS_ALPHAREF, 0);
    }
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    // Colour and alpha are both texture times vertex colour, so opaque white shows the texture
    // unchanged.
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    // In object space the caller's world, view and projection matrices stay in use.
    if (!(m_dwFlags & D3DXSPRITE_OBJECTSPACE))
    {
        // Screen space: the batch's own pixel projection, with Direct3D's half-pixel offset.
        D3DXMATRIX identity, projection;
        D3DXMatrixIdentity(&identity);
        // On a target 640 wide, x = 0.5 lands on the left edge and x = 640.5 on the right. The
        // bottom value is larger than the top one, so y grows downwards, and z runs from 0 to 1.
        D3DXMatrixOrthoOffCenterLH(&projection, 0.5f, d->GetTargetWidth() + 0.5f, d->GetTargetHeight() + 0.5f, 0.5f,
                                   0.0f, 1.0f);
        d->SetTransform(D3DTS_WORLD, &identity);
        d->SetTransform(D3DTS_VIEW, &identity);
        d->SetTransform(D3DTS_PROJECTION, &projection);
    }
}

void ID3DXSprite::RestoreStates()
{
    IDirect3DDevice9* d = m_pDevice;
    SSavedState& saved = *m_pSaved;
    for (int i = 0; i < RENDER_COUNT; ++i)
        d->SetRenderState(g_SavedRenderStates[i], saved.m_Render[i]);
    for (int i = 0; i < SAMPLER_COUNT; ++i)
        d->SetSamplerState(0, g_SavedSamplerStates[i], saved.m_Sampler[i]);
    for (int i = 0; i < STAGE_COUNT; ++i)
        d->SetTextureStageState(0, g_SavedStageStates[i], saved.m_Stage[i]);
    d->SetTexture(0, saved.m_pTexture);
    if (saved.m_pTexture)
        saved.m_pTexture->Release();
    saved.m_pTexture = nullptr;
    d->SetFVF(saved.m_dwFVF);
    d->SetTransform(D3DTS_WORLD, &saved.m_mWorld);
    d->SetTransform(D3DTS_VIEW, &saved.m_mView);
    d->SetTransform(D3DTS_PROJECTION, &saved.m_mProjection);
}

// Batches do not nest. The transform is not reset here, so one set earlier still applies.
HRESULT ID3DXSprite::Begin(DWORD Flags)
{
    if (m_bBegun)
        return D3DERR_INVALIDCALL;
    m_bBegun = true;
    m_dwFlags = Flags;
    m_iFlushes = 0;
    // With D3DXSPRITE_DONOTSAVESTATE the states are neither saved nor set, and the batch draws
    // under the caller's own. End tests the same flag, because m_pSaved holds nothing from this
    // batch.
    if (!(Flags & D3DXSPRITE_DONOTSAVESTATE))
        SaveAndSetStates();
    return S_OK;
}

HRESULT ID3DXSprite::End()
{
    if (!m_bBegun)
        return D3DERR_INVALIDCALL;
    // Must come before the restore, so that the queued sprites draw under the batch's states, and
    // before m_bBegun is cleared, because Flush refuses to work outside a batch.
    Flush();
    if (!(m_dwFlags & D3DXSPRITE_DONOTSAVESTATE))
        RestoreStates();
    m_bBegun = false;
    return S_OK;
}

// Affects later Draw calls only; sprites already queued keep their corners. It may be called
// outside a batch.
HRESULT ID3DXSprite::SetTransform(const D3DXMATRIX* pTransform)
{
    if (!pTransform)
        return D3DERR_INVALIDCALL;
    m_mTransform = *pTransform;
    return S_OK;
}

HRESULT ID3DXSprite::GetTransform(D3DXMATRIX* pTransform)
{
    if (!pTransform)
        return D3DERR_INVALIDCALL;
    *pTransform = m_mTransform;
    return S_OK;
}

HRESULT ID3DXSprite::Draw(IDirect3DTexture9* pTexture, const RECT* pSrcRect, const D3DXVECTOR3* pCenter,
                          const D3DXVECTOR3* pPosition, D3DCOLOR Color)
{
    if (!m_bBegun || !pTexture)
        return D3DERR_INVALIDCALL;
    m_Queue.emplace_back();
    SQueued& q = m_Queue.back();
    // Held until the flush, so that the caller may release its texture at once.
    q.m_pTexture = pTexture;
    pTexture->AddRef();
    q.m_Rect = pSrcRect ? *pSrcRect
                        : RECT{0, 0, static_cast<LONG>(pTexture->GetWidth()), static_cast<LONG>(pTexture->GetHeight())};
    q.m_vCentre = pCenter ? *pCenter : D3DXVECTOR3(0, 0, 0);
    q.m_vPosition = pPosition ? *pPosition : D3DXVECTOR3(0, 0, 0);
    q.m_Colour = Color;
    q.m_mTransform = m_mTransform;
    // The corners are placed now, under the transform of this moment.
    const float x0 = q.m_vPosition.x - q.m_vCentre.x, y0 = q.m_vPosition.y - q.m_vCentre.y;
    const float z = q.m_vPosition.z - q.m_vCentre.z;
    const float w = static_cast<float>(q.m_Rect.right - q.m_Rect.left);
    const float h = static_cast<float>(q.m_Rect.bottom - q.m_Rect.top);
    const D3DXMATRIX& m = m_mTransform;
    const float xs[4] = {x0, x0 + w, x0 + w, x0};
    const float ys[4] = {y0, y0, y0 + h, y0 + h};
    for (int i = 0; i < 4; ++i)
    {
        q.m_Corners[i].x = xs[i] * m._11 + ys[i] * m._21 + z * m._31 + m._41;
        q.m_Corners[i].y = xs[i] * m._12 + ys[i] * m._22 + z * m._32 + m._42;
        q.m_Corners[i].z = xs[i] * m._13 + ys[i] * m._23 + z * m._33 + m._43;
    }
    return S_OK;
}

// Adds one record per sprite, even where neighbours share a texture and the drawing path would
// merge them.
void ID3DXSprite::RecordQueue()
{
    CRecordingDevice* pRecorder = m_pDevice->GetRecorder();
    for (const SQueued& q : m_Queue)
    {
        m_pDevice->SetTexture(0, q.m_pTexture);
        SDrawRecord& record = pRecorder->Add(DRAW_SPRITE);
        record.m_pTexture = q.m_pTexture;
        record.m_SourceRect = q.m_Rect;
        record.m_vCentre = q.m_vCentre;
        record.m_vPosition = q.m_vPosition;
        record.m_Colour = q.m_Colour;
        record.m_mSprite = q.m_mTransform;
        record.m_ePrimitive = D3DPT_TRIANGLELIST;
        // The four corners stored below stand for two triangles.
        record.m_uPrimitiveCount = 2;
        // Sprites of one flush share a number, starting at 0 in each batch.
        record.m_iFlush = m_iFlushes;
        const float fTexW = static_cast<float>(q.m_pTexture->GetWidth());
        const float fTexH = static_cast<float>(q.m_pTexture->GetHeight());
        // Texels become fractions of the texture: a rectangle from 0 to 32 on a texture 64 wide
        // runs from 0 to 0.5.
        const float us[4] = {q.m_Rect.left / fTexW, q.m_Rect.right / fTexW, q.m_Rect.right / fTexW,
                             q.m_Rect.left / fTexW};
        const float vs[4] = {q.m_Rect.top / fTexH, q.m_Rect.top / fTexH, q.m_Rect.bottom / fTexH,
                             q.m_Rect.bottom / fTexH};
        for (int i = 0; i < 4; ++i)
            record.m_Vertices.push_back(
                SRecordedVertex{q.m_Corners[i].x, q.m_Corners[i].y, q.m_Corners[i].z, 1.0f, q.m_Colour, us[i], vs[i]});
    }
}

HRESULT ID3DXSprite::Flush()
{
    if (!m_bBegun)
        return D3DERR_INVALIDCALL;
    if (m_Queue.empty())
        return S_OK;
    m_pDevice->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    if (m_pDevice->GetRecorder())
        RecordQueue();
    else
    {
        m_Vertices.resize(m_Queue.size() * 4 * sizeof(SSpriteVertex));
        SSpriteVertex* pOut = reinterpret_cast<SSpriteVertex*>(m_Vertices.data());
        size_t nRunStart = 0;
        for (size_t i = 0; i < m_Queue.size(); ++i)
        {
            const SQueued& q = m_Queue[i];
            const float fTexW = static_cast<float>(q.m_pTexture->GetWidth());
            const float fTexH = static_cast<float>(q.m_pTexture->GetHeight());
            const float u0 = q.m_Rect.left / fTexW, u1 = q.m_Rect.right / fTexW;
            const float v0 = q.m_Rect.top / fTexH, v1 = q.m_Rect.bottom / fTexH;
            const float us[4] = {u0, u1, u1, u0};
            const float vs[4] = {v0, v0, v1, v1};
            const BYTE rgba[4] = {static_cast<BYTE>(q.m_Colour >> 16), static_cast<BYTE>(q.m_Colour >> 8),
                                  static_cast<BYTE>(q.m_Colour), static_cast<BYTE>(q.m_Colour >> 24)};
            for (int c = 0; c < 4; ++c, ++pOut)
            {
                pOut->x = q.m_Corners[c].x;
                pOut->y = q.m_Corners[c].y;
                pOut->z = q.m_Corners[c].z;
                std::memcpy(pOut->rgba, rgba, 4);
                pOut->u = us[c];
                pOut->v = vs[c];
            }
            // A run of sprites from one texture goes out in one draw.
            const bool bRunEnds = i + 1 == m_Queue.size() || m_Queue[i + 1].m_pTexture != q.m_pTexture;
            if (bRunEnds)
            {
                m_pDevice->SetTexture(0, q.m_pTexture);
                m_pDevice->DrawQuads(m_Vertices.data() + nRunStart * 4 * sizeof(SSpriteVertex),
                                     static_cast<UINT>(i + 1 - nRunStart));
                nRunStart = i + 1;
            }
        }
    }
    DropQueue();
    ++m_iFlushes;
    return S_OK;
}
