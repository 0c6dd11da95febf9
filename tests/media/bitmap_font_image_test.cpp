// The four fonts of the built data set drawn on the real device, read back from the target and
// compared with the picture their glyph tables make of their textures' texels. QM_FONT_PICTURE names
// a PNG file to write what was drawn into, to look at.
#include "media/bitmap_font.h"
#include "media/paths.h"
#include "media/resource_pack.h"
#include "media/sprite.h"
#include "media/string_table.h"
#include "platform/graphics_test_support.h"
#include "platform/image.h"
#include "platform/system.h"
#include "support/game_strings.h"
#include "support/test_support.h"

#include <cmath>
#include <memory>

namespace
{

constexpr DWORD kClear = 0xFF203050;
// Entry numbers in media.qlp, paired by font with the textures below. Font 0 has its table after
// its texture, 59 and 58; the others have it before.
constexpr int kTableEntries[FONT_COUNT] = {59, 60, 62, 64};
constexpr int kTextureEntries[FONT_COUNT] = {58, 61, 63, 65};
// Extra pixels added to each glyph's advance; negative values draw the glyphs closer together, so
// neighbours may overlap.
const int kSpacings[FONT_COUNT] = {-3, -1, -1, -1};

// One line for each font. Apart from spaces, its characters must be in the string table's
// alphabet, and it must fit the screen's width from x 12; the test checks both.
const struct
{
    const wchar_t* pszText;
    D3DCOLOR colour;
} kLines[FONT_COUNT] = {
    {L"Level Complete! Score 1,250", 0xFFFFD040},
    {L"Quillmere: hall of fame 0123456789 (Jo\u00eblle)", 0xFFFFFFFF},
    {L"\u00dcbung macht den Meister - 7 items #2 [|]", 0xFFB0FFB0},
    {L"Click to continue... 100% small print, jog quay.", 0xFFFFFFFF},
};

class FontImage : public CGlDeviceTest
{
protected:
    void SetUp() override
    {
        CGlDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        StringCchCopyW(g_szExeFolder, MAX_PATH, Utf8ToWide(std::string(QM_GAME_FOLDER) + "/").c_str());
        StringCchCopyW(g_szTempFile, MAX_PATH, Utf8ToWide(m_Scratch / "data.tmp").c_str());
        ASSERT_TRUE(LoadGameStrings(m_Table));
        ASSERT_EQ(D3DXCreateSprite(m_pDevice, &g_pSprite), S_OK);
        for (int i = 0; i < FONT_COUNT; ++i)
        {
            m_Fonts[i].OnCreateDevice(m_pDevice);
            m_Fonts[i].m_iSpacing = kSpacings[i];
        }
        m_Fonts[3].m_iSpaceWidth = 6;
        BeginFrame2D(kClear);
    }
    void TearDown() override
    {
        for (CBitmapFont& font : m_Fonts)
            font.OnDestroyDevice();
        if (g_pSprite)
            g_pSprite->Release();
        g_pSprite = nullptr;
        g_ResourcePack.Close();
        g_szExeFolder[0] = 0;
        g_szTempFile[0] = 0;
        CGlDeviceTest::TearDown();
    }

    CTempDir m_Scratch;
    CStringTable m_Table;
    CBitmapFont m_Fonts[FONT_COUNT];
};

// Lays the glyph's texels, white tinted by the colour, over the picture as the batch blends them.
void Blend(std::vector<float>& picture, int nWidth, int nHeight, const SDecodedImage& texture, const RECT& source,
           int px, int py, D3DCOLOR colour)
{
    const float fAlpha = static_cast<float>(colour >> 24) / 255.0f;
    for (int y = source.top; y < source.bottom; ++y)
        for (int x = source.left; x < source.right; ++x)
        {
            // Texels that fall outside the picture are skipped, which keeps the index below in
            // range.
            int dx = px + x - source.left, dy = py + y - source.top;
            if (dx < 0 || dy < 0 || dx >= nWidth || dy >= nHeight)
                continue;
            DWORD t = texture.m_Pixels[static_cast<size_t>(y) * texture.m_uWidth + static_cast<size_t>(x)];
            float a = static_cast<float>(t >> 24) / 255.0f * fAlpha;
            // Channels go from the lowest byte up: blue, green, red. The expected picture is
            // filled and packed in the same order.
            for (int c = 0; c < 3; ++c)
            {
                // For a white texel in the first line's colour, blue is 255 * 64 / 255 = 64. At
                // half alpha over the background's 80 that gives 72.
                float s =
                    static_cast<float>((t >> (8 * c)) & 0xFF) * static_cast<float>((colour >> (8 * c)) & 0xFF) / 255.0f;
                float& d = picture[(static_cast<size_t>(dy) * nWidth + dx) * 3 + c];
                // Kept as a float, so overlapping glyphs do not add up rounding errors; rounding
                // happens once, at the comparison.
                d = s * a + d * (1 - a);
            }
        }
}

TEST_F(FontImage, ALineOfEachFontShowsItsGlyphsTexelForTexel)
{
    // Tall enough for the four rows: the last starts at y 178 and its 56 pixels end at 234.
    const int x0 = 0, y0 = 0, w = 800, h = 240;
    std::vector<float> expected(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = static_cast<float>((kClear >> (8 * (i % 3))) & 0xFF);

    ASSERT_EQ(g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE), S_OK);
    for (int i = 0; i < FONT_COUNT; ++i)
    {
        CBitmapFont& font = m_Fonts[i];
        ASSERT_EQ(font.Load(kTableEntries[i], kTextureEntries[i], nullptr), 0);
        ASSERT_GE(font.GetGlyphCount(), m_Table.GetAlphabetLength());
        ASSERT_NE(font.GetTexture(), nullptr);
        std::vector<WORD> run = m_Table.TextToGlyphs(kLines[i].pszText);
        // CharToGlyph gives GLYPH_SPACE for a character it does not know, so only a real space may
        // map to it.
        for (const wchar_t* p = kLines[i].pszText; *p; ++p)
            ASSERT_TRUE(*p == L' ' || m_Table.CharToGlyph(*p) != GLYPH_SPACE) << "every character is in the alphabet";
        const int nCount = static_cast<int>(run.size());
        const int x = 12, y = 10 + 56 * i;
        // Without a baseline flag y is the top of the line. The advance equals the measured width
        // because these lines hold no line break, which would advance the pen but measure nothing.
        int nAdvance = font.DrawGlyphs(static_cast<float>(x), static_cast<float>(y), run.data(), nCount,
                                       kLines[i].colour, FontAdvance, nullptr);
        EXPECT_EQ(nAdvance, font.GetTextWidth(run.data(), nCount));
        EXPECT_LT(x + nAdvance, 800) << "font " << i << " line fits the screen";

        DWORD nSize = 0;
        // Decoded straight from the pack's bytes and not read from the font's texture, so an error
        // in loading the texture shows up as a difference.
        std::unique_ptr<BYTE[]> png(g_ResourcePack.ReadEntry(L"media.qlp", kTextureEntries[i], &nSize));
        SDecodedImage texture;
        ASSERT_EQ(DecodeImage(png.get(), nSize, texture), 0);
        int pen = x;
        for (WORD g : run)
        {
            if (font.HasGlyph(g))
            {
                // The baseline lies one line height below y, and the glyph's offset counts from
                // there: with y 10, a line height of 20 and an offset of -16 the top is at 14.
                Blend(expected, w, h, texture, font.GetGlyphRect(g), pen - x0,
                      y + font.m_iLineHeight + font.GetYOffset(g) - y0, kLines[i].colour);
                // Every glyph of the line lies within its own row of the picture.
                EXPECT_GE(y + font.m_iLineHeight + font.GetYOffset(g), y - font.m_iLineHeight / 2);
                EXPECT_LE(y + font.m_iLineHeight + font.GetYOffset(g) + font.GetGlyphHeight(g), y + 56);
            }
            // Glyphs the font lacks, spaces among them, draw nothing but still move the pen.
            pen += font.GetAdvance(g);
        }
    }
    // Ending the batch sends the waiting sprites to the device, so the read-back has to come after
    // it.
    ASSERT_EQ(g_pSprite->End(), S_OK);

    const std::vector<DWORD> actual = ReadBack(x0, y0, w, h);
    if (const char* pszPicture = std::getenv("QM_FONT_PICTURE"))
    {
        // Written before the comparison, so the picture is there to look at when pixels differ.
        std::vector<BYTE> file = MakePng(w, h, actual, false);
        FILE* pFile = std::fopen(pszPicture, "wb");
        ASSERT_NE(pFile, nullptr);
        std::fwrite(file.data(), 1, file.size(), pFile);
        std::fclose(pFile);
    }
    int nWrong = 0, nInk = 0;
    for (size_t i = 0; i < actual.size(); ++i)
    {
        // With opaque alpha an untouched pixel equals kClear exactly, and the ink count relies on
        // that.
        DWORD e = 0xFF000000u;
        for (int c = 0; c < 3; ++c)
            e |= static_cast<DWORD>(std::lround(expected[i * 3 + c])) << (8 * c);
        if (e != kClear)
            ++nInk;
        // Each wrong pixel is counted, but just the first five are reported.
        if (!ColourNear(actual[i], e, 2) && nWrong++ < 5)
            ADD_FAILURE() << "pixel (" << i % w << ", " << i / w << ") is " << std::hex << actual[i] << ", expected "
                          << e;
    }
    EXPECT_EQ(nWrong, 0);
    // Without this, an empty expected picture and an empty screen would agree and pass.
    EXPECT_GT(nInk, 4000) << "the lines carry ink";
}

TEST_F(FontImage, EachFontSuitsWhatItIsUsedFor)
{
    for (int i = 0; i < FONT_COUNT; ++i)
        ASSERT_EQ(m_Fonts[i].Load(kTableEntries[i], kTextureEntries[i], nullptr), 0);
    // Glyph 0 makes a space of about a third of an em, and glyph 75 is the name field's caret.
    EXPECT_EQ(m_Table.GetAlphabetChar(75), L'|');
    // Font 3 is left out because its space width is fixed in SetUp. The products keep the bounds
    // free of integer division: a line height of 40 allows 10 to 20.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_GE(m_Fonts[i].m_iSpaceWidth * 4, m_Fonts[i].m_iLineHeight) << "font " << i;
        EXPECT_LE(m_Fonts[i].m_iSpaceWidth * 2, m_Fonts[i].m_iLineHeight) << "font " << i;
    }
    // The windows' texts in font 1 fit their 280 x 250 labels.
    for (int id : {7, 8, 14, 30, 33, 39})
    {
        // Lines are stepped by the font's own line height, so the limit is really a number of
        // lines: at a height of 30, eight lines make 240 and fit, nine do not.
        const CBitmapFont& font = m_Fonts[1];
        EXPECT_LE(font.GetWrappedHeight(280, font.m_iLineHeight, m_Table.GetGlyphs(id), m_Table.GetLength(id)), 250)
            << "string " << id;
    }
    // The level caption ends at x 120 in font 2, and the lines of the pause and the credits fit the screen.
    EXPECT_LE(m_Fonts[2].GetTextWidth(m_Table.GetGlyphs(76), m_Table.GetLength(76)), 110);
    for (int id : {27, 54})
        EXPECT_LE(m_Fonts[1].GetTextWidth(m_Table.GetGlyphs(id), m_Table.GetLength(id)), 780) << "string " << id;
}

} // namespace
