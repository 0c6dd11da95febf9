#include "shell/logo.h"

#include "media/paths.h"
#include "platform/shell_open.h"
#include "platform/sprite.h"
#include "platform/system.h"
#include "shell/device_callbacks.h"
#include "shell/input.h"

#include <cstring>
#include <string>
#include <strings.h>

// Constructed before WinMain fills g_szExeFolder, so the constructor looks for the pictures by
// relative paths.
CLogo g_Logo;

namespace
{

// A link file is small; what lies beyond this is never read.
constexpr size_t LINK_FILE_MAX = 16384;

bool HasLinkExtension(const char* pszPath)
{
    // The length test comes first, since a path under four characters would be compared from
    // before its start.
    size_t n = std::strlen(pszPath);
    return n >= 4 && strcasecmp(pszPath + n - 4, ".url") == 0;
}

// The carriage return is stripped because lines are cut at the line feed alone, which leaves one
// at the end of each CRLF line. Blank text returns early, as substr would throw on a start of
// npos.
std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

} // namespace

CLogo::CLogo()
    : m_pLitTexture(nullptr), m_pNormalTexture(nullptr), m_vPosition(476, 509, 0), m_iWidth(0), m_iHeight(0),
      m_bHovered(0), m_bEnabled(FileExists("fsdata\\logo_a.png") && FileExists("fsdata\\logo_na.png") ? 1 : 0),
      m_fTime(0)
{
}

void CLogo::OnCreateDevice(IDirect3DDevice9* pDevice)
{
    if (!m_bEnabled)
        return;
    // A second device would otherwise leave the first pair of textures behind.
    Release();
    wchar_t szPath[MAX_PATH];
    D3DXIMAGE_INFO info = {};
    StringCchPrintfW(szPath, MAX_PATH, L"%sfsdata\\logo_a.png", g_szExeFolder);
    // Managed textures survive a device reset, so loading them when the device is created is
    // enough.
    D3DXCreateTextureFromFileExW(pDevice, szPath, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                 D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, &info, nullptr, &m_pLitTexture);
    // The size is the normal picture's; when it does not load, the logo has no size.
    info = D3DXIMAGE_INFO();
    StringCchPrintfW(szPath, MAX_PATH, L"%sfsdata\\logo_na.png", g_szExeFolder);
    D3DXCreateTextureFromFileExW(pDevice, szPath, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                 D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, &info, nullptr, &m_pNormalTexture);
    m_vPosition = D3DXVECTOR3(476, 509, 0);
    // info holds the size stored in the picture file; the texture itself may be larger, because
    // D3DX_DEFAULT can round up to powers of two.
    m_iWidth = static_cast<int>(info.Width);
    m_iHeight = static_cast<int>(info.Height);
}

void CLogo::Update()
{
    if (!m_bEnabled)
        return;
    const int x = static_cast<int>(m_vPosition.x), y = static_cast<int>(m_vPosition.y);
    m_bHovered = IsMouseInRect(x, y, m_iWidth, m_iHeight) ? 1 : 0;
}

void CLogo::Render(double fTime)
{
    if (!m_bEnabled)
        return;
    m_fTime = fTime;
    IDirect3DTexture9* pTexture = m_bHovered ? m_pLitTexture : m_pNormalTexture;
    if (!pTexture || !g_pSprite)
        return;
    const RECT source = {0, 0, 800, 600};
    g_pSprite->Draw(pTexture, &source, nullptr, &m_vPosition, 0xFFFFFFFF);
}

// Clearing the pointers makes a second call harmless: OnCreateDevice calls this before loading,
// and WinMain calls it again after the main loop.
void CLogo::Release()
{
    if (m_pLitTexture)
        m_pLitTexture->Release();
    if (m_pNormalTexture)
        m_pNormalTexture->Release();
    m_pLitTexture = nullptr;
    m_pNormalTexture = nullptr;
}

bool CLogo::FileExists(const char* pszPath)
{
    // The test is an actual opening for reading, so a file that is there but cannot be opened
    // counts as missing.
    FILE* pFile = FileOpen(pszPath, "rb");
    if (!pFile)
        return false;
    std::fclose(pFile);
    return true;
}

void CLogo::OpenIfExists(const char* pszPath)
{
    FILE* pFile = FileOpen(pszPath, "rb");
    if (!pFile)
        return;
    // The opener gets the shortcut's address, never a command or a path taken from its contents.
    std::string target = pszPath;
    if (HasLinkExtension(pszPath))
    {
        std::string data(LINK_FILE_MAX, '\0');
        // Cut down to the bytes really read, so the parser sees no padding zeros; an empty file
        // gives size 0 and no address.
        data.resize(std::fread(&data[0], 1, data.size(), pFile));
        // Closed before parsing, so the early return below leaves no open file behind.
        std::fclose(pFile);
        char szAddress[2048];
        if (!ReadLinkAddress(data.data(), data.size(), szAddress, sizeof(szAddress)))
            return;
        target = szAddress;
    }
    else
        std::fclose(pFile);

    SHELLEXECUTEINFOA info = {};
    info.cbSize = sizeof(info);
    // WinMain returns soon after this call, so the shell is told to finish its work before
    // returning, and to show no error box if the opening fails.
    info.fMask = SEE_MASK_FLAG_DDEWAIT | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = "open";
    info.lpFile = target.c_str();
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExA(&info);
}

bool ReadLinkAddress(const char* pData, size_t nSize, char* pszAddress, size_t cchAddress)
{
    if (!pData || !pszAddress || cchAddress == 0)
        return false;
    pszAddress[0] = 0;
    std::string text(pData, nSize);
    // With the UTF-8 mark left in place, a section header on the first line would not start with a
    // bracket and would be missed.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    bool bInSection = false;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        // A last line without a line feed runs to the end of the text; start then becomes size + 1
        // and the loop ends.
        if (end == std::string::npos)
            end = text.size();
        std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (!line.empty() && line[0] == '[')
        {
            // strcasecmp stops at a zero byte, so the length, 18 for the full header, also refuses
            // a header with a zero and more text behind it. Any other header ends the section.
            bInSection = strcasecmp(line.c_str(), "[InternetShortcut]") == 0 && line.size() == 18;
            continue;
        }
        size_t equals = line.find('=');
        if (!bInSection || equals == std::string::npos || strcasecmp(Trim(line.substr(0, equals)).c_str(), "URL") != 0)
            continue;
        // Only the first address counts; a byte the address may not hold (a zero among them) refuses it.
        std::string address = Trim(line.substr(equals + 1));
        // The closing zero needs room too: a 2048-byte buffer takes 2047 characters and refuses
        // 2048. A refusal ends the search, so a later URL line is not tried.
        if (address.size() >= cchAddress || std::strlen(address.c_str()) != address.size() ||
            !IsWebAddress(address.c_str()))
            return false;
        std::memcpy(pszAddress, address.c_str(), address.size() + 1);
        return true;
    }
    return false;
}
