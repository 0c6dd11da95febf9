/*
 * Turns a PNG or JPEG held in memory into one packed array of ARGB words. DecodeImage resets the
 * result and picks the decoder from the leading bytes, not from a file name. PNG goes through
 * libpng's simplified interface, while JPEG is split in two: DecodeJpeg owns the buffers and
 * DecodeJpegRows does the work that libjpeg may abandon by a jump. A failed decode leaves the
 * pixels empty but may leave width and height set, so the return value decides.
 */
#include "platform/image.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

namespace
{

int DecodePng(const BYTE* pData, size_t nSize, SDecodedImage& image)
{
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, pData, nSize))
        return 1;
    // The header alone is known at this point, so an oversized image is refused before memory is
    // allocated for its pixels.
    if (png.width == 0 || png.height == 0 || png.width > MAX_IMAGE_SIDE || png.height > MAX_IMAGE_SIDE)
    {
        png_image_free(&png);
        return 1;
    }
    // This has to be read before the format is replaced, since the requested BGRA format has the
    // alpha flag in any case.
    image.m_bHasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // BGRA bytes are ARGB words on the little-endian machines the game runs on.
    png.format = PNG_FORMAT_BGRA;
    image.m_uWidth = png.width;
    image.m_uHeight = png.height;
    image.m_Pixels.assign(static_cast<size_t>(png.width) * png.height, 0);
    if (!png_image_finish_read(&png, nullptr, image.m_Pixels.data(), 0, nullptr))
    {
        png_image_free(&png);
        image.m_Pixels.clear();
        return 1;
    }
    image.m_bPng = true;
    return 0;
}

// The manager must stay the first member: libjpeg hands back a pointer to it, and JpegFail casts
// that pointer to the whole struct to reach the jump buffer.
struct SJpegError
{
    jpeg_error_mgr m_Manager;
    jmp_buf m_Jump;
};

void JpegFail(j_common_ptr pInfo) { std::longjmp(reinterpret_cast<SJpegError*>(pInfo->err)->m_Jump, 1); }

// libjpeg only warns about a truncated or damaged stream and goes on with grey; such an image fails.
void JpegMessage(j_common_ptr pInfo, int nLevel)
{
    // Negative levels are warnings; levels from 0 up are trace messages and are ignored.
    if (nLevel < 0)
        JpegFail(pInfo);
}

// Kept apart from any object with a destructor, since a failure jumps out of libjpeg to here.
bool DecodeJpegRows(const BYTE* pData, size_t nSize, jpeg_decompress_struct* pInfo, std::vector<BYTE>* pRow,
                    SDecodedImage* pImage)
{
    SJpegError error;
    pInfo->err = jpeg_std_error(&error.m_Manager);
    error.m_Manager.error_exit = JpegFail;
    error.m_Manager.emit_message = JpegMessage;
    if (setjmp(error.m_Jump))
    {
        jpeg_destroy_decompress(pInfo);
        return false;
    }
    jpeg_create_decompress(pInfo);
    jpeg_mem_src(pInfo, const_cast<unsigned char*>(pData), static_cast<unsigned long>(nSize));
    jpeg_read_header(pInfo, TRUE);
    // Reading the header sets a default output colour space, so the choice of RGB goes after it
    // and before decompression starts.
    pInfo->out_color_space = JCS_RGB;
    jpeg_start_decompress(pInfo);
    if (pInfo->output_width == 0 || pInfo->output_height == 0 || pInfo->output_width > MAX_IMAGE_SIDE ||
        pInfo->output_height > MAX_IMAGE_SIDE || pInfo->output_components != 3)
    {
        jpeg_destroy_decompress(pInfo);
        return false;
    }
    pImage->m_uWidth = pInfo->output_width;
    pImage->m_uHeight = pInfo->output_height;
    pImage->m_Pixels.resize(static_cast<size_t>(pImage->m_uWidth) * pImage->m_uHeight);
    pRow->resize(static_cast<size_t>(pImage->m_uWidth) * 3);
    while (pInfo->output_scanline < pInfo->output_height)
    {
        JSAMPROW row = pRow->data();
        // The row number is taken before the read, because jpeg_read_scanlines advances
        // output_scanline.
        const UINT y = pInfo->output_scanline;
        jpeg_read_scanlines(pInfo, &row, 1);
        DWORD* pOut = pImage->m_Pixels.data() + static_cast<size_t>(y) * pImage->m_uWidth;
        const BYTE* pIn = pRow->data();
        // Bytes 0x12, 0x34, 0x56 become 0xFF123456: JPEG has no alpha, so each pixel is made
        // opaque.
        for (UINT x = 0; x < pImage->m_uWidth; ++x, pIn += 3)
            pOut[x] = 0xFF000000u | (DWORD(pIn[0]) << 16) | (DWORD(pIn[1]) << 8) | pIn[2];
    }
    jpeg_finish_decompress(pInfo);
    jpeg_destroy_decompress(pInfo);
    return true;
}

int DecodeJpeg(const BYTE* pData, size_t nSize, SDecodedImage& image)
{
    jpeg_decompress_struct info;
    // The buffers live out here, so a jump out of libjpeg loses no allocation.
    std::vector<BYTE> row;
    if (!DecodeJpegRows(pData, nSize, &info, &row, &image))
    {
        image.m_Pixels.clear();
        return 1;
    }
    image.m_bHasAlpha = false;
    return 0;
}

} // namespace

int DecodeImage(const BYTE* pData, size_t nSize, SDecodedImage& image)
{
    image = SDecodedImage();
    static const BYTE s_PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (pData && nSize >= 8 && std::memcmp(pData, s_PngSignature, 8) == 0)
        return DecodePng(pData, nSize, image);
    if (pData && nSize >= 3 && pData[0] == 0xFF && pData[1] == 0xD8 && pData[2] == 0xFF)
        return DecodeJpeg(pData, nSize, image);
    return -1;
}
