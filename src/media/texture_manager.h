// Managed textures made from pack entries, found again by list index. The list only grows until the
// device is destroyed or the owner releases everything; an entry is registered once, whatever format
// a later call asks for.
#pragma once

#include "platform/graphics.h"
#include "platform/growable_array.h"
#include "platform/texture.h"

// A texture from the image bytes of a pack entry, read whole: the image's own size, one level, managed
// and unfiltered, in the given format. On failure the texture is null.
HRESULT CreateTextureFromPackEntry(IDirect3DDevice9* pDevice, const wchar_t* pszPack, int iEntry, D3DFORMAT format,
                                   DWORD dwMipFilter, D3DXIMAGE_INFO* pInfo, IDirect3DTexture9** ppTexture);

struct TextureEntry
{
    int m_iEntry;                  // index of the source entry in its pack; -1 none
    IDirect3DTexture9* m_pTexture; // null until created, and when creation failed
    D3DFORMAT m_Format;
    D3DXIMAGE_INFO m_Info;
};

class CTextureManager
{
public:
    CTextureManager() = default;
    ~CTextureManager();
    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

    // Registers entry iEntry of the pack and gives its list index (-1 for entry -1, which registers
    // nothing); with a device present the texture is created at once and its result returned.
    HRESULT AddTexture(const wchar_t* pszPack, int iEntry, D3DFORMAT format, int* piIndex);
    // Reads the entry of list index i from the pack and makes its texture.
    HRESULT CreateTexture(const wchar_t* pszPack, int i);
    // Null for an index outside the list, and for an entry without a texture.
    IDirect3DTexture9* GetTexture(int i) const;
    int GetCount() const { return m_Entries.GetSize(); }
    const TextureEntry* GetEntry(int i) const;
    HRESULT ReleaseAll();

    // Each hook returns 0; the create hook serves the reset event too.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

private:
    IDirect3DDevice9* m_pDevice = nullptr;
    CGrowableArray<TextureEntry*> m_Entries;
};

extern CTextureManager g_TextureManager;
