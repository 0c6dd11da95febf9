// What the fuzz targets of the media-pack readers share: a private game folder whose "media.qlp"
// holds the fuzzed bytes as entry 0, "s.spr", and a 2 x 2 picture as entry 1, "t", that any texture
// name starting with "t" finds.
#pragma once

#include "media/paths.h"
#include "platform/system.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

std::string g_Folder;

// A 2 x 2 PNG.
const uint8_t kPicture[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
                            0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
                            0xB6, 0x0D, 0x24, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8,
                            0xCF, 0xC0, 0xF0, 0x1F, 0x84, 0x41, 0xA8, 0x01, 0x84, 0x01, 0x42, 0xD2, 0x06, 0xFB, 0xCE,
                            0x08, 0x0A, 0x2E, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

void RemoveFolder()
{
    for (const char* pszName : {"/Resources/media.qlp", "/data.tmp"})
        unlink((g_Folder + pszName).c_str());
    rmdir((g_Folder + "/Resources").c_str());
    rmdir(g_Folder.c_str());
}

void SetUpFolder()
{
    char szTemplate[] = "/tmp/qm-fuzz-XXXXXX";
    if (!mkdtemp(szTemplate))
        std::abort();
    g_Folder = szTemplate;
    mkdir((g_Folder + "/Resources").c_str(), 0700);
    StringCchCopyW(g_szExeFolder, MAX_PATH, Utf8ToWide(g_Folder + "/").c_str());
    StringCchCopyW(g_szTempFile, MAX_PATH, Utf8ToWide(g_Folder + "/data.tmp").c_str());
    // No user-data folder: the reader's log lines go nowhere instead of filling a file.
    std::atexit(RemoveFolder);
}

void PutDword(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A pack of version 1: the description as "s.spr", then the picture as "t".
void WritePack(const uint8_t* pData, size_t nSize)
{
    std::vector<uint8_t> pack = {1};
    PutDword(pack, 2);
    pack.insert(pack.end(), {5, 's', '.', 's', 'p', 'r'});
    PutDword(pack, static_cast<uint32_t>(nSize));
    pack.insert(pack.end(), {1, 't'});
    PutDword(pack, sizeof(kPicture));
    pack.insert(pack.end(), pData, pData + nSize);
    pack.insert(pack.end(), kPicture, kPicture + sizeof(kPicture));
    FILE* pFile = std::fopen((g_Folder + "/Resources/media.qlp").c_str(), "wb");
    if (!pFile)
        std::abort();
    std::fwrite(pack.data(), 1, pack.size(), pFile);
    std::fclose(pFile);
}

// Writes the pack anew for one input, making the folder on the first.
void WriteMediaPack(const uint8_t* pData, size_t nSize)
{
    if (g_Folder.empty())
        SetUpFolder();
    WritePack(pData, nSize);
}

} // namespace
