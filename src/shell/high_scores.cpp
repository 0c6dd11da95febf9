#include "shell/high_scores.h"

#include "game/board.h"
#include "media/bitmap_font.h"
#include "media/little_endian.h"
#include "media/paths.h"
#include "media/sprite.h"
#include "media/string_table.h"
#include "platform/system.h"
#include "shell/frame.h"
#include "shell/player_files.h"

#include <cmath>
#include <vector>

HighScoreEntry g_HallOfFame[HIGH_SCORE_ROWS];
HighScoreEntry g_HighScoreTable[HIGH_SCORE_ROWS];

namespace
{

// A null name becomes an empty one, and a longer name is cut but still terminated; the target
// needs room for HIGH_SCORE_NAME_MAX + 1 characters.
void CopyName(wchar_t* pszDest, const wchar_t* pszSource)
{
    StringCchCopyW(pszDest, HIGH_SCORE_NAME_MAX + 1, pszSource ? pszSource : L"");
}

HighScoreEntry DefaultRow(int i)
{
    HighScoreEntry row = {};
    CopyName(row.name, g_pStringTable ? g_pStringTable->GetText(147 + i) : L"");
    // Row 0 gets 1000000 and row 3 gets 700000. From row 11 on the unsigned subtraction would wrap
    // round to a huge score.
    row.score = 1000000u - 100000u * static_cast<uint32_t>(i);
    return row;
}

bool GetHighScorePath(wchar_t* pszPath)
{
    // The name is joined on without a separator, so the folder has to end with one.
    return g_szUserDataFolder[0] != 0 &&
           SUCCEEDED(StringCchPrintfW(pszPath, MAX_PATH, L"%shs.dat", g_szUserDataFolder));
}

const wchar_t* CurrentName()
{
    const UserProfile* pProfile = GetCurrentProfile();
    return pProfile ? pProfile->name : nullptr;
}

} // namespace

int InsertIntoTable(HighScoreEntry* pRows, const wchar_t* pszName, uint32_t score)
{
    int nRow = 0;
    // Expects descending rows. Equal scores stay above the newcomer: 900000 entered into the
    // default table lands in row 2, below the 900000 in row 1. A score too low for the table
    // returns HIGH_SCORE_ROWS and changes nothing.
    while (nRow < HIGH_SCORE_ROWS && pRows[nRow].score >= score)
        ++nRow;
    if (nRow == HIGH_SCORE_ROWS)
        return HIGH_SCORE_ROWS;
    // Goes from the bottom up, so each row is copied before it is overwritten; the last row drops
    // out.
    for (int i = HIGH_SCORE_ROWS - 1; i > nRow; --i)
        pRows[i] = pRows[i - 1];
    CopyName(pRows[nRow].name, pszName);
    pRows[nRow].score = score;
    return nRow;
}

void SetDefaultHighScores()
{
    for (int i = 0; i < HIGH_SCORE_ROWS; ++i)
        g_HallOfFame[i] = DefaultRow(i);
}

bool LoadHighScores()
{
    wchar_t szPath[MAX_PATH];
    if (!GetHighScorePath(szPath))
        return false;
    FILE* pFile = _wfopen(szPath, L"rb");
    if (!pFile)
        return false;
    unsigned char bytes[HIGH_SCORE_FILE_SIZE];
    size_t n = std::fread(bytes, 1, sizeof(bytes), pFile);
    std::fclose(pFile);
    for (int i = 0; i < HIGH_SCORE_ROWS; ++i)
    {
        const unsigned char* p = bytes + i * 28;
        // A short file lends the rows it lacks from the default table.
        if (static_cast<size_t>(i + 1) * 28 > n)
        {
            g_HallOfFame[i] = DefaultRow(i);
            continue;
        }
        HighScoreEntry& row = g_HallOfFame[i];
        for (int c = 0; c < 12; ++c)
            row.name[c] = static_cast<wchar_t>(ReadLittleWord(p + 2 * c));
        // A name always ends within its field, and a row shows at most ten characters of it.
        row.name[HIGH_SCORE_NAME_MAX] = 0;
        row.score = ReadLittleDword(p + 24);
    }
    return true;
}

void SaveHighScores()
{
    std::vector<unsigned char> bytes;
    bytes.reserve(HIGH_SCORE_FILE_SIZE);
    for (const HighScoreEntry& row : g_HallOfFame)
    {
        bool bEnded = false;
        for (int c = 0; c < 12; ++c)
        {
            // The units after the terminator are written as 0.
            AppendLittleWord(bytes, bEnded ? 0 : static_cast<WORD>(row.name[c] & 0xFFFF));
            bEnded = bEnded || row.name[c] == 0;
        }
        AppendLittleDword(bytes, row.score);
    }
    wchar_t szPath[MAX_PATH];
    if (GetHighScorePath(szPath))
        WriteFileReplacingW(szPath, bytes.data(), bytes.size());
}

int InsertHighScore(uint32_t score)
{
    // Without a current profile the name is null and the row gets an empty one. The shown table is
    // not touched, so it needs a new build to show the entry.
    int nRow = InsertIntoTable(g_HallOfFame, CurrentName(), score);
    if (nRow < HIGH_SCORE_ROWS)
        SaveHighScores();
    return nRow;
}

namespace
{

// The shown table: the hall of fame, every other profile's score, and the current profile's total.
int BuildTable(uint32_t uCurrentScore)
{
    for (int i = 0; i < HIGH_SCORE_ROWS; ++i)
        g_HighScoreTable[i] = g_HallOfFame[i];
    // The current profile is left out because it enters below with the score passed in; otherwise
    // it could appear twice. Names are not matched against the hall of fame, so a player can still
    // hold several rows.
    for (int i = 0; i < g_Profiles.GetSize(); ++i)
        if (i != g_iCurrentProfile)
            InsertIntoTable(g_HighScoreTable, g_Profiles[i]->name, static_cast<uint32_t>(g_Profiles[i]->score));
    // Stays at this value when there is no current profile or its score is too low, and then no
    // row is highlighted.
    int nRow = HIGH_SCORE_ROWS;
    if (const wchar_t* pszName = CurrentName())
        nRow = InsertIntoTable(g_HighScoreTable, pszName, uCurrentScore);
    if (g_pStringTable)
        for (int i = 0; i < HIGH_SCORE_ROWS; ++i)
        {
            wchar_t szText[MAX_PATH];
            StringCchPrintfW(szText, MAX_PATH, L"%d. %s", i + 1, g_HighScoreTable[i].name);
            // Names start at string 157 and scores at 167, so more than ten rows would make the
            // two ranges overlap.
            g_pStringTable->SetString(157 + i, szText);
            StringCchPrintfW(szText, MAX_PATH, L"%d", static_cast<int>(g_HighScoreTable[i].score));
            g_pStringTable->SetString(167 + i, szText);
        }
    return nRow;
}

} // namespace

int BuildHighScoreTable() { return BuildTable(static_cast<uint32_t>(g_Progress.totalScore())); }

int BuildHighScoreTableInGame()
{
    // The level in play counts with the whole part of its score, added as the table compares scores,
    // unsigned, so a hostile total in the progress file cannot overflow.
    return BuildTable(static_cast<uint32_t>(g_Progress.totalScore()) +
                      static_cast<uint32_t>(static_cast<int32_t>(std::floor(g_Board.m_fScore))));
}

void DrawHighScores(float xName, float xRight, float y, float fAlpha, float fReveal, int iHighlight)
{
    if (!g_pStringTable)
        return;
    CBitmapFont& font = g_Fonts[1];
    const float h = static_cast<float>(font.m_iLineHeight);
    int n = fReveal > 0 ? static_cast<int>(fReveal) : 0;
    if (n > HIGH_SCORE_ROWS)
        n = HIGH_SCORE_ROWS;
    const float f = n >= HIGH_SCORE_ROWS ? 0.0f : fReveal - static_cast<float>(n);
    // The highlighted row blinks: tinted for 0.8 s of every second.
    const bool bTinted = g_TickFlags.m_fAccumulated[Tick1s] < 0.8f;
    for (int i = 0; i < n; ++i)
    {
        const D3DCOLOR colour = AlphaColour(fAlpha, i == iHighlight && bTinted ? 0xCCCCFF : 0xFFFFFF);
        font.DrawString(xName, y + i * h, 157 + i, colour, 0x01, nullptr);
        font.DrawString(xRight, y + i * h, 167 + i, colour, 0x04, nullptr);
    }
    if (f <= 0)
        return;
    // The next row grows in from twice its size while it fades in.
    const D3DCOLOR colour = AlphaColour(f * fAlpha, n == iHighlight ? 0xCCCCFF : 0xFFFFFF);
    for (int k = 0; k < 2; ++k)
    {
        const int id = (k == 0 ? 157 : 167) + n;
        font.DrawScaled(k == 0 ? xName : xRight, y + n * h, g_pStringTable->GetGlyphs(id),
                        g_pStringTable->GetLength(id), colour, k == 0 ? 0x01 : 0x04, 2.0f - f, nullptr);
    }
}
