// Sprite sets: a ".spr" description of rectangles cut from a few textures, pieces that place them,
// frames of pieces, steps that show a frame for a time and animations of steps, with the textures
// it names. The loader checks every index between the records, so that drawing never has to.
#pragma once

#include "media/resource_pack.h"
#include "media/texture_manager.h"
#include "platform/growable_array.h"

#include <vector>

// The header's flags: which sections and optional fields the description holds.
enum SpriteFileFlags : WORD
{
    SprTextureNames = 0x0001,
    SprRects = 0x0002,
    SprRectTexture = 0x0004,
    SprPieces = 0x0008,
    SprPieceTag = 0x0010,
    SprFrames = 0x0020,
    SprFrameBox = 0x0040,
    SprFramePoints = 0x0080,
    SprPointValue = 0x0100,
    SprSteps = 0x0200,
    SprStepDuration = 0x0400,
    SprStepMotion = 0x0800,
    SprStepTag = 0x1000,
    SprAnims = 0x2000,
};

// The field classes of the variable-width fields; the two width masks give each its width.
enum SpriteFieldClass : WORD
{
    FieldRect = 0x0001,
    FieldPieceRect = 0x0002,
    FieldPieceOffset = 0x0004,
    FieldPieceTag = 0x0008,
    FieldFramePiece = 0x0010,
    FieldFrameBox = 0x0020,
    FieldPoint = 0x0040,
    FieldPointValue = 0x0080,
    FieldStepFrame = 0x0100,
    FieldStepDuration = 0x0200,
    FieldStepMotion = 0x0400,
    FieldStepTag = 0x0800,
    FieldAnimStep = 0x1000,
    FieldAnimFlags = 0x2000,
};

// The value a field of a class that neither mask selects reads as.
constexpr int kInvalidField = 666;

// One field of class wClass: 1, 2 or 4 bytes as the masks say, sign- or zero-extended; a class that
// neither mask selects reads nothing, logs it and gives 666.
int ReadVariableFormat(CStreamView* pStream, WORD wMaskA, WORD wMaskB, WORD wClass, bool bSigned);

struct SpriteBox
{
    int m_iX, m_iY, m_iW, m_iH;
};

void SetBox(SpriteBox* pBox, int x, int y, int w, int h);

struct SpriteRect
{
    BYTE m_byTexture; // a position in the set's texture list
    RECT m_Source;    // (x, y, x + w, y + h)
    int m_iX, m_iY, m_iW, m_iH;
};

struct SpritePiece
{
    int m_iRect;
    int m_iDx, m_iDy;
    BYTE m_byTag;
};

struct SpritePoint
{
    int m_iX, m_iY, m_iValue;
};

struct SpriteFrame
{
    SpriteBox m_Box;
    int m_iPointCount;
    std::vector<SpritePoint> m_Points;
    BYTE m_byPieceCount;
    std::vector<int> m_Pieces;
};

struct SpriteStep
{
    int m_iDx, m_iDy;
    int m_iTag;
    int m_iDuration; // hundredths of a second
    int m_iFrame;
};

struct SpriteAnim
{
    BYTE m_byStepCount;
    std::vector<int> m_Steps;
    int m_iFlags; // bit 0: loops
};

constexpr int kSpriteAnimLoops = 1;

class CSpriteSet
{
public:
    CSpriteSet() = default;
    ~CSpriteSet();
    CSpriteSet(const CSpriteSet&) = delete;
    CSpriteSet& operator=(const CSpriteSet&) = delete;

    // Loads description k of "media.qlp" and its textures: 0; 1 for a wrong version or a description
    // that is cut short or refers outside itself (the set then stays unloaded); -1 when the entry
    // cannot be opened or is empty. Each refusal logs a line naming the entry.
    int Load(int k);
    void Free();
    bool IsLoaded() const { return m_bLoaded != 0; }
    int GetEntryIndex() const { return m_iEntry; }
    WORD GetFlags() const { return m_wFlags; }

    // The records by index; null outside the lists or while the set is not loaded.
    const SpriteAnim* GetAnim(int i) const { return Lookup(m_Anims, i); }
    const SpriteStep* GetStep(int i) const { return Lookup(m_Steps, i); }
    const SpriteFrame* GetFrame(int i) const { return Lookup(m_Frames, i); }
    const SpritePiece* GetPiece(int i) const { return Lookup(m_Pieces, i); }
    const SpriteRect* GetRect(int i) const { return Lookup(m_Rects, i); }
    int GetAnimCount() const { return m_nAnims; }
    int GetStepCount() const { return m_nSteps; }
    int GetFrameCount() const { return m_nFrames; }
    int GetPieceCount() const { return m_nPieces; }
    int GetRectCount() const { return m_nRects; }
    int GetTextureNameCount() const { return m_sTextureNameCount; }
    const char* GetTextureName(int i) const;
    CTextureManager& GetTextures() { return m_Textures; }
    const CTextureManager& GetTextures() const { return m_Textures; }

    // Each returns the texture manager's result; the destroy hook also frees the set.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();

private:
    template <typename T> const T* Lookup(const CGrowableArray<T*>& list, int i) const
    {
        return m_bLoaded && i >= 0 && i < list.GetSize() ? list[i] : nullptr;
    }
    // Reads the sections after the header; false when the description runs out.
    bool ReadSections(CStreamView* pStream);
    // True when every index between the records stays inside the set; fills the source rectangles.
    bool CheckReferences();
    // Frees the names and records whether or not the set loaded.
    void Clear();

    BYTE m_bLoaded = 0;
    int m_iEntry = -1;
    WORD m_wFlags = 0;
    WORD m_wWidthMaskHi = 0;
    WORD m_wWidthMaskLo = 0;
    short m_sTextureNameCount = 0;
    char (*m_pTextureNames)[MAX_PATH] = nullptr;
    int m_nRects = 0;
    CGrowableArray<SpriteRect*> m_Rects;
    int m_nPieces = 0;
    CGrowableArray<SpritePiece*> m_Pieces;
    int m_nFrames = 0;
    CGrowableArray<SpriteFrame*> m_Frames;
    int m_nSteps = 0;
    CGrowableArray<SpriteStep*> m_Steps;
    int m_nAnims = 0;
    CGrowableArray<SpriteAnim*> m_Anims;
    CTextureManager m_Textures;
};
