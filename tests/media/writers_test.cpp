// The kit's writers emit the formats the readers take: the widths they choose and the flags they set.
#include "writers/level_writer.h"
#include "writers/sprite_writer.h"
#include "writers/string_writer.h"

#include <gtest/gtest.h>

namespace
{

uint32_t Word(const Bytes& b, size_t at) { return b.at(at) | (b.at(at + 1) << 8); }

} // namespace

TEST(SpriteWriter, PicksTheSmallestWidthThatHoldsEveryValue)
{
    struct SCase
    {
        const char* m_pszWhat;
        SSpriteRect m_Rect;
        uint32_t m_nMaskA, m_nMaskB; // the rectangle class bit, 0x0001, in either mask
        size_t m_nRectBytes;
    };
    const SCase cases[] = {
        {"unsigned 255 fits a byte", {0, 0, 0, 255, 10}, 0, 1, 4},
        {"signed -128 fits a byte", {0, -128, 127, 1, 1}, 0, 1, 4},
        {"signed 128 needs a word", {0, 128, 0, 1, 1}, 1, 0, 8},
        {"unsigned 65536 needs four bytes", {0, 0, 0, 65536, 1}, 1, 1, 16},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pszWhat);
        SSpriteSet set;
        set.m_Rects.push_back(c.m_Rect);
        Bytes out = WriteSpriteSet(set);
        EXPECT_EQ(out[0], '0');
        EXPECT_EQ(Word(out, 1), 0x0002u) << "rectangles only, without a texture byte";
        EXPECT_EQ(Word(out, 3) & 1, c.m_nMaskA);
        EXPECT_EQ(Word(out, 5) & 1, c.m_nMaskB);
        EXPECT_EQ(out.size(), 8 + 2 + c.m_nRectBytes);
    }
}

TEST(SpriteWriter, SetsTheFlagsOfTheOptionalFieldsInUse)
{
    SSpriteSet set;
    set.m_Textures = {"a.png", "b.png"};
    int nFrame = AddPicture(set, 1, 0, 0, 16, 16);
    SSpriteStep step;
    step.m_nFrame = nFrame;
    step.m_nDuration = 5;
    step.m_nTag = 3;
    set.m_Steps.push_back(step);
    set.m_Anims.push_back({1, {0}});
    Bytes out = WriteSpriteSet(set);
    // Names, rectangles with texture bytes, pieces, frames with boxes, steps with durations and tags,
    // animations; no piece tags, points or motion.
    EXPECT_EQ(Word(out, 1), 0x0001u | 0x0002 | 0x0004 | 0x0008 | 0x0020 | 0x0040 | 0x0200 | 0x0400 | 0x1000 | 0x2000);
    EXPECT_EQ(out[7], 2);
    // Every class reads one byte wide: mask A clear, mask B full.
    EXPECT_EQ(Word(out, 3), 0u);
    EXPECT_EQ(Word(out, 5), 0x3FFFu);
}

TEST(SpriteWriter, AGlyphTableHoldsRectanglesAndTheirYOffsets)
{
    SGlyphTable table;
    table.m_Glyphs = {{0, 0, 0, 10, 20}, {0, 10, 0, 12, 20}};
    table.m_YOffsets = {-16, -16};
    Bytes out = WriteGlyphTable(table);
    EXPECT_EQ(Word(out, 1), 0x000Au);
    EXPECT_EQ(out[7], 0);
    EXPECT_EQ(Word(out, 8), 2u);
    // Two rectangles of four bytes, then the piece count and the pieces {rect, dx, dy}.
    EXPECT_EQ(Word(out, 10 + 8), 2u);
    EXPECT_EQ(static_cast<int8_t>(out.at(10 + 8 + 2 + 2)), -16);
    EXPECT_EQ(out.size(), 10 + 8 + 2 + 6u);
}

TEST(StringWriter, StoresSpacesLineBreaksAndAlphabetIndexes)
{
    Bytes out = WriteStringTable(u"ab\u00e9", {"a b\n\u00e9", ""});
    const uint32_t expected[] = {3, 'a', 'b', 0xE9, 2, 5, 0, 0xFFFF, 1, 0xFFFE, 2, 0};
    ASSERT_EQ(out.size(), sizeof(expected) / sizeof(expected[0]) * 2);
    for (size_t i = 0; i < sizeof(expected) / sizeof(expected[0]); ++i)
        EXPECT_EQ(Word(out, 2 * i), expected[i]) << i;
}

TEST(LevelWriter, WritesTheHeaderAndTheCellsRowByRow)
{
    SLevel level = MakeLevel(true, 2, 2, 1);
    level.At(1, 0).m_nKind = 3;
    level.At(0, 1) = {0, 2, 4};
    Bytes out = WriteLevel(level);
    const Bytes expected = {1, 2, 2, 1, 1, 0, 0, 3, 0, 0, 0, 2, 4, 1, 0, 0};
    EXPECT_EQ(out, expected);
}
