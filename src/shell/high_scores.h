// The hall of fame of ten finished games in "hs.dat", and the shown table of ten rows that mixes it with
// every profile's current total.
#pragma once

#include "platform/types.h"

#include <cstdint>

constexpr int HIGH_SCORE_ROWS = 10;
// A row name holds at most this many characters; longer names are cut when copied into a row.
constexpr int HIGH_SCORE_NAME_MAX = 10;
constexpr int HIGH_SCORE_FILE_SIZE = HIGH_SCORE_ROWS * 28;

struct HighScoreEntry
{
    wchar_t name[12];
    uint32_t score;
};

extern HighScoreEntry g_HallOfFame[HIGH_SCORE_ROWS];
extern HighScoreEntry g_HighScoreTable[HIGH_SCORE_ROWS];

bool LoadHighScores();
void SaveHighScores();
// The default hall of fame: the names of strings 147..156 and scores from 1,000,000 down to 100,000.
void SetDefaultHighScores();
int InsertHighScore(uint32_t score);
int BuildHighScoreTable();
// The same while a level is played: its running score counts for the current profile.
int BuildHighScoreTableInGame();

// Draws the shown rows with font 1: the whole part of reveal (0 to 10) in full, and the next row
// growing in from twice its size while it fades in; the highlighted row blinks in its tint.
void DrawHighScores(float xName, float xRight, float y, float fAlpha, float fReveal, int iHighlight);

// Places a score by the insertion rule: before the first smaller row, after equal ones. Returns the
// row, or HIGH_SCORE_ROWS when no row is smaller.
int InsertIntoTable(HighScoreEntry* pRows, const wchar_t* pszName, uint32_t score);
