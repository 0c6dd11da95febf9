// The search for a remaining move, by game type and board shape, on boards drawn among stones, which
// never take part in a move.
#include "board_fixture.h"

#include <set>

namespace
{

typedef std::pair<int, int> Cell2; // a level cell

class MoveSearch : public BoardTest
{
protected:
    // A 7 x 7 board of stones with the given level cells set.
    void Among(bool bHexagonal, int iGameType, const std::vector<std::pair<Cell2, char>>& cells)
    {
        std::vector<std::string> rows(7, std::string(7, 'S'));
        for (const auto& cell : cells)
            rows[cell.first.second][cell.first.first] = cell.second;
        Picture(bHexagonal, iGameType, rows);
    }
    static std::set<Cell2> Hinted()
    {
        std::set<Cell2> cells;
        for (int col = 0; col < g_Board.m_iCols; ++col)
            for (int row = 0; row < g_Board.m_iRows; ++row)
                if (g_Board.m_ppCells[col][row].m_bHint)
                    cells.insert({col - 2, row - 1});
        return cells;
    }
    // One step from a level cell on the loaded board.
    static Cell2 Step(Cell2 cell, int iDirection)
    {
        int n = 0;
        const CellStep* pSteps = g_Board.GetNeighbourSteps(cell.first + 2, &n);
        return {cell.first + pSteps[iDirection].dx, cell.second + pSteps[iDirection].dy};
    }
    static bool Inside(std::initializer_list<Cell2> cells)
    {
        for (const Cell2& c : cells)
            if (c.first < 0 || c.first >= 7 || c.second < 0 || c.second >= 7)
                return false;
        return true;
    }
    static int Directions(bool bHexagonal) { return bHexagonal ? 6 : 4; }
    static int Opposite(bool bHexagonal, int d) { return bHexagonal ? 5 - d : (d + 2) % 4; }
};

TEST_F(MoveSearch, GroupsAndChainsTakeTheLowestPieceWithTwoOfItsKindBeside)
{
    for (int iGameType : {GameTypeGroup, GameTypeChain})
    {
        SCOPED_TRACE(iGameType);
        // Two groups: the one in the bottom row is found first and hinted whole.
        Picture(false, iGameType, {"aab", "abd", "cdb", "ccb"});
        EXPECT_EQ(g_Board.FindMove(), 1);
        EXPECT_EQ(Hints(), (std::vector<std::string>{"---", "---", "*--", "**-"}));
        // A group still falling down counts, with nothing marked.
        Picture(false, iGameType, {"abS", "aSS", "aSS"});
        for (int row = 0; row < 3; ++row)
        {
            Piece(0, row)->m_iState = PieceFalling;
            Piece(0, row)->m_fFallSpeed = 100;
        }
        EXPECT_EQ(g_Board.FindMove(), 1);
        EXPECT_TRUE(Hinted().empty());
        // The neighbours count in any state, also on a hexagonal board beside the frame.
        Picture(true, iGameType, {"aSS", "aSS", "SSS"});
        EXPECT_EQ(g_Board.FindMove(), 0) << "a pair only";
        Piece(1, 0)->m_iType = 0;
        Piece(1, 0)->m_iState = PieceTriggered;
        EXPECT_EQ(g_Board.FindMove(), 1);
    }
}

TEST_F(MoveSearch, SwapsFindAPieceThatEndsAPairInEveryDirectionAndParity)
{
    for (bool bHexagonal : {false, true})
        for (Cell2 x : {Cell2{3, 3}, Cell2{2, 3}}) // an odd and an even board column
        {
            const int n = Directions(bHexagonal);
            for (int d = 0; d < n; ++d)
                for (int e = 0; e < n; ++e)
                {
                    if (e == Opposite(bHexagonal, d))
                        continue;
                    SCOPED_TRACE(testing::Message() << bHexagonal << " x " << x.first << " d " << d << " e " << e);
                    // X and N1 of one colour in line, N2 beyond them, and M beside N2 of their colour.
                    Among(bHexagonal, GameTypeSwap, {});
                    const Cell2 n1 = Step(x, d), n2 = Step(n1, d), m = Step(n2, e);
                    if (m == x || m == n1 || !Inside({n1, n2, m}))
                        continue;
                    Among(bHexagonal, GameTypeSwap, {{x, 'a'}, {n1, 'a'}, {n2, 'b'}, {m, 'a'}});
                    ASSERT_EQ(g_Board.FindMove(), 1);
                    EXPECT_EQ(Hinted(), (std::set<Cell2>{m, n2}));
                    // The anchors may be held; the pieces that move may not.
                    Piece(x.first, x.second)->m_iLock = 2;
                    Piece(n1.first, n1.second)->m_bFrozen = 1;
                    g_Board.ClearHint();
                    EXPECT_EQ(g_Board.FindMove(), 1);
                    for (Cell2 mover : {m, n2})
                    {
                        Piece(mover.first, mover.second)->m_iLock = 1;
                        g_Board.ClearHint();
                        EXPECT_EQ(g_Board.FindMove(), 0);
                        Piece(mover.first, mover.second)->m_iLock = 0;
                    }
                }
        }
}

TEST_F(MoveSearch, SwapsFindAPieceThatMovesIntoTheMiddleOfAPair)
{
    for (bool bHexagonal : {false, true})
        for (Cell2 x : {Cell2{3, 3}, Cell2{2, 3}})
        {
            const int n = Directions(bHexagonal);
            for (int d = 0; d < n; ++d)
                for (int e = 0; e < n; ++e)
                {
                    if (e == d || e == Opposite(bHexagonal, d))
                        continue;
                    SCOPED_TRACE(testing::Message() << bHexagonal << " x " << x.first << " d " << d << " e " << e);
                    Among(bHexagonal, GameTypeSwap, {});
                    const Cell2 n1 = Step(x, d), n0 = Step(x, Opposite(bHexagonal, d)), m = Step(x, e);
                    if (!Inside({n1, n0, m}))
                        continue;
                    Among(bHexagonal, GameTypeSwap, {{x, 'b'}, {n1, 'a'}, {n0, 'a'}, {m, 'a'}});
                    ASSERT_EQ(g_Board.FindMove(), 1);
                    EXPECT_EQ(Hinted(), (std::set<Cell2>{m, x}));
                    Piece(x.first, x.second)->m_bFrozen = 1;
                    g_Board.ClearHint();
                    EXPECT_EQ(g_Board.FindMove(), 0) << "a frozen piece does not move";
                }
        }
}

TEST_F(MoveSearch, ExchangesFindAFreePieceTheHeldPieceMakesALineAt)
{
    for (bool bHexagonal : {false, true})
        for (Cell2 x : {Cell2{3, 3}, Cell2{2, 3}})
            for (int d = 0; d < Directions(bHexagonal); ++d)
                for (bool bMiddle : {false, true})
                {
                    SCOPED_TRACE(testing::Message() << bHexagonal << " x " << x.first << " d " << d << " " << bMiddle);
                    Among(bHexagonal, GameTypeExchange, {});
                    const Cell2 a = Step(x, d), b = bMiddle ? Step(x, Opposite(bHexagonal, d)) : Step(a, d);
                    if (!Inside({a, b}))
                        continue;
                    Among(bHexagonal, GameTypeExchange, {{x, 'c'}, {a, 'a'}, {b, 'a'}});
                    g_Board.m_iNextType = 0;
                    ASSERT_EQ(g_Board.FindMove(), 1);
                    EXPECT_EQ(Hinted(), (std::set<Cell2>{x}));
                    g_Board.m_iNextType = 1;
                    g_Board.ClearHint();
                    EXPECT_EQ(g_Board.FindMove(), 0) << "another held piece makes no line";
                    g_Board.m_iNextType = 0;
                    Piece(x.first, x.second)->m_iLock = 1;
                    EXPECT_EQ(g_Board.FindMove(), 0) << "a locked piece is never offered";
                }
}

TEST_F(MoveSearch, WithoutAMoveASpecialPieceThenAFullBarAnswers)
{
    struct
    {
        const char* m_pszCase;
        int m_iGameType;
        char m_cPiece;
        float m_afCharge[PowerUpCount];
        int m_nResult;
    } const kCases[] = {
        {"a bomb", GameTypeGroup, 'B', {}, 1},
        {"a strike bomb", GameTypeSwap, 'X', {}, 1},
        {"a time piece", GameTypeExchange, 'T', {}, 1},
        {"a wild piece", GameTypeChain, 'W', {}, 1},
        {"nothing", GameTypeChain, 'S', {}, 0},
        {"bars 1 and 3 full", GameTypeGroup, 'S', {0, 35, 0, 45}, -2},
        {"bar 3 full", GameTypeExchange, 'S', {9, 0, 0, 25}, -4},
        {"bar 0 just short", GameTypeSwap, 'S', {14.9f, 0, 0, 0}, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Among(false, c.m_iGameType, {{{4, 2}, c.m_cPiece}});
        for (int i = 0; i < PowerUpCount; ++i)
            g_Board.m_afCharge[i] = c.m_afCharge[i];
        EXPECT_EQ(g_Board.FindMove(), c.m_nResult);
        EXPECT_EQ(Hinted(), (c.m_nResult == 1 ? std::set<Cell2>{{4, 2}} : std::set<Cell2>{}));
    }
    // A wild piece is never part of a group or line move, only a move of its own.
    Among(false, GameTypeChain, {{{1, 6}, 'a'}, {{2, 6}, 'W'}, {{3, 6}, 'a'}, {{2, 5}, 'a'}});
    EXPECT_EQ(g_Board.FindMove(), 1);
    EXPECT_EQ(Hinted(), (std::set<Cell2>{{2, 6}}));
}

} // namespace
