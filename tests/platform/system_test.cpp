/*
 * Holds the platform layer to Windows behaviour: the runtime's random sequence, the printf rules
 * for wide formats, the cut at the end of a buffer and the UTF-8 conversions. The expected values
 * are literals, so the host's own printf plays no part. Format cases go through one variadic
 * helper, while the bound cases call StringCchPrintfW directly because they need its result code.
 */
#include "platform/system.h"

#include <gtest/gtest.h>

namespace
{

TEST(Random, FollowsTheRuntimeGeneratorSequence)
{
    crt::srand(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected)
        EXPECT_EQ(crt::rand(), value);
    crt::srand(1);
    EXPECT_EQ(crt::rand(), 41) << "seeding again restarts the sequence";
}

struct SFormatCase
{
    const wchar_t* m_pszFormat;
    std::wstring m_Expected;
};

std::wstring Format(const wchar_t* pszFormat, ...)
{
    // Room for 259 characters and the terminator. The result code is dropped, so a longer text
    // would come back cut without notice.
    wchar_t buf[260];
    va_list args;
    va_start(args, pszFormat);
    StringCchVPrintfW(buf, 260, pszFormat, args);
    va_end(args);
    return buf;
}

TEST(WideFormat, GivesPercentSTheWindowsMeaning)
{
    EXPECT_EQ(Format(L"%sResources\\%s", L"/game/", L"media.qlp"), L"/game/Resources\\media.qlp");
    EXPECT_EQ(Format(L"[%S|%hs]", "narrow", "also"), L"[narrow|also]");
    EXPECT_EQ(Format(L"%ls%c%C", L"wide", L'\u00e9', 'x'), L"wide\u00e9x");
    EXPECT_EQ(Format(L"%d.%d%c", 9, 0, L'c'), L"9.0c");
    EXPECT_EQ(Format(L"%5d|%-5d|%05d|%x|%X|%u", 42, 42, 42, 255, 255, 7u), L"   42|42   |00042|ff|FF|7");
    // %ld is given an int because a Windows long has 32 bits.
    EXPECT_EQ(Format(L"%ld %I64d %lld", 5, 1LL << 40, -(1LL << 33)), L"5 1099511627776 -8589934592");
    EXPECT_EQ(Format(L"%.2f %g", 3.14159, 0.5), L"3.14 0.5");
    EXPECT_EQ(Format(L"%-6s|%6s|%.3s", L"ab", L"cd", L"abcdef"), L"ab    |    cd|abc");
    // An unknown conversion is copied as it stands and takes no argument.
    EXPECT_EQ(Format(L"100%% %q"), L"100% %q");
    EXPECT_EQ(Format(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)");
    EXPECT_EQ(Format(L"\u00fcber %s", L"\u4e2d"), L"\u00fcber \u4e2d");
}

TEST(WideFormat, CutsAtTheBoundAndSaysSo)
{
    wchar_t buf[8];
    EXPECT_EQ(StringCchPrintfW(buf, 8, L"%s", L"exactly"), S_OK);
    EXPECT_EQ(std::wstring(buf), L"exactly");
    // The text needs 13 characters, but eight slots keep seven and the terminator.
    EXPECT_EQ(StringCchPrintfW(buf, 8, L"%s%d", L"too long", 12345), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::wstring(buf), L"too lon");
    EXPECT_EQ(StringCchPrintfW(buf, 0, L"x"), E_INVALIDARG);

    // A long exe folder never overruns a 260-character path.
    std::wstring folder(300, L'a');
    wchar_t path[MAX_PATH];
    EXPECT_TRUE(FAILED(StringCchPrintfW(path, MAX_PATH, L"%sResources\\%s", folder.c_str(), L"media.qlp")));
    EXPECT_EQ(std::wstring(path).size(), static_cast<size_t>(MAX_PATH - 1));
}

TEST(TextConversion, RoundTripsUtf8AndJoinsSurrogatePairs)
{
    const std::wstring text = L"Quill \u00e9\u4e2d\U0001F600";
    EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
    const wchar_t pair[] = {0xD83D, 0xDE00, 0};
    EXPECT_EQ(WideToUtf8(pair), "\xF0\x9F\x98\x80");
    // The literal is split because \xFFb would be read as one hexadecimal escape.
    EXPECT_EQ(Utf8ToWide("a\xFF"
                         "b"),
              L"a\uFFFDb");
    // A three-byte sequence cut after two bytes gives one replacement character, not two.
    EXPECT_EQ(Utf8ToWide("\xE4\xB8"), L"\uFFFD");
}

} // namespace
