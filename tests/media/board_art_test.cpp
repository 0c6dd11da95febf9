// The built data set's puzzle art measured against where the game draws it: the board set's pieces
// and cell pictures, the in-game set's HUD, timer and power-ups, and the chapter sheets' treasures.
#include "media/bitmap_font.h"
#include "media/paths.h"
#include "media/resource_pack.h"
#include "media/sprite_set.h"
#include "media/string_table.h"
#include "media_fixture.h"
#include "platform/image.h"
#include "platform/system.h"
#include "support/game_strings.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// The build's game folder as the executable folder, with a private scratch file.
class CBuiltData
{
public:
    CBuiltData()
    {
        StringCchCopyW(g_szExeFolder, MAX_PATH, Utf8ToWide(std::string(QM_GAME_FOLDER) + "/").c_str());
        StringCchCopyW(g_szTempFile, MAX_PATH, Utf8ToWide(m_Scratch / "data.tmp").c_str());
    }
    ~CBuiltData()
    {
        g_ResourcePack.Close();
        g_szExeFolder[0] = 0;
        g_szTempFile[0] = 0;
    }

private:
    CTempDir m_Scratch;
};

// A set of the built media pack with its textures decoded.
class CArtSet
{
public:
    explicit CArtSet(int nEntry)
    {
        m_bLoaded = m_Set.Load(nEntry) == 0;
        for (int i = 0; m_bLoaded && i < m_Set.GetTextureNameCount(); ++i)
        {
            m_Textures.emplace_back();
            int k = g_ResourcePack.FindEntry(L"media.qlp", m_Set.GetTextureName(i));
            DWORD nSize = 0;
            std::unique_ptr<BYTE[]> data(k >= 0 ? g_ResourcePack.ReadEntry(L"media.qlp", k, &nSize) : nullptr);
            m_bLoaded = data && DecodeImage(data.get(), nSize, m_Textures.back()) == 0;
        }
    }
    ~CArtSet() { m_Set.Free(); }
    bool IsLoaded() const { return m_bLoaded; }
    const CSpriteSet& Set() const { return m_Set; }
    // The frame of a step, or null.
    const SpriteFrame* Frame(int nAnim, int nStep) const
    {
        const SpriteAnim* pAnim = m_Set.GetAnim(nAnim);
        if (!pAnim || nStep < 0 || nStep >= pAnim->m_byStepCount)
            return nullptr;
        const SpriteStep* pStep = m_Set.GetStep(pAnim->m_Steps[static_cast<size_t>(nStep)]);
        return pStep ? m_Set.GetFrame(pStep->m_iFrame) : nullptr;
    }
    // One texel of a rectangle's texture, as 0..1 floats: red, green, blue, alpha.
    std::array<float, 4> Texel(const SpriteRect& rect, int x, int y) const
    {
        const SDecodedImage& t = m_Textures.at(rect.m_byTexture);
        DWORD c = t.m_Pixels.at(static_cast<size_t>(rect.m_iY + y) * t.m_uWidth + static_cast<size_t>(rect.m_iX + x));
        return {static_cast<float>((c >> 16) & 0xFF) / 255, static_cast<float>((c >> 8) & 0xFF) / 255,
                static_cast<float>(c & 0xFF) / 255, static_cast<float>(c >> 24) / 255};
    }

private:
    CSpriteSet m_Set;
    std::vector<SDecodedImage> m_Textures;
    bool m_bLoaded = false;
};

struct SBox
{
    float x0, y0, x1, y1;
    bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
};

// The rectangles a frame covers when drawn at (x, y) at a scale about that point.
std::vector<SBox> PlacedRects(const CArtSet& art, const SpriteFrame& frame, float x, float y, float fScale = 1)
{
    std::vector<SBox> boxes;
    for (int i : frame.m_Pieces)
    {
        const SpritePiece* p = art.Set().GetPiece(i);
        const SpriteRect* r = art.Set().GetRect(p->m_iRect);
        boxes.push_back({x + fScale * static_cast<float>(p->m_iDx), y + fScale * static_cast<float>(p->m_iDy),
                         x + fScale * static_cast<float>(p->m_iDx + r->m_iW),
                         y + fScale * static_cast<float>(p->m_iDy + r->m_iH)});
    }
    return boxes;
}

SBox Union(const std::vector<SBox>& boxes)
{
    SBox u{1e9f, 1e9f, -1e9f, -1e9f};
    for (const SBox& b : boxes)
        u = {std::min(u.x0, b.x0), std::min(u.y0, b.y0), std::max(u.x1, b.x1), std::max(u.y1, b.y1)};
    return u;
}

// A frame drawn at (x, y) into a clear picture of w x h: straight colour and alpha per pixel.
struct SPicture
{
    int w, h;
    std::vector<std::array<float, 4>> px;
    const std::array<float, 4>& At(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
};

SPicture Render(const CArtSet& art, const SpriteFrame& frame, int x, int y, int w, int h)
{
    SPicture picture{w, h, std::vector<std::array<float, 4>>(static_cast<size_t>(w * h), {0, 0, 0, 0})};
    for (int i : frame.m_Pieces)
    {
        const SpritePiece* p = art.Set().GetPiece(i);
        const SpriteRect* r = art.Set().GetRect(p->m_iRect);
        for (int v = 0; v < r->m_iH; ++v)
            for (int u = 0; u < r->m_iW; ++u)
            {
                int px = x + p->m_iDx + u, py = y + p->m_iDy + v;
                if (px < 0 || py < 0 || px >= w || py >= h)
                    continue;
                std::array<float, 4> s = art.Texel(*r, u, v);
                std::array<float, 4>& d = picture.px[static_cast<size_t>(py * w + px)];
                float a = s[3] + d[3] * (1 - s[3]);
                for (int c = 0; c < 3 && a > 0; ++c)
                    d[c] = (s[c] * s[3] + d[c] * d[3] * (1 - s[3])) / a;
                d[3] = a;
            }
    }
    return picture;
}

float Luma(const std::array<float, 4>& c) { return 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2]; }

// The mean colour of the pixels at least half covered.
std::array<float, 4> MeanColour(const SPicture& picture)
{
    std::array<float, 4> sum{0, 0, 0, 0};
    for (const auto& c : picture.px)
        if (c[3] >= 0.5f)
            sum = {sum[0] + c[0], sum[1] + c[1], sum[2] + c[2], sum[3] + 1};
    return {sum[0] / sum[3], sum[1] / sum[3], sum[2] / sum[3], sum[3]};
}

// The HUD's areas, where no cell of a level lies: the strips along the left, right and bottom edges,
// the top-left box and the combo box, and everything off the screen.
bool InHudAreas(const SBox& b)
{
    const SBox kAreas[] = {{-1e9f, -1e9f, 30, 1e9f}, {770, -1e9f, 1e9f, 1e9f}, {-1e9f, 530, 1e9f, 1e9f},
                           {-1e9f, -1e9f, 1e9f, 0},  {-1e9f, -1e9f, 160, 75},  {-1e9f, 490, 110, 1e9f}};
    // Every pixel of the box lies in one area or another.
    for (int y = static_cast<int>(std::floor(b.y0)); y < static_cast<int>(std::ceil(b.y1)); ++y)
        for (int x = static_cast<int>(std::floor(b.x0)); x < static_cast<int>(std::ceil(b.x1)); ++x)
        {
            bool bIn = false;
            for (const SBox& a : kAreas)
                bIn = bIn || (x >= a.x0 && x + 1 <= a.x1 && y >= a.y0 && y + 1 <= a.y1);
            if (!bIn)
                return false;
        }
    return true;
}

std::string Describe(const SBox& b)
{
    return "(" + std::to_string(b.x0) + ", " + std::to_string(b.y0) + ") to (" + std::to_string(b.x1) + ", " +
           std::to_string(b.y1) + ")";
}

constexpr int kBoardSet = 67, kHudSet = 49;
constexpr int kFirstPiece = 12;

} // namespace

TEST(BoardArt, TheTenPiecesDifferPairwiseInSilhouetteAndMeanColour)
{
    CBuiltData data;
    CArtSet art(kBoardSet);
    ASSERT_TRUE(art.IsLoaded());
    constexpr int kSide = 48;
    std::vector<SPicture> pieces;
    for (int t = 0; t < 10; ++t)
    {
        SCOPED_TRACE("colour type " + std::to_string(t));
        const SpriteFrame* pPiece = art.Frame(kFirstPiece + t, 0);
        const SpriteFrame* pLit = art.Frame(kFirstPiece + t, 1);
        ASSERT_TRUE(pPiece && pLit);
        // Centred on the origin and at most 40 pixels, so that it fits both cells and the HUD's bars.
        for (const SpriteFrame* pFrame : {pPiece, pLit})
        {
            SBox b = Union(PlacedRects(art, *pFrame, 0, 0));
            EXPECT_LE(b.x1 - b.x0, 40);
            EXPECT_LE(b.y1 - b.y0, 40);
            EXPECT_NEAR(b.x0 + b.x1, 0, 1);
            EXPECT_NEAR(b.y0 + b.y1, 0, 1);
        }
        pieces.push_back(Render(art, *pPiece, kSide / 2, kSide / 2, kSide, kSide));
        // The highlight is the same silhouette, lit.
        const SPicture lit = Render(art, *pLit, kSide / 2, kSide / 2, kSide, kSide);
        int nDiffer = 0, nCovered = 0;
        for (size_t i = 0; i < lit.px.size(); ++i)
        {
            bool a = pieces.back().px[i][3] >= 0.5f, b = lit.px[i][3] >= 0.5f;
            nDiffer += a != b;
            nCovered += a || b;
        }
        EXPECT_LT(nDiffer, nCovered / 20);
        EXPECT_GT(Luma(MeanColour(lit)), Luma(MeanColour(pieces.back())) + 0.1f);
    }
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b)
        {
            SCOPED_TRACE("colour types " + std::to_string(a) + " and " + std::to_string(b));
            int nDiffer = 0, nCovered = 0;
            for (size_t i = 0; i < pieces[static_cast<size_t>(a)].px.size(); ++i)
            {
                bool pa = pieces[static_cast<size_t>(a)].px[i][3] >= 0.5f,
                     pb = pieces[static_cast<size_t>(b)].px[i][3] >= 0.5f;
                nDiffer += pa != pb;
                nCovered += pa || pb;
            }
            EXPECT_GE(nDiffer * 5, nCovered) << "the silhouettes differ in a fifth of their pixels or more";
            const std::array<float, 4> ca = MeanColour(pieces[static_cast<size_t>(a)]);
            const std::array<float, 4> cb = MeanColour(pieces[static_cast<size_t>(b)]);
            EXPECT_GE(std::hypot(ca[0] - cb[0], ca[1] - cb[1], ca[2] - cb[2]), 0.12f) << "the mean colours differ";
        }
}

TEST(BoardArt, CellPicturesStartAtTheCellCornerAndShowTheirLayers)
{
    CBuiltData data;
    CArtSet art(kBoardSet);
    ASSERT_TRUE(art.IsLoaded());
    const struct
    {
        const char* pszShape;
        int nFirstAnim, w, h;
    } kShapes[] = {{"hexagonal", 0, 52, 44}, {"square", 5, 40, 40}};
    for (const auto& shape : kShapes)
    {
        SCOPED_TRACE(shape.pszShape);
        const SBox cell{0, 0, static_cast<float>(shape.w), static_cast<float>(shape.h)};
        // Cell steps 0 to 4, the stone and the boulder, the ice and the block all lie in the cell's box.
        const int kPictures[][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 0}, {1, 1}, {2, 0}, {4, 0}};
        for (const auto& p : kPictures)
        {
            SCOPED_TRACE("animation " + std::to_string(shape.nFirstAnim + p[0]) + " step " + std::to_string(p[1]));
            const SpriteFrame* pFrame = art.Frame(shape.nFirstAnim + p[0], p[1]);
            ASSERT_TRUE(pFrame);
            SBox b = Union(PlacedRects(art, *pFrame, 0, 0));
            EXPECT_GE(b.x0, cell.x0);
            EXPECT_GE(b.y0, cell.y0);
            EXPECT_LE(b.x1, cell.x1);
            EXPECT_LE(b.y1, cell.y1);
        }
        // The bare cell and its layers are opaque at the centre, so that the board hides the backdrop,
        // and each layer lightens the cell outside a round piece, where the piece leaves it to be seen.
        float fLastRim = -1;
        for (int nStep = 0; nStep < 4; ++nStep)
        {
            const SPicture picture = Render(art, *art.Frame(shape.nFirstAnim, nStep), 0, 0, shape.w, shape.h);
            EXPECT_GE(picture.At(shape.w / 2, shape.h / 2)[3], 0.99f) << "step " << nStep;
            float fRim = 0;
            int n = 0;
            for (int y = 0; y < shape.h; ++y)
                for (int x = 0; x < shape.w; ++x)
                {
                    float dx = std::fabs(static_cast<float>(x) + 0.5f - shape.w / 2.0f);
                    float dy = std::fabs(static_cast<float>(y) + 0.5f - shape.h / 2.0f);
                    if (std::hypot(dx, dy) > 17 && picture.At(x, y)[3] >= 0.5f)
                        fRim += Luma(picture.At(x, y)), ++n;
                }
            fRim /= static_cast<float>(n);
            EXPECT_GT(fRim, fLastRim + 0.04f) << "step " << nStep;
            fLastRim = fRim;
        }
        // The decorations reach beyond the cell on every side, so that they outline the board.
        for (int nStep = 0; nStep < 2; ++nStep)
        {
            const SpriteFrame* pFrame = art.Frame(shape.nFirstAnim + 3, nStep);
            ASSERT_TRUE(pFrame);
            SBox b = Union(PlacedRects(art, *pFrame, 0, 0));
            EXPECT_LT(b.x0, cell.x0);
            EXPECT_LT(b.y0, cell.y0);
            EXPECT_GT(b.x1, cell.x1);
            EXPECT_GT(b.y1, cell.y1);
            EXPECT_LE(b.x1 - b.x0, cell.x1 + 24) << "a little larger than the cell";
        }
    }
}

TEST(BoardArt, EveryOtherBoardPictureIsCentredOnItsOrigin)
{
    CBuiltData data;
    CArtSet art(kBoardSet);
    ASSERT_TRUE(art.IsLoaded());
    // Animation, steps, and the largest side: the ring, the locks, the wild piece, the spark, the
    // bombs and the time piece.
    const struct
    {
        int nAnim, nSteps, nMax;
    } kCentred[] = {{10, 2, 48}, {11, 4, 48}, {22, 2, 40}, {23, 1, 40}, {24, 2, 40}, {25, 2, 40}, {26, 2, 40}};
    for (const auto& c : kCentred)
        for (int nStep = 0; nStep < c.nSteps; ++nStep)
        {
            SCOPED_TRACE("animation " + std::to_string(c.nAnim) + " step " + std::to_string(nStep));
            const SpriteFrame* pFrame = art.Frame(c.nAnim, nStep);
            ASSERT_TRUE(pFrame);
            SBox b = Union(PlacedRects(art, *pFrame, 0, 0));
            EXPECT_NEAR(b.x0 + b.x1, 0, 1);
            EXPECT_NEAR(b.y0 + b.y1, 0, 1);
            EXPECT_LE(std::max(b.x1 - b.x0, b.y1 - b.y0), c.nMax);
        }
    // The chain link runs about 40 pixels along +x from its origin.
    const SpriteFrame* pLink = art.Frame(10, 2);
    ASSERT_TRUE(pLink);
    SBox link = Union(PlacedRects(art, *pLink, 0, 0));
    EXPECT_LE(link.x0, 0);
    EXPECT_GE(link.x1, 36);
    EXPECT_LE(link.x1, 46);
    EXPECT_NEAR(link.y0 + link.y1, 0, 1);
    EXPECT_EQ(art.Set().GetAnimCount(), 27);
}

namespace
{

// Where the HUD draws its in-game pictures with the HUD shown: animation, step, point.
struct SHudPicture
{
    int nAnim, nStep, x, y;
};

std::vector<SHudPicture> ShownHudPictures()
{
    std::vector<SHudPicture> pictures = {{0, 0, 0, 0},     {0, 1, 0, 0},  {0, 2, 2, 68},  {0, 3, 0, 0},
                                         {0, 4, 404, 559}, {0, 17, 0, 0}, {1, 0, 800, 0}, {1, 1, 781, 178},
                                         {1, 2, 800, 0},   {1, 3, 800, 0}};
    for (int k = 0; k < 6; ++k)
        pictures.push_back({0, 5 + k, 0, 0});
    for (int i = 0; i < 4; ++i)
    {
        pictures.push_back({0, 11 + i, 132 + 68 * i, 541});
        pictures.push_back({0, 15, 125 + 68 * i, 540});
        pictures.push_back({0, 16, 132 + 68 * i, 540});
    }
    return pictures;
}

// The box of a line of font 2 or 1 drawn right-aligned with its baseline at (x, y), as the HUD draws
// its caption and score.
SBox RightAlignedText(const CBitmapFont& font, const std::vector<WORD>& run, int x, int y)
{
    SBox box{1e9f, 1e9f, -1e9f, -1e9f};
    int pen = x - font.GetTextWidth(run.data(), static_cast<int>(run.size()));
    for (WORD g : run)
    {
        if (font.HasGlyph(g))
        {
            const RECT r = font.GetGlyphRect(g);
            const float top = static_cast<float>(y + font.GetYOffset(g));
            box = {std::min(box.x0, static_cast<float>(pen)), std::min(box.y0, top),
                   std::max(box.x1, static_cast<float>(pen + r.right - r.left)),
                   std::max(box.y1, top + static_cast<float>(r.bottom - r.top))};
        }
        pen += font.GetAdvance(g);
    }
    return box;
}

} // namespace

TEST(HudArt, EveryPictureShownLiesInsideTheHudsAreas)
{
    CBuiltData data;
    CArtSet hud(kHudSet);
    ASSERT_TRUE(hud.IsLoaded());
    for (const SHudPicture& p : ShownHudPictures())
    {
        SCOPED_TRACE("in-game picture " + std::to_string(p.nAnim) + "." + std::to_string(p.nStep));
        const SpriteFrame* pFrame = hud.Frame(p.nAnim, p.nStep);
        ASSERT_TRUE(pFrame);
        for (const SBox& b : PlacedRects(hud, *pFrame, static_cast<float>(p.x), static_cast<float>(p.y)))
            EXPECT_TRUE(InHudAreas(b)) << Describe(b);
    }
    {
        // The bar icons, the board's pieces, swelling to 0.95 when a charge arrives.
        CArtSet board(kBoardSet);
        ASSERT_TRUE(board.IsLoaded());
        for (int i = 0; i < 4; ++i)
            for (int t = 0; t < 10; ++t)
                for (const SBox& b :
                     PlacedRects(board, *board.Frame(kFirstPiece + t, 0), static_cast<float>(125 + 68 * i), 590, 0.95f))
                    EXPECT_TRUE(InHudAreas(b)) << "bar " << i << " icon " << t << " " << Describe(b);
    }
    // The texts: a long score ending at 157 in font 1, and the widest caption ending at 120 in font 2.
    CStringTable table;
    ASSERT_TRUE(LoadGameStrings(table));
    CBitmapFont fonts[2];
    ASSERT_EQ(fonts[0].Load(60, 61, nullptr), 0);
    ASSERT_EQ(fonts[1].Load(62, 63, nullptr), 0);
    for (CBitmapFont& font : fonts)
        font.m_iSpacing = -1;
    const SBox score = RightAlignedText(fonts[0], table.TextToGlyphs(L"12,345,678"), 157, 25);
    const std::wstring caption = std::wstring(table.GetText(80)) + L" 96";
    const SBox level = RightAlignedText(fonts[1], table.TextToGlyphs(caption.c_str()), 120, 52);
    EXPECT_TRUE(InHudAreas(score)) << Describe(score);
    EXPECT_TRUE(InHudAreas(level)) << Describe(level);
}

TEST(HudArt, ThePanelsLieOverTheirBarsGaugeAndTimerWithWindows)
{
    CBuiltData data;
    CArtSet hud(kHudSet);
    ASSERT_TRUE(hud.IsLoaded());
    // The bottom panel is clear over each bar's window, the lock lies inside it, and the bar is an
    // opaque picture of the window's size in colour, each bar its own.
    const SpriteFrame* pPanel = hud.Frame(0, 1);
    ASSERT_TRUE(pPanel);
    const SPicture panel = Render(hud, *pPanel, 0, 0, 800, 600);
    std::vector<std::array<float, 4>> barColours;
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE("bar " + std::to_string(i));
        const SBox window{static_cast<float>(132 + 68 * i), 541, static_cast<float>(188 + 68 * i), 597};
        float fMostAlpha = 0;
        for (int y = 541; y < 597; ++y)
            for (int x = 132 + 68 * i; x < 188 + 68 * i; ++x)
                fMostAlpha = std::max(fMostAlpha, panel.At(x, y)[3]);
        EXPECT_EQ(fMostAlpha, 0) << "the window is clear";
        SBox lock = Union(PlacedRects(hud, *hud.Frame(0, 15), static_cast<float>(125 + 68 * i), 540));
        EXPECT_TRUE(lock.x0 >= window.x0 && lock.y0 >= window.y0 && lock.x1 <= window.x1 && lock.y1 <= window.y1)
            << Describe(lock);
        const SpriteFrame* pBar = hud.Frame(0, 11 + i);
        ASSERT_TRUE(pBar);
        SBox bar = Union(PlacedRects(hud, *pBar, 0, 0));
        EXPECT_TRUE(bar.x0 == 0 && bar.y0 == 0 && bar.x1 == 56 && bar.y1 == 56) << Describe(bar);
        const SPicture picture = Render(hud, *pBar, 0, 0, 56, 56);
        float fLeastAlpha = 1;
        for (const auto& c : picture.px)
            fLeastAlpha = std::min(fLeastAlpha, c[3]);
        EXPECT_GE(fLeastAlpha, 0.9f);
        const std::array<float, 4> mean = MeanColour(picture);
        EXPECT_GT(std::max({mean[0], mean[1], mean[2]}) - std::min({mean[0], mean[1], mean[2]}), 0.1f) << "in colour";
        for (const auto& other : barColours)
            EXPECT_GT(std::hypot(mean[0] - other[0], mean[1] - other[1], mean[2] - other[2]), 0.1f);
        barColours.push_back(mean);
    }
    // The gauge and the timer's fill are the heights their cuts take, and the cover and the frame lie
    // over them while letting them show.
    const struct
    {
        const char* pszName;
        int nAnim, nStep, x, y, nHeight, nOverAnim, nOverStep, nOverX;
    } kFills[] = {{"gauge", 0, 2, 2, 68, 410, 0, 3, 0}, {"timer", 1, 1, 781, 178, 350, 1, 2, 800}};
    for (const auto& f : kFills)
    {
        SCOPED_TRACE(f.pszName);
        const SpriteFrame* pFill = hud.Frame(f.nAnim, f.nStep);
        const SpriteFrame* pOver = hud.Frame(f.nOverAnim, f.nOverStep);
        ASSERT_TRUE(pFill && pOver);
        EXPECT_EQ(pFill->m_Box.m_iY, 0);
        EXPECT_NEAR(pFill->m_Box.m_iH, f.nHeight, 10);
        const SBox fill = Union(PlacedRects(hud, *pFill, static_cast<float>(f.x), static_cast<float>(f.y)));
        EXPECT_EQ(fill.y1 - fill.y0, static_cast<float>(pFill->m_Box.m_iH));
        const SBox over = Union(PlacedRects(hud, *pOver, static_cast<float>(f.nOverX), 0));
        EXPECT_TRUE(over.x0 <= fill.x0 && over.y0 <= fill.y0 && over.x1 >= fill.x1 && over.y1 >= fill.y1)
            << Describe(over) << " over " << Describe(fill);
        const SPicture picture = Render(hud, *pOver, f.nOverX, 0, 800, 600);
        int nClear = 0, nAll = 0;
        for (int y = static_cast<int>(fill.y0); y < static_cast<int>(fill.y1); ++y)
            for (int x = static_cast<int>(fill.x0); x < static_cast<int>(fill.x1); ++x, ++nAll)
                nClear += picture.At(x, y)[3] < 0.5f;
        EXPECT_GT(nClear * 4, nAll * 3) << "the fill shows through";
    }
    // The lit menu button covers the button's round of 15 pixels at (422, 579).
    SBox button = Union(PlacedRects(hud, *hud.Frame(0, 4), 404, 559));
    EXPECT_TRUE(button.x0 <= 407 && button.y0 <= 564 && button.x1 >= 437 && button.y1 >= 594) << Describe(button);
}

TEST(HudArt, ThePowerUpPicturesAreCentredAtTheirSizes)
{
    CBuiltData data;
    CArtSet hud(kHudSet);
    ASSERT_TRUE(hud.IsLoaded());
    // The hammer and the bomb, the strikes' carrier, the sweeper's two layers.
    const int kSizes[5] = {64, 64, 80, 48, 48};
    for (int nStep = 0; nStep < 5; ++nStep)
    {
        SCOPED_TRACE("step " + std::to_string(nStep));
        const SpriteFrame* pFrame = hud.Frame(4, nStep);
        ASSERT_TRUE(pFrame);
        SBox b = Union(PlacedRects(hud, *pFrame, 0, 0));
        EXPECT_NEAR(b.x0 + b.x1, 0, 1);
        EXPECT_NEAR(b.y0 + b.y1, 0, 1);
        EXPECT_NEAR(std::max(b.x1 - b.x0, b.y1 - b.y0), kSizes[nStep], kSizes[nStep] / 8);
    }
}

TEST(TreasureArt, EachLevelsPieceFitsACellAndItsTreasureTheSocketClearOfTheCaption)
{
    CBuiltData data;
    CStringTable table;
    ASSERT_TRUE(LoadGameStrings(table));
    CBitmapFont font;
    ASSERT_EQ(font.Load(62, 63, nullptr), 0);
    font.m_iSpacing = -1;
    const std::wstring caption = std::wstring(table.GetText(80)) + L" 96";
    const SBox level = RightAlignedText(font, table.TextToGlyphs(caption.c_str()), 120, 52);
    for (int nChapter = 0; nChapter < 4; ++nChapter)
    {
        CArtSet sheet(21 + 4 * nChapter);
        ASSERT_TRUE(sheet.IsLoaded());
        for (int nLevel = 24 * nChapter; nLevel < 24 * nChapter + 24; ++nLevel)
        {
            SCOPED_TRACE("level " + std::to_string(nLevel));
            const SpriteFrame* pFrame = sheet.Frame(3 + 2 * ((nLevel / 12) % 2), (nLevel / 3) % 4);
            ASSERT_TRUE(pFrame);
            // Three levels' pieces, then the whole treasure that the interlude's slot shows.
            ASSERT_EQ(pFrame->m_Pieces.size(), 4u);
            // The level's own piece, drawn alone on a goal piece in a cell.
            const SpritePiece* pPiece = sheet.Set().GetPiece(pFrame->m_Pieces[static_cast<size_t>(nLevel % 3)]);
            const SpriteRect* pRect = sheet.Set().GetRect(pPiece->m_iRect);
            EXPECT_GT(pRect->m_iW * pRect->m_iH, 0);
            EXPECT_LE(pRect->m_iW, 40);
            EXPECT_LE(pRect->m_iH, 40);
            // The whole treasure at 0.75 about the socket's centre.
            for (const SBox& b : PlacedRects(sheet, *pFrame, 32, 32, 0.75f))
            {
                EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= 60 && b.y1 <= 60) << Describe(b);
                EXPECT_TRUE(b.x1 <= level.x0 || b.y1 <= level.y0 || b.x0 >= level.x1 || b.y0 >= level.y1)
                    << Describe(b) << " under the caption " << Describe(level);
            }
        }
    }
}
