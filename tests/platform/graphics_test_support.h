// What the drawing tests share: image files made on the spot, the framework's real device run
// headless with pixels read back from its target, and small expected pictures kept as PPM files
// beside the tests (QM_BLESS=1 writes them anew from what is drawn).
#pragma once

#include "platform/framework.h"
#include "platform/gl.h"
#include "platform/types.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <string>
#include <vector>

// A PNG of ARGB pixels, with or without its alpha channel.
inline std::vector<BYTE> MakePng(UINT uWidth, UINT uHeight, const std::vector<DWORD>& pixels, bool bAlpha)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = uWidth;
    image.height = uHeight;
    image.format = bAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    std::vector<BYTE> packed;
    for (DWORD p : pixels)
    {
        packed.push_back(static_cast<BYTE>(p));
        packed.push_back(static_cast<BYTE>(p >> 8));
        packed.push_back(static_cast<BYTE>(p >> 16));
        if (bAlpha)
            packed.push_back(static_cast<BYTE>(p >> 24));
    }
    png_alloc_size_t nSize = 0;
    png_image_write_to_memory(&image, nullptr, &nSize, 0, packed.data(), 0, nullptr);
    std::vector<BYTE> out(nSize);
    png_image_write_to_memory(&image, out.data(), &nSize, 0, packed.data(), 0, nullptr);
    out.resize(nSize);
    return out;
}

inline std::vector<BYTE> MakeJpeg(UINT uWidth, UINT uHeight, const std::vector<DWORD>& pixels)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* pBuffer = nullptr;
    unsigned long nSize = 0;
    jpeg_mem_dest(&info, &pBuffer, &nSize);
    info.image_width = uWidth;
    info.image_height = uHeight;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<BYTE> row(uWidth * 3);
    while (info.next_scanline < uHeight)
    {
        for (UINT x = 0; x < uWidth; ++x)
        {
            DWORD p = pixels[info.next_scanline * uWidth + x];
            row[x * 3] = static_cast<BYTE>(p >> 16);
            row[x * 3 + 1] = static_cast<BYTE>(p >> 8);
            row[x * 3 + 2] = static_cast<BYTE>(p);
        }
        JSAMPROW pRow = row.data();
        jpeg_write_scanlines(&info, &pRow, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<BYTE> out(pBuffer, pBuffer + nSize);
    std::free(pBuffer);
    return out;
}

inline int Channel(DWORD c, int iShift) { return static_cast<int>((c >> iShift) & 0xFF); }

// True when every channel of two colours differs by at most the tolerance.
inline bool ColourNear(DWORD a, DWORD b, int nTolerance, bool bAlpha = false)
{
    for (int iShift = 0; iShift < (bAlpha ? 32 : 24); iShift += 8)
        if (std::abs(Channel(a, iShift) - Channel(b, iShift)) > nTolerance)
            return false;
    return true;
}

// The framework's real device on the offscreen driver, for one test.
class CGlDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        DXUTInit(false, false, false);
        ASSERT_EQ(DXUTCreateWindow(L"Quillmere"), S_OK);
        ASSERT_EQ(DXUTCreateDevice(D3DADAPTER_DEFAULT, true, 800, 600, nullptr, nullptr), S_OK);
        m_pDevice = DXUTGetD3DDevice();
        ASSERT_NE(m_pDevice, nullptr);
    }
    void TearDown() override { DXUTShutdown(); }

    // Clears the target, begins the scene and sets the game's 2D state: no culling, lighting or depth,
    // linear mirrored sampling, identity world and view and the screen's orthographic projection.
    void BeginFrame2D(D3DCOLOR clear)
    {
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.0f, 0);
        ASSERT_EQ(m_pDevice->BeginScene(), S_OK);
        m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        m_pDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
        m_pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        m_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        m_pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        m_pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        m_pDevice->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
        m_pDevice->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);
        D3DXMatrixIdentity(&m_mIdentity);
        D3DXMatrixOrthoOffCenterLH(&m_mProjection, 0.5f, 800.5f, 600.5f, 0.5f, 0.0f, 1.0f);
        m_pDevice->SetTransform(D3DTS_WORLD, &m_mIdentity);
        m_pDevice->SetTransform(D3DTS_VIEW, &m_mIdentity);
        m_pDevice->SetTransform(D3DTS_PROJECTION, &m_mProjection);
    }

    // The target's pixels as ARGB words with alpha forced to 0xFF, row 0 at the top.
    std::vector<DWORD> ReadBack(int x, int y, int w, int h)
    {
        std::vector<DWORD> pixels(static_cast<size_t>(w) * h);
        glBindFramebuffer(GL_FRAMEBUFFER, m_pDevice->GetFramebuffer());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(x, y, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
        for (DWORD& p : pixels)
            p |= 0xFF000000u;
        return pixels;
    }

    // Compares a region of the target with the expected picture of that name.
    void ExpectPicture(const std::string& name, int x, int y, int w, int h, int nTolerance = 4)
    {
        const std::vector<DWORD> actual = ReadBack(x, y, w, h);
        std::string path = __FILE__;
        path = path.substr(0, path.rfind('/')) + "/golden/" + name + ".ppm";
        const char* pszBless = std::getenv("QM_BLESS");
        if (pszBless && pszBless[0] == '1')
        {
            FILE* pFile = std::fopen(path.c_str(), "wb");
            ASSERT_NE(pFile, nullptr) << path;
            std::fprintf(pFile, "P6\n%d %d\n255\n", w, h);
            for (DWORD p : actual)
            {
                const BYTE rgb[3] = {static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p)};
                std::fwrite(rgb, 1, 3, pFile);
            }
            std::fclose(pFile);
            return;
        }
        FILE* pFile = std::fopen(path.c_str(), "rb");
        ASSERT_NE(pFile, nullptr) << "missing expected picture " << path;
        int nWidth = 0, nHeight = 0, nMax = 0;
        ASSERT_EQ(std::fscanf(pFile, "P6 %d %d %d", &nWidth, &nHeight, &nMax), 3);
        std::fgetc(pFile);
        ASSERT_EQ(nWidth, w);
        ASSERT_EQ(nHeight, h);
        std::vector<BYTE> rgb(static_cast<size_t>(w) * h * 3);
        ASSERT_EQ(std::fread(rgb.data(), 1, rgb.size(), pFile), rgb.size());
        std::fclose(pFile);
        int nWrong = 0;
        for (size_t i = 0; i < actual.size(); ++i)
        {
            const DWORD expected =
                0xFF000000u | (DWORD(rgb[i * 3]) << 16) | (DWORD(rgb[i * 3 + 1]) << 8) | rgb[i * 3 + 2];
            if (!ColourNear(actual[i], expected, nTolerance) && nWrong++ < 5)
                ADD_FAILURE() << name << ": pixel (" << i % w << ", " << i / w << ") is " << std::hex << actual[i]
                              << ", expected " << expected;
        }
        EXPECT_EQ(nWrong, 0) << name;
    }

    IDirect3DDevice9* m_pDevice = nullptr;
    D3DXMATRIX m_mIdentity;
    D3DXMATRIX m_mProjection;
};
