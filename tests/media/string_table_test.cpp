/*
 * Builds string files in memory, loads them through a temporary file and checks the text, lengths
 * and glyphs the table then gives. StringFile lays out the bytes and LoadFrom passes them to the
 * table, so a test can cut or extend the bytes in between to make a damaged file. The last test
 * goes the other way, from characters to glyphs, and replaces strings after loading.
 */
#include "media/string_table.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace
{

// A string file in memory: the alphabet, then each run.
std::string StringFile(const std::wstring& alphabet, const std::vector<std::vector<WORD>>& runs)
{
    std::string bytes;
    // Writes the low byte first, so the bytes are the same whatever the byte order of the machine
    // running the test.
    auto word = [&](unsigned w)
    {
        bytes += static_cast<char>(w & 0xFF);
        bytes += static_cast<char>((w >> 8) & 0xFF);
    };
    // Each list is preceded by its count: the alphabet, the strings, and the glyphs within each
    // string. A glyph is an index into the alphabet or one of the special GLYPH_ values.
    word(static_cast<unsigned>(alphabet.size()));
    for (wchar_t ch : alphabet)
        word(static_cast<unsigned>(ch));
    word(static_cast<unsigned>(runs.size()));
    for (const std::vector<WORD>& run : runs)
    {
        word(static_cast<unsigned>(run.size()));
        for (WORD g : run)
            word(g);
    }
    return bytes;
}

// False means that the file could not be opened or that Load refused it. The table may still hold
// the strings read before the fault, which the damaged-file cases check.
bool LoadFrom(CStringTable& table, const std::string& bytes)
{
    CTempDir dir;
    WriteTextFile(dir / "strings.qls", bytes);
    FILE* pFile = std::fopen((dir / "strings.qls").c_str(), "rb");
    if (!pFile)
        return false;
    bool bLoaded = table.Load(pFile);
    std::fclose(pFile);
    return bLoaded;
}

TEST(StringTable, DecodesRunsAndKeepsThem)
{
    CStringTable table;
    EXPECT_TRUE(LoadFrom(table, StringFile(L"Hiy!\u00e9", {{0, 1, GLYPH_SPACE, 2, 3}, {}, {4, GLYPH_NEWLINE, 4}})));
    EXPECT_STREQ(table.GetText(0), L"Hi y!");
    EXPECT_EQ(table.GetLength(0), 5);
    EXPECT_EQ(table.GetGlyphs(0)[2], GLYPH_SPACE);
    EXPECT_STREQ(table.GetText(1), L"") << "a record of length 0 is the empty string";
    EXPECT_EQ(table.GetLength(1), 0);
    EXPECT_STREQ(table.GetText(2), L"\u00e9\n\u00e9");
    EXPECT_STREQ(table.GetText(200), L"") << "ids the file lacks read as empty";
    EXPECT_STREQ(table.GetText(-1), L"");
    EXPECT_EQ(table.GetLength(5000), 0);
}

TEST(StringTable, SurvivesHostileFiles)
{
    struct SCase
    {
        const char* m_pszName;
        std::string m_Bytes;
        // The texts expected after loading, also where loading fails: what was read before the
        // damage is kept.
        std::wstring m_Text0;
        std::wstring m_Text1;
        bool m_bValid;
    };
    // This file has ten words, 20 bytes. Its first 4 bytes hold the alphabet count and only the
    // letter a; dropping the last byte halves the final glyph, so the second string keeps just
    // "b".
    std::string good = StringFile(L"ab", {{0, 1}, {1, 0}});
    const SCase cases[] = {
        {"empty", "", L"", L"", false},
        {"one byte", std::string(1, '\x05'), L"", L"", false},
        {"alphabet cut short", good.substr(0, 4), L"", L"", false},
        {"cut inside the second string", good.substr(0, good.size() - 1), L"ab", L"b", false},
        {"glyph beyond the alphabet", StringFile(L"ab", {{0, 7, 1}, {}}), L"a b", L"", false},
        {"count far beyond the records", StringFile(L"ab", {{0}}).substr(0, 6) + std::string("\xFF\xFF", 2), L"", L"",
         false},
        {"bytes after the last string are ignored", good + "junk", L"ab", L"ba", true},
    };
    for (const SCase& c : cases)
    {
        CStringTable table;
        EXPECT_EQ(LoadFrom(table, c.m_Bytes), c.m_bValid) << c.m_pszName;
        EXPECT_EQ(std::wstring(table.GetText(0)), c.m_Text0) << c.m_pszName;
        EXPECT_EQ(std::wstring(table.GetText(1)), c.m_Text1) << c.m_pszName;
        EXPECT_EQ(table.GetLength(0), static_cast<int>(c.m_Text0.size())) << c.m_pszName;
        for (int i = 0; i < table.GetLength(0); ++i)
        {
            // A glyph beyond the alphabet, such as 7 with two letters, is stored as a space. Code
            // that draws a run can therefore index the alphabet with whatever is not a special
            // value.
            WORD g = table.GetGlyphs(0)[i];
            EXPECT_TRUE(g == GLYPH_SPACE || g == GLYPH_NEWLINE || g < table.GetAlphabetLength()) << c.m_pszName;
        }
    }
}

TEST(StringTable, MapsCharactersAndRewritesStrings)
{
    CStringTable table;
    // The indices are a = 0, newline = 1, b = 2, space = 3, a = 4 and space = 5. Newline and space
    // still map to their special glyphs and not to 1 and 3.
    LoadFrom(table, StringFile(L"a\nb a ", {{0}}));
    EXPECT_EQ(table.CharToGlyph(L'\n'), GLYPH_NEWLINE) << "whatever the alphabet holds";
    EXPECT_EQ(table.CharToGlyph(L' '), GLYPH_SPACE);
    EXPECT_EQ(table.CharToGlyph(L'a'), 0) << "the first of two places";
    EXPECT_EQ(table.CharToGlyph(L'b'), 2);
    EXPECT_EQ(table.CharToGlyph(L'z'), GLYPH_SPACE) << "a missing character draws as a space";

    // An id out of range and a null text are each refused with false.
    EXPECT_FALSE(table.SetString(260, L"x"));
    EXPECT_FALSE(table.SetString(25, nullptr));
    EXPECT_FALSE(table.SetString(-1, L"x"));
    EXPECT_STREQ(table.GetText(0), L"a") << "refusals change nothing";

    // An id the file never held can still be rewritten.
    ASSERT_TRUE(table.SetString(73, L"Hello zb a!"));
    EXPECT_EQ(table.GetLength(73), 11);
    EXPECT_STREQ(table.GetText(73), L"Hello zb a!") << "the text keeps characters the alphabet lacks";
    const std::vector<WORD> run = table.TextToGlyphs(L"ab z");
    EXPECT_EQ(run, (std::vector<WORD>{0, 2, GLYPH_SPACE, GLYPH_SPACE}));
    // H, e and l are not in the alphabet, so the glyph run starts with three spaces although the
    // stored text still reads "Hello".
    EXPECT_EQ(std::vector<WORD>(table.GetGlyphs(73), table.GetGlyphs(73) + 3),
              (std::vector<WORD>{GLYPH_SPACE, GLYPH_SPACE, GLYPH_SPACE}));
}

} // namespace
