#include "interface.h"

#include "art.h"
#include "palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

using namespace palette;

namespace
{

constexpr float kPi = 3.14159265f;

// The sizes the windows are laid out for. Buttons stand 50 apart; the options' sliders are 265 wide
// and the profile list's bar 185 tall, and each needs room for its thumb to move.
constexpr int kTile = 16; // the length of every piece that is tiled
constexpr int kButtonH = 40, kButtonCap = 20;
constexpr int kSliderH = 24, kSliderArrow = 24, kSliderThumbW = 20;
constexpr int kBarW = 22, kBarThumbH = 34; // the bar's arrows are square
constexpr int kCheckBox = 24;
constexpr int kFieldH = 36, kFieldCap = 12;
// The bubble's top border is the taller: its text starts 5 pixels above the box.
constexpr int kBubbleSide = 16, kBubbleTop = 20, kBubbleBottom = 12;
constexpr int kPanelBorder = 16;
// The background reaches 14 pixels above the window's origin, where the title's plaque stands; its
// inner panel, 95 pixels short of its bottom with the border below that, ends clear of the buttons
// at 370.
constexpr int kBackgroundW = 385, kBackgroundH = 444, kBackgroundTop = 14;
constexpr int kCloseSize = 28;
constexpr int kArrowW = 64, kArrowH = 40;
constexpr int kSpeakerW = 160, kSpeakerH = 300;

const SColour kClear{0, 0, 0, 0};

struct SPicture
{
    int m_nAnim, m_nStep;
    CImage m_Image;
    int m_nDx, m_nDy; // where the picture's top-left lies from the origin
};

CImage Cut(const CImage& from, int x, int y, int w, int h)
{
    CImage out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            out.Set(i, j, from.Get(x + i, y + j));
    return out;
}

SColour WithAlpha(SColour c, float a)
{
    c.a = a;
    return c;
}

float Radius(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float ex = bx - ax, ey = by - ay;
    const float t = std::max(0.0f, std::min(1.0f, ((px - ax) * ex + (py - ay) * ey) / (ex * ex + ey * ey)));
    return Radius(px - ax - ex * t, py - ay - ey * t);
}

// A round-ended stroke along a polyline.
void DrawStroke(CImage& image, const Points& points, float fWidth, const SColour& colour,
                const SColour& outline = kClear, float fOutline = 0)
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& p : points)
    {
        x0 = std::min(x0, p.first), y0 = std::min(y0, p.second);
        x1 = std::max(x1, p.first), y1 = std::max(y1, p.second);
    }
    const float r = fWidth / 2;
    image.DrawShape(
        x0 - r, y0 - r, x1 + r, y1 + r,
        [&](float x, float y)
        {
            float d = 1e9f;
            for (size_t i = 1; i < points.size(); ++i)
                d = std::min(d, SegmentDistance(x, y, points[i - 1].first, points[i - 1].second, points[i].first,
                                                points[i].second));
            return d - r;
        },
        colour, colour, outline, fOutline);
}

void DrawTiltedEllipse(CImage& image, float cx, float cy, float rx, float ry, float fAngle, const SColour& top,
                       const SColour& bottom, const SColour& outline, float fOutline)
{
    const float c = std::cos(fAngle), s = std::sin(fAngle), r = std::max(rx, ry);
    image.DrawShape(
        cx - r, cy - r, cx + r, cy + r,
        [=](float x, float y)
        {
            const float u = (x - cx) * c + (y - cy) * s, v = (y - cy) * c - (x - cx) * s;
            return (Radius(u / rx, v / ry) - 1) * std::min(rx, ry);
        },
        top, bottom, outline, fOutline);
}

// A flat-filled rounded box: the pieces of tiled borders must not change along their length.
void DrawFlatBox(CImage& image, float x, float y, float w, float h, float r, const SColour& fill,
                 const SColour& outline, float fOutline)
{
    image.DrawRoundedRect(x, y, w, h, r, fill, fill, outline, fOutline);
}

// A picture's nine pieces, cut from a canvas whose box is its inner rectangle (l, t) to (w - r,
// h - b): their offsets put the borders outside the box, so that the box is what the pieces frame.
void AddNinePieces(std::vector<SPicture>& pictures, int nAnim, const CImage& canvas, int l, int t, int r, int b)
{
    const int mw = canvas.Width() - l - r, mh = canvas.Height() - t - b;
    const int xs[3] = {0, l, l + mw}, ws[3] = {l, mw, r};
    const int ys[3] = {0, t, t + mh}, hs[3] = {t, mh, b};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
        {
            const int dx = col == 0 ? -l : 0;
            const int dy = row == 0 ? -t : 0;
            pictures.push_back({nAnim, row * 3 + col, Cut(canvas, xs[col], ys[row], ws[col], hs[row]), dx, dy});
        }
}

// A capsule's three pieces cut from a canvas of two caps and one tile: left, middle, right.
void AddThreePieces(std::vector<SPicture>& pictures, int nAnim, int nFirstStep, const CImage& canvas, int nCap)
{
    const int h = canvas.Height(), mw = canvas.Width() - 2 * nCap;
    pictures.push_back({nAnim, nFirstStep, Cut(canvas, 0, 0, nCap, h), 0, 0});
    pictures.push_back({nAnim, nFirstStep + 1, Cut(canvas, nCap, 0, mw, h), 0, 0});
    pictures.push_back({nAnim, nFirstStep + 2, Cut(canvas, nCap + mw, 0, nCap, h), 0, 0});
}

// The button in its three looks: 0 at rest, 1 the lit look laid over it under the mouse, 2 pressed
// (and disabled). The body's middle, 19 pixels down, is the caption's: the windows set it on a half
// baseline 3 pixels above the button's half height.
CImage PaintButtonCanvas(int nLook)
{
    const int w = 2 * kButtonCap + kTile, h = kButtonH;
    CImage image(w, h);
    const float fw = static_cast<float>(w), fDrop = nLook == 2 ? 2.0f : 0.0f;
    const float bodyY = 3 + fDrop, bodyH = static_cast<float>(h) - 8, r = bodyH / 2;
    // Only the look at rest casts a shadow: the lit one lies over it and the pressed one sits flat.
    if (nLook == 0)
        DrawFlatBox(image, 2, 6, fw - 4, bodyH, r, Ink(0.45f), kClear, 0);
    const SColour base = nLook == 1   ? Mix(Teal(), Mint(), 0.3f)
                         : nLook == 2 ? Mix(Teal(), Dusk(), 0.45f)
                                      : Mix(Teal(), Dusk(), 0.15f);
    const SColour top = nLook == 2 ? Mix(base, Ink(), 0.3f) : Mix(base, White(), 0.18f);
    const SColour bottom = nLook == 2 ? Mix(base, White(), 0.05f) : Mix(base, Ink(), 0.4f);
    image.DrawRoundedRect(1, bodyY, fw - 2, bodyH, r, top, bottom, Ink(), 2.5f);
    if (nLook != 2)
        image.DrawRoundedRect(r * 0.55f, bodyY + 2.5f, fw - r * 1.1f, bodyH * 0.34f, bodyH * 0.17f, White(0.3f),
                              White(0.03f), kClear, 0);
    if (nLook == 1)
        image.DrawRoundedRect(3.5f, bodyY + 2.5f, fw - 7, bodyH - 5, r - 2.5f, kClear, kClear, Gold(0.9f), 1.5f);
    return image;
}

// A round button with a triangle pointing along (dx, dy): 0 at rest, 1 under the mouse, 2 held.
CImage PaintArrowButton(int nSize, float dx, float dy, int nLook)
{
    CImage image(nSize, nSize);
    const float c = static_cast<float>(nSize) / 2, r = c - 2;
    const float fDrop = nLook == 2 ? 1.0f : 0.0f;
    if (nLook != 2)
        image.DrawEllipse(c + 0.5f, c + 1.5f, r, r, Ink(0.4f), Ink(0.4f), kClear, 0);
    const SColour base = nLook == 1   ? Mix(Lavender(), Cream(), 0.3f)
                         : nLook == 2 ? Mix(Lavender(), Dusk(), 0.5f)
                                      : Lavender();
    image.DrawEllipse(c - 0.5f, c - 0.5f + fDrop, r, r, Mix(base, White(), 0.25f), Mix(base, Ink(), 0.3f), Ink(), 1.8f);
    if (nLook == 1)
        image.DrawEllipse(c - 0.5f, c - 0.5f, r - 2.2f, r - 2.2f, kClear, kClear, Gold(0.9f), 1.2f);
    // The triangle: its tip along the direction, its base across it.
    const float s = r * 0.62f, px = -dy, py = dx;
    const float ox = c - 0.5f - dx * s * 0.15f, oy = c - 0.5f + fDrop - dy * s * 0.15f;
    DrawPolygon(image,
                {{ox + dx * s, oy + dy * s},
                 {ox - dx * s * 0.6f + px * s * 0.85f, oy - dy * s * 0.6f + py * s * 0.85f},
                 {ox - dx * s * 0.6f - px * s * 0.85f, oy - dy * s * 0.6f - py * s * 0.85f}},
                Cream(), Mix(Cream(), Gold(), 0.4f), Ink(0.85f), 1.2f);
    return image;
}

// A gold thumb, grooved across its length: 0 at rest, 1 under the mouse, 2 dragged.
CImage PaintThumb(int w, int h, bool bVertical, int nLook)
{
    CImage image(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float r = std::min(fw, fh) * 0.32f;
    image.DrawRoundedRect(2, 2.5f, fw - 3, fh - 3, r, Ink(0.4f), Ink(0.4f), kClear, 0);
    const SColour top = nLook == 2 ? Gold() : nLook == 1 ? Mix(Cream(), White(), 0.4f) : Cream();
    const SColour bottom = nLook == 2 ? Mix(Amber(), Coral(), 0.3f) : nLook == 1 ? Gold() : Mix(Gold(), Amber(), 0.5f);
    image.DrawRoundedRect(1, 1, fw - 3, fh - 3, r, top, bottom, Ink(), 1.8f);
    const SColour groove = Mix(Amber(), Ink(), 0.35f);
    for (int i = -1; i <= 1; ++i)
    {
        const float o = static_cast<float>(i) * 4;
        if (bVertical)
            DrawStroke(image, {{fw * 0.3f, fh / 2 - 1 + o}, {fw * 0.62f, fh / 2 - 1 + o}}, 1.3f, groove);
        else
            DrawStroke(image, {{fw / 2 - 1 + o, fh * 0.3f}, {fw / 2 - 1 + o, fh * 0.62f}}, 1.3f, groove);
    }
    return image;
}

// A dark groove along a track, the same all along it.
CImage PaintTrack(int w, int h, bool bVertical)
{
    CImage image(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (bVertical)
    {
        DrawFlatBox(image, fw / 2 - 4.5f, -20, 10, fh + 40, 5, Lavender(0.8f), kClear, 0);
        DrawFlatBox(image, fw / 2 - 5.5f, -20, 10, fh + 40, 5, Mix(Ink(), Dusk(), 0.6f), Ink(), 1.5f);
    }
    else
    {
        DrawFlatBox(image, -20, fh / 2 - 4.5f, fw + 40, 11, 5.5f, Lavender(0.8f), kClear, 0);
        image.DrawRoundedRect(-20, fh / 2 - 5.5f, fw + 40, 10, 5, Ink(), Dusk(), Ink(), 1.5f);
    }
    return image;
}

// The check box: 0 ticked, 1 empty; a cream box in the ink outline, the tick bolder than the box.
CImage PaintTickBox(bool bTicked)
{
    CImage image(kCheckBox, kCheckBox);
    const float n = kCheckBox;
    image.DrawRoundedRect(3, 4, n - 5, n - 5, 5, Ink(0.45f), Ink(0.45f), kClear, 0);
    image.DrawRoundedRect(1.5f, 1.5f, n - 5, n - 5, 5, Cream(), Mix(Lavender(), Cream(), 0.45f), Ink(), 2);
    image.DrawRoundedRect(4, 4, n - 10, 4, 2, White(0.7f), White(0.1f), kClear, 0);
    if (bTicked)
        DrawStroke(image, {{6, 11.5f}, {10.5f, 16.5f}, {20, 4}}, 3.6f, Mix(Mint(), Teal(), 0.35f), Ink(), 1.4f);
    return image;
}

void AddButton(std::vector<SPicture>& pictures)
{
    for (int nLook = 0; nLook < 3; ++nLook)
        AddThreePieces(pictures, 0, 3 * nLook, PaintButtonCanvas(nLook), kButtonCap);
}

void AddSliderAndScrollBar(std::vector<SPicture>& pictures)
{
    for (int nLook = 0; nLook < 3; ++nLook)
    {
        pictures.push_back({1, nLook, PaintArrowButton(kSliderArrow, -1, 0, nLook), 0, 0});
        pictures.push_back({1, 4 + nLook, PaintThumb(kSliderThumbW, kSliderH, false, nLook), 0, 0});
        pictures.push_back({1, 7 + nLook, PaintArrowButton(kSliderArrow, 1, 0, nLook), 0, 0});
        pictures.push_back({16, nLook, PaintArrowButton(kBarW, 0, -1, nLook), 0, 0});
        pictures.push_back({16, 4 + nLook, PaintThumb(kBarW, kBarThumbH, true, nLook), 0, 0});
        pictures.push_back({16, 7 + nLook, PaintArrowButton(kBarW, 0, 1, nLook), 0, 0});
    }
    pictures.push_back({1, 3, PaintTrack(kTile, kSliderH, false), 0, 0});
    pictures.push_back({16, 3, PaintTrack(kBarW, kTile, true), 0, 0});
}

// The name field: a dark well in a lavender rim; the typed text stands on a baseline 12 pixels above
// its bottom.
void AddNameField(std::vector<SPicture>& pictures)
{
    const int w = 2 * kFieldCap + kTile, h = kFieldH;
    CImage canvas(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    DrawFlatBox(canvas, 0.5f, 1, fw - 1, fh - 2, 10, Mix(Lavender(), Dusk(), 0.3f), Ink(), 1.5f);
    DrawFlatBox(canvas, 3.5f, 4, fw - 7, fh - 8, 7.5f, Ink(0.95f), Gold(0.55f), 1);
    // A shade under the rim at the top of the well.
    DrawFlatBox(canvas, 5, 5.5f, fw - 10, 3, 1.5f, Night(0.9f), kClear, 0);
    AddThreePieces(pictures, 4, 0, canvas, kFieldCap);
}

// The speech bubble: cream with the ink outline and a soft shadow; step 9 its tail, from the origin
// to +x, drawn under the bubble's border.
void AddBubble(std::vector<SPicture>& pictures)
{
    const int w = 2 * kBubbleSide + kTile, h = kBubbleTop + kTile + kBubbleBottom;
    CImage canvas(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float x0 = 3, y0 = 4, x1 = fw - 3, y1 = fh - 4;
    DrawFlatBox(canvas, x0 + 2, y0 + 3, x1 - x0, y1 - y0, 8, Ink(0.3f), kClear, 0);
    DrawFlatBox(canvas, x0, y0, x1 - x0, y1 - y0, 8, Cream(), Ink(), 2.5f);
    AddNinePieces(pictures, 3, canvas, kBubbleSide, kBubbleTop, kBubbleSide, kBubbleBottom);

    CImage tail(40, 28);
    DrawPolygon(tail, {{2, 2}, {16, 6}, {40.5f, 14.5f}, {16, 23}, {2, 27}}, Cream(), Cream(), Ink(), 2.5f);
    pictures.push_back({3, 9, std::move(tail), 0, -14});
}

// The dark panel for light text: a night well in a gold rim.
void AddDarkPanel(std::vector<SPicture>& pictures)
{
    const int b = kPanelBorder, n = 2 * b + kTile;
    CImage canvas(n, n);
    const float fn = static_cast<float>(n);
    DrawFlatBox(canvas, 3, 4, fn - 5, fn - 5, 9, Ink(0.35f), kClear, 0);
    DrawFlatBox(canvas, 1.5f, 1.5f, fn - 5, fn - 5, 9, Mix(Gold(), Amber(), 0.3f), Ink(), 1.5f);
    DrawFlatBox(canvas, 4, 4, fn - 10, fn - 10, 6.5f, WithAlpha(Mix(Night(), Ink(), 0.55f), 0.96f), Lavender(0.45f), 1);
    AddNinePieces(pictures, 9, canvas, b, b, b, b);
}

// The window's background: a dusk panel with a gold rim, and on its top edge a night plaque for the
// title, which the windows set at y -15 of a 28-pixel line.
CImage PaintBackground()
{
    CImage image(kBackgroundW, kBackgroundH);
    const int nBody = kBackgroundH - kBackgroundTop;
    image.DrawImage(PaintPanel(kBackgroundW, nBody), 0, kBackgroundTop, kBackgroundW, nBody);
    const float cx = 190, pw = 256, ph = 38;
    image.DrawRoundedRect(cx - pw / 2 + 3, 3, pw, ph, 13, Ink(0.45f), Ink(0.45f), kClear, 0);
    image.DrawRoundedRect(cx - pw / 2, 1, pw, ph - 2, 13, Mix(Dusk(), Night(), 0.3f), Mix(Night(), Ink(), 0.3f), Gold(),
                          2.5f);
    image.DrawRoundedRect(cx - pw / 2 + 5, 5.5f, pw - 10, ph - 11, 9, kClear, kClear, Gold(0.4f), 1);
    for (float x : {cx - pw / 2 + 13, cx + pw / 2 - 13})
        image.DrawGem(x, ph / 2, 4.5f, Gold());
    return image;
}

// The round close button with a cross: 0 at rest, 1 lit, 2 pressed.
CImage PaintCloseButton(int nLook)
{
    CImage image(kCloseSize, kCloseSize);
    const float c = kCloseSize / 2.0f, r = c - 2.5f, fDrop = nLook == 2 ? 1.0f : 0.0f;
    // Only the look at rest casts a shadow: the lit one lies over it and the pressed one sits flat.
    if (nLook == 0)
        image.DrawEllipse(c + 0.5f, c + 1.5f, r, r, Ink(0.45f), Ink(0.45f), kClear, 0);
    const SColour base = nLook == 1 ? Mix(Coral(), Gold(), 0.35f) : nLook == 2 ? Mix(Rose(), Ink(), 0.3f) : Coral();
    image.DrawEllipse(c - 0.5f, c - 0.5f + fDrop, r, r, Mix(base, White(), 0.3f), Mix(base, Ink(), 0.25f), Ink(), 2);
    if (nLook == 1)
        image.DrawEllipse(c - 0.5f, c - 0.5f, r - 2.5f, r - 2.5f, kClear, kClear, Cream(0.9f), 1.2f);
    const float a = r * 0.4f, y = c - 0.5f + fDrop;
    for (float s : {1.0f, -1.0f})
        DrawStroke(image, {{c - 0.5f - a, y - a * s}, {c - 0.5f + a, y + a * s}}, 4.2f, Mix(base, Ink(), 0.55f));
    for (float s : {1.0f, -1.0f})
        DrawStroke(image, {{c - 0.5f - a, y - a * s}, {c - 0.5f + a, y + a * s}}, 3, Cream());
    return image;
}

// The pointer arrow: gold, its tip at the right end of the middle row.
CImage PaintPointerArrow()
{
    CImage image(kArrowW, kArrowH);
    // Row kArrowH / 2, y 0 from the origin, is the axis; the tip ends in the last column.
    const float w = kArrowW, m = kArrowH / 2 + 0.5f;
    DrawPolygon(
        image,
        {{w + 0.5f, m}, {w - 27, m - 17}, {w - 27, m - 7}, {3, m - 7}, {3, m + 7}, {w - 27, m + 7}, {w - 27, m + 17}},
        Cream(), Mix(Gold(), Amber(), 0.4f), Ink(), 2.2f);
    DrawStroke(image, {{8, m - 2.5f}, {w - 29, m - 2.5f}}, 2.2f, White(0.55f));
    return image;
}

// The interlude's extra cursor: a magnifying glass with a glint that twinkles over the steps.
CImage PaintMagnifier(int nStep)
{
    CImage image(40, 40);
    DrawStroke(image, {{25, 25}, {35, 35}}, 6.5f, Mix(Amber(), Ink(), 0.2f), Ink(), 1.8f);
    image.DrawEllipse(17, 17, 12, 12, WithAlpha(Mix(Mint(), White(), 0.5f), 0.55f), Teal(0.45f), Gold(), 3);
    image.DrawEllipse(17, 17, 13.8f, 13.8f, kClear, kClear, Ink(), 1.2f);
    image.DrawEllipse(13, 12, 4.5f, 3, White(0.7f), White(0.2f), kClear, 0);
    const float s = 0.6f + 0.4f * std::sin(static_cast<float>(nStep) * kPi / 2);
    Points star;
    for (int i = 0; i < 8; ++i)
    {
        const float a = static_cast<float>(i) * kPi / 4, rr = (i % 2 ? 1.2f : 5.5f) * s;
        star.push_back({31 + rr * std::cos(a), 7 + rr * std::sin(a)});
    }
    DrawPolygon(image, star, White(), Cream(), Gold(0.8f), 0.8f);
    return image;
}

// The banner, which no window of the game shows: a gold star, a gold edge and a dusk body.
void AddBanner(std::vector<SPicture>& pictures)
{
    CImage star(48, 48);
    star.DrawGlow(24, 24, 23, Gold(0.5f));
    DrawPolygon(star, StarPoints(24, 25, 18), Cream(), Gold(), Ink(), 2);
    pictures.push_back({7, 0, std::move(star), -24, -24});
    CImage edge(kTile, 8);
    edge.FillGradient(0, 1, kTile, 7, Cream(), Gold());
    edge.FillGradient(0, 0, kTile, 1, Ink(), Ink());
    edge.FillGradient(0, 7, kTile, 8, Ink(), Ink());
    pictures.push_back({7, 1, std::move(edge), 0, -4});
    CImage body(kTile, kTile);
    body.FillGradient(0, 0, kTile, kTile, Dusk(0.85f), Dusk(0.85f));
    pictures.push_back({7, 2, std::move(body), 0, 0});
}

// The selection strip of a list: a translucent lavender wash.
CImage PaintSelection()
{
    CImage image(kTile, kTile);
    const SColour wash = WithAlpha(Mix(Lavender(), Cream(), 0.2f), 0.5f);
    image.FillGradient(0, 0, kTile, kTile, wash, wash);
    return image;
}

// The speakers stand on the bottom edge of their 160 x 300 pictures.

// The owl, on a pile of books, a quill under its wing; it looks to the right.
CImage PaintOwl()
{
    CImage image(kSpeakerW, kSpeakerH);
    // The books, the widest at the bottom.
    struct
    {
        float x, y, w, h;
        SColour cover;
    } const books[] = {{14, 264, 134, 32, Rose()}, {26, 236, 112, 28, Teal()}, {18, 210, 122, 26, Dusk()}};
    for (const auto& b : books)
    {
        image.DrawRoundedRect(b.x + 2, b.y + 3, b.w, b.h, 5, Ink(0.4f), Ink(0.4f), kClear, 0);
        image.DrawRoundedRect(b.x, b.y, b.w, b.h, 5, Mix(b.cover, White(), 0.2f), Mix(b.cover, Ink(), 0.3f), Ink(), 2);
        image.DrawRoundedRect(b.x + 10, b.y + 4, b.w - 16, b.h - 8, 3, Cream(), Mix(Cream(), Lavender(), 0.35f),
                              Mix(b.cover, Ink(), 0.4f), 1);
        for (float ly = b.y + 8; ly < b.y + b.h - 6; ly += 4)
            DrawStroke(image, {{b.x + 14, ly}, {b.x + b.w - 10, ly}}, 0.8f, Mix(Cream(), Lavender(), 0.6f));
        image.DrawRoundedRect(b.x + 3, b.y + 3, 5, b.h - 6, 2, Gold(), Amber(), kClear, 0);
    }
    const SColour feather = Mix(Lavender(), Dusk(), 0.15f), featherDark = Mix(Dusk(), Night(), 0.35f);
    // Ear tufts behind the head.
    DrawPolygon(image, {{38, 58}, {26, 14}, {66, 40}}, feather, featherDark, Ink(), 2.2f);
    DrawPolygon(image, {{128, 56}, {142, 14}, {100, 40}}, feather, featherDark, Ink(), 2.2f);
    // Body and head.
    image.DrawEllipse(80, 156, 52, 60, feather, featherDark, Ink(), 2.5f);
    image.DrawEllipse(86, 170, 34, 40, Cream(), Mix(Cream(), Lavender(), 0.45f), kClear, 0);
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 3 - row % 2; ++i)
        {
            const float x = 70 + static_cast<float>(i) * 14 + (row % 2 ? 7.0f : 0.0f);
            const float y = 146 + static_cast<float>(row) * 14;
            DrawStroke(image, {{x - 4, y}, {x, y + 4}, {x + 4, y}}, 1.6f, Mix(Lavender(), Dusk(), 0.4f));
        }
    image.DrawEllipse(82, 80, 56, 46, feather, Mix(feather, featherDark, 0.5f), Ink(), 2.5f);
    // The face: two cream discs, the eyes behind gold spectacles, looking right.
    for (float ex : {68.0f, 106.0f})
        image.DrawEllipse(ex, 84, 24, 24, Cream(), Mix(Cream(), Lavender(), 0.3f), kClear, 0);
    for (float ex : {68.0f, 106.0f})
    {
        image.DrawEllipse(ex, 84, 14, 14, Mix(Gold(), White(), 0.25f), Amber(), Ink(), 1.8f);
        image.DrawEllipse(ex + 3.5f, 85, 7.5f, 7.5f, Ink(), Ink(), kClear, 0);
        image.DrawEllipse(ex + 1, 80.5f, 3, 3, White(), White(), kClear, 0);
        image.DrawEllipse(ex, 84, 17.5f, 17.5f, kClear, kClear, Gold(), 2.2f);
    }
    DrawStroke(image, {{84, 80}, {87, 77}, {90, 80}}, 2.2f, Gold());
    // Brows and beak.
    DrawStroke(image, {{50, 64}, {64, 56}, {80, 57}}, 3, featherDark);
    DrawStroke(image, {{94, 57}, {110, 55}, {124, 62}}, 3, featherDark);
    DrawPolygon(image, {{81, 99}, {97, 99}, {90, 114}}, Gold(), Amber(), Ink(), 1.6f);
    // The quill, tucked under the right wing.
    DrawTiltedEllipse(image, 136, 150, 7, 44, 0.38f, White(), Mix(Cream(), Lavender(), 0.5f), Ink(), 1.6f);
    DrawStroke(image, {{152, 110}, {124, 186}}, 1.4f, Mix(Lavender(), Ink(), 0.4f));
    DrawStroke(image, {{124, 186}, {118, 200}}, 2.4f, Ink());
    // Wings over the body's sides.
    DrawTiltedEllipse(image, 34, 168, 16, 42, 0.22f, Mix(feather, featherDark, 0.3f), featherDark, Ink(), 2.2f);
    DrawTiltedEllipse(image, 128, 170, 16, 40, -0.28f, Mix(feather, featherDark, 0.3f), featherDark, Ink(), 2.2f);
    // Feet on the top book.
    for (float fx : {66.0f, 102.0f})
        for (int t = -1; t <= 1; ++t)
            image.DrawEllipse(fx + static_cast<float>(t) * 6, 212, 4, 5, Gold(), Amber(), Ink(), 1.4f);
    return image;
}

// The otter, on a rock among reeds, a lantern held out in one paw and a scarf round its neck; it
// looks to the left.
CImage PaintOtter()
{
    CImage image(kSpeakerW, kSpeakerH);
    const SColour fur = Rgb(0xA8744C), furDark = Rgb(0x6A4430), tan = Rgb(0xEFD3AA);
    const SColour reed = Mix(Teal(), Ink(), 0.3f), cattail = Rgb(0x8A5A3A);
    // Reeds behind, leaning out of the rock.
    const float reeds[][3] = {{14, 178, -0.12f}, {28, 204, 0.04f}, {136, 196, 0.08f}};
    for (const auto& r : reeds)
    {
        const float tx = r[0] + r[2] * 60, ty = r[1];
        DrawStroke(image, {{r[0], 290}, {tx, ty + 12}}, 3, reed, Ink(0.9f), 1);
        DrawTiltedEllipse(image, tx, ty, 5, 14, r[2], Mix(cattail, White(), 0.15f), Mix(cattail, Ink(), 0.3f), Ink(),
                          1.4f);
        DrawStroke(image, {{tx + r[2] * 14, ty - 14}, {tx + r[2] * 22, ty - 22}}, 1.6f, reed);
    }
    // The tail, curled up behind.
    DrawStroke(image, {{92, 264}, {118, 262}, {134, 246}, {138, 224}}, 15, fur, Ink(), 2.2f);
    // The rock.
    image.DrawEllipse(80, 292, 70, 26, Mix(Lavender(), Cream(), 0.15f), Mix(Dusk(), Lavender(), 0.4f), Ink(), 2.5f);
    image.DrawEllipse(58, 280, 26, 6, White(0.25f), White(0), kClear, 0);
    // Body, belly and feet.
    image.DrawEllipse(80, 198, 40, 68, fur, furDark, Ink(), 2.5f);
    image.DrawEllipse(74, 206, 25, 52, tan, Mix(tan, fur, 0.35f), kClear, 0);
    for (float fx : {60.0f, 98.0f})
        image.DrawEllipse(fx, 266, 15, 7, furDark, Mix(furDark, Ink(), 0.3f), Ink(), 1.8f);
    // The arm at rest on the belly.
    DrawStroke(image, {{98, 150}, {102, 178}, {86, 198}}, 15, fur, Ink(), 2);
    // Ears, head and the pale muzzle.
    for (float ex : {46.0f, 106.0f})
    {
        image.DrawEllipse(ex, 76, 8, 8, fur, furDark, Ink(), 2);
        image.DrawEllipse(ex, 77, 4, 4, Rose(0.8f), Rose(0.6f), kClear, 0);
    }
    image.DrawEllipse(76, 100, 40, 33, fur, Mix(fur, furDark, 0.4f), Ink(), 2.5f);
    image.DrawEllipse(60, 111, 25, 16, tan, Mix(tan, fur, 0.2f), kClear, 0);
    image.DrawGlow(92, 112, 9, Rose(0.45f));
    // Eyes, nose and mouth, looking left.
    for (float ex : {56.0f, 84.0f})
    {
        image.DrawEllipse(ex, 92, 5, 6, Ink(), Ink(), kClear, 0);
        image.DrawEllipse(ex - 1.5f, 89.5f, 2, 2, White(), White(), kClear, 0);
    }
    image.DrawEllipse(48, 104, 8, 5.5f, Mix(Ink(), Rose(), 0.2f), Ink(), Ink(), 1);
    image.DrawEllipse(46, 102.5f, 2.5f, 1.5f, White(0.7f), White(0.7f), kClear, 0);
    DrawStroke(image, {{49, 109}, {50, 113}}, 1.6f, Ink());
    DrawStroke(image, {{43, 113}, {47, 116}, {50, 113}, {54, 116}, {59, 113}}, 1.6f, Ink());
    for (float wy : {108.0f, 114.0f})
        DrawStroke(image, {{40, wy}, {16, wy - 5 + (wy - 108) * 0.9f}}, 1.2f, Cream(0.85f));
    // The scarf, its end hanging down the front.
    image.DrawRoundedRect(46, 128, 64, 15, 7.5f, Mix(Teal(), White(), 0.2f), Mix(Teal(), Ink(), 0.2f), Ink(), 2);
    DrawPolygon(image, {{88, 136}, {104, 138}, {108, 178}, {96, 180}}, Mix(Teal(), White(), 0.15f),
                Mix(Teal(), Ink(), 0.25f), Ink(), 2);
    for (float sy : {148.0f, 160.0f, 172.0f})
        DrawStroke(image, {{93, sy}, {105, sy + 1}}, 2, Gold(0.85f));
    // The lantern, held out on the left, and the arm that holds it.
    image.DrawGlow(30, 210, 38, Gold(0.4f));
    DrawStroke(image, {{60, 150}, {46, 170}, {34, 180}}, 14, fur, Ink(), 2);
    DrawStroke(image, {{23, 192}, {30, 183}, {37, 192}}, 2, Mix(Gold(), Ink(), 0.3f), Ink(0.8f), 0.6f);
    image.DrawEllipse(31, 180, 8, 7, furDark, furDark, Ink(), 1.6f);
    image.DrawRoundedRect(18, 192, 24, 8, 3, Gold(), Amber(), Ink(), 1.6f);
    image.DrawRoundedRect(20, 199, 20, 26, 5, Mix(Cream(), White(), 0.5f), Mix(Gold(), Cream(), 0.3f), Ink(), 1.6f);
    image.DrawEllipse(30, 213, 4, 6, White(), Gold(), Amber(0.8f), 1);
    image.DrawRoundedRect(17, 224, 26, 7, 3, Gold(), Amber(), Ink(), 1.6f);
    return image;
}

std::vector<SPicture> PaintPictures()
{
    std::vector<SPicture> pictures;
    AddButton(pictures);
    AddSliderAndScrollBar(pictures);
    pictures.push_back({2, 0, PaintTickBox(true), 0, 0});
    pictures.push_back({2, 1, PaintTickBox(false), 0, 0});
    AddBubble(pictures);
    AddNameField(pictures);
    pictures.push_back({5, 0, PaintPointerArrow(), -kArrowW, -kArrowH / 2});
    // The drawn cursor's tip is two pixels into its picture.
    pictures.push_back({6, 0, PaintCursor(), -2, -2});
    AddBanner(pictures);
    pictures.push_back({8, 0, PaintSelection(), 0, 0});
    AddDarkPanel(pictures);
    pictures.push_back({10, 0, PaintBackground(), 0, -kBackgroundTop});
    for (int s = 0; s < 4; ++s)
        pictures.push_back({11, s, PaintMagnifier(s), -20, -20});
    for (int nLook = 0; nLook < 3; ++nLook)
        pictures.push_back({12, nLook, PaintCloseButton(nLook), 0, 0});
    pictures.push_back({14, 0, PaintOwl(), -kSpeakerW / 2, -kSpeakerH});
    pictures.push_back({15, 0, PaintOtter(), -kSpeakerW / 2, -kSpeakerH});
    return pictures;
}

} // namespace

SInterfaceSet BuildInterfaceSet(const char* pszTextureName)
{
    SInterfaceSet ui;
    SSpriteSet& set = ui.m_Set;
    set.m_Textures.push_back(pszTextureName);
    std::vector<SPicture> pictures = PaintPictures();
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const SPicture& a, const SPicture& b) { return a.m_Image.Height() > b.m_Image.Height(); });
    CSheetPacker sheet(ui.m_Texture.Width(), ui.m_Texture.Height(), 2);
    std::map<int, std::map<int, int>> frames; // animation -> step -> frame
    for (const SPicture& p : pictures)
        frames[p.m_nAnim][p.m_nStep] = AddPicture(set, sheet, 0, p.m_Image, p.m_nDx, p.m_nDy);
    ui.m_Texture = sheet.Sheet();

    // Animations in number order; 13 is drawn by nothing. The cursors loop.
    const int nAnims = frames.rbegin()->first + 1;
    for (int a = 0; a < nAnims; ++a)
    {
        SSpriteAnim anim;
        anim.m_nFlags = a == 6 || a == 11 ? 1 : 0;
        for (const auto& [nStep, nFrame] : frames[a])
            anim.m_Steps.push_back(AddStep(set, nFrame, a == 11 ? 15 : 10));
        set.m_Anims.push_back(anim);
    }
    return ui;
}
