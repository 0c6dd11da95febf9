// The vocabulary of the kit's illustrations. The comics' panels and the chapters' backdrops share
// their strokes, lights, water, plants, buildings and people, so that every picture reads in one
// style: gradient bodies under soft light, ringed by the ink outline.
#pragma once

#include "art.h"
#include "palette.h"
#include "screen_paint.h"
#include "writers/image.h"
#include "writers/sprite_writer.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

// Packs a set's pictures onto textures of its own, 1024 wide, each as high as its pictures need. Every
// picture gets a one-texel border of its own edge (or of its opposite edge, for a tile), so that
// filtering never mixes in the clear space between pictures, however far a track scales it.
class CAtlas
{
public:
    // Pages are named prefix + "a.png", prefix + "b.png" ... and take the set's next texture indexes;
    // the use is what the entry table says of them.
    CAtlas(SSpriteSet& set, const std::string& prefix,
           const std::string& use = "pictures of the comic slides and the chapter backdrops (by name)");
    // A page whose top-left holds the given picture (a full-screen backdrop, frame returned at the
    // origin); pictures added later may fill the rest of it.
    int AddPage(const CImage& picture);
    // A picture whose top-left lies at (dx, dy) from the frame's origin; returns the frame.
    int Add(const CImage& picture, int dx, int dy);
    int AddCentred(const CImage& picture);
    // A seamless tile laid cols x rows times as the pieces of one frame centred on its origin.
    int AddTiled(const CImage& tile, int nCols, int nRows);
    // Places every picture and hands over the pages.
    void Finish(std::vector<SNamedTexture>* pTextures);

private:
    struct SPending
    {
        CImage m_Image;
        int m_nRect;
        bool m_bWrap;
    };
    struct SPage
    {
        CImage m_Image{1024, 1024};
        std::vector<std::array<int, 4>> m_Free; // x, y, w, h
        int m_nUsedHeight = 0;
    };
    int Queue(const CImage& picture, bool bWrap);
    bool Place(SPage& page, const SPending& p);

    SSpriteSet& m_Set;
    std::string m_Prefix;
    std::string m_Use;
    int m_nFirstTexture;
    std::vector<SPending> m_Pending;
    std::vector<SPage> m_Pages;
    std::vector<int> m_PageTexture; // the texture of each page, in the set's list
};

// How a shape is painted: a vertical gradient over its box, ringed by an outline.
struct SPaint
{
    SColour m_Top, m_Bottom;
    SColour m_Line = palette::Ink();
    float m_fLine = 1.5f;
};
SPaint Paint(const SColour& top, const SColour& bottom, float fLine = 1.5f);
// A body of one tone, lighter at the top and darker below, with an outline darker still.
SPaint Body(const SColour& tone, float fLine = 1.5f);
// The same without an outline: far things and soft light.
SPaint Wash(const SColour& top, const SColour& bottom);
SColour Lighter(const SColour& c, float t);
SColour Darker(const SColour& c, float t);
SColour Alpha(SColour c, float a);

// A small generator of its own, so that the pictures never change with the C library.
class CRandom
{
public:
    explicit CRandom(uint32_t nSeed) : m_nState(nSeed * 2654435761u + 977) {}
    float Next()
    {
        m_nState = m_nState * 1664525u + 1013904223u;
        return static_cast<float>(m_nState >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }

private:
    uint32_t m_nState;
};

struct SCircle
{
    float x, y, r;
};

// A picture painted on a screen-sized canvas, cut to what it covers, with its top-left on the canvas.
SPlaced CutOut(const CImage& canvas);

// Strokes, blobs and lights.
void DrawPoly(CImage& image, const Points& points, const SPaint& paint);
// A polyline whose width runs from w0 at its start to w1 at its end, round at its ends.
void DrawStroke(CImage& image, const Points& path, float w0, float w1, const SPaint& paint);
// A quadratic curve from a through the pull of b to c, in n pieces.
Points Curve(float ax, float ay, float bx, float by, float cx, float cy, int n = 8);
// The union of circles: foliage, clouds, bushes, smoke.
void DrawBlobs(CImage& image, const std::vector<SCircle>& circles, const SPaint& paint);
// A soft elliptical light, brightest at its centre.
void DrawSoftEllipse(CImage& image, float cx, float cy, float rx, float ry, const SColour& colour);
// A thin soft line without an outline.
void DrawLine(CImage& image, float x0, float y0, float x1, float y1, float fWidth, const SColour& colour);
// A wedge of light from a point, soft at its sides and fading with distance.
void DrawSunbeam(CImage& image, float ox, float oy, float fAngle, float fSpread, float fLength, const SColour& colour);
// Darkens or tints a rectangle by laying a colour over it.
void Tint(CImage& image, int x0, int y0, int x1, int y1, const SColour& colour);
// Pulls the corners and edges towards the colour, as a lens would.
void Vignette(CImage& image, const SColour& colour, float fStrength);

// Sky and land.
void DrawStars(CImage& image, float x0, float y0, float x1, float y1, int nCount, uint32_t nSeed, float fAlpha);
void DrawMoon(CImage& image, float cx, float cy, float r, const SColour& tone);
void DrawCloud(CImage& image, float cx, float cy, float w, float h, uint32_t nSeed, const SPaint& paint);
// Land from x0 to x1 whose top follows the line, filled down to the bottom of the picture.
void DrawLand(CImage& image, float x0, float x1, const std::function<float(float)>& top, const SPaint& paint);
// Rolling land from x0 to x1 whose top rises and falls about baseY; filled down to bottomY.
void DrawHills(CImage& image, float x0, float x1, float baseY, float bottomY, float fAmp, float fFreq, float fPhase,
               const SPaint& paint);
// Still water: the gradient, long ripples and soft light along them.
void DrawWater(CImage& image, float x0, float y0, float x1, float y1, const SColour& top, const SColour& bottom,
               uint32_t nSeed);
// A light's reflection: broken horizontal strokes below (x, y), fading with depth.
void DrawReflection(CImage& image, float x, float y, float fWidth, float fLength, const SColour& colour,
                    uint32_t nSeed);
void DrawReeds(CImage& image, float x0, float x1, float baseY, float fHeight, int nCount, uint32_t nSeed,
               const SColour& tone, float fLean = 0);
void DrawGrass(CImage& image, float x0, float x1, float baseY, float fHeight, int nCount, uint32_t nSeed,
               const SColour& tone);
void DrawRock(CImage& image, float cx, float cy, float rx, float ry, uint32_t nSeed, const SColour& tone);
void DrawPebbles(CImage& image, float x0, float x1, float y0, float y1, int nCount, uint32_t nSeed,
                 const SColour& tone);
void DrawFlowers(CImage& image, float x0, float x1, float y0, float y1, int nCount, uint32_t nSeed,
                 const SColour& petal);
// Grass land between two lines: soft patches of light and shade, tufts and a few stones, so that a wide
// ground is never one flat colour.
void DrawMeadow(CImage& image, float x0, float x1, float y0, float y1, uint32_t nSeed, const SColour& tone);
void DrawBush(CImage& image, float cx, float baseY, float w, float h, uint32_t nSeed, const SColour& tone);
// A tree with a round crown of blobs.
void DrawTree(CImage& image, float x, float baseY, float fHeight, uint32_t nSeed, const SColour& crown);
// A willow whose fronds hang down from its crown to the hangY line.
void DrawWillow(CImage& image, float x, float baseY, float fHeight, float fSpread, uint32_t nSeed, const SColour& tone);
// Fronds hanging from a line along the top: a willow's edge in front of the picture.
void DrawFronds(CImage& image, float x0, float x1, float topY, float fLength, int nCount, uint32_t nSeed,
                const SColour& tone);
void DrawLeaf(CImage& image, float cx, float cy, float fSize, float fAngle, const SColour& tone);

// Buildings and things.
struct SHouse
{
    float m_fX, m_fBase, m_fW, m_fH; // left, ground line, wall width and height
    float m_fRoof;                   // roof height over the walls
    SColour m_Wall, m_Roof;
    float m_fLit = 0;   // 0 dark windows .. 1 warm light
    int m_nWindows = 2; // across
    bool m_bDoor = true;
    float m_fChimney = -1; // chimney x from the left wall, or none
    bool m_bBroken = false;
};
void DrawHouse(CImage& image, const SHouse& house);
// A lantern hanging from the point (cx, top): cap, ring, glass and base; lit from 0 to 1.
void DrawLantern(CImage& image, float cx, float top, float fSize, float fLit, const SColour& glass = palette::Gold());
// A great lantern of the festival on its post, standing on (cx, baseY).
void DrawPostLantern(CImage& image, float cx, float baseY, float fHeight, float fLit);
// A rowing boat on the waterline (cx, waterY), bow to the right unless mirrored.
void DrawBoat(CImage& image, float cx, float waterY, float fLength, const SColour& hull, bool bMirror = false);
// A little boat carrying a quill-shaped lamp.
void DrawQuillBoat(CImage& image, float cx, float waterY, float fLength, float fLit);
// A jetty of planks on posts from x0 to x1 at deck height y, reaching into water down to postBottom.
void DrawJetty(CImage& image, float x0, float x1, float y, float fPostBottom, bool bBroken);
void DrawKey(CImage& image, float cx, float cy, float fSize, float fAngle);
void DrawCharm(CImage& image, float cx, float cy, float fSize, const SColour& tone);
void DrawGlassShard(CImage& image, float cx, float cy, float fSize, float fAngle);
void DrawSparkle(CImage& image, float cx, float cy, float fSize, const SColour& colour);

// People. The pose picks arms and legs; the size is the full height from the feet to the top.
enum EPose
{
    PoseStand,
    PoseWalk,
    PoseReach, // one arm raised, with a taper
    PoseSleeves,
    PoseSit,
    PoseCheer,
    PoseWork, // both hands forward at the chest, at a bench
};
struct SFigure
{
    float m_fX, m_fFeet, m_fHeight;
    EPose m_Pose = PoseStand;
    bool m_bMirror = false; // facing left
    float m_fLight = 0;     // warm light on the face and front, 0..1
    bool m_bSmile = true;
    bool m_bSad = false;
};
// Wren, the lamplighter's apprentice: dark bob, teal coat, gold scarf.
void DrawWren(CImage& image, const SFigure& figure);
// Barnaby, the old otter of the boathouse: brown fur, cream muzzle, a blue cap and a knitted jumper.
void DrawBarnaby(CImage& image, const SFigure& figure);
// A villager of the town in silhouette: a round head, a coat and sometimes a hat.
void DrawVillager(CImage& image, float x, float feet, float fHeight, uint32_t nSeed, const SColour& tone);

// More things of the shores.
void DrawMushroom(CImage& image, float x, float baseY, float fSize, const SColour& cap);
void DrawFern(CImage& image, float x, float baseY, float fSize, float fAngle, const SColour& tone);
void DrawBarrel(CImage& image, float cx, float baseY, float fHeight);
void DrawSack(CImage& image, float cx, float baseY, float fHeight, float fTilt);
// A line of little flags hanging between two points.
void DrawBunting(CImage& image, float x0, float y0, float x1, float y1, float fSag, int nFlags);
// A string of small lanterns hanging between two points.
void DrawLanternString(CImage& image, float x0, float y0, float x1, float y1, float fSag, int nLanterns, float fLit);
// The lantern house of Quillmere at scale s on its ground line: a hall under a red roof with two
// chimneys (tops at cx - 45 and cx + 50, 206 s above the ground) and a tower whose lamp room is
// centred 300 s above the ground at cx - 2.
// fNight dims its walls and roof towards the night's blue.
void DrawLanternHouse(CImage& image, float cx, float ground, float s, float fLit, bool bBroken, bool bFestive,
                      float fNight = 0);
// A campfire ring on (cx, cy): 0 its stones scattered and the logs washed away, 1 cold, 2 lit, the
// flames' tips a little above cy - 10.
void DrawFirePit(CImage& image, float cx, float cy, int nState);
// A mill's water wheel: rim, spokes and paddles; a broken one misses some.
void DrawMillWheel(CImage& image, float cx, float cy, float r, bool bBroken);
