#include "screen_paint.h"

#include "palette.h"

#include <algorithm>
#include <cmath>

using namespace palette;

float PaintClamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

SColour Faded(SColour c, float a)
{
    c.a = a;
    return c;
}

void DrawRing(CImage& image, float cx, float cy, float fInner, float fOuter, const SColour& top, const SColour& bottom,
              const SColour& outline, float fOutline)
{
    const float mid = (fInner + fOuter) / 2, half = (fOuter - fInner) / 2;
    image.DrawShape(
        cx - fOuter, cy - fOuter, cx + fOuter, cy + fOuter,
        [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - mid) - half; }, top, bottom, outline,
        fOutline);
}

void DrawStroke(CImage& image, float ax, float ay, float bx, float by, float fWidth, const SColour& colour,
                const SColour& outline, float fOutline)
{
    const float r = fWidth / 2;
    image.DrawShape(
        std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r,
        [=](float x, float y) { return SegmentDistance(x, y, ax, ay, bx, by) - r; }, colour, colour, outline, fOutline);
}

CImage PaintLightPicture(int w, int h, const std::function<float(float, float)>& strength, const SColour& tint)
{
    CImage image(w, h);
    const float ox = static_cast<float>(w) / 2, oy = static_cast<float>(h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // 2 x 2 samples a pixel keep thin rings smooth.
            float a = 0;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                    a += PaintClamp01(strength(static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(i) - ox,
                                               static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(j) - oy));
            a /= 4;
            if (a < 1.0f / 512)
                continue;
            SColour c = Mix(tint, White(), PaintClamp01(a * a));
            c.a = a;
            image.Set(x, y, c);
        }
    return image;
}

namespace
{

const SColour kIconInk = Ink(0.85f);

Points Hexagon(float cx, float cy, float r, float fPhase)
{
    Points points;
    for (int i = 0; i < 6; ++i)
    {
        const float a = fPhase + static_cast<float>(i) * kPaintPi / 3;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return points;
}

// An arrow head at (x, y) pointing along the angle, of the given length.
void DrawArrowHead(CImage& image, float x, float y, float fAngle, float fLength, const SColour& fill)
{
    const float c = std::cos(fAngle), s = std::sin(fAngle), w = fLength * 0.75f;
    DrawPolygon(image,
                {{x + c * fLength * 0.6f, y + s * fLength * 0.6f},
                 {x - c * fLength * 0.4f - s * w, y - s * fLength * 0.4f + c * w},
                 {x - c * fLength * 0.4f + s * w, y - s * fLength * 0.4f - c * w}},
                fill, fill, kIconInk, 1.5f);
}

// An arc of a thick line round (cx, cy) from angle a0 to a1, ending in an arrow head.
void DrawArcArrow(CImage& image, float cx, float cy, float r, float a0, float a1, float fWidth, const SColour& fill)
{
    const float lo = std::min(a0, a1), hi = std::max(a0, a1);
    image.DrawShape(
        cx - r - fWidth, cy - r - fWidth, cx + r + fWidth, cy + r + fWidth,
        [=](float x, float y)
        {
            const float a = std::atan2(y - cy, x - cx);
            float best = 1e9f;
            // The angle may wrap: try it a turn either way.
            for (float t : {a - 2 * kPaintPi, a, a + 2 * kPaintPi})
                if (t >= lo && t <= hi)
                    best = std::fabs(std::hypot(x - cx, y - cy) - r) - fWidth / 2;
            const float ex = cx + r * std::cos(lo), ey = cy + r * std::sin(lo);
            return std::min(best, std::hypot(x - ex, y - ey) - fWidth / 2);
        },
        fill, fill, kIconInk, 1.5f);
    const float dir = a1 > a0 ? 1.0f : -1.0f;
    DrawArrowHead(image, cx + r * std::cos(a1), cy + r * std::sin(a1), a1 + dir * kPaintPi / 2, fWidth * 2.4f, fill);
}

} // namespace

void DrawIcon(CImage& image, EIcon icon, float cx, float cy, float s)
{
    const SColour fill = Cream(), shade = Gold();
    switch (icon)
    {
    case IconNone:
        break;
    case IconPlay:
        DrawPolygon(image, {{cx - 0.5f * s, cy - 0.8f * s}, {cx + 0.85f * s, cy}, {cx - 0.5f * s, cy + 0.8f * s}}, fill,
                    shade, kIconInk, std::max(1.5f, s * 0.08f));
        break;
    case IconSliders:
        for (int i = 0; i < 3; ++i)
        {
            const float y = cy - 0.6f * s + 0.6f * s * static_cast<float>(i);
            image.DrawRoundedRect(cx - 0.85f * s, y - 0.12f * s, 1.7f * s, 0.24f * s, 0.12f * s, fill, fill, kIconInk,
                                  1.5f);
            const float kx = cx + s * (i == 0 ? -0.35f : i == 1 ? 0.4f : -0.05f);
            image.DrawEllipse(kx, y, 0.26f * s, 0.26f * s, Mix(Gold(), White(), 0.3f), Amber(), kIconInk, 1.5f);
        }
        break;
    case IconStar:
        DrawPolygon(image, StarPoints(cx, cy + 0.06f * s, 0.95f * s), fill, shade, kIconInk, 2);
        break;
    case IconCross:
        for (float d : {1.0f, -1.0f})
            DrawStroke(image, cx - 0.6f * s, cy - 0.6f * s * d, cx + 0.6f * s, cy + 0.6f * s * d, 0.36f * s, fill,
                       kIconInk, 1.5f);
        break;
    case IconBack:
        DrawArcArrow(image, cx + 0.05f * s, cy + 0.1f * s, 0.6f * s, -0.1f * kPaintPi, -1.05f * kPaintPi, 0.3f * s,
                     fill);
        break;
    case IconHexes:
    {
        // Three cells of a six-sided board, side by side as they tile.
        const float r = 0.5f * s, dx = r * 1.5f, dy = r * 0.866f;
        const float centres[3][2] = {
            {-dx / 2, dy / 2 + 0.1f * s}, {dx / 2, -dy / 2 + 0.1f * s}, {-dx / 2, -dy * 1.5f + 0.1f * s}};
        const SColour tones[3] = {Piece(5), Piece(3), Piece(0)};
        for (int i = 0; i < 3; ++i)
            DrawPolygon(image, Hexagon(cx + centres[i][0], cy + centres[i][1] + dy * 0.5f, r - 1, 0),
                        Mix(tones[i], White(), 0.35f), tones[i], kIconInk, 1.5f);
        break;
    }
    case IconSquares:
    {
        const float h = 0.42f * s;
        const SColour tones[4] = {Piece(5), Piece(3), Piece(2), Piece(0)};
        for (int i = 0; i < 4; ++i)
        {
            const float x = cx + (i % 2 ? 0.05f : -0.05f - 2 * h) * 1.0f, y = cy + (i / 2 ? 0.05f : -0.05f - 2 * h);
            image.DrawRoundedRect(x + (i % 2 ? 0 : 0), y, 2 * h, 2 * h, 0.2f * h, Mix(tones[i], White(), 0.35f),
                                  tones[i], kIconInk, 1.5f);
        }
        break;
    }
    case IconDie:
    {
        // Half a hexagon, half a square, and a die between them: chance picks the shape.
        image.DrawRoundedRect(cx - 0.8f * s, cy - 0.8f * s, 1.6f * s, 1.6f * s, 0.3f * s, fill,
                              Mix(Cream(), Lavender(), 0.45f), kIconInk, 2);
        const float p = 0.42f * s, pip = 0.15f * s;
        for (const auto& d : {std::pair<float, float>{-p, -p}, {p, -p}, {0, 0}, {-p, p}, {p, p}})
            image.DrawEllipse(cx + d.first, cy + d.second, pip, pip, Dusk(), Ink(), Ink(), 0.8f);
        break;
    }
    case IconGroups:
    {
        const float r = 0.36f * s;
        image.DrawGem(cx - r, cy + 0.55f * r, r, Piece(0));
        image.DrawGem(cx + r, cy + 0.55f * r, r, Piece(0));
        image.DrawGem(cx, cy - 1.2f * r, r, Piece(0));
        break;
    }
    case IconChains:
    {
        const float r = 0.28f * s;
        const float pts[3][2] = {{-0.62f, 0.5f}, {0, -0.1f}, {0.62f, 0.5f}};
        for (int i = 0; i < 2; ++i)
            DrawStroke(image, cx + pts[i][0] * s, cy + pts[i][1] * s, cx + pts[i + 1][0] * s, cy + pts[i + 1][1] * s,
                       0.16f * s, Gold(), kIconInk, 1.2f);
        for (const auto& p : pts)
            image.DrawGem(cx + p[0] * s, cy + p[1] * s, r, Piece(5));
        break;
    }
    case IconSwaps:
    {
        const float r = 0.36f * s;
        DrawArcArrow(image, cx, cy + 0.1f * s, 0.62f * s, -0.92f * kPaintPi, -0.25f * kPaintPi, 0.17f * s, fill);
        DrawArcArrow(image, cx, cy - 0.1f * s, 0.62f * s, 0.08f * kPaintPi, 0.75f * kPaintPi, 0.17f * s, fill);
        image.DrawGem(cx - 0.5f * s, cy, r, Piece(3));
        image.DrawGem(cx + 0.5f * s, cy, r, Piece(1));
        break;
    }
    case IconTrades:
    {
        // The held piece above the board's, with the arrows of the exchange beside them.
        const float r = 0.3f * s;
        image.DrawRoundedRect(cx - 0.62f * s, cy + 0.05f * s, 0.72f * s, 0.72f * s, 0.12f * s, Dusk(0.6f), Ink(0.6f),
                              Cream(0.8f), 1.2f);
        image.DrawGem(cx - 0.26f * s, cy + 0.41f * s, r * 0.95f, Piece(6));
        image.DrawGem(cx - 0.26f * s, cy - 0.5f * s, r, Piece(2));
        DrawStroke(image, cx + 0.45f * s, cy - 0.55f * s, cx + 0.45f * s, cy + 0.25f * s, 0.14f * s, fill, kIconInk,
                   1.2f);
        DrawArrowHead(image, cx + 0.45f * s, cy + 0.42f * s, kPaintPi / 2, 0.36f * s, fill);
        DrawStroke(image, cx + 0.78f * s, cy + 0.55f * s, cx + 0.78f * s, cy - 0.25f * s, 0.14f * s, fill, kIconInk,
                   1.2f);
        DrawArrowHead(image, cx + 0.78f * s, cy - 0.42f * s, -kPaintPi / 2, 0.36f * s, fill);
        break;
    }
    case IconEye:
    {
        image.DrawShape(
            cx - s, cy - 0.6f * s, cx + s, cy + 0.6f * s,
            [=](float x, float y)
            {
                const float d1 = std::hypot(x - cx, y - (cy + 0.9f * s)) - 1.45f * s;
                const float d2 = std::hypot(x - cx, y - (cy - 0.9f * s)) - 1.45f * s;
                return std::max(d1, d2);
            },
            fill, Mix(Cream(), Lavender(), 0.3f), kIconInk, 1.5f);
        image.DrawEllipse(cx, cy, 0.36f * s, 0.36f * s, Mix(Teal(), White(), 0.3f), Teal(), kIconInk, 1.2f);
        image.DrawEllipse(cx, cy, 0.15f * s, 0.15f * s, Ink(), Ink(), Ink(), 0);
        image.DrawEllipse(cx - 0.12f * s, cy - 0.12f * s, 0.08f * s, 0.08f * s, White(0.9f), White(0.9f), White(0), 0);
        break;
    }
    case IconMagnifier:
    {
        const float r = 0.52f * s, lx = cx - 0.18f * s, ly = cy - 0.18f * s;
        DrawStroke(image, lx + r * 0.75f, ly + r * 0.75f, cx + 0.85f * s, cy + 0.85f * s, 0.26f * s,
                   Mix(Amber(), Ink(), 0.2f), kIconInk, 1.5f);
        image.DrawEllipse(lx, ly, r, r, Faded(Mix(Mint(), White(), 0.55f), 0.55f), Mix(Teal(), White(), 0.2f), kIconInk,
                          1.5f);
        DrawRing(image, lx, ly, r - 0.14f * s, r, Mix(Gold(), White(), 0.3f), Amber(), kIconInk, 1.2f);
        image.DrawEllipse(lx - 0.18f * s, ly - 0.2f * s, 0.16f * s, 0.1f * s, White(0.85f), White(0.5f), White(0), 0);
        break;
    }
    case IconLock:
    {
        DrawRing(image, cx, cy - 0.22f * s, 0.3f * s, 0.5f * s, Mix(Lavender(), White(), 0.5f), Lavender(), kIconInk,
                 1.2f);
        image.DrawRoundedRect(cx - 0.62f * s, cy - 0.2f * s, 1.24f * s, 0.95f * s, 0.16f * s, Gold(), Amber(), kIconInk,
                              1.5f);
        image.DrawEllipse(cx, cy + 0.2f * s, 0.13f * s, 0.13f * s, Ink(), Ink(), Ink(), 0);
        DrawStroke(image, cx, cy + 0.22f * s, cx, cy + 0.5f * s, 0.12f * s, Ink(), Ink(), 0);
        break;
    }
    }
}

CImage PaintRoundButton(float r, int m, const SColour& base, EIcon icon, float fIcon, float fIconDy)
{
    const int n = static_cast<int>(std::ceil(2 * r)) + 2 * m;
    CImage image(n, n);
    const float c = static_cast<float>(n) / 2;
    image.DrawEllipse(c, c, r, r, Mix(base, White(), 0.28f), Mix(base, Ink(), 0.45f), Ink(), std::max(2.0f, r * 0.05f));
    // The face, a shade deeper than the body, inside a bright rim.
    const float fFace = r * 0.84f;
    image.DrawEllipse(c, c, fFace, fFace, Mix(base, Ink(), 0.35f), Mix(base, White(), 0.12f), Mix(base, White(), 0.55f),
                      std::max(1.5f, r * 0.035f));
    // The sheen across the top.
    image.DrawShape(
        c - fFace, c - fFace, c + fFace, c,
        [=](float x, float y)
        {
            const float d1 = std::hypot(x - c, y - c) - (fFace - 2.5f);
            const float d2 = std::hypot(x - c, y - (c + fFace * 0.9f)) - fFace * 1.55f;
            return std::max(d1, -d2);
        },
        White(0.34f), White(0.04f), White(0), 0);
    DrawIcon(image, icon, c, c + fIconDy, fIcon);
    return image;
}

CImage PaintBezel(float fHole, float fWidth, int m)
{
    const int n = static_cast<int>(std::ceil(2 * (fHole + fWidth))) + 2 * m;
    CImage image(n, n);
    const float c = static_cast<float>(n) / 2;
    image.DrawGlow(c, c + 2, fHole + fWidth + 3, Ink(0.35f));
    // The shadow the glow laid inside the hole is cleared again below.
    DrawRing(image, c, c, fHole, fHole + fWidth, Mix(Gold(), White(), 0.45f), Mix(Amber(), Ink(), 0.25f), Ink(), 1.5f);
    DrawRing(image, c, c, fHole + fWidth * 0.3f, fHole + fWidth * 0.55f, Faded(Mix(Gold(), White(), 0.15f), 0.6f),
             Amber(0.6f), White(0), 0);
    // Four studs round the ring.
    for (int i = 0; i < 4; ++i)
    {
        const float a = kPaintPi / 4 + static_cast<float>(i) * kPaintPi / 2, rr = fHole + fWidth / 2;
        image.DrawEllipse(c + rr * std::cos(a), c + rr * std::sin(a), fWidth * 0.32f, fWidth * 0.32f,
                          Mix(Cream(), White(), 0.5f), Gold(), Mix(Amber(), Ink(), 0.4f), 1);
    }
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c);
            if (d < fHole - 0.5f)
                image.Set(x, y, SColour{0, 0, 0, 0});
        }
    return image;
}

void DrawLaurel(CImage& image, float cx, float cy, float r, float a0, float a1, float fLeaf)
{
    const int nLeaves = std::max(2, static_cast<int>(std::fabs(a1 - a0) * r / (fLeaf * 0.75f)));
    // The stem first, showing between the leaves.
    image.DrawShape(
        cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2,
        [=](float x, float y)
        {
            const float a = std::atan2(y - cy, x - cx);
            const float lo = std::min(a0, a1), hi = std::max(a0, a1);
            bool bOn = false;
            for (float t : {a - 2 * kPaintPi, a, a + 2 * kPaintPi})
                bOn = bOn || (t >= lo && t <= hi);
            return bOn ? std::fabs(std::hypot(x - cx, y - cy) - r) - 1.0f : 1e3f;
        },
        Mix(Amber(), Ink(), 0.3f), Mix(Amber(), Ink(), 0.3f), Ink(0), 0);
    const SColour leafTop = Mix(Gold(), White(), 0.5f), leafBottom = Gold();
    for (int i = 0; i < nLeaves; ++i)
    {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(nLeaves);
        const float a = a0 + (a1 - a0) * t;
        const float px = cx + r * std::cos(a), py = cy + r * std::sin(a);
        // Each leaf points along the branch, away from its start, tilted outwards and inwards in turn.
        const float dir = a + (a1 > a0 ? 1.0f : -1.0f) * kPaintPi / 2 + (i % 2 ? 0.55f : -0.55f);
        const float ux = std::cos(dir), uy = std::sin(dir);
        const float l = fLeaf * (0.8f + 0.2f * t);
        const float tx = px + ux * l, ty = py + uy * l;
        image.DrawShape(
            std::min(px, tx) - l, std::min(py, ty) - l, std::max(px, tx) + l, std::max(py, ty) + l,
            [=](float x, float y)
            {
                // A lens between the leaf's base and its tip.
                const float mx = (px + tx) / 2, my = (py + ty) / 2;
                const float along = (x - mx) * ux + (y - my) * uy, across = -(x - mx) * uy + (y - my) * ux;
                const float half = l / 2, width = l * 0.3f;
                const float k = PaintClamp01(1 - (along * along) / (half * half));
                return std::fabs(across) - width * std::sqrt(k) + (std::fabs(along) > half ? 1e3f : 0.0f);
            },
            leafTop, leafBottom, Mix(Amber(), Ink(), 0.6f), 1);
    }
}

SSpriteRect CRegion::Place(const CImage& picture)
{
    SSpriteRect r = m_Packer.Place(picture, 0);
    for (int y = 0; y < r.m_nH; ++y)
        for (int x = 0; x < r.m_nW; ++x)
            m_Page.Set(m_nX + r.m_nX + x, m_nY + r.m_nY + y, picture.Get(x, y));
    r.m_nX += m_nX;
    r.m_nY += m_nY;
    return r;
}

int CRegion::Add(SSpriteSet& set, const CImage& picture, int dx, int dy)
{
    const SSpriteRect r = Place(picture);
    return AddPicture(set, 0, r.m_nX, r.m_nY, r.m_nW, r.m_nH, dx, dy);
}

int AddPieces(SSpriteSet& set, CRegion& region, const std::vector<SPlaced>& pieces)
{
    SSpriteFrame frame;
    for (const SPlaced& p : pieces)
    {
        set.m_Rects.push_back(region.Place(p.m_Picture));
        set.m_Pieces.push_back({static_cast<int>(set.m_Rects.size()) - 1, p.m_nX, p.m_nY, 0});
        frame.m_Pieces.push_back(static_cast<int>(set.m_Pieces.size()) - 1);
    }
    set.m_Frames.push_back(frame);
    return static_cast<int>(set.m_Frames.size()) - 1;
}
