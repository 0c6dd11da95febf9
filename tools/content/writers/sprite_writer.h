// Sprite-set descriptions (".spr"): a header of flags and two width masks, then texture names,
// rectangles, pieces, frames, steps and animations. The writer picks the smallest width that holds
// every value of a field class, and sets the flags of the optional fields that carry anything.
#pragma once

#include "binary.h"
#include "image.h"

#include <string>
#include <vector>

struct SSpriteRect
{
    int m_nTexture = 0;
    int m_nX = 0, m_nY = 0, m_nW = 0, m_nH = 0;
};

struct SSpritePiece
{
    int m_nRect = 0;
    int m_nDx = 0, m_nDy = 0;
    int m_nTag = 0;
};

struct SSpritePoint
{
    int m_nX = 0, m_nY = 0;
    int m_nValue = 0;
};

struct SSpriteFrame
{
    std::vector<int> m_Pieces;
    int m_nX = 0, m_nY = 0, m_nW = 0, m_nH = 0;
    std::vector<SSpritePoint> m_Points;
};

struct SSpriteStep
{
    int m_nFrame = 0;
    int m_nDuration = 1; // hundredths of a second
    int m_nDx = 0, m_nDy = 0;
    int m_nTag = 0;
};

struct SSpriteAnim
{
    int m_nFlags = 0; // bit 0: loops
    std::vector<int> m_Steps;
};

struct SSpriteSet
{
    std::vector<std::string> m_Textures; // names of media-pack entries
    std::vector<SSpriteRect> m_Rects;
    std::vector<SSpritePiece> m_Pieces;
    std::vector<SSpriteFrame> m_Frames;
    std::vector<SSpriteStep> m_Steps;
    std::vector<SSpriteAnim> m_Anims;
    // Frames carry their boxes whenever this is set, and always when one box is not empty.
    bool m_bFrameBoxes = false;
    // Header flags written whatever the records carry: a forced section is written even when empty,
    // a forced field even when every record has its default.
    uint32_t m_nForceFlags = 0;
    // Width masks as given instead of fitted; a class that neither selects is written as nothing,
    // and a value wider than its class keeps its low bytes.
    bool m_bFixedMasks = false;
    uint32_t m_nMaskA = 0, m_nMaskB = 0;
};

Bytes WriteSpriteSet(const SSpriteSet& set);

// A bitmap font's glyph table: glyph i is rectangle i, drawn with its top at the baseline plus
// m_Pieces[i].m_nDy.
struct SGlyphTable
{
    std::vector<SSpriteRect> m_Glyphs;
    std::vector<int> m_YOffsets;
};

Bytes WriteGlyphTable(const SGlyphTable& table);

// A set whose animation a shows, in step s, frame m_Anims[a].m_Steps[s]; a helper for sets built
// picture by picture: each call adds a rectangle, its piece and a frame boxed by the rectangle, and
// returns the frame.
int AddPicture(SSpriteSet& set, int nTexture, int x, int y, int w, int h, int dx = 0, int dy = 0);
// A step that shows the frame for the duration, moving by (dx, dy) as it is left; returns its index.
int AddStep(SSpriteSet& set, int nFrame, int nDuration = 10, int nDx = 0, int nDy = 0, int nTag = 0);
// An animation of the steps, in order; returns its index.
int AddAnimation(SSpriteSet& set, const std::vector<int>& steps, bool bLoops = false);

// One texture of a set's art, filled picture by picture in rows from the top left, with a clear
// margin round every picture so that filtering never bleeds one into the next.
class CSheetPacker
{
public:
    CSheetPacker(int nWidth, int nHeight, int nMargin = 2);
    // Copies the picture in and returns the rectangle it takes on texture nTexture of the set; a
    // sheet that is full ends the tool.
    SSpriteRect Place(const CImage& picture, int nTexture);
    const CImage& Sheet() const { return m_Sheet; }

private:
    CImage m_Sheet;
    int m_nMargin;
    int m_nX, m_nY, m_nRowH;
};

// Places the picture on the sheet and adds it to the set as AddPicture does; returns the frame.
int AddPicture(SSpriteSet& set, CSheetPacker& sheet, int nTexture, const CImage& picture, int dx = 0, int dy = 0);
