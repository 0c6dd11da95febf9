#include "board_art.h"
#include "palette.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace palette;

namespace
{

const char* const kHudTextureName = "hud_art.png";
constexpr int kHudTextureSize = 1024;

// Where the HUD's pictures sit on the 800 x 600 screen with the HUD shown; the game draws each at its
// point, and these pieces carry the offsets from it.
constexpr int kBarX = 132, kBarY = 541, kBarPitch = 68, kBarSize = 56;
constexpr int kIconX = 125, kIconY = 590;
constexpr int kGaugeX = 2, kGaugeY = 68, kGaugeW = 24, kGaugeH = 410;
constexpr int kTimerFillX = 781, kTimerFillY = 178, kTimerFillW = 14, kTimerFillH = 350;
constexpr int kTimerLeft = 770, kTimerTop = 146, kTimerBottom = 572;
constexpr int kButtonX = 404, kButtonY = 559;
constexpr float kButtonCx = 422, kButtonCy = 579;
constexpr float kSocketX = 32, kSocketY = 25, kSocketR = 24;
constexpr int kPanelTop = 530;

// The combo meter's six lamps on an arc in the bottom-left box, the first low on the right.
std::array<float, 2> LampCentre(int k)
{
    const float a = kPi * static_cast<float>(k) / 10;
    return {10 + 74 * std::cos(a), 592 - 74 * std::sin(a)};
}

// A canvas standing for a part of the screen: it is drawn in screen pixels.
struct SScreenCanvas
{
    CImage m_Image;
    float m_fX, m_fY;
    SScreenCanvas(int x, int y, int w, int h) : m_Image(w, h), m_fX(static_cast<float>(x)), m_fY(static_cast<float>(y))
    {
    }
    // The distance function moved into the canvas's pixels.
    Sdf Local(const Sdf& d) const
    {
        const float ox = m_fX, oy = m_fY;
        return [d, ox, oy](float x, float y) { return d(x + ox, y + oy); };
    }
    void Shape(const Sdf& d, const SColour& top, const SColour& bottom, const SColour& outline, float fOutline,
               float y0 = 0, float y1 = -1)
    {
        // The gradient runs over y0..y1 of the screen, or over the whole canvas.
        const float h = static_cast<float>(m_Image.Height());
        const float a = y1 > y0 ? y0 - m_fY : 0, b = y1 > y0 ? y1 - m_fY : h;
        m_Image.DrawShape(0, a, static_cast<float>(m_Image.Width()), b, Local(d), top, bottom, outline, fOutline);
    }
    void Soft(const Sdf& d, const SColour& colour, float fSoft)
    {
        DrawSoftShape(m_Image, 0, 0, static_cast<float>(m_Image.Width()), static_cast<float>(m_Image.Height()),
                      Local(d), colour, fSoft);
    }
    void Glow(float x, float y, float r, const SColour& colour) { m_Image.DrawGlow(x - m_fX, y - m_fY, r, colour); }
    void Clear(int x, int y, int w, int h)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
            {
                int px = i - static_cast<int>(m_fX), py = j - static_cast<int>(m_fY);
                if (px >= 0 && py >= 0 && px < m_Image.Width() && py < m_Image.Height())
                    m_Image.Set(px, py, SColour{0, 0, 0, 0});
            }
    }
    // Keeps only the pixels inside the shape: what a picture may not cover stays clear.
    void KeepInside(const Sdf& d)
    {
        for (int y = 0; y < m_Image.Height(); ++y)
            for (int x = 0; x < m_Image.Width(); ++x)
            {
                float f = std::max(0.0f, std::min(1.0f, 0.5f - d(static_cast<float>(x) + 0.5f + m_fX,
                                                                 static_cast<float>(y) + 0.5f + m_fY)));
                SColour c = m_Image.Get(x, y);
                c.a *= f;
                m_Image.Set(x, y, c);
            }
    }
};

// A picture cut from a screen canvas: the part (x, y, w, h) of the screen.
CImage Cut(const SScreenCanvas& canvas, int x, int y, int w, int h)
{
    CImage part(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            part.Set(i, j,
                     canvas.m_Image.Get(x - static_cast<int>(canvas.m_fX) + i, y - static_cast<int>(canvas.m_fY) + j));
    return part;
}

// A frame of pieces placed at their screen parts, relative to the point the game draws the picture at.
int AddParts(SSpriteSet& set, CSheetPacker& sheet, const SScreenCanvas& canvas, int nPointX, int nPointY,
             std::initializer_list<std::array<int, 4>> parts)
{
    SSpriteFrame frame;
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -(1 << 20), y1 = -(1 << 20);
    for (const std::array<int, 4>& p : parts)
    {
        SSpriteRect rect = sheet.Place(Cut(canvas, p[0], p[1], p[2], p[3]), 1);
        set.m_Rects.push_back(rect);
        SSpritePiece piece;
        piece.m_nRect = static_cast<int>(set.m_Rects.size()) - 1;
        piece.m_nDx = p[0] - nPointX;
        piece.m_nDy = p[1] - nPointY;
        set.m_Pieces.push_back(piece);
        frame.m_Pieces.push_back(static_cast<int>(set.m_Pieces.size()) - 1);
        x0 = std::min(x0, piece.m_nDx), y0 = std::min(y0, piece.m_nDy);
        x1 = std::max(x1, piece.m_nDx + p[2]), y1 = std::max(y1, piece.m_nDy + p[3]);
    }
    frame.m_nX = x0, frame.m_nY = y0, frame.m_nW = x1 - x0, frame.m_nH = y1 - y0;
    set.m_Frames.push_back(frame);
    set.m_bFrameBoxes = true;
    return static_cast<int>(set.m_Frames.size()) - 1;
}

// A whole canvas as one piece, placed at its screen position relative to the point.
int AddCanvas(SSpriteSet& set, CSheetPacker& sheet, const SScreenCanvas& canvas, int nPointX, int nPointY)
{
    return AddParts(set, sheet, canvas, nPointX, nPointY,
                    {{static_cast<int>(canvas.m_fX), static_cast<int>(canvas.m_fY), canvas.m_Image.Width(),
                      canvas.m_Image.Height()}});
}

// A gold rim with an ink edge round a dusk body: the HUD's frames.
void DrawFramed(SScreenCanvas& canvas, const Sdf& d, float y0, float y1)
{
    canvas.Soft([&](float x, float y) { return d(x - 1, y - 3); }, Ink(0.55f), 5);
    canvas.Shape(d, Cream(), Amber(), Ink(), 1.2f, y0, y1);
    canvas.Shape([&](float x, float y) { return d(x, y) + 3.2f; }, Mix(Dusk(), Lavender(), 0.25f), Night(),
                 Mix(Amber(), Ink(), 0.45f), 1, y0, y1);
    // A sheen along the top.
    canvas.Shape([&](float x, float y) { return std::max(d(x, y) + 5, y - (y0 + 14)); }, White(0.12f), White(0),
                 White(0), 0, y0, y0 + 14);
}

// A recess in the panel: a dark well with a lit lower lip.
void DrawRecess(SScreenCanvas& canvas, const Sdf& d)
{
    canvas.Shape([&](float x, float y) { return d(x, y) - 1.2f; }, Lavender(0.5f), Lavender(0.5f), Lavender(0), 0);
    canvas.Shape(d, Ink(0.95f), Mix(Night(), Ink(), 0.4f), Ink(), 1);
}

// The left panel: the plate with the treasure socket, score and caption, the gauge's strip and the
// combo meter's box.

Sdf LeftPanelShape()
{
    return [](float x, float y)
    {
        float plate = BoxDistance(x, y, 70, 25.5f, 90, 45.5f, 14);
        float strip = BoxDistance(x, y, 4, 270, 24, 230, 10);
        float combo = BoxDistance(x, y, 43, 553.5f, 63, 66.5f, 20);
        return SmoothMin(SmoothMin(plate, strip, 8), combo, 10);
    };
}

void DrawLamp(SScreenCanvas& canvas, float cx, float cy)
{
    canvas.Shape([=](float x, float y) { return CircleDistance(x, y, cx, cy, 8.5f); }, Cream(), Amber(), Ink(), 1.1f);
    canvas.Shape([=](float x, float y) { return CircleDistance(x, y, cx, cy, 6); }, Rgb(0x6A4A3A), Rgb(0x2E1E24),
                 Ink(0.8f), 0.8f);
    canvas.Shape([=](float x, float y) { return CircleDistance(x, y, cx - 1.8f, cy - 2, 2); }, White(0.35f),
                 White(0.1f), White(0), 0);
}

SScreenCanvas PaintLeftPanel()
{
    SScreenCanvas canvas(0, 0, 160, 600);
    const Sdf panel = LeftPanelShape();
    DrawFramed(canvas, panel, 0, 600);
    // The gauge's channel, which the cover frames.
    DrawRecess(canvas, [](float x, float y) { return BoxDistance(x, y, 14, 273, 12.5f, 208, 5); });
    // The treasure socket, the score's label and the caption's label over the socket's foot.
    canvas.Shape([](float x, float y) { return CircleDistance(x, y, kSocketX, kSocketY, kSocketR + 3); }, Cream(),
                 Amber(), Ink(), 1.2f);
    // A pale well, so that the treasure's dark shadow shows what is still to find.
    canvas.Shape([](float x, float y) { return CircleDistance(x, y, kSocketX, kSocketY, kSocketR); },
                 Mix(Dusk(), Lavender(), 0.35f), Mix(Lavender(), Cream(), 0.3f), Mix(Amber(), Ink(), 0.5f), 1);
    canvas.Glow(kSocketX, kSocketY + 4, kSocketR - 4, White(0.25f));
    canvas.Shape(
        [](float x, float y)
        {
            return std::max(CircleDistance(x, y, kSocketX, kSocketY, kSocketR - 1),
                            -CircleDistance(x, y, kSocketX, kSocketY + 4, kSocketR - 2));
        },
        Ink(0.5f), Ink(0.3f), Ink(0), 0);
    DrawRecess(canvas, [](float x, float y) { return BoxDistance(x, y, 107.5f, 18.5f, 51, 12.5f, 8); });
    DrawRecess(canvas, [](float x, float y) { return BoxDistance(x, y, 83, 45.5f, 45, 10.5f, 8); });
    for (float x : {62.0f, 152.0f})
        canvas.m_Image.DrawGem(x, 18.5f, 2.2f, Gold());
    // The combo meter: a lantern in the corner and its six lamps round it.
    for (int k = 0; k < 6; ++k)
    {
        const std::array<float, 2> c = LampCentre(k);
        DrawLamp(canvas, c[0], c[1]);
    }
    const float lx = 30, ly = 568;
    canvas.Shape([=](float x, float y) { return BoxDistance(x, y, lx, ly - 12, 6, 2.5f, 1.5f); }, Cream(), Amber(),
                 Ink(), 1);
    canvas.Shape([=](float x, float y) { return BoxDistance(x, y, lx, ly, 8, 10, 4); }, Rgb(0xFFE8A0), Amber(), Ink(),
                 1.2f);
    canvas.Shape([=](float x, float y) { return BoxDistance(x, y, lx, ly + 12, 7, 2.5f, 1.5f); }, Cream(), Amber(),
                 Ink(), 1);
    canvas.Glow(lx, ly, 7, White(0.6f));
    canvas.Shape([=](float x, float y) { return std::fabs(CircleDistance(x, y, lx, ly - 18, 3.5f)) - 0.9f; }, Gold(),
                 Amber(), Ink(), 0.6f);
    // Nothing outside the HUD's boxes.
    canvas.KeepInside(panel);
    return canvas;
}

// The cover over the gauge: the glass tube's rim, its caps and marks, and a streak of light; the
// gauge shows through.
SScreenCanvas PaintGaugeCover()
{
    SScreenCanvas canvas(0, 58, 30, 428);
    const Sdf tube = [](float x, float y) { return BoxDistance(x, y, 14, 273, 12.5f, 208, 5); };
    canvas.Shape([&](float x, float y) { return std::fabs(tube(x, y) + 0.5f) - 1.6f; }, Cream(), Amber(), Ink(), 0.8f);
    canvas.Shape([&](float x, float y) { return std::max(BoxDistance(x, y, 8, 273, 1.6f, 196, 1.6f), tube(x, y) + 2); },
                 White(0.35f), White(0.15f), White(0), 0);
    for (int i = 1; i < 10; ++i)
    {
        const float y0 = kGaugeY + kGaugeH * (1 - static_cast<float>(i) / 10);
        const float w = i == 5 ? 7.0f : 4.0f;
        canvas.Shape([=](float x, float y)
                     { return BoxDistance(x, y, kGaugeX + kGaugeW - w / 2, y0, w / 2, 0.7f, 0.5f); },
                     Cream(0.8f), Cream(0.8f), Ink(0), 0);
    }
    for (float y0 : {62.0f, 483.0f})
    {
        canvas.Shape([=](float x, float y) { return BoxDistance(x, y, 14, y0, 13.5f, 3.5f, 3); }, Cream(), Amber(),
                     Ink(), 1);
        canvas.m_Image.DrawGem(14, y0 - 58, 2.2f, Mint());
    }
    return canvas;
}

// The layer gauge: a column of glowing water, brighter toward its top, with a few bubbles.
CImage PaintGauge()
{
    CImage image(kGaugeW, kGaugeH);
    image.FillGradient(0, 0, kGaugeW, kGaugeH, Mix(Mint(), Cream(), 0.35f), Mix(Teal(), Dusk(), 0.35f));
    for (int y = 0; y < kGaugeH; ++y)
        for (int x = 0; x < kGaugeW; ++x)
        {
            float f = 1 - std::fabs((static_cast<float>(x) + 0.5f) / kGaugeW - 0.4f) * 2;
            image.Blend(x, y, White(), 0.2f * std::max(0.0f, f) * std::max(0.0f, f));
        }
    for (int i = 0; i < 26; ++i)
    {
        float x = 5 + 14 * std::fmod(static_cast<float>(i) * 0.618f, 1.0f), y = 8 + 15.5f * static_cast<float>(i);
        float r = 1.2f + static_cast<float>(i % 3) * 0.6f;
        image.DrawEllipse(x, y, r, r, White(0.45f), White(0.15f), White(0.6f), 0.6f);
    }
    return image;
}

SScreenCanvas PaintLampGlow(int k)
{
    const std::array<float, 2> c = LampCentre(k);
    SScreenCanvas canvas(static_cast<int>(c[0]) - 15, static_cast<int>(c[1]) - 15, 30, 30);
    canvas.Glow(c[0], c[1], 14.5f, Gold(0.9f));
    canvas.Glow(c[0], c[1], 7, Rgb(0xFFF6C0));
    canvas.Shape([=](float x, float y) { return CircleDistance(x, y, c[0], c[1], 4.5f); }, White(0.9f),
                 Rgb(0xFFE080, 0.8f), White(0), 0);
    return canvas;
}

SScreenCanvas PaintComboFlash()
{
    SScreenCanvas canvas(0, 490, 110, 110);
    canvas.Glow(36, 566, 90, Rgb(0xFFD870, 0.8f));
    canvas.KeepInside(LeftPanelShape());
    return canvas;
}

// The bottom row: the panel with its bar windows and the unlit menu button, the bars, their lock and
// ready frame, and the lit button.

void DrawMenuButton(SScreenCanvas& canvas, bool bLit)
{
    const float cx = kButtonCx, cy = kButtonCy;
    if (bLit)
        canvas.Glow(cx, cy, 20, Gold(0.5f));
    canvas.Shape([=](float x, float y) { return CircleDistance(x, y, cx, cy, 17); }, bLit ? Cream() : Gold(),
                 bLit ? Gold() : Amber(), Ink(), 1.2f);
    canvas.Shape([=](float x, float y) { return CircleDistance(x, y, cx, cy, 13.5f); },
                 bLit ? Mix(Lavender(), Cream(), 0.3f) : Mix(Dusk(), Lavender(), 0.2f), bLit ? Dusk() : Night(),
                 Mix(Amber(), Ink(), 0.5f), 1);
    for (int i = -1; i <= 1; ++i)
        canvas.Shape([=](float x, float y)
                     { return BoxDistance(x, y, cx, cy + 5.5f * static_cast<float>(i), 7, 1.4f, 1.4f); },
                     bLit ? White() : Cream(0.8f), bLit ? Cream() : Lavender(0.8f), Ink(0.6f), 0.6f);
}

SScreenCanvas PaintBottomPanel()
{
    SScreenCanvas canvas(0, kPanelTop, 800, 70);
    const Sdf panel = [](float x, float y) { return BoxDistance(x, y, 400, 576, 420, 43, 12); };
    DrawFramed(canvas, panel, 533, 600);
    for (int i = 0; i < 4; ++i)
    {
        const float x0 = static_cast<float>(kBarX + kBarPitch * i);
        DrawRecess(canvas, [=](float x, float y) { return BoxDistance(x, y, x0 + 28, 569, 31, 31, 6); });
        canvas.Shape([=](float x, float y)
                     { return std::fabs(BoxDistance(x, y, x0 + 28, 569, 30.5f, 30.5f, 5)) - 1.6f; },
                     Cream(), Amber(), Ink(), 0.8f);
        const float ix = static_cast<float>(kIconX + kBarPitch * i), iy = kIconY;
        canvas.Shape([=](float x, float y) { return CircleDistance(x, y, ix, iy, 14); }, Cream(), Amber(), Ink(), 1.1f);
        canvas.Shape([=](float x, float y) { return CircleDistance(x, y, ix, iy, 11.5f); }, Mix(Night(), Ink(), 0.3f),
                     Night(), Mix(Amber(), Ink(), 0.5f), 0.8f);
    }
    // A groove with studs along the quiet right part.
    canvas.Shape([](float x, float y) { return BoxDistance(x, y, 605, 566, 150, 3, 3); }, Ink(0.8f), Night(0.8f),
                 Lavender(0.4f), 1);
    for (int k = 0; k < 6; ++k)
        canvas.m_Image.DrawGem(470 + 54 * static_cast<float>(k), 586 - kPanelTop, 3, k % 2 ? Mint() : Gold());
    DrawMenuButton(canvas, false);
    // The windows the bars show through.
    for (int i = 0; i < 4; ++i)
        canvas.Clear(kBarX + kBarPitch * i, kBarY, kBarSize, kBarSize);
    return canvas;
}

// The power-ups' emblems in their colours on the bars: the hammer, the firework, the lightning and
// the shuffle.
void DrawHammer(CImage& image, float cx, float cy, float k)
{
    const float w = static_cast<float>(image.Width()), h = static_cast<float>(image.Height());
    image.DrawShape(
        0, 0, w, h, [=](float x, float y) { return BoxDistance(x, y, cx, cy + 9 * k, 3.6f * k, 17 * k, 2.5f * k); },
        Rgb(0xE0A868), Rgb(0x8A5A30), Ink(), 1.1f * k);
    image.DrawShape(
        0, 0, w, h, [=](float x, float y) { return BoxDistance(x, y, cx, cy - 11 * k, 15 * k, 7.5f * k, 2.5f * k); },
        Rgb(0xE6EAF2), Rgb(0x7A8298), Ink(), 1.2f * k);
    for (float s : {-1.0f, 1.0f})
        image.DrawShape(
            0, 0, w, h,
            [=](float x, float y) { return BoxDistance(x, y, cx + s * 8 * k, cy - 11 * k, 2 * k, 8 * k, 1 * k); },
            Gold(), Amber(), Ink(), 0.9f * k);
}

void DrawFirework(CImage& image, float cx, float cy, float k)
{
    const float w = static_cast<float>(image.Width()), h = static_cast<float>(image.Height());
    image.DrawGlow(cx, cy + 2 * k, 16 * k, Gold(0.5f));
    image.DrawEllipse(cx, cy + 3 * k, 13 * k, 13 * k, Mix(Coral(), Cream(), 0.35f), Mix(Coral(), Ink(), 0.35f), Ink(),
                      1.2f * k);
    DrawPolygon(image, StarPoints(cx, cy + 3.5f * k, 8 * k), Cream(), Gold(), Mix(Amber(), Ink(), 0.5f), 0.9f * k);
    image.DrawShape(
        0, 0, w, h,
        [=](float x, float y)
        { return SegmentDistance(x, y, cx + 6 * k, cy - 8 * k, cx + 10 * k, cy - 15 * k) - 1.2f * k; },
        Rgb(0xE8C890), Rgb(0xA88850), Ink(), 0.7f * k);
    DrawPolygon(image, StarPoints(cx + 11 * k, cy - 17 * k, 5 * k), White(), Gold(), Amber(), 0.6f * k);
}

Points BoltPoints(float cx, float cy, float k)
{
    return {{cx + 3 * k, cy - 20 * k}, {cx - 9 * k, cy + 2 * k}, {cx - 1 * k, cy + 2 * k},
            {cx - 4 * k, cy + 20 * k}, {cx + 9 * k, cy - 3 * k}, {cx + 1 * k, cy - 3 * k}};
}

void DrawLightning(CImage& image, float cx, float cy, float k)
{
    image.DrawGlow(cx, cy, 18 * k, White(0.4f));
    DrawPolygon(image, BoltPoints(cx, cy, k), Rgb(0xFFF6C0), Gold(), Ink(), 1.2f * k);
}

// Two arrows chasing each other round a circle.
void DrawShuffle(CImage& image, float cx, float cy, float k)
{
    const float w = static_cast<float>(image.Width()), h = static_cast<float>(image.Height());
    for (int i = 0; i < 2; ++i)
    {
        const float a0 = kPi * static_cast<float>(i) + 0.35f, a1 = a0 + kPi - 0.9f, r = 12 * k;
        image.DrawShape(
            0, 0, w, h,
            [=](float x, float y)
            {
                float a = std::atan2(y - cy, x - cx);
                float t = std::fmod(a - a0 + 4 * kPi, 2 * kPi);
                float band = std::fabs(std::hypot(x - cx, y - cy) - r) - 2.8f * k;
                float ends = t <= a1 - a0 ? 0.0f : 1e3f;
                return std::max(band, ends);
            },
            Cream(), Mint(), Ink(), 1 * k);
        const float ax = cx + r * std::cos(a1), ay = cy + r * std::sin(a1);
        const float tx = -std::sin(a1), ty = std::cos(a1), nx = std::cos(a1), ny = std::sin(a1);
        DrawPolygon(image,
                    {{ax + tx * 8 * k, ay + ty * 8 * k},
                     {ax + nx * 6.5f * k, ay + ny * 6.5f * k},
                     {ax - nx * 6.5f * k, ay - ny * 6.5f * k}},
                    Cream(), Mint(), Ink(), 1 * k);
    }
}

CImage PaintBar(int i)
{
    CImage image(kBarSize, kBarSize);
    const SColour kColours[4] = {Amber(), Rose(), Lavender(), Teal()};
    const SColour c = kColours[i];
    // Square to its edges: the window shows all of it.
    image.DrawRoundedRect(0, 0, kBarSize, kBarSize, 0, Mix(c, Cream(), 0.35f), Mix(c, Ink(), 0.45f),
                          Mix(c, Ink(), 0.6f), 1);
    image.DrawGlow(28, 26, 24, White(0.3f));
    const float k = 1.0f, cx = 28, cy = 28;
    if (i == 0)
        DrawHammer(image, cx, cy, k);
    else if (i == 1)
        DrawFirework(image, cx, cy, k);
    else if (i == 2)
        DrawLightning(image, cx, cy, k);
    else
        DrawShuffle(image, cx, cy, k);
    return image;
}

// A locked bar: crossed chains over the window and a padlock in their middle.
CImage PaintBarLock()
{
    CImage image(kBarSize, kBarSize);
    const float w = kBarSize, h = kBarSize;
    for (int s = 0; s < 2; ++s)
        for (int i = 0; i < 7; ++i)
        {
            float t = (static_cast<float>(i) + 0.5f) / 7;
            float x0 = s ? w - 4 - (w - 8) * t : 4 + (w - 8) * t, y0 = 4 + (h - 8) * t;
            float ux = (s ? -1.0f : 1.0f) * 0.7071f, uy = 0.7071f;
            image.DrawShape(
                0, 0, w, h,
                [=](float x, float y)
                {
                    float d = SegmentDistance(x, y, x0 - ux * 2.5f, y0 - uy * 2.5f, x0 + ux * 2.5f, y0 + uy * 2.5f);
                    return i % 2 ? d - 1.8f : std::fabs(d - 2.6f) - 1.3f;
                },
                Rgb(0xE6EAF2), Rgb(0x7A8298), Ink(), 0.9f);
        }
    image.DrawShape(
        0, 0, w, h,
        [](float x, float y) { return std::max(std::fabs(CircleDistance(x, y, 28, 24, 7.5f)) - 2.2f, y - 27); },
        Rgb(0xE6EAF2), Rgb(0x8A92A8), Ink(), 1);
    image.DrawRoundedRect(16, 25, 24, 19, 4, Cream(), Amber(), Ink(), 1.3f);
    image.DrawEllipse(28, 32, 2.8f, 2.8f, Ink(), Ink(), Ink(), 0);
    image.DrawShape(
        0, 0, w, h, [](float x, float y) { return SegmentDistance(x, y, 28, 33, 28, 39) - 1.3f; }, Ink(), Ink(), Ink(),
        0);
    return image;
}

// The ready frame round a full bar's window, drawn softly and then pulsing additively.
CImage PaintReadyFrame()
{
    CImage image(64, 64);
    const Sdf ring = [](float x, float y) { return std::fabs(BoxDistance(x, y, 32, 31, 29.5f, 29.5f, 6)) - 1.6f; };
    DrawSoftShape(image, 0, 0, 64, 64, ring, Gold(0.7f), 3.5f);
    image.DrawShape(0, 0, 64, 64, ring, White(), Cream(), Gold(), 0.8f);
    for (float x : {4.0f, 60.0f})
        for (float y : {3.0f, 59.0f})
            DrawPolygon(image, StarPoints(x, y, 4.5f), White(), Cream(), Gold(), 0.6f);
    return image;
}

SScreenCanvas PaintLitButton()
{
    SScreenCanvas canvas(kButtonX - 2, kButtonY, 40, 40);
    DrawMenuButton(canvas, true);
    return canvas;
}

// The timer: the column at the right edge with its back, its sand, its warning and its glass frame.

const Sdf kTimerChannel = [](float x, float y) { return BoxDistance(x, y, 788, 353, 8.5f, 177, 4); };

SScreenCanvas PaintTimerBack()
{
    SScreenCanvas canvas(kTimerLeft, kTimerTop, 800 - kTimerLeft, kTimerBottom - kTimerTop);
    const Sdf column = [](float x, float y) { return BoxDistance(x, y, 793, 359, 22, 210, 12); };
    DrawFramed(canvas, column, kTimerTop, kTimerBottom);
    DrawRecess(canvas, kTimerChannel);
    canvas.KeepInside([](float x, float) { return kTimerLeft - x; });
    return canvas;
}

SScreenCanvas PaintTimerFrame()
{
    SScreenCanvas canvas(kTimerLeft, kTimerTop, 800 - kTimerLeft, kTimerBottom - kTimerTop);
    canvas.Shape([](float x, float y) { return std::fabs(kTimerChannel(x, y) + 0.5f) - 1.5f; }, Cream(), Amber(), Ink(),
                 0.8f);
    canvas.Shape([](float x, float y)
                 { return std::max(BoxDistance(x, y, 784, 353, 1.4f, 168, 1.4f), kTimerChannel(x, y) + 2); },
                 White(0.4f), White(0.15f), White(0), 0);
    // An hourglass on the cap and a knob at the foot.
    const float hx = 787, hy = 161;
    DrawPolygon(canvas.m_Image,
                {{hx - 6 - kTimerLeft, hy - 8 - kTimerTop},
                 {hx + 6 - kTimerLeft, hy - 8 - kTimerTop},
                 {hx + 1 - kTimerLeft, hy - kTimerTop},
                 {hx + 6 - kTimerLeft, hy + 8 - kTimerTop},
                 {hx - 6 - kTimerLeft, hy + 8 - kTimerTop},
                 {hx - 1 - kTimerLeft, hy - kTimerTop}},
                Cream(), Gold(), Ink(), 1);
    canvas.Shape([=](float x, float y) { return BoxDistance(x, y, hx, hy - 9, 8, 1.6f, 1); }, Gold(), Amber(), Ink(),
                 0.7f);
    canvas.Shape([=](float x, float y) { return BoxDistance(x, y, hx, hy + 9, 8, 1.6f, 1); }, Gold(), Amber(), Ink(),
                 0.7f);
    canvas.m_Image.DrawGem(787 - kTimerLeft, 550 - kTimerTop, 4, Mint());
    canvas.KeepInside([](float x, float) { return kTimerLeft - x; });
    return canvas;
}

SScreenCanvas PaintTimerWarning()
{
    SScreenCanvas canvas(kTimerLeft, kTimerTop, 800 - kTimerLeft, kTimerBottom - kTimerTop);
    canvas.Soft([](float x, float y) { return kTimerChannel(x, y) + 1; }, Coral(0.8f), 6);
    canvas.Shape([](float x, float y) { return std::fabs(kTimerChannel(x, y)) - 1.5f; }, Rgb(0xFFB0A0), Coral(),
                 Coral(0), 0);
    canvas.KeepInside([](float x, float) { return kTimerLeft - x; });
    return canvas;
}

// The time left: golden sand, paler toward its top.
CImage PaintTimerFill()
{
    CImage image(kTimerFillW, kTimerFillH);
    image.FillGradient(0, 0, kTimerFillW, kTimerFillH, Mix(Gold(), Cream(), 0.5f), Amber());
    for (int i = 0; i < 260; ++i)
    {
        float x = std::fmod(static_cast<float>(i) * 7.31f, kTimerFillW),
              y = std::fmod(static_cast<float>(i) * 37.7f, kTimerFillH);
        image.Blend(static_cast<int>(x), static_cast<int>(y), i % 2 ? White() : Mix(Amber(), Ink(), 0.3f), 0.35f);
    }
    for (int y = 0; y < kTimerFillH; ++y)
        image.Blend(3, y, White(), 0.35f);
    return image;
}

// The power-ups' pictures, centred on their origins.

CImage PaintSmashHammer()
{
    CImage image(64, 64);
    image.DrawGlow(32, 32, 31, Gold(0.25f));
    DrawHammer(image, 32, 30, 1.75f);
    return image;
}

CImage PaintBlastBomb()
{
    CImage image(64, 64);
    image.DrawGlow(30, 34, 30, Coral(0.3f));
    DrawFirework(image, 30, 32, 1.7f);
    return image;
}

// The strikes' carrier: a storm cloud with its bolt, in a glow.
CImage PaintCarrier()
{
    CImage image(80, 80);
    image.DrawGlow(40, 40, 39, Lavender(0.45f));
    const float puffs[][3] = {{24, 44, 13}, {38, 34, 17}, {55, 40, 14}, {40, 50, 14}, {60, 50, 10}, {20, 54, 9}};
    const Sdf cloud = [&](float x, float y)
    {
        float d = 1e9f;
        for (const auto& p : puffs)
            d = SmoothMin(d, CircleDistance(x, y, p[0], p[1], p[2]), 4);
        return d;
    };
    DrawSoftShape(image, 0, 0, 80, 80, Shifted(cloud, 1, 3), Ink(0.4f), 3);
    image.DrawShape(0, 0, 80, 80, cloud, White(), Mix(Lavender(), Dusk(), 0.3f), Ink(), 1.4f);
    image.DrawShape(
        0, 0, 80, 80, [&](float x, float y) { return std::max(cloud(x, y) + 4, y - 38); }, White(0.6f), White(0),
        White(0), 0);
    DrawPolygon(image, BoltPoints(42, 60, 0.85f), Rgb(0xFFF6C0), Gold(), Ink(), 1.2f);
    return image;
}

// The sweeper's two layers: a pinwheel of three leaves, and a thin whirl of light over it.
CImage PaintSweeper(bool bWhirl)
{
    CImage image(48, 48);
    const float c = 24;
    if (!bWhirl)
    {
        for (int i = 0; i < 3; ++i)
        {
            const float a = 2 * kPi * static_cast<float>(i) / 3;
            Points leaf;
            for (int j = 0; j <= 12; ++j)
            {
                float t = static_cast<float>(j) / 12, r = 3 + 18 * t, w = 0.55f * std::sin(kPi * t);
                leaf.push_back({c + r * std::cos(a + 1.1f * t + w), c + r * std::sin(a + 1.1f * t + w)});
            }
            for (int j = 12; j >= 0; --j)
            {
                float t = static_cast<float>(j) / 12, r = 3 + 18 * t, w = 0.55f * std::sin(kPi * t);
                leaf.push_back({c + r * std::cos(a + 1.1f * t - w * 0.2f), c + r * std::sin(a + 1.1f * t - w * 0.2f)});
            }
            DrawPolygon(image, leaf, WithAlpha(Mint(), 0.85f), WithAlpha(Teal(), 0.75f), Ink(0.7f), 0.8f);
        }
        image.DrawGlow(c, c, 9, White(0.7f));
        return image;
    }
    for (int i = 0; i < 4; ++i)
    {
        const float a0 = kPi * static_cast<float>(i) / 2;
        DrawSoftShape(
            image, 0, 0, 48, 48,
            [=](float x, float y)
            {
                float a = std::atan2(y - c, x - c), r = std::hypot(x - c, y - c);
                float t = std::fmod(a - a0 + 4 * kPi, 2 * kPi) / (2 * kPi);
                if (t > 0.35f)
                    return 1e3f;
                return std::fabs(r - (8 + 40 * t)) - 1.5f * (1 - t * 2);
            },
            White(0.55f), 1.5f);
    }
    for (int i = 0; i < 6; ++i)
    {
        float a = static_cast<float>(i) * 1.9f, r = 8 + 2.5f * static_cast<float>(i);
        DrawPolygon(image, StarPoints(c + r * std::cos(a), c + r * std::sin(a), 2.5f), White(0.9f), Cream(0.8f),
                    White(0), 0);
    }
    return image;
}

int Centred(SSpriteSet& set, CSheetPacker& sheet, const CImage& picture) { return AddCentred(set, sheet, 1, picture); }

} // namespace

SSpriteSet MakeHudSet(SSpriteSet set, NamedTextures& textures)
{
    // The placeholder's tiles stay texture 0; the HUD's art is texture 1.
    set.m_Textures.resize(1);
    set.m_Textures.push_back(kHudTextureName);
    CSheetPacker sheet(kHudTextureSize, kHudTextureSize);
    auto anim = [&](const std::vector<int>& frames)
    {
        SSpriteAnim a;
        for (int nFrame : frames)
            a.m_Steps.push_back(AddStep(set, nFrame));
        return a;
    };

    const SScreenCanvas bottom = PaintBottomPanel();
    const int nBottom = AddCanvas(set, sheet, bottom, 0, 0);
    const SScreenCanvas left = PaintLeftPanel();
    const int nLeft = AddParts(set, sheet, left, 0, 0, {{0, 0, 160, 75}, {0, 75, 30, 415}, {0, 490, 110, 110}});
    const int nCover = AddCanvas(set, sheet, PaintGaugeCover(), 0, 0);
    const int nGauge = AddPicture(set, sheet, 1, PaintGauge());
    const SScreenCanvas timerBack = PaintTimerBack(), timerFrame = PaintTimerFrame(),
                        timerWarning = PaintTimerWarning();
    const int nTimerBack = AddCanvas(set, sheet, timerBack, 800, 0);
    const int nTimerFill = AddPicture(set, sheet, 1, PaintTimerFill());
    const int nTimerFrame = AddCanvas(set, sheet, timerFrame, 800, 0);
    const int nTimerWarning = AddCanvas(set, sheet, timerWarning, 800, 0);
    const int nFlash = AddCanvas(set, sheet, PaintComboFlash(), 0, 0);
    std::vector<int> bars;
    for (int i = 0; i < 4; ++i)
        bars.push_back(AddPicture(set, sheet, 1, PaintBar(i)));
    // The lock and the ready frame are drawn a little left of and above the bar's window.
    const int nLock = AddPicture(set, sheet, 1, PaintBarLock(), kBarX - kIconX, kBarY - 540);
    const int nReady = AddPicture(set, sheet, 1, PaintReadyFrame(), -4, -3);
    const int nButton = AddCanvas(set, sheet, PaintLitButton(), kButtonX, kButtonY);
    std::vector<int> lights;
    for (int k = 0; k < 6; ++k)
        lights.push_back(AddCanvas(set, sheet, PaintLampGlow(k), 0, 0));

    std::vector<int> hud = {nLeft, nBottom, nGauge, nCover, nButton};
    hud.insert(hud.end(), lights.begin(), lights.end());
    hud.insert(hud.end(), bars.begin(), bars.end());
    hud.insert(hud.end(), {nLock, nReady, nFlash});
    set.m_Anims[0] = anim(hud);
    set.m_Anims[1] = anim({nTimerBack, nTimerFill, nTimerFrame, nTimerWarning});
    set.m_Anims[4] = anim({Centred(set, sheet, PaintSmashHammer()), Centred(set, sheet, PaintBlastBomb()),
                           Centred(set, sheet, PaintCarrier()), Centred(set, sheet, PaintSweeper(false)),
                           Centred(set, sheet, PaintSweeper(true))});
    textures.push_back(
        {kHudTextureName, sheet.Sheet(), "HUD panels, bars, timer and power-ups of the in-game set (by name)"});
    return set;
}
