// The pictures of the data set.
#pragma once

#include "writers/image.h"

#include <string>
#include <utility>
#include <vector>

// The faces the kit sets its text in.
struct SFaces
{
    CFontFace m_Sans;
    CFontFace m_SansBold;
    CFontFace m_SerifBold;
    explicit SFaces(const std::string& folder);
};

// A dusk landscape over the 800 x 600 screen in the top-left of a 1024 x 1024 picture; the theme
// picks its colours and the lay of its hills.
CImage PaintBackdrop(int nTheme);
// The shared sheet of placeholder tiles: 8 x 8 tiles of 32 pixels, tile i a gem of piece colour i.
CImage PaintTiles();
CImage PaintMeshTexture();
CImage PaintComicsMask();
CImage PaintSepia(const SFaces& faces);
CImage PaintLoading(const SFaces& faces);
CImage PaintMenuLogo(const SFaces& faces, bool bLit);
// The publisher logos, one a picture: 0 the studio's own, 1 its partner's.
constexpr int kPublisherLogos = 2;
CImage PaintPublisher(const SFaces& faces, int nIndex);
CImage PaintSpare(int nIndex);

// Pieces of art for the sets' sheets, at any size, in the kit's palette: soft light, gradient bodies,
// a highlight and an ink outline.
typedef std::vector<std::pair<float, float>> Points;
// The distance to a closed polygon, negative inside.
float PolygonDistance(const Points& points, float px, float py);
// A closed polygon filled with a vertical gradient and outlined.
void DrawPolygon(CImage& image, const Points& points, const SColour& top, const SColour& bottom, const SColour& outline,
                 float fOutline);
// A five-pointed star of outer radius r, its first point up.
Points StarPoints(float cx, float cy, float r);
// A four-pointed twinkle in a glow, for sparkles and flashes drawn additively.
CImage PaintSpark(int nSize, const SColour& colour);
// A round soft light, brightest at its centre.
CImage PaintSoftDot(int nSize, const SColour& colour);
// A piece of the board by type on a square of the given side: the ten colour gems, and the wild
// piece (10), a pale gem ringed by all ten colours round a gold star.
CImage PaintPiece(int nType, int nSize);
// A puff of smoke from a few soft overlapping clouds; the seed varies their lay.
CImage PaintSmokePuff(int nSize, int nSeed);
// A window's body: a dusk panel with a gold rim, an inner bevel, a sheen at the top and a shadow.
CImage PaintPanel(int nWidth, int nHeight);
// A capsule button in its states: 0 normal, 1 under the mouse, 2 pressed, 3 disabled.
CImage PaintButton(int nWidth, int nHeight, int nState);
CImage PaintCheckBox(int nSize, bool bChecked);
// The drawn mouse pointer, 32 x 32, its hot spot at the top-left corner.
CImage PaintCursor();

constexpr int kTileSize = 32;
constexpr int kTileCount = 64;

// The distance from a point to the segment from a to b (to a, when the segment has no length).
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by);

// A picture the kit paints for a set, the name the set gives it and what it is for in the table.
struct SNamedTexture
{
    std::string m_Name;
    CImage m_Picture;
    std::string m_Use;
};
typedef std::vector<SNamedTexture> NamedTextures;
