// The main menu's logo, and the two file operations of start-up and exit: a test that a file exists
// and the opening of a file with the desktop's default program when it exists.
#pragma once

#include "platform/math.h"
#include "platform/texture.h"
#include "platform/types.h"

class CLogo
{
public:
    // Enabled when both pictures are beside the game at start.
    CLogo();
    // Loads the two pictures when enabled; their results are not tested.
    void OnCreateDevice(IDirect3DDevice9* pDevice);
    void Release();
    // Paths are 8-bit and relative to the working directory.
    static bool FileExists(const char* pszPath);
    static void OpenIfExists(const char* pszPath);

    IDirect3DTexture9* m_pLitTexture;
    IDirect3DTexture9* m_pNormalTexture;
    D3DXVECTOR3 m_vPosition;
    int m_iWidth;
    int m_iHeight;
    BYTE m_bEnabled;
};

extern CLogo g_Logo;
