// Levels built from writer-made entries: the pieces each cell kind makes, the buried runs, the exit,
// the decorations, the values of play and the draws of the generator; the refused entries.
#include "board_fixture.h"
#include "screens/back.h"

#include <set>

namespace
{

class LevelLoader : public BoardTest
{
};

TEST_F(LevelLoader, LocksAndFrostByPieceKind)
{
    // One row per modifier, one column per piece kind; holes between the rows keep them from burying
    // one another.
    SLevel level = MakeLevel(false, 6, 5, 0);
    for (int col = 0; col < 6; ++col)
        for (int row = 0; row < 5; ++row)
        {
            SLevelCell& cell = level.At(col, row);
            cell.m_nKind = row % 2 == 0 ? 1 : 0;
            cell.m_nModifier = row / 2 + 1;
            cell.m_nPiece = col < 4 || cell.m_nModifier == 0 ? col : 0;
        }
    // Bombs of either kind carry no modifier in the packs, but the loader still knows what to do.
    for (int row : {0, 2, 4})
    {
        level.At(4, row).m_nPiece = 4;
        level.At(5, row).m_nPiece = 5;
    }
    ASSERT_EQ(Build(level, GameTypeChain), 0);
    const int kTypes[] = {-1, PieceBlock, PieceStone, PieceBoulder, PieceBomb, PieceStrikeBomb};
    for (int row : {0, 2, 4})
        for (int col = 0; col < 6; ++col)
        {
            SCOPED_TRACE(testing::Message() << "piece kind " << col << ", modifier " << row / 2 + 1);
            const CPiece* pPiece = Piece(col, row);
            ASSERT_NE(pPiece, nullptr);
            const int iModifier = row / 2 + 1;
            if (col == 0)
            {
                EXPECT_LT(pPiece->m_iType, PieceColourCount) << "a modifier rules out the wild piece";
                EXPECT_EQ(pPiece->m_iType, g_Board.m_aPalette[pPiece->m_iColour]);
            }
            else
                EXPECT_EQ(pPiece->m_iType, kTypes[col]);
            // Only random pieces and blocks keep a lock; frost stays on every kind.
            const bool bKeepsLock = col <= 1;
            EXPECT_EQ(pPiece->m_iLock, iModifier <= 2 && bKeepsLock ? iModifier : 0);
            EXPECT_EQ(pPiece->m_bFrozen, iModifier == 3 ? 1 : 0);
            if (col >= 1 && col <= 3)
            {
                EXPECT_TRUE(pPiece->m_iColour >= 0 && pPiece->m_iColour < 4) << "the roll's colour index stays";
            }
            if (col == 4)
            {
                EXPECT_EQ(pPiece->m_iColour, ColourIndexBomb);
            }
            if (col == 5)
            {
                EXPECT_EQ(pPiece->m_iColour, ColourIndexStrikeBomb);
            }
            EXPECT_EQ(pPiece->m_iState, PieceIdle);
            EXPECT_FLOAT_EQ(pPiece->m_fScale, 1.0f);
            EXPECT_FLOAT_EQ(pPiece->m_fAppear, -0.15f * static_cast<float>(col + 2 + row + 1));
        }
    for (int row : {1, 3})
        EXPECT_EQ(Piece(0, row), nullptr) << "a hole gets no piece, whatever its modifier and piece kind";
}

TEST_F(LevelLoader, PiecesBelowAHoldingPieceAreBuriedDownToTheNextHole)
{
    // Column 0 from the top: block, plain, stone, frozen, plain, hole, plain. Column 1: boulder, plain.
    // Column 2: locked, plain, wild-free plain. Column 3 holds nothing.
    SLevel level = MakeLevel(true, 4, 7, 3);
    level.At(0, 0).m_nPiece = 1;
    level.At(0, 2).m_nPiece = 2;
    level.At(0, 3).m_nModifier = 3;
    level.At(0, 5).m_nKind = 0;
    level.At(1, 0).m_nPiece = 3;
    level.At(2, 0).m_nModifier = 1;
    ASSERT_EQ(Build(level, GameTypeChain), 0);
    EXPECT_EQ(Piece(0, 1)->m_iType, PieceBuried);
    EXPECT_EQ(Piece(0, 2)->m_iType, PieceStone) << "a stone stays and does not end the run";
    EXPECT_EQ(Piece(0, 3)->m_bFrozen, 1);
    EXPECT_LT(Piece(0, 3)->m_iType, PieceColourCount) << "a frozen piece stays";
    EXPECT_EQ(Piece(0, 4)->m_iType, PieceBuried);
    EXPECT_NE(Piece(0, 6)->m_iType, PieceBuried) << "the hole ended the run";
    for (int row = 1; row < 7; ++row)
    {
        EXPECT_EQ(Piece(1, row)->m_iType, PieceBuried) << row;
        EXPECT_EQ(Piece(2, row)->m_iType, PieceBuried) << row;
        EXPECT_EQ(Piece(2, row)->m_iLock, 0);
        EXPECT_NE(Piece(3, row)->m_iType, PieceBuried) << row;
    }
    EXPECT_EQ(Piece(2, 0)->m_iLock, 1) << "the holding piece keeps its lock";
}

TEST_F(LevelLoader, LayersAndTheTimeLimitByGameTypeAndShapeByte)
{
    struct
    {
        bool bHexagonalByte;
        int iGameType;
        float fLimit;
    } const kCases[] = {
        {false, GameTypeGroup, 240 + 1.5f * 7},     {false, GameTypeChain, 240 + 1.5f * 7},
        {false, GameTypeSwap, 240 + 1.5f * 7 + 60}, {false, GameTypeExchange, 240 + 1.5f * 7 + 60},
        {true, GameTypeGroup, 240 + 1.5f * 7 - 30}, {true, GameTypeExchange, 240 + 1.5f * 7 + 60 - 30},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.bHexagonalByte << " " << c.iGameType);
        SLevel level = MakeLevel(c.bHexagonalByte, 5, 4, 2);
        level.At(0, 0).m_nKind = 2;
        level.At(1, 1).m_nKind = 4;
        level.At(3, 2).m_nKind = 5;
        level.At(4, 3).m_nKind = 0;
        // Both requests: the shape byte alone takes the 30 seconds off.
        for (int bRequest : {0, 1})
        {
            ASSERT_EQ(Build(level, c.iGameType, bRequest), 0);
            EXPECT_EQ(g_Board.m_iLayersLeft, 1 + 3 + 4);
            EXPECT_EQ(g_Board.m_iLayersTotal, g_Board.m_iLayersLeft);
            EXPECT_FLOAT_EQ(g_Board.m_fTimeLimit, c.fLimit + 1.5f);
            EXPECT_FLOAT_EQ(g_Board.m_fElapsed, 0.0f);
            EXPECT_EQ(g_Board.m_iTimePieces, 0);
        }
    }
}

TEST_F(LevelLoader, ColourCountAndSizeThresholdsFollowTheRequest)
{
    struct
    {
        int iGameType, bRequest;
        unsigned int nColours;
        int iBlast, iBigBlast, iBig, iHuge;
    } const kCases[] = {
        {GameTypeChain, 0, 4, 6, 8, 10, 12},
        {GameTypeGroup, 1, 5, 6, 8, 14, 16}, // the blast lengths stay from the chain level before
        {GameTypeChain, 1, 5, 8, 10, 12, 14},
        {GameTypeGroup, 0, 4, 8, 10, 12, 14},
        {GameTypeSwap, 1, 6, 8, 10, 5, 7},
        {GameTypeExchange, 0, 5, 8, 10, 4, 6},
        {7, 0, 4, 6, 8, 10, 12}, // an unknown game type plays as chains
    };
    // A rectangular shape byte under both requests.
    const SLevel level = MakeLevel(false, 6, 6, 1);
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.iGameType << " " << c.bRequest);
        ASSERT_EQ(Build(level, c.iGameType, c.bRequest), 0);
        EXPECT_EQ(g_Board.m_iColourCount, c.nColours);
        EXPECT_EQ(g_Board.m_iBlastLength, c.iBlast);
        EXPECT_EQ(g_Board.m_iBigBlastLength, c.iBigBlast);
        EXPECT_EQ(g_Board.m_iBigSize, c.iBig);
        EXPECT_EQ(g_Board.m_iHugeSize, c.iHuge);
        EXPECT_EQ(g_Board.m_iGameType, c.iGameType > 3 ? GameTypeChain : c.iGameType);
        std::set<int> colours;
        for (int col = 0; col < 6; ++col)
            for (int row = 0; row < 6; ++row)
                if (Piece(col, row)->m_iType < PieceColourCount)
                    colours.insert(Piece(col, row)->m_iColour);
        EXPECT_LE(colours.size(), c.nColours);
        EXPECT_LT(*colours.rbegin(), static_cast<int>(c.nColours));
        // Swap and exchange hold a next piece of a colour in play.
        if (c.iGameType == GameTypeSwap || c.iGameType == GameTypeExchange)
        {
            EXPECT_LT(g_Board.m_iNextColour, static_cast<int>(c.nColours));
            EXPECT_EQ(g_Board.m_iNextType, g_Board.m_aPalette[g_Board.m_iNextColour]);
        }
    }
}

TEST_F(LevelLoader, TheGeometryFollowsTheShapeByteAndTheRestTheRequest)
{
    struct
    {
        bool bShapeByte;
        int bRequest;
        unsigned int nColours;
        int iCellW, iRowH, iHalfW, iHalfH, iColPitch, iOddShift, iCellSprite;
        float fOffsetX, fOffsetY;
    } const kCases[] = {
        {false, 1, 5, 40, 40, 20, 20, 40, 0, 5, -40, -36},
        {true, 0, 4, 52, 44, 26, 22, 39, 22, 0, -39, -40},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.bShapeByte);
        ASSERT_EQ(Build(MakeLevel(c.bShapeByte, 4, 4, 1), GameTypeGroup, c.bRequest), 0);
        EXPECT_EQ(g_Board.m_bHexagonal, c.bShapeByte ? 1 : 0);
        EXPECT_EQ(g_Board.m_iColourCount, c.nColours) << "the request's colours";
        const int kGot[] = {g_Board.m_iCellW,    g_Board.m_iRowH,     g_Board.m_iHalfW,     g_Board.m_iHalfH,
                            g_Board.m_iColPitch, g_Board.m_iOddShift, g_Board.m_iCellSprite};
        const int kWanted[] = {c.iCellW, c.iRowH, c.iHalfW, c.iHalfH, c.iColPitch, c.iOddShift, c.iCellSprite};
        EXPECT_EQ(std::vector<int>(std::begin(kGot), std::end(kGot)),
                  std::vector<int>(std::begin(kWanted), std::end(kWanted)));
        EXPECT_FLOAT_EQ(g_Board.m_fOffsetX, c.fOffsetX);
        EXPECT_FLOAT_EQ(g_Board.m_fOffsetY, c.fOffsetY);
        EXPECT_EQ(g_Board.m_iCols, 4 + 3);
        EXPECT_EQ(g_Board.m_iRows, 4 + 2);
        // Pieces stand on their cells' corners, odd columns lower by the shift.
        EXPECT_FLOAT_EQ(Piece(1, 2)->m_fTargetX, 3.0f * c.iColPitch);
        EXPECT_FLOAT_EQ(Piece(1, 2)->m_fTargetY, 3.0f * c.iRowH + c.iOddShift);
        EXPECT_FLOAT_EQ(Piece(1, 2)->m_fY, Piece(1, 2)->m_fTargetY);
        EXPECT_EQ(Piece(1, 2)->m_iCol, 3);
        EXPECT_EQ(Piece(1, 2)->m_iRow, 3);
    }
}

TEST_F(LevelLoader, TheExitRunsFromItsFirstCellToTheRowAboveTheNextHole)
{
    // Exit column 2 from the top: hole, cell, cell, cell, hole, cell.
    SLevel level = MakeLevel(false, 4, 6, 2);
    level.At(2, 0).m_nKind = 0;
    level.At(2, 4).m_nKind = 0;
    ASSERT_EQ(Build(level), 0);
    EXPECT_EQ(g_Board.m_iExitCol, 4);
    EXPECT_EQ(g_Board.m_iExitTop, 2);
    EXPECT_EQ(g_Board.m_iExitBottom, 4);
    EXPECT_EQ(g_Board.m_bExitOpen, 0);
    // Without a hole the bottom frame row ends the run.
    ASSERT_EQ(Build(MakeLevel(true, 4, 6, 3)), 0);
    EXPECT_EQ(g_Board.m_iExitTop, 1);
    EXPECT_EQ(g_Board.m_iExitBottom, 6);
}

TEST_F(LevelLoader, EveryBorderCellGetsTwoDecorationsTheFirstHalfOnStepOne)
{
    for (bool bHexagonal : {false, true})
    {
        SCOPED_TRACE(bHexagonal);
        SLevel level = MakeLevel(bHexagonal, 6, 5, 0);
        level.At(3, 2).m_nKind = 0;
        ASSERT_EQ(Build(level), 0);
        std::vector<std::pair<int, int>> borders;
        for (int row = 0; row < g_Board.m_iRows; ++row)
            for (int col = 0; col < g_Board.m_iCols; ++col)
                if (g_Board.m_ppCells[col][row].m_bActive && g_Board.HasNeighbourOfKind(col, row, 0))
                    borders.emplace_back(col, row);
        const int n = static_cast<int>(borders.size());
        ASSERT_EQ(g_Board.m_Decorations.GetSize(), 2 * n);
        // Every cell but the two inner ones beside no hole: all of the ring, and those round the hole.
        EXPECT_GT(n, 14);
        for (int i = 0; i < 2 * n; ++i)
        {
            const CSprite* pSprite = g_Board.m_Decorations[i];
            const auto& cell = borders[i % n];
            EXPECT_EQ(pSprite->m_iAnim, bHexagonal ? 3 : 8);
            EXPECT_EQ(pSprite->m_iStep, i < n ? 1 : 0);
            EXPECT_EQ(pSprite->m_iX, static_cast<int>(g_Board.GetCellX(cell.first)));
            EXPECT_EQ(pSprite->m_iY, static_cast<int>(g_Board.GetCellY(cell.first, cell.second)));
        }
    }
}

TEST_F(LevelLoader, TheLevelStartsInItsIntroWithEveryValueOfPlayReset)
{
    g_Progress.totalScore() = 500;
    g_Back.m_fZoomTarget = 1.0f;
    g_Board.m_fScore = 77;
    g_Board.m_iCombo = 4;
    g_Board.m_afCharge[2] = 3;
    g_Board.m_iPiecesCleared = 9;
    g_TipDelay = 0;
    ASSERT_EQ(Build(MakeLevel(false, 5, 5, 1), GameTypeGroup, 0, 41), 0);
    EXPECT_EQ(Text(76), Text(80) + " 42");
    EXPECT_EQ(Text(36), "0");
    EXPECT_EQ(Text(37), "500");
    EXPECT_FLOAT_EQ(g_TipDelay, 8.0f);
    EXPECT_FLOAT_EQ(g_Back.m_fZoomTarget, 1.1f);
    EXPECT_EQ(g_Board.m_iState, BoardIntro);
    EXPECT_EQ(g_Board.m_iBusy, 1);
    EXPECT_EQ(g_Board.m_bSettled, 1);
    EXPECT_FLOAT_EQ(g_Board.m_fScore, 0.0f);
    EXPECT_EQ(g_Board.m_iCombo, 0);
    EXPECT_FLOAT_EQ(g_Board.m_afCharge[2], 0.0f);
    EXPECT_EQ(g_Board.m_iPiecesCleared, 0);
    EXPECT_EQ(g_Board.m_iSelectedPowerUp, -1);
    EXPECT_EQ(g_Board.m_iActivePowerUp, -1);
    EXPECT_FLOAT_EQ(g_Board.m_fHudSlide, 1.0f);
    EXPECT_FLOAT_EQ(g_Board.m_fHintTime, 5.0f);
    EXPECT_FLOAT_EQ(g_Board.m_fWaveTime, 1.0f);
    EXPECT_EQ(g_Board.m_iHoverCol, -1);
    EXPECT_EQ(g_Board.m_iLastRow, -1);
    // The score strings follow every addition; the total adds unsigned, as the hall of fame does.
    g_Board.AddScore(12.75f);
    EXPECT_EQ(Text(36), "12");
    EXPECT_EQ(Text(37), "512");
    g_Progress.totalScore() = 0x7FFFFFFF;
    g_Board.AddScore(0);
    EXPECT_EQ(Text(37), std::to_string(static_cast<int>(0x7FFFFFFFu + 12u)));
}

TEST_F(LevelLoader, ASeededLoadDrawsThePaletteTheColourGridAndOneRollPerCell)
{
    // 7 x 5 with three holes; the colour grid covers the frame too.
    SLevel level = MakeLevel(false, 7, 5, 6);
    for (int col : {0, 1, 2})
        level.At(col, 0).m_nKind = 0;
    level.At(4, 3).m_nModifier = 3;
    level.At(4, 3).m_nPiece = 2;
    const int nCells = 7 * 5 - 3, nGrid = (7 + 3) * (5 + 2);
    for (int iGameType : {GameTypeGroup, GameTypeChain})
        for (unsigned int uSeed : {5u, 6u})
        {
            SCOPED_TRACE(testing::Message() << iGameType << " " << uSeed);
            crt::srand(uSeed);
            ASSERT_EQ(Build(level, iGameType, 0), 0);
            int nWild = 0;
            for (int col = 0; col < 7; ++col)
                for (int row = 0; row < 5; ++row)
                    nWild += Piece(col, row) && Piece(col, row)->m_iType == PieceWild;
            // A chain roll without a modifier draws for the wild piece first and stops there when it comes.
            const int nRolls = iGameType == GameTypeChain ? 2 * nCells - 1 - nWild : nCells;
            EXPECT_EQ(DrawsSince(uSeed), 200 + nGrid + nRolls);
        }
}

TEST_F(LevelLoader, SwapAndExchangeStartWithoutALineOnTheRequestedAxes)
{
    auto lineThrough = [](int col, int row, bool bHexagonalAxes)
    {
        auto type = [](int c, int r)
        {
            if (c < 0 || r < 0 || c >= g_Board.m_iCols || r >= g_Board.m_iRows || !g_Board.m_ppCells[c][r].m_pPiece)
                return -1;
            return g_Board.m_ppCells[c][r].m_pPiece->m_iType;
        };
        const int t = type(col, row);
        auto axis = [&](CellStep a, CellStep b)
        { return type(col + a.dx, row + a.dy) == t && type(col + b.dx, row + b.dy) == t; };
        if (!bHexagonalAxes)
            return axis(g_RectNeighbours[0], g_RectNeighbours[2]) || axis(g_RectNeighbours[1], g_RectNeighbours[3]);
        const CellStep* p = g_HexNeighbours[col & 1];
        return axis(p[0], p[5]) || axis(p[1], p[4]) || axis(p[2], p[3]);
    };
    for (int iGameType : {GameTypeSwap, GameTypeExchange})
        for (int bRequest : {0, 1})
            for (bool bShapeByte : {false, true})
            {
                SCOPED_TRACE(testing::Message() << iGameType << " request " << bRequest << " byte " << bShapeByte);
                const SLevel level = MakeLevel(bShapeByte, 16, 11, 3);
                const int nRollsWithoutRedraw = 16 * 11;
                crt::srand(31);
                ASSERT_EQ(Build(level, iGameType, bRequest), 0);
                EXPECT_GT(DrawsSince(31), 200 + 19 * 13 + nRollsWithoutRedraw + 1)
                    << "a board of this size always starts with lines to roll away";
                int nLines = 0;
                for (int col = 2; col < g_Board.m_iCols - 1; ++col)
                    for (int row = 1; row < g_Board.m_iRows - 1; ++row)
                        nLines += lineThrough(col, row, bRequest != 0);
                EXPECT_EQ(nLines, 0);
            }
}

TEST_F(LevelLoader, ADamagedOrMissingEntryIsRefusedWhole)
{
    const Bytes good = WriteLevel(MakeLevel(true, 5, 4, 2));
    auto patched = [&good](size_t offset, BYTE value)
    {
        Bytes bytes = good;
        bytes[offset] = value;
        return bytes;
    };
    Bytes exitHoles = good;
    for (int row = 0; row < 4; ++row)
        exitHoles[4 + 3 * (row * 5 + 2)] = 0;
    Bytes holeKind6 = patched(4 + 3 * 7 + 2, 6);
    holeKind6[4 + 3 * 7] = 0;
    struct
    {
        const char* m_pszCase;
        Bytes m_Bytes;
        bool m_bLoads;
    } const kCases[] = {
        {"empty", {}, false},
        {"only a header", Bytes(good.begin(), good.begin() + 4), false},
        {"one cell short", Bytes(good.begin(), good.end() - 1), false},
        {"the exit outside the columns", patched(3, 5), false},
        {"an exit column of holes", exitHoles, false},
        {"piece kind 6", patched(4 + 3 * 7 + 2, 6), false},
        {"piece kind 6 on a hole", holeKind6, true},
        {"no columns", patched(1, 0), false},
        {"bytes after the cells",
         [&good]
         {
             Bytes b = good;
             b.push_back(9);
             return b;
         }(),
         true},
        {"a cell kind above 4 and a modifier above 3",
         [&]
         {
             Bytes b = patched(4, 9);
             b[5] = 7;
             return b;
         }(),
         true},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        std::remove((m_Dir / "error.log").c_str());
        ASSERT_EQ(Build(good, GameTypeSwap, 1), 0);
        const int nResult = Build(c.m_Bytes, GameTypeSwap, 1);
        EXPECT_EQ(nResult, c.m_bLoads ? 0 : 1);
        if (c.m_bLoads)
        {
            EXPECT_NE(g_Board.m_ppCells, nullptr);
            EXPECT_EQ(UnknownLogMessages(Log()).size(), 0u) << Log();
            continue;
        }
        EXPECT_EQ(SplitLogMessages(Log()), std::vector<std::string>{"Failed to load level. "});
        EXPECT_EQ(g_Board.m_ppCells, nullptr);
        EXPECT_EQ(g_Board.m_iCols, 0);
        EXPECT_EQ(g_Board.m_iRows, 0);
        EXPECT_EQ(g_Board.m_iState, BoardPlay) << "the pause window can leave the level";
        EXPECT_EQ(g_Board.m_iBusy, 1);
        EXPECT_EQ(g_Board.m_iSelectedPowerUp, -1);
        EXPECT_EQ(g_Board.m_iActivePowerUp, -1);
        // Without a grid nothing reads a cell.
        int col = 0, row = 0;
        g_Board.GetCellAt(400, 300, &col, &row);
        EXPECT_FALSE(g_Board.IsInGrid(col, row));
    }
    EXPECT_EQ(Build(good, GameTypeGroup, 0), 0) << "a good level loads after them";
}

TEST_F(LevelLoader, LevelsComeFromThePackOfTheRequestedShape)
{
    StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(QM_GAME_FOLDER).c_str());
    struct
    {
        int bRequest, iLevel;
        bool bLoads;
    } const kCases[] = {{1, 0, true}, {0, 0, true}, {1, 95, true}, {0, 95, true}, {1, 96, false}, {0, -1, false}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.bRequest << " " << c.iLevel);
        EXPECT_EQ(g_Board.LoadLevel(GameTypeGroup, c.bRequest, c.iLevel), c.bLoads ? 0 : 1);
        EXPECT_EQ(g_Board.m_ppCells != nullptr, c.bLoads);
        if (c.bLoads)
        {
            EXPECT_EQ(g_Board.m_bHexagonal, c.bRequest) << "the pack's shape byte";
        }
    }
    // Without the packs every level is refused.
    CTempDir empty;
    StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(empty.Path()).c_str());
    EXPECT_EQ(g_Board.LoadLevel(GameTypeGroup, 1, 0), 1);
    EXPECT_EQ(g_Board.m_ppCells, nullptr);
    g_szExeFolder[0] = 0;
    EXPECT_NE(Log().find("Failed to load level. \n"), std::string::npos);
}

} // namespace
