#include "board_art.h"
#include "palette.h"

#include <algorithm>
#include <cmath>

using namespace palette;

namespace
{

const char* const kTreasureTextureName = "treasures.png";
constexpr int kTreasureTextureSize = 512;

// Each treasure is painted whole on a canvas about its origin and cut into its three pieces.
constexpr int kCanvasW = 64, kCanvasH = 44;
constexpr float kOriginX = 32, kOriginY = 34;
static_assert(kOriginX + kTreasureLeft >= 0 && kOriginX + kTreasureRight <= kCanvasW, "the canvas holds a treasure");
static_assert(kOriginY + kTreasureTop >= 0 && kOriginY + kTreasureBottom <= kCanvasH, "the canvas holds a treasure");

// A chapter's materials: the metal its treasures are made of and the stones set in them.
struct SMaterial
{
    SColour m_Metal;
    SColour m_Gem;
};

SMaterial ChapterMaterial(int nChapter)
{
    switch (nChapter)
    {
    case 1: // the reed shore: gold and teal
        return {Gold(), Teal()};
    case 2: // the willow hollow: rose copper and jade
        return {Rgb(0xE39A72), Rgb(0x5DBB4A)};
    case 3: // the old mill: silver and coral
        return {Rgb(0xCBD2DE), Coral()};
    default: // the lantern isle: verdigris and violet
        return {Rgb(0x7CC4B0), Rgb(0x8A5AD8)};
    }
}

// Painting about the treasure's origin.
class CTreasurePainter
{
public:
    CTreasurePainter(CImage& image, const SMaterial& material) : m_Image(image), m_Material(material) {}

    void Metal(const Sdf& d, float fOutline = 1.2f)
    {
        Fill(d, Mix(m_Material.m_Metal, Cream(), 0.55f), Mix(m_Material.m_Metal, Ink(), 0.4f),
             Mix(m_Material.m_Metal, Ink(), 0.75f), fOutline);
        // A shine along the upper part.
        const float fTop = Top(d);
        Fill([&](float x, float y) { return std::max(d(x, y) + 2.2f, y - fTop - 6); }, White(0.35f), White(0.05f),
             White(0), 0);
    }
    void Gem(float x, float y, float r)
    {
        const SColour g = m_Material.m_Gem;
        Fill([=](float px, float py) { return CircleDistance(px, py, x, y, r); }, Mix(g, White(), 0.45f),
             Mix(g, Ink(), 0.35f), Ink(), std::max(0.8f, r * 0.18f));
        Fill([=](float px, float py) { return CircleDistance(px, py, x - r * 0.3f, y - r * 0.35f, r * 0.35f); },
             White(0.8f), White(0.3f), White(0), 0);
    }
    void Fill(const Sdf& d, const SColour& top, const SColour& bottom, const SColour& outline, float fOutline)
    {
        const float t = Top(d), b = Bottom(d);
        m_Image.DrawShape(
            0, t + kOriginY, static_cast<float>(kCanvasW), b + kOriginY,
            [&](float x, float y) { return d(x - kOriginX, y - kOriginY); }, top, bottom, outline, fOutline);
    }
    const SMaterial& Material() const { return m_Material; }
    CImage& Image() { return m_Image; }

private:
    // The first and last rows the shape covers, about the origin: its gradient runs over them.
    static float Top(const Sdf& d)
    {
        for (float y = -kOriginY; y < kCanvasH - kOriginY; y += 1)
            for (float x = -kOriginX; x < kCanvasW - kOriginX; x += 1)
                if (d(x, y) < 0)
                    return y;
        return 0;
    }
    static float Bottom(const Sdf& d)
    {
        for (float y = kCanvasH - kOriginY; y > -kOriginY; y -= 1)
            for (float x = -kOriginX; x < kCanvasW - kOriginX; x += 1)
                if (d(x, y) < 0)
                    return y;
        return 0;
    }

    CImage& m_Image;
    SMaterial m_Material;
};

Sdf Polygon(const Points& points)
{
    return [points](float x, float y) { return PolygonDistance(points, x, y); };
}

Sdf Band(float ax, float ay, float bx, float by, float r)
{
    return [=](float x, float y) { return SegmentDistance(x, y, ax, ay, bx, by) - r; };
}

// The eight treasures of a chapter; each returns which of its three pieces a point of it belongs to.
typedef int (*PieceOf)(float x, float y);

int ByColumns(float x, float a, float b) { return x < a ? 0 : x < b ? 1 : 2; }

int PaintCrown(CTreasurePainter& p)
{
    p.Metal(Polygon({{-24, 4}, {-24, -6}, {-26, -23}, {-12, -12}, {0, -27}, {12, -12}, {26, -23}, {24, -6}, {24, 4}}));
    p.Metal([](float x, float y) { return BoxDistance(x, y, 0, -1, 25, 5, 2); });
    for (float x : {-14.0f, 0.0f, 14.0f})
        p.Gem(x, -1, x == 0 ? 4.0f : 3.0f);
    p.Gem(-25, -24, 2.6f);
    p.Gem(0, -27, 2.8f);
    p.Gem(25, -24, 2.6f);
    return 0;
}

int PaintTeapot(CTreasurePainter& p)
{
    p.Metal([](float x, float y) { return std::fabs(CircleDistance(x, y, 18, -12, 7.5f)) - 2.2f; });
    p.Metal(Band(-10, -9, -24, -21, 3));
    p.Metal([](float x, float y) { return BoxDistance(x, y, 2, 2.5f, 11, 2.5f, 1.5f); });
    p.Metal([](float x, float y) { return CircleDistance(x, y, 2, -11, 14); });
    p.Metal([](float x, float y) { return BoxDistance(x, y, 2, -23, 8, 2.5f, 2); });
    p.Gem(2, -27, 2.6f);
    p.Gem(2, -9, 4.5f);
    return 0;
}

int PaintKey(CTreasurePainter& p)
{
    p.Metal([](float x, float y) { return std::fabs(CircleDistance(x, y, -15, -13, 9.3f)) - 3; });
    p.Metal([](float x, float y) { return BoxDistance(x, y, 6, -13, 15, 4, 1.5f); });
    p.Metal([](float x, float y)
            { return std::min(BoxDistance(x, y, 15, -4, 2.8f, 7, 1), BoxDistance(x, y, 23, -5, 2.8f, 8, 1)); });
    p.Metal([](float x, float y) { return BoxDistance(x, y, -3, -13, 2.2f, 5.5f, 1); });
    p.Gem(-15, -13, 4.2f);
    return 0;
}

int PaintFish(CTreasurePainter& p)
{
    p.Metal(Polygon({{12, -12}, {27, -26}, {24, -12}, {27, 2}}));
    p.Metal(Polygon({{-4, -21}, {6, -28}, {8, -19}}));
    p.Metal(
        [](float x, float y)
        { return (std::sqrt((x + 3) * (x + 3) / (19.0f * 19.0f) + (y + 12) * (y + 12) / (11.0f * 11.0f)) - 1) * 11; });
    for (int i = 0; i < 3; ++i)
        p.Fill([=](float x, float y) { return std::fabs(CircleDistance(x, y, -2 + 6.5f * i, -12, 6)) - 0.6f; },
               WithAlpha(Mix(p.Material().m_Metal, Ink(), 0.5f), 0.7f),
               WithAlpha(Mix(p.Material().m_Metal, Ink(), 0.5f), 0.7f), Ink(0), 0);
    p.Gem(-13, -14, 3.2f);
    return 0;
}

int PaintShip(CTreasurePainter& p)
{
    p.Fill(Polygon({{2, -27.5f}, {2, -9}, {20, -9}}), Cream(), Mix(Cream(), Lavender(), 0.3f), Ink(), 1.1f);
    p.Fill(Polygon({{-2, -23.5f}, {-2, -9}, {-17, -9}}), Cream(), Mix(Cream(), Lavender(), 0.3f), Ink(), 1.1f);
    p.Metal(Band(0, -27.5f, 0, -6, 1.3f), 0.9f);
    p.Fill(Polygon({{0, -27.5f}, {8, -24.5f}, {0, -21.5f}}), Mix(p.Material().m_Gem, White(), 0.3f), p.Material().m_Gem,
           Ink(), 0.8f);
    p.Metal(Polygon({{-26, -7}, {26, -7}, {18, 4}, {-18, 4}}));
    for (float x : {-12.0f, 0.0f, 12.0f})
        p.Gem(x, -2, 2.2f);
    return 0;
}

int PaintNecklace(CTreasurePainter& p)
{
    for (int i = 0; i < 13; ++i)
    {
        if (i == 6)
            continue;
        float x = -25 + 50 * static_cast<float>(i) / 12, y = -26 + 19 * (1 - (x / 25) * (x / 25));
        if (i % 3 == 0)
            p.Gem(x, y, 2.8f);
        else
            p.Metal([=](float px, float py) { return CircleDistance(px, py, x, y, 2.6f); }, 0.8f);
    }
    p.Metal(Polygon({{0, -10}, {8, -2}, {0, 6}, {-8, -2}}));
    p.Gem(0, -2, 3.5f);
    return 0;
}

int PaintSpyglass(CTreasurePainter& p)
{
    const float a = -0.3f, ca = std::cos(a), sa = std::sin(a);
    auto tube = [=](float x0, float x1, float r)
    {
        return [=](float x, float y)
        {
            float u = ca * x + sa * (y + 12), v = -sa * x + ca * (y + 12);
            return BoxDistance(u, v, (x0 + x1) / 2, 0, (x1 - x0) / 2, r, 1.5f);
        };
    };
    p.Metal(tube(8, 25.5f, 8.5f));
    p.Metal(tube(-10, 9, 7));
    p.Metal(tube(-25.5f, -9, 5.5f));
    for (float u : {-10.0f, 8.5f, 24.5f})
        p.Fill(tube(u - 1.5f, u + 1.5f,
                    u > 20  ? 9.5f
                    : u > 0 ? 8.5f
                            : 7),
               Mix(p.Material().m_Gem, White(), 0.35f), Mix(p.Material().m_Gem, Ink(), 0.3f), Ink(), 0.8f);
    return 0;
}

int PaintMedallion(CTreasurePainter& p)
{
    p.Metal([](float x, float y) { return CircleDistance(x, y, 0, -12, 17.5f); });
    p.Fill([](float x, float y) { return CircleDistance(x, y, 0, -12, 12.5f); },
           Mix(p.Material().m_Gem, White(), 0.25f), Mix(p.Material().m_Gem, Ink(), 0.45f),
           Mix(p.Material().m_Metal, Ink(), 0.6f), 1);
    DrawPolygon(p.Image(), StarPoints(kOriginX, kOriginY - 12.5f, 10), Cream(), p.Material().m_Metal, Ink(0.8f), 1);
    for (int i = 0; i < 6; ++i)
    {
        float t = kPi * static_cast<float>(i) / 3 + kPi / 6;
        p.Gem(15 * std::cos(t), -12 + 15 * std::sin(t), 1.8f);
    }
    return 0;
}

struct SDesign
{
    int (*m_pPaint)(CTreasurePainter&);
    PieceOf m_pPieceOf;
};

const SDesign kDesigns[8] = {
    {PaintCrown, [](float x, float) { return ByColumns(x, -8, 8); }},
    {PaintTeapot, [](float x, float) { return ByColumns(x, -6, 10); }},
    {PaintKey, [](float x, float) { return ByColumns(x, -14, 8); }},
    {PaintFish, [](float x, float) { return ByColumns(x, -8, 11.5f); }},
    {PaintShip, [](float x, float) { return ByColumns(x, -9, 9); }},
    {PaintNecklace, [](float x, float) { return ByColumns(x, -9.5f, 9.5f); }},
    {PaintSpyglass, [](float x, float) { return ByColumns(x, -9.5f, 8.5f); }},
    {PaintMedallion,
     [](float x, float y)
     {
         float a = std::atan2(y + 12, x);
         return a >= -kPi / 2 && a < kPi / 6 ? 0 : a >= kPi / 6 && a < 5 * kPi / 6 ? 1 : 2;
     }},
};

// Adds one treasure: its three pieces on the sheet and the frame that places them about the origin.
int AddTreasure(SSpriteSet& set, CSheetPacker& sheet, int nTexture, int nDesign, const SMaterial& material)
{
    CImage whole(kCanvasW, kCanvasH);
    CTreasurePainter painter(whole, material);
    kDesigns[nDesign].m_pPaint(painter);
    SSpriteFrame frame;
    int fx0 = 1 << 20, fy0 = 1 << 20, fx1 = -(1 << 20), fy1 = -(1 << 20);
    for (int k = 0; k < 3; ++k)
    {
        int x0 = kCanvasW, y0 = kCanvasH, x1 = 0, y1 = 0;
        auto inPiece = [&](int x, int y)
        {
            return kDesigns[nDesign].m_pPieceOf(static_cast<float>(x) + 0.5f - kOriginX,
                                                static_cast<float>(y) + 0.5f - kOriginY) == k;
        };
        for (int y = 0; y < kCanvasH; ++y)
            for (int x = 0; x < kCanvasW; ++x)
                if (inPiece(x, y) && whole.Get(x, y).a > 0.02f)
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
        const std::string name = "treasure " + std::to_string(nDesign) + " piece " + std::to_string(k);
        if (x1 <= x0 || x1 - x0 > kTreasurePieceMax || y1 - y0 > kTreasurePieceMax)
            KitFail(name + " is empty or does not fit a cell");
        if (x0 < kOriginX + kTreasureLeft || x1 > kOriginX + kTreasureRight || y0 < kOriginY + kTreasureTop ||
            y1 > kOriginY + kTreasureBottom)
            KitFail(name + " leaves its box by the socket: " + std::to_string(x0 - kOriginX) + ", " +
                    std::to_string(y0 - kOriginY) + " to " + std::to_string(x1 - kOriginX) + ", " +
                    std::to_string(y1 - kOriginY));
        CImage piece(x1 - x0, y1 - y0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (inPiece(x, y))
                    piece.Set(x - x0, y - y0, whole.Get(x, y));
        SSpriteRect rect = sheet.Place(piece, nTexture);
        set.m_Rects.push_back(rect);
        SSpritePiece p;
        p.m_nRect = static_cast<int>(set.m_Rects.size()) - 1;
        p.m_nDx = x0 - static_cast<int>(kOriginX);
        p.m_nDy = y0 - static_cast<int>(kOriginY);
        set.m_Pieces.push_back(p);
        frame.m_Pieces.push_back(static_cast<int>(set.m_Pieces.size()) - 1);
        fx0 = std::min(fx0, p.m_nDx), fy0 = std::min(fy0, p.m_nDy);
        fx1 = std::max(fx1, p.m_nDx + rect.m_nW), fy1 = std::max(fy1, p.m_nDy + rect.m_nH);
    }
    frame.m_nX = fx0, frame.m_nY = fy0, frame.m_nW = fx1 - fx0, frame.m_nH = fy1 - fy0;
    set.m_Frames.push_back(frame);
    set.m_bFrameBoxes = true;
    return static_cast<int>(set.m_Frames.size()) - 1;
}

} // namespace

STreasures PaintTreasures()
{
    STreasures treasures{SSpriteSet(), CImage(kTreasureTextureSize, kTreasureTextureSize)};
    CSheetPacker sheet(kTreasureTextureSize, kTreasureTextureSize);
    for (int c = 1; c <= 4; ++c)
        for (int d = 0; d < 8; ++d)
            AddTreasure(treasures.m_Layout, sheet, 0, d, ChapterMaterial(c));
    treasures.m_Texture = sheet.Sheet();
    return treasures;
}

void AddTreasures(SSpriteSet& set, int nChapter, const STreasures& treasures, NamedTextures& textures)
{
    int nTexture = static_cast<int>(std::find(set.m_Textures.begin(), set.m_Textures.end(), kTreasureTextureName) -
                                    set.m_Textures.begin());
    if (nTexture == static_cast<int>(set.m_Textures.size()))
        set.m_Textures.push_back(kTreasureTextureName);
    const SSpriteSet& layout = treasures.m_Layout;
    for (int h = 0; h < 2; ++h)
    {
        SSpriteAnim anim;
        for (int s = 0; s < 4; ++s)
        {
            SSpriteFrame frame = layout.m_Frames[static_cast<size_t>(8 * (nChapter - 1) + 4 * h + s)];
            for (int& nPiece : frame.m_Pieces)
            {
                SSpritePiece piece = layout.m_Pieces[static_cast<size_t>(nPiece)];
                SSpriteRect rect = layout.m_Rects[static_cast<size_t>(piece.m_nRect)];
                rect.m_nTexture = nTexture;
                set.m_Rects.push_back(rect);
                piece.m_nRect = static_cast<int>(set.m_Rects.size()) - 1;
                set.m_Pieces.push_back(piece);
                nPiece = static_cast<int>(set.m_Pieces.size()) - 1;
            }
            set.m_Frames.push_back(frame);
            anim.m_Steps.push_back(AddStep(set, static_cast<int>(set.m_Frames.size()) - 1));
        }
        set.m_Anims[static_cast<size_t>(3 + 2 * h)] = anim;
    }
    set.m_bFrameBoxes = true;
    const bool bNamed = std::any_of(textures.begin(), textures.end(),
                                    [](const SNamedTexture& t) { return t.m_Name == kTreasureTextureName; });
    if (!bNamed)
        textures.push_back(
            {kTreasureTextureName, treasures.m_Texture, "the treasures of the chapter sheets (by name)"});
}
