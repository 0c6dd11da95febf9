// The board's geometry and shared rules: neighbours, adjacency, the cell under the mouse, the border
// test, the new piece's type and its draws, the shimmer wave and the release.
#include "board_fixture.h"

namespace
{

// A plain level with holes at the given level cells.
SLevel PlainLevel(bool bHexagonal, int nCols, int nRows, std::vector<std::pair<int, int>> holes = {})
{
    SLevel level = MakeLevel(bHexagonal, nCols, nRows, 0);
    for (const auto& hole : holes)
        level.At(hole.first, hole.second).m_nKind = 0;
    return level;
}

TEST(BoardNeighbours, TheHexagonalTablesPairTheirAxesAndFollowTheColumnsParity)
{
    for (int parity = 0; parity < 2; ++parity)
        for (int i = 0; i < 3; ++i)
        {
            const CellStep a = g_HexNeighbours[parity][i], b = g_HexNeighbours[parity][5 - i];
            EXPECT_EQ(a.dx, -b.dx) << parity << " " << i;
        }
    EXPECT_EQ(g_HexNeighbours[0][1].dy, -1);
    EXPECT_EQ(g_HexNeighbours[0][4].dy, 1);
    // Even columns reach up into rows row - 1 and row beside them, odd columns rows row and row + 1.
    for (int i : {0, 2})
    {
        EXPECT_EQ(g_HexNeighbours[0][i].dy, -1);
        EXPECT_EQ(g_HexNeighbours[1][i].dy, 0);
    }
    for (int i : {3, 5})
    {
        EXPECT_EQ(g_HexNeighbours[0][i].dy, 0);
        EXPECT_EQ(g_HexNeighbours[1][i].dy, 1);
    }
}

class BoardRules : public BoardTest
{
};

TEST_F(BoardRules, NeighbourWalksStayInTheGridAndTakeTheColumnsParity)
{
    // A 3 x 3 level: board columns 2..4 and rows 1..3 inside the frame.
    ASSERT_EQ(Build(PlainLevel(true, 3, 3)), 0);
    // Cells of the frame have no piece: a walk from the grid's corner counts none and never reads
    // outside the grid.
    EXPECT_EQ(g_Board.CountSameNeighbours(0, 0, Piece(0, 0)->m_iType), 0);
    EXPECT_EQ(g_Board.CountSameNeighbours(g_Board.m_iCols - 1, g_Board.m_iRows - 1, 0), 0);
    // Even column 2, row 1: its upper neighbours sit in row 0 (the frame); odd column 3, row 1 reaches
    // rows 1 and 2 of columns 2 and 4.
    for (int type = 0; type < PieceColourCount; ++type)
    {
        int nExpected = 0;
        for (const auto& cell : {std::make_pair(2, 1), std::make_pair(4, 1), std::make_pair(2, 2), std::make_pair(4, 2),
                                 std::make_pair(3, 2)})
            nExpected += g_Board.m_ppCells[cell.first][cell.second].m_pPiece->m_iType == type;
        EXPECT_EQ(g_Board.CountSameNeighbours(3, 1, type), nExpected) << type;
    }
}

TEST_F(BoardRules, AdjacencyByShapeAndParity)
{
    struct
    {
        bool bHexagonal;
        int col1, row1, col2, row2;
        bool bAdjacent;
    } const kCases[] = {
        {false, 3, 3, 3, 3, false},                                                        // a cell and itself
        {false, 3, 3, 4, 3, true},  {false, 3, 3, 3, 2, true}, {false, 3, 3, 4, 4, false}, // diagonal
        {false, 3, 3, 5, 3, false}, {true, 3, 3, 3, 3, false}, {true, 2, 3, 3, 2, true},   // even column: up-right
        {true, 2, 3, 3, 4, false}, // even column: not down-right
        {true, 3, 3, 4, 4, true},  // odd column: down-right
        {true, 3, 3, 4, 2, false}, // odd column: not up-right
        {true, 3, 3, 2, 3, true},   {true, 3, 3, 3, 4, true},  {true, 3, 3, 3, 5, false},
    };
    for (const auto& c : kCases)
    {
        ASSERT_EQ(Build(PlainLevel(c.bHexagonal, 6, 6)), 0);
        EXPECT_EQ(g_Board.AreAdjacent(c.col1, c.row1, c.col2, c.row2), c.bAdjacent)
            << c.bHexagonal << ": " << c.col1 << "," << c.row1 << " " << c.col2 << "," << c.row2;
    }
}

TEST_F(BoardRules, TheCellUnderTheMouseTruncatesTowardsZero)
{
    struct
    {
        bool bHexagonal;
        int x, y, col, row;
    } const kCases[] = {
        // Rectangular: origin (-40, -36), 40 x 40 cells.
        {false, 0, 0, 1, 0},
        {false, 80, 44, 3, 2},
        {false, 79, 43, 2, 1},
        {false, -41, -37, 0, 0}, // within one cell left of and above the origin
        {false, -81, 200, -1, 5},
        // Hexagonal: origin (-39, -40), pitch 39 after a 6 pixel shift, rows of 44, odd columns 22 lower.
        {true, 0, 0, 0, 0},
        {true, 72, 48, 2, 2},  // even column
        {true, 111, 48, 3, 1}, // odd column: 22 lower
        {true, 111, 26, 3, 1},
        {true, 111, 25, 3, 0},
        {true, -50, -60, 0, 0},
        {true, -100, 300, -1, 7},
    };
    for (const auto& c : kCases)
    {
        ASSERT_EQ(Build(PlainLevel(c.bHexagonal, 4, 4)), 0);
        int col = 99, row = 99;
        g_Board.GetCellAt(c.x, c.y, &col, &row);
        EXPECT_EQ(col, c.col) << c.bHexagonal << ": " << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.bHexagonal << ": " << c.x << "," << c.y;
    }
}

TEST_F(BoardRules, ABorderIsAHoleOrTheFrameBeside)
{
    for (bool bHexagonal : {false, true})
    {
        SCOPED_TRACE(bHexagonal);
        // 5 x 5 with a hole in the middle.
        ASSERT_EQ(Build(PlainLevel(bHexagonal, 5, 5, {{2, 2}})), 0);
        EXPECT_TRUE(g_Board.HasNeighbourOfKind(2 + 0, 1 + 0, 0)) << "beside the frame";
        EXPECT_TRUE(g_Board.HasNeighbourOfKind(2 + 2, 1 + 1, 0)) << "above the hole";
        EXPECT_FALSE(g_Board.HasNeighbourOfKind(2 + 4, 1 + 4, 5)) << "no cell of kind 5";
        EXPECT_FALSE(g_Board.HasNeighbourOfKind(2 + 1, 1 + 3, 0)) << "surrounded by plain cells";
        // A cell of the frame's corner looks outside the grid and finds the frame only.
        EXPECT_TRUE(g_Board.HasNeighbourOfKind(0, 0, 0));
    }
}

TEST_F(BoardRules, RandomPieceTypeDrawsOnlyWhereItsBranchesHold)
{
    const unsigned int kSeed = 1234;
    ASSERT_EQ(Build(PlainLevel(false, 4, 4), GameTypeSwap), 0);
    struct
    {
        const char* m_pszCase;
        int m_iGameType;
        bool m_bNoWild;
        int m_iTimed;
        float m_fElapsedShare; // of the time limit
        int m_iTimePieces;
        int m_nDraws; // before the colour draw
    } const kCases[] = {
        {"groups draw the colour only", GameTypeGroup, false, 0, 0.9f, 0, 0},
        {"chains draw for a wild piece first", GameTypeChain, false, 0, 0.9f, 0, 1},
        {"no wild piece: no wild draw", GameTypeChain, true, 0, 0.9f, 0, 0},
        {"timed, late in the level: a time draw", GameTypeGroup, false, 1, 0.7f, 0, 1},
        {"timed, before 0.66 of the limit", GameTypeGroup, false, 1, 0.6f, 0, 0},
        {"not chosen yet counts as timed", GameTypeGroup, false, -1, 0.7f, 0, 1},
        {"untimed: no time draw", GameTypeGroup, false, 0, 0.7f, 0, 0},
        {"a time piece waiting: no time draw", GameTypeGroup, false, 1, 0.7f, 1, 0},
        {"chain and time: both draws", GameTypeChain, false, 1, 0.7f, 0, 2},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        g_Board.m_iGameType = c.m_iGameType;
        g_Progress.timedMode() = c.m_iTimed;
        g_Board.m_fTimeLimit = 100;
        g_Board.m_fElapsed = 100 * c.m_fElapsedShare;
        g_Board.m_iTimePieces = c.m_iTimePieces;
        crt::srand(kSeed);
        int iColour = -1;
        const int iType = g_Board.RandomPieceType(2, 1, &iColour, c.m_bNoWild);
        const int nDraws = DrawsSince(kSeed);
        // Either the draws above and one colour draw, or a special piece that ended the roll early.
        if (iType == PieceWild || iType == PieceTime)
            EXPECT_LE(nDraws, c.m_nDraws);
        else
        {
            EXPECT_EQ(nDraws, c.m_nDraws + 1);
            EXPECT_EQ(iType, g_Board.m_aPalette[iColour]);
        }
    }
}

TEST_F(BoardRules, SpecialPiecesComeAtTheirOddsAndTheTimePieceWaitsAlone)
{
    ASSERT_EQ(Build(PlainLevel(false, 4, 4), GameTypeChain), 0);
    g_Progress.timedMode() = 1;
    g_Board.m_fTimeLimit = 100;
    g_Board.m_fElapsed = 90;
    crt::srand(7);
    int nWild = 0, nTime = 0, nWildWithout = 0;
    for (int i = 0; i < 20000; ++i)
    {
        int iColour = 0;
        const int iType = g_Board.RandomPieceType(2, 1, &iColour, false);
        if (iType == PieceWild)
        {
            ++nWild;
            EXPECT_EQ(iColour, ColourIndexSpecial);
        }
        if (iType == PieceTime)
        {
            ++nTime;
            EXPECT_EQ(iColour, ColourIndexSpecial);
            EXPECT_EQ(g_Board.m_iTimePieces, 1);
            g_Board.m_iTimePieces = 0; // set off
        }
        nWildWithout += g_Board.RandomPieceType(2, 1, &iColour, true) == PieceWild;
        g_Board.m_iTimePieces = 0;
    }
    // 11 in 1,000 and about 26 in 10,000 of the rolls that are not wild.
    EXPECT_NEAR(nWild, 220, 60);
    EXPECT_GT(nTime, 20);
    EXPECT_EQ(nWildWithout, 0) << "no-wild rules out the wild piece, not the time piece";
    // While one time piece waits, no second comes.
    g_Board.m_iTimePieces = 1;
    for (int i = 0; i < 20000; ++i)
    {
        int iColour = 0;
        EXPECT_NE(g_Board.RandomPieceType(2, 1, &iColour, true), PieceTime);
    }
}

TEST_F(BoardRules, SwapAndExchangeRollAgainWhileTheColourEqualsThePieceBelow)
{
    for (int iGameType : {GameTypeSwap, GameTypeExchange, GameTypeGroup})
    {
        SCOPED_TRACE(iGameType);
        ASSERT_EQ(Build(PlainLevel(false, 4, 4), iGameType), 0);
        CPiece* pBelow = g_Board.m_ppCells[3][3].m_pPiece;
        int nSame = 0;
        for (int i = 0; i < 500; ++i)
        {
            int iColour = 0;
            nSame += g_Board.RandomPieceType(3, 2, &iColour, true) == pBelow->m_iType;
        }
        EXPECT_EQ(nSame == 0, iGameType != GameTypeGroup);
    }
}

TEST_F(BoardRules, TheWaveRunsDiagonallyOverTheCellsAndStopsOnThem)
{
    ASSERT_EQ(Build(PlainLevel(false, 4, 3, {{1, 1}})), 0);
    g_Board.m_iState = BoardPlay;
    g_Board.m_fWaveTime = 3;
    g_Board.StartWave();
    EXPECT_FLOAT_EQ(Cell(0, 0).m_fFlash, 1.0f + 0.25f * 2 + 0.25f * 1);
    EXPECT_FLOAT_EQ(Cell(3, 2).m_fFlash, 1.0f + 0.25f * 5 + 0.25f * 3);
    EXPECT_FLOAT_EQ(Cell(1, 1).m_fFlash, 0.0f) << "a hole";
    EXPECT_FLOAT_EQ(g_Board.m_fWaveTime, 3.0f);
    Cell(1, 1).m_fFlash = 0.5f;
    g_Board.StopWave();
    EXPECT_FLOAT_EQ(Cell(0, 0).m_fFlash, 0.0f);
    EXPECT_FLOAT_EQ(Cell(1, 1).m_fFlash, 0.5f) << "a hole's flash stays";
    EXPECT_FLOAT_EQ(g_Board.m_fWaveTime, 20.0f);

    // After play the wave only waits.
    g_Board.m_iState = BoardWon;
    g_Board.m_fWaveTime = 3;
    g_Board.StartWave();
    EXPECT_FLOAT_EQ(Cell(0, 0).m_fFlash, 0.0f);
    EXPECT_FLOAT_EQ(g_Board.m_fWaveTime, 20.0f);
}

TEST_F(BoardRules, FreeingTwiceIsHarmlessAndLeavesNoSizes)
{
    ASSERT_EQ(Build(PlainLevel(true, 5, 4)), 0);
    g_Board.m_iGroupCount = 2;
    EXPECT_EQ(g_Board.FreeLevel(), 0);
    EXPECT_EQ(g_Board.FreeLevel(), 0);
    EXPECT_EQ(g_Board.m_ppCells, nullptr);
    EXPECT_EQ(g_Board.m_ppColourGrid, nullptr);
    EXPECT_EQ(g_Board.m_pColumnFlags, nullptr);
    EXPECT_EQ(g_Board.m_iCols, 0);
    EXPECT_EQ(g_Board.m_iRows, 0);
    EXPECT_EQ(g_Board.m_Decorations.GetSize(), 0);
    EXPECT_EQ(g_Board.m_iGroupCount, 0) << "no group outlives its pieces";
    // Without a grid the rules touch no cell.
    g_Board.ClearMarks(true);
    g_Board.StartWave();
    g_Board.StopWave();
    EXPECT_FALSE(g_Board.HasNeighbourOfKind(3, 3, 0));
    EXPECT_EQ(g_Board.CountSameNeighbours(3, 3, 0), 0);
}

} // namespace
