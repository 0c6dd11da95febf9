// The data set's 96 levels of each shape, built on the board in every game type: clear of the HUD,
// an exit the goal can run down, islands and layers every game type can reach, the same features at
// the same level of both packs, and a difficulty that rises chapter by chapter.
#include "board_fixture.h"
#include "media/resource_pack.h"

#include <memory>
#include <set>

namespace
{

struct SBox
{
    int x, y, w, h;
    bool Meets(int x2, int y2, int w2, int h2) const { return x < x2 + w2 && x2 < x + w && y < y2 + h2 && y2 < y + h; }
};

// Everything the HUD covers: the side strips, the bottom strip, the top-left box and the combo box.
const SBox kHud[] = {{-1000, -1000, 1030, 3000},
                     {770, -1000, 1000, 3000},
                     {-1000, 530, 3000, 1000},
                     {-1000, -1000, 1160, 1075},
                     {-1000, 490, 1110, 1000}};

class KitLevels : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(QM_GAME_FOLDER).c_str());
    }
    void TearDown() override
    {
        g_szExeFolder[0] = 0;
        BoardTest::TearDown();
    }
    static Bytes Entry(bool bHexagonal, int iLevel)
    {
        DWORD nSize = 0;
        std::unique_ptr<BYTE[]> data(
            g_ResourcePack.ReadEntry(bHexagonal ? L"levhexa.qlp" : L"levrect.qlp", iLevel, &nSize));
        return data ? Bytes(data.get(), data.get() + nSize) : Bytes();
    }
};

bool IsActive(int col, int row) { return g_Board.IsInGrid(col, row) && g_Board.m_ppCells[col][row].m_bActive; }

// The cell one step in direction i of the shape's table (hexagonal steps follow the column's parity).
std::pair<int, int> Step(int col, int row, int i)
{
    int n = 0;
    const CellStep* pSteps = g_Board.GetNeighbourSteps(col, &n);
    return {col + pSteps[i].dx, row + pSteps[i].dy};
}

// Whether the cell holds a block or stands below one with no hole between: out of reach until a blast.
bool IsUnderBlock(int col, int row)
{
    for (int r = row; r >= 1 && g_Board.m_ppCells[col][r].m_iKind != 0; --r)
        if (g_Board.m_ppCells[col][r].m_pPiece && g_Board.m_ppCells[col][r].m_pPiece->m_iType == PieceBlock)
            return true;
    return false;
}

// A straight run of three reachable active cells through the cell, along an axis other than the
// vertical one when asked.
bool OnStraightRun(int col, int row, bool bNotVertical)
{
    int n = 0;
    g_Board.GetNeighbourSteps(col, &n);
    auto usable = [](std::pair<int, int> c) { return IsActive(c.first, c.second) && !IsUnderBlock(c.first, c.second); };
    for (int i = 0; i < n; ++i)
    {
        const int j = n == 6 ? 5 - i : (i + 2) % 4; // the opposite direction
        const bool bVertical = n == 6 ? (i == 1 || i == 4) : (i == 1 || i == 3);
        if (bNotVertical && bVertical)
            continue;
        const std::pair<int, int> c = {col, row}, a = Step(col, row, i), b = Step(a.first, a.second, i),
                                  back = Step(col, row, j);
        if (usable(c) && usable(a) && (usable(b) || usable(back)))
            return true;
    }
    return false;
}

TEST_F(KitLevels, EveryLevelIsPlayableInEveryGameTypeAndRisesInDifficulty)
{
    std::vector<int> layers[2];
    for (int bHexagonal : {0, 1})
        for (int iLevel = 0; iLevel < 96; ++iLevel)
        {
            SCOPED_TRACE(testing::Message() << (bHexagonal ? "hexagonal" : "rectangular") << " level " << iLevel + 1);
            const Bytes entry = Entry(bHexagonal, iLevel);
            ASSERT_GE(entry.size(), 4u);
            EXPECT_EQ(entry[0], bHexagonal);
            const int nCols = entry[1], nRows = entry[2];
            for (int k = 0; k < nCols * nRows; ++k)
            {
                const BYTE* pCell = &entry[4 + 3 * k];
                EXPECT_LE(pCell[0], 4) << "cell " << k;
                EXPECT_LE(pCell[1], 3) << "cell " << k;
                EXPECT_LE(pCell[2], 5) << "cell " << k;
                if (pCell[0] != 0 && pCell[2] >= 4)
                {
                    EXPECT_EQ(pCell[1], 0) << "a bomb without a modifier, cell " << k;
                }
            }
            for (int iGameType = GameTypeGroup; iGameType <= GameTypeExchange; ++iGameType)
                ASSERT_EQ(Build(entry, iGameType, bHexagonal, iLevel), 0) << "game type " << iGameType;
            layers[bHexagonal].push_back(g_Board.m_iLayersTotal);
            EXPECT_GE(g_Board.m_iLayersTotal, 1);

            std::set<std::pair<int, int>> unvisited;
            for (int col = 0; col < g_Board.m_iCols; ++col)
                for (int row = 0; row < g_Board.m_iRows; ++row)
                {
                    if (!IsActive(col, row))
                        continue;
                    unvisited.insert({col, row});
                    const int x = static_cast<int>(g_Board.m_fOffsetX + g_Board.GetCellX(col));
                    const int y = static_cast<int>(g_Board.m_fOffsetY + g_Board.GetCellY(col, row));
                    for (const SBox& box : kHud)
                        EXPECT_FALSE(box.Meets(x, y, g_Board.m_iCellW, g_Board.m_iRowH))
                            << "cell " << col << "," << row << " under the HUD";
                    if (g_Board.m_ppCells[col][row].m_iKind >= 2)
                    {
                        EXPECT_TRUE(OnStraightRun(col, row, false)) << "layered cell " << col << "," << row;
                    }
                }
            // Islands of 12 cells or more.
            while (!unvisited.empty())
            {
                std::vector<std::pair<int, int>> stack = {*unvisited.begin()};
                unvisited.erase(unvisited.begin());
                int nSize = 0;
                while (!stack.empty())
                {
                    const auto c = stack.back();
                    stack.pop_back();
                    ++nSize;
                    int n = 0;
                    g_Board.GetNeighbourSteps(c.first, &n);
                    for (int i = 0; i < n; ++i)
                    {
                        const auto next = Step(c.first, c.second, i);
                        if (unvisited.erase(next))
                            stack.push_back(next);
                    }
                }
                EXPECT_GE(nSize, 12) << "an island";
            }
            // The exit run: three cells or more of plain random pieces, nothing active below it, and every
            // cell below its first reachable across the column.
            const int iExit = g_Board.m_iExitCol;
            EXPECT_GE(g_Board.m_iExitBottom - g_Board.m_iExitTop + 1, 3);
            for (int row = g_Board.m_iExitTop; row <= g_Board.m_iExitBottom; ++row)
            {
                const CPiece* pPiece = g_Board.m_ppCells[iExit][row].m_pPiece;
                ASSERT_NE(pPiece, nullptr);
                EXPECT_TRUE(pPiece->m_iType <= PieceWild && !pPiece->m_iLock && !pPiece->m_bFrozen) << "row " << row;
                if (row > g_Board.m_iExitTop)
                {
                    EXPECT_TRUE(OnStraightRun(iExit, row, true)) << "exit row " << row;
                }
            }
            for (int row = g_Board.m_iExitBottom + 1; row < g_Board.m_iRows; ++row)
                EXPECT_FALSE(IsActive(iExit, row)) << "below the exit run, row " << row;
        }

    // Level k of both packs has the same features.
    for (int iLevel = 0; iLevel < 96; ++iLevel)
    {
        auto features = [](const Bytes& entry)
        {
            std::set<int> found;
            for (size_t k = 4; k + 2 < entry.size(); k += 3)
                if (entry[k] != 0)
                {
                    found.insert(100 + entry[k + 1]);
                    found.insert(200 + entry[k + 2]);
                }
            return found;
        };
        EXPECT_EQ(features(Entry(false, iLevel)), features(Entry(true, iLevel))) << "level " << iLevel + 1;
    }
    // Layers rise from chapter to chapter, in both shapes.
    for (int bHexagonal : {0, 1})
    {
        ASSERT_EQ(layers[bHexagonal].size(), 96u);
        double fLast = 0;
        for (int iChapter = 0; iChapter < 4; ++iChapter)
        {
            double fSum = 0;
            for (int i = 0; i < 24; ++i)
                fSum += layers[bHexagonal][24 * iChapter + i];
            EXPECT_GT(fSum / 24, fLast) << "chapter " << iChapter + 1;
            fLast = fSum / 24;
        }
    }
}

// From a fixed seed every level's first board leaves the player a move. (A board without one is
// reshuffled in play; about one start in a few hundred of the exchange game needs it.)
TEST_F(KitLevels, EveryLevelStartsWithAMoveInEveryGameType)
{
    for (int bHexagonal : {0, 1})
        for (int iLevel = 0; iLevel < 96; ++iLevel)
            for (int iGameType = GameTypeGroup; iGameType <= GameTypeExchange; ++iGameType)
            {
                SCOPED_TRACE(testing::Message() << (bHexagonal ? "hexagonal" : "rectangular") << " level " << iLevel + 1
                                                << ", game type " << iGameType);
                crt::srand(42);
                ASSERT_EQ(Build(Entry(bHexagonal, iLevel), iGameType, bHexagonal, iLevel), 0);
                EXPECT_EQ(g_Board.FindMove(), 1);
            }
}

} // namespace
