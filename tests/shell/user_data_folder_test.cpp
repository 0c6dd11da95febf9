/*
 * Checks ChooseUserDataFolder against stubbed folder lookups, so that fixed Windows version
 * numbers can be tried without a matching system. The first test walks a table of versions and
 * lookups, the second passes an awkward executable folder, and the last goes through the real
 * platform lookup. Results are compared as whole strings, closing backslash included.
 */
#include "platform/folders.h"
#include "platform/system.h"
#include "shell/startup.h"

#include <gtest/gtest.h>

namespace
{

// Lookups that answer a fixed folder per CSIDL, or fail.
BOOL Answer(wchar_t* pszPath, const wchar_t* pszFolder)
{
    if (!pszFolder)
        return FALSE;
    StringCchCopyW(pszPath, MAX_PATH, pszFolder);
    return TRUE;
}
BOOL AllFound(wchar_t* p, int csidl)
{
    // Any CSIDL other than these two answers "/common", so the version 4 row shows that neither of
    // the two was used, not which one was asked for.
    return Answer(p, csidl == CSIDL_COMMON_DOCUMENTS ? L"/docs"
                     : csidl == CSIDL_LOCAL_APPDATA  ? L"/local"
                                                     : L"/common");
}
BOOL NoDocuments(wchar_t* p, int csidl) { return csidl == CSIDL_COMMON_DOCUMENTS ? FALSE : AllFound(p, csidl); }
BOOL NoneFound(wchar_t*, int) { return FALSE; }
BOOL BackslashAnswer(wchar_t* p, int) { return Answer(p, L"\\\\server\\share"); }
// A folder so long that "\Quillmere\" no longer fits behind it.
BOOL LongAnswer(wchar_t* p, int) { return Answer(p, (L"/" + std::wstring(250, L'd')).c_str()); }

TEST(UserDataFolder, FollowsTheWindowsVersionRule)
{
    struct SCase
    {
        DWORD m_dwMajor;
        FolderLookup m_pLookup;
        std::wstring m_Expected;
    } const cases[] = {
        {6, AllFound, L"/docs\\Quillmere\\"},          {10, AllFound, L"/docs\\Quillmere\\"},
        {6, NoDocuments, L"/local\\Quillmere\\"},      {6, NoneFound, L"C:\\Quillmere\\"},
        {5, AllFound, L"/local\\Quillmere\\"},         {5, NoneFound, L"/game/bin/UserData\\"},
        {4, AllFound, L"/common\\Quillmere\\"},        {4, NoneFound, L"/game/bin/UserData\\"},
        {6, BackslashAnswer, L"/game/bin/UserData\\"}, // a result beginning with a backslash
        {6, LongAnswer, L"/game/bin/UserData\\"},      // never cut: the folder beside the game instead
    };
    for (const SCase& c : cases)
    {
        wchar_t szFolder[MAX_PATH];
        ChooseUserDataFolder(szFolder, L"/game/bin/", c.m_dwMajor, c.m_pLookup);
        EXPECT_EQ(std::wstring(szFolder), c.m_Expected) << "version " << c.m_dwMajor;
    }
}

TEST(UserDataFolder, NeverTakesTheExecutableFolderAsAFormat)
{
    wchar_t szFolder[MAX_PATH];
    // With no folder found, the path is built from this one. Read as a format string, %s, %n and
    // %d would consume missing arguments; the result must hold them unchanged.
    ChooseUserDataFolder(szFolder, L"/odd%s%n%d/", 4, NoneFound);
    EXPECT_EQ(std::wstring(szFolder), L"/odd%s%n%d/UserData\\");
}

TEST(UserDataFolder, LandsOnTheXdgDataHomeOnThisPlatform)
{
    OSVERSIONINFOW version = {};
    ASSERT_TRUE(GetVersionExW(&version));
    wchar_t szFolder[MAX_PATH];
    // SHGetSpecialFolderPathW takes a window and a create flag as well, so a lambda without
    // captures fits it to the two-argument FolderLookup.
    ChooseUserDataFolder(szFolder, L"/game/bin/", version.dwMajorVersion,
                         [](wchar_t* p, int csidl) { return SHGetSpecialFolderPathW(nullptr, p, csidl, TRUE); });
    const char* pszXdg = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(pszXdg, nullptr);
    EXPECT_EQ(WideToUtf8(szFolder), std::string(pszXdg) + "\\Quillmere\\");
    EXPECT_EQ(ResolveDiskPath(WideToUtf8(szFolder)), std::string(pszXdg) + "/Quillmere/");
}

} // namespace
