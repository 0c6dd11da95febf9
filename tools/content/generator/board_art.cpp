#include "board_art.h"

#include "palette.h"

#include <algorithm>
#include <cmath>

using namespace palette;

namespace
{

const char* const kBoardTextureName = "board_art.png";
constexpr int kBoardTextureSize = 512;

// A repeatable scatter for the pictures' grain, so that they never change with the C library.
float Jitter(int i, int nSeed)
{
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(nSeed) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

// The convex hull of a set of points, anticlockwise on the screen.
Points Hull(Points points)
{
    std::sort(points.begin(), points.end());
    auto cross =
        [](const std::pair<float, float>& o, const std::pair<float, float>& a, const std::pair<float, float>& b)
    { return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first); };
    Points hull(points.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i)
    {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
            --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

Points Circle(float cx, float cy, float r, int n = 48)
{
    Points points;
    for (int i = 0; i < n; ++i)
    {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
}

// A polygon with its corners rounded by r: the polygon drawn toward its centre and grown back.
Sdf RoundedPolygon(const Points& points, float cx, float cy, float fInradius, float r)
{
    const float k = (fInradius - r) / fInradius;
    Points inner;
    for (const auto& p : points)
        inner.push_back({cx + (p.first - cx) * k, cy + (p.second - cy) * k});
    return [inner, r](float x, float y) { return PolygonDistance(inner, x, y) - r; };
}

struct SCellShape
{
    int m_nW, m_nH;
    Sdf m_Edge; // the distance to the cell's edge, negative inside
    bool m_bHexagonal;
};

SCellShape HexagonalCell()
{
    const Points hex = {{0, 22}, {13, 0}, {39, 0}, {52, 22}, {39, 44}, {13, 44}};
    return {52, 44, [hex](float x, float y) { return PolygonDistance(hex, x, y); }, true};
}

SCellShape SquareCell()
{
    return {40, 40, [](float x, float y) { return BoxDistance(x, y, 20, 20, 20, 20, 0); }, false};
}

// The bare cell: a dark floor tile whose edges meet its neighbours' without a seam.
void PaintFloor(CImage& image, const SCellShape& cell)
{
    const Sdf& d = cell.m_Edge;
    const float w = static_cast<float>(cell.m_nW), h = static_cast<float>(cell.m_nH);
    image.DrawShape(
        0, 0, w, h, [&](float x, float y) { return d(x, y) - 0.6f; }, Mix(Night(), Dusk(), 0.45f),
        Mix(Night(), Ink(), 0.35f), Ink(), 1.4f);
    image.DrawShape(
        0, 0, w, h, [&](float x, float y) { return std::fabs(d(x, y) + 3.2f) - 0.6f; }, Lavender(0.2f), Lavender(0.08f),
        Lavender(0), 0);
}

// Tiles over the floor, one a layer, stacked: each layer lifts the top a little higher on another
// edge and lightens it, so that the count reads round the piece by the top's tone and at the foot by
// the edges.
void PaintLayers(CImage& image, const SCellShape& cell, int nLayers)
{
    const Sdf& d = cell.m_Edge;
    const float w = static_cast<float>(cell.m_nW), h = static_cast<float>(cell.m_nH);
    const SColour kPlates[3] = {Mix(Dusk(), Teal(), 0.6f), Mix(Teal(), Mint(), 0.5f), Mix(Mint(), Cream(), 0.55f)};
    for (int k = 0; k < nLayers; ++k)
    {
        const float fInset = 2.2f, fLift = 1.8f * static_cast<float>(k + 1);
        const SColour plate = kPlates[k];
        // The plate stays inside the cell however high it lies.
        const Sdf top = [&](float x, float y) { return std::max(d(x, y + fLift) + fInset, d(x, y) + 1.2f); };
        const Sdf side = [&](float x, float y) { return std::max(d(x, y + fLift - 1.8f) + fInset, d(x, y) + 1.2f); };
        image.DrawShape(0, 0, w, h, side, Mix(plate, Ink(), 0.45f), Mix(plate, Ink(), 0.6f), Mix(plate, Ink(), 0.8f),
                        0.7f);
        image.DrawShape(0, 0, w, h, top, Mix(plate, White(), 0.2f), Mix(plate, Ink(), 0.08f), Mix(plate, Ink(), 0.5f),
                        0.8f);
        // A bright lip along the top edge of the plate.
        image.DrawShape(
            0, 0, w, h, [&](float x, float y) { return std::max(std::fabs(top(x, y) + 1.6f) - 0.5f, y - h * 0.45f); },
            White(0.4f), White(0.1f), White(0), 0);
    }
}

CImage PaintCell(const SCellShape& cell, int nStep)
{
    CImage image(cell.m_nW, cell.m_nH);
    const float w = static_cast<float>(cell.m_nW), h = static_cast<float>(cell.m_nH);
    if (nStep == 4)
    {
        // The overlay the board tints and fades: white, strongest at the rim.
        image.DrawShape(
            0, 0, w, h, [&](float x, float y) { return cell.m_Edge(x, y) - 0.6f; }, White(0.75f), White(0.75f), White(),
            2.5f);
        return image;
    }
    PaintFloor(image, cell);
    PaintLayers(image, cell, nStep);
    return image;
}

// The border: step 0 a gold rim round the cell's edge, step 1 a soft shadow under it; the cells
// cover all but what lies beyond the board's edge.
CImage PaintDecoration(const SCellShape& cell, int nStep, int nMargin)
{
    CImage image(cell.m_nW + 2 * nMargin, cell.m_nH + 2 * nMargin);
    const float m = static_cast<float>(nMargin);
    const Sdf d = Shifted(cell.m_Edge, m, m);
    if (nStep == 0)
        image.DrawShape(
            0, 0, static_cast<float>(image.Width()), static_cast<float>(image.Height()),
            [&](float x, float y) { return std::fabs(d(x, y) - 1.2f) - 2.4f; }, Gold(), Amber(), Ink(), 1.3f);
    else
        DrawSoftShape(
            image, 0, 0, static_cast<float>(image.Width()), static_cast<float>(image.Height()),
            [&](float x, float y) { return d(x - 1.5f, y - 3.0f) - 3.0f; }, Ink(0.6f), m - 4.5f);
    return image;
}

// A rock inside the cell: grey stone, or a bigger, darker boulder with moss that holds the column.
CImage PaintRock(const SCellShape& cell, bool bBoulder)
{
    CImage image(cell.m_nW, cell.m_nH);
    const float cx = static_cast<float>(cell.m_nW) / 2, cy = static_cast<float>(cell.m_nH) / 2 + 1;
    const float rx = bBoulder ? (cell.m_bHexagonal ? 22.0f : 18.5f) : 15.0f;
    const float ry = bBoulder ? 18.0f : 13.0f;
    const int nSeed = bBoulder ? 11 : 5;
    Points rock;
    for (int i = 0; i < 11; ++i)
    {
        float a = 2 * kPi * (static_cast<float>(i) + 0.3f * Jitter(i, nSeed)) / 11;
        float f = 0.86f + 0.14f * Jitter(i, nSeed + 1);
        rock.push_back({cx + rx * f * std::cos(a), cy + ry * f * std::sin(a)});
    }
    const Sdf d = RoundedPolygon(rock, cx, cy, std::min(rx, ry) * 0.8f, 3);
    const float w = static_cast<float>(cell.m_nW), h = static_cast<float>(cell.m_nH);
    DrawSoftShape(image, 0, 0, w, h, Shifted(d, 1, 2.5f), Ink(0.5f), 3);
    const SColour top = bBoulder ? Rgb(0x9A8778) : Rgb(0xC9C0B4), bottom = bBoulder ? Rgb(0x3F342E) : Rgb(0x6E645C);
    image.DrawShape(0, 0, w, h, d, top, bottom, Ink(), 1.5f);
    // A lit face toward the upper left.
    image.DrawShape(
        0, 0, w, h,
        [&](float x, float y)
        { return std::max(d(x, y) + 3, CircleDistance(x, y, cx - rx * 0.35f, cy - ry * 0.45f, rx * 0.6f)); },
        White(0.35f), White(0.05f), White(0), 0);
    for (int i = 0; i < 14; ++i)
    {
        float x = cx + (Jitter(i, nSeed + 7) - 0.5f) * rx * 1.4f, y = cy + (Jitter(i, nSeed + 8) - 0.5f) * ry * 1.4f;
        if (d(x, y) < -2)
            image.DrawEllipse(x, y, 0.9f, 0.9f, Ink(0.35f), Ink(0.35f), Ink(0), 0);
    }
    // Cracks; the boulder also carries moss at its foot.
    const float crack[][4] = {{-0.1f, -0.9f, 0.1f, -0.1f}, {0.1f, -0.1f, -0.25f, 0.5f}, {0.1f, -0.1f, 0.6f, 0.2f}};
    for (int i = 0; i < (bBoulder ? 3 : 2); ++i)
    {
        float ax = cx + crack[i][0] * rx, ay = cy + crack[i][1] * ry, bx = cx + crack[i][2] * rx,
              by = cy + crack[i][3] * ry;
        image.DrawShape(
            0, 0, w, h, [&](float x, float y) { return SegmentDistance(x, y, ax, ay, bx, by) - 0.7f; }, Ink(0.75f),
            Ink(0.75f), Ink(0), 0);
    }
    if (bBoulder)
        for (int i = 0; i < 9; ++i)
        {
            float a = kPi * (0.15f + 0.7f * Jitter(i, 31));
            float x = cx + rx * 0.8f * std::cos(a), y = cy + ry * 0.8f * std::sin(a);
            image.DrawEllipse(x, y, 3.2f, 2.2f, Mint(), Teal(), Mix(Teal(), Ink(), 0.5f), 0.8f);
        }
    return image;
}

// Frost over a frozen piece: clear ice in the cell's shape with a bright rim and streaks.
CImage PaintIce(const SCellShape& cell)
{
    CImage image(cell.m_nW, cell.m_nH);
    const float w = static_cast<float>(cell.m_nW), h = static_cast<float>(cell.m_nH);
    const Sdf d = [&](float x, float y) { return cell.m_Edge(x, y) + 2.5f; };
    image.DrawShape(0, 0, w, h, d, Rgb(0xD8F6FF, 0.5f), Rgb(0x7FD2F0, 0.35f), White(0.9f), 1.6f);
    for (int i = 0; i < 3; ++i)
    {
        float x0 = w * (0.2f + 0.22f * static_cast<float>(i)), y0 = h * 0.25f, len = 10 - 2.5f * i;
        image.DrawShape(
            0, 0, w, h,
            [&](float x, float y)
            { return std::max(SegmentDistance(x, y, x0, y0 + len, x0 + len, y0) - 1.3f, d(x, y)); },
            White(0.7f), White(0.45f), White(0), 0);
    }
    // Crystals in two corners.
    for (int k = 0; k < 2; ++k)
    {
        float fx = k ? w * 0.78f : w * 0.26f, fy = k ? h * 0.74f : h * 0.2f;
        for (int a = 0; a < 3; ++a)
        {
            float ang = kPi * static_cast<float>(a) / 3;
            float dx = 4 * std::cos(ang), dy = 4 * std::sin(ang);
            image.DrawShape(
                0, 0, w, h,
                [&](float x, float y) { return SegmentDistance(x, y, fx - dx, fy - dy, fx + dx, fy + dy) - 0.6f; },
                White(0.9f), White(0.9f), White(0), 0);
        }
    }
    return image;
}

// A wooden crate in the cell's shape, banded and nailed.
CImage PaintBlock(const SCellShape& cell)
{
    CImage image(cell.m_nW, cell.m_nH);
    const float w = static_cast<float>(cell.m_nW), h = static_cast<float>(cell.m_nH);
    const Sdf d = [&](float x, float y) { return cell.m_Edge(x, y) + 1.5f; };
    image.DrawShape(0, 0, w, h, d, Rgb(0xC98A4B), Rgb(0x7A4A26), Ink(), 1.6f);
    for (int i = 1; i < 4; ++i)
    {
        float y0 = h * static_cast<float>(i) / 4;
        image.DrawShape(
            0, 0, w, h, [&](float x, float y) { return std::max(std::fabs(y - y0) - 0.6f, d(x, y) + 1); },
            Rgb(0x4A2A14, 0.8f), Rgb(0x4A2A14, 0.8f), Ink(0), 0);
    }
    // The grain, and a band round the inside with nails at its corners.
    for (int i = 0; i < 10; ++i)
    {
        float y0 = h * (0.06f + 0.25f * static_cast<float>(i % 4) + 0.12f * Jitter(i, 3));
        float x0 = w * (0.15f + 0.7f * Jitter(i, 4)), len = 4 + 6 * Jitter(i, 5);
        image.DrawShape(
            0, 0, w, h,
            [&](float x, float y) { return std::max(SegmentDistance(x, y, x0, y0, x0 + len, y0) - 0.4f, d(x, y) + 2); },
            Rgb(0xE8B070, 0.5f), Rgb(0xE8B070, 0.5f), Ink(0), 0);
    }
    image.DrawShape(
        0, 0, w, h, [&](float x, float y) { return std::fabs(d(x, y) + 4) - 1.6f; }, Rgb(0xB9B2AA), Rgb(0x6A6460),
        Ink(0.8f), 0.8f);
    const float nails[][2] = {{0.3f, 0.18f}, {0.7f, 0.18f}, {0.3f, 0.82f}, {0.7f, 0.82f}};
    for (const auto& n : nails)
        image.DrawEllipse(w * n[0], h * n[1], 1.6f, 1.6f, Cream(), Rgb(0x8A8480), Ink(), 0.7f);
    return image;
}

constexpr int kPieceSize = 40;
constexpr float kPieceCentre = kPieceSize / 2.0f;

// Each colour its own silhouette, all about the picture's centre and within 38 pixels.
Sdf PieceShape(int nType)
{
    const float c = kPieceCentre;
    switch (nType)
    {
    case 0: // heart
    {
        Points heart;
        for (int i = 0; i < 96; ++i)
        {
            float t = 2 * kPi * static_cast<float>(i) / 96;
            float s = std::sin(t);
            float x = 16 * s * s * s;
            float y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
            heart.push_back({c + 1.12f * x, c - 2.6f + 1.12f * y});
        }
        return [heart](float x, float y) { return PolygonDistance(heart, x, y); };
    }
    case 1: // triangle
        return RoundedPolygon({{c, c - 17}, {c + 18.5f, c + 14.5f}, {c - 18.5f, c + 14.5f}}, c, c + 3.8f, 10.6f, 3);
    case 2: // star
        return RoundedPolygon(StarPoints(c, c + 1.5f, 20), c, c + 1.5f, 9, 1.3f);
    case 3: // cross
        return [c](float x, float y)
        { return std::min(BoxDistance(x, y, c, c, 17, 6.8f, 3.5f), BoxDistance(x, y, c, c, 6.8f, 17, 3.5f)); };
    case 4: // flower of five petals
        return [c](float x, float y)
        {
            float d = CircleDistance(x, y, c, c + 0.5f, 8);
            for (int i = 0; i < 5; ++i)
            {
                float a = -kPi / 2 + 2 * kPi * static_cast<float>(i) / 5;
                d = std::min(d, CircleDistance(x, y, c + 10.5f * std::cos(a), c + 0.5f + 10.5f * std::sin(a), 7.8f));
            }
            return d;
        };
    case 5: // drop
    {
        Points drop = Circle(c, c + 5, 13.5f);
        drop.push_back({c, c - 18.5f});
        drop = Hull(drop);
        return [drop](float x, float y) { return PolygonDistance(drop, x, y); };
    }
    case 6: // diamond
        return RoundedPolygon({{c, c - 19}, {c + 13, c}, {c, c + 19}, {c - 13, c}}, c, c, 10.7f, 1.5f);
    case 7: // circle
        return [c](float x, float y) { return CircleDistance(x, y, c, c, 14); };
    case 8: // crescent, its horns to the upper right
        return [c](float x, float y)
        { return std::max(CircleDistance(x, y, c - 1, c + 1, 17), -CircleDistance(x, y, c + 7, c - 6, 13)); };
    default: // shield
    {
        Points shield = {{c - 15, c - 17}, {c + 15, c - 17}, {c + 15, c - 2}};
        for (int i = 1; i < 12; ++i)
        {
            float t = static_cast<float>(i) / 12;
            shield.push_back({c + 15 * (1 - t) * (1 - t * 0.3f), c - 2 + 21 * std::sin(t * kPi / 2)});
        }
        shield.push_back({c, c + 19});
        for (int i = 11; i > 0; --i)
        {
            float t = static_cast<float>(i) / 12;
            shield.push_back({c - 15 * (1 - t) * (1 - t * 0.3f), c - 2 + 21 * std::sin(t * kPi / 2)});
        }
        shield.push_back({c - 15, c - 2});
        return RoundedPolygon(shield, c, c, 13, 2.5f);
    }
    }
}

// A piece: a jewel of its colour with a drop shadow, an inner facet and a highlight; lit, the same
// silhouette brighter with a cream rim.
CImage PaintPiece(int nType, bool bLit)
{
    CImage image(kPieceSize, kPieceSize);
    const float s = static_cast<float>(kPieceSize);
    const Sdf d = PieceShape(nType);
    // Lightness apart from the hue, so that the colours also differ in grey: darker red, purple and
    // teal, lighter pink, orange, yellow and cream.
    const float kTone[10] = {-0.12f, 0.02f, 0.15f, 0.0f, -0.12f, 0.04f, -0.1f, 0.12f, 0.2f, -0.02f};
    const float fTone = kTone[nType];
    const SColour base = fTone < 0 ? Mix(Piece(nType), Ink(), -fTone) : Mix(Piece(nType), White(), fTone);
    DrawSoftShape(image, 0, 0, s, s, Shifted(d, 0.8f, 1.8f), Ink(0.4f), 2.2f);
    const SColour top = Mix(base, White(), bLit ? 0.7f : 0.35f),
                  bottom = Mix(base, bLit ? White() : Ink(), bLit ? 0.2f : 0.12f);
    const SColour edge = bLit ? Mix(Cream(), base, 0.25f) : Mix(base, Ink(), 0.6f);
    image.DrawShape(0, 0, s, s, d, top, bottom, edge, bLit ? 1.8f : 1.3f);
    // The facet: an inner shape lighter at its top, fading into the body.
    image.DrawShape(
        0, 0, s, s, [&](float x, float y) { return d(x, y) + 5; },
        WithAlpha(Mix(base, White(), bLit ? 0.8f : 0.45f), 0.55f), WithAlpha(Mix(base, White(), 0.1f), 0),
        WithAlpha(Mix(base, White(), 0.5f), 0.35f), 0.8f);
    image.DrawShape(
        0, 0, s, s,
        [&](float x, float y) { return std::max(d(x, y) + 2.5f, CircleDistance(x, y, s * 0.36f, s * 0.3f, s * 0.2f)); },
        White(bLit ? 0.9f : 0.7f), White(0.05f), White(0), 0);
    return image;
}

// An alpha-blended glow made of soft rays, so that it shows its turning.
CImage PaintRays(int nSize, const SColour& inner, const SColour& outer, int nRays, float fTwist)
{
    CImage image(nSize, nSize);
    const float c = static_cast<float>(nSize) / 2, r = c - 1;
    image.DrawGlow(c, c, r, outer);
    for (int i = 0; i < nRays; ++i)
    {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(nRays);
        float tx = c + r * std::cos(a + fTwist), ty = c + r * std::sin(a + fTwist);
        float lx = c + r * 0.35f * std::cos(a + 0.28f), ly = c + r * 0.35f * std::sin(a + 0.28f);
        float rx = c + r * 0.35f * std::cos(a - 0.28f), ry = c + r * 0.35f * std::sin(a - 0.28f);
        const Points ray = {{c, c}, {lx, ly}, {tx, ty}, {rx, ry}};
        DrawSoftShape(
            image, 0, 0, static_cast<float>(nSize), static_cast<float>(nSize),
            [&](float x, float y) { return PolygonDistance(ray, x, y); }, Mix(inner, outer, 0.4f), 2.5f);
    }
    image.DrawGlow(c, c, r * 0.6f, inner);
    return image;
}

// The ring: the goal's frame, the glow of a lit piece and the goal drop's halo, studded so that its
// turning shows.
CImage PaintRing()
{
    CImage image(44, 44);
    const float c = 22;
    image.DrawShape(
        0, 0, 44, 44, [&](float x, float y) { return std::fabs(CircleDistance(x, y, c, c, 18.5f)) - 1.8f; }, Cream(),
        Gold(), Mix(Amber(), Ink(), 0.4f), 1);
    for (int i = 0; i < 8; ++i)
    {
        float a = kPi * static_cast<float>(i) / 4, x = c + 18.5f * std::cos(a), y = c + 18.5f * std::sin(a);
        float ux = std::cos(a), uy = std::sin(a);
        const float fLong = i % 2 ? 2.6f : 3.8f, fWide = i % 2 ? 1.8f : 2.4f;
        DrawPolygon(image,
                    {{x + ux * fLong, y + uy * fLong},
                     {x - uy * fWide, y + ux * fWide},
                     {x - ux * fLong, y - uy * fLong},
                     {x + uy * fWide, y - ux * fWide}},
                    White(), i % 2 ? Gold() : Mint(), Mix(Amber(), Ink(), 0.5f), 0.8f);
    }
    return image;
}

// The chain link: a gold capsule from the origin about 40 pixels along +x.
CImage PaintLink()
{
    CImage image(44, 14);
    image.DrawShape(
        0, 0, 44, 14, [](float x, float y) { return std::fabs(SegmentDistance(x, y, 8, 7, 36, 7) - 3.6f) - 1.7f; },
        Cream(), Amber(), Ink(), 1);
    image.DrawGlow(22, 7, 6, White(0.5f));
    return image;
}

// The lock's chains behind a piece (below) and its padlocks in front (above); level 2 doubles both.
void DrawChain(CImage& image, float ax, float ay, float bx, float by)
{
    const float len = std::hypot(bx - ax, by - ay), ux = (bx - ax) / len, uy = (by - ay) / len;
    const int n = 5;
    for (int i = 0; i < n; ++i)
    {
        float t0 = (static_cast<float>(i) + 0.1f) / n, t1 = (static_cast<float>(i) + 0.9f) / n;
        float x0 = ax + (bx - ax) * t0, y0 = ay + (by - ay) * t0, x1 = ax + (bx - ax) * t1, y1 = ay + (by - ay) * t1;
        const float fWidth = i % 2 ? 1.4f : 3.2f;
        image.DrawShape(
            0, 0, static_cast<float>(image.Width()), static_cast<float>(image.Height()),
            [&](float x, float y)
            {
                float d =
                    SegmentDistance(x, y, x0 + ux * 1.5f, y0 + uy * 1.5f, x1 - ux * 1.5f, y1 - uy * 1.5f) - fWidth;
                return i % 2 ? d - 0.6f : std::fabs(d + 0.2f) - 1.3f;
            },
            Rgb(0xE6EAF2), Rgb(0x7A8298), Ink(), 0.9f);
    }
}

void DrawPadlock(CImage& image, float cx, float cy, float fScale, const SColour& metal)
{
    const float w = static_cast<float>(image.Width()), h = static_cast<float>(image.Height());
    image.DrawShape(
        0, 0, w, h,
        [&](float x, float y)
        {
            float d = std::fabs(CircleDistance(x, y, cx, cy - 4 * fScale, 4.6f * fScale)) - 1.3f * fScale;
            return std::max(d, y - (cy - 2 * fScale));
        },
        Rgb(0xE6EAF2), Rgb(0x8A92A8), Ink(), 0.9f);
    image.DrawRoundedRect(cx - 7.5f * fScale, cy - 2.5f * fScale, 15 * fScale, 11.5f * fScale, 2.5f * fScale,
                          Mix(metal, White(), 0.45f), Mix(metal, Ink(), 0.3f), Ink(), 1.1f);
    image.DrawEllipse(cx, cy + 1.8f * fScale, 1.7f * fScale, 1.7f * fScale, Ink(), Ink(), Ink(), 0);
    image.DrawShape(
        0, 0, w, h,
        [&](float x, float y)
        { return SegmentDistance(x, y, cx, cy + 2 * fScale, cx, cy + 6 * fScale) - 0.8f * fScale; },
        Ink(), Ink(), Ink(), 0);
}

CImage PaintLock(int nLevel, bool bAbove)
{
    CImage image(40, 40);
    if (!bAbove)
    {
        DrawChain(image, 3, 3, 37, 37);
        if (nLevel == 2)
            DrawChain(image, 37, 3, 3, 37);
    }
    else if (nLevel == 1)
        DrawPadlock(image, 20, 27, 1.0f, Gold());
    else
    {
        DrawPadlock(image, 12.5f, 28, 0.9f, Rgb(0xB8C0D0));
        DrawPadlock(image, 27.5f, 28, 0.9f, Gold());
    }
    return image;
}

// The wild piece: a ring of every hue that frames the colours cycling inside it, and a turning halo.
CImage PaintWild(bool bHalo)
{
    CImage image(kPieceSize, kPieceSize);
    const float s = static_cast<float>(kPieceSize), c = kPieceCentre;
    if (bHalo)
    {
        for (int i = 0; i < 12; ++i)
        {
            float a = 2 * kPi * static_cast<float>(i) / 12;
            const Points ray = {{c + 4 * std::cos(a + 0.5f), c + 4 * std::sin(a + 0.5f)},
                                {c + 19 * std::cos(a), c + 19 * std::sin(a)},
                                {c + 4 * std::cos(a - 0.5f), c + 4 * std::sin(a - 0.5f)}};
            SColour colour = Hue(static_cast<float>(i) / 12);
            colour.a = 0.55f;
            DrawSoftShape(
                image, 0, 0, s, s, [&](float x, float y) { return PolygonDistance(ray, x, y); }, colour, 2);
        }
        image.DrawGlow(c, c, 15, White(0.5f));
        return image;
    }
    DrawSoftShape(
        image, 0, 0, s, s,
        [&](float x, float y) { return std::fabs(CircleDistance(x, y, c + 0.6f, c + 1.5f, 14.5f)) - 3.5f; }, Ink(0.4f),
        2);
    const int n = 96;
    for (int y = 0; y < kPieceSize; ++y)
        for (int x = 0; x < kPieceSize; ++x)
        {
            float px = static_cast<float>(x) + 0.5f - c, py = static_cast<float>(y) + 0.5f - c;
            float r = std::hypot(px, py);
            float d = std::fabs(r - 14.5f) - 3.6f;
            float fCoverage = std::min(1.0f, std::max(0.0f, 0.5f - d));
            if (fCoverage <= 0)
                continue;
            float t = std::atan2(py, px) / (2 * kPi) + 0.5f;
            t = std::floor(t * n) / n;
            SColour colour = Mix(Hue(t), White(), r < 14.5f ? 0.35f : 0.05f);
            // An ink line at both edges.
            if (d > -1.1f)
                colour = Mix(colour, Ink(), 0.8f);
            image.Blend(x, y, colour, fCoverage);
        }
    for (int i = 0; i < 4; ++i)
    {
        float a = kPi * (0.25f + 0.5f * static_cast<float>(i));
        DrawPolygon(image, StarPoints(c + 14.5f * std::cos(a), c + 14.5f * std::sin(a), 3.2f), White(), Cream(),
                    Ink(0.6f), 0.6f);
    }
    return image;
}

// The bombs and the time piece (body), each with the glow it turns in (halo).
CImage PaintBomb(bool bStrike)
{
    CImage image(kPieceSize, kPieceSize);
    const float s = static_cast<float>(kPieceSize);
    const float cx = 19, cy = 22, r = 14;
    DrawSoftShape(
        image, 0, 0, s, s, [&](float x, float y) { return CircleDistance(x, y, cx + 1, cy + 2, r); }, Ink(0.45f), 2);
    const SColour body = bStrike ? Rgb(0x2C3F8C) : Rgb(0x3A3350);
    image.DrawEllipse(cx, cy, r, r, Mix(body, White(), 0.3f), Mix(body, Ink(), 0.5f), Ink(), 1.5f);
    image.DrawShape(
        0, 0, s, s,
        [&](float x, float y)
        { return std::max(CircleDistance(x, y, cx, cy, r - 2.5f), CircleDistance(x, y, cx - 5, cy - 6, 6)); },
        White(0.55f), White(0.05f), White(0), 0);
    if (bStrike)
        DrawPolygon(image, StarPoints(cx, cy + 1, 9), Cream(), Gold(), Mix(Amber(), Ink(), 0.5f), 1);
    // The cap and the fuse, with its spark.
    const Points cap = {{cx + 5, cy - 15}, {cx + 11, cy - 10}, {cx + 8, cy - 7}, {cx + 2, cy - 12}};
    DrawPolygon(image, cap, Rgb(0xB8C0D0), Rgb(0x6A7288), Ink(), 1);
    image.DrawShape(
        0, 0, s, s,
        [&](float x, float y)
        {
            float a = CircleDistance(x, y, cx + 14, cy - 12, 5.5f);
            return std::max(std::fabs(a) - 0.9f, std::max(y - (cy - 12), x - (cx + 15)));
        },
        Rgb(0xE8C890), Rgb(0xA88850), Ink(0.8f), 0.6f);
    image.DrawGlow(cx + 15, cy - 17.5f, 5.5f, Gold(0.9f));
    DrawPolygon(image, StarPoints(cx + 15, cy - 17.5f, 3.6f), White(), Gold(), Amber(), 0.5f);
    return image;
}

CImage PaintHourglass()
{
    CImage image(kPieceSize, kPieceSize);
    const float s = static_cast<float>(kPieceSize), c = kPieceCentre;
    DrawSoftShape(
        image, 0, 0, s, s, [&](float x, float y) { return BoxDistance(x, y, c + 1, c + 2, 12, 16, 3); }, Ink(0.4f), 2);
    // The glass bulbs, sand in the lower one and a thread of it falling.
    const Points glass = {{c - 9, c - 13}, {c + 9, c - 13}, {c + 1.5f, c},
                          {c + 9, c + 13}, {c - 9, c + 13}, {c - 1.5f, c}};
    DrawPolygon(image, glass, Rgb(0xEAF8FF, 0.75f), Rgb(0xB0E0F0, 0.6f), Ink(0.9f), 1);
    DrawPolygon(image, {{c - 5, c - 9}, {c + 5, c - 9}, {c, c - 2}}, Cream(), Gold(), Gold(0), 0);
    DrawPolygon(image, {{c, c + 5}, {c + 7.5f, c + 12}, {c - 7.5f, c + 12}}, Cream(), Gold(), Gold(0), 0);
    image.DrawShape(
        0, 0, s, s, [&](float x, float y) { return SegmentDistance(x, y, c, c - 2, c, c + 6) - 0.5f; }, Gold(), Gold(),
        Gold(0), 0);
    for (int k = 0; k < 2; ++k)
    {
        float y = k ? c + 13.5f : c - 16.5f;
        image.DrawRoundedRect(c - 13, y, 26, 5, 2, Cream(), Amber(), Ink(), 1.1f);
        image.DrawRoundedRect(k ? c + 9 : c - 12, c - 12, 3, 25, 1.5f, Gold(), Amber(), Ink(), 0.9f);
    }
    return image;
}

CImage PaintSpecialHalo(int nKind)
{
    switch (nKind)
    {
    case 0:
        return PaintRays(kPieceSize, Rgb(0xFFD080, 0.8f), Coral(0.45f), 8, 0.25f);
    case 1:
        return PaintRays(kPieceSize, Rgb(0xCFE8FF, 0.85f), Rgb(0x4AA3E8, 0.45f), 5, 0);
    default:
        return PaintRays(kPieceSize, Rgb(0xE8FFF2, 0.8f), Mint(0.45f), 6, 0.4f);
    }
}

int Centred(SSpriteSet& set, CSheetPacker& sheet, const CImage& picture) { return AddCentred(set, sheet, 0, picture); }

struct SBoardArt
{
    SSpriteSet m_Set;
    CImage m_Texture;
};

SBoardArt PaintBoardArt()
{
    SSpriteSet set;
    set.m_Textures.push_back(kBoardTextureName);
    CSheetPacker sheet(kBoardTextureSize, kBoardTextureSize);
    auto anim = [&](std::initializer_list<int> frames)
    {
        std::vector<int> steps;
        for (int nFrame : frames)
            steps.push_back(AddStep(set, nFrame));
        AddAnimation(set, steps);
    };
    for (const SCellShape& cell : {HexagonalCell(), SquareCell()})
    {
        std::vector<int> cells;
        for (int nStep = 0; nStep < 5; ++nStep)
            cells.push_back(AddPicture(set, sheet, 0, PaintCell(cell, nStep)));
        anim({cells[0], cells[1], cells[2], cells[3], cells[4]});
        anim({AddPicture(set, sheet, 0, PaintRock(cell, false)), AddPicture(set, sheet, 0, PaintRock(cell, true))});
        anim({AddPicture(set, sheet, 0, PaintIce(cell))});
        const int nRim = 4, nShadow = 9;
        anim({AddPicture(set, sheet, 0, PaintDecoration(cell, 0, nRim), -nRim, -nRim),
              AddPicture(set, sheet, 0, PaintDecoration(cell, 1, nShadow), -nShadow, -nShadow)});
        anim({AddPicture(set, sheet, 0, PaintBlock(cell))});
    }
    const int nRing = Centred(set, sheet, PaintRing());
    anim({nRing, nRing, AddPicture(set, sheet, 0, PaintLink(), -2, -7)});
    anim({Centred(set, sheet, PaintLock(1, false)), Centred(set, sheet, PaintLock(1, true)),
          Centred(set, sheet, PaintLock(2, false)), Centred(set, sheet, PaintLock(2, true))});
    for (int t = 0; t < 10; ++t)
        anim({Centred(set, sheet, PaintPiece(t, false)), Centred(set, sheet, PaintPiece(t, true))});
    anim({Centred(set, sheet, PaintWild(false)), Centred(set, sheet, PaintWild(true))});
    anim({Centred(set, sheet, PaintSpark(24, White()))});
    anim({Centred(set, sheet, PaintBomb(false)), Centred(set, sheet, PaintSpecialHalo(0))});
    anim({Centred(set, sheet, PaintBomb(true)), Centred(set, sheet, PaintSpecialHalo(1))});
    anim({Centred(set, sheet, PaintHourglass()), Centred(set, sheet, PaintSpecialHalo(2))});
    return {set, sheet.Sheet()};
}

constexpr int kFirstPieceAnim = 12;

} // namespace

float CircleDistance(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float BoxDistance(float x, float y, float cx, float cy, float hx, float hy, float fRadius)
{
    float qx = std::fabs(x - cx) - hx + fRadius, qy = std::fabs(y - cy) - hy + fRadius;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - fRadius;
}

void DrawSoftShape(CImage& image, float x0, float y0, float x1, float y1, const Sdf& distance, const SColour& colour,
                   float fSoft)
{
    for (int y = std::max(0, static_cast<int>(y0 - fSoft));
         y < std::min(image.Height(), static_cast<int>(y1 + fSoft) + 1); ++y)
        for (int x = std::max(0, static_cast<int>(x0 - fSoft));
             x < std::min(image.Width(), static_cast<int>(x1 + fSoft) + 1); ++x)
        {
            float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            float f = d <= 0 ? 1 : std::max(0.0f, 1 - d / fSoft);
            if (f > 0)
                image.Blend(x, y, colour, f * f);
        }
}

Sdf Shifted(const Sdf& d, float dx, float dy)
{
    return [d, dx, dy](float x, float y) { return d(x - dx, y - dy); };
}

float SmoothMin(float a, float b, float k)
{
    float h = std::max(0.0f, std::min(1.0f, 0.5f + 0.5f * (b - a) / k));
    return b + (a - b) * h - k * h * (1 - h);
}

SColour WithAlpha(SColour c, float a)
{
    c.a = a;
    return c;
}

int AddCentred(SSpriteSet& set, CSheetPacker& sheet, int nTexture, const CImage& picture)
{
    return AddPicture(set, sheet, nTexture, picture, -picture.Width() / 2, -picture.Height() / 2);
}

SColour Hue(float fTurn)
{
    float h = (fTurn - std::floor(fTurn)) * 6;
    auto channel = [h](float fOffset)
    {
        float k = std::fmod(fOffset + h, 6.0f);
        return 1 - 0.8f * std::max(0.0f, std::min({k, 4 - k, 1.0f}));
    };
    return {channel(5), channel(3), channel(1), 1};
}

SSpriteSet MakeBoardSet(NamedTextures& textures)
{
    SBoardArt art = PaintBoardArt();
    textures.push_back({kBoardTextureName, art.m_Texture, "cells, pieces and obstacles of the board set (by name)"});
    return art.m_Set;
}

CImage PaintBoardPiece(int nType) { return PaintPiece(nType, false); }

CImage PaintBoardWild() { return PaintWild(false); }

std::vector<int> AddPieceFrames(SSpriteSet& set)
{
    const SBoardArt art = PaintBoardArt();
    int nTexture = static_cast<int>(std::find(set.m_Textures.begin(), set.m_Textures.end(), kBoardTextureName) -
                                    set.m_Textures.begin());
    if (nTexture == static_cast<int>(set.m_Textures.size()))
        set.m_Textures.push_back(kBoardTextureName);
    std::vector<int> frames;
    for (int t = 0; t < 10; ++t)
    {
        const SSpriteStep& step = art.m_Set.m_Steps[art.m_Set.m_Anims[kFirstPieceAnim + t].m_Steps[0]];
        const SSpriteFrame& frame = art.m_Set.m_Frames[step.m_nFrame];
        const SSpritePiece& piece = art.m_Set.m_Pieces[frame.m_Pieces[0]];
        const SSpriteRect& r = art.m_Set.m_Rects[piece.m_nRect];
        frames.push_back(AddPicture(set, nTexture, r.m_nX, r.m_nY, r.m_nW, r.m_nH, piece.m_nDx, piece.m_nDy));
    }
    return frames;
}
