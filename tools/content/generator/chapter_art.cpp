// The level screen's chapter pictures: each chapter's shore seen from its bank, with foreground
// plants in front of the badges of the chapters already finished, which stand along the bank in the
// middle. The later chapters add a soft light, bunting along the top and, on the last, a pennant.
#include "landscape.h"
#include "palette.h"
#include "screen_paint.h"
#include "screen_sets.h"

#include <algorithm>
#include <cmath>

using namespace palette;

namespace
{

const char* const kBadgeTexture = "level_badges.png";

// The badges stand on y 540, 60 pixels apart from x 385, with their jewels 128 pixels higher.
constexpr int kBadgeW = 56, kBadgeH = 160, kJewelRise = 128;
constexpr int kGlowSize = 48;

// The bunting hangs from the top as a grid of 6 x 3 vertices, the pennant stands at (75, 500) on one
// of 3 x 3: their sides are multiples of 5 and 2, and of 2 and 2.
constexpr int kBuntingW = 800, kBuntingH = 96;
constexpr int kPennantW = 64, kPennantH = 96;
// The soft light is drawn twice its size from (100, 0).
constexpr int kLightW = 256, kLightH = 300;

// The badges' jewels, by chapter: the colours the sparkles over them take.
SColour JewelColour(int i)
{
    static const uint32_t kJewels[4] = {0xE5E5F1, 0xCAE2F8, 0xCBEC60, 0xFFFE2E};
    return Rgb(kJewels[i]);
}

// A chapter's badge: a lantern of the festival on its post, its glass the chapter's jewel.
CImage PaintBadge(int i)
{
    CImage image(kBadgeW, kBadgeH);
    const float cx = kBadgeW / 2.0f, base = kBadgeH, jy = base - kJewelRise;
    const SColour jewel = JewelColour(i), iron = Rgb(0x3A2E4A);
    // The post on its plinth, banded in gold, with a curl of iron under the lantern.
    image.DrawGlow(cx, base - 2, 22, Ink(0.4f));
    image.DrawRoundedRect(cx - 14, base - 14, 28, 14, 4, Rgb(0x9A94B0), Rgb(0x5A5470), Ink(), 1.5f);
    image.DrawRoundedRect(cx - 10, base - 20, 20, 8, 3, Rgb(0x9A94B0), Rgb(0x6A6480), Ink(), 1.2f);
    DrawPolygon(image, {{cx - 5, base - 19}, {cx - 3.5f, jy + 24}, {cx + 3.5f, jy + 24}, {cx + 5, base - 19}},
                Mix(iron, Lavender(), 0.45f), iron, Ink(), 1.5f);
    for (float y : {base - 44, jy + 62})
        image.DrawRoundedRect(cx - 6.5f, y, 13, 5, 2, Gold(), Amber(), Ink(), 1);
    for (float s : {-1.0f, 1.0f})
        image.DrawShape(
            cx - 16, jy + 14, cx + 16, jy + 34,
            [=](float x, float y) {
                return std::fabs(std::hypot(x - (cx + s * 8), y - (jy + 26)) - 6) - 1.2f +
                       (s * (x - cx) < 0 ? 1e3f : 0);
            },
            iron, iron, Ink(), 0.6f);
    // The lantern: a gold roof and base round the glowing glass.
    image.DrawGlow(cx, jy, 27, Faded(jewel, 0.5f));
    image.DrawRoundedRect(cx - 13, jy - 15, 26, 31, 6, Mix(jewel, White(), 0.6f), Mix(jewel, Ink(), 0.12f),
                          Mix(jewel, Ink(), 0.7f), 1.5f);
    image.DrawEllipse(cx, jy + 1, 6.5f, 9, White(0.95f), Faded(Mix(jewel, White(), 0.5f), 0.8f), White(0), 0);
    for (float x : {cx - 6.5f, cx + 6.5f})
        DrawStroke(image, x, jy - 13, x, jy + 14, 1.6f, Mix(Amber(), Ink(), 0.35f), Ink(0), 0);
    DrawPolygon(image, {{cx - 17, jy - 14}, {cx + 17, jy - 14}, {cx + 7, jy - 25}, {cx - 7, jy - 25}}, Gold(), Amber(),
                Ink(), 1.3f);
    DrawRing(image, cx, jy - 29, 2, 4.5f, Gold(), Amber(), Ink(), 1);
    image.DrawRoundedRect(cx - 15, jy + 14, 30, 8, 3, Gold(), Amber(), Ink(), 1.3f);
    return image;
}

// The glow that turns over a badge's jewel: soft rays of its colour, drawn scaled and blended.
CImage PaintBadgeGlow(int i)
{
    const SColour jewel = JewelColour(i);
    CImage image = PaintLightPicture(
        kGlowSize, kGlowSize,
        [](float x, float y)
        {
            const float d = std::hypot(x, y) / (kGlowSize / 2.0f - 1);
            if (d >= 1)
                return 0.0f;
            const float fRays = std::pow(std::max(0.0f, std::cos(4 * std::atan2(y, x))), 6.0f);
            return 0.5f * std::pow(1 - d, 2.0f) + 0.35f * fRays * std::pow(1 - d, 1.3f);
        },
        Mix(jewel, White(), 0.2f));
    return image;
}

// What a chapter paints: the opaque picture and the pieces of its two foreground layers, each
// painted on a screen-sized canvas and cut to what it covers.
struct SChapterPicture
{
    CImage m_Picture{800, 600};
    std::vector<SPlaced> m_Front[2];
};

SPlaced Cut(const CImage& canvas)
{
    int x0 = canvas.Width(), y0 = canvas.Height(), x1 = 0, y1 = 0;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.Get(x, y).a > 0.004f)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
    if (x1 <= x0)
        KitFail("a foreground piece paints nothing");
    CImage cut(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            cut.Set(x - x0, y - y0, canvas.Get(x, y));
    return {std::move(cut), x0, y0};
}

// The chapters' shores, seen from the bank where the badges stand: the same places as the chapters'
// backdrops, by the same light.
using namespace landscape;

// The near bank's top at the badges' feet, a little behind them.
constexpr float kBankY = 505;

// A fire pit of ring stones with its flames and glow on (cx, cy).
void DrawFirePit(CImage& image, float cx, float cy)
{
    const SColour stone = Rgb(0x7A7490), wood = Rgb(0x7A4A32);
    image.DrawGlow(cx, cy - 8, 110, Faded(Amber(), 0.35f));
    image.DrawGlow(cx, cy - 6, 55, Gold(0.4f));
    for (int i = 0; i < 7; ++i)
    {
        const float a = kPaintPi + static_cast<float>(i) / 6 * kPaintPi;
        DrawRock(image, cx + std::cos(a) * 26, cy + 4 - std::sin(a) * -5, 7, 5, 80 + static_cast<uint32_t>(i),
                 Mix(stone, Amber(), 0.15f));
    }
    DrawPath(image, {{cx - 20, cy + 5}, {cx + 14, cy - 5}}, 6, 5, Body(wood));
    DrawPath(image, {{cx + 20, cy + 5}, {cx - 12, cy - 7}}, 6, 5, Body(Lighter(wood, 0.1f)));
    DrawPoly(image,
             {{cx - 14, cy + 3},
              {cx - 10, cy - 12},
              {cx - 3, cy - 5},
              {cx, cy - 23},
              {cx + 5, cy - 7},
              {cx + 10, cy - 14},
              {cx + 14, cy + 3}},
             {Rgb(0xFFE9A0), Coral(), Darker(Coral(), 0.5f), 1.2f});
    DrawPoly(image, {{cx - 7, cy + 3}, {cx - 3, cy - 5}, {cx, cy - 14}, {cx + 4, cy - 3}, {cx + 7, cy + 3}},
             Wash(White(), Gold()));
    for (int i = 0; i < 5; ++i)
        DrawRock(image, cx - 28 + 14 * static_cast<float>(i), cy + 10, 7, 5, 90 + static_cast<uint32_t>(i),
                 Mix(stone, Amber(), 0.2f));
}

// Little lights over the water and the grass: fireflies, or the sparks of the festival.
void DrawFireflies(CImage& image, float x0, float x1, float y0, float y1, int nCount, uint32_t nSeed,
                   const SColour& colour)
{
    CPaintNoise random(nSeed);
    for (int i = 0; i < nCount; ++i)
        DrawSparkle(image, random.Between(x0, x1), random.Between(y0, y1), random.Between(6, 11), colour);
}

// The near bank's grass tufts and flowers, in front of the badges' feet.
SPlaced PaintFrontGrass(const SColour& grass, const SColour& petal, uint32_t nSeed)
{
    CImage canvas(800, 600);
    DrawGrass(canvas, 330, 620, 556, 22, 18, nSeed, grass);
    DrawFlowers(canvas, 340, 610, 540, 556, 9, nSeed + 1, petal);
    return Cut(canvas);
}

SChapterPicture PaintReedShore()
{
    SChapterPicture out;
    CImage& image = out.m_Picture;
    const SColour skyLow = Mix(Teal(), Cream(), 0.35f);
    image.FillGradient(0, 0, 800, 300, Dusk(), skyLow);
    DrawStars(image, 0, 0, 800, 170, 60, 11, 0.8f);
    DrawMoon(image, 612, 132, 30, Cream());
    CPaintNoise clouds(21);
    for (int i = 0; i < 3; ++i)
    {
        const float cx = clouds.Between(-40, 840), cy = clouds.Between(40, 220), w = clouds.Between(140, 260);
        const SColour c = Mix(Lavender(), Rose(), 0.25f);
        DrawCloud(image, cx, cy, w, w * 0.28f, 40 + static_cast<uint32_t>(i),
                  Wash(Faded(Lighter(c, 0.3f), 0.92f), Faded(c, 0.92f)));
    }
    // The far shore: hills, the town with its lantern house and their lights.
    DrawHills(image, 262, 305, 14, 0.012f, 1.0f, Wash(Rgb(0x2F6A78), Rgb(0x244E60)));
    CPaintNoise town(5);
    for (int i = 0; i < 11; ++i)
    {
        const float x = 150 + static_cast<float>(i) * 26 + town.Between(-6, 6), w = town.Between(16, 24);
        const float h = town.Between(14, 22), base = 290 + town.Between(-2, 2);
        DrawPoly(image, {{x, base}, {x, base - h}, {x + w / 2, base - h - w * 0.45f}, {x + w, base - h}, {x + w, base}},
                 Wash(Rgb(0x1E4452), Rgb(0x1A3A48)));
        if (i % 2 == 0)
            image.DrawGlow(x + w / 2, base - h * 0.5f, 5, Gold(0.8f));
    }
    DrawPoly(image, {{460, 290}, {464, 236}, {474, 236}, {478, 290}}, Wash(Rgb(0x1E4452), Rgb(0x1A3A48)));
    image.DrawGlow(469, 232, 22, Gold(0.6f));
    // The lake, the moon's path on it and the town's lights.
    DrawWater(image, 292, 600, Mix(skyLow, Teal(), 0.5f), Mix(Rgb(0x183E4A), Ink(), 0.3f), 7);
    DrawReflection(image, 612, 298, 26, 170, Cream(0.55f), 3);
    for (int i = 0; i < 11; i += 2)
        DrawReflection(image, 160 + static_cast<float>(i) * 26, 296, 6, 26, Gold(0.35f), 9 + static_cast<uint32_t>(i));
    // The jetty at the right with its lanterns, and the boat tied to it.
    DrawJetty(image, 560, 810, 452, 520);
    DrawBoat(image, 650, 500, 110, Rgb(0xB0603A));
    for (float x : {600.0f, 712.0f})
    {
        DrawPath(image, {{x, 452}, {x, 400}}, 5, 4, Body(Rgb(0x5A3626)));
        DrawLantern(image, x, 382, 24, 1, Gold());
        DrawReflection(image, x, 462, 10, 60, Gold(0.45f), 17 + static_cast<uint32_t>(x));
    }
    // The beach rising to the grass at the left, where the tree and the fire pit stand.
    auto beach = [](float x)
    {
        const float rise = std::max(0.0f, (260 - x) / 260);
        return kBankY + 5 * std::sin(x * 0.03f) - 64 * rise * rise + std::max(0.0f, x - 620) * 0.55f;
    };
    DrawLand(image, -10, 810, [&](float x) { return beach(x) - 4; }, {Rgb(0xC8AA86), Rgb(0x7A6A60), Ink(), 1.5f});
    DrawLand(image, -10, 810, [&](float x) { return beach(x) + 34 + 4 * std::sin(x * 0.07f); },
             {Rgb(0x3A7A62), Rgb(0x183E3A), Ink(), 1.5f});
    DrawReeds(image, 230, 330, beach(280) + 2, 80, 14, 14, Rgb(0x4A7A4A), 0.1f);
    DrawTree(image, 70, beach(70) + 10, 340, 4, Rgb(0x4A8A5A));
    CPaintNoise pebbles(15);
    for (int i = 0; i < 22; ++i)
    {
        const float x = pebbles.Between(200, 620), y = beach(x) + pebbles.Between(2, 14), r = pebbles.Between(3, 6);
        DrawRock(image, x, y, r, r * 0.62f, 300 + static_cast<uint32_t>(i), Mix(Rgb(0x8A84A0), Cream(), 0.2f));
    }
    DrawRock(image, 300, beach(300) + 14, 26, 15, 16, Rgb(0x6A7088));
    DrawFirePit(image, 170, beach(170) + 12);
    DrawFireflies(image, 80, 720, 330, 470, 12, 22, Gold(0.8f));
    Vignette(image, Ink(), 0.35f);

    // In front: tall reeds in both corners, and the grass at the badges' feet.
    CImage reeds(800, 600);
    DrawReeds(reeds, -10, 200, 600, 240, 30, 31, Rgb(0x3A6A4A), 0.06f);
    out.m_Front[0].push_back(Cut(reeds));
    CImage right(800, 600);
    DrawReeds(right, 610, 810, 600, 250, 28, 32, Rgb(0x3A6A4A), -0.08f);
    out.m_Front[0].push_back(Cut(right));
    out.m_Front[1].push_back(PaintFrontGrass(Rgb(0x3A7A5A), Rose(), 33));
    return out;
}

SChapterPicture PaintWillowHollow()
{
    SChapterPicture out;
    CImage& image = out.m_Picture;
    const SColour skyTop = Rgb(0x5A2E62), skyLow = Mix(Amber(), Gold(), 0.3f);
    image.FillGradient(0, 0, 800, 600, skyTop, Darker(skyLow, 0.5f));
    image.FillGradient(0, 0, 800, 360, skyTop, skyLow);
    // The sun low in the top-left corner, sending its beams down the hollow.
    image.DrawGlow(0, 0, 560, Gold(0.6f));
    image.DrawGlow(0, 0, 200, Cream(0.7f));
    image.DrawEllipse(30, 26, 46, 46, Lighter(Cream(), 0.5f), Gold(), Amber(0.6f), 2);
    CPaintNoise clouds(31);
    for (int i = 0; i < 4; ++i)
    {
        const float cx = clouds.Between(160, 840), cy = clouds.Between(50, 200), w = clouds.Between(120, 230);
        const SColour c = Mix(Rose(), Gold(), 0.3f);
        DrawCloud(image, cx, cy, w, w * 0.3f, 60 + static_cast<uint32_t>(i),
                  Wash(Faded(Lighter(c, 0.45f), 0.9f), Faded(c, 0.9f)));
    }
    // Far hills and the line of trees along the hollow's rim.
    DrawHills(image, 292, 380, 18, 0.01f, 2.0f, Wash(Rgb(0x8A4A6A), Rgb(0x6A3A5A)));
    CPaintNoise rim(32);
    for (int i = 0; i < 16; ++i)
    {
        const float x = static_cast<float>(i) * 54 + rim.Between(-10, 10), r = rim.Between(20, 34);
        DrawBlobs(image, {{x, 318 - r * 0.4f, r}, {x + r * 0.8f, 322 - r * 0.2f, r * 0.8f}},
                  Wash(Rgb(0x6A4A5A), Rgb(0x4A3A4A)));
    }
    // The hollow: banks high at both sides, falling to the floor where the pool lies.
    const SColour grass = Rgb(0x6A8A3A);
    DrawLand(image, -10, 810,
             [](float x)
             {
                 const float d = (x - 404) / 400;
                 return 396 - 70 * d * d + 6 * std::sin(x * 0.05f);
             },
             {Lighter(grass, 0.2f), Darker(grass, 0.55f), Ink(), 1.5f});
    DrawMeadow(image, 0, 800, 400, 500, 46, grass);
    for (int i = 0; i < 4; ++i)
        DrawSunbeam(image, 0, 0, 0.45f + 0.17f * static_cast<float>(i), 0.05f, 760, Cream(0.16f));
    const float px = 404, py = 420;
    image.DrawEllipse(px, py, 96, 26, Rgb(0x8A849A), Rgb(0x5A5470), Ink(), 1.5f);
    const SColour water = Mix(Teal(), Mint(), 0.35f);
    image.DrawEllipse(px, py, 84, 19, Lighter(water, 0.2f), Darker(water, 0.2f), Darker(water, 0.5f), 1.2f);
    DrawSoftEllipse(image, px, py, 74, 15, Cream(0.45f));
    DrawSoftEllipse(image, px, py - 4, 120, 50, Mint(0.2f));
    for (float x : {360.0f, 440.0f})
        image.DrawEllipse(x, py + 4, 12, 4, Rgb(0x6AAA5A), Rgb(0x4A8A4A), Ink(), 1);
    CPaintNoise stones(34);
    for (int i = 0; i < 14; ++i)
    {
        const float a = static_cast<float>(i) / 14 * 2 * kPaintPi;
        DrawRock(image, px + std::cos(a) * 92, py + std::sin(a) * 24 + 3, stones.Between(9, 14), stones.Between(6, 8),
                 400 + static_cast<uint32_t>(i), Rgb(0x9A94AA));
    }
    // The willows whose fronds hang over the hollow, with lanterns hung in them.
    DrawWillow(image, 120, 440, 440, 150, 35, Rgb(0x8AAA4A));
    DrawWillow(image, 700, 420, 400, 130, 36, Rgb(0x8AAA4A));
    DrawLanternString(image, 40, 220, 220, 200, 20, 4);
    DrawLanternString(image, 600, 200, 790, 230, 20, 4);
    DrawFern(image, 250, 470, 60, -2.4f, Rgb(0x4A8A4A));
    DrawFern(image, 262, 470, 54, -1.2f, Rgb(0x4A8A4A));
    DrawFern(image, 560, 476, 58, -1.9f, Rgb(0x4A7A4A));
    DrawFern(image, 575, 478, 50, -0.9f, Rgb(0x4A7A4A));
    DrawMushroom(image, 530, 492, 22, Coral());
    DrawMushroom(image, 548, 496, 15, Coral());
    DrawMushroom(image, 210, 500, 20, Rose());
    DrawFlowers(image, 150, 330, 450, 496, 12, 40, Rose());
    DrawFlowers(image, 480, 680, 450, 496, 12, 41, Lavender());
    // The stone path up to the pool and the old stump beside it.
    CPaintNoise path(33);
    for (int i = 0; i < 7; ++i)
    {
        const float t = static_cast<float>(i) / 6;
        DrawRock(image, 250 + 150 * t + path.Between(-6, 6), 590 - 150 * t, 24 - 10 * t, 10 - 4 * t,
                 300 + static_cast<uint32_t>(i), Rgb(0xA89AB0));
    }
    image.DrawRoundedRect(600, 480, 60, 40, 6, Rgb(0x8A5A3A), Rgb(0x5A3A2A), Ink(), 1.5f);
    image.DrawEllipse(630, 480, 30, 8, Rgb(0xD8B890), Rgb(0xB8906A), Ink(), 1.5f);
    // The near bank, where the badges stand.
    DrawLand(image, -10, 810, [](float x) { return kBankY + 6 * std::sin(x * 0.012f + 1); },
             {Darker(grass, 0.05f), Darker(grass, 0.6f), Ink(), 1.5f});
    DrawMeadow(image, 0, 800, kBankY + 10, 600, 47, grass);
    DrawFireflies(image, 100, 700, 300, 480, 16, 43, Gold(0.85f));
    Vignette(image, Ink(), 0.4f);

    // In front: the right willow's fronds from the top, bushes in the lower corners, grass at the feet.
    CImage fronds(800, 600);
    DrawFronds(fronds, 560, 760, 10, 140, 18, 48, Rgb(0x7A9A44));
    out.m_Front[0].push_back(Cut(fronds));
    CImage bushes(800, 600);
    DrawBush(bushes, 70, 600, 190, 130, 49, Darker(grass, 0.15f));
    DrawGrass(bushes, 0, 190, 600, 40, 12, 50, Rgb(0x4A7A3A));
    out.m_Front[0].push_back(Cut(bushes));
    CImage right(800, 600);
    DrawBush(right, 730, 600, 200, 140, 51, Darker(grass, 0.15f));
    DrawFern(right, 640, 600, 90, -1.9f, Rgb(0x4A7A4A));
    out.m_Front[0].push_back(Cut(right));
    out.m_Front[1].push_back(PaintFrontGrass(Rgb(0x4A7A3A), Gold(), 52));
    return out;
}

SChapterPicture PaintOldMill()
{
    SChapterPicture out;
    CImage& image = out.m_Picture;
    const SColour skyTop = Night(), skyLow = Mix(Rose(), Amber(), 0.25f);
    image.FillGradient(0, 0, 800, 600, skyTop, Darker(skyLow, 0.5f));
    image.FillGradient(0, 0, 800, 340, skyTop, skyLow);
    DrawStars(image, 0, 0, 800, 180, 70, 51, 0.7f);
    // A crescent moon: a disc with a bite of the sky's colour.
    image.DrawGlow(150, 90, 90, Cream(0.25f));
    image.DrawEllipse(150, 90, 26, 26, Lighter(Cream(), 0.5f), Cream(), Gold(0.5f), 1.5f);
    image.DrawEllipse(162, 82, 24, 24, Mix(skyTop, skyLow, 58.0f / 339), Mix(skyTop, skyLow, 106.0f / 339), Night(0),
                      0);
    CPaintNoise clouds(52);
    for (int i = 0; i < 3; ++i)
    {
        const float cx = clouds.Between(-40, 840), cy = clouds.Between(60, 230), w = clouds.Between(130, 240);
        const SColour c = Mix(Lavender(), Rose(), 0.4f);
        DrawCloud(image, cx, cy, w, w * 0.28f, 70 + static_cast<uint32_t>(i),
                  Wash(Faded(Lighter(c, 0.4f), 0.9f), Faded(c, 0.9f)));
    }
    DrawHills(image, 290, 380, 22, 0.009f, 0.5f, Wash(Rgb(0x6A4A8A), Rgb(0x5A3A7A)));
    DrawHills(image, 330, 420, 16, 0.014f, 2.5f, Wash(Rgb(0x4A3A6A), Rgb(0x3A2E5A)));
    DrawTree(image, 760, 390, 220, 53, Rgb(0x5A6A7A));
    DrawTree(image, 380, 360, 170, 54, Rgb(0x4A5A7A));
    // The far bank, and the stream that runs from the wheel to the left under the bridge.
    const SColour grass = Rgb(0x4A6A5A);
    DrawLand(image, -10, 810, [](float x) { return 396 + 6 * std::sin(x * 0.02f); },
             {Lighter(grass, 0.15f), Darker(grass, 0.4f), Ink(), 1.5f});
    image.DrawShape(
        -10, 420, 520, 540, [](float x, float y) { return std::max(std::fabs(y - (478 - x * 0.04f)) - 36, x - 500); },
        Mix(Lavender(), Teal(), 0.5f), Mix(Dusk(), Teal(), 0.4f), Ink(), 1.5f);
    CPaintNoise ripples(55);
    for (int i = 0; i < 40; ++i)
    {
        const float x = ripples.Between(0, 500), y = 478 - x * 0.04f + ripples.Between(-28, 28);
        DrawPath(image, {{x, y}, {x + ripples.Between(10, 30), y}}, 1.5f, 1.5f, Wash(Cream(0.35f), Cream(0.35f)));
    }
    // The mill: stone below, timber above, a slate roof, lit windows and its wheel in the race.
    const SColour stone = Rgb(0x9A90A8), timber = Rgb(0xD8C0A0), beam = Rgb(0x6A4A3A);
    DrawPoly(image, {{470, 430}, {470, 330}, {720, 330}, {720, 430}}, Body(stone, 1.8f));
    CPaintNoise blocks(56);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c)
        {
            const float x = 474 + static_cast<float>(c) * 41 + static_cast<float>(r % 2) * 20,
                        y = 334 + static_cast<float>(r) * 19;
            if (x + 36 < 718)
                image.DrawRoundedRect(x, y, 36, 16, 3, Faded(Lighter(stone, 0.15f + blocks.Between(0, 0.1f)), 0.8f),
                                      Faded(stone, 0.8f), Faded(Darker(stone, 0.4f), 0.8f), 1);
        }
    DrawPoly(image, {{480, 330}, {480, 220}, {710, 220}, {710, 330}}, Body(timber, 1.8f));
    for (float x : {480.0f, 556.0f, 634.0f, 710.0f})
        DrawPath(image, {{x, 222}, {x, 330}}, 6, 6, Wash(beam, beam));
    DrawPath(image, {{480, 276}, {710, 276}}, 6, 6, Wash(beam, beam));
    DrawPoly(image, {{464, 224}, {595, 146}, {734, 224}}, Body(Rgb(0x5A5A8A), 1.8f));
    for (float x : {500.0f, 660.0f})
    {
        image.DrawGlow(x + 15, 250, 50, Gold(0.35f));
        image.DrawRoundedRect(x, 232, 30, 36, 3, Gold(), Amber(), Ink(), 1.5f);
        DrawPath(image, {{x + 15, 233}, {x + 15, 267}}, 1.5f, 1.5f, Wash(Ink(), Ink()));
        image.DrawRoundedRect(x - 4, 268, 38, 10, 2, Rgb(0x9A6A42), Rgb(0x6A4A32), Ink(), 1.2f);
        DrawFlowers(image, x, x + 30, 262, 268, 5, static_cast<uint32_t>(x), Rose());
    }
    image.DrawRoundedRect(580, 350, 34, 80, 17, Rgb(0x7A4A32), Rgb(0x5A3626), Ink(), 1.5f);
    image.DrawGlow(597, 390, 34, Gold(0.25f));
    DrawPoly(image, {{330, 300}, {470, 300}, {470, 312}, {330, 312}}, Body(beam));
    DrawPath(image, {{332, 300}, {468, 300}}, 3, 3,
             Wash(Faded(Mix(Teal(), Cream(), 0.4f), 0.9f), Faded(Mix(Teal(), Cream(), 0.4f), 0.9f)));
    DrawMillWheel(image, 400, 400, 96);
    for (int i = 0; i < 5; ++i)
        DrawPath(image, Curve(330 + static_cast<float>(i) * 5, 312, 322, 360, 318 + static_cast<float>(i) * 4, 440), 3,
                 2, Wash(Cream(0.7f), Faded(Mix(Teal(), Cream(), 0.5f), 0.6f)));
    // The bridge at the left: an arch of stones over the stream.
    image.DrawShape(
        60, 400, 300, 500,
        [](float x, float y)
        {
            const float outer = std::max(std::fabs(x - 180) - 120, std::max(410 - y, y - 500));
            const float arch = 80 - std::sqrt((x - 180) * (x - 180) + (y - 500) * (y - 500) * 1.6f);
            return std::max(outer, arch);
        },
        Rgb(0xB0A8C0), Rgb(0x7A7090), Ink(), 1.8f);
    for (float x = 70; x < 300; x += 24)
        DrawPath(image, {{x, 392}, {x, 410}}, 4, 4, Body(Rgb(0x8A7090), 1));
    DrawPath(image, {{62, 394}, {298, 394}}, 4, 4, Wash(Rgb(0x8A7090), Rgb(0x8A7090)));
    // Barrels by the mill's door, reeds by the bridge.
    for (const auto& b : {std::pair<float, float>{640, 40}, {676, 34}})
    {
        const float cx = b.first, h = b.second, w = h * 0.36f;
        image.DrawShape(
            cx - w * 1.1f, 430 - h, cx + w * 1.1f, 430,
            [=](float x, float y)
            {
                const float t = (y - (430 - h / 2)) / (h / 2);
                return std::max(std::fabs(x - cx) - w * (1.05f - 0.18f * t * t), std::fabs(y - (430 - h / 2)) - h / 2);
            },
            Rgb(0xB08050), Rgb(0x7A4E32), Ink(), 1.4f);
        for (float t : {0.15f, 0.85f})
            DrawPath(image, {{cx - w, 430 - h * t}, {cx + w, 430 - h * t}}, h * 0.07f, h * 0.07f,
                     Wash(Rgb(0x4A3A4A), Rgb(0x4A3A4A)));
    }
    DrawReeds(image, 40, 110, 430, 80, 12, 57, Rgb(0x4A7A5A), 0.05f);
    // The near bank, where the badges stand.
    DrawLand(image, -10, 810, [](float x) { return kBankY + 8 * std::sin(x * 0.015f); },
             {Darker(grass, 0.05f), Darker(grass, 0.5f), Ink(), 1.5f});
    DrawMeadow(image, 0, 800, kBankY + 10, 600, 62, grass);
    DrawFlowers(image, 60, 760, kBankY + 12, 590, 14, 60, Rose());
    Vignette(image, Ink(), 0.45f);

    CImage left(800, 600);
    DrawReeds(left, -10, 170, 600, 220, 26, 63, Rgb(0x3A6A4A), 0.05f);
    out.m_Front[0].push_back(Cut(left));
    CImage right(800, 600);
    DrawBush(right, 720, 600, 220, 120, 64, Darker(grass, 0.1f));
    DrawReeds(right, 620, 720, 600, 200, 14, 65, Rgb(0x3A6A4A), -0.05f);
    out.m_Front[0].push_back(Cut(right));
    out.m_Front[1].push_back(PaintFrontGrass(Rgb(0x3A6A4A), Rose(), 66));
    return out;
}

SChapterPicture PaintLanternIsle()
{
    SChapterPicture out;
    CImage& image = out.m_Picture;
    image.FillGradient(0, 0, 800, 600, Ink(), Dusk());
    image.FillGradient(0, 0, 800, 340, Ink(), Mix(Dusk(), Teal(), 0.3f));
    DrawStars(image, 0, 0, 800, 300, 110, 71, 0.9f);
    DrawMoon(image, 110, 96, 34, Mix(Cream(), Mint(), 0.2f));
    CPaintNoise clouds(72);
    for (int i = 0; i < 3; ++i)
    {
        const float cx = clouds.Between(-40, 840), cy = clouds.Between(80, 260), w = clouds.Between(130, 220);
        const SColour c = Mix(Dusk(), Lavender(), 0.35f);
        DrawCloud(image, cx, cy, w, w * 0.25f, 80 + static_cast<uint32_t>(i),
                  Wash(Faded(Lighter(c, 0.25f), 0.85f), Faded(c, 0.85f)));
    }
    // The far shore with the town's lights, and the water round the island.
    image.DrawShape(
        -10, 300, 330, 345,
        [](float x, float y)
        { return std::max(318 + 10 * std::sin(x * 0.02f + 0.2f) - y, std::max(y - 345, x - 330)); },
        Rgb(0x2A3A5A), Rgb(0x22304E), Rgb(0x2A3A5A), 0);
    for (int i = 0; i < 8; ++i)
        image.DrawGlow(20 + static_cast<float>(i) * 36, 328 + static_cast<float>(i % 3) * 3, 5, Gold(0.7f));
    DrawWater(image, 336, 600, Mix(Dusk(), Teal(), 0.35f), Mix(Ink(), Dusk(), 0.4f), 73);
    DrawReflection(image, 110, 340, 22, 160, Faded(Mix(Cream(), Mint(), 0.3f), 0.45f), 74);
    // The island: rocks under the house and grass on its top.
    image.DrawShape(
        330, 320, 710, 460,
        [](float x, float y)
        {
            const float top = 332 + 0.0006f * (x - 515) * (x - 515), bottom = 430 + 8 * std::sin(x * 0.04f);
            const float side = std::fabs(x - 515) - 180 + (y - 330) * 0.25f;
            return std::max(std::max(top - y, y - bottom), side);
        },
        Rgb(0x5A5A78), Rgb(0x2E2E48), Ink(), 1.8f);
    image.DrawShape(
        330, 320, 710, 380,
        [](float x, float y)
        {
            const float top = 332 + 0.0006f * (x - 515) * (x - 515);
            return std::max(std::max(top - y, y - top - 14 - 6 * std::sin(x * 0.09f)), std::fabs(x - 515) - 176);
        },
        Rgb(0x3A7A5A), Rgb(0x2A5A4A), Ink(), 1.5f);
    CPaintNoise rocks(75);
    for (int i = 0; i < 9; ++i)
        DrawRock(image, rocks.Between(360, 680), rocks.Between(370, 430), rocks.Between(14, 26), rocks.Between(8, 14),
                 500 + static_cast<uint32_t>(i), Rgb(0x6A6A88));
    for (int i = 0; i < 5; ++i)
        image.DrawRoundedRect(330 - static_cast<float>(i) * 16, 380 + static_cast<float>(i) * 12, 40, 8, 2,
                              Rgb(0xA8A0B8), Rgb(0x7A7090), Ink(), 1.2f);
    DrawBush(image, 380, 346, 70, 40, 82, Rgb(0x2A5A4A));
    DrawBush(image, 650, 346, 80, 44, 83, Rgb(0x2A5A4A));
    DrawTree(image, 672, 350, 150, 84, Rgb(0x2A5A5A));
    DrawLanternHouse(image, 512, 334, 1, 0.35f);
    DrawFlowers(image, 400, 640, 340, 352, 14, 85, Rose());
    DrawReflection(image, 450, 440, 16, 70, Gold(0.4f), 76);
    DrawReflection(image, 560, 440, 16, 70, Gold(0.4f), 77);
    // The landing with its boat and lamp, and the quill boats out on the water.
    DrawJetty(image, 150, 320, 450, 500);
    DrawBoat(image, 220, 490, 110, Rgb(0x3A6A8A), true);
    DrawPath(image, {{310, 444}, {310, 404}}, 4, 3, Body(Rgb(0x3A2E4A), 1.2f));
    DrawLantern(image, 310, 388, 22, 1, Gold());
    for (const auto& b : {std::pair<float, float>{620, 474}, {700, 452}})
    {
        DrawQuillBoat(image, b.first, b.second, 46);
        DrawReflection(image, b.first + 4, b.second + 8, 9, 40, Gold(0.5f), static_cast<uint32_t>(b.first));
    }
    // The near shore: a quay of dark stone, where the badges stand.
    const auto quay = [](float x) { return kBankY + 6 * std::sin(x * 0.012f + 0.5f) + 3 * std::sin(x * 0.05f); };
    DrawLand(image, -10, 810, quay, {Rgb(0x5A5A78), Rgb(0x22223A), Ink(), 1.8f});
    CPaintNoise blocks(86);
    for (int r = 0; r < 4; ++r)
        for (float x = -20 + 22 * static_cast<float>(r % 2); x < 800; x += 44)
        {
            const float y = quay(x + 20) + 6 + 24 * static_cast<float>(r);
            image.DrawRoundedRect(x + 2, y, 40, 20, 4, Faded(Rgb(0x6A6A88), 0.5f + 0.2f * blocks.Next()),
                                  Faded(Rgb(0x3A3A58), 0.6f), Ink(0.5f), 1);
        }
    DrawFireflies(image, 80, 720, 300, 470, 10, 87, Faded(Mix(Gold(), Mint(), 0.3f), 0.8f));
    Vignette(image, Ink(), 0.5f);

    CImage left(800, 600);
    DrawReeds(left, -10, 160, 600, 200, 22, 88, Rgb(0x3A6A5A), 0.02f);
    out.m_Front[0].push_back(Cut(left));
    CImage right(800, 600);
    DrawReeds(right, 630, 810, 600, 210, 22, 89, Rgb(0x3A6A5A), -0.04f);
    out.m_Front[0].push_back(Cut(right));
    out.m_Front[1].push_back(PaintFrontGrass(Rgb(0x3A6A5A), Rose(), 90));
    return out;
}

SChapterPicture PaintChapter(int nChapter)
{
    switch (nChapter)
    {
    case 1:
        return PaintReedShore();
    case 2:
        return PaintWillowHollow();
    case 3:
        return PaintOldMill();
    default:
        return PaintLanternIsle();
    }
}

// The soft light, drawn twice its size from (100, 0): on the mill, the crescent moon's beam falling
// on the badges; on the isle, the lamp room's glow spreading down over the water to the quay.
CImage PaintSoftLight(int nChapter)
{
    const bool bMoon = nChapter == 3;
    // Where the light starts and where it falls, in the picture's own pixels.
    const float ox = bMoon ? 25 : 205, oy = bMoon ? 45 : 4, tx = bMoon ? 187 : 150, ty = bMoon ? 240 : 260;
    const float fLength = std::hypot(tx - ox, ty - oy) * 1.15f, ux = (tx - ox) / fLength * 1.15f,
                uy = (ty - oy) / fLength * 1.15f;
    const SColour tone = bMoon ? Mix(Cream(), Lavender(), 0.2f) : Mix(Gold(), Cream(), 0.4f);
    CImage image(kLightW, kLightH);
    for (int y = 0; y < kLightH; ++y)
        for (int x = 0; x < kLightW; ++x)
        {
            const float dx = static_cast<float>(x) + 0.5f - ox, dy = static_cast<float>(y) + 0.5f - oy;
            const float along = (dx * ux + dy * uy) / fLength, across = -dx * uy + dy * ux;
            float a = 0;
            if (along > 0)
            {
                // A beam that widens as it falls and fades towards its end.
                const float half = (bMoon ? 10 : 24) + along * fLength * (bMoon ? 0.22f : 0.5f);
                const float u = across / half;
                a = (bMoon ? 0.3f : 0.26f) * std::exp(-u * u * 1.8f) * PaintClamp01(1.1f - along);
            }
            // A glow round where it starts.
            const float d = std::hypot(dx, dy) / (bMoon ? 40.0f : 70.0f);
            a += (bMoon ? 0.12f : 0.3f) * std::exp(-d * d);
            // Clear at the picture's edges, so that the doubled picture has no seam.
            const float edge =
                std::min({static_cast<float>(x) + 0.5f, kLightW - 0.5f - static_cast<float>(x),
                          static_cast<float>(y) + 0.5f + (bMoon ? 0 : 40), kLightH - 0.5f - static_cast<float>(y)});
            a *= PaintClamp01(edge / 24);
            image.Set(x, y, Faded(tone, PaintClamp01(a)));
        }
    return image;
}

CImage PaintBunting()
{
    CImage image(kBuntingW, kBuntingH);
    const SColour kFlags[5] = {Rose(), Gold(), Teal(), Lavender(), Coral()};
    // Two swags between pegs at the corners and the middle; the string's height at x.
    auto sag = [](float x)
    {
        const float u = std::fmod(x, 400.0f) / 400.0f;
        return 8 + 40 * 4 * u * (1 - u);
    };
    for (int i = 0; i < 26; ++i)
    {
        const float x = 16 + 30.4f * static_cast<float>(i), y = sag(x);
        const float y2 = sag(x + 24);
        DrawPolygon(image, {{x, y}, {x + 24, y2}, {x + 12, (y + y2) / 2 + 36}}, Mix(kFlags[i % 5], White(), 0.2f),
                    Mix(kFlags[i % 5], Ink(), 0.25f), Ink(), 1.5f);
    }
    image.DrawShape(
        0, 0, kBuntingW, 60, [&](float x, float y) { return std::fabs(y - sag(x)) - 1.2f; }, Mix(Cream(), Ink(), 0.2f),
        Mix(Cream(), Ink(), 0.2f), Ink(0.6f), 0.6f);
    return image;
}

CImage PaintPennant()
{
    CImage image(kPennantW, kPennantH);
    DrawStroke(image, 8, 6, 8, kPennantH - 1, 4, Rgb(0x8A5A3A), Ink(), 1.2f);
    image.DrawEllipse(8, 6, 4, 4, Gold(), Amber(), Ink(), 1);
    DrawPolygon(image, {{10, 10}, {60, 24}, {10, 40}}, Mix(Rose(), White(), 0.2f), Mix(Rose(), Ink(), 0.25f), Ink(),
                1.5f);
    return image;
}

} // namespace

void AddChapterPictureSets(SScreenSets& sets)
{
    // The badges, standing on their origins, and their glows, centred: one texture that every
    // chapter's set names second.
    struct SShared
    {
        SSpriteRect m_Rect;
        int m_nDx, m_nDy;
    };
    CSheetPacker badges(256, 256, 2);
    std::vector<SShared> shared;
    for (int i = 0; i < 4; ++i)
        shared.push_back({badges.Place(PaintBadge(i), 1), -kBadgeW / 2, -kBadgeH});
    for (int i = 0; i < 4; ++i)
        shared.push_back({badges.Place(PaintBadgeGlow(i), 1), -kGlowSize / 2, -kGlowSize / 2});
    sets.m_Textures.push_back({kBadgeTexture, badges.Sheet(), "level-screen chapter badges and their glows (by name)"});

    for (int nChapter = 1; nChapter <= 4; ++nChapter)
    {
        const std::string name = "level_chapter" + std::to_string(nChapter) + ".png";
        SSpriteSet set;
        set.m_Textures = {name, kBadgeTexture};
        set.m_Anims.resize(nChapter == 4 ? 7 : nChapter == 3 ? 6 : 4);
        auto step = [&](int nAnim, int nFrame)
        { set.m_Anims[static_cast<size_t>(nAnim)].m_Steps.push_back(AddStep(set, nFrame)); };

        const SChapterPicture chapter = PaintChapter(nChapter);
        CImage page(1024, 1024);
        // The picture with a border of its own edge, so that it never filters in the clear rest when scaled.
        for (int y = 0; y <= 600; ++y)
            for (int x = 0; x <= 800; ++x)
                page.Set(x, y, chapter.m_Picture.Get(std::min(x, 799), std::min(y, 599)));
        step(0, AddPicture(set, 0, 0, 0, 800, 600));
        CRegion below(page, 0, 602, 1024, 422), right(page, 802, 0, 222, 600);
        for (int nLayer = 0; nLayer < 2; ++nLayer)
            step(1 + nLayer, AddPieces(set, below, chapter.m_Front[nLayer]));
        for (const SShared& b : shared)
            step(3, AddPicture(set, 1, b.m_Rect.m_nX, b.m_Rect.m_nY, b.m_Rect.m_nW, b.m_Rect.m_nH, b.m_nDx, b.m_nDy));
        if (nChapter >= 3)
        {
            step(4, below.Add(set, PaintSoftLight(nChapter), 0, 0));
            step(5, below.Add(set, PaintBunting(), 0, 0));
        }
        if (nChapter == 4)
            step(6, right.Add(set, PaintPennant(), 0, 0));

        sets.m_Textures.push_back({name, page,
                                   "level-screen picture of chapter " + std::to_string(nChapter) +
                                       " with its foreground, light and cloth (by name)"});
        sets.m_Sets[42 + nChapter] = set;
        if (nChapter == 1)
            sets.m_Sets[42] = set;
    }
}
