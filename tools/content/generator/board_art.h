// The puzzle's own art: the board set (cells, obstacles, pieces), the in-game interface set (the HUD
// and the power-ups) and the treasures the chapter sheets carry for the goal.
#pragma once

#include "art.h"
#include "writers/sprite_writer.h"

#include <functional>
#include <string>
#include <vector>

// The board set, entry 67: the hexagonal cell pictures in animations 0 to 4, the square ones in 5 to 9
// (cell, stone and boulder, ice, border decoration, block), then the ring and chain link (10), the
// locks (11), the ten colour pieces (12 to 21), the wild piece (22), the strike's spark (23) and the
// bomb, strike bomb and time piece (24 to 26).
SSpriteSet MakeBoardSet(NamedTextures& textures);
// The ten colour pieces as frames of another set, on the board's texture (which the set names, once):
// frame t is colour type t as the board draws it.
std::vector<int> AddPieceFrames(SSpriteSet& set);
// Colour piece t (0 to 9) and the wild piece's frame, painted as the board set shows them, for a set
// that keeps its own pictures on a texture of its own.
CImage PaintBoardPiece(int nType);
CImage PaintBoardWild();

// The in-game interface set, entry 49, over a placeholder set whose animations 2 and 3 it keeps: the
// HUD's panels, bars, lights and button (animation 0), the timer (1) and the power-ups' pictures (4).
SSpriteSet MakeHudSet(SSpriteSet set, NamedTextures& textures);

// The 32 treasures, eight a chapter, each painted whole and cut into its three pieces on their one
// texture: frame 8 (c - 1) + k of the layout is treasure k of chapter c.
struct STreasures
{
    SSpriteSet m_Layout;
    CImage m_Texture;
};
STreasures PaintTreasures();
// The treasures of chapter 1 to 4 in a chapter sheet's animations 3 and 5: four steps each, each
// step's frame the three pieces of one treasure, laid out about the socket's centre.
void AddTreasures(SSpriteSet& set, int nChapter, const STreasures& treasures, NamedTextures& textures);

// The treasures' layout, which the HUD's socket and the level caption beside it are drawn for: every
// piece fits a cell, and a whole treasure at the HUD's scale of 0.75 lies in the box below, about its
// origin (the socket's centre).
constexpr int kTreasurePieceMax = 38;
constexpr int kTreasureLeft = -28, kTreasureTop = -30, kTreasureRight = 28, kTreasureBottom = 10;

// Shapes by their signed distance, negative inside, shared by the painters of the sets.
constexpr float kPi = 3.14159265f;
typedef std::function<float(float, float)> Sdf;
float CircleDistance(float x, float y, float cx, float cy, float r);
float BoxDistance(float x, float y, float cx, float cy, float hx, float hy, float fRadius);
// The shape moved by (dx, dy).
Sdf Shifted(const Sdf& d, float dx, float dy);
// A union of two shapes with a fillet of about k pixels where they meet.
float SmoothMin(float a, float b, float k);
// A fill that fades over fSoft pixels outside the shape: shadows and glows.
void DrawSoftShape(CImage& image, float x0, float y0, float x1, float y1, const Sdf& distance, const SColour& colour,
                   float fSoft);
// The hue wheel at a turn of 0..1, bright and saturated.
SColour Hue(float fTurn);
SColour WithAlpha(SColour c, float a);
// Adds a picture to a set centred on its origin, on texture nTexture of the set.
int AddCentred(SSpriteSet& set, CSheetPacker& sheet, int nTexture, const CImage& picture);
