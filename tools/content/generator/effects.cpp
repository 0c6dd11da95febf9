#include "effects.h"

#include "art.h"
#include "board_art.h"
#include "palette.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

using namespace palette;

namespace
{

constexpr float kPi = 3.14159265f;

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
// 1 at the centre falling to 0 at the rim, raised to a power: the kit's soft light.
float Falloff(float d, float r, float fPower) { return d < r ? std::pow(1 - d / r, fPower) : 0.0f; }
float Gauss(float v, float fWidth) { return std::exp(-(v / fWidth) * (v / fWidth)); }

// Light: near-white on transparent black, with the given strength over each pixel, sampled 3 x 3
// times a pixel so that thin rays stay smooth. The strength is a function of the offset from the
// picture's origin; the colour goes from the halo's tone to white at full strength.
CImage PaintLight(int w, int h, float ox, float oy, const std::function<float(float, float)>& strength,
                  const SColour& halo = Mix(White(), Cream(), 0.35f))
{
    CImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float a = 0;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    a += Clamp01(strength(static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / 3 - ox,
                                          static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / 3 - oy));
            a /= 9;
            if (a < 1.0f / 512)
                continue;
            SColour c = Mix(halo, White(), Clamp01(a * 1.2f));
            c.a = a;
            image.Set(x, y, c);
        }
    return image;
}

// Centred on the middle of the picture.
CImage PaintLight(int w, int h, const std::function<float(float, float)>& strength,
                  const SColour& halo = Mix(White(), Cream(), 0.35f))
{
    return PaintLight(w, h, static_cast<float>(w) / 2, static_cast<float>(h) / 2, strength, halo);
}

float Radius(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

// A four-pointed twinkle of the given reach: a soft glow, rays along the axes and a hot core.
float Twinkle(float dx, float dy, float fReach, float fRayWidth, float fDiagonal)
{
    const float d = Radius(dx, dy);
    float a = 0.45f * Falloff(d, fReach, 2) + Gauss(d, fReach * 0.2f);
    a += Falloff(std::fabs(dx), fReach, 1.6f) * Gauss(dy, fRayWidth);
    a += Falloff(std::fabs(dy), fReach, 1.6f) * Gauss(dx, fRayWidth);
    if (fDiagonal > 0)
    {
        const float u = (dx + dy) * 0.7071f, v = (dx - dy) * 0.7071f;
        a += fDiagonal * Falloff(std::fabs(u), fReach * 0.6f, 2) * Gauss(v, fRayWidth * 0.8f);
        a += fDiagonal * Falloff(std::fabs(v), fReach * 0.6f, 2) * Gauss(u, fRayWidth * 0.8f);
    }
    return a;
}

// Rays round the origin: n of them, sharpened by the power, each fading out towards the reach.
float Rays(float dx, float dy, int n, float fSharpness, float fPhase)
{
    const float theta = std::atan2(dy, dx);
    return std::pow(std::max(0.0f, std::cos(static_cast<float>(n) * 0.5f * (theta + fPhase))), fSharpness);
}

// A small generator of its own, so that the pictures never change with the C library.
class CShapeNoise
{
public:
    explicit CShapeNoise(uint32_t nSeed) : m_nState(nSeed * 2654435761u + 12345) {}
    float Next()
    {
        m_nState = m_nState * 1664525u + 1013904223u;
        return static_cast<float>(m_nState >> 8) / 16777216.0f;
    }

private:
    uint32_t m_nState;
};

// A puff of smoke: soft overlapping clouds of pale light; the seed varies their lay.
CImage PaintPuff(int nSize, int nSeed, float fStrength)
{
    CImage image(nSize, nSize);
    CShapeNoise noise(static_cast<uint32_t>(nSeed) + 31);
    const float c = static_cast<float>(nSize) / 2;
    for (int i = 0; i < 8; ++i)
    {
        const float a = noise.Next() * 2 * kPi, d = noise.Next() * c * 0.3f;
        const float r = c * (0.6f + 0.25f * noise.Next());
        SColour tone = Mix(White(), Lavender(), 0.15f + 0.2f * noise.Next());
        tone.a = fStrength * (0.5f + 0.3f * noise.Next());
        image.DrawGlow(c + d * std::cos(a), c + d * std::sin(a), std::min(r, c - d - 0.5f), tone);
    }
    return image;
}

// A broken-off shard: an irregular polygon of three to five corners round the middle, filled with
// the material's gradient, outlined in ink and lit along one face.
CImage PaintShard(int w, int h, int nSeed, const SColour& top, const SColour& bottom)
{
    CImage image(w, h);
    CShapeNoise noise(static_cast<uint32_t>(nSeed) * 7 + 3);
    const int nCorners = 3 + static_cast<int>(noise.Next() * 2.99f);
    const float cx = static_cast<float>(w) / 2, cy = static_cast<float>(h) / 2;
    const float rx = cx - 1.2f, ry = cy - 1.2f;
    const float fStart = noise.Next() * 2 * kPi;
    Points points;
    for (int i = 0; i < nCorners; ++i)
    {
        const float a =
            fStart + 2 * kPi * (static_cast<float>(i) + 0.25f * (noise.Next() - 0.5f)) / static_cast<float>(nCorners);
        const float r = 0.78f + 0.22f * noise.Next();
        points.push_back({cx + rx * r * std::cos(a), cy + ry * r * std::sin(a)});
    }
    DrawPolygon(image, points, top, bottom, Ink(), 1.0f);
    // The face that catches the light: a bright edge from the first corner towards the middle.
    const float ex = points[0].first, ey = points[0].second;
    image.DrawShape(
        0, 0, static_cast<float>(w), static_cast<float>(h),
        [=](float x, float y)
        {
            const float vx = cx - ex, vy = cy - ey, t = Clamp01(((x - ex) * vx + (y - ey) * vy) / (vx * vx + vy * vy));
            return Radius(x - ex - vx * t, y - ey - vy * t) - 0.5f;
        },
        White(0.55f), White(0.35f), White(0), 0);
    return image;
}

// The distance to a closed polygon's border, negative inside.
float BorderDistance(const Points& points, float px, float py)
{
    float d = 1e9f;
    bool bInside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    {
        const float ax = points[j].first, ay = points[j].second, bx = points[i].first, by = points[i].second;
        const float ex = bx - ax, ey = by - ay, wx = px - ax, wy = py - ay;
        const float t = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        d = std::min(d, Radius(wx - ex * t, wy - ey * t));
        if ((ay > py) != (by > py) && px < ax + (py - ay) * ex / ey)
            bInside = !bInside;
    }
    return bInside ? -d : d;
}

// A glowing outline of a cell's shape, with a faint light inside it.
CImage PaintBeacon(int w, int h, const Points& shape)
{
    return PaintLight(w, h, 0, 0,
                      [&](float dx, float dy)
                      {
                          const float d = BorderDistance(shape, dx, dy);
                          return 0.95f * Gauss(d, 2.2f) + (d < 0 ? 0.18f * Clamp01(-d / 10) : 0.0f);
                      });
}

// A falling petal: a rounded leaf shape, tip to the right, with a vein and the ink outline.
CImage PaintPetal(const SColour& top, const SColour& bottom)
{
    CImage image(18, 14);
    const float cx = 9, cy = 7;
    image.DrawShape(
        1, 1, 17, 13,
        [=](float x, float y)
        {
            // Two discs overlapping: their lens is the petal.
            const float d1 = Radius(x - cx, y - (cy - 6)) - 10.5f, d2 = Radius(x - cx, y - (cy + 6)) - 10.5f;
            return std::max(d1, d2);
        },
        top, bottom, Ink(), 1.2f);
    image.DrawShape(
        3, 6, 15, 8, [=](float, float y) { return std::fabs(y - cy) - 0.35f; }, Mix(bottom, Ink(), 0.3f),
        Mix(bottom, Ink(), 0.3f), Ink(0), 0);
    return image;
}

// The hint's arrow: pointing down, gold with the ink outline.
CImage PaintDownArrow()
{
    CImage image(24, 28);
    DrawPolygon(image, {{8, 2}, {16, 2}, {16, 13}, {22, 13}, {12, 26}, {2, 13}, {8, 13}}, Cream(), Gold(), Ink(), 2);
    image.DrawGlow(11, 7, 4, White(0.5f));
    return image;
}

struct SPicture
{
    int m_nAnim, m_nStep;
    CImage m_Image;
    int m_nDx, m_nDy; // where the picture's top-left lies from the origin
};

void AddCentred(std::vector<SPicture>& pictures, int nAnim, int nStep, CImage image)
{
    const int dx = -image.Width() / 2, dy = -image.Height() / 2;
    pictures.push_back({nAnim, nStep, std::move(image), dx, dy});
}

// The ribbons: per column a tint, the same all along v; across u a hot core in a soft halo that is
// clear at both sides, so that a ribbon has no hard edge and no column bleeds into the next.
void PaintRibbons(CImage& texture)
{
    const SColour kTints[kRibbonColumns] = {
        Rgb(0xFFE9C2), Rgb(0x8CC8FF), Gold(),   Amber(),  Coral(),  Rose(),   Lavender(), Teal(),
        Mint(),        Piece(0),      Piece(3), Piece(5), Piece(6), Piece(7), Cream(),    White(),
    };
    for (int s = 0; s < kRibbonColumns; ++s)
        for (int x = 0; x < kRibbonColumnWidth; ++x)
        {
            const float u = (static_cast<float>(x) + 0.5f) / kRibbonColumnWidth * 2 - 1; // -1 .. 1 across
            const float a = Clamp01(0.7f * Falloff(std::fabs(u), 1.0f, 1.4f) + 0.9f * Gauss(u, 0.35f)) *
                            Clamp01((1 - std::fabs(u)) * 16 - 0.5f);
            SColour c = Mix(kTints[s], White(), Clamp01(Gauss(u, 0.3f) * 0.8f));
            c.a = a;
            for (int y = 0; y < kRibbonHeight; ++y)
                texture.Set(s * kRibbonColumnWidth + x, y, a > 0 ? c : SColour{0, 0, 0, 0});
        }
}

std::vector<SPicture> PaintPictures()
{
    std::vector<SPicture> pictures;
    // 1: a spark. 2: a round spark to be tinted, and a sharp glint.
    AddCentred(pictures, 1, 0, PaintLight(16, 16, [](float x, float y) { return Twinkle(x, y, 7.5f, 0.8f, 0); }));
    AddCentred(pictures, 2, 0,
               PaintLight(16, 16,
                          [](float x, float y)
                          { return 0.75f * Falloff(Radius(x, y), 7.5f, 2) + Gauss(Radius(x, y), 2.2f); }));
    AddCentred(pictures, 2, 1, PaintLight(16, 16, [](float x, float y) { return Twinkle(x, y, 7.5f, 0.55f, 0.6f); }));
    // 4: the large soft glow.
    AddCentred(pictures, 4, 0,
               PaintLight(64, 64, [](float x, float y) { return 0.9f * Falloff(Radius(x, y), 31.5f, 2.2f); }));
    // 5: an ember, drawn out along x, the way it flies.
    AddCentred(pictures, 5, 0,
               PaintLight(16, 10,
                          [](float x, float y)
                          {
                              const float d = Radius(x / 7.5f, y / 4.5f);
                              return 0.8f * Falloff(d, 1, 1.5f) + Gauss(Radius(x / 2.5f, y / 1.5f), 1);
                          }));
    // 7: a rayed glow and a rayed ring, both of radius 42.
    AddCentred(pictures, 7, 0,
               PaintLight(88, 88,
                          [](float x, float y)
                          {
                              const float d = Radius(x, y);
                              return 0.75f * Falloff(d, 26, 2) + 0.8f * Rays(x, y, 12, 18, 0) * Falloff(d, 42, 1.3f) +
                                     0.45f * Rays(x, y, 12, 30, kPi / 12) * Falloff(d, 30, 1.5f) + Gauss(d, 4);
                          }));
    AddCentred(pictures, 7, 1,
               PaintLight(88, 88,
                          [](float x, float y)
                          {
                              const float d = Radius(x, y);
                              const float fOut = Clamp01((d - 26) / 6) * (d < 42 ? (42 - d) / 10 : 0.0f);
                              return 0.85f * Gauss(d - 33, 2.5f) + Rays(x, y, 16, 40, 0) * std::min(fOut, 1.0f) +
                                     0.12f * Falloff(d, 33, 0.5f);
                          }));
    // 8: four lock shards of steel.
    for (int i = 0; i < 4; ++i)
        AddCentred(pictures, 8, i, PaintShard(16, 16, 80 + i, Mix(Lavender(), White(), 0.7f), Rgb(0x6A7090)));
    // 9: two soft puffs.
    for (int i = 0; i < 2; ++i)
        AddCentred(pictures, 9, i, PaintPuff(48, 90 + i, 0.42f));
    // 10: the burst's flash.
    AddCentred(pictures, 10, 0, PaintLight(32, 32, [](float x, float y) { return Twinkle(x, y, 15.5f, 1.6f, 0.5f); }));
    // 11: a halo, brightest on a ring at two thirds of its radius.
    AddCentred(pictures, 11, 0,
               PaintLight(56, 56,
                          [](float x, float y)
                          {
                              const float d = Radius(x, y);
                              return (0.3f * Falloff(d, 27, 1.5f) + 0.6f * Gauss(d - 17, 5.5f)) * Clamp01((27 - d) / 3);
                          }));
    // 12: a grain.
    AddCentred(pictures, 12, 0, PaintLight(6, 6, [](float x, float y) { return Falloff(Radius(x, y), 2.9f, 1.2f); }));
    // 14: the soft square glow over a hinted cell.
    AddCentred(pictures, 14, 0,
               PaintLight(48, 48,
                          [](float x, float y)
                          {
                              const float d =
                                  std::pow(std::pow(std::fabs(x), 4.0f) + std::pow(std::fabs(y), 4.0f), 0.25f);
                              return 0.85f * Falloff(d, 23.5f, 1.4f);
                          }));
    // 16: a ray from the origin along +x, and a wide shaft.
    pictures.push_back({16, 0,
                        PaintLight(96, 12, 0, 6,
                                   [](float x, float y)
                                   {
                                       const float t = Clamp01(x / 96);
                                       return std::pow(1 - t, 1.3f) * Gauss(y, 1.6f + 1.2f * t) +
                                              0.6f * Gauss(Radius(x, y), 3);
                                   }),
                        0, -6});
    pictures.push_back({16, 1,
                        PaintLight(96, 40, 0, 20,
                                   [](float x, float y)
                                   {
                                       const float t = Clamp01(x / 96);
                                       return 0.8f * std::pow(1 - t, 1.2f) * Gauss(y, 6 + 8 * t) *
                                              Clamp01((20 - std::fabs(y)) / 3);
                                   }),
                        0, -20});
    // 18: five ice shards.
    for (int i = 0; i < 5; ++i)
        AddCentred(pictures, 18, i, PaintShard(14, 20, 180 + i, Rgb(0xF0FAFF), Rgb(0x7CC4EE)));
    // 19: the pieces by type as the board shows them, the wild piece's frame last.
    for (int i = 0; i < 10; ++i)
        AddCentred(pictures, 19, i, PaintBoardPiece(i));
    AddCentred(pictures, 19, 10, PaintBoardWild());
    // 20: three stone chips, 21: four splinters of a block, 22: five shards of each kind of layer.
    for (int i = 0; i < 3; ++i)
        AddCentred(pictures, 20, i, PaintShard(14, 14, 200 + i, Rgb(0xCFC9D8), Rgb(0x77718A)));
    for (int i = 0; i < 4; ++i)
        AddCentred(pictures, 21, i, PaintShard(14, 14, 210 + i, Rgb(0xEDB878), Rgb(0x97603A)));
    const SColour kLayers[3][2] = {
        {Mix(Lavender(), White(), 0.5f), Lavender()}, {Lavender(), Dusk()}, {Mix(Dusk(), Rose(), 0.35f), Night()}};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 5; ++i)
            AddCentred(pictures, 22, 5 * k + i, PaintShard(16, 16, 220 + 5 * k + i, kLayers[k][0], kLayers[k][1]));
    // 23: three smoke puffs.
    for (int i = 0; i < 3; ++i)
        AddCentred(pictures, 23, i, PaintPuff(32, 230 + i, 0.5f));
    // 24: a star, and the glow of a blast's reach of radius 22.
    {
        CImage star = PaintLight(40, 40, [](float x, float y) { return 0.5f * Falloff(Radius(x, y), 19.5f, 2); });
        DrawPolygon(star, StarPoints(20, 20.5f, 16), White(), Mix(White(), Cream(), 0.5f), Mix(White(), Cream(), 0.3f),
                    1);
        AddCentred(pictures, 24, 0, std::move(star));
    }
    AddCentred(pictures, 24, 1,
               PaintLight(48, 48,
                          [](float x, float y)
                          {
                              const float d = Radius(x, y);
                              return (0.55f * Falloff(d, 22, 1.2f) + 0.35f * Gauss(d - 19, 2.5f)) *
                                     Clamp01((22 - d) / 1.5f);
                          }));
    // 25: the goal's beam of light, and the hint's arrow.
    AddCentred(pictures, 25, 0,
               PaintLight(32, 96,
                          [](float x, float y)
                          {
                              const float fLength = Falloff(std::fabs(y), 48, 0.7f);
                              return (0.85f * Gauss(x, 4.5f) + 0.3f * Gauss(x, 10)) * fLength;
                          }));
    AddCentred(pictures, 25, 1, PaintDownArrow());
    // 26: the beacons of a square cell and of a hexagonal one.
    pictures.push_back({26, 0, PaintBeacon(48, 48, {{4, 4}, {44, 4}, {44, 44}, {4, 44}}), -24, -24});
    pictures.push_back(
        {26, 1, PaintBeacon(60, 52, {{4, 26}, {17, 4}, {43, 4}, {56, 26}, {43, 48}, {17, 48}}), -30, -26});
    // 27: a soft dark backing for light text.
    {
        CImage backing(64, 28);
        for (int y = 0; y < 28; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const float d =
                    Radius((static_cast<float>(x) + 0.5f - 32) / 31.5f, (static_cast<float>(y) + 0.5f - 14) / 13.5f);
                SColour c = Ink();
                c.a = 0.8f * Falloff(d, 1, 1.3f);
                if (c.a > 0)
                    backing.Set(x, y, c);
            }
        AddCentred(pictures, 27, 0, std::move(backing));
    }
    // 28: solid white from the origin, for the full-screen flash.
    {
        CImage flash(80, 60);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x)
                flash.Set(x, y, White());
        pictures.push_back({28, 0, std::move(flash), 0, 0});
    }
    // 29: a cyan sparkle.
    AddCentred(pictures, 29, 0,
               PaintLight(
                   20, 20, [](float x, float y) { return Twinkle(x, y, 9.5f, 0.8f, 0.45f); }, Rgb(0x6FF2FF)));
    // 30: two falling petals.
    AddCentred(pictures, 30, 0, PaintPetal(Mix(Rose(), White(), 0.45f), Rose()));
    AddCentred(pictures, 30, 1, PaintPetal(Mix(Cream(), Rose(), 0.25f), Mix(Rose(), Cream(), 0.35f)));
    return pictures;
}

} // namespace

SEffectsSet BuildEffectsSet(const char* pszTextureName)
{
    SEffectsSet effects;
    SSpriteSet& set = effects.m_Set;
    set.m_Textures.push_back(pszTextureName);
    PaintRibbons(effects.m_Texture);

    // The pictures fill the rest, the tallest first so that the rows pack tightly.
    std::vector<SPicture> pictures = PaintPictures();
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const SPicture& a, const SPicture& b) { return a.m_Image.Height() > b.m_Image.Height(); });
    CSheetPacker sheet(512, 512 - kRibbonHeight, 2);
    std::map<int, std::map<int, int>> frames; // animation -> step -> frame
    for (const SPicture& p : pictures)
    {
        const int nFrame = AddPicture(set, sheet, 0, p.m_Image, p.m_nDx, p.m_nDy);
        set.m_Rects.back().m_nY += kRibbonHeight;
        frames[p.m_nAnim][p.m_nStep] = nFrame;
    }
    for (int y = 0; y < 512 - kRibbonHeight; ++y)
        for (int x = 0; x < 512; ++x)
            effects.m_Texture.Set(x, kRibbonHeight + y, sheet.Sheet().Get(x, y));

    // Animations in number order; the numbers nothing draws stay empty.
    const int nAnims = frames.rbegin()->first + 1;
    for (int a = 0; a < nAnims; ++a)
    {
        SSpriteAnim anim;
        for (const auto& [nStep, nFrame] : frames[a])
            anim.m_Steps.push_back(AddStep(set, nFrame));
        set.m_Anims.push_back(anim);
    }
    return effects;
}
