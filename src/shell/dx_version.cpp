/*
 * Finds the installed DirectX version as a major number, a minor number and a letter, and judges
 * whether it is older than 9.0c. QueryDXVersion asks DxDiag first and turns to the versions of
 * system files only when DxDiag does not give all three parts. File versions are packed into 64
 * bits with the most significant part on top, so that a numeric comparison puts them in order.
 */
#include "shell/dx_version.h"

#include "platform/dxdiag.h"
#include "platform/system.h"

#include <cwctype>
#include <vector>

namespace
{

// Packs four 16-bit parts in the layout GetDllFileVersion returns: Version(4, 9, 0, 134) is
// 0x0004000900000086. Each part must stay below 65536, or it spills into its neighbour.
constexpr ULONGLONG Version(DWORD a, DWORD b, DWORD c, DWORD d)
{
    return (static_cast<ULONGLONG>((a << 16) | b) << 32) | ((c << 16) | d);
}

// One row of the file ladder: a row with two thresholds passes for a 4.x file at least the first or
// a 5.x file at least the second.
struct SLadderRow
{
    const wchar_t* m_pszFile;
    ULONGLONG m_ullFor4;
    // Zero means that the row has one threshold, which then applies whatever the file's first
    // number is.
    ULONGLONG m_ullFor5;
    DWORD m_dwMajor;
    DWORD m_dwMinor;
    wchar_t m_cLetter;
    // The file only needs a readable version; both thresholds are ignored.
    bool m_bAnyVersion;
};

// Rows run from the oldest release to the newest, and the last row that passes gives the answer,
// so a new row must go in at its place in that order. A row that fails is passed over without
// ending the search.
const SLadderRow g_Ladder[] = {
    {L"\\ddraw.dll", Version(4, 2, 0, 95), 0, 1, 0, L' ', false},
    {L"\\ddraw.dll", Version(4, 3, 0, 1096), 0, 2, 0, L' ', false},
    {L"\\ddraw.dll", Version(4, 4, 0, 68), 0, 3, 0, L' ', false},
    {L"\\d3drg8x.dll", Version(4, 4, 0, 70), 0, 3, 0, L'a', false},
    {L"\\ddraw.dll", Version(4, 5, 0, 155), 0, 5, 0, L' ', false},
    {L"\\ddraw.dll", Version(4, 6, 0, 318), 0, 6, 0, L' ', false},
    {L"\\ddraw.dll", Version(4, 6, 0, 436), 0, 6, 1, L' ', false},
    {L"\\dplayx.dll", Version(4, 6, 3, 518), 0, 6, 1, L'a', false},
    {L"\\ddraw.dll", Version(4, 7, 0, 700), 0, 7, 0, L' ', false},
    {L"\\dinput.dll", Version(4, 7, 0, 716), 0, 7, 0, L'a', false},
    {L"\\ddraw.dll", Version(4, 8, 0, 400), Version(5, 1, 2258, 400), 8, 0, L' ', false},
    {L"\\d3d8.dll", Version(4, 8, 1, 881), Version(5, 1, 2600, 881), 8, 1, L' ', false},
    {L"\\d3d8.dll", Version(4, 8, 1, 901), Version(5, 1, 2600, 901), 8, 1, L'a', false},
    {L"\\mpg2splt.ax", Version(6, 3, 1, 885), 0, 8, 1, L'b', false},
    {L"\\dpnet.dll", Version(4, 9, 0, 134), Version(5, 2, 3677, 134), 8, 2, L' ', false},
    {L"\\d3d9.dll", 0, 0, 9, 0, L' ', true},
};

bool Passes(const SLadderRow& row, ULONGLONG ullVersion)
{
    if (row.m_bAnyVersion)
        return true;
    if (row.m_ullFor5 == 0)
        return CompareVersion64(ullVersion, row.m_ullFor4) >= 0;
    DWORD dwFirst = static_cast<DWORD>(ullVersion >> 48);
    return (dwFirst == 4 && CompareVersion64(ullVersion, row.m_ullFor4) >= 0) ||
           (dwFirst == 5 && CompareVersion64(ullVersion, row.m_ullFor5) >= 0);
}

} // namespace

// Returns 1, -1 or 0 for a above, below or equal to b; the low halves count only when the high
// halves are equal.
int CompareVersion64(ULONGLONG a, ULONGLONG b)
{
    DWORD aHigh = static_cast<DWORD>(a >> 32), bHigh = static_cast<DWORD>(b >> 32);
    DWORD aLow = static_cast<DWORD>(a), bLow = static_cast<DWORD>(b);
    if (aHigh != bHigh)
        return aHigh > bHigh ? 1 : -1;
    if (aLow != bLow)
        return aLow > bLow ? 1 : -1;
    return 0;
}

HRESULT GetDllFileVersion(const wchar_t* pszPath, ULONGLONG* pullVersion)
{
    if (!pszPath || !pullVersion)
        return E_INVALIDARG;
    DWORD dwHandle = 0;
    DWORD dwSize = GetFileVersionInfoSizeW(pszPath, &dwHandle);
    // A size of zero means that the file is missing or carries no version resource.
    if (dwSize == 0)
        return E_FAIL;
    std::vector<BYTE> info(dwSize);
    void* pFixed = nullptr;
    UINT uLen = 0;
    if (!GetFileVersionInfoW(pszPath, dwHandle, dwSize, info.data()) ||
        !VerQueryValueW(info.data(), L"\\", &pFixed, &uLen) || uLen < sizeof(VS_FIXEDFILEINFO))
        return E_FAIL;
    // pFixed points into the info buffer, so its fields must be read before the buffer goes.
    const VS_FIXEDFILEINFO* pInfo = static_cast<const VS_FIXEDFILEINFO*>(pFixed);
    *pullVersion = (static_cast<ULONGLONG>(pInfo->dwFileVersionMS) << 32) | pInfo->dwFileVersionLS;
    return S_OK;
}

// Succeeds even when nothing is found; the caller then sees version 0.0 with a blank letter.
HRESULT QueryDXVersionFromFiles(DWORD* pdwMajor, DWORD* pdwMinor, wchar_t* pcLetter)
{
    *pdwMajor = 0;
    *pdwMinor = 0;
    *pcLetter = L' ';
    wchar_t szSystem[MAX_PATH];
    if (GetSystemDirectoryW(szSystem, MAX_PATH) == 0)
        return S_OK;
    for (const SLadderRow& row : g_Ladder)
    {
        wchar_t szPath[512];
        ULONGLONG ullVersion = 0;
        // The order matters: the path must be built before the version is read, and the version
        // must be read before Passes may judge it. A failure at any step just skips the row.
        if (FAILED(StringCchPrintfW(szPath, 512, L"%s%s", szSystem, row.m_pszFile)) ||
            FAILED(GetDllFileVersion(szPath, &ullVersion)) || !Passes(row, ullVersion))
            continue;
        *pdwMajor = row.m_dwMajor;
        *pdwMinor = row.m_dwMinor;
        *pcLetter = row.m_cLetter;
        if (row.m_bAnyVersion)
            break; // a readable d3d9.dll ends the ladder
    }
    return S_OK;
}

// Writes each part as soon as it is found, so on E_FAIL the outputs may be partly filled.
HRESULT QueryDXVersionDxDiag(DWORD* pdwMajor, DWORD* pdwMinor, wchar_t* pcLetter)
{
    // Each successful CoInitialize, including S_FALSE for a thread already initialised, needs its
    // own CoUninitialize. A failure, such as a different threading mode already in force, must not
    // be balanced.
    const bool bCoInitialized = SUCCEEDED(CoInitialize(nullptr));
    bool bMajor = false, bMinor = false, bLetter = false;
    IDxDiagProvider* pProvider = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER, IID_IDxDiagProvider,
                                   reinterpret_cast<void**>(&pProvider))))
    {
        DXDIAG_INIT_PARAMS params = {};
        params.dwSize = sizeof(params);
        params.dwDxDiagHeaderVersion = 111;
        params.bAllowWHQLChecks = FALSE;
        IDxDiagContainer* pRoot = nullptr;
        IDxDiagContainer* pSystemInfo = nullptr;
        if (SUCCEEDED(pProvider->Initialize(&params)) && SUCCEEDED(pProvider->GetRootContainer(&pRoot)) &&
            SUCCEEDED(pRoot->GetChildContainer(L"DxDiag_SystemInfo", &pSystemInfo)))
        {
            VARIANT var;
            VariantInit(&var);
            // The type is checked before the union is read, as another type would make ulVal
            // meaningless.
            if (SUCCEEDED(pSystemInfo->GetProp(L"dwDirectXVersionMajor", &var)) && var.vt == VT_UI4)
            {
                *pdwMajor = var.ulVal;
                bMajor = true;
            }
            VariantClear(&var);
            if (SUCCEEDED(pSystemInfo->GetProp(L"dwDirectXVersionMinor", &var)) && var.vt == VT_UI4)
            {
                *pdwMinor = var.ulVal;
                bMinor = true;
            }
            VariantClear(&var);
            // An empty letter string counts as missing, which makes the whole query fail. The
            // character is copied out before VariantClear frees the string.
            if (SUCCEEDED(pSystemInfo->GetProp(L"szDirectXVersionLetter", &var)) && var.vt == VT_BSTR && var.bstrVal &&
                var.bstrVal[0])
            {
                *pcLetter = var.bstrVal[0];
                bLetter = true;
            }
            VariantClear(&var);
        }
        // The pointers start null, so this cleanup fits however far the chain of calls above got.
        if (pSystemInfo)
            pSystemInfo->Release();
        if (pRoot)
            pRoot->Release();
        pProvider->Release();
    }
    if (bCoInitialized)
        CoUninitialize();
    return bMajor && bMinor && bLetter ? S_OK : E_FAIL;
}

HRESULT QueryDXVersion(DWORD* pdwMajor, DWORD* pdwMinor, wchar_t* pcLetter)
{
    *pdwMajor = 0;
    *pdwMinor = 0;
    *pcLetter = L' ';
    // The file search resets all three outputs first, so parts left by a failed DxDiag query never
    // mix with its own.
    if (FAILED(QueryDXVersionDxDiag(pdwMajor, pdwMinor, pcLetter)))
        QueryDXVersionFromFiles(pdwMajor, pdwMinor, pcLetter);
    *pcLetter = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(*pcLetter)));
    return S_OK;
}

// Expects a lower-case letter, as QueryDXVersion gives: 'C' sorts before 'c' and would count as
// too old. So 9.0b and 9.0 with a blank letter are too old, while 9.0c and 9.1 with any letter
// pass.
bool IsDirectXTooOld(DWORD dwMajor, DWORD dwMinor, wchar_t cLetter)
{
    return dwMajor < 9 || (dwMajor == 9 && dwMinor == 0 && cLetter < L'c');
}
