// The main menu's set: a frame over the left of the screen that carries the title, the four round
// hot spots and the profile plaque, with the chapter picture showing to its right; the bezels over
// the hot spots, the banner that waves from the top, the emblem on it and the shade round the edges.
#include "palette.h"
#include "screen_paint.h"
#include "screen_sets.h"

#include <algorithm>
#include <cmath>

using namespace palette;

namespace
{

const char* const kMenuTexture = "menu_parts.png";

struct SHotSpot
{
    float m_fX, m_fY, m_fR;
    SColour m_Colour;
    EIcon m_Icon;
};

// Play, options, high scores, quit: the captions are drawn across their middles, the icons above.
const SHotSpot kHotSpots[4] = {
    {226, 234, 72, Teal(), IconPlay},
    {96, 406, 52, Lavender(), IconSliders},
    {226, 406, 52, Amber(), IconStar},
    {356, 406, 52, Rose(), IconCross},
};

// The profile strip's box, where the greeting and the line under it are written.
constexpr int kStripX = 85, kStripY = 550, kStripW = 320, kStripH = 50;

constexpr int kFrameW = 480, kFrameH = 600;
// The banner hangs from (515, 0) as a grid of 3 x 6 vertices: its sides are multiples of 2 and 5.
constexpr int kBannerW = 200, kBannerH = 300;
// The emblem is centred on its origin; the menu puts it at (615, 145), on the banner.
constexpr int kEmblemSize = 150;
constexpr int kShadeW = 200, kShadeH = 150, kShadePad = 2;

// The frame's right edge: a gentle bow, well left of the banner at its widest sway.
float FrameEdge(float y) { return 446 + 14 * std::sin(kPaintPi * y / 600); }

CImage PaintFrame(const SFaces& faces)
{
    CImage image(kFrameW, kFrameH);
    // The frame's shadow on the picture, then the body.
    image.DrawShape(
        0, 0, kFrameW, kFrameH, [](float x, float y) { return x - FrameEdge(y) - 16; }, Ink(0), Ink(0), Ink(0), 0);
    for (int y = 0; y < kFrameH; ++y)
        for (int x = 0; x < kFrameW; ++x)
        {
            const float d = static_cast<float>(x) + 0.5f - FrameEdge(static_cast<float>(y));
            if (d > 0 && d < 18)
                image.Set(x, y, Ink(0.5f * std::pow(1 - d / 18, 1.6f)));
        }
    image.DrawShape(
        0, 0, kFrameW, kFrameH, [](float x, float y) { return x - FrameEdge(y); }, Dusk(), Night(),
        Mix(Gold(), Amber(), 0.3f), 5);
    image.DrawShape(
        0, 0, kFrameW, kFrameH, [](float x, float y) { return x - FrameEdge(y) + 5; }, Ink(0), Ink(0), Ink(), 1.2f);
    // Soft light behind the title and the play button, faint stars over the cloth.
    image.DrawGlow(226, 90, 230, Lavender(0.28f));
    image.DrawGlow(226, 240, 150, Teal(0.22f));
    CPaintNoise noise(35);
    for (int i = 0; i < 70; ++i)
    {
        const float x = noise.Between(20, 420), y = noise.Between(20, 580);
        image.DrawGlow(x, y, noise.Between(1.5f, 3.5f), Cream(noise.Between(0.12f, 0.35f)));
    }
    // An inner gold line that follows the edge, with studs at its corners.
    image.DrawShape(
        0, 0, kFrameW, kFrameH,
        [](float x, float y)
        {
            const float dx = std::max(14 - x, x - (FrameEdge(y) - 14)), dy = std::max(14 - y, y - (kFrameH - 14));
            return std::fabs(std::max(dx, dy)) - 1;
        },
        Gold(0.7f), Gold(0.7f), Gold(0), 0);
    for (float y : {14.0f, kFrameH - 14.0f})
        for (bool bRight : {false, true})
            image.DrawGem(bRight ? FrameEdge(y) - 14 : 14, y, 6, Gold());

    // The title, with a flourish under it.
    faces.m_SerifBold.DrawText(image, "Quillmere", 56, 226, 96, Cream(), Ink(), 3, true);
    for (float s : {-1.0f, 1.0f})
    {
        DrawStroke(image, 226 + s * 22, 120, 226 + s * 130, 120, 2.5f, Gold(), Ink(0.7f), 0.8f);
        image.DrawEllipse(226 + s * 136, 120, 3.5f, 3.5f, Cream(), Gold(), Ink(0.7f), 0.8f);
    }
    image.DrawGem(226, 120, 9, Piece(4));

    // Sockets under the hot spots, so that a pressed button sinks into its frame.
    for (const SHotSpot& h : kHotSpots)
    {
        image.DrawGlow(h.m_fX, h.m_fY + 4, h.m_fR + 16, Ink(0.55f));
        image.DrawEllipse(h.m_fX, h.m_fY, h.m_fR + 2, h.m_fR + 2, Ink(), Night(), Ink(), 0);
    }
    // A divider between the hot spots and the profile plaque.
    for (float s : {-1.0f, 1.0f})
        DrawStroke(image, 226 + s * 16, 494, 226 + s * 150, 494, 2, Gold(0.8f), Ink(0.5f), 0.6f);
    for (float s : {-1.0f, 0.0f, 1.0f})
        image.DrawGem(226 + s * 162 * (s != 0), 494, s == 0 ? 6.0f : 3.5f, Gold());

    // The profile plaque round the strip: dark, for the light text of the greeting.
    const float px = kStripX - 14, py = 531, pw = kStripW + 28, ph = kFrameH - 4 - py;
    image.DrawRoundedRect(px + 2, py + 4, pw, ph, 16, Ink(0.5f), Ink(0.5f), Ink(0), 0);
    image.DrawRoundedRect(px, py, pw, ph, 16, Night(), Ink(), Mix(Gold(), Amber(), 0.3f), 3);
    image.DrawRoundedRect(px + 6, py + 6, pw - 12, ph - 12, 11, Lavender(0.1f), Dusk(0.05f), Cream(0.35f), 1);
    for (float x : {px + 13, px + pw - 13})
        image.DrawGem(x, py + ph / 2, 5, Piece(7));
    return image;
}

CImage PaintBanner()
{
    CImage image(kBannerW, kBannerH);
    const float w = kBannerW;
    const Points cloth = {{12, 6}, {w - 12, 6}, {w - 12, 276}, {w / 2, 236}, {12, 276}};
    const SColour deep = Rgb(0x6A2A5A);
    image.DrawGlow(w / 2, 150, 120, Ink(0.25f));
    DrawPolygon(image, cloth, Mix(Rose(), White(), 0.08f), deep, Ink(), 2);
    // A gold border inside the cloth, and a faint lattice.
    const Points border = {{24, 16}, {w - 24, 16}, {w - 24, 258}, {w / 2, 222}, {24, 258}};
    image.DrawShape(
        0, 0, w, kBannerH,
        [&](float x, float y)
        {
            float d = 1e9f;
            for (size_t i = 0, j = border.size() - 1; i < border.size(); j = i++)
                d = std::min(
                    d, SegmentDistance(x, y, border[j].first, border[j].second, border[i].first, border[i].second));
            return d - 1.8f;
        },
        Gold(0.9f), Amber(0.9f), Gold(0), 0);
    for (int y = 0; y < kBannerH; ++y)
        for (int x = 0; x < kBannerW; ++x)
        {
            const float u = (static_cast<float>(x) + static_cast<float>(y)) / 26,
                        v = (static_cast<float>(x) - static_cast<float>(y)) / 26;
            const float fLine = std::min(std::fabs(u - std::round(u)), std::fabs(v - std::round(v)));
            if (fLine < 0.05f && image.Get(x, y).a > 0.99f && x > 26 && x < kBannerW - 26 && y > 20)
                image.Blend(x, y, Cream(), 0.08f);
        }
    // Stars above the emblem's place, a crescent below it.
    for (int i = -1; i <= 1; ++i)
        DrawPolygon(image, StarPoints(w / 2 + 30 * static_cast<float>(i), 46 - 6 * (i == 0), i == 0 ? 10.0f : 7.0f),
                    Cream(), Gold(), Ink(0.7f), 1.2f);
    image.DrawShape(
        w / 2 - 16, 196, w / 2 + 16, 226,
        [=](float x, float y)
        { return std::max(std::hypot(x - w / 2, y - 210) - 13, -(std::hypot(x - w / 2 - 6, y - 205) - 11)); },
        Cream(), Gold(), Ink(0.7f), 1.2f);
    // The rod it hangs from, and tassels at the tips.
    image.DrawRoundedRect(2, 0, w - 4, 13, 6, Mix(Gold(), White(), 0.3f), Amber(), Ink(), 1.5f);
    for (float x : {12.0f, w - 12})
    {
        DrawStroke(image, x, 276, x, 284, 2, Gold(), Ink(0.6f), 0.6f);
        DrawPolygon(image, {{x - 5, 283}, {x + 5, 283}, {x + 3, 297}, {x - 3, 297}}, Gold(), Amber(), Ink(0.8f), 1);
    }
    return image;
}

CImage PaintEmblem()
{
    CImage image(kEmblemSize, kEmblemSize);
    const float c = kEmblemSize / 2.0f;
    image.DrawGlow(c, c + 3, c - 1, Ink(0.45f));
    image.DrawGlow(c, c, c - 1, Gold(0.3f));
    image.DrawEllipse(c, c, 62, 62, Mix(Gold(), White(), 0.35f), Mix(Amber(), Ink(), 0.2f), Ink(), 2.5f);
    image.DrawEllipse(c, c, 51, 51, Dusk(), Night(), Mix(Amber(), Ink(), 0.3f), 2);
    // The mere under a crescent moon, and the quill over it.
    image.DrawShape(
        c + 4, c - 40, c + 36, c - 8,
        [=](float x, float y)
        { return std::max(std::hypot(x - c - 20, y - c + 24) - 14, -(std::hypot(x - c - 26, y - c + 29) - 12)); },
        Cream(), Gold(), Ink(0.7f), 1);
    for (int i = 0; i < 3; ++i)
    {
        const float y0 = c + 18 + 10 * static_cast<float>(i);
        image.DrawShape(
            c - 50, y0 - 4, c + 50, y0 + 4,
            [=](float x, float y)
            {
                const float fWave = y0 + 2.5f * std::sin((x - c) * 0.28f + static_cast<float>(i));
                return std::max(std::fabs(y - fWave) - 1.6f, std::hypot(x - c, y - c) - 46);
            },
            Mint(), Teal(), Ink(0), 0);
    }
    for (const auto& s : {std::pair<float, float>{-26, -26}, {-8, -38}, {-34, -4}})
        DrawPolygon(image, StarPoints(c + s.first, c + s.second, 4.5f), White(), Cream(), Ink(0), 0);
    // The quill: a feather from the lower left up to the right, its shaft in gold.
    const float ax = c - 30, ay = c + 30, bx = c + 26, by = c - 40;
    image.DrawShape(
        c - 40, c - 46, c + 34, c + 38,
        [=](float x, float y)
        {
            const float ex = bx - ax, ey = by - ay, l = std::hypot(ex, ey);
            const float along = ((x - ax) * ex + (y - ay) * ey) / l, across = (-(x - ax) * ey + (y - ay) * ex) / l;
            const float t = along / l;
            const float half = t < 0.18f || t > 1 ? -1 : 11 * std::sin(kPaintPi * (t - 0.18f) / 0.82f);
            return std::fabs(across + 2) - half;
        },
        White(), Mix(Cream(), Lavender(), 0.4f), Ink(0.8f), 1.2f);
    DrawStroke(image, ax, ay, bx - 4, by + 5, 2.2f, Gold(), Ink(0.6f), 0.5f);
    return image;
}

// The shade: clear in the middle, darkening towards the edges and most in the corners; a border
// that repeats the edge keeps the magnified picture's rim from filtering in anything clear.
CImage PaintShade()
{
    CImage image(kShadeW + 2 * kShadePad, kShadeH + 2 * kShadePad);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
        {
            const float u = (std::clamp(static_cast<float>(x - kShadePad), 0.0f, kShadeW - 1.0f) + 0.5f) / kShadeW,
                        v = (std::clamp(static_cast<float>(y - kShadePad), 0.0f, kShadeH - 1.0f) + 0.5f) / kShadeH;
            const float d = std::hypot((u - 0.5f) * 2, (v - 0.5f) * 2);
            const float a = 0.62f * std::pow(PaintClamp01((d - 0.55f) / 0.85f), 1.4f);
            image.Set(x, y, Ink(a));
        }
    return image;
}

} // namespace

void AddMenuSet(const SFaces& faces, SScreenSets& sets)
{
    SSpriteSet set;
    set.m_Textures.push_back(kMenuTexture);
    CSheetPacker sheet(1024, 1024, 2);
    auto anim = [&](std::initializer_list<int> frames)
    {
        SSpriteAnim a;
        for (int nFrame : frames)
            a.m_Steps.push_back(AddStep(set, nFrame));
        return a;
    };
    const int nFrame = AddPicture(set, sheet, 0, PaintFrame(faces));
    const int nBanner = AddPicture(set, sheet, 0, PaintBanner());
    // The shade's rectangle leaves out the repeated border.
    const int nShade = AddPicture(set, sheet, 0, PaintShade());
    SSpriteRect& shade = set.m_Rects.back();
    shade = {0, shade.m_nX + kShadePad, shade.m_nY + kShadePad, kShadeW, kShadeH};
    set.m_Frames[static_cast<size_t>(nShade)].m_nW = kShadeW;
    set.m_Frames[static_cast<size_t>(nShade)].m_nH = kShadeH;
    const CImage emblem = PaintEmblem();
    const int nEmblem = AddPicture(set, sheet, 0, emblem, -kEmblemSize / 2, -kEmblemSize / 2);

    // The hot spots, each boxed by its circle, then the bezels over them.
    std::vector<int> spots;
    for (const SHotSpot& h : kHotSpots)
    {
        const CImage button = PaintRoundButton(h.m_fR, 2, h.m_Colour, h.m_Icon, h.m_fR * 0.25f, -h.m_fR * 0.5f);
        const int n = button.Width();
        const int f =
            AddPicture(set, sheet, 0, button, static_cast<int>(h.m_fX) - n / 2, static_cast<int>(h.m_fY) - n / 2);
        SSpriteFrame& frame = set.m_Frames[static_cast<size_t>(f)];
        frame.m_nX = static_cast<int>(h.m_fX - h.m_fR);
        frame.m_nY = static_cast<int>(h.m_fY - h.m_fR);
        frame.m_nW = frame.m_nH = static_cast<int>(2 * h.m_fR);
        spots.push_back(f);
    }
    for (const SHotSpot& h : kHotSpots)
    {
        const CImage bezel = PaintBezel(h.m_fR - 4, 10, 3);
        const int n = bezel.Width();
        spots.push_back(
            AddPicture(set, sheet, 0, bezel, static_cast<int>(h.m_fX) - n / 2, static_cast<int>(h.m_fY) - n / 2));
    }

    set.m_Anims.resize(5);
    set.m_Anims[0] = anim({nFrame});
    SSpriteAnim& hot = set.m_Anims[1];
    for (int f : spots)
        hot.m_Steps.push_back(AddStep(set, f));
    set.m_Anims[2] = anim({nBanner});
    set.m_Anims[3] = anim({nEmblem});
    set.m_Anims[4] = anim({nShade});
    sets.m_Sets[35] = set;
    sets.m_Textures.push_back(
        {kMenuTexture, sheet.Sheet(), "main-menu frame, hot spots and bezels, banner, emblem and shade (by name)"});
}
