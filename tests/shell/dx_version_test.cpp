#include "platform/dxdiag.h"
#include "platform/test_support.h"
#include "shell/dx_version.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

// Packs four 16-bit parts, the most significant first: V(4, 8, 0, 400) is 0x0004000800000190. A
// part above 65535 would spill into its neighbour.
constexpr ULONGLONG V(ULONGLONG a, ULONGLONG b, ULONGLONG c, ULONGLONG d)
{
    return (a << 48) | (b << 32) | (c << 16) | d;
}

std::wstring Ask()
{
    // Start values that no case expects, so an output the query leaves unwritten shows in the
    // string.
    DWORD dwMajor = 77, dwMinor = 77;
    wchar_t cLetter = L'?';
    EXPECT_EQ(QueryDXVersion(&dwMajor, &dwMinor, &cLetter), S_OK);
    return std::to_wstring(dwMajor) + L"." + std::to_wstring(dwMinor) + cLetter;
}

TEST(DirectXVersion, TheProviderReportsWhatTheGraphicsLayerStandsInFor)
{
    // Headless Mesa makes the context the game needs.
    EXPECT_EQ(Ask(), L"9.0c");
    DWORD dwMajor = 0, dwMinor = 0;
    wchar_t cLetter = 0;
    EXPECT_EQ(QueryDXVersionDxDiag(&dwMajor, &dwMinor, &cLetter), S_OK);
}

TEST(DirectXVersion, WithoutTheProviderTheFileLadderAnswers)
{
    SetDxDiagProviderForTests(false);
    const std::wstring sys = L"C:\\Windows\\System32";
    // Files are keyed by full path. A version without a letter ends in a space, as in "7.0 ".
    struct SCase
    {
        const char* m_pszLabel;
        std::map<std::wstring, ULONGLONG> m_Files;
        std::wstring m_Expected;
    } const cases[] = {
        {"no system libraries (Linux)", {}, L"0.0 "},
        {"DirectX 1", {{sys + L"\\ddraw.dll", V(4, 2, 0, 95)}}, L"1.0 "},
        {"6.1a", {{sys + L"\\ddraw.dll", V(4, 6, 0, 436)}, {sys + L"\\dplayx.dll", V(4, 6, 3, 518)}}, L"6.1a"},
        {"a 5.x ddraw passes the rows up to 8.0", {{sys + L"\\ddraw.dll", V(5, 1, 2258, 400)}}, L"8.0 "},
        {"a 4.x file below the 4.x threshold", {{sys + L"\\ddraw.dll", V(4, 8, 0, 399)}}, L"7.0 "},
        {"8.1b from the splitter",
         {{sys + L"\\d3d8.dll", V(5, 1, 2600, 901)}, {sys + L"\\mpg2splt.ax", V(6, 3, 1, 885)}},
         L"8.1b"},
        {"a readable d3d9.dll ends the ladder at 9.0",
         {{sys + L"\\ddraw.dll", V(5, 3, 0, 0)}, {sys + L"\\d3d9.dll", V(0, 0, 0, 1)}},
         L"9.0 "},
    };
    for (const SCase& c : cases)
    {
        SetSystemLibrariesForTests(c.m_Files.empty() ? L"" : sys.c_str(), c.m_Files);
        EXPECT_EQ(Ask(), c.m_Expected) << c.m_pszLabel;
    }
    SetSystemLibrariesForTests(L"", {});
    ULONGLONG ull = 0;
    EXPECT_EQ(GetDllFileVersion(L"C:\\missing.dll", &ull), E_FAIL);
    EXPECT_EQ(GetDllFileVersion(nullptr, &ull), E_INVALIDARG);
}

TEST(DirectXVersion, ComparesVersionsHighHalfFirstUnsigned)
{
    struct SCase
    {
        ULONGLONG a, b;
        int m_nExpected;
    } const cases[] = {
        {V(4, 8, 0, 400), V(4, 8, 0, 400), 0},  {V(4, 9, 0, 0), V(4, 8, 65535, 65535), 1},
        {V(4, 8, 0, 399), V(4, 8, 0, 400), -1}, {V(65535, 0, 0, 0), V(1, 0, 0, 0), 1},
        {V(1, 0, 65535, 0), V(1, 0, 1, 0), 1},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CompareVersion64(c.a, c.b), c.m_nExpected);
}

TEST(DirectXVersion, TooOldBelowNineOhC)
{
    // At exactly 9.0 the letter decides; from 9.1 upwards no letter is needed.
    EXPECT_TRUE(IsDirectXTooOld(9, 0, L' ')) << "9.0 without a letter cannot be told from 9.0a";
    EXPECT_TRUE(IsDirectXTooOld(9, 0, L'b'));
    EXPECT_TRUE(IsDirectXTooOld(8, 2, L' '));
    EXPECT_TRUE(IsDirectXTooOld(0, 0, L' '));
    EXPECT_FALSE(IsDirectXTooOld(9, 0, L'c'));
    EXPECT_FALSE(IsDirectXTooOld(9, 1, L' '));
    EXPECT_FALSE(IsDirectXTooOld(10, 0, L' '));
}

} // namespace
