// The rules every level of the two packs keeps, so that it shows clear of the HUD and can be won in
// each of the four game types; the kit checks them as it writes the packs.
#pragma once

#include "writers/level_writer.h"

#include <string>
#include <vector>

constexpr int kLevelMaxColumns = 18;
constexpr int kLevelMaxRowsHexagonal = 11;
constexpr int kLevelMaxRowsRectangular = 13;
constexpr int kLevelMaxKind = 4; // the cell picture has steps for three layers at most
constexpr int kLevelMinIsland = 12;

// Piece kinds and modifiers of a level cell.
constexpr int kPieceRandom = 0;
constexpr int kPieceBlock = 1;
constexpr int kPieceStone = 2;
constexpr int kPieceBoulder = 3;
constexpr int kPieceBomb = 4;
constexpr int kPieceStrikeBomb = 5;
constexpr int kModifierLock = 1;
constexpr int kModifierLock2 = 2;
constexpr int kModifierFrost = 3;

// The obstacles in the order the game brings them in, and the piece kind and modifier of each.
enum EObstacle
{
    ObstacleStone,
    ObstacleBomb,
    ObstacleLock,
    ObstacleFrost,
    ObstacleBoulder,
    ObstacleLock2,
    ObstacleStrikeBomb,
    ObstacleBlock,
    ObstacleCount
};
struct SObstacleCell
{
    int m_nPiece;
    int m_nModifier;
};
extern const SObstacleCell g_ObstacleCells[ObstacleCount];
// The obstacle on an active cell, or -1.
int FindObstacle(const SLevelCell& cell);

// Where a level cell shows on the 800 x 600 screen, in pixels.
struct SCellRect
{
    int m_nX, m_nY, m_nW, m_nH;
};
SCellRect GetLevelCellRect(bool bHexagonal, int col, int row);
bool IsClearOfHud(const SCellRect& rect);

// Moves (col, row) one step in direction nDirection of the shape's neighbour table; false when the step
// leaves the level's cells.
bool StepLevelCell(const SLevel& level, int& col, int& row, int nDirection);
int GetDirectionCount(const SLevel& level);

bool IsActive(const SLevel& level, int col, int row);
int CountLayers(const SLevel& level);

// The cells that a block, a boulder or a lock above holds in place, row by row.
std::vector<bool> FindHeldCells(const SLevel& level);

// True when (col, row) lies on a straight line of three active cells, none of them a block nor held,
// along one axis of the shape; the column's own axis is left out when bAcross is set.
bool HasOpenLine(const SLevel& level, const std::vector<bool>& held, int col, int row, bool bAcross);

// The exit column's run of cells, from its first cell down to the row above the next hole; false when
// the column has no cell.
bool FindExitRun(const SLevel& level, int* pTop, int* pBottom);

// Empty when the level keeps every rule, else the first rule it breaks.
std::string CheckLevelRules(const SLevel& level, bool bHexagonal);

// The rules that join the levels of both packs: level k is the same on both boards (its layered cells
// and obstacles), each obstacle first shows in its own level of anFirstLevels (1-based) and no two in
// one level, and the layers rise from chapter to chapter.
std::string CheckLevelSeries(const std::vector<SLevel>& hexagonal, const std::vector<SLevel>& rectangular,
                             const int anFirstLevels[ObstacleCount], int nChapterLevels);
