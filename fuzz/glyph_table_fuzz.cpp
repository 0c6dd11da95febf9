// Feeds arbitrary bytes to the font's glyph-table reader as entry 0 of "media.qlp", with a small picture
// as entry 1 for its texture, then measures, draws, scales and wraps runs of every glyph it holds and
// of glyphs past them on the recording device.
#include "media/bitmap_font.h"
#include "media/sprite.h"
#include "media/string_table.h"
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
        CBitmapFont font;
        font.OnCreateDevice(device.GetDevice());
        font.m_iSpacing = -1;
        int nResult = font.Load(0, 1, nullptr);
        if ((nResult != 0 && font.GetGlyphCount() != 0) || g_ResourcePack.IsOpen())
            std::abort();
        // Every glyph, two past the last, spaces and line breaks.
        std::vector<WORD> run;
        for (int g = 0; g < font.GetGlyphCount() + 2 && g < 600; ++g)
        {
            run.push_back(static_cast<WORD>(g));
            if (g % 7 == 3)
                run.push_back(g % 2 ? GLYPH_SPACE : GLYPH_NEWLINE);
        }
        const int nCount = static_cast<int>(run.size());
        const RECT clip = {0, 5, 100, 40};
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        for (DWORD dwFlags : {0x00u, 0x01u, 0x02u, 0x04u, 0x13u, 0x22u})
        {
            font.GetTextWidth(run.data(), nCount);
            font.DrawGlyphs(10, 10, run.data(), nCount, 0xFFFFFFFF, dwFlags, nullptr);
            font.DrawGlyphs(10, 10, run.data(), nCount, 0xFFFFFFFF, dwFlags, &clip);
            font.DrawScaled(10, 10, run.data(), nCount, 0xFFFFFFFF, dwFlags, 1.5f, &clip);
            int nHeight = font.DrawWrapped(0, 0, 60, 12, run.data(), nCount, 0xFFFFFFFF, &clip, dwFlags);
            if (nHeight != font.GetWrappedHeight(60, 12, run.data(), nCount))
                std::abort();
        }
        g_pSprite->End();
        font.OnDestroyDevice();
        if (font.GetGlyphCount() != 0 || font.GetTexture())
            std::abort();
    }
    g_pSprite->Release();
    g_pSprite = nullptr;
    return 0;
}
