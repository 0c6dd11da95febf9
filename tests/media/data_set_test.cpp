// The data set that the build writes beside the executable: every entry that the game addresses is
// there, of its kind, and follows the rules of the packs.
#include "media/bitmap_font.h"
#include "media/paths.h"
#include "media/resource_pack.h"
#include "media/sound_manager.h"
#include "media/sprite.h"
#include "media/string_table.h"
#include "media_fixture.h"
#include "platform/system.h"
#include "support/game_strings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <png.h>
#include <set>
#include <sstream>

namespace
{

// Holds no trailing slash, so each use adds its own: the constructor below appends "/" and the
// readers append "/Resources/" and the like.
const std::string kGame = QM_GAME_FOLDER;

// The build's game folder as the executable folder, and a private scratch file.
class CGameFolder
{
public:
    // Tests build this object before their first pack lookup, because they pass bare pack names
    // such as media.qlp and rely on these two globals being set.
    CGameFolder()
    {
        StringCchCopyW(g_szExeFolder, MAX_PATH, Utf8ToWide(kGame + "/").c_str());
        StringCchCopyW(g_szTempFile, MAX_PATH, Utf8ToWide(m_Scratch / "data.tmp").c_str());
    }
    // The destructor body runs before m_Scratch is destroyed, so the pack is closed and both paths
    // are cleared while the scratch directory still exists.
    ~CGameFolder()
    {
        g_ResourcePack.Close();
        g_szExeFolder[0] = 0;
        g_szTempFile[0] = 0;
    }
    std::string ScratchPath() const { return m_Scratch / "data.tmp"; }

private:
    CTempDir m_Scratch;
};

// Copies the entry into a vector and frees the buffer with delete[] through the unique_ptr. A null
// result and an entry of zero bytes both come back empty, so callers test for empty before they
// index.
Bytes Entry(const wchar_t* pszPack, int k)
{
    DWORD nSize = 0;
    std::unique_ptr<BYTE[]> data(g_ResourcePack.ReadEntry(pszPack, k, &nSize));
    return data ? Bytes(data.get(), data.get() + nSize) : Bytes();
}

// Low byte first: 0x34 0x12 gives 0x1234. at() throws on a short buffer, so a truncated file fails
// the test instead of being read past its end.
uint32_t Word(const Bytes& b, size_t at) { return b.at(at) | (b.at(at + 1) << 8); }

struct SDirectory
{
    uint8_t m_nVersion = 0;
    std::vector<std::string> m_Names;
};

// Parses the directory straight from the file, without g_ResourcePack, so that the lookup can be
// checked against an independent list. A file under five bytes gives version 0 and no names.
SDirectory ReadDirectory(const std::string& path)
{
    SDirectory dir;
    Bytes data = ReadBinaryFile(path);
    if (data.size() < 5)
        return dir;
    dir.m_nVersion = data[0];
    // The count has 32 bits, stored as two words with the low one first.
    uint32_t n = Word(data, 1) | (Word(data, 3) << 16);
    size_t p = 5;
    for (uint32_t i = 0; i < n; ++i)
    {
        size_t nLength = data.at(p);
        dir.m_Names.emplace_back(reinterpret_cast<const char*>(&data.at(p + 1)), nLength);
        // Steps over the length byte, the characters and four more bytes that stay unread here: a
        // nine-character name at 5 puts the next one at 5 + 1 + 9 + 4 = 19.
        p += 1 + nLength + 4;
    }
    return dir;
}

// A PNG with power-of-two sides of at most 1024; the sides come back through the arguments.
::testing::AssertionResult IsGamePicture(const Bytes& data, uint32_t* pWidth = nullptr, uint32_t* pHeight = nullptr)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height. The reads at 16 and 20 depend on this check.
    if (data.size() < 24 || !std::equal(kSignature, kSignature + 8, data.begin()))
        return ::testing::AssertionFailure() << "not a PNG";
    // PNG stores its numbers high byte first, the reverse of Word().
    auto big = [&](size_t at) { return (data[at] << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3]; };
    uint32_t w = static_cast<uint32_t>(big(16)), h = static_cast<uint32_t>(big(20));
    // n & (n - 1) clears the lowest set bit, so only a power of two leaves zero: 512 & 511 is 0,
    // but 768 & 767 is 512. Zero would pass that test too and is ruled out first.
    auto ok = [](uint32_t n) { return n > 0 && n <= 1024 && (n & (n - 1)) == 0; };
    if (!ok(w) || !ok(h))
        return ::testing::AssertionFailure() << "a picture of " << w << " x " << h;
    // The sides are written only on success; after a failure the caller's variables keep their old
    // values.
    if (pWidth)
        *pWidth = w;
    if (pHeight)
        *pHeight = h;
    return ::testing::AssertionSuccess();
}

// A picture of the pack decoded to RGBA rows.
struct SPixels
{
    uint32_t m_nWidth = 0, m_nHeight = 0;
    std::vector<uint8_t> m_Rgba;
    const uint8_t* At(int x, int y) const { return &m_Rgba[(static_cast<size_t>(y) * m_nWidth + x) * 4]; }
};

::testing::AssertionResult DecodePicture(const Bytes& png, SPixels* pPixels)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        return ::testing::AssertionFailure() << "not a PNG";
    image.format = PNG_FORMAT_RGBA;
    pPixels->m_Rgba.resize(PNG_IMAGE_SIZE(image));
    pPixels->m_nWidth = image.width;
    pPixels->m_nHeight = image.height;
    if (!png_image_finish_read(&image, nullptr, pPixels->m_Rgba.data(), 0, nullptr))
        return ::testing::AssertionFailure() << "a broken PNG";
    return ::testing::AssertionSuccess();
}

// The one piece of a step's frame; null when the frame is missing or holds more.
const SpritePiece* OnlyPiece(const CSpriteSet& set, int iAnim, int iStep)
{
    CSprite sprite(iAnim, 0, 0);
    sprite.m_iStep = iStep;
    const SpriteFrame* pFrame = sprite.GetFrame(set);
    return pFrame && pFrame->m_Pieces.size() == 1 ? set.GetPiece(pFrame->m_Pieces[0]) : nullptr;
}

// Gives -1 if the file is too short to hold the count. No 16-bit count equals -1, so the glyph
// table check then fails.
int AlphabetLength()
{
    Bytes strings = ReadBinaryFile(kGame + "/Resources/strings.qls");
    return strings.size() >= 2 ? static_cast<int>(Word(strings, 0)) : -1;
}

// The kind a test expects at an index. It comes from the list in the test, not from the pack, and
// selects the checks to run.
enum EKind
{
    KindImage,
    KindSpriteSet,
    KindGlyphTable,
    KindMesh,
};

} // namespace

TEST(DataSet, TheMediaPackHoldsEveryAddressedEntryOfItsKind)
{
    CGameFolder folder;
    std::vector<std::pair<int, EKind>> entries = {
        {0, KindImage},       {1, KindImage},       {50, KindImage}, {57, KindImage},      {58, KindImage},
        {61, KindImage},      {63, KindImage},      {65, KindImage}, {59, KindGlyphTable}, {60, KindGlyphTable},
        {62, KindGlyphTable}, {64, KindGlyphTable}, {68, KindMesh},  {69, KindMesh},       {70, KindMesh}};
    // Comics and ending scenes, the interlude and chapter sheets, the menu, the level scene, the
    // interface, effects and board sets.
    for (int k :
         {3, 5, 7, 9, 11, 13, 15, 17, 20, 21, 24, 25, 28, 29, 32, 33, 35, 38, 42, 43, 44, 45, 46, 49, 54, 56, 67})
        entries.push_back({k, KindSpriteSet});

    for (const auto& [k, kind] : entries)
    {
        SCOPED_TRACE("entry " + std::to_string(k));
        Bytes data = Entry(L"media.qlp", k);
        // An ASSERT leaves the whole test, so the first missing entry ends the run over the list;
        // the EXPECT checks further down let it go on.
        ASSERT_FALSE(data.empty());
        switch (kind)
        {
        case KindImage:
            EXPECT_TRUE(IsGamePicture(data));
            break;
        case KindSpriteSet:
        {
            // The fixed head takes eight bytes: the character '0', the flags at 1 and the texture
            // count at 7. The names follow from 8, each behind its length byte.
            ASSERT_GE(data.size(), 8u);
            EXPECT_EQ(data[0], '0');
            uint32_t nFlags = Word(data, 1);
            EXPECT_TRUE(nFlags & 0x2000) << "a set needs animations";
            // Every texture name resolves, by name, to a picture of the pack.
            size_t p = 8;
            for (int t = 0; t < data[7]; ++t)
            {
                std::string name(reinterpret_cast<const char*>(&data.at(p + 1)), data.at(p));
                p += 1 + name.size();
                int nTexture = g_ResourcePack.FindEntry(L"media.qlp", name.c_str());
                // Must stop here on a negative index, which would otherwise go to Entry() as an
                // entry number.
                ASSERT_GE(nTexture, 0) << name;
                EXPECT_TRUE(IsGamePicture(Entry(L"media.qlp", nTexture))) << name;
            }
            break;
        }
        case KindGlyphTable:
        {
            // Rectangles and pieces only, one of each for every character of the alphabet.
            ASSERT_GE(data.size(), 10u);
            EXPECT_EQ(data[0], '0');
            // Compared whole, unlike the single bit tested for a sprite set: bits 0x0002 and
            // 0x0008 must be set and no other.
            EXPECT_EQ(Word(data, 1), 0x000Au);
            // With no texture names the next section starts right at 8, which is why the count can
            // be read from there.
            EXPECT_EQ(data[7], 0);
            EXPECT_EQ(static_cast<int>(Word(data, 8)), AlphabetLength());
            break;
        }
        case KindMesh:
        {
            std::istringstream text(std::string(data.begin(), data.end()));
            std::string line;
            int nFaces = -1, nIndexes = -1, nVerts = -1;
            std::getline(text, line);
            EXPECT_EQ(std::sscanf(line.c_str(), "Faces:%d", &nFaces), 1);
            std::getline(text, line);
            EXPECT_EQ(std::sscanf(line.c_str(), "Indexes:%d", &nIndexes), 1);
            // Three corners to a face: 12 faces need 36 indexes.
            EXPECT_EQ(nIndexes, 3 * nFaces);
            std::vector<int> indexes;
            // Indexes are collected first and checked later, since the vertex count comes only
            // after the faces. If the text ends early, the loop stops and the "Verts:" line fails
            // to parse.
            for (int f = 0; f < nFaces && std::getline(text, line); ++f)
            {
                int a, b, c;
                ASSERT_EQ(std::sscanf(line.c_str(), "%d %d %d", &a, &b, &c), 3);
                indexes.insert(indexes.end(), {a, b, c});
            }
            std::getline(text, line);
            EXPECT_EQ(std::sscanf(line.c_str(), "Verts:%d", &nVerts), 1);
            for (int v = 0; v < nVerts; ++v)
            {
                float f[8];
                ASSERT_TRUE(std::getline(text, line));
                // sscanf returns the number of values converted, so 8 means that position, normal
                // and texture pair were all read.
                EXPECT_EQ(std::sscanf(line.c_str(), "p[%f %f %f] n[%f %f %f] t[%f %f]", &f[0], &f[1], &f[2], &f[3],
                                      &f[4], &f[5], &f[6], &f[7]),
                          8)
                    << line;
            }
            // Without this, a mesh of zero faces and zero indexes would meet the 3 * nFaces rule
            // and pass.
            EXPECT_GT(nFaces, 0);
            for (int i : indexes)
                EXPECT_TRUE(i >= 0 && i < nVerts);
            break;
        }
        }
    }
}

TEST(DataSet, TheEffectsSetHoldsEveryPictureOnOneTextureBelowItsRibbons)
{
    CGameFolder folder;
    CSpriteSet set;
    ASSERT_EQ(set.Load(56), 0);
    ASSERT_EQ(set.GetTextureNameCount(), 1) << "a pass of particles is one run of the batch";
    const int nTexture = g_ResourcePack.FindEntry(L"media.qlp", set.GetTextureName(0));
    const Bytes png = Entry(L"media.qlp", nTexture);
    uint32_t nWidth = 0, nHeight = 0;
    ASSERT_TRUE(IsGamePicture(png, &nWidth, &nHeight));
    const int nRibbons = static_cast<int>(nHeight) / 4;

    // Every animation the effects draw, with its number of steps.
    const int kSteps[][2] = {{1, 1},  {2, 2},  {4, 1},  {5, 1},  {7, 2},   {8, 4},  {9, 2},  {10, 1},  {11, 1},
                             {12, 1}, {14, 1}, {16, 2}, {18, 5}, {19, 11}, {20, 3}, {21, 4}, {22, 15}, {23, 3},
                             {24, 2}, {25, 2}, {26, 2}, {27, 1}, {28, 1},  {29, 1}, {30, 2}};
    for (const auto& entry : kSteps)
    {
        const int iAnim = entry[0];
        SCOPED_TRACE("animation " + std::to_string(iAnim));
        const SpriteAnim* pAnim = set.GetAnim(iAnim);
        ASSERT_NE(pAnim, nullptr);
        EXPECT_EQ(pAnim->m_byStepCount, entry[1]);
        for (int iStep = 0; iStep < pAnim->m_byStepCount; ++iStep)
        {
            SCOPED_TRACE("step " + std::to_string(iStep));
            CSprite sprite(iAnim, 0, 0);
            sprite.m_iStep = iStep;
            const SpriteFrame* pFrame = sprite.GetFrame(set);
            ASSERT_NE(pFrame, nullptr);
            ASSERT_GT(pFrame->m_byPieceCount, 0);
            for (int iPiece : pFrame->m_Pieces)
            {
                const SpriteRect* pRect = set.GetRect(set.GetPiece(iPiece)->m_iRect);
                EXPECT_EQ(pRect->m_byTexture, 0);
                EXPECT_GE(pRect->m_iY, nRibbons) << "the pictures lie below the ribbons";
                EXPECT_LE(pRect->m_iX + pRect->m_iW, static_cast<int>(nWidth));
                EXPECT_LE(pRect->m_iY + pRect->m_iH, static_cast<int>(nHeight));
            }
            // Centred on the origin, but the ray (from the origin along +x) and the screen flash.
            const RECT r = sprite.GetBounds(set);
            if (iAnim == 28)
                EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}), std::vector<LONG>({0, 0, 80, 60}));
            else
            {
                EXPECT_EQ(r.top, -r.bottom);
                EXPECT_EQ(r.left, iAnim == 16 ? 0 : -r.right);
            }
        }
    }
    // The rayed glow and ring reach a radius of 42, the blast-reach glow 22.
    CSprite ring(7, 0, 0), reach(24, 0, 0);
    ring.m_iStep = reach.m_iStep = 1;
    EXPECT_GE(ring.GetWidth(set), 84);
    EXPECT_GE(reach.GetWidth(set), 44);

    // The ribbons: 16 columns in the top quarter, each the same all along v and clear at its sides.
    SPixels pixels;
    ASSERT_TRUE(DecodePicture(png, &pixels));
    auto at = [&](int x, int y) { return pixels.At(x, y); };
    const int nColumn = static_cast<int>(nWidth) / 16;
    for (int s = 0; s < 16; ++s)
    {
        SCOPED_TRACE("ribbon " + std::to_string(s));
        EXPECT_EQ(at(s * nColumn, 0)[3], 0);
        EXPECT_EQ(at(s * nColumn + nColumn - 1, 0)[3], 0);
        EXPECT_GT(at(s * nColumn + nColumn / 2, 0)[3], 200) << "bright in its middle";
        int nDiffering = 0;
        for (int y = 1; y < nRibbons; ++y)
            for (int x = s * nColumn; x < (s + 1) * nColumn; ++x)
                nDiffering += std::memcmp(at(x, y), at(x, 0), 4) != 0;
        EXPECT_EQ(nDiffering, 0);
    }

    // The pieces a cleared group throws are the board's own, texel for texel: the ten colour pieces
    // and, last, the wild piece's frame.
    CSpriteSet board;
    ASSERT_EQ(board.Load(67), 0);
    SPixels boardTexture;
    ASSERT_TRUE(
        DecodePicture(Entry(L"media.qlp", g_ResourcePack.FindEntry(L"media.qlp", board.GetTextureName(0))), &boardTexture));
    for (int t = 0; t < 11; ++t)
    {
        SCOPED_TRACE("thrown piece " + std::to_string(t));
        const SpritePiece* pThrown = OnlyPiece(set, 19, t);
        const SpritePiece* pShown = OnlyPiece(board, t < 10 ? 12 + t : 22, 0);
        ASSERT_TRUE(pThrown && pShown);
        const SpriteRect* a = set.GetRect(pThrown->m_iRect);
        const SpriteRect* b = board.GetRect(pShown->m_iRect);
        ASSERT_EQ(b->m_byTexture, 0);
        ASSERT_EQ(std::vector<int>({pThrown->m_iDx, pThrown->m_iDy, a->m_iW, a->m_iH}),
                  std::vector<int>({pShown->m_iDx, pShown->m_iDy, b->m_iW, b->m_iH}));
        int nDiffering = 0;
        for (int y = 0; y < a->m_iH; ++y)
            for (int x = 0; x < a->m_iW; ++x)
                nDiffering +=
                    std::memcmp(at(a->m_iX + x, a->m_iY + y), boardTexture.At(b->m_iX + x, b->m_iY + y), 4) != 0;
        EXPECT_EQ(nDiffering, 0);
    }
}

namespace
{

// The interface set with its one texture decoded, and each step's frame as the windows measure and
// draw it: the stored box, the union of the placed pieces, and the one piece's texels.
class CInterfaceArt
{
public:
    ::testing::AssertionResult Load()
    {
        if (m_Set.Load(54) != 0)
            return ::testing::AssertionFailure() << "entry 54 does not load";
        if (m_Set.GetTextureNameCount() != 1)
            return ::testing::AssertionFailure() << m_Set.GetTextureNameCount() << " textures";
        const Bytes png = Entry(L"media.qlp", g_ResourcePack.FindEntry(L"media.qlp", m_Set.GetTextureName(0)));
        png_image image;
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        if (!IsGamePicture(png) || !png_image_begin_read_from_memory(&image, png.data(), png.size()))
            return ::testing::AssertionFailure() << "the texture is not a picture";
        image.format = PNG_FORMAT_RGBA;
        m_nWidth = static_cast<int>(image.width);
        m_nHeight = static_cast<int>(image.height);
        m_Pixels.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, m_Pixels.data(), 0, nullptr))
            return ::testing::AssertionFailure() << "the texture does not decode";
        return ::testing::AssertionSuccess();
    }
    const CSpriteSet& Set() const { return m_Set; }
    int StepCount(int iAnim) const
    {
        const SpriteAnim* pAnim = m_Set.GetAnim(iAnim);
        return pAnim ? pAnim->m_byStepCount : -1;
    }
    SpriteBox Box(int iAnim, int iStep) const { return Sprite(iAnim, iStep).GetFrameRect(m_Set); }
    RECT Bounds(int iAnim, int iStep) const { return Sprite(iAnim, iStep).GetBounds(m_Set); }
    int W(int iAnim, int iStep) const { return Box(iAnim, iStep).m_iW; }
    int H(int iAnim, int iStep) const { return Box(iAnim, iStep).m_iH; }
    // The step's first piece; null when the step has none.
    const SpriteRect* Rect(int iAnim, int iStep) const
    {
        const SpriteFrame* pFrame = Sprite(iAnim, iStep).GetFrame(m_Set);
        if (!pFrame || pFrame->m_Pieces.empty())
            return nullptr;
        return m_Set.GetRect(m_Set.GetPiece(pFrame->m_Pieces[0])->m_iRect);
    }
    // The alpha of the step's picture at (x, y) from its origin, 0 outside it.
    int Alpha(int iAnim, int iStep, int x, int y) const
    {
        const RECT b = Bounds(iAnim, iStep);
        const SpriteRect* pRect = Rect(iAnim, iStep);
        if (!pRect || x < b.left || y < b.top || x >= b.right || y >= b.bottom)
            return 0;
        return Texel(pRect->m_iX + x - b.left, pRect->m_iY + y - b.top)[3];
    }
    const uint8_t* Texel(int x, int y) const { return &m_Pixels[(static_cast<size_t>(y) * m_nWidth + x) * 4]; }
    int TextureWidth() const { return m_nWidth; }
    int TextureHeight() const { return m_nHeight; }

private:
    static CSprite Sprite(int iAnim, int iStep)
    {
        CSprite sprite(iAnim, 0, 0);
        sprite.m_iStep = iStep;
        return sprite;
    }

    CSpriteSet m_Set;
    int m_nWidth = 0, m_nHeight = 0;
    std::vector<uint8_t> m_Pixels;
};

std::vector<int> Size(const SpriteBox& box) { return {box.m_iW, box.m_iH}; }

} // namespace

TEST(DataSet, TheInterfaceSetHoldsEveryPictureBoxedByItsPieceAndTilesWithoutASeam)
{
    CGameFolder folder;
    CInterfaceArt art;
    ASSERT_TRUE(art.Load());
    // Every animation the windows, the cursors, the interlude and the results screen draw, with its
    // number of steps; the interlude's cursor may twinkle over any number.
    const int kSteps[][2] = {{0, 9}, {1, 10}, {2, 2},  {3, 10}, {4, 3},  {5, 1},  {6, 1},  {7, 3},
                             {8, 1}, {9, 9},  {10, 1}, {12, 3}, {14, 1}, {15, 1}, {16, 10}};
    EXPECT_GE(art.StepCount(11), 1);
    for (const auto& entry : kSteps)
        EXPECT_EQ(art.StepCount(entry[0]), entry[1]) << "animation " << entry[0];
    for (int iAnim = 0; iAnim <= 16; ++iAnim)
        for (int iStep = 0; iStep < art.StepCount(iAnim); ++iStep)
        {
            SCOPED_TRACE("animation " + std::to_string(iAnim) + " step " + std::to_string(iStep));
            const SpriteRect* pRect = art.Rect(iAnim, iStep);
            ASSERT_NE(pRect, nullptr);
            EXPECT_EQ(pRect->m_byTexture, 0);
            EXPECT_LE(pRect->m_iX + pRect->m_iW, art.TextureWidth());
            EXPECT_LE(pRect->m_iY + pRect->m_iH, art.TextureHeight());
            // The windows measure the stored box and draw the pieces: they are one rectangle.
            const SpriteBox box = art.Box(iAnim, iStep);
            const RECT r = art.Bounds(iAnim, iStep);
            EXPECT_EQ(std::vector<LONG>({box.m_iX, box.m_iY, box.m_iX + box.m_iW, box.m_iY + box.m_iH}),
                      std::vector<LONG>({r.left, r.top, r.right, r.bottom}));
        }

    // Each piece the windows tile is the same all along its tiling: columns for a row of tiles, rows
    // for a column, both for an area.
    enum
    {
        Across = 1,
        Down = 2
    };
    const int kTiled[][3] = {{0, 1, Across},        {0, 4, Across},        {0, 7, Across},       {1, 3, Across},
                             {4, 1, Across},        {16, 3, Down},         {7, 1, Across},       {7, 2, Across | Down},
                             {8, 0, Across | Down}, {3, 1, Across},        {3, 7, Across},       {3, 3, Down},
                             {3, 5, Down},          {3, 4, Across | Down}, {9, 1, Across},       {9, 7, Across},
                             {9, 3, Down},          {9, 5, Down},          {9, 4, Across | Down}};
    for (const auto& tile : kTiled)
    {
        SCOPED_TRACE("animation " + std::to_string(tile[0]) + " step " + std::to_string(tile[1]));
        const SpriteRect* pRect = art.Rect(tile[0], tile[1]);
        ASSERT_NE(pRect, nullptr);
        int nDiffering = 0;
        for (int y = 0; y < pRect->m_iH; ++y)
            for (int x = 0; x < pRect->m_iW; ++x)
            {
                const uint8_t* p = art.Texel(pRect->m_iX + x, pRect->m_iY + y);
                if (tile[2] & Across)
                    nDiffering += std::memcmp(p, art.Texel(pRect->m_iX, pRect->m_iY + y), 4) != 0;
                if (tile[2] & Down)
                    nDiffering += std::memcmp(p, art.Texel(pRect->m_iX + x, pRect->m_iY), 4) != 0;
            }
        EXPECT_EQ(nDiffering, 0);
    }
    // The selection strip lets the list's text and panel show through.
    const SpriteRect* pStrip = art.Rect(8, 0);
    ASSERT_NE(pStrip, nullptr);
    const int nStripAlpha = art.Texel(pStrip->m_iX, pStrip->m_iY)[3];
    EXPECT_TRUE(nStripAlpha > 40 && nStripAlpha < 215) << nStripAlpha;
}

TEST(DataSet, TheInterfaceSetsPiecesFitTheWindowsLayouts)
{
    CGameFolder folder;
    CInterfaceArt art;
    ASSERT_TRUE(art.Load());
    auto same = [&](int iAnim, std::initializer_list<int> steps)
    {
        for (int iStep : steps)
            EXPECT_EQ(Size(art.Box(iAnim, iStep)), Size(art.Box(iAnim, *steps.begin())))
                << "animation " << iAnim << " step " << iStep;
    };
    // Buttons stand 50 apart; each look's caps and middle match the others'.
    for (int k = 0; k < 3; ++k)
        same(0, {k, k + 3, k + 6});
    for (int iStep = 0; iStep < 9; ++iStep)
        EXPECT_EQ(art.H(0, iStep), art.H(0, 1));
    EXPECT_LE(art.H(0, 1), 44);
    EXPECT_GT(art.H(0, 1), 24);
    // The slider and the scroll bar: their arrows, their thumbs, each group one size. The options'
    // sliders are 265 wide and the profile list's bar is 185 tall, and the thumb needs room to move.
    for (int iAnim : {1, 16})
    {
        same(iAnim, {0, 1, 2});
        same(iAnim, {4, 5, 6});
        same(iAnim, {7, 8, 9});
    }
    EXPECT_LE(art.H(1, 3), 26);
    EXPECT_GT(265 - art.W(1, 4) - art.W(1, 0) - art.W(1, 7), 0);
    EXPECT_GT(185 - art.H(16, 0) - art.H(16, 7) - art.H(16, 5), 0);
    EXPECT_EQ(art.W(16, 3), art.W(16, 4)) << "the bar's track is as wide as its thumb";
    // The check box, the name field with its baseline 12 above its bottom, the close button.
    same(2, {0, 1});
    EXPECT_NEAR(art.W(2, 0), 24, 4);
    EXPECT_NEAR(art.H(2, 0), 24, 4);
    for (int iStep : {0, 2})
        EXPECT_EQ(art.H(4, iStep), art.H(4, 1));
    EXPECT_NEAR(art.H(4, 1), 36, 4);
    same(12, {0, 1, 2});
    EXPECT_NEAR(art.W(12, 0), 28, 4);
    EXPECT_NEAR(art.H(12, 0), 28, 4);
    // The background: 385 wide whatever the window asks, about 450 tall.
    EXPECT_EQ(art.W(10, 0), 385);
    EXPECT_NEAR(art.H(10, 0), 450, 20);
    // The speakers, about 160 x 300; on the results screen they stand at x 70 and 735, beside the
    // panel from 150 to 630.
    for (int iAnim : {14, 15})
    {
        EXPECT_NEAR(art.W(iAnim, 0), 160, 20);
        EXPECT_NEAR(art.H(iAnim, 0), 300, 20);
    }
    EXPECT_LE(70 + art.Bounds(14, 0).right, 150);
    EXPECT_GE(735 + art.Bounds(15, 0).left, 630);
}

TEST(DataSet, TheInterfaceSetsPiecesLieWhereTheirOriginsSay)
{
    CGameFolder folder;
    CInterfaceArt art;
    ASSERT_TRUE(art.Load());
    // Both panel styles: the offsets put the borders outside the box, and the borders line up.
    for (int iAnim : {3, 9})
    {
        SCOPED_TRACE("animation " + std::to_string(iAnim));
        const int cw = art.W(iAnim, 0), ch = art.H(iAnim, 0);
        const int kOffsets[9][2] = {{-cw, -ch},
                                    {0, -art.H(iAnim, 1)},
                                    {0, -art.H(iAnim, 2)},
                                    {-art.W(iAnim, 3), 0},
                                    {0, 0},
                                    {0, 0},
                                    {-art.W(iAnim, 6), 0},
                                    {0, 0},
                                    {0, 0}};
        for (int iStep = 0; iStep < 9; ++iStep)
            EXPECT_EQ(std::vector<int>({art.Box(iAnim, iStep).m_iX, art.Box(iAnim, iStep).m_iY}),
                      std::vector<int>({kOffsets[iStep][0], kOffsets[iStep][1]}))
                << "step " << iStep;
        for (int iRow : {0, 6})
            EXPECT_TRUE(art.H(iAnim, iRow) == art.H(iAnim, iRow + 1) && art.H(iAnim, iRow) == art.H(iAnim, iRow + 2))
                << "row " << iRow / 3;
        for (int iColumn : {0, 2})
            EXPECT_TRUE(art.W(iAnim, iColumn) == art.W(iAnim, iColumn + 3) &&
                        art.W(iAnim, iColumn) == art.W(iAnim, iColumn + 6))
                << "column " << iColumn;
    }
    // The arrow has its tip at the origin, the bubble's tail its root; both point along +x: the ink
    // of their last column is centred on y 0.
    for (const auto& point : {std::array<int, 2>{5, 0}, std::array<int, 2>{3, 9}})
    {
        SCOPED_TRACE("animation " + std::to_string(point[0]) + " step " + std::to_string(point[1]));
        const RECT r = art.Bounds(point[0], point[1]);
        EXPECT_EQ(r.top, -r.bottom);
        EXPECT_GT(r.right - r.left, 20);
        EXPECT_EQ(point[0] == 5 ? r.right : r.left, 0);
        int nInk = 0, nSum = 0;
        for (int y = r.top; y < r.bottom; ++y)
            if (art.Alpha(point[0], point[1], r.right - 1, y) >= 128)
                ++nInk, nSum += y;
        EXPECT_GT(nInk, 0) << "ink in the last column";
        EXPECT_LE(std::abs(2 * nSum + nInk), nInk) << "centred on y 0";
        EXPECT_LT(nInk, (r.bottom - r.top) / 4) << "a point, not a blunt end";
    }
    // The drawn cursor's tip: its ink starts at the origin and reaches right and down from it.
    {
        const RECT r = art.Bounds(6, 0);
        bool bTip = false, bBeyond = false;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (art.Alpha(6, 0, x, y) >= 128)
                {
                    bTip = bTip || (std::abs(x) <= 1 && std::abs(y) <= 1);
                    bBeyond = bBeyond || x < -1 || y < -1;
                }
        EXPECT_TRUE(bTip);
        EXPECT_FALSE(bBeyond);
        EXPECT_GE(r.right, 16);
        EXPECT_GE(r.bottom, 16);
    }
    // The interlude's cursor is centred; the speakers stand on their bottom centre.
    for (int iStep = 0; iStep < art.StepCount(11); ++iStep)
    {
        const RECT r = art.Bounds(11, iStep);
        EXPECT_TRUE(r.left == -r.right && r.top == -r.bottom) << "step " << iStep;
    }
    for (int iAnim : {14, 15})
    {
        const RECT r = art.Bounds(iAnim, 0);
        EXPECT_EQ(r.left, -r.right) << "animation " << iAnim;
        EXPECT_EQ(r.bottom, 0) << "animation " << iAnim;
    }
}

namespace
{

// A set of the data set with the pictures its textures hold, by name.
class CLoadedSet
{
public:
    explicit CLoadedSet(int k) { m_nResult = m_Set.Load(k); }
    ::testing::AssertionResult Loaded() const
    {
        if (m_nResult != 0)
            return ::testing::AssertionFailure() << "Load gives " << m_nResult;
        return ::testing::AssertionSuccess();
    }
    const CSpriteSet& Set() const { return m_Set; }
    const SpriteFrame* Frame(int iAnim, int iStep) const
    {
        CSprite sprite(iAnim, 0, 0);
        sprite.m_iStep = iStep;
        return sprite.GetFrame(m_Set);
    }
    RECT Bounds(int iAnim, int iStep) const
    {
        CSprite sprite(iAnim, 0, 0);
        sprite.m_iStep = iStep;
        return sprite.GetBounds(m_Set);
    }
    const SpriteRect* PieceRect(const SpriteFrame& frame, int i) const
    {
        return m_Set.GetRect(m_Set.GetPiece(frame.m_Pieces[static_cast<size_t>(i)])->m_iRect);
    }
    std::string TextureName(int t) const
    {
        const char* pszName = m_Set.GetTextureName(t);
        return pszName ? pszName : "";
    }
    const SPixels& Texture(int t)
    {
        const std::string name = TextureName(t);
        auto it = m_Pictures.find(name);
        if (it == m_Pictures.end())
        {
            it = m_Pictures.emplace(name, SPixels()).first;
            EXPECT_TRUE(
                DecodePicture(Entry(L"media.qlp", g_ResourcePack.FindEntry(L"media.qlp", name.c_str())), &it->second))
                << name;
        }
        return it->second;
    }

private:
    CSpriteSet m_Set;
    int m_nResult;
    std::map<std::string, SPixels> m_Pictures;
};

struct SCircle
{
    double x, y, r;
};

// A hot box (x, y, width, height), edges inclusive, and a circle share no point.
bool Apart(const SCircle& c, const std::array<int, 4>& box)
{
    const double dx = std::max({box[0] - c.x, 0.0, c.x - (box[0] + box[2])});
    const double dy = std::max({box[1] - c.y, 0.0, c.y - (box[1] + box[3])});
    return std::hypot(dx, dy) >= c.r;
}

bool Apart(const SCircle& a, const SCircle& b) { return std::hypot(a.x - b.x, a.y - b.y) >= a.r + b.r; }

} // namespace

TEST(DataSet, TheScreenSetsDrawEveryFrameFromTheirOwnPictures)
{
    CGameFolder folder;
    // Set, animation and its steps drawn: the menu, the level screen's panel, the chapter pictures
    // and the effects the two screens draw.
    struct SDrawn
    {
        int m_nSet, m_nAnim;
        std::vector<int> m_Steps;
    };
    std::vector<SDrawn> drawn = {
        {35, 0, {0}},    {35, 1, {0, 1, 2, 3, 4, 5, 6, 7}},
        {35, 2, {0}},    {35, 3, {0}},
        {35, 4, {0}},    {38, 0, {0, 1, 2, 3}},
        {38, 1, {0}},    {38, 2, {0}},
        {38, 3, {0, 1}}, {38, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17}},
        {38, 5, {0, 1}}, {38, 7, {0, 1}},
        {38, 8, {0}},    {56, 1, {0}},
        {56, 7, {0, 1}}, {56, 9, {0}},
        {56, 28, {0}},   {56, 30, {0, 1}},
    };
    for (int k = 42; k <= 46; ++k)
    {
        for (int a = 0; a < 3; ++a)
            drawn.push_back({k, a, {0}});
        drawn.push_back({k, 3, {0, 1, 2, 3, 4, 5, 6, 7}});
    }
    for (int k : {45, 46})
        drawn.insert(drawn.end(), {{k, 4, {0}}, {k, 5, {0}}});
    drawn.push_back({46, 6, {0}});

    std::map<int, std::unique_ptr<CLoadedSet>> sets;
    for (const SDrawn& d : drawn)
    {
        std::unique_ptr<CLoadedSet>& pSet = sets[d.m_nSet];
        if (!pSet)
            pSet = std::make_unique<CLoadedSet>(d.m_nSet);
        ASSERT_TRUE(pSet->Loaded()) << "set " << d.m_nSet;
        for (int iStep : d.m_Steps)
        {
            SCOPED_TRACE("set " + std::to_string(d.m_nSet) + ", " + std::to_string(d.m_nAnim) + "." +
                         std::to_string(iStep));
            const SpriteFrame* pFrame = pSet->Frame(d.m_nAnim, iStep);
            ASSERT_NE(pFrame, nullptr);
            ASSERT_GT(pFrame->m_byPieceCount, 0);
            for (int i = 0; i < pFrame->m_byPieceCount; ++i)
            {
                const SpriteRect* pRect = pSet->PieceRect(*pFrame, i);
                EXPECT_NE(pSet->TextureName(pRect->m_byTexture), "tiles_common.png");
                const SPixels& texture = pSet->Texture(pRect->m_byTexture);
                EXPECT_LE(pRect->m_iX + pRect->m_iW, static_cast<int>(texture.m_nWidth));
                EXPECT_LE(pRect->m_iY + pRect->m_iH, static_cast<int>(texture.m_nHeight));
            }
        }
    }
    // No play loads the picture of the chapter before the first; it is the first's.
    EXPECT_TRUE(Entry(L"media.qlp", 42) == Entry(L"media.qlp", 43));
}

TEST(DataSet, TheHotSpotsAndButtonsOfTheScreensKeepClearOfEachOther)
{
    CGameFolder folder;
    // The menu's four hot spots and its profile strip; the level screen's nine buttons and its four
    // hot boxes (the score, the right and left edges, the hide-panel button).
    const CLoadedSet menu(35), panel(38);
    ASSERT_TRUE(menu.Loaded());
    ASSERT_TRUE(panel.Loaded());
    struct SScreen
    {
        const CLoadedSet& m_Set;
        int m_nButtons;
        std::vector<std::array<int, 4>> m_Boxes;
    } const kScreens[] = {
        {menu, 4, {{85, 550, 320, 50}}},
        {panel, 9, {{60, 0, 150, 30}, {730, 0, 80, 470}, {0, 50, 40, 430}, {0, 0, 55, 35}}},
    };
    for (const SScreen& screen : kScreens)
    {
        // A button is the circle in its frame's box, as wide as the box.
        std::vector<SCircle> circles;
        for (int b = 0; b < screen.m_nButtons; ++b)
        {
            CSprite sprite(screen.m_nButtons == 4 ? 1 : 4, 0, 0);
            sprite.m_iStep = b;
            const SpriteBox box = sprite.GetFrameRect(screen.m_Set.Set());
            EXPECT_EQ(box.m_iW, box.m_iH) << "button " << b;
            EXPECT_GE(box.m_iW, 40) << "button " << b;
            circles.push_back({box.m_iX + 0.5 * box.m_iW, box.m_iY + 0.5 * box.m_iH, 0.5 * box.m_iW});
        }
        for (size_t i = 0; i < circles.size(); ++i)
        {
            SCOPED_TRACE("button " + std::to_string(i));
            const SCircle& c = circles[i];
            EXPECT_TRUE(c.x - c.r >= 0 && c.x + c.r <= 800 && c.y - c.r >= 0 && c.y + c.r <= 600);
            for (size_t j = i + 1; j < circles.size(); ++j)
                EXPECT_TRUE(Apart(c, circles[j])) << "and button " << j;
            for (const auto& box : screen.m_Boxes)
                EXPECT_TRUE(Apart(c, box)) << "and the box at " << box[0] << ", " << box[1];
        }
    }
}

TEST(DataSet, TheMenuLeavesTheChapterPictureInSight)
{
    CGameFolder folder;
    CLoadedSet menu(35);
    ASSERT_TRUE(menu.Loaded());
    // The frame covers the left of the screen only, and fully at its left edge, where the swaying
    // picture leaves up to 10 pixels bare; nothing of it reaches the banner's place.
    const SpriteFrame* pFrame = menu.Frame(0, 0);
    ASSERT_NE(pFrame, nullptr);
    EXPECT_LE(menu.Bounds(0, 0).right, 515);
    ASSERT_EQ(pFrame->m_byPieceCount, 1);
    const SpritePiece* pPiece = menu.Set().GetPiece(pFrame->m_Pieces[0]);
    EXPECT_EQ(pPiece->m_iDx, 0);
    EXPECT_EQ(pPiece->m_iDy, 0);
    const SpriteRect* pRect = menu.PieceRect(*pFrame, 0);
    ASSERT_EQ(pRect->m_iH, 600);
    const SPixels& frame = menu.Texture(pRect->m_byTexture);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(frame.At(pRect->m_iX + x, pRect->m_iY + y)[3], 255) << x << ", " << y;

    // The shade, drawn four times larger over the whole screen, is clear in the middle and darkens
    // the edges without hiding them.
    const SpriteFrame* pShade = menu.Frame(4, 0);
    ASSERT_NE(pShade, nullptr);
    const RECT shade = menu.Bounds(4, 0);
    EXPECT_EQ(std::vector<LONG>({shade.left, shade.top, shade.right, shade.bottom}),
              std::vector<LONG>({0, 0, 200, 150}));
    const SpriteRect* pShadeRect = menu.PieceRect(*pShade, 0);
    const SPixels& shadeTexture = menu.Texture(pShadeRect->m_byTexture);
    int nMax = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            nMax = std::max(nMax, static_cast<int>(shadeTexture.At(pShadeRect->m_iX + x, pShadeRect->m_iY + y)[3]));
    EXPECT_EQ(shadeTexture.At(pShadeRect->m_iX + 100, pShadeRect->m_iY + 75)[3], 0);
    EXPECT_GT(nMax, 60);
    EXPECT_LT(nMax, 200);
}

TEST(DataSet, TheLevelScreenPicturesStandWhereTheSceneDrawsThem)
{
    CGameFolder folder;
    CLoadedSet panel(38);
    ASSERT_TRUE(panel.Loaded());
    // The bar's fill grows from its bottom by its source's rows: one piece at the frame's top, within
    // the left edge, about as high as the edge.
    const SpriteFrame* pFill = panel.Frame(0, 1);
    ASSERT_NE(pFill, nullptr);
    ASSERT_EQ(pFill->m_byPieceCount, 1);
    const RECT fill = panel.Bounds(0, 1);
    EXPECT_EQ(fill.top, 0);
    EXPECT_EQ(pFill->m_Box.m_iH, fill.bottom);
    EXPECT_GE(fill.left, 0);
    EXPECT_LE(fill.right, 40);
    EXPECT_NEAR(pFill->m_Box.m_iH, 390, 30);
    // Slot settings are 40 x 40 from their origin; the signs over slots and buttons are centred.
    const RECT setting = panel.Bounds(3, 1);
    EXPECT_EQ(std::vector<LONG>({setting.left, setting.top, setting.right, setting.bottom}),
              std::vector<LONG>({0, 0, 40, 40}));
    for (const auto& [iAnim, iStep] : std::vector<std::pair<int, int>>{{5, 0}, {5, 1}, {7, 0}, {7, 1}, {8, 0}})
    {
        const RECT r = panel.Bounds(iAnim, iStep);
        EXPECT_LE(std::abs(r.left + r.right), 1) << iAnim << "." << iStep;
        EXPECT_LE(std::abs(r.top + r.bottom), 1) << iAnim << "." << iStep;
    }

    // The badges stand side by side on their origins with their jewels 128 pixels up; the glows
    // turn about theirs.
    CLoadedSet picture(46);
    ASSERT_TRUE(picture.Loaded());
    for (int i = 0; i < 4; ++i)
    {
        const RECT badge = picture.Bounds(3, i), glow = picture.Bounds(3, i + 4);
        EXPECT_LE(badge.bottom, 0);
        EXPECT_LT(badge.top, -128);
        EXPECT_LE(badge.right - badge.left, 60);
        EXPECT_LE(std::abs(badge.left + badge.right), 1);
        EXPECT_LE(std::abs(glow.left + glow.right), 1);
        EXPECT_LE(std::abs(glow.top + glow.bottom), 1);
    }
}

TEST(DataSet, TheWavingPicturesFitTheirGrids)
{
    CGameFolder folder;
    // A grid mesh steps across its picture by width / (columns - 1) and height / (rows - 1) pixels.
    struct SMesh
    {
        int m_nSet, m_nAnim, m_nCols, m_nRows;
    } const kMeshes[] = {{35, 2, 3, 6}, {45, 5, 6, 3}, {46, 5, 6, 3}, {46, 6, 3, 3}};
    for (const SMesh& m : kMeshes)
    {
        SCOPED_TRACE("set " + std::to_string(m.m_nSet) + ", animation " + std::to_string(m.m_nAnim));
        const CLoadedSet set(m.m_nSet);
        ASSERT_TRUE(set.Loaded());
        const SpriteFrame* pFrame = set.Frame(m.m_nAnim, 0);
        ASSERT_NE(pFrame, nullptr);
        const SpriteRect* pRect = set.PieceRect(*pFrame, 0);
        EXPECT_EQ(pRect->m_iW % (m.m_nCols - 1), 0) << pRect->m_iW;
        EXPECT_EQ(pRect->m_iH % (m.m_nRows - 1), 0) << pRect->m_iH;
    }
}

// Takes each name from the directory as parsed by ReadDirectory() and expects FindEntry() to
// return that name's own position.
TEST(DataSet, EveryNameOfEveryPackFindsItsOwnEntry)
{
    CGameFolder folder;
    for (const char* pszPack : {"media.qlp", "sounds.qlp", "levhexa.qlp", "levrect.qlp"})
    {
        SCOPED_TRACE(pszPack);
        SDirectory dir = ReadDirectory(kGame + "/Resources/" + pszPack);
        ASSERT_FALSE(dir.m_Names.empty());
        EXPECT_EQ(dir.m_nVersion, 1);
        std::wstring pack = Utf8ToWide(pszPack);
        for (size_t i = 0; i < dir.m_Names.size(); ++i)
        {
            // No name is empty, repeated or the start of another one.
            EXPECT_EQ(g_ResourcePack.FindEntry(pack.c_str(), dir.m_Names[i].c_str()), static_cast<int>(i))
                << dir.m_Names[i];
            // The lookup accepts a longer text that begins with an entry's name. So if "ab" stood
            // before "abc", a search for "abc" could stop at "ab"; the longer query shows that no
            // other entry catches the name.
            EXPECT_EQ(g_ResourcePack.FindEntry(pack.c_str(), (dir.m_Names[i] + "x").c_str()), static_cast<int>(i));
        }
    }
}

namespace
{

// One sound of the pack as the game decodes it at start-up.
struct SDecodedSound
{
    // Filled by LoadOggToPCM; its channel count is needed to turn m_Samples into frames.
    WAVEFORMATEX m_Format = {};
    std::vector<int16_t> m_Samples; // interleaved
};

::testing::AssertionResult DecodeSound(const CGameFolder& folder, int id, SDecodedSound* pSound)
{
    // Zero means success. The entry goes to the file named by g_szTempFile, which is the path that
    // folder.ScratchPath() returns, so the folder object must be alive during the call.
    if (g_ResourcePack.ExtractEntry(L"sounds.qlp", id) != 0)
        return ::testing::AssertionFailure() << "no entry";
    BYTE* pData = nullptr;
    DWORD dwBytes = 0;
    int nResult = LoadOggToPCM(Utf8ToWide(folder.ScratchPath().c_str()).c_str(), &pData, &dwBytes, &pSound->m_Format);
    if (nResult != 0)
        return ::testing::AssertionFailure() << "LoadOggToPCM gives " << nResult;
    const int16_t* pSamples = reinterpret_cast<const int16_t*>(pData);
    // dwBytes counts bytes and a sample takes two, so 8 bytes of stereo are 4 samples, or 2
    // frames. The copy is made before the buffer is freed.
    pSound->m_Samples.assign(pSamples, pSamples + dwBytes / 2);
    delete[] pData;
    return ::testing::AssertionSuccess();
}

// The 99th percentile of a list of values.
double Percentile99(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // For 200 values this is index 198, the second largest. The list must not be empty; for one or
    // more values the index stays inside it.
    return values[values.size() * 99 / 100];
}

} // namespace

TEST(DataSet, EverySoundDecodesInItsFormatBelowFullScale)
{
    CGameFolder folder;
    // Ties the loop below to the pack: a sound added or removed shows up here, as the loop itself
    // covers only ids 0 to 30.
    EXPECT_EQ(ReadDirectory(kGame + "/Resources/sounds.qlp").m_Names.size(), 31u);
    for (int id = 0; id < 31; ++id)
    {
        SCOPED_TRACE("sound " + std::to_string(id));
        SDecodedSound sound;
        ASSERT_TRUE(DecodeSound(folder, id, &sound));
        // The music and its jingle are stereo, the effects mono; the cascade's step is at half the rate
        // so that the board can raise its pitch far.
        const bool bMusic = id == 6 || id == 8 || id == 9;
        EXPECT_EQ(sound.m_Format.nChannels, bMusic ? 2 : 1);
        EXPECT_EQ(sound.m_Format.nSamplesPerSec, id == 24 ? 22050u : 44100u);
        // Divides by channels before rate: 2,646,000 stereo samples at 44,100 Hz are 30 seconds.
        const double fSeconds =
            static_cast<double>(sound.m_Samples.size()) / sound.m_Format.nChannels / sound.m_Format.nSamplesPerSec;
        // Only the two loops are long. Sound 8 counts as music for channels and level, but its
        // length is held to the limits of the effects.
        if (id == 6 || id == 9)
        {
            EXPECT_GE(fSeconds, 20);
            EXPECT_LE(fSeconds, 40);
        }
        else
        {
            EXPECT_GE(fSeconds, 0.05);
            EXPECT_LE(fSeconds, 3);
        }
        // Heard, with room to spare below full scale: effects peak near -6 dBFS, the music lower.
        int nPeak = 0;
        // The peak is kept as an int because the magnitude of -32768 does not fit in 16 bits.
        for (int16_t s : sound.m_Samples)
            nPeak = std::max(nPeak, std::abs(static_cast<int>(s)));
        // A peak of 16384 gives about -6 dB. Silence gives minus infinity, which fails the lower
        // limit of -12.
        const double fPeakDb = 20 * std::log10(nPeak / 32768.0);
        EXPECT_LT(fPeakDb, bMusic ? -5 : -3);
        EXPECT_GT(fPeakDb, -12);
    }
}

TEST(DataSet, TheMusicLoopsJoinWithoutAClick)
{
    CGameFolder folder;
    for (int id : {6, 9})
    {
        SCOPED_TRACE("sound " + std::to_string(id));
        SDecodedSound sound;
        ASSERT_TRUE(DecodeSound(folder, id, &sound));
        const size_t nChannels = sound.m_Format.nChannels, nFrames = sound.m_Samples.size() / nChannels;
        // At least four frames give two steps and two bends, so Percentile99() never gets an empty
        // list.
        ASSERT_GT(nFrames, 3u);
        for (size_t c = 0; c < nChannels; ++c)
        {
            SCOPED_TRACE("channel " + std::to_string(c));
            // Wraps past the end as playback of a loop does: frame nFrames is frame 0 again, and
            // nFrames + 1 is frame 1. Each channel is read by itself out of the interleaved
            // samples.
            auto At = [&](size_t i) { return static_cast<double>(sound.m_Samples[(i % nFrames) * nChannels + c]); };
            // From the last sample to the first the wave moves, and bends, no more than it does at 99 in
            // 100 samples inside the loop: a cut note or a click stands out of both.
            std::vector<double> steps, bends;
            for (size_t i = 2; i < nFrames; ++i)
            {
                steps.push_back(std::fabs(At(i) - At(i - 1)));
                // The second difference, zero on a straight line: 0, 10, 20 gives 0, while the
                // spike 0, 10, 0 gives -20.
                bends.push_back(std::fabs(At(i) - 2 * At(i - 1) + At(i - 2)));
            }
            const size_t n = nFrames;
            EXPECT_LE(std::fabs(At(n) - At(n - 1)), Percentile99(steps));
            // Two bends reach across the join: this one takes the last two frames and the first,
            // the next one the last frame and the first two.
            EXPECT_LE(std::fabs(At(n) - 2 * At(n - 1) + At(n - 2)), Percentile99(bends));
            EXPECT_LE(std::fabs(At(n + 1) - 2 * At(n) + At(n - 1)), Percentile99(bends));
        }
    }
}

TEST(DataSet, BothLevelPacksHoldNinetySixValidLevels)
{
    CGameFolder folder;
    for (bool bHexagonal : {true, false})
    {
        const wchar_t* pszPack = bHexagonal ? L"levhexa.qlp" : L"levrect.qlp";
        // Runs one past the last level on purpose, to show that entry 96 does not exist.
        for (int i = 0; i < 97; ++i)
        {
            SCOPED_TRACE("level " + std::to_string(i));
            Bytes level = Entry(pszPack, i);
            if (i == 96)
            {
                EXPECT_TRUE(level.empty()) << "96 levels, no more";
                continue;
            }
            ASSERT_GE(level.size(), 4u);
            EXPECT_EQ(level[0], bHexagonal ? 1 : 0);
            size_t n = level[1], m = level[2], nExit = level[3];
            // Four bytes of head and three for each cell, with nothing left over: 10 by 12 cells
            // make 364 bytes.
            ASSERT_EQ(level.size(), 4 + 3 * n * m);
            // Also rejects a level with no columns, since no nExit is below zero.
            ASSERT_LT(nExit, n);
            bool bExitHasCells = false;
            for (size_t k = 0; k < n * m; ++k)
            {
                const uint8_t* pCell = &level[4 + 3 * k];
                EXPECT_LE(pCell[1], 3);
                EXPECT_LE(pCell[2], 5);
                // Cells lie row by row, n to a row, so k % n is the column. One cell with a
                // nonzero first byte in column nExit is enough.
                bExitHasCells = bExitHasCells || (k % n == nExit && pCell[0] != 0);
            }
            EXPECT_TRUE(bExitHasCells);
        }
    }
}

// Walks the whole table with p: the alphabet's size and characters, the number of strings, then
// for each string its length and its glyphs, all as 16-bit words.
TEST(DataSet, TheStringTableHoldsEveryIdInItsAlphabet)
{
    Bytes s = ReadBinaryFile(kGame + "/Resources/strings.qls");
    ASSERT_GE(s.size(), 4u);
    size_t nAlphabet = Word(s, 0);
    std::set<uint32_t> alphabet;
    for (size_t i = 0; i < nAlphabet; ++i)
        EXPECT_TRUE(alphabet.insert(Word(s, 2 + 2 * i)).second) << "each character once";
    size_t p = 2 + 2 * nAlphabet;
    size_t nStrings = Word(s, p);
    EXPECT_GE(nStrings, 260u);
    p += 2;
    for (size_t id = 0; id < nStrings; ++id)
    {
        size_t nLength = Word(s, p);
        p += 2;
        for (size_t g = 0; g < nLength; ++g, p += 2)
        {
            uint32_t nGlyph = Word(s, p);
            // A glyph is an index into the alphabet, not a character code. The two highest values,
            // 0xFFFE and 0xFFFF, are allowed although they lie outside it.
            EXPECT_TRUE(nGlyph < nAlphabet || nGlyph >= 0xFFFE) << "string " << id;
        }
    }
    // The walk must end exactly at the end of the file, so a wrong length or stray bytes at the
    // tail fail here.
    EXPECT_EQ(p, s.size());
}

TEST(DataSet, TheCreditLinesFitTheirColumnsAndTheLowestClearsTheHint)
{
    CGameFolder folder;
    CStringTable table;
    ASSERT_TRUE(LoadGameStrings(table));
    // The fonts as the device callback sets them: 0 for the lines, 1 for the headings and the hint.
    CBitmapFont fonts[2];
    fonts[0].m_iSpacing = -3;
    fonts[1].m_iSpacing = -1;
    ASSERT_EQ(fonts[0].Load(59, 58, nullptr), 0);
    ASSERT_EQ(fonts[1].Load(60, 61, nullptr), 0);
    auto width = [&](int iFont, int id) { return fonts[iFont].GetTextWidth(table.GetGlyphs(id), table.GetLength(id)); };
    // Each column is centred on x 200 or 600 and must stay in its half of the screen.
    const std::set<int> headings = {188, 190, 192, 194, 198, 201};
    for (int id = 188; id <= 205; ++id)
    {
        const int w = width(headings.count(id) ? 1 : 0, id);
        EXPECT_GT(w, 0) << "string " << id;
        EXPECT_LT(w, 380) << "string " << id;
    }
    // String 197 comes at y 590 in a lower column, beside the hint centred on x 400 at y 560.
    EXPECT_LT(width(0, 197), 250);
    EXPECT_LT(width(0, 197) / 2 + width(1, 54) / 2, 200) << "the hint and the line overlap";
}

namespace
{

// The built string table and the fonts of the windows' texts, measured as the windows wrap them.
class CGameTexts
{
public:
    ::testing::AssertionResult Load()
    {
        FILE* pFile = std::fopen((kGame + "/Resources/strings.qls").c_str(), "rb");
        const bool bLoaded = pFile && m_Strings.Load(pFile);
        if (pFile)
            std::fclose(pFile);
        if (!bLoaded)
            return ::testing::AssertionFailure() << "the string table does not load";
        const int kEntries[4][2] = {{59, 58}, {60, 61}, {62, 63}, {64, 65}};
        for (int i = 0; i < 4; ++i)
            if (m_Fonts[i].Load(kEntries[i][0], kEntries[i][1], nullptr) != 0)
                return ::testing::AssertionFailure() << "font " << i << " does not load";
        return ::testing::AssertionSuccess();
    }
    int WrappedHeight(int iFont, int iWidth, int id) const
    {
        const CBitmapFont& font = m_Fonts[iFont];
        return font.GetWrappedHeight(iWidth, font.m_iLineHeight, m_Strings.GetGlyphs(id), m_Strings.GetLength(id));
    }
    int Width(int iFont, int id) const
    {
        return m_Fonts[iFont].GetTextWidth(m_Strings.GetGlyphs(id), m_Strings.GetLength(id));
    }

private:
    CStringTable m_Strings;
    CBitmapFont m_Fonts[4];
};

} // namespace

TEST(DataSet, TheWindowsTextsFitTheirBoxesAndTheScreen)
{
    CGameFolder folder;
    CGameTexts texts;
    ASSERT_TRUE(texts.Load());
    CInterfaceArt art;
    ASSERT_TRUE(art.Load());
    // The option boxes' help is 80 pixels tall, laid out 408 wide in font 2: it shrinks, never scrolls.
    for (int id : {110, 111, 112})
        EXPECT_LE(texts.WrappedHeight(2, 408, id), 80) << "string " << id;
    // Each tip's text box is its text wrapped 400 wide in font 2 and 30 more, in the panel's borders,
    // with the close button 8 below the text; the piece tips also when moved 350 down off a piece.
    const int kTipTops[][2] = {{50, 300}, {51, 320}, {52, 320}, {53, 320}, {54, 320}, {55, 320}, {56, 50},
                               {57, 50},  {58, 50},  {59, 50},  {60, 50},  {61, 50},  {62, 250}, {63, 220},
                               {64, 250}, {65, 200}, {66, 300}, {67, 320}, {68, 320}};
    for (const auto& tip : kTipTops)
        for (int iMoved : {0, 350})
        {
            if (iMoved && (tip[0] < 56 || tip[0] > 61))
                continue;
            SCOPED_TRACE("tip " + std::to_string(tip[0]) + (iMoved ? " moved down" : ""));
            const int y = tip[1] + iMoved, th = texts.WrappedHeight(2, 400, 78 + tip[0]);
            EXPECT_GT(th, 0);
            EXPECT_LE(y + th + 30 + art.H(9, 7), 600);
            EXPECT_LE(y + th + 8 + art.H(12, 0), 600);
        }
    // A bubble of a conversation line is the line wrapped 410 wide in font 3, from 280 for the right
    // speaker and 290 for the left; it ends above the bar that closes in from 540.
    const std::set<int> kRightSpeaker = {233, 235, 237, 240, 242, 244, 246, 249, 252, 255, 258};
    for (int id = 232; id <= 259; ++id)
    {
        const int y = kRightSpeaker.count(id) ? 280 : 290;
        EXPECT_LT(y + texts.WrappedHeight(3, 410, id) + art.H(3, 7), 540) << "string " << id;
    }
    // The name messages fill their 340 by 120 label in font 1; the hint under a conversation is one
    // line across the screen in font 3.
    for (int id : {34, 35})
        EXPECT_LE(texts.WrappedHeight(1, 340, id), 120) << "string " << id;
    EXPECT_LE(texts.Width(3, 54), 780);
}

TEST(DataSet, TheLogosAndThePublisherListArePictures)
{
    uint32_t w = 0, h = 0, w2 = 0, h2 = 0;
    EXPECT_TRUE(IsGamePicture(ReadBinaryFile(kGame + "/fsdata/logo_a.png"), &w, &h));
    EXPECT_TRUE(IsGamePicture(ReadBinaryFile(kGame + "/fsdata/logo_na.png"), &w2, &h2));
    EXPECT_EQ(w, w2);
    EXPECT_EQ(h, h2);
    std::string list;
    ASSERT_TRUE(ReadTextFile(kGame + "/Publishers/publishers.dat", list));
    std::istringstream lines(list);
    std::string name;
    int nLogos = 0;
    while (std::getline(lines, name))
        if (name.size() + 1 > 3)
        {
            EXPECT_TRUE(IsGamePicture(ReadBinaryFile(kGame + "/fsdata/" + name))) << name;
            ++nLogos;
        }
    // Keeps a list without a usable name from passing with nothing checked.
    EXPECT_GE(nLogos, 1);
    EXPECT_TRUE(FileExistsOnDisk(kGame + "/play.url"));
}

TEST(DataSet, TheEntryTableBesideTheKitIsUpToDate)
{
    std::string written, kept;
    // Both files are compared as whole texts, so any difference fails, even in spacing; the
    // message names the copy to make.
    ASSERT_TRUE(ReadTextFile(QM_ENTRY_TABLE, written));
    ASSERT_TRUE(ReadTextFile(QM_ENTRY_TABLE_COPY, kept));
    EXPECT_EQ(written, kept) << "copy " << QM_ENTRY_TABLE << " to " << QM_ENTRY_TABLE_COPY;
}

TEST(DataSet, TheGameStartsFromTheBuiltFolder)
{
    SGameHome home;
    SProcessResult r =
        RunProcess({QM_GAME_BINARY, "-constantframetime:0.02", "-quitafterframe:10"}, home.m_WorkDir, home.Env());
    ASSERT_EQ(r.m_nExitCode, 0) << r.m_Stderr;
    std::string log;
    ASSERT_TRUE(ReadTextFile(home.UserDataFolder() + "error.log", log));
    EXPECT_EQ(UnknownLogMessages(log), std::vector<std::string>()) << log;
}

TEST(DataSet, TheKitWritesTheSameBytesEveryTime)
{
    CTempDir again;
    SProcessResult r = RunProcess({QM_CONTENT_GENERATOR, again.Path(), QM_LINK_FILE_SOURCE}, again.Path(), {}, 120);
    ASSERT_EQ(r.m_nExitCode, 0) << r.m_Stderr;
    for (const char* pszFile : {"play.url", "Resources/media.qlp", "Resources/sounds.qlp", "Resources/levhexa.qlp",
                                "Resources/levrect.qlp", "Resources/strings.qls", "fsdata/logo_a.png",
                                "fsdata/logo_na.png", "fsdata/publisher_quillmere.png", "Publishers/publishers.dat"})
    {
        Bytes built = ReadBinaryFile(kGame + "/" + pszFile);
        EXPECT_FALSE(built.empty()) << pszFile;
        EXPECT_TRUE(built == ReadBinaryFile(again / pszFile)) << pszFile;
    }
}
