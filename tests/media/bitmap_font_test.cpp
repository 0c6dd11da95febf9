// Bitmap fonts over writer-made glyph tables, measured and drawn through the sprite batch on the
// recording device.
#include "media/bitmap_font.h"
#include "media/string_table.h"
#include "sprite_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

// Glyph 0 'W' is 30 wide (a space of 10 unless set), 'a' 10 and 'b' 12; their tops sit at the given
// offsets from the baseline. The tallest, 'b', makes the line height 20.
const SGlyphTable kTable = {{{0, 0, 0, 30, 16}, {0, 30, 0, 10, 12}, {0, 40, 0, 12, 20}}, {-16, -12, -15}};

// 'W', 'a' and 'b' are glyphs 0 to 2; ' ' a space, '\n' a line break and '?' a glyph the font lacks.
std::vector<WORD> Glyphs(const std::string& text)
{
    std::vector<WORD> run;
    for (char c : text)
        run.push_back(c == ' '    ? GLYPH_SPACE
                      : c == '\n' ? GLYPH_NEWLINE
                      : c == 'W'  ? 0
                      : c == 'a'  ? 1
                      : c == 'b'  ? 2
                                  : 7);
    return run;
}

// The glyph a draw shows, by its source's left edge.
char GlyphOf(const SDrawRecord& draw)
{
    return draw.m_SourceRect.left == 0 ? 'W' : draw.m_SourceRect.left == 30 ? 'a' : 'b';
}

class BitmapFontTest : public testing::Test
{
protected:
    void SetUp() override
    {
        CSpritePack pack;
        pack.AddRaw(WriteGlyphTable(kTable), "glyphs.spr");
        pack.AddPicture("font.png", 64, 32);
        pack.AddRaw(WriteGlyphTable({{{0, 0, 0, 8, 8}}, {-8}}), "other.spr");
        pack.Write(m_Folder);
        m_Font.OnCreateDevice(m_Batch.GetDevice());
        m_Font.m_iSpacing = -1;
        m_Font.m_iSpaceWidth = 6;
        ASSERT_EQ(m_Font.Load(0, 1, nullptr), 0);
    }
    void TearDown() override { m_Font.OnDestroyDevice(); }

    CMediaFolder m_Folder;
    CRecordingBatch m_Batch;
    CBitmapFont m_Font;
};

TEST_F(BitmapFontTest, LoadsTheGlyphsAndTakesTheSpaceFromTheFirstUnlessSet)
{
    EXPECT_EQ(m_Font.GetGlyphCount(), 3);
    EXPECT_EQ(m_Font.m_iLineHeight, 20);
    EXPECT_EQ(m_Font.m_iSpaceWidth, 6);
    EXPECT_EQ(m_Font.GetYOffset(2), -15);
    EXPECT_EQ(m_Font.GetGlyphRect(1).left, 30);
    EXPECT_EQ(m_Font.GetGlyphRect(1).right, 40);
    ASSERT_NE(m_Font.GetTexture(), nullptr);

    // A font whose space width is 0 takes it from glyph 0, and takes it anew from a second table; the
    // spacing set beforehand stays through both loads.
    CBitmapFont font;
    font.OnCreateDevice(m_Batch.GetDevice());
    font.m_iSpacing = -3;
    ASSERT_EQ(font.Load(0, 1, nullptr), 0);
    EXPECT_EQ(font.m_iSpaceWidth, 10);
    ASSERT_EQ(font.Load(2, 1, nullptr), 0);
    EXPECT_EQ(font.GetGlyphCount(), 1);
    EXPECT_EQ(font.m_iSpaceWidth, 8 / 3);
    EXPECT_EQ(font.m_iSpacing, -3);
    EXPECT_EQ(font.m_iLineHeight, 8);
    // A second load on a font whose space width came from the device callback keeps it.
    ASSERT_EQ(m_Font.Load(2, 1, nullptr), 0);
    EXPECT_EQ(m_Font.m_iSpaceWidth, 6);
    font.OnDestroyDevice();
    EXPECT_EQ(font.GetGlyphCount(), 0);
    EXPECT_EQ(font.GetTexture(), nullptr);
}

TEST_F(BitmapFontTest, MeasuresGlyphsWithSpacingAndSpaces)
{
    const struct
    {
        const char* text;
        int nWidth;
    } kCases[] = {
        {"ab", 20},  // (10 - 1) + (12 - 1): the spacing follows the last glyph too
        {"a b", 26}, // a space adds its own width, without spacing
        {"\n", 0},   // a line break measures nothing on one line
        {"a?", 15},  // a glyph the font lacks measures as a space
        {"", 0},     {"  W", 12 + 29},
    };
    for (const auto& c : kCases)
    {
        std::vector<WORD> run = Glyphs(c.text);
        EXPECT_EQ(m_Font.GetTextWidth(run.data(), static_cast<int>(run.size())), c.nWidth) << '"' << c.text << '"';
    }
}

TEST_F(BitmapFontTest, AlignsOnXAndPlacesTheBaseline)
{
    // "aab\nb" measures 9 + 9 + 11 + 11 = 40, but draws 46 wide: a line break advances as a space.
    std::vector<WORD> run = Glyphs("aab\nb");
    const RECT clip = {200, -1000, 300, 1000};
    const struct
    {
        DWORD dwFlags;
        const RECT* pClip;
        int iPenX;   // where the first glyph is drawn
        int iTopA;   // the top of the first 'a'
        int nResult; // what the call returns
    } kCases[] = {
        {0x00, nullptr, 100, 50 + 20 - 12, 0},  // y is the top of the line: the baseline is a line height down
        {0x01, nullptr, 100, 58, 46},           // the advance
        {0x02, nullptr, 100 - 20, 58, 40},      // centred on x
        {0x02, &clip, 250 - 20, 58, 40},        // centred on the clip rectangle's middle
        {0x03, &clip, 230, 58, 230 + 46 - 100}, // the advance counts from x, not from the clip's middle
        {0x04, nullptr, 100 - 40, 58, 40},      // ends at x
        {0x06, &clip, 100 - 40, 58, 40},        // right alignment wins over centring, and over the clip
        {0x10, nullptr, 100, 50 - 12, 0},       // the baseline at y
        {0x20, nullptr, 100, 50 + 10 - 12, 0},  // the baseline half a line down
        {0x30, nullptr, 100, 50 - 12, 0},       // 0x10 wins over 0x20
        {0x12, nullptr, 100 - 20, 50 - 12, 40},
    };
    for (const auto& c : kCases)
    {
        int nResult = 0;
        std::vector<SDrawRecord> draws = m_Batch.Record(
            [&] { nResult = m_Font.DrawGlyphs(100.0f, 50.0f, run.data(), 5, 0xFF123456, c.dwFlags, c.pClip); });
        SCOPED_TRACE(testing::Message() << "flags " << c.dwFlags << (c.pClip ? " clipped" : ""));
        EXPECT_EQ(nResult, c.nResult);
        ASSERT_EQ(draws.size(), 4u) << "the line break draws nothing";
        EXPECT_EQ(draws[0].m_vPosition.x, static_cast<float>(c.iPenX));
        EXPECT_EQ(draws[0].m_vPosition.y, static_cast<float>(c.iTopA));
        EXPECT_EQ(draws[1].m_vPosition.x, static_cast<float>(c.iPenX + 9));
        EXPECT_EQ(draws[2].m_vPosition.y, static_cast<float>(c.iTopA + 12 - 15)) << "each glyph has its own offset";
        EXPECT_EQ(draws[3].m_vPosition.x, static_cast<float>(c.iPenX + 9 + 9 + 11 + 6));
        EXPECT_EQ(draws[0].m_pTexture, m_Font.GetTexture());
        EXPECT_EQ(draws[0].m_Colour, 0xFF123456u);
        EXPECT_EQ(draws[0].m_vCentre.x, 0.0f);
    }
    // A run 41 wide, centred, starts 20 to the left: the half is rounded toward 0.
    std::vector<WORD> odd = Glyphs("aab  ");
    ASSERT_EQ(m_Font.GetTextWidth(odd.data(), 5), 41);
    std::vector<SDrawRecord> draws =
        m_Batch.Record([&] { m_Font.DrawGlyphs(100, 0, odd.data(), 5, 0, 0x02, nullptr); });
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].m_vPosition.x, 80.0f);
}

TEST_F(BitmapFontTest, ClipsRowsAndSkipsGlyphsWhollyOutside)
{
    // 'b' (12 x 20) with its top at 10 + 20 - 15 = 15, from x 100.
    std::vector<WORD> run = Glyphs("ba");
    const struct
    {
        RECT clip;
        bool bDrawn;
        int iTop, iSourceTop, iSourceBottom;
    } kCases[] = {
        {{0, 0, 800, 600}, true, 15, 0, 20},   // wholly inside: whole
        {{0, 20, 800, 600}, true, 20, 5, 20},  // 5 rows cut at the top, drawn 5 lower
        {{0, 0, 800, 30}, true, 15, 0, 15},    // 5 rows cut at the bottom
        {{0, 20, 800, 30}, true, 20, 5, 15},   // both
        {{400, 20, 410, 30}, true, 20, 5, 15}, // columns are never cut
        {{0, 36, 800, 600}, false, 0, 0, 0},   // above the clip
        {{0, 0, 800, 14}, false, 0, 0, 0},     // below it
        {{0, 35, 800, 600}, false, 0, 0, 0},   // touching the top: no rows left
        {{0, 0, 800, 15}, false, 0, 0, 0},     // touching the bottom: no rows left
    };
    for (const auto& c : kCases)
    {
        int nResult = 0;
        std::vector<SDrawRecord> draws =
            m_Batch.Record([&] { nResult = m_Font.DrawGlyphs(100, 10, run.data(), 2, 0xFFFFFFFF, 0x01, &c.clip); });
        SCOPED_TRACE(testing::Message() << "clip " << c.clip.top << ".." << c.clip.bottom);
        EXPECT_EQ(nResult, 11 + 9) << "skipped glyphs still advance the pen";
        const SDrawRecord* pB = nullptr;
        for (const SDrawRecord& draw : draws)
            if (GlyphOf(draw) == 'b')
                pB = &draw;
        ASSERT_EQ(pB != nullptr, c.bDrawn);
        if (!pB)
            continue;
        EXPECT_EQ(pB->m_vPosition.x, 100.0f);
        EXPECT_EQ(pB->m_vPosition.y, static_cast<float>(c.iTop));
        EXPECT_EQ(pB->m_SourceRect.top, c.iSourceTop);
        EXPECT_EQ(pB->m_SourceRect.bottom, c.iSourceBottom);
        EXPECT_EQ(pB->m_SourceRect.left, 40);
        EXPECT_EQ(pB->m_SourceRect.right, 52);
    }
}

TEST_F(BitmapFontTest, WrapsGreedilyAtSpacesAndLineBreaks)
{
    // "aaa" is 27 wide, "aaa " 33, "bb" 22.
    const struct
    {
        const char* text;
        int iMaxWidth;
        std::vector<std::string> lines; // the glyphs drawn on each line
    } kCases[] = {
        {"aaa aaa", 40, {"aaa", "aaa"}},            // two words that don't fit
        {"aaa aaa", 60, {"aaaaaa"}},                // that fit
        {"aaa bb aaaa", 55, {"aaa", "bb", "aaaa"}}, // "bb" ends at 55 mid-run: it moves on
        {"aaa bb", 55, {"aaabb"}},                  // at the run's end it stays
        {"bb bb", 22, {"bb", "bb"}},                // a line's first word stays even at the limit
        {"aaaaaaa aa", 20, {"aaaaaaa", "aa"}},      // an over-long word is never split
        {"aaaaaaaaa", 20, {"aaaaaaaaa"}},
        {"a\n\nb", 500, {"a", "", "b"}}, // two line breaks make an empty line
        {"a\n", 500, {"a"}},             // a trailing line break adds no line
        {"\n", 500, {""}},
        {"a ", 500, {"a"}},
        {"", 500, {}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" at " << c.iMaxWidth);
        std::vector<WORD> run = Glyphs(c.text);
        const int nCount = static_cast<int>(run.size());
        int nHeight = 0;
        std::vector<SDrawRecord> draws = m_Batch.Record(
            [&]
            { nHeight = m_Font.DrawWrapped(30, 100, c.iMaxWidth, 25, run.data(), nCount, 0xFFFFFFFF, nullptr, 0x10); });
        EXPECT_EQ(nHeight, 25 * static_cast<int>(c.lines.size()));
        EXPECT_EQ(m_Font.GetWrappedHeight(c.iMaxWidth, 25, run.data(), nCount), nHeight);
        std::vector<std::string> lines(c.lines.size());
        std::vector<int> starts(c.lines.size(), -1);
        for (const SDrawRecord& draw : draws)
        {
            char g = GlyphOf(draw);
            int iLine = (static_cast<int>(draw.m_vPosition.y) - 100 + 16) / 25;
            ASSERT_GE(iLine, 0);
            ASSERT_LT(iLine, static_cast<int>(lines.size()));
            if (lines[static_cast<size_t>(iLine)].empty())
                starts[static_cast<size_t>(iLine)] = static_cast<int>(draw.m_vPosition.x);
            lines[static_cast<size_t>(iLine)] += g;
        }
        EXPECT_EQ(lines, c.lines);
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i].empty() || starts[i] == 30) << "every line starts at x";
    }
    // The lines are drawn straight from the run, however long a line grows.
    std::vector<WORD> longRun(1000, 1);
    std::vector<SDrawRecord> draws =
        m_Batch.Record([&] { m_Font.DrawWrapped(0, 0, 100, 20, longRun.data(), 1000, 0xFFFFFFFF, nullptr, 0); });
    EXPECT_EQ(draws.size(), 1000u);
}

TEST_F(BitmapFontTest, WrappedLinesAlignAndClipEachOnItsOwn)
{
    std::vector<WORD> run = Glyphs("aaa bb");
    const RECT clip = {0, 0, 800, 104};
    std::vector<SDrawRecord> draws = m_Batch.Record(
        [&] { m_Font.DrawWrapped(200, 100, 30, 20, run.data(), 6, 0xFFFFFFFF, &clip, FontCentre | FontBaseline); });
    // Line 0 "aaa " (33) is centred on the clip's middle, 400; line 1, its top at 120 - 15, lies below
    // the clip.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].m_vPosition.x, 400.0f - 16);
    EXPECT_EQ(draws[0].m_vPosition.y, 100.0f - 12);
}

TEST_F(BitmapFontTest, ScalesAboutTheScreenOriginInFontPixels)
{
    std::vector<WORD> run = Glyphs("ab");
    int nResult = 0;
    std::vector<SDrawRecord> draws =
        m_Batch.Record([&] { nResult = m_Font.DrawScaled(101, 50, run.data(), 2, 0xFFFFFFFF, 0x01, 2.0f, nullptr); });
    ASSERT_EQ(draws.size(), 2u);
    // Anchor 101 / 2 = 50 (truncated); 'a' top 25 + 20 - 12 = 33; 'b' top 25 + 20 - 15 = 30.
    EXPECT_EQ(draws[0].m_vPosition.x, 50.0f);
    EXPECT_EQ(draws[0].m_vPosition.y, 33.0f);
    EXPECT_EQ(draws[1].m_vPosition.x, 59.0f);
    EXPECT_EQ(draws[1].m_vPosition.y, 30.0f);
    EXPECT_EQ(draws[0].m_mSprite._11, 2.0f);
    EXPECT_EQ(draws[0].m_mSprite._22, 2.0f);
    EXPECT_EQ(draws[0].m_mSprite._41, 0.0f);
    EXPECT_EQ(draws[0].m_Vertices[0].x, 100.0f) << "shown twice as large about the origin";
    EXPECT_EQ(nResult, 20) << "the advance in the font's own pixels";
    // Fractional tops are truncated after the division: 51 / 2 + 20 - 12 = 33.5.
    draws = m_Batch.Record([&] { m_Font.DrawScaled(0, 51, run.data(), 1, 0xFFFFFFFF, 0, 2.0f, nullptr); });
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_vPosition.y, 33.0f);

    // The batch goes back to the identity for whatever follows.
    draws = m_Batch.Record(
        [&]
        {
            m_Font.DrawScaled(0, 0, run.data(), 2, 0xFFFFFFFF, 0, 3.0f, nullptr);
            m_Font.DrawGlyphs(0, 0, run.data(), 1, 0xFFFFFFFF, 0, nullptr);
        });
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[2].m_mSprite._11, 1.0f);
    for (float fScale : {0.0f, -1.0f})
    {
        draws = m_Batch.Record(
            [&] { nResult = m_Font.DrawScaled(0, 0, run.data(), 2, 0xFFFFFFFF, 0x04, fScale, nullptr); });
        EXPECT_TRUE(draws.empty());
        EXPECT_EQ(nResult, 0);
    }
}

TEST_F(BitmapFontTest, DrawsStringsOfTheTableAndMissingGlyphsAsSpaces)
{
    // A table of alphabet "Wab": id 0 "ba", id 1 empty.
    std::vector<WORD> words = {3, 'W', 'a', 'b', 2, 2, 2, 1, 0};
    std::string path = m_Folder.Root() + "/strings.qls";
    FILE* pFile = std::fopen(path.c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    std::fwrite(words.data(), 2, words.size(), pFile);
    std::fclose(pFile);
    CStringTable table;
    pFile = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(table.Load(pFile));
    std::fclose(pFile);
    g_pStringTable = &table;
    int nResult = 0;
    std::vector<SDrawRecord> draws =
        m_Batch.Record([&] { nResult = m_Font.DrawString(0, 0, 0, 0xFFFFFFFF, 0x01, nullptr); });
    EXPECT_EQ(nResult, 11 + 9);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(GlyphOf(draws[0]), 'b');
    for (int id : {1, 2, -1, 259})
    {
        draws = m_Batch.Record([&] { nResult = m_Font.DrawString(0, 0, id, 0xFFFFFFFF, 0x01, nullptr); });
        EXPECT_EQ(nResult, 0) << id;
        EXPECT_TRUE(draws.empty()) << id;
    }
    g_pStringTable = nullptr;
    EXPECT_EQ(m_Font.DrawString(0, 0, 0, 0xFFFFFFFF, 0x01, nullptr), 0);

    // A glyph past the font's last draws nothing and advances by a space.
    std::vector<WORD> run = {1, 3, 0xFFFD, 2};
    draws = m_Batch.Record([&] { nResult = m_Font.DrawGlyphs(0, 0, run.data(), 4, 0xFFFFFFFF, 0x01, nullptr); });
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].m_vPosition.x, 9.0f + 6 + 6);
    EXPECT_EQ(nResult, 9 + 6 + 6 + 11);
}

TEST_F(BitmapFontTest, SurvivesHostileTables)
{
    Bytes cut = WriteGlyphTable(kTable);
    cut.resize(cut.size() - 3);
    Bytes badVersion = WriteGlyphTable(kTable);
    badVersion[0] = '1';
    // Three glyphs but one piece: the piece count is the word after the rectangles.
    SSpriteSet onePiece;
    onePiece.m_Rects = kTable.m_Glyphs;
    onePiece.m_Pieces.push_back({0, 0, -16, 0});
    SSpriteSet tagged = onePiece;
    tagged.m_Pieces = {{0, 0, -16, 9}, {1, 0, -12, 9}, {2, 4, -15, 9}};
    SSpriteSet huge;
    huge.m_Rects = {{0, 0, 0, 2000000000, 8}, {0, 0, 0, 8, 8}};
    huge.m_Pieces = {{0, 0, -2000000000, 0}, {1, 0, -8, 0}};
    const struct
    {
        const char* name;
        Bytes data;
        int nResult, nGlyphs;
        std::vector<int> yOffsets;
    } kCases[] = {
        {"whole", WriteGlyphTable(kTable), 0, 3, {-16, -12, -15}},
        {"cut in the pieces", cut, 0, 3, {-16, -12, -20}},
        {"wrong version", badVersion, 1, 0, {}},
        {"empty", Bytes(), 1, 0, {}},
        {"header only", Bytes{'0', 0x0A, 0, 0xFF, 0xFF}, 0, 0, {}},
        {"fewer pieces than glyphs", WriteSpriteSet(onePiece), 0, 3, {-16, -12, -20}},
        {"tagged pieces", WriteSpriteSet(tagged), 0, 3, {-16, -12, -15}},
        {"huge numbers", WriteSpriteSet(huge), 0, 2, {-(1 << 20), -8}},
        {"a glyph count past the end", Bytes{'0', 0x0A, 0, 0, 0, 0x07, 0, 0, 0xFF, 0xFF, 1, 2, 3, 4}, 0, 1, {-4}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        CSpritePack pack;
        pack.AddRaw(c.data, "glyphs.spr");
        pack.AddPicture("font.png", 64, 32);
        pack.Write(m_Folder);
        CBitmapFont font;
        font.OnCreateDevice(m_Batch.GetDevice());
        EXPECT_EQ(font.Load(0, 1, nullptr), c.nResult);
        ASSERT_EQ(font.GetGlyphCount(), c.nGlyphs);
        EXPECT_NE(font.GetTexture(), nullptr) << "the texture stays whatever the table";
        for (int g = 0; g < c.nGlyphs; ++g)
            EXPECT_EQ(font.GetYOffset(static_cast<WORD>(g)), c.yOffsets[static_cast<size_t>(g)]) << g;
        std::vector<WORD> run = {0, 1, 2, GLYPH_SPACE, 0};
        m_Batch.Record(
            [&]
            {
                font.DrawWrapped(0, 0, 10, 10, run.data(), 5, 0xFFFFFFFF, nullptr, 0x02);
                font.DrawScaled(0, 0, run.data(), 5, 0xFFFFFFFF, 0, 1.5f, nullptr);
            });
        font.OnDestroyDevice();
    }
    EXPECT_NE(ErrorLogText(m_Folder).find("CBitmapFont::Wrong font .spr file version!"), std::string::npos);

    // A texture entry that is no picture leaves the font without texture: it measures, draws nothing.
    CSpritePack pack;
    pack.AddRaw(WriteGlyphTable(kTable), "glyphs.spr");
    pack.AddRaw(Bytes{1, 2, 3}, "font.png");
    pack.Write(m_Folder);
    CBitmapFont font;
    font.OnCreateDevice(m_Batch.GetDevice());
    EXPECT_EQ(font.Load(0, 1, nullptr), 0);
    EXPECT_EQ(font.GetTexture(), nullptr);
    std::vector<WORD> run = Glyphs("ab");
    int nResult = 0;
    EXPECT_TRUE(m_Batch.Record([&] { nResult = font.DrawGlyphs(0, 0, run.data(), 2, 0, 0x01, nullptr); }).empty());
    EXPECT_EQ(nResult, 10 + 12);
    // A ready texture is taken as it is, and the font holds its own reference.
    IDirect3DTexture9* pReady = m_Font.GetTexture();
    pReady->AddRef();
    EXPECT_EQ(font.Load(0, 99, pReady), 0);
    EXPECT_EQ(font.GetTexture(), pReady);
    font.OnDestroyDevice();
    pReady->Release();
}

} // namespace
