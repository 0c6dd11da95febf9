// The painted pictures of the built data set: the comics' panels cover the window all along their
// tracks, the covers cover it too, the mask leaves it open, and the chapter backdrops are opaque art.
#include "media/paths.h"
#include "media/resource_pack.h"
#include "media/sprite.h"
#include "media_fixture.h"
#include "platform/system.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <png.h>

namespace
{

constexpr int kWindowLeft = 65, kWindowTop = 130, kWindowRight = 735, kWindowBottom = 470;

struct SPicture
{
    int m_nWidth = 0, m_nHeight = 0;
    std::vector<uint8_t> m_Pixels; // RGBA
    const uint8_t* At(int x, int y) const { return &m_Pixels[(static_cast<size_t>(y) * m_nWidth + x) * 4]; }
};

SPicture DecodeEntry(int k)
{
    SPicture picture;
    DWORD nSize = 0;
    std::unique_ptr<BYTE[]> data(g_ResourcePack.ReadEntry(L"media.qlp", k, &nSize));
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!data || !png_image_begin_read_from_memory(&image, data.get(), nSize))
        return picture;
    image.format = PNG_FORMAT_RGBA;
    picture.m_Pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.m_Pixels.data(), 0, nullptr))
        return SPicture();
    picture.m_nWidth = static_cast<int>(image.width);
    picture.m_nHeight = static_cast<int>(image.height);
    return picture;
}

// The set's textures, decoded, by their place in its list.
std::vector<SPicture> DecodeTextures(const CSpriteSet& set)
{
    std::vector<SPicture> textures;
    for (int t = 0; t < set.GetTextureNameCount(); ++t)
        textures.push_back(DecodeEntry(g_ResourcePack.FindEntry(L"media.qlp", set.GetTextureName(t))));
    return textures;
}

const SpriteFrame* FrameOf(const CSpriteSet& set, int iAnim, int iStep)
{
    CSprite sprite(iAnim, 0, 0);
    sprite.m_iStep = iStep;
    const SpriteAnim* pAnim = set.GetAnim(iAnim);
    return pAnim && iStep < pAnim->m_byStepCount ? sprite.GetFrame(set) : nullptr;
}

RECT BoundsOf(const CSpriteSet& set, int iAnim, int iStep)
{
    CSprite sprite(iAnim, 0, 0);
    sprite.m_iStep = iStep;
    return sprite.GetBounds(set);
}

// Calls f(rect, x, y, pixel) for every texel of every piece of the frame.
template <typename F>
void ForEachTexel(const CSpriteSet& set, const std::vector<SPicture>& textures, const SpriteFrame& frame, F f)
{
    for (int iPiece : frame.m_Pieces)
    {
        const SpriteRect* pRect = set.GetRect(set.GetPiece(iPiece)->m_iRect);
        const SPicture& texture = textures.at(pRect->m_byTexture);
        ASSERT_LE(pRect->m_iX + pRect->m_iW, texture.m_nWidth);
        ASSERT_LE(pRect->m_iY + pRect->m_iH, texture.m_nHeight);
        for (int y = pRect->m_iY; y < pRect->m_iY + pRect->m_iH; ++y)
            for (int x = pRect->m_iX; x < pRect->m_iX + pRect->m_iW; ++x)
                f(*pRect, x, y, texture.At(x, y));
    }
}

// A track that has to cover the window: a slide's panel, and the lit panels of ending slides 9 and 10
// that fade in over the dark ones.
struct SCovering
{
    int m_nSet, m_nAnim, m_nStep;
    float t0, t1, x0, y0, x1, y1, s0, s1;
};

const SCovering kCoverings[] = {
    // The intro's slides 0 to 10.
    {3, 0, 0, 0, 10, 400, 330, 400, 270, 1.35f, 1.35f},
    {3, 1, 0, 0, 10, 400, 270, 400, 330, 1.35f, 1.35f},
    {3, 2, 0, 0, 10, 370, 300, 430, 300, 1.4f, 1.4f},
    {5, 0, 0, 0, 10, 400, 300, 400, 300, 1.2f, 1.4f},
    {5, 1, 0, 0, 10, 370, 300, 430, 300, 1, 1},
    {5, 2, 0, 0, 10, 440, 300, 360, 300, 1, 1},
    {7, 0, 0, 0, 10, 360, 300, 440, 300, 1, 1},
    {7, 1, 0, 0, 10, 370, 300, 430, 300, 1.2f, 1.2f},
    {7, 2, 0, 0, 10, 420, 300, 380, 300, 1, 1.1f},
    {9, 0, 0, 0, 10, 360, 300, 440, 300, 1.4f, 1.4f},
    {9, 1, 0, 0, 10.5f, 420, 300, 380, 300, 1.1f, 1.2f},
    // The ending's slides 0 to 11.
    {11, 0, 0, 0, 10, 370, 300, 430, 300, 1.15f, 1.15f},
    {11, 1, 0, 0, 10, 370, 300, 430, 300, 1.2f, 1.2f},
    {11, 2, 0, 0, 10, 370, 300, 430, 300, 1.2f, 1.2f},
    {13, 0, 0, 0, 10, 400, 300, 400, 300, 1.2f, 1.5f},
    {13, 1, 0, 0, 10, 370, 300, 430, 300, 1.2f, 1.2f},
    {13, 2, 0, 0, 10, 400, 300, 400, 300, 1.1f, 1.4f},
    {15, 0, 0, 0, 10, 350, 300, 450, 300, 1.1f, 1.1f},
    {15, 1, 0, 0, 10, 360, 300, 440, 300, 1.4f, 1.4f},
    {15, 2, 0, 0, 10, 430, 300, 370, 300, 1.4f, 1.4f},
    {17, 0, 0, 0, 10, 350, 300, 450, 300, 1.2f, 1.2f},
    {17, 0, 1, 0, 5, 350, 300, 400, 300, 1.2f, 1.2f},
    {17, 0, 1, 5, 10, 400, 300, 450, 300, 1.2f, 1.2f},
    {17, 1, 0, 0, 10, 350, 300, 450, 300, 1.2f, 1.2f},
    {17, 1, 1, 0, 5, 350, 300, 400, 300, 1.2f, 1.2f},
    {17, 1, 1, 5, 10, 400, 300, 450, 300, 1.2f, 1.2f},
    {17, 2, 0, 0, 11, 450, 300, 350, 300, 1.1f, 1.1f},
};

// The steps each comic set's slides draw, by animation: the panels and what moves over them.
const int kStepsDrawn[8][4] = {{5, 2, 3, 2}, {2, 1, 2, 2}, {2, 1, 2, 2}, {2, 2, 0, 2},
                               {2, 1, 2, 2}, {2, 1, 1, 2}, {1, 2, 2, 2}, {2, 2, 2, 2}};

// Decorations drawn on the chapter backdrops: animation and step by sheet.
const int kDecorations[][3] = {{21, 6, 2}, {21, 6, 3}, {25, 6, 0},  {25, 11, 0}, {29, 6, 2},
                               {29, 6, 5}, {29, 8, 7}, {29, 11, 0}, {29, 11, 1}};

bool IsTiles(const CSpriteSet& set, const SpriteRect& rect)
{
    return std::strcmp(set.GetTextureName(rect.m_byTexture), "tiles_common.png") == 0;
}

} // namespace

TEST(PaintedSets, EveryFrameTheComicsAndTheBackdropsDrawIsArtOfTheirOwn)
{
    CBuiltFolder folder;
    struct SDrawn
    {
        int m_nSet, m_nAnim, m_nStep;
    };
    std::vector<SDrawn> drawn;
    for (int i = 0; i < 8; ++i)
        for (int a = 0; a < 4; ++a)
            for (int s = 0; s < kStepsDrawn[i][a]; ++s)
                drawn.push_back({3 + 2 * i, a, s});
    for (int c = 1; c <= 4; ++c)
        for (int a = 0; a < 3; ++a)
            drawn.push_back({4 * c + 17, a, 0});
    for (const auto& d : kDecorations)
        drawn.push_back({d[0], d[1], d[2]});

    int nLoaded = -1;
    CSpriteSet set;
    std::vector<SPicture> textures;
    for (const SDrawn& d : drawn)
    {
        SCOPED_TRACE("set " + std::to_string(d.m_nSet) + ", " + std::to_string(d.m_nAnim) + "." +
                     std::to_string(d.m_nStep));
        if (nLoaded != d.m_nSet)
        {
            set.Free();
            ASSERT_EQ(set.Load(d.m_nSet), 0);
            textures = DecodeTextures(set);
            nLoaded = d.m_nSet;
        }
        const SpriteFrame* pFrame = FrameOf(set, d.m_nAnim, d.m_nStep);
        ASSERT_NE(pFrame, nullptr);
        ASSERT_GT(pFrame->m_byPieceCount, 0);
        // Painted on a texture of the set's own, and something painted there.
        int nSeen = 0, nTiles = 0;
        ForEachTexel(set, textures, *pFrame,
                     [&](const SpriteRect& rect, int, int, const uint8_t* p)
                     {
                         nTiles += IsTiles(set, rect);
                         nSeen += p[3] > 128;
                     });
        EXPECT_EQ(nTiles, 0) << "a placeholder tile";
        EXPECT_GT(nSeen, 0);
        // The decorations that are objects of the scene keep their tags, visible at the start, and
        // their boxes round what they show, for the interlude's clicks.
        if (d.m_nAnim >= 6 && d.m_nAnim <= 8)
        {
            const RECT r = BoundsOf(set, d.m_nAnim, d.m_nStep);
            EXPECT_EQ(
                std::vector<LONG>({pFrame->m_Box.m_iX, pFrame->m_Box.m_iY, pFrame->m_Box.m_iX + pFrame->m_Box.m_iW,
                                   pFrame->m_Box.m_iY + pFrame->m_Box.m_iH}),
                std::vector<LONG>({r.left, r.top, r.right, r.bottom}));
            const SpriteStep* pStep = set.GetStep(set.GetAnim(d.m_nAnim)->m_Steps[d.m_nStep]);
            EXPECT_NE(pStep->m_iTag & 0xC00, 0);
        }
        // The chapter's vines are centred on their origin, for the transforms that turn them in.
        if (d.m_nAnim == 11 && d.m_nSet == 29)
        {
            const RECT r = BoundsOf(set, d.m_nAnim, d.m_nStep);
            EXPECT_EQ(r.left + r.right, 0);
            EXPECT_EQ(r.top + r.bottom, 0);
        }
    }
}

TEST(PaintedSets, EachPanelAndEachCoverCoversTheWindowWhereverItsTrackTakesIt)
{
    CBuiltFolder folder;
    auto covers = [](const RECT& r, float x, float y, float s)
    {
        return x + s * static_cast<float>(r.left) <= kWindowLeft && y + s * static_cast<float>(r.top) <= kWindowTop &&
               x + s * static_cast<float>(r.right) >= kWindowRight &&
               y + s * static_cast<float>(r.bottom) >= kWindowBottom;
    };
    int nLoaded = -1;
    CSpriteSet set;
    std::vector<SPicture> textures;
    auto load = [&](int k)
    {
        if (nLoaded == k)
            return;
        set.Free();
        ASSERT_EQ(set.Load(k), 0);
        textures = DecodeTextures(set);
        nLoaded = k;
    };
    // Opaque everywhere, so that nothing behind shows through.
    auto opaque = [&](const SpriteFrame& frame)
    {
        int nClear = 0;
        ForEachTexel(set, textures, frame,
                     [&](const SpriteRect&, int, int, const uint8_t* p) { nClear += p[3] != 255; });
        return nClear == 0;
    };
    for (const SCovering& c : kCoverings)
    {
        SCOPED_TRACE("set " + std::to_string(c.m_nSet) + ", " + std::to_string(c.m_nAnim) + "." +
                     std::to_string(c.m_nStep));
        load(c.m_nSet);
        const SpriteFrame* pFrame = FrameOf(set, c.m_nAnim, c.m_nStep);
        ASSERT_NE(pFrame, nullptr);
        EXPECT_TRUE(opaque(*pFrame));
        const RECT r = BoundsOf(set, c.m_nAnim, c.m_nStep);
        for (int i = 0; i <= 40; ++i)
        {
            // The track's times, both ends included, in its own linear steps.
            const float f = static_cast<float>(i) / 40;
            EXPECT_TRUE(covers(r, c.x0 + f * (c.x1 - c.x0), c.y0 + f * (c.y1 - c.y0), c.s0 + f * (c.s1 - c.s0)))
                << "at " << c.t0 + f * (c.t1 - c.t0) << " s";
        }
    }
    // The covers are drawn 10 or 20 times as large from (50, 100): at 10 they already reach over the
    // window, and both of every set have one colour, since a slide may close on one and the next open
    // on the other.
    std::vector<uint8_t> colour;
    int nOtherColour = 0;
    for (int k = 3; k <= 17; k += 2)
    {
        SCOPED_TRACE("set " + std::to_string(k));
        load(k);
        for (int iStep = 0; iStep < 2; ++iStep)
        {
            const SpriteFrame* pFrame = FrameOf(set, 3, iStep);
            ASSERT_NE(pFrame, nullptr);
            EXPECT_TRUE(covers(BoundsOf(set, 3, iStep), 50, 100, 10));
            ForEachTexel(set, textures, *pFrame,
                         [&](const SpriteRect&, int, int, const uint8_t* p)
                         {
                             if (colour.empty())
                                 colour.assign(p, p + 4);
                             nOtherColour += !std::equal(p, p + 4, colour.begin());
                         });
        }
    }
    EXPECT_EQ(nOtherColour, 0);
    EXPECT_EQ(colour.size() == 4 ? colour[3] : 0, 255);
}

TEST(PaintedSets, TheMaskIsDarkUnderTheCaptionAndClearInsideTheWindow)
{
    CBuiltFolder folder;
    const SPicture mask = DecodeEntry(1);
    ASSERT_EQ(mask.m_nWidth, 512);
    ASSERT_EQ(mask.m_nHeight, 512);
    // The bands stretch u 0.019 to 0.224 and v 0.771 to 0.947: opaque and dark under white text.
    for (int y = 395; y <= 485; ++y)
        for (int x = 10; x <= 115; ++x)
        {
            const uint8_t* p = mask.At(x, y);
            ASSERT_EQ(p[3], 255) << x << ", " << y;
            ASSERT_LT(std::max({p[0], p[1], p[2]}), 80) << x << ", " << y;
        }
    // The six pieces laid where the game draws them: each shows something, and inside the window only a
    // thin edge of the frame reaches in.
    const int kPieces[6][6] = {{3, 3, 91, 363, 60, 121},       {104, 2, 193, 361, 650, 120},
                               {212, 1, 398, 141, 30, 100},    {209, 145, 401, 296, 30, 360},
                               {135, 367, 313, 507, 590, 100}, {316, 371, 506, 510, 590, 360}};
    constexpr int kEdge = 12;
    for (const auto& q : kPieces)
    {
        SCOPED_TRACE("piece at " + std::to_string(q[4]) + ", " + std::to_string(q[5]));
        int nShown = 0, nInside = 0;
        for (int y = q[1]; y < q[3]; ++y)
            for (int x = q[0]; x < q[2]; ++x)
            {
                const int sx = q[4] + x - q[0], sy = q[5] + y - q[1];
                const uint8_t a = mask.At(x, y)[3];
                nShown += a > 128;
                nInside += a > 0 && sx >= kWindowLeft + kEdge && sx < kWindowRight - kEdge &&
                           sy >= kWindowTop + kEdge && sy < kWindowBottom - kEdge;
            }
        EXPECT_GT(nShown, 0);
        EXPECT_EQ(nInside, 0);
    }
}

TEST(PaintedSets, EachChapterBackdropIsAnOpaqueScreenFromTheOrigin)
{
    CBuiltFolder folder;
    for (int c = 1; c <= 4; ++c)
    {
        CSpriteSet set;
        ASSERT_EQ(set.Load(4 * c + 17), 0);
        const std::vector<SPicture> textures = DecodeTextures(set);
        for (int iAnim = 0; iAnim < 3; ++iAnim)
        {
            SCOPED_TRACE("chapter " + std::to_string(c) + ", stage picture " + std::to_string(iAnim));
            const SpriteFrame* pFrame = FrameOf(set, iAnim, 0);
            ASSERT_NE(pFrame, nullptr);
            const RECT r = BoundsOf(set, iAnim, 0);
            EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}), std::vector<LONG>({0, 0, 800, 600}));
            int nClear = 0;
            ForEachTexel(set, textures, *pFrame,
                         [&](const SpriteRect&, int, int, const uint8_t* p) { nClear += p[3] != 255; });
            EXPECT_EQ(nClear, 0);
        }
    }
}
