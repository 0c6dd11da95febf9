// The installed DirectX version as start-up checks it.
#pragma once

#include "platform/types.h"

HRESULT QueryDXVersion(DWORD* pdwMajor, DWORD* pdwMinor, wchar_t* pcLetter);
