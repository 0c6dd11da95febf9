#include "media/bitmap_font.h"

#include "media/error_log.h"
#include "media/resource_pack.h"
#include "media/sprite.h"
#include "media/sprite_set.h"
#include "media/string_table.h"
#include "media/texture_manager.h"
#include "platform/math.h"

CBitmapFont g_Fonts[FONT_COUNT];

namespace
{

const wchar_t* const kMediaPack = L"media.qlp";

// A table is not trusted to keep its numbers small: a place or size beyond these makes the glyph
// empty, and an offset beyond them is cut, so that no sum of them can overflow.
constexpr int kMaxPlace = 1 << 20;
constexpr int kMaxSide = 1 << 14;

// Clamps v to the range -nLimit to nLimit; ReadTable also uses it as a range test by comparing the
// result with v.
int Bound(int v, int nLimit) { return v < -nLimit ? -nLimit : v > nLimit ? nLimit : v; }

bool IsBreak(WORD g) { return g == GLYPH_NEWLINE; }

} // namespace

CBitmapFont::~CBitmapFont() { Free(); }

HRESULT CBitmapFont::OnCreateDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    return S_OK;
}

// Load makes its own texture in the managed pool, which Direct3D restores after a reset, so
// nothing is released here.
HRESULT CBitmapFont::OnLostDevice() { return S_OK; }

HRESULT CBitmapFont::OnDestroyDevice()
{
    Free();
    return S_OK;
}

void CBitmapFont::Free()
{
    if (m_pTexture)
        m_pTexture->Release();
    m_pTexture = nullptr;
    m_Glyphs.clear();
    m_Glyphs.shrink_to_fit();
}

int CBitmapFont::Load(int iTableEntry, int iTextureEntry, IDirect3DTexture9* pReady)
{
    Free();
    // The space width the device callback gave stays; one that a load took from a glyph is taken anew.
    if (m_bSpaceFromGlyph)
        m_iSpaceWidth = 0;
    m_bSpaceFromGlyph = false;
    m_iLineHeight = 0;
    if (pReady)
    {
        pReady->AddRef();
        m_pTexture = pReady;
    }
    else
    {
        CreateTextureFromPackEntry(m_pDevice, kMediaPack, iTextureEntry, D3DFMT_A8R8G8B8, D3DX_DEFAULT, nullptr,
                                   &m_pTexture);
    }
    g_ResourcePack.OpenEntry(kMediaPack, iTableEntry);
    int nResult = ReadTable();
    g_ResourcePack.Close();
    if (nResult != 0)
        LogError("CBitmapFont::Wrong font .spr file version!");
    return nResult;
}

// Reads the fields in file order from the entry Load opened. Returns 1 only for a wrong version
// byte, so a table cut short still counts as read.
int CBitmapFont::ReadTable()
{
    CStreamView* pStream = g_ResourcePack.GetStream();
    if (ReadByte(pStream) != '0')
        return 1;
    // A glyph table always has rectangles and pieces; of the flags only the pieces' tag matters.
    const WORD wFlags = ReadWord(pStream);
    const WORD a = ReadWord(pStream), b = ReadWord(pStream);
    ReadByte(pStream); // the texture name count; a font names no texture
    const int nCount = ReadWord(pStream);
    // A table cut short keeps the glyphs it holds whole.
    for (int i = 0; i < nCount; ++i)
    {
        int x = ReadVariableFormat(pStream, a, b, FieldRect, true);
        int y = ReadVariableFormat(pStream, a, b, FieldRect, true);
        int w = ReadVariableFormat(pStream, a, b, FieldRect, false);
        int h = ReadVariableFormat(pStream, a, b, FieldRect, false);
        if (pStream->HasFailed())
            break;
        // An emptied glyph, unlike a skipped one, keeps the later glyph numbers in place; a width
        // of 20000 is over 16384 and empties it.
        if (x != Bound(x, kMaxPlace) || y != Bound(y, kMaxPlace) || w < 0 || h < 0 || w > kMaxSide || h > kMaxSide)
            x = y = w = h = 0;
        // Until its piece is read a glyph stands on the baseline.
        m_Glyphs.push_back({x, y, w, h, -h, {x, y, x + w, y + h}});
        if (h > m_iLineHeight)
            m_iLineHeight = h;
    }
    // A first glyph 12 wide gives a space of 4. The flag tells the next Load to derive the width
    // again.
    if (m_iSpaceWidth == 0 && !m_Glyphs.empty())
    {
        m_iSpaceWidth = m_Glyphs[0].m_iW / 3;
        m_bSpaceFromGlyph = true;
    }
    // Piece i gives glyph i its offset; pieces past the glyphs are not read, glyphs past the pieces keep
    // their default.
    const int nPieces = ReadWord(pStream);
    for (int i = 0; i < nPieces && i < GetGlyphCount(); ++i)
    {
        // Values that are not kept are still read, since the stream has to reach the next piece;
        // the tag is read only when its flag is set.
        ReadVariableFormat(pStream, a, b, FieldPieceRect, false);
        ReadVariableFormat(pStream, a, b, FieldPieceOffset, true);
        int dy = ReadVariableFormat(pStream, a, b, FieldPieceOffset, true);
        if (wFlags & SprPieceTag)
            ReadVariableFormat(pStream, a, b, FieldPieceTag, false);
        if (pStream->HasFailed())
            break;
        m_Glyphs[static_cast<size_t>(i)].m_iYOffset = Bound(dy, kMaxPlace);
    }
    return 0;
}

int CBitmapFont::GetTextWidth(const WORD* pRun, int nCount) const
{
    int nWidth = 0;
    for (int i = 0; i < nCount; ++i)
        if (!IsBreak(pRun[i]))
            nWidth += GetAdvance(pRun[i]);
    return nWidth;
}

// Draws one line. With FontAdvance it returns the pen's distance from iReturnFrom, otherwise the
// measured width, which is 0 for left-aligned text. Clipping cuts rows only, never columns.
int CBitmapFont::DrawLine(int iX, float fY, int iReturnFrom, const WORD* pRun, int nCount, D3DCOLOR colour,
                          DWORD dwFlags, const RECT* pClip) const
{
    int nTotal = (dwFlags & (FontCentre | FontRight)) ? GetTextWidth(pRun, nCount) : 0;
    // At x 100 a width of 50 starts at 50 when right-aligned and at 75 when centred; right wins if
    // both flags are set.
    int nShift = (dwFlags & FontRight) ? nTotal : (dwFlags & FontCentre) ? nTotal / 2 : 0;
    int iAnchor = iX;
    // Centred text with a clip ignores iX and takes the middle of the clip.
    if (pClip && (dwFlags & FontCentre) && !(dwFlags & FontRight))
        iAnchor = (pClip->left + pClip->right) / 2;
    int iPen = iAnchor - nShift;
    // With y 10 and a line height of 20 the three cases give 10, 20 and 30.
    float fBaseline = (dwFlags & FontBaseline)       ? fY
                      : (dwFlags & FontHalfBaseline) ? fY + static_cast<float>(m_iLineHeight / 2)
                                                     : fY + static_cast<float>(m_iLineHeight);
    const bool bDraw = m_pTexture && g_pSprite;
    for (int i = 0; i < nCount; ++i)
    {
        const WORD g = pRun[i];
        if (!HasGlyph(g))
        {
            iPen += m_iSpaceWidth;
            continue;
        }
        const SGlyph& glyph = m_Glyphs[g];
        int iTop = static_cast<int>(fBaseline + static_cast<float>(glyph.m_iYOffset));
        RECT source = glyph.m_Source;
        bool bVisible = true;
        if (pClip)
        {
            if (iTop > pClip->bottom || iTop + glyph.m_iH < pClip->top)
                bVisible = false;
            // A glyph at 2 with a clip top of 5 loses its first 3 rows and is drawn at 5. The
            // bottom is cut afterwards, as that depends on the moved top.
            if (iTop < pClip->top)
            {
                source.top += pClip->top - iTop;
                iTop = pClip->top;
            }
            if (source.bottom - source.top > pClip->bottom - iTop)
                source.bottom = source.top + (pClip->bottom - iTop);
        }
        if (bDraw && bVisible && source.bottom > source.top && source.right > source.left)
        {
            D3DXVECTOR3 position(static_cast<float>(iPen), static_cast<float>(iTop), 0.0f);
            g_pSprite->Draw(m_pTexture, &source, nullptr, &position, colour);
        }
        // Hidden glyphs move the pen too, so clipping does not change the advance.
        iPen += glyph.m_iW + m_iSpacing;
    }
    return (dwFlags & FontAdvance) ? iPen - iReturnFrom : nTotal;
}

int CBitmapFont::DrawGlyphs(float x, float y, const WORD* pRun, int nCount, D3DCOLOR colour, DWORD dwFlags,
                            const RECT* pClip) const
{
    if (!pRun || nCount <= 0)
        return 0;
    // Fractions are dropped, so 10.7 becomes 10 and text starts on a whole pixel.
    const int iX = static_cast<int>(x);
    return DrawLine(iX, static_cast<float>(static_cast<int>(y)), iX, pRun, nCount, colour, dwFlags, pClip);
}

int CBitmapFont::DrawString(float x, float y, int id, D3DCOLOR colour, DWORD dwFlags, const RECT* pClip) const
{
    if (!g_pStringTable || id < 0 || id >= g_pStringTable->GetStringCount())
        return 0;
    return DrawGlyphs(x, y, g_pStringTable->GetGlyphs(id), g_pStringTable->GetLength(id), colour, dwFlags, pClip);
}

// Divides the position by the scale because the transform multiplies it again: x 30 at 1.5 is 20
// for DrawLine and 30 once drawn. The clip is compared before scaling. A NaN scale fails the test
// and returns 0, as zero does.
int CBitmapFont::DrawScaled(float x, float y, const WORD* pRun, int nCount, D3DCOLOR colour, DWORD dwFlags,
                            float fScale, const RECT* pClip) const
{
    if (!pRun || nCount <= 0 || !(fScale > 0.0f))
        return 0;
    D3DXMATRIX transform;
    D3DXMatrixAffineTransformation2D(&transform, fScale, nullptr, 0.0f, nullptr);
    if (g_pSprite)
        g_pSprite->SetTransform(&transform);
    // The advance is counted from the unscaled anchor, so that it stays in the font's own pixels.
    const int iX = static_cast<int>(x / fScale);
    int nResult = DrawLine(iX, y / fScale, iX, pRun, nCount, colour, dwFlags, pClip);
    if (g_pSprite)
    {
        // Later draws through the shared sprite would be scaled otherwise.
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        g_pSprite->SetTransform(&identity);
    }
    return nResult;
}

// Calls line(first, length) for each line and returns the number of lines. With advances of 10 and
// a limit of 35, "AB CD" notes a break point at the space, passes the limit after C at 40 and
// gives (0, 3); the next line starts at C and gives (3, 2).
template <typename F> int CBitmapFont::BreakLines(int iMaxWidth, const WORD* pRun, int nCount, F line) const
{
    if (!pRun)
        return 0;
    int nLines = 0;
    int iStart = 0;
    while (iStart < nCount)
    {
        int nWidth = 0;
        int nLength = -1; // no break point yet
        int iNext = iStart;
        // A word wider than the limit runs on until its first break point. The run's last glyph
        // always is one, so iNext moves forward and the outer loop ends.
        for (int i = iStart; i < nCount && (nWidth < iMaxWidth || nLength < 0); ++i)
        {
            const WORD g = pRun[i];
            const bool bBreak = IsBreak(g);
            if (g == GLYPH_SPACE || bBreak || i == nCount - 1)
            {
                // A line break ends the line and is never drawn; a space stays at the line's end.
                nLength = i - iStart + (bBreak ? 0 : 1);
                iNext = i + 1;
            }
            // Going over the limit ends the line at a line break; a break at the very start gives
            // an empty line.
            nWidth = bBreak ? iMaxWidth + 1 : nWidth + GetAdvance(g);
        }
        line(iStart, nLength);
        ++nLines;
        iStart = iNext;
    }
    return nLines;
}

// Three lines at a step of 12 give 36; a null or empty run gives 0.
int CBitmapFont::GetWrappedHeight(int iMaxWidth, int iLineStep, const WORD* pRun, int nCount) const
{
    return BreakLines(iMaxWidth, pRun, nCount, [](int, int) {}) * iLineStep;
}

// fLineY is captured by reference, so each line is drawn one step below the last, with the
// alignment flags applied to it alone.
int CBitmapFont::DrawWrapped(float x, float y, int iMaxWidth, int iLineStep, const WORD* pRun, int nCount,
                             D3DCOLOR colour, const RECT* pClip, DWORD dwFlags) const
{
    float fLineY = y;
    int nLines = BreakLines(iMaxWidth, pRun, nCount,
                            [&](int iFirst, int nLength)
                            {
                                DrawGlyphs(x, fLineY, pRun + iFirst, nLength, colour, dwFlags, pClip);
                                fLineY += static_cast<float>(iLineStep);
                            });
    return nLines * iLineStep;
}
