// The main menu's logo, which lights up under the mouse, and the two file operations of start-up and
// exit: a test that a file exists and the opening of a file with the desktop's opener when it exists.
#pragma once

#include "platform/math.h"
#include "platform/texture.h"
#include "platform/types.h"

#include <cstddef>

class CLogo
{
public:
    // Enabled when both pictures are beside the game at start.
    CLogo();
    // Loads the two pictures when enabled; their results are not tested.
    void OnCreateDevice(IDirect3DDevice9* pDevice);
    // The main menu's frame move: lit while the mouse is over the picture, edges included.
    void Update();
    // The main menu's frame render, inside the open sprite batch.
    void Render(double fTime);
    void Release();
    // Paths are 8-bit and relative to the working directory.
    static bool FileExists(const char* pszPath);
    // An internet shortcut (".url") is opened through its web address, anything else as a file.
    static void OpenIfExists(const char* pszPath);

    IDirect3DTexture9* m_pLitTexture;
    IDirect3DTexture9* m_pNormalTexture;
    D3DXVECTOR3 m_vPosition;
    int m_iWidth;
    int m_iHeight;
    BYTE m_bHovered;
    BYTE m_bEnabled;
    double m_fTime;
};

extern CLogo g_Logo;

// The web address of an internet shortcut: the first "URL=" line of its "[InternetShortcut]" section,
// when it is an http or https address (IsWebAddress) shorter than cchAddress. False for anything else.
bool ReadLinkAddress(const char* pData, size_t nSize, char* pszAddress, size_t cchAddress);
