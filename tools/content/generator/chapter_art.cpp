// The level screen's chapter pictures: each chapter's shore seen from its bank, with foreground
// plants in front of the badges of the chapters already finished, which stand along the bank in the
// middle. The later chapters add a soft light, bunting along the top and, on the last, a pennant.
#include "backdrops.h"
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

// The chapters' shores, seen from the bank where the badges stand: the chapters' backdrops as they are
// at the chapter's end, with a near bank of their own.
// The near bank's top at the badges' feet, a little behind them.
constexpr float kBankY = 505;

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
    return CutOut(canvas);
}

SChapterPicture PaintReedShore()
{
    SChapterPicture out;
    CImage& image = out.m_Picture;
    DrawReedShoreView(image, 2);
    // The jetty at the right with its lanterns, and the boat tied to it.
    DrawJetty(image, 560, 810, 452, 520, false);
    DrawBoat(image, 650, 500, 110, Rgb(0xB0603A));
    for (float x : {600.0f, 712.0f})
    {
        DrawStroke(image, {{x, 452}, {x, 400}}, 5, 4, Body(Rgb(0x5A3626)));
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
    DrawFirePit(image, 170, beach(170) + 12, 2);
    DrawFireflies(image, 80, 720, 330, 470, 12, 22, Gold(0.8f));
    Vignette(image, Ink(), 0.35f);

    // In front: tall reeds in both corners, and the grass at the badges' feet.
    CImage reeds(800, 600);
    DrawReeds(reeds, -10, 200, 600, 240, 30, 31, Rgb(0x3A6A4A), 0.06f);
    out.m_Front[0].push_back(CutOut(reeds));
    CImage right(800, 600);
    DrawReeds(right, 610, 810, 600, 250, 28, 32, Rgb(0x3A6A4A), -0.08f);
    out.m_Front[0].push_back(CutOut(right));
    out.m_Front[1].push_back(PaintFrontGrass(Rgb(0x3A7A5A), Rose(), 33));
    return out;
}

SChapterPicture PaintWillowHollow()
{
    SChapterPicture out;
    CImage& image = out.m_Picture;
    DrawWillowHollowView(image, 2);
    const SColour grass = Rgb(0x6A8A3A);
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
    out.m_Front[0].push_back(CutOut(fronds));
    CImage bushes(800, 600);
    DrawBush(bushes, 70, 600, 190, 130, 49, Darker(grass, 0.15f));
    DrawGrass(bushes, 0, 190, 600, 40, 12, 50, Rgb(0x4A7A3A));
    out.m_Front[0].push_back(CutOut(bushes));
    CImage right(800, 600);
    DrawBush(right, 730, 600, 200, 140, 51, Darker(grass, 0.15f));
    DrawFern(right, 640, 600, 90, -1.9f, Rgb(0x4A7A4A));
    out.m_Front[0].push_back(CutOut(right));
    out.m_Front[1].push_back(PaintFrontGrass(Rgb(0x4A7A3A), Gold(), 52));
    return out;
}

SChapterPicture PaintOldMill()
{
    SChapterPicture out;
    CImage& image = out.m_Picture;
    DrawOldMillView(image, 2);
    const SColour grass = Rgb(0x4A6A5A);
    // Barrels by the mill's door, reeds by the bridge.
    DrawBarrel(image, 640, 430, 40);
    DrawBarrel(image, 676, 430, 34);
    DrawReeds(image, 40, 110, 430, 80, 12, 57, Rgb(0x4A7A5A), 0.05f);
    // The near bank, where the badges stand.
    DrawLand(image, -10, 810, [](float x) { return kBankY + 8 * std::sin(x * 0.015f); },
             {Darker(grass, 0.05f), Darker(grass, 0.5f), Ink(), 1.5f});
    DrawMeadow(image, 0, 800, kBankY + 10, 600, 62, grass);
    DrawFlowers(image, 60, 760, kBankY + 12, 590, 14, 60, Rose());
    Vignette(image, Ink(), 0.45f);

    CImage left(800, 600);
    DrawReeds(left, -10, 170, 600, 220, 26, 63, Rgb(0x3A6A4A), 0.05f);
    out.m_Front[0].push_back(CutOut(left));
    CImage right(800, 600);
    DrawBush(right, 720, 600, 220, 120, 64, Darker(grass, 0.1f));
    DrawReeds(right, 620, 720, 600, 200, 14, 65, Rgb(0x3A6A4A), -0.05f);
    out.m_Front[0].push_back(CutOut(right));
    out.m_Front[1].push_back(PaintFrontGrass(Rgb(0x3A6A4A), Rose(), 66));
    return out;
}

SChapterPicture PaintLanternIsle()
{
    SChapterPicture out;
    CImage& image = out.m_Picture;
    DrawLanternIsleView(image, 2);
    for (const auto& b : {std::pair<float, float>{620, 474}, {700, 452}})
    {
        DrawQuillBoat(image, b.first, b.second, 46, 1);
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
    out.m_Front[0].push_back(CutOut(left));
    CImage right(800, 600);
    DrawReeds(right, 630, 810, 600, 210, 22, 89, Rgb(0x3A6A5A), -0.04f);
    out.m_Front[0].push_back(CutOut(right));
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
