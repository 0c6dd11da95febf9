#include "media/string_table.h"

#include "media/little_endian.h"

CStringTable* g_pStringTable = nullptr;

namespace
{

// One little-endian word; false at the end of the file.
bool ReadWordLE(FILE* pFile, WORD& w)
{
    BYTE b[2];
    if (std::fread(b, 1, 2, pFile) != 2)
        return false;
    w = ReadLittleWord(b);
    return true;
}

} // namespace

CStringTable::CStringTable() { Free(); }

void CStringTable::Free()
{
    m_Alphabet.clear();
    // Every id the game may rewrite has a place, whatever the file held.
    m_Runs.assign(STRING_ID_LAST + 1, std::vector<WORD>());
    m_Texts.assign(STRING_ID_LAST + 1, std::wstring());
}

wchar_t CStringTable::GetAlphabetChar(int g) const
{
    if (g == GLYPH_SPACE)
        return L' ';
    if (g == GLYPH_NEWLINE)
        return L'\n';
    return g >= 0 && g < static_cast<int>(m_Alphabet.size()) ? static_cast<wchar_t>(m_Alphabet[g]) : L' ';
}

bool CStringTable::Load(FILE* pFile)
{
    Free();
    if (!pFile)
        return false;
    WORD nAlphabet = 0;
    if (!ReadWordLE(pFile, nAlphabet))
        return false;
    for (WORD i = 0; i < nAlphabet; ++i)
    {
        WORD ch = 0;
        if (!ReadWordLE(pFile, ch))
            return false;
        m_Alphabet.push_back(ch);
    }
    WORD nStrings = 0;
    if (!ReadWordLE(pFile, nStrings))
        return false;
    bool bValid = true;
    // The lists only grow: a file of 10 strings leaves all 260 places, so SetString can index any
    // id up to STRING_ID_LAST.
    if (nStrings > m_Runs.size())
    {
        m_Runs.resize(nStrings);
        m_Texts.resize(nStrings);
    }
    for (WORD id = 0; id < nStrings; ++id)
    {
        WORD nLength = 0;
        if (!ReadWordLE(pFile, nLength))
            return false;
        // These references stay valid because both lists got their final size before the loop.
        std::vector<WORD>& run = m_Runs[id];
        std::wstring& text = m_Texts[id];
        run.reserve(nLength);
        text.reserve(nLength);
        for (WORD i = 0; i < nLength; ++i)
        {
            WORD g = 0;
            if (!ReadWordLE(pFile, g))
                return false;
            // The fonts index their glyphs by the run: a glyph the alphabet lacks becomes a space.
            if (g != GLYPH_SPACE && g != GLYPH_NEWLINE && g >= m_Alphabet.size())
            {
                g = GLYPH_SPACE;
                bValid = false;
            }
            run.push_back(g);
            text.push_back(GetAlphabetChar(g));
        }
    }
    return bValid;
}

WORD CStringTable::CharToGlyph(wchar_t ch) const
{
    if (ch == L'\n')
        return GLYPH_NEWLINE;
    if (ch == L' ')
        return GLYPH_SPACE;
    // When the alphabet repeats a character, the lowest index wins.
    for (size_t g = 0; g < m_Alphabet.size(); ++g)
        if (static_cast<wchar_t>(m_Alphabet[g]) == ch)
            return static_cast<WORD>(g);
    return GLYPH_SPACE;
}

std::vector<WORD> CStringTable::TextToGlyphs(const wchar_t* pszText) const
{
    std::vector<WORD> run;
    for (const wchar_t* p = pszText; p && *p; ++p)
        run.push_back(CharToGlyph(*p));
    return run;
}

bool CStringTable::SetString(int id, const wchar_t* pszText)
{
    if (id < 0 || id > STRING_ID_LAST || !pszText)
        return false;
    // Run and text get the same length, but a character the alphabet lacks becomes a space only in
    // the run.
    m_Runs[id] = TextToGlyphs(pszText);
    m_Texts[id] = pszText;
    return true;
}

const WORD* CStringTable::GetGlyphs(int id) const
{
    return id >= 0 && id < static_cast<int>(m_Runs.size()) ? m_Runs[id].data() : nullptr;
}

int CStringTable::GetLength(int id) const
{
    return id >= 0 && id < static_cast<int>(m_Runs.size()) ? static_cast<int>(m_Runs[id].size()) : 0;
}

const wchar_t* CStringTable::GetText(int id) const
{
    return id >= 0 && id < static_cast<int>(m_Texts.size()) ? m_Texts[id].c_str() : L"";
}
