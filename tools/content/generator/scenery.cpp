#include "scenery.h"

#include <algorithm>
#include <cmath>

using namespace palette;

namespace
{

constexpr float kPi = 3.14159265f;
// Room round each picture on a page: one texel of its own border and one clear.
constexpr int kPad = 2;

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
float Length(float x, float y) { return std::sqrt(x * x + y * y); }

int PowerOfTwo(int n)
{
    int p = 16;
    while (p < n)
        p *= 2;
    return p;
}

// The distance from p to the segment a-b, and how far along it the nearest point lies.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by, float* pT)
{
    const float ex = bx - ax, ey = by - ay, wx = px - ax, wy = py - ay;
    const float ee = ex * ex + ey * ey;
    const float t = ee > 0 ? Clamp01((wx * ex + wy * ey) / ee) : 0.0f;
    *pT = t;
    return Length(wx - ex * t, wy - ey * t);
}

struct SBox
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Grow(float x, float y, float r)
    {
        x0 = std::min(x0, x - r), y0 = std::min(y0, y - r);
        x1 = std::max(x1, x + r), y1 = std::max(y1, y + r);
    }
};

} // namespace

CAtlas::CAtlas(SSpriteSet& set, const std::string& prefix, const std::string& use)
    : m_Set(set), m_Prefix(prefix), m_Use(use), m_nFirstTexture(static_cast<int>(set.m_Textures.size()))
{
}

int CAtlas::Queue(const CImage& picture, bool bWrap)
{
    m_Set.m_Rects.push_back({0, 0, 0, picture.Width(), picture.Height()});
    const int nRect = static_cast<int>(m_Set.m_Rects.size()) - 1;
    m_Pending.push_back({picture, nRect, bWrap});
    return nRect;
}

int CAtlas::AddPage(const CImage& picture)
{
    SPage page;
    const int w = picture.Width(), h = picture.Height();
    const int nTexture = m_nFirstTexture + static_cast<int>(m_Pages.size());
    m_Set.m_Rects.push_back({nTexture, 0, 0, w, h});
    const int nRect = static_cast<int>(m_Set.m_Rects.size()) - 1;
    // The picture and its border at the right and bottom.
    for (int y = 0; y <= h && y < 1024; ++y)
        for (int x = 0; x <= w && x < 1024; ++x)
            page.m_Image.Set(x, y, picture.Get(std::min(x, w - 1), std::min(y, h - 1)));
    if (w + 2 * kPad < 1024)
        page.m_Free.push_back({w + kPad, 0, 1024 - w - kPad, h + kPad});
    if (h + 2 * kPad < 1024)
        page.m_Free.push_back({0, h + kPad, 1024, 1024 - h - kPad});
    page.m_nUsedHeight = 1024;
    m_Pages.push_back(std::move(page));
    m_PageTexture.push_back(nTexture);
    SSpritePiece piece;
    piece.m_nRect = nRect;
    m_Set.m_Pieces.push_back(piece);
    SSpriteFrame frame;
    frame.m_Pieces.push_back(static_cast<int>(m_Set.m_Pieces.size()) - 1);
    frame.m_nW = w;
    frame.m_nH = h;
    m_Set.m_Frames.push_back(frame);
    m_Set.m_bFrameBoxes = true;
    return static_cast<int>(m_Set.m_Frames.size()) - 1;
}

int CAtlas::Add(const CImage& picture, int dx, int dy)
{
    const int nRect = Queue(picture, false);
    SSpritePiece piece;
    piece.m_nRect = nRect;
    piece.m_nDx = dx;
    piece.m_nDy = dy;
    m_Set.m_Pieces.push_back(piece);
    SSpriteFrame frame;
    frame.m_Pieces.push_back(static_cast<int>(m_Set.m_Pieces.size()) - 1);
    frame.m_nX = dx;
    frame.m_nY = dy;
    frame.m_nW = picture.Width();
    frame.m_nH = picture.Height();
    m_Set.m_Frames.push_back(frame);
    m_Set.m_bFrameBoxes = true;
    return static_cast<int>(m_Set.m_Frames.size()) - 1;
}

int CAtlas::AddCentred(const CImage& picture) { return Add(picture, -picture.Width() / 2, -picture.Height() / 2); }

int CAtlas::AddTiled(const CImage& tile, int nCols, int nRows)
{
    const int nRect = Queue(tile, true);
    const int w = tile.Width(), h = tile.Height();
    SSpriteFrame frame;
    frame.m_nX = -nCols * w / 2;
    frame.m_nY = -nRows * h / 2;
    frame.m_nW = nCols * w;
    frame.m_nH = nRows * h;
    for (int j = 0; j < nRows; ++j)
        for (int i = 0; i < nCols; ++i)
        {
            SSpritePiece piece;
            piece.m_nRect = nRect;
            piece.m_nDx = frame.m_nX + i * w;
            piece.m_nDy = frame.m_nY + j * h;
            m_Set.m_Pieces.push_back(piece);
            frame.m_Pieces.push_back(static_cast<int>(m_Set.m_Pieces.size()) - 1);
        }
    m_Set.m_Frames.push_back(frame);
    m_Set.m_bFrameBoxes = true;
    return static_cast<int>(m_Set.m_Frames.size()) - 1;
}

bool CAtlas::Place(SPage& page, const SPending& p)
{
    const int w = p.m_Image.Width() + 2 * kPad, h = p.m_Image.Height() + 2 * kPad;
    for (std::array<int, 4>& region : page.m_Free)
    {
        // Each free region is filled in shelves: a picture takes the left of what is left of the
        // region's top, and the rest of the row beside it stays free.
        if (w > region[2] || h > region[3])
            continue;
        const int x = region[0], y = region[1];
        SSpriteRect& rect = m_Set.m_Rects[static_cast<size_t>(p.m_nRect)];
        rect.m_nX = x + kPad;
        rect.m_nY = y + kPad;
        const int iw = p.m_Image.Width(), ih = p.m_Image.Height();
        for (int j = -1; j <= ih; ++j)
            for (int i = -1; i <= iw; ++i)
            {
                const int sx = p.m_bWrap ? (i + iw) % iw : std::min(std::max(i, 0), iw - 1);
                const int sy = p.m_bWrap ? (j + ih) % ih : std::min(std::max(j, 0), ih - 1);
                page.m_Image.Set(rect.m_nX + i, rect.m_nY + j, p.m_Image.Get(sx, sy));
            }
        page.m_nUsedHeight = std::max(page.m_nUsedHeight, y + h);
        // What is left: the strip to the right of the picture, then the region below it.
        const std::array<int, 4> right = {x + w, y, region[2] - w, h};
        const std::array<int, 4> below = {x, y + h, region[2], region[3] - h};
        region = below;
        page.m_Free.insert(page.m_Free.begin() + (&region - page.m_Free.data()), right);
        return true;
    }
    return false;
}

void CAtlas::Finish(std::vector<SNamedTexture>* pTextures)
{
    std::stable_sort(m_Pending.begin(), m_Pending.end(),
                     [](const SPending& a, const SPending& b) { return a.m_Image.Height() > b.m_Image.Height(); });
    for (const SPending& p : m_Pending)
    {
        bool bPlaced = false;
        for (SPage& page : m_Pages)
            if (!bPlaced && Place(page, p))
            {
                m_Set.m_Rects[static_cast<size_t>(p.m_nRect)].m_nTexture = m_PageTexture[&page - m_Pages.data()];
                bPlaced = true;
            }
        if (bPlaced)
            continue;
        SPage page;
        page.m_Free.push_back({0, 0, 1024, 1024});
        m_PageTexture.push_back(m_nFirstTexture + static_cast<int>(m_Pages.size()));
        m_Pages.push_back(std::move(page));
        if (!Place(m_Pages.back(), p))
            KitFail("a picture does not fit a page of 1024 x 1024");
        m_Set.m_Rects[static_cast<size_t>(p.m_nRect)].m_nTexture = m_PageTexture.back();
    }
    m_Pending.clear();
    for (size_t i = 0; i < m_Pages.size(); ++i)
    {
        const SPage& page = m_Pages[i];
        const std::string name = m_Prefix + static_cast<char>('a' + i) + ".png";
        m_Set.m_Textures.push_back(name);
        const int h = PowerOfTwo(page.m_nUsedHeight);
        CImage image(1024, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < 1024; ++x)
                image.Set(x, y, page.m_Image.Get(x, y));
        pTextures->push_back({name, std::move(image), m_Use});
    }
    m_Pages.clear();
}

SPlaced CutOut(const CImage& canvas)
{
    int x0 = canvas.Width(), y0 = canvas.Height(), x1 = 0, y1 = 0;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.Get(x, y).a > 0.004f)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
    if (x1 <= x0)
        KitFail("a cut-out picture paints nothing");
    CImage cut(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            cut.Set(x - x0, y - y0, canvas.Get(x, y));
    return {std::move(cut), x0, y0};
}

SPaint Paint(const SColour& top, const SColour& bottom, float fLine)
{
    return {top, bottom, Darker(bottom, 0.6f), fLine};
}

SPaint Body(const SColour& tone, float fLine)
{
    SPaint paint{Lighter(tone, 0.18f), Darker(tone, 0.22f), Ink(), fLine};
    return paint;
}

SPaint Wash(const SColour& top, const SColour& bottom) { return {top, bottom, top, 0}; }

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

SColour Alpha(SColour c, float a)
{
    c.a = a;
    return c;
}

void DrawPoly(CImage& image, const Points& points, const SPaint& paint)
{
    DrawPolygon(image, points, paint.m_Top, paint.m_Bottom, paint.m_Line, paint.m_fLine);
}

void DrawStroke(CImage& image, const Points& path, float w0, float w1, const SPaint& paint)
{
    if (path.size() < 2)
        return;
    std::vector<float> along(path.size(), 0.0f);
    for (size_t i = 1; i < path.size(); ++i)
        along[i] = along[i - 1] + Length(path[i].first - path[i - 1].first, path[i].second - path[i - 1].second);
    const float fTotal = std::max(along.back(), 1e-3f);
    SBox box;
    for (const auto& p : path)
        box.Grow(p.first, p.second, std::max(w0, w1) / 2);
    image.DrawShape(
        box.x0, box.y0, box.x1, box.y1,
        [&](float x, float y)
        {
            float d = 1e9f;
            for (size_t i = 1; i < path.size(); ++i)
            {
                float t;
                const float s =
                    SegmentDistance(x, y, path[i - 1].first, path[i - 1].second, path[i].first, path[i].second, &t);
                const float f = (along[i - 1] + (along[i] - along[i - 1]) * t) / fTotal;
                d = std::min(d, s - (w0 + (w1 - w0) * f) / 2);
            }
            return d;
        },
        paint.m_Top, paint.m_Bottom, paint.m_Line, paint.m_fLine);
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

void DrawBlobs(CImage& image, const std::vector<SCircle>& circles, const SPaint& paint)
{
    SBox box;
    for (const SCircle& c : circles)
        box.Grow(c.x, c.y, c.r);
    image.DrawShape(
        box.x0, box.y0, box.x1, box.y1,
        [&](float x, float y)
        {
            float d = 1e9f;
            for (const SCircle& c : circles)
                d = std::min(d, Length(x - c.x, y - c.y) - c.r);
            return d;
        },
        paint.m_Top, paint.m_Bottom, paint.m_Line, paint.m_fLine);
}

void DrawSoftEllipse(CImage& image, float cx, float cy, float rx, float ry, const SColour& colour)
{
    const int x0 = std::max(0, static_cast<int>(cx - rx)), x1 = std::min(image.Width(), static_cast<int>(cx + rx) + 1);
    const int y0 = std::max(0, static_cast<int>(cy - ry)), y1 = std::min(image.Height(), static_cast<int>(cy + ry) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const float f =
                1 - Length((static_cast<float>(x) + 0.5f - cx) / rx, (static_cast<float>(y) + 0.5f - cy) / ry);
            if (f > 0)
                image.Blend(x, y, colour, f * f);
        }
}

void DrawLine(CImage& image, float x0, float y0, float x1, float y1, float fWidth, const SColour& colour)
{
    const float r = fWidth / 2;
    image.DrawShape(
        std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
        [=](float x, float y)
        {
            float t;
            return SegmentDistance(x, y, x0, y0, x1, y1, &t) - r;
        },
        colour, colour, colour, 0);
}

void DrawSunbeam(CImage& image, float ox, float oy, float fAngle, float fSpread, float fLength, const SColour& colour)
{
    const float c = std::cos(fAngle), sn = std::sin(fAngle);
    // Only the wedge's box: from the origin to the far corners of its end.
    const float ex = ox + c * fLength, ey = oy + sn * fLength, half = fSpread * fLength;
    const int x0 = std::max(0, static_cast<int>(std::min(ox, std::min(ex - half, ex + half))));
    const int x1 = std::min(image.Width(), static_cast<int>(std::max(ox, std::max(ex - half, ex + half))) + 1);
    const int y0 = std::max(0, static_cast<int>(std::min(oy, std::min(ey - half, ey + half))));
    const int y1 = std::min(image.Height(), static_cast<int>(std::max(oy, std::max(ey - half, ey + half))) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            const float dx = static_cast<float>(x) + 0.5f - ox, dy = static_cast<float>(y) + 0.5f - oy;
            const float along = dx * c + dy * sn, across = -dx * sn + dy * c;
            if (along <= 0 || along > fLength)
                continue;
            const float w = fSpread * along;
            const float f = (1 - std::fabs(across) / w) * (1 - along / fLength);
            if (f > 0)
                image.Blend(x, y, colour, f * f);
        }
}

// Chapter 2, Willow Hollow, at sunset: the sun in the top-left corner sends its beams down the hollow,
// and a pool across x 334 to 474 lies on the floor at y 412 between two willows.

void Tint(CImage& image, int x0, int y0, int x1, int y1, const SColour& colour)
{
    for (int y = std::max(0, y0); y < std::min(image.Height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.Width(), x1); ++x)
            image.Blend(x, y, colour, 1);
}

void Vignette(CImage& image, const SColour& colour, float fStrength)
{
    const float cx = static_cast<float>(image.Width()) / 2, cy = static_cast<float>(image.Height()) / 2;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
        {
            const float d = Length((static_cast<float>(x) + 0.5f - cx) / cx, (static_cast<float>(y) + 0.5f - cy) / cy);
            const float f = Clamp01((d - 0.55f) / 0.9f);
            if (f > 0)
                image.Blend(x, y, colour, fStrength * f * f);
        }
}

void DrawStars(CImage& image, float x0, float y0, float x1, float y1, int nCount, uint32_t nSeed, float fAlpha)
{
    CRandom random(nSeed);
    for (int i = 0; i < nCount; ++i)
    {
        const float x = random.Range(x0, x1), y = random.Range(y0, y1), r = random.Range(1.2f, 2.6f);
        const float a = fAlpha * random.Range(0.35f, 1.0f);
        image.DrawGlow(x, y, r * 2.2f, Alpha(Cream(), a * 0.6f));
        image.DrawGlow(x, y, r, Alpha(White(), a));
        if (i % 9 == 0)
            DrawSparkle(image, x, y, r * 5, Alpha(Cream(), a * 0.8f));
    }
}

void DrawMoon(CImage& image, float cx, float cy, float r, const SColour& tone)
{
    image.DrawGlow(cx, cy, r * 4.5f, Alpha(tone, 0.25f));
    image.DrawGlow(cx, cy, r * 2.2f, Alpha(Lighter(tone, 0.5f), 0.35f));
    image.DrawEllipse(cx, cy, r, r, Lighter(tone, 0.7f), tone, Darker(tone, 0.25f), 1.5f);
    const float craters[][3] = {{-0.35f, -0.25f, 0.22f}, {0.3f, 0.1f, 0.16f}, {-0.1f, 0.42f, 0.14f}};
    for (const auto& c : craters)
        image.DrawEllipse(cx + c[0] * r, cy + c[1] * r, c[2] * r, c[2] * r, Alpha(Darker(tone, 0.05f), 0.5f),
                          Alpha(Lighter(tone, 0.3f), 0.5f), Alpha(tone, 0), 0);
}

void DrawCloud(CImage& image, float cx, float cy, float w, float h, uint32_t nSeed, const SPaint& paint)
{
    CRandom random(nSeed);
    std::vector<SCircle> circles;
    const int n = 5 + static_cast<int>(w / h);
    for (int i = 0; i < n; ++i)
    {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(n) - 0.5f;
        const float bump = 1 - 3.2f * t * t;
        const float r = h * (0.3f + 0.35f * bump * random.Range(0.7f, 1.1f));
        circles.push_back({cx + t * (w - h * 0.6f), cy + h * 0.5f - r * 0.9f, r});
    }
    SBox box;
    for (const SCircle& c : circles)
        box.Grow(c.x, c.y, c.r);
    const float fFloor = cy + h * 0.5f;
    auto shape = [&](float fGrow, float fLift)
    {
        return [&circles, fGrow, fLift, fFloor](float x, float y)
        {
            float d = 1e9f;
            for (const SCircle& c : circles)
                d = std::min(d, Length(x - c.x, y - (c.y - fLift)) - c.r * fGrow);
            return std::max(d, y - (fFloor - fLift * 1.6f));
        };
    };
    // The body in the paint's lower tone, then its sunlit upper part, then a bright rim along the top.
    image.DrawShape(box.x0, box.y0, box.x1, fFloor, shape(1, 0), paint.m_Bottom, Darker(paint.m_Bottom, 0.15f),
                    paint.m_Line, paint.m_fLine);
    image.DrawShape(box.x0, box.y0, box.x1, fFloor, shape(0.86f, h * 0.12f), paint.m_Top, paint.m_Bottom, paint.m_Top,
                    0);
    image.DrawShape(box.x0, box.y0, box.x1, fFloor, shape(0.6f, h * 0.3f),
                    Alpha(Lighter(paint.m_Top, 0.4f), paint.m_Top.a * 0.7f), Alpha(paint.m_Top, 0), paint.m_Top, 0);
}

void DrawLand(CImage& image, float x0, float x1, const std::function<float(float)>& top, const SPaint& paint)
{
    float y0 = 1e9f;
    for (float x = x0; x <= x1; x += 4)
        y0 = std::min(y0, top(x));
    image.DrawShape(
        x0, y0 - 2, x1, static_cast<float>(image.Height()) + 2,
        [&](float x, float y) { return std::max(top(x) - y, std::max(x0 - x, x - x1)); }, paint.m_Top, paint.m_Bottom,
        paint.m_Line, paint.m_fLine);
}

void DrawHills(CImage& image, float x0, float x1, float baseY, float bottomY, float fAmp, float fFreq, float fPhase,
               const SPaint& paint)
{
    image.DrawShape(
        x0, baseY - fAmp * 1.5f, x1, bottomY,
        [=](float x, float y)
        {
            const float top = baseY + fAmp * std::sin(x * fFreq + fPhase) +
                              fAmp * 0.45f * std::sin(x * fFreq * 2.3f + fPhase * 1.7f + 1.3f);
            return std::max(top - y, std::max(x0 - x, x - x1));
        },
        paint.m_Top, paint.m_Bottom, paint.m_Line, paint.m_fLine);
}

void DrawWater(CImage& image, float x0, float y0, float x1, float y1, const SColour& top, const SColour& bottom,
               uint32_t nSeed)
{
    image.FillGradient(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1), top,
                       bottom);
    CRandom random(nSeed);
    const float fDepth = y1 - y0;
    const int n = static_cast<int>((x1 - x0) * fDepth / 900);
    for (int i = 0; i < n; ++i)
    {
        // Ripples grow longer and further apart towards the viewer.
        const float t = random.Next();
        const float y = y0 + fDepth * t * t;
        const float x = random.Range(x0, x1), len = 8 + 60 * t * random.Range(0.4f, 1.0f);
        const SColour c =
            random.Next() < 0.6f ? Lighter(Mix(top, bottom, t), 0.35f) : Darker(Mix(top, bottom, t), 0.3f);
        DrawLine(image, x - len / 2, y, x + len / 2, y, 1 + 1.5f * t, Alpha(c, 0.45f));
    }
}

void DrawReflection(CImage& image, float x, float y, float fWidth, float fLength, const SColour& colour, uint32_t nSeed)
{
    CRandom random(nSeed);
    for (float d = 0; d < fLength; d += 3.5f + d * 0.04f)
    {
        const float f = 1 - d / fLength;
        const float w = fWidth * random.Range(0.4f, 1.1f) * (0.6f + 0.5f * f);
        const float o = random.Range(-0.25f, 0.25f) * fWidth;
        DrawLine(image, x + o - w / 2, y + d, x + o + w / 2, y + d, 2.0f, Alpha(colour, colour.a * f));
    }
    DrawSoftEllipse(image, x, y + fLength * 0.3f, fWidth * 0.8f, fLength * 0.5f, Alpha(colour, colour.a * 0.25f));
}

void DrawReeds(CImage& image, float x0, float x1, float baseY, float fHeight, int nCount, uint32_t nSeed,
               const SColour& tone, float fLean)
{
    CRandom random(nSeed);
    for (int i = 0; i < nCount; ++i)
    {
        const float x = random.Range(x0, x1), h = fHeight * random.Range(0.55f, 1.0f);
        const float lean = (fLean + random.Range(-0.25f, 0.25f)) * h;
        const float by = baseY + random.Range(-4.0f, 4.0f);
        const SColour c = Mix(tone, random.Next() < 0.5f ? Gold() : Ink(), random.Range(0.0f, 0.3f));
        const Points stem = Curve(x, by, x + lean * 0.2f, by - h * 0.6f, x + lean, by - h, 6);
        if (random.Next() < 0.45f)
        {
            // A cattail: a stem with its brown head below the tip.
            DrawStroke(image, stem, 3.2f, 1.2f, Paint(Lighter(c, 0.2f), c, 1));
            const float hx = x + lean * 0.8f, hy = by - h * 0.82f;
            const float ax = lean / h * 0.8f;
            DrawStroke(image, {{hx, hy + h * 0.08f}, {hx + ax * h * 0.16f, hy - h * 0.08f}}, 7, 6,
                       Paint(Rgb(0x9A6A48), Rgb(0x5A3A2A), 1.2f));
        }
        else
        {
            // A blade, wider at the foot.
            DrawStroke(image, stem, 5.0f, 0.6f, Paint(Lighter(c, 0.25f), Darker(c, 0.1f), 1));
        }
    }
}

void DrawGrass(CImage& image, float x0, float x1, float baseY, float fHeight, int nCount, uint32_t nSeed,
               const SColour& tone)
{
    CRandom random(nSeed);
    for (int i = 0; i < nCount; ++i)
    {
        const float x = random.Range(x0, x1), by = baseY + random.Range(-3.0f, 3.0f);
        const int nBlades = 3 + static_cast<int>(random.Next() * 3);
        for (int b = 0; b < nBlades; ++b)
        {
            const float h = fHeight * random.Range(0.5f, 1.0f), lean = random.Range(-0.6f, 0.6f) * h;
            const SColour c = Mix(tone, Gold(), random.Range(0.0f, 0.25f));
            DrawStroke(image, Curve(x, by, x + lean * 0.1f, by - h * 0.6f, x + lean, by - h, 4), 3.0f, 0.5f,
                       Paint(Lighter(c, 0.2f), c, 0.8f));
        }
    }
}

void DrawRock(CImage& image, float cx, float cy, float rx, float ry, uint32_t nSeed, const SColour& tone)
{
    CRandom random(nSeed);
    Points points;
    for (int i = 0; i < 9; ++i)
    {
        const float a = kPi + static_cast<float>(i) / 9 * 2 * kPi;
        const float r = random.Range(0.82f, 1.0f);
        // Flat at the bottom, where it sits.
        const float y = std::min(std::sin(a) * ry * r, ry * 0.55f);
        points.push_back({cx + std::cos(a) * rx * r, cy + y});
    }
    DrawPoly(image, points, Body(tone, std::max(1.0f, rx * 0.06f)));
    DrawSoftEllipse(image, cx - rx * 0.3f, cy - ry * 0.4f, rx * 0.45f, ry * 0.3f, Alpha(Cream(), 0.25f));
}

void DrawPebbles(CImage& image, float x0, float x1, float y0, float y1, int nCount, uint32_t nSeed, const SColour& tone)
{
    CRandom random(nSeed);
    for (int i = 0; i < nCount; ++i)
    {
        const float x = random.Range(x0, x1), y = random.Range(y0, y1);
        const float r = random.Range(3.0f, 8.0f) * (0.7f + 0.6f * (y - y0) / std::max(1.0f, y1 - y0));
        DrawRock(image, x, y, r, r * 0.62f, nSeed * 31 + static_cast<uint32_t>(i),
                 Mix(tone, random.Next() < 0.5f ? Cream() : Lavender(), random.Range(0.0f, 0.3f)));
    }
}

void DrawFlowers(CImage& image, float x0, float x1, float y0, float y1, int nCount, uint32_t nSeed,
                 const SColour& petal)
{
    CRandom random(nSeed);
    for (int i = 0; i < nCount; ++i)
    {
        const float x = random.Range(x0, x1), y = random.Range(y0, y1), r = random.Range(2.5f, 4.5f);
        DrawLine(image, x, y, x + random.Range(-2.0f, 2.0f), y + r * 3, 1.4f, Darker(Teal(), 0.3f));
        const SColour c = Mix(petal, Cream(), random.Range(0.0f, 0.35f));
        for (int k = 0; k < 5; ++k)
        {
            const float a = static_cast<float>(k) * 2 * kPi / 5;
            image.DrawEllipse(x + std::cos(a) * r * 0.7f, y + std::sin(a) * r * 0.7f, r * 0.6f, r * 0.6f,
                              Lighter(c, 0.3f), c, Darker(c, 0.5f), 0.6f);
        }
        image.DrawEllipse(x, y, r * 0.4f, r * 0.4f, Gold(), Amber(), Darker(Amber(), 0.4f), 0.5f);
    }
}

void DrawMeadow(CImage& image, float x0, float x1, float y0, float y1, uint32_t nSeed, const SColour& tone)
{
    CRandom random(nSeed);
    const float area = (x1 - x0) * (y1 - y0);
    const int nPatches = static_cast<int>(area / 2500);
    for (int i = 0; i < nPatches; ++i)
    {
        const float x = random.Range(x0, x1), y = random.Range(y0, y1), t = (y - y0) / std::max(1.0f, y1 - y0);
        const float rx = random.Range(30, 70) * (0.6f + 0.8f * t);
        const SColour c = random.Next() < 0.5f ? Alpha(Lighter(tone, 0.3f), 0.18f) : Alpha(Darker(tone, 0.4f), 0.22f);
        DrawSoftEllipse(image, x, y, rx, rx * 0.3f, c);
    }
    for (int i = 0; i < nPatches / 2; ++i)
    {
        const float x = random.Range(x0, x1), y = random.Range(y0, y1), t = (y - y0) / std::max(1.0f, y1 - y0);
        DrawGrass(image, x - 6, x + 6, y, 8 + 14 * t, 1, nSeed * 7 + static_cast<uint32_t>(i), tone);
    }
}

void DrawBush(CImage& image, float cx, float baseY, float w, float h, uint32_t nSeed, const SColour& tone)
{
    CRandom random(nSeed);
    std::vector<SCircle> circles;
    const int n = 4 + static_cast<int>(w / 30);
    for (int i = 0; i < n; ++i)
    {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(n) - 0.5f;
        const float r = h * random.Range(0.35f, 0.5f) * (1 - t * t);
        circles.push_back({cx + t * (w - r), baseY - r - random.Range(0.0f, h - 2 * r), r});
    }
    DrawBlobs(image, circles, Body(tone));
    for (size_t i = 0; i < circles.size(); i += 2)
        DrawSoftEllipse(image, circles[i].x - circles[i].r * 0.3f, circles[i].y - circles[i].r * 0.4f,
                        circles[i].r * 0.5f, circles[i].r * 0.35f, Alpha(Lighter(tone, 0.5f), 0.35f));
}

void DrawTree(CImage& image, float x, float baseY, float fHeight, uint32_t nSeed, const SColour& crown)
{
    CRandom random(nSeed);
    const float w = fHeight * 0.06f;
    const SColour bark = Rgb(0x5A3A3A);
    const float cy = baseY - fHeight * 0.64f, r = fHeight * 0.36f;
    DrawPoly(image,
             {{x - w * 1.5f, baseY},
              {x - w * 0.5f, baseY - fHeight * 0.2f},
              {x - w * 0.55f, cy},
              {x + w * 0.5f, cy},
              {x + w * 0.6f, baseY - fHeight * 0.25f},
              {x + w * 1.4f, baseY}},
             Body(bark, 1.4f));
    for (float s : {-1.0f, 1.0f})
        DrawStroke(image, Curve(x, baseY - fHeight * 0.4f, x + s * r * 0.3f, cy + r * 0.3f, x + s * r * 0.55f, cy),
                   w * 0.7f, w * 0.3f, Body(bark, 1.2f));
    // The crown: lumps round an ellipse, and clumps of leaves inside it, lit from the upper left.
    std::vector<SCircle> circles;
    for (int i = 0; i < 11; ++i)
    {
        const float a = static_cast<float>(i) / 11 * 2 * kPi + random.Range(-0.2f, 0.2f);
        circles.push_back({x + std::cos(a) * r * 0.62f, cy + std::sin(a) * r * 0.46f, r * random.Range(0.34f, 0.46f)});
    }
    circles.push_back({x, cy - r * 0.1f, r * 0.6f});
    DrawBlobs(image, circles, Paint(Lighter(crown, 0.1f), Darker(crown, 0.3f), 1.5f));
    const SPaint clump = {Lighter(crown, 0.3f), crown, Darker(crown, 0.45f), 1.0f};
    for (int i = 0; i < 6; ++i)
    {
        const float a = -2.8f + static_cast<float>(i) * 0.75f + random.Range(-0.15f, 0.15f);
        const float d = r * random.Range(0.2f, 0.5f);
        const float cr = r * random.Range(0.22f, 0.3f);
        DrawBlobs(image,
                  {{x + std::cos(a) * d, cy + std::sin(a) * d * 0.8f, cr},
                   {x + std::cos(a) * d + cr * 0.7f, cy + std::sin(a) * d * 0.8f + cr * 0.25f, cr * 0.75f}},
                  clump);
    }
    DrawSoftEllipse(image, x - r * 0.3f, cy - r * 0.35f, r * 0.5f, r * 0.3f, Alpha(Lighter(crown, 0.6f), 0.3f));
}

void DrawWillow(CImage& image, float x, float baseY, float fHeight, float fSpread, uint32_t nSeed, const SColour& tone)
{
    CRandom random(nSeed);
    const SColour bark = Rgb(0x4A3038);
    const float w = fHeight * 0.07f, top = baseY - fHeight * 0.7f;
    // A curtain of fronds: the far ones darker, behind the trunk; then the crown; then the near ones.
    auto fronds = [&](int n, float fShade, float fLengthScale)
    {
        for (int i = 0; i < n; ++i)
        {
            const float t = random.Range(-0.5f, 0.5f);
            const float fx = x + t * fSpread * 2,
                        fy = top - fHeight * 0.12f * (1 - 4 * t * t) + random.Range(0.0f, 18.0f);
            const float len = fHeight * fLengthScale * (0.5f + 0.35f * (1 - 4 * t * t)) * random.Range(0.6f, 1.0f);
            const float sway = random.Range(-0.06f, 0.06f) * len + t * len * 0.15f;
            SColour c = Mix(tone, random.Next() < 0.5f ? Gold() : Ink(), random.Range(0.0f, 0.3f));
            c = Mix(c, Ink(), fShade);
            DrawStroke(image, Curve(fx, fy, fx + sway * 0.3f + t * 20, fy + len * 0.45f, fx + sway, fy + len, 6), 6.0f,
                       1.0f, Paint(Lighter(c, 0.2f), Darker(c, 0.15f), 0.9f));
        }
    };
    fronds(static_cast<int>(fSpread / 3), 0.35f, 0.8f);
    DrawPoly(image,
             {{x - w * 1.7f, baseY},
              {x - w * 0.6f, baseY - fHeight * 0.2f},
              {x - w * 0.6f, top + fHeight * 0.05f},
              {x + w * 0.5f, top + fHeight * 0.05f},
              {x + w * 0.6f, baseY - fHeight * 0.25f},
              {x + w * 1.6f, baseY}},
             Body(bark, 1.5f));
    for (float sd : {-1.0f, 1.0f})
        DrawStroke(image,
                   Curve(x, top + fHeight * 0.1f, x + sd * fSpread * 0.4f, top - fHeight * 0.12f,
                         x + sd * fSpread * 0.9f, top),
                   w * 0.6f, w * 0.25f, Body(bark, 1.2f));
    std::vector<SCircle> crown;
    for (int i = 0; i < 11; ++i)
    {
        const float t = static_cast<float>(i) / 10 - 0.5f;
        crown.push_back({x + t * fSpread * 1.7f, top - fHeight * 0.1f * (1 - 3 * t * t) + random.Range(-5.0f, 5.0f),
                         fHeight * random.Range(0.07f, 0.1f)});
    }
    DrawBlobs(image, crown, Paint(Lighter(tone, 0.05f), Darker(tone, 0.3f), 1.5f));
    fronds(static_cast<int>(fSpread / 2.5f), 0.0f, 1.0f);
    for (int i = 0; i < 5; ++i)
        DrawSoftEllipse(image, x + random.Range(-0.7f, 0.5f) * fSpread, top - fHeight * 0.08f, fSpread * 0.22f,
                        fHeight * 0.04f, Alpha(Lighter(tone, 0.6f), 0.22f));
}

void DrawFronds(CImage& image, float x0, float x1, float topY, float fLength, int nCount, uint32_t nSeed,
                const SColour& tone)
{
    CRandom random(nSeed);
    for (int i = 0; i < nCount; ++i)
    {
        const float fx = random.Range(x0, x1), fy = topY + random.Range(-20.0f, 10.0f);
        // Longest in the middle of the line, under the crown.
        const float t = (fx - x0) / std::max(1.0f, x1 - x0);
        const float len = fLength * (1 - 0.6f * std::fabs(2 * t - 1)) * random.Range(0.6f, 1.0f);
        const float sway = random.Range(-0.06f, 0.1f) * len;
        const SColour c = Mix(tone, random.Next() < 0.5f ? Gold() : Ink(), random.Range(0.05f, 0.3f));
        DrawStroke(image, Curve(fx, fy, fx + sway * 2, fy + len * 0.5f, fx + sway, fy + len, 6), 6.0f, 1.4f,
                   {Lighter(c, 0.25f), c, Darker(c, 0.6f), 1});
    }
}

void DrawLeaf(CImage& image, float cx, float cy, float fSize, float fAngle, const SColour& tone)
{
    const float c = std::cos(fAngle), s = std::sin(fAngle);
    Points points;
    for (int i = 0; i < 16; ++i)
    {
        const float t = static_cast<float>(i) / 16 * 2 * kPi;
        const float lx = std::cos(t) * fSize, ly = std::sin(t) * fSize * 0.45f * (1 - 0.35f * std::cos(t));
        points.push_back({cx + lx * c - ly * s, cy + lx * s + ly * c});
    }
    DrawPoly(image, points, Body(tone, 1.1f));
    DrawLine(image, cx - fSize * 0.85f * c, cy - fSize * 0.85f * s, cx + fSize * 0.8f * c, cy + fSize * 0.8f * s, 1.1f,
             Alpha(Darker(tone, 0.45f), 0.8f));
}

void DrawHouse(CImage& image, const SHouse& h)
{
    const float x0 = h.m_fX, x1 = h.m_fX + h.m_fW, top = h.m_fBase - h.m_fH;
    const float fLine = std::max(1.2f, h.m_fW * 0.012f);
    if (h.m_fChimney >= 0)
    {
        const float cx = x0 + h.m_fChimney, cw = h.m_fW * 0.09f;
        DrawPoly(image, {{cx, top}, {cx, top - h.m_fRoof * 0.95f}, {cx + cw, top - h.m_fRoof * 0.95f}, {cx + cw, top}},
                 Body(Rgb(0x8A5A5A), fLine));
        DrawPoly(image,
                 {{cx - 2, top - h.m_fRoof * 0.95f},
                  {cx - 2, top - h.m_fRoof * 1.05f},
                  {cx + cw + 2, top - h.m_fRoof * 1.05f},
                  {cx + cw + 2, top - h.m_fRoof * 0.95f}},
                 Body(Rgb(0x6A4048), fLine));
    }
    DrawPoly(image, {{x0, h.m_fBase}, {x0, top}, {x1, top}, {x1, h.m_fBase}}, Body(h.m_Wall, fLine));
    // Timber lines across the wall.
    DrawLine(image, x0 + 1, top + h.m_fH * 0.08f, x1 - 1, top + h.m_fH * 0.08f, fLine,
             Alpha(Darker(h.m_Wall, 0.4f), 0.6f));
    const float overhang = h.m_fW * 0.08f;
    if (h.m_bBroken)
        DrawPoly(image,
                 {{x0 - overhang, top + 2},
                  {x0 + h.m_fW * 0.3f, top - h.m_fRoof * 0.75f},
                  {x0 + h.m_fW * 0.42f, top - h.m_fRoof * 0.55f},
                  {x0 + h.m_fW * 0.5f, top - h.m_fRoof * 0.95f},
                  {x1 + overhang, top + 2}},
                 Body(h.m_Roof, fLine));
    else
        DrawPoly(image, {{x0 - overhang, top + 2}, {(x0 + x1) / 2, top - h.m_fRoof}, {x1 + overhang, top + 2}},
                 Body(h.m_Roof, fLine));
    // Roof tiles as soft rows.
    for (int r = 1; r < 4; ++r)
    {
        const float f = static_cast<float>(r) / 4, y = top - h.m_fRoof * (1 - f);
        const float half = (h.m_fW / 2 + overhang) * f;
        DrawLine(image, (x0 + x1) / 2 - half + 3, y, (x0 + x1) / 2 + half - 3, y, fLine * 0.8f,
                 Alpha(Darker(h.m_Roof, 0.35f), 0.55f));
    }
    const SColour glass = Mix(Rgb(0x2A3A5A), Gold(), h.m_fLit);
    const float ww = h.m_fW * 0.16f, wh = h.m_fH * 0.28f;
    for (int i = 0; i < h.m_nWindows; ++i)
    {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(h.m_nWindows);
        float wx = x0 + h.m_fW * t - ww / 2;
        if (h.m_bDoor && h.m_nWindows % 2 == 1 && i == h.m_nWindows / 2)
            continue;
        const float wy = top + h.m_fH * 0.25f;
        if (h.m_fLit > 0)
            image.DrawGlow(wx + ww / 2, wy + wh / 2, ww * 1.6f, Alpha(Gold(), 0.35f * h.m_fLit));
        image.DrawRoundedRect(wx, wy, ww, wh, 2, Lighter(glass, 0.3f), glass, Ink(), fLine);
        DrawLine(image, wx + ww / 2, wy + 1, wx + ww / 2, wy + wh - 1, fLine * 0.8f, Alpha(Ink(), 0.8f));
        DrawLine(image, wx + 1, wy + wh / 2, wx + ww - 1, wy + wh / 2, fLine * 0.8f, Alpha(Ink(), 0.8f));
        if (h.m_bBroken && i == 0)
            DrawPoly(image,
                     {{wx - ww * 0.5f, wy - 2}, {wx + 1, wy - 2}, {wx + 1, wy + wh + 2}, {wx - ww * 0.4f, wy + wh + 5}},
                     Body(Rgb(0x6A4A3A), fLine));
    }
    if (h.m_bDoor)
    {
        const float dw = h.m_fW * 0.2f, dh = h.m_fH * 0.55f, dx = (x0 + x1) / 2 - dw / 2;
        image.DrawRoundedRect(dx, h.m_fBase - dh, dw, dh, dw * 0.45f, Rgb(0x8A5A3A), Rgb(0x5A3626), Ink(), fLine);
        image.DrawRoundedRect(dx, h.m_fBase - dh * 0.5f, dw, dh * 0.5f, 1, Rgb(0x7A4E32), Rgb(0x5A3626), Ink(), fLine);
        image.DrawEllipse(dx + dw * 0.78f, h.m_fBase - dh * 0.45f, 1.6f, 1.6f, Gold(), Amber(), Ink(), 0.6f);
    }
}

void DrawLantern(CImage& image, float cx, float top, float s, float fLit, const SColour& glass)
{
    const SColour brass = Rgb(0xB07A3A), iron = Rgb(0x3A2E4A);
    const float w = s * 0.5f, h = s * 0.62f, bodyTop = top + s * 0.3f;
    if (fLit > 0)
    {
        image.DrawGlow(cx, bodyTop + h / 2, s * 2.2f, Alpha(glass, 0.3f * fLit));
        image.DrawGlow(cx, bodyTop + h / 2, s * 1.1f, Alpha(Lighter(glass, 0.5f), 0.45f * fLit));
    }
    image.DrawEllipse(cx, top + s * 0.06f, s * 0.08f, s * 0.08f, Alpha(iron, 0), Alpha(iron, 0), iron,
                      std::max(1.0f, s * 0.03f));
    const float fLine = std::max(1.0f, s * 0.035f);
    DrawPoly(image,
             {{cx - w * 0.3f, top + s * 0.14f},
              {cx + w * 0.3f, top + s * 0.14f},
              {cx + w * 0.62f, bodyTop},
              {cx - w * 0.62f, bodyTop}},
             Body(iron, fLine));
    const SColour lit = Mix(Rgb(0x3A4A6A), glass, fLit);
    image.DrawRoundedRect(cx - w / 2, bodyTop, w, h, s * 0.06f, Lighter(lit, 0.35f + 0.3f * fLit), lit, iron, fLine);
    if (fLit > 0)
        image.DrawEllipse(cx, bodyTop + h * 0.55f, w * 0.16f, h * 0.22f, Alpha(White(), fLit), Alpha(Gold(), fLit),
                          Alpha(Amber(), 0), 0);
    DrawLine(image, cx, bodyTop + 1, cx, bodyTop + h - 1, fLine * 0.9f, Alpha(iron, 0.9f));
    DrawLine(image, cx - w * 0.45f, bodyTop + h * 0.02f, cx + w * 0.45f, bodyTop + h * 0.02f, fLine, brass);
    DrawPoly(image,
             {{cx - w * 0.6f, bodyTop + h},
              {cx + w * 0.6f, bodyTop + h},
              {cx + w * 0.35f, bodyTop + h + s * 0.12f},
              {cx - w * 0.35f, bodyTop + h + s * 0.12f}},
             Body(brass, fLine));
    DrawSoftEllipse(image, cx - w * 0.22f, bodyTop + h * 0.3f, w * 0.1f, h * 0.28f, Alpha(White(), 0.3f + 0.3f * fLit));
}

void DrawPostLantern(CImage& image, float cx, float baseY, float fHeight, float fLit)
{
    const SColour iron = Rgb(0x3A2E4A);
    const float pw = fHeight * 0.04f, s = fHeight * 0.34f;
    DrawPoly(image,
             {{cx - pw * 1.8f, baseY},
              {cx - pw, baseY - fHeight * 0.12f},
              {cx + pw, baseY - fHeight * 0.12f},
              {cx + pw * 1.8f, baseY}},
             Body(iron, 1.2f));
    DrawPoly(image,
             {{cx - pw, baseY - fHeight * 0.1f},
              {cx - pw * 0.7f, baseY - fHeight + s * 0.9f},
              {cx + pw * 0.7f, baseY - fHeight + s * 0.9f},
              {cx + pw, baseY - fHeight * 0.1f}},
             Body(iron, 1.2f));
    DrawLantern(image, cx, baseY - fHeight - s * 0.05f, s, fLit);
}

void DrawBoat(CImage& image, float cx, float waterY, float fLength, const SColour& hull, bool bMirror)
{
    const float m = bMirror ? -1.0f : 1.0f, L = fLength / 2, d = fLength * 0.2f;
    auto P = [&](float x, float y) { return std::make_pair(cx + m * x, waterY + y); };
    Points body;
    for (int i = 0; i <= 12; ++i)
    {
        const float t = static_cast<float>(i) / 12;
        const float x = -L * 0.92f + t * L * 1.84f;
        body.push_back(P(x, d * 0.55f * std::sin(t * kPi)));
    }
    body.push_back(P(L, -d * 0.75f));
    body.push_back(P(-L * 0.9f, -d * 0.45f));
    DrawPoly(image, body, Body(hull, std::max(1.2f, fLength * 0.015f)));
    DrawStroke(image, {P(-L * 0.9f, -d * 0.45f), P(0, -d * 0.32f), P(L, -d * 0.75f)}, d * 0.2f, d * 0.16f,
               Body(Lighter(hull, 0.35f), 1.0f));
    DrawLine(image, cx + m * (-L * 0.6f), waterY + d * 0.1f, cx + m * L * 0.7f, waterY + d * 0.05f, d * 0.08f,
             Alpha(Darker(hull, 0.45f), 0.6f));
    DrawSoftEllipse(image, cx, waterY + d * 0.75f, L * 1.1f, d * 0.25f, Alpha(Ink(), 0.35f));
}

void DrawQuillBoat(CImage& image, float cx, float waterY, float fLength, float fLit)
{
    DrawBoat(image, cx, waterY, fLength, Rgb(0xA0603A));
    // The quill: a curved feather standing in the boat, its vane glowing.
    const float h = fLength * 0.9f, base = waterY - fLength * 0.12f;
    if (fLit > 0)
    {
        image.DrawGlow(cx + h * 0.1f, base - h * 0.6f, h * 1.1f, Alpha(Gold(), 0.3f * fLit));
        image.DrawGlow(cx + h * 0.1f, base - h * 0.6f, h * 0.45f, Alpha(Cream(), 0.5f * fLit));
    }
    Points vane;
    for (int i = 0; i <= 10; ++i)
    {
        const float t = static_cast<float>(i) / 10;
        vane.push_back({cx + h * 0.12f * t * t + h * 0.13f * std::sin(t * kPi), base - h * (0.2f + 0.8f * t)});
    }
    for (int i = 10; i >= 0; --i)
    {
        const float t = static_cast<float>(i) / 10;
        vane.push_back({cx + h * 0.12f * t * t - h * 0.1f * std::sin(t * kPi), base - h * (0.2f + 0.8f * t)});
    }
    const SColour v = Mix(Lavender(), Cream(), 0.3f + 0.7f * fLit);
    DrawPoly(image, vane, Paint(Lighter(v, 0.5f), v, 1.2f));
    DrawStroke(image, Curve(cx, base, cx + h * 0.02f, base - h * 0.5f, cx + h * 0.12f, base - h), 2.2f, 1.0f,
               Paint(Cream(), Gold(), 0.8f));
}

void DrawJetty(CImage& image, float x0, float x1, float y, float fPostBottom, bool bBroken)
{
    const SColour wood = Rgb(0x8A5A3A), dark = Rgb(0x5A3626);
    const float deck = 9;
    CRandom random(static_cast<uint32_t>(x0 * 7 + y));
    for (float x = x0 + 6; x < x1; x += 46)
    {
        const bool bTilted = bBroken && random.Next() < 0.4f;
        const float lean = bTilted ? random.Range(-7.0f, 7.0f) : 0.0f;
        DrawPoly(image, {{x - 4, y}, {x + 4, y}, {x + 4 + lean, fPostBottom}, {x - 4 + lean, fPostBottom}},
                 Paint(Lighter(dark, 0.2f), Darker(dark, 0.3f), 1.3f));
    }
    if (!bBroken)
    {
        image.DrawRoundedRect(x0, y - deck, x1 - x0, deck, 2, Lighter(wood, 0.25f), wood, Ink(), 1.4f);
        for (float x = x0 + 12; x < x1 - 4; x += 12)
            DrawLine(image, x, y - deck + 2, x, y - 1.5f, 1, Alpha(Darker(wood, 0.45f), 0.7f));
        return;
    }
    // Missing boards, and some hanging askew into the water.
    for (float x = x0; x < x1; x += 12)
    {
        const float r = random.Next();
        if (r < 0.3f)
            continue;
        if (r < 0.42f)
        {
            DrawPoly(image, {{x, y - deck}, {x + 11, y - deck + 3}, {x + 8, y + 14}, {x - 2, y + 10}},
                     Body(wood, 1.2f));
            continue;
        }
        image.DrawRoundedRect(x, y - deck, 11, deck, 1.5f, Lighter(wood, 0.2f), wood, Ink(), 1.2f);
    }
}

void DrawKey(CImage& image, float cx, float cy, float s, float fAngle)
{
    const float c = std::cos(fAngle), sn = std::sin(fAngle);
    auto P = [&](float x, float y) { return std::make_pair(cx + x * c - y * sn, cy + x * sn + y * c); };
    const SPaint brass = Paint(Rgb(0xFFE08A), Rgb(0xC08A30), std::max(1.0f, s * 0.05f));
    DrawStroke(image, {P(-s * 0.2f, 0), P(s * 0.5f, 0)}, s * 0.12f, s * 0.12f, brass);
    DrawPoly(image, {P(s * 0.3f, 0), P(s * 0.3f, s * 0.2f), P(s * 0.38f, s * 0.2f), P(s * 0.38f, 0)}, brass);
    DrawPoly(image, {P(s * 0.42f, 0), P(s * 0.42f, s * 0.14f), P(s * 0.5f, s * 0.14f), P(s * 0.5f, 0)}, brass);
    const std::pair<float, float> ring = P(-s * 0.35f, 0);
    image.DrawEllipse(ring.first, ring.second, s * 0.18f, s * 0.18f, brass.m_Top, brass.m_Bottom, Ink(), brass.m_fLine);
    image.DrawEllipse(ring.first, ring.second, s * 0.08f, s * 0.08f, Rgb(0x5A3A2A), Rgb(0x3A2A2A), Ink(),
                      brass.m_fLine * 0.8f);
    DrawSparkle(image, ring.first - s * 0.1f, ring.second - s * 0.1f, s * 0.35f, Alpha(White(), 0.9f));
}

void DrawCharm(CImage& image, float cx, float cy, float s, const SColour& tone)
{
    image.DrawEllipse(cx, cy - s * 0.62f, s * 0.12f, s * 0.12f, Alpha(Gold(), 0), Alpha(Gold(), 0), Rgb(0xC08A30),
                      std::max(1.0f, s * 0.05f));
    image.DrawEllipse(cx, cy, s * 0.5f, s * 0.5f, Rgb(0xFFE08A), Rgb(0xC08A30), Ink(), std::max(1.0f, s * 0.05f));
    image.DrawEllipse(cx, cy, s * 0.38f, s * 0.38f, Lighter(tone, 0.3f), tone, Darker(tone, 0.5f), 1);
    DrawPoly(image, StarPoints(cx, cy + s * 0.02f, s * 0.26f), Paint(Cream(), Gold(), 0.8f));
}

void DrawGlassShard(CImage& image, float cx, float cy, float s, float fAngle)
{
    const float c = std::cos(fAngle), sn = std::sin(fAngle);
    auto P = [&](float x, float y) { return std::make_pair(cx + x * c - y * sn, cy + x * sn + y * c); };
    DrawPoly(image, {P(-s * 0.5f, s * 0.3f), P(-s * 0.1f, -s * 0.5f), P(s * 0.45f, s * 0.1f), P(s * 0.1f, s * 0.4f)},
             Paint(Alpha(Rgb(0xE8FAFF), 0.9f), Alpha(Rgb(0x7CC4EE), 0.8f), std::max(1.0f, s * 0.06f)));
    DrawLine(image, P(-s * 0.25f, s * 0.1f).first, P(-s * 0.25f, s * 0.1f).second, P(-s * 0.05f, -s * 0.3f).first,
             P(-s * 0.05f, -s * 0.3f).second, std::max(1.0f, s * 0.06f), Alpha(White(), 0.9f));
    DrawSparkle(image, P(-s * 0.1f, -s * 0.45f).first, P(-s * 0.1f, -s * 0.45f).second, s * 0.5f, Alpha(White(), 0.9f));
}

void DrawSparkle(CImage& image, float cx, float cy, float s, const SColour& colour)
{
    image.DrawGlow(cx, cy, s * 0.45f, Alpha(colour, colour.a * 0.6f));
    const float w = std::max(0.8f, s * 0.07f);
    DrawStroke(image, {{cx - s / 2, cy}, {cx, cy}, {cx + s / 2, cy}}, 0.2f, 0.2f, {colour, colour, colour, 0});
    DrawPoly(image, {{cx - s / 2, cy}, {cx, cy - w}, {cx + s / 2, cy}, {cx, cy + w}}, {colour, colour, colour, 0});
    DrawPoly(image, {{cx, cy - s / 2}, {cx + w, cy}, {cx, cy + s / 2}, {cx - w, cy}}, {colour, colour, colour, 0});
}

namespace
{

const SColour kSkin = Rgb(0xF3C7A1);
const SColour kHair = Rgb(0x4A2338);
const SColour kFur = Rgb(0x8A5A3A);
const SColour kMuzzle = Rgb(0xEBD3B0);

// A face's eyes and mouth: dots, a smile or a sigh, and rosy cheeks.
void DrawFace(CImage& image, float cx, float cy, float r, float fLook, bool bSmile, bool bSad)
{
    const float ex = r * 0.36f, ey = r * 0.05f, er = std::max(1.2f, r * 0.11f);
    for (float s : {-1.0f, 1.0f})
    {
        const float x = cx + fLook + s * ex;
        image.DrawEllipse(x, cy + ey, er, er * 1.25f, Ink(), Ink(), Ink(), 0);
        image.DrawEllipse(x - er * 0.3f, cy + ey - er * 0.4f, er * 0.35f, er * 0.35f, White(), White(), White(), 0);
        image.DrawGlow(x + s * r * 0.12f, cy + r * 0.42f, r * 0.28f, Alpha(Rose(), 0.45f));
        if (bSad)
            DrawLine(image, x - er * 1.6f, cy - r * 0.22f + s * er * 0.6f, x + er * 1.6f,
                     cy - r * 0.22f - s * er * 0.6f, std::max(1.0f, r * 0.06f), Ink());
    }
    const float my = cy + r * 0.5f, mw = r * 0.24f;
    const float bend = bSad ? -r * 0.12f : bSmile ? r * 0.22f : r * 0.05f;
    DrawStroke(image, Curve(cx + fLook - mw, my, cx + fLook, my + bend, cx + fLook + mw, my), std::max(1.2f, r * 0.08f),
               std::max(1.2f, r * 0.08f), {Ink(), Ink(), Ink(), 0});
}

} // namespace

void DrawWren(CImage& image, const SFigure& f)
{
    const float H = f.m_fHeight, m = f.m_bMirror ? -1.0f : 1.0f, x = f.m_fX;
    const float line = std::max(1.2f, H * 0.011f);
    const bool bSit = f.m_Pose == PoseSit;
    const float feet = f.m_fFeet;
    const float hip = bSit ? feet - H * 0.28f : feet - H * 0.36f;
    const float shoulder = bSit ? feet - H * 0.62f : feet - H * 0.72f;
    const float headR = H * 0.105f, headY = shoulder - headR * 1.25f;
    const SColour coat = Mix(Teal(), Ink(), 0.1f), tights = Dusk(), boot = Rgb(0x5A3A2A);
    const SPaint coatPaint = Paint(Lighter(coat, 0.25f), Darker(coat, 0.25f), line);
    auto P = [&](float dx, float y) { return std::make_pair(x + m * dx, y); };

    // Legs and boots.
    const float step = f.m_Pose == PoseWalk ? H * 0.1f : H * 0.04f;
    if (bSit)
    {
        for (float s : {-1.0f, 1.0f})
        {
            DrawStroke(image,
                       {P(s * H * 0.04f, hip), P(s * H * 0.04f + H * 0.18f, hip + H * 0.02f),
                        P(s * H * 0.04f + H * 0.2f, feet - H * 0.03f)},
                       H * 0.07f, H * 0.06f, Body(tights, line));
            image.DrawEllipse(x + m * (s * H * 0.04f + H * 0.23f), feet - H * 0.025f, H * 0.05f, H * 0.03f,
                              Lighter(boot, 0.3f), boot, Ink(), line);
        }
    }
    else
        for (float s : {-1.0f, 1.0f})
        {
            DrawStroke(image, {P(s * H * 0.035f, hip), P(s * step, feet - H * 0.05f)}, H * 0.065f, H * 0.055f,
                       Body(tights, line));
            image.DrawEllipse(x + m * (s * step + H * 0.02f), feet - H * 0.03f, H * 0.05f, H * 0.035f,
                              Lighter(boot, 0.3f), boot, Ink(), line);
        }
    // The back arm, then the coat, then the front arm over it.
    auto arm = [&](float side, bool bFront)
    {
        const float sx = side * H * 0.1f;
        Points path;
        switch (f.m_Pose)
        {
        case PoseReach:
            path = bFront ? Points{P(sx, shoulder + H * 0.03f), P(sx + H * 0.1f, shoulder - H * 0.12f),
                                   P(sx + H * 0.16f, shoulder - H * 0.26f)}
                          : Points{P(sx, shoulder + H * 0.03f), P(sx - H * 0.04f, shoulder + H * 0.18f),
                                   P(sx - H * 0.02f, shoulder + H * 0.3f)};
            break;
        case PoseSleeves:
            path = {P(sx, shoulder + H * 0.03f), P(sx + side * H * 0.05f, shoulder + H * 0.17f),
                    P(H * 0.05f * -side, shoulder + H * 0.16f)};
            break;
        case PoseCheer:
            path = {P(sx, shoulder + H * 0.03f), P(sx + side * H * 0.1f, shoulder - H * 0.1f),
                    P(sx + side * H * 0.12f, shoulder - H * 0.24f)};
            break;
        case PoseSit:
            path = {P(sx, shoulder + H * 0.03f), P(sx + H * 0.06f, shoulder + H * 0.17f),
                    P(sx + H * 0.16f, shoulder + H * 0.2f)};
            break;
        case PoseWork:
            path = {P(sx, shoulder + H * 0.03f), P(sx + H * 0.08f, shoulder + H * 0.16f),
                    P(sx + H * (bFront ? 0.24f : 0.2f), shoulder + H * (bFront ? 0.12f : 0.1f))};
            break;
        case PoseWalk:
            path = {P(sx, shoulder + H * 0.03f),
                    P(sx + side * H * 0.02f + (bFront ? H * 0.08f : -H * 0.06f), shoulder + H * 0.26f)};
            break;
        default:
            path = {P(sx, shoulder + H * 0.03f), P(sx + side * H * 0.05f, shoulder + H * 0.28f)};
            break;
        }
        const float cuff = f.m_Pose == PoseSleeves ? H * 0.045f : H * 0.06f;
        DrawStroke(image, path, H * 0.075f, cuff, coatPaint);
        if (f.m_Pose == PoseSleeves)
        {
            // Rolled-up sleeves: bare forearms folded in front.
            const auto& e = path[1];
            DrawStroke(image, {e, path.back()}, H * 0.05f, H * 0.045f, Body(kSkin, line));
            image.DrawEllipse(e.first, e.second, H * 0.045f, H * 0.03f, Lighter(coat, 0.35f), coat, Ink(), line);
        }
        const auto& hand = path.back();
        image.DrawEllipse(hand.first, hand.second, H * 0.03f, H * 0.03f, Lighter(kSkin, 0.3f), kSkin, Ink(), line);
        return hand;
    };
    arm(-1, false);
    const float flare = bSit ? H * 0.17f : H * 0.15f;
    DrawPoly(image,
             {P(-H * 0.1f, shoulder), P(H * 0.1f, shoulder), P(flare, hip + H * 0.1f), P(-flare, hip + H * 0.1f)},
             coatPaint);
    // Buttons and a belt.
    DrawLine(image, x - m * H * 0.12f, hip - H * 0.02f, x + m * H * 0.12f, hip - H * 0.02f, H * 0.025f, Rgb(0x5A3A2A));
    for (int i = 0; i < 3; ++i)
        image.DrawEllipse(x + m * H * 0.02f, shoulder + H * (0.08f + 0.08f * static_cast<float>(i)), H * 0.012f,
                          H * 0.012f, Gold(), Amber(), Ink(), 0.8f);
    const std::pair<float, float> hand = arm(1, true);
    if (f.m_Pose == PoseReach)
    {
        // The lamplighter's taper: a long pole with a small flame at its tip.
        const float tx = hand.first + m * H * 0.2f, ty = hand.second - H * 0.42f;
        DrawStroke(image, {{hand.first - m * H * 0.05f, hand.second + H * 0.08f}, {tx, ty}}, H * 0.02f, H * 0.016f,
                   Body(Rgb(0x8A5A3A), line * 0.8f));
        image.DrawGlow(tx, ty - H * 0.03f, H * 0.16f, Alpha(Gold(), 0.55f));
        DrawPoly(image,
                 {{tx, ty - H * 0.08f}, {tx + H * 0.02f, ty - H * 0.02f}, {tx, ty}, {tx - H * 0.02f, ty - H * 0.02f}},
                 Paint(Cream(), Amber(), 0.8f));
    }
    // Neck, scarf and head.
    DrawPoly(image,
             {P(-H * 0.085f, shoulder + H * 0.01f), P(H * 0.085f, shoulder + H * 0.01f),
              P(H * 0.06f, shoulder - H * 0.035f), P(-H * 0.06f, shoulder - H * 0.035f)},
             Body(Gold(), line));
    DrawPoly(image, {P(H * 0.04f, shoulder), P(H * 0.075f, shoulder + H * 0.12f), P(H * 0.03f, shoulder + H * 0.11f)},
             Body(Amber(), line));
    // Hair behind the head: a bob to the jaw.
    image.DrawEllipse(x - m * headR * 0.08f, headY + headR * 0.1f, headR * 1.12f, headR * 1.08f, Lighter(kHair, 0.2f),
                      kHair, Ink(), line);
    image.DrawEllipse(x, headY, headR, headR, Lighter(kSkin, 0.2f), kSkin, Ink(), line);
    // A fringe over the forehead, swept to one side.
    DrawPoly(image,
             {P(-headR * 1.08f, headY), P(-headR * 0.95f, headY - headR * 0.75f), P(0, headY - headR * 1.12f),
              P(headR * 0.95f, headY - headR * 0.7f), P(headR * 1.06f, headY - headR * 0.1f),
              P(headR * 0.5f, headY - headR * 0.45f), P(-headR * 0.2f, headY - headR * 0.38f),
              P(-headR * 0.8f, headY - headR * 0.1f)},
             Paint(Lighter(kHair, 0.25f), kHair, line));
    if (f.m_fLight > 0)
        image.DrawGlow(x + m * headR * 0.3f, headY, headR * 1.6f, Alpha(Gold(), 0.3f * f.m_fLight));
    DrawFace(image, x, headY + headR * 0.05f, headR, m * headR * 0.12f, f.m_bSmile, f.m_bSad);
}

void DrawBarnaby(CImage& image, const SFigure& f)
{
    const float H = f.m_fHeight, m = f.m_bMirror ? -1.0f : 1.0f, x = f.m_fX, feet = f.m_fFeet;
    const float line = std::max(1.2f, H * 0.011f);
    const bool bSit = f.m_Pose == PoseSit;
    auto P = [&](float dx, float y) { return std::make_pair(x + m * dx, y); };
    const SColour jumper = Rgb(0x3A4E8A), cap = Rgb(0x2F6A8A);

    // The tail curls out behind him along the ground.
    DrawStroke(image,
               Curve(x - m * H * 0.12f, feet - H * 0.12f, x - m * H * 0.36f, feet - H * 0.02f, x - m * H * 0.5f,
                     feet - H * 0.1f, 8),
               H * 0.11f, H * 0.03f, Body(kFur, line));
    const float bodyY = bSit ? feet - H * 0.28f : feet - H * 0.36f, bodyRy = bSit ? H * 0.28f : H * 0.34f;
    // Feet.
    for (float s : {-1.0f, 1.0f})
        image.DrawEllipse(x + m * (s * H * 0.1f + H * 0.04f), feet - H * 0.03f, H * 0.08f, H * 0.035f,
                          Lighter(kFur, 0.2f), Darker(kFur, 0.2f), Ink(), line);
    // The body in its jumper, with ribbed cuffs and hem.
    image.DrawEllipse(x, bodyY, H * 0.23f, bodyRy, Lighter(jumper, 0.2f), Darker(jumper, 0.25f), Ink(), line);
    for (int i = 0; i < 5; ++i)
    {
        const float y = bodyY - bodyRy * 0.55f + bodyRy * 0.3f * static_cast<float>(i);
        DrawLine(image, x - H * 0.16f, y, x + H * 0.16f, y, line * 0.8f, Alpha(Lighter(jumper, 0.3f), 0.45f));
    }
    image.DrawEllipse(x + m * H * 0.04f, bodyY + bodyRy * 0.25f, H * 0.11f, bodyRy * 0.45f, Alpha(kMuzzle, 0),
                      Alpha(kMuzzle, 0), Alpha(Ink(), 0), 0);
    const float shoulder = bodyY - bodyRy * 0.6f;
    // Arms: resting on the knees when he sits, else at his sides.
    for (float s : {-1.0f, 1.0f})
    {
        const Points arm =
            bSit ? Points{P(s * H * 0.17f, shoulder + H * 0.04f), P(s * H * 0.2f + H * 0.04f, bodyY + H * 0.08f),
                          P(s * H * 0.1f + H * 0.12f, bodyY + H * 0.14f)}
            : f.m_Pose == PoseCheer
                ? Points{P(s * H * 0.18f, shoulder + H * 0.04f), P(s * H * 0.3f, shoulder - H * 0.06f),
                         P(s * H * 0.33f, shoulder - H * 0.2f)}
                : Points{P(s * H * 0.18f, shoulder + H * 0.04f), P(s * H * 0.24f, bodyY + H * 0.08f),
                         P(s * H * 0.2f, bodyY + H * 0.18f)};
        DrawStroke(image, arm, H * 0.085f, H * 0.07f, Body(jumper, line));
        image.DrawEllipse(arm.back().first, arm.back().second, H * 0.045f, H * 0.04f, Lighter(kFur, 0.2f), kFur, Ink(),
                          line);
    }
    // The head: round ears, a broad cream muzzle, a dark nose and whiskers.
    const float headR = H * 0.16f, headY = shoulder - headR * 0.72f;
    for (float s : {-1.0f, 1.0f})
        image.DrawEllipse(x + s * headR * 0.78f, headY - headR * 0.62f, headR * 0.26f, headR * 0.24f,
                          Lighter(kFur, 0.2f), kFur, Ink(), line);
    image.DrawEllipse(x, headY, headR * 1.05f, headR * 0.95f, Lighter(kFur, 0.25f), Darker(kFur, 0.15f), Ink(), line);
    image.DrawEllipse(x + m * headR * 0.1f, headY + headR * 0.42f, headR * 0.62f, headR * 0.42f, Lighter(kMuzzle, 0.3f),
                      kMuzzle, Darker(kMuzzle, 0.4f), line * 0.8f);
    image.DrawEllipse(x + m * headR * 0.12f, headY + headR * 0.22f, headR * 0.2f, headR * 0.13f, Rgb(0x4A3040), Ink(),
                      Ink(), line * 0.6f);
    for (float s : {-1.0f, 1.0f})
        for (int k = 0; k < 3; ++k)
        {
            const float wy = headY + headR * (0.35f + 0.1f * static_cast<float>(k));
            DrawLine(image, x + m * headR * 0.1f + s * headR * 0.35f, wy, x + m * headR * 0.1f + s * headR * 1.05f,
                     wy + headR * (0.08f * static_cast<float>(k) - 0.06f), std::max(0.8f, line * 0.6f),
                     Alpha(Cream(), 0.9f));
        }
    DrawFace(image, x, headY - headR * 0.08f, headR * 0.85f, m * headR * 0.1f, f.m_bSmile, f.m_bSad);
    // Re-draw the nose over the face's mouth line, which belongs under it.
    image.DrawEllipse(x + m * headR * 0.12f, headY + headR * 0.22f, headR * 0.2f, headR * 0.13f, Rgb(0x5A3A4A), Ink(),
                      Ink(), line * 0.6f);
    // A fisherman's cap, tipped back.
    DrawPoly(image,
             {P(-headR * 0.95f, headY - headR * 0.45f), P(-headR * 0.7f, headY - headR * 1.0f),
              P(headR * 0.5f, headY - headR * 1.08f), P(headR * 0.95f, headY - headR * 0.55f),
              P(headR * 1.3f, headY - headR * 0.45f), P(headR * 0.9f, headY - headR * 0.32f)},
             Body(cap, line));
    if (f.m_fLight > 0)
        image.DrawGlow(x + m * headR * 0.3f, headY, headR * 1.8f, Alpha(Gold(), 0.28f * f.m_fLight));
}

void DrawVillager(CImage& image, float x, float feet, float fHeight, uint32_t nSeed, const SColour& tone)
{
    CRandom random(nSeed);
    const float H = fHeight * random.Range(0.85f, 1.1f), r = H * 0.14f, neck = feet - H * 0.7f;
    const SColour c = Mix(tone, random.Next() < 0.5f ? Rose() : Teal(), random.Range(0.0f, 0.25f));
    const SColour line = Darker(c, 0.6f);
    const float fw = H * random.Range(0.34f, 0.44f);
    const int nHead = static_cast<int>(random.Next() * 4.99f); // 0 plain, 1 hat, 2 round ears, 3 pointed ears, 4 bonnet
    DrawPoly(image,
             {{x - r * 0.6f, neck},
              {x + r * 0.6f, neck},
              {x + fw * 0.5f, neck + H * 0.1f},
              {x + fw * 0.58f, feet},
              {x - fw * 0.58f, feet},
              {x - fw * 0.5f, neck + H * 0.1f}},
             Paint(Lighter(c, 0.15f), Darker(c, 0.25f), 1.2f));
    // A scarf in a brighter tone.
    DrawLine(image, x - r * 0.8f, neck + r * 0.2f, x + r * 0.8f, neck + r * 0.2f, r * 0.4f, Mix(c, Gold(), 0.35f));
    const float hy = neck - r * 0.85f;
    if (nHead == 2)
        for (float s : {-1.0f, 1.0f})
            image.DrawEllipse(x + s * r * 0.75f, hy - r * 0.75f, r * 0.38f, r * 0.38f, Lighter(c, 0.2f), c, line, 1.2f);
    if (nHead == 3)
        for (float s : {-1.0f, 1.0f})
            DrawPoly(image,
                     {{x + s * r * 0.2f, hy - r * 0.8f},
                      {x + s * r * 0.75f, hy - r * 1.6f},
                      {x + s * r * 0.95f, hy - r * 0.4f}},
                     Paint(Lighter(c, 0.2f), c, 1.2f));
    image.DrawEllipse(x, hy, r, r, Lighter(c, 0.25f), c, line, 1.2f);
    if (nHead == 1)
    {
        image.DrawRoundedRect(x - r * 1.3f, hy - r * 0.95f, r * 2.6f, r * 0.35f, r * 0.15f, Darker(c, 0.3f),
                              Darker(c, 0.4f), line, 1);
        image.DrawRoundedRect(x - r * 0.75f, hy - r * 1.8f, r * 1.5f, r * 0.9f, r * 0.2f, Darker(c, 0.25f),
                              Darker(c, 0.4f), line, 1);
    }
    if (nHead == 4)
        image.DrawShape(
            x - r * 1.2f, hy - r * 1.2f, x + r * 1.2f, hy + r * 0.2f,
            [=](float px, float py) { return std::max(Length(px - x, py - hy) - r * 1.15f, py - hy); },
            Mix(c, Cream(), 0.4f), Mix(c, Cream(), 0.2f), line, 1);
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
            return std::max(Length((px - x) / (s * 0.5f), v) - 1, v) * s * 0.48f;
        },
        Lighter(cap, 0.25f), Darker(cap, 0.15f), Ink(), 1.1f);
    for (int i = 0; i < 3; ++i)
        image.DrawEllipse(x + (static_cast<float>(i) - 1) * s * 0.22f,
                          baseY - s * (0.72f + 0.08f * static_cast<float>(i % 2)), s * 0.06f, s * 0.05f, Cream(),
                          Cream(), Cream(), 0);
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
        const float len = Length(dx, dy), nx = -dy / len, ny = dx / len, l = s * 0.22f * (1 - t * 0.8f);
        for (float side : {-1.0f, 1.0f})
            DrawLeaf(image, stem[i].first + side * nx * l * 0.55f, stem[i].second + side * ny * l * 0.55f, l * 0.55f,
                     std::atan2(side * ny, side * nx) + 0.4f * side, tone);
    }
    DrawStroke(image, stem, 2.2f, 0.8f, Body(Darker(tone, 0.2f), 0.8f));
}

void DrawBarrel(CImage& image, float cx, float baseY, float h)
{
    const SColour wood = Rgb(0x9A6A42);
    const float w = h * 0.36f;
    image.DrawShape(
        cx - w * 1.1f, baseY - h, cx + w * 1.1f, baseY,
        [=](float x, float y)
        {
            const float t = (y - (baseY - h / 2)) / (h / 2);
            const float half = w * (1.05f - 0.18f * t * t);
            return std::max(std::fabs(x - cx) - half, std::fabs(y - (baseY - h / 2)) - h / 2);
        },
        Lighter(wood, 0.2f), Darker(wood, 0.25f), Ink(), 1.4f);
    for (float t : {0.15f, 0.85f})
        DrawLine(image, cx - w * 0.98f, baseY - h * t, cx + w * 0.98f, baseY - h * t, h * 0.07f, Rgb(0x4A3A4A));
    for (float t : {-0.5f, 0.0f, 0.5f})
        DrawLine(image, cx + t * w, baseY - h * 0.95f, cx + t * w * 1.05f, baseY - h * 0.05f, 1,
                 Alpha(Darker(wood, 0.5f), 0.7f));
    DrawSoftEllipse(image, cx - w * 0.4f, baseY - h * 0.6f, w * 0.25f, h * 0.3f, Alpha(Cream(), 0.25f));
}

void DrawSack(CImage& image, float cx, float baseY, float h, float fTilt)
{
    const SColour cloth = Rgb(0xD8C090);
    const float w = h * 0.42f;
    DrawPoly(image,
             {{cx - w, baseY},
              {cx - w * 1.05f, baseY - h * 0.5f},
              {cx - w * 0.55f + fTilt, baseY - h * 0.85f},
              {cx - w * 0.3f + fTilt, baseY - h},
              {cx + w * 0.35f + fTilt, baseY - h * 0.98f},
              {cx + w * 0.6f + fTilt, baseY - h * 0.82f},
              {cx + w * 1.05f, baseY - h * 0.45f},
              {cx + w, baseY}},
             Body(cloth, 1.3f));
    DrawLine(image, cx - w * 0.55f + fTilt, baseY - h * 0.8f, cx + w * 0.6f + fTilt, baseY - h * 0.78f, h * 0.05f,
             Rgb(0x8A6A3A));
    DrawSoftEllipse(image, cx - w * 0.3f, baseY - h * 0.45f, w * 0.35f, h * 0.25f, Alpha(Cream(), 0.3f));
}

namespace
{

// The point at t along the sagging line from (x0, y0) to (x1, y1).
std::pair<float, float> SagPoint(float x0, float y0, float x1, float y1, float fSag, float t)
{
    const float u = 1 - t;
    return {u * u * x0 + 2 * u * t * (x0 + x1) / 2 + t * t * x1,
            u * u * y0 + 2 * u * t * ((y0 + y1) / 2 + fSag * 2) + t * t * y1};
}

} // namespace

void DrawBunting(CImage& image, float x0, float y0, float x1, float y1, float fSag, int nFlags)
{
    const Points rope = Curve(x0, y0, (x0 + x1) / 2, (y0 + y1) / 2 + fSag * 2, x1, y1, 16);
    DrawStroke(image, rope, 1.5f, 1.5f, {Rgb(0x3A2E4A), Rgb(0x3A2E4A), Rgb(0x3A2E4A), 0});
    const SColour colours[5] = {Rose(), Gold(), Teal(), Coral(), Lavender()};
    for (int i = 0; i < nFlags; ++i)
    {
        const auto p = SagPoint(x0, y0, x1, y1, fSag, (static_cast<float>(i) + 0.5f) / static_cast<float>(nFlags));
        const float fw = std::fabs(x1 - x0) / static_cast<float>(nFlags) * 0.34f;
        DrawPoly(image, {{p.first - fw, p.second}, {p.first + fw, p.second}, {p.first, p.second + fw * 2.1f}},
                 Body(colours[i % 5], 1.0f));
    }
}

void DrawLanternString(CImage& image, float x0, float y0, float x1, float y1, float fSag, int nLanterns, float fLit)
{
    const Points rope = Curve(x0, y0, (x0 + x1) / 2, (y0 + y1) / 2 + fSag * 2, x1, y1, 16);
    DrawStroke(image, rope, 1.5f, 1.5f, {Rgb(0x3A2E4A), Rgb(0x3A2E4A), Rgb(0x3A2E4A), 0});
    const SColour glass[4] = {Gold(), Rose(), Mint(), Amber()};
    const float s = std::max(8.0f, Length(x1 - x0, y1 - y0) / static_cast<float>(nLanterns) * 0.4f);
    for (int i = 0; i < nLanterns; ++i)
    {
        const auto p = SagPoint(x0, y0, x1, y1, fSag, (static_cast<float>(i) + 0.5f) / static_cast<float>(nLanterns));
        const float x = p.first, y = p.second;
        if (fLit > 0)
            image.DrawGlow(x, y + s * 0.6f, s * 1.6f, Alpha(glass[i % 4], 0.35f * fLit));
        const SColour g = Mix(Rgb(0x4A3A6A), glass[i % 4], fLit);
        image.DrawEllipse(x, y + s * 0.6f, s * 0.42f, s * 0.5f, Lighter(g, 0.4f), g, Ink(), 1);
        DrawLine(image, x - s * 0.2f, y + s * 0.12f, x + s * 0.2f, y + s * 0.12f, 2, Rgb(0x3A2E4A));
    }
}

void DrawLanternHouse(CImage& image, float cx, float ground, float s, float fLit, bool bBroken, bool bFestive,
                      float fNight)
{
    const float line = std::max(1.0f, 1.8f * s);
    const SColour night = Rgb(0x4A4A7A);
    const SColour wall = Mix(Rgb(0xE8D8C0), night, fNight), stone = Mix(Rgb(0x8A84A0), night, fNight * 0.5f);
    const SColour roof = Mix(Rgb(0xB04A4A), night, fNight * 0.6f), tower = Mix(Rgb(0xD8C8B8), night, fNight);
    auto X = [&](float dx) { return cx + dx * s; };
    auto Y = [&](float dy) { return ground - dy * s; };
    // The lamp room's light reaches far round the tower.
    if (fLit > 0)
        image.DrawGlow(X(-2), Y(300), 150 * s, Alpha(Gold(), 0.3f * fLit));
    // Chimneys behind the roof.
    for (float x : {-45.0f, 50.0f})
    {
        DrawPoly(image, {{X(x - 10), Y(150)}, {X(x - 10), Y(200)}, {X(x + 10), Y(200)}, {X(x + 10), Y(150)}},
                 Body(Mix(Rgb(0x9A6A62), night, fNight * 0.5f), line));
        DrawPoly(image, {{X(x - 13), Y(198)}, {X(x - 13), Y(207)}, {X(x + 13), Y(207)}, {X(x + 13), Y(198)}},
                 Body(Mix(Rgb(0x6A4A52), night, fNight * 0.5f), line));
    }
    // The tower from the ridge to the lamp room, with its bands, gallery and dome.
    DrawPoly(image, {{X(-30), Y(170)}, {X(-23), Y(262)}, {X(19), Y(262)}, {X(26), Y(170)}}, Body(tower, line));
    for (float h : {204.0f, 236.0f})
        DrawLine(image, X(-28 + (h - 170) * 0.075f), Y(h), X(24 - (h - 170) * 0.075f), Y(h), 5 * s,
                 Alpha(Mix(Rgb(0xB04A4A), night, fNight * 0.6f), 0.9f));
    for (float h : {184.0f, 216.0f})
        image.DrawRoundedRect(X(-8), Y(h + 16), 12 * s, 16 * s, 5 * s, Mix(Rgb(0x2A3A5A), Gold(), fLit),
                              Mix(Rgb(0x1A2A4A), Amber(), fLit), Ink(), line);
    const SColour lamp = Mix(Rgb(0x3A4A6A), Cream(), fLit * 0.8f + 0.2f);
    image.DrawRoundedRect(X(-24), Y(326), 44 * s, 58 * s, 4 * s, Lighter(lamp, 0.4f), lamp, Ink(), line);
    for (float x : {-10.0f, 6.0f})
        DrawLine(image, X(x), Y(325), X(x), Y(269), line, Alpha(Ink(), 0.8f));
    if (fLit > 0)
    {
        image.DrawGlow(X(-2), Y(298), 46 * s, Alpha(White(), 0.6f * fLit));
        image.DrawGlow(X(-2), Y(298), 90 * s, Alpha(Cream(), 0.35f * fLit));
    }
    image.DrawRoundedRect(X(-38), Y(270), 72 * s, 9 * s, 2 * s, Lighter(stone, 0.2f), stone, Ink(), line);
    for (float x = -34; x <= 30; x += 8)
        DrawLine(image, X(x), Y(270), X(x), Y(282), std::max(1.0f, 1.5f * s), Rgb(0x3A2E4A));
    DrawLine(image, X(-36), Y(282), X(32), Y(282), std::max(1.0f, 2 * s), Rgb(0x3A2E4A));
    DrawPoly(image, {{X(-30), Y(326)}, {X(-2), Y(356)}, {X(26), Y(326)}}, Body(Rgb(0x3A5A7A), line));
    // The hall: stone footing, pale walls, a red roof and tall windows.
    DrawPoly(image, {{X(-118), Y(0)}, {X(-118), Y(22)}, {X(118), Y(22)}, {X(118), Y(0)}}, Body(stone, line));
    DrawPoly(image, {{X(-112), Y(20)}, {X(-112), Y(128)}, {X(112), Y(128)}, {X(112), Y(20)}}, Body(wall, line));
    const Points roofShape = bBroken ? Points{{X(-128), Y(124)}, {X(-60), Y(170)}, {X(-40), Y(160)},
                                              {X(-22), Y(178)},  {X(60), Y(176)},  {X(128), Y(124)}}
                                     : Points{{X(-128), Y(124)}, {X(-62), Y(178)}, {X(62), Y(178)}, {X(128), Y(124)}};
    DrawPoly(image, roofShape, Body(roof, line));
    for (int r = 1; r < 4; ++r)
    {
        const float h = 124 + 13.5f * static_cast<float>(r), half = 128 - 16.5f * static_cast<float>(r);
        DrawLine(image, X(-half), Y(h), X(half), Y(h), line * 0.8f, Alpha(Darker(roof, 0.4f), 0.5f));
    }
    for (int i = 0; i < 4; ++i)
    {
        const float x = -88 + 52 * static_cast<float>(i);
        if (i == 2)
            continue;
        const float wx = X(x), wy = Y(110);
        if (fLit > 0)
            image.DrawGlow(wx + 12 * s, wy + 26 * s, 40 * s, Alpha(Gold(), 0.35f * fLit));
        const SColour glass = Mix(Rgb(0x2A3A5A), Gold(), fLit);
        image.DrawRoundedRect(wx, wy, 24 * s, 52 * s, 12 * s, Lighter(glass, 0.3f), glass, Ink(), line);
        DrawLine(image, wx + 12 * s, wy + 2, wx + 12 * s, wy + 52 * s - 2, line * 0.8f, Alpha(Ink(), 0.8f));
        if (bBroken && i != 1)
        {
            DrawLine(image, wx - 2, wy + 14 * s, wx + 26 * s, wy + 30 * s, 4 * s, Rgb(0x7A5A3A));
            DrawLine(image, wx - 2, wy + 36 * s, wx + 26 * s, wy + 24 * s, 4 * s, Rgb(0x7A5A3A));
        }
    }
    // The door under an arch.
    image.DrawRoundedRect(X(10), Y(86), 30 * s, 66 * s, 15 * s, Rgb(0x7A4A32), Rgb(0x5A3626), Ink(), line);
    if (bFestive)
    {
        DrawBunting(image, X(-112), Y(128), X(112), Y(128), 10 * s, 12);
        DrawLanternString(image, X(-2), Y(268), X(-128), Y(124), 14 * s, 5, fLit);
        DrawLanternString(image, X(-2), Y(268), X(128), Y(124), 14 * s, 5, fLit);
    }
}

void DrawFirePit(CImage& image, float cx, float cy, int nState)
{
    const SColour stone = Rgb(0x7A7490);
    if (nState == 0)
    {
        // Scattered by the storm: the stones lie apart and the logs are washed away.
        const float scatter[][2] = {{-34, 6}, {-12, 14}, {20, 2}, {44, 16}, {-50, 20}, {8, 24}};
        for (int i = 0; i < 6; ++i)
            DrawRock(image, cx + scatter[i][0], cy + scatter[i][1], 9, 6, 70 + static_cast<uint32_t>(i), stone);
        DrawStroke(image, {{cx - 30, cy + 30}, {cx + 12, cy + 26}}, 6, 5, Body(Rgb(0x4A3A3A)));
        return;
    }
    if (nState == 2)
    {
        image.DrawGlow(cx, cy - 8, 120, Alpha(Amber(), 0.35f));
        image.DrawGlow(cx, cy - 6, 60, Alpha(Gold(), 0.4f));
    }
    for (int i = 0; i < 9; ++i)
    {
        const float a = kPi + static_cast<float>(i) / 8 * kPi;
        DrawRock(image, cx + std::cos(a) * 30, cy + 6 + std::sin(a) * -6, 8, 6, 80 + static_cast<uint32_t>(i),
                 Mix(stone, nState == 2 ? Amber() : Ink(), 0.15f));
    }
    const SColour wood = Rgb(0x7A4A32);
    DrawStroke(image, {{cx - 22, cy + 6}, {cx + 16, cy - 6}}, 7, 6, Body(wood));
    DrawStroke(image, {{cx + 22, cy + 6}, {cx - 14, cy - 8}}, 7, 6, Body(Lighter(wood, 0.1f)));
    for (int i = 0; i < 5; ++i)
    {
        const float a = kPi + static_cast<float>(i) / 4 * kPi;
        DrawRock(image, cx + std::cos(a) * 32, cy + 14 - std::sin(a) * 2, 8, 6, 90 + static_cast<uint32_t>(i),
                 Mix(stone, nState == 2 ? Amber() : Ink(), 0.2f));
    }
    if (nState < 2)
        return;
    // Flames up to the smoke's start, a little above cy - 10.
    DrawPoly(image,
             {{cx - 16, cy + 4},
              {cx - 12, cy - 14},
              {cx - 4, cy - 6},
              {cx, cy - 26},
              {cx + 6, cy - 8},
              {cx + 12, cy - 16},
              {cx + 16, cy + 4}},
             Paint(Rgb(0xFFE9A0), Coral(), 1.2f));
    DrawPoly(image, {{cx - 8, cy + 4}, {cx - 4, cy - 6}, {cx, cy - 16}, {cx + 5, cy - 4}, {cx + 8, cy + 4}},
             Paint(White(), Gold(), 0));
}

// Chapter 1, the Reed Shore, on a teal evening: a fire pit on the beach at the left, whose smoke starts
// near (140, 455); the lake, the far town and a jetty at the right into a small bay.

void DrawMillWheel(CImage& image, float cx, float cy, float r, bool bBroken)
{
    const SColour wood = Rgb(0x8A5A3A);
    const float line = std::max(1.2f, r * 0.02f);
    const int n = 12;
    for (int i = 0; i < n; ++i)
    {
        if (bBroken && (i == 2 || i == 3 || i == 7))
            continue;
        const float a = static_cast<float>(i) / n * 2 * kPi;
        const float c = std::cos(a), s = std::sin(a), pc = std::cos(a + 0.2f), ps = std::sin(a + 0.2f);
        DrawPoly(image,
                 {{cx + c * r * 0.82f, cy + s * r * 0.82f},
                  {cx + c * r * 1.12f, cy + s * r * 1.12f},
                  {cx + pc * r * 1.1f, cy + ps * r * 1.1f},
                  {cx + pc * r * 0.82f, cy + ps * r * 0.82f}},
                 Body(Lighter(wood, 0.1f), line));
    }
    image.DrawShape(
        cx - r, cy - r, cx + r, cy + r,
        [=](float x, float y) { return std::fabs(Length(x - cx, y - cy) - r * 0.86f) - r * 0.06f; },
        Lighter(wood, 0.15f), Darker(wood, 0.2f), Ink(), line);
    for (int i = 0; i < 6; ++i)
    {
        if (bBroken && i == 1)
            continue;
        const float a = static_cast<float>(i) / 6 * kPi;
        DrawStroke(image,
                   {{cx - std::cos(a) * r * 0.8f, cy - std::sin(a) * r * 0.8f},
                    {cx + std::cos(a) * r * 0.8f, cy + std::sin(a) * r * 0.8f}},
                   r * 0.07f, r * 0.07f, Body(wood, line));
    }
    image.DrawEllipse(cx, cy, r * 0.14f, r * 0.14f, Rgb(0x6A6A80), Rgb(0x3A3A50), Ink(), line);
    if (bBroken)
        DrawStroke(image, {{cx + r * 0.3f, cy - r * 0.5f}, {cx + r * 0.55f, cy - r * 1.0f}}, r * 0.07f, r * 0.05f,
                   Body(wood, line));
}
