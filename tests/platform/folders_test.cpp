#include "platform/folders.h"
#include "platform/system.h"
#include "support/test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

TEST(XdgDataHome, TakesTheVariableOnlyWhenAbsolute)
{
    struct SCase
    {
        const char* m_pszXdg;
        const char* m_pszHome;
        // The home fallback adds .local/share without doubling a slash, so /home/p/ and /home/p
        // give the same folder. With no absolute path from either variable the result is empty.
        std::string m_Expected;
    } const cases[] = {
        {"/data/home", "/home/p", "/data/home"},
        {"relative/data", "/home/p", "/home/p/.local/share"},
        {"", "/home/p/", "/home/p/.local/share"},
        {nullptr, "/home/p", "/home/p/.local/share"},
        {nullptr, "not/absolute", ""},
        {nullptr, nullptr, ""},
    };
    // Streaming a null char pointer is undefined, so an unset variable gets a label of its own.
    for (const SCase& c : cases)
        EXPECT_EQ(ChooseXdgDataHome(c.m_pszXdg, c.m_pszHome), c.m_Expected) << (c.m_pszXdg ? c.m_pszXdg : "(unset)");
}

TEST(SpecialFolders, CreatesTheDataHomePrivately)
{
    CTempDir dir;
    std::string target = dir / "deep/er/data";
    setenv("XDG_DATA_HOME", target.c_str(), 1);
    wchar_t szPath[MAX_PATH];
    ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, szPath, CSIDL_COMMON_DOCUMENTS, TRUE));
    EXPECT_EQ(WideToUtf8(szPath), target);
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    // The mask drops the file-type bits that stat keeps in the same field.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The parents created on the way must be private as well, not just the last folder.
    ASSERT_EQ(stat((dir / "deep").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(SHGetSpecialFolderPathW(nullptr, szPath, 0x0005, TRUE)) << "folders the game never asks for";
}

TEST(RunFolder, IsMadePrivatelyInTheSystemTempFolder)
{
    CTempDir dir;
    const char* pszOld = std::getenv("TMPDIR");
    const std::string old = pszOld ? pszOld : "";
    struct SCase
    {
        bool m_bSet;
        std::string m_Temp;
        std::string m_Parent;
    } const cases[] = {
        {true, dir.Path(), dir.Path()},  {true, dir.Path() + "/", dir.Path()},
        {true, "relative/tmp", "/tmp"},  {false, "", "/tmp"},
        {true, dir / "missing", "/tmp"}, // a variable naming no folder is passed over
    };
    for (const SCase& c : cases)
    {
        if (c.m_bSet)
            setenv("TMPDIR", c.m_Temp.c_str(), 1);
        else
            unsetenv("TMPDIR");
        wchar_t szFolder[MAX_PATH];
        ASSERT_TRUE(CreateRunFolder(szFolder, MAX_PATH)) << c.m_Temp;
        const std::string folder = WideToUtf8(szFolder);
        EXPECT_EQ(folder.substr(0, c.m_Parent.size() + 11), c.m_Parent + "/quillmere-") << folder;
        EXPECT_EQ(folder.back(), '/');
        struct stat st;
        ASSERT_EQ(stat(folder.c_str(), &st), 0) << folder;
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
        EXPECT_EQ(rmdir(folder.c_str()), 0) << "a new, empty folder";
    }
    if (pszOld)
        setenv("TMPDIR", old.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST(DiskPaths, TurnBackslashesIntoSlashesAndMatchCaseLikeWindows)
{
    CTempDir dir;
    mkdir((dir / "Resources").c_str(), 0700);
    WriteTextFile(dir / "Resources/Media.QLP", "x");
    EXPECT_EQ(ResolveDiskPath(dir.Path() + "\\Resources\\Media.QLP"), dir / "Resources/Media.QLP");
    EXPECT_EQ(ResolveDiskPath(dir.Path() + "\\resources\\media.qlp"), dir / "Resources/Media.QLP");
    // A missing file keeps its spelling under the folder found case-insensitively.
    EXPECT_EQ(ResolveDiskPath(dir.Path() + "\\RESOURCES\\new.dat"), dir / "Resources/new.dat");
    // When the folder has no match in any case, the path keeps its spelling and only the
    // separators change.
    EXPECT_EQ(ResolveDiskPath(dir.Path() + "\\Nope\\Media.QLP"), dir / "Nope/Media.QLP");

    std::wstring wide = Utf8ToWide(dir.Path() + "\\RESOURCES\\MEDIA.qlp");
    FILE* pFile = _wfopen(wide.c_str(), L"rb");
    ASSERT_NE(pFile, nullptr);
    fclose(pFile);

    // The trailing backslash must not stop the folder from being made, nor from being found again
    // by the second call.
    std::wstring folder = Utf8ToWide(dir.Path() + "\\resources\\Sub\\");
    EXPECT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    EXPECT_TRUE(FileExistsOnDisk(dir / "Resources/Sub"));
    EXPECT_FALSE(CreateDirectoryW(folder.c_str(), nullptr)) << "it exists already";
}

} // namespace
