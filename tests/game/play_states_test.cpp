// The frame's order and the level states: the intro, the first second, the shake, the HUD's easing,
// the clock, the won and failed sequences, the results and the completion record.
#include "play_fixture.h"
#include "screens/back.h"
#include "shell/device_callbacks.h"
#include "shell/game_modes.h"
#include "shell/transitions.h"
#include "support/test_profile.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace
{

class PlayStates : public PlayTest
{
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        g_bTransitionActive = 0;
    }
    void TearDown() override
    {
        g_bTransitionActive = 0;
        g_iTransitionPhase = 0;
        g_Back.m_fZoomCentreX = g_Back.m_fZoomCentreY = 0;
        PlayTest::TearDown();
    }
    void PlainLevel(int iGameType = GameTypeGroup) { Picture(false, iGameType, {"abcd", "bcda", "cdab"}); }
    // Runs frames until the state changes, and how many it took; -1 beyond the bound.
    int FramesUntilState(int iState, int nMax = 1000)
    {
        for (int i = 1; i <= nMax; ++i)
        {
            Frame();
            if (g_Board.m_iState == iState)
                return i;
        }
        return -1;
    }
    std::vector<int32_t> SavedProgress()
    {
        std::string bytes;
        ReadTextFile(m_Dir / "Ada.sav", bytes);
        std::vector<int32_t> slots(bytes.size() / 4);
        std::memcpy(slots.data(), bytes.data(), slots.size() * 4);
        return slots;
    }

    CTestProfile m_Profile{L"Ada"};
};

TEST_F(PlayStates, TheIntroSlidesTheHudInAndTheFirstSecondKeepsTheInputClosed)
{
    PlainLevel();
    for (int i = 1; i <= 16; ++i)
    {
        Frame();
        EXPECT_EQ(g_Board.m_iBusy, 1);
        EXPECT_FLOAT_EQ(g_Board.m_fHudSlide, i < 16 ? 1.0f - i / 16.0f : 0.0f) << i;
        EXPECT_EQ(g_Board.m_iState, i < 16 ? BoardIntro : BoardPlay) << i;
    }
    Frames(31);
    EXPECT_EQ(g_Board.m_iBusy, 1) << "the first second of play";
    Frame();
    EXPECT_EQ(g_Board.m_iBusy, 0);
    EXPECT_FLOAT_EQ(g_Board.m_fStateTime, 0.0f);
}

TEST_F(PlayStates, AShakeFallsByATenthEachTickAndStopsBelowATenthOfAPixel)
{
    PlainLevel();
    StartPlay();
    g_Board.m_fShake = 10;
    crt::srand(321);
    const double dx = crt::rand() / 16383.5 - 1, dy = crt::rand() / 16383.5 - 1;
    crt::srand(321);
    Frame();
    // Each frame of 1/32 s raises the quarter-hundredth tick once.
    const double fLength = std::sqrt(dx * dx + dy * dy);
    EXPECT_NEAR(g_Board.m_fShakeX, 9 * dx / fLength, 1e-4);
    EXPECT_NEAR(g_Board.m_fShakeY, 9 * dy / fLength, 1e-4);
    EXPECT_FLOAT_EQ(g_Back.m_fZoomCentreX, -g_Board.m_fShakeX) << "the backdrop moves against the board";
    int nTicks = 1;
    while (g_Board.m_fShake > 0 && nTicks < 100)
    {
        Frame();
        ++nTicks;
    }
    EXPECT_EQ(nTicks, 44);
    EXPECT_EQ(g_Board.m_fShakeX, 0.0f);
    EXPECT_EQ(g_Back.m_fZoomCentreX, 0.0f);
    EXPECT_EQ(g_Back.m_fZoomCentreY, 0.0f);
}

TEST_F(PlayStates, TheHudValuesEaseAtTheirRates)
{
    PlainLevel();
    StartPlay();
    CBoard& b = g_Board;
    b.m_fComboFlash = 0.5f;
    b.m_iCombo = 2;
    b.m_afComboLights[2] = 0.5f;
    b.m_afChargeFlash[1] = 1;
    b.m_afCharge[0] = 10;
    b.m_afShownCharge[3] = 0.5f;
    b.m_iLayersTotal = 4;
    b.m_iLayersLeft = 2;
    b.m_fShownProgress = 0;
    b.m_fNextFade = 0.5f;
    Frame();
    EXPECT_FLOAT_EQ(b.m_fComboFlash, 0.5f - 2 * kDt);
    EXPECT_FLOAT_EQ(b.m_afComboLights[0], 2 * kDt);
    EXPECT_FLOAT_EQ(b.m_afComboLights[1], 2 * kDt);
    EXPECT_FLOAT_EQ(b.m_afComboLights[2], 0.5f - 2 * kDt);
    EXPECT_FLOAT_EQ(b.m_afChargeFlash[1], 1 - 2 * kDt);
    EXPECT_FLOAT_EQ(b.m_afShownCharge[0], 20 * kDt);
    EXPECT_FLOAT_EQ(b.m_afShownCharge[3], 0) << "it stops on the charge";
    EXPECT_FLOAT_EQ(b.m_fShownProgress, 0.2f * kDt);
    EXPECT_FLOAT_EQ(b.m_fNextFade, 0.5f + 4 * kDt) << "the held piece shows through play";
    // The shown progress never falls; with the goal placed its target is the whole bar.
    b.m_fShownProgress = 0.9f;
    Frame();
    EXPECT_FLOAT_EQ(b.m_fShownProgress, 0.9f);
    b.m_iLayersLeft = -1;
    Frames(32);
    EXPECT_FLOAT_EQ(b.m_fShownProgress, 1.0f);
    // A level without layers leaves it where it is.
    b.m_iLayersTotal = 0;
    b.m_fShownProgress = 0.25f;
    Frame();
    EXPECT_FLOAT_EQ(b.m_fShownProgress, 0.25f);
}

TEST_F(PlayStates, TheHoverFollowsTheMouseInsideTheGrid)
{
    PlainLevel();
    StartPlay();
    Point(At(1, 2).first, At(1, 2).second);
    Frame();
    EXPECT_EQ(g_Board.m_iHoverCol, 3);
    EXPECT_EQ(g_Board.m_iHoverRow, 3);
    EXPECT_EQ(g_Board.m_iLastCol, 3);
    EXPECT_EQ(g_Board.m_iLastRow, 3);
    // Outside the grid the last cell stays.
    Point(-200, -200);
    Frame();
    EXPECT_FALSE(g_Board.IsInGrid(g_Board.m_iHoverCol, g_Board.m_iHoverRow));
    EXPECT_EQ(g_Board.m_iLastCol, 3);
    EXPECT_EQ(g_Board.m_iLastRow, 3);
}

TEST_F(PlayStates, TheClockRunsOnlyInTimedPlayAndWaitsAtTheLimitForTheBoardToRest)
{
    for (int iTimed : {0, -1, 1})
    {
        SCOPED_TRACE(iTimed);
        g_Progress.timedMode() = iTimed;
        PlainLevel();
        StartPlay();
        EXPECT_FLOAT_EQ(g_Board.m_fElapsed, iTimed == 1 ? 32 * kDt : 0.0f);
    }
    // A piece far above its cell keeps the board moving past the limit.
    g_Board.m_fElapsed = g_Board.m_fTimeLimit - kDt / 2;
    CPiece* pPiece = Piece(0, 0);
    pPiece->m_fY -= 300;
    pPiece->m_iState = PieceFalling;
    g_Board.m_bSettled = 0;
    Frames(3);
    EXPECT_EQ(g_Board.m_iState, BoardPlay);
    EXPECT_FLOAT_EQ(g_Board.m_fElapsed, g_Board.m_fTimeLimit);
    g_EffectsManager.Clear();
    ASSERT_GT(FramesUntilState(BoardFailed, 200), 0);
    EXPECT_TRUE(Played(8));
    // The last text says the time is up (a settling of this board without a move reshuffled it first).
    const auto flyers = FlyerCalls("AddTextFlyer");
    ASSERT_FALSE(flyers.empty());
    EXPECT_EQ(flyers.back().m_Args, (std::vector<float>{FlyerText, 400, 300, 52, 0, 1.6f, 1.0f, 0xFFFF, 0xFFFF}));
}

TEST_F(PlayStates, AWinRunsTheTimeDownIntoABonusAboveTenPointsOnly)
{
    struct
    {
        const char* m_pszCase;
        int m_iTimed;
        float m_fLeft;
        int m_nBonus; // the score the bonus adds
    } const kCases[] = {
        {"20 s left", 1, 20, 40},
        {"5 s left", 1, 5, 0},
        {"untimed", 0, 20, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        g_Progress.timedMode() = c.m_iTimed;
        PlainLevel();
        StartPlay();
        g_Board.m_fElapsed = g_Board.m_fTimeLimit - c.m_fLeft;
        g_Board.m_iState = BoardWon;
        g_Board.m_iSubState = 0;
        g_EffectsManager.Clear();
        g_EffectsManager.Clear();
        Frame();
        EXPECT_EQ(g_Board.m_iSubState, c.m_iTimed ? 1 : 2);
        int nFrames = 0;
        while (g_Board.m_iSubState == 1 && nFrames < 100)
        {
            Frame();
            ++nFrames;
        }
        if (c.m_iTimed)
        {
            // 200 seconds of the clock a second.
            EXPECT_EQ(nFrames, static_cast<int>(std::ceil(c.m_fLeft / (200 * kDt))));
            EXPECT_FALSE(Texts().empty()) << "the texts of 10 rise from the timer bar";
        }
        EXPECT_EQ(Text(36), std::to_string(c.m_nBonus));
        // A fountain over the score: its glow and its fifty sparks.
        const auto glows = Sprites(11);
        EXPECT_EQ(glows.size(), c.m_nBonus ? 1u : 0u);
        EXPECT_EQ(g_EffectsManager.m_SpriteParticles.size(), c.m_nBonus ? 51u : 0u);
        if (!glows.empty())
        {
            EXPECT_EQ(glows[0].m_fX, 120);
            EXPECT_EQ(glows[0].m_fY, 20);
        }
        // The pieces vanish in 2 s, the HUD slides out in 1 s, and the results begin on a freed board.
        EXPECT_EQ(FramesUntilState(BoardSummary), 64 + 32);
        EXPECT_EQ(g_Board.m_ppCells, nullptr);
        EXPECT_FLOAT_EQ(g_Board.m_fHudSlide, 1.0f);
        EXPECT_FLOAT_EQ(g_Back.m_fZoomTarget, 1.0f);
        const auto headings = FlyerCalls("AddTextFlyer");
        ASSERT_EQ(headings.size(), 2u);
        EXPECT_EQ(headings[0].m_Args[3], 43);
        EXPECT_EQ(headings[1].m_Args[3], 47);
        EXPECT_EQ(headings[1].m_Args[6], -1.0f) << "the headings stay";
    }
}

TEST_F(PlayStates, AFailedLevelIsSavedUnchangedAndTurnsToTheLevelScreen)
{
    g_Progress.timedMode() = 1;
    g_Progress.level() = 7;
    g_Progress.totalScore() = 900;
    PlainLevel();
    StartPlay();
    g_Board.AddScore(300);
    g_Board.m_fElapsed = g_Board.m_fTimeLimit;
    ASSERT_EQ(FramesUntilState(BoardFailed), 1);
    EXPECT_EQ(FramesUntilState(BoardSummary), 64 + 32);
    EXPECT_EQ(g_Board.m_ppCells, nullptr);
    const std::vector<int32_t> saved = SavedProgress();
    ASSERT_EQ(saved.size(), 200u);
    EXPECT_EQ(saved[1], 7) << "the level is not recorded as completed";
    EXPECT_EQ(saved[0], 900);
    EXPECT_EQ(g_bTransitionActive, 1);
    EXPECT_EQ(g_iTransitionMode, GameModeLevelScene);
    EXPECT_EQ(g_iTransitionA, 1);
    // Without a snapshot the turn falls back to a fade, which keeps its first phase.
    EXPECT_EQ(g_TransitionType, TransitionFade);
    EXPECT_EQ(g_iTransitionPhase, 0);
}

TEST_F(PlayStates, TheResultsCountTheTotalUpAndAClickSkipsOrFinishes)
{
    g_Progress.totalScore() = 1000;
    PlainLevel();
    StartPlay();
    g_Board.AddScore(250.75f);
    g_Board.m_iPiecesCleared = 31;
    g_Board.m_iPowerUpsUsed = 2;
    g_Board.m_iBest = 9;
    g_Board.m_iState = BoardWon;
    g_Board.m_iSubState = 2;
    g_Board.m_fStateTime = 0;
    ASSERT_GT(FramesUntilState(BoardSummary), 0);
    Frames(7);
    EXPECT_EQ(g_Board.m_iSubState, 0);
    Frame();
    ASSERT_EQ(g_Board.m_iSubState, 1) << "a quarter second, then the rows";
    EXPECT_EQ(Text(67), "31");
    EXPECT_EQ(Text(68), "2");
    EXPECT_EQ(Text(69), "9");
    EXPECT_EQ(Text(70), " ");
    const int kRows[5][2] = {{45, 67}, {46, 68}, {48 + GameTypeGroup, 69}, {42, 36}, {44, 70}};
    ASSERT_EQ(g_Board.m_iResultCount, 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(g_Board.m_aResultRows[i].iLabel, kRows[i][0]);
        EXPECT_EQ(g_Board.m_aResultRows[i].iValue, kRows[i][1]);
        EXPECT_EQ(g_Board.m_aResultColours[i], i == 4 ? 0xFFAADDFFu : 0xFFFFFFFFu);
    }
    Frames(32);
    ASSERT_EQ(g_Board.m_iSubState, 2);
    Frames(27);
    const int nShown = std::stoi(Text(70));
    EXPECT_GT(nShown, 0);
    EXPECT_LT(nShown, 1250);
    ASSERT_EQ(g_Board.m_bResultsDone, 1) << "the tally came in while the total counted";
    Hush();
    g_EffectsManager.Clear();
    int nFrames = 0;
    while (g_Board.m_iSubState == 2 && nFrames < 100)
    {
        Frame();
        ++nFrames;
    }
    EXPECT_EQ(Text(70), "1250");
    EXPECT_TRUE(Played(16));
    // The flash's star, only a flash makes one.
    ASSERT_EQ(Sprites(24).size(), 1u);
    EXPECT_EQ(Sprites(24)[0].m_fX, 580);

    // The click that finishes the level records it once and turns to the level screen.
    g_Progress.level() = 4;
    ClickCell(0, 0);
    EXPECT_EQ(g_Progress.level(), 5);
    EXPECT_EQ(g_Progress.totalScore(), 1250);
    EXPECT_EQ(g_Progress.levelMedals(4), 1 << GameTypeGroup);
    EXPECT_EQ(SavedProgress()[1], 5);
    EXPECT_EQ(g_bTransitionActive, 1);
    EXPECT_EQ(g_iTransitionMode, GameModeLevelScene);
    EXPECT_EQ(g_iTransitionA, 0);
}

TEST_F(PlayStates, AClickBeforeTheCountUpEndsShowsEveryRowAtNinetyPercent)
{
    for (int iFromSubState : {0, 1, 2})
    {
        SCOPED_TRACE(iFromSubState);
        PlainLevel();
        StartPlay();
        g_Board.m_iPiecesCleared = 12;
        g_Board.m_iState = BoardSummary;
        g_Board.m_iSubState = iFromSubState;
        g_Board.m_fStateTime = 0;
        g_Board.m_iResultCount = 0;
        if (g_pStringTable)
            g_pStringTable->SetString(67, L"stale");
        Press(400, 300);
        Frame();
        Release(400, 300);
        EXPECT_EQ(g_Board.m_iSubState, 2);
        EXPECT_FLOAT_EQ(g_Board.m_fStateTime, 0.9f);
        EXPECT_EQ(g_Board.m_bResultsDone, 1);
        EXPECT_EQ(g_Board.m_iResultCount, iFromSubState == 0 ? 5 : 0) << "set up first when the click came early";
        EXPECT_FLOAT_EQ(g_Board.m_fResultsShown, static_cast<float>(g_Board.m_iResultCount));
        if (iFromSubState == 0)
        {
            EXPECT_EQ(Text(67), "12");
        }
    }
}

TEST_F(PlayStates, TheCompletionRecordSetsTheMedalAndHoldsTheLevelAndTheTotalInRange)
{
    struct
    {
        int iGameType, bHexagonal, iLevel, iTotal;
        float fScore;
        int iMedal, iLevelAfter, iTotalAfter;
    } const kCases[] = {
        {GameTypeGroup, 0, 0, 0, 99.9f, 1 << 0, 1, 99},
        {GameTypeChain, 0, 10, 5, 1, 1 << 1, 11, 6},
        {GameTypeSwap, 0, 20, 0, 0, 1 << 2, 21, 0},
        {GameTypeExchange, 0, 30, 0, 0, 1 << 3, 31, 0},
        {GameTypeGroup, 1, 40, 0, 0, 1 << 4, 41, 0},
        {GameTypeChain, 1, 50, 0, 0, 1 << 5, 51, 0},
        {GameTypeSwap, 1, 60, 0, 0, 1 << 6, 61, 0},
        {GameTypeExchange, 1, 95, INT_MAX - 10, 500, 1 << 7, 96, INT_MAX},
        // A hostile file: the level stays at the last, the medal lands in no other slot.
        {GameTypeGroup, 0, 96, 0, 0, 0, 96, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.iGameType << " " << c.bHexagonal << " level " << c.iLevel);
        ResetProgress(true);
        g_Progress.level() = c.iLevel;
        g_Progress.totalScore() = c.iTotal;
        Picture(c.bHexagonal != 0, c.iGameType, {"abcd", "bcda", "cdab"});
        g_Board.m_fScore = c.fScore;
        g_Board.FreeLevel();
        g_Board.m_iState = BoardSummary;
        g_Board.m_iSubState = 3;
        Press(400, 300);
        Frame();
        Release(400, 300);
        EXPECT_EQ(g_Progress.level(), c.iLevelAfter);
        EXPECT_EQ(g_Progress.totalScore(), c.iTotalAfter);
        if (c.iLevel < 96)
        {
            EXPECT_EQ(g_Progress.levelMedals(c.iLevel), c.iMedal);
        }
        int nMedalWords = 0;
        for (int level = 0; level < LEVEL_COUNT; ++level)
            nMedalWords += g_Progress.levelMedals(level) != 0;
        EXPECT_EQ(nMedalWords, c.iMedal ? 1 : 0);
        EXPECT_EQ(SavedProgress().size(), 200u) << "the whole record is written";
        g_bTransitionActive = 0;
    }
}

TEST_F(PlayStates, ARefusedLevelAfterTheResultsWaitsWithTheInputClosedAndRecordsNothing)
{
    PlainLevel();
    StartPlay();
    g_Board.FreeLevel();
    g_Board.m_iState = BoardSummary;
    g_Board.m_iSubState = 3;
    g_Progress.level() = 3;
    const Bytes broken = {1, 5, 5, 9};
    ASSERT_EQ(Build(broken, GameTypeGroup, 0), 1);
    EXPECT_EQ(g_Board.m_iState, BoardPlay);
    for (int i = 0; i < 5; ++i)
        ClickCell(0, 0);
    Frames(100);
    EXPECT_EQ(g_Board.m_iBusy, 1);
    EXPECT_EQ(g_Progress.level(), 3);
    EXPECT_FALSE(FileExistsOnDisk(m_Dir / "Ada.sav"));
    EXPECT_EQ(g_bTransitionActive, 0);
}

} // namespace
