// The summary's tally after a won level: result rows, a label and a value each, come in three a
// second, each rising, shrinking and fading into place with a flash, a fountain and a sound.
#include "game/board.h"
#include "game/effects_manager.h"
#include "media/bitmap_font.h"
#include "media/sound_manager.h"
#include "media/string_table.h"

#include <algorithm>
#include <cmath>

void CBoard::UpdateResults(float x, float y, float dt, float)
{
    if (m_bResultsDone)
        return;
    const float fOld = m_fResultsShown;
    m_fResultsShown += 3 * dt;
    const int e = static_cast<int>(std::floor(m_fResultsShown));
    // Passing a whole number brings in that row; the first one is there at once.
    if (fOld < static_cast<float>(e) && e < m_iResultCount)
    {
        const float fY = y + static_cast<float>(e * g_Fonts[0].m_iLineHeight);
        g_EffectsManager.EmitFlash(x + 180, fY, 0xFFFFFFFF, 30, LayerTopAdditive);
        g_EffectsManager.EmitFountain(x + 180, fY, LayerTopAdditive);
        PlaySoundCue(16);
    }
    if (m_fResultsShown >= static_cast<float>(m_iResultCount))
    {
        m_bResultsDone = 1;
        m_fResultsShown = 0;
    }
}

void CBoard::RenderResults(float x, float y, float)
{
    if (!g_pStringTable)
        return;
    const int nRows = std::min(std::max(0, m_iResultCount), BOARD_RESULT_ROWS);
    int d = static_cast<int>(std::floor(std::max(0.0f, m_fResultsShown)));
    float f = std::max(0.0f, m_fResultsShown) - static_cast<float>(d);
    if (m_bResultsDone)
    {
        d = nRows;
        f = 0;
    }
    const CBitmapFont& font = g_Fonts[0];
    const float fLine = static_cast<float>(font.m_iLineHeight);
    const float fLabelX = static_cast<float>(static_cast<int>(x - 240));
    const float fValueX = static_cast<float>(static_cast<int>(x + 210));
    // Both texts are drawn as their strings stand now, so a value rewritten during the tally shows.
    auto drawRow = [&](int i, float fTop, D3DCOLOR colour, float fScale)
    {
        const ResultRow& row = m_aResultRows[i];
        font.DrawScaled(fLabelX, fTop, g_pStringTable->GetGlyphs(row.iLabel), g_pStringTable->GetLength(row.iLabel),
                        colour, FontAdvance, fScale, nullptr);
        font.DrawScaled(fValueX, fTop, g_pStringTable->GetGlyphs(row.iValue), g_pStringTable->GetLength(row.iValue),
                        colour, FontRight, fScale, nullptr);
    };
    for (int i = 0; i < std::min(d, nRows); ++i)
        drawRow(i, static_cast<float>(static_cast<int>(y + static_cast<float>(i) * fLine)), m_aResultColours[i], 1);
    if (f > 0 && d < nRows)
    {
        const float fTop = static_cast<float>(static_cast<int>(y + static_cast<float>(d) * fLine + 20 * (1 - f)));
        drawRow(d, fTop, AlphaColour(f, m_aResultColours[d] & 0xFFFFFF), 1 + 0.4f * (1 - f));
    }
}
