// Pieces of art that the menu, the level screen's panel and the chapter pictures share: round
// buttons with their icons, rings, light for additive drawing and a generator of the kit's own.
#pragma once

#include "art.h"
#include "writers/image.h"
#include "writers/sprite_writer.h"

#include <functional>

// A small generator of its own, so that the pictures never change with the C library.
class CPaintNoise
{
public:
    explicit CPaintNoise(uint32_t nSeed) : m_nState(nSeed * 2654435761u + 977) {}
    float Next()
    {
        m_nState = m_nState * 1664525u + 1013904223u;
        return static_cast<float>(m_nState >> 8) / 16777216.0f;
    }
    float Between(float a, float b) { return a + (b - a) * Next(); }

private:
    uint32_t m_nState;
};

constexpr float kPaintPi = 3.14159265f;

float PaintClamp01(float v);
SColour Faded(SColour c, float a);

// A ring between two radii, filled with a vertical gradient and outlined on both sides.
void DrawRing(CImage& image, float cx, float cy, float fInner, float fOuter, const SColour& top, const SColour& bottom,
              const SColour& outline, float fOutline);
// A thick line with round ends.
void DrawStroke(CImage& image, float ax, float ay, float bx, float by, float fWidth, const SColour& colour,
                const SColour& outline, float fOutline);

// Light on transparent black for additive drawing: the strength (0 to 1) is a function of the offset
// from the picture's middle; the colour goes from the tint to white at full strength.
CImage PaintLightPicture(int w, int h, const std::function<float(float, float)>& strength, const SColour& tint);

// The icons of the round buttons, drawn in cream and jewel colours with the ink outline inside a
// box of half-side s round (cx, cy).
enum EIcon
{
    IconNone,
    IconPlay,
    IconSliders,
    IconStar,
    IconCross,
    IconBack,
    IconHexes,
    IconDie,
    IconSquares,
    IconGroups,
    IconChains,
    IconSwaps,
    IconTrades,
    IconEye,
    IconMagnifier,
    IconLock,
};
void DrawIcon(CImage& image, EIcon icon, float cx, float cy, float s);

// A round button of radius r centred in a square picture with a margin of m: a jewel-toned body lit
// from above, a bright inner rim, a sheen and the ink outline, with an icon of half-side fIcon
// fIconDy below the middle.
CImage PaintRoundButton(float r, int m, const SColour& base, EIcon icon, float fIcon, float fIconDy);

// A gold bezel round a hole of the given radius, in a square picture with the hole at its middle:
// clear inside, so that whatever lies under it shows through.
CImage PaintBezel(float fHole, float fWidth, int m);

// A laurel branch of leaves along an arc round (cx, cy) at radius r, from angle a0 to a1.
void DrawLaurel(CImage& image, float cx, float cy, float r, float a0, float a1, float fLeaf);

// Places pictures in a region of a texture's page, row by row from its top left.
class CRegion
{
public:
    CRegion(CImage& page, int x, int y, int w, int h) : m_Page(page), m_Packer(w, h, 2), m_nX(x), m_nY(y) {}
    SSpriteRect Place(const CImage& picture);
    // Adds the picture to the set as AddPicture does, on texture 0; returns the frame.
    int Add(SSpriteSet& set, const CImage& picture, int dx, int dy);

private:
    CImage& m_Page;
    CSheetPacker m_Packer;
    int m_nX, m_nY;
};

// A picture whose top-left lies at (x, y) from its frame's origin.
struct SPlaced
{
    CImage m_Picture;
    int m_nX, m_nY;
};

// A frame of several pieces, each a rectangle of the set's first texture; returns the frame.
int AddPieces(SSpriteSet& set, CRegion& region, const std::vector<SPlaced>& pieces);
