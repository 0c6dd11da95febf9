// The texture manager over a writer-made pack, on the recording device.
#include "media/texture_manager.h"
#include "sprite_fixture.h"

#include <gtest/gtest.h>

namespace
{

class TextureManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The numbers returned are entry indices in the pack, which are separate from the places
        // the manager gives out. The broken entry is three bytes that do not form an image.
        m_nPicture = m_Pack.AddPicture("pic.png", 32, 16);
        m_nOther = m_Pack.AddPicture("other.png");
        m_nBroken = m_Pack.AddRaw(Bytes{1, 2, 3}, "broken.png");
        m_Pack.Write(m_Folder);
    }
    // The manager is declared after the device, so it is destroyed first, while the device it was
    // given still exists.
    CMediaFolder m_Folder;
    CSpritePack m_Pack;
    CRecordingDevice m_Device;
    CTextureManager m_Textures;
    int m_nPicture = 0, m_nOther = 0, m_nBroken = 0;
};

TEST_F(TextureManagerTest, AnEntryIsRegisteredOnceAndMadeAtOnceWithADevice)
{
    m_Textures.OnCreateDevice(m_Device.GetDevice());
    // Starting at 9, a value no call here should return, shows that AddTexture really wrote the
    // index.
    int i = 9, j = 9;
    // The picture added second to the pack is registered first, so places follow the order of
    // registration and not the pack's order.
    EXPECT_EQ(m_Textures.AddTexture(L"media.qlp", m_nOther, D3DFMT_A8R8G8B8, &i), S_OK);
    EXPECT_EQ(m_Textures.AddTexture(L"media.qlp", m_nPicture, D3DFMT_A8R8G8B8, &j), S_OK);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(j, 1);
    IDirect3DTexture9* pTexture = m_Textures.GetTexture(1);
    ASSERT_NE(pTexture, nullptr);
    EXPECT_EQ(m_Textures.GetEntry(1)->m_Info.Width, 32u);
    EXPECT_EQ(m_Textures.GetEntry(1)->m_Info.Height, 16u);
    // Again, in another format: the same place, nothing new.
    EXPECT_EQ(m_Textures.AddTexture(L"media.qlp", m_nPicture, D3DFMT_X8R8G8B8, &j), S_OK);
    EXPECT_EQ(j, 1);
    EXPECT_EQ(m_Textures.GetCount(), 2);
    EXPECT_EQ(m_Textures.GetTexture(1), pTexture);
    EXPECT_EQ(m_Textures.GetEntry(1)->m_Format, D3DFMT_A8R8G8B8);

    // Entry -1 stands for no texture: the call succeeds, returns index -1 and registers nothing.
    EXPECT_EQ(m_Textures.AddTexture(L"media.qlp", -1, D3DFMT_A8R8G8B8, &j), S_OK);
    EXPECT_EQ(j, -1);
    EXPECT_EQ(m_Textures.GetCount(), 2);
    for (int k : {-1, 2, 1000})
        EXPECT_EQ(m_Textures.GetTexture(k), nullptr) << k;
    // CreateTexture takes a place in the list. With two entries, 2 is one past the end.
    EXPECT_EQ(m_Textures.CreateTexture(L"media.qlp", 2), E_INVALIDARG);
    EXPECT_EQ(m_Textures.CreateTexture(L"media.qlp", -1), E_INVALIDARG);

    // A loss keeps the textures; destroying the device empties the list.
    EXPECT_EQ(m_Textures.OnLostDevice(), S_OK);
    EXPECT_EQ(m_Textures.GetTexture(1), pTexture);
    EXPECT_EQ(m_Textures.OnDestroyDevice(), S_OK);
    EXPECT_EQ(m_Textures.GetDevice(), nullptr);
    EXPECT_EQ(m_Textures.GetCount(), 0);
    EXPECT_EQ(m_Textures.GetTexture(0), nullptr);
}

TEST_F(TextureManagerTest, AnEntryAddedWithoutADeviceNeverGetsATexture)
{
    int i = 9;
    EXPECT_EQ(m_Textures.AddTexture(L"media.qlp", m_nPicture, D3DFMT_A8R8G8B8, &i), S_OK);
    EXPECT_EQ(i, 0);
    m_Textures.OnCreateDevice(m_Device.GetDevice());
    // The entry is found already registered, so the call returns its place and does not try to
    // make the texture, even though there is a device now.
    EXPECT_EQ(m_Textures.AddTexture(L"media.qlp", m_nPicture, D3DFMT_A8R8G8B8, &i), S_OK);
    EXPECT_EQ(m_Textures.GetTexture(0), nullptr);
    // ReleaseAll empties the list but keeps the device, whereas OnDestroyDevice drops both.
    EXPECT_EQ(m_Textures.ReleaseAll(), S_OK);
    EXPECT_EQ(m_Textures.GetCount(), 0);
    EXPECT_EQ(m_Textures.GetDevice(), m_Device.GetDevice());
}

TEST_F(TextureManagerTest, AFailedTextureKeepsItsPlaceAndIsLoggedByEntryIndex)
{
    m_Textures.OnCreateDevice(m_Device.GetDevice());
    int i = 9;
    // The first entry exists but cannot be decoded; the pack has no entry 77 at all.
    for (int k : {m_nBroken, 77})
    {
        EXPECT_TRUE(FAILED(m_Textures.AddTexture(L"media.qlp", k, D3DFMT_A8R8G8B8, &i))) << k;
        // A failed entry is still appended, so its index is the last place in the list.
        EXPECT_EQ(i, m_Textures.GetCount() - 1);
        EXPECT_EQ(m_Textures.GetTexture(i), nullptr);
    }
    // The picture itself is good, so this failure comes from the device alone. It takes place 2,
    // after the two failures above.
    m_Device.FailNext(RECORD_FAIL_TEXTURE);
    EXPECT_TRUE(FAILED(m_Textures.AddTexture(L"media.qlp", m_nOther, D3DFMT_A8R8G8B8, &i)));
    EXPECT_EQ(i, 2);
    EXPECT_EQ(m_Textures.GetTexture(2), nullptr);
    const std::string log = ErrorLogText(m_Folder);
    // The log must name the pack's entry index k, not the place i: the second failure is logged as
    // 77 although its place is 1.
    for (int k : {m_nBroken, 77, m_nOther})
        EXPECT_NE(
            log.find("\t[CTextureManager::CreateTexture] D3DXCreateTextureFromFileEx\n -Could not load texture id " +
                     std::to_string(k) + "!\n"),
            std::string::npos)
            << log;
}

} // namespace
