#include "platform/dxdiag.h"

#include "platform/gl.h"
#include "platform/system.h"
#include "platform/test_support.h"

#include <SDL.h>
#include <cstring>

const CLSID CLSID_DxDiagProvider = {0xA65B8071, 0x3BFE, 0x4213, {0x9A, 0x5B, 0x49, 0x1D, 0xA4, 0x46, 0x1C, 0xA7}};
const IID IID_IDxDiagProvider = {0x9C6B4CB0, 0x23F8, 0x49CC, {0xA3, 0xED, 0x45, 0xA5, 0x50, 0x00, 0xA6, 0xD2}};

namespace
{

enum EProviderState
{
    ProviderUntested,
    ProviderPresent,
    ProviderMissing,
};
EProviderState g_eProvider = ProviderUntested;

std::wstring g_SystemFolder;
std::map<std::wstring, ULONGLONG> g_FileVersions;

// The containers hold no data: their methods compare this with these addresses to know which one
// was called.
IDxDiagProvider g_Provider;
IDxDiagContainer g_Root;
IDxDiagContainer g_SystemInfo;

bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

// The graphics layer needs OpenGL 2.1 with framebuffer objects; try for it with a hidden window.
bool CanMakeGameContext()
{
    // SDL counts the starts of a subsystem, so the matching quit below leaves video running if it
    // was already in use.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    bool bOk = false;
    // SDL reads these attributes when it makes the window and context, so they are set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    if (SDL_Window* pWindow = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN))
    {
        if (SDL_GLContext pContext = SDL_GL_CreateContext(pWindow))
        {
            PinLoadedLibraries();
            int nMajor = 0, nMinor = 0;
            // Creating the context also made it current, which glGetString needs.
            const char* pszVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
            // Framebuffer objects are core from OpenGL 3.0 on, so only 2.x needs an extension: 3.0
            // passes, 2.1 passes with either extension and 2.0 fails. A string without two leading
            // numbers fails as well.
            if (pszVersion && std::sscanf(pszVersion, "%d.%d", &nMajor, &nMinor) == 2)
                bOk = (nMajor > 2 || (nMajor == 2 && nMinor >= 1)) &&
                      (nMajor >= 3 || SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object") ||
                       SDL_GL_ExtensionSupported("GL_EXT_framebuffer_object"));
            SDL_GL_DeleteContext(pContext);
        }
        SDL_DestroyWindow(pWindow);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return bOk;
}

// The copy comes from new[] because VariantClear frees it with delete[]. A string already in the
// variant is not freed here, so clear it before reuse.
void SetText(VARIANT* pVar, const wchar_t* pszText)
{
    size_t n = std::wcslen(pszText);
    pVar->vt = VT_BSTR;
    pVar->bstrVal = new wchar_t[n + 1];
    std::wmemcpy(pVar->bstrVal, pszText, n + 1);
}

} // namespace

void VariantInit(VARIANT* pVar)
{
    pVar->vt = VT_EMPTY;
    pVar->ulVal = 0;
    pVar->bstrVal = nullptr;
}

HRESULT VariantClear(VARIANT* pVar)
{
    // The type decides whether there is text to free, so the variant must have been initialised.
    // The reset below makes a second clear harmless.
    if (pVar->vt == VT_BSTR)
        delete[] pVar->bstrVal;
    VariantInit(pVar);
    return S_OK;
}

HRESULT CoInitialize(void*) { return S_OK; }
void CoUninitialize() {}

HRESULT CoCreateInstance(const CLSID& rclsid, void*, DWORD, const IID& riid, void** ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    *ppv = nullptr;
    if (!SameGuid(rclsid, CLSID_DxDiagProvider) || !SameGuid(riid, IID_IDxDiagProvider))
        return REGDB_E_CLASSNOTREG;
    // A state set earlier by SetDxDiagProviderForTests skips the OpenGL try.
    if (g_eProvider == ProviderUntested)
        g_eProvider = CanMakeGameContext() ? ProviderPresent : ProviderMissing;
    if (g_eProvider != ProviderPresent)
        return REGDB_E_CLASSNOTREG;
    *ppv = &g_Provider;
    return S_OK;
}

HRESULT IDxDiagProvider::Initialize(DXDIAG_INIT_PARAMS* pParams)
{
    // Only dwSize is checked; the other fields are ignored.
    return pParams && pParams->dwSize >= 16 ? S_OK : E_INVALIDARG;
}

HRESULT IDxDiagProvider::GetRootContainer(IDxDiagContainer** ppInstance)
{
    if (!ppInstance)
        return E_INVALIDARG;
    *ppInstance = &g_Root;
    return S_OK;
}

void IDxDiagProvider::Release() {}

HRESULT IDxDiagContainer::GetChildContainer(const wchar_t* pwszContainer, IDxDiagContainer** ppInstance)
{
    // Only the root has a child, and only under this exact name.
    if (!ppInstance || this != &g_Root || !pwszContainer || std::wcscmp(pwszContainer, L"DxDiag_SystemInfo") != 0)
        return E_INVALIDARG;
    *ppInstance = &g_SystemInfo;
    return S_OK;
}

HRESULT IDxDiagContainer::GetProp(const wchar_t* pwszPropName, VARIANT* pvarProp)
{
    if (!pwszPropName || !pvarProp || this != &g_SystemInfo)
        return E_INVALIDARG;
    // The three properties together spell 9.0c. The numbers go in ulVal, while the letter is an
    // allocated string the caller must release with VariantClear.
    if (std::wcscmp(pwszPropName, L"dwDirectXVersionMajor") == 0)
    {
        pvarProp->vt = VT_UI4;
        pvarProp->ulVal = 9;
    }
    else if (std::wcscmp(pwszPropName, L"dwDirectXVersionMinor") == 0)
    {
        pvarProp->vt = VT_UI4;
        pvarProp->ulVal = 0;
    }
    else if (std::wcscmp(pwszPropName, L"szDirectXVersionLetter") == 0)
        SetText(pvarProp, L"c");
    else
        return E_INVALIDARG;
    return S_OK;
}

void IDxDiagContainer::Release() {}

UINT GetSystemDirectoryW(wchar_t* pszBuffer, UINT uSize)
{
    // The buffer needs room for the terminator, which the result leaves out: a folder of 10
    // characters needs uSize 11 and returns 10.
    if (g_SystemFolder.empty() || !pszBuffer || g_SystemFolder.size() >= uSize)
        return 0;
    StringCchCopyW(pszBuffer, uSize, g_SystemFolder.c_str());
    return static_cast<UINT>(g_SystemFolder.size());
}

// A version block here is just its fixed information.
DWORD GetFileVersionInfoSizeW(const wchar_t* pszFileName, DWORD* pdwHandle)
{
    if (pdwHandle)
        *pdwHandle = 0;
    return pszFileName && g_FileVersions.count(pszFileName) ? static_cast<DWORD>(sizeof(VS_FIXEDFILEINFO)) : 0;
}

BOOL GetFileVersionInfoW(const wchar_t* pszFileName, DWORD, DWORD dwLen, void* pData)
{
    // The whole path must match a key of the map exactly, letter case included.
    auto it = pszFileName ? g_FileVersions.find(pszFileName) : g_FileVersions.end();
    if (it == g_FileVersions.end() || !pData || dwLen < sizeof(VS_FIXEDFILEINFO))
        return FALSE;
    // The upper half of the version goes first: 0x0004000900000388 splits into 0x00040009 and
    // 0x00000388.
    VS_FIXEDFILEINFO info = {0xFEEF04BD, 0x00010000, static_cast<DWORD>(it->second >> 32),
                             static_cast<DWORD>(it->second & 0xFFFFFFFFu)};
    std::memcpy(pData, &info, sizeof(info));
    return TRUE;
}

BOOL VerQueryValueW(const void* pBlock, const wchar_t* pszSubBlock, void** ppBuffer, UINT* puLen)
{
    // The block is the fixed information itself, so only the root query works. The pointer given
    // back aims into the caller's block and lasts only as long as it does.
    if (!pBlock || !pszSubBlock || std::wcscmp(pszSubBlock, L"\\") != 0 || !ppBuffer || !puLen)
        return FALSE;
    *ppBuffer = const_cast<void*>(pBlock);
    *puLen = sizeof(VS_FIXEDFILEINFO);
    return TRUE;
}

void SetSystemLibrariesForTests(const wchar_t* pszSystemFolder, const std::map<std::wstring, ULONGLONG>& versions)
{
    // A null folder becomes empty, which GetSystemDirectoryW reports as 0.
    g_SystemFolder = pszSystemFolder ? pszSystemFolder : L"";
    g_FileVersions = versions;
}

// Either value ends the untested state, so no later request tries OpenGL.
void SetDxDiagProviderForTests(bool bAvailable) { g_eProvider = bAvailable ? ProviderPresent : ProviderMissing; }
