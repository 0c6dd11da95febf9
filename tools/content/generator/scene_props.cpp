#include "scene_props.h"

#include <cmath>

using namespace palette;

namespace
{

constexpr float kPi = 3.14159265f;
const SColour kWood = Rgb(0x9A6A42), kIron = Rgb(0x5A5A72), kBrass = Rgb(0xD8A040);

// The point at (x, y) of a frame turned by a about (cx, cy).
std::pair<float, float> Turn(float cx, float cy, float a, float x, float y)
{
    return {cx + x * std::cos(a) - y * std::sin(a), cy + x * std::sin(a) + y * std::cos(a)};
}

void DrawFlame(CImage& image, float cx, float base, float h)
{
    image.DrawGlow(cx, base - h * 0.4f, h * 2.4f, Alpha(Amber(), 0.35f));
    image.DrawGlow(cx, base - h * 0.4f, h * 1.1f, Alpha(Gold(), 0.45f));
    DrawPoly(image,
             {{cx - h * 0.55f, base},
              {cx - h * 0.4f, base - h * 0.55f},
              {cx - h * 0.12f, base - h * 0.3f},
              {cx, base - h},
              {cx + h * 0.2f, base - h * 0.35f},
              {cx + h * 0.42f, base - h * 0.6f},
              {cx + h * 0.55f, base}},
             Paint(Rgb(0xFFE9A0), Coral(), 1.2f));
    DrawPoly(image, {{cx - h * 0.28f, base}, {cx, base - h * 0.6f}, {cx + h * 0.28f, base}}, Wash(White(), Gold()));
}

} // namespace

float ItemAxis(EItem item)
{
    switch (item)
    {
    case ItemHammer:
    case ItemTaper:
    case ItemBroom:
    case ItemOar:
        return -0.9f;
    case ItemKey:
        return 0;
    case ItemLantern:
    case ItemBucket:
        return kPi / 2;
    default:
        return 0.3f;
    }
}

void PaintItem(EItem item, CImage& image, float cx, float cy, float s)
{
    const float line = std::max(1.2f, s * 0.025f);
    switch (item)
    {
    case ItemHammer:
    {
        const float a = -0.9f;
        auto P = [&](float x, float y) { return Turn(cx, cy, a, x, y); };
        DrawStroke(image, {P(-s * 0.45f, 0), P(s * 0.3f, 0)}, s * 0.1f, s * 0.12f, Body(kWood, line));
        DrawPoly(image,
                 {P(s * 0.26f, -s * 0.28f), P(s * 0.42f, -s * 0.3f), P(s * 0.44f, s * 0.26f), P(s * 0.26f, s * 0.2f)},
                 Body(kIron, line));
        DrawStroke(image, {P(-s * 0.42f, 0), P(-s * 0.22f, 0)}, s * 0.13f, s * 0.13f, Body(Rgb(0x6A4A6A), line));
        break;
    }
    case ItemTaper:
    {
        const float a = -0.9f;
        auto P = [&](float x, float y) { return Turn(cx, cy, a, x, y); };
        DrawStroke(image, {P(-s * 0.48f, 0), P(s * 0.36f, 0)}, s * 0.07f, s * 0.06f, Body(Rgb(0x8A5A3A), line));
        DrawStroke(image, {P(-s * 0.2f, 0), P(-s * 0.08f, 0)}, s * 0.1f, s * 0.1f, Body(kBrass, line));
        DrawPoly(image, {P(s * 0.3f, -s * 0.07f), P(s * 0.48f, 0), P(s * 0.3f, s * 0.07f)}, Body(kBrass, line));
        DrawStroke(image, {P(s * 0.46f, 0), P(s * 0.5f, -s * 0.04f)}, 2, 2, Body(Cream(), 0.8f));
        break;
    }
    case ItemKey:
        DrawKey(image, cx + s * 0.06f, cy, s * 0.95f, 0);
        break;
    case ItemCan:
    {
        const SColour tin = Rgb(0x6AA0B0);
        DrawStroke(image, {{cx + s * 0.15f, cy}, {cx + s * 0.5f, cy - s * 0.3f}}, s * 0.1f, s * 0.07f, Body(tin, line));
        image.DrawEllipse(cx + s * 0.5f, cy - s * 0.31f, s * 0.07f, s * 0.05f, Lighter(tin, 0.3f), tin, Ink(), line);
        image.DrawShape(
            cx - s * 0.45f, cy - s * 0.45f, cx, cy - s * 0.05f,
            [=](float x, float y)
            { return std::fabs(std::hypot(x - (cx - s * 0.18f), y - (cy - s * 0.1f)) - s * 0.26f) - s * 0.04f; },
            Lighter(tin, 0.2f), Darker(tin, 0.2f), Ink(), line);
        image.DrawRoundedRect(cx - s * 0.32f, cy - s * 0.18f, s * 0.5f, s * 0.42f, s * 0.08f, Lighter(tin, 0.3f),
                              Darker(tin, 0.25f), Ink(), line);
        DrawLine(image, cx - s * 0.3f, cy + s * 0.05f, cx + s * 0.16f, cy + s * 0.05f, line,
                 Alpha(Darker(tin, 0.5f), 0.7f));
        break;
    }
    case ItemLantern:
        DrawStroke(image, Curve(cx - s * 0.12f, cy - s * 0.36f, cx, cy - s * 0.52f, cx + s * 0.12f, cy - s * 0.36f),
                   2.5f, 2.5f, Body(kIron, 1));
        DrawLantern(image, cx, cy - s * 0.4f, s * 0.72f, 0);
        break;
    case ItemCog:
    {
        const SColour metal = Rgb(0x9A94B0);
        image.DrawShape(
            cx - s * 0.5f, cy - s * 0.5f, cx + s * 0.5f, cy + s * 0.5f,
            [=](float x, float y)
            {
                const float r = std::hypot(x - cx, y - cy), a = std::atan2(y - cy, x - cx);
                const float tooth = std::cos(a * 8) > 0.2f ? s * 0.46f : s * 0.36f;
                return std::max(r - tooth, s * 0.12f - r);
            },
            Lighter(metal, 0.3f), Darker(metal, 0.3f), Ink(), line);
        DrawRing(image, cx, cy, s * 0.16f, s * 0.24f, Lighter(kBrass, 0.2f), kBrass, Ink(), line);
        break;
    }
    case ItemKettle:
    {
        const SColour copper = Rgb(0xC87A4A);
        DrawStroke(image,
                   Curve(cx + s * 0.18f, cy + s * 0.05f, cx + s * 0.4f, cy - s * 0.05f, cx + s * 0.48f, cy - s * 0.22f),
                   s * 0.1f, s * 0.06f, Body(copper, line));
        image.DrawShape(
            cx - s * 0.36f, cy - s * 0.5f, cx + s * 0.2f, cy - s * 0.1f,
            [=](float x, float y)
            {
                return std::max(std::fabs(std::hypot(x - (cx - s * 0.08f), y - (cy - s * 0.15f)) - s * 0.24f) -
                                    s * 0.035f,
                                y - (cy - s * 0.2f));
            },
            Lighter(kIron, 0.2f), kIron, Ink(), line);
        image.DrawEllipse(cx - s * 0.08f, cy + s * 0.1f, s * 0.32f, s * 0.26f, Lighter(copper, 0.3f),
                          Darker(copper, 0.25f), Ink(), line);
        image.DrawEllipse(cx - s * 0.08f, cy - s * 0.16f, s * 0.07f, s * 0.05f, Lighter(kBrass, 0.2f), kBrass, Ink(),
                          line);
        DrawSoftEllipse(image, cx - s * 0.18f, cy + s * 0.02f, s * 0.1f, s * 0.07f, Alpha(Cream(), 0.5f));
        break;
    }
    case ItemBroom:
    {
        const float a = -0.9f;
        auto P = [&](float x, float y) { return Turn(cx, cy, a, x, y); };
        DrawStroke(image, {P(-s * 0.5f, 0), P(s * 0.16f, 0)}, s * 0.06f, s * 0.06f, Body(kWood, line));
        DrawPoly(image,
                 {P(s * 0.12f, -s * 0.08f), P(s * 0.5f, -s * 0.2f), P(s * 0.5f, s * 0.2f), P(s * 0.12f, s * 0.08f)},
                 Body(Rgb(0xD8B060), line));
        for (int i = -2; i <= 2; ++i)
        {
            const auto a0 = P(s * 0.2f, static_cast<float>(i) * s * 0.02f),
                       a1 = P(s * 0.48f, static_cast<float>(i) * s * 0.07f);
            DrawLine(image, a0.first, a0.second, a1.first, a1.second, 1, Alpha(Rgb(0x8A6A2A), 0.8f));
        }
        DrawStroke(image, {P(s * 0.12f, -s * 0.09f), P(s * 0.12f, s * 0.09f)}, s * 0.05f, s * 0.05f,
                   Body(Coral(), line));
        break;
    }
    case ItemOar:
    {
        const float a = -0.9f;
        auto P = [&](float x, float y) { return Turn(cx, cy, a, x, y); };
        DrawStroke(image, {P(-s * 0.5f, 0), P(s * 0.16f, 0)}, s * 0.06f, s * 0.07f, Body(kWood, line));
        image.DrawShape(
            cx - s * 0.5f, cy - s * 0.5f, cx + s * 0.5f, cy + s * 0.5f,
            [=](float x, float y)
            {
                const float u = (x - cx) * std::cos(a) + (y - cy) * std::sin(a),
                            v = -(x - cx) * std::sin(a) + (y - cy) * std::cos(a);
                return std::hypot((u - s * 0.32f) / (s * 0.2f), v / (s * 0.1f)) * s * 0.1f - s * 0.1f;
            },
            Lighter(kWood, 0.3f), kWood, Ink(), line);
        DrawStroke(image, {P(-s * 0.5f, 0), P(-s * 0.36f, 0)}, s * 0.09f, s * 0.09f, Body(Teal(), line));
        break;
    }
    case ItemBucket:
    {
        DrawStroke(image, Curve(cx - s * 0.3f, cy - s * 0.12f, cx, cy - s * 0.62f, cx + s * 0.3f, cy - s * 0.12f), 2.5f,
                   2.5f, Body(kIron, 1));
        DrawPoly(image,
                 {{cx - s * 0.34f, cy - s * 0.16f},
                  {cx + s * 0.34f, cy - s * 0.16f},
                  {cx + s * 0.26f, cy + s * 0.42f},
                  {cx - s * 0.26f, cy + s * 0.42f}},
                 Body(kWood, line));
        for (float t : {0.1f, 0.75f})
            DrawLine(image, cx - s * (0.33f - 0.08f * t), cy - s * 0.16f + s * 0.58f * t, cx + s * (0.33f - 0.08f * t),
                     cy - s * 0.16f + s * 0.58f * t, s * 0.05f, kIron);
        break;
    }
    }
}

void PaintTarget(ETarget target, CImage& image, float x, float y, float s, bool bAfter)
{
    const float line = std::max(1.2f, 1.4f * s);
    switch (target)
    {
    case TargetFirePit:
        DrawFirePit(image, x, y, bAfter ? 2 : 1);
        break;
    case TargetHearth:
        image.DrawEllipse(x, y, 60 * s, 8 * s, Rgb(0x4A3A3A), Rgb(0x2A2028), Ink(), line);
        DrawStroke(image, {{x - 42 * s, y - 2 * s}, {x + 30 * s, y - 10 * s}}, 10 * s, 9 * s,
                   Body(Rgb(0x7A4A32), line));
        DrawStroke(image, {{x + 40 * s, y - 2 * s}, {x - 28 * s, y - 12 * s}}, 10 * s, 9 * s,
                   Body(Rgb(0x8A5A3A), line));
        if (bAfter)
        {
            DrawFlame(image, x - 22 * s, y - 6 * s, 34 * s);
            DrawFlame(image, x + 18 * s, y - 6 * s, 40 * s);
            DrawFlame(image, x - 2 * s, y - 4 * s, 26 * s);
        }
        else
            for (int i = 0; i < 5; ++i)
                DrawSoftEllipse(image, x - 30 * s + 15 * s * static_cast<float>(i), y - 2 * s, 8 * s, 3 * s,
                                Alpha(Rgb(0xA0A0A8), 0.6f));
        break;
    case TargetPlank:
    {
        const float w = 70 * s, h = 16 * s;
        if (bAfter)
        {
            image.DrawRoundedRect(x - w / 2, y - h, w, h, 2, Lighter(kWood, 0.35f), kWood, Ink(), line);
            for (float dx : {-w * 0.4f, w * 0.4f})
                image.DrawEllipse(x + dx, y - h / 2, 1.8f * s, 1.8f * s, Rgb(0xB0B0C0), kIron, Ink(), 0.8f);
        }
        else
        {
            DrawPoly(image,
                     {{x - w / 2, y},
                      {x - w / 2, y - h},
                      {x - w * 0.05f, y - h},
                      {x - w * 0.12f, y - h * 0.5f},
                      {x + w * 0.02f, y}},
                     Body(Darker(kWood, 0.1f), line));
            DrawPoly(image,
                     {{x + w * 0.2f, y - h * 0.2f},
                      {x + w * 0.16f, y - h},
                      {x + w / 2, y - h * 1.3f},
                      {x + w / 2, y - h * 0.3f}},
                     Body(Darker(kWood, 0.2f), line));
        }
        break;
    }
    case TargetChest:
    {
        const float w = 56 * s, h = 34 * s;
        const SColour wood = Rgb(0x8A4A3A);
        image.DrawRoundedRect(x - w / 2, y - h, w, h, 3 * s, Lighter(wood, 0.2f), Darker(wood, 0.2f), Ink(), line);
        for (float dx : {-w * 0.32f, w * 0.32f})
            DrawLine(image, x + dx, y - h + 1, x + dx, y - 1, 4 * s, kBrass);
        if (bAfter)
        {
            image.DrawGlow(x, y - h, 40 * s, Alpha(Gold(), 0.5f));
            DrawPoly(image,
                     {{x - w / 2, y - h},
                      {x - w / 2 + 4 * s, y - h - 26 * s},
                      {x + w / 2 + 4 * s, y - h - 26 * s},
                      {x + w / 2, y - h}},
                     Body(Darker(wood, 0.15f), line));
            image.DrawEllipse(x, y - h + 2 * s, w * 0.42f, 6 * s, Rgb(0xFFF0B0), Gold(), Amber(), 1);
            for (int i = 0; i < 3; ++i)
                DrawSparkle(image, x - 14 * s + 14 * s * static_cast<float>(i),
                            y - h - 8 * s - 6 * s * static_cast<float>(i % 2), 10 * s, Alpha(White(), 0.9f));
        }
        else
        {
            image.DrawShape(
                x - w / 2 - 2, y - h - 14 * s, x + w / 2 + 2, y - h + 4 * s,
                [=](float px, float py)
                {
                    return std::max(std::hypot((px - x) / (w / 2 + 1), (py - (y - h + 2 * s)) / (16 * s)) - 1,
                                    py - (y - h + 3 * s)) *
                           14 * s;
                },
                Lighter(wood, 0.3f), wood, Ink(), line);
            image.DrawRoundedRect(x - 5 * s, y - h - 2 * s, 10 * s, 12 * s, 2, Lighter(kBrass, 0.3f), kBrass, Ink(),
                                  line);
            image.DrawEllipse(x, y - h + 3 * s, 1.5f * s, 2 * s, Ink(), Ink(), Ink(), 0);
        }
        break;
    }
    case TargetFlowers:
    {
        const SColour clay = Rgb(0xC06A4A);
        if (bAfter)
        {
            for (int i = -2; i <= 2; ++i)
                DrawStroke(image,
                           Curve(x + static_cast<float>(i) * 5 * s, y - 24 * s, x + static_cast<float>(i) * 8 * s,
                                 y - 38 * s, x + static_cast<float>(i) * 10 * s, y - 50 * s),
                           2.5f * s, 1.5f * s, Body(Rgb(0x4A8A4A), 0.8f));
            DrawFlowers(image, x - 22 * s, x + 22 * s, y - 60 * s, y - 40 * s, 7, 5, Rose());
            DrawFlowers(image, x - 18 * s, x + 18 * s, y - 52 * s, y - 36 * s, 4, 6, Gold());
        }
        else
            for (int i = -2; i <= 2; ++i)
                DrawStroke(image,
                           Curve(x + static_cast<float>(i) * 5 * s, y - 24 * s, x + static_cast<float>(i) * 8 * s,
                                 y - 40 * s, x + static_cast<float>(i) * 14 * s, y - 30 * s),
                           2.5f * s, 1.5f * s, Body(Rgb(0x8A7A3A), 0.8f));
        DrawPoly(image, {{x - 20 * s, y - 26 * s}, {x + 20 * s, y - 26 * s}, {x + 15 * s, y}, {x - 15 * s, y}},
                 Body(clay, line));
        image.DrawRoundedRect(x - 23 * s, y - 30 * s, 46 * s, 7 * s, 2, Lighter(clay, 0.2f), clay, Ink(), line);
        break;
    }
    case TargetHook:
        DrawStroke(image, {{x - 26 * s, y}, {x, y}, {x, y + 8 * s}}, 4 * s, 3 * s, Body(kIron, line));
        DrawStroke(image, Curve(x - 26 * s, y + 14 * s, x - 20 * s, y + 2 * s, x - 8 * s, y), 3 * s, 2 * s,
                   Body(kIron, line));
        if (bAfter)
            DrawLantern(image, x, y + 8 * s, 30 * s, 1);
        break;
    case TargetGear:
        image.DrawRoundedRect(x - 6 * s, y - 70 * s, 12 * s, 70 * s, 3, Lighter(kWood, 0.2f), Darker(kWood, 0.2f),
                              Ink(), line);
        image.DrawEllipse(x, y - 48 * s, 7 * s, 7 * s, Rgb(0x8A8AA0), kIron, Ink(), line);
        if (bAfter)
            PaintItem(ItemCog, image, x, y - 48 * s, 52 * s);
        break;
    case TargetLitter:
        if (!bAfter)
            PaintHeap(image, x, y - 14 * s, 70 * s, 30 * s, 0, 3);
        break;
    case TargetBoat:
        DrawBoat(image, x, y, 120 * s, Rgb(0x3A7A9A));
        if (bAfter)
            for (float d : {-1.0f, 1.0f})
                DrawStroke(image, {{x + d * 30 * s, y - 22 * s}, {x - d * 34 * s, y + 6 * s}}, 4 * s, 4 * s,
                           Body(kWood, line));
        break;
    case TargetTrough:
        image.DrawShape(
            x - 50 * s, y - 30 * s, x + 50 * s, y,
            [=](float px, float py) {
                return std::max(std::hypot((px - x) / (48 * s), (py - (y - 30 * s)) / (30 * s)) - 1,
                                (y - 30 * s) - py) *
                       30 * s;
            },
            Rgb(0x9A94AA), Rgb(0x5A5470), Ink(), line);
        image.DrawEllipse(x, y - 30 * s, 48 * s, 9 * s, bAfter ? Rgb(0x9AE0E0) : Rgb(0x6A6070),
                          bAfter ? Rgb(0x4AA0B0) : Rgb(0x4A4058), Ink(), line);
        if (bAfter)
            DrawSoftEllipse(image, x - 10 * s, y - 32 * s, 26 * s, 4 * s, Alpha(White(), 0.5f));
        break;
    case TargetLampPost:
        DrawPostLantern(image, x, y, 80 * s, bAfter ? 1.0f : 0.0f);
        break;
    case TargetChimney:
        if (bAfter)
        {
            image.DrawGlow(x, y, 30 * s, Alpha(Amber(), 0.55f));
            image.DrawEllipse(x, y, 12 * s, 4 * s, Rgb(0xFFD080), Amber(), Rgb(0x6A4A52), line);
        }
        else
            for (int i = 0; i < 7; ++i)
            {
                const float a = static_cast<float>(i) * 0.9f;
                DrawStroke(image,
                           {{x - 14 * s * std::cos(a), y - 3 * s - 4 * s * std::sin(a)},
                            {x + 14 * s * std::cos(a), y - 6 * s + 3 * s * std::sin(a)}},
                           2.5f * s, 2 * s, Body(Rgb(0x6A4A32), 0.8f));
            }
        break;
    case TargetStand:
    {
        const SColour velvet = Rose();
        DrawPoly(image, {{x - 8 * s, y}, {x - 4 * s, y - 30 * s}, {x + 4 * s, y - 30 * s}, {x + 8 * s, y}},
                 Body(kBrass, line));
        image.DrawRoundedRect(x - 18 * s, y - 4 * s, 36 * s, 6 * s, 2, Lighter(kBrass, 0.2f), kBrass, Ink(), line);
        image.DrawEllipse(x, y - 34 * s, 24 * s, 8 * s, Lighter(velvet, 0.3f), Darker(velvet, 0.3f), Ink(), line);
        for (float dx : {-22.0f, 22.0f})
            image.DrawEllipse(x + dx * s, y - 33 * s, 3 * s, 4 * s, Gold(), Amber(), Ink(), 0.8f);
        if (bAfter)
            image.DrawGlow(x, y - 50 * s, 44 * s, Alpha(Gold(), 0.45f));
        break;
    }
    }
}

void PaintTangle(CImage& image, float cx, float cy, float rx, float ry, uint32_t nSeed)
{
    CRandom random(nSeed);
    const SColour rope = Rgb(0xD8C090);
    for (int i = 0; i < 7; ++i)
    {
        const float a0 = random.Range(0, 2 * kPi), a1 = a0 + random.Range(2.0f, 3.6f);
        DrawStroke(image,
                   Curve(cx + std::cos(a0) * rx, cy + std::sin(a0) * ry, cx + random.Range(-rx, rx) * 0.4f,
                         cy + random.Range(-ry, ry) * 0.4f, cx + std::cos(a1) * rx, cy + std::sin(a1) * ry),
                   2.6f, 2.6f, Body(rope, 0.9f));
    }
}

void PaintHeap(CImage& image, float cx, float cy, float w, float h, int nLook, uint32_t nSeed)
{
    CRandom random(nSeed);
    switch (nLook % 3)
    {
    case 0:
        // Leaves and twigs blown into a heap.
        for (int i = 0; i < 26; ++i)
        {
            const float t = random.Range(-0.5f, 0.5f);
            DrawLeaf(image, cx + t * w, cy + random.Range(-0.5f, 0.5f) * h * (1 - 2 * std::fabs(t)),
                     random.Range(6, 10), random.Range(0, 6.28f), Mix(Amber(), Rgb(0x7A6A3A), random.Next()));
        }
        for (int i = 0; i < 3; ++i)
        {
            const float x = cx + random.Range(-0.4f, 0.2f) * w, y = cy + random.Range(-0.3f, 0.3f) * h;
            DrawStroke(image, {{x, y}, {x + w * 0.35f, y + random.Range(-6, 6)}}, 3, 2, Body(Rgb(0x5A3A2A), 1));
        }
        break;
    case 1:
        // Two planks fallen across each other.
        DrawPoly(image,
                 {{cx - w / 2, cy + h * 0.1f},
                  {cx + w / 2, cy - h * 0.4f},
                  {cx + w / 2, cy - h * 0.1f},
                  {cx - w / 2, cy + h * 0.45f}},
                 Body(kWood));
        DrawPoly(
            image,
            {{cx - w / 2, cy - h * 0.35f}, {cx + w / 2, cy + h * 0.15f}, {cx + w / 2, cy + h * 0.5f}, {cx - w / 2, cy}},
            Body(Lighter(kWood, 0.15f)));
        break;
    default:
        DrawSack(image, cx, cy + h / 2, h * 1.1f, random.Range(-4, 4));
        break;
    }
}

void PaintTuft(CImage& image, float cx, float cy, float s, int nLook, uint32_t nSeed)
{
    switch (nLook % 4)
    {
    case 0:
        DrawGrass(image, cx - s * 0.3f, cx + s * 0.3f, cy + s * 0.4f, s, 2, nSeed, Rgb(0x4A7A4A));
        break;
    case 1:
        DrawLeaf(image, cx, cy, s * 0.45f, 0.6f + static_cast<float>(nSeed % 5), Mix(Rgb(0x5A9A4A), Amber(), 0.3f));
        break;
    case 2:
        DrawRock(image, cx, cy, s * 0.45f, s * 0.3f, nSeed, Rgb(0x8A84A0));
        break;
    default:
        DrawStroke(image, Curve(cx - s * 0.45f, cy, cx, cy - s * 0.3f, cx + s * 0.45f, cy + s * 0.1f), s * 0.16f,
                   s * 0.1f, Body(Lighter(kWood, 0.3f), 1));
        break;
    }
}
