// Feeds arbitrary bytes to the sprite-set reader as entry 0 of "media.qlp", beside a small picture
// named "t" that any texture name starting with it finds, then plays and draws every animation the
// set holds on the recording device.
#include "media/sprite.h"
#include "media/sprite_set.h"
#include "media_pack_fuzz.h"
#include "platform/recording_device.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    WriteMediaPack(pData, nSize);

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
