#include "media/sprite_set.h"

#include "media/error_log.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace
{

const wchar_t* const kMediaPack = L"media.qlp";

// The lists hold bare pointers, so the records have to be deleted before the list is emptied.
template <typename T> void DeleteAll(CGrowableArray<T*>& list)
{
    for (int i = 0; i < list.GetSize(); ++i)
        delete list[i];
    list.RemoveAll();
}

// Appends a record; an allocation failure ends the program, as everywhere in the game.
template <typename T> void Append(CGrowableArray<T*>& list, T* pRecord)
{
    if (FAILED(list.Add(pRecord)))
        std::abort();
}

// No index is in range for an empty list, so a reference into a section that was left out fails.
template <typename T> bool InRange(int i, const CGrowableArray<T*>& list) { return i >= 0 && i < list.GetSize(); }

} // namespace

// The two masks choose the stored width for a class of fields: the B bit alone means one byte, the
// A bit alone a word, both together 32 bits. With neither, nothing is read and kInvalidField comes
// back.
int ReadVariableFormat(CStreamView* pStream, WORD wMaskA, WORD wMaskB, WORD wClass, bool bSigned)
{
    int nCode = 2 * ((wMaskA & wClass) != 0) + ((wMaskB & wClass) != 0);
    switch (nCode)
    {
    case 1:
    {
        BYTE b = ReadByte(pStream);
        // The byte 0xFF becomes -1 as a signed field and 255 as an unsigned one.
        return bSigned ? static_cast<signed char>(b) : b;
    }
    case 2:
    {
        WORD w = ReadWord(pStream);
        return bSigned ? static_cast<short>(w) : w;
    }
    case 3:
    {
        // The low word comes first: 0x5678 and then 0x1234 give 0x12345678. bSigned plays no part
        // here, so an unsigned value above the int range turns negative, which CheckReferences
        // catches for sizes and indices.
        DWORD lo = ReadWord(pStream);
        DWORD hi = ReadWord(pStream);
        return static_cast<int>(lo | (hi << 16));
    }
    default:
        LogError("ReadVariableFormat -> invalid params");
        return kInvalidField;
    }
}

void SetBox(SpriteBox* pBox, int x, int y, int w, int h)
{
    pBox->m_iX = x;
    pBox->m_iY = y;
    pBox->m_iW = w;
    pBox->m_iH = h;
}

CSpriteSet::~CSpriteSet() { Free(); }

int CSpriteSet::Load(int k)
{
    if (m_bLoaded)
        Free();
    m_iEntry = k;
    // Every refusal leaves its line, so that a damaged data set never passes for a good one.
    if (g_ResourcePack.OpenEntry(kMediaPack, k) <= 0)
    {
        g_ResourcePack.Close();
        LogError("CSpriteSet::Could not load sprite set %d! Its entry cannot be read\n", k);
        return -1;
    }
    CStreamView* pStream = g_ResourcePack.GetStream();
    if (ReadByte(pStream) != '0')
    {
        g_ResourcePack.Close();
        LogError("CSpriteSet::Could not load sprite set %d! Wrong .spr file version\n", k);
        return 1;
    }
    m_wFlags = ReadWord(pStream);
    m_wWidthMaskHi = ReadWord(pStream);
    m_wWidthMaskLo = ReadWord(pStream);
    m_sTextureNameCount = ReadByte(pStream);
    // Without the names section the count means nothing: the set names no texture.
    if (!(m_wFlags & SprTextureNames))
        m_sTextureNameCount = 0;
    const bool bCut = !ReadSections(pStream) || g_ResourcePack.HasOverrun();
    const bool bGood = !bCut && CheckReferences();
    // The description is read whole before the first name is looked up, which reopens the pack.
    g_ResourcePack.Close();
    if (!bGood)
    {
        Clear();
        LogError(bCut ? "CSpriteSet::Could not load sprite set %d! Its description is cut short\n"
                      : "CSpriteSet::Could not load sprite set %d! Its description is damaged\n",
                 k);
        return 1;
    }
    // A name found again reuses its entry's list position and a name not found registers nothing, so
    // the names after either move up by one: the descriptions count on that.
    for (int i = 0; i < m_sTextureNameCount; ++i)
    {
        int iIndex = -1;
        m_Textures.AddTexture(kMediaPack, g_ResourcePack.FindEntry(kMediaPack, m_pTextureNames[i]), D3DFMT_A8R8G8B8,
                              &iIndex);
    }
    m_bLoaded = 1;
    return 0;
}

// The sections follow one another without markers, so they have to be read in this order, and a
// section whose flag is clear takes up no bytes.
bool CSpriteSet::ReadSections(CStreamView* pStream)
{
    const WORD a = m_wWidthMaskHi, b = m_wWidthMaskLo;
    auto var = [&](WORD wClass, bool bSigned) { return ReadVariableFormat(pStream, a, b, wClass, bSigned); };
    // A cut-short description stops each section at once instead of making empty records.
    auto ok = [&]() { return !pStream->HasFailed(); };

    if (m_sTextureNameCount > 0)
    {
        m_pTextureNames = new char[m_sTextureNameCount][MAX_PATH];
        for (int i = 0; i < m_sTextureNameCount; ++i)
        {
            BYTE n = ReadByte(pStream);
            // The length is one byte, at most 255, so the name fits in MAX_PATH and the zeros
            // beyond it end the string.
            std::memset(m_pTextureNames[i], 0, MAX_PATH);
            pStream->Read(m_pTextureNames[i], n);
        }
    }
    if (m_wFlags & SprRects)
    {
        m_nRects = ReadWord(pStream);
        for (int i = 0; i < m_nRects && ok(); ++i)
        {
            SpriteRect* p = new SpriteRect{};
            p->m_byTexture = (m_wFlags & SprRectTexture) ? ReadByte(pStream) : 0;
            p->m_iX = var(FieldRect, true);
            p->m_iY = var(FieldRect, true);
            p->m_iW = var(FieldRect, false);
            p->m_iH = var(FieldRect, false);
            Append(m_Rects, p);
        }
    }
    if (m_wFlags & SprPieces)
    {
        m_nPieces = ReadWord(pStream);
        for (int i = 0; i < m_nPieces && ok(); ++i)
        {
            SpritePiece* p = new SpritePiece{};
            p->m_iRect = var(FieldPieceRect, false);
            p->m_iDx = var(FieldPieceOffset, true);
            p->m_iDy = var(FieldPieceOffset, true);
            // The tag is kept as a byte whatever its stored width, so 0x1234 becomes 0x34.
            p->m_byTag = (m_wFlags & SprPieceTag) ? static_cast<BYTE>(var(FieldPieceTag, false)) : 0;
            Append(m_Pieces, p);
        }
    }
    if (m_wFlags & SprFrames)
    {
        m_nFrames = ReadWord(pStream);
        for (int i = 0; i < m_nFrames && ok(); ++i)
        {
            SpriteFrame* p = new SpriteFrame{};
            // From here the list owns the frame, and Clear deletes it even if the data run out
            // while it is being filled.
            Append(m_Frames, p);
            p->m_byPieceCount = ReadByte(pStream);
            // The inner loops do not test for failure; a byte count limits them to 255 rounds, and
            // the outer loop stops after this record.
            for (int j = 0; j < p->m_byPieceCount; ++j)
                p->m_Pieces.push_back(var(FieldFramePiece, false));
            SetBox(&p->m_Box, 0, 0, 0, 0);
            if (m_wFlags & SprFrameBox)
            {
                // The fields are read into variables first because the order in which function
                // arguments are evaluated is not fixed, and each read moves the stream.
                int x = var(FieldFrameBox, true), y = var(FieldFrameBox, true);
                int w = var(FieldFrameBox, false), h = var(FieldFrameBox, false);
                SetBox(&p->m_Box, x, y, w, h);
            }
            if (m_wFlags & SprFramePoints)
            {
                p->m_iPointCount = ReadByte(pStream);
                for (int j = 0; j < p->m_iPointCount; ++j)
                {
                    SpritePoint point{};
                    point.m_iX = var(FieldPoint, true);
                    point.m_iY = var(FieldPoint, true);
                    point.m_iValue = (m_wFlags & SprPointValue) ? var(FieldPointValue, false) : 0;
                    p->m_Points.push_back(point);
                }
            }
        }
    }
    if (m_wFlags & SprSteps)
    {
        m_nSteps = ReadWord(pStream);
        for (int i = 0; i < m_nSteps && ok(); ++i)
        {
            SpriteStep* p = new SpriteStep{};
            // A set without stored durations gets 1 for each step, which CSprite::Update takes as
            // 0.01.
            p->m_iDuration = 1;
            p->m_iFrame = var(FieldStepFrame, false);
            if (m_wFlags & SprStepDuration)
                p->m_iDuration = var(FieldStepDuration, false);
            if (m_wFlags & SprStepMotion)
            {
                p->m_iDx = var(FieldStepMotion, true);
                p->m_iDy = var(FieldStepMotion, true);
            }
            if (m_wFlags & SprStepTag)
                p->m_iTag = var(FieldStepTag, false);
            Append(m_Steps, p);
        }
    }
    if (m_wFlags & SprAnims)
    {
        m_nAnims = ReadWord(pStream);
        for (int i = 0; i < m_nAnims && ok(); ++i)
        {
            SpriteAnim* p = new SpriteAnim{};
            Append(m_Anims, p);
            p->m_iFlags = var(FieldAnimFlags, false);
            p->m_byStepCount = ReadByte(pStream);
            for (int j = 0; j < p->m_byStepCount; ++j)
                p->m_Steps.push_back(var(FieldAnimStep, false));
        }
    }
    // Catches a failure in the last record read, after which no loop condition is tested again.
    return ok();
}

// Also fills in each rectangle's m_Source, the edges that CSprite draws from, so a set has to pass
// through here before it is used.
bool CSpriteSet::CheckReferences()
{
    for (int i = 0; i < m_Rects.GetSize(); ++i)
    {
        SpriteRect* p = m_Rects[i];
        // A size whose stored 32 bits exceed an int, or an edge past the int range, is no rectangle.
        if (p->m_iW < 0 || p->m_iH < 0 || p->m_iX > INT_MAX - p->m_iW || p->m_iY > INT_MAX - p->m_iH)
            return false;
        p->m_Source = RECT{p->m_iX, p->m_iY, p->m_iX + p->m_iW, p->m_iY + p->m_iH};
    }
    // From here each list is checked against the one it points into, by the records actually
    // present. A frame without pieces or an animation without steps passes.
    for (int i = 0; i < m_Pieces.GetSize(); ++i)
        if (!InRange(m_Pieces[i]->m_iRect, m_Rects))
            return false;
    for (int i = 0; i < m_Frames.GetSize(); ++i)
        for (int iPiece : m_Frames[i]->m_Pieces)
            if (!InRange(iPiece, m_Pieces))
                return false;
    for (int i = 0; i < m_Steps.GetSize(); ++i)
        if (!InRange(m_Steps[i]->m_iFrame, m_Frames))
            return false;
    for (int i = 0; i < m_Anims.GetSize(); ++i)
        for (int iStep : m_Anims[i]->m_Steps)
            if (!InRange(iStep, m_Steps))
                return false;
    return true;
}

// Does nothing for a set that is not loaded, so it may be called repeatedly, as by OnDestroyDevice
// and then the destructor.
void CSpriteSet::Free()
{
    if (!m_bLoaded)
        return;
    Clear();
    m_Textures.ReleaseAll();
}

// Leaves the textures alone, which lets Load use it for a description that failed before any were
// registered.
void CSpriteSet::Clear()
{
    delete[] m_pTextureNames;
    m_pTextureNames = nullptr;
    m_sTextureNameCount = 0;
    m_nRects = m_nPieces = m_nFrames = m_nSteps = m_nAnims = 0;
    DeleteAll(m_Rects);
    DeleteAll(m_Pieces);
    DeleteAll(m_Frames);
    DeleteAll(m_Steps);
    DeleteAll(m_Anims);
    m_bLoaded = 0;
}

// The pointer leads into the set's own name table and is valid until the next Clear. The result is
// null for a set without names.
const char* CSpriteSet::GetTextureName(int i) const
{
    return m_pTextureNames && i >= 0 && i < m_sTextureNameCount ? m_pTextureNames[i] : nullptr;
}

HRESULT CSpriteSet::OnCreateDevice(IDirect3DDevice9* pDevice) { return m_Textures.OnCreateDevice(pDevice); }

HRESULT CSpriteSet::OnLostDevice() { return m_Textures.OnLostDevice(); }

// Unlike a lost device, a destroyed one costs the set its records as well, so it has to be loaded
// again before it can draw. The result is that of the textures.
HRESULT CSpriteSet::OnDestroyDevice()
{
    HRESULT hr = m_Textures.OnDestroyDevice();
    Free();
    return hr;
}
