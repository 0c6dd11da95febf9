// A writer-made sprite set drawn through the sprite batch on the real device, read back from the
// target and compared with the picture its pieces make of the texture's texels.
#include "platform/graphics_test_support.h"
#include "sprite_fixture.h"

namespace
{

constexpr DWORD kClear = 0xFF102030;

class SpriteImage : public CGlDeviceTest
{
protected:
    void SetUp() override
    {
        CGlDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(D3DXCreateSprite(m_pDevice, &g_pSprite), S_OK);
        BeginFrame2D(kClear);
    }
    void TearDown() override
    {
        m_Set.OnDestroyDevice();
        if (g_pSprite)
            g_pSprite->Release();
        g_pSprite = nullptr;
        CGlDeviceTest::TearDown();
    }
    CMediaFolder m_Folder;
    CSpriteSet m_Set;
};

TEST_F(SpriteImage, ASetDrawnThroughTheBatchShowsItsPiecesTexelForTexel)
{
    // A texture whose texels all differ from their neighbours, half of them see-through.
    const UINT kSide = 32;
    std::vector<DWORD> texels(kSide * kSide);
    for (UINT y = 0; y < kSide; ++y)
        for (UINT x = 0; x < kSide; ++x)
            texels[y * kSide + x] = (y < 24 ? 0xFF000000u : 0x00000000u) | ((x * 37 + y * 11) % 256) << 16 |
                                    ((x * 5 + y * 71) % 256) << 8 | (((x + y) & 1) ? 0xF0 : 0x10);
    // One frame of two pieces: the texture's 12 x 10 corner, and a 9 x 14 cut from (20, 16), partly see-through, placed
    // below and to the right of it.
    SSpriteSet set = OnePicturePerAnim("texels.png", {{0, 0, 12, 10, 0, 0}});
    set.m_Rects.push_back({0, 20, 16, 9, 14});
    set.m_Pieces.push_back({1, 15, 12, 0});
    set.m_Frames[0].m_Pieces.push_back(1);
    CSpritePack pack;
    pack.AddSet(set);
    pack.AddRaw(MakePng(kSide, kSide, texels, true), "texels.png");
    pack.Write(m_Folder);
    m_Set.OnCreateDevice(m_pDevice);
    ASSERT_EQ(m_Set.Load(0), 0);
    ASSERT_NE(m_Set.GetTextures().GetTexture(0), nullptr);

    // Whole at (100, 80), and cut to 20 x 18 at (200, 80).
    CSprite sprite(0, 100, 80);
    ASSERT_EQ(g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE), S_OK);
    sprite.Draw(m_Set);
    sprite.m_iX = 200;
    sprite.DrawClipped(m_Set, 20, 18);
    ASSERT_EQ(g_pSprite->End(), S_OK);

    // The expected picture: each piece's texels over the clear colour.
    const int x0 = 90, y0 = 70, w = 150, h = 40;
    std::vector<DWORD> expected(w * h, kClear);
    auto place = [&](int px, int py, const RECT& source)
    {
        for (int y = source.top; y < source.bottom; ++y)
            for (int x = source.left; x < source.right; ++x)
            {
                DWORD t = texels[y * kSide + x];
                if (t >> 24)
                    expected[(py + y - source.top - y0) * w + px + x - source.left - x0] = t | 0xFF000000u;
            }
    };
    place(100, 80, {0, 0, 12, 10});
    place(115, 92, {20, 16, 29, 30});
    place(200, 80, {0, 0, 12, 10});
    place(215, 92, {20, 16, 25, 22}); // cut at 20 wide and 18 high
    const std::vector<DWORD> actual = ReadBack(x0, y0, w, h);
    int nWrong = 0;
    for (size_t i = 0; i < actual.size(); ++i)
        if (!ColourNear(actual[i], expected[i], 1) && nWrong++ < 5)
            ADD_FAILURE() << "pixel (" << x0 + static_cast<int>(i) % w << ", " << y0 + static_cast<int>(i) / w
                          << ") is " << std::hex << actual[i] << ", expected " << expected[i];
    EXPECT_EQ(nWrong, 0);
}

} // namespace
