// Feeds arbitrary bytes to the pack reader as a pack file and reads it every way the game does.
#include "media/paths.h"
#include "media/resource_pack.h"
#include "platform/system.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

std::string g_Folder;

void RemoveFolder()
{
    // rmdir removes only empty folders, so the files go first, then the inner folder, then the
    // outer.
    for (const char* pszName : {"/Resources/fuzz.qlp", "/data.tmp", "/error.log"})
        unlink((g_Folder + pszName).c_str());
    rmdir((g_Folder + "/Resources").c_str());
    rmdir(g_Folder.c_str());
}

void SetUp()
{
    char szTemplate[] = "/tmp/qm-fuzz-XXXXXX";
    if (!mkdtemp(szTemplate))
        std::abort();
    g_Folder = szTemplate;
    std::string resources = g_Folder + "/Resources";
    mkdir(resources.c_str(), 0700);
    StringCchCopyW(g_szExeFolder, MAX_PATH, Utf8ToWide(g_Folder + "/").c_str());
    StringCchCopyW(g_szUserDataFolder, MAX_PATH, Utf8ToWide(g_Folder + "/").c_str());
    StringCchCopyW(g_szTempFile, MAX_PATH, Utf8ToWide(g_Folder + "/data.tmp").c_str());
    std::atexit(RemoveFolder);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (g_Folder.empty())
        SetUp();
    FILE* pFile = std::fopen((g_Folder + "/Resources/fuzz.qlp").c_str(), "wb");
    if (!pFile)
        std::abort();
    std::fwrite(pData, 1, nSize, pFile);
    std::fclose(pFile);

    // Runs from -1 to 5, so that indexes outside a small pack are tried as well.
    for (int k = -1; k < 6; ++k)
    {
        int nEntry = g_ResourcePack.OpenEntry(L"fuzz.qlp", k);
        // The view never hands out more than the entry holds.
        DWORD nRead = 0;
        // The second condition ends the loop after nSize + 1 reads, even if no overrun is ever
        // reported.
        while (!g_ResourcePack.HasOverrun() && nRead <= nSize)
        {
            ReadByte(g_ResourcePack.GetStream());
            ++nRead;
        }
        // The read that sets the overrun is counted too: an entry of 4 bytes allows 5 reads. A
        // negative nEntry gives no size to check against.
        if (nEntry >= 0 && nRead > static_cast<DWORD>(nEntry) + 1)
            std::abort();
        g_ResourcePack.Close();

        DWORD nBytes = 0;
        std::unique_ptr<BYTE[]> data(g_ResourcePack.ReadEntry(L"fuzz.qlp", k, &nBytes));
        // Data and a size above 0 must come together or not at all, no entry may be larger than
        // the file, and the pack must be closed again.
        if ((data == nullptr) != (nBytes == 0) || nBytes > nSize || g_ResourcePack.IsOpen())
            std::abort();
        // Extraction may succeed only where ReadEntry found data.
        if (g_ResourcePack.ExtractEntry(L"fuzz.qlp", k) == 0 && !data)
            std::abort();
    }
    for (const char* pszName : {"", "a", "texture.png", "tiles_common.png"})
    {
        // A result of -1 is allowed for a name that is not found; anything lower aborts.
        int nFound = g_ResourcePack.FindEntry(L"fuzz.qlp", pszName);
        if (nFound < -1 || g_ResourcePack.IsOpen())
            std::abort();
    }
    return 0;
}
