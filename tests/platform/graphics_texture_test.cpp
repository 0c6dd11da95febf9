// Textures from image bytes and files, on the recording device, which keeps the texture's pixels.
#include "graphics_test_support.h"
#include "platform/recording_device.h"
#include "platform/system.h"
#include "platform/texture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace
{

// Makes pixels that tell where they came from: red is x, green is y, blue is constant and alpha is
// x + y or full. With alpha, pixel (3, 2) is 0x05030240. A shifted, flipped or channel-swapped
// copy therefore fails to match. Values wrap at 256, so column 256 has the red of column 0.
std::vector<DWORD> Pattern(UINT w, UINT h, bool bAlpha)
{
    std::vector<DWORD> pixels(w * h);
    for (UINT y = 0; y < h; ++y)
        for (UINT x = 0; x < w; ++x)
            pixels[y * w + x] =
                (bAlpha ? DWORD((x + y) & 0xFF) << 24 : 0xFF000000u) | ((x & 0xFF) << 16) | ((y & 0xFF) << 8) | 0x40;
    return pixels;
}

// The default sizes let the loader round up to powers of two, and no filter means the image is not
// stretched to fill them. The result is returned unchecked because some tests expect failure.
// pInfo may be null.
HRESULT Load(IDirect3DDevice9* pDevice, const std::vector<BYTE>& bytes, IDirect3DTexture9** ppTexture,
             D3DXIMAGE_INFO* pInfo)
{
    return D3DXCreateTextureFromFileInMemoryEx(pDevice, bytes.data(), static_cast<UINT>(bytes.size()), D3DX_DEFAULT,
                                               D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                               D3DX_FILTER_NONE, 0, pInfo, nullptr, ppTexture);
}

TEST(Texture, PngGrowsToPowersOfTwoWithTransparentPaddingAndReportsItsOwnSize)
{
    CRecordingDevice recorder;
    const std::vector<DWORD> image = Pattern(300, 200, true);
    IDirect3DTexture9* pTexture = nullptr;
    D3DXIMAGE_INFO info = {};
    ASSERT_EQ(Load(recorder.GetDevice(), MakePng(300, 200, image, true), &pTexture, &info), S_OK);
    // The info gives the size of the image in the file, while the level's description below gives
    // the size of the texture: 300 becomes 512 and 200 becomes 256.
    EXPECT_EQ(info.Width, 300u);
    EXPECT_EQ(info.Height, 200u);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(pTexture->GetLevelDesc(0, &desc), S_OK);
    EXPECT_EQ(desc.Width, 512u);
    EXPECT_EQ(desc.Height, 256u);
    const std::vector<DWORD>& pixels = pTexture->GetPixels();
    ASSERT_EQ(pixels.size(), 512u * 256u);
    int nWrong = 0;
    for (UINT y = 0; y < 256; ++y)
        for (UINT x = 0; x < 512; ++x)
        {
            const DWORD expected = x < 300 && y < 200 ? image[y * 300 + x] : 0;
            // Mismatches are counted and checked once, as an expectation per pixel could print
            // 131072 failures. The comparison is exact, so the colour of pixels with zero alpha,
            // such as (0, 0), must survive too.
            nWrong += pixels[y * 512 + x] != expected;
        }
    EXPECT_EQ(nWrong, 0) << "the image is copied unscaled to the top left, the rest is transparent black";
    pTexture->Release();
}

TEST(Texture, JpegAndOpaquePngGetFullAlpha)
{
    CRecordingDevice recorder;
    // Two flat halves that meet at x = 32, a multiple of the 16-pixel blocks JPEG uses with halved
    // chroma, so the edge does not bleed into either side.
    std::vector<DWORD> image(64 * 32);
    for (UINT i = 0; i < image.size(); ++i)
        image[i] = (i % 64) < 32 ? 0xFFC03010u : 0xFF2080E0u;
    IDirect3DTexture9* pTexture = nullptr;
    D3DXIMAGE_INFO info = {};
    ASSERT_EQ(Load(recorder.GetDevice(), MakeJpeg(64, 32, image), &pTexture, &info), S_OK);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
    EXPECT_EQ(info.Width, 64u);
    const std::vector<DWORD>& pixels = pTexture->GetPixels();
    ASSERT_EQ(pixels.size(), 64u * 32u);
    // Samples rows 4, 12 and 20 at one column in each half, well away from the colour edge.
    for (UINT y = 4; y < 28; y += 8)
        for (UINT x : {8u, 56u})
        {
            EXPECT_EQ(pixels[y * 64 + x] >> 24, 0xFFu);
            // JPEG is lossy, so each channel may be off by 6. ColourNear leaves alpha out by
            // default, which is why it is checked on its own above.
            EXPECT_TRUE(ColourNear(pixels[y * 64 + x], image[y * 64 + x], 6))
                << std::hex << pixels[y * 64 + x] << " at " << std::dec << x << "," << y;
        }
    pTexture->Release();

    ASSERT_EQ(Load(recorder.GetDevice(), MakePng(3, 5, Pattern(3, 5, false), false), &pTexture, &info), S_OK);
    // 3 by 5 pixels in a 4 by 8 texture.
    EXPECT_EQ(pTexture->GetPixels()[0] >> 24, 0xFFu);
    // Rows are 4 pixels wide here, so 4 * 4 + 2 is pixel (2, 4), the last one of the image.
    EXPECT_EQ(pTexture->GetPixels()[4 * 4 + 2] >> 24, 0xFFu);
    // Index 3 is pixel (3, 0), in the padding column on the right; index 4 * 5 below is pixel (0,
    // 5), in the first padding row.
    EXPECT_EQ(pTexture->GetPixels()[3], 0u) << "the padding of an opaque image is still transparent";
    EXPECT_EQ(pTexture->GetPixels()[4 * 5], 0u);
    pTexture->Release();
}

TEST(Texture, DamagedOrForeignImagesFailWithANegativeResult)
{
    CRecordingDevice recorder;
    const std::vector<BYTE> png = MakePng(40, 40, Pattern(40, 40, true), true);
    const std::vector<BYTE> jpeg = MakeJpeg(40, 40, Pattern(40, 40, false));
    std::vector<BYTE> pngHuge = MakePng(1, 1, Pattern(1, 1, true), true);
    // The header claims 100000 by 100000 pixels.
    pngHuge[16] = 0x00, pngHuge[17] = 0x01, pngHuge[18] = 0x86, pngHuge[19] = 0xA0;
    // A PNG has its width at byte 16 and its height at byte 20, after the signature, chunk length
    // and chunk type. Both are big-endian, and 0x000186A0 is 100000.
    pngHuge[20] = 0x00, pngHuge[21] = 0x01, pngHuge[22] = 0x86, pngHuge[23] = 0xA0;
    std::vector<BYTE> jpegNoise = jpeg;
    // Leaves the first third and the two bytes of the end marker alone, so the file still begins
    // and ends like a JPEG and the damage lies between.
    for (size_t i = jpeg.size() / 3; i < jpeg.size() - 2; i += 7)
        jpegNoise[i] ^= 0x5A;
    struct SCase
    {
        const char* m_pszName;
        std::vector<BYTE> m_Bytes;
    } cases[] = {
        {"truncated png", std::vector<BYTE>(png.begin(), png.begin() + png.size() / 2)},
        {"truncated jpeg", std::vector<BYTE>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
        {"png signature only", std::vector<BYTE>(png.begin(), png.begin() + 8)},
        {"jpeg marker only", std::vector<BYTE>(jpeg.begin(), jpeg.begin() + 3)},
        {"png of impossible size", pngHuge},
        {"jpeg with damaged data", jpegNoise},
        {"bitmap", {'B', 'M', 0, 0, 0, 0, 0, 0}},
        {"one byte", {0x89}},
    };
    for (const SCase& c : cases)
    {
        // Starts as a non-null pointer that is never followed, so the null check below proves that
        // a failed load clears it.
        IDirect3DTexture9* pTexture = reinterpret_cast<IDirect3DTexture9*>(1);
        D3DXIMAGE_INFO info = {};
        EXPECT_TRUE(FAILED(Load(recorder.GetDevice(), c.m_Bytes, &pTexture, &info))) << c.m_pszName;
        EXPECT_EQ(pTexture, nullptr) << c.m_pszName;
    }
}

TEST(Texture, FilesLoadByTheirWidePathAndAMissingFileFails)
{
    CRecordingDevice recorder;
    CTempDir dir;
    const std::vector<BYTE> png = MakePng(20, 10, Pattern(20, 10, true), true);
    FILE* pFile = std::fopen((dir / "logo.png").c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    std::fwrite(png.data(), 1, png.size(), pFile);
    std::fclose(pFile);
    IDirect3DTexture9* pTexture = nullptr;
    D3DXIMAGE_INFO info = {};
    const std::wstring path = Utf8ToWide((dir.Path() + "/logo.png").c_str());
    ASSERT_EQ(D3DXCreateTextureFromFileExW(recorder.GetDevice(), path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, 1, 0,
                                           D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0,
                                           &info, nullptr, &pTexture),
              S_OK);
    EXPECT_EQ(info.Width, 20u);
    // 20 rounds up to 32 and 10 to 16.
    EXPECT_EQ(pTexture->GetWidth(), 32u);
    EXPECT_EQ(pTexture->GetHeight(), 16u);
    pTexture->Release();
    const std::wstring missing = Utf8ToWide((dir.Path() + "/none.png").c_str());
    EXPECT_TRUE(FAILED(D3DXCreateTextureFromFileExW(recorder.GetDevice(), missing.c_str(), D3DX_DEFAULT, D3DX_DEFAULT,
                                                    1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                    D3DX_FILTER_NONE, 0, &info, nullptr, &pTexture)));
    // Before the failed load the pointer still held the released texture, so null here means the
    // call cleared it.
    EXPECT_EQ(pTexture, nullptr);
}

TEST(Texture, EmptyTexturesAreTransparentAndBoundByTheLargestSize)
{
    CRecordingDevice recorder;
    IDirect3DTexture9* pTexture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(recorder.GetDevice(), 512, 512, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture),
              S_OK);
    EXPECT_EQ(pTexture->GetPixels().size(), 512u * 512u);
    EXPECT_EQ(pTexture->GetPixels()[1000], 0u);
    IDirect3DSurface9* pSurface = nullptr;
    // The surface comes with a reference of its own, which the test has to release.
    ASSERT_EQ(pTexture->GetSurfaceLevel(0, &pSurface), S_OK);
    D3DSURFACE_DESC desc;
    pSurface->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 512u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    // The surface holds its texture: releasing the texture first is safe.
    pTexture->Release();
    pSurface->Release();

    recorder.SetMaxTextureSize(256);
    EXPECT_TRUE(
        FAILED(D3DXCreateTexture(recorder.GetDevice(), 512, 512, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pTexture)));
    // The limit applies to the rounded size. 300 becomes 512, and the load fails instead of
    // shrinking the image.
    EXPECT_TRUE(FAILED(Load(recorder.GetDevice(), MakePng(300, 10, Pattern(300, 10, true), true), &pTexture, nullptr)))
        << "a 512-wide texture does not fit a device of 256";
}

} // namespace
