// The mesh manager over a recording device: mesh entries of a pack made here are parsed into the
// buffers the transitions draw, and every malformed mesh is refused without a read out of range.
#include "media/mesh_manager.h"
#include "media/resource_pack.h"
#include "media_fixture.h"
#include "platform/recording_device.h"
#include "platform/system.h"
#include "platform/test_support.h"
#include "writers/mesh_writer.h"
#include "writers/pack_writer.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace
{

// Two triangles that share the edge between vertices 1 and 2. The third normal has length 2, so
// that a parser which stores normals unchanged is noticed.
const char* const kQuad = "Faces:2\n"
                          "Indexes:6\n"
                          "0 1 2\n"
                          "1 3 2\n"
                          "Verts:4\n"
                          "p[-1 1 0] n[0 0 -1] t[0 0]\n"
                          "p[1 1 0] n[0 0 -1] t[1 0]\n"
                          "p[-1 -1 0] n[0 0 -2] t[0 1]\n"
                          "p[1 -1 0] n[0 0 -1] t[1 1]\n";

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

class MeshManagerTest : public testing::Test
{
protected:
    // Message boxes are answered with OK at once and kept as "caption|text", so a test neither
    // waits for a user nor misses a box.
    void SetUp() override
    {
        SetMessageBoxAnswerer(
            [this](const std::wstring& text, const std::wstring& caption, UINT)
            {
                m_Boxes.push_back(WideToUtf8(caption.c_str()) + "|" + WideToUtf8(text.c_str()));
                return IDOK;
            });
        m_Manager.OnCreateDevice(m_Recorder.GetDevice());
    }
    void TearDown() override
    {
        // The buffers go while the recording device still exists. The answerer holds this
        // fixture's pointer, so it is removed before the fixture is destroyed.
        m_Manager.OnDestroyDevice();
        SetMessageBoxAnswerer(nullptr);
    }

    // A media pack whose entries are these texts, at indexes 0, 1, ...
    void WritePack(std::initializer_list<std::string> entries, const char* pszName = "media.qlp")
    {
        CPackWriter pack;
        for (const std::string& text : entries)
            pack.AddEntry("mesh" + std::to_string(pack.GetCount()), Text(text));
        m_Folder.WritePack(pszName, pack.Build());
    }
    // Registers the entry only; its buffers stay empty until createBuffers or a device reset reads
    // the pack.
    MeshEntry* Add(int iEntry)
    {
        int iIndex = -1;
        EXPECT_EQ(m_Manager.AddMesh(L"media.qlp", iEntry, &iIndex), 0);
        return m_Manager.GetEntry(iIndex);
    }
    std::string Log()
    {
        std::string log;
        ReadTextFile(m_Folder.Root() + "/error.log", log);
        return log;
    }

    // Members are destroyed in reverse order, so the manager goes before the device recorder, and
    // the folder outlives both.
    CMediaFolder m_Folder;
    CRecordingDevice m_Recorder;
    CMeshManager m_Manager;
    std::vector<std::string> m_Boxes;
};

TEST_F(MeshManagerTest, TheSamePackAndEntryIsRegisteredOnce)
{
    // No pack is written in this test: registration succeeds without one, and the indexes 68 and
    // 69 are not checked against anything here.
    int a = -1, b = -1, c = -1, d = -1;
    EXPECT_EQ(m_Manager.AddMesh(L"media.qlp", 68, &a), 0);
    EXPECT_EQ(m_Manager.AddMesh(L"media.qlp", 69, &b), 0);
    EXPECT_EQ(m_Manager.AddMesh(L"media.qlp", 68, &c), 0);
    // The pack name is compared exactly.
    EXPECT_EQ(m_Manager.AddMesh(L"Media.qlp", 68, &d), 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(d, 2);
    EXPECT_EQ(m_Manager.GetEntry(0)->m_bCreated, 0) << "adding reads nothing";
    EXPECT_EQ(m_Manager.GetEntry(3), nullptr);
    EXPECT_EQ(m_Manager.GetEntry(-1), nullptr);
}

TEST_F(MeshManagerTest, TheTwoFaceQuadFillsItsBuffers)
{
    WritePack({kQuad});
    MeshEntry* pEntry = Add(0);
    EXPECT_EQ(m_Manager.createBuffers(), 0);
    ASSERT_EQ(pEntry->m_bCreated, 1);
    EXPECT_EQ(pEntry->m_nFaceCount, 2u);
    EXPECT_EQ(pEntry->m_nIndexCount, 6u);
    EXPECT_EQ(pEntry->m_nVertexCount, 4u);
    ASSERT_NE(pEntry->m_pIB, nullptr);
    ASSERT_NE(pEntry->m_pVB, nullptr);
    // Six 16-bit indexes take 12 bytes. Four vertices of eight floats (position, normal, u and v),
    // 32 bytes each, take 128.
    EXPECT_EQ(pEntry->m_pIB->GetSize(), 12u);
    EXPECT_EQ(pEntry->m_pVB->GetSize(), 128u);
    EXPECT_EQ(pEntry->m_pVB->GetFVF(), 0x112u);
    const WORD* pIndexes = reinterpret_cast<const WORD*>(pEntry->m_pIB->GetData());
    const WORD expected[6] = {0, 1, 2, 1, 3, 2};
    EXPECT_EQ(std::memcmp(pIndexes, expected, sizeof(expected)), 0);
    const SMeshVertex* pVertices = reinterpret_cast<const SMeshVertex*>(pEntry->m_pVB->GetData());
    EXPECT_FLOAT_EQ(pVertices[1].m_vPosition.x, 1.0f);
    EXPECT_FLOAT_EQ(pVertices[3].m_fU, 1.0f);
    EXPECT_FLOAT_EQ(pVertices[3].m_fV, 1.0f);
    // n[0 0 -2] is stored normalised.
    EXPECT_FLOAT_EQ(pVertices[2].m_vNormal.z, -1.0f);
    EXPECT_FLOAT_EQ(pVertices[2].m_vNormal.x, 0.0f);
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(MeshManagerTest, ALossReleasesTheBuffersAndTheResetReadsThePackAgain)
{
    WritePack({kQuad});
    MeshEntry* pEntry = Add(0);
    m_Manager.createBuffers();
    ASSERT_EQ(pEntry->m_bCreated, 1);
    // A loss drops the buffers but not the registration, so pEntry stays usable and the reset
    // below can fill the same entry again.
    m_Manager.OnLostDevice();
    EXPECT_EQ(pEntry->m_bCreated, 0);
    EXPECT_EQ(pEntry->m_pVB, nullptr);
    EXPECT_EQ(pEntry->m_pIB, nullptr);
    EXPECT_EQ(m_Manager.GetCount(), 1) << "the entry stays registered";
    // The pack changes under the lost device; the reset reads what it holds now.
    const Bytes grid = WriteMesh(MakeGridMesh(2, 2, 2, 1, 0, 0, 1, 1));
    WritePack({std::string(grid.begin(), grid.end())});
    m_Manager.OnResetDevice(m_Recorder.GetDevice());
    ASSERT_EQ(pEntry->m_bCreated, 1);
    // The counts fit a grid of 2 by 1 cells: 3 * 2 = 6 vertices, 2 * 2 = 4 faces and 4 * 3 = 12
    // indexes. All differ from the quad's, so old data cannot pass for new.
    EXPECT_EQ(pEntry->m_nFaceCount, 4u);
    EXPECT_EQ(pEntry->m_nVertexCount, 6u);
    EXPECT_EQ(pEntry->m_nIndexCount, 12u);
    // Unlike a loss, this also empties the list of registered meshes.
    m_Manager.OnDestroyDevice();
    EXPECT_EQ(m_Manager.GetCount(), 0);
    EXPECT_EQ(m_Manager.GetEntry(0), nullptr);
}

TEST_F(MeshManagerTest, MalformedMeshesAreRefusedAndTriedAgainLater)
{
    const std::string good = kQuad;
    // Changes the first match in a fresh copy of the quad. The searched text must occur there:
    // otherwise find returns npos and std::string::replace throws std::out_of_range.
    auto replace = [&](const std::string& from, const std::string& to)
    {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Each text differs from the good quad in one respect. With four vertices the valid indexes
    // are 0 to 3, so 4 is refused; two faces need 2 * 3 = 6 indexes, so 5 is refused; 1e39 is
    // beyond the largest float, about 3.4e38. With "Verts:3" the fourth vertex line is left over
    // and counts as garbage after the mesh.
    struct Case
    {
        const char* pszWhat;
        std::string text;
    } const cases[] = {
        {"blank lines", "\n\n"},
        {"cut after the faces", good.substr(0, good.find("Verts"))},
        {"cut in the vertices", good.substr(0, good.rfind("p["))},
        {"index count not three a face", replace("Indexes:6", "Indexes:5")},
        {"face count above the face lines", replace("Faces:2", "Faces:3")},
        {"no face", replace("Faces:2\nIndexes:6\n0 1 2\n1 3 2", "Faces:0\nIndexes:0")},
        {"negative count", replace("Verts:4", "Verts:-4")},
        {"vertex count above the vertex lines", replace("Verts:4", "Verts:5")},
        {"vertex count below the vertex lines", replace("Verts:4", "Verts:3")},
        {"index out of range", replace("1 3 2", "1 4 2")},
        {"negative index", replace("1 3 2", "1 -3 2")},
        {"two indexes", replace("1 3 2", "1 3")},
        {"bad float", replace("p[1 1 0]", "p[1 x 0]")},
        {"missing bracket", replace("t[1 0]", "t[1 0")},
        {"float not a number", replace("n[0 0 -1] t[1 0]", "n[0 0 nan] t[1 0]")},
        {"float too large", replace("p[1 1 0]", "p[1e39 1 0]")},
        {"decimal comma", replace("p[1 1 0]", "p[1,5 1 0]")},
        {"wrong label", replace("Faces:2", "Face:2")},
        {"line too long", replace("p[1 1 0]", "p[1 1 " + std::string(300, '0') + "]")},
        {"garbage after the mesh", good + "p[0 0 0] n[0 0 1] t[0 0]\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszWhat);
        WritePack({c.text});
        // The list was emptied at the end of the previous round, so this registers a new entry
        // instead of finding the old one.
        MeshEntry* pEntry = Add(0);
        m_Manager.createBuffers();
        EXPECT_EQ(pEntry->m_bCreated, 0);
        EXPECT_EQ(pEntry->m_pVB, nullptr);
        EXPECT_EQ(pEntry->m_pIB, nullptr);
        EXPECT_NE(Log().find("Failed to createBuffers in CMeshManager\n"), std::string::npos);
        // Mended, the next round creates it.
        WritePack({good});
        // No second AddMesh is needed: a refused entry stays registered, and createBuffers tries
        // it again while m_bCreated is 0.
        m_Manager.createBuffers();
        EXPECT_EQ(pEntry->m_bCreated, 1);
        // Clears the registration for the next case. The next round calls createBuffers without
        // another OnCreateDevice, so the loop relies on the manager still having a device after
        // this call.
        m_Manager.OnDestroyDevice();
    }
    EXPECT_TRUE(m_Boxes.empty()) << "bad data is no missing file";
}

TEST_F(MeshManagerTest, AMissingEntryIsNeverReadFromAnOlderScratchFile)
{
    WritePack({kQuad});
    MeshEntry* pGood = Add(0);
    MeshEntry* pMissing = Add(5);
    m_Manager.createBuffers();
    EXPECT_EQ(pGood->m_bCreated, 1);
    EXPECT_EQ(pMissing->m_bCreated, 0) << "the scratch file still held entry 0";
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0], "FATAL ERROR|Failed to open mesh:\n" + m_Folder.ScratchPath());
    // No pack at all fails the same way; the missing one has had its box already.
    std::remove(m_Folder.ResourcePath("media.qlp").c_str());
    m_Manager.OnLostDevice();
    m_Manager.OnResetDevice(m_Recorder.GetDevice());
    EXPECT_EQ(pGood->m_bCreated, 0);
    EXPECT_EQ(m_Boxes.size(), 2u);
}

TEST_F(MeshManagerTest, ABrokenMeshShowsItsBoxOnceAndLogsEveryRetry)
{
    WritePack({kQuad});
    Add(5);
    Add(6);
    m_Manager.createBuffers();
    ASSERT_EQ(m_Boxes.size(), 2u) << "one box for each mesh";
    for (int nRound = 0; nRound < 3; ++nRound)
    {
        m_Manager.OnLostDevice();
        m_Manager.OnResetDevice(m_Recorder.GetDevice());
    }
    EXPECT_EQ(m_Boxes.size(), 2u) << "a reset never brings the box back";
    const std::vector<std::string> messages = SplitLogMessages(Log());
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Failed to createBuffers in CMeshManager"), 8)
        << "both meshes are tried and logged at the start and at each of the three resets";
}

TEST_F(MeshManagerTest, WithoutADeviceNothingIsRead)
{
    WritePack({kQuad});
    // A separate manager that never gets OnCreateDevice. The pack is good, so the failure can only
    // come from the missing device.
    CMeshManager manager;
    int iIndex = -1;
    manager.AddMesh(L"media.qlp", 0, &iIndex);
    EXPECT_NE(manager.LoadMesh(manager.GetEntry(iIndex)), 0);
    EXPECT_EQ(manager.GetEntry(iIndex)->m_pVB, nullptr);
    EXPECT_TRUE(m_Boxes.empty());
}

// A locale with a decimal comma, built for this test; the system may not have one installed.
class DecimalCommaLocale
{
public:
    DecimalCommaLocale()
    {
        const std::string command = "localedef -i de_DE -f UTF-8 " + m_Dir.Path() + "/de_DE.UTF-8 >/dev/null 2>&1";
        if (std::system(command.c_str()) > 1)
            return;
        // LOCPATH has to be set before setlocale, which looks there for the locale. The decimal
        // point is then checked too, so the test runs only where a comma is really in force.
        setenv("LOCPATH", m_Dir.Path().c_str(), 1);
        m_bActive =
            std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr && std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    }
    ~DecimalCommaLocale()
    {
        // The locale and LOCPATH belong to the whole process, so both are put back for the tests
        // that follow, also when this one is skipped.
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }
    bool IsActive() const { return m_bActive; }

private:
    CTempDir m_Dir;
    bool m_bActive = false;
};

TEST_F(MeshManagerTest, ADecimalCommaLocaleReadsTheSameMesh)
{
    // The fractions matter: number parsing that follows the locale would stop at the point and
    // read 0.5 as 0. The normal (0, 0.6, 0.8) already has length 1, so normalising leaves it as
    // written.
    WritePack({"Faces:1\nIndexes:3\n0 1 2\nVerts:3\n"
               "p[0.5 -1.25 2.75] n[0 0.6 0.8] t[0.125 0.875]\n"
               "p[1 0 0] n[0 0 1] t[1 0]\n"
               "p[0 1 0] n[0 0 1] t[0 1]\n"});
    DecimalCommaLocale locale;
    if (!locale.IsActive())
        GTEST_SKIP() << "no locale with a decimal comma could be made";
    MeshEntry* pEntry = Add(0);
    m_Manager.createBuffers();
    ASSERT_EQ(pEntry->m_bCreated, 1);
    const SMeshVertex* pVertex = reinterpret_cast<const SMeshVertex*>(pEntry->m_pVB->GetData());
    EXPECT_FLOAT_EQ(pVertex->m_vPosition.x, 0.5f);
    EXPECT_FLOAT_EQ(pVertex->m_vPosition.y, -1.25f);
    EXPECT_FLOAT_EQ(pVertex->m_vPosition.z, 2.75f);
    EXPECT_FLOAT_EQ(pVertex->m_vNormal.y, 0.6f);
    EXPECT_FLOAT_EQ(pVertex->m_fU, 0.125f);
    EXPECT_FLOAT_EQ(pVertex->m_fV, 0.875f);
}

} // namespace

namespace
{

// A line of the longest length, with either line end, still parses; one character more does not.
TEST(TextMeshLines, TheLongestLineParsesWithEitherLineEnd)
{
    // Four combinations: each line end with a vertex line of 255 characters, which parses, and of
    // 256, which is refused.
    for (const char* pszEnd : {"\n", "\r\n"})
        for (size_t nPad : {0u, 1u})
        {
            std::string vertex = "p[0 0 0] n[0 0 1] t[0 0]";
            // The vertex text has 24 characters, so 231 spaces bring it to 255, and nPad adds one
            // more. The line end is not counted, and trailing spaces are accepted.
            vertex += std::string(255 - vertex.size() + nPad, ' ');
            // One vertex is enough for a face here: the indexes 0 0 0 are all in range, and a face
            // without area is not refused.
            const std::string text = std::string("Faces:1") + pszEnd + "Indexes:3" + pszEnd + "0 0 0" + pszEnd +
                                     "Verts:1" + pszEnd + vertex + pszEnd;
            // The stream reads the string's own memory, so text must live until fclose. Mode "r"
            // never writes, which makes the const_cast harmless.
            FILE* pFile = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
            ASSERT_NE(pFile, nullptr);
            SParsedMesh mesh;
            int iLine = 0;
            const int nResult = ParseTextMesh(pFile, &mesh, &iLine);
            std::fclose(pFile);
            EXPECT_EQ(nResult, nPad == 0 ? 0 : 1) << (pszEnd[0] == '\r' ? "CRLF" : "LF") << " pad " << nPad;
        }
}

} // namespace
