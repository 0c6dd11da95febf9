#include "level_design.h"

#include "level_rules.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// Every level takes the whole board area, so that its cells sit in the middle of the screen with holes
// round them. Column 9 lies on the middle line, and a cell's mirror image is its column's mirror.
constexpr int kColumns = 18;
constexpr int kMiddleColumn = 9;

struct SPoint
{
    double m_fU, m_fV;
};

// Blocks, boulders and locks hold the cells below them in place, so they go where they hold fewest.
constexpr int kMaxHeldBelow = 3;

class CDesigner
{
public:
    CDesigner(bool bHexagonal, const SLevelPlan& plan) : m_Plan(plan)
    {
        int nRows = bHexagonal ? kLevelMaxRowsHexagonal : kLevelMaxRowsRectangular;
        m_Level = MakeLevel(bHexagonal, kColumns, nRows, kMiddleColumn);
        // The middle of the board area is the centre of the middle column's middle cell.
        SCellRect centre = GetLevelCellRect(bHexagonal, kMiddleColumn, nRows / 2);
        m_fCentreX = centre.m_nX + centre.m_nW / 2.0;
        m_fCentreY = centre.m_nY + centre.m_nH / 2.0;
    }

    std::string Build(SLevel* pLevel)
    {
        if (!IsSymmetric())
            return "the shape is not symmetric";
        DrawShape();
        if (!ChooseExit())
            return "no column keeps the exit's rules";
        std::string message = LayLayers();
        if (message.empty())
            message = CheckLevelRules(m_Level, m_Level.m_bHexagonal);
        if (message.empty())
            for (int obstacle : {ObstacleBlock, ObstacleBoulder, ObstacleLock2, ObstacleLock, ObstacleFrost,
                                 ObstacleStone, ObstacleBomb, ObstacleStrikeBomb})
                PlaceObstacles(obstacle);
        *pLevel = m_Level;
        return message;
    }

private:
    SLevelPlan m_Plan;
    SLevel m_Level;
    double m_fCentreX = 0, m_fCentreY = 0;
    std::vector<std::vector<SPoint>> m_Placed = std::vector<std::vector<SPoint>>(ObstacleCount);

    int Rows() const { return m_Level.m_nRows; }
    SLevelCell& Cell(int col, int row) { return m_Level.At(col, row); }
    static int Mirror(int col) { return 2 * kMiddleColumn - col; }

    SPoint Centre(int col, int row) const
    {
        SCellRect rect = GetLevelCellRect(m_Level.m_bHexagonal, col, row);
        return {(rect.m_nX + rect.m_nW / 2.0 - m_fCentreX) / 40, (rect.m_nY + rect.m_nH / 2.0 - m_fCentreY) / 40};
    }

    // A cell and its mirror image; one cell on the middle column.
    std::vector<std::pair<int, int>> Orbit(int col, int row) const
    {
        if (col == kMiddleColumn)
            return {{col, row}};
        return {{std::min(col, Mirror(col)), row}, {std::max(col, Mirror(col)), row}};
    }

    bool IsSymmetric() const
    {
        for (int row = 0; row < Rows(); ++row)
            for (int col = 1; col < kColumns; ++col)
            {
                SPoint p = Centre(col, row);
                if (m_Plan.m_pShape(p.m_fU, p.m_fV) != m_Plan.m_pShape(-p.m_fU, p.m_fV))
                    return false;
            }
        return true;
    }

    void DrawShape()
    {
        // The HUD cuts both sides alike, and a column without a mirror stays empty.
        auto clear = [&](int col, int row)
        { return col < kColumns && IsClearOfHud(GetLevelCellRect(m_Level.m_bHexagonal, col, row)); };
        for (int row = 0; row < Rows(); ++row)
            for (int col = 0; col < kColumns; ++col)
            {
                SPoint p = Centre(col, row);
                bool bOn = Mirror(col) < kColumns && clear(col, row) && clear(Mirror(col), row) &&
                           m_Plan.m_pShape(p.m_fU, p.m_fV);
                Cell(col, row).m_nKind = bOn ? 1 : 0;
            }
    }

    bool IsExitColumn(int col) const { return col == m_Level.m_nExit || col == Mirror(m_Level.m_nExit); }

    bool ChooseExit()
    {
        std::vector<int> columns;
        for (int col = 0; col < kColumns; ++col)
            columns.push_back(col);
        auto offset = [&](int col) { return std::fabs(Centre(col, 0).m_fU - m_Plan.m_fExitU); };
        std::stable_sort(columns.begin(), columns.end(), [&](int a, int b) { return offset(a) < offset(b) - 1e-9; });
        std::vector<bool> none(m_Level.m_Cells.size(), false);
        for (int col : columns)
        {
            m_Level.m_nExit = col;
            int top, bottom;
            if (!FindExitRun(m_Level, &top, &bottom) || bottom - top + 1 < 3)
                continue;
            // A pointed foot under the wanted exit is cut off, so that the exit's last cells have lines
            // across.
            SLevel before = m_Level;
            while (col == columns[0] && bottom - top + 1 > 3 && !IsActive(m_Level, col, bottom + 1) &&
                   !HasOpenLine(m_Level, none, col, bottom, true))
            {
                Cell(col, bottom).m_nKind = 0;
                Cell(Mirror(col), bottom).m_nKind = 0;
                --bottom;
            }
            bool bOk = true;
            for (int row = bottom + 1; row < Rows(); ++row)
                bOk = bOk && Cell(col, row).m_nKind == 0;
            for (int row = top + 1; row <= bottom; ++row)
                bOk = bOk && HasOpenLine(m_Level, none, col, row, true);
            if (bOk)
                return true;
            m_Level = before;
        }
        return false;
    }

    // Inward steps to the nearest hole or edge, for the Core pattern.
    std::vector<int> Depths() const
    {
        std::vector<int> depth(m_Level.m_Cells.size(), 0);
        std::vector<std::pair<int, int>> front;
        for (int row = 0; row < Rows(); ++row)
            for (int col = 0; col < kColumns; ++col)
            {
                if (!IsActive(m_Level, col, row))
                    continue;
                bool bEdge = false;
                for (int d = 0; d < GetDirectionCount(m_Level); ++d)
                {
                    int c = col, r = row;
                    bEdge = bEdge || !StepLevelCell(m_Level, c, r, d) || !IsActive(m_Level, c, r);
                }
                if (bEdge)
                {
                    depth[static_cast<size_t>(row * kColumns + col)] = 1;
                    front.push_back({col, row});
                }
            }
        for (int nDepth = 2; !front.empty(); ++nDepth)
        {
            std::vector<std::pair<int, int>> next;
            for (auto [col, row] : front)
                for (int d = 0; d < GetDirectionCount(m_Level); ++d)
                {
                    int c = col, r = row;
                    if (StepLevelCell(m_Level, c, r, d) && IsActive(m_Level, c, r) &&
                        depth[static_cast<size_t>(r * kColumns + c)] == 0)
                    {
                        depth[static_cast<size_t>(r * kColumns + c)] = nDepth;
                        next.push_back({c, r});
                    }
                }
            front = next;
        }
        return depth;
    }

    // Each cell's depth over the deepest of its island, so that every island gets its share of layers.
    std::vector<double> IslandDepths() const
    {
        std::vector<int> depth = Depths();
        std::vector<double> share(m_Level.m_Cells.size(), 0);
        std::vector<int> island(m_Level.m_Cells.size(), -1);
        for (size_t start = 0; start < m_Level.m_Cells.size(); ++start)
        {
            if (m_Level.m_Cells[start].m_nKind == 0 || island[start] >= 0)
                continue;
            std::vector<size_t> cells = {start}, stack = {start};
            island[start] = static_cast<int>(start);
            int nDeepest = 1;
            while (!stack.empty())
            {
                size_t i = stack.back();
                stack.pop_back();
                nDeepest = std::max(nDeepest, depth[i]);
                for (int d = 0; d < GetDirectionCount(m_Level); ++d)
                {
                    int c = static_cast<int>(i) % kColumns, r = static_cast<int>(i) / kColumns;
                    if (!StepLevelCell(m_Level, c, r, d) || !IsActive(m_Level, c, r))
                        continue;
                    size_t j = static_cast<size_t>(r * kColumns + c);
                    if (island[j] < 0)
                    {
                        island[j] = static_cast<int>(start);
                        stack.push_back(j);
                        cells.push_back(j);
                    }
                }
            }
            for (size_t i : cells)
                share[i] = static_cast<double>(depth[i]) / nDeepest;
        }
        return share;
    }

    double PatternScore(int col, int row, const std::vector<double>& depths) const
    {
        SPoint p = Centre(col, row);
        double u = std::fabs(p.m_fU), v = p.m_fV, r = std::hypot(u, v);
        switch (m_Plan.m_ePattern)
        {
        case ELayerPattern::Core:
            return depths[static_cast<size_t>(row * kColumns + col)] - 0.01 * r;
        case ELayerPattern::Centre:
            return -r;
        case ELayerPattern::Rim:
            return r;
        case ELayerPattern::Halo:
            return -std::fabs(r - m_Plan.m_fPatternRadius) - 0.01 * u;
        case ELayerPattern::Band:
            return -std::fabs(v) - 0.01 * u;
        case ELayerPattern::Pillar:
            return -u - 0.01 * std::fabs(v);
        case ELayerPattern::Cross:
            return -std::min(u, std::fabs(v)) - 0.01 * r;
        case ELayerPattern::Saltire:
            return -std::fabs(u - std::fabs(v)) - 0.01 * r;
        case ELayerPattern::Top:
            return -v - 0.01 * u;
        case ELayerPattern::Bottom:
            return v - 0.01 * u;
        case ELayerPattern::Sides:
            return u - 0.01 * std::fabs(v);
        }
        return 0;
    }

    std::string LayLayers()
    {
        std::vector<double> depths = IslandDepths();
        struct SRanked
        {
            double m_fScore;
            int m_nCol, m_nRow;
        };
        std::vector<SRanked> ranked;
        for (int row = 0; row < Rows(); ++row)
            for (int col = 1; col <= kMiddleColumn; ++col)
                if (IsActive(m_Level, col, row))
                    ranked.push_back({PatternScore(col, row, depths), col, row});
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const SRanked& a, const SRanked& b) { return a.m_fScore > b.m_fScore + 1e-9; });
        std::vector<bool> none(m_Level.m_Cells.size(), false);
        auto open = [&](const SRanked& cell)
        {
            if (Cell(cell.m_nCol, cell.m_nRow).m_nKind != 1)
                return false;
            for (auto [col, row] : Orbit(cell.m_nCol, cell.m_nRow))
                if (!HasOpenLine(m_Level, none, col, row, false))
                    return false;
            return true;
        };
        for (int nLayers = 3; nLayers >= 1; --nLayers)
        {
            int nLeft = m_Plan.m_anLayered[nLayers - 1];
            for (size_t i = 0; i < ranked.size() && nLeft > 0; ++i)
            {
                const SRanked& cell = ranked[i];
                bool bSingle = cell.m_nCol == kMiddleColumn;
                if ((!bSingle && nLeft < 2) || !open(cell))
                    continue;
                // The counts are even, so a cell on the middle line is only taken with a second one.
                if (bSingle && nLeft % 2 == 0)
                {
                    bool bPartner = false;
                    for (size_t j = i + 1; j < ranked.size() && !bPartner; ++j)
                        bPartner = ranked[j].m_nCol == kMiddleColumn && open(ranked[j]);
                    if (!bPartner)
                        continue;
                }
                for (auto [col, row] : Orbit(cell.m_nCol, cell.m_nRow))
                    Cell(col, row).m_nKind = nLayers + 1;
                nLeft -= bSingle ? 1 : 2;
            }
            if (nLeft > 0)
                return std::to_string(nLeft) + " cells of " + std::to_string(nLayers) + " layers do not fit";
        }
        return "";
    }

    // How many cells below a holder at (col, row) it would keep from moving.
    int CountBelow(int col, int row) const
    {
        int n = 0;
        while (IsActive(m_Level, col, row + 1 + n))
            ++n;
        return n;
    }

    // Lower tiers are tried first; -1 when the obstacle may not go there.
    int Tier(int obstacle, int col, int row) const
    {
        const SLevelCell& cell = m_Level.m_Cells[static_cast<size_t>(row * kColumns + col)];
        if (cell.m_nKind == 0 || cell.m_nPiece != 0 || cell.m_nModifier != 0 || IsExitColumn(col))
            return -1;
        bool bLayered = cell.m_nKind >= 2;
        switch (obstacle)
        {
        case ObstacleLock:
        case ObstacleLock2:
        {
            int nBelow = CountBelow(col, row);
            return nBelow > kMaxHeldBelow ? -1 : 2 * nBelow + (bLayered ? 0 : 1);
        }
        case ObstacleBlock:
        case ObstacleBoulder:
        {
            int nBelow = CountBelow(col, row);
            return bLayered || nBelow > kMaxHeldBelow ? -1 : nBelow;
        }
        case ObstacleFrost:
            return bLayered ? 0 : 1;
        default:
            return bLayered ? -1 : 0;
        }
    }

    // Where the first of each kind goes, before the rest spread out from it.
    static SPoint Anchor(int obstacle)
    {
        static const SPoint kAnchors[ObstacleCount] = {{3, 0},  {1.5, 1}, {2, 4},  {1, -3},
                                                       {4, -2}, {3, 3},   {5, -3}, {3, -1}};
        return kAnchors[obstacle];
    }

    static double Distance(SPoint a, SPoint b) { return std::hypot(a.m_fU - b.m_fU, a.m_fV - b.m_fV); }

    void PlaceObstacles(int obstacle)
    {
        const SObstacleCell& kind = g_ObstacleCells[obstacle];
        int nLeft = m_Plan.m_anObstacles[obstacle];
        std::vector<bool> refused(m_Level.m_Cells.size(), false);
        while (nLeft > 0)
        {
            struct SChoice
            {
                int m_nTier;
                double m_fSpread, m_fAnchor;
                int m_nCol, m_nRow;
            } best = {-1, 0, 0, 0, 0};
            for (int row = 0; row < Rows(); ++row)
                for (int col = 1; col <= kMiddleColumn; ++col)
                {
                    // Obstacles come in mirrored pairs, none on the middle line.
                    std::vector<std::pair<int, int>> orbit = Orbit(col, row);
                    if (orbit.size() < 2 || refused[static_cast<size_t>(row * kColumns + col)])
                        continue;
                    int nTier = 0;
                    for (auto [c, r] : orbit)
                        nTier = Tier(obstacle, c, r) < 0 || nTier < 0 ? -1 : std::max(nTier, Tier(obstacle, c, r));
                    if (nTier < 0)
                        continue;
                    SPoint p = Centre(col, row);
                    double fSame = 100, fAny = 3;
                    for (int other = 0; other < ObstacleCount; ++other)
                        for (SPoint q : m_Placed[static_cast<size_t>(other)])
                        {
                            double d = Distance(p, q);
                            fAny = std::min(fAny, d);
                            if (other == obstacle)
                                fSame = std::min(fSame, d);
                        }
                    SChoice choice = {nTier, fSame + 0.3 * fAny, Distance(p, Anchor(obstacle)), col, row};
                    bool bBetter =
                        best.m_nTier < 0 || choice.m_nTier < best.m_nTier ||
                        (choice.m_nTier == best.m_nTier &&
                         (choice.m_fSpread > best.m_fSpread + 1e-9 ||
                          (choice.m_fSpread > best.m_fSpread - 1e-9 && choice.m_fAnchor < best.m_fAnchor - 1e-9)));
                    if (bBetter)
                        best = choice;
                }
            if (best.m_nTier < 0)
                return;
            std::vector<std::pair<int, int>> orbit = Orbit(best.m_nCol, best.m_nRow);
            SLevel before = m_Level;
            for (auto [col, row] : orbit)
            {
                Cell(col, row).m_nPiece = kind.m_nPiece;
                Cell(col, row).m_nModifier = kind.m_nModifier;
            }
            if (!CheckLevelRules(m_Level, m_Level.m_bHexagonal).empty())
            {
                m_Level = before;
                refused[static_cast<size_t>(best.m_nRow * kColumns + best.m_nCol)] = true;
                continue;
            }
            for (auto [col, row] : orbit)
                m_Placed[static_cast<size_t>(obstacle)].push_back(Centre(col, row));
            nLeft -= 2;
        }
    }
};

} // namespace

std::string BuildPlannedLevel(bool bHexagonal, const SLevelPlan& plan, SLevel* pLevel)
{
    return CDesigner(bHexagonal, plan).Build(pLevel);
}
