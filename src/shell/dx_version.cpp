#include "shell/dx_version.h"

HRESULT QueryDXVersion(DWORD* pdwMajor, DWORD* pdwMinor, wchar_t* pcLetter)
{
    // Every drawing call the game makes is served by this platform's device: it counts as 9.0c.
    *pdwMajor = 9;
    *pdwMinor = 0;
    *pcLetter = L'c';
    return S_OK;
}
