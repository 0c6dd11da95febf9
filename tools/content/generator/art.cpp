#include "art.h"

#include "palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

using namespace palette;

SFaces::SFaces(const std::string& folder)
    : m_Sans(folder + "/DejaVuSans.ttf"), m_SansBold(folder + "/DejaVuSans-Bold.ttf"),
      m_SerifBold(folder + "/DejaVuSerif-Bold.ttf")
{
}

namespace
{

// A small generator of its own, so that the pictures never change with the C library.
class CNoise
{
public:
    // The product wraps at 32 bits and throws neighbouring seeds far apart; without it two themes
    // in a row would start with nearly the same numbers. Seed 0 gives state 1.
    explicit CNoise(uint32_t nSeed) : m_nState(nSeed * 2654435761u + 1) {}
    float Next()
    {
        // The upper 24 of the 32 bits are used: the low ones repeat soonest in such a generator,
        // and 24 bits fit a float exactly, so the result stays below 1. From state 1 the next
        // state is 1015568748, shifted 3967065, which gives about 0.236.
        m_nState = m_nState * 1664525u + 1013904223u;
        return static_cast<float>(m_nState >> 8) / 16777216.0f;
    }

private:
    uint32_t m_nState;
};

struct STheme
{
    SColour m_SkyTop, m_SkyLow, m_Glow, m_HillFar, m_HillNear;
};

STheme Theme(int nTheme)
{
    // Theme 6 wraps round to the colours of 0, while 5 and negative remainders reach the default.
    switch (nTheme % 6)
    {
    case 0: // the main menu: plum dusk under a gold moon
        return {Night(), Rose(), Gold(), Dusk(), Night()};
    case 1: // chapter 1: teal evening
        return {Dusk(), Teal(), Cream(), Rgb(0x236B6E), Rgb(0x183E4A)};
    case 2: // chapter 2: amber sunset
        return {Rgb(0x4A2A5A), Amber(), Gold(), Rgb(0x7A3A4A), Rgb(0x3A1E3A)};
    case 3: // chapter 3: rose twilight
        return {Night(), Lavender(), Rose(), Rgb(0x5A3A7A), Rgb(0x2E1E4A)};
    case 4: // chapter 4: deep night with mint lights
        return {Ink(), Dusk(), Mint(), Rgb(0x2A3A5A), Rgb(0x141A30)};
    default: // the comics: warm cream dawn
        return {Lavender(), Cream(), Gold(), Rgb(0x8A6A9A), Rgb(0x5A3A6A)};
    }
}

// Clears every pixel outside the given rectangles (x0, y0, x1, y1, ends excluded): the parts the
// game never shows stay clear of whatever the drawing spilt.
void KeepOnly(CImage& image, std::initializer_list<std::array<int, 4>> keep)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
        {
            bool bKept = false;
            // The rectangles are joined, so a pixel inside any one of them stays. With an end of
            // 390, column 389 is kept and column 390 is cleared.
            for (const std::array<int, 4>& r : keep)
                bKept = bKept || (x >= r[0] && y >= r[1] && x < r[2] && y < r[3]);
            if (!bKept)
                image.Set(x, y, SColour{0, 0, 0, 0});
        }
}

} // namespace

CImage PaintBackdrop(int nTheme)
{
    const STheme theme = Theme(nTheme);
    CImage image(1024, 1024);
    image.FillGradient(0, 0, 800, 600, theme.m_SkyTop, theme.m_SkyLow);
    // Themes 0 and 6 share colours but not seeds, so their stars and hills differ.
    CNoise noise(static_cast<uint32_t>(nTheme) + 7);
    for (int i = 0; i < 90; ++i)
    {
        // Each Next() here has a declarator of its own, which fixes the order of the calls; as
        // arguments of one call their order would be left to the compiler. One call more or less
        // in this loop shifts the moon and the hills too.
        float x = noise.Next() * 800, y = noise.Next() * 330, r = 1.5f + noise.Next() * 2.5f;
        image.DrawGlow(x, y, r * 2, White(0.35f + 0.4f * noise.Next()));
    }
    float fMoonX = 180 + noise.Next() * 440, fMoonY = 110 + noise.Next() * 80;
    image.DrawGlow(fMoonX, fMoonY, 190, Mix(theme.m_Glow, White(), 0.2f));
    image.DrawEllipse(fMoonX, fMoonY, 46, 46, Mix(theme.m_Glow, White(), 0.6f), theme.m_Glow,
                      Mix(theme.m_Glow, Ink(), 0.3f), 2);
    for (int layer = 0; layer < 3; ++layer)
    {
        float fBase = 380 + 80 * static_cast<float>(layer);
        float fAmp = 40 - 8 * static_cast<float>(layer), fPhase = noise.Next() * 6.28f;
        float fFreq = 0.006f + 0.003f * static_cast<float>(layer);
        SColour top = Mix(theme.m_HillFar, theme.m_HillNear, static_cast<float>(layer) / 2.0f);
        SColour bottom = Mix(top, Ink(), 0.45f);
        image.DrawShape(
            0, fBase - fAmp * 2, 800, 600,
            [=](float x, float y)
            {
                // The value is the height above the hill line, negative below it, so the ground is
                // filled down to the end of the box. The crest rises at most 1.4 times fAmp above
                // fBase, within the 2 fAmp that the box allows.
                float fTop = fBase + fAmp * std::sin(x * fFreq + fPhase) + fAmp * 0.4f * std::sin(x * fFreq * 2.7f);
                return fTop - y;
            },
            Mix(top, theme.m_Glow, 0.12f), bottom, Mix(top, Ink(), 0.5f), 1.5f);
    }
    // The screen's rectangle is all the game shows; the rest of the picture stays clear.
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 1024; ++x)
            if (x >= 800 || y >= 600)
                image.Set(x, y, SColour{0, 0, 0, 0});
    return image;
}

CImage PaintTiles()
{
    CImage image(256, 256);
    for (int i = 0; i < kTileCount; ++i)
    {
        float cx = static_cast<float>((i % 8) * kTileSize) + kTileSize / 2.0f;
        float cy = static_cast<float>((i / 8) * kTileSize) + kTileSize / 2.0f;
        // i / 10 is a whole-number division, so the size steps down by tens: 12 for tiles 0 to 9,
        // 11.4 for 10 to 19.
        image.DrawGem(cx, cy, 12.0f - static_cast<float>(i / 10) * 0.6f, Piece(i));
    }
    return image;
}

CImage PaintMeshTexture()
{
    CImage image(256, 256);
    image.DrawRoundedRect(2, 2, 252, 252, 18, Lavender(), Dusk(), Ink(), 3);
    image.DrawRoundedRect(22, 22, 212, 212, 10, Night(), Dusk(), Gold(), 2);
    // The low bit of k picks the column and the high bit the row, which puts the gems on the
    // corners of the inner plate, at 22 and 22 + 212 = 234.
    for (int k = 0; k < 4; ++k)
        image.DrawGem(k % 2 ? 234.0f : 22.0f, k / 2 ? 234.0f : 22.0f, 12, Gold());
    return image;
}

CImage PaintSepia(const SFaces& faces)
{
    // The game shows the part from (5, 84) to (500, 360) and only fades it: the tone is the picture's.
    CImage image(512, 512);
    const SColour paper = Rgb(0xEAD5AA), brown = Rgb(0x6B4A2A), umber = Rgb(0x3E2A17);
    const float x0 = 5, y0 = 84, x1 = 500, y1 = 360, cx = (x0 + x1) / 2;
    image.FillGradient(5, 84, 500, 360, Mix(paper, Rgb(0xFFF6E0), 0.3f), Mix(paper, brown, 0.3f));
    image.DrawGlow(cx, 200, 210, Rgb(0xFFF3D8, 0.55f));
    // A low sun over three rows of hills, in ink washes.
    image.DrawEllipse(cx, 262, 46, 46, Mix(paper, Rgb(0xFFF6E0), 0.6f), Mix(paper, brown, 0.15f),
                      Mix(paper, brown, 0.5f), 1.5f);
    // The rows stand at 282, 304 and 326 and darken toward the front. Drawn after the sun, which
    // reaches down to 308, they hide its lower part.
    for (int i = 0; i < 3; ++i)
        image.DrawShape(
            x0, 250, x1, y1,
            [=](float x, float y)
            { return 282 + 22 * static_cast<float>(i) + 12 * std::sin(x * 0.014f + static_cast<float>(i) * 2.1f) - y; },
            Mix(paper, brown, 0.32f + 0.18f * static_cast<float>(i)), Mix(paper, brown, 0.6f + 0.1f * i),
            Mix(paper, umber, 0.7f), 1);
    faces.m_SerifBold.DrawText(image, "Quillmere", 52, cx, 176, umber, Rgb(0xFFF3D8, 0.8f), 2, true);
    faces.m_SerifBold.DrawText(image, "a tale of ink and stars", 20, cx, 212, brown, Rgb(0xFFF3D8, 0.6f), 1, true);
    // Aged edges: darker toward the border, and a thin ruled frame.
    for (int y = 84; y < 360; ++y)
        for (int x = 5; x < 500; ++x)
        {
            // Scales both axes so that the border lies at 1 on each side; 222 is the middle of 84
            // to 360 and 138 is half its height.
            float dx = (static_cast<float>(x) - cx) / ((x1 - x0) / 2), dy = (static_cast<float>(y) - 222) / 138.0f;
            float d = std::max(std::fabs(dx), std::fabs(dy));
            // The tint grows from 0 at d = 0.82 through 0.22 at 0.92 to 0.396 at the border, so it
            // sets in without a visible step.
            if (d > 0.82f)
                image.Blend(x, y, umber, std::min((d - 0.82f) * 2.2f, 0.45f));
        }
    image.DrawShape(
        x0, y0, x1, y1,
        [=](float x, float y) { return std::fabs(std::max(std::fabs(x - cx) - 236, std::fabs(y - 222) - 127)) - 1; },
        Mix(paper, umber, 0.6f), Mix(paper, umber, 0.6f), Mix(paper, umber, 0.6f), 0);
    // Comes last, as the glow of radius 210 round y 200 spills past both 84 and 360.
    KeepOnly(image, {{5, 84, 500, 360}});
    return image;
}

CImage PaintLoading(const SFaces& faces)
{
    // The screen in the top-left 800 x 600. Frame render reveals the bar, the 390 x 373 strip
    // from (0, 625), from its bottom row up with that row at y 547 of the screen: a full moon that
    // rises into the empty ring drawn on the screen at the same place.
    constexpr float kBarLeft = 211, kBarBottom = 547, kStripTop = 625, kStripBottom = 997;
    // kMoonY is 811, so the moon covers rows 626 to 996 of a strip that runs from 625 to 997. The
    // assertion below stops a larger radius from compiling.
    constexpr float kMoonX = 195, kMoonY = kStripBottom - 186, kMoonR = 185;
    static_assert(kMoonY - kMoonR >= kStripTop && kMoonY + kMoonR < kStripBottom, "the moon fits its strip");
    CImage image(1024, 1024);
    image.FillGradient(0, 0, 800, 600, Night(), Dusk());
    CNoise noise(57);
    for (int i = 0; i < 110; ++i)
    {
        float x = noise.Next() * 800, y = noise.Next() * 600, r = 1.5f + noise.Next() * 2.5f;
        image.DrawGlow(x, y, r * 2, White(0.3f + 0.4f * noise.Next()));
    }
    // Strip row 997 is shown at screen row 547, 450 higher, so the moon's centre (195, 811) lands
    // on (406, 361). Deriving the ring from the moon's constants keeps the two aligned when one of
    // them changes.
    const float fRingX = kBarLeft + kMoonX, fRingY = kMoonY - (kStripBottom - kBarBottom);
    image.DrawGlow(fRingX, fRingY, 260, Lavender(0.35f));
    image.DrawEllipse(fRingX, fRingY, kMoonR, kMoonR, Ink(0.55f), Night(0.55f), Gold(0.55f), 3);
    image.DrawShape(
        0, 520, 800, 600, [](float x, float y) { return 560 + 14 * std::sin(x * 0.01f) - y; }, Night(), Ink(), Ink(),
        1.5f);
    faces.m_SerifBold.DrawText(image, "Quillmere", 64, 400, 120, Cream(), Ink(0.9f), 3, true);
    faces.m_SansBold.DrawText(image, "Loading", 26, 400, 590, Cream(), Ink(0.9f), 2, true);

    // The bar: nothing but the moon in its strip, so that every revealed row lies over the ring.
    image.DrawGlow(kMoonX, kMoonY, kMoonR, Gold(0.5f));
    image.DrawEllipse(kMoonX, kMoonY, kMoonR - 2, kMoonR - 2, Cream(), Gold(), Amber(), 3);
    const float craters[][3] = {{-60, -70, 34}, {55, -20, 26}, {-20, 60, 40}, {80, 85, 18}, {-95, 30, 16}};
    for (const auto& c : craters)
        image.DrawEllipse(kMoonX + c[0], kMoonY + c[1], c[2], c[2], Gold(0.55f), Amber(0.45f), Amber(0.6f), 1.5f);
    // The ring's glow ends at 361 + 260 = 621, between the screen and the strip, so clearing rows
    // 600 to 624 takes off the spill without touching the moon.
    KeepOnly(image, {{0, 0, 800, 600}, {0, 625, 390, 998}});
    return image;
}

CImage PaintMenuLogo(const SFaces& faces, bool bLit)
{
    // The game draws 800 x 600 of this picture from (476, 509): the badge sits in the part that
    // stays on the screen, and the rest is clear, so that no repeat or edge of the picture shows.
    CImage image(512, 128);
    if (bLit)
        image.DrawGlow(150, 40, 150, Gold(0.45f));
    // From (476, 509) the screen has room for 324 x 91 pixels of the picture, and the badge ends
    // at 290 across and 72 down. Both states share its place and size, so switching between them
    // moves nothing.
    image.DrawRoundedRect(10, 8, 280, 64, 30, bLit ? Cream() : Lavender(), bLit ? Gold() : Dusk(), Ink(), 3);
    faces.m_SansBold.DrawText(image, "More games", 26, 150, 50, bLit ? Ink() : Cream(), bLit ? Cream(0.6f) : Ink(0.8f),
                              1.5f, true);
    return image;
}

CImage PaintPublisher(const SFaces& faces, int nIndex)
{
    // Drawn for the 800 x 600 screen and stretched over the picture, which the game stretches back.
    CImage screen(800, 600);
    if (nIndex == 0)
    {
        screen.FillGradient(0, 0, 800, 600, Night(), Ink());
        screen.DrawGlow(400, 250, 330, Dusk(0.9f));
        screen.DrawGem(400, 230, 64, Gold());
        faces.m_SerifBold.DrawText(screen, "Quillmere Studio", 56, 400, 390, Cream(), Ink(), 3, true);
        faces.m_Sans.DrawText(screen, "made with care", 22, 400, 430, Lavender(), Ink(), 1, true);
    }
    else
    {
        // A lantern of teal glass on a cream ground.
        screen.FillGradient(0, 0, 800, 600, Cream(), Mix(Cream(), Teal(), 0.25f));
        screen.DrawGlow(400, 240, 220, Mint(0.6f));
        screen.DrawRoundedRect(372, 120, 56, 26, 8, Gold(), Amber(), Ink(), 2);
        screen.DrawRoundedRect(340, 146, 120, 170, 40, Mint(), Teal(), Ink(), 3);
        screen.DrawEllipse(400, 226, 22, 34, White(0.9f), Gold(0.8f), Amber(), 1.5f);
        screen.DrawRoundedRect(360, 316, 80, 20, 6, Gold(), Amber(), Ink(), 2);
        faces.m_SerifBold.DrawText(screen, "Lantern Hill Games", 52, 400, 410, Ink(), Cream(0.8f), 2, true);
        faces.m_Sans.DrawText(screen, "light for long evenings", 22, 400, 448, Teal(), Cream(0.8f), 1, true);
    }
    CImage image(1024, 1024);
    // Stretches by 1.28 across and about 1.71 down, so round shapes look tall in the picture and
    // come out round when the game undoes it.
    image.DrawImage(screen, 0, 0, 1024, 1024);
    return image;
}

CImage PaintSpare(int nIndex)
{
    CImage image(32, 32);
    image.DrawGem(16, 16, 12, Piece(nIndex));
    return image;
}

float PolygonDistance(const Points& points, float px, float py)
{
    float d = 1e9f;
    bool bInside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
    {
        float ax = points[j].first, ay = points[j].second, bx = points[i].first, by = points[i].second;
        float ex = bx - ax, ey = by - ay, wx = px - ax, wy = py - ay;
        float t = std::max(0.0f, std::min(1.0f, (wx * ex + wy * ey) / (ex * ex + ey * ey)));
        float dx = wx - ex * t, dy = wy - ey * t;
        d = std::min(d, std::sqrt(dx * dx + dy * dy));
        if ((ay > py) != (by > py) && px < ax + (py - ay) * ex / ey)
            bInside = !bInside;
    }
    return bInside ? -d : d;
}

void DrawPolygon(CImage& image, const Points& points, const SColour& top, const SColour& bottom, const SColour& outline,
                 float fOutline)
{
    // The box starts inside out, so that the first point sets all four sides. The winding
    // direction does not matter, as the inside test counts crossings.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& p : points)
    {
        x0 = std::min(x0, p.first), y0 = std::min(y0, p.second);
        x1 = std::max(x1, p.first), y1 = std::max(y1, p.second);
    }
    image.DrawShape(
        x0, y0, x1, y1, [&](float x, float y) { return PolygonDistance(points, x, y); }, top, bottom, outline,
        fOutline);
}

Points StarPoints(float cx, float cy, float r)
{
    Points points;
    for (int i = 0; i < 10; ++i)
    {
        // Starts a quarter turn back, which is straight up with y growing downward, and steps 36
        // degrees. With r = 24 the tips lie 24 from the centre and the notches 10.8.
        float a = -1.5707963f + static_cast<float>(i) * 0.6283185f;
        float fR = i % 2 ? r * 0.45f : r;
        points.push_back({cx + fR * std::cos(a), cy + fR * std::sin(a)});
    }
    return points;
}

CImage PaintSpark(int nSize, const SColour& colour)
{
    CImage image(nSize, nSize);
    const float c = static_cast<float>(nSize) / 2, r = c - 1;
    image.DrawGlow(c, c, r, Mix(colour, White(), 0.3f));
    Points points;
    for (int i = 0; i < 8; ++i)
    {
        float a = -1.5707963f + static_cast<float>(i) * 0.7853982f;
        // Eight points 45 degrees apart, long and short in turn, make a star of four thin rays.
        float fR = i % 2 ? r * 0.16f : r * 0.95f;
        points.push_back({c + fR * std::cos(a), c + fR * std::sin(a)});
    }
    DrawPolygon(image, points, White(), Mix(colour, White(), 0.5f), Mix(colour, White(), 0.2f), 1);
    image.DrawGlow(c, c, r * 0.3f, White(0.9f));
    return image;
}

CImage PaintPiece(int nType, int nSize)
{
    CImage image(nSize, nSize);
    const float c = static_cast<float>(nSize) / 2, r = static_cast<float>(nSize) * 0.38f;
    if (nType < 10)
    {
        image.DrawGem(c, c, r, Piece(nType));
        return image;
    }
    image.DrawGem(c, c, r, Cream());
    for (int i = 0; i < 10; ++i)
    {
        const float a = static_cast<float>(i) * 0.6283185f - 1.5707963f;
        image.DrawEllipse(c + r * 0.66f * std::cos(a), c + r * 0.66f * std::sin(a), r * 0.17f, r * 0.17f,
                          Mix(Piece(i), White(), 0.3f), Piece(i), Mix(Piece(i), Ink(), 0.6f), 0.8f);
    }
    DrawPolygon(image, StarPoints(c, c + r * 0.04f, r * 0.42f), White(), Gold(), Ink(0.7f), 1);
    return image;
}

CImage PaintSoftDot(int nSize, const SColour& colour)
{
    CImage image(nSize, nSize);
    const float c = static_cast<float>(nSize) / 2;
    image.DrawGlow(c, c, c - 0.5f, colour);
    image.DrawGlow(c, c, c * 0.45f, Mix(colour, White(), 0.6f));
    return image;
}

CImage PaintSmokePuff(int nSize, int nSeed)
{
    CImage image(nSize, nSize);
    CNoise noise(static_cast<uint32_t>(nSeed) + 101);
    const float c = static_cast<float>(nSize) / 2;
    for (int i = 0; i < 7; ++i)
    {
        // A blob's centre lies at most 0.35 c out and its radius is at most 0.6 c, so the puff
        // ends by 0.95 c and the picture's edge does not cut it.
        float a = noise.Next() * 6.2831853f, d = noise.Next() * c * 0.35f;
        float r = c * (0.4f + 0.2f * noise.Next());
        SColour tone = Mix(Lavender(), Cream(), noise.Next() * 0.6f);
        // Set after Mix, so that this value replaces whatever alpha the blend gave the tone.
        tone.a = 0.35f + 0.25f * noise.Next();
        image.DrawGlow(c + d * std::cos(a), c + d * std::sin(a), r, tone);
    }
    return image;
}

CImage PaintPanel(int nWidth, int nHeight)
{
    CImage image(nWidth, nHeight);
    const float w = static_cast<float>(nWidth), h = static_cast<float>(nHeight);
    image.DrawRoundedRect(6, 8, w - 8, h - 8, 18, Ink(0.45f), Ink(0.45f), Ink(0), 0);
    image.DrawRoundedRect(2, 2, w - 8, h - 8, 18, Dusk(), Night(), Gold(), 3);
    image.DrawRoundedRect(10, 10, w - 24, h - 24, 12, Lavender(0.22f), Dusk(0.05f), Cream(0.35f), 1.5f);
    image.DrawRoundedRect(12, 8, w - 28, (h - 8) * 0.3f, 10, White(0.14f), White(0), White(0), 0);
    for (float x : {12.0f, w - 18})
        for (float y : {12.0f, h - 18})
            image.DrawGem(x, y, 5, Gold());
    return image;
}

CImage PaintButton(int nWidth, int nHeight, int nState)
{
    CImage image(nWidth, nHeight);
    // Half the height of the face, which rounds its ends to half circles: a button 36 high gets
    // 15.
    const float w = static_cast<float>(nWidth), h = static_cast<float>(nHeight), r = (h - 6) / 2;
    const SColour base = nState == 3   ? Mix(Lavender(), Night(), 0.45f)
                         : nState == 1 ? Mix(Teal(), Mint(), 0.35f)
                                       : Teal();
    // State 2 looks pressed: the face sinks 2 pixels, loses its shadow and sheen, and turns darker
    // at the top than at the bottom.
    const float fDrop = nState == 2 ? 2.0f : 0.0f;
    if (nState != 2)
        image.DrawRoundedRect(3, 4, w - 5, h - 5, r, Ink(0.4f), Ink(0.4f), Ink(0), 0);
    const SColour top = nState == 2 ? Mix(base, Ink(), 0.2f) : Mix(base, White(), 0.35f);
    const SColour bottom = nState == 2 ? Mix(base, White(), 0.1f) : Mix(base, Ink(), 0.25f);
    image.DrawRoundedRect(2, 1 + fDrop, w - 5, h - 6, r, top, bottom, Ink(), 2.5f);
    if (nState != 2)
        image.DrawRoundedRect(r * 0.6f, 4, w - 5 - r * 1.2f, (h - 6) * 0.4f, r * 0.5f, White(0.35f), White(0.02f),
                              White(0), 0);
    // The fill is clear, so just the gold rim shows, 2 pixels inside the face with the radius cut
    // to match.
    if (nState == 1)
        image.DrawRoundedRect(4, 3, w - 9, h - 10, r - 2, White(0), White(0), Gold(0.8f), 1.5f);
    return image;
}

CImage PaintCheckBox(int nSize, bool bChecked)
{
    CImage image(nSize, nSize);
    const float s = static_cast<float>(nSize);
    image.DrawRoundedRect(2, 3, s - 4, s - 4, s * 0.2f, Ink(0.4f), Ink(0.4f), Ink(0), 0);
    image.DrawRoundedRect(1, 1, s - 4, s - 4, s * 0.2f, Cream(), Mix(Lavender(), Cream(), 0.4f), Ink(), 2);
    // The mark's corners are fractions of the size, so that it scales with the box: at 20 it runs
    // from (4, 10) down to (9, 15.6) and up to (18, 5.6).
    if (bChecked)
        DrawPolygon(image,
                    {{s * 0.2f, s * 0.5f},
                     {s * 0.34f, s * 0.36f},
                     {s * 0.45f, s * 0.5f},
                     {s * 0.76f, s * 0.14f},
                     {s * 0.9f, s * 0.28f},
                     {s * 0.45f, s * 0.78f}},
                    Mint(), Teal(), Ink(), 1.5f);
    return image;
}

CImage PaintCursor()
{
    CImage image(32, 32);
    // The tip sits at (2, 2), which leaves room for the outline; the shadow, shifted by 2, reaches
    // down to 30 and still fits in 32.
    const Points arrow = {{2, 2}, {2, 24}, {8, 19}, {12, 28}, {16, 26}, {12, 17}, {20, 17}};
    Points shadow;
    for (const auto& p : arrow)
        shadow.push_back({p.first + 2, p.second + 2});
    DrawPolygon(image, shadow, Ink(0.35f), Ink(0.35f), Ink(0), 0);
    DrawPolygon(image, arrow, Cream(), Gold(), Ink(), 1.5f);
    return image;
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float ex = bx - ax, ey = by - ay, l2 = ex * ex + ey * ey;
    const float t = l2 > 0 ? std::max(0.0f, std::min(1.0f, ((px - ax) * ex + (py - ay) * ey) / l2)) : 0.0f;
    return std::hypot(px - ax - ex * t, py - ay - ey * t);
}
