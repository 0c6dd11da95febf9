// The main menu and the level screen driven through the game's own frame move and mouse callback over
// the built data set, clicking at the centres its sets give: from the menu to a level, to the first
// interlude, and from the end of a chapter's last interlude through the chapter change to the next one.
#include "device_fixture.h"
#include "game/board.h"
#include "media/sprite.h"
#include "screens/back.h"
#include "screens/level_scene.h"
#include "support/game_strings.h"
#include "support/test_profile.h"

#include <cmath>

namespace
{

constexpr float kDt = 1.0f / 32.0f;

class LevelSceneRun : public FrameMoveOnDevice
{
protected:
    void SetUp() override
    {
        FrameMoveOnDevice::SetUp();
        ASSERT_TRUE(LoadGameStrings(m_Strings));
        g_pStringTable = &m_Strings;
    }
    void TearDown() override
    {
        g_Board.FreeLevel();
        g_GameMode = GameModeLogos;
        MouseProc(false, false, false, false, false, 0, 0, 0);
        g_bTransitionActive = 0;
        g_pStringTable = nullptr;
        FrameMoveOnDevice::TearDown();
    }
    // An untimed profile that has seen the intro, every tip and every conversation but the one given.
    static void UseProgress(int iLevel, int iStage, int iUnseenConversation = -1)
    {
        ResetProgress(true);
        g_Progress.level() = iLevel;
        g_Progress.interludeStage() = iStage;
        g_Progress.timedMode() = 0;
        g_Progress.introSeen() = 1;
        for (int id = TIP_FIRST; id <= TIP_LAST; ++id)
            g_Progress.tipShown(id) = 1;
        for (int id = CONVERSATION_FIRST; id <= CONVERSATION_LAST; ++id)
            g_Progress.conversationShown(id) = id == iUnseenConversation ? 0 : 1;
        MouseProc(false, false, false, false, false, 0, 0, 0);
        UpdateMouseButtons();
        UpdateMouseButtons();
        g_TickFlags.Reset();
        g_bTransitionActive = 0;
    }
    static std::pair<int, int> Centre(const CSpriteSet& set, int iAnim, int iStep)
    {
        CSprite sprite(iAnim, 0, 0);
        sprite.m_iStep = iStep;
        const SpriteBox box = sprite.GetFrameRect(set);
        return {box.m_iX + box.m_iW / 2, box.m_iY + box.m_iH / 2};
    }
    // A press and a release, each reaching the game in the frame after it is made.
    void ClickAt(std::pair<int, int> p)
    {
        MouseProc(true, false, false, false, false, 0, p.first, p.second);
        Frame(kDt);
        MouseProc(false, false, false, false, false, 0, p.first, p.second);
        Frame(kDt);
    }
    // Frames until the condition holds; false when it never did in the frames given.
    template <typename F> bool RunUntil(F done, int nFrames = 400)
    {
        for (int i = 0; i < nFrames && !done(); ++i)
            Frame(kDt);
        return done();
    }
    // The level screen settled: its transition over and its panel in.
    bool RunToLevelScreen()
    {
        return RunUntil(
            [] { return g_GameMode == GameModeLevelScene && !g_bTransitionActive && g_LevelScene.m_fReveal >= 1.0f; });
    }
    // Whether the built panel's start button is a circle of its own, clear of the hide box: the panel's
    // art, and not a stand-in for it.
    static bool PanelArtInPlace()
    {
        const CSpriteSet& panel = g_LevelScene.m_SceneSprites;
        const auto start = Centre(panel, 4, ButtonStart);
        if (IsPointInRect(start.first, start.second, 0, 0, 55, 35))
            return false;
        for (int b = 1; b < ButtonCount; ++b)
        {
            CSprite button(4, 0, 0);
            button.m_iStep = b;
            if (IsPointInButton(button.GetFrameRect(panel), start.first, start.second))
                return false;
        }
        return true;
    }
    // From the main menu's play hot spot to the settled level screen.
    void PlayFromTheMenu()
    {
        SetGameMode(GameModeMainMenu, 0, 0);
        ASSERT_EQ(g_Back.GetState(), MENU);
        Frame(kDt);
        ClickAt(Centre(g_Back.m_Sheet, 1, 0));
        ASSERT_TRUE(RunUntil([] { return g_bTransitionActive != 0; }, 20)) << "the press plays, then the zoom";
        EXPECT_EQ(g_iTransitionMode, GameModeLevelScene);
        ASSERT_TRUE(RunToLevelScreen());
    }
    // The start button, and the transition it begins, to its switch.
    void Start(int iMode, int a, int b)
    {
        ClickAt(Centre(g_LevelScene.m_SceneSprites, 4, ButtonStart));
        ASSERT_TRUE(RunUntil([] { return g_bTransitionActive != 0; }, 20));
        EXPECT_EQ(g_iTransitionMode, iMode);
        EXPECT_EQ(g_iTransitionA, a);
        EXPECT_EQ(g_iTransitionB, b);
        ASSERT_TRUE(RunUntil([iMode] { return g_GameMode == iMode; }));
    }

    CStringTable m_Strings;
    CTestProfile m_Profile{L"Runner"};
};

TEST_F(LevelSceneRun, TheMenuLeadsThroughTheLevelScreenToTheLevelAndToTheFirstInterlude)
{
    UseProgress(3, 0);
    PlayFromTheMenu();
    if (!PanelArtInPlace())
        GTEST_SKIP() << "the data set's level panel is still a stand-in whose buttons share one box";
    EXPECT_EQ(g_LevelScene.m_iChapterSheet, 43);
    Start(GameModePuzzle, 3, 0);
    EXPECT_TRUE(RunUntil([] { return g_Board.m_iState == BoardPlay && !g_bTransitionActive; }));
    EXPECT_NE(g_Board.m_ppCells, nullptr) << "the level is on the board";

    // A new game: the first interlude comes before the first level.
    g_Board.FreeLevel();
    UseProgress(0, -1);
    PlayFromTheMenu();
    Start(GameModeHiddenObjects, 20, -1);
    EXPECT_EQ(g_Back.GetState(), HIDDENOBJECTS);
    EXPECT_EQ(g_Back.m_iArgA, 20);
    EXPECT_EQ(g_Back.m_iArgB, -1);
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
}

TEST_F(LevelSceneRun, TheLastInterludeOfAChapterLeadsThroughTheChapterChangeToTheNextChaptersFirst)
{
    // Chapter 1's last interlude ends: its stage goes back to the next chapter's start.
    UseProgress(24, 2, 74);
    SetGameMode(GameModeHiddenObjects, 21, 2);
    ASSERT_EQ(g_Back.GetState(), HIDDENOBJECTS);
    g_Progress.interludeStage() = -1;
    BeginTransition(GameModeLevelScene, 0, 0, TransitionTurn);
    ASSERT_TRUE(RunUntil([] { return g_GameMode == GameModeLevelScene && !g_bTransitionActive; }));

    // The finished chapter's picture, its badge rising, the flash, the next chapter's picture.
    EXPECT_EQ(g_LevelScene.m_iChapterSheet, 43);
    ASSERT_TRUE(RunUntil([] { return g_LevelScene.m_iSequence == 1; }, 4));
    EXPECT_EQ(g_LevelScene.m_iSequenceStep, 0);
    ASSERT_TRUE(RunUntil([] { return g_LevelScene.m_iSequenceStep == 1; }, 80));
    EXPECT_EQ(g_LevelScene.m_iChapterSheet, 43);
    ASSERT_TRUE(RunUntil([] { return g_LevelScene.m_iSequenceStep == 2; }, 20));
    EXPECT_EQ(g_LevelScene.m_iChapterSheet, 44);
    ASSERT_TRUE(RunUntil([] { return g_LevelScene.m_iSequence == 0; }, 40));
    EXPECT_EQ(g_Progress.conversationShown(74), 1);
    // The conversation is clicked away, a line a click, then the panel comes back.
    for (int i = 0; i < 20 && g_InterfaceManager.GetWindowCount() > 0; ++i)
    {
        ClickAt({400, 300});
        RunUntil([] { return false; }, 16);
    }
    ASSERT_EQ(g_InterfaceManager.GetWindowCount(), 0);
    ASSERT_TRUE(RunToLevelScreen());
    if (!PanelArtInPlace())
        GTEST_SKIP() << "the data set's level panel is still a stand-in whose buttons share one box";
    Start(GameModeHiddenObjects, 24, -1);
    EXPECT_EQ(g_Back.m_iArgA, 24);
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
}

} // namespace
