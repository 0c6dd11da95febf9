// The info box: the hover help that one row of a fixed table shows after a second's rest, with a pop,
// fades and, for a text taller than its box, a slow scroll.
#include "media/bitmap_font.h"
#include "media/string_table.h"
#include "screens/interface_manager.h"

#include <algorithm>
#include <cmath>

// Rows 10, 30 and 31 take their strings out of the order of their neighbours.
const SInfoBoxRow InfoBoxRows[INFO_BOX_ROWS] = {
    {94, 170, 30, 300, -1},   {96, 440, 400, 300, -1},  {97, 70, 100, 300, -1},   {98, 70, 300, 400, -1},
    {99, 170, 30, 260, -1},   {100, 170, 30, 260, -1},  {101, 70, 300, 400, -1},  {102, 70, 300, 400, -1},
    {103, 70, 300, 400, -1},  {104, 70, 300, 400, -1},  {95, 350, 300, 400, -1},  {105, 200, 350, 400, -1},
    {106, 200, 350, 400, -1}, {107, 200, 350, 400, -1}, {108, 200, 350, 400, -1}, {109, 200, 400, 400, -1},
    {110, -1, 100, 400, 80},  {111, -1, 100, 400, 80},  {112, -1, 100, 400, 80},  {113, -1, 200, 400, -1},
    {114, -1, 200, 400, -1},  {115, -1, 200, 400, -1},  {116, -1, 200, 400, -1},  {117, -1, 200, 400, -1},
    {118, -1, 200, 400, -1},  {119, -1, 200, 400, -1},  {120, -1, 200, 400, -1},  {121, -1, 200, 400, -1},
    {122, -1, 200, 400, -1},  {123, -1, 200, 400, -1},  {125, -1, 200, 400, -1},  {124, -1, 200, 400, -1},
    {126, -1, 150, 400, -1},  {127, -1, 150, 400, -1},
};

namespace
{

// The info box's font, its panel style, and the seconds the text rests at either end of its scroll.
constexpr int kBoxFont = 2;
constexpr int kBoxPanel = 9;
constexpr float kScrollPause = 2.0f;

} // namespace

void CInterfaceManager::ShowInfoBox(int iRow)
{
    if (iRow < 0 || iRow >= INFO_BOX_ROWS)
        iRow = -1;
    // A row already asked for is not laid out again: its pop, delay and scroll go on.
    if (iRow == m_iBoxRow)
        return;
    // A new text while the box shows replaces the old one at once.
    if (m_fBoxAlpha <= 0)
        m_fBoxDelay = 1.0f;
    m_iBoxRow = iRow;
    if (iRow < 0)
        return;
    const SInfoBoxRow& row = InfoBoxRows[iRow];
    m_fBoxScroll = 0;
    m_iBoxLastRow = iRow;
    m_fBoxPause = kScrollPause;
    m_iBoxStringId = row.m_iString;
    int x = row.x, y = row.y, h = row.h;
    const int w = row.w;
    if (x == -1)
        x = (800 - w) / 2;
    const int th = GetWrappedHeight(kBoxFont, w + 8, m_iBoxStringId);
    if (h == -1)
        h = th + 10;
    if (th < h)
    {
        // The box shrinks to the text, centred on the box asked for.
        y += (h - th) / 2;
        h = th;
        m_bBoxScrolls = 0;
    }
    else if (th > h)
    {
        m_bBoxScrolls = 1;
        m_fBoxOverflow = static_cast<float>(th - h);
    }
    else
        m_bBoxScrolls = 0;
    // 4 pixels beyond the box asked for at the top and left, 8 at the bottom and right.
    m_BoxRect = RECT{x - 4, y - 4, x + w + 8, y + h + 8};
    m_fBoxBounce = 5.0f;
    m_fBoxBouncePhase = 0;
}

void CInterfaceManager::HideInfoBox()
{
    m_iBoxRow = -1;
    m_fBoxAlpha = 0;
}

void CInterfaceManager::UpdateInfoBox(float dt)
{
    if (m_iBoxRow < 0)
    {
        m_fBoxAlpha -= 4 * dt;
        if (m_fBoxAlpha < 0)
        {
            m_fBoxAlpha = 0;
            m_iBoxLastRow = -1;
        }
        return;
    }
    if (m_fBoxDelay > 0)
    {
        m_fBoxDelay -= dt;
        return;
    }
    // The pop lasts a quarter of a second.
    if (m_fBoxBounce > 0)
    {
        m_fBoxBouncePhase += 20 * dt;
        m_fBoxBounce = std::max(0.0f, m_fBoxBounce - 20 * dt);
    }
    m_fBoxAlpha = std::min(1.0f, m_fBoxAlpha + 4 * dt);
    if (!m_bBoxScrolls)
        return;
    // The text rests at its top, scrolls to its end, rests there, and jumps back to the top.
    if (m_fBoxPause > 0)
    {
        m_fBoxPause -= dt;
        if (m_fBoxPause <= 0)
            m_fBoxScroll = 0;
    }
    else
    {
        m_fBoxScroll += 6 * dt;
        if (m_fBoxScroll >= m_fBoxOverflow)
            m_fBoxPause = kScrollPause;
    }
}

void CInterfaceManager::RenderInfoBox()
{
    if (m_fBoxAlpha <= 0 || m_iBoxLastRow < 0)
        return;
    // The box shows up 5 pixels larger on each side and settles in a damped swing.
    const float p = std::cos(m_fBoxBouncePhase) * m_fBoxBounce;
    const RECT& r = m_BoxRect;
    const float fLeft = static_cast<float>(r.left), fTop = static_cast<float>(r.top);
    const int w = r.right - r.left, h = r.bottom - r.top;
    DrawPanel(kBoxPanel, static_cast<int>(fLeft - p), static_cast<int>(fTop - p),
              static_cast<int>(static_cast<float>(w) + 2 * p), static_cast<int>(static_cast<float>(h) + 2 * p), -1,
              m_fBoxAlpha * 0.8f);
    int nCount = 0;
    const WORD* pRun = GetRun(m_iBoxStringId, g_pStringTable ? g_pStringTable->GetLength(m_iBoxStringId) : 0, &nCount);
    const CBitmapFont& font = GetFont(kBoxFont);
    // Laid out over the box's whole width, wider than the text was measured at.
    font.DrawWrapped(static_cast<float>(r.left), static_cast<float>(r.top - static_cast<int>(m_fBoxScroll)), w,
                     font.m_iLineHeight, pRun, nCount, AlphaColour(m_fBoxAlpha), &r, 9);
}
