// The strokes of the level screen's chapter pictures: sky, water, land, plants, buildings and
// lights, each a body lit from above and ringed by the ink outline, as everything the kit draws.
#pragma once

#include "art.h"
#include "writers/image.h"

#include <functional>
#include <vector>

// In a namespace of their own: the names are the obvious ones, and other pictures may use them too.
namespace landscape
{

// A body of one tone: lighter at its top, darker below, with the ink outline.
struct SBody
{
    SColour m_Top, m_Bottom, m_Line;
    float m_fLine;
};
SBody Body(const SColour& tone, float fLine = 1.5f);
// Two tones and no outline: far things and washes.
SBody Wash(const SColour& top, const SColour& bottom);
SColour Lighter(const SColour& c, float t);
SColour Darker(const SColour& c, float t);

struct SCircle
{
    float x, y, r;
};

void DrawPoly(CImage& image, const Points& points, const SBody& body);
// A path whose width runs from w0 at its start to w1 at its end.
void DrawPath(CImage& image, const Points& path, float w0, float w1, const SBody& body);
// A quadratic curve from a through the pull of b to c.
Points Curve(float ax, float ay, float bx, float by, float cx, float cy, int n = 8);
// The union of circles: crowns, bushes and clouds.
void DrawBlobs(CImage& image, const std::vector<SCircle>& circles, const SBody& body);
void DrawSoftEllipse(CImage& image, float cx, float cy, float rx, float ry, const SColour& colour);
void DrawSparkle(CImage& image, float cx, float cy, float fSize, const SColour& colour);
// Land whose top follows the line, filled down to the bottom of the picture.
void DrawLand(CImage& image, float x0, float x1, const std::function<float(float)>& top, const SBody& body);
void Vignette(CImage& image, const SColour& colour, float fStrength);

void DrawStars(CImage& image, float x0, float y0, float x1, float y1, int nCount, uint32_t nSeed, float fAlpha);
void DrawMoon(CImage& image, float cx, float cy, float r, const SColour& tone);
void DrawCloud(CImage& image, float cx, float cy, float w, float h, uint32_t nSeed, const SBody& body);
// Rolling hills about baseY, filled down to bottomY.
void DrawHills(CImage& image, float baseY, float bottomY, float fAmp, float fFreq, float fPhase, const SBody& body);
// Still water between two heights: the gradient and ripples that widen towards the viewer.
void DrawWater(CImage& image, float y0, float y1, const SColour& top, const SColour& bottom, uint32_t nSeed);
// A light's broken reflection on the water below (x, y).
void DrawReflection(CImage& image, float x, float y, float fWidth, float fLength, const SColour& colour,
                    uint32_t nSeed);

void DrawReeds(CImage& image, float x0, float x1, float baseY, float fHeight, int nCount, uint32_t nSeed,
               const SColour& tone, float fLean = 0);
void DrawGrass(CImage& image, float x0, float x1, float baseY, float fHeight, int nCount, uint32_t nSeed,
               const SColour& tone);
void DrawFlowers(CImage& image, float x0, float x1, float y0, float y1, int nCount, uint32_t nSeed,
                 const SColour& petal);
void DrawRock(CImage& image, float cx, float cy, float rx, float ry, uint32_t nSeed, const SColour& tone);
void DrawBush(CImage& image, float cx, float baseY, float w, float h, uint32_t nSeed, const SColour& tone);
void DrawTree(CImage& image, float x, float baseY, float fHeight, uint32_t nSeed, const SColour& crown);
// A willow whose fronds hang from its crown.
void DrawWillow(CImage& image, float x, float baseY, float fHeight, float fSpread, uint32_t nSeed, const SColour& tone);
// Fronds hanging from a line along the top: a willow's edge in front of the picture.
void DrawFronds(CImage& image, float x0, float x1, float topY, float fLength, int nCount, uint32_t nSeed,
                const SColour& tone);

struct SHouse
{
    float m_fX, m_fBase, m_fW, m_fH, m_fRoof;
    SColour m_Wall, m_Roof;
    float m_fLit;
    bool m_bThatch;
};
void DrawHouse(CImage& image, const SHouse& house);
// A lantern hanging from (cx, top), lit from 0 to 1.
void DrawLantern(CImage& image, float cx, float top, float fSize, float fLit, const SColour& glass);
void DrawJetty(CImage& image, float x0, float x1, float y, float fPostBottom);
void DrawBoat(CImage& image, float cx, float waterY, float fLength, const SColour& hull, bool bMirror = false);
// A little boat carrying a quill-shaped lamp.
void DrawQuillBoat(CImage& image, float cx, float waterY, float fLength);
// A string of lanterns sagging between two points.
void DrawLanternString(CImage& image, float x0, float y0, float x1, float y1, float fSag, int nLanterns);
// Soft patches and tufts over a meadow.
void DrawMeadow(CImage& image, float x0, float x1, float y0, float y1, uint32_t nSeed, const SColour& tone);
void DrawFern(CImage& image, float x, float baseY, float fSize, float fAngle, const SColour& tone);
void DrawMushroom(CImage& image, float x, float baseY, float fSize, const SColour& cap);
// A wedge of light from a point, soft at its sides and fading with distance.
void DrawSunbeam(CImage& image, float ox, float oy, float fAngle, float fSpread, float fLength, const SColour& colour);
void DrawMillWheel(CImage& image, float cx, float cy, float r);
// The lantern house: a hall under a red roof and the tower whose lamp room is lit, standing on
// (cx, ground) at the scale s.
void DrawLanternHouse(CImage& image, float cx, float ground, float s, float fNight);

} // namespace landscape
