// Levels of the data set played through the game's own frame move by a scripted player that reads the
// board and only moves and clicks the mouse: each timed run ends when its clock runs out, through the
// failed sequence and the results, on the level screen, with the level not recorded as completed.
#include "device_fixture.h"
#include "game/board.h"
#include "game/effects_manager.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "shell/player_files.h"
#include "support/game_strings.h"
#include "support/test_profile.h"

#include <cstring>
#include <deque>

namespace
{

// A mouse event for the start of a frame.
struct SMouse
{
    bool m_bDown;
    int m_iX, m_iY;
};

std::pair<int, int> CentreOf(int col, int row)
{
    return {static_cast<int>(g_Board.GetCellX(col) + static_cast<float>(g_Board.m_iHalfW) + g_Board.m_fOffsetX),
            static_cast<int>(g_Board.GetCellY(col, row) + static_cast<float>(g_Board.m_iHalfH) + g_Board.m_fOffsetY)};
}

const CPiece* RestingColourPiece(int col, int row)
{
    if (!g_Board.IsInGrid(col, row) || !g_Board.m_ppCells[col][row].m_bActive)
        return nullptr;
    const CPiece* pPiece = g_Board.m_ppCells[col][row].m_pPiece;
    return pPiece && pPiece->m_iType < PieceColourCount && pPiece->m_iState == PieceIdle && pPiece->m_fAppear >= 1 &&
                   !pPiece->m_iLock && !pPiece->m_bFrozen
               ? pPiece
               : nullptr;
}

std::deque<SMouse> ClickAt(int x, int y) { return {{true, x, y}, {false, x, y}}; }

std::deque<SMouse> ClickCell(int col, int row)
{
    const auto p = CentreOf(col, row);
    return ClickAt(p.first, p.second);
}

const CPiece* RestingPiece(int col, int row)
{
    if (!g_Board.IsInGrid(col, row) || !g_Board.m_ppCells[col][row].m_bActive)
        return nullptr;
    const CPiece* pPiece = g_Board.m_ppCells[col][row].m_pPiece;
    return pPiece && pPiece->m_iState == PieceIdle && pPiece->m_fAppear >= 1 ? pPiece : nullptr;
}

bool IsSpecialPiece(const CPiece* pPiece)
{
    return pPiece &&
           (pPiece->m_iType == PieceBomb || pPiece->m_iType == PieceStrikeBomb || pPiece->m_iType == PieceTime);
}

// A chain may go on from its last piece to one of its type, onto a wild piece, or from a wild piece on.
bool ChainsOn(const CPiece* pLast, const CPiece* pNext)
{
    return pNext && !pNext->m_iLock && !pNext->m_bFrozen &&
           (pNext->m_iType == pLast->m_iType || pNext->m_iType == PieceWild ||
            (pLast->m_iType == PieceWild && pNext->m_iType < PieceColourCount));
}

// A chain of three from the cell: X, a neighbour Y it chains on to, and a neighbour Z of Y's other than X.
std::deque<SMouse> FindChain(int col, int row)
{
    const CPiece* pX = RestingPiece(col, row);
    if (!pX || pX->m_iType > PieceWild || pX->m_iLock || pX->m_bFrozen)
        return {};
    int nSteps = 0;
    const CellStep* pSteps = g_Board.GetNeighbourSteps(col, &nSteps);
    for (int i = 0; i < nSteps; ++i)
    {
        const int cy = col + pSteps[i].dx, ry = row + pSteps[i].dy;
        const CPiece* pY = RestingPiece(cy, ry);
        if (!ChainsOn(pX, pY))
            continue;
        int nYSteps = 0;
        const CellStep* pYSteps = g_Board.GetNeighbourSteps(cy, &nYSteps);
        for (int j = 0; j < nYSteps; ++j)
        {
            const int cz = cy + pYSteps[j].dx, rz = ry + pYSteps[j].dy;
            if ((cz == col && rz == row) || !ChainsOn(pY, RestingPiece(cz, rz)))
                continue;
            const auto x = CentreOf(col, row), y = CentreOf(cy, ry), z = CentreOf(cz, rz);
            return {{true, x.first, x.second},
                    {true, x.first, x.second},
                    {true, y.first, y.second},
                    {true, z.first, z.second},
                    {false, z.first, z.second}};
        }
    }
    return {};
}

// The player's next move, read from the board: the mouse events that make it, one a frame. Groups and
// chains are found on the board; swaps and exchanges follow the hint the board shows after a while; a
// special piece is set off when nothing else is left.
std::deque<SMouse> ChooseMove()
{
    // A full bar is used first; the smash and the blast then aim at a resting piece.
    for (int i = 0; i < PowerUpCount; ++i)
        if (g_Board.m_afCharge[i] >= g_PowerUpThresholds[g_Board.m_iGameType][i])
        {
            std::deque<SMouse> events = ClickAt(160 + 68 * i, 570);
            if (i == PowerUpSmash || i == PowerUpBlast)
                for (int row = g_Board.m_iRows - 2; row >= 1 && events.size() == 2; --row)
                    for (int col = 2; col <= g_Board.m_iCols - 2 && events.size() == 2; ++col)
                        if (RestingColourPiece(col, row))
                            for (const SMouse& m : ClickCell(col, row))
                                events.push_back(m);
            return events;
        }
    if (g_Board.m_iGameType == GameTypeSwap || g_Board.m_iGameType == GameTypeExchange)
    {
        if (g_Board.m_iHint <= 0)
            return {};
        std::vector<std::pair<int, int>> hinted;
        for (int row = 0; row < g_Board.m_iRows; ++row)
            for (int col = 0; col < g_Board.m_iCols; ++col)
                if (g_Board.m_ppCells[col][row].m_bHint)
                    hinted.emplace_back(col, row);
        std::deque<SMouse> events;
        for (const auto& cell : hinted)
            for (const SMouse& m : ClickCell(cell.first, cell.second))
                events.push_back(m);
        // A wild piece alone is swapped with a neighbour of another type.
        const CPiece* pOnly = hinted.size() == 1 ? RestingPiece(hinted[0].first, hinted[0].second) : nullptr;
        if (g_Board.m_iGameType == GameTypeSwap && pOnly && pOnly->m_iType == PieceWild)
        {
            int nSteps = 0;
            const CellStep* pSteps = g_Board.GetNeighbourSteps(hinted[0].first, &nSteps);
            for (int i = 0; i < nSteps; ++i)
            {
                const int c = hinted[0].first + pSteps[i].dx, r = hinted[0].second + pSteps[i].dy;
                if (RestingColourPiece(c, r))
                {
                    for (const SMouse& m : ClickCell(c, r))
                        events.push_back(m);
                    break;
                }
            }
        }
        return events;
    }
    for (int row = g_Board.m_iRows - 2; row >= 1; --row)
        for (int col = 2; col <= g_Board.m_iCols - 2; ++col)
        {
            if (g_Board.m_iGameType == GameTypeChain)
            {
                std::deque<SMouse> chain = FindChain(col, row);
                if (!chain.empty())
                    return chain;
                continue;
            }
            const CPiece* pX = RestingColourPiece(col, row);
            if (pX && g_Board.CountSameNeighbours(col, row, pX->m_iType) >= 2)
                return ClickCell(col, row);
        }
    for (int row = g_Board.m_iRows - 2; row >= 1; --row)
        for (int col = 2; col <= g_Board.m_iCols - 2; ++col)
            if (IsSpecialPiece(RestingPiece(col, row)))
                return ClickCell(col, row);
    return {};
}

// Whether something holds the player's input now: a flyer that keeps it, a running power-up or a full
// combo meter.
bool InputHeld()
{
    for (int i = 0; i < g_Board.m_Flyers.GetSize(); ++i)
    {
        const int iType = g_Board.m_Flyers[i]->m_iType;
        if (iType == FlyerStrike || iType == FlyerComboStrike || iType == FlyerGoalDrop || iType == FlyerPowerStrike ||
            iType == FlyerBomb)
            return true;
    }
    return g_Board.m_iActivePowerUp != -1 || g_Board.m_iCombo >= BOARD_COMBO_LIGHTS;
}

struct SRun
{
    std::vector<float> m_Scores; // the level score after every frame of the puzzle
    int m_nMoves = 0;
    int m_nPowerUps = 0;
    int m_nLongestSettle = 0;
    bool m_bBusyLeaked = false;
    bool m_bPhaseOne = false;
    bool m_bWon = false;
    bool m_bFailed = false;
    bool m_bFullCombo = false;
    int m_iModeAfter = -1;
    float m_fFinalScore = 0;
};

class PlayRun : public FrameMoveOnDevice
{
protected:
    void TearDown() override
    {
        g_Board.FreeLevel();
        g_GameMode = GameModeLogos;
        MouseProc(false, false, false, false, false, 0, 0, 0);
        FrameMoveOnDevice::TearDown();
    }

    SRun Play(int iGameType, int iShape, int iLevel, unsigned int uSeed, bool bTimed = true)
    {
        g_bHighDetail = 1;
        EnterPuzzle(iGameType, iShape, iLevel, bTimed, uSeed);
        SRun run;
        std::deque<SMouse> pending;
        int nSettleFrames = -1;
        bool bWasFailed = false;
        for (int nFrame = 0; nFrame < 30000 && g_GameMode == GameModePuzzle; ++nFrame)
        {
            const bool bInput = g_Board.m_iState == BoardPlay && g_Board.m_iBusy == 0 && g_Board.m_ppCells;
            if (pending.empty() && bInput && g_Board.m_bSettled && nSettleFrames < 0)
            {
                pending = ChooseMove();
                if (!pending.empty())
                    ++run.m_nMoves;
                if (pending.size() >= 2 && pending[0].m_iY == 570)
                    ++run.m_nPowerUps;
            }
            // The results are clicked through once the total has counted up.
            if (pending.empty() && g_Board.m_iState == BoardSummary && g_Board.m_iSubState == 3)
                pending = ClickAt(400, 300);
            if (!pending.empty())
            {
                const SMouse m = pending.front();
                pending.pop_front();
                MouseProc(m.m_bDown, false, false, false, false, 0, m.m_iX, m.m_iY);
                if (pending.empty() && g_Board.m_iGameType <= GameTypeChain)
                    nSettleFrames = 0;
            }
            Frame();
            // After every move the board comes to rest again.
            if (nSettleFrames >= 0 && ++nSettleFrames > 2 && g_Board.m_bSettled)
            {
                run.m_nLongestSettle = std::max(run.m_nLongestSettle, nSettleFrames);
                nSettleFrames = -1;
            }
            // Past the first second of play, whenever nothing holds the input, the input is open: a count
            // left behind would freeze the board.
            if (g_Board.m_iState == BoardPlay && g_Board.m_fStateTime <= 0 && g_Board.m_ppCells && !InputHeld() &&
                g_Board.m_iBusy != 0)
                run.m_bBusyLeaked = true;
            if (bWasFailed && g_Board.m_iState == BoardSummary)
                run.m_bPhaseOne = g_TransitionType == TransitionTurn && g_iTransitionPhase == 1;
            bWasFailed = g_Board.m_iState == BoardFailed;
            run.m_bWon = run.m_bWon || g_Board.m_iState == BoardWon;
            run.m_bFailed = run.m_bFailed || g_Board.m_iState == BoardFailed;
            run.m_bFullCombo = run.m_bFullCombo || g_Board.m_iCombo >= BOARD_COMBO_LIGHTS;
            run.m_Scores.push_back(g_Board.m_fScore);
            if (g_Board.m_iState == BoardSummary)
                run.m_fFinalScore = g_Board.m_fScore;
        }
        run.m_iModeAfter = g_GameMode;
        return run;
    }

    CTestProfile m_Profile{L"Runner"};
};

int32_t SavedSlot(const std::string& path, int iSlot)
{
    std::string saved;
    int32_t iValue = -1;
    if (ReadTextFile(path, saved) && saved.size() == 800u)
        std::memcpy(&iValue, saved.data() + 4 * iSlot, 4);
    return iValue;
}

TEST_F(PlayRun, EveryGameTypePlaysItsTimedLevelsToTheLevelScreen)
{
    struct
    {
        int iGameType, iShape, iLevel;
    } const kRuns[] = {
        {GameTypeGroup, 0, 47}, {GameTypeGroup, 2, 70}, {GameTypeChain, 2, 12},   {GameTypeChain, 0, 95},
        {GameTypeSwap, 0, 30},  {GameTypeSwap, 2, 60},  {GameTypeExchange, 2, 5}, {GameTypeExchange, 0, 80},
    };
    int nFullCombos = 0, nPowerUps = 0;
    for (const auto& r : kRuns)
    {
        SCOPED_TRACE(testing::Message() << "game type " << r.iGameType << ", shape " << r.iShape << ", level "
                                        << r.iLevel + 1);
        const SRun run = Play(r.iGameType, r.iShape, r.iLevel, 2027);
        nFullCombos += run.m_bFullCombo;
        nPowerUps += run.m_nPowerUps;
        EXPECT_EQ(run.m_iModeAfter, GameModeLevelScene);
        EXPECT_GT(run.m_nMoves, 0);
        EXPECT_NE(run.m_bWon, run.m_bFailed) << "one ending";
        if (r.iGameType <= GameTypeChain)
        {
            EXPECT_GT(run.m_Scores.back(), 0.0f) << "the moves scored";
            EXPECT_GT(run.m_nLongestSettle, 0);
            EXPECT_LE(run.m_nLongestSettle, 400) << "every move comes to rest within a bound";
        }
        EXPECT_FALSE(run.m_bBusyLeaked);
        // A level that ran out is not completed; a won one is.
        EXPECT_EQ(g_Progress.level(), r.iLevel + (run.m_bWon ? 1 : 0));
        EXPECT_EQ(SavedSlot(m_Dir / "Runner.sav", 1), g_Progress.level());
        if (run.m_bFailed)
        {
            EXPECT_TRUE(run.m_bPhaseOne) << "with high detail the turn starts at its second phase";
        }
        g_bTransitionActive = 0;
    }
    EXPECT_GT(nFullCombos, 0) << "the runs filled the combo meter on the way";
    EXPECT_GT(nPowerUps, 8) << "and used their full bars";
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
}

TEST_F(PlayRun, TheFirstLevelIsWonInEveryGameTypeAndRecorded)
{
    struct
    {
        int iGameType, iShape;
    } const kRuns[] = {{GameTypeGroup, 0}, {GameTypeChain, 2}, {GameTypeSwap, 2}, {GameTypeExchange, 0}};
    for (const auto& r : kRuns)
    {
        SCOPED_TRACE(testing::Message() << "game type " << r.iGameType << ", shape " << r.iShape);
        const SRun run = Play(r.iGameType, r.iShape, 0, 7, false);
        EXPECT_TRUE(run.m_bWon);
        EXPECT_EQ(run.m_iModeAfter, GameModeLevelScene);
        EXPECT_FALSE(run.m_bBusyLeaked);
        const int iMedal = 1 << (r.iGameType + 4 * (r.iShape == 0 ? 1 : 0));
        EXPECT_EQ(SavedSlot(m_Dir / "Runner.sav", 1), 1);
        EXPECT_EQ(SavedSlot(m_Dir / "Runner.sav", MEDALS_FIRST), iMedal);
        EXPECT_EQ(SavedSlot(m_Dir / "Runner.sav", 0), static_cast<int32_t>(run.m_fFinalScore));
        g_bTransitionActive = 0;
    }
}

TEST_F(PlayRun, AClearedGroupsEffectsAllEndByTheirLifetimeAndAModeChangeEmptiesTheLists)
{
    // The popups are texts of the game's string table, which this run holds for itself.
    struct SStrings
    {
        CStringTable m_Table;
        ~SStrings() { g_pStringTable = nullptr; }
    } strings;
    ASSERT_TRUE(LoadGameStrings(strings.m_Table));
    g_pStringTable = &strings.m_Table;
    EnterPuzzle(GameTypeGroup, 0, 0, false, 11);
    // Clicks a group once the board rests with its input open; false when there is none in time.
    auto clickGroup = [&]
    {
        for (int nFrame = 0; nFrame < 600; ++nFrame)
        {
            if (g_Board.m_iState == BoardPlay && g_Board.m_iBusy == 0 && g_Board.m_bSettled && g_Board.m_ppCells)
                for (int row = g_Board.m_iRows - 2; row >= 1; --row)
                    for (int col = 2; col <= g_Board.m_iCols - 2; ++col)
                    {
                        const CPiece* pPiece = RestingColourPiece(col, row);
                        if (!pPiece || g_Board.CountSameNeighbours(col, row, pPiece->m_iType) < 2)
                            continue;
                        const auto p = CentreOf(col, row);
                        MouseProc(true, false, false, false, false, 0, p.first, p.second);
                        Frame();
                        MouseProc(false, false, false, false, false, 0, p.first, p.second);
                        Frame();
                        return true;
                    }
            Frame();
        }
        return false;
    };
    const std::vector<CSpriteParticle>& sprites = g_EffectsManager.m_SpriteParticles;
    const std::vector<CTextParticle>& texts = g_EffectsManager.m_TextParticles;

    // The clear's debris (a flash and embers), its piece pictures and its popups, each ending by its
    // birth plus its lifetime.
    ASSERT_TRUE(clickGroup());
    bool bDebris = false, bPieces = false, bPopups = false;
    double fLastEnd = 0;
    for (int nFrame = 0; nFrame < 400; ++nFrame)
    {
        for (const CSpriteParticle& p : sprites)
            if (p.m_Sprite.m_iAnim == 4 || p.m_Sprite.m_iAnim == 5 || p.m_Sprite.m_iAnim == 19)
            {
                bDebris = bDebris || p.m_Sprite.m_iAnim == 5;
                bPieces = bPieces || p.m_Sprite.m_iAnim == 19;
                fLastEnd = std::max(fLastEnd, m_fTime - p.m_fAge + p.m_fLifetime);
            }
        for (const CTextParticle& p : texts)
        {
            bPopups = true;
            fLastEnd = std::max(fLastEnd, m_fTime - p.m_fAge + p.m_fLifetime);
        }
        if (bDebris && bPieces && bPopups && m_fTime > fLastEnd + 0.05)
            break;
        Frame();
    }
    EXPECT_TRUE(bDebris);
    EXPECT_TRUE(bPieces);
    EXPECT_TRUE(bPopups);
    EXPECT_GE(fLastEnd, 2.0) << "the piece pictures fly for 2 s";
    for (const CSpriteParticle& p : sprites)
        EXPECT_TRUE(p.m_Sprite.m_iAnim != 4 && p.m_Sprite.m_iAnim != 5 && p.m_Sprite.m_iAnim != 19)
            << "animation " << p.m_Sprite.m_iAnim << " aged " << p.m_fAge;
    EXPECT_TRUE(texts.empty());

    // Another clear, and a change of mode while its effects fly.
    ASSERT_TRUE(clickGroup());
    for (int nFrame = 0; nFrame < 100 && (sprites.empty() || texts.empty()); ++nFrame)
        Frame();
    ASSERT_FALSE(sprites.empty());
    ASSERT_FALSE(texts.empty());
    SetGameMode(GameModeMainMenu, 0, 0);
    EXPECT_TRUE(sprites.empty());
    EXPECT_TRUE(texts.empty());
}

TEST_F(PlayRun, OneSeedPlaysTheSameFramesTwice)
{
    const SRun first = Play(GameTypeChain, 0, 20, 99);
    g_bTransitionActive = 0;
    const SRun second = Play(GameTypeChain, 0, 20, 99);
    EXPECT_GT(first.m_nMoves, 3);
    EXPECT_EQ(first.m_nMoves, second.m_nMoves);
    EXPECT_EQ(first.m_Scores, second.m_Scores);
}

} // namespace
