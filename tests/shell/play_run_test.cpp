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
#include "support/scripted_player.h"
#include "support/test_profile.h"

#include <cstring>
#include <deque>

namespace
{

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
        MouseSteps pending;
        int nSettleFrames = -1;
        bool bWasFailed = false;
        for (int nFrame = 0; nFrame < 30000 && g_GameMode == GameModePuzzle; ++nFrame)
        {
            const bool bInput = g_Board.m_iState == BoardPlay && g_Board.m_iBusy == 0 && g_Board.m_ppCells;
            if (pending.empty() && bInput && g_Board.m_bSettled && nSettleFrames < 0)
            {
                pending = ChooseBoardMove();
                if (!pending.empty())
                    ++run.m_nMoves;
                if (IsPowerUpMove(pending))
                    ++run.m_nPowerUps;
            }
            // The results are clicked through once the total has counted up.
            if (pending.empty() && g_Board.m_iState == BoardSummary && g_Board.m_iSubState == 3)
                pending = {{true, 400, 300}, {false, 400, 300}};
            if (!pending.empty())
            {
                const SMouseStep m = pending.front();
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
            if (g_Board.m_iState == BoardPlay && g_Board.m_fStateTime <= 0 && g_Board.m_ppCells &&
                !IsBoardInputHeld() && g_Board.m_iBusy != 0)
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
                        const CPiece* pPiece = GetRestingColourPiece(col, row);
                        if (!pPiece || g_Board.CountSameNeighbours(col, row, pPiece->m_iType) < 2)
                            continue;
                        int x = 0, y = 0;
                        GetCellCentre(col, row, &x, &y);
                        MouseProc(true, false, false, false, false, 0, x, y);
                        Frame();
                        MouseProc(false, false, false, false, false, 0, x, y);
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
