// Decoding of image files into 32-bit ARGB pixels, row 0 at the top: PNG through libpng and JPEG
// through libjpeg. A truncated or corrupt image fails; so does one larger than the bound below.
#pragma once

#include "platform/types.h"

#include <cstddef>
#include <vector>

struct SDecodedImage
{
    UINT m_uWidth = 0;
    UINT m_uHeight = 0;
    bool m_bHasAlpha = false;
    bool m_bPng = false;
    std::vector<DWORD> m_Pixels;
};

// Neither side of a decoded image may exceed this many pixels.
constexpr UINT MAX_IMAGE_SIDE = 4096;

// 0 on success, 1 for bad or truncated data, -1 for a format that is not PNG or JPEG.
int DecodeImage(const BYTE* pData, size_t nSize, SDecodedImage& image);
