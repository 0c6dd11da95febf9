// Every text of the game under a fixed id, read from "strings.qls": a 16-bit alphabet, then each
// string as a run of glyph indexes into it (0xFFFF a space, 0xFFFE a line break). The table keeps each
// string both as its run, which the fonts draw, and as decoded wide text, and lets the game rewrite
// strings at run time.
#pragma once

#include "platform/types.h"

#include <cstdio>
#include <string>
#include <vector>

constexpr WORD GLYPH_SPACE = 0xFFFF;
constexpr WORD GLYPH_NEWLINE = 0xFFFE;
// Ids the game may rewrite go up to this one.
constexpr int STRING_ID_LAST = 259;

class CStringTable
{
public:
    CStringTable();

    // Reads the whole table from the stream's position; bytes after the last string are ignored.
    // False when the file ends early or a glyph lies outside the alphabet: the caller treats that as
    // a missing table. What was read stays, with such a glyph kept as a space.
    bool Load(FILE* pFile);
    void Free();

    WORD CharToGlyph(wchar_t ch) const;
    std::vector<WORD> TextToGlyphs(const wchar_t* pszText) const;
    bool SetString(int id, const wchar_t* pszText);

    // An id the table does not hold reads as an empty string.
    const WORD* GetGlyphs(int id) const;
    int GetLength(int id) const;
    const wchar_t* GetText(int id) const;
    int GetStringCount() const { return static_cast<int>(m_Runs.size()); }
    int GetAlphabetLength() const { return static_cast<int>(m_Alphabet.size()); }
    wchar_t GetAlphabetChar(int g) const;

private:
    std::vector<WORD> m_Alphabet;
    std::vector<std::vector<WORD>> m_Runs;
    std::vector<std::wstring> m_Texts;
};

extern CStringTable* g_pStringTable;
