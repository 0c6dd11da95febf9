// The level screen's panel: a frame round the chapter picture with the score and the title along
// the top, the progress bar down the left, the twelve treasure slots down the right and the nine
// round buttons in the wings of the bottom tray, the hint's line between them. The buttons lie under
// the frame, which rings each with a bezel; the middle stays clear for the picture and its badges.
#include "palette.h"
#include "screen_paint.h"
#include "screen_sets.h"

#include <algorithm>
#include <cmath>

using namespace palette;

namespace
{

const char* const kPanelTexture = "level_panel.png";

struct SButton
{
    float m_fX, m_fY, m_fR;
    SColour m_Colour;
    EIcon m_Icon;
};

const SColour kShapeTone = Rgb(0x4E4A9E), kTypeTone = Rgb(0x7A3A72);

// Start, back, the board shapes (hexagonal, random, rectangular) and the game types (groups,
// chains, swaps, trades). Their circles keep clear of each other, of the badges the picture stands
// over the middle (x 355 to 595 above y 540) and of the hint's line along the bottom.
const SButton kButtons[9] = {
    {750, 546, 38, Teal(), IconPlay},        {46, 548, 28, Lavender(), IconBack},
    {137, 512, 25, kShapeTone, IconHexes},   {110, 566, 25, kShapeTone, IconDie},
    {164, 566, 25, kShapeTone, IconSquares}, {632, 512, 25, kTypeTone, IconGroups},
    {686, 512, 25, kTypeTone, IconChains},   {632, 566, 25, kTypeTone, IconSwaps},
    {686, 566, 25, kTypeTone, IconTrades},
};

// The progress bar: its fill reaches from y 72 down to 72 + kBarH, and its frame's box is that high.
constexpr int kBarTop = 72, kBarH = 390, kBarX = 10, kBarW = 24;

// The slot centres, three columns of four down the right edge.
void SlotCentre(int i, float* pX, float* pY)
{
    const int k = i % 4, g = i / 4;
    *pX = k == 0 || k == 3 ? 780.0f : 748.0f;
    *pY = static_cast<float>(27 + 31 * k + 158 * g + (k >= 2 ? 15 : 0));
}
constexpr float kSlotR = 20;

float RoundedBox(float x, float y, float x0, float y0, float x1, float y1, float r)
{
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
    const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float SmoothUnion(float a, float b, float k)
{
    const float h = PaintClamp01(0.5f + 0.5f * (b - a) / k);
    return b + (a - b) * h - k * h * (1 - h);
}

// The frame's shape, negative on the frame: the bars along the top, the left and the right, the
// wings of the tray and the strip under the hint, joined with round fillets.
float FrameDistance(float x, float y)
{
    float d = RoundedBox(x, y, -60, -60, 860, 36, 8);
    d = SmoothUnion(d, RoundedBox(x, y, -60, -60, 44, 660, 8), 18);
    d = SmoothUnion(d, RoundedBox(x, y, 722, -60, 860, 490, 14), 18);
    d = SmoothUnion(d, RoundedBox(x, y, -60, 478, 204, 660, 34), 22);
    d = SmoothUnion(d, RoundedBox(x, y, 598, 480, 860, 660, 34), 22);
    d = SmoothUnion(d, RoundedBox(x, y, 172, 574, 628, 660, 12), 14);
    return d;
}

CImage PaintPanel()
{
    CImage image(800, 600);
    // A soft shadow falls from the frame onto the picture.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
        {
            const float d = FrameDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) - 2.5f);
            if (d > 0 && d < 12)
                image.Set(x, y, Ink(0.45f * std::pow(1 - d / 12, 1.5f)));
        }
    image.DrawShape(0, 0, 800, 600, FrameDistance, Dusk(), Night(), Mix(Gold(), Amber(), 0.3f), 3.5f);
    image.DrawShape(
        0, 0, 800, 600, [](float x, float y) { return std::fabs(FrameDistance(x, y) + 3.5f) - 0.7f; }, Ink(), Ink(),
        Ink(0), 0);
    // A faint sheen along the top bar, and a thin inner line along the frame.
    image.DrawShape(
        0, 0, 800, 18, [](float x, float y) { return std::max(FrameDistance(x, y) + 5, y - 16); }, White(0.12f),
        White(0.0f), White(0), 0);
    image.DrawShape(
        0, 0, 800, 600, [](float x, float y) { return std::fabs(FrameDistance(x, y) + 9) - 0.6f; }, Cream(0.25f),
        Cream(0.25f), Cream(0), 0);
    CPaintNoise noise(38);
    for (int i = 0; i < 160; ++i)
    {
        const float x = noise.Between(0, 800), y = noise.Between(0, 600);
        if (FrameDistance(x, y) < -8)
            image.DrawGlow(x, y, noise.Between(1.2f, 2.8f), Cream(noise.Between(0.1f, 0.28f)));
    }

    // The hide button, the score's plate and gold scrolls either side of the title.
    image.DrawRoundedRect(6, 7, 43, 22, 9, Mix(Dusk(), Lavender(), 0.3f), Night(), Mix(Gold(), Amber(), 0.3f), 2);
    DrawIcon(image, IconEye, 27.5f, 18, 11);
    image.DrawRoundedRect(56, 4, 152, 27, 10, Ink(), Night(), Mix(Gold(), Amber(), 0.4f), 1.5f);
    for (float s : {-1.0f, 1.0f})
    {
        DrawStroke(image, 400 + s * 150, 14, 400 + s * 196, 14, 2, Gold(0.85f), Ink(0.6f), 0.6f);
        image.DrawGem(400 + s * 146, 14, 4.5f, Gold());
    }

    // The bar's trough, with the four chapters marked beside it.
    image.DrawRoundedRect(kBarX - 4, kBarTop - 5, kBarW + 8, kBarH + 10, 10, Ink(), Night(), Mix(Gold(), Amber(), 0.3f),
                          2);
    image.DrawRoundedRect(kBarX, kBarTop, kBarW, kBarH, 6, Ink(), Mix(Ink(), Night(), 0.5f), Ink(0), 0);

    // The slots' sockets, joined by a thread of gold in each column.
    for (int g = 0; g < 3; ++g)
        for (int k = 0; k < 3; ++k)
        {
            float ax, ay, bx, by;
            SlotCentre(4 * g + k, &ax, &ay);
            SlotCentre(4 * g + k + 1, &bx, &by);
            DrawStroke(image, ax, ay, bx, by, 3, Gold(0.8f), Ink(0.6f), 0.8f);
        }
    for (int i = 0; i < 12; ++i)
    {
        float x, y;
        SlotCentre(i, &x, &y);
        image.DrawGlow(x, y + 2, kSlotR + 5, Ink(0.5f));
        image.DrawEllipse(x, y, kSlotR, kSlotR, Ink(), Mix(Night(), Dusk(), 0.5f), Mix(Gold(), Amber(), 0.4f), 2);
    }
    for (int g = 1; g < 3; ++g)
        image.DrawGem(764, 158 * static_cast<float>(g) - 4, 5, Gold());

    // The hint's line along the bottom: a darker inlay for light text.
    image.DrawRoundedRect(190, 580, 420, 22, 10, Ink(0.7f), Ink(0.7f), Gold(0.5f), 1);

    // Sockets and bezels for the buttons: the buttons under the frame show through the holes.
    for (const SButton& b : kButtons)
    {
        const float fHole = b.m_fR - 3;
        for (int y = static_cast<int>(b.m_fY - b.m_fR - 12); y < b.m_fY + b.m_fR + 12; ++y)
            for (int x = static_cast<int>(b.m_fX - b.m_fR - 12); x < b.m_fX + b.m_fR + 12; ++x)
            {
                const float d =
                    std::hypot(static_cast<float>(x) + 0.5f - b.m_fX, static_cast<float>(y) + 0.5f - b.m_fY);
                if (d < b.m_fR + 12)
                    image.Blend(x, y, Ink(), 0.55f * std::pow(1 - d / (b.m_fR + 12), 0.8f));
            }
        const float w = b.m_fR > 30 ? 9.0f : 7.0f;
        DrawRing(image, b.m_fX, b.m_fY, fHole, fHole + w, Mix(Gold(), White(), 0.45f), Mix(Amber(), Ink(), 0.25f),
                 Ink(), 1.5f);
        DrawRing(image, b.m_fX, b.m_fY, fHole + w * 0.3f, fHole + w * 0.55f, Cream(0.35f), Amber(0.35f), White(0), 0);
        for (int y = static_cast<int>(b.m_fY - b.m_fR); y <= b.m_fY + b.m_fR; ++y)
            for (int x = static_cast<int>(b.m_fX - b.m_fR); x <= b.m_fX + b.m_fR; ++x)
            {
                const float d =
                    std::hypot(static_cast<float>(x) + 0.5f - b.m_fX, static_cast<float>(y) + 0.5f - b.m_fY);
                if (d < fHole - 0.5f)
                    image.Set(x, y, SColour{0, 0, 0, 0});
                else if (d < fHole + 0.5f)
                {
                    SColour c = image.Get(x, y);
                    c.a *= PaintClamp01(d - fHole + 0.5f);
                    image.Set(x, y, c);
                }
            }
    }
    return image;
}

CImage PaintHideHover()
{
    CImage image(43, 22);
    image.DrawRoundedRect(0, 0, 43, 22, 9, Mix(Lavender(), White(), 0.35f), Mix(Dusk(), Lavender(), 0.5f), Gold(), 2);
    DrawIcon(image, IconEye, 21.5f, 11, 11);
    image.DrawGlow(21.5f, 6, 16, White(0.2f));
    return image;
}

CImage PaintFill()
{
    CImage image(kBarW, kBarH);
    for (int y = 0; y < kBarH; ++y)
        for (int x = 0; x < kBarW; ++x)
        {
            // Water of the mere, brighter at its top and down its middle.
            const float u = (static_cast<float>(x) + 0.5f) / kBarW * 2 - 1, t = static_cast<float>(y) / kBarH;
            SColour c = Mix(Mix(Mint(), White(), 0.25f), Mix(Teal(), Dusk(), 0.35f), t);
            c = Mix(c, White(), 0.35f * std::exp(-u * u * 6) * (1 - 0.6f * t));
            c = Mix(c, Ink(), 0.3f * u * u);
            image.Set(x, y, c);
        }
    CPaintNoise noise(61);
    for (int i = 0; i < 26; ++i)
    {
        const float x = noise.Between(5, kBarW - 5), y = noise.Between(6, kBarH - 4), r = noise.Between(1.2f, 2.6f);
        image.DrawEllipse(x, y, r, r, White(0.5f), White(0.2f), White(0.6f), 0.6f);
    }
    return image;
}

// The cap that rides on the fill's top: a gold knob on the bar and the dark tag, reaching to the
// right, on which the caption is written.
constexpr int kCapDy = -9;
CImage PaintCap()
{
    CImage image(236, 42);
    const float top = -kCapDy; // the fill's top in the picture
    image.DrawRoundedRect(20, top - 4, 212, 35, 13, Ink(0.4f), Ink(0.4f), Ink(0), 0);
    image.DrawRoundedRect(16, top - 7, 214, 35, 13, Night(), Ink(), Mix(Gold(), Amber(), 0.3f), 2);
    image.DrawRoundedRect(22, top - 3, 202, 6, 3, White(0.12f), White(0), White(0), 0);
    image.DrawEllipse(17, top, 12, 8, Mix(Gold(), White(), 0.45f), Amber(), Ink(), 1.5f);
    image.DrawEllipse(14, top - 2.5f, 5, 2.5f, White(0.75f), White(0.3f), White(0), 0);
    return image;
}

// The lit setting behind a finished treasure: deep water lit from within, so that the gold of the
// treasures stands out on it, in a bright gold rim.
CImage PaintSetting()
{
    CImage image(40, 40);
    image.DrawEllipse(20, 20, kSlotR - 0.5f, kSlotR - 0.5f, Mix(Teal(), Mint(), 0.25f), Mix(Teal(), Night(), 0.55f),
                      Mix(Gold(), White(), 0.3f), 2.5f);
    image.DrawGlow(20, 19, 15, Mint(0.45f));
    DrawRing(image, 20, 20, kSlotR - 4.5f, kSlotR - 3.5f, Cream(0.45f), Cream(0.25f), White(0), 0);
    return image;
}

// The signs over the slots, drawn at 0.55 about their middles: the search to come, the finished
// part of the chapter, and a part still locked.
CImage PaintSearchMarker()
{
    CImage image(64, 64);
    image.DrawGlow(32, 32, 30, Night(0.55f));
    DrawIcon(image, IconMagnifier, 32, 32, 24);
    return image;
}

CImage PaintDoneMarker()
{
    CImage image(64, 64);
    const float x = 50, y = 14;
    image.DrawGlow(x, y + 1, 15, Ink(0.45f));
    DrawPolygon(image, StarPoints(x, y + 1, 13), Mix(Cream(), White(), 0.4f), Gold(), Ink(), 1.5f);
    return image;
}

CImage PaintLockMarker()
{
    CImage image(64, 64);
    image.DrawEllipse(32, 32, 31, 31, Ink(0.55f), Ink(0.55f), Ink(0), 0);
    DrawIcon(image, IconLock, 42, 42, 17);
    return image;
}

// The interlude's sign over the start button, drawn 5 pixels above its middle: a magnifying glass
// whose lens rings the button's arrow.
CImage PaintSearchSign(float r)
{
    const int n = static_cast<int>(2 * r) + 4;
    CImage image(n, n);
    const float c = static_cast<float>(n) / 2, fLens = r * 0.58f;
    DrawStroke(image, c + fLens * 0.72f, c + fLens * 0.72f, c + r * 0.72f, c + r * 0.72f, r * 0.2f,
               Mix(Amber(), Ink(), 0.15f), Ink(), 1.5f);
    image.DrawEllipse(c, c, fLens, fLens, Mint(0.28f), Teal(0.18f), Ink(0), 0);
    DrawRing(image, c, c, fLens - r * 0.1f, fLens + r * 0.02f, Mix(Gold(), White(), 0.35f), Amber(), Ink(), 1.5f);
    image.DrawEllipse(c - fLens * 0.45f, c - fLens * 0.5f, fLens * 0.25f, fLens * 0.14f, White(0.7f), White(0.3f),
                      White(0), 0);
    return image;
}

// The medal of a game type won at this level: a gold wreath inside the button's ring.
CImage PaintMedal(float r)
{
    const int n = static_cast<int>(2 * r) + 4;
    CImage image(n, n);
    const float c = static_cast<float>(n) / 2, fWreath = r * 0.7f;
    DrawLaurel(image, c, c, fWreath, kPaintPi * 0.62f, kPaintPi * 1.38f, r * 0.4f);
    DrawLaurel(image, c, c, fWreath, kPaintPi * 0.38f, -kPaintPi * 0.38f, r * 0.4f);
    image.DrawEllipse(c, c + fWreath, r * 0.24f, r * 0.24f, Mix(Cream(), Gold(), 0.3f), Amber(), Ink(), 1.2f);
    DrawPolygon(image, StarPoints(c, c + fWreath + 0.5f, r * 0.14f), White(), Gold(), Ink(0), 0);
    return image;
}

// A button's light when its choice is selected: a ring of light round its bezel, drawn additively.
CImage PaintLightRing(float r)
{
    const int n = static_cast<int>(2 * (r + 14));
    return PaintLightPicture(
        n, n,
        [=](float x, float y)
        {
            const float d = std::hypot(x, y) - (r + 3);
            return 0.8f * std::exp(-d * d / 6.0f) + (d > 0 ? 0.3f * std::exp(-d / 5.0f) : 0.0f);
        },
        Gold());
}

// The layers over the fill: the glass of the bar, the chapters' marks on it and the frame's corner
// ornaments.
CImage PaintBarGlass()
{
    CImage image(kBarW, kBarH);
    image.DrawRoundedRect(3, 3, 6, kBarH - 6, 3, White(0.28f), White(0.12f), White(0), 0);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < kBarW; ++x)
            image.Blend(x, y, Ink(), 0.35f * (1 - static_cast<float>(y) / 10));
    return image;
}

CImage PaintChapterMark()
{
    CImage image(14, 14);
    DrawPolygon(image, {{1, 7}, {7, 1}, {13, 7}, {7, 13}}, Mix(Cream(), Gold(), 0.3f), Amber(), Ink(), 1.2f);
    return image;
}

CImage PaintCornerOrnament(bool bFlipX)
{
    CImage image(40, 40);
    const float s = bFlipX ? -1.0f : 1.0f, ox = bFlipX ? 40.0f : 0.0f;
    auto X = [=](float x) { return ox + s * x; };
    DrawStroke(image, X(6), 6, X(34), 6, 2, Gold(), Ink(0.6f), 0.6f);
    DrawStroke(image, X(6), 6, X(6), 34, 2, Gold(), Ink(0.6f), 0.6f);
    image.DrawEllipse(X(34), 6, 2.5f, 2.5f, Cream(), Gold(), Ink(0.6f), 0.6f);
    image.DrawEllipse(X(6), 34, 2.5f, 2.5f, Cream(), Gold(), Ink(0.6f), 0.6f);
    image.DrawGem(X(8), 8, 6, Piece(4));
    return image;
}

} // namespace

void AddLevelPanelSet(SScreenSets& sets)
{
    SSpriteSet set;
    set.m_Textures.push_back(kPanelTexture);
    // The panel fills the page's top left; the tall pictures go beside it, the rest below.
    CImage page(1024, 1024);
    CRegion beside(page, 802, 0, 222, 600), below(page, 0, 602, 1024, 422);
    set.m_Anims.resize(9);
    auto step = [&](int nAnim, int nFrame)
    { set.m_Anims[static_cast<size_t>(nAnim)].m_Steps.push_back(AddStep(set, nFrame)); };
    auto centred = [&](const CImage& picture, float x, float y)
    {
        return below.Add(set, picture, static_cast<int>(x) - picture.Width() / 2,
                         static_cast<int>(y) - picture.Height() / 2);
    };

    // 0: the panel, the bar's fill (its box as high as the bar), the lit hide button and the cap.
    const CImage panel = PaintPanel();
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            page.Set(x, y, panel.Get(x, y));
    step(0, AddPicture(set, 0, 0, 0, 800, 600));
    step(0, beside.Add(set, PaintFill(), kBarX, 0));
    step(0, beside.Add(set, PaintHideHover(), 0, 0));
    step(0, below.Add(set, PaintCap(), 0, kCapDy));

    // 1 to 3: the layers over the fill; 3 also holds the slot setting, 40 x 40 from its origin.
    step(1, AddPieces(set, beside, {{PaintBarGlass(), kBarX, kBarTop}}));
    std::vector<SPlaced> marks;
    for (int k = 1; k < 4; ++k)
        marks.push_back({PaintChapterMark(), kBarX + kBarW - 3, kBarTop + kBarH - kBarH * k / 4 - 7});
    step(2, AddPieces(set, below, marks));
    step(3, AddPieces(set, below,
                      {{PaintCornerOrnament(false), 36, 28},
                       {PaintCornerOrnament(true), 692, 28},
                       {PaintCornerOrnament(false), 36, 452}}));
    step(3, below.Add(set, PaintSetting(), 0, 0));

    // 4: the nine buttons, each boxed by its circle, then steps 9 to 17 their lights.
    for (const SButton& b : kButtons)
    {
        const CImage button = PaintRoundButton(b.m_fR, 1, b.m_Colour, b.m_Icon, b.m_fR * (b.m_fR > 30 ? 0.5f : 0.62f),
                                               b.m_Icon == IconPlay ? -4.0f : 0.0f);
        const int f = centred(button, b.m_fX, b.m_fY);
        SSpriteFrame& frame = set.m_Frames[static_cast<size_t>(f)];
        frame.m_nX = static_cast<int>(b.m_fX - b.m_fR);
        frame.m_nY = static_cast<int>(b.m_fY - b.m_fR);
        frame.m_nW = frame.m_nH = static_cast<int>(2 * b.m_fR);
        step(4, f);
    }
    for (const SButton& b : kButtons)
        step(4, centred(PaintLightRing(b.m_fR), b.m_fX, b.m_fY));

    // 5: the search marker, and the interlude's sign on the start button; 7: the finished part's
    // marker, and the medal on a game-type button; 8: the lock. All centred on their origins.
    step(5, centred(PaintSearchMarker(), 0, 0));
    step(5, centred(PaintSearchSign(kButtons[0].m_fR), 0, 0));
    step(7, centred(PaintDoneMarker(), 0, 0));
    step(7, centred(PaintMedal(kButtons[5].m_fR), 0, 0));
    step(8, centred(PaintLockMarker(), 0, 0));

    sets.m_Sets[38] = set;
    sets.m_Textures.push_back(
        {kPanelTexture, page, "level-screen panel, buttons, bar, slot settings and signs (by name)"});
}
