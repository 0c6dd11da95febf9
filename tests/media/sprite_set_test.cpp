// The sprite-set reader, fed descriptions made by the kit's writer.
#include "media/paths.h"
#include "media/sprite_set.h"
#include "platform/system.h"
#include "sprite_fixture.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace
{

// Reads one field from the given bytes and tells how many it consumed.
int ReadField(const Bytes& bytes, WORD a, WORD b, WORD wClass, bool bSigned, DWORD* pConsumed)
{
    // The view reads from a FILE*, so the bytes make a round trip through a temporary file.
    CTempDir dir;
    std::string path = dir / "field.bin";
    EXPECT_TRUE(SaveBytes(path, bytes));
    FILE* pFile = std::fopen(path.c_str(), "rb");
    CStreamView view;
    view.Attach(pFile, static_cast<DWORD>(bytes.size()));
    // The consumed count is the size given to Attach less what the view still has left, so it is
    // taken before the view is detached and the file closed.
    int v = ReadVariableFormat(&view, a, b, wClass, bSigned);
    *pConsumed = static_cast<DWORD>(bytes.size()) - view.GetRemaining();
    view.Detach();
    std::fclose(pFile);
    return v;
}

// Each class owns one bit, looked up in both masks. The bit in b alone selects one byte, in a
// alone two bytes, in both four bytes, and in neither the field is invalid.
TEST(SpriteSet, ReadsEachFieldAtTheWidthItsClassSelects)
{
    CMediaFolder folder; // for the error log
    // Multi-byte values are little-endian: FF FE reads as 0xFEFF, which is -257 when signed, and
    // all four bytes give 0x7F80FEFF. The first byte has its top bit set, so one byte shows the
    // sign handling too: -1 or 255.
    const Bytes kBytes = {0xFF, 0xFE, 0x80, 0x7F};
    struct
    {
        WORD a, b, wClass;
        bool bSigned;
        int nExpected;
        DWORD nConsumed;
    } const kCases[] = {
        {0x0000, 0xFFFF, FieldRect, true, -1, 1},
        {0x0000, 0xFFFF, FieldRect, false, 255, 1},
        {0xFFFF, 0x0000, FieldStepMotion, true, -257, 2},
        {0xFFFF, 0x0000, FieldStepDuration, false, 0xFEFF, 2},
        {0xFFFF, 0xFFFF, FieldPoint, true, 0x7F80FEFF, 4},
        {0xFFFF, 0xFFFF, FieldAnimFlags, false, 0x7F80FEFF, 4},
        // Only the class's own bit counts.
        {0x0002, 0x0001, FieldPieceRect, false, 0xFEFF, 2},
        {0x0002, 0x0001, FieldRect, true, -1, 1},
    };
    for (const auto& c : kCases)
    {
        DWORD nConsumed = 0;
        int v = ReadField(kBytes, c.a, c.b, c.wClass, c.bSigned, &nConsumed);
        EXPECT_EQ(v, c.nExpected) << std::hex << c.a << " " << c.b << " " << c.wClass;
        EXPECT_EQ(nConsumed, c.nConsumed) << std::hex << c.a << " " << c.b << " " << c.wClass;
    }
    EXPECT_EQ(ErrorLogText(folder), "");

    // Starts at a value that no case expects, so the zero below must come from the call: an
    // unselected field takes no bytes from the stream.
    DWORD nConsumed = 9;
    EXPECT_EQ(ReadField(kBytes, 0xFFFE, 0xFFFE, FieldRect, true, &nConsumed), kInvalidField);
    EXPECT_EQ(nConsumed, 0u);
    std::string log = ErrorLogText(folder);
    // The first nine characters are skipped and the rest must match exactly, so one message and
    // nothing after it is accepted. The size check comes first because substr throws when the
    // start lies past the end.
    ASSERT_GE(log.size(), 9u);
    EXPECT_EQ(log.substr(9), "ReadVariableFormat -> invalid params");
}

// Every section, with every optional field.
SSpriteSet FullSet()
{
    SSpriteSet set;
    set.m_Textures = {"tex_a.png", "tex_b.png"};
    // Order is texture, x, y, width, height. Rectangle 1 has a negative corner and a width of 300,
    // which needs more than one byte.
    set.m_Rects = {{0, 1, 2, 3, 4}, {1, -5, -6, 300, 7}};
    // Order is rectangle, dx, dy, tag. The second tag is wider than the byte the loaded piece
    // keeps.
    set.m_Pieces = {{0, -1, 2, 9}, {1, 3, -4, 0x1234}};
    SSpriteFrame frame;
    frame.m_Pieces = {1, 0};
    frame.m_nX = -2;
    frame.m_nY = 3;
    frame.m_nW = 40;
    frame.m_nH = 50;
    // The value 70000 is above 65535, so it survives only if points are stored in four bytes.
    frame.m_Points = {{5, -6, 7}, {-8, 9, 70000}};
    // The second frame has no pieces, which is valid. With two rectangles, pieces, frames and
    // steps, index 2 is the first one out of range in each of those lists.
    set.m_Frames = {frame, SSpriteFrame()};
    set.m_Steps = {{1, 25, -3, 4, 77}, {0, 1, 0, 0, 0}};
    SSpriteAnim anim;
    anim.m_nFlags = 1;
    anim.m_Steps = {1, 0, 1};
    set.m_Anims = {anim};
    return set;
}

class SpriteSetLoad : public testing::Test
{
protected:
    void Write() { m_Pack.Write(m_Folder); }
    // The sets' own lines of the log, in order.
    std::vector<std::string> SetLines()
    {
        std::vector<std::string> lines;
        for (const std::string& message : SplitLogMessages(ErrorLogText(m_Folder)))
            if (message.rfind("CSpriteSet::", 0) == 0)
                lines.push_back(message);
        return lines;
    }
    static std::string Refusal(int k, const char* pszWhy)
    {
        return "CSpriteSet::Could not load sprite set " + std::to_string(k) + "! " + pszWhy;
    }
    CMediaFolder m_Folder;
    CSpritePack m_Pack;
    CSpriteSet m_Set;
};

TEST_F(SpriteSetLoad, KeepsEveryRecordOfEverySection)
{
    int k = m_Pack.AddSet(FullSet());
    m_Pack.AddPicture("tex_a.png");
    m_Pack.AddPicture("tex_b.png");
    Write();
    ASSERT_EQ(m_Set.Load(k), 0);
    ASSERT_TRUE(m_Set.IsLoaded());
    EXPECT_EQ(m_Set.GetEntryIndex(), k);
    // The low fourteen bits are all set, because the description uses every section and every
    // optional field.
    EXPECT_EQ(m_Set.GetFlags(), 0x3FFF);
    ASSERT_EQ(m_Set.GetTextureNameCount(), 2);
    EXPECT_STREQ(m_Set.GetTextureName(1), "tex_b.png");
    ASSERT_EQ(m_Set.GetRectCount(), 2);
    const SpriteRect* pRect = m_Set.GetRect(1);
    EXPECT_EQ(pRect->m_byTexture, 1);
    EXPECT_EQ(pRect->m_iX, -5);
    EXPECT_EQ(pRect->m_iW, 300);
    // The source rectangle is derived from position and size: right is -5 + 300 = 295 and bottom
    // is -6 + 7 = 1.
    EXPECT_EQ(pRect->m_Source.left, -5);
    EXPECT_EQ(pRect->m_Source.top, -6);
    EXPECT_EQ(pRect->m_Source.right, 295);
    EXPECT_EQ(pRect->m_Source.bottom, 1);
    ASSERT_EQ(m_Set.GetPieceCount(), 2);
    EXPECT_EQ(m_Set.GetPiece(0)->m_iDx, -1);
    EXPECT_EQ(m_Set.GetPiece(0)->m_byTag, 9);
    EXPECT_EQ(m_Set.GetPiece(1)->m_byTag, 0x34); // the low byte of the stored tag
    ASSERT_EQ(m_Set.GetFrameCount(), 2);
    const SpriteFrame* pFrame = m_Set.GetFrame(0);
    EXPECT_EQ(pFrame->m_byPieceCount, 2);
    EXPECT_EQ(pFrame->m_Pieces, (std::vector<int>{1, 0}));
    EXPECT_EQ(pFrame->m_Box.m_iX, -2);
    EXPECT_EQ(pFrame->m_Box.m_iH, 50);
    ASSERT_EQ(pFrame->m_iPointCount, 2);
    EXPECT_EQ(pFrame->m_Points[0].m_iY, -6);
    EXPECT_EQ(pFrame->m_Points[1].m_iValue, 70000);
    EXPECT_EQ(m_Set.GetFrame(1)->m_byPieceCount, 0);
    ASSERT_EQ(m_Set.GetStepCount(), 2);
    const SpriteStep* pStep = m_Set.GetStep(0);
    EXPECT_EQ(pStep->m_iFrame, 1);
    EXPECT_EQ(pStep->m_iDuration, 25);
    EXPECT_EQ(pStep->m_iDx, -3);
    EXPECT_EQ(pStep->m_iDy, 4);
    EXPECT_EQ(pStep->m_iTag, 77);
    ASSERT_EQ(m_Set.GetAnimCount(), 1);
    EXPECT_EQ(m_Set.GetAnim(0)->m_iFlags, 1);
    EXPECT_EQ(m_Set.GetAnim(0)->m_Steps, (std::vector<int>{1, 0, 1}));
    // The only animation is number 0, so the first index past the end gives null.
    EXPECT_EQ(m_Set.GetAnim(1), nullptr);
}

TEST_F(SpriteSetLoad, AbsentFieldsTakeTheirDefaults)
{
    // The records carry non-default values, but no optional field is written.
    SSpriteSet set = FullSet();
    set.m_Textures.clear();
    for (SSpriteRect& r : set.m_Rects)
        r.m_nTexture = 0;
    // Built from the full set's records with texture, tag, box and points left at their defaults,
    // while rectangle positions and piece offsets are kept.
    SSpriteSet bare;
    bare.m_Rects = set.m_Rects;
    for (SSpritePiece p : set.m_Pieces)
        bare.m_Pieces.push_back({p.m_nRect, p.m_nDx, p.m_nDy, 0});
    SSpriteFrame frame;
    frame.m_Pieces = {1, 0};
    bare.m_Frames = {frame};
    // A duration of 1 is the default, unlike the other optional step values, which default to 0.
    bare.m_Steps = {{0, 1, 0, 0, 0}};
    bare.m_Anims = set.m_Anims;
    // The copied animation also uses step 1, which this set does not have, and a step index out of
    // range would make the load fail.
    bare.m_Anims[0].m_Steps = {0};
    int k = m_Pack.AddSet(bare);
    int nEmpty = m_Pack.AddSet(SSpriteSet());
    Write();

    ASSERT_EQ(m_Set.Load(k), 0);
    EXPECT_EQ(m_Set.GetFlags(), SprRects | SprPieces | SprFrames | SprSteps | SprAnims);
    EXPECT_EQ(m_Set.GetTextureNameCount(), 0);
    EXPECT_EQ(m_Set.GetRect(1)->m_byTexture, 0);
    EXPECT_EQ(m_Set.GetPiece(1)->m_byTag, 0);
    const SpriteFrame* pFrame = m_Set.GetFrame(0);
    EXPECT_EQ(pFrame->m_Box.m_iX, 0);
    EXPECT_EQ(pFrame->m_Box.m_iY, 0);
    EXPECT_EQ(pFrame->m_Box.m_iW, 0);
    EXPECT_EQ(pFrame->m_Box.m_iH, 0);
    EXPECT_EQ(pFrame->m_iPointCount, 0);
    const SpriteStep* pStep = m_Set.GetStep(0);
    EXPECT_EQ(pStep->m_iDuration, 1);
    EXPECT_EQ(pStep->m_iDx, 0);
    EXPECT_EQ(pStep->m_iDy, 0);
    EXPECT_EQ(pStep->m_iTag, 0);

    // Loading again frees the first content before reading the second: no section at all.
    ASSERT_EQ(m_Set.Load(nEmpty), 0);
    EXPECT_TRUE(m_Set.IsLoaded());
    EXPECT_EQ(m_Set.GetFlags(), 0);
    EXPECT_EQ(m_Set.GetRectCount() + m_Set.GetPieceCount() + m_Set.GetFrameCount() + m_Set.GetStepCount() +
                  m_Set.GetAnimCount(),
              0);
    EXPECT_EQ(m_Set.GetRect(0), nullptr);
}

TEST_F(SpriteSetLoad, WrongVersionUnloadsTheSetAndMissingEntriesFail)
{
    int k = m_Pack.AddSet(FullSet());
    m_Pack.AddPicture("tex_a.png");
    Bytes wrong = WriteSpriteSet(FullSet());
    wrong[0] = '1';
    int nWrong = m_Pack.AddRaw(wrong);
    int nEmpty = m_Pack.AddRaw(Bytes());
    Write();
    CRecordingDevice device;
    m_Set.OnCreateDevice(device.GetDevice());

    ASSERT_EQ(m_Set.Load(k), 0);
    ASSERT_NE(m_Set.GetTextures().GetTexture(0), nullptr);
    EXPECT_EQ(m_Set.Load(nWrong), 1);
    EXPECT_FALSE(m_Set.IsLoaded());
    EXPECT_EQ(m_Set.GetAnim(0), nullptr);
    EXPECT_EQ(m_Set.GetTextures().GetCount(), 0);
    EXPECT_FALSE(g_ResourcePack.IsOpen());

    EXPECT_LT(m_Set.Load(nEmpty), 0);
    EXPECT_LT(m_Set.Load(99), 0);
    EXPECT_LT(m_Set.Load(-1), 0);
    EXPECT_FALSE(m_Set.IsLoaded());
    EXPECT_FALSE(g_ResourcePack.IsOpen());
    const std::vector<std::string> lines = {
        Refusal(nWrong, "Wrong .spr file version"), Refusal(nEmpty, "Its entry cannot be read"),
        Refusal(99, "Its entry cannot be read"), Refusal(-1, "Its entry cannot be read")};
    EXPECT_EQ(SetLines(), lines);
    m_Set.Free(); // nothing to free
    EXPECT_FALSE(m_Set.IsLoaded());
}

TEST_F(SpriteSetLoad, TextureNamesFillTheListInOrderSkippingMissingAndRepeatedNames)
{
    // Rectangle i cuts texture i of the names' order; the list follows it only while every name is
    // found and new.
    SSpriteSet set = OnePicturePerAnim("tex_a.png", {{0, 0, 4, 4, 0, 0}, {0, 0, 4, 4, 0, 0}, {0, 0, 4, 4, 0, 0}});
    for (int i = 0; i < 3; ++i)
        set.m_Rects[i].m_nTexture = i;
    struct
    {
        std::vector<std::string> m_Names;
        int m_nListed;
        std::vector<bool> m_Drawn; // by rectangle
    } const kCases[] = {
        {{"tex_a.png", "tex_b.png", "tex_c.png"}, 3, {true, true, true}},
        // The repeated name reuses position 0, so the third name's rectangles use position 1.
        {{"tex_a.png", "tex_a.png", "tex_b.png"}, 2, {true, true, false}},
        {{"tex_a.png", "missing.png", "tex_b.png"}, 2, {true, true, false}},
        {{"missing.png", "missing.png", "missing.png"}, 0, {false, false, false}},
    };
    // The pictures are added in the order the names can be listed, so in every case list position
    // j must hold picture j.
    int nPictures[3];
    nPictures[0] = m_Pack.AddPicture("tex_a.png");
    nPictures[1] = m_Pack.AddPicture("tex_b.png");
    nPictures[2] = m_Pack.AddPicture("tex_c.png");
    std::vector<int> sets;
    for (const auto& c : kCases)
    {
        set.m_Textures = c.m_Names;
        sets.push_back(m_Pack.AddSet(set));
    }
    Write();

    // Without a device the list is still filled, with its entry and format, but no texture is made
    // and so nothing is drawn.
    for (bool bDevice : {false, true})
        for (size_t i = 0; i < sets.size(); ++i)
        {
            const auto& c = kCases[i];
            SCOPED_TRACE(testing::Message() << "case " << i << (bDevice ? " with" : " without") << " a device");
            // Declared before the set so that it is destroyed after it: the device outlives the
            // set that was given it.
            CRecordingBatch batch;
            CSpriteSet sprites;
            if (bDevice)
                sprites.OnCreateDevice(batch.GetDevice());
            ASSERT_EQ(sprites.Load(sets[i]), 0);
            ASSERT_EQ(sprites.GetTextures().GetCount(), c.m_nListed);
            for (int j = 0; j < c.m_nListed; ++j)
            {
                const TextureEntry* pEntry = sprites.GetTextures().GetEntry(j);
                EXPECT_EQ(pEntry->m_iEntry, nPictures[j]);
                EXPECT_EQ(pEntry->m_Format, D3DFMT_A8R8G8B8);
                EXPECT_EQ(pEntry->m_pTexture != nullptr, bDevice);
            }
            for (int a = 0; a < 3; ++a)
            {
                CSprite sprite(a, 0, 0);
                size_t nDrawn = batch.Record([&] { sprite.Draw(sprites); }).size();
                // A rectangle whose texture position is past the shortened list draws nothing.
                // With two names listed, rectangle 2 asks for position 2 and is skipped.
                EXPECT_EQ(nDrawn, bDevice && c.m_Drawn[a] ? 1u : 0u) << "rectangle " << a;
            }
        }
}

TEST_F(SpriteSetLoad, RefusesDataThatRefersOutsideTheSet)
{
    struct
    {
        const char* m_pszWhat;
        void (*m_Break)(SSpriteSet&);
    } const kCases[] = {
        {"piece rectangle", [](SSpriteSet& s) { s.m_Pieces[0].m_nRect = 2; }},
        {"piece rectangle far out", [](SSpriteSet& s) { s.m_Pieces[1].m_nRect = 70000; }},
        {"frame piece", [](SSpriteSet& s) { s.m_Frames[0].m_Pieces[1] = 2; }},
        {"step frame", [](SSpriteSet& s) { s.m_Steps[1].m_nFrame = 2; }},
        {"animation step", [](SSpriteSet& s) { s.m_Anims[0].m_Steps.push_back(2); }},
        {"rectangle size past an int", [](SSpriteSet& s) { s.m_Rects[0].m_nW = -1; }},
        {"rectangle edge past an int", [](SSpriteSet& s) { s.m_Rects[1].m_nY = 0x7FFFFFFC; }},
        // The step's frame index is read as 666.
        {"unselected field",
         [](SSpriteSet& s)
         {
             s.m_bFixedMasks = true;
             s.m_nMaskA = 0;
             s.m_nMaskB = 0xFFFF & ~FieldStepFrame;
         }},
    };
    for (const auto& c : kCases)
    {
        SSpriteSet set = FullSet();
        c.m_Break(set);
        m_Pack.AddSet(set);
    }
    Write();
    std::vector<std::string> lines;
    for (size_t i = 0; i < std::size(kCases); ++i)
    {
        EXPECT_EQ(m_Set.Load(static_cast<int>(i)), 1) << kCases[i].m_pszWhat;
        EXPECT_FALSE(m_Set.IsLoaded()) << kCases[i].m_pszWhat;
        EXPECT_EQ(m_Set.GetTextures().GetCount(), 0) << kCases[i].m_pszWhat;
        lines.push_back(Refusal(static_cast<int>(i), "Its description is damaged"));
    }
    EXPECT_EQ(SetLines(), lines) << "each refused set is named in the log";
}

TEST_F(SpriteSetLoad, UnselectedFieldsReadAs666AndTheRestGoesOn)
{
    // Only the rectangles' class is left out: every rectangle is 666 wide and placed at 666.
    SSpriteSet set = FullSet();
    // The other classes keep their bit in mask B alone, which means one byte per field. The width
    // 300 and the point value 70000 would not fit in that, and both are replaced below.
    set.m_bFixedMasks = true;
    set.m_nMaskA = 0;
    set.m_nMaskB = 0xFFFF & ~FieldRect;
    set.m_Rects[1].m_nW = 10;
    for (SSpritePoint& p : set.m_Frames[0].m_Points)
        p.m_nValue = 1;
    int k = m_Pack.AddSet(set);
    Write();
    ASSERT_EQ(m_Set.Load(k), 0);
    EXPECT_EQ(m_Set.GetRect(0)->m_iX, 666);
    EXPECT_EQ(m_Set.GetRect(1)->m_iH, 666);
    // The right edge is position plus width, 666 + 666. Unlike an index, 666 is acceptable as a
    // coordinate or size, so the load succeeds.
    EXPECT_EQ(m_Set.GetRect(1)->m_Source.right, 1332);
    EXPECT_EQ(m_Set.GetPiece(0)->m_iDx, -1);
    EXPECT_EQ(m_Set.GetStep(0)->m_iTag, 77);
    std::string log = ErrorLogText(m_Folder);
    size_t nLines = 0;
    // Each search starts one character after the last hit, so every message is counted once.
    for (size_t at = log.find("invalid params"); at != std::string::npos; at = log.find("invalid params", at + 1))
        ++nLines;
    EXPECT_EQ(nLines, 8u); // four fields of each of the two rectangles
}

TEST_F(SpriteSetLoad, ACutShortDescriptionIsRefusedAtEveryLength)
{
    const Bytes full = WriteSpriteSet(FullSet());
    for (size_t n = 1; n < full.size(); ++n)
        m_Pack.AddRaw(Bytes(full.begin(), full.begin() + static_cast<long>(n)));
    int nWhole = m_Pack.AddRaw(full);
    Write();
    std::vector<std::string> lines;
    for (size_t n = 1; n < full.size(); ++n)
    {
        EXPECT_EQ(m_Set.Load(static_cast<int>(n - 1)), 1) << n << " bytes";
        EXPECT_FALSE(m_Set.IsLoaded()) << n << " bytes";
        lines.push_back(Refusal(static_cast<int>(n - 1), "Its description is cut short"));
    }
    // Whatever follows the animations is not read.
    EXPECT_EQ(m_Set.Load(nWhole), 0);
    EXPECT_EQ(SetLines(), lines) << "each refused set is named in the log, the whole one is not";
}

TEST_F(SpriteSetLoad, HarmlessReferencesDrawNothingAndEndAtOnce)
{
    SSpriteSet set = OnePicturePerAnim("tex_a.png", {{0, 0, 4, 4, 0, 0}});
    set.m_Textures.push_back("tex_b.png");
    // A texture number past the list is not refused at load, unlike a rectangle, piece, frame or
    // step index; it only keeps the piece from being drawn.
    set.m_Rects[0].m_nTexture = 7;        // past the texture list
    set.m_Anims.push_back(SSpriteAnim()); // no steps
    int k = m_Pack.AddSet(set);
    m_Pack.AddPicture("tex_a.png");
    Write();
    CRecordingBatch batch;
    m_Set.OnCreateDevice(batch.GetDevice());
    ASSERT_EQ(m_Set.Load(k), 0);
    // Animation 0 has the bad texture, 1 has no steps, and 2 and -1 do not exist.
    for (int a : {0, 1, 2, -1})
    {
        CSprite sprite(a, 5, 5);
        EXPECT_TRUE(batch.Record([&] { sprite.Draw(m_Set); }).empty()) << a;
        // Animation 0 is left out because it has a real step to play; the others have none and
        // finish on the first update.
        if (a != 0)
        {
            EXPECT_EQ(sprite.Update(m_Set, 1.0f, true), SpriteFinished) << a;
        }
        SpriteBox box = sprite.GetFrameRect(m_Set);
        // The box comes from the rectangle and not from the texture, so animation 0 is still 4
        // wide although it draws nothing.
        EXPECT_EQ(box.m_iW, a == 0 ? 4 : 0) << a;
    }
}

// Losing the device keeps the textures, while destroying it unloads the set, empties the texture
// list and forgets the device. Both pictures are packed so that texture 1 exists to be checked.
TEST_F(SpriteSetLoad, TheDeviceHooksPassOnAndTheDestroyHookFreesTheSet)
{
    int k = m_Pack.AddSet(FullSet());
    m_Pack.AddPicture("tex_a.png");
    m_Pack.AddPicture("tex_b.png");
    Write();
    CRecordingDevice device;
    EXPECT_EQ(m_Set.OnCreateDevice(device.GetDevice()), S_OK);
    EXPECT_EQ(m_Set.GetTextures().GetDevice(), device.GetDevice());
    ASSERT_EQ(m_Set.Load(k), 0);
    EXPECT_EQ(m_Set.OnLostDevice(), S_OK);
    EXPECT_NE(m_Set.GetTextures().GetTexture(1), nullptr);
    EXPECT_EQ(m_Set.OnDestroyDevice(), S_OK);
    EXPECT_FALSE(m_Set.IsLoaded());
    EXPECT_EQ(m_Set.GetTextures().GetDevice(), nullptr);
    EXPECT_EQ(m_Set.GetTextures().GetCount(), 0);
}

// The build's own data set: every sprite description of "media.qlp" loads.
TEST(SpriteSetDataSet, EveryDescriptionOfTheBuiltMediaPackLoads)
{
    CTempDir scratch;
    // The paths are set by hand to point at the built game folder, with the temporary file in a
    // scratch folder; both are cleared at the end so that later tests do not inherit them.
    StringCchCopyW(g_szExeFolder, MAX_PATH, Utf8ToWide(std::string(QM_GAME_FOLDER) + "/").c_str());
    StringCchCopyW(g_szTempFile, MAX_PATH, Utf8ToWide(scratch / "data.tmp").c_str());
    Bytes pack = ReadBinaryFile(std::string(QM_GAME_FOLDER) + "/Resources/media.qlp");
    ASSERT_GE(pack.size(), 5u);
    // The entry count is a little-endian number in bytes 1 to 4, after one leading byte: 1B 00 00
    // 00 means 27. The top byte is cast first so that its shift cannot overflow an int.
    uint32_t nCount = pack[1] | (pack[2] << 8) | (pack[3] << 16) | (static_cast<uint32_t>(pack[4]) << 24);
    size_t p = 5;
    int nSets = 0;
    CRecordingDevice device;
    for (uint32_t k = 0; k < nCount && p < pack.size(); ++k)
    {
        std::string name(reinterpret_cast<const char*>(&pack.at(p + 1)), pack.at(p));
        // An entry is a length byte, the name and four more bytes, so "set0.spr" takes 1 + 8 + 4 =
        // 13. The step comes before the suffix test, or a skipped entry would leave p in place.
        p += 1 + name.size() + 4;
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".spr") != 0)
            continue;
        CSpriteSet set;
        set.OnCreateDevice(device.GetDevice());
        // Loads by k, which counts all entries and not just the sprite descriptions.
        EXPECT_EQ(set.Load(static_cast<int>(k)), 0) << name;
        EXPECT_TRUE(set.IsLoaded()) << name;
        // Every name the set gives is in the pack and makes a texture.
        EXPECT_EQ(set.GetTextures().GetCount(), set.GetTextureNameCount()) << name;
        for (int i = 0; i < set.GetTextures().GetCount(); ++i)
            EXPECT_NE(set.GetTextures().GetTexture(i), nullptr) << name << " texture " << i;
        ++nSets;
    }
    // Without a minimum, a walk that found no description at all would pass.
    EXPECT_GE(nSets, 27);
    g_szExeFolder[0] = 0;
    g_szTempFile[0] = 0;
}

} // namespace
