// The text meshes of the screen transitions, each parsed from a pack entry into a vertex buffer and a
// 16-bit index buffer. The buffers follow the device: a loss releases them and the next reset parses
// the meshes from the pack again.
#pragma once

#include "platform/graphics.h"
#include "platform/growable_array.h"
#include "platform/math.h"

#include <cstdio>
#include <vector>

// Position, normal and one texture coordinate: 32 bytes.
struct SMeshVertex
{
    D3DXVECTOR3 m_vPosition;
    D3DXVECTOR3 m_vNormal;
    float m_fU, m_fV;
};
constexpr DWORD FVF_MESHVERTEX = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
static_assert(sizeof(SMeshVertex) == 32, "a mesh vertex is 32 bytes");

struct MeshEntry
{
    IDirect3DVertexBuffer9* m_pVB = nullptr;
    UINT m_nVertexCount = 0;
    IDirect3DIndexBuffer9* m_pIB = nullptr;
    UINT m_nIndexCount = 0;
    wchar_t m_szPack[MAX_PATH] = {};
    int m_iEntry = 0;
    UINT m_nFaceCount = 0;
    int m_bCreated = 0;
    // Set once this mesh's failure box has been shown: every reset tries the mesh again, and a box
    // at each would stop the game at every switch to full screen.
    int m_bReported = 0;
};

// A text mesh as read: three indexes a face.
struct SParsedMesh
{
    std::vector<WORD> m_Indexes;
    std::vector<SMeshVertex> m_Vertices;
};

// Reads a whole text mesh from the stream in the C locale, whatever the user's. Returns 0, or 1 when
// any line does not parse, a line is longer than 255 characters, a count disagrees with the lines
// that follow or an index is not below the vertex count; *piLine is then the first bad line.
int ParseTextMesh(FILE* pFile, SParsedMesh* pMesh, int* piLine);

class CMeshManager
{
public:
    CMeshManager() = default;
    ~CMeshManager();
    CMeshManager(const CMeshManager&) = delete;
    CMeshManager& operator=(const CMeshManager&) = delete;

    // Registers a pack entry (read nothing yet) and gives its list index; the same pack and entry
    // again gives the same index. Returns 0.
    int AddMesh(const wchar_t* pszPack, int iEntry, int* piIndex);
    // Builds the buffers of every mesh that has none; a failure is logged and tried again next time.
    int createBuffers();
    // Extracts, parses and uploads one mesh: 0, 1 for a mesh that cannot be read, or the device's
    // failing result. A failure leaves the entry without buffers; a mesh that cannot be opened or
    // uploaded shows its box the first time only.
    int LoadMesh(MeshEntry* pEntry);
    int ReleaseBuffers();

    // The entry of a list index, or null when the index names none.
    MeshEntry* GetEntry(int iIndex);
    int GetCount() const { return m_Entries.GetSize(); }

    // Each hook returns 0. The reset hook is separate: it rebuilds the buffers a loss released.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice);
    HRESULT OnResetDevice(IDirect3DDevice9* pDevice);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

private:
    IDirect3DDevice9* m_pDevice = nullptr;
    CGrowableArray<MeshEntry*> m_Entries;
};

extern CMeshManager g_MeshManager;
