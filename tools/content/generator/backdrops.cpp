#include "backdrops.h"

#include <cmath>
#include <functional>

using namespace palette;

namespace
{

constexpr float kPi = 3.14159265f;
constexpr int kScreenW = 800, kScreenH = 600;

// A decoration: a picture whose top-left lies at a screen position, drawn from the frame's origin.
struct SDecoration
{
    int m_nAnim, m_nStep;
    CImage m_Image;
    int m_nX, m_nY;
};

// A decoration painted on a screen-sized canvas and cut to what it covers.
SDecoration Cut(int nAnim, int nStep, const CImage& canvas)
{
    SPlaced cut = CutOut(canvas);
    return {nAnim, nStep, std::move(cut.m_Picture), cut.m_nX, cut.m_nY};
}

} // namespace

void DrawReedShoreView(CImage& image, int nStage)
{
    const SColour skyTop = nStage == 0 ? Mix(Dusk(), Ink(), 0.35f) : Dusk();
    const SColour skyLow = nStage == 0 ? Mix(Teal(), Lavender(), 0.45f) : Mix(Teal(), Cream(), 0.35f);
    image.FillGradient(0, 0, kScreenW, kScreenH, skyTop, Darker(skyLow, 0.5f));
    image.FillGradient(0, 0, kScreenW, 300, skyTop, skyLow);
    if (nStage == 2)
        DrawStars(image, 0, 0, 800, 170, 60, 11, 0.8f);
    DrawMoon(image, 612, 132, 30, Cream());
    // Clouds: a storm's leftovers at first, thin evening streaks later.
    const int nClouds = nStage == 0 ? 9 : nStage == 1 ? 5 : 3;
    CRandom clouds(21);
    for (int i = 0; i < nClouds; ++i)
    {
        const float cx = clouds.Range(-40, 840), cy = clouds.Range(40, 220), w = clouds.Range(140, 260);
        const SColour c = nStage == 0 ? Mix(Lavender(), Ink(), 0.45f) : Mix(Lavender(), Rose(), 0.25f);
        DrawCloud(image, cx, cy, w, w * 0.28f, 40 + static_cast<uint32_t>(i),
                  Paint(Alpha(Lighter(c, 0.3f), 0.92f), Alpha(c, 0.92f), 0));
    }
    // The far shore: hills, the town of Quillmere with its lantern house, and their lights.
    DrawHills(image, -10, 810, 262, 305, 14, 0.012f, 1.0f, Wash(Rgb(0x2F6A78), Rgb(0x244E60)));
    CRandom town(5);
    for (int i = 0; i < 11; ++i)
    {
        const float x = 150 + static_cast<float>(i) * 26 + town.Range(-6, 6), w = town.Range(16, 24);
        const float h = town.Range(14, 22), base = 290 + town.Range(-2, 2);
        DrawPoly(image, {{x, base}, {x, base - h}, {x + w / 2, base - h - w * 0.45f}, {x + w, base - h}, {x + w, base}},
                 Wash(Rgb(0x1E4452), Rgb(0x1A3A48)));
        if (nStage > 0 && i % 2 == 0)
            image.DrawGlow(x + w / 2, base - h * 0.5f, 5, Alpha(Gold(), 0.4f + 0.3f * static_cast<float>(nStage)));
    }
    DrawPoly(image, {{460, 290}, {464, 236}, {474, 236}, {478, 290}}, Wash(Rgb(0x1E4452), Rgb(0x1A3A48)));
    image.DrawGlow(469, 232, nStage == 2 ? 22.0f : 10.0f, Alpha(Gold(), nStage == 0 ? 0.25f : 0.6f));
    // The lake.
    DrawWater(image, 0, 292, 800, 600, Mix(skyLow, Teal(), 0.5f), Mix(Rgb(0x183E4A), Ink(), 0.3f), 7);
    DrawReflection(image, 612, 298, 26, 150, Alpha(Cream(), 0.55f), 3);
    if (nStage > 0)
        for (int i = 0; i < 11; i += 2)
            DrawReflection(image, 160 + static_cast<float>(i) * 26, 296, 6, 26, Alpha(Gold(), 0.35f), 9 + i);
}

namespace
{

CImage PaintReedShore(int nStage)
{
    CImage image(kScreenW, kScreenH);
    DrawReedShoreView(image, nStage);
    // The beach and the grassy shore, opening into a bay at the right.
    auto shore = [](float x)
    {
        const float bay = x > 470 ? (x - 470) / 330 : 0;
        return 438 + 6 * std::sin(x * 0.03f) + 170 * bay * bay;
    };
    DrawLand(
        image, -10, 810, [&](float x) { return shore(x) - 6; }, Paint(Rgb(0xB89A78), Rgb(0x7A6A60), 1.5f));
    DrawLand(
        image, -10, 810, [&](float x) { return shore(x) + 14 + 4 * std::sin(x * 0.07f); },
        Paint(Rgb(0x2F6A58), Rgb(0x183E3A), 1.5f));
    DrawMeadow(image, 0, 800, 470, 600, 23, Rgb(0x2F6A58));
    // A tall tree at the left and the reeds along the water.
    DrawTree(image, 52, 470, 330, 4, nStage == 0 ? Rgb(0x3A6A5A) : Rgb(0x4A8A5A));
    DrawReeds(image, 0, 110, 472, 130, 26, 12, Rgb(0x4A7A4A), nStage == 0 ? 0.9f : 0.05f);
    DrawReeds(image, 700, 800, 600, 150, 22, 13, Rgb(0x3A6A4A), nStage == 0 ? -0.8f : -0.05f);
    DrawReeds(image, 430, 520, 452, 70, 12, 14, Rgb(0x4A7A4A), nStage == 0 ? 0.7f : 0.1f);
    // Lily pads along the reeds, and a buoy out on the water.
    for (const auto& pad :
         {std::make_pair(300.0f, 418.0f), std::make_pair(346.0f, 410.0f), std::make_pair(420.0f, 424.0f),
          std::make_pair(530.0f, 436.0f), std::make_pair(760.0f, 520.0f)})
        image.DrawEllipse(pad.first, pad.second, 13, 4, Rgb(0x5A9A5A), Rgb(0x3A7A4A), Ink(), 1);
    image.DrawEllipse(380, 360, 7, 7, Lighter(Coral(), 0.3f), Coral(), Ink(), 1.2f);
    DrawLine(image, 373, 360, 387, 360, 2, Cream());
    DrawLine(image, 368, 368, 392, 368, 1.2f, Alpha(Cream(), 0.4f));
    // The jetty into the bay, with its lanterns and, once mended, a boat.
    DrawJetty(image, 480, 810, 456, 540, nStage == 0);
    if (nStage > 0)
    {
        DrawBoat(image, 700, 520, 120, Rgb(0xB0603A));
        for (float x : {560.0f, 700.0f})
        {
            DrawStroke(image, {{x, 456}, {x, 402}}, 5, 4, Body(Rgb(0x5A3626)));
            DrawLantern(image, x, 384, 26, nStage == 2 ? 1.0f : 0.0f);
            if (nStage == 2)
                DrawReflection(image, x, 470, 10, 70, Alpha(Gold(), 0.5f), 17 + static_cast<uint32_t>(x));
        }
    }
    // The beach's clutter, where things hide: stones, a basket, a coil of rope, an oar and flowers.
    DrawPebbles(image, 150, 460, 500, 590, 28, 15, Rgb(0x8A84A0));
    DrawRock(image, 250, 455, 30, 18, 16, Rgb(0x6A7088));
    DrawRock(image, 420, 580, 44, 26, 17, Rgb(0x5A6078));
    DrawGrass(image, 160, 470, 470, 18, 12, 18, Rgb(0x3A7A5A));
    DrawGrass(image, 0, 460, 596, 26, 16, 19, Rgb(0x2F6A4A));
    if (nStage > 0)
    {
        // A basket and an oar leaned on the stone.
        image.DrawRoundedRect(280, 530, 40, 26, 8, Rgb(0xC8A060), Rgb(0x8A6A3A), Ink(), 1.5f);
        for (int i = 0; i < 4; ++i)
            DrawLine(image, 284 + static_cast<float>(i) * 10, 532, 284 + static_cast<float>(i) * 10, 554, 1,
                     Alpha(Rgb(0x5A3A2A), 0.7f));
        DrawStroke(image, Curve(282, 532, 300, 508, 318, 532), 3, 3, Body(Rgb(0x8A6A3A)));
        DrawStroke(image, {{226, 460}, {290, 400}}, 5, 5, Body(Rgb(0x9A6A4A)));
        DrawPoly(image, {{284, 396}, {300, 386}, {306, 398}, {292, 408}}, Body(Rgb(0x9A6A4A)));
    }
    if (nStage > 0)
    {
        // A signpost by the fire, pointing the way to town.
        DrawStroke(image, {{196, 500}, {196, 430}}, 6, 5, Body(Rgb(0x7A5A3A)));
        DrawPoly(image, {{172, 436}, {216, 432}, {226, 442}, {216, 452}, {172, 452}}, Body(Rgb(0xB08050)));
    }
    if (nStage == 2)
    {
        DrawLantern(image, 92, 300, 24, 1);
        DrawLine(image, 92, 270, 92, 300, 1.5f, Rgb(0x3A2E4A));
        DrawFlowers(image, 150, 460, 470, 500, 14, 20, Rose());
        DrawFlowers(image, 0, 200, 560, 595, 10, 21, Gold());
        CRandom flies(22);
        for (int i = 0; i < 14; ++i)
            DrawSparkle(image, flies.Range(20, 780), flies.Range(330, 560), flies.Range(6, 11), Alpha(Gold(), 0.8f));
    }
    DrawFirePit(image, 142, 470, nStage);
    Vignette(image, Ink(), 0.45f);
    return image;
}

// Storm debris on the Reed Shore: a smashed crate and a tangle of net over driftwood.
std::vector<SDecoration> PaintReedShoreDecorations()
{
    std::vector<SDecoration> out;
    {
        CImage canvas(kScreenW, kScreenH);
        const SColour wood = Rgb(0xA0704A);
        DrawPoly(canvas, {{232, 540}, {236, 500}, {300, 494}, {310, 536}}, Body(wood));
        for (int i = 0; i < 3; ++i)
            DrawLine(canvas, 236, 508 + static_cast<float>(i) * 11, 304, 503 + static_cast<float>(i) * 11, 1.5f,
                     Alpha(Darker(wood, 0.5f), 0.8f));
        DrawPoly(canvas, {{300, 494}, {326, 480}, {332, 520}, {310, 536}}, Body(Darker(wood, 0.15f)));
        DrawPoly(canvas, {{236, 500}, {262, 486}, {326, 480}, {300, 494}}, Body(Lighter(wood, 0.15f)));
        DrawPoly(canvas, {{318, 540}, {350, 526}, {354, 534}, {322, 548}}, Body(wood));
        for (int i = 0; i < 4; ++i)
            canvas.DrawEllipse(262 + static_cast<float>(i) * 22, 548 - static_cast<float>(i % 2) * 6, 7, 7,
                               Lighter(Coral(), 0.3f), Coral(), Ink(), 1.2f);
        out.push_back(Cut(6, 2, canvas));
    }
    {
        CImage canvas(kScreenW, kScreenH);
        DrawStroke(canvas, {{360, 560}, {430, 548}, {500, 556}}, 16, 12, Body(Rgb(0x8A7A6A)));
        DrawStroke(canvas, {{430, 548}, {452, 526}}, 7, 4, Body(Rgb(0x8A7A6A)));
        // The net: a loose mesh over the wood.
        for (int i = 0; i < 8; ++i)
        {
            const float x = 370 + static_cast<float>(i) * 16;
            DrawLine(canvas, x, 534, x + 14, 574, 1.4f, Alpha(Cream(), 0.85f));
            DrawLine(canvas, x + 14, 534, x, 574, 1.4f, Alpha(Cream(), 0.85f));
        }
        DrawStroke(canvas, Curve(368, 536, 430, 520, 500, 540), 2, 2, Body(Cream(), 0.8f));
        canvas.DrawEllipse(506, 548, 10, 10, Lighter(Coral(), 0.3f), Coral(), Ink(), 1.5f);
        DrawLine(canvas, 498, 548, 514, 548, 3, Cream());
        out.push_back(Cut(6, 3, canvas));
    }
    return out;
}

} // namespace

void DrawWillowHollowView(CImage& image, int nStage)
{
    const SColour skyTop = nStage == 0 ? Mix(Rgb(0x4A2A5A), Ink(), 0.2f) : Rgb(0x5A2E62);
    const SColour skyLow = nStage == 0 ? Mix(Amber(), Lavender(), 0.5f) : Mix(Amber(), Gold(), 0.3f);
    image.FillGradient(0, 0, kScreenW, kScreenH, skyTop, Darker(skyLow, 0.5f));
    image.FillGradient(0, 0, kScreenW, 360, skyTop, skyLow);
    image.DrawGlow(0, 0, 560, Alpha(Gold(), nStage == 0 ? 0.35f : 0.6f));
    image.DrawGlow(0, 0, 200, Alpha(Cream(), 0.7f));
    image.DrawEllipse(30, 26, 46, 46, Lighter(Cream(), 0.5f), Gold(), Alpha(Amber(), 0.6f), 2);
    CRandom clouds(31);
    for (int i = 0; i < (nStage == 0 ? 7 : 4); ++i)
    {
        const float cx = clouds.Range(160, 840), cy = clouds.Range(50, 200), w = clouds.Range(120, 230);
        const SColour c = nStage == 0 ? Mix(Lavender(), Ink(), 0.3f) : Mix(Rose(), Gold(), 0.3f);
        DrawCloud(image, cx, cy, w, w * 0.3f, 60 + static_cast<uint32_t>(i),
                  Paint(Alpha(Lighter(c, 0.45f), 0.9f), Alpha(c, 0.9f), 0));
    }
    // Far hills and a line of trees at the hollow's rim.
    DrawHills(image, -10, 810, 292, 380, 18, 0.01f, 2.0f, Wash(Rgb(0x8A4A6A), Rgb(0x6A3A5A)));
    CRandom rim(32);
    for (int i = 0; i < 16; ++i)
    {
        const float x = static_cast<float>(i) * 54 + rim.Range(-10, 10), r = rim.Range(20, 34);
        DrawBlobs(image, {{x, 318 - r * 0.4f, r}, {x + r * 0.8f, 322 - r * 0.2f, r * 0.8f}},
                  Wash(Rgb(0x6A4A5A), Rgb(0x4A3A4A)));
    }
    // The hollow: banks high at both sides, falling to the floor where the pool lies.
    auto bank = [](float x)
    {
        const float d = (x - 404) / 400;
        return 396 - 70 * d * d + 6 * std::sin(x * 0.05f);
    };
    const SColour grass = nStage == 0 ? Rgb(0x5A6A3A) : Rgb(0x6A8A3A);
    DrawLand(image, -10, 810, bank, Paint(Lighter(grass, 0.2f), Darker(grass, 0.55f), 1.5f));
    DrawLand(
        image, -10, 810, [](float x) { return 470 + 14 * std::sin(x * 0.012f + 1); },
        Paint(Darker(grass, 0.1f), Darker(grass, 0.6f), 0));
    DrawMeadow(image, 0, 800, 400, 600, 46, grass);
    // The beams over the land, from the corner.
    for (int i = 0; i < 4; ++i)
        DrawSunbeam(image, 0, 0, 0.45f + 0.17f * static_cast<float>(i), 0.05f, 760,
                    Alpha(Cream(), nStage == 0 ? 0.08f : 0.16f));
    // The pool, rimmed with stones; murky before the first restoration, then glowing.
    const float px = 404, py = 418;
    image.DrawEllipse(px, py, 96, 26, Rgb(0x8A849A), Rgb(0x5A5470), Ink(), 1.5f);
    const SColour water = nStage == 0 ? Rgb(0x5A5A3A) : Mix(Teal(), Mint(), 0.35f);
    image.DrawEllipse(px, py, 84, 19, Lighter(water, 0.2f), Darker(water, 0.2f), Darker(water, 0.5f), 1.2f);
    if (nStage > 0)
    {
        DrawSoftEllipse(image, px, py, 74, 15, Alpha(Cream(), 0.45f));
        DrawSoftEllipse(image, px, py - 4, 120, 50, Alpha(Mint(), 0.2f));
        for (float x : {360.0f, 440.0f})
            image.DrawEllipse(x, py + 4, 12, 4, Rgb(0x6AAA5A), Rgb(0x4A8A4A), Ink(), 1);
        if (nStage == 2)
            for (int k = 0; k < 5; ++k)
            {
                const float a = static_cast<float>(k) * 2 * kPi / 5;
                image.DrawEllipse(440 + std::cos(a) * 4, py + 1 + std::sin(a) * 2, 4, 3, Cream(), Rose(), Ink(), 0.8f);
            }
    }
    else
        for (int k = 0; k < 6; ++k)
            DrawLine(image, 340 + static_cast<float>(k) * 22, py - 6 + static_cast<float>(k % 3) * 5,
                     356 + static_cast<float>(k) * 22, py - 6 + static_cast<float>(k % 3) * 5, 2,
                     Alpha(Rgb(0x3A3A2A), 0.6f));
    CRandom rimStones(34);
    for (int i = 0; i < 14; ++i)
    {
        const float a = static_cast<float>(i) / 14 * 2 * kPi;
        DrawRock(image, px + std::cos(a) * 92, py + std::sin(a) * 24 + 3, rimStones.Range(9, 14), rimStones.Range(6, 8),
                 400 + static_cast<uint32_t>(i), Rgb(0x9A94AA));
    }
    // The willows, whose fronds hang over the hollow.
    DrawWillow(image, 120, 440, 440, 150, 35, nStage == 0 ? Rgb(0x6A7A3A) : Rgb(0x8AAA4A));
    DrawWillow(image, 700, 420, 400, 130, 36, nStage == 0 ? Rgb(0x6A7A3A) : Rgb(0x8AAA4A));
    if (nStage == 2)
    {
        // Lanterns hung in the willows.
        DrawLanternString(image, 40, 220, 220, 200, 20, 4, 1);
        DrawLanternString(image, 600, 200, 790, 230, 20, 4, 1);
    }
}

namespace
{

CImage PaintWillowHollow(int nStage)
{
    CImage image(kScreenW, kScreenH);
    DrawWillowHollowView(image, nStage);
    const SColour grass = nStage == 0 ? Rgb(0x5A6A3A) : Rgb(0x6A8A3A);
    DrawBush(image, 40, 520, 110, 70, 47, Darker(grass, 0.15f));
    DrawBush(image, 770, 530, 120, 76, 48, Darker(grass, 0.15f));
    // A stone path down to the pool.
    CRandom path(33);
    for (int i = 0; i < 7; ++i)
    {
        const float t = static_cast<float>(i) / 6;
        DrawRock(image, 250 + 150 * t + path.Range(-6, 6), 590 - 150 * t, 24 - 10 * t, 10 - 4 * t,
                 300 + static_cast<uint32_t>(i), Rgb(0xA89AB0));
    }
    // Ferns, mushrooms, flowers and a stump, all places where things hide.
    DrawFern(image, 250, 470, 60, -2.4f, Rgb(0x4A8A4A));
    DrawFern(image, 262, 470, 54, -1.2f, Rgb(0x4A8A4A));
    DrawFern(image, 560, 480, 58, -1.9f, Rgb(0x4A7A4A));
    DrawFern(image, 575, 482, 50, -0.9f, Rgb(0x4A7A4A));
    DrawMushroom(image, 520, 500, 24, Coral());
    DrawMushroom(image, 540, 505, 16, Coral());
    DrawMushroom(image, 210, 520, 20, Rose());
    image.DrawRoundedRect(600, 500, 60, 40, 6, Rgb(0x8A5A3A), Rgb(0x5A3A2A), Ink(), 1.5f);
    image.DrawEllipse(630, 500, 30, 8, Rgb(0xD8B890), Rgb(0xB8906A), Ink(), 1.5f);
    for (float r : {8.0f, 16.0f, 24.0f})
        image.DrawEllipse(630, 500, r, r * 0.26f, Alpha(Rgb(0x8A5A3A), 0), Alpha(Rgb(0x8A5A3A), 0),
                          Alpha(Rgb(0x8A5A3A), 0.7f), 1);
    // A bench under the left willow, a birdhouse on its post at the right, stones at the corners.
    const SColour wood = Rgb(0x9A6A42);
    if (nStage == 0)
    {
        DrawPoly(image, {{150, 540}, {230, 526}, {234, 534}, {154, 550}}, Body(wood));
        DrawStroke(image, {{170, 552}, {164, 572}}, 5, 5, Body(Darker(wood, 0.2f)));
    }
    else
    {
        image.DrawRoundedRect(150, 520, 90, 10, 2, Lighter(wood, 0.2f), wood, Ink(), 1.5f);
        image.DrawRoundedRect(150, 500, 90, 8, 2, Lighter(wood, 0.2f), wood, Ink(), 1.5f);
        for (float x : {158.0f, 226.0f})
        {
            DrawStroke(image, {{x, 530}, {x, 552}}, 5, 5, Body(Darker(wood, 0.2f)));
            DrawStroke(image, {{x, 498}, {x, 520}}, 4, 4, Body(Darker(wood, 0.2f)));
        }
    }
    DrawStroke(image, {{724, 560}, {724, 470}}, 6, 6, Body(Darker(wood, 0.2f)));
    DrawPoly(image, {{704, 476}, {724, 456}, {744, 476}, {744, 500}, {704, 500}}, Body(Rgb(0xC88A5A)));
    DrawPoly(image, {{700, 478}, {724, 452}, {748, 478}, {744, 480}, {724, 460}, {704, 480}}, Body(Rgb(0x7A4A6A)));
    image.DrawEllipse(724, 484, 5, 5, Ink(), Ink(), Ink(), 0);
    DrawRock(image, 30, 590, 46, 26, 49, Rgb(0x8A7A8A));
    DrawRock(image, 780, 592, 40, 22, 50, Rgb(0x8A7A8A));
    DrawGrass(image, 0, 800, 590, 30, 22, 37, Rgb(0x4A7A3A));
    DrawGrass(image, 160, 640, 440, 16, 14, 38, Rgb(0x6A8A3A));
    if (nStage == 0)
    {
        // Storm litter: broken twigs and leaves over the grass.
        CRandom litter(39);
        for (int i = 0; i < 24; ++i)
            DrawLeaf(image, litter.Range(150, 700), litter.Range(440, 590), litter.Range(4, 7), litter.Range(0, 6.28f),
                     Mix(Amber(), Rgb(0x6A7A3A), litter.Next()));
        for (int i = 0; i < 6; ++i)
        {
            const float x = litter.Range(180, 650), y = litter.Range(460, 580);
            DrawStroke(image, {{x, y}, {x + litter.Range(20, 40), y + litter.Range(-6, 6)}}, 3, 2,
                       Body(Rgb(0x5A3A2A), 1));
        }
    }
    else
    {
        DrawFlowers(image, 150, 330, 450, 500, 12, 40, Rose());
        DrawFlowers(image, 480, 680, 450, 500, 12, 41, Lavender());
        DrawFlowers(image, 20, 780, 540, 590, 12, 42, Gold());
    }
    if (nStage == 2)
    {
        // Fireflies.
        CRandom flies(43);
        for (int i = 0; i < 16; ++i)
            DrawSparkle(image, flies.Range(100, 700), flies.Range(300, 520), flies.Range(6, 11), Alpha(Gold(), 0.85f));
    }
    Vignette(image, Ink(), 0.4f);
    return image;
}

// The hollow after the storm: a fallen willow bough, and a wheelbarrow tipped over in the leaves.
std::vector<SDecoration> PaintWillowHollowDecorations()
{
    std::vector<SDecoration> out;
    {
        CImage canvas(kScreenW, kScreenH);
        DrawStroke(canvas, Curve(140, 500, 230, 470, 330, 486, 10), 16, 7, Body(Rgb(0x5A3A3A)));
        DrawStroke(canvas, Curve(230, 482, 250, 455, 280, 446), 6, 3, Body(Rgb(0x5A3A3A)));
        CRandom leaves(44);
        for (int i = 0; i < 26; ++i)
        {
            const float t = leaves.Next();
            DrawStroke(
                canvas,
                Curve(150 + 180 * t, 492 - 18 * t, 160 + 180 * t, 505, 150 + 180 * t + leaves.Range(-10, 10), 520), 3,
                1, Paint(Rgb(0x9AAA4A), Rgb(0x6A7A3A), 0.8f));
        }
        out.push_back(Cut(6, 0, canvas));
    }
    {
        CImage canvas(kScreenW, kScreenH);
        const SColour tray = Rgb(0x6A8A9A);
        DrawPoly(canvas, {{560, 500}, {640, 470}, {690, 520}, {600, 548}}, Body(tray));
        DrawPoly(canvas, {{560, 500}, {600, 548}, {596, 556}, {552, 508}}, Body(Darker(tray, 0.2f)));
        DrawStroke(canvas, {{640, 470}, {700, 440}}, 5, 4, Body(Rgb(0x8A5A3A)));
        DrawStroke(canvas, {{690, 520}, {730, 486}}, 5, 4, Body(Rgb(0x8A5A3A)));
        canvas.DrawEllipse(575, 544, 16, 16, Rgb(0x6A6A80), Rgb(0x3A3A50), Ink(), 1.5f);
        canvas.DrawEllipse(575, 544, 5, 5, Gold(), Amber(), Ink(), 1);
        CRandom leaves(45);
        for (int i = 0; i < 18; ++i)
            DrawLeaf(canvas, leaves.Range(600, 700), leaves.Range(530, 556), leaves.Range(5, 8), leaves.Range(0, 6.28f),
                     Mix(Amber(), Coral(), leaves.Next()));
        out.push_back(Cut(11, 0, canvas));
    }
    return out;
}

// Chapter 3, the Old Mill, at rose twilight: the mill and its wheel on the stream, a stone bridge at
// the left; no particles here, but flowering vines grow over it from the first restoration on.
} // namespace

void DrawOldMillView(CImage& image, int nStage)
{
    const SColour skyTop = nStage == 0 ? Mix(Night(), Ink(), 0.3f) : Night();
    const SColour skyLow = nStage == 0 ? Mix(Rose(), Lavender(), 0.6f) : Mix(Rose(), Amber(), 0.25f);
    image.FillGradient(0, 0, kScreenW, kScreenH, skyTop, Darker(skyLow, 0.5f));
    image.FillGradient(0, 0, kScreenW, 340, skyTop, skyLow);
    DrawStars(image, 0, 0, 800, 180, nStage == 2 ? 70 : 30, 51, 0.7f);
    // A crescent moon: a disc with a sky-coloured bite.
    image.DrawGlow(150, 90, 90, Alpha(Cream(), 0.25f));
    image.DrawEllipse(150, 90, 26, 26, Lighter(Cream(), 0.5f), Cream(), Alpha(Gold(), 0.5f), 1.5f);
    image.DrawEllipse(162, 82, 24, 24, Mix(skyTop, skyLow, 58.0f / 339), Mix(skyTop, skyLow, 106.0f / 339),
                      Alpha(Night(), 0), 0);
    CRandom clouds(52);
    for (int i = 0; i < (nStage == 0 ? 7 : 3); ++i)
    {
        const float cx = clouds.Range(-40, 840), cy = clouds.Range(60, 230), w = clouds.Range(130, 240);
        const SColour c = nStage == 0 ? Mix(Lavender(), Ink(), 0.4f) : Mix(Lavender(), Rose(), 0.4f);
        DrawCloud(image, cx, cy, w, w * 0.28f, 70 + static_cast<uint32_t>(i),
                  Paint(Alpha(Lighter(c, 0.4f), 0.9f), Alpha(c, 0.9f), 0));
    }
    DrawHills(image, -10, 810, 290, 380, 22, 0.009f, 0.5f, Wash(Rgb(0x6A4A8A), Rgb(0x5A3A7A)));
    DrawHills(image, -10, 810, 330, 420, 16, 0.014f, 2.5f, Wash(Rgb(0x4A3A6A), Rgb(0x3A2E5A)));
    // Trees behind the mill.
    DrawTree(image, 760, 390, 220, 53, Rgb(0x5A6A7A));
    DrawTree(image, 380, 360, 170, 54, Rgb(0x4A5A7A));
    // The banks and the stream, which runs from the wheel to the left under the bridge.
    const SColour grass = Rgb(0x4A6A5A);
    DrawLand(
        image, -10, 810, [](float x) { return 396 + 6 * std::sin(x * 0.02f); },
        Paint(Lighter(grass, 0.15f), Darker(grass, 0.4f), 1.5f));
    image.DrawShape(
        -10, 420, 480, 560, [](float x, float y) { return std::max(std::fabs(y - (486 - x * 0.04f)) - 38, x - 476); },
        Mix(Lavender(), Teal(), 0.5f), Mix(Dusk(), Teal(), 0.4f), Ink(), 1.5f);
    CRandom ripples(55);
    for (int i = 0; i < 40; ++i)
    {
        const float x = ripples.Range(0, 520), y = 486 - x * 0.04f + ripples.Range(-30, 30);
        DrawLine(image, x, y, x + ripples.Range(10, 30), y, 1.5f, Alpha(Cream(), 0.35f));
    }
    // The mill: stone below, timber above, a slate roof, and its wheel in the race at the left.
    const SColour stone = Rgb(0x9A90A8), timber = Rgb(0xD8C0A0);
    DrawPoly(image, {{470, 430}, {470, 330}, {720, 330}, {720, 430}}, Body(stone, 1.8f));
    CRandom blocks(56);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c)
        {
            const float x = 474 + static_cast<float>(c) * 41 + static_cast<float>(r % 2) * 20,
                        y = 334 + static_cast<float>(r) * 19;
            if (x + 36 < 718)
                image.DrawRoundedRect(x, y, 36, 16, 3, Alpha(Lighter(stone, 0.15f + blocks.Range(0, 0.1f)), 0.8f),
                                      Alpha(stone, 0.8f), Alpha(Darker(stone, 0.4f), 0.8f), 1);
        }
    DrawPoly(image, {{480, 330}, {480, 220}, {710, 220}, {710, 330}}, Body(timber, 1.8f));
    for (float x : {480.0f, 556.0f, 634.0f, 710.0f})
        DrawLine(image, x, 222, x, 330, 6, Rgb(0x6A4A3A));
    DrawLine(image, 480, 276, 710, 276, 6, Rgb(0x6A4A3A));
    const Points roof = nStage == 0 ? Points{{464, 224}, {520, 170}, {548, 184}, {570, 150}, {734, 224}}
                                    : Points{{464, 224}, {595, 146}, {734, 224}};
    DrawPoly(image, roof, Body(Rgb(0x5A5A8A), 1.8f));
    for (int r = 1; r < 4; ++r)
    {
        const float f = static_cast<float>(r) / 4, y = 146 + 78 * f, half = 135 * f;
        DrawLine(image, 595 - half + 3, y, 595 + half - 3, y, 1.5f, Alpha(Ink(), 0.4f));
    }
    const float lit = nStage == 0 ? 0.0f : 1.0f;
    for (float x : {500.0f, 660.0f})
    {
        if (lit > 0)
            image.DrawGlow(x + 15, 250, 50, Alpha(Gold(), 0.35f));
        image.DrawRoundedRect(x, 232, 30, 36, 3, Mix(Rgb(0x3A3A5A), Gold(), lit), Mix(Rgb(0x2A2A4A), Amber(), lit),
                              Ink(), 1.5f);
        DrawLine(image, x + 15, 233, x + 15, 267, 1.5f, Ink());
        if (nStage == 0)
            DrawPoly(image, {{x - 14, 230}, {x, 232}, {x, 268}, {x - 12, 274}}, Body(Rgb(0x7A5A4A)));
        if (nStage == 2)
        {
            image.DrawRoundedRect(x - 4, 268, 38, 10, 2, Rgb(0x9A6A42), Rgb(0x6A4A32), Ink(), 1.2f);
            DrawFlowers(image, x, x + 30, 262, 268, 5, static_cast<uint32_t>(x), Rose());
        }
    }
    image.DrawRoundedRect(580, 350, 34, 80, 17, Rgb(0x7A4A32), Rgb(0x5A3626), Ink(), 1.5f);
    if (lit > 0)
        image.DrawGlow(597, 390, 34, Alpha(Gold(), 0.25f));
    // The race and the wheel.
    DrawPoly(image, {{330, 300}, {470, 300}, {470, 312}, {330, 312}}, Body(Rgb(0x6A4A3A)));
    DrawLine(image, 332, 300, 468, 300, 3, Alpha(Mix(Teal(), Cream(), 0.4f), 0.9f));
    DrawMillWheel(image, 400, 400, 96, nStage == 0);
    if (nStage > 0)
        for (int i = 0; i < 5; ++i)
            DrawStroke(image,
                       Curve(330 + static_cast<float>(i) * 5, 312, 322, 360, 318 + static_cast<float>(i) * 4, 440), 3,
                       2, {Alpha(Cream(), 0.7f), Alpha(Mix(Teal(), Cream(), 0.5f), 0.6f), Alpha(Cream(), 0), 0});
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
    DrawLine(image, 60, 412, 300, 412, 4, Alpha(Lighter(Rgb(0xB0A8C0), 0.3f), 0.9f));
    for (float x = 70; x < 300; x += 24)
        DrawStroke(image, {{x, 392}, {x, 410}}, 4, 4, Body(Rgb(0x8A7090), 1));
    DrawLine(image, 62, 394, 298, 394, 4, Rgb(0x8A7090));
}

namespace
{

CImage PaintOldMill(int nStage)
{
    CImage image(kScreenW, kScreenH);
    DrawOldMillView(image, nStage);
    const SColour grass = Rgb(0x4A6A5A);
    // The near bank: a path, barrels, a sack, grass and flowers.
    DrawLand(
        image, -10, 810, [](float x) { return 540 + 10 * std::sin(x * 0.015f) - (x > 520 ? 0 : 0); },
        Paint(Darker(grass, 0.1f), Darker(grass, 0.5f), 1.5f));
    for (int i = 0; i < 6; ++i)
        DrawRock(image, 597 + static_cast<float>(i) * 8 - static_cast<float>(i * i) * 6,
                 440 + static_cast<float>(i) * 20, 20 + static_cast<float>(i) * 2, 8 + static_cast<float>(i),
                 600 + static_cast<uint32_t>(i), Rgb(0xB0A8C0));
    DrawMeadow(image, 0, 800, 520, 600, 62, grass);
    DrawBush(image, 330, 560, 90, 50, 63, Darker(grass, 0.1f));
    // A handcart by the path.
    image.DrawRoundedRect(360, 488, 70, 26, 3, Rgb(0xA0704A), Rgb(0x7A4E32), Ink(), 1.5f);
    DrawLine(image, 430, 492, 470, 470, 4, Rgb(0x6A4A3A));
    image.DrawEllipse(380, 516, 14, 14, Rgb(0x8A6A4A), Rgb(0x5A3A2A), Ink(), 1.5f);
    image.DrawEllipse(380, 516, 4, 4, Rgb(0x3A2E4A), Rgb(0x3A2E4A), Ink(), 1);
    DrawBarrel(image, 740, 470, 48);
    DrawBarrel(image, 772, 478, 42);
    if (nStage > 0)
    {
        DrawSack(image, 680, 470, 36, 3);
        DrawSack(image, 650, 474, 30, -2);
    }
    DrawReeds(image, 0, 90, 470, 90, 14, 57, Rgb(0x4A7A5A), nStage == 0 ? 0.8f : 0.05f);
    DrawGrass(image, 0, 800, 598, 26, 20, 58, Rgb(0x3A6A4A));
    DrawPebbles(image, 40, 760, 550, 596, 20, 59, Rgb(0x8A84A0));
    if (nStage == 2)
    {
        DrawFlowers(image, 20, 780, 550, 590, 16, 60, Rose());
        DrawBunting(image, 464, 224, 300, 320, 16, 8);
        DrawLanternString(image, 734, 224, 800, 300, 10, 2, 1);
    }
    Vignette(image, Ink(), 0.45f);
    return image;
}

// A flowering vine along local x, centred on its origin, its leaves and blossoms on both sides so that
// it reads the same however it is turned.
CImage PaintVine(uint32_t nSeed, int nLength)
{
    const int h = 120;
    CImage image(nLength, h);
    const float cy = static_cast<float>(h) / 2, L = static_cast<float>(nLength);
    CRandom random(nSeed);
    Points stem;
    for (int i = 0; i <= 24; ++i)
    {
        const float t = static_cast<float>(i) / 24;
        stem.push_back({8 + t * (L - 16), cy + 14 * std::sin(t * 9 + static_cast<float>(nSeed)) * (0.4f + 0.6f * t)});
    }
    DrawStroke(image, stem, 5, 9, Body(Rgb(0x5A4A3A), 1.3f));
    for (size_t i = 1; i < stem.size(); ++i)
    {
        const float x = stem[i].first, y = stem[i].second;
        for (float side : {-1.0f, 1.0f})
        {
            if (random.Next() < 0.25f)
                continue;
            const float a = side * random.Range(0.6f, 1.3f) - kPi / 2 * side + kPi / 2 * side;
            DrawStroke(image, Curve(x, y, x + 6, y + side * 12, x + random.Range(-4, 10), y + side * 22), 2, 1,
                       Body(Rgb(0x4A6A3A), 0.8f));
            DrawLeaf(image, x + random.Range(-4, 10), y + side * random.Range(16, 28), random.Range(8, 12),
                     a + side * 1.2f, Mix(Rgb(0x5A9A4A), Mint(), random.Range(0.0f, 0.3f)));
        }
        if (i % 3 == 1)
        {
            const float side = i % 2 ? 1.0f : -1.0f, fx = x + random.Range(-6, 6), fy = y + side * random.Range(10, 30);
            const SColour petal = i % 2 ? Rose() : Mix(Rose(), Cream(), 0.5f);
            for (int k = 0; k < 5; ++k)
            {
                const float b = static_cast<float>(k) * 2 * kPi / 5;
                image.DrawEllipse(fx + std::cos(b) * 5, fy + std::sin(b) * 5, 4.5f, 4.5f, Lighter(petal, 0.3f), petal,
                                  Darker(petal, 0.5f), 0.8f);
            }
            image.DrawEllipse(fx, fy, 3, 3, Gold(), Amber(), Ink(), 0.6f);
        }
    }
    return image;
}

// The mill's decorations: spilt flour sacks and a fallen sign, the vines, and the festival garland over
// the door at the end.
std::vector<SDecoration> PaintOldMillDecorations()
{
    std::vector<SDecoration> out;
    {
        CImage canvas(kScreenW, kScreenH);
        DrawSack(canvas, 230, 540, 40, 6);
        DrawPoly(canvas, {{250, 552}, {282, 520}, {312, 534}, {290, 560}}, Body(Rgb(0xD8C090)));
        canvas.DrawEllipse(300, 562, 34, 8, Alpha(Cream(), 0.95f), Alpha(Rgb(0xE8E0D0), 0.95f),
                           Alpha(Rgb(0xB8B0A0), 0.9f), 1);
        out.push_back(Cut(6, 2, canvas));
    }
    {
        CImage canvas(kScreenW, kScreenH);
        DrawPoly(canvas, {{560, 474}, {662, 452}, {672, 492}, {570, 514}}, Body(Rgb(0xA0704A)));
        DrawLine(canvas, 580, 484, 650, 468, 3, Alpha(Cream(), 0.8f));
        DrawLine(canvas, 584, 496, 640, 484, 3, Alpha(Cream(), 0.8f));
        DrawStroke(canvas, {{600, 514}, {604, 540}}, 6, 6, Body(Rgb(0x6A4A3A)));
        out.push_back(Cut(6, 5, canvas));
    }
    out.push_back({11, 0, PaintVine(1, 600), -300, -60});
    out.push_back({11, 1, PaintVine(2, 600), -300, -60});
    {
        CImage canvas(kScreenW, kScreenH);
        DrawStroke(canvas, Curve(560, 348, 597, 378, 634, 348, 10), 12, 12, Body(Rgb(0x4A8A4A)));
        DrawFlowers(canvas, 560, 634, 350, 372, 9, 61, Gold());
        DrawLantern(canvas, 597, 340, 26, 1);
        out.push_back(Cut(8, 7, canvas));
    }
    return out;
}

// Chapter 4, Lantern Isle, at night: the lantern house on its island, with its chimneys' tops near
// (467, 124) and (562, 124) and its lamp room at (510, 0), the town's shore far off at the left.
} // namespace

void DrawLanternIsleView(CImage& image, int nStage)
{
    image.FillGradient(0, 0, kScreenW, kScreenH, Ink(), Dusk());
    image.FillGradient(0, 0, kScreenW, 340, Ink(), Mix(Dusk(), Teal(), 0.3f));
    DrawStars(image, 0, 0, 800, 300, 110, 71, 0.9f);
    DrawMoon(image, 110, 96, 34, Mix(Cream(), Mint(), 0.2f));
    CRandom clouds(72);
    for (int i = 0; i < (nStage == 0 ? 6 : 3); ++i)
    {
        const float cx = clouds.Range(-40, 840), cy = clouds.Range(80, 260), w = clouds.Range(130, 220);
        const SColour c = Mix(Dusk(), Lavender(), 0.35f);
        DrawCloud(image, cx, cy, w, w * 0.25f, 80 + static_cast<uint32_t>(i),
                  Paint(Alpha(Lighter(c, 0.25f), 0.85f), Alpha(c, 0.85f), 0));
    }
    // The far shore with the town's lights.
    DrawHills(image, -10, 330, 318, 345, 10, 0.02f, 0.2f, Wash(Rgb(0x2A3A5A), Rgb(0x22304E)));
    for (int i = 0; i < 8; ++i)
        image.DrawGlow(20 + static_cast<float>(i) * 36, 328 + static_cast<float>(i % 3) * 3, 5,
                       Alpha(Gold(), 0.3f + 0.2f * static_cast<float>(nStage)));
    DrawWater(image, 0, 336, 800, 600, Mix(Dusk(), Teal(), 0.35f), Mix(Ink(), Dusk(), 0.4f), 73);
    DrawReflection(image, 110, 340, 22, 160, Alpha(Mix(Cream(), Mint(), 0.3f), 0.45f), 74);
    // The island: rocks under the house, and steps down to a landing.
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
    CRandom rocks(75);
    for (int i = 0; i < 9; ++i)
        DrawRock(image, rocks.Range(360, 680), rocks.Range(370, 430), rocks.Range(14, 26), rocks.Range(8, 14),
                 500 + static_cast<uint32_t>(i), Rgb(0x6A6A88));
    for (int i = 0; i < 5; ++i)
        image.DrawRoundedRect(330 - static_cast<float>(i) * 16, 380 + static_cast<float>(i) * 12, 40, 8, 2,
                              Rgb(0xA8A0B8), Rgb(0x7A7090), Ink(), 1.2f);
    const float lit = nStage == 0 ? 0.15f : 1.0f;
    DrawBush(image, 380, 346, 70, 40, 82, Rgb(0x2A5A4A));
    DrawBush(image, 650, 346, 80, 44, 83, Rgb(0x2A5A4A));
    DrawTree(image, 672, 350, 150, 84, Rgb(0x2A5A5A));
    DrawLanternHouse(image, 512, 334, 1, lit, nStage == 0, nStage == 2, 0.35f);
    if (nStage == 2)
        DrawFlowers(image, 400, 640, 340, 352, 14, 85, Rose());
    if (nStage > 0)
    {
        DrawReflection(image, 450, 460, 16, 90, Alpha(Gold(), 0.4f), 76);
        DrawReflection(image, 560, 460, 16, 90, Alpha(Gold(), 0.4f), 77);
    }
    // The landing with its boats and lamps.
    DrawJetty(image, 150, 320, 450, 500, nStage == 0);
    if (nStage > 0)
    {
        DrawBoat(image, 220, 490, 110, Rgb(0x3A6A8A), true);
        DrawPostLantern(image, 310, 444, 60, nStage == 2 ? 1.0f : 0.3f);
    }
    // Stones in the water round the island.
    CRandom stones(86);
    for (int i = 0; i < 7; ++i)
    {
        const float x = stones.Range(340, 720), y = stones.Range(438, 470);
        DrawRock(image, x, y, stones.Range(10, 18), stones.Range(5, 8), 700 + static_cast<uint32_t>(i), Rgb(0x5A5A78));
        DrawLine(image, x - 18, y + 6, x + 18, y + 6, 1.5f, Alpha(Cream(), 0.3f));
    }
}

namespace
{

CImage PaintLanternIsle(int nStage)
{
    CImage image(kScreenW, kScreenH);
    DrawLanternIsleView(image, nStage);
    if (nStage == 2)
    {
        // Quill boats out on the water.
        DrawQuillBoat(image, 640, 520, 56, 1);
        DrawQuillBoat(image, 730, 470, 40, 1);
        DrawReflection(image, 646, 530, 10, 50, Alpha(Gold(), 0.5f), 78);
        DrawReflection(image, 734, 476, 8, 40, Alpha(Gold(), 0.5f), 79);
    }
    // The near shore, where things hide: rocks, a crate, coiled rope, a buoy and reeds.
    image.DrawShape(
        -10, 520, 810, 602,
        [](float x, float y) { return 560 + 22 * std::sin(x * 0.012f + 0.5f) + 10 * std::sin(x * 0.05f) - y; },
        Rgb(0x4A4A68), Rgb(0x22223A), Ink(), 1.8f);
    DrawPebbles(image, 0, 800, 566, 598, 26, 87, Rgb(0x6A6A88));
    DrawRock(image, 60, 578, 50, 30, 88, Rgb(0x5A5A7A));
    DrawRock(image, 740, 574, 56, 32, 89, Rgb(0x5A5A7A));
    image.DrawRoundedRect(420, 556, 44, 34, 3, Rgb(0x8A6A4A), Rgb(0x5A3A2A), Ink(), 1.5f);
    DrawLine(image, 420, 572, 464, 572, 1.5f, Alpha(Ink(), 0.7f));
    for (float r : {16.0f, 11.0f, 6.0f})
        image.DrawEllipse(510, 582, r, r * 0.45f, Alpha(Cream(), 0), Alpha(Cream(), 0), Rgb(0xC8B080), 2.5f);
    image.DrawEllipse(600, 566, 10, 10, Lighter(Coral(), 0.3f), Coral(), Ink(), 1.5f);
    DrawLine(image, 591, 566, 609, 566, 3, Cream());
    if (nStage > 0)
    {
        DrawPostLantern(image, 300, 570, 70, nStage == 2 ? 1.0f : 0.4f);
        DrawBarrel(image, 360, 584, 36);
    }
    DrawReeds(image, 0, 160, 560, 110, 20, 80, Rgb(0x3A6A5A), nStage == 0 ? 0.7f : 0.0f);
    DrawReeds(image, 660, 800, 570, 120, 18, 81, Rgb(0x3A6A5A), nStage == 0 ? -0.6f : 0.0f);
    Vignette(image, Ink(), 0.5f);
    return image;
}

struct SChapterArt
{
    std::function<CImage(int)> m_Stage;
    std::function<std::vector<SDecoration>()> m_Decorations;
};

SChapterArt ChapterArt(int nChapter)
{
    switch (nChapter)
    {
    case 1:
        return {PaintReedShore, PaintReedShoreDecorations};
    case 2:
        return {PaintWillowHollow, PaintWillowHollowDecorations};
    case 3:
        return {PaintOldMill, PaintOldMillDecorations};
    default:
        return {PaintLanternIsle, [] { return std::vector<SDecoration>(); }};
    }
}

} // namespace

void AddChapterBackdrops(SSpriteSet& set, int nChapter, std::vector<SNamedTexture>* pTextures)
{
    const SChapterArt art = ChapterArt(nChapter);
    CAtlas atlas(set, "chapter" + std::to_string(nChapter) + "_");
    for (int nStage = 0; nStage < 3; ++nStage)
    {
        const int nFrame = atlas.AddPage(art.m_Stage(nStage));
        SSpriteAnim anim;
        anim.m_nFlags = 1;
        anim.m_Steps.push_back(AddStep(set, nFrame));
        set.m_Anims[static_cast<size_t>(nStage)] = anim;
    }
    for (SDecoration& d : art.m_Decorations())
    {
        const int nFrame = atlas.Add(d.m_Image, d.m_nX, d.m_nY);
        SSpriteAnim& anim = set.m_Anims[static_cast<size_t>(d.m_nAnim)];
        // An object of the scene keeps its step and tag; a picture elsewhere takes a step of its own.
        const int nStep = anim.m_Steps.at(static_cast<size_t>(d.m_nStep));
        set.m_Steps[static_cast<size_t>(nStep)].m_nFrame = nFrame;
    }
    atlas.Finish(pTextures);
}
