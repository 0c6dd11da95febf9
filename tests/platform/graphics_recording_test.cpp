// The sprite batch and the device's draws as the recording device keeps them, with no GL.
#include "platform/recording_device.h"
#include "platform/sprite.h"
#include "platform/texture.h"

#include <cstring>
#include <gtest/gtest.h>

namespace
{

// The members follow the order D3D9 sets for D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1: four
// position floats, the colour, one texture coordinate pair. The tests pass sizeof(SScreenVertex),
// 28 bytes, as the stride, so a member added or moved here breaks the match with the format they
// set.
struct SScreenVertex
{
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

// Each test gets a new recorder, so its list of draws starts empty. The device belongs to the
// recorder and is not released here, while the two textures and the sprite are. The texture sizes
// matter to the tests: 64 by 32 is what texture coordinates are divided by, and 16 by 16 is the
// size a draw without a rectangle must report.
class Recording : public testing::Test
{
protected:
    void SetUp() override
    {
        m_pDevice = m_Recorder.GetDevice();
        ASSERT_EQ(D3DXCreateTexture(m_pDevice, 64, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_pTexture), S_OK);
        ASSERT_EQ(D3DXCreateTexture(m_pDevice, 16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_pOther), S_OK);
        ASSERT_EQ(D3DXCreateSprite(m_pDevice, &m_pSprite), S_OK);
    }
    void TearDown() override
    {
        m_pSprite->Release();
        m_pTexture->Release();
        m_pOther->Release();
    }
    // Asks the device itself, so a test sees what is in force there and not what the sprite batch
    // meant to set.
    DWORD State(D3DRENDERSTATETYPE state)
    {
        DWORD dw = 0;
        m_pDevice->GetRenderState(state, &dw);
        return dw;
    }
    DWORD Sampler(D3DSAMPLERSTATETYPE type)
    {
        DWORD dw = 0;
        m_pDevice->GetSamplerState(0, type, &dw);
        return dw;
    }

    CRecordingDevice m_Recorder;
    IDirect3DDevice9* m_pDevice = nullptr;
    IDirect3DTexture9* m_pTexture = nullptr;
    IDirect3DTexture9* m_pOther = nullptr;
    ID3DXSprite* m_pSprite = nullptr;
};

TEST_F(Recording, BeginSetsTheBatchStatesAndEndGivesTheDeviceItsOwnBack)
{
    // Each value set here differs from the one Begin sets, so both the change and the way back can
    // be seen.
    m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    m_pDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
    m_pDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
    m_pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    // The sprite is drawn with the other texture, so finding m_pOther again after End proves that
    // it was put back.
    m_pDevice->SetTexture(0, m_pOther);
    ASSERT_EQ(m_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE), S_OK);
    // A batch that is already open refuses a second Begin, and the states of the first stay in
    // force, as the checks below read.
    EXPECT_EQ(m_pSprite->Begin(D3DXSPRITE_ALPHABLEND), D3DERR_INVALIDCALL);
    EXPECT_EQ(State(D3DRS_ALPHABLENDENABLE), DWORD(TRUE));
    EXPECT_EQ(State(D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
    EXPECT_EQ(State(D3DRS_DESTBLEND), DWORD(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(State(D3DRS_ALPHATESTENABLE), DWORD(TRUE));
    EXPECT_EQ(State(D3DRS_ALPHAFUNC), DWORD(D3DCMP_GREATER));
    // With GREATER as the test, a reference of 0 drops just the pixels whose alpha is 0.
    EXPECT_EQ(State(D3DRS_ALPHAREF), 0u);
    EXPECT_EQ(State(D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
    EXPECT_EQ(State(D3DRS_LIGHTING), DWORD(FALSE));
    EXPECT_EQ(Sampler(D3DSAMP_ADDRESSU), DWORD(D3DTADDRESS_CLAMP));
    EXPECT_EQ(Sampler(D3DSAMP_MINFILTER), DWORD(D3DTEXF_LINEAR));
    DWORD dwOp = 0;
    m_pDevice->GetTextureStageState(0, D3DTSS_ALPHAOP, &dwOp);
    EXPECT_EQ(dwOp, DWORD(D3DTOP_MODULATE));
    m_pSprite->Draw(m_pTexture, nullptr, nullptr, nullptr, 0xFFFFFFFF);
    ASSERT_EQ(m_pSprite->End(), S_OK);
    EXPECT_EQ(State(D3DRS_CULLMODE), DWORD(D3DCULL_CW));
    EXPECT_EQ(State(D3DRS_LIGHTING), DWORD(TRUE));
    // The test never set this state, so FALSE is the value the device had before Begin.
    EXPECT_EQ(State(D3DRS_ALPHABLENDENABLE), DWORD(FALSE));
    EXPECT_EQ(Sampler(D3DSAMP_ADDRESSU), DWORD(D3DTADDRESS_MIRROR));
    EXPECT_EQ(Sampler(D3DSAMP_MINFILTER), DWORD(D3DTEXF_POINT));
    EXPECT_EQ(m_pDevice->GetCurrentTexture(), m_pOther);
    // Flush was not called, so this one record can come only from End.
    ASSERT_EQ(m_Recorder.GetDraws().size(), 1u) << "End flushes";
    EXPECT_EQ(m_pSprite->End(), D3DERR_INVALIDCALL);
}

TEST_F(Recording, SpritesKeepTheirTransformOfDrawTimeAndTheDeviceStateOfFlushTime)
{
    m_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    // A region 16 wide and 8 high, whose edges lie inside the texture, so a mixed-up edge shows in
    // the coordinates.
    const RECT rect = {8, 4, 24, 12};
    const D3DXVECTOR3 position(100, 50, 0);
    m_pSprite->Draw(m_pTexture, &rect, nullptr, &position, 0x80FFFFFF);
    D3DXMATRIX scale;
    D3DXMatrixScaling(&scale, 2, 2, 1);
    // Replaces the transform for the sprites queued from here on; the one already queued keeps the
    // identity and stays at its unscaled place.
    m_pSprite->SetTransform(&scale);
    const D3DXVECTOR3 centre(8, 4, 0);
    m_pSprite->Draw(m_pTexture, &rect, &centre, &position, 0xFFFFFFFF);
    // A sprite without a texture is refused and not queued, which is why three records and not
    // four are expected below.
    EXPECT_EQ(m_pSprite->Draw(nullptr, &rect, nullptr, &position, 0xFFFFFFFF), D3DERR_INVALIDCALL);
    // Changed before the flush: the queued sprites go out with it, as the batch draws only then.
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 5, 6, 0);
    m_pDevice->SetTransform(D3DTS_WORLD, &world);
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    EXPECT_TRUE(m_Recorder.GetDraws().empty()) << "nothing is drawn before the flush";
    m_pSprite->Flush();
    // Set back after the flush, so that the third sprite is recorded with a different blend from
    // the first two.
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    m_pSprite->Draw(m_pOther, nullptr, nullptr, nullptr, 0xFFFFFFFF);
    m_pSprite->End();

    const std::vector<SDrawRecord>& draws = m_Recorder.GetDraws();
    ASSERT_EQ(draws.size(), 3u);
    const SDrawRecord& first = draws[0];
    EXPECT_EQ(first.m_eKind, DRAW_SPRITE);
    EXPECT_EQ(first.m_pTexture, m_pTexture);
    EXPECT_EQ(first.m_SourceRect.left, 8);
    EXPECT_EQ(first.m_Colour, 0x80FFFFFFu);
    EXPECT_EQ(first.m_dwDestBlend, DWORD(D3DBLEND_ONE));
    // The world matrix is kept beside the vertices and not applied to them: the first corner below
    // is still at x = 100, not 105.
    EXPECT_FLOAT_EQ(first.m_mWorld._41, 5.0f);
    EXPECT_EQ(first.m_iFlush, 0);
    ASSERT_EQ(first.m_Vertices.size(), 4u);
    EXPECT_FLOAT_EQ(first.m_Vertices[0].x, 100.0f);
    // Corner 2 lies opposite corner 0: 100 + (24 - 8) = 116 across and 50 + (12 - 4) = 58 down.
    EXPECT_FLOAT_EQ(first.m_Vertices[2].x, 116.0f);
    EXPECT_FLOAT_EQ(first.m_Vertices[2].y, 58.0f);
    // Coordinates are the rectangle's edges over the texture's size, with no half-texel shift: 8 /
    // 64 = 0.125 and 12 / 32 = 0.375.
    EXPECT_FLOAT_EQ(first.m_Vertices[0].u, 8.0f / 64.0f);
    EXPECT_FLOAT_EQ(first.m_Vertices[2].v, 12.0f / 32.0f);

    const SDrawRecord& second = draws[1];
    EXPECT_TRUE(second.m_mSprite == scale);
    // (position - centre) scaled by 2: from (92, 46) to (108, 54), doubled.
    EXPECT_FLOAT_EQ(second.m_Vertices[0].x, 184.0f);
    EXPECT_FLOAT_EQ(second.m_Vertices[2].y, 108.0f);

    const SDrawRecord& third = draws[2];
    // Flushes count from 0: the explicit Flush was 0, so what End sends out is 1.
    EXPECT_EQ(third.m_iFlush, 1);
    EXPECT_EQ(third.m_dwDestBlend, DWORD(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(third.m_SourceRect.right, 16) << "no rectangle is the whole texture";
    EXPECT_FLOAT_EQ(third.m_Vertices[2].x, 32.0f) << "the transform applies to every later sprite";
}

TEST_F(Recording, DirectDrawsKeepTheirVerticesTextureAndFormat)
{
    // The corners run in strip order, so triangles 0-1-2 and 1-2-3 cover the rectangle. The
    // coordinates are 800 / 1024 and 600 / 1024, which a float holds exactly.
    const SScreenVertex quad[4] = {{0, 0, 0, 1, 0x99000000, 0, 0},
                                   {800, 0, 0, 1, 0x99000000, 0.78125f, 0},
                                   {0, 600, 0, 1, 0x99000000, 0, 0.5859375f},
                                   {800, 600, 0, 1, 0x99000000, 0.78125f, 0.5859375f}};
    m_pDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    m_pDevice->SetTexture(0, nullptr);
    ASSERT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SScreenVertex)), S_OK);
    // The same rectangle as a list: two triangles sharing the edge between corners 1 and 2. The
    // highest index is 3, so the draw needs four vertices.
    const WORD indices[6] = {0, 1, 2, 2, 1, 3};
    m_pDevice->SetTexture(0, m_pTexture);
    ASSERT_EQ(m_pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16, quad,
                                                sizeof(SScreenVertex)),
              S_OK);
    // Declares three vertices while the indices still reach 3, so the draw is refused instead of
    // reading past the declared range.
    EXPECT_EQ(m_pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 2, indices, D3DFMT_INDEX16, quad,
                                                sizeof(SScreenVertex)),
              D3DERR_INVALIDCALL);
    m_pDevice->SetFVF(0);
    EXPECT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SScreenVertex)), D3DERR_INVALIDCALL)
        << "a format without positions draws nothing";

    const std::vector<SDrawRecord>& draws = m_Recorder.GetDraws();
    // The two refused draws left no record.
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].m_eKind, DRAW_PRIMITIVE);
    EXPECT_EQ(draws[0].m_pTexture, nullptr);
    EXPECT_EQ(draws[0].m_ePrimitive, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(draws[0].m_uPrimitiveCount, 2u);
    // A strip of n triangles reads n + 2 vertices, here 2 + 2.
    ASSERT_EQ(draws[0].m_Vertices.size(), 4u);
    EXPECT_EQ(draws[0].m_Vertices[3].colour, 0x99000000u);
    EXPECT_FLOAT_EQ(draws[0].m_Vertices[3].x, 800.0f);
    EXPECT_FLOAT_EQ(draws[0].m_Vertices[3].v, 0.5859375f);
    EXPECT_EQ(draws[1].m_eKind, DRAW_INDEXED);
    EXPECT_EQ(draws[1].m_pTexture, m_pTexture);
    EXPECT_EQ(draws[1].m_Indices, std::vector<WORD>(indices, indices + 6));
}

TEST_F(Recording, ATextureReleasedWhileSetLivesUntilReplaced)
{
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(m_pDevice, 8, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture), S_OK);
    m_pDevice->SetTexture(0, pTexture);
    m_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    // Gives up the test's own reference in the middle of the batch. From here the texture lives
    // only by what the device and the batch hold, although the flush draws with m_pOther in
    // between.
    pTexture->Release();
    m_pSprite->Draw(m_pOther, nullptr, nullptr, nullptr, 0xFFFFFFFF);
    m_pSprite->End();
    ASSERT_EQ(m_pDevice->GetCurrentTexture(), pTexture) << "End gives the device its texture back";
    // Comparing pointers would also succeed for a destroyed texture, so this reads through it.
    EXPECT_EQ(pTexture->GetWidth(), 8u);
    // Zeroed vertices are enough, as only the texture of the record is looked at.
    const SScreenVertex triangle[3] = {};
    m_pDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(SScreenVertex));
    EXPECT_EQ(m_Recorder.GetDraws().back().m_pTexture, pTexture);
    m_pDevice->SetTexture(0, nullptr);
}

// A reference count seen from outside: what is left once this caller's own reference goes.
UINT CountReferences(IDirect3DTexture9* pTexture)
{
    pTexture->AddRef();
    return pTexture->Release();
}

TEST_F(Recording, ATextureReleasedWhileQueuedLivesUntilTheFlush)
{
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(m_pDevice, 8, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture), S_OK);
    m_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    const RECT rect = {2, 1, 6, 3};
    m_pSprite->Draw(pTexture, &rect, nullptr, nullptr, 0xFFFFFFFF);
    ASSERT_EQ(pTexture->Release(), 1u) << "the batch holds what it queued";
    ASSERT_EQ(m_pSprite->Flush(), S_OK);
    ASSERT_EQ(m_Recorder.GetDraws().size(), 1u);
    EXPECT_FLOAT_EQ(m_Recorder.GetDraws()[0].m_Vertices[1].u, 0.75f) << "the flush read the texture's size";
    // Only the device's binding for the draw is left, so the texture goes when End replaces it.
    ASSERT_EQ(m_pDevice->GetCurrentTexture(), pTexture);
    EXPECT_EQ(CountReferences(pTexture), 1u);
    m_pSprite->End();
    EXPECT_EQ(m_pDevice->GetCurrentTexture(), nullptr);
}

TEST_F(Recording, EveryWayOfDroppingQueuedSpritesGivesTheirTexturesBack)
{
    enum EDrop
    {
        DROP_FLUSH_THEN_RELEASE,
        DROP_END,
        DROP_RELEASE_WITH_QUEUE,
    };
    for (EDrop eDrop : {DROP_FLUSH_THEN_RELEASE, DROP_END, DROP_RELEASE_WITH_QUEUE})
    {
        SCOPED_TRACE(eDrop);
        m_Recorder.ClearDraws();
        // Set before Begin: the batch keeps it between Begin and End to give it back.
        m_pDevice->SetTexture(0, m_pOther);
        ID3DXSprite* pSprite = nullptr;
        ASSERT_EQ(D3DXCreateSprite(m_pDevice, &pSprite), S_OK);
        pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        pSprite->Draw(m_pTexture, nullptr, nullptr, nullptr, 0xFFFFFFFF);
        pSprite->Draw(m_pTexture, nullptr, nullptr, nullptr, 0xFFFFFFFF);
        EXPECT_EQ(CountReferences(m_pTexture), 3u) << "each queued sprite holds its texture";
        if (eDrop == DROP_FLUSH_THEN_RELEASE)
            pSprite->Flush();
        if (eDrop == DROP_END)
            pSprite->End();
        pSprite->Release();
        EXPECT_EQ(m_Recorder.GetDraws().size(), eDrop == DROP_RELEASE_WITH_QUEUE ? 0u : 2u);
        // With the batch gone and nothing bound, only the fixture's own references are left.
        m_pDevice->SetTexture(0, nullptr);
        EXPECT_EQ(CountReferences(m_pTexture), 1u);
        EXPECT_EQ(CountReferences(m_pOther), 1u);
    }
}

TEST_F(Recording, BuffersRefuseLocksAndIndexesOutsideThem)
{
    IDirect3DVertexBuffer9* pVertices = nullptr;
    IDirect3DIndexBuffer9* pIndices = nullptr;
    // 128 bytes hold four vertices at the stride of 32 given to SetStreamSource below.
    ASSERT_EQ(m_pDevice->CreateVertexBuffer(128, D3DUSAGE_WRITEONLY, 0x112, D3DPOOL_MANAGED, &pVertices, nullptr),
              S_OK);
    ASSERT_EQ(m_pDevice->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pIndices, nullptr), S_OK);
    void* p = nullptr;
    // A size of 0 locks all from the offset on. 64 + 65 = 129 is one byte too many, and 1 +
    // 0xFFFFFFFF wraps to 0 in 32 bits, so a check that merely adds the two would let it through.
    struct SLock
    {
        UINT uOffset, uSize;
        HRESULT hr;
    } locks[] = {{0, 0, S_OK},
                 {0, 128, S_OK},
                 {64, 64, S_OK},
                 {64, 65, D3DERR_INVALIDCALL},
                 {129, 0, D3DERR_INVALIDCALL},
                 {1, 0xFFFFFFFFu, D3DERR_INVALIDCALL}};
    for (const SLock& lock : locks)
        EXPECT_EQ(pVertices->Lock(lock.uOffset, lock.uSize, &p, 0), lock.hr) << lock.uOffset << "+" << lock.uSize;
    ASSERT_EQ(pIndices->Lock(0, 12, &p, 0), S_OK);
    const WORD triangles[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(p, triangles, sizeof(triangles));
    pIndices->Unlock();
    m_pDevice->SetFVF(0x112);
    m_pDevice->SetStreamSource(0, pVertices, 0, 32);
    m_pDevice->SetIndices(pIndices);
    EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), S_OK);
    // Two triangles from index 3 need indices 3 to 8, but the buffer holds six.
    EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 4, 0, 2), D3DERR_INVALIDCALL)
        << "index 3 past base vertex 1 lies beyond the buffer";
    ASSERT_EQ(m_Recorder.GetDraws().size(), 1u);
    EXPECT_EQ(m_Recorder.GetDraws()[0].m_eKind, DRAW_BUFFERS);
    EXPECT_EQ(m_Recorder.GetDraws()[0].m_Vertices.size(), 4u);
    // Both buffers are still set on the device at this point; the two calls after these releases
    // make it let go of them.
    pVertices->Release();
    pIndices->Release();
    m_pDevice->SetStreamSource(0, nullptr, 0, 0);
    m_pDevice->SetIndices(nullptr);
}

} // namespace
