/*
 * Assembles sprite sets and writes them in a compact binary form whose field widths depend on the
 * values. Pictures can be packed onto a sheet, and each then becomes a rectangle, a piece and a
 * frame; steps refer to frames and animations to steps, all by index. WriteSpriteSet goes over the
 * records twice: first to measure widths and find which optional fields are needed, then to write
 * them, because the header with flags and masks comes before the records. The glyph table writer
 * reuses the same path with only rectangles and pieces.
 */
#include "sprite_writer.h"

#include <algorithm>
#include <climits>

namespace
{

// Field classes of the variable-width fields.
enum : uint32_t
{
    // One bit per class: the bit is tested in the two width masks, and its position is the class's
    // slot in CWidths.
    ClassRect = 0x0001,
    ClassPieceRect = 0x0002,
    ClassPieceOffset = 0x0004,
    ClassPieceTag = 0x0008,
    ClassFramePiece = 0x0010,
    ClassFrameBox = 0x0020,
    ClassPoint = 0x0040,
    ClassPointValue = 0x0080,
    ClassStepFrame = 0x0100,
    ClassStepDuration = 0x0200,
    ClassStepMotion = 0x0400,
    ClassStepTag = 0x0800,
    ClassAnimStep = 0x1000,
    ClassAnimFlags = 0x2000,
};

// Byte widths per class, grown to fit every value given.
class CWidths
{
public:
    // Signed fields are sign-extended on reading and unsigned ones zero-extended, so each value
    // fits by its own signedness.
    void Fit(uint32_t nClass, long long v, bool bSigned = false)
    {
        // Four bytes unless the value fits fewer. 200 takes one byte unsigned but two signed; a
        // negative value given as unsigned fits neither range and takes four.
        int nBytes = 4;
        if (bSigned ? v >= -128 && v <= 127 : v >= 0 && v <= 255)
            nBytes = 1;
        else if (bSigned ? v >= -32768 && v <= 32767 : v >= 0 && v <= 65535)
            nBytes = 2;
        // A width only grows, so the order in which values are fitted does not matter.
        int& width = m_nBytes[Index(nClass)];
        if (nBytes > width)
            width = nBytes;
    }
    void FitSigned(uint32_t nClass, long long v) { Fit(nClass, v, true); }
    // The width that PutVar writes. Once masks are fixed they decide alone and the fitted widths
    // are ignored; a class that was never fitted counts as one byte.
    int Bytes(uint32_t nClass) const
    {
        if (m_bFixed)
        {
            // Mask A supplies the high bit of a two-bit code and mask B the low bit, so a class
            // set only in A has code 2 and takes two bytes.
            static const int kBytes[4] = {0, 1, 2, 4};
            return kBytes[2 * ((m_nMaskA & nClass) != 0) + ((m_nMaskB & nClass) != 0)];
        }
        return m_nBytes[Index(nClass)] ? m_nBytes[Index(nClass)] : 1;
    }
    void Fix(uint32_t nMaskA, uint32_t nMaskB)
    {
        m_bFixed = true;
        m_nMaskA = nMaskA;
        m_nMaskB = nMaskB;
    }
    // Gives the masks for the header: the fixed ones unchanged, or ones derived from the fitted
    // widths.
    void Masks(uint32_t* pA, uint32_t* pB) const
    {
        *pA = m_nMaskA;
        *pB = m_nMaskB;
        if (m_bFixed)
            return;
        *pA = *pB = 0;
        for (int i = 0; i < 14; ++i)
        {
            uint32_t nBit = 1u << i;
            // The inverse of the table in Bytes: width 1 sets only B, width 2 only A, width 4
            // both. If only rectangles need two bytes, A is 0x0001 and B is 0x3FFE.
            int nCode = Bytes(nBit) == 1 ? 1 : Bytes(nBit) == 2 ? 2 : 3;
            if (nCode & 2)
                *pA |= nBit;
            if (nCode & 1)
                *pB |= nBit;
        }
    }

private:
    // nClass must be exactly one of the class bits, as the loop ends only on an exact match;
    // 0x0010 gives 4.
    static int Index(uint32_t nClass)
    {
        int i = 0;
        while ((1u << i) != nClass)
            ++i;
        return i;
    }
    // 0 means that no value of the class has been fitted yet.
    int m_nBytes[14] = {};
    bool m_bFixed = false;
    uint32_t m_nMaskA = 0, m_nMaskB = 0;
};

// Writes v in its class's width, or nothing if that width is 0. The cast keeps the two's
// complement bits: -2 becomes 0xFFFFFFFE, and its low byte 0xFE sign-extends back to -2.
void PutVar(Bytes& out, const CWidths& widths, uint32_t nClass, long long v)
{
    int nBytes = widths.Bytes(nClass);
    uint32_t u = static_cast<uint32_t>(v);
    if (nBytes == 1)
        PutByte(out, u);
    else if (nBytes == 2)
        PutWord(out, u);
    else if (nBytes == 4)
        PutDword(out, u);
}

// The limits passed in match the count fields of the format: 255 for a byte, 65535 for a word.
void CheckCount(size_t nCount, size_t nLimit, const char* pszWhat)
{
    if (nCount > nLimit)
        KitFail(std::string("too many ") + pszWhat + " in a sprite set");
}

} // namespace

int AddPicture(SSpriteSet& set, int nTexture, int x, int y, int w, int h, int dx, int dy)
{
    set.m_Rects.push_back({nTexture, x, y, w, h});
    SSpritePiece piece;
    // Indexes are taken after the push, so the new record is the last one. The set may already
    // hold other records, and the three lists need not be equally long.
    piece.m_nRect = static_cast<int>(set.m_Rects.size()) - 1;
    piece.m_nDx = dx;
    piece.m_nDy = dy;
    set.m_Pieces.push_back(piece);
    SSpriteFrame frame;
    frame.m_Pieces.push_back(static_cast<int>(set.m_Pieces.size()) - 1);
    // The box starts at the piece's offset, not at the rectangle's place on the texture.
    frame.m_nX = dx;
    frame.m_nY = dy;
    frame.m_nW = w;
    frame.m_nH = h;
    set.m_Frames.push_back(frame);
    set.m_bFrameBoxes = true;
    return static_cast<int>(set.m_Frames.size()) - 1;
}

int AddStep(SSpriteSet& set, int nFrame, int nDuration, int nDx, int nDy, int nTag)
{
    SSpriteStep step;
    step.m_nFrame = nFrame;
    step.m_nDuration = nDuration;
    step.m_nDx = nDx;
    step.m_nDy = nDy;
    step.m_nTag = nTag;
    set.m_Steps.push_back(step);
    return static_cast<int>(set.m_Steps.size()) - 1;
}

int AddAnimation(SSpriteSet& set, const std::vector<int>& steps, bool bLoops)
{
    SSpriteAnim anim;
    anim.m_nFlags = bLoops ? 1 : 0;
    anim.m_Steps = steps;
    set.m_Anims.push_back(anim);
    return static_cast<int>(set.m_Anims.size()) - 1;
}

CSheetPacker::CSheetPacker(int nWidth, int nHeight, int nMargin)
    : m_Sheet(nWidth, nHeight), m_nMargin(nMargin), m_nX(nMargin), m_nY(nMargin), m_nRowH(0)
{
    // Clears the whole sheet first, since Place writes only the pictures' own pixels and the
    // margins keep what is set here.
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x)
            m_Sheet.Set(x, y, SColour{0, 0, 0, 0});
}

SSpriteRect CSheetPacker::Place(const CImage& picture, int nTexture)
{
    const int w = picture.Width(), h = picture.Height();
    // Starts a new row when the picture and its right margin do not fit. On a sheet 64 wide with
    // margin 2, pictures 20 wide go to x = 2 and 24; a third at 46 would need 68, so it moves to x
    // = 2 in the next row.
    if (m_nX + w + m_nMargin > m_Sheet.Width())
    {
        m_nX = m_nMargin;
        // The step down is the tallest picture of the finished row plus a margin, so m_nRowH must
        // be used before it is reset.
        m_nY += m_nRowH + m_nMargin;
        m_nRowH = 0;
    }
    // Tested again after the wrap: this catches a picture wider than the sheet as well as one with
    // no room left below.
    if (m_nX + w + m_nMargin > m_Sheet.Width() || m_nY + h + m_nMargin > m_Sheet.Height())
        KitFail("a sprite sheet is full");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            m_Sheet.Set(m_nX + x, m_nY + y, picture.Get(x, y));
    SSpriteRect rect{nTexture, m_nX, m_nY, w, h};
    m_nX += w + m_nMargin;
    // Rows are as high as their tallest picture, so similar heights placed together waste less of
    // the sheet.
    m_nRowH = std::max(m_nRowH, h);
    return rect;
}

int AddPicture(SSpriteSet& set, CSheetPacker& sheet, int nTexture, const CImage& picture, int dx, int dy)
{
    SSpriteRect r = sheet.Place(picture, nTexture);
    return AddPicture(set, r.m_nTexture, r.m_nX, r.m_nY, r.m_nW, r.m_nH, dx, dy);
}

Bytes WriteSpriteSet(const SSpriteSet& set)
{
    CheckCount(set.m_Textures.size(), 255, "texture names");
    CheckCount(set.m_Rects.size(), 65535, "rectangles");
    CheckCount(set.m_Pieces.size(), 65535, "pieces");
    CheckCount(set.m_Frames.size(), 65535, "frames");
    CheckCount(set.m_Steps.size(), 65535, "steps");
    CheckCount(set.m_Anims.size(), 65535, "animations");

    uint32_t nFlags = 0;
    const uint32_t nForce = set.m_nForceFlags;
    // With a single texture the index is left out of each rectangle unless flag 0x0004 forces it.
    bool bTextureIndex = set.m_Textures.size() > 1 || (nForce & 0x0004);
    bool bPieceTags = false, bBoxes = set.m_bFrameBoxes, bPoints = false, bPointValues = false;
    bool bDurations = false, bMotion = false, bStepTags = false;
    CWidths widths;
    for (const SSpriteRect& r : set.m_Rects)
    {
        // A non-zero texture needs the index field, or it would be lost in writing. Texture 0
        // passes even in a set without texture names.
        if (r.m_nTexture < 0 || r.m_nTexture > 255 || (r.m_nTexture > 0 && !bTextureIndex))
            KitFail("a rectangle names a texture the set does not have");
        // All four numbers share one width, so a picture 300 wide makes x, y and height two bytes
        // as well, in every rectangle of the set.
        widths.FitSigned(ClassRect, r.m_nX);
        widths.FitSigned(ClassRect, r.m_nY);
        widths.Fit(ClassRect, r.m_nW);
        widths.Fit(ClassRect, r.m_nH);
    }
    for (const SSpritePiece& p : set.m_Pieces)
    {
        widths.Fit(ClassPieceRect, p.m_nRect);
        widths.FitSigned(ClassPieceOffset, p.m_nDx);
        widths.FitSigned(ClassPieceOffset, p.m_nDy);
        widths.Fit(ClassPieceTag, p.m_nTag);
        bPieceTags = bPieceTags || p.m_nTag != 0;
    }
    for (const SSpriteFrame& f : set.m_Frames)
    {
        CheckCount(f.m_Pieces.size(), 255, "pieces in a frame");
        CheckCount(f.m_Points.size(), 255, "points in a frame");
        for (int nPiece : f.m_Pieces)
            widths.Fit(ClassFramePiece, nPiece);
        widths.FitSigned(ClassFrameBox, f.m_nX);
        widths.FitSigned(ClassFrameBox, f.m_nY);
        widths.Fit(ClassFrameBox, f.m_nW);
        widths.Fit(ClassFrameBox, f.m_nH);
        // Optional fields are decided for the whole set: one frame with a box that is not empty
        // makes every frame carry one.
        bBoxes = bBoxes || f.m_nX || f.m_nY || f.m_nW || f.m_nH;
        bPoints = bPoints || !f.m_Points.empty();
        for (const SSpritePoint& pt : f.m_Points)
        {
            widths.FitSigned(ClassPoint, pt.m_nX);
            widths.FitSigned(ClassPoint, pt.m_nY);
            widths.Fit(ClassPointValue, pt.m_nValue);
            bPointValues = bPointValues || pt.m_nValue != 0;
        }
    }
    for (const SSpriteStep& s : set.m_Steps)
    {
        widths.Fit(ClassStepFrame, s.m_nFrame);
        widths.Fit(ClassStepDuration, s.m_nDuration);
        widths.FitSigned(ClassStepMotion, s.m_nDx);
        widths.FitSigned(ClassStepMotion, s.m_nDy);
        widths.Fit(ClassStepTag, s.m_nTag);
        // 1 is the default duration, so the field is dropped only when every step has 1; a
        // duration of 0 is written.
        bDurations = bDurations || s.m_nDuration != 1;
        bMotion = bMotion || s.m_nDx != 0 || s.m_nDy != 0;
        bStepTags = bStepTags || s.m_nTag != 0;
    }
    for (const SSpriteAnim& a : set.m_Anims)
    {
        CheckCount(a.m_Steps.size(), 255, "steps in an animation");
        widths.Fit(ClassAnimFlags, a.m_nFlags);
        for (int nStep : a.m_Steps)
            widths.Fit(ClassAnimStep, nStep);
    }

    // Forced fields must be merged into these booleans, not just into nFlags, because the record
    // loops below test the booleans. Otherwise the header would announce fields that the records
    // lack.
    bPieceTags = bPieceTags || (nForce & 0x0010);
    bBoxes = bBoxes || (nForce & 0x0040);
    bPoints = bPoints || (nForce & 0x0080);
    bPointValues = bPointValues || (nForce & 0x0100);
    bDurations = bDurations || (nForce & 0x0400);
    bMotion = bMotion || (nForce & 0x0800);
    bStepTags = bStepTags || (nForce & 0x1000);
    if (!set.m_Textures.empty())
        nFlags |= 0x0001;
    // Field flags are added only along with their section: rectangles with texture indexes give
    // 0x0006.
    if (!set.m_Rects.empty())
        nFlags |= 0x0002 | (bTextureIndex ? 0x0004 : 0);
    if (!set.m_Pieces.empty())
        nFlags |= 0x0008 | (bPieceTags ? 0x0010 : 0);
    if (!set.m_Frames.empty())
        nFlags |= 0x0020 | (bBoxes ? 0x0040 : 0) | (bPoints ? 0x0080 : 0) | (bPointValues ? 0x0100 : 0);
    if (!set.m_Steps.empty())
        nFlags |= 0x0200 | (bDurations ? 0x0400 : 0) | (bMotion ? 0x0800 : 0) | (bStepTags ? 0x1000 : 0);
    if (!set.m_Anims.empty())
        nFlags |= 0x2000;
    // This can switch on a section whose list is empty; it is then written as a count of 0.
    nFlags |= nForce;

    // Has to come before Masks and the first PutVar, so that the header and the records use the
    // same widths.
    if (set.m_bFixedMasks)
        widths.Fix(set.m_nMaskA, set.m_nMaskB);
    uint32_t nMaskA, nMaskB;
    widths.Masks(&nMaskA, &nMaskB);
    Bytes out;
    PutByte(out, '0');
    PutWord(out, nFlags);
    PutWord(out, nMaskA);
    PutWord(out, nMaskB);
    // The texture count is always written, even when it is 0; the other sections appear only if
    // their flag is set.
    PutByte(out, static_cast<uint32_t>(set.m_Textures.size()));
    for (const std::string& name : set.m_Textures)
    {
        if (name.size() > 255)
            KitFail("texture name too long: " + name);
        PutByte(out, static_cast<uint32_t>(name.size()));
        PutBytes(out, name.data(), name.size());
    }
    if (nFlags & 0x0002)
    {
        PutWord(out, static_cast<uint32_t>(set.m_Rects.size()));
        for (const SSpriteRect& r : set.m_Rects)
        {
            if (bTextureIndex)
                PutByte(out, static_cast<uint32_t>(r.m_nTexture));
            PutVar(out, widths, ClassRect, r.m_nX);
            PutVar(out, widths, ClassRect, r.m_nY);
            PutVar(out, widths, ClassRect, r.m_nW);
            PutVar(out, widths, ClassRect, r.m_nH);
        }
    }
    if (nFlags & 0x0008)
    {
        PutWord(out, static_cast<uint32_t>(set.m_Pieces.size()));
        for (const SSpritePiece& p : set.m_Pieces)
        {
            PutVar(out, widths, ClassPieceRect, p.m_nRect);
            PutVar(out, widths, ClassPieceOffset, p.m_nDx);
            PutVar(out, widths, ClassPieceOffset, p.m_nDy);
            if (bPieceTags)
                PutVar(out, widths, ClassPieceTag, p.m_nTag);
        }
    }
    if (nFlags & 0x0020)
    {
        PutWord(out, static_cast<uint32_t>(set.m_Frames.size()));
        for (const SSpriteFrame& f : set.m_Frames)
        {
            PutByte(out, static_cast<uint32_t>(f.m_Pieces.size()));
            for (int nPiece : f.m_Pieces)
                PutVar(out, widths, ClassFramePiece, nPiece);
            if (bBoxes)
                for (int v : {f.m_nX, f.m_nY, f.m_nW, f.m_nH})
                    PutVar(out, widths, ClassFrameBox, v);
            // Once any frame has points, each frame writes a point count, and those without points
            // write 0.
            if (bPoints)
            {
                PutByte(out, static_cast<uint32_t>(f.m_Points.size()));
                for (const SSpritePoint& pt : f.m_Points)
                {
                    PutVar(out, widths, ClassPoint, pt.m_nX);
                    PutVar(out, widths, ClassPoint, pt.m_nY);
                    if (bPointValues)
                        PutVar(out, widths, ClassPointValue, pt.m_nValue);
                }
            }
        }
    }
    if (nFlags & 0x0200)
    {
        PutWord(out, static_cast<uint32_t>(set.m_Steps.size()));
        for (const SSpriteStep& s : set.m_Steps)
        {
            PutVar(out, widths, ClassStepFrame, s.m_nFrame);
            if (bDurations)
                PutVar(out, widths, ClassStepDuration, s.m_nDuration);
            if (bMotion)
            {
                PutVar(out, widths, ClassStepMotion, s.m_nDx);
                PutVar(out, widths, ClassStepMotion, s.m_nDy);
            }
            if (bStepTags)
                PutVar(out, widths, ClassStepTag, s.m_nTag);
        }
    }
    if (nFlags & 0x2000)
    {
        PutWord(out, static_cast<uint32_t>(set.m_Anims.size()));
        for (const SSpriteAnim& a : set.m_Anims)
        {
            // The flags have a fitted width while the step count is always one byte, as the limit
            // of 255 checked above allows.
            PutVar(out, widths, ClassAnimFlags, a.m_nFlags);
            PutByte(out, static_cast<uint32_t>(a.m_Steps.size()));
            for (int nStep : a.m_Steps)
                PutVar(out, widths, ClassAnimStep, nStep);
        }
    }
    return out;
}

// Piece i draws rectangle i, so one index serves for glyph, piece and rectangle. No frames, steps
// or animations are made.
Bytes WriteGlyphTable(const SGlyphTable& table)
{
    if (table.m_YOffsets.size() != table.m_Glyphs.size())
        KitFail("a glyph table needs one y offset per glyph");
    SSpriteSet set;
    set.m_Rects = table.m_Glyphs;
    for (size_t i = 0; i < table.m_Glyphs.size(); ++i)
    {
        SSpritePiece piece;
        piece.m_nRect = static_cast<int>(i);
        piece.m_nDy = table.m_YOffsets[i];
        set.m_Pieces.push_back(piece);
    }
    // The set has no texture names, so each glyph must be on texture 0 or the writer ends the
    // tool. A table with glyphs gets flags 0x0002 | 0x0008 = 0x000A, an empty one 0.
    return WriteSpriteSet(set);
}
