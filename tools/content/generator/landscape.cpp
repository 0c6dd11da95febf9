#include "landscape.h"

#include "palette.h"
#include "screen_paint.h"

#include <algorithm>
#include <cmath>

using namespace palette;

namespace landscape
{

namespace
{

struct SBox
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Grow(float x, float y, float r)
    {
        x0 = std::min(x0, x - r), y0 = std::min(y0, y - r);
        x1 = std::max(x1, x + r), y1 = std::max(y1, y + r);
    }
};

void Shape(CImage& image, const SBox& box, const std::function<float(float, float)>& distance, const SBody& body)
{
    image.DrawShape(box.x0, box.y0, box.x1, box.y1, distance, body.m_Top, body.m_Bottom, body.m_Line, body.m_fLine);
}

void Line(CImage& image, float x0, float y0, float x1, float y1, float fWidth, const SColour& colour)
{
    DrawPath(image, {{x0, y0}, {x1, y1}}, fWidth, fWidth, Wash(colour, colour));
}

} // namespace

SBody Body(const SColour& tone, float fLine) { return {Lighter(tone, 0.18f), Darker(tone, 0.22f), Ink(), fLine}; }

SBody Wash(const SColour& top, const SColour& bottom) { return {top, bottom, top, 0}; }

SColour Lighter(const SColour& c, float t)
{
    SColour m = Mix(c, Cream(), t);
    m.a = c.a;
    return m;
}

SColour Darker(const SColour& c, float t)
{
    SColour m = Mix(c, Ink(), t);
    m.a = c.a;
    return m;
}

void DrawPoly(CImage& image, const Points& points, const SBody& body)
{
    DrawPolygon(image, points, body.m_Top, body.m_Bottom, body.m_Line, body.m_fLine);
}

void DrawPath(CImage& image, const Points& path, float w0, float w1, const SBody& body)
{
    if (path.size() < 2)
        return;
    std::vector<float> along(path.size(), 0.0f);
    for (size_t i = 1; i < path.size(); ++i)
        along[i] = along[i - 1] + std::hypot(path[i].first - path[i - 1].first, path[i].second - path[i - 1].second);
    const float fTotal = std::max(along.back(), 1e-3f);
    SBox box;
    for (const auto& p : path)
        box.Grow(p.first, p.second, std::max(w0, w1) / 2);
    Shape(
        image, box,
        [&](float x, float y)
        {
            float d = 1e9f;
            for (size_t i = 1; i < path.size(); ++i)
            {
                const float ax = path[i - 1].first, ay = path[i - 1].second, ex = path[i].first - ax,
                            ey = path[i].second - ay;
                const float l2 = ex * ex + ey * ey;
                const float t = l2 > 0 ? PaintClamp01(((x - ax) * ex + (y - ay) * ey) / l2) : 0.0f;
                const float f = (along[i - 1] + (along[i] - along[i - 1]) * t) / fTotal;
                d = std::min(d, std::hypot(x - ax - ex * t, y - ay - ey * t) - (w0 + (w1 - w0) * f) / 2);
            }
            return d;
        },
        body);
}

Points Curve(float ax, float ay, float bx, float by, float cx, float cy, int n)
{
    Points points;
    for (int i = 0; i <= n; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(n), u = 1 - t;
        points.push_back({u * u * ax + 2 * u * t * bx + t * t * cx, u * u * ay + 2 * u * t * by + t * t * cy});
    }
    return points;
}

void DrawBlobs(CImage& image, const std::vector<SCircle>& circles, const SBody& body)
{
    SBox box;
    for (const SCircle& c : circles)
        box.Grow(c.x, c.y, c.r);
    Shape(
        image, box,
        [&](float x, float y)
        {
            float d = 1e9f;
            for (const SCircle& c : circles)
                d = std::min(d, std::hypot(x - c.x, y - c.y) - c.r);
            return d;
        },
        body);
}

void DrawSoftEllipse(CImage& image, float cx, float cy, float rx, float ry, const SColour& colour)
{
    const int x0 = std::max(0, static_cast<int>(cx - rx)), x1 = std::min(image.Width(), static_cast<int>(cx + rx) + 1);
    const int y0 = std::max(0, static_cast<int>(cy - ry)), y1 = std::min(image.Height(), static_cast<int>(cy + ry) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const float f =
                1 - std::hypot((static_cast<float>(x) + 0.5f - cx) / rx, (static_cast<float>(y) + 0.5f - cy) / ry);
            if (f > 0)
                image.Blend(x, y, colour, f * f);
        }
}

void DrawSparkle(CImage& image, float cx, float cy, float s, const SColour& colour)
{
    image.DrawGlow(cx, cy, s * 0.45f, Faded(colour, colour.a * 0.6f));
    const float w = std::max(0.8f, s * 0.07f);
    const SBody light = Wash(colour, colour);
    DrawPoly(image, {{cx - s / 2, cy}, {cx, cy - w}, {cx + s / 2, cy}, {cx, cy + w}}, light);
    DrawPoly(image, {{cx, cy - s / 2}, {cx + w, cy}, {cx, cy + s / 2}, {cx - w, cy}}, light);
}

void DrawLand(CImage& image, float x0, float x1, const std::function<float(float)>& top, const SBody& body)
{
    float y0 = 1e9f;
    for (float x = x0; x <= x1; x += 4)
        y0 = std::min(y0, top(x));
    image.DrawShape(
        x0, y0, x1, static_cast<float>(image.Height()) + 2,
        [&](float x, float y) { return std::max(top(x) - y, std::max(x0 - x, x - x1)); }, body.m_Top, body.m_Bottom,
        body.m_Line, body.m_fLine);
}

void Vignette(CImage& image, const SColour& colour, float fStrength)
{
    const float cx = static_cast<float>(image.Width()) / 2, cy = static_cast<float>(image.Height()) / 2;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
        {
            const float d =
                std::hypot((static_cast<float>(x) + 0.5f - cx) / cx, (static_cast<float>(y) + 0.5f - cy) / cy);
            const float f = PaintClamp01((d - 0.55f) / 0.9f);
            if (f > 0)
                image.Blend(x, y, colour, fStrength * f * f);
        }
}

void DrawStars(CImage& image, float x0, float y0, float x1, float y1, int nCount, uint32_t nSeed, float fAlpha)
{
    CPaintNoise random(nSeed);
    for (int i = 0; i < nCount; ++i)
    {
        const float x = random.Between(x0, x1), y = random.Between(y0, y1), r = random.Between(1.2f, 2.6f);
        const float a = fAlpha * random.Between(0.35f, 1.0f);
        image.DrawGlow(x, y, r * 2.2f, Cream(a * 0.6f));
        image.DrawGlow(x, y, r, White(a));
        if (i % 9 == 0)
            DrawSparkle(image, x, y, r * 5, Cream(a * 0.8f));
    }
}

void DrawMoon(CImage& image, float cx, float cy, float r, const SColour& tone)
{
    image.DrawGlow(cx, cy, r * 4.5f, Faded(tone, 0.25f));
    image.DrawGlow(cx, cy, r * 2.2f, Faded(Lighter(tone, 0.5f), 0.35f));
    image.DrawEllipse(cx, cy, r, r, Lighter(tone, 0.7f), tone, Darker(tone, 0.25f), 1.5f);
    const float craters[][3] = {{-0.35f, -0.25f, 0.22f}, {0.3f, 0.1f, 0.16f}, {-0.1f, 0.42f, 0.14f}};
    for (const auto& c : craters)
        image.DrawEllipse(cx + c[0] * r, cy + c[1] * r, c[2] * r, c[2] * r, Faded(Darker(tone, 0.05f), 0.5f),
                          Faded(Lighter(tone, 0.3f), 0.5f), Faded(tone, 0), 0);
}

void DrawCloud(CImage& image, float cx, float cy, float w, float h, uint32_t nSeed, const SBody& body)
{
    CPaintNoise random(nSeed);
    std::vector<SCircle> circles;
    const int n = 5 + static_cast<int>(w / h);
    for (int i = 0; i < n; ++i)
    {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(n) - 0.5f;
        const float r = h * (0.3f + 0.35f * (1 - 3.2f * t * t) * random.Between(0.7f, 1.1f));
        circles.push_back({cx + t * (w - h * 0.6f), cy + h * 0.5f - r * 0.9f, r});
    }
    SBox box;
    for (const SCircle& c : circles)
        box.Grow(c.x, c.y, c.r);
    const float fFloor = cy + h * 0.5f;
    box.y1 = fFloor;
    auto shape = [&](float fGrow, float fLift)
    {
        return [&circles, fGrow, fLift, fFloor](float x, float y)
        {
            float d = 1e9f;
            for (const SCircle& c : circles)
                d = std::min(d, std::hypot(x - c.x, y - (c.y - fLift)) - c.r * fGrow);
            return std::max(d, y - (fFloor - fLift * 1.6f));
        };
    };
    // The body in the lower tone, then its lit upper part, then a bright rim along the top.
    Shape(image, box, shape(1, 0), {body.m_Bottom, Darker(body.m_Bottom, 0.15f), body.m_Line, body.m_fLine});
    Shape(image, box, shape(0.86f, h * 0.12f), Wash(body.m_Top, body.m_Bottom));
    Shape(image, box, shape(0.6f, h * 0.3f),
          Wash(Faded(Lighter(body.m_Top, 0.4f), body.m_Top.a * 0.7f), Faded(body.m_Top, 0)));
}

void DrawHills(CImage& image, float baseY, float bottomY, float fAmp, float fFreq, float fPhase, const SBody& body)
{
    const float w = static_cast<float>(image.Width());
    image.DrawShape(
        -10, baseY - fAmp * 1.5f, w + 10, bottomY,
        [=](float x, float y)
        {
            const float top = baseY + fAmp * std::sin(x * fFreq + fPhase) +
                              fAmp * 0.45f * std::sin(x * fFreq * 2.3f + fPhase * 1.7f + 1.3f);
            return std::max(top - y, y - bottomY);
        },
        body.m_Top, body.m_Bottom, body.m_Line, body.m_fLine);
}

void DrawWater(CImage& image, float y0, float y1, const SColour& top, const SColour& bottom, uint32_t nSeed)
{
    const float w = static_cast<float>(image.Width());
    image.FillGradient(0, static_cast<int>(y0), image.Width(), static_cast<int>(y1), top, bottom);
    CPaintNoise random(nSeed);
    const float fDepth = y1 - y0;
    const int n = static_cast<int>(w * fDepth / 900);
    for (int i = 0; i < n; ++i)
    {
        const float t = random.Next();
        const float y = y0 + fDepth * t * t;
        const float x = random.Between(0, w), len = 8 + 60 * t * random.Between(0.4f, 1.0f);
        const SColour c =
            random.Next() < 0.6f ? Lighter(Mix(top, bottom, t), 0.35f) : Darker(Mix(top, bottom, t), 0.3f);
        Line(image, x - len / 2, y, x + len / 2, y, 1 + 1.5f * t, Faded(c, 0.45f));
    }
}

void DrawReflection(CImage& image, float x, float y, float fWidth, float fLength, const SColour& colour, uint32_t nSeed)
{
    CPaintNoise random(nSeed);
    for (float d = 0; d < fLength; d += 3.5f + d * 0.04f)
    {
        const float f = 1 - d / fLength;
        const float w = fWidth * random.Between(0.4f, 1.1f) * (0.6f + 0.5f * f);
        const float o = random.Between(-0.25f, 0.25f) * fWidth;
        Line(image, x + o - w / 2, y + d, x + o + w / 2, y + d, 2.0f, Faded(colour, colour.a * f));
    }
    DrawSoftEllipse(image, x, y + fLength * 0.3f, fWidth * 0.8f, fLength * 0.5f, Faded(colour, colour.a * 0.25f));
}

void DrawReeds(CImage& image, float x0, float x1, float baseY, float fHeight, int nCount, uint32_t nSeed,
               const SColour& tone, float fLean)
{
    CPaintNoise random(nSeed);
    for (int i = 0; i < nCount; ++i)
    {
        const float x = random.Between(x0, x1), h = fHeight * random.Between(0.55f, 1.0f);
        const float lean = (fLean + random.Between(-0.25f, 0.25f)) * h;
        const float by = baseY + random.Between(-4.0f, 4.0f);
        const SColour c = Mix(tone, random.Next() < 0.5f ? Gold() : Ink(), random.Between(0.0f, 0.3f));
        const Points stem = Curve(x, by, x + lean * 0.2f, by - h * 0.6f, x + lean, by - h, 6);
        const SBody blade = {Lighter(c, 0.25f), Darker(c, 0.1f), Ink(), 1};
        if (random.Next() < 0.45f)
        {
            // A cattail: a stem with its brown head below the tip.
            DrawPath(image, stem, 3.2f, 1.2f, blade);
            const float hx = x + lean * 0.8f, hy = by - h * 0.82f, ax = lean / h * 0.8f;
            DrawPath(image, {{hx, hy + h * 0.08f}, {hx + ax * h * 0.16f, hy - h * 0.08f}}, 7, 6,
                     {Rgb(0x9A6A48), Rgb(0x5A3A2A), Ink(), 1.2f});
        }
        else
            DrawPath(image, stem, 5.0f, 0.6f, blade);
    }
}

void DrawGrass(CImage& image, float x0, float x1, float baseY, float fHeight, int nCount, uint32_t nSeed,
               const SColour& tone)
{
    CPaintNoise random(nSeed);
    for (int i = 0; i < nCount; ++i)
    {
        const float x = random.Between(x0, x1), by = baseY + random.Between(-3.0f, 3.0f);
        const int nBlades = 3 + static_cast<int>(random.Next() * 3);
        for (int b = 0; b < nBlades; ++b)
        {
            const float h = fHeight * random.Between(0.5f, 1.0f), lean = random.Between(-0.6f, 0.6f) * h;
            const SColour c = Mix(tone, Gold(), random.Between(0.0f, 0.25f));
            DrawPath(image, Curve(x, by, x + lean * 0.1f, by - h * 0.6f, x + lean, by - h, 4), 3.0f, 0.5f,
                     {Lighter(c, 0.2f), c, Darker(c, 0.6f), 0.8f});
        }
    }
}

void DrawFlowers(CImage& image, float x0, float x1, float y0, float y1, int nCount, uint32_t nSeed,
                 const SColour& petal)
{
    CPaintNoise random(nSeed);
    for (int i = 0; i < nCount; ++i)
    {
        const float x = random.Between(x0, x1), y = random.Between(y0, y1), r = random.Between(2.5f, 4.5f);
        Line(image, x, y, x + random.Between(-2.0f, 2.0f), y + r * 3, 1.4f, Darker(Teal(), 0.3f));
        const SColour c = Mix(petal, Cream(), random.Between(0.0f, 0.35f));
        for (int k = 0; k < 5; ++k)
        {
            const float a = static_cast<float>(k) * 2 * kPaintPi / 5;
            image.DrawEllipse(x + std::cos(a) * r * 0.7f, y + std::sin(a) * r * 0.7f, r * 0.6f, r * 0.6f,
                              Lighter(c, 0.3f), c, Darker(c, 0.5f), 0.6f);
        }
        image.DrawEllipse(x, y, r * 0.4f, r * 0.4f, Gold(), Amber(), Darker(Amber(), 0.4f), 0.5f);
    }
}

void DrawRock(CImage& image, float cx, float cy, float rx, float ry, uint32_t nSeed, const SColour& tone)
{
    CPaintNoise random(nSeed);
    Points points;
    for (int i = 0; i < 9; ++i)
    {
        const float a = kPaintPi + static_cast<float>(i) / 9 * 2 * kPaintPi, r = random.Between(0.82f, 1.0f);
        // Flat at the bottom, where it sits.
        points.push_back({cx + std::cos(a) * rx * r, cy + std::min(std::sin(a) * ry * r, ry * 0.55f)});
    }
    DrawPoly(image, points, Body(tone, std::max(1.0f, rx * 0.06f)));
    DrawSoftEllipse(image, cx - rx * 0.3f, cy - ry * 0.4f, rx * 0.45f, ry * 0.3f, Cream(0.25f));
}

void DrawBush(CImage& image, float cx, float baseY, float w, float h, uint32_t nSeed, const SColour& tone)
{
    CPaintNoise random(nSeed);
    std::vector<SCircle> circles;
    const int n = 4 + static_cast<int>(w / 30);
    for (int i = 0; i < n; ++i)
    {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(n) - 0.5f;
        const float r = h * random.Between(0.35f, 0.5f) * (1 - t * t);
        circles.push_back({cx + t * (w - r), baseY - r - random.Between(0.0f, h - 2 * r), r});
    }
    DrawBlobs(image, circles, Body(tone));
    for (size_t i = 0; i < circles.size(); i += 2)
        DrawSoftEllipse(image, circles[i].x - circles[i].r * 0.3f, circles[i].y - circles[i].r * 0.4f,
                        circles[i].r * 0.5f, circles[i].r * 0.35f, Faded(Lighter(tone, 0.5f), 0.35f));
}

void DrawTree(CImage& image, float x, float baseY, float fHeight, uint32_t nSeed, const SColour& crown)
{
    CPaintNoise random(nSeed);
    const float w = fHeight * 0.06f, cy = baseY - fHeight * 0.64f, r = fHeight * 0.36f;
    const SColour bark = Rgb(0x5A3A3A);
    DrawPoly(image,
             {{x - w * 1.5f, baseY},
              {x - w * 0.5f, baseY - fHeight * 0.2f},
              {x - w * 0.55f, cy},
              {x + w * 0.5f, cy},
              {x + w * 0.6f, baseY - fHeight * 0.25f},
              {x + w * 1.4f, baseY}},
             Body(bark, 1.4f));
    for (float s : {-1.0f, 1.0f})
        DrawPath(image, Curve(x, baseY - fHeight * 0.4f, x + s * r * 0.3f, cy + r * 0.3f, x + s * r * 0.55f, cy),
                 w * 0.7f, w * 0.3f, Body(bark, 1.2f));
    // The crown: lumps round an ellipse and clumps of leaves inside it, lit from the upper left.
    std::vector<SCircle> circles;
    for (int i = 0; i < 11; ++i)
    {
        const float a = static_cast<float>(i) / 11 * 2 * kPaintPi + random.Between(-0.2f, 0.2f);
        circles.push_back(
            {x + std::cos(a) * r * 0.62f, cy + std::sin(a) * r * 0.46f, r * random.Between(0.34f, 0.46f)});
    }
    circles.push_back({x, cy - r * 0.1f, r * 0.6f});
    DrawBlobs(image, circles, {Lighter(crown, 0.1f), Darker(crown, 0.3f), Ink(), 1.5f});
    const SBody clump = {Lighter(crown, 0.3f), crown, Darker(crown, 0.45f), 1.0f};
    for (int i = 0; i < 6; ++i)
    {
        const float a = -2.4f + static_cast<float>(i) * 0.55f + random.Between(-0.15f, 0.15f);
        const float d = r * random.Between(0.2f, 0.5f), cr = r * random.Between(0.22f, 0.3f);
        DrawBlobs(image,
                  {{x + std::cos(a) * d, cy + std::sin(a) * d * 0.8f, cr},
                   {x + std::cos(a) * d + cr * 0.7f, cy + std::sin(a) * d * 0.8f + cr * 0.25f, cr * 0.75f}},
                  clump);
    }
    DrawSoftEllipse(image, x - r * 0.3f, cy - r * 0.35f, r * 0.5f, r * 0.3f, Faded(Lighter(crown, 0.6f), 0.3f));
}

void DrawWillow(CImage& image, float x, float baseY, float fHeight, float fSpread, uint32_t nSeed, const SColour& tone)
{
    CPaintNoise random(nSeed);
    const SColour bark = Rgb(0x4A3038);
    const float w = fHeight * 0.08f, top = baseY - fHeight * 0.62f;
    DrawPoly(image,
             {{x - w * 1.6f, baseY},
              {x - w * 0.6f, baseY - fHeight * 0.2f},
              {x - w * 0.7f, top},
              {x + w * 0.5f, top},
              {x + w * 0.6f, baseY - fHeight * 0.25f},
              {x + w * 1.5f, baseY}},
             Body(bark, 1.5f));
    std::vector<SCircle> crown;
    for (int i = 0; i < 9; ++i)
    {
        const float t = static_cast<float>(i) / 8 - 0.5f;
        crown.push_back({x + t * fSpread * 1.6f, top - fHeight * 0.12f * (1 - 3 * t * t) + random.Between(-6.0f, 6.0f),
                         fHeight * random.Between(0.12f, 0.17f)});
    }
    DrawBlobs(image, crown, Body(tone, 1.5f));
    // Fronds hang from the crown, longest at its middle.
    const int nFronds = static_cast<int>(fSpread / 5);
    for (int i = 0; i < nFronds; ++i)
    {
        const float t = random.Between(-0.5f, 0.5f);
        const float fx = x + t * fSpread * 1.7f, fy = top - fHeight * 0.05f + random.Between(-6.0f, 10.0f);
        const float len = fHeight * (0.45f + 0.35f * (1 - 4 * t * t)) * random.Between(0.7f, 1.0f);
        const float sway = random.Between(-0.08f, 0.08f) * len;
        const SColour c = Mix(tone, random.Next() < 0.5f ? Gold() : Ink(), random.Between(0.05f, 0.3f));
        DrawPath(image, Curve(fx, fy, fx + sway * 2, fy + len * 0.5f, fx + sway, fy + len, 6), 5.0f, 1.2f,
                 {Lighter(c, 0.25f), c, Darker(c, 0.6f), 1});
    }
    for (int i = 0; i < 6; ++i)
        DrawSoftEllipse(image, x + random.Between(-0.6f, 0.4f) * fSpread, top - fHeight * 0.12f, fSpread * 0.25f,
                        fHeight * 0.05f, Faded(Lighter(tone, 0.6f), 0.25f));
}

void DrawFronds(CImage& image, float x0, float x1, float topY, float fLength, int nCount, uint32_t nSeed,
                const SColour& tone)
{
    CPaintNoise random(nSeed);
    for (int i = 0; i < nCount; ++i)
    {
        const float fx = random.Between(x0, x1), fy = topY + random.Between(-20.0f, 10.0f);
        // Longest in the middle of the line, under the crown.
        const float t = (fx - x0) / std::max(1.0f, x1 - x0);
        const float len = fLength * (1 - 0.6f * std::fabs(2 * t - 1)) * random.Between(0.6f, 1.0f);
        const float sway = random.Between(-0.06f, 0.1f) * len;
        const SColour c = Mix(tone, random.Next() < 0.5f ? Gold() : Ink(), random.Between(0.05f, 0.3f));
        DrawPath(image, Curve(fx, fy, fx + sway * 2, fy + len * 0.5f, fx + sway, fy + len, 6), 6.0f, 1.4f,
                 {Lighter(c, 0.25f), c, Darker(c, 0.6f), 1});
    }
}

void DrawHouse(CImage& image, const SHouse& h)
{
    const float x0 = h.m_fX, x1 = h.m_fX + h.m_fW, top = h.m_fBase - h.m_fH;
    const float fLine = std::max(1.2f, h.m_fW * 0.012f), overhang = h.m_fW * (h.m_bThatch ? 0.12f : 0.08f);
    DrawPoly(image, {{x0, h.m_fBase}, {x0, top}, {x1, top}, {x1, h.m_fBase}}, Body(h.m_Wall, fLine));
    Line(image, x0 + 1, top + h.m_fH * 0.08f, x1 - 1, top + h.m_fH * 0.08f, fLine, Faded(Darker(h.m_Wall, 0.4f), 0.6f));
    if (h.m_bThatch)
    {
        // A thatch: a rounded hood over the walls, with straw lines.
        image.DrawShape(
            x0 - overhang, top - h.m_fRoof, x1 + overhang, top + 6,
            [=](float x, float y)
            {
                const float cx = (x0 + x1) / 2, hw = h.m_fW / 2 + overhang;
                const float u = (x - cx) / hw, fTop = top - h.m_fRoof * (1 - u * u * u * u);
                return std::max(std::max(fTop - y, y - (top + 6)), std::fabs(u) * hw - hw);
            },
            Lighter(h.m_Roof, 0.2f), Darker(h.m_Roof, 0.25f), Ink(), fLine);
        for (int i = 1; i < 9; ++i)
        {
            const float x = x0 - overhang + (h.m_fW + 2 * overhang) * static_cast<float>(i) / 9;
            Line(image, x, top + 2, x + (x - (x0 + x1) / 2) * 0.08f, top - h.m_fRoof * 0.55f, fLine * 0.8f,
                 Faded(Darker(h.m_Roof, 0.4f), 0.5f));
        }
    }
    else
    {
        DrawPoly(image, {{x0 - overhang, top + 2}, {(x0 + x1) / 2, top - h.m_fRoof}, {x1 + overhang, top + 2}},
                 Body(h.m_Roof, fLine));
        for (int r = 1; r < 4; ++r)
        {
            const float f = static_cast<float>(r) / 4, y = top - h.m_fRoof * (1 - f);
            const float half = (h.m_fW / 2 + overhang) * f;
            Line(image, (x0 + x1) / 2 - half + 3, y, (x0 + x1) / 2 + half - 3, y, fLine * 0.8f,
                 Faded(Darker(h.m_Roof, 0.35f), 0.55f));
        }
    }
    const SColour glass = Mix(Rgb(0x2A3A5A), Gold(), h.m_fLit);
    const float ww = h.m_fW * 0.16f, wh = h.m_fH * 0.28f;
    for (int i = 0; i < 3; ++i)
    {
        if (i == 1)
            continue;
        const float wx = x0 + h.m_fW * (static_cast<float>(i) + 0.5f) / 3 - ww / 2, wy = top + h.m_fH * 0.25f;
        if (h.m_fLit > 0)
            image.DrawGlow(wx + ww / 2, wy + wh / 2, ww * 1.8f, Gold(0.35f * h.m_fLit));
        image.DrawRoundedRect(wx, wy, ww, wh, 2, Lighter(glass, 0.3f), glass, Ink(), fLine);
        Line(image, wx + ww / 2, wy + 1, wx + ww / 2, wy + wh - 1, fLine * 0.8f, Ink(0.8f));
        Line(image, wx + 1, wy + wh / 2, wx + ww - 1, wy + wh / 2, fLine * 0.8f, Ink(0.8f));
    }
    const float dw = h.m_fW * 0.2f, dh = h.m_fH * 0.55f, dx = (x0 + x1) / 2 - dw / 2;
    image.DrawRoundedRect(dx, h.m_fBase - dh, dw, dh, dw * 0.45f, Rgb(0x8A5A3A), Rgb(0x5A3626), Ink(), fLine);
    image.DrawEllipse(dx + dw * 0.78f, h.m_fBase - dh * 0.45f, 1.6f, 1.6f, Gold(), Amber(), Ink(), 0.6f);
}

void DrawLantern(CImage& image, float cx, float top, float s, float fLit, const SColour& glass)
{
    const SColour brass = Rgb(0xB07A3A), iron = Rgb(0x3A2E4A);
    const float w = s * 0.5f, h = s * 0.62f, bodyTop = top + s * 0.3f, fLine = std::max(1.0f, s * 0.035f);
    if (fLit > 0)
    {
        image.DrawGlow(cx, bodyTop + h / 2, s * 2.2f, Faded(glass, 0.3f * fLit));
        image.DrawGlow(cx, bodyTop + h / 2, s * 1.1f, Faded(Lighter(glass, 0.5f), 0.45f * fLit));
    }
    DrawPoly(image,
             {{cx - w * 0.3f, top + s * 0.14f},
              {cx + w * 0.3f, top + s * 0.14f},
              {cx + w * 0.62f, bodyTop},
              {cx - w * 0.62f, bodyTop}},
             Body(iron, fLine));
    const SColour lit = Mix(Rgb(0x3A4A6A), glass, fLit);
    image.DrawRoundedRect(cx - w / 2, bodyTop, w, h, s * 0.06f, Lighter(lit, 0.35f + 0.3f * fLit), lit, iron, fLine);
    if (fLit > 0)
        image.DrawEllipse(cx, bodyTop + h * 0.55f, w * 0.16f, h * 0.22f, White(fLit), Gold(fLit), Amber(0), 0);
    Line(image, cx, bodyTop + 1, cx, bodyTop + h - 1, fLine * 0.9f, Faded(iron, 0.9f));
    DrawPoly(image,
             {{cx - w * 0.6f, bodyTop + h},
              {cx + w * 0.6f, bodyTop + h},
              {cx + w * 0.35f, bodyTop + h + s * 0.12f},
              {cx - w * 0.35f, bodyTop + h + s * 0.12f}},
             Body(brass, fLine));
}

void DrawJetty(CImage& image, float x0, float x1, float y, float fPostBottom)
{
    const SColour wood = Rgb(0x8A5A3A), dark = Rgb(0x5A3626);
    const float deck = 9;
    for (float x = x0 + 6; x < x1; x += 46)
        DrawPoly(image, {{x - 4, y}, {x + 4, y}, {x + 4, fPostBottom}, {x - 4, fPostBottom}},
                 {Lighter(dark, 0.2f), Darker(dark, 0.3f), Ink(), 1.3f});
    image.DrawRoundedRect(x0, y - deck, x1 - x0, deck, 2, Lighter(wood, 0.25f), wood, Ink(), 1.4f);
    for (float x = x0 + 12; x < x1 - 4; x += 12)
        Line(image, x, y - deck + 2, x, y - 1.5f, 1, Faded(Darker(wood, 0.45f), 0.7f));
}

void DrawBoat(CImage& image, float cx, float waterY, float fLength, const SColour& hull, bool bMirror)
{
    const float m = bMirror ? -1.0f : 1.0f, L = fLength / 2, d = fLength * 0.2f;
    auto P = [&](float x, float y) { return std::make_pair(cx + m * x, waterY + y); };
    Points body;
    for (int i = 0; i <= 12; ++i)
    {
        const float t = static_cast<float>(i) / 12;
        body.push_back(P(-L * 0.92f + t * L * 1.84f, d * 0.55f * std::sin(t * kPaintPi)));
    }
    body.push_back(P(L, -d * 0.75f));
    body.push_back(P(-L * 0.9f, -d * 0.45f));
    DrawSoftEllipse(image, cx, waterY + d * 0.75f, L * 1.1f, d * 0.25f, Ink(0.35f));
    DrawPoly(image, body, Body(hull, std::max(1.2f, fLength * 0.015f)));
    DrawPath(image, {P(-L * 0.9f, -d * 0.45f), P(0, -d * 0.32f), P(L, -d * 0.75f)}, d * 0.2f, d * 0.16f,
             Body(Lighter(hull, 0.35f), 1.0f));
}

void DrawQuillBoat(CImage& image, float cx, float waterY, float fLength)
{
    DrawBoat(image, cx, waterY, fLength, Rgb(0xA0603A));
    // The quill: a curved feather standing in the boat, its vane glowing.
    const float h = fLength * 0.9f, base = waterY - fLength * 0.12f;
    image.DrawGlow(cx + h * 0.1f, base - h * 0.6f, h * 1.1f, Gold(0.3f));
    image.DrawGlow(cx + h * 0.1f, base - h * 0.6f, h * 0.45f, Cream(0.5f));
    Points vane;
    for (int i = 0; i <= 10; ++i)
    {
        const float t = static_cast<float>(i) / 10;
        vane.push_back({cx + h * 0.12f * t * t + h * 0.13f * std::sin(t * kPaintPi), base - h * (0.2f + 0.8f * t)});
    }
    for (int i = 10; i >= 0; --i)
    {
        const float t = static_cast<float>(i) / 10;
        vane.push_back({cx + h * 0.12f * t * t - h * 0.1f * std::sin(t * kPaintPi), base - h * (0.2f + 0.8f * t)});
    }
    DrawPoly(image, vane, {Lighter(Cream(), 0.5f), Cream(), Darker(Cream(), 0.6f), 1.2f});
    DrawPath(image, Curve(cx, base, cx + h * 0.02f, base - h * 0.5f, cx + h * 0.12f, base - h), 2.2f, 1.0f,
             {Cream(), Gold(), Darker(Gold(), 0.6f), 0.8f});
}

void DrawLanternString(CImage& image, float x0, float y0, float x1, float y1, float fSag, int nLanterns)
{
    const Points rope = Curve(x0, y0, (x0 + x1) / 2, (y0 + y1) / 2 + fSag * 2, x1, y1, 16);
    DrawPath(image, rope, 1.5f, 1.5f, Wash(Rgb(0x3A2E4A), Rgb(0x3A2E4A)));
    const SColour glass[4] = {Gold(), Rose(), Mint(), Amber()};
    const float s = std::max(8.0f, std::fabs(x1 - x0) / static_cast<float>(nLanterns) * 0.4f);
    for (int i = 0; i < nLanterns; ++i)
    {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(nLanterns), u = 1 - t;
        const float x = u * u * x0 + 2 * u * t * (x0 + x1) / 2 + t * t * x1;
        const float y = u * u * y0 + 2 * u * t * ((y0 + y1) / 2 + fSag * 2) + t * t * y1;
        image.DrawGlow(x, y + s * 0.6f, s * 1.6f, Faded(glass[i % 4], 0.35f));
        image.DrawEllipse(x, y + s * 0.6f, s * 0.42f, s * 0.5f, Lighter(glass[i % 4], 0.4f), glass[i % 4], Ink(), 1);
        Line(image, x - s * 0.2f, y + s * 0.12f, x + s * 0.2f, y + s * 0.12f, 2, Rgb(0x3A2E4A));
    }
}

void DrawMeadow(CImage& image, float x0, float x1, float y0, float y1, uint32_t nSeed, const SColour& tone)
{
    CPaintNoise random(nSeed);
    const int nPatches = static_cast<int>((x1 - x0) * (y1 - y0) / 2500);
    for (int i = 0; i < nPatches; ++i)
    {
        const float x = random.Between(x0, x1), y = random.Between(y0, y1), t = (y - y0) / std::max(1.0f, y1 - y0);
        const float rx = random.Between(30, 70) * (0.6f + 0.8f * t);
        const SColour c = random.Next() < 0.5f ? Faded(Lighter(tone, 0.3f), 0.18f) : Faded(Darker(tone, 0.4f), 0.22f);
        DrawSoftEllipse(image, x, y, rx, rx * 0.3f, c);
    }
    for (int i = 0; i < nPatches / 2; ++i)
    {
        const float x = random.Between(x0, x1), y = random.Between(y0, y1), t = (y - y0) / std::max(1.0f, y1 - y0);
        DrawGrass(image, x - 6, x + 6, y, 8 + 14 * t, 1, nSeed * 7 + static_cast<uint32_t>(i), tone);
    }
}

void DrawFern(CImage& image, float x, float baseY, float s, float fAngle, const SColour& tone)
{
    const float ex = x + std::cos(fAngle) * s, ey = baseY + std::sin(fAngle) * s;
    const Points stem =
        Curve(x, baseY, (x + ex) / 2 + std::sin(fAngle) * s * 0.15f, (baseY + ey) / 2 - s * 0.1f, ex, ey, 8);
    for (size_t i = 1; i < stem.size(); ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(stem.size());
        const float dx = stem[i].first - stem[i - 1].first, dy = stem[i].second - stem[i - 1].second;
        const float len = std::hypot(dx, dy), nx = -dy / len, ny = dx / len, l = s * 0.22f * (1 - t * 0.8f);
        for (float side : {-1.0f, 1.0f})
        {
            // A leaflet from the stem outwards, turned a little towards the tip.
            const float bx = stem[i].first, by = stem[i].second, a = side * nx, b = side * ny, th = 0.4f * side;
            const float ux = a * std::cos(th) - b * std::sin(th), uy = a * std::sin(th) + b * std::cos(th);
            const float tx = bx + ux * l, ty = by + uy * l;
            DrawPath(image, {{bx, by}, {(bx + tx) / 2, (by + ty) / 2}, {tx, ty}}, l * 0.35f, l * 0.1f,
                     Body(tone, 0.9f));
        }
    }
    DrawPath(image, stem, 2.2f, 0.8f, Body(Darker(tone, 0.2f), 0.8f));
}

void DrawMushroom(CImage& image, float x, float baseY, float s, const SColour& cap)
{
    DrawPoly(image,
             {{x - s * 0.18f, baseY},
              {x - s * 0.12f, baseY - s * 0.55f},
              {x + s * 0.12f, baseY - s * 0.55f},
              {x + s * 0.18f, baseY}},
             Body(Cream(), 1.1f));
    image.DrawShape(
        x - s * 0.5f, baseY - s, x + s * 0.5f, baseY - s * 0.5f,
        [=](float px, float py)
        {
            const float v = (py - (baseY - s * 0.52f)) / (s * 0.48f);
            return std::max(std::hypot((px - x) / (s * 0.5f), v) - 1, v) * s * 0.48f;
        },
        Lighter(cap, 0.25f), Darker(cap, 0.15f), Ink(), 1.1f);
    for (int i = 0; i < 3; ++i)
        image.DrawEllipse(x + (static_cast<float>(i) - 1) * s * 0.22f,
                          baseY - s * (0.72f + 0.08f * static_cast<float>(i % 2)), s * 0.06f, s * 0.05f, Cream(),
                          Cream(), Cream(), 0);
}

void DrawSunbeam(CImage& image, float ox, float oy, float fAngle, float fSpread, float fLength, const SColour& colour)
{
    const float c = std::cos(fAngle), sn = std::sin(fAngle);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
        {
            const float dx = static_cast<float>(x) + 0.5f - ox, dy = static_cast<float>(y) + 0.5f - oy;
            const float along = dx * c + dy * sn, across = -dx * sn + dy * c;
            if (along <= 0 || along > fLength)
                continue;
            const float f = (1 - std::fabs(across) / (fSpread * along)) * (1 - along / fLength);
            if (f > 0)
                image.Blend(x, y, colour, f * f);
        }
}

void DrawMillWheel(CImage& image, float cx, float cy, float r)
{
    const SColour wood = Rgb(0x8A5A3A);
    const float fLine = std::max(1.2f, r * 0.02f);
    for (int i = 0; i < 12; ++i)
    {
        const float a = static_cast<float>(i) / 12 * 2 * kPaintPi;
        const float c = std::cos(a), s = std::sin(a), pc = std::cos(a + 0.2f), ps = std::sin(a + 0.2f);
        DrawPoly(image,
                 {{cx + c * r * 0.82f, cy + s * r * 0.82f},
                  {cx + c * r * 1.12f, cy + s * r * 1.12f},
                  {cx + pc * r * 1.1f, cy + ps * r * 1.1f},
                  {cx + pc * r * 0.82f, cy + ps * r * 0.82f}},
                 Body(Lighter(wood, 0.1f), fLine));
    }
    DrawRing(image, cx, cy, r * 0.8f, r * 0.92f, Lighter(wood, 0.15f), Darker(wood, 0.2f), Ink(), fLine);
    for (int i = 0; i < 6; ++i)
    {
        const float a = static_cast<float>(i) / 6 * kPaintPi;
        DrawPath(image,
                 {{cx - std::cos(a) * r * 0.8f, cy - std::sin(a) * r * 0.8f},
                  {cx + std::cos(a) * r * 0.8f, cy + std::sin(a) * r * 0.8f}},
                 r * 0.07f, r * 0.07f, Body(wood, fLine));
    }
    image.DrawEllipse(cx, cy, r * 0.14f, r * 0.14f, Rgb(0x6A6A80), Rgb(0x3A3A50), Ink(), fLine);
}

void DrawLanternHouse(CImage& image, float cx, float ground, float s, float fNight)
{
    const float fLine = std::max(1.2f, 1.8f * s);
    const SColour night = Rgb(0x4A4A7A);
    const SColour wall = Mix(Rgb(0xE8D8C0), night, fNight), stone = Mix(Rgb(0x8A84A0), night, fNight * 0.5f);
    const SColour roof = Mix(Rgb(0xB04A4A), night, fNight * 0.6f), tower = Mix(Rgb(0xD8C8B8), night, fNight);
    auto X = [&](float dx) { return cx + dx * s; };
    auto Y = [&](float dy) { return ground - dy * s; };
    image.DrawGlow(X(-2), Y(300), 160 * s, Gold(0.3f));
    for (float x : {-45.0f, 50.0f})
    {
        DrawPoly(image, {{X(x - 10), Y(150)}, {X(x - 10), Y(200)}, {X(x + 10), Y(200)}, {X(x + 10), Y(150)}},
                 Body(Rgb(0x9A6A62), fLine));
        DrawPoly(image, {{X(x - 13), Y(198)}, {X(x - 13), Y(207)}, {X(x + 13), Y(207)}, {X(x + 13), Y(198)}},
                 Body(Rgb(0x6A4A52), fLine));
    }
    // The tower, banded in red, up to its gallery and the lit lamp room under a blue dome.
    DrawPoly(image, {{X(-30), Y(170)}, {X(-23), Y(262)}, {X(19), Y(262)}, {X(26), Y(170)}}, Body(tower, fLine));
    for (float h : {204.0f, 236.0f})
        Line(image, X(-28 + (h - 170) * 0.075f), Y(h), X(24 - (h - 170) * 0.075f), Y(h), 5 * s, Faded(roof, 0.9f));
    for (float h : {184.0f, 216.0f})
        image.DrawRoundedRect(X(-8), Y(h + 16), 12 * s, 16 * s, 5 * s, Gold(), Amber(), Ink(), fLine);
    image.DrawRoundedRect(X(-38), Y(270), 72 * s, 9 * s, 2 * s, Lighter(stone, 0.2f), stone, Ink(), fLine);
    for (float x = -34; x <= 30; x += 8)
        Line(image, X(x), Y(270), X(x), Y(282), std::max(1.0f, 1.5f * s), Rgb(0x3A2E4A));
    Line(image, X(-36), Y(282), X(32), Y(282), std::max(1.0f, 2 * s), Rgb(0x3A2E4A));
    image.DrawRoundedRect(X(-24), Y(326), 44 * s, 58 * s, 4 * s, Lighter(Cream(), 0.4f), Cream(), Ink(), fLine);
    for (float x : {-10.0f, 6.0f})
        Line(image, X(x), Y(325), X(x), Y(269), fLine, Ink(0.8f));
    image.DrawGlow(X(-2), Y(298), 46 * s, White(0.6f));
    image.DrawGlow(X(-2), Y(298), 90 * s, Cream(0.35f));
    DrawPoly(image, {{X(-30), Y(326)}, {X(-2), Y(356)}, {X(26), Y(326)}}, Body(Rgb(0x3A5A7A), fLine));
    // The hall: a stone footing, pale walls, the red roof and tall lit windows.
    DrawPoly(image, {{X(-118), Y(0)}, {X(-118), Y(22)}, {X(118), Y(22)}, {X(118), Y(0)}}, Body(stone, fLine));
    DrawPoly(image, {{X(-112), Y(20)}, {X(-112), Y(128)}, {X(112), Y(128)}, {X(112), Y(20)}}, Body(wall, fLine));
    DrawPoly(image, {{X(-128), Y(124)}, {X(-62), Y(178)}, {X(62), Y(178)}, {X(128), Y(124)}}, Body(roof, fLine));
    for (int r = 1; r < 4; ++r)
    {
        const float h = 124 + 13.5f * static_cast<float>(r), half = 128 - 16.5f * static_cast<float>(r);
        Line(image, X(-half), Y(h), X(half), Y(h), fLine * 0.8f, Faded(Darker(roof, 0.4f), 0.5f));
    }
    for (int i = 0; i < 4; ++i)
    {
        if (i == 2)
            continue;
        const float wx = X(-88 + 52 * static_cast<float>(i)), wy = Y(110);
        image.DrawGlow(wx + 12 * s, wy + 26 * s, 40 * s, Gold(0.35f));
        image.DrawRoundedRect(wx, wy, 24 * s, 52 * s, 12 * s, Lighter(Gold(), 0.3f), Gold(), Ink(), fLine);
        Line(image, wx + 12 * s, wy + 2, wx + 12 * s, wy + 52 * s - 2, fLine * 0.8f, Ink(0.8f));
    }
    image.DrawRoundedRect(X(10), Y(86), 30 * s, 66 * s, 15 * s, Rgb(0x7A4A32), Rgb(0x5A3626), Ink(), fLine);
    // Dressed for the festival: bunting along the eaves and lanterns from the gallery.
    const SColour flags[5] = {Rose(), Gold(), Teal(), Coral(), Lavender()};
    const Points rope = Curve(X(-112), Y(128), X(0), Y(128) + 20 * s, X(112), Y(128), 16);
    DrawPath(image, rope, 1.5f, 1.5f, Wash(Rgb(0x3A2E4A), Rgb(0x3A2E4A)));
    for (int i = 0; i < 12; ++i)
    {
        const float t = (static_cast<float>(i) + 0.5f) / 12, u = 1 - t;
        const float x = u * u * X(-112) + 2 * u * t * X(0) + t * t * X(112);
        const float y = u * u * Y(128) + 2 * u * t * (Y(128) + 20 * s) + t * t * Y(128), fw = 224 * s / 12 * 0.34f;
        DrawPoly(image, {{x - fw, y}, {x + fw, y}, {x, y + fw * 2.1f}}, Body(flags[i % 5], 1.0f));
    }
    DrawLanternString(image, X(-2), Y(268), X(-128), Y(124), 14 * s, 5);
    DrawLanternString(image, X(-2), Y(268), X(128), Y(124), 14 * s, 5);
}

} // namespace landscape
