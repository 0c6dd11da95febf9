// The rule operations all game types share: flood fills and groups, lines, blasts, broken blockers,
// the reshuffle's colours and the hint marks.
#include "board_fixture.h"
#include "game/test_support.h"

#include <algorithm>

namespace
{

class GroupsAndLines : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        g_EffectsManager.Clear();
    }
    // The level cells of the marked group, in the order marked.
    static std::vector<std::pair<int, int>> Group()
    {
        std::vector<std::pair<int, int>> cells;
        for (int i = 0; i < g_Board.m_iGroupCount; ++i)
            cells.emplace_back(g_Board.m_apGroup[i]->m_iCol - 2, g_Board.m_apGroup[i]->m_iRow - 1);
        return cells;
    }
    static int Marked()
    {
        int n = 0;
        for (int col = 0; col < g_Board.m_iCols; ++col)
            for (int row = 0; row < g_Board.m_iRows; ++row)
                n += g_Board.m_ppCells[col][row].m_pPiece && g_Board.m_ppCells[col][row].m_pPiece->m_bMarked;
        return n;
    }
};

TEST_F(GroupsAndLines, AFillTakesRestingPiecesOfItsTypeInTheTablesOrder)
{
    // The fill goes left, up, right and down from each piece before it comes back.
    Picture(false, GameTypeGroup, {"aab.", "bab.", "aaa."});
    EXPECT_EQ(g_Board.SelectGroup(2 + 1, 1 + 1, true), 6);
    const std::vector<std::pair<int, int>> order = {{1, 1}, {1, 0}, {0, 0}, {1, 2}, {0, 2}, {2, 2}};
    EXPECT_EQ(Group(), order);
    EXPECT_EQ(Marked(), 6);

    // What stops a fill, on the middle piece of a line of three.
    struct
    {
        const char* m_pszCase;
        int m_iState;
        float m_fFallSpeed, m_fAppear;
        int m_nGroup;
    } const kStates[] = {
        {"at rest", PieceIdle, 0, 1, 3},
        {"bouncing up after a landing", PieceFalling, -50, 1, 3},
        {"still appearing", PieceIdle, 0, 0.99f, 0},
        {"falling down", PieceFalling, 50, 1, 0},
        {"triggered", PieceTriggered, 0, 1, 0},
        {"removing", PieceRemoving, 0, 1, 0},
        {"shuffling", PieceShuffling, 0, 1, 0},
        {"swapping", PieceSwapping, 0, 1, 0},
    };
    for (const auto& c : kStates)
    {
        SCOPED_TRACE(c.m_pszCase);
        Picture(true, GameTypeGroup, {"aaa", "bcd"});
        CPiece* pMiddle = Piece(1, 0);
        pMiddle->m_iState = c.m_iState;
        pMiddle->m_fFallSpeed = c.m_fFallSpeed;
        pMiddle->m_fAppear = c.m_fAppear;
        // Started beside the middle piece, so that it decides whether the fill goes on.
        EXPECT_EQ(g_Board.SelectGroup(2, 1, false), c.m_nGroup);
        EXPECT_EQ(Marked(), c.m_nGroup) << "a group of two is never left marked";
    }
}

TEST_F(GroupsAndLines, WildPiecesMatchOnlyAFillOfWildPiecesAndHintFillsMarkCellsOnly)
{
    Picture(false, GameTypeChain, {"aWa", "WWb", "aab"});
    EXPECT_EQ(g_Board.SelectGroup(2, 1, false), 0) << "the wild pieces do not join the colour";
    EXPECT_EQ(g_Board.SelectGroup(3, 1, false), 3);
    g_Board.ClearMarks(false);
    g_Board.m_apGroup[0] = Piece(0, 0);
    g_Board.m_iGroupCount = 1;
    Piece(0, 2)->m_fPulse = 0.5f;
    g_Board.FloodMark(2 + 0, 1 + 2, 0, true, true);
    EXPECT_EQ(Marked(), 0);
    EXPECT_EQ(g_Board.m_iGroupCount, 1) << "the list is left alone";
    EXPECT_FLOAT_EQ(Piece(0, 2)->m_fPulse, 0.5f);
    EXPECT_EQ(Hints(), (std::vector<std::string>{"---", "---", "**-"}));
}

TEST_F(GroupsAndLines, AGroupOfMoreThanAHundredMarksAndListsOnlyTheFirstHundred)
{
    Picture(false, GameTypeGroup, std::vector<std::string>(11, std::string(12, 'c')));
    EXPECT_EQ(g_Board.SelectGroup(2, 1, false), 100);
    EXPECT_EQ(Marked(), 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(g_Board.m_apGroup[i]->m_bMarked, 1);
    // The hint fill has no cap.
    g_Board.ClearMarks(false);
    g_Board.FloodMark(2, 1, 2, false, true);
    int nHints = 0;
    for (const std::string& line : Hints())
        nHints += static_cast<int>(std::count(line.begin(), line.end(), '*'));
    EXPECT_EQ(nHints, 132);
}

TEST_F(GroupsAndLines, LinesCountTheirPiecesOnceAndSetThemOff)
{
    struct
    {
        const char* m_pszCase;
        bool m_bHexagonal;
        std::vector<std::string> m_Rows;
        int m_iCol, m_iRow, m_nCount;
    } const kCases[] = {
        {"a rectangular cross", false, {"bab", "aaa", "bab"}, 1, 1, 5},
        {"a line ends at a wild piece", false, {"aaWa", "bcdb"}, 0, 0, 0},
        {"a line on the wild piece", false, {"aWa", "WWW"}, 1, 1, 0},
        {"a stone", false, {"SSS"}, 1, 0, 0},
        {"a bomb", false, {"BBB"}, 1, 0, 0},
        {"a line of four", false, {"aaaa"}, 3, 0, 4},
        // Level column 2 is board column 4, an even one: its lines run through the cells above and below,
        // up-left and right, and left and up-right.
        {"three hexagonal lines", true, {"baaab", "baaab", "bcacb"}, 2, 1, 7},
        {"the hexagonal vertical", true, {"ab", "ac", "ad"}, 0, 1, 3},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Picture(c.m_bHexagonal, GameTypeGroup, c.m_Rows);
        bool bLayer = true;
        EXPECT_EQ(g_Board.CheckLines(2 + c.m_iCol, 1 + c.m_iRow, &bLayer, false), c.m_nCount);
        EXPECT_FALSE(bLayer);
        int nTriggered = 0;
        for (int col = 0; col < g_Board.m_iCols; ++col)
            for (int row = 0; row < g_Board.m_iRows; ++row)
                nTriggered += g_Board.m_ppCells[col][row].m_pPiece &&
                              g_Board.m_ppCells[col][row].m_pPiece->m_iState == PieceTriggered;
        EXPECT_EQ(nTriggered, c.m_nCount);
    }
    // No cell, no piece: nothing, and the layer flag is still cleared.
    bool bLayer = true;
    EXPECT_EQ(g_Board.CheckLines(-5, 1, &bLayer, false), 0);
    EXPECT_FALSE(bLayer);
    g_Board.FreeLevel();
    bLayer = true;
    EXPECT_EQ(g_Board.CheckLines(3, 1, &bLayer, false), 0);
    EXPECT_FALSE(bLayer);
}

TEST_F(GroupsAndLines, LandedLinesScoreWithTheirCascadeLabel)
{
    g_Progress.totalScore() = 10;
    const int kLabels[] = {181, 182, 183, 184, 184};
    for (int iCascade = 0; iCascade < 5; ++iCascade)
    {
        SCOPED_TRACE(iCascade);
        Picture(false, GameTypeGroup, {"caaa"});
        g_EffectsManager.Clear();
        g_EffectsManager.Clear();
        g_Board.m_iCascade = iCascade;
        bool bLayer = false;
        ASSERT_EQ(g_Board.CheckLines(3, 1, &bLayer, true), 3);
        const int nPoints = 45 + 10 * (iCascade + 1);
        EXPECT_EQ(Text(36), std::to_string(nPoints));
        EXPECT_EQ(Text(37), std::to_string(10 + nPoints));
        EXPECT_EQ(g_Board.m_iCascade, iCascade) << "the callers count cascades";
        EXPECT_TRUE(FlyerCalls("AddFlyer").empty()) << "landed lines send no charge";
        const auto& texts = Texts();
        ASSERT_EQ(texts.size(), 2u);
        // The points 20 pixels above the cell's centre, the label 16 above them.
        const float cx = -40 + 3 * 40 + 20, cy = -36 + 40 + 20;
        const std::vector<WORD> points = g_pStringTable->TextToGlyphs(Utf8ToWide(std::to_string(nPoints)).c_str());
        EXPECT_EQ(Glyphs(texts[0]), points);
        EXPECT_EQ(Args(texts[0]), (std::vector<float>{float(points.size()), 0, cx, cy - 20, 0, 0, 0, -40, 0.7f, 1,
                                                      -0.2f, 0, 0, 0.2f, 0, 0xFFFF, 0xFFFF, 1}));
        const int iLabel = kLabels[iCascade];
        EXPECT_EQ(Glyphs(texts[1]),
                  std::vector<WORD>(g_pStringTable->GetGlyphs(iLabel),
                                    g_pStringTable->GetGlyphs(iLabel) + g_pStringTable->GetLength(iLabel)));
        EXPECT_EQ(texts[1].m_fY, cy - 36);
        EXPECT_EQ(texts[1].m_fScale, 0.5f);
        EXPECT_EQ(texts[1].m_Colour, 0xFFF6FF00u);
        g_Board.m_fScore = 0;
    }
}

TEST_F(GroupsAndLines, PlayerLinesTakeLayersAndSendChargesToOpenBarsThatAreNotFull)
{
    struct
    {
        const char* m_pszCase;
        int iLevel, iColour, iModifier;
        float fCharge;
        int nCharges; // from the three pieces of the line
    } const kCases[] = {
        {"bar 0 at level 1", 0, 0, 0, 0, 3},          {"bar 1 is shut before level 4", 2, 1, 0, 0, 0},
        {"bar 1 opens at level 4", 3, 1, 0, 0, 3},    {"bar 3 opens at level 10", 9, 3, 0, 0, 3},
        {"bar 3 before it", 8, 3, 0, 0, 0},           {"a full bar", 9, 2, 0, 40, 0},
        {"a bar just below full", 9, 2, 0, 39.5f, 3}, {"colour index 4 has no bar", 9, 4, 0, 0, 0},
        {"a locked piece sends none", 0, 0, 1, 0, 2}, {"a frozen piece sends none", 0, 0, 3, 0, 2},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        g_Progress.level() = c.iLevel;
        Picture(false, GameTypeGroup, {"aaa"});
        for (int col = 0; col < 3; ++col)
        {
            Piece(col, 0)->m_iType = 7;
            Piece(col, 0)->m_iColour = c.iColour;
        }
        Piece(1, 0)->m_iLock = c.iModifier == 1 ? 1 : 0;
        Piece(1, 0)->m_bFrozen = c.iModifier == 3 ? 1 : 0;
        Cell(2, 0).m_iKind = 3;
        g_Board.m_afCharge[c.iColour < 4 ? c.iColour : 0] = c.fCharge;
        g_EffectsManager.Clear();
        g_EffectsManager.Clear();
        bool bLayer = false;
        ASSERT_EQ(g_Board.CheckLines(2, 1, &bLayer, false), 3);
        EXPECT_TRUE(bLayer) << "a piece of the line stood on a layered cell";
        const auto charges = FlyerCalls("AddFlyer");
        ASSERT_EQ(static_cast<int>(charges.size()), c.nCharges);
        if (c.nCharges == 3)
        {
            // From each piece's centre on the screen, in the line's order, to its bar.
            EXPECT_EQ(charges[0].m_Args, (std::vector<float>{FlyerCharge, -40 + 80 + 20, -36 + 40 + 20,
                                                             160.0f + 69 * c.iColour, 570, float(c.iColour), 0, 0}));
            EXPECT_EQ(charges[1].m_Args[1], -40 + 120 + 20) << "then outward along the first entry";
        }
        EXPECT_TRUE(Texts().empty()) << "player lines are scored by their flyer";
        g_Board.m_afCharge[c.iColour < 4 ? c.iColour : 0] = 0;
    }
}

TEST_F(GroupsAndLines, TheCrossingPieceChargesOncePerLineAndARemovingPieceIsNotClearedAgain)
{
    g_Progress.level() = 0;
    Picture(false, GameTypeGroup, {"bab", "aaa", "bab"});
    bool bLayer = false;
    ASSERT_EQ(g_Board.CheckLines(3, 2, &bLayer, false), 5);
    int nFromCentre = 0;
    for (const SRecordedCall& call : FlyerCalls("AddFlyer"))
        nFromCentre += call.m_Args[1] == -40 + 3 * 40 + 20 && call.m_Args[2] == -36 + 2 * 40 + 20;
    EXPECT_EQ(FlyerCalls("AddFlyer").size(), 6u);
    EXPECT_EQ(nFromCentre, 2);

    Picture(false, GameTypeGroup, {"aaa"});
    Piece(0, 0)->m_iState = PieceRemoving;
    Cell(0, 0).m_iKind = 2;
    g_EffectsManager.Clear();
    EXPECT_EQ(g_Board.CheckLines(3, 1, &bLayer, false), 3) << "it still counts in its run";
    EXPECT_EQ(Piece(0, 0)->m_iState, PieceRemoving);
    EXPECT_FALSE(bLayer) << "but takes no second layer";
    EXPECT_EQ(FlyerCalls("AddFlyer").size(), 2u);
    EXPECT_EQ(Piece(2, 0)->m_iState, PieceTriggered);
}

TEST_F(GroupsAndLines, BlastsSetOffRestingNeighboursWithTheirTimers)
{
    // Round the middle cell of a rectangular board: a stone, a bomb, a goal and a time piece waiting.
    Picture(false, GameTypeGroup, {"aSa", "BaG", "aTa"});
    Piece(1, 2)->m_fTimer = 0.3f;
    EXPECT_EQ(g_Board.Blast(3, 2, false), 3);
    EXPECT_EQ(Piece(1, 0)->m_iState, PieceTriggered);
    EXPECT_FLOAT_EQ(Piece(1, 0)->m_fTimer, 0.001f);
    EXPECT_FLOAT_EQ(Piece(0, 1)->m_fTimer, 1.0f);
    EXPECT_FLOAT_EQ(Piece(1, 2)->m_fTimer, 0.3f) << "a time piece keeps its own timer";
    EXPECT_EQ(Piece(2, 1)->m_iState, PieceIdle) << "the goal stays";
    EXPECT_EQ(Piece(1, 1)->m_iState, PieceIdle) << "the blasted piece itself stays";
    EXPECT_EQ(Piece(0, 0)->m_iState, PieceIdle) << "a small blast reaches one step";
    EXPECT_TRUE(g_EffectsManager.m_SpriteParticles.empty()) << "a small blast makes no explosion";

    // A big blast beside the frame, a hole and an empty cell.
    Picture(true, GameTypeGroup, {"aaaaa", "aa.aa", "a  aa", "aaUaa"});
    // The right neighbour was set off by the nested blast before its turn came: only the one below counts.
    ASSERT_EQ(g_Board.Blast(2, 1, true), 1) << "direct neighbours only are counted";
    // One explosion of size 1 at the piece's centre over the board: eight embers, a ring and the flash
    // of scale 5 times the size.
    ASSERT_EQ(g_EffectsManager.m_SpriteParticles.size(), 10u);
    ASSERT_EQ(Sprites(7).size(), 1u);
    const CSpriteParticle flash = g_EffectsManager.m_SpriteParticles.back();
    EXPECT_EQ(flash.m_Sprite.m_iAnim, 4);
    EXPECT_EQ(flash.m_fX, 2 * 39 + 26 - 39);
    EXPECT_EQ(flash.m_fY, 44 + 22 - 40);
    EXPECT_EQ(flash.m_fScale, 5);
    EXPECT_EQ(flash.m_byLayers, LayerTopAdditive);
    std::vector<std::string> states;
    for (int row = 0; row < 4; ++row)
    {
        std::string line;
        for (int col = 0; col < 5; ++col)
        {
            const CPiece* pPiece = Piece(col, row);
            line += Cell(col, row).m_iKind == 0 ? '.' : !pPiece ? ' ' : pPiece->m_iState == PieceTriggered ? '*' : '-';
        }
        states.push_back(line);
    }
    // The nested blasts set the blasted piece itself off, and reach two steps but not past the hole.
    EXPECT_EQ(states, (std::vector<std::string>{"***--", "**.--", "*  --", "-----"}));
    Piece(2, 3)->m_iState = PieceIdle;
    EXPECT_EQ(g_Board.Blast(2 + 3, 1 + 3, false), 2) << "beside the buried piece";
    EXPECT_EQ(Piece(2, 3)->m_iState, PieceIdle) << "a buried piece stays";
    EXPECT_EQ(g_Board.Blast(2 + 2, 1 + 1, true), 0) << "a hole";
    EXPECT_EQ(g_Board.Blast(2 + 1, 1 + 2, false), 0) << "an empty cell";
}

TEST_F(GroupsAndLines, BlockersBreakBesideAClearOnceAtRest)
{
    Picture(false, GameTypeGroup, {"aSa", "OaS", "aKa"});
    Piece(2, 1)->m_iState = PieceTriggered;
    EXPECT_EQ(g_Board.HitBlockersAround(3, 2), 2);
    EXPECT_EQ(Piece(1, 0)->m_iState, PieceTriggered);
    EXPECT_FLOAT_EQ(Piece(0, 1)->m_fTimer, 0.001f);
    EXPECT_EQ(Piece(1, 2)->m_iState, PieceIdle) << "a block is no blocker";
    EXPECT_EQ(g_Board.HitBlockersAround(2, 1), 0) << "the stone is set off already";
}

TEST_F(GroupsAndLines, TheReshuffleRollsTheGridKeepingHeldPiecesColours)
{
    const std::vector<std::string> rows = {"abcd", "dcba", "abBd", "cdab"};
    for (int iGameType : {GameTypeGroup, GameTypeChain})
    {
        Picture(false, iGameType, rows);
        Piece(0, 0)->m_iLock = 1;
        Piece(1, 1)->m_bFrozen = 1;
        Piece(2, 2)->m_bFrozen = 1; // a frozen bomb, colour index -6
        crt::srand(77);
        g_Board.RerollColours();
        EXPECT_EQ(DrawsSince(77), g_Board.m_iCols * g_Board.m_iRows) << "one draw a cell, frame included";
        EXPECT_EQ(g_Board.m_ppColourGrid[2][1], 0);
        EXPECT_EQ(g_Board.m_ppColourGrid[3][2], 2);
        // The frozen bomb's cell keeps its draw: the (n)th draw of the sequence, rows from the top.
        crt::srand(77);
        int iExpected = 0;
        for (int i = 0; i <= 3 * g_Board.m_iCols + 4; ++i)
            iExpected = crt::rand() % static_cast<int>(g_Board.m_iColourCount);
        EXPECT_EQ(g_Board.m_ppColourGrid[4][3], iExpected);
    }
    // Only swaps and exchanges roll a line of three away.
    for (int iGameType : {GameTypeGroup, GameTypeSwap, GameTypeExchange})
    {
        SCOPED_TRACE(iGameType);
        Picture(true, iGameType, rows);
        // Plant the draws of a line: a seed whose grid holds one, found by trying.
        bool bFound = false;
        for (unsigned int uSeed = 1; uSeed < 2000 && !bFound; ++uSeed)
        {
            crt::srand(uSeed);
            const int nColours = static_cast<int>(g_Board.m_iColourCount);
            std::vector<std::vector<int>> grid(g_Board.m_iCols, std::vector<int>(g_Board.m_iRows));
            for (int row = 0; row < g_Board.m_iRows; ++row)
                for (int col = 0; col < g_Board.m_iCols; ++col)
                    grid[col][row] = crt::rand() % nColours;
            // A vertical line in board column 3, rows 1 to 3.
            if (grid[3][1] != grid[3][2] || grid[3][2] != grid[3][3])
                continue;
            bFound = true;
            crt::srand(uSeed);
            g_Board.RerollColours();
            const bool bLine = g_Board.m_ppColourGrid[3][1] == g_Board.m_ppColourGrid[3][2] &&
                               g_Board.m_ppColourGrid[3][2] == g_Board.m_ppColourGrid[3][3];
            EXPECT_EQ(bLine, iGameType == GameTypeGroup);
        }
        EXPECT_TRUE(bFound);
    }
}

TEST_F(GroupsAndLines, TheHintIsClearedWithItsClock)
{
    Picture(false, GameTypeGroup, {"aab"});
    Cell(0, 0).m_bHint = 1;
    g_Board.m_ppCells[g_Board.m_iCols - 1][g_Board.m_iRows - 1].m_bHint = 1;
    g_Board.m_iHint = 1;
    g_Board.m_fHintTime = 0;
    g_Board.ClearHint();
    EXPECT_EQ(Cell(0, 0).m_bHint, 0);
    EXPECT_EQ(g_Board.m_ppCells[g_Board.m_iCols - 1][g_Board.m_iRows - 1].m_bHint, 0);
    EXPECT_EQ(g_Board.m_iHint, 0);
    EXPECT_FLOAT_EQ(g_Board.m_fHintTime, 5.0f);
    // Without a grid only the hint and its clock.
    g_Board.FreeLevel();
    g_Board.m_iHint = 1;
    g_Board.m_fHintTime = 0;
    g_Board.ClearHint();
    EXPECT_FLOAT_EQ(g_Board.m_fHintTime, 5.0f);
    EXPECT_EQ(g_Board.SelectGroup(3, 1, false), 0);
    EXPECT_EQ(g_Board.Blast(3, 1, true), 0);
    EXPECT_EQ(g_Board.HitBlockersAround(3, 1), 0);
    g_Board.RerollColours();
    EXPECT_EQ(g_Board.FindMove(), 0);
}

} // namespace
