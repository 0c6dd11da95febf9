#include "comics_art.h"

#include <cmath>

using namespace palette;

namespace
{

constexpr float kPi = 3.14159265f;

// The band colour of the mask: dark enough for the white caption in the bottom band.
SColour BandColour() { return Mix(Night(), Ink(), 0.45f); }

// One gold scroll of the frame: a tapering stroke from a to b that ends in a curl of the given radius,
// turning to the left of its way (fTurn 1) or to its right (-1).
void DrawScroll(CImage& image, float x0, float y0, float x1, float y1, float fTurn, float fRadius, float fWidth)
{
    const SPaint gold = Paint(Rgb(0xFFE3A0), Rgb(0xD09A40), 1.0f);
    Points path;
    const float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    const float ux = dx / len, uy = dy / len, nx = uy * fTurn, ny = -ux * fTurn;
    for (int i = 0; i <= 6; ++i)
    {
        const float t = static_cast<float>(i) / 6;
        path.push_back({x0 + dx * t + nx * fRadius * 0.3f * std::sin(t * kPi),
                        y0 + dy * t + ny * fRadius * 0.3f * std::sin(t * kPi)});
    }
    // A turn and a half of shrinking radius about a point beside the end.
    const float ccx = x1 + nx * fRadius, ccy = y1 + ny * fRadius;
    const float a0 = std::atan2(y1 - ccy, x1 - ccx);
    const float fSense = (ux * ny - uy * nx) > 0 ? 1.0f : -1.0f;
    for (int i = 1; i <= 16; ++i)
    {
        const float t = static_cast<float>(i) / 16, a = a0 + fSense * t * 1.7f * kPi, r = fRadius * (1 - 0.65f * t);
        path.push_back({ccx + std::cos(a) * r, ccy + std::sin(a) * r});
    }
    DrawStroke(image, path, fWidth, fWidth * 0.5f, gold);
}

} // namespace

CImage PaintComicsMask()
{
    // The frame is painted as it lies on the screen, then each of the six pieces the game draws takes
    // its part into its source rectangle. Where pieces overlap, the later drawn one carries the pixels,
    // so that nothing is laid twice.
    CImage screen(800, 600);
    const float L = kWindowLeft, T = kWindowTop, R = kWindowRight, B = kWindowBottom;
    const SPaint gold = Paint(Rgb(0xFFE3A0), Rgb(0xC08A30), 1.2f);
    // A soft shadow cast into the window by the rails, a few pixels deep.
    for (int y = static_cast<int>(T) - 4; y < static_cast<int>(B) + 4; ++y)
        for (int k = 0; k < 7; ++k)
        {
            const float a = 0.45f * (1 - static_cast<float>(k) / 7);
            screen.Blend(static_cast<int>(L) + 3 + k, y, Ink(), a);
            screen.Blend(static_cast<int>(R) - 4 - k, y, Ink(), a);
        }
    // The side rails: a gold moulding with a dark groove, along the window's sides.
    for (float x : {L, R})
    {
        screen.DrawRoundedRect(x - 5, T - 8, 10, B - T + 16, 3, gold.m_Top, gold.m_Bottom, Ink(), 1.2f);
        screen.DrawRoundedRect(x - 1.2f, T, 2.4f, B - T, 1, Rgb(0x8A5A20), Rgb(0x6A4418), Alpha(Ink(), 0), 0);
    }
    // The corners, each within the 30 pixels or so that its piece reaches out from the window: an arm
    // along the edge that ends in a curl, scrolls out along both edges, a sprig of leaves, and a gem.
    for (int c = 0; c < 4; ++c)
    {
        const bool bRight = c % 2 == 1, bBottom = c / 2 == 1;
        const float sx = bRight ? -1.0f : 1.0f, sy = bBottom ? -1.0f : 1.0f;
        const float cx = bRight ? R : L, cy = bBottom ? B : T;
        // Outward is -sx across the sides and -sy across the top and bottom.
        screen.DrawRoundedRect(std::min(cx, cx + sx * 112), cy - 4, 112, 8, 3, gold.m_Top, gold.m_Bottom, Ink(), 1.2f);
        DrawScroll(screen, cx + sx * 104, cy, cx + sx * 122, cy - sy * 6, sx * sy, 7, 6);
        DrawScroll(screen, cx + sx * 8, cy - sy * 11, cx + sx * 64, cy - sy * 11, sx * sy, 6, 5.5f);
        DrawScroll(screen, cx - sx * 11, cy + sy * 8, cx - sx * 11, cy + sy * 64, -sx * sy, 6, 5.5f);
        for (int k = 0; k < 3; ++k)
        {
            const float a = std::atan2(-sy, -sx) + (static_cast<float>(k) - 1) * 0.7f;
            DrawLeaf(screen, cx + std::cos(a) * 17, cy + std::sin(a) * 17, 7, a, Mix(Teal(), Mint(), 0.2f));
        }
        screen.DrawGlow(cx, cy, 16, Alpha(Gold(), 0.35f));
        screen.DrawGem(cx, cy, 10, Rose());
    }

    CImage image(512, 512);
    const SColour band = BandColour();
    for (int y = 390; y < 490; ++y)
        for (int x = 5; x < 121; ++x)
            image.Set(x, y, band);
    struct SPiece
    {
        int l, t, r, b, x, y; // source rectangle and where it is drawn
    };
    const SPiece kPieces[6] = {{3, 3, 91, 363, 60, 121},       {104, 2, 193, 361, 650, 120},
                               {212, 1, 398, 141, 30, 100},    {209, 145, 401, 296, 30, 360},
                               {135, 367, 313, 507, 590, 100}, {316, 371, 506, 510, 590, 360}};
    for (int i = 0; i < 6; ++i)
    {
        const SPiece& p = kPieces[i];
        for (int y = 0; y < p.b - p.t; ++y)
            for (int x = 0; x < p.r - p.l; ++x)
            {
                const int sx = p.x + x, sy = p.y + y;
                bool bLater = false;
                for (int j = i + 1; j < 6; ++j)
                {
                    const SPiece& q = kPieces[j];
                    bLater = bLater || (sx >= q.x && sy >= q.y && sx < q.x + q.r - q.l && sy < q.y + q.b - q.t);
                }
                if (!bLater && sx < 800 && sy < 600)
                    image.Set(p.l + x, p.t + y, screen.Get(sx, sy));
            }
    }
    return image;
}

namespace
{

// Where each slide's panel (its track 0) moves and how far it is scaled: the panel is painted just
// large enough to cover the window at both ends of its way.
struct SPanelWay
{
    float x0, y0, x1, y1, s0, s1;
};

const SPanelWay kIntroWays[11] = {
    {400, 330, 400, 270, 1.35f, 1.35f}, {400, 270, 400, 330, 1.35f, 1.35f}, {370, 300, 430, 300, 1.4f, 1.4f},
    {400, 300, 400, 300, 1.2f, 1.4f},   {370, 300, 430, 300, 1, 1},         {440, 300, 360, 300, 1, 1},
    {360, 300, 440, 300, 1, 1},         {370, 300, 430, 300, 1.2f, 1.2f},   {420, 300, 380, 300, 1, 1.1f},
    {360, 300, 440, 300, 1.4f, 1.4f},   {420, 300, 380, 300, 1.1f, 1.2f},
};
const SPanelWay kEndingWays[12] = {
    {370, 300, 430, 300, 1.15f, 1.15f}, {370, 300, 430, 300, 1.2f, 1.2f}, {370, 300, 430, 300, 1.2f, 1.2f},
    {400, 300, 400, 300, 1.2f, 1.5f},   {370, 300, 430, 300, 1.2f, 1.2f}, {400, 300, 400, 300, 1.1f, 1.4f},
    {350, 300, 450, 300, 1.1f, 1.1f},   {360, 300, 440, 300, 1.4f, 1.4f}, {430, 300, 370, 300, 1.4f, 1.4f},
    {350, 300, 450, 300, 1.2f, 1.2f},   {350, 300, 450, 300, 1.2f, 1.2f}, {450, 300, 350, 300, 1.1f, 1.1f},
};

// The panel's size: twice the largest reach from its origin to the window's edges, over both ends.
std::pair<int, int> PanelSize(const SPanelWay& w)
{
    float fHalfW = 0, fHalfH = 0;
    for (int e = 0; e < 2; ++e)
    {
        const float x = e ? w.x1 : w.x0, y = e ? w.y1 : w.y0, k = e ? w.s1 : w.s0;
        fHalfW = std::max(fHalfW, std::max(x - kWindowLeft, kWindowRight - x) / k);
        fHalfH = std::max(fHalfH, std::max(y - kWindowTop, kWindowBottom - y) / k);
    }
    return {2 * static_cast<int>(std::ceil(fHalfW)) + 4, 2 * static_cast<int>(std::ceil(fHalfH)) + 4};
}

float F(int n) { return static_cast<float>(n); }

// The lantern house's scale for it to stand the given part of a panel's height, its lamp included.
float IsleScale(float fPanelHeight, float fPart) { return fPart * fPanelHeight / 356; }

// The sky and light of a panel.
struct SMood
{
    SColour m_SkyTop, m_SkyLow, m_Far, m_WaterTop, m_WaterLow, m_Land;
    float m_fLit; // windows and lanterns, 0..1
    bool m_bStars;
};

SMood AutumnDusk()
{
    return {Rgb(0x4A2A6A),
            Mix(Amber(), Rose(), 0.3f),
            Rgb(0x7A4A7A),
            Mix(Amber(), Lavender(), 0.5f),
            Rgb(0x3A2E5A),
            Rgb(0x6A4A3A),
            1,
            false};
}
SMood StormNight()
{
    return {Rgb(0x1E1A34), Rgb(0x3A4A6A), Rgb(0x2A3450), Rgb(0x3A4E6A), Rgb(0x141A30), Rgb(0x2A3440), 0.3f, false};
}
SMood GreyMorning()
{
    return {Rgb(0x8A8AAA), Rgb(0xD8CCD0), Rgb(0x7A7A9A), Rgb(0xA8A8C0), Rgb(0x5A5A7A), Rgb(0x6A7A6A), 0, false};
}
SMood BrightMorning()
{
    return {Rgb(0x7AA8D8), Rgb(0xFFE8C0), Rgb(0x6A8AAA), Rgb(0x8AC0D0), Rgb(0x3A6A8A), Rgb(0x5A9A5A), 0, false};
}
SMood GoldenAfternoon()
{
    return {Rgb(0x6A8AC8), Rgb(0xFFD890), Rgb(0x7A7AAA), Rgb(0x9AC0C8), Rgb(0x3A5A7A), Rgb(0x6A9A4A), 0, false};
}
SMood FestivalNight()
{
    return {Rgb(0x0E1030), Rgb(0x2A2A5E), Rgb(0x1E2448), Rgb(0x2A3466), Rgb(0x0E1230), Rgb(0x1E2A3A), 1, true};
}
SMood Dawn()
{
    return {Rgb(0x5A4A8A), Rgb(0xFFC8A0), Rgb(0x8A6A9A), Rgb(0xE8B8B0), Rgb(0x5A4A7A), Rgb(0x5A7A5A), 0.4f, false};
}

// A lake seen from its near shore: sky, far hills, the water from the horizon down; the caller adds the
// town, the isle and the near things.
void PaintLake(CImage& image, const SMood& mood, float fHorizon, uint32_t nSeed)
{
    const float w = F(image.Width()), h = F(image.Height());
    image.FillGradient(0, 0, image.Width(), image.Height(), mood.m_SkyTop, mood.m_WaterLow);
    image.FillGradient(0, 0, image.Width(), static_cast<int>(fHorizon) + 2, mood.m_SkyTop, mood.m_SkyLow);
    if (mood.m_bStars)
        DrawStars(image, 0, 0, w, fHorizon * 0.8f, static_cast<int>(w * fHorizon / 1800), nSeed, 0.9f);
    DrawHills(image, -10, w + 10, fHorizon - h * 0.04f, fHorizon + 2, h * 0.03f, 0.012f, F(static_cast<int>(nSeed % 7)),
              Wash(mood.m_Far, Darker(mood.m_Far, 0.15f)));
    DrawWater(image, 0, fHorizon, w, h, mood.m_WaterTop, mood.m_WaterLow, nSeed + 1);
}

// The town of Quillmere on a low hill at the far shore: rows of little houses climbing it, their
// windows lit by the mood; a festive town hangs a string of lanterns along its waterfront.
void PaintTown(CImage& image, float x0, float x1, float fShore, float fHouse, const SMood& mood, uint32_t nSeed,
               bool bFestive = false)
{
    CRandom random(nSeed);
    const float mid = (x0 + x1) / 2, half = (x1 - x0) / 2, fHill = fHouse * 2.4f;
    auto top = [=](float x)
    {
        const float u = (x - mid) / half;
        return fShore - fHill * std::pow(std::max(0.0f, 1 - u * u), 0.7f);
    };
    // Night dims the walls towards the far hills' tone.
    const float fLight = (mood.m_SkyTop.r + mood.m_SkyTop.g + mood.m_SkyTop.b) / 3;
    const float fDim = std::min(0.75f, 0.25f + std::max(0.0f, 0.45f - fLight) * 1.2f);
    image.DrawShape(
        x0 - 4, fShore - fHill - 2, x1 + 4, fShore + 3,
        [&](float x, float y) { return std::max(top(x) - y, y - fShore - 2); }, Mix(mood.m_Land, mood.m_Far, 0.45f),
        Mix(Darker(mood.m_Land, 0.25f), mood.m_Far, 0.3f), Mix(mood.m_Far, Ink(), 0.4f), 1);
    const SColour walls[4] = {Rgb(0xE8D0B0), Rgb(0xD8B0A0), Rgb(0xC8C0D8), Rgb(0xE8E0C8)};
    const SColour roofs[3] = {Rgb(0xB04A4A), Rgb(0x5A5A8A), Rgb(0x8A5A3A)};
    for (int row = 0; row < 3; ++row)
    {
        const float fSize = fHouse * (0.8f + 0.12f * F(row));
        for (float x = x0 + fHouse * 0.5f + random.Range(0, fHouse); x < x1 - fHouse * 1.2f;
             x += fSize * random.Range(1.3f, 1.8f))
        {
            const float base = top(x + fSize / 2) + fHill * 0.28f * F(row + 1) + random.Range(-2, 2);
            if (base > fShore + 1 || base - top(x + fSize / 2) < fSize * 0.3f)
                continue;
            const float hw = fSize * random.Range(0.85f, 1.1f);
            SHouse house{x,
                         base,
                         hw,
                         hw * random.Range(0.6f, 0.8f),
                         hw * 0.45f,
                         Mix(walls[static_cast<int>(random.Next() * 3.99f)], mood.m_Far, fDim),
                         Mix(roofs[static_cast<int>(random.Next() * 2.99f)], mood.m_Far, fDim * 0.8f),
                         mood.m_fLit,
                         2,
                         random.Next() < 0.5f,
                         random.Next() < 0.4f ? hw * 0.7f : -1};
            DrawHouse(image, house);
        }
    }
    if (bFestive)
        DrawLanternString(image, x0 + fHouse, fShore - fHouse * 0.5f, x1 - fHouse, fShore - fHouse * 0.4f,
                          fHouse * 0.3f, std::max(3, static_cast<int>((x1 - x0) / (fHouse * 1.6f))), 1);
}

// The lantern house on its rocky isle in the lake.
void PaintIsle(CImage& image, float cx, float ground, float s, float fLit, bool bFestive, float fNight)
{
    DrawSoftEllipse(image, cx, ground + 40 * s, 200 * s, 34 * s, Alpha(Ink(), 0.3f));
    DrawBlobs(image,
              {{cx - 100 * s, ground + 8 * s, 34 * s},
               {cx - 40 * s, ground + 4 * s, 44 * s},
               {cx + 40 * s, ground + 4 * s, 46 * s},
               {cx + 104 * s, ground + 10 * s, 30 * s}},
              Paint(Mix(Rgb(0x7A7490), Rgb(0x3A3A5A), fNight), Mix(Rgb(0x4A4A68), Ink(), fNight * 0.6f),
                    std::max(1.0f, 1.5f * s)));
    image.DrawShape(
        cx - 150 * s, ground - 6 * s, cx + 150 * s, ground + 14 * s,
        [=](float x, float y)
        {
            const float u = (x - cx) / (140 * s);
            return std::max(ground - 2 * s - y, y - ground - (12 - 10 * u * u) * s) +
                   std::max(0.0f, std::fabs(u) - 1) * 40;
        },
        Mix(Rgb(0x6A9A5A), Rgb(0x2A4A4A), fNight), Mix(Rgb(0x4A7A4A), Rgb(0x1E3A3A), fNight), Ink(),
        std::max(1.0f, 1.2f * s));
    DrawLanternHouse(image, cx, ground, s, fLit, false, bFestive, fNight);
}

// Great lanterns on posts along a shore line.
void PaintShoreLanterns(CImage& image, float x0, float x1, float y, float fHeight, int n, float fLit, bool bReflect)
{
    for (int i = 0; i < n; ++i)
    {
        const float x = x0 + (x1 - x0) * (F(i) + 0.5f) / F(n);
        DrawPostLantern(image, x, y, fHeight, fLit);
        if (bReflect && fLit > 0)
            DrawReflection(image, x, y + 4, fHeight * 0.25f, fHeight * 1.2f, Alpha(Gold(), 0.5f * fLit),
                           200 + static_cast<uint32_t>(i));
    }
}

// A wooden room: planked wall, a floor, a round window on the given sky and shelves.
void PaintRoom(CImage& image, const SColour& sky, float fWindowX, float fWindowY, float fWindowR, float fWarm)
{
    const float w = F(image.Width()), h = F(image.Height());
    const SColour wall = Mix(Rgb(0x8A5A4A), Rgb(0x6A5A7A), 1 - fWarm);
    image.FillGradient(0, 0, image.Width(), image.Height(), Lighter(wall, 0.1f), Darker(wall, 0.4f));
    for (float x = 0; x < w; x += 46)
        DrawLine(image, x, 0, x, h * 0.78f, 2, Alpha(Darker(wall, 0.45f), 0.6f));
    image.DrawShape(
        0, h * 0.76f, w, h, [=](float, float y) { return h * 0.78f - y; }, Rgb(0x7A5A4A), Rgb(0x4A3438), Ink(), 1.8f);
    for (float x = -20; x < w; x += 70)
        DrawLine(image, x, h * 0.78f, x - 40, h, 1.5f, Alpha(Ink(), 0.4f));
    // The round window and the sky through it.
    image.DrawEllipse(fWindowX, fWindowY, fWindowR + 10, fWindowR + 10, Rgb(0xA07050), Rgb(0x6A4A3A), Ink(), 2);
    image.DrawEllipse(fWindowX, fWindowY, fWindowR, fWindowR, sky, Lighter(sky, 0.3f), Ink(), 1.5f);
    DrawLine(image, fWindowX - fWindowR, fWindowY, fWindowX + fWindowR, fWindowY, 4, Rgb(0x6A4A3A));
    DrawLine(image, fWindowX, fWindowY - fWindowR, fWindowX, fWindowY + fWindowR, 4, Rgb(0x6A4A3A));
    if (fWarm > 0.5f)
        image.DrawGlow(w / 2, h * 0.4f, w * 0.6f, Alpha(Amber(), 0.2f));
}

void PaintShelf(CImage& image, float x0, float x1, float y)
{
    image.DrawRoundedRect(x0, y, x1 - x0, 10, 2, Rgb(0xB08060), Rgb(0x7A5040), Ink(), 1.5f);
    for (float x : {x0 + 12, x1 - 16})
        DrawPoly(image, {{x, y + 10}, {x + 4, y + 10}, {x + 4, y + 26}, {x, y + 22}}, Body(Rgb(0x6A4A3A)));
}

// The workbench in the lantern house, with tools on it.
void PaintBench(CImage& image, float x0, float x1, float y)
{
    image.DrawRoundedRect(x0, y, x1 - x0, 18, 3, Rgb(0xB08060), Rgb(0x7A5040), Ink(), 1.8f);
    for (float x : {x0 + 20, x1 - 34})
        image.DrawRoundedRect(x, y + 16, 14, F(1000), 2, Rgb(0x8A5A40), Rgb(0x5A3A30), Ink(), 1.5f);
    // A hammer and a rag.
    DrawStroke(image, {{x1 - 190, y - 4}, {x1 - 140, y - 8}}, 5, 5, Body(Rgb(0x9A6A42)));
    image.DrawRoundedRect(x1 - 146, y - 18, 14, 22, 2, Rgb(0x8A8AA0), Rgb(0x5A5A70), Ink(), 1.2f);
    DrawPoly(image, {{x1 - 120, y}, {x1 - 112, y - 10}, {x1 - 80, y - 12}, {x1 - 70, y}}, Body(Rgb(0xD8C0A0)));
}

// Falling autumn leaves and other small pictures.
CImage PaintLeafPicture(const SColour& tone, float fAngle)
{
    CImage image(52, 40);
    DrawLeaf(image, 26, 20, 20, fAngle, tone);
    DrawStroke(image,
               {{26 - 20 * std::cos(fAngle), 20 - 20 * std::sin(fAngle)},
                {26 - 25 * std::cos(fAngle), 20 - 25 * std::sin(fAngle) + 2}},
               2, 1.5f, Body(Darker(tone, 0.4f), 0.8f));
    return image;
}

// A branch reaching in from the left edge with leaves of the given tones hanging from it.
CImage PaintBranch(int w, int h, uint32_t nSeed, const SColour& a, const SColour& b, bool bWillow)
{
    CImage image(w, h);
    CRandom random(nSeed);
    const float W = F(w), H = F(h);
    const Points bough = Curve(0, H * 0.18f, W * 0.45f, H * 0.1f, W * 0.92f, H * 0.42f, 12);
    if (bWillow)
    {
        for (int i = 0; i < w / 6; ++i)
        {
            const float t = random.Range(0.05f, 0.95f);
            const size_t k = static_cast<size_t>(t * 12);
            const float x = bough[k].first, y = bough[k].second, len = H * random.Range(0.4f, 0.8f) * (1.1f - t * 0.5f);
            const SColour c = Mix(a, b, random.Next());
            DrawStroke(image,
                       Curve(x, y, x + random.Range(-8, 8), y + len * 0.5f, x + random.Range(-14, 14), y + len, 6), 5,
                       1, Paint(Lighter(c, 0.2f), c, 0.9f));
        }
    }
    DrawStroke(image, bough, H * 0.09f, H * 0.03f, Body(Rgb(0x5A3A3A), 1.5f));
    for (int i = 0; i < 3; ++i)
    {
        const size_t k = 3 + static_cast<size_t>(i) * 3;
        DrawStroke(image,
                   Curve(bough[k].first, bough[k].second, bough[k].first + W * 0.08f, bough[k].second + H * 0.2f,
                         bough[k].first + W * 0.12f, bough[k].second + H * 0.4f),
                   H * 0.03f, H * 0.01f, Body(Rgb(0x5A3A3A), 1.2f));
    }
    if (!bWillow)
        for (int i = 0; i < w / 9; ++i)
        {
            const float t = random.Range(0.05f, 1.0f);
            const size_t k = std::min<size_t>(11, static_cast<size_t>(t * 12));
            const float x = bough[k].first + random.Range(-16, 16), y = bough[k].second + random.Range(-10, H * 0.35f);
            DrawLeaf(image, x, y, random.Range(12, 18), random.Range(0.8f, 2.4f), Mix(a, b, random.Next()));
        }
    return image;
}

// Rain: thin slanted streaks on a tile whose edges meet its opposite edges.
CImage PaintRainTile()
{
    CImage image(256, 256);
    CRandom random(901);
    for (int i = 0; i < 70; ++i)
    {
        const float x = random.Range(0, 256), y = random.Range(0, 256), len = random.Range(18, 40);
        const SColour c = Alpha(Mix(Lavender(), Cream(), 0.6f), random.Range(0.35f, 0.7f));
        for (float ox : {-256.0f, 0.0f, 256.0f})
            for (float oy : {-256.0f, 0.0f, 256.0f})
                if (x + ox > -50 && x + ox < 306 && y + oy > -50 && y + oy < 306)
                    DrawLine(image, x + ox, y + oy, x + ox - len * 0.3f, y + oy + len, 1.3f, c);
    }
    return image;
}

// A flash: the sky lit white round a jagged bolt from the top down to the water.
CImage PaintLightning()
{
    CImage image(400, 400);
    image.DrawGlow(200, 160, 240, Alpha(White(), 0.55f));
    image.DrawGlow(200, 180, 120, Alpha(Rgb(0xE0E8FF), 0.5f));
    CRandom random(902);
    Points bolt = {{180, 0}};
    for (int i = 1; i <= 9; ++i)
        bolt.push_back({200 + random.Range(-34, 34), F(i) * 26});
    DrawStroke(image, bolt, 14, 4, {Alpha(Rgb(0xC8D8FF), 0.5f), Alpha(Rgb(0xC8D8FF), 0.5f), Alpha(White(), 0), 0});
    DrawStroke(image, bolt, 6, 2, {White(), Rgb(0xE0E8FF), Alpha(White(), 0), 0});
    const Points fork = {bolt[4], {bolt[4].first + 50, bolt[4].second + 40}, {bolt[4].first + 70, bolt[4].second + 90}};
    DrawStroke(image, fork, 4, 1.5f, {White(), Rgb(0xE0E8FF), Alpha(White(), 0), 0});
    return image;
}

// Grey waves with sharp crests and foam, rising at the bottom of a picture.
CImage PaintWaves(int w, int h)
{
    CImage image(w, h);
    const float W = F(w), H = F(h);
    for (int row = 0; row < 3; ++row)
    {
        const float base = H * (0.56f + 0.15f * F(row)), amp = H * (0.07f + 0.025f * F(row));
        const float phase = F(row) * 1.7f, freq = 0.03f - 0.006f * F(row);
        const SColour c = Mix(Rgb(0x6A7A9A), Rgb(0x2A3450), F(row) * 0.35f);
        auto crest = [=](float x) { return base - amp * (1 - std::fabs(std::sin(x * freq + phase))); };
        image.DrawShape(
            0, base - amp - 2, W, H, [=](float x, float y) { return crest(x) - y; }, Lighter(c, 0.3f), Darker(c, 0.45f),
            Ink(), 1.8f);
        // Foam curling over each crest, and streaks along the faces.
        for (float k = 0; k < 40; ++k)
        {
            const float x = (k * kPi - phase) / freq;
            if (x < -20 || x > W + 20)
                continue;
            const float y = crest(x);
            DrawStroke(image,
                       Curve(x - amp * 0.9f, y + amp * 0.35f, x - amp * 0.3f, y - amp * 0.15f, x + amp * 0.25f,
                             y + amp * 0.1f),
                       amp * 0.18f, amp * 0.06f, Paint(Cream(), Lighter(Lavender(), 0.4f), 1.0f));
            for (int j = 0; j < 3; ++j)
                DrawLine(image, x + amp * (0.3f + 0.3f * F(j)), y + amp * (0.3f + 0.2f * F(j)),
                         x + amp * (0.8f + 0.3f * F(j)), y + amp * (0.5f + 0.2f * F(j)), 1.5f, Alpha(Cream(), 0.5f));
        }
    }
    return image;
}

// Reeds rising from the bottom of a picture, with a charm or a key caught in them.
CImage PaintReedClump(int w, int h, uint32_t nSeed, int nTreasure, const SColour& tone)
{
    CImage image(w, h);
    const float W = F(w), H = F(h);
    DrawReeds(image, W * 0.05f, W * 0.95f, H + 4, H * 0.85f, w / 15, nSeed, tone, 0.05f);
    DrawGrass(image, 0, W, H + 2, H * 0.2f, w / 20, nSeed + 1, Darker(tone, 0.2f));
    if (nTreasure == 1)
        DrawCharm(image, W * 0.55f, H * 0.55f, 34, Teal());
    else if (nTreasure == 2)
        DrawKey(image, W * 0.5f, H * 0.6f, 60, -0.4f);
    return image;
}

// A hanging lantern on its chain from the top of a picture.
CImage PaintHangingLantern(int w, int h, float fLit)
{
    CImage image(w, h);
    const float W = F(w), H = F(h);
    for (float y = 0; y < H * 0.5f; y += 9)
        image.DrawEllipse(W / 2, y + 4, 3, 5, Alpha(Ink(), 0), Alpha(Ink(), 0), Rgb(0x6A5A4A), 1.6f);
    DrawLantern(image, W / 2, H * 0.5f, W * 0.62f, fLit);
    if (fLit > 0)
        DrawSparkle(image, W * 0.38f, H * 0.68f, 30, Alpha(White(), 0.9f));
    return image;
}

// Soft clouds low in a picture, with a few birds.
CImage PaintCloudsAndBirds(int w, int h, uint32_t nSeed, const SColour& tone, int nBirds)
{
    CImage image(w, h);
    CRandom random(nSeed);
    const float W = F(w), H = F(h);
    for (int i = 0; i < 3; ++i)
        DrawCloud(image, W * (0.2f + 0.3f * F(i)) + random.Range(-20, 20), H * 0.7f + random.Range(-10, 10), W * 0.26f,
                  H * 0.2f, nSeed + static_cast<uint32_t>(i),
                  Paint(Alpha(Lighter(tone, 0.5f), 0.95f), Alpha(tone, 0.95f), 0));
    for (int i = 0; i < nBirds; ++i)
    {
        const float x = W * 0.15f + W * 0.7f * F(i) / F(std::max(1, nBirds - 1)) + random.Range(-10, 10);
        const float y = H * 0.3f + random.Range(-16, 16), s = random.Range(8, 12);
        DrawStroke(image, Curve(x - s, y - s * 0.2f, x - s * 0.5f, y - s * 0.6f, x, y), 2.4f, 1.6f,
                   {Ink(), Ink(), Ink(), 0});
        DrawStroke(image, Curve(x, y, x + s * 0.5f, y - s * 0.6f, x + s, y - s * 0.2f), 1.6f, 2.4f,
                   {Ink(), Ink(), Ink(), 0});
    }
    return image;
}

// ---- The intro.

CImage PaintAutumnTown(int w, int h)
{
    CImage image(w, h);
    const SMood mood = AutumnDusk();
    const float W = F(w), H = F(h), horizon = H * 0.56f;
    PaintLake(image, mood, horizon, 11);
    image.DrawGlow(W * 0.7f, horizon - 10, W * 0.35f, Alpha(Gold(), 0.45f));
    image.DrawEllipse(W * 0.7f, horizon - 8, 22, 22, Cream(), Gold(), Alpha(Amber(), 0.6f), 1.5f);
    DrawReflection(image, W * 0.7f, horizon + 2, 30, H * 0.3f, Alpha(Gold(), 0.6f), 12);
    for (int i = 0; i < 3; ++i)
        DrawCloud(image, W * (0.15f + 0.33f * F(i)), H * (0.14f + 0.08f * F(i % 2)), W * 0.22f, H * 0.07f,
                  13 + static_cast<uint32_t>(i),
                  Paint(Alpha(Mix(Rose(), Gold(), 0.5f), 0.9f), Alpha(Mix(Rose(), Lavender(), 0.4f), 0.9f), 0));
    PaintTown(image, W * 0.05f, W * 0.55f, horizon + 4, H * 0.07f, mood, 14, true);
    PaintIsle(image, W * 0.8f, horizon - 4, IsleScale(H, 0.35f), 1, false, 0);
    // The near shore with autumn trees and the great lanterns already lit.
    image.DrawShape(
        -10, H * 0.76f, W + 10, H + 2, [=](float x, float y) { return H * 0.8f + 8 * std::sin(x * 0.02f) - y; },
        Rgb(0x8A6A4A), Rgb(0x4A3A3A), Ink(), 1.8f);
    DrawTree(image, W * 0.08f, H * 0.86f, H * 0.6f, 15, Rgb(0xD8783A));
    DrawTree(image, W * 0.93f, H * 0.88f, H * 0.55f, 16, Rgb(0xE8A040));
    PaintShoreLanterns(image, W * 0.2f, W * 0.82f, H * 0.81f, H * 0.2f, 5, 1, true);
    DrawGrass(image, 0, W, H, H * 0.08f, 30, 17, Rgb(0x8A7A3A));
    CRandom leaves(18);
    for (int i = 0; i < 30; ++i)
        DrawLeaf(image, leaves.Range(0, W), leaves.Range(H * 0.82f, H), leaves.Range(5, 8), leaves.Range(0, 6.3f),
                 Mix(Coral(), Gold(), leaves.Next()));
    return image;
}

CImage PaintWorkshop(int w, int h, bool bEnding)
{
    CImage image(w, h);
    const float W = F(w), H = F(h);
    PaintRoom(image, bEnding ? Rgb(0x2A3A7A) : Mix(Amber(), Rose(), 0.4f), W * 0.82f, H * 0.3f, H * 0.14f, 1);
    // Shelves of lanterns along the back wall, shining.
    for (int row = 0; row < 2; ++row)
    {
        const float y = H * (0.3f + 0.22f * F(row));
        PaintShelf(image, W * 0.05f, W * 0.62f, y);
        for (int i = 0; i < 5; ++i)
        {
            const float x = W * 0.1f + F(i) * W * 0.11f;
            DrawLantern(image, x, y - H * 0.16f, H * 0.13f, 1, i % 2 ? Gold() : Mix(Gold(), Rose(), 0.4f));
        }
    }
    if (!bEnding)
    {
        // Wren at the bench behind a big lantern, polishing it until it shines.
        DrawWren(image, {W * 0.44f, H * 0.98f, H * 0.62f, PoseWork, false, 0.7f, true, false});
        PaintBench(image, W * 0.2f, W * 0.95f, H * 0.66f);
        DrawLantern(image, W * 0.66f, H * 0.66f - H * 0.3f * 1.04f, H * 0.3f, 1);
        image.DrawEllipse(W * 0.6f, H * 0.58f, 9, 7, Rgb(0xE8E0D0), Rgb(0xC8B8A0), Ink(), 1.2f);
        DrawSparkle(image, W * 0.63f, H * 0.47f, 28, Alpha(White(), 0.95f));
        DrawSparkle(image, W * 0.7f, H * 0.42f, 18, Alpha(White(), 0.9f));
    }
    else
    {
        // Wren and Barnaby at the bench, mending: she fits a pane, he polishes the brass.
        DrawBarnaby(image, {W * 0.76f, H * 0.98f, H * 0.56f, PoseStand, true, 0.6f, true, false});
        DrawWren(image, {W * 0.34f, H * 0.98f, H * 0.6f, PoseWork, false, 0.6f, true, false});
        PaintBench(image, W * 0.15f, W * 0.95f, H * 0.68f);
        DrawLantern(image, W * 0.55f, H * 0.68f - H * 0.26f * 1.04f, H * 0.26f, 0.6f);
        DrawGlassShard(image, W * 0.45f, H * 0.64f, 22, 0.4f);
        DrawKey(image, W * 0.68f, H * 0.65f, 34, 0.2f);
        DrawCharm(image, W * 0.86f, H * 0.62f, 20, Rose());
    }
    Vignette(image, Ink(), 0.5f);
    return image;
}

CImage PaintStorm(int w, int h)
{
    CImage image(w, h);
    const SMood mood = StormNight();
    const float W = F(w), H = F(h), horizon = H * 0.55f;
    PaintLake(image, mood, horizon, 21);
    for (int i = 0; i < 7; ++i)
        DrawCloud(image, W * (0.05f + 0.16f * F(i)), H * (0.1f + 0.1f * F(i % 3)), W * 0.3f, H * 0.13f,
                  22 + static_cast<uint32_t>(i), Paint(Alpha(Rgb(0x4A4A6A), 0.95f), Alpha(Rgb(0x2A2A44), 0.95f), 0));
    PaintTown(image, W * 0.35f, W * 0.95f, horizon + 4, H * 0.06f, mood, 23);
    PaintIsle(image, W * 0.15f, horizon - 3, IsleScale(H, 0.3f), 0.6f, false, 0.6f);
    // Whitecaps over the whole lake.
    CRandom caps(24);
    for (int i = 0; i < 60; ++i)
    {
        const float t = caps.Next(), y = horizon + (H - horizon) * t * t, x = caps.Range(0, W), s = 4 + 18 * t;
        DrawStroke(image, Curve(x - s, y, x, y - s * 0.5f, x + s, y), 2 + 2 * t, 1,
                   {Alpha(Cream(), 0.7f), Alpha(Lavender(), 0.6f), Alpha(Ink(), 0), 0});
    }
    // Bent trees on the near shore.
    image.DrawShape(
        -10, H * 0.8f, W + 10, H + 2, [=](float x, float y) { return H * 0.86f + 6 * std::sin(x * 0.03f) - y; },
        Rgb(0x2A3440), Rgb(0x141A24), Ink(), 1.8f);
    DrawReeds(image, 0, W * 0.3f, H, H * 0.3f, 24, 25, Rgb(0x2A4A4A), -0.9f);
    DrawReeds(image, W * 0.7f, W, H, H * 0.3f, 20, 26, Rgb(0x2A4A4A), -0.9f);
    return image;
}

CImage PaintShutterHouse(int w, int h)
{
    CImage image(w, h);
    const SMood mood = StormNight();
    const float W = F(w), H = F(h), horizon = H * 0.5f;
    PaintLake(image, mood, horizon, 31);
    for (int i = 0; i < 6; ++i)
        DrawCloud(image, W * (0.1f + 0.18f * F(i)), H * (0.12f + 0.08f * F(i % 2)), W * 0.3f, H * 0.12f,
                  32 + static_cast<uint32_t>(i), Paint(Alpha(Rgb(0x4A4A6A), 0.95f), Alpha(Rgb(0x2A2A44), 0.95f), 0));
    // A house by the water, its shutters thrown about by the wind.
    const float hx = W * 0.3f, hb = H * 0.78f, hw = H * 0.5f;
    image.DrawShape(
        -10, H * 0.7f, W * 0.6f, H + 2, [=](float x, float y) { return std::max(H * 0.78f - y, x - W * 0.55f); },
        Rgb(0x3A4450), Rgb(0x1E2430), Ink(), 1.8f);
    DrawHouse(image, {hx, hb, hw, hw * 0.8f, hw * 0.45f, Rgb(0xB8A8A8), Rgb(0x6A4A6A), 1, 2, true, hw * 0.75f, false});
    const float wy = hb - hw * 0.8f + hw * 0.8f * 0.25f, ww = hw * 0.16f, wh = hw * 0.8f * 0.28f;
    for (int i = 0; i < 2; ++i)
    {
        const float wx = hx + hw * (0.25f + 0.5f * F(i)) - ww / 2;
        const float a = i == 0 ? -0.5f : 0.35f;
        const float px = i == 0 ? wx : wx + ww;
        const float dir = i == 0 ? -1.0f : 1.0f;
        DrawPoly(image,
                 {{px, wy},
                  {px + dir * ww * std::cos(a), wy - ww * std::sin(a) * dir},
                  {px + dir * ww * std::cos(a), wy + wh - ww * std::sin(a) * dir},
                  {px, wy + wh}},
                 Body(Rgb(0x4A7A8A)));
    }
    // Wind lines and flying leaves.
    CRandom wind(33);
    for (int i = 0; i < 14; ++i)
    {
        const float x = wind.Range(0, W), y = wind.Range(H * 0.1f, H * 0.7f);
        DrawStroke(image, Curve(x, y, x + 40, y - 12, x + 90, y + 4), 2, 1,
                   {Alpha(Cream(), 0.5f), Alpha(Cream(), 0.4f), Alpha(Ink(), 0), 0});
    }
    for (int i = 0; i < 10; ++i)
        DrawLeaf(image, wind.Range(0, W), wind.Range(H * 0.1f, H * 0.7f), wind.Range(5, 8), wind.Range(0, 6.3f),
                 Mix(Coral(), Gold(), wind.Next()));
    DrawTree(image, W * 0.84f, H * 0.74f, H * 0.5f, 34, Rgb(0x3A5A5A));
    return image;
}

CImage PaintEmptyRoom(int w, int h)
{
    CImage image(w, h);
    const float W = F(w), H = F(h);
    const float wx = W * 0.78f, wy = H * 0.3f, wr = H * 0.15f;
    PaintRoom(image, Rgb(0xD8D8E8), wx, wy, wr, 0);
    // Grey morning light falls through the broken window across the bare floor.
    DrawPoly(image,
             {{wx - wr * 0.7f, wy - wr * 0.5f},
              {wx + wr * 0.7f, wy + wr * 0.6f},
              {W * 0.62f, H * 1.02f},
              {W * 0.18f, H * 1.02f}},
             {Alpha(Rgb(0xE8E8F8), 0.28f), Alpha(Rgb(0xE8E8F8), 0.12f), Alpha(White(), 0), 0});
    DrawPoly(image, {{wx + wr * 0.05f, wy - wr}, {wx + wr * 0.75f, wy - wr * 0.2f}, {wx + wr * 0.2f, wy - wr * 0.05f}},
             Paint(Rgb(0x7A7A98), Rgb(0x5A5A78), 1.2f));
    // Empty hooks where the lanterns hung, and pale marks on the shelves where they stood.
    for (int i = 0; i < 6; ++i)
    {
        const float x = W * (0.08f + 0.1f * F(i));
        DrawLine(image, x, 0, x, H * 0.1f, 2, Rgb(0x3A2E40));
        DrawStroke(image, Curve(x, H * 0.1f, x + 9, H * 0.13f, x + 2, H * 0.155f), 3, 2, Body(Rgb(0x8A8AA0), 1));
    }
    for (int row = 0; row < 2; ++row)
    {
        const float y = H * (0.42f + 0.2f * F(row));
        PaintShelf(image, W * 0.05f, W * 0.6f, y);
        for (int i = 0; i < 5; ++i)
            image.DrawRoundedRect(W * (0.08f + 0.105f * F(i)), y - 3, W * 0.05f, 3, 1, Alpha(Cream(), 0.35f),
                                  Alpha(Cream(), 0.2f), Alpha(White(), 0), 0);
    }
    // A lantern the storm threw down, its glass broken, a toppled stool and straw.
    CRandom straw(41);
    for (int i = 0; i < 60; ++i)
    {
        const float x = straw.Range(0, W), y = straw.Range(H * 0.8f, H);
        DrawLine(image, x, y, x + straw.Range(-12, 12), y + straw.Range(-3, 3), 1.5f, Alpha(Rgb(0xE8C878), 0.8f));
    }
    const float lx = W * 0.3f, ly = H * 0.86f, ls = H * 0.16f;
    DrawPoly(image,
             {{lx - ls * 0.5f, ly},
              {lx + ls * 0.3f, ly - ls * 0.3f},
              {lx + ls * 0.55f, ly + ls * 0.05f},
              {lx - ls * 0.2f, ly + ls * 0.32f}},
             Paint(Rgb(0x4A4A6A), Rgb(0x2A2A44), 1.5f));
    DrawLine(image, lx - ls * 0.55f, ly + ls * 0.02f, lx - ls * 0.22f, ly + ls * 0.36f, ls * 0.12f, Rgb(0xB07A3A));
    for (int i = 0; i < 4; ++i)
        DrawGlassShard(image, lx + ls * (0.7f + 0.35f * F(i)), ly + ls * (0.2f + 0.1f * F(i % 2)), 12, F(i) * 1.3f);
    DrawPoly(image, {{W * 0.5f, H * 0.9f}, {W * 0.55f, H * 0.8f}, {W * 0.6f, H * 0.83f}, {W * 0.55f, H * 0.93f}},
             Body(Rgb(0x9A6A42)));
    DrawStroke(image, {{W * 0.56f, H * 0.82f}, {W * 0.64f, H * 0.78f}}, 5, 5, Body(Rgb(0x8A5A3A)));
    DrawStroke(image, {{W * 0.58f, H * 0.86f}, {W * 0.67f, H * 0.84f}}, 5, 5, Body(Rgb(0x8A5A3A)));
    // Dust in the light.
    for (int i = 0; i < 30; ++i)
        image.DrawGlow(straw.Range(W * 0.3f, W * 0.8f), straw.Range(H * 0.3f, H * 0.9f), 3, Alpha(White(), 0.7f));
    Vignette(image, Ink(), 0.4f);
    return image;
}

CImage PaintScatteredShore(int w, int h)
{
    CImage image(w, h);
    const SMood mood = GreyMorning();
    const float W = F(w), H = F(h), horizon = H * 0.4f;
    PaintLake(image, mood, horizon, 51);
    PaintTown(image, W * 0.55f, W * 0.95f, horizon + 3, H * 0.05f, mood, 52);
    image.DrawShape(
        -10, H * 0.55f, W + 10, H + 2, [=](float x, float y) { return H * 0.62f + 12 * std::sin(x * 0.012f) - y; },
        Rgb(0xB8A890), Rgb(0x7A7070), Ink(), 1.8f);
    DrawPebbles(image, 0, W, H * 0.66f, H, 60, 53, Rgb(0x9A94AA));
    DrawReeds(image, W * 0.02f, W * 0.2f, H * 0.66f, H * 0.3f, 16, 54, Rgb(0x5A7A5A), 0.4f);
    // The treasures, glinting where the storm left them.
    DrawGlassShard(image, W * 0.3f, H * 0.76f, 26, 0.3f);
    DrawGlassShard(image, W * 0.62f, H * 0.7f, 20, -0.8f);
    DrawKey(image, W * 0.45f, H * 0.86f, 50, 0.3f);
    DrawCharm(image, W * 0.78f, H * 0.82f, 30, Rose());
    DrawCharm(image, W * 0.18f, H * 0.9f, 24, Teal());
    DrawGlassShard(image, W * 0.9f, H * 0.92f, 24, 1.2f);
    return image;
}

CImage PaintBoathousePorch(int w, int h, bool bWren)
{
    CImage image(w, h);
    const SMood mood = bWren ? BrightMorning() : GreyMorning();
    const float W = F(w), H = F(h), horizon = H * 0.45f;
    PaintLake(image, mood, horizon, bWren ? 71 : 61);
    // The boathouse at the right, its doors open to the water.
    const float bx = W * 0.56f, bb = H * 0.72f, bw = W * 0.4f;
    DrawHouse(image, {bx, bb, bw, H * 0.42f, H * 0.2f, Rgb(0x8A6A5A), Rgb(0x4A6A7A), 0, 3, false, -1, false});
    image.DrawRoundedRect(bx + bw * 0.3f, bb - H * 0.3f, bw * 0.4f, H * 0.3f, 4, Rgb(0x3A2E3A), Rgb(0x1E1A24), Ink(),
                          1.5f);
    // The deck in front, on posts in the water.
    DrawJetty(image, -10, W + 10, H * 0.78f, H + 10, false);
    image.DrawShape(
        -10, H * 0.76f, W + 10, H + 2, [=](float, float y) { return H * 0.78f - y; }, Rgb(0x9A6A48), Rgb(0x6A4A38),
        Ink(), 1.8f);
    for (float x = 0; x < W; x += 40)
        DrawLine(image, x, H * 0.79f, x - 10, H, 1.5f, Alpha(Ink(), 0.4f));
    if (!bWren)
    {
        // Barnaby on an upturned crate, head low; his empty lantern hook on the wall.
        image.DrawRoundedRect(W * 0.36f, H * 0.72f, H * 0.26f, H * 0.1f, 3, Rgb(0xA0704A), Rgb(0x7A4E32), Ink(), 1.5f);
        DrawBarnaby(image, {W * 0.42f, H * 0.76f, H * 0.58f, PoseSit, false, 0, false, true});
        // The hook by the door where his lantern used to hang.
        DrawStroke(image, Curve(W * 0.6f, H * 0.42f, W * 0.6f + 8, H * 0.45f, W * 0.6f + 2, H * 0.47f), 3, 2,
                   Body(Rgb(0x6A6A80), 1));
        DrawCloud(image, W * 0.25f, H * 0.15f, W * 0.3f, H * 0.12f, 62,
                  Paint(Alpha(Rgb(0xC8C0D0), 0.9f), Alpha(Rgb(0x9A94B0), 0.9f), 0));
        DrawCloud(image, W * 0.7f, H * 0.1f, W * 0.25f, H * 0.1f, 63,
                  Paint(Alpha(Rgb(0xC8C0D0), 0.9f), Alpha(Rgb(0x9A94B0), 0.9f), 0));
    }
    else
    {
        DrawBarnaby(image, {W * 0.66f, H * 0.82f, H * 0.56f, PoseStand, true, 0, true, false});
        DrawWren(image, {W * 0.38f, H * 0.86f, H * 0.72f, PoseSleeves, false, 0.3f, true, false});
        image.DrawGlow(W * 0.15f, H * 0.1f, W * 0.3f, Alpha(Cream(), 0.5f));
    }
    return image;
}

CImage PaintMap(int w, int h)
{
    CImage image(w, h);
    const float W = F(w), H = F(h);
    // The table, and the old map on it.
    image.FillGradient(0, 0, w, h, Rgb(0x7A4E3A), Rgb(0x4A3030));
    for (float y = 20; y < H; y += 38)
        DrawLine(image, 0, y, W, y + 6, 2, Alpha(Darker(Rgb(0x7A4E3A), 0.4f), 0.5f));
    const float mx0 = W * 0.14f, my0 = H * 0.1f, mx1 = W * 0.86f, my1 = H * 0.9f;
    DrawPoly(image,
             {{mx0, my0 + 8},
              {mx0 + 30, my0},
              {mx1 - 20, my0 + 6},
              {mx1, my0 + 20},
              {mx1 - 6, my1 - 10},
              {mx1 - 30, my1},
              {mx0 + 20, my1 - 4},
              {mx0 - 4, my1 - 20}},
             Paint(Rgb(0xF0DDB0), Rgb(0xD8B880), 2));
    const float cx = (mx0 + mx1) / 2, cy = (my0 + my1) / 2, rx = (mx1 - mx0) * 0.3f, ry = (my1 - my0) * 0.3f;
    // The mere, with its shore line in ink, and the four shores marked.
    image.DrawShape(
        cx - rx * 1.3f, cy - ry * 1.3f, cx + rx * 1.3f, cy + ry * 1.3f,
        [=](float x, float y)
        {
            const float a = std::atan2(y - cy, x - cx);
            return (std::hypot((x - cx) / rx, (y - cy) / ry) -
                    (1 + 0.12f * std::sin(a * 5) + 0.06f * std::sin(a * 9))) *
                   ry;
        },
        Rgb(0x9AC8C8), Rgb(0x6AA0B0), Rgb(0x5A3A2A), 2);
    for (int i = 0; i < 6; ++i)
        DrawLine(image, cx - rx * 0.6f + F(i % 3) * rx * 0.5f, cy - ry * 0.3f + F(i / 3) * ry * 0.5f,
                 cx - rx * 0.4f + F(i % 3) * rx * 0.5f, cy - ry * 0.3f + F(i / 3) * ry * 0.5f, 1.5f,
                 Alpha(Rgb(0x3A6A7A), 0.6f));
    // Reeds (west), a willow (north), the mill's wheel (east) and the lantern isle (in the water).
    DrawReeds(image, cx - rx * 1.45f, cx - rx * 1.1f, cy + ry * 0.3f, ry * 0.6f, 6, 81, Rgb(0x6A8A4A));
    DrawWillow(image, cx - rx * 0.1f, cy - ry * 1.05f, ry * 0.9f, ry * 0.4f, 82, Rgb(0x7A9A4A));
    DrawMillWheel(image, cx + rx * 1.25f, cy - ry * 0.1f, ry * 0.32f, false);
    DrawLanternHouse(image, cx + rx * 0.25f, cy + ry * 0.35f, ry * 0.0016f, 0, false, false);
    // Four red crosses where the treasures lie, and a compass rose.
    const float marks[4][2] = {{-1.2f, 0.7f}, {-0.4f, -1.25f}, {1.15f, 0.55f}, {0.45f, 0.55f}};
    for (const auto& m : marks)
    {
        const float x = cx + rx * m[0], y = cy + ry * m[1];
        DrawLine(image, x - 7, y - 7, x + 7, y + 7, 3, Coral());
        DrawLine(image, x - 7, y + 7, x + 7, y - 7, 3, Coral());
    }
    const float kx = mx0 + W * 0.08f, ky = my1 - H * 0.16f;
    DrawPoly(image, StarPoints(kx, ky, H * 0.08f), Paint(Rgb(0xE8C070), Rgb(0xB07A3A), 1.2f));
    image.DrawEllipse(kx, ky, H * 0.025f, H * 0.025f, Rgb(0x5A3A2A), Rgb(0x3A2A2A), Ink(), 1);
    // A candle and a mug at the table's edge.
    image.DrawRoundedRect(W * 0.88f, H * 0.55f, 24, 50, 4, Cream(), Rgb(0xE8D8B8), Ink(), 1.5f);
    image.DrawGlow(W * 0.88f + 12, H * 0.52f, 50, Alpha(Gold(), 0.5f));
    DrawPoly(image,
             {{W * 0.88f + 12, H * 0.47f},
              {W * 0.88f + 17, H * 0.53f},
              {W * 0.88f + 12, H * 0.55f},
              {W * 0.88f + 7, H * 0.53f}},
             Paint(Cream(), Amber(), 0.8f));
    Vignette(image, Ink(), 0.5f);
    return image;
}

// Barnaby's paw, reaching in from the right with one claw pointing at the left end.
CImage PaintPaw(int w, int h)
{
    CImage image(w, h);
    const float W = F(w), H = F(h);
    const SColour fur = Rgb(0x8A5A3A), jumper = Rgb(0x3A4E8A);
    DrawStroke(image, {{W + 20, H * 0.78f}, {W * 0.55f, H * 0.62f}, {W * 0.2f, H * 0.52f}}, H * 0.34f, H * 0.26f,
               Body(jumper, 2));
    for (int i = 0; i < 4; ++i)
        DrawLine(image, W * (0.25f + 0.02f * F(i)), H * (0.38f + 0.07f * F(i)), W * (0.27f + 0.02f * F(i)),
                 H * (0.43f + 0.07f * F(i)), 3, Alpha(Lighter(jumper, 0.3f), 0.7f));
    image.DrawEllipse(W * 0.16f, H * 0.5f, H * 0.16f, H * 0.13f, Lighter(fur, 0.2f), fur, Ink(), 2);
    DrawStroke(image, {{W * 0.12f, H * 0.47f}, {W * 0.04f, H * 0.42f}}, H * 0.08f, H * 0.05f, Body(fur, 1.8f));
    DrawPoly(image, {{W * 0.045f, H * 0.395f}, {W * 0.01f, H * 0.4f}, {W * 0.04f, H * 0.44f}}, Body(Cream(), 1));
    return image;
}

CImage PaintReedsKey(int w, int h)
{
    CImage image(w, h);
    const SMood mood = BrightMorning();
    const float W = F(w), H = F(h);
    PaintLake(image, mood, H * 0.25f, 91);
    image.DrawShape(
        -10, H * 0.5f, W + 10, H + 2, [=](float x, float y) { return H * 0.62f + 10 * std::sin(x * 0.02f) - y; },
        Rgb(0xB8A890), Rgb(0x7A6A60), Ink(), 1.8f);
    DrawPebbles(image, 0, W, H * 0.64f, H, 70, 92, Rgb(0x9A94AA));
    DrawReeds(image, 0, W, H * 0.7f, H * 0.55f, w / 14, 93, Rgb(0x5A8A4A), 0.05f);
    // The key caught in the reeds, glinting.
    DrawKey(image, W * 0.52f, H * 0.62f, 70, -0.5f);
    DrawSparkle(image, W * 0.48f, H * 0.55f, 36, Alpha(White(), 0.95f));
    DrawReeds(image, W * 0.45f, W * 0.65f, H + 4, H * 0.5f, 8, 94, Rgb(0x4A7A4A), -0.1f);
    DrawGlassShard(image, W * 0.22f, H * 0.86f, 22, 0.6f);
    return image;
}

CImage PaintSettingOff(int w, int h)
{
    CImage image(w, h);
    const SMood mood = BrightMorning();
    const float W = F(w), H = F(h), horizon = H * 0.48f;
    PaintLake(image, mood, horizon, 101);
    image.DrawGlow(W * 0.8f, H * 0.2f, W * 0.3f, Alpha(Cream(), 0.6f));
    PaintIsle(image, W * 0.78f, horizon - 3, IsleScale(H, 0.3f), 0, false, 0);
    // The shore path winding off to the right, the hills ahead.
    image.DrawShape(
        -10, H * 0.55f, W + 10, H + 2, [=](float x, float y) { return H * 0.62f + 16 * std::sin(x * 0.008f + 1) - y; },
        Rgb(0x6AA05A), Rgb(0x3A6A4A), Ink(), 1.8f);
    image.DrawShape(
        -10, H * 0.7f, W + 10, H + 2,
        [=](float x, float y) { return std::fabs(y - (H * 0.86f - x * 0.12f)) - (H * 0.06f + x * 0.01f); },
        Rgb(0xE8D0A0), Rgb(0xC0A070), Darker(Rgb(0xC0A070), 0.5f), 1.5f);
    DrawTree(image, W * 0.12f, H * 0.7f, H * 0.6f, 102, Rgb(0x5A9A4A));
    DrawFlowers(image, 0, W, H * 0.66f, H, 30, 103, Rose());
    DrawReeds(image, W * 0.85f, W, H * 0.7f, H * 0.3f, 10, 104, Rgb(0x4A8A4A));
    // Wren on her way, basket on her arm and the map under it.
    DrawWren(image, {W * 0.45f, H * 0.88f, H * 0.5f, PoseWalk, false, 0.2f, true, false});
    image.DrawRoundedRect(W * 0.45f + H * 0.05f, H * 0.88f - H * 0.27f, H * 0.09f, H * 0.06f, 4, Rgb(0xC8A060),
                          Rgb(0x8A6A3A), Ink(), 1.2f);
    return image;
}

// ---- The ending.

CImage PaintIsleAfternoon(int w, int h)
{
    CImage image(w, h);
    const SMood mood = GoldenAfternoon();
    const float W = F(w), H = F(h), horizon = H * 0.22f;
    PaintLake(image, mood, horizon, 111);
    for (int i = 0; i < 3; ++i)
        DrawCloud(image, W * (0.2f + 0.3f * F(i)), H * 0.1f, W * 0.2f, H * 0.08f, 112 + static_cast<uint32_t>(i),
                  Paint(Alpha(White(), 0.95f), Alpha(Rgb(0xE8D0C0), 0.95f), 0));
    // The isle with its house, the far shore's town beyond.
    PaintTown(image, 0, W * 0.35f, horizon + 3, H * 0.05f, mood, 113);
    image.DrawShape(
        W * 0.5f, H * 0.3f, W * 0.98f, H * 0.6f,
        [=](float x, float y) {
            return std::max(H * 0.5f - H * 0.1f * (1 - std::pow((x - W * 0.74f) / (W * 0.24f), 2.0f)) - y,
                            y - H * 0.56f);
        },
        Rgb(0x6A9A5A), Rgb(0x4A6A5A), Ink(), 1.8f);
    DrawLanternHouse(image, W * 0.74f, H * 0.44f, IsleScale(H, 0.5f), 0.2f, false, false);
    DrawReflection(image, W * 0.74f, H * 0.57f, 40, H * 0.2f, Alpha(Cream(), 0.4f), 114);
    // Near reeds at the bottom.
    DrawReeds(image, 0, W * 0.25f, H + 4, H * 0.35f, 14, 115, Rgb(0x5A8A4A));
    DrawReeds(image, W * 0.85f, W, H + 4, H * 0.3f, 8, 116, Rgb(0x5A8A4A));
    return image;
}

// A little boat with a basket of found treasures, its oars out.
CImage PaintTreasureBoat(int w, int h)
{
    CImage image(w, h);
    const float W = F(w), H = F(h);
    DrawBoat(image, W / 2, H * 0.72f, W * 0.7f, Rgb(0xB0603A));
    image.DrawRoundedRect(W * 0.38f, H * 0.42f, W * 0.26f, H * 0.22f, 8, Rgb(0xC8A060), Rgb(0x8A6A3A), Ink(), 1.5f);
    DrawCharm(image, W * 0.45f, H * 0.4f, 16, Rose());
    DrawKey(image, W * 0.56f, H * 0.4f, 24, -0.6f);
    DrawSparkle(image, W * 0.5f, H * 0.36f, 22, Alpha(White(), 0.95f));
    DrawLine(image, W * 0.2f, H * 0.62f, W * 0.06f, H * 0.86f, 3, Rgb(0x8A5A3A));
    DrawLine(image, W * 0.8f, H * 0.62f, W * 0.94f, H * 0.86f, 3, Rgb(0x8A5A3A));
    for (float x : {W * 0.25f, W * 0.75f})
        DrawLine(image, x - 14, H * 0.84f, x + 14, H * 0.84f, 2, Alpha(Cream(), 0.7f));
    return image;
}

CImage PaintTownsfolk(int w, int h)
{
    CImage image(w, h);
    const SMood mood = GoldenAfternoon();
    const float W = F(w), H = F(h), horizon = H * 0.24f;
    PaintLake(image, mood, horizon, 121);
    PaintIsle(image, W * 0.2f, horizon - 3, IsleScale(H, 0.3f), 0, false, 0);
    image.DrawShape(
        -10, H * 0.6f, W + 10, H + 2, [=](float x, float y) { return H * 0.66f + 10 * std::sin(x * 0.015f) - y; },
        Rgb(0x7AAA5A), Rgb(0x4A7A4A), Ink(), 1.8f);
    // Folk of the town along the shore, carrying ladders, baskets and panes of glass.
    CRandom folk(122);
    for (int i = 0; i < 7; ++i)
    {
        const float x = W * (0.35f + 0.09f * F(i)) + folk.Range(-8, 8), feet = H * 0.78f + folk.Range(-6, 10);
        DrawVillager(image, x, feet, H * 0.24f, 123 + static_cast<uint32_t>(i),
                     Mix(Rgb(0x8A6A9A), Rgb(0x6A8A9A), folk.Next()));
        if (i % 3 == 0)
            image.DrawRoundedRect(x + H * 0.03f, feet - H * 0.16f, H * 0.06f, H * 0.05f, 3, Rgb(0xC8A060),
                                  Rgb(0x8A6A3A), Ink(), 1.2f);
        if (i % 3 == 1)
            DrawGlassShard(image, x + H * 0.05f, feet - H * 0.15f, 18, 0.2f);
    }
    DrawFlowers(image, 0, W, H * 0.85f, H, 20, 124, Gold());
    return image;
}

// A boat of townsfolk rowing in to help.
CImage PaintFolkBoat(int w, int h)
{
    CImage image(w, h);
    const float W = F(w), H = F(h);
    DrawVillager(image, W * 0.36f, H * 0.66f, H * 0.42f, 131, Rgb(0x8A6A9A));
    DrawVillager(image, W * 0.6f, H * 0.66f, H * 0.38f, 132, Rgb(0x6A8A9A));
    DrawBoat(image, W / 2, H * 0.76f, W * 0.8f, Rgb(0x3A7A8A), true);
    DrawLine(image, W * 0.25f, H * 0.6f, W * 0.08f, H * 0.92f, 3, Rgb(0x8A5A3A));
    image.DrawRoundedRect(W * 0.7f, H * 0.52f, W * 0.12f, H * 0.1f, 4, Rgb(0xC8A060), Rgb(0x8A6A3A), Ink(), 1.2f);
    return image;
}

void PaintFestivalShore(CImage& image, float fLit, bool bCrowd)
{
    const SMood mood = FestivalNight();
    const float W = F(image.Width()), H = F(image.Height()), horizon = H * 0.42f;
    PaintLake(image, mood, horizon, 141);
    DrawMoon(image, W * 0.82f, H * 0.14f, H * 0.06f, Cream());
    PaintTown(image, W * 0.02f, W * 0.45f, horizon + 3, H * 0.05f,
              {mood.m_SkyTop, mood.m_SkyLow, mood.m_Far, mood.m_WaterTop, mood.m_WaterLow, mood.m_Land,
               std::max(0.4f, fLit), true},
              142, fLit > 0.5f);
    PaintIsle(image, W * 0.66f, horizon - 3, IsleScale(H, 0.32f), fLit, fLit > 0.5f, 0.4f);
    if (fLit > 0)
        DrawReflection(image, W * 0.66f, horizon + 4, 40, H * 0.4f, Alpha(Gold(), 0.5f * fLit), 143);
    image.DrawShape(
        -10, H * 0.72f, W + 10, H + 2, [=](float x, float y) { return H * 0.76f + 6 * std::sin(x * 0.02f) - y; },
        Rgb(0x2A3A4A), Rgb(0x141A2A), Ink(), 1.8f);
    PaintShoreLanterns(image, W * 0.05f, W * 0.95f, H * 0.78f, H * 0.24f, 6, fLit, false);
    if (bCrowd)
    {
        CRandom folk(144);
        for (int i = 0; i < 16; ++i)
            DrawVillager(image, W * (0.04f + 0.06f * F(i)) + folk.Range(-6, 6), H * 0.86f + folk.Range(-4, 8),
                         H * 0.18f, 145 + static_cast<uint32_t>(i), Mix(Rgb(0x3A3A6A), Rgb(0x4A3A5A), folk.Next()));
    }
}

CImage PaintFestivalNight(int w, int h)
{
    CImage image(w, h);
    PaintFestivalShore(image, 0, true);
    return image;
}

// Townsfolk in silhouette at the bottom of a picture, heads against the lake.
CImage PaintCrowd(int w, int h)
{
    CImage image(w, h);
    const float W = F(w), H = F(h);
    CRandom folk(151);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 12; ++i)
        {
            const float x = W * (0.03f + 0.086f * F(i)) + F(row) * W * 0.04f + folk.Range(-8, 8);
            DrawVillager(image, x, H + 10, H * (0.42f + 0.12f * F(row)), 152 + static_cast<uint32_t>(i + row * 12),
                         Mix(Rgb(0x2A2450), Rgb(0x16122A), F(row)));
        }
    return image;
}

CImage PaintFirstLantern(int w, int h)
{
    CImage image(w, h);
    const SMood mood = FestivalNight();
    const float W = F(w), H = F(h);
    PaintLake(image, mood, H * 0.6f, 161);
    PaintTown(image, W * 0.05f, W * 0.5f, H * 0.6f + 3, H * 0.05f, mood, 162);
    image.DrawShape(
        -10, H * 0.75f, W + 10, H + 2, [=](float, float y) { return H * 0.8f - y; }, Rgb(0x2A3A4A), Rgb(0x141A2A),
        Ink(), 1.8f);
    // The first great lantern, and Wren on its step, her taper reaching up to it.
    DrawPostLantern(image, W * 0.62f, H * 0.86f, H * 0.62f, 0.1f);
    image.DrawRoundedRect(W * 0.36f, H * 0.8f, W * 0.2f, H * 0.08f, 3, Rgb(0x8A84A0), Rgb(0x5A5470), Ink(), 1.5f);
    DrawWren(image, {W * 0.44f, H * 0.81f, H * 0.5f, PoseReach, false, 0.8f, true, false});
    DrawBarnaby(image, {W * 0.22f, H * 0.95f, H * 0.4f, PoseStand, false, 0.3f, true, false});
    Vignette(image, Ink(), 0.5f);
    return image;
}

CImage PaintLanternsGlow(int w, int h)
{
    CImage image(w, h);
    PaintFestivalShore(image, 1, true);
    Vignette(image, Ink(), 0.3f);
    return image;
}

CImage PaintDancingLight(int w, int h, float fLit)
{
    CImage image(w, h);
    const SMood mood = FestivalNight();
    const float W = F(w), H = F(h), horizon = H * 0.36f;
    PaintLake(image, mood, horizon, 171);
    PaintTown(image, 0, W, horizon + 3, H * 0.05f,
              {mood.m_SkyTop, mood.m_SkyLow, mood.m_Far, mood.m_WaterTop, mood.m_WaterLow, mood.m_Land, fLit, true},
              172, fLit > 0.5f);
    PaintIsle(image, W * 0.5f, horizon - 3, IsleScale(H, 0.28f), fLit, fLit > 0.5f, 0.4f);
    if (fLit > 0)
    {
        // Light on the water from shore to shore.
        CRandom glints(173);
        for (int i = 0; i < 26; ++i)
            DrawReflection(image, glints.Range(0, W), horizon + 4, glints.Range(8, 20), H * glints.Range(0.2f, 0.55f),
                           Alpha(Mix(Gold(), Rose(), glints.Next() * 0.4f), 0.45f * fLit),
                           174 + static_cast<uint32_t>(i));
        for (int i = 0; i < 40; ++i)
            DrawSparkle(image, glints.Range(0, W), glints.Range(horizon + 10, H), glints.Range(8, 16),
                        Alpha(Cream(), 0.85f * fLit));
    }
    return image;
}

CImage PaintQuillBoats(int w, int h)
{
    CImage image(w, h);
    const SMood mood = FestivalNight();
    const float W = F(w), H = F(h), horizon = H * 0.3f;
    PaintLake(image, mood, horizon, 181);
    PaintTown(image, 0, W * 0.6f, horizon + 3, H * 0.04f, mood, 182, true);
    CRandom boats(183);
    for (int i = 0; i < 9; ++i)
    {
        const float t = F(i) / 8, y = horizon + (H - horizon) * (0.15f + 0.75f * t * t),
                    x = boats.Range(W * 0.1f, W * 0.9f);
        const float len = 24 + 60 * t;
        DrawReflection(image, x, y + 4, len * 0.2f, len * 0.9f, Alpha(Gold(), 0.5f), 184 + static_cast<uint32_t>(i));
        DrawQuillBoat(image, x, y, len, 1);
    }
    return image;
}

CImage PaintSkyLanterns(int w, int h)
{
    CImage image(w, h);
    CRandom random(191);
    for (int i = 0; i < 7; ++i)
    {
        const float x = random.Range(20, F(w) - 20), y = random.Range(20, F(h) - 30), s = random.Range(18, 30);
        image.DrawGlow(x, y, s * 2, Alpha(Gold(), 0.35f));
        DrawPoly(image,
                 {{x - s * 0.35f, y - s * 0.5f},
                  {x + s * 0.35f, y - s * 0.5f},
                  {x + s * 0.45f, y + s * 0.5f},
                  {x - s * 0.45f, y + s * 0.5f}},
                 Paint(Cream(), Mix(Gold(), Amber(), 0.4f), 1.2f));
        image.DrawGlow(x, y + s * 0.45f, s * 0.4f, Alpha(White(), 0.8f));
    }
    return image;
}

CImage PaintJettyFriends(int w, int h)
{
    CImage image(w, h);
    const SMood mood = FestivalNight();
    const float W = F(w), H = F(h), horizon = H * 0.5f;
    PaintLake(image, mood, horizon, 201);
    PaintTown(image, 0, W, horizon + 3, H * 0.05f, mood, 202, true);
    DrawJetty(image, -10, W + 10, H * 0.8f, H + 10, false);
    image.DrawShape(
        -10, H * 0.78f, W + 10, H + 2, [=](float, float y) { return H * 0.8f - y; }, Rgb(0x7A5A48), Rgb(0x4A3438),
        Ink(), 1.8f);
    DrawPostLantern(image, W * 0.12f, H * 0.82f, H * 0.4f, 1);
    DrawPostLantern(image, W * 0.88f, H * 0.82f, H * 0.4f, 1);
    DrawBarnaby(image, {W * 0.6f, H * 0.86f, H * 0.52f, PoseCheer, true, 0.7f, true, false});
    DrawWren(image, {W * 0.4f, H * 0.86f, H * 0.58f, PoseStand, false, 0.7f, true, false});
    return image;
}

// Wren and Barnaby close up on the jetty: in the dark, or in the festival's light.
CImage PaintFriendsClose(int w, int h, bool bLit)
{
    CImage image(w, h);
    const float W = F(w), H = F(h);
    SMood mood = FestivalNight();
    mood.m_fLit = bLit ? 1.0f : 0.0f;
    PaintLake(image, mood, H * 0.55f, 211);
    PaintTown(image, 0, W, H * 0.55f + 3, H * 0.06f, mood, 212, bLit);
    if (bLit)
    {
        image.DrawGlow(W * 0.5f, H * 0.4f, W * 0.6f, Alpha(Amber(), 0.35f));
        DrawLanternString(image, -10, H * 0.12f, W + 10, H * 0.18f, H * 0.1f, 9, 1);
        for (int i = 0; i < 5; ++i)
            DrawSparkle(image, W * (0.1f + 0.2f * F(i)), H * (0.3f + 0.08f * F(i % 2)), 30, Alpha(Gold(), 0.9f));
    }
    DrawBarnaby(image, {W * 0.64f, H * 1.1f, H * 0.8f, PoseStand, true, bLit ? 0.9f : 0.0f, true, false});
    DrawWren(image, {W * 0.38f, H * 1.1f, H * 0.92f, PoseStand, false, bLit ? 0.9f : 0.0f, true, false});
    if (!bLit)
        Tint(image, 0, 0, w, h, Alpha(Rgb(0x0E1030), 0.45f));
    Vignette(image, Ink(), 0.45f);
    return image;
}

CImage PaintMorningHome(int w, int h)
{
    CImage image(w, h);
    const SMood mood = Dawn();
    const float W = F(w), H = F(h), horizon = H * 0.5f;
    PaintLake(image, mood, horizon, 221);
    image.DrawGlow(W * 0.5f, horizon, W * 0.4f, Alpha(Cream(), 0.6f));
    image.DrawEllipse(W * 0.5f, horizon - 6, 26, 26, Cream(), Gold(), Alpha(Amber(), 0.6f), 1.5f);
    DrawReflection(image, W * 0.5f, horizon + 2, 40, H * 0.4f, Alpha(Cream(), 0.6f), 222);
    PaintTown(image, W * 0.6f, W, horizon + 3, H * 0.06f, mood, 223, true);
    PaintIsle(image, W * 0.3f, horizon - 3, IsleScale(H, 0.34f), 0.5f, true, 0);
    DrawReeds(image, 0, W * 0.3f, H + 4, H * 0.25f, 14, 224, Rgb(0x5A8A5A));
    DrawReeds(image, W * 0.75f, W, H + 4, H * 0.25f, 12, 225, Rgb(0x5A8A5A));
    return image;
}

CImage PaintLakeNightOrDawn(int w, int h, bool bLit)
{
    CImage image(w, h);
    const float W = F(w), H = F(h), horizon = H * 0.46f;
    SMood mood = bLit ? Dawn() : FestivalNight();
    PaintLake(image, mood, horizon, 231);
    if (bLit)
    {
        image.DrawGlow(W * 0.5f, horizon, W * 0.5f, Alpha(Cream(), 0.55f));
        DrawReflection(image, W * 0.5f, horizon + 2, 60, H * 0.5f, Alpha(Cream(), 0.6f), 232);
    }
    else
        DrawMoon(image, W * 0.5f, H * 0.2f, H * 0.05f, Cream());
    PaintTown(image, 0, W * 0.42f, horizon + 3, H * 0.05f, mood, 233, true);
    PaintIsle(image, W * 0.75f, horizon - 3, IsleScale(H, 0.28f), bLit ? 0.6f : 1.0f, true, bLit ? 0 : 0.4f);
    // Notes of the music drifting over the water.
    for (int i = 0; i < 6; ++i)
    {
        const float x = W * (0.15f + 0.13f * F(i)), y = H * (0.3f + 0.06f * std::sin(F(i) * 1.7f));
        const SColour c = bLit ? Rgb(0x5A3A6A) : Gold();
        image.DrawEllipse(x, y, 6, 4.5f, c, c, Alpha(c, 0), 0);
        DrawLine(image, x + 5, y, x + 5, y - 20, 2, c);
        DrawLine(image, x + 5, y - 20, x + 12, y - 14, 2, c);
    }
    DrawReeds(image, 0, W * 0.2f, H + 4, H * 0.3f, 12, 234, bLit ? Rgb(0x5A8A5A) : Rgb(0x2A4A4A));
    DrawReeds(image, W * 0.82f, W, H + 4, H * 0.3f, 10, 235, bLit ? Rgb(0x5A8A5A) : Rgb(0x2A4A4A));
    return image;
}

// The set's pictures step by step: animation a of the set gets its steps in the order added.
class CComicBuilder
{
public:
    explicit CComicBuilder(int nEntry)
        : m_Atlas(m_Set, "comics" + std::string(nEntry < 10 ? "0" : "") + std::to_string(nEntry) + "_"), m_Frames(4)
    {
    }
    void Add(int nAnim, const CImage& picture)
    {
        m_Frames[static_cast<size_t>(nAnim)].push_back(m_Atlas.AddCentred(picture));
    }
    void AddTiled(int nAnim, const CImage& tile, int nCols, int nRows)
    {
        m_Frames[static_cast<size_t>(nAnim)].push_back(m_Atlas.AddTiled(tile, nCols, nRows));
    }
    SSpriteSet Finish(std::vector<SNamedTexture>* pTextures)
    {
        // The covers fade a panel in and out: the band's colour, opaque to their edges, from the origin.
        CImage cover(80, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 80; ++x)
                cover.Set(x, y, BandColour());
        for (int i = 0; i < 2; ++i)
            m_Frames[3].push_back(m_Atlas.Add(cover, 0, 0));
        m_Atlas.Finish(pTextures);
        for (const std::vector<int>& frames : m_Frames)
        {
            std::vector<int> steps;
            for (int nFrame : frames)
                steps.push_back(AddStep(m_Set, nFrame));
            AddAnimation(m_Set, steps);
        }
        return m_Set;
    }

private:
    SSpriteSet m_Set;
    CAtlas m_Atlas;
    std::vector<std::vector<int>> m_Frames;
};

CImage Panel(bool bEnding, int nSlide, CImage (*paint)(int, int))
{
    const std::pair<int, int> size = PanelSize(bEnding ? kEndingWays[nSlide] : kIntroWays[nSlide]);
    return paint(size.first, size.second);
}

CImage Panel(bool bEnding, int nSlide, CImage (*paint)(int, int, bool), bool bFlag)
{
    const std::pair<int, int> size = PanelSize(bEnding ? kEndingWays[nSlide] : kIntroWays[nSlide]);
    return paint(size.first, size.second, bFlag);
}

CImage PaintAutumnTownPanel(int w, int h) { return PaintAutumnTown(w, h); }
CImage PaintWorkshopPanel(int w, int h, bool b) { return PaintWorkshop(w, h, b); }
CImage PaintPorchPanel(int w, int h, bool b) { return PaintBoathousePorch(w, h, b); }
CImage PaintFriendsPanel(int w, int h, bool b) { return PaintFriendsClose(w, h, b); }
CImage PaintLakePanel(int w, int h, bool b) { return PaintLakeNightOrDawn(w, h, b); }
CImage PaintLightPanel(int w, int h) { return PaintDancingLight(w, h, 1); }

} // namespace

SSpriteSet BuildComicSet(int nEntry, std::vector<SNamedTexture>* pTextures)
{
    CComicBuilder b(nEntry);
    switch (nEntry)
    {
    case 3: // intro slides 0 to 2: the autumn town, the workshop, the storm
        b.Add(0, Panel(false, 0, PaintAutumnTownPanel));
        b.Add(0, PaintBranch(300, 220, 301, Coral(), Gold(), false));
        b.Add(0, PaintLeafPicture(Gold(), 0.3f));
        b.Add(0, PaintLeafPicture(Amber(), -0.4f));
        b.Add(0, PaintLeafPicture(Coral(), 0.8f));
        b.Add(1, Panel(false, 1, PaintWorkshopPanel, false));
        b.Add(1, PaintHangingLantern(150, 300, 1));
        b.Add(2, Panel(false, 2, PaintStorm));
        b.AddTiled(2, PaintRainTile(), 6, 4);
        b.Add(2, PaintLightning());
        break;
    case 5: // 3 to 5: the storm at the shutters, the empty lantern house, the scattered treasures
        b.Add(0, Panel(false, 3, PaintShutterHouse));
        b.Add(0, PaintWaves(720, 270));
        b.Add(1, Panel(false, 4, PaintEmptyRoom));
        b.Add(2, Panel(false, 5, PaintScatteredShore));
        b.Add(2, PaintReedClump(340, 320, 501, 1, Rgb(0x5A7A5A)));
        break;
    case 7: // 6 to 8: Barnaby's sigh, Wren's resolve, the old map
        b.Add(0, Panel(false, 6, PaintPorchPanel, false));
        b.Add(0, PaintReedClump(260, 300, 701, 0, Rgb(0x5A7A5A)));
        b.Add(1, Panel(false, 7, PaintPorchPanel, true));
        b.Add(2, Panel(false, 8, PaintMap));
        b.Add(2, PaintPaw(520, 120));
        break;
    case 9: // 9 and 10: the key in the reeds, Wren setting off
        b.Add(0, Panel(false, 9, PaintReedsKey));
        b.Add(0, PaintBranch(340, 240, 901, Rgb(0x8AAA4A), Rgb(0x6A9A4A), true));
        b.Add(1, Panel(false, 10, PaintSettingOff));
        b.Add(1, PaintCloudsAndBirds(560, 150, 902, Rgb(0xE8E0F0), 5));
        break;
    case 11: // ending 0 to 2: homeward treasures, mending, the town lends a hand
        b.Add(0, Panel(true, 0, PaintIsleAfternoon));
        b.Add(0, PaintTreasureBoat(200, 140));
        b.Add(1, Panel(true, 1, PaintWorkshopPanel, true));
        b.Add(2, Panel(true, 2, PaintTownsfolk));
        b.Add(2, PaintFolkBoat(180, 124));
        break;
    case 13: // 3 to 5: festival night, the first lantern, all the lanterns
        b.Add(0, Panel(true, 3, PaintFestivalNight));
        b.Add(0, PaintCrowd(720, 280));
        b.Add(1, Panel(true, 4, PaintFirstLantern));
        b.Add(2, Panel(true, 5, PaintLanternsGlow));
        break;
    case 15: // 6 to 8: light on the mere, the quill boats, "you did it"
        b.Add(0, Panel(true, 6, PaintLightPanel));
        b.Add(1, Panel(true, 7, PaintQuillBoats));
        b.Add(1, PaintBranch(320, 380, 1501, Rgb(0x4A7A5A), Rgb(0x3A6A4A), true));
        b.Add(2, Panel(true, 8, PaintJettyFriends));
        b.Add(2, PaintSkyLanterns(320, 180));
        break;
    default: // 17, slides 9 to 11: the friends in the dark and in the light, the lake by night and at dawn, home
        b.Add(0, Panel(true, 9, PaintFriendsPanel, false));
        b.Add(0, Panel(true, 9, PaintFriendsPanel, true));
        b.Add(1, Panel(true, 10, PaintLakePanel, false));
        b.Add(1, Panel(true, 10, PaintLakePanel, true));
        b.Add(2, Panel(true, 11, PaintMorningHome));
        b.Add(2, PaintCloudsAndBirds(280, 130, 1701, Rgb(0xF8E0D8), 4));
        break;
    }
    return b.Finish(pTextures);
}
