/*
 * Puts Direct3D's texture calls on top of GL textures. A file is read into memory, decoded to ARGB
 * words, copied into a buffer of the final size and handed to MakeTexture, the one place that
 * checks format, size and device before a texture is built. On a recording device no GL call is
 * made: the pixels stay in the object and its GL name stays 0, which the surface copy reads as a
 * sign to leave GL alone. The surface copy blits between framebuffers, wrapping a texture in a
 * temporary one.
 */
#include "platform/texture.h"

#include "platform/gl.h"
#include "platform/image.h"
#include "platform/recording_device.h"
#include "platform/system.h"

#include <cstdio>
#include <cstring>

namespace
{

// Doubles from 1 until n is reached: 600 gives 1024, 512 stays 512 and 0 gives 1.
UINT NextPowerOfTwo(UINT n)
{
    UINT p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

// The smaller of the two limits, used for width and height alike. When the caps cannot be read the
// answer is 0, so MakeTexture refuses every size.
UINT LargestTexture(IDirect3DDevice9* pDevice)
{
    D3DCAPS9 caps;
    if (FAILED(pDevice->GetDeviceCaps(&caps)))
        return 0;
    return caps.MaxTextureWidth < caps.MaxTextureHeight ? caps.MaxTextureWidth : caps.MaxTextureHeight;
}

// Once the arguments have passed, the output is null on every failure. The caller receives a
// counted object and gives it up with Release.
HRESULT MakeTexture(IDirect3DDevice9* pDevice, UINT uWidth, UINT uHeight, D3DFORMAT format, const DWORD* pPixels,
                    IDirect3DTexture9** ppTexture)
{
    if (!pDevice || !ppTexture || uWidth == 0 || uHeight == 0)
        return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8)
        return D3DERR_NOTAVAILABLE;
    if (uWidth > LargestTexture(pDevice) || uHeight > LargestTexture(pDevice))
        return D3DERR_NOTAVAILABLE;
    // A failure taken from the recorder is answered before anything is allocated, so a recorded
    // run can go through its callers' error paths.
    if (pDevice->GetRecorder() && FAILED(pDevice->GetRecorder()->TakeFailure(RECORD_FAIL_TEXTURE)))
        return E_OUTOFMEMORY;
    *ppTexture = new IDirect3DTexture9(pDevice, uWidth, uHeight, format, pPixels);
    return S_OK;
}

} // namespace

// The sampler values start at all ones, which match no real state, so the first draw sets all
// four. The pixels are copied, here or by GL, and the caller may free its buffer afterwards.
IDirect3DTexture9::IDirect3DTexture9(IDirect3DDevice9* pDevice, UINT uWidth, UINT uHeight, D3DFORMAT format,
                                     const DWORD* pPixels)
    : m_AppliedSampler{~0u, ~0u, ~0u, ~0u}, m_uWidth(uWidth), m_uHeight(uHeight), m_Format(format), m_uName(0)
{
    // Widened before multiplying, so the product is not cut to 32 bits.
    const size_t nCount = static_cast<size_t>(uWidth) * uHeight;
    if (pDevice->GetRecorder())
    {
        m_Pixels.assign(nCount, 0);
        if (pPixels)
            std::memcpy(m_Pixels.data(), pPixels, nCount * sizeof(DWORD));
        return;
    }
    // GL leaves a texture's contents undefined when it is given no data, so the promised
    // transparent black has to be uploaded as zeros.
    std::vector<DWORD> blank;
    if (!pPixels)
    {
        blank.assign(nCount, 0);
        pPixels = blank.data();
    }
    glGenTextures(1, &m_uName);
    glBindTexture(GL_TEXTURE_2D, m_uName);
    // Unpack settings belong to the GL context, not to the texture; a row length left by other
    // code would skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // One level: without this GL would wait for mipmaps that never come.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // BGRA with the reversed packed type reads each word as 0xAARRGGBB on any byte order:
    // 0x80FF0000 arrives as red at half alpha.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(uWidth), static_cast<GLsizei>(uHeight), 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, pPixels);
    // The bind above bypassed the device, whose record of bound textures no longer holds.
    pDevice->ForgetBindings();
}

IDirect3DTexture9::~IDirect3DTexture9()
{
    if (m_uName)
        glDeleteTextures(1, &m_uName);
}

// Reports the format asked for at creation, although GL stores RGBA8 either way, and the managed
// pool whatever the creator passed.
HRESULT IDirect3DTexture9::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc)
{
    if (Level != 0 || !pDesc)
        return D3DERR_INVALIDCALL;
    *pDesc = D3DSURFACE_DESC();
    pDesc->Format = m_Format;
    pDesc->Type = D3DRTYPE_TEXTURE;
    pDesc->Pool = D3DPOOL_MANAGED;
    pDesc->Width = m_uWidth;
    pDesc->Height = m_uHeight;
    return S_OK;
}

// Each call makes a new surface object for the caller to release. It has no back buffer device, so
// SurfaceFramebuffer reaches it through the texture.
HRESULT IDirect3DTexture9::GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel)
{
    if (Level != 0 || !ppSurfaceLevel)
        return D3DERR_INVALIDCALL;
    *ppSurfaceLevel = new IDirect3DSurface9(nullptr, this);
    return S_OK;
}

// Takes the size as given, without rounding to a power of two, and ignores the mip count, usage
// and pool. An unknown format is refused here, unlike in the loaders.
HRESULT D3DXCreateTexture(IDirect3DDevice9* pDevice, UINT Width, UINT Height, UINT, DWORD, D3DFORMAT Format, D3DPOOL,
                          IDirect3DTexture9** ppTexture)
{
    return MakeTexture(pDevice, Width, Height, Format, nullptr, ppTexture);
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, const void* pSrcData, UINT SrcDataSize,
                                            UINT Width, UINT Height, UINT, DWORD, D3DFORMAT Format, D3DPOOL,
                                            DWORD Filter, DWORD, D3DCOLOR, D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY*,
                                            IDirect3DTexture9** ppTexture)
{
    if (!pDevice || !pSrcData || !ppTexture)
        return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    SDecodedImage image;
    if (DecodeImage(static_cast<const BYTE*>(pSrcData), SrcDataSize, image) != 0)
        return D3DXERR_INVALIDDATA;

    // Each side is settled on its own: by default a 640 by 480 image gets a 1024 by 512 texture.
    UINT uWidth = Width, uHeight = Height;
    if (Width == 0 || Width == D3DX_DEFAULT)
        uWidth = NextPowerOfTwo(image.m_uWidth);
    else if (Width == D3DX_DEFAULT_NONPOW2)
        uWidth = image.m_uWidth;
    if (Height == 0 || Height == D3DX_DEFAULT)
        uHeight = NextPowerOfTwo(image.m_uHeight);
    else if (Height == D3DX_DEFAULT_NONPOW2)
        uHeight = image.m_uHeight;
    // Only the unscaled copy is offered; a scaling filter would need a resampler nobody calls for.
    const bool bScaled = uWidth < image.m_uWidth || uHeight < image.m_uHeight;
    // With D3DX_FILTER_NONE a target smaller than the image is accepted, and the copy below crops
    // it.
    if ((Filter & 0xFF) != D3DX_FILTER_NONE && bScaled)
        return D3DERR_NOTAVAILABLE;
    if (Format == D3DFMT_UNKNOWN || static_cast<UINT>(Format) == D3DX_DEFAULT)
        Format = image.m_bHasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;

    std::vector<DWORD> pixels(static_cast<size_t>(uWidth) * uHeight, 0);
    const UINT uCopyWidth = image.m_uWidth < uWidth ? image.m_uWidth : uWidth;
    const UINT uCopyHeight = image.m_uHeight < uHeight ? image.m_uHeight : uHeight;
    // GL keeps the alpha byte even for X8R8G8B8, so it is forced to 255 for image pixels. The
    // padding stays 0.
    const DWORD dwOpaque = Format == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0;
    for (UINT y = 0; y < uCopyHeight; ++y)
    {
        const DWORD* pIn = image.m_Pixels.data() + static_cast<size_t>(y) * image.m_uWidth;
        DWORD* pOut = pixels.data() + static_cast<size_t>(y) * uWidth;
        for (UINT x = 0; x < uCopyWidth; ++x)
            pOut[x] = pIn[x] | dwOpaque;
    }
    HRESULT hr = MakeTexture(pDevice, uWidth, uHeight, Format, pixels.data(), ppTexture);
    if (FAILED(hr))
        return hr;
    // Filled only on success and with the image's size, not the texture's, so that a caller can
    // tell picture from padding.
    if (pSrcInfo)
    {
        pSrcInfo->Width = image.m_uWidth;
        pSrcInfo->Height = image.m_uHeight;
        pSrcInfo->Depth = 1;
        pSrcInfo->MipLevels = 1;
        pSrcInfo->Format = image.m_bHasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        pSrcInfo->ResourceType = D3DRTYPE_TEXTURE;
        pSrcInfo->ImageFileFormat = image.m_bPng ? D3DXIFF_PNG : D3DXIFF_JPG;
    }
    return S_OK;
}

HRESULT D3DXCreateTextureFromFileExW(IDirect3DDevice9* pDevice, const wchar_t* pSrcFile, UINT Width, UINT Height,
                                     UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD Filter,
                                     DWORD MipFilter, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                     PALETTEENTRY* pPalette, IDirect3DTexture9** ppTexture)
{
    if (!pSrcFile || !ppTexture)
        return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    FILE* pFile = _wfopen(pSrcFile, L"rb");
    if (!pFile)
        return D3DERR_NOTAVAILABLE;
    // An image file is read whole, up to a size no picture of the game comes near.
    constexpr long MAX_FILE = 64L << 20;
    // An empty buffer stands for every read problem: an empty or oversized file, a failed seek or
    // a short read. All of them end as D3DXERR_INVALIDDATA, while a file that does not open is
    // D3DERR_NOTAVAILABLE.
    std::vector<BYTE> data;
    long nSize = -1;
    if (std::fseek(pFile, 0, SEEK_END) == 0)
        nSize = std::ftell(pFile);
    if (nSize > 0 && nSize <= MAX_FILE && std::fseek(pFile, 0, SEEK_SET) == 0)
    {
        data.resize(static_cast<size_t>(nSize));
        if (std::fread(data.data(), 1, data.size(), pFile) != data.size())
            data.clear();
    }
    std::fclose(pFile);
    if (data.empty())
        return D3DXERR_INVALIDDATA;
    return D3DXCreateTextureFromFileInMemoryEx(pDevice, data.data(), static_cast<UINT>(data.size()), Width, Height,
                                               MipLevels, Usage, Format, Pool, Filter, MipFilter, ColorKey, pSrcInfo,
                                               pPalette, ppTexture);
}

namespace
{

// A framebuffer that reads or writes the surface; 0 when none could be made.
GLuint SurfaceFramebuffer(IDirect3DSurface9* pSurface, bool& bTemporary)
{
    // Tells the caller whether to delete the result; the device's own framebuffer must survive the
    // copy.
    bTemporary = false;
    if (pSurface->GetBackBufferDevice())
        return pSurface->GetBackBufferDevice()->GetFramebuffer();
    GLuint uFramebuffer = 0;
    glGenFramebuffers(1, &uFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, uFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pSurface->GetTexture()->GetName(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        glDeleteFramebuffers(1, &uFramebuffer);
        return 0;
    }
    bTemporary = true;
    return uFramebuffer;
}

RECT WholeSurface(IDirect3DSurface9* pSurface)
{
    D3DSURFACE_DESC desc;
    pSurface->GetDesc(&desc);
    return RECT{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
}

} // namespace

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* pDestSurface, const PALETTEENTRY*, const RECT* pDestRect,
                                   IDirect3DSurface9* pSrcSurface, const PALETTEENTRY*, const RECT* pSrcRect,
                                   DWORD Filter, D3DCOLOR)
{
    if (!pDestSurface || !pSrcSurface)
        return D3DERR_INVALIDCALL;
    const RECT dest = pDestRect ? *pDestRect : WholeSurface(pDestSurface);
    const RECT src = pSrcRect ? *pSrcRect : WholeSurface(pSrcSurface);
    // Only a back buffer surface knows its device. Between two textures there is none, and a GL
    // name of 0 shows that they are recorded ones.
    IDirect3DDevice9* pDevice =
        pSrcSurface->GetBackBufferDevice() ? pSrcSurface->GetBackBufferDevice() : pDestSurface->GetBackBufferDevice();
    const bool bRecorded = pDevice ? pDevice->GetRecorder() != nullptr : pDestSurface->GetTexture()->GetName() == 0;
    if (bRecorded)
    {
        if (pDevice)
            pDevice->GetRecorder()->RecordCopy(pDestSurface, dest, pSrcSurface, src);
        return S_OK;
    }
    bool bSrcTemporary = false, bDestTemporary = false;
    GLuint uSrc = SurfaceFramebuffer(pSrcSurface, bSrcTemporary);
    GLuint uDest = SurfaceFramebuffer(pDestSurface, bDestTemporary);
    HRESULT hr = uSrc && uDest ? S_OK : E_FAIL;
    if (SUCCEEDED(hr))
    {
        // Both sides keep row 0 at the top, so the rectangles go over as they are.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, uSrc);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, uDest);
        // A scissor rectangle would clip the blit.
        glDisable(GL_SCISSOR_TEST);
        const GLenum filter =
            (Filter & 0xFF) == D3DX_FILTER_NONE || (Filter & 0xFF) == D3DX_FILTER_POINT ? GL_NEAREST : GL_LINEAR;
        glBlitFramebuffer(src.left, src.top, src.right, src.bottom, dest.left, dest.top, dest.right, dest.bottom,
                          GL_COLOR_BUFFER_BIT, filter);
    }
    if (bSrcTemporary)
        glDeleteFramebuffers(1, &uSrc);
    if (bDestTemporary)
        glDeleteFramebuffers(1, &uDest);
    // The work above changed the framebuffer bindings, so the device's own is put back for the
    // draws that follow.
    if (pDevice)
        glBindFramebuffer(GL_FRAMEBUFFER, pDevice->GetFramebuffer());
    return hr;
}
