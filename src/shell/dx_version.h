// The installed DirectX version: asked of the DxDiag provider first, and inferred from the file
// versions of the system's DirectX libraries when the provider is missing.
#pragma once

#include "platform/types.h"

// Letters are lower case; a version without a letter has a space.
HRESULT QueryDXVersion(DWORD* pdwMajor, DWORD* pdwMinor, wchar_t* pcLetter);
HRESULT QueryDXVersionDxDiag(DWORD* pdwMajor, DWORD* pdwMinor, wchar_t* pcLetter);
HRESULT QueryDXVersionFromFiles(DWORD* pdwMajor, DWORD* pdwMinor, wchar_t* pcLetter);
// A file's version a.b.c.d as (a * 2^16 + b) * 2^32 + c * 2^16 + d.
HRESULT GetDllFileVersion(const wchar_t* pszPath, ULONGLONG* pullVersion);
int CompareVersion64(ULONGLONG a, ULONGLONG b);
// True when start-up must warn: below 9, or 9.0 with a letter below 'c'.
bool IsDirectXTooOld(DWORD dwMajor, DWORD dwMinor, wchar_t cLetter);
