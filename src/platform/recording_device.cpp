/*
 * Builds the draw records and hands out armed failures. Add fills a record with neutral values and
 * a snapshot of the state read back from the device, and its caller then sets what is particular
 * to the draw, as RecordCopy does.
 */
#include "platform/recording_device.h"

#include "platform/texture.h"

CRecordingDevice::CRecordingDevice() : m_dwMaxTexture(4096), m_dwFailures(0), m_Device(this) {}

HRESULT CRecordingDevice::TakeFailure(ERecordedFailure eKind)
{
    if (!(m_dwFailures & eKind))
        return S_OK;
    // Each kind is its own bit, so taking one failure leaves another kind armed.
    m_dwFailures &= ~static_cast<DWORD>(eKind);
    return E_FAIL;
}

// The reference points into m_Draws, so it must be filled in before the next Add or ClearDraws.
SDrawRecord& CRecordingDevice::Add(EDrawKind eKind)
{
    m_Draws.emplace_back();
    SDrawRecord& record = m_Draws.back();
    record.m_eKind = eKind;
    record.m_pTexture = nullptr;
    record.m_SourceRect = RECT{0, 0, 0, 0};
    record.m_DestRect = RECT{0, 0, 0, 0};
    record.m_vCentre = D3DXVECTOR3(0, 0, 0);
    record.m_vPosition = D3DXVECTOR3(0, 0, 0);
    record.m_Colour = 0;
    D3DXMatrixIdentity(&record.m_mSprite);
    IDirect3DDevice9& device = m_Device;
    device.GetTransform(D3DTS_WORLD, &record.m_mWorld);
    device.GetTransform(D3DTS_VIEW, &record.m_mView);
    device.GetTransform(D3DTS_PROJECTION, &record.m_mProjection);
    DWORD dwValue = 0;
    device.GetRenderState(D3DRS_ALPHABLENDENABLE, &dwValue);
    record.m_bBlend = dwValue != 0;
    device.GetRenderState(D3DRS_SRCBLEND, &record.m_dwSrcBlend);
    device.GetRenderState(D3DRS_DESTBLEND, &record.m_dwDestBlend);
    device.GetSamplerState(0, D3DSAMP_MINFILTER, &record.m_dwMinFilter);
    device.GetSamplerState(0, D3DSAMP_MAGFILTER, &record.m_dwMagFilter);
    device.GetFVF(&record.m_dwFVF);
    record.m_ePrimitive = D3DPT_TRIANGLELIST;
    record.m_uPrimitiveCount = 0;
    // Flushes count from 0, so -1 marks a record with no flush number set.
    record.m_iFlush = -1;
    return record;
}

void CRecordingDevice::RecordCopy(IDirect3DSurface9* pDest, const RECT& dest, IDirect3DSurface9*, const RECT& src)
{
    SDrawRecord& record = Add(DRAW_COPY);
    record.m_pTexture = pDest->GetTexture();
    record.m_SourceRect = src;
    record.m_DestRect = dest;
}
