#include "media/mesh_manager.h"

#include "media/error_log.h"
#include "media/paths.h"
#include "media/resource_pack.h"
#include "platform/system.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <cwchar>

CMeshManager g_MeshManager;

namespace
{

// The longest line the format allows, without its line end.
constexpr size_t kMaxLine = 255;
// Room for the longest line, its CRLF and the terminator, so a longer line shows as one.
constexpr size_t kLineBuffer = kMaxLine + 3;
// 16-bit indexes reach no further.
constexpr long kMaxVertices = 65536;
// Bounds the index list at 3 * 1048576 = 3145728 entries, or 6291456 bytes, which fits the UINT
// byte count in LoadMesh.
constexpr long kMaxFaces = 1 << 20;

// A cursor over one line. Numbers go through from_chars, which knows no locale, so a decimal comma
// in the user's locale cannot change what a mesh means.
class CLineCursor
{
public:
    explicit CLineCursor(const char* pszLine) : m_p(pszLine), m_pEnd(pszLine + std::strlen(pszLine)) {}

    void SkipSpaces()
    {
        while (m_p < m_pEnd && (*m_p == ' ' || *m_p == '\t'))
            ++m_p;
    }
    // Consumes the text only on a full match; a mismatch leaves the cursor after the blanks.
    // Blanks before a token are optional, so "p[1 2 3]" and "p[ 1 2 3 ]" read alike.
    bool Expect(const char* pszText)
    {
        SkipSpaces();
        const size_t n = std::strlen(pszText);
        if (static_cast<size_t>(m_pEnd - m_p) < n || std::memcmp(m_p, pszText, n) != 0)
            return false;
        m_p += n;
        return true;
    }
    // A whole or a finite decimal number, with an optional sign.
    template <typename T> bool ReadNumber(T* pValue)
    {
        SkipSpaces();
        // from_chars takes a minus sign but no plus sign, so a plus is stepped over here.
        if (m_p < m_pEnd && *m_p == '+')
            ++m_p;
        const std::from_chars_result r = std::from_chars(m_p, m_pEnd, *pValue);
        // from_chars also reads "inf" and "nan" into floating types, which the finite test turns
        // away. A whole-number read stops at a decimal point, so "12.5" as a count gives 12 and
        // leaves ".5" for AtEnd to refuse.
        if (r.ec != std::errc() || !std::isfinite(static_cast<double>(*pValue)))
            return false;
        m_p = r.ptr;
        return true;
    }
    bool AtEnd()
    {
        SkipSpaces();
        return m_p == m_pEnd;
    }

private:
    const char* m_p;
    const char* m_pEnd;
};

// The next line without its line end; false at the end of the file or for a line that is too long.
bool ReadLine(FILE* pFile, char (&szLine)[kLineBuffer], bool* pbTooLong)
{
    *pbTooLong = false;
    if (!std::fgets(szLine, sizeof(szLine), pFile))
        return false;
    size_t n = std::strlen(szLine);
    // The line end, LF or CRLF, does not count towards the line's length.
    if (n > 0 && szLine[n - 1] == '\n')
        szLine[--n] = '\0';
    if (n > 0 && szLine[n - 1] == '\r')
        szLine[--n] = '\0';
    // fgets stores at most 257 characters here. A 255-character line with CRLF just fits and
    // strips to 255, whereas a 300-character line comes back cut at 257 and fails this test.
    if (n > kMaxLine)
    {
        *pbTooLong = true;
        return false;
    }
    return true;
}

// The label and one number must fill the line, as in "Faces: 12". Zero is refused, so a parsed
// mesh has at least one face and one vertex and no buffer is requested with zero bytes.
bool ReadCount(FILE* pFile, const char* pszLabel, long nMax, long* pnCount)
{
    char szLine[kLineBuffer];
    bool bTooLong;
    if (!ReadLine(pFile, szLine, &bTooLong))
        return false;
    CLineCursor cursor(szLine);
    return cursor.Expect(pszLabel) && cursor.ReadNumber(pnCount) && cursor.AtEnd() && *pnCount >= 1 && *pnCount <= nMax;
}

// Appends straight to the caller's list, so a line that fails halfway leaves its earlier indexes
// there; the list is of use only when the whole parse succeeds.
bool ReadFace(FILE* pFile, std::vector<WORD>& indexes)
{
    char szLine[kLineBuffer];
    bool bTooLong;
    if (!ReadLine(pFile, szLine, &bTooLong))
        return false;
    CLineCursor cursor(szLine);
    for (int k = 0; k < 3; ++k)
    {
        long nIndex;
        // Indexes are checked against the vertex count once it is known.
        if (!cursor.ReadNumber(&nIndex) || nIndex < 0 || nIndex >= kMaxVertices)
            return false;
        // The range test caps the value at 65535, so narrowing to 16 bits loses nothing.
        indexes.push_back(static_cast<WORD>(nIndex));
    }
    return cursor.AtEnd();
}

// Reads a line such as "p[0 1 0] n[0 0 2] t[0.5 1]". The && chain runs left to right, so the
// tokens must come in this order and the first mismatch ends the read.
bool ReadVertex(FILE* pFile, SMeshVertex* pVertex)
{
    char szLine[kLineBuffer];
    bool bTooLong;
    if (!ReadLine(pFile, szLine, &bTooLong))
        return false;
    CLineCursor c(szLine);
    D3DXVECTOR3& p = pVertex->m_vPosition;
    D3DXVECTOR3& n = pVertex->m_vNormal;
    if (!(c.Expect("p[") && c.ReadNumber(&p.x) && c.ReadNumber(&p.y) && c.ReadNumber(&p.z) && c.Expect("]") &&
          c.Expect("n[") && c.ReadNumber(&n.x) && c.ReadNumber(&n.y) && c.ReadNumber(&n.z) && c.Expect("]") &&
          c.Expect("t[") && c.ReadNumber(&pVertex->m_fU) && c.ReadNumber(&pVertex->m_fV) && c.Expect("]") && c.AtEnd()))
        return false;
    // The file may give a normal of another length: (0, 0, 2) is stored as (0, 0, 1).
    D3DXVec3Normalize(&n, &n);
    return true;
}

// Copes with an entry that has both, one or neither buffer. Clearing m_bCreated makes
// createBuffers build the entry again; the counts keep their old values, so they do not tell
// whether buffers exist.
void ReleaseEntryBuffers(MeshEntry* pEntry)
{
    if (pEntry->m_pVB)
        pEntry->m_pVB->Release();
    if (pEntry->m_pIB)
        pEntry->m_pIB->Release();
    pEntry->m_pVB = nullptr;
    pEntry->m_pIB = nullptr;
    pEntry->m_bCreated = 0;
}

void ReportOnce(MeshEntry* pEntry, const wchar_t* pszText, const wchar_t* pszCaption)
{
    if (pEntry->m_bReported)
        return;
    pEntry->m_bReported = 1;
    MessageBoxW(nullptr, pszText, pszCaption, MB_OK | MB_ICONERROR);
}

} // namespace

int ParseTextMesh(FILE* pFile, SParsedMesh* pMesh, int* piLine)
{
    pMesh->m_Indexes.clear();
    pMesh->m_Vertices.clear();
    *piLine = 1;
    long nFaces = 0, nIndexes = 0, nVertices = 0;
    if (!ReadCount(pFile, "Faces:", kMaxFaces, &nFaces))
        return 1;
    ++*piLine;
    if (!ReadCount(pFile, "Indexes:", 3 * kMaxFaces, &nIndexes) || nIndexes != 3 * nFaces)
        return 1;
    // The lists grow with the lines actually read, never ahead of them on a count's word.
    for (long f = 0; f < nFaces; ++f)
    {
        ++*piLine;
        if (!ReadFace(pFile, pMesh->m_Indexes))
            return 1;
    }
    ++*piLine;
    if (!ReadCount(pFile, "Verts:", kMaxVertices, &nVertices))
        return 1;
    for (long v = 0; v < nVertices; ++v)
    {
        ++*piLine;
        SMeshVertex vertex;
        if (!ReadVertex(pFile, &vertex))
            return 1;
        pMesh->m_Vertices.push_back(vertex);
    }
    for (size_t i = 0; i < pMesh->m_Indexes.size(); ++i)
        if (pMesh->m_Indexes[i] >= nVertices)
        {
            *piLine = 3 + static_cast<int>(i / 3);
            return 1;
        }
    // Only blank lines may follow the last vertex.
    char szLine[kLineBuffer];
    bool bTooLong = false;
    while (ReadLine(pFile, szLine, &bTooLong))
    {
        ++*piLine;
        if (!CLineCursor(szLine).AtEnd())
            return 1;
    }
    // The loop ends alike at the end of the file, at an over-long line and on a read error; only
    // the first is a success.
    if (bTooLong || std::ferror(pFile))
        return 1;
    *piLine = 0;
    return 0;
}

// MeshEntry has no destructor that releases its buffers, so they go before the entry is deleted.
// After OnDestroyDevice the list is empty and nothing is left to do.
CMeshManager::~CMeshManager()
{
    for (int i = 0; i < m_Entries.GetSize(); ++i)
    {
        ReleaseEntryBuffers(m_Entries[i]);
        delete m_Entries[i];
    }
    m_Entries.RemoveAll();
}

// Pack names are compared with case. Entries are only appended, and removed all together, so an
// index holds until OnDestroyDevice. A new mesh has no buffers before the next createBuffers.
int CMeshManager::AddMesh(const wchar_t* pszPack, int iEntry, int* piIndex)
{
    for (int i = 0; i < m_Entries.GetSize(); ++i)
        if (m_Entries[i]->m_iEntry == iEntry && std::wcscmp(m_Entries[i]->m_szPack, pszPack) == 0)
        {
            *piIndex = i;
            return 0;
        }
    MeshEntry* pEntry = new MeshEntry();
    StringCchCopyW(pEntry->m_szPack, MAX_PATH, pszPack);
    pEntry->m_iEntry = iEntry;
    m_Entries.Add(pEntry);
    *piIndex = m_Entries.GetSize() - 1;
    return 0;
}

// Returns 0 even when a mesh fails, and one failure does not stop the others; m_bCreated tells
// which entries are ready.
int CMeshManager::createBuffers()
{
    for (int i = 0; i < m_Entries.GetSize(); ++i)
    {
        MeshEntry* pEntry = m_Entries[i];
        if (pEntry->m_bCreated)
            continue;
        if (LoadMesh(pEntry) != 0)
        {
            LogError("Failed to createBuffers in CMeshManager\n");
            continue;
        }
        // The index count and the flag are set here, not in LoadMesh, so after a direct LoadMesh
        // call the next createBuffers loads the entry again.
        pEntry->m_nIndexCount = 3 * pEntry->m_nFaceCount;
        pEntry->m_bCreated = 1;
    }
    return 0;
}

int CMeshManager::LoadMesh(MeshEntry* pEntry)
{
    ReleaseEntryBuffers(pEntry);
    if (!m_pDevice)
        return D3DERR_INVALIDCALL;

    // A failed extraction leaves no scratch file, so the entry is never read from an older one.
    FILE* pFile = nullptr;
    if (SUCCEEDED(g_ResourcePack.ExtractEntry(pEntry->m_szPack, pEntry->m_iEntry)))
        pFile = _wfopen(g_szTempFile, L"rt");
    if (!pFile)
    {
        wchar_t szText[512];
        StringCchPrintfW(szText, 512, L"Failed to open mesh:\n%s", g_szTempFile);
        ReportOnce(pEntry, szText, L"FATAL ERROR");
        return 1;
    }
    SParsedMesh mesh;
    int iLine = 0;
    const int nParsed = ParseTextMesh(pFile, &mesh, &iLine);
    std::fclose(pFile);
    if (nParsed != 0)
    {
        LogError("[CMeshManager::LoadMesh] Bad mesh data in entry %d, line %d\n", pEntry->m_iEntry, iLine);
        return 1;
    }

    const UINT nIndexBytes = static_cast<UINT>(mesh.m_Indexes.size() * sizeof(WORD));
    const UINT nVertexBytes = static_cast<UINT>(mesh.m_Vertices.size() * sizeof(SMeshVertex));
    void* pData = nullptr;
    HRESULT hr = m_pDevice->CreateIndexBuffer(nIndexBytes, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pEntry->m_pIB, nullptr);
    if (FAILED(hr))
    {
        pEntry->m_pIB = nullptr;
        return hr;
    }
    if (FAILED(hr = pEntry->m_pIB->Lock(0, 0, &pData, 0)))
    {
        ReleaseEntryBuffers(pEntry);
        return hr;
    }
    std::memcpy(pData, mesh.m_Indexes.data(), nIndexBytes);
    pEntry->m_pIB->Unlock();

    if (FAILED(m_pDevice->CreateVertexBuffer(nVertexBytes, D3DUSAGE_WRITEONLY, FVF_MESHVERTEX, D3DPOOL_MANAGED,
                                             &pEntry->m_pVB, nullptr)))
    {
        pEntry->m_pVB = nullptr;
        ReleaseEntryBuffers(pEntry);
        LogError("Failed to create mesh VB\n");
        ReportOnce(pEntry, L"Failed to create MESH VB", L"ERROR !");
        return 1;
    }
    if (FAILED(pEntry->m_pVB->Lock(0, 0, &pData, 0)))
    {
        ReleaseEntryBuffers(pEntry);
        LogError("Failed to lock mesh VB\n");
        return 1;
    }
    std::memcpy(pData, mesh.m_Vertices.data(), nVertexBytes);
    pEntry->m_pVB->Unlock();
    pEntry->m_nVertexCount = static_cast<UINT>(mesh.m_Vertices.size());
    pEntry->m_nFaceCount = static_cast<UINT>(mesh.m_Indexes.size() / 3);
    return 0;
}

// Keeps the entries themselves, so list indexes stay valid and createBuffers can load them again.
int CMeshManager::ReleaseBuffers()
{
    for (int i = 0; i < m_Entries.GetSize(); ++i)
        ReleaseEntryBuffers(m_Entries[i]);
    return 0;
}

// The manager keeps ownership, and the pointer dies in OnDestroyDevice. An entry found here can
// still have null buffers, after a failed load or a device loss.
MeshEntry* CMeshManager::GetEntry(int iIndex)
{
    if (iIndex < 0 || iIndex >= m_Entries.GetSize())
        return nullptr;
    return m_Entries[iIndex];
}

// Only stores the device; the buffers wait for the reset hook.
HRESULT CMeshManager::OnCreateDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    return S_OK;
}

HRESULT CMeshManager::OnResetDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    createBuffers();
    return S_OK;
}

HRESULT CMeshManager::OnLostDevice()
{
    ReleaseBuffers();
    return S_OK;
}

// Unlike a loss, this forgets the meshes, so each has to be added again before it can be loaded.
HRESULT CMeshManager::OnDestroyDevice()
{
    ReleaseBuffers();
    for (int i = 0; i < m_Entries.GetSize(); ++i)
        delete m_Entries[i];
    m_Entries.RemoveAll();
    return S_OK;
}
