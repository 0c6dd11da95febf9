#include "media/paths.h"

#include "platform/system.h"

wchar_t g_szExeFolder[MAX_PATH];
wchar_t g_szUserDataFolder[MAX_PATH];
wchar_t g_szTempFile[MAX_PATH];

void GetModuleDirectory(wchar_t* pszBuffer, DWORD nCapacity)
{
    if (!pszBuffer || nCapacity == 0)
        return;
    DWORD n = GetModuleFileNameW(nullptr, pszBuffer, nCapacity);
    if (n >= nCapacity)
        n = nCapacity - 1;
    pszBuffer[n] = 0;
    // The system hands back slashes here; a backslash counts as a separator too.
    while (n > 0 && pszBuffer[n - 1] != L'\\' && pszBuffer[n - 1] != L'/')
        --n;
    pszBuffer[n] = 0;
}
