#include "shell/frame.h"

#include <gtest/gtest.h>
#include <memory>

namespace
{

TEST(FrameMove, ElapsedTimeOutsideItsRangeCountsAsTheLongestFrame)
{
    // A negative time becomes 0.04, not 0, just as one that is too long does. Zero and 0.04 itself
    // are inside the range and pass unchanged.
    const struct
    {
        float m_fIn, m_fOut;
    } cases[] = {{-0.01f, 0.04f}, {0.0f, 0.0f}, {0.02f, 0.02f}, {0.04f, 0.04f}, {0.0401f, 0.04f}, {0.5f, 0.04f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ClampFrameTime(c.m_fIn), c.m_fOut) << c.m_fIn;
}

TEST(TickFlags, RiseOncePerPeriodPassedStrictly)
{
    TickFlags flags;
    flags.Reset();
    // 0.03125 s is exact in binary: eight frames make exactly 0.25 s, which is not yet past the period.
    for (int frame = 1; frame <= 8; ++frame)
    {
        // Cleared before each step, so that the check sees only what this frame raised.
        flags.ClearRaised();
        flags.Advance(0.03125f);
        EXPECT_FALSE(flags.IsRaised(Tick250ms)) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(flags.m_fAccumulated[Tick250ms], 0.25f);
    flags.ClearRaised();
    // The ninth frame brings the sum to 0.28125 s, which is past 0.25 s, so the flag rises and
    // 0.03125 s is carried over.
    flags.Advance(0.03125f);
    EXPECT_TRUE(flags.IsRaised(Tick250ms)) << "the flag comes in the next frame";
    EXPECT_FLOAT_EQ(flags.m_fAccumulated[Tick250ms], 0.03125f);

    // A frame longer than a period raises that flag once and keeps the remainder within one period.
    flags.Reset();
    flags.Advance(0.04f);
    EXPECT_TRUE(flags.IsRaised(Tick25ms));
    EXPECT_FALSE(flags.IsRaised(Tick50ms));
    EXPECT_NEAR(flags.m_fAccumulated[Tick25ms], 0.015f, 1e-6);
    flags.Reset();
    // 0.3 s holds twelve periods of 25 ms, yet the result is one raised flag, not a count. It
    // passes 250 ms but not 500 ms.
    flags.Advance(0.3f);
    EXPECT_TRUE(flags.IsRaised(Tick25ms) && flags.IsRaised(Tick50ms) && flags.IsRaised(Tick100ms) &&
                flags.IsRaised(Tick250ms));
    EXPECT_FALSE(flags.IsRaised(Tick500ms) || flags.IsRaised(Tick1s));
    // The remainder may equal a whole period, since a flag rises only when the period is exceeded;
    // hence less-or-equal.
    for (int i = 0; i < TickCount; ++i)
        EXPECT_LE(flags.m_fAccumulated[i], GetTickPeriod(static_cast<TickPeriod>(i)));
}

} // namespace

// Frame move driven directly on the recording device, over the real packs of the built data set.
#include "device_fixture.h"
#include "game/board.h"
#include "game/effects_manager.h"
#include "media/mesh_manager.h"
#include "media/paths.h"
#include "media/resource_pack.h"
#include "media/string_table.h"
#include "media/texture_manager.h"
#include "platform/framework.h"
#include "platform/recording_device.h"
#include "platform/system.h"
#include "platform/test_support.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "shell/device_callbacks.h"
#include "shell/display_mode.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "shell/player_files.h"
#include "shell/transitions.h"
#include "support/game_strings.h"
#include "support/test_support.h"

namespace
{

TEST_F(FrameMoveOnDevice, LoadingRunsEachLoadOnceAtItsThresholdThenZoomsToTheMenu)
{
    g_GameMode = GameModeLoading;
    g_iLoadingStep = 0;
    g_Back.m_iPhase = 0;
    g_bCustomCursorOption = 1;
    g_bCustomCursor = 0;
    Frame();
    EXPECT_EQ(g_iLoadingStep, 0) << "waits for the loading screen to fade in";
    g_Back.m_iPhase = 1;
    Frame();
    EXPECT_EQ(g_iLoadingStep, 1);
    EXPECT_EQ(g_fLoadingProgress, 0.0f) << "the first loading frame shows the bar's first row";

    int nSpritesFrame = -1, nMeshesFrame = -1, nDoneFrame = -1;
    for (int frame = 1; frame <= 100 && g_iLoadingStep == 1; ++frame)
    {
        const bool bSprites = g_Board.m_Sprites.IsLoaded(), bMeshes = g_MeshManager.GetCount() > 0;
        Frame();
        if (!bSprites && g_Board.m_Sprites.IsLoaded())
            nSpritesFrame = frame;
        if (!bMeshes && g_MeshManager.GetCount() > 0)
            nMeshesFrame = frame;
        if (g_iLoadingStep == 2)
            nDoneFrame = frame;
    }
    // At 0.08 a frame the progress passes 2.5 in frame 32, 4.5 in frame 57 and reaches 6 in frame 75.
    EXPECT_EQ(nSpritesFrame, 32);
    EXPECT_EQ(nMeshesFrame, 57);
    EXPECT_NEAR(nDoneFrame, 75, 1) << "float steps of 0.08 may fall just short of 6 in frame 75";
    EXPECT_EQ(g_fLoadingProgress, 6.0f);
    EXPECT_TRUE(g_EffectsManager.m_Sprites.IsLoaded());
    EXPECT_TRUE(g_InterfaceManager.m_Sprites.IsLoaded());
    EXPECT_TRUE(g_InterfaceManager.m_IngameSprites.IsLoaded());
    EXPECT_EQ(g_MeshManager.GetCount(), 3);
    EXPECT_NE(g_TextureManager.GetTexture(g_iMeshTexture), nullptr);
    EXPECT_EQ(g_bCustomCursor, 1) << "the cursor setting takes effect";
    EXPECT_TRUE(FileExistsOnDisk(m_Dir / "hs.dat")) << "the default hall of fame is written";
    EXPECT_EQ(g_bPauseAllowed, 0);

    Frame();
    EXPECT_EQ(g_iLoadingStep, 3);
    EXPECT_EQ(g_bPauseAllowed, 1) << "from now on losing the focus pauses";
    EXPECT_EQ(g_bTransitionActive, 1);
    EXPECT_EQ(g_iTransitionMode, GameModeMainMenu);
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
}

// After the loading steps, entering the puzzle builds the profile's level from the pack of the board
// shape the level is played on, with its captions and score strings, and no failure line.
TEST_F(FrameMoveOnDevice, EnteringThePuzzleBuildsTheLevelFromThePackOfItsShape)
{
    CStringTable table;
    ASSERT_TRUE(LoadGameStrings(table));
    g_pStringTable = &table;
    g_GameMode = GameModeLoading;
    g_iLoadingStep = 0;
    g_Back.m_iPhase = 1;
    for (int frame = 0; frame < 200 && g_iLoadingStep < 2; ++frame)
        Frame();
    ASSERT_GE(g_iLoadingStep, 2);
    ResetProgress(true);
    g_Progress.totalScore() = 1234;
    auto text = [&table](int id) { return WideToUtf8(table.GetText(id)); };
    for (int iShape : {0, 1, 2})
        for (int iLevel : {0, 47, 95})
        {
            SCOPED_TRACE(testing::Message() << "shape " << iShape << ", level " << iLevel);
            g_Progress.boardShape() = iShape;
            g_Progress.level() = iLevel;
            SetGameMode(GameModePuzzle, iLevel, 0);
            ASSERT_NE(g_Board.m_ppCells, nullptr);
            if (iShape != 1)
            {
                EXPECT_EQ(g_Board.m_bHexagonal, iShape == 0 ? 1 : 0);
            }
            // The board is the pack's entry of that level, cell by cell.
            DWORD nSize = 0;
            std::unique_ptr<BYTE[]> entry(
                g_ResourcePack.ReadEntry(g_Board.m_bHexagonal ? L"levhexa.qlp" : L"levrect.qlp", iLevel, &nSize));
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry[0], g_Board.m_bHexagonal);
            ASSERT_EQ(g_Board.m_iCols, entry[1] + 3);
            ASSERT_EQ(g_Board.m_iRows, entry[2] + 2);
            EXPECT_EQ(g_Board.m_iExitCol, entry[3] + 2);
            for (int k = 0; k < entry[1] * entry[2]; ++k)
                EXPECT_EQ(g_Board.m_ppCells[2 + k % entry[1]][1 + k / entry[1]].m_iKind, entry[4 + 3 * k]) << k;
            EXPECT_EQ(text(36), "0");
            EXPECT_EQ(text(37), "1234");
            EXPECT_EQ(text(76), text(80) + " " + std::to_string(iLevel + 1));
        }
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
    g_Board.FreeLevel();
    g_pStringTable = nullptr;
}

TEST_F(FrameMoveOnDevice, TheIntroSkipsToItsLastSecondOnAClickInItsMiddle)
{
    // A click moves phases 1 and 2 on to 3 and leaves 0 and 3 alone. Phases 4 and 5 end the intro
    // with or without a click: the phase returns to 0 and a transition starts.
    struct
    {
        int m_nPhase;
        bool m_bClick;
        int m_nPhaseAfter;
        bool m_bFade;
    } const cases[] = {
        {0, true, 0, false},  {1, true, 3, false}, {2, true, 3, false}, {3, true, 3, false},
        {1, false, 1, false}, {4, false, 0, true}, {5, true, 0, true},
    };
    for (const auto& c : cases)
    {
        g_GameMode = GameModeIntro;
        g_bTransitionActive = 0;
        g_Back.m_iPhase = c.m_nPhase;
        // Differs from the 1.0 expected after a phase change, so a timer that was not restarted is
        // noticed.
        g_Back.m_fPhaseTimer = 0.5f;
        g_LeftButtonEdge = c.m_bClick ? MouseEdgePressed : MouseEdgeUp;
        g_bLeftDown = c.m_bClick ? 1 : 0;
        Frame();
        EXPECT_EQ(g_Back.m_iPhase, c.m_nPhaseAfter) << "phase " << c.m_nPhase << " click " << c.m_bClick;
        EXPECT_EQ(g_bTransitionActive != 0, c.m_bFade) << "phase " << c.m_nPhase;
        if (c.m_nPhaseAfter != c.m_nPhase)
        {
            EXPECT_EQ(g_Back.m_fPhaseTimer, 1.0f);
        }
        g_bLeftDown = 0;
    }
}

TEST_F(FrameMoveOnDevice, ARunningTransitionOrABlockingWindowHoldsTheModesButLoading)
{
    struct
    {
        bool m_bTransition, m_bBlocked;
        bool m_bIntroMoves, m_bLoadingMoves;
    } const cases[] = {
        {false, false, true, true},
        {true, false, false, true},
        {false, true, false, true},
    };
    for (const auto& c : cases)
    {
        g_GameMode = GameModeIntro;
        g_Back.m_iPhase = 1;
        g_LeftButtonEdge = MouseEdgePressed;
        g_bLeftDown = 1;
        g_bTransitionActive = c.m_bTransition;
        // A bare window that blocks input.
        const int kBlocking[] = {WND_MESSAGE, 0, 0};
        if (c.m_bBlocked)
            g_InterfaceManager.OpenWindow(kBlocking, 3, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0);
        Frame();
        EXPECT_EQ(g_Back.m_iPhase == 3, c.m_bIntroMoves) << c.m_bTransition << c.m_bBlocked;

        g_GameMode = GameModeLoading;
        g_iLoadingStep = 1;
        g_fLoadingProgress = 1.0f;
        g_bTransitionActive = c.m_bTransition;
        Frame();
        EXPECT_EQ(g_fLoadingProgress > 1.0f, c.m_bLoadingMoves);
        g_bLeftDown = 0;
        g_bTransitionActive = 0;
        g_InterfaceManager.CloseAll(true);
        g_InterfaceManager.Update(0, 0);
    }
}

TEST_F(FrameMoveOnDevice, WhilePausedNothingMoves)
{
    g_GameMode = GameModeLoading;
    g_iLoadingStep = 1;
    g_fLoadingProgress = 1.0f;
    g_LeftButtonEdge = MouseEdgeUp;
    // The button goes down before the pause and stays down. The press must not be lost: its edge
    // appears in the first frame after the pause.
    g_bLeftDown = 1;
    DXUTPause(true, false);
    Frame();
    DXUTPause(false, false);
    EXPECT_EQ(g_fLoadingProgress, 1.0f);
    EXPECT_EQ(g_LeftButtonEdge, MouseEdgeUp) << "no edge while paused";
    Frame();
    EXPECT_EQ(g_LeftButtonEdge, MouseEdgePressed);
    g_bLeftDown = 0;
}

} // namespace
