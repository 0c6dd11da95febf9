// The resource packs in "Resources" beside the executable: a version byte, a 32-bit entry count, a
// directory of {name length, name, 32-bit size} records, then the entries' data back to back. One
// pack is open at a time; every reader goes through g_ResourcePack.
#pragma once

#include "platform/types.h"

#include <cstdio>

// A bounded view of a stream: the field readers see only the bytes of one entry. Reading past them,
// or past the end of the file, yields 0 and leaves a sticky failure for the caller to report as bad
// data, instead of running on into the next entry.
class CStreamView
{
public:
    // Views the next nLimit bytes of the stream from its current position.
    void Attach(FILE* pFile, DWORD nLimit);
    void Detach();

    // Copies up to nBytes into the buffer and returns how many arrived; fewer than asked fails the view.
    size_t Read(void* pBuffer, size_t nBytes);
    bool HasFailed() const { return m_bFailed; }
    DWORD GetRemaining() const { return m_nRemaining; }

private:
    FILE* m_pFile = nullptr;
    DWORD m_nRemaining = 0;
    bool m_bFailed = false;
};

// One byte, or one little-endian 16-bit word, from the view; 0 once the view has run out.
BYTE ReadByte(CStreamView* pStream);
WORD ReadWord(CStreamView* pStream);

class CResourcePack
{
public:
    CResourcePack() = default;
    ~CResourcePack();
    CResourcePack(const CResourcePack&) = delete;
    CResourcePack& operator=(const CResourcePack&) = delete;

    // Opens the pack at entry k and returns the entry's size; -1 when the pack cannot be opened or k is
    // out of range. The field readers then read the entry through GetStream and call Close.
    int OpenEntry(const wchar_t* pszPack, int k);
    // The whole entry in a new buffer (the caller delete[]s it) and its size; null and 0 on failure.
    BYTE* ReadEntry(const wchar_t* pszPack, int k, DWORD* pSize);
    // Copies the entry to the scratch file g_szTempFile; 0 or E_FAIL. A failure leaves no scratch file.
    HRESULT ExtractEntry(const wchar_t* pszPack, int k);
    // The first entry whose stored name equals the start of the requested name, in a pack of version 1;
    // -1 otherwise.
    int FindEntry(const wchar_t* pszPack, const char* pszName);
    int Close();

    // The open entry as the field readers see it.
    CStreamView* GetStream() { return &m_Stream; }
    // True once a field reader has read past the open entry's end.
    bool HasOverrun() const { return m_Stream.HasFailed(); }
    bool IsOpen() const { return m_pFile != nullptr; }

private:
    // Opens the pack and reads its header; false (and closed) when it cannot be opened.
    bool OpenPack(const wchar_t* pszPack);

    FILE* m_pFile = nullptr;
    ULONGLONG m_nFileSize = 0;
    BYTE m_nVersion = 0;
    DWORD m_nCount = 0;
    // Whether the open entry's data lie wholly inside the file.
    bool m_bEntryFits = false;
    CStreamView m_Stream;
};

extern CResourcePack g_ResourcePack;
