#include "media/resource_pack.h"

#include "media/little_endian.h"
#include "media/paths.h"
#include "platform/system.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

CResourcePack g_ResourcePack;

// Borrows the file at its current position, from which the limit counts; the caller must have
// sought to the entry first.
void CStreamView::Attach(FILE* pFile, DWORD nLimit)
{
    m_pFile = pFile;
    m_nRemaining = nLimit;
    m_bFailed = false;
}

void CStreamView::Detach()
{
    m_pFile = nullptr;
    m_nRemaining = 0;
}

// Never reads past the limit into the next entry. With 3 bytes left, a request for 4 returns 3 and
// sets m_bFailed, which stays set until the next Attach.
size_t CStreamView::Read(void* pBuffer, size_t nBytes)
{
    size_t nWanted = nBytes < m_nRemaining ? nBytes : m_nRemaining;
    size_t nRead = m_pFile && nWanted > 0 ? std::fread(pBuffer, 1, nWanted, m_pFile) : 0;
    m_nRemaining -= static_cast<DWORD>(nRead);
    if (nRead < nBytes)
        m_bFailed = true;
    return nRead;
}

// Gives 0 for a failed read as well as for a zero byte; m_bFailed tells them apart.
BYTE ReadByte(CStreamView* pStream)
{
    BYTE b = 0;
    if (pStream->Read(&b, 1) != 1)
        return 0;
    return b;
}

WORD ReadWord(CStreamView* pStream)
{
    BYTE b[2] = {0, 0};
    if (pStream->Read(b, 2) != 2)
        return 0;
    return ReadLittleWord(b);
}

namespace
{

struct SPackRecord
{
    std::string m_Name;
    DWORD m_nSize;
};

bool ReadDword(FILE* pFile, DWORD* pValue)
{
    BYTE b[4];
    if (std::fread(b, 1, 4, pFile) != 4)
        return false;
    *pValue = ReadLittleDword(b);
    return true;
}

// Reads the whole directory, whose records all have to lie inside the file. With the names only
// when asked, since opening an entry needs the sizes alone.
bool ReadDirectory(FILE* pFile, DWORD nCount, bool bWithNames, std::vector<SPackRecord>& records)
{
    // OpenPack has checked the count against the file size, so this allocation stays in proportion
    // to the file.
    records.resize(nCount);
    for (SPackRecord& record : records)
    {
        int nLength = std::fgetc(pFile);
        if (nLength == EOF)
            return false;
        if (bWithNames)
        {
            record.m_Name.resize(static_cast<size_t>(nLength));
            if (std::fread(&record.m_Name[0], 1, record.m_Name.size(), pFile) != record.m_Name.size())
                return false;
        }
        else if (std::fseek(pFile, nLength, SEEK_CUR) != 0)
            return false;
        // fseek can move past the end of the file without failing, so when names are skipped it is
        // this read that catches a directory cut short.
        if (!ReadDword(pFile, &record.m_nSize))
            return false;
    }
    return true;
}

} // namespace

CResourcePack::~CResourcePack() { Close(); }

// Can be called in any state. The stream only borrows the file, so it is detached along with it.
int CResourcePack::Close()
{
    if (m_pFile)
        std::fclose(m_pFile);
    m_pFile = nullptr;
    m_Stream.Detach();
    m_bEntryFits = false;
    return 0;
}

bool CResourcePack::OpenPack(const wchar_t* pszPack)
{
    Close();
    wchar_t szPath[MAX_PATH];
    if (FAILED(StringCchPrintfW(szPath, MAX_PATH, L"%sResources\\%s", g_szExeFolder, pszPack)))
        return false;
    m_pFile = _wfopen(szPath, L"rb");
    if (!m_pFile)
        return false;
    long nSize = -1;
    if (std::fseek(m_pFile, 0, SEEK_END) == 0)
        nSize = std::ftell(m_pFile);
    BYTE header[5];
    if (nSize < 0 || std::fseek(m_pFile, 0, SEEK_SET) != 0 || std::fread(header, 1, 5, m_pFile) != 5)
    {
        Close();
        return false;
    }
    m_nFileSize = static_cast<ULONGLONG>(nSize);
    m_nVersion = header[0];
    m_nCount = ReadLittleDword(header + 1);
    // Every record takes at least five bytes; a count that cannot fit is not a pack.
    if (m_nCount > (m_nFileSize - 5) / 5)
    {
        Close();
        return false;
    }
    return true;
}

// Returns the entry's size and leaves the stream at its first byte, or returns -1.
int CResourcePack::OpenEntry(const wchar_t* pszPack, int k)
{
    if (!OpenPack(pszPack))
        return -1;
    // A negative k becomes 2147483648 or more, which the range test refuses for any pack with
    // fewer entries.
    DWORD nIndex = static_cast<DWORD>(k);
    if (nIndex > m_nCount)
    {
        Close();
        return -1;
    }
    std::vector<SPackRecord> records;
    if (!ReadDirectory(m_pFile, m_nCount, false, records))
    {
        Close();
        return -1;
    }
    long nDirectoryEnd = std::ftell(m_pFile);
    if (nDirectoryEnd < 0 || static_cast<ULONGLONG>(nDirectoryEnd) > m_nFileSize)
    {
        Close();
        return -1;
    }
    // The data begins where the directory ends. If that is offset 100 and the sizes are 10, 20 and
    // 30, entry 2 starts at 130.
    ULONGLONG nStart = static_cast<ULONGLONG>(nDirectoryEnd);
    for (DWORD i = 0; i < nIndex; ++i)
        nStart += records[i].m_nSize;
    // Index N names no entry: the pack stays open after all the data, as the next open or Close finds it.
    DWORD nSize = nIndex < m_nCount ? records[nIndex].m_nSize : 0;
    // The size is returned as an int and fseek takes a long, so larger values are refused before
    // the casts.
    if (nSize > static_cast<DWORD>(INT_MAX) || nStart > static_cast<ULONGLONG>(LONG_MAX) ||
        std::fseek(m_pFile, static_cast<long>(nStart), SEEK_SET) != 0)
    {
        Close();
        return -1;
    }
    // Recorded rather than refused: an entry at 130 with 30 bytes fits a file of 160 bytes but not
    // one of 159, and ReadEntry acts on it.
    m_bEntryFits = nStart + nSize <= m_nFileSize;
    m_Stream.Attach(m_pFile, nSize);
    if (nIndex == m_nCount)
        return -1;
    return static_cast<int>(nSize);
}

// The caller owns the buffer and frees it with delete[]. An empty entry gives null just as a
// failure does, and the pack is closed on every path.
BYTE* CResourcePack::ReadEntry(const wchar_t* pszPack, int k, DWORD* pSize)
{
    *pSize = 0;
    int nSize = OpenEntry(pszPack, k);
    // An entry that runs past the end of the file is a short read, found before anything is allocated.
    if (nSize <= 0 || !m_bEntryFits)
    {
        Close();
        return nullptr;
    }
    BYTE* pBuffer = new BYTE[static_cast<size_t>(nSize)];
    size_t nRead = m_Stream.Read(pBuffer, static_cast<size_t>(nSize));
    Close();
    if (nRead < static_cast<size_t>(nSize))
    {
        delete[] pBuffer;
        return nullptr;
    }
    *pSize = static_cast<DWORD>(nSize);
    return pBuffer;
}

HRESULT CResourcePack::ExtractEntry(const wchar_t* pszPack, int k)
{
    // A failed extraction removes the scratch file, so that its reader cannot take the previous entry
    // for this one.
    DWORD nSize = 0;
    BYTE* pBuffer = ReadEntry(pszPack, k, &nSize);
    if (!pBuffer)
    {
        DeleteFileW(g_szTempFile);
        return E_FAIL;
    }
    FILE* pFile = _wfopen(g_szTempFile, L"wb");
    if (!pFile)
    {
        delete[] pBuffer;
        DeleteFileW(g_szTempFile);
        return E_FAIL;
    }
    bool bWritten = std::fwrite(pBuffer, 1, nSize, pFile) == nSize;
    // fclose flushes the last bytes and can fail itself. It stands first in the condition so that
    // the file is closed even after a failed write.
    bWritten = std::fclose(pFile) == 0 && bWritten;
    delete[] pBuffer;
    if (!bWritten)
    {
        DeleteFileW(g_szTempFile);
        return E_FAIL;
    }
    return 0;
}

// Only version 1 packs can be searched by name. The index returned is for a later OpenEntry, which
// opens the pack afresh.
int CResourcePack::FindEntry(const wchar_t* pszPack, const char* pszName)
{
    if (!OpenPack(pszPack))
        return -1;
    std::vector<SPackRecord> records;
    if (m_nVersion != 1 || !pszName || !ReadDirectory(m_pFile, m_nCount, true, records))
    {
        Close();
        return -1;
    }
    Close();
    size_t nRequest = std::strlen(pszName);
    for (size_t i = 0; i < records.size(); ++i)
    {
        // The stored name needs to match only the start of the request.
        const std::string& name = records[i].m_Name;
        // The first match in directory order wins: for the request "abcd", a record "ab" placed
        // before "abc" is the one returned.
        if (name.size() <= nRequest && std::memcmp(name.data(), pszName, name.size()) == 0)
            return static_cast<int>(i);
    }
    return -1;
}
