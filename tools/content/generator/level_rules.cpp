#include "level_rules.h"

#include <algorithm>
#include <climits>

namespace
{

// The board's neighbour steps, for even and odd columns; a level column has the parity of its board
// column, which lies two to the right.
const int kHexSteps[2][6][2] = {{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 1}, {1, 0}},
                                {{-1, 0}, {0, -1}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};
const int kRectSteps[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};

// Opposite directions; the first pair of each table is the column's own axis.
const int kHexAxes[3][2] = {{1, 4}, {0, 5}, {2, 3}};
const int kRectAxes[2][2] = {{1, 3}, {0, 2}};

struct SArea
{
    int m_nLeft, m_nTop, m_nRight, m_nBottom;
};

// The HUD's parts and everything off the screen.
const SArea kHudAreas[] = {
    {INT_MIN, INT_MIN, 30, INT_MAX}, {770, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, 530, INT_MAX, INT_MAX},
    {INT_MIN, INT_MIN, INT_MAX, 0},  {INT_MIN, INT_MIN, 160, 75},      {INT_MIN, 490, 110, INT_MAX},
};

std::string At(const char* pszRule, int col, int row)
{
    return std::string(pszRule) + " at column " + std::to_string(col) + ", row " + std::to_string(row);
}

const SLevelCell& Cell(const SLevel& level, int col, int row)
{
    return level.m_Cells[static_cast<size_t>(row * level.m_nColumns + col)];
}

} // namespace

const SObstacleCell g_ObstacleCells[ObstacleCount] = {
    {kPieceStone, 0},
    {kPieceBomb, 0},
    {kPieceRandom, kModifierLock},
    {kPieceRandom, kModifierFrost},
    {kPieceBoulder, 0},
    {kPieceRandom, kModifierLock2},
    {kPieceStrikeBomb, 0},
    {kPieceBlock, 0},
};

int FindObstacle(const SLevelCell& cell)
{
    if (cell.m_nKind == 0 || (cell.m_nPiece == kPieceRandom && cell.m_nModifier == 0))
        return -1;
    for (int obstacle = 0; obstacle < ObstacleCount; ++obstacle)
        if (cell.m_nPiece == g_ObstacleCells[obstacle].m_nPiece &&
            cell.m_nModifier == g_ObstacleCells[obstacle].m_nModifier)
            return obstacle;
    // Other pairs, a locked stone say, are left out of the design.
    return ObstacleCount;
}

SCellRect GetLevelCellRect(bool bHexagonal, int col, int row)
{
    int nBoardCol = col + 2, nBoardRow = row + 1;
    if (bHexagonal)
        return {-39 + 39 * nBoardCol, -40 + 44 * nBoardRow + (nBoardCol % 2 ? 22 : 0), 52, 44};
    return {-40 + 40 * nBoardCol, -36 + 40 * nBoardRow, 40, 40};
}

bool IsClearOfHud(const SCellRect& rect)
{
    for (const SArea& area : kHudAreas)
        if (rect.m_nX < area.m_nRight && rect.m_nX + rect.m_nW > area.m_nLeft && rect.m_nY < area.m_nBottom &&
            rect.m_nY + rect.m_nH > area.m_nTop)
            return false;
    return true;
}

int GetDirectionCount(const SLevel& level) { return level.m_bHexagonal ? 6 : 4; }

bool StepLevelCell(const SLevel& level, int& col, int& row, int nDirection)
{
    const int* pStep = level.m_bHexagonal ? kHexSteps[col % 2][nDirection] : kRectSteps[nDirection];
    int nCol = col + pStep[0], nRow = row + pStep[1];
    if (nCol < 0 || nCol >= level.m_nColumns || nRow < 0 || nRow >= level.m_nRows)
        return false;
    col = nCol;
    row = nRow;
    return true;
}

bool IsActive(const SLevel& level, int col, int row)
{
    return col >= 0 && col < level.m_nColumns && row >= 0 && row < level.m_nRows && Cell(level, col, row).m_nKind != 0;
}

int CountLayers(const SLevel& level)
{
    int nLayers = 0;
    for (const SLevelCell& cell : level.m_Cells)
        nLayers += cell.m_nKind >= 2 ? cell.m_nKind - 1 : 0;
    return nLayers;
}

std::vector<bool> FindHeldCells(const SLevel& level)
{
    std::vector<bool> held(level.m_Cells.size(), false);
    for (int col = 0; col < level.m_nColumns; ++col)
    {
        bool bHolding = false;
        for (int row = 0; row < level.m_nRows; ++row)
        {
            const SLevelCell& cell = Cell(level, col, row);
            if (cell.m_nKind == 0)
            {
                bHolding = false;
                continue;
            }
            // Anything under a holder counts, also the stones and frozen pieces the loader leaves alone:
            // none of them can move until the holder goes.
            held[static_cast<size_t>(row * level.m_nColumns + col)] = bHolding;
            bool bLocked = (cell.m_nModifier == kModifierLock || cell.m_nModifier == kModifierLock2) &&
                           (cell.m_nPiece == kPieceRandom || cell.m_nPiece == kPieceBlock);
            if (cell.m_nPiece == kPieceBlock || cell.m_nPiece == kPieceBoulder || bLocked)
                bHolding = true;
        }
    }
    return held;
}

bool HasOpenLine(const SLevel& level, const std::vector<bool>& held, int col, int row, bool bAcross)
{
    auto open = [&](int c, int r)
    {
        return IsActive(level, c, r) && Cell(level, c, r).m_nPiece != kPieceBlock &&
               !held[static_cast<size_t>(r * level.m_nColumns + c)];
    };
    if (!open(col, row))
        return false;
    int nAxes = level.m_bHexagonal ? 3 : 2;
    for (int axis = bAcross ? 1 : 0; axis < nAxes; ++axis)
    {
        int nOpen = 1;
        for (int side = 0; side < 2; ++side)
        {
            int nDirection = level.m_bHexagonal ? kHexAxes[axis][side] : kRectAxes[axis][side];
            int c = col, r = row;
            for (int step = 0; step < 2 && StepLevelCell(level, c, r, nDirection) && open(c, r); ++step)
                ++nOpen;
        }
        if (nOpen >= 3)
            return true;
    }
    return false;
}

bool FindExitRun(const SLevel& level, int* pTop, int* pBottom)
{
    int top = 0;
    while (top < level.m_nRows && !IsActive(level, level.m_nExit, top))
        ++top;
    if (top == level.m_nRows)
        return false;
    int bottom = top;
    while (IsActive(level, level.m_nExit, bottom + 1))
        ++bottom;
    *pTop = top;
    *pBottom = bottom;
    return true;
}

std::string CheckLevelRules(const SLevel& level, bool bHexagonal)
{
    if (level.m_bHexagonal != bHexagonal)
        return "the shape does not match the pack";
    int nMaxRows = bHexagonal ? kLevelMaxRowsHexagonal : kLevelMaxRowsRectangular;
    if (level.m_nColumns < 1 || level.m_nColumns > kLevelMaxColumns || level.m_nRows < 1 || level.m_nRows > nMaxRows ||
        level.m_Cells.size() != static_cast<size_t>(level.m_nColumns * level.m_nRows))
        return "the size does not fit the screen";
    if (level.m_nExit < 0 || level.m_nExit >= level.m_nColumns)
        return "the exit lies outside the columns";

    for (int row = 0; row < level.m_nRows; ++row)
        for (int col = 0; col < level.m_nColumns; ++col)
        {
            const SLevelCell& cell = Cell(level, col, row);
            if (cell.m_nKind < 0 || cell.m_nKind > kLevelMaxKind || cell.m_nModifier < 0 || cell.m_nModifier > 3 ||
                cell.m_nPiece < 0 || cell.m_nPiece > 5)
                return At("a value outside the sets", col, row);
            if ((cell.m_nPiece == kPieceBomb || cell.m_nPiece == kPieceStrikeBomb) && cell.m_nModifier != 0)
                return At("a bomb with a modifier", col, row);
            if (cell.m_nKind != 0 && !IsClearOfHud(GetLevelCellRect(bHexagonal, col, row)))
                return At("a cell under the HUD", col, row);
        }
    if (CountLayers(level) < 1)
        return "no layer to clear";

    std::vector<bool> held = FindHeldCells(level);
    int top, bottom;
    if (!FindExitRun(level, &top, &bottom))
        return "the exit column has no cell";
    if (bottom - top + 1 < 3)
        return "the exit run is shorter than three cells";
    for (int row = top; row < level.m_nRows; ++row)
    {
        const SLevelCell& cell = Cell(level, level.m_nExit, row);
        if (row > bottom && cell.m_nKind != 0)
            return At("a cell below the exit run", level.m_nExit, row);
        if (row <= bottom && (cell.m_nModifier != 0 || cell.m_nPiece != kPieceRandom))
            return At("an obstacle in the exit run", level.m_nExit, row);
        if (row > top && row <= bottom && !HasOpenLine(level, held, level.m_nExit, row, true))
            return At("an exit cell without a line across", level.m_nExit, row);
    }

    for (int row = 0; row < level.m_nRows; ++row)
        for (int col = 0; col < level.m_nColumns; ++col)
            if (Cell(level, col, row).m_nKind >= 2 && !HasOpenLine(level, held, col, row, false))
                return At("a layered cell without an open line", col, row);

    std::vector<bool> seen(level.m_Cells.size(), false);
    for (int row = 0; row < level.m_nRows; ++row)
        for (int col = 0; col < level.m_nColumns; ++col)
        {
            if (!IsActive(level, col, row) || seen[static_cast<size_t>(row * level.m_nColumns + col)])
                continue;
            std::vector<std::pair<int, int>> stack = {{col, row}};
            seen[static_cast<size_t>(row * level.m_nColumns + col)] = true;
            int nSize = 0;
            while (!stack.empty())
            {
                auto [c, r] = stack.back();
                stack.pop_back();
                ++nSize;
                for (int d = 0; d < GetDirectionCount(level); ++d)
                {
                    int nc = c, nr = r;
                    if (StepLevelCell(level, nc, nr, d) && IsActive(level, nc, nr) &&
                        !seen[static_cast<size_t>(nr * level.m_nColumns + nc)])
                    {
                        seen[static_cast<size_t>(nr * level.m_nColumns + nc)] = true;
                        stack.push_back({nc, nr});
                    }
                }
            }
            if (nSize < kLevelMinIsland)
                return At("an island of fewer than twelve cells", col, row);
        }
    return "";
}

std::string CheckLevelSeries(const std::vector<SLevel>& hexagonal, const std::vector<SLevel>& rectangular,
                             const int anFirstLevels[ObstacleCount], int nChapterLevels)
{
    if (hexagonal.size() != rectangular.size() || hexagonal.empty() || hexagonal.size() % nChapterLevels != 0)
        return "the packs do not hold the same whole chapters";
    std::vector<int> firstSeen(ObstacleCount, 0);
    std::vector<double> chapterLayers(hexagonal.size() / nChapterLevels, 0);
    for (size_t i = 0; i < hexagonal.size(); ++i)
    {
        std::string level = "level " + std::to_string(i + 1) + ": ";
        // Counts of the cells of each kind and of each obstacle.
        auto features = [](const SLevel& l)
        {
            std::vector<int> counts(kLevelMaxKind + 1 + ObstacleCount + 1, 0);
            for (const SLevelCell& cell : l.m_Cells)
            {
                ++counts[static_cast<size_t>(std::clamp(cell.m_nKind, 0, kLevelMaxKind))];
                int obstacle = FindObstacle(cell);
                if (obstacle >= 0)
                    ++counts[static_cast<size_t>(kLevelMaxKind + 1 + obstacle)];
            }
            counts[0] = counts[1] = 0; // the boards differ in their plain cells and holes
            return counts;
        };
        std::vector<int> counts = features(hexagonal[i]);
        if (counts != features(rectangular[i]))
            return level + "the two boards differ in their layers or obstacles";
        if (counts[static_cast<size_t>(kLevelMaxKind + 1 + ObstacleCount)] != 0)
            return level + "an obstacle outside the design";
        int nNew = 0;
        for (int obstacle = 0; obstacle < ObstacleCount; ++obstacle)
            if (counts[static_cast<size_t>(kLevelMaxKind + 1 + obstacle)] != 0 && firstSeen[obstacle] == 0)
            {
                firstSeen[obstacle] = static_cast<int>(i) + 1;
                ++nNew;
            }
        if (nNew > 1)
            return level + "more than one new obstacle";
        chapterLayers[i / nChapterLevels] += CountLayers(hexagonal[i]);
    }
    for (int obstacle = 0; obstacle < ObstacleCount; ++obstacle)
        if (firstSeen[obstacle] != anFirstLevels[obstacle])
            return "obstacle " + std::to_string(obstacle) + " first shows in level " +
                   std::to_string(firstSeen[obstacle]) + ", not " + std::to_string(anFirstLevels[obstacle]);
    for (size_t c = 1; c < chapterLayers.size(); ++c)
        if (chapterLayers[c] <= chapterLayers[c - 1])
            return "chapter " + std::to_string(c + 1) + " has no more layers than the one before";
    return "";
}
