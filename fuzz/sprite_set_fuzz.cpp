// Feeds arbitrary bytes to the sprite-set reader as entry 0 of "media.qlp", beside a small picture
// named "t" that any texture name starting with it finds, then plays and draws every animation the
// set holds on the recording device.
#include "media/paths.h"
#include "media/sprite.h"
#include "media/sprite_set.h"
#include "platform/recording_device.h"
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

void SetUp()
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (g_Folder.empty())
        SetUp();
    WritePack(pData, nSize);

    CRecordingDevice device;
    if (FAILED(D3DXCreateSprite(device.GetDevice(), &g_pSprite)))
        std::abort();
    {
        CSpriteSet set;
        set.OnCreateDevice(device.GetDevice());
        int nResult = set.Load(0);
        if (set.IsLoaded() != (nResult == 0) || g_ResourcePack.IsOpen())
            std::abort();
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        // One animation past each end, so that the lookups outside the set are tried too.
        for (int a = -1; a <= set.GetAnimCount() && a < 64; ++a)
        {
            CSprite sprite(a, 10, 10);
            for (int i = 0; i < 4; ++i)
            {
                sprite.Draw(set);
                sprite.DrawClipped(set, 3, 2);
                sprite.DrawOffset(set, 1, 1, 5, -1);
                sprite.DrawTiled(set, 9, 7);
                sprite.GetFrameRect(set);
                sprite.GetBounds(set);
                sprite.Update(set, 0.05f * static_cast<float>(i), true);
            }
            sprite.m_iStep = 300;
            sprite.Draw(set);
        }
        g_pSprite->End();
        set.OnDestroyDevice();
        if (set.IsLoaded())
            std::abort();
    }
    g_pSprite->Release();
    g_pSprite = nullptr;
    return 0;
}
