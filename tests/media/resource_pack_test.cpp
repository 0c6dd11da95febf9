/*
 * Tests the global g_ResourcePack on small packs that CPackWriter builds and CMediaFolder stores
 * under "Resources". Entries are reached by index, by name, through the field readers or by
 * extraction to the scratch file, and damaged packs are made by cutting or patching good bytes.
 * Because the pack object is shared, many tests also check whether a call left it open; the
 * folder's destructor closes it between tests.
 */
#include "media/paths.h"
#include "media/resource_pack.h"
#include "media_fixture.h"
#include "platform/system.h"
#include "writers/pack_writer.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>

namespace
{

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Three entries of different sizes: "alpha" (5 bytes), "bb" (3 bytes), "last" (6 bytes).
Bytes ThreeEntryPack(uint8_t nVersion = 1)
{
    CPackWriter pack(nVersion);
    pack.AddEntry("alpha", Text("ABCDE"));
    // Read as a little-endian word and a byte, these are 0x1234 and 0xFF.
    pack.AddEntry("bb", Bytes{0x34, 0x12, 0xFF});
    pack.AddEntry("last", Text("uvwxyz"));
    return pack.Build();
}

// Where the data begin in ThreeEntryPack: the header, then three records of 1 + name + 4 bytes.
constexpr size_t kThreeEntryDataStart = 5 + (1 + 5 + 4) + (1 + 2 + 4) + (1 + 4 + 4);

std::string ReadAll(const wchar_t* pszPack, int k)
{
    DWORD nSize = 123;
    std::unique_ptr<BYTE[]> data(g_ResourcePack.ReadEntry(pszPack, k, &nSize));
    if (!data)
        return nSize == 0 ? "<none>" : "<none, size set>";
    return std::string(reinterpret_cast<char*>(data.get()), nSize);
}

// Stores v with its low byte first, so 4 becomes 04 00 00 00. A position outside the pack makes
// at() throw.
void PatchDword(Bytes& data, size_t nOffset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        data.at(nOffset + static_cast<size_t>(i)) = static_cast<uint8_t>(v >> (8 * i));
}

} // namespace

TEST(ResourcePack, ReadsTheFirstMiddleAndLastEntries)
{
    CMediaFolder folder;
    folder.WritePack("test.qlp", ThreeEntryPack());
    EXPECT_EQ(ReadAll(L"test.qlp", 0), "ABCDE");
    EXPECT_EQ(ReadAll(L"test.qlp", 1), std::string("\x34\x12\xFF", 3));
    EXPECT_EQ(ReadAll(L"test.qlp", 2), "uvwxyz");
    // ReadEntry closes the pack when it is done; OpenEntry leaves it open for the field readers.
    EXPECT_FALSE(g_ResourcePack.IsOpen());
}

TEST(ResourcePack, OpenEntryPositionsTheFieldReadersAtTheEntry)
{
    CMediaFolder folder;
    folder.WritePack("test.qlp", ThreeEntryPack());
    // OpenEntry returns the entry's size in bytes, or -1 when it fails.
    ASSERT_EQ(g_ResourcePack.OpenEntry(L"test.qlp", 1), 3);
    CStreamView* pStream = g_ResourcePack.GetStream();
    EXPECT_EQ(ReadWord(pStream), 0x1234);
    EXPECT_EQ(ReadByte(pStream), 0xFF);
    EXPECT_FALSE(g_ResourcePack.HasOverrun());
    // The next entry's "u" lies just behind; the view stops before it and reports the overrun.
    EXPECT_EQ(ReadByte(pStream), 0);
    EXPECT_EQ(ReadWord(pStream), 0);
    EXPECT_TRUE(g_ResourcePack.HasOverrun());
    EXPECT_EQ(g_ResourcePack.Close(), 0);
    EXPECT_FALSE(g_ResourcePack.IsOpen());

    ASSERT_EQ(g_ResourcePack.OpenEntry(L"test.qlp", 0), 5);
    EXPECT_FALSE(g_ResourcePack.HasOverrun()) << "a new open starts a fresh view";
    EXPECT_EQ(ReadByte(g_ResourcePack.GetStream()), 'A');
}

TEST(ResourcePack, AWordCutByTheEntryEndReadsAsZero)
{
    CMediaFolder folder;
    folder.WritePack("test.qlp", ThreeEntryPack());
    ASSERT_EQ(g_ResourcePack.OpenEntry(L"test.qlp", 0), 5);
    CStreamView* pStream = g_ResourcePack.GetStream();
    EXPECT_EQ(ReadWord(pStream), 'A' | ('B' << 8));
    EXPECT_EQ(ReadWord(pStream), 'C' | ('D' << 8));
    // One byte, 'E', is left, but a word needs two. The read gives 0 and not a half-filled word.
    EXPECT_EQ(ReadWord(pStream), 0);
    EXPECT_TRUE(g_ResourcePack.HasOverrun());
}

TEST(ResourcePack, IndexesPastTheEnd)
{
    CMediaFolder folder;
    folder.WritePack("test.qlp", ThreeEntryPack());
    // Index N finds no record and leaves the pack open; N + 1 and beyond close it.
    EXPECT_EQ(g_ResourcePack.OpenEntry(L"test.qlp", 3), -1);
    EXPECT_TRUE(g_ResourcePack.IsOpen());
    // The pack is open but no entry is selected, so there is nothing to read and the result is 0.
    EXPECT_EQ(ReadByte(g_ResourcePack.GetStream()), 0);
    EXPECT_EQ(g_ResourcePack.OpenEntry(L"test.qlp", 4), -1);
    EXPECT_FALSE(g_ResourcePack.IsOpen());
    EXPECT_EQ(g_ResourcePack.OpenEntry(L"test.qlp", -1), -1);
    EXPECT_FALSE(g_ResourcePack.IsOpen());
    // ReadEntry and ExtractEntry close the pack even for index N, which OpenEntry alone leaves
    // open.
    EXPECT_EQ(ReadAll(L"test.qlp", 3), "<none>");
    EXPECT_FALSE(g_ResourcePack.IsOpen());
    EXPECT_EQ(g_ResourcePack.ExtractEntry(L"test.qlp", 3), E_FAIL);
    EXPECT_FALSE(g_ResourcePack.IsOpen());
}

TEST(ResourcePack, AZeroSizeEntryCanBeOpenedButNotReadOrExtracted)
{
    CMediaFolder folder;
    CPackWriter pack;
    pack.AddEntry("empty", Bytes());
    pack.AddEntry("after", Text("xyz"));
    folder.WritePack("test.qlp", pack.Build());
    // 0 means an opened entry without bytes; a failure would be -1. ReadEntry makes no such
    // difference and reports an empty entry like a missing one.
    EXPECT_EQ(g_ResourcePack.OpenEntry(L"test.qlp", 0), 0);
    EXPECT_EQ(ReadByte(g_ResourcePack.GetStream()), 0);
    EXPECT_TRUE(g_ResourcePack.HasOverrun());
    EXPECT_EQ(ReadAll(L"test.qlp", 0), "<none>");
    EXPECT_EQ(g_ResourcePack.ExtractEntry(L"test.qlp", 0), E_FAIL);
    EXPECT_FALSE(g_ResourcePack.IsOpen());
    // The empty entry takes no room in the data, so the one after it is still found at the right
    // place.
    EXPECT_EQ(ReadAll(L"test.qlp", 1), "xyz");
}

TEST(ResourcePack, AMissingPackCannotBeOpened)
{
    CMediaFolder folder;
    EXPECT_EQ(g_ResourcePack.OpenEntry(L"missing.qlp", 0), -1);
    EXPECT_EQ(ReadAll(L"missing.qlp", 0), "<none>");
    EXPECT_EQ(g_ResourcePack.FindEntry(L"missing.qlp", "alpha"), -1);
    EXPECT_EQ(g_ResourcePack.ExtractEntry(L"missing.qlp", 0), E_FAIL);
    EXPECT_FALSE(g_ResourcePack.IsOpen());
}

TEST(ResourcePack, BrokenDirectoriesMakeThePackUnopenable)
{
    const Bytes good = ThreeEntryPack();
    struct SCase
    {
        const char* m_pszWhat;
        Bytes m_Data;
    };
    // Bytes 0 to 4 are the version and the count. The first record has its name length at 5,
    // "alpha" at 6 to 10 and its size at 11 to 14. So a cut to 8 bytes leaves "al", a cut to 13
    // leaves half of the size, and the last one drops the final byte of the directory.
    std::vector<SCase> cases = {
        {"empty file", Bytes()},
        {"only the version byte", Bytes(good.begin(), good.begin() + 1)},
        {"cut inside the count", Bytes(good.begin(), good.begin() + 3)},
        {"cut inside the first name", Bytes(good.begin(), good.begin() + 8)},
        {"cut inside a size", Bytes(good.begin(), good.begin() + 13)},
        {"cut inside the last record", Bytes(good.begin(), good.begin() + kThreeEntryDataStart - 1)},
    };
    Bytes huge = good;
    // The count starts at offset 1, right after the version byte.
    PatchDword(huge, 1, 0xFFFFFFFFu);
    cases.push_back({"a count far beyond the file", huge});
    Bytes four = good;
    // A fourth record would begin in the data, where 'A' gives a name length of 65, while only 14
    // data bytes exist.
    PatchDword(four, 1, 4);
    cases.push_back({"one record more than the directory holds", four});

    CMediaFolder folder;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pszWhat);
        folder.WritePack("bad.qlp", c.m_Data);
        // Entry 0 fails too, even where its own record is whole: the complete directory has to be
        // readable before any entry can be opened.
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(g_ResourcePack.OpenEntry(L"bad.qlp", k), -1);
            EXPECT_FALSE(g_ResourcePack.IsOpen());
            EXPECT_EQ(ReadAll(L"bad.qlp", k), "<none>");
        }
        EXPECT_EQ(g_ResourcePack.FindEntry(L"bad.qlp", "alpha"), -1);
        EXPECT_FALSE(g_ResourcePack.IsOpen());
    }
}

TEST(ResourcePack, AnEntryThatRunsPastTheEndFailsAlone)
{
    CMediaFolder folder;
    // The pack cut inside the last entry's data.
    Bytes cut = ThreeEntryPack();
    // The pack shrinks from 45 to 43 bytes, so four of the last entry's six bytes, "uvwx", remain.
    cut.resize(cut.size() - 2);
    folder.WritePack("cut.qlp", cut);
    EXPECT_EQ(ReadAll(L"cut.qlp", 0), "ABCDE");
    EXPECT_EQ(ReadAll(L"cut.qlp", 1), std::string("\x34\x12\xFF", 3));
    EXPECT_EQ(ReadAll(L"cut.qlp", 2), "<none>");
    EXPECT_EQ(g_ResourcePack.ExtractEntry(L"cut.qlp", 2), E_FAIL);
    EXPECT_FALSE(FileExistsOnDisk(folder.ScratchPath()));

    // The field readers see the bytes that are there, then zeros and the failure.
    ASSERT_EQ(g_ResourcePack.OpenEntry(L"cut.qlp", 2), 6);
    CStreamView* pStream = g_ResourcePack.GetStream();
    for (char c : std::string("uvwx"))
        EXPECT_EQ(ReadByte(pStream), static_cast<BYTE>(c));
    EXPECT_FALSE(g_ResourcePack.HasOverrun());
    EXPECT_EQ(ReadByte(pStream), 0);
    EXPECT_TRUE(g_ResourcePack.HasOverrun());

    // A last entry that claims 4 GB is refused without reading, and the others still read.
    Bytes huge = ThreeEntryPack();
    // The last record ends where the data begin, so its size field is the four bytes before that
    // point.
    PatchDword(huge, kThreeEntryDataStart - 4, 0xFFFFFFF0u);
    folder.WritePack("huge.qlp", huge);
    EXPECT_EQ(ReadAll(L"huge.qlp", 2), "<none>");
    // Records hold sizes and no offsets, so an entry's position depends on the sizes before it. A
    // wrong last size therefore leaves the earlier entries readable.
    EXPECT_EQ(ReadAll(L"huge.qlp", 0), "ABCDE");
    EXPECT_EQ(ReadAll(L"huge.qlp", 1), std::string("\x34\x12\xFF", 3));
}

TEST(ResourcePack, LookupByNameNeedsVersionOne)
{
    CMediaFolder folder;
    for (uint8_t nVersion : {0, 2, 0x30})
    {
        SCOPED_TRACE(static_cast<int>(nVersion));
        folder.WritePack("test.qlp", ThreeEntryPack(nVersion));
        EXPECT_EQ(g_ResourcePack.FindEntry(L"test.qlp", "alpha"), -1);
        EXPECT_FALSE(g_ResourcePack.IsOpen());
        // Reading by index ignores the version.
        EXPECT_EQ(ReadAll(L"test.qlp", 2), "uvwxyz");
    }
    folder.WritePack("test.qlp", ThreeEntryPack(1));
    EXPECT_EQ(g_ResourcePack.FindEntry(L"test.qlp", "alpha"), 0);
    EXPECT_EQ(g_ResourcePack.FindEntry(L"test.qlp", "last"), 2);
    EXPECT_FALSE(g_ResourcePack.IsOpen());
}

TEST(ResourcePack, AStoredNameMatchesTheStartOfTheRequest)
{
    struct SCase
    {
        const char* m_pszWhat;
        std::vector<std::string> m_Stored;
        const char* m_pszRequest;
        int m_nExpected;
    };
    // Only as many characters as the stored name has are compared, in pack order. "tex" thus
    // answers "texture.png", and an empty name answers any request. In "earlier match wins" entry
    // 0 is returned although entry 2 is the exact name.
    const SCase cases[] = {
        {"exact", {"one", "two", "three"}, "two", 1},
        {"stored prefix of a longer request", {"zzz", "tex"}, "texture.png", 1},
        {"empty stored name answers everything", {"abc", "", "texture.png"}, "texture.png", 1},
        {"earlier match wins", {"texture", "tex", "texture.png"}, "texture.png", 0},
        {"request shorter than the stored name", {"texture.png"}, "tex", -1},
        {"case counts", {"Texture.png"}, "texture.png", -1},
        {"empty request matches only an empty name", {"a", ""}, "", 1},
        {"no match", {"one", "two"}, "three", -1},
    };
    CMediaFolder folder;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_pszWhat);
        CPackWriter pack;
        for (const std::string& name : c.m_Stored)
            pack.AddEntry(name, Text("x"));
        folder.WritePack("names.qlp", pack.Build());
        EXPECT_EQ(g_ResourcePack.FindEntry(L"names.qlp", c.m_pszRequest), c.m_nExpected);
        EXPECT_FALSE(g_ResourcePack.IsOpen());
    }
}

TEST(ResourcePack, EveryOpenClosesThePreviousPack)
{
    CMediaFolder folder;
    folder.WritePack("a.qlp", ThreeEntryPack());
    CPackWriter other;
    other.AddEntry("only", Text("Q"));
    folder.WritePack("b.qlp", other.Build());
    ASSERT_EQ(g_ResourcePack.OpenEntry(L"a.qlp", 2), 6);
    // A lookup by name closes the pack it finds open, even a different one, and its own
    // afterwards. Finish with the field readers before calling FindEntry.
    EXPECT_EQ(g_ResourcePack.FindEntry(L"b.qlp", "only"), 0);
    EXPECT_FALSE(g_ResourcePack.IsOpen());
    ASSERT_EQ(g_ResourcePack.OpenEntry(L"a.qlp", 2), 6);
    // "a.qlp" is still open here. Reading 'Q' shows that the stream now belongs to "b.qlp".
    ASSERT_EQ(g_ResourcePack.OpenEntry(L"b.qlp", 0), 1);
    EXPECT_EQ(ReadByte(g_ResourcePack.GetStream()), 'Q');
}

TEST(ResourcePack, TwoExtractionsInARowLeaveOnlyTheSecond)
{
    CMediaFolder folder;
    folder.WritePack("test.qlp", ThreeEntryPack());
    EXPECT_EQ(g_ResourcePack.ExtractEntry(L"test.qlp", 2), 0);
    EXPECT_FALSE(g_ResourcePack.IsOpen());
    EXPECT_EQ(ReadBinaryFile(folder.ScratchPath()), Text("uvwxyz"));
    // The second entry is shorter, 5 bytes against 6, so a scratch file that was overwritten
    // without being emptied would still end in "z".
    EXPECT_EQ(g_ResourcePack.ExtractEntry(L"test.qlp", 0), 0);
    EXPECT_EQ(ReadBinaryFile(folder.ScratchPath()), Text("ABCDE"));
}

TEST(ResourcePack, AFailedExtractionLeavesNothingStale)
{
    CMediaFolder folder;
    CPackWriter pack;
    pack.AddEntry("full", Text("previous"));
    pack.AddEntry("empty", Bytes());
    folder.WritePack("test.qlp", pack.Build());
    const struct
    {
        const char* m_pszWhat;
        const wchar_t* m_pszPack;
        int m_nIndex;
    } failures[] = {
        {"zero-size entry", L"test.qlp", 1},
        {"index past the end", L"test.qlp", 7},
        {"missing pack", L"none.qlp", 0},
    };
    for (const auto& f : failures)
    {
        SCOPED_TRACE(f.m_pszWhat);
        // Every round first extracts a good entry, so that there is an old scratch file for the
        // failing call to remove.
        ASSERT_EQ(g_ResourcePack.ExtractEntry(L"test.qlp", 0), 0);
        ASSERT_TRUE(FileExistsOnDisk(folder.ScratchPath()));
        EXPECT_EQ(g_ResourcePack.ExtractEntry(f.m_pszPack, f.m_nIndex), E_FAIL);
        // Otherwise a caller that opens the scratch file after a failure would read the previous
        // entry as if it were the requested one.
        EXPECT_FALSE(FileExistsOnDisk(folder.ScratchPath()));
        EXPECT_FALSE(g_ResourcePack.IsOpen());
    }
}

TEST(ResourcePack, AScratchFileThatCannotBeCreatedFailsTheExtraction)
{
    CMediaFolder folder;
    folder.WritePack("test.qlp", ThreeEntryPack());
    // Set after the fixture, whose constructor fills in a path that can be written.
    StringCchCopyW(g_szTempFile, MAX_PATH, Utf8ToWide(folder.Root() + "/no/such/folder/data.tmp").c_str());
    EXPECT_EQ(g_ResourcePack.ExtractEntry(L"test.qlp", 0), E_FAIL);
    EXPECT_FALSE(g_ResourcePack.IsOpen());
}

// Extracts a 5-byte entry where files may not grow past 3 bytes, and ends with 0 when that failed
// cleanly.
[[noreturn]] void ExtractUnderASizeLimit(const std::string& scratchPath)
{
    // By default this signal ends the process. Ignored, it lets the write past the limit fail with
    // an error that ExtractEntry can report.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {3, 3};
    setrlimit(RLIMIT_FSIZE, &limit);
    bool bFailed = g_ResourcePack.ExtractEntry(L"test.qlp", 0) == E_FAIL;
    bool bGone = !FileExistsOnDisk(scratchPath);
    // Leaves at once, without destructors or exit handlers, and passes the outcome to the parent
    // as the exit code.
    std::_Exit(bFailed && bGone && !g_ResourcePack.IsOpen() ? 0 : 1);
}

TEST(ResourcePack, AShortWriteFailsTheExtraction)
{
    CMediaFolder folder;
    folder.WritePack("test.qlp", ThreeEntryPack());
    // EXPECT_EXIT runs the call in a child process, so the size limit and the ignored signal do
    // not reach the other tests.
    EXPECT_EXIT(ExtractUnderASizeLimit(folder.ScratchPath()), ::testing::ExitedWithCode(0), "");
}

TEST(ResourcePack, PathsUseTheExecutableFolderWithWindowsSeparators)
{
    CMediaFolder folder;
    folder.WritePack("test.qlp", ThreeEntryPack());
    // The folder as start-up sets it, with a trailing backslash, and a pack name in another case.
    StringCchCopyW(g_szExeFolder, MAX_PATH, Utf8ToWide(folder.Root() + "\\").c_str());
    // Where file names are case-sensitive, this works only if the path code turns "\" into "/" and
    // finds "test.qlp" for "TEST.qlp".
    EXPECT_EQ(ReadAll(L"TEST.qlp", 0), "ABCDE");
}
