// The board's tests: the game's own string table, an empty error log in a private folder, and levels
// made with the content kit's writer and built from their bytes.
#pragma once

#include "game/board.h"
#include "game/effects_manager.h"
#include "game/test_support.h"
#include "media/paths.h"
#include "media/string_table.h"
#include "platform/system.h"
#include "shell/player_files.h"
#include "support/game_strings.h"
#include "support/test_support.h"
#include "writers/level_writer.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A launch as the numbers it was made with, and the glyph run of a text.
struct SRecordedCall
{
    std::string m_Name;
    std::vector<float> m_Args;
    std::vector<WORD> m_Glyphs;
};

class BoardTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StringCchCopyW(g_szUserDataFolder, MAX_PATH, Utf8ToWide(m_Dir.Path() + "/").c_str());
        // A fixture that brings its own table (the shell's sounds do) keeps it.
        if (!g_pStringTable)
        {
            ASSERT_TRUE(LoadGameStrings(m_Strings));
            g_pStringTable = &m_Strings;
        }
        ResetProgress(true);
        g_EffectsManager.Clear();
    }
    void TearDown() override
    {
        g_Board.FreeLevel();
        g_EffectsManager.Clear();
        SetEffectsRandomForTests(nullptr);
        if (g_pStringTable == &m_Strings)
            g_pStringTable = nullptr;
        g_szUserDataFolder[0] = 0;
    }

    int Build(const SLevel& level, int iGameType = GameTypeGroup, int bHexagonalRequest = -1, int iLevel = 3)
    {
        const Bytes bytes = WriteLevel(level);
        return Build(bytes, iGameType, bHexagonalRequest < 0 ? level.m_bHexagonal : bHexagonalRequest, iLevel);
    }
    int Build(const Bytes& bytes, int iGameType, int bHexagonalRequest, int iLevel = 3)
    {
        return g_Board.BuildLevel(iGameType, bHexagonalRequest, iLevel, bytes.data(), bytes.size());
    }
    // The board cell of a level cell.
    static CBoardCell& Cell(int levelCol, int levelRow) { return g_Board.m_ppCells[levelCol + 2][levelRow + 1]; }
    static CPiece* Piece(int levelCol, int levelRow) { return Cell(levelCol, levelRow).m_pPiece; }
    std::string Log()
    {
        std::string text;
        ReadTextFile(m_Dir / "error.log", text);
        return text;
    }
    static std::string Text(int id) { return WideToUtf8(g_pStringTable->GetText(id)); }
    // The flyers in the list as the arguments they were launched with: "AddFlyer" gives the type, start,
    // target, kind, value and trail style 0 of every flyer but the texts; "AddTextFlyer" the type, anchor,
    // string, font, scale, hold and colour (as two halves) of the text flyers.
    static std::vector<SRecordedCall> FlyerCalls(const std::string& name)
    {
        std::vector<SRecordedCall> calls;
        for (int i = 0; i < g_Board.m_Flyers.GetSize(); ++i)
        {
            const CFlyer& f = *g_Board.m_Flyers[i];
            const bool bText = f.m_iType == FlyerText || f.m_iType == FlyerBonusText;
            if (bText != (name == "AddTextFlyer"))
                continue;
            const float fType = static_cast<float>(f.m_iType);
            if (bText)
                calls.push_back({name,
                                 {fType, f.m_fStartX, f.m_fStartY, float(f.m_iRef), float(f.m_iKind), f.m_fDuration,
                                  f.m_fHold, float(f.m_Sprite.m_Colour >> 16), float(f.m_Sprite.m_Colour & 0xFFFF)},
                                 {}});
            else
                calls.push_back({name,
                                 {fType, f.m_fStartX, f.m_fStartY, f.m_fTargetX, f.m_fTargetY, float(f.m_iKind),
                                  float(f.m_iValue), 0},
                                 {}});
        }
        return calls;
    }
    // How many times the board asked for an effect preset, told by the particles each one makes first
    // or alone: "Explosion" (its ring), "Flash" (its glow), "Burst" and "Dust" (their puffs), "StarRing"
    // and "Fountain" (a glow followed by the stars or the falling sparks).
    static int CountPresets(const std::string& name)
    {
        const std::vector<CSpriteParticle>& list = g_EffectsManager.m_SpriteParticles;
        int n = 0;
        for (size_t i = 0; i < list.size(); ++i)
        {
            const CSpriteParticle& p = list[i];
            const CSpriteParticle* pNext = i + 1 < list.size() ? &list[i + 1] : nullptr;
            const int iAnim = p.m_Sprite.m_iAnim;
            const bool bGlow = iAnim == 11 && pNext;
            n += name == "Explosion"  ? iAnim == 7
                 : name == "Flash"    ? iAnim == 24
                 : name == "Burst"    ? iAnim == 10 && p.m_fScaleRate == 2.4f
                 : name == "Dust"     ? iAnim == 10 && p.m_fScaleRate == 0.7f
                 : name == "StarRing" ? bGlow && pNext->m_Sprite.m_iAnim == 1 && pNext->m_fLifetime == 2.0f
                 : name == "Fountain" ? bGlow && pNext->m_fAccY == 150
                                      : false;
        }
        return n;
    }
    // The explosions asked for, as their centre, their ring's scale (0.8 times the size) and layers.
    static std::vector<std::vector<float>> Explosions()
    {
        std::vector<std::vector<float>> explosions;
        for (const CSpriteParticle& p : Sprites(7))
            explosions.push_back({p.m_fX, p.m_fY, p.m_fScale, float(p.m_byLayers)});
        return explosions;
    }
    // The text particles that show a text.
    static std::vector<CTextParticle> TextsOf(const wchar_t* pszText)
    {
        const std::vector<WORD> glyphs = g_pStringTable->TextToGlyphs(pszText);
        std::vector<CTextParticle> texts;
        for (const CTextParticle& p : Texts())
            if (Glyphs(p) == glyphs)
                texts.push_back(p);
        return texts;
    }
    // The particles the board made, nothing updating them here: a text as the arguments it was made
    // with (count, font, position, acceleration, velocity, lifetime, scale, scale rate, rotation,
    // spin, fade-out, fade-in, the colour's high and low halves, layers), and its glyphs.
    static std::vector<float> Args(const CTextParticle& p)
    {
        return {float(p.m_iGlyphCount),
                float(p.m_iFont),
                p.m_fX,
                p.m_fY,
                p.m_fAccX,
                p.m_fAccY,
                p.m_fVelX,
                p.m_fVelY,
                p.m_fLifetime,
                p.m_fScale,
                p.m_fScaleRate,
                p.m_fRotation,
                p.m_fSpin,
                p.m_fFadeOut,
                p.m_fFadeIn,
                float(p.m_Colour >> 16),
                float(p.m_Colour & 0xFFFF),
                float(p.m_byLayers)};
    }
    static std::vector<WORD> Glyphs(const CTextParticle& p) { return {p.m_Glyphs, p.m_Glyphs + p.m_iGlyphCount}; }
    static const std::vector<CTextParticle>& Texts() { return g_EffectsManager.m_TextParticles; }
    // The sprite particles of one animation of the effects set, oldest first.
    static std::vector<CSpriteParticle> Sprites(int iAnim)
    {
        std::vector<CSpriteParticle> sprites;
        for (const CSpriteParticle& p : g_EffectsManager.m_SpriteParticles)
            if (p.m_Sprite.m_iAnim == iAnim)
                sprites.push_back(p);
        return sprites;
    }

    // How many pieces of a type the grid holds.
    static int CountPieces(int iType)
    {
        int n = 0;
        for (int col = 0; col < g_Board.m_iCols; ++col)
            for (int row = 0; row < g_Board.m_iRows; ++row)
            {
                const CPiece* pPiece = g_Board.m_ppCells[col][row].m_pPiece;
                n += pPiece && pPiece->m_iType == iType;
            }
        return n;
    }

    // A board drawn as rows of characters, one a level cell: '.' a hole, ' ' an empty cell, 'a' to 'j'
    // the colour types 0 to 9 (the palette is the identity, so a colour's index is its type), 'W' wild,
    // 'S' stone, 'O' boulder, 'K' block, 'B' bomb, 'X' strike bomb, 'T' time, 'G' goal, 'U' buried.
    // Every piece has appeared and rests; modifiers are set by the test.
    void Picture(bool bHexagonal, int iGameType, const std::vector<std::string>& rows)
    {
        const int nRows = static_cast<int>(rows.size()), nCols = static_cast<int>(rows[0].size());
        SLevel level = MakeLevel(bHexagonal, nCols, nRows, 0);
        for (int row = 0; row < nRows; ++row)
            for (int col = 0; col < nCols; ++col)
                level.At(col, row).m_nKind = rows[row][col] == '.' ? 0 : 1;
        // The exit column needs a cell; the picture's holes may take all of column 0.
        for (int col = 0; col < nCols; ++col)
            if (rows[0][col] != '.')
            {
                level.m_nExit = col;
                break;
            }
        ASSERT_EQ(Build(level, iGameType, bHexagonal), 0);
        // Layers still to go, so that no goal piece comes to a picture's exit unless a test asks for it.
        g_Board.m_iLayersLeft += 100;
        for (int i = 0; i < PieceColourCount; ++i)
            g_Board.m_aPalette[i] = i;
        const std::string kSpecials = "WSBXTOKGU";
        const int kTypes[] = {PieceWild,    PieceStone, PieceBomb, PieceStrikeBomb, PieceTime,
                              PieceBoulder, PieceBlock, PieceGoal, PieceBuried};
        for (int row = 0; row < nRows; ++row)
            for (int col = 0; col < nCols; ++col)
            {
                CBoardCell& cell = Cell(col, row);
                const char ch = rows[row][col];
                if (ch == '.')
                    continue;
                if (ch == ' ')
                {
                    delete cell.m_pPiece;
                    cell.m_pPiece = nullptr;
                    continue;
                }
                CPiece* pPiece = cell.m_pPiece;
                pPiece->m_fAppear = 1;
                pPiece->m_iLock = 0;
                pPiece->m_bFrozen = 0;
                if (ch >= 'a' && ch <= 'j')
                    pPiece->m_iType = pPiece->m_iColour = ch - 'a';
                else
                {
                    pPiece->m_iType = kTypes[kSpecials.find(ch)];
                    pPiece->m_iColour = pPiece->m_iType == PieceBomb         ? ColourIndexBomb
                                        : pPiece->m_iType == PieceStrikeBomb ? ColourIndexStrikeBomb
                                                                             : ColourIndexSpecial;
                }
            }
    }
    // The board's hint marks over the level cells, as rows of '*' and '-'.
    static std::vector<std::string> Hints()
    {
        std::vector<std::string> rows;
        for (int row = 1; row < g_Board.m_iRows - 1; ++row)
        {
            std::string line;
            for (int col = 2; col < g_Board.m_iCols - 1; ++col)
                line += g_Board.m_ppCells[col][row].m_bHint ? '*' : '-';
            rows.push_back(line);
        }
        return rows;
    }

    CTempDir m_Dir;
    CStringTable m_Strings;
};

// How many values of the generator were drawn since it was seeded, by finding where the next values
// stand in the seeded sequence.
inline int DrawsSince(unsigned int uSeed, int nMax = 100000)
{
    const int a = crt::rand(), b = crt::rand(), c = crt::rand();
    crt::srand(uSeed);
    std::vector<int> sequence;
    for (int i = 0; i < nMax + 3; ++i)
        sequence.push_back(crt::rand());
    for (int i = 0; i < nMax; ++i)
        if (sequence[i] == a && sequence[i + 1] == b && sequence[i + 2] == c)
            return i;
    return -1;
}
