// The data set's interludes played through the game's own frame move and frame render, the mouse only
// through the input callback and every interlude started by the level screen's start button: the first
// interlude of a new game with its conversation and tips clicked away, solved to the turn back with its
// stage on disk; the same with wrong clicks and pauses mixed in that change nothing; the pause menu's
// leave for a new player and for one who has finished the game; and the last interlude of the game
// through its celebration, the ending and the credits to the high scores.
#include "device_fixture.h"
#include "game/board.h"
#include "game/effects_manager.h"
#include "media/sprite.h"
#include "player_hand.h"
#include "screens/back.h"
#include "screens/level_scene.h"
#include "shell/high_scores.h"
#include "shell/sound_fixture.h"
#include "support/test_profile.h"

#include <cstring>
#include <vector>

namespace
{

constexpr float kDt = 0.04f;
constexpr int kSlotY = 48;
constexpr int kPauseX = 622, kHintX = 179, kButtonY = 35;
// The kinds of objects: parts, targets, and scenery, which may cover parts.
constexpr int kPart = 0, kTarget = 1, kScenery = 3;

int SlotX(int k) { return 258 + 95 * k; }

class InterludeRun : public FrameMoveOnDevice
{
protected:
    void SetUp() override
    {
        FrameMoveOnDevice::SetUp();
        ASSERT_TRUE(LoadScreenSprites());
        CPlayerHand::LetGo();
        // The particles draw from the generator; the run draws the same every time.
        crt::srand(7);
    }
    void TearDown() override
    {
        g_InterfaceManager.CloseAll(true);
        g_InterfaceManager.Update(0, 0);
        CPlayerHand::LetGo();
        g_bTransitionActive = 0;
        g_GameMode = GameModeLogos;
        g_iLoadingStep = 0;
        g_iPendingTip = -1;
        g_fPendingTipDelay = 0;
        g_Board.FreeFlyers();
        g_EffectsManager.Clear();
        ResetProgress(true);
        FrameMoveOnDevice::TearDown();
    }
    // A frame moved and drawn.
    void Step()
    {
        Frame(kDt);
        m_Recorder.ClearDraws();
        OnFrameRender(m_Recorder.GetDevice(), m_fTime, kDt);
    }

    // A new game of a player who has seen the intro: the first interlude ahead, no tip and no
    // conversation seen; on disk as the menu left it.
    static void UseNewGame()
    {
        ResetProgress(true);
        g_Progress.introSeen() = 1;
        g_Progress.timedMode() = 0;
        SaveProgress();
    }
    // A tip or a conversation on top, once it has come in, clicked away: a tip by its close button, a
    // conversation a line a click. Its id goes on the list of those shown; false when none is open.
    bool ClickAwayWindow()
    {
        const CInterfaceWindow* pTop = g_InterfaceManager.GetFocusWindow();
        if (!pTop || (pTop->m_iId != WND_CONVERSATION && (pTop->m_iId < TIP_FIRST || pTop->m_iId > TIP_LAST)))
            return false;
        const int id = pTop->m_iId;
        m_Shown.push_back(id);
        m_Hand.Settle();
        if (id == WND_CONVERSATION)
            for (int i = 0; i < 20 && g_InterfaceManager.FindWindow(WND_CONVERSATION); ++i)
            {
                m_Hand.ClickAt(400, 300);
                m_Hand.Frames(12);
            }
        else
            EXPECT_TRUE(m_Hand.ClickElement(ID_CLOSETEXT)) << "tip " << id;
        m_Hand.Settle();
        return true;
    }
    // Frames until the condition holds, the tips and conversations that show clicked away; false when
    // it did not come within the frames given.
    template <typename F> bool PlayUntil(F done, int nMax = 1000)
    {
        for (int n = 0; n < nMax && !done(); ++n)
            if (!ClickAwayWindow())
                Step();
        return done();
    }
    // The level screen of the progress in memory, as the menu opens it, its start button pressed at its
    // centre, and the interlude it leads to at rest with its top bar in.
    void StartFromTheLevelScreen(int iSheet, int iKind)
    {
        SetGameMode(GameModeLevelScene, 1, 0);
        ASSERT_TRUE(PlayUntil([] { return g_LevelScene.m_fReveal >= 1 && g_InterfaceManager.GetWindowCount() == 0; }));
        CSprite start(4, 0, 0);
        start.m_iStep = ButtonStart;
        const SpriteBox box = start.GetFrameRect(g_LevelScene.m_SceneSprites);
        m_Hand.ClickAt(box.m_iX + box.m_iW / 2, box.m_iY + box.m_iH / 2);
        ASSERT_TRUE(PlayUntil([] { return g_bTransitionActive != 0; }, 20)) << "the press, then the turn";
        EXPECT_EQ(g_iTransitionMode, GameModeHiddenObjects);
        EXPECT_EQ(g_iTransitionA, iSheet);
        EXPECT_EQ(g_iTransitionB, iKind);
        ASSERT_TRUE(PlayUntil(
            []
            {
                return g_GameMode == GameModeHiddenObjects && !g_bTransitionActive && g_Back.m_fHudIntro <= 0 &&
                       g_InterfaceManager.GetWindowCount() == 0;
            }));
        ASSERT_EQ(g_Back.GetState(), HIDDENOBJECTS);
    }

    static bool IsPickable(int i) { return g_Back.m_iObjectState[i] == ObjectIdle && g_Back.m_fObjectAlpha[i] != 0; }
    // A point of the object's box that no object the pick would take first holds.
    static bool FreePoint(int i, int* px, int* py)
    {
        const SpriteBox& box = g_Back.m_ObjectBox[i];
        for (int y = box.m_iY; y < box.m_iY + box.m_iH; ++y)
            for (int x = box.m_iX; x < box.m_iX + box.m_iW; ++x)
            {
                bool bFree = true;
                for (int k = i + 1; k < g_Back.m_iObjectCount && bFree; ++k)
                {
                    const SpriteBox& b = g_Back.m_ObjectBox[k];
                    bFree = !(IsPickable(k) && IsPointInRect(x, y, b.m_iX, b.m_iY, b.m_iW, b.m_iH));
                }
                if (bFree)
                {
                    *px = x;
                    *py = y;
                    return true;
                }
            }
        return false;
    }
    // The first object of the kind and slot (-1 for any) that can be clicked; -1 for none.
    static int FindObject(int iKind, int iSlot)
    {
        int x, y;
        for (int i = 0; i < g_Back.m_iObjectCount; ++i)
        {
            const DWORD uFlags = g_Back.m_uObjectFlags[i];
            if (GetObjectKind(uFlags) == iKind && (iSlot < 0 || GetObjectSlot(uFlags) == iSlot) && IsPickable(i) &&
                FreePoint(i, &x, &y))
                return i;
        }
        return -1;
    }
    // A point of the picture below the bar that no object the pick could take holds.
    static bool EmptyPoint(int* px, int* py)
    {
        for (int y = 100; y < 600; y += 5)
            for (int x = 5; x < 800; x += 5)
            {
                bool bEmpty = true;
                for (int i = 0; i < g_Back.m_iObjectCount && bEmpty; ++i)
                {
                    const SpriteBox& b = g_Back.m_ObjectBox[i];
                    bEmpty = !(IsPickable(i) && IsPointInRect(x, y, b.m_iX, b.m_iY, b.m_iW, b.m_iH));
                }
                if (bEmpty)
                {
                    *px = x;
                    *py = y;
                    return true;
                }
            }
        return false;
    }
    void ClickObject(int i)
    {
        int x = 0, y = 0;
        ASSERT_TRUE(FreePoint(i, &x, &y));
        m_Hand.ClickAt(x, y);
    }
    void ClickSlot(int k) { m_Hand.ClickAt(SlotX(k), kSlotY); }
    static bool AllUsed()
    {
        for (DWORD uMask : g_Back.m_uSlotMask)
            if (!(uMask & kSlotUsed))
                return false;
        return true;
    }
    // Frames until no object of the scene appears or leaves.
    void Rest()
    {
        EXPECT_TRUE(PlayUntil(
            []
            {
                for (int i = 0; i < g_Back.m_iObjectCount; ++i)
                    if (g_Back.m_iObjectState[i] == ObjectAppearing || g_Back.m_iObjectState[i] == ObjectLeaving)
                        return false;
                return true;
            },
            200));
    }
    // A player who knows the scene: every free part found, then every whole item used on its target,
    // each move let come to rest but the last, after which the scene ends by itself. A click that a tip
    // took on its way in is made again.
    void Solve()
    {
        for (int n = 0; n < 400; ++n)
        {
            if (ClickAwayWindow())
                continue;
            const int iPart = FindObject(kPart, -1);
            int s = -1, iTarget = -1;
            for (int k = 0; k < kSceneSlots && iPart < 0 && s < 0; ++k)
                if (g_Back.m_uSlotMask[k] == kSlotComplete && (iTarget = FindObject(kTarget, k)) >= 0)
                    s = k;
            if (iPart < 0 && s < 0)
                return;
            // A part is picked with no item held, an item used with its slot held, once its glow has
            // risen.
            if (g_Back.m_iSelectedSlot != s)
            {
                if (s >= 0)
                {
                    EXPECT_TRUE(PlayUntil([s] { return g_Back.m_fSlotGlow[s] >= 1; }, 100));
                }
                ClickSlot(s >= 0 ? s : g_Back.m_iSelectedSlot);
                continue;
            }
            if (iPart >= 0)
            {
                ClickObject(iPart);
                Rest();
                continue;
            }
            ClickObject(iTarget);
            if (AllUsed())
                return;
            Rest();
        }
        FAIL() << "the scene did not come to its end";
    }
    // The parts of one slot after another found until one slot is whole, and its glow risen, with the
    // tip it may bring clicked away; that slot, or -1.
    int CompleteOneSlot()
    {
        for (int s = 0; s < kSceneSlots; ++s)
        {
            for (int i = FindObject(kPart, s); i >= 0 && g_Back.m_uSlotMask[s] != kSlotComplete;
                 i = FindObject(kPart, s))
            {
                ClickObject(i);
                Rest();
            }
            if (g_Back.m_uSlotMask[s] != kSlotComplete)
                continue;
            EXPECT_TRUE(PlayUntil(
                [s]
                { return g_Back.m_fSlotGlow[s] >= 1 && g_iPendingTip < 0 && g_InterfaceManager.GetWindowCount() == 0; },
                200));
            return s;
        }
        return -1;
    }
    int32_t SavedSlot(int iSlot)
    {
        std::string saved;
        int32_t iValue = -99;
        if (ReadTextFile(m_Dir / "Seeker.sav", saved) && saved.size() == 800u)
            std::memcpy(&iValue, saved.data() + 4 * iSlot, 4);
        return iValue;
    }
    // What a click may change: the objects, the slots, the hint.
    struct SSnapshot
    {
        std::vector<int> m_States;
        std::vector<DWORD> m_Masks;
        int m_iSelected, m_iHint;
        bool operator==(const SSnapshot& o) const
        {
            return m_States == o.m_States && m_Masks == o.m_Masks && m_iSelected == o.m_iSelected &&
                   m_iHint == o.m_iHint;
        }
    };
    static SSnapshot Snapshot()
    {
        return {std::vector<int>(g_Back.m_iObjectState, g_Back.m_iObjectState + g_Back.m_iObjectCount),
                std::vector<DWORD>(std::begin(g_Back.m_uSlotMask), std::end(g_Back.m_uSlotMask)),
                g_Back.m_iSelectedSlot, g_Back.m_iHintObject};
    }
    // The short sounds that play, the music left out.
    std::vector<int> Sounds()
    {
        std::vector<int> sounds;
        for (int id = 0; id < SOUND_COUNT; ++id)
            if (id != SOUND_GAME_MUSIC && m_Sounds.Playing(id))
                sounds.push_back(id);
        return sounds;
    }
    // A click that leaves the scene as it was, with the short sounds given and no window.
    void ExpectClickChangesNothing(int x, int y, const std::vector<int>& sounds)
    {
        for (int id = 0; id < SOUND_COUNT; ++id)
            if (id != SOUND_GAME_MUSIC)
                g_pSoundManager->Stop(id);
        const SSnapshot before = Snapshot();
        m_Hand.ClickAt(x, y);
        m_Hand.Frames(5);
        EXPECT_TRUE(Snapshot() == before);
        EXPECT_EQ(Sounds(), sounds);
        EXPECT_EQ(g_InterfaceManager.GetWindowCount(), 0);
    }

    CShellSounds m_Sounds;
    CTestProfile m_Profile{L"Seeker"};
    CPlayerHand m_Hand{[this] { Step(); }};
    // The tips and conversations that showed, in order.
    std::vector<int> m_Shown;
};

TEST_F(InterludeRun, TheFirstInterludeIsStartedSolvedAndTurnsToTheLevelScreenWithItsStageSaved)
{
    UseNewGame();
    StartFromTheLevelScreen(20, -1);
    EXPECT_EQ(m_Shown, (std::vector<int>{66, WND_CONVERSATION, 65})) << "the level screen's tip, then the scene's";
    EXPECT_TRUE(m_Sounds.Playing(SOUND_GAME_MUSIC));
    Solve();
    for (int k = 0; k < kSceneSlots; ++k)
        EXPECT_TRUE(g_Back.m_uSlotMask[k] & kSlotUsed) << k;
    ASSERT_TRUE(PlayUntil([] { return g_GameMode == GameModeLevelScene && !g_bTransitionActive; }));
    EXPECT_EQ(m_Shown.back(), 62) << "how to use an item, once a slot other than the first was whole";
    EXPECT_EQ(g_LevelScene.m_bInterludeNext, 0) << "the first level is next";
    EXPECT_EQ(g_Progress.interludeStage(), 0);
    EXPECT_EQ(SavedSlot(5), 0) << "the stage on disk";
    EXPECT_EQ(SavedSlot(1), 0) << "the level";
    for (int id : {62, 65, 66, 71})
        EXPECT_EQ(SavedSlot(id), 1) << id << " seen, on disk";
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
}

TEST_F(InterludeRun, WrongClicksAndPausesChangeNothingOnTheWayToTheEnd)
{
    UseNewGame();
    StartFromTheLevelScreen(20, -1);
    // The hint charges for 20 s of play; it is clicked while that is still ahead.
    ASSERT_LT(g_Back.m_fHintCharge, 20.0f);
    {
        SCOPED_TRACE("the hint before its charge");
        ExpectClickChangesNothing(kHintX, kButtonY, {});
    }
    // One slot's item made whole; another slot still misses a part.
    const int iHeld = CompleteOneSlot();
    ASSERT_GE(iHeld, 0);
    int iOther = 0;
    while (iOther < kSceneSlots && g_Back.m_uSlotMask[iOther] == kSlotComplete)
        ++iOther;
    ASSERT_LT(iOther, kSceneSlots);
    int iTarget = -1;
    for (int k = 0; k < kSceneSlots && iTarget < 0; ++k)
        if (k != iHeld)
            iTarget = FindObject(kTarget, k);
    ASSERT_GE(iTarget, 0) << "another slot's target";
    int tx = 0, ty = 0, ex = 0, ey = 0;
    ASSERT_TRUE(FreePoint(iTarget, &tx, &ty));
    ASSERT_TRUE(EmptyPoint(&ex, &ey));

    struct SWrong
    {
        const char* m_pszName;
        bool m_bHold;
        int x, y;
        std::vector<int> m_Sounds;
    };
    std::vector<SWrong> wrong = {
        {"an empty place", false, ex, ey, {}},
        {"a target with no item held", false, tx, ty, {}},
        {"an incomplete slot", false, SlotX(iOther), kSlotY, {}},
        {"another slot's target with an item held", true, tx, ty, {12}},
        {"an incomplete slot with an item held", true, SlotX(iOther), kSlotY, {}},
    };
    // Those the scene offers: a part left to click, scenery the pick can take.
    int x = 0, y = 0;
    const int iPart = FindObject(kPart, -1), iScenery = FindObject(kScenery, -1);
    if (iPart >= 0 && FreePoint(iPart, &x, &y))
        wrong.push_back({"a part with an item held", true, x, y, {}});
    if (iScenery >= 0 && FreePoint(iScenery, &x, &y))
    {
        wrong.push_back({"scenery", false, x, y, {}});
        wrong.push_back({"scenery with an item held", true, x, y, {12}});
    }
    for (const SWrong& w : wrong)
    {
        SCOPED_TRACE(w.m_pszName);
        if ((g_Back.m_iSelectedSlot == iHeld) != w.m_bHold)
            ClickSlot(iHeld);
        ASSERT_EQ(g_Back.m_iSelectedSlot, w.m_bHold ? iHeld : -1);
        ExpectClickChangesNothing(w.x, w.y, w.m_Sounds);
    }
    // Let go of the item with the right button.
    m_Hand.ClickAt(400, 300, true);
    EXPECT_EQ(g_Back.m_iSelectedSlot, -1);

    // Paused by the pause button and by Escape, resumed by the window's first button: the scene stands
    // while the window is open and is as it was after.
    for (bool bEscape : {false, true})
    {
        SCOPED_TRACE(bEscape ? "Escape" : "the pause button");
        const SSnapshot before = Snapshot();
        if (bEscape)
            KeyboardProc(VK_ESCAPE, true, false);
        else
            m_Hand.ClickAt(kPauseX, kButtonY);
        ASSERT_NE(g_InterfaceManager.FindWindow(WND_PAUSE), nullptr);
        EXPECT_EQ(g_Back.m_bPauseOpen, bEscape ? 0 : 1);
        ASSERT_TRUE(m_Hand.Settle());
        const float fCharge = g_Back.m_fHintCharge;
        m_Hand.Frames(25);
        EXPECT_EQ(g_Back.m_fHintCharge, fCharge) << "nothing runs under the pause window";
        ASSERT_TRUE(m_Hand.ClickElement(ID_CLOSE));
        ASSERT_TRUE(m_Hand.Settle());
        // The window blocks input to the end of the frame it goes in.
        m_Hand.Frames(1);
        EXPECT_EQ(g_InterfaceManager.inputBlocked, 0);
        EXPECT_EQ(g_InterfaceManager.FindWindow(WND_PAUSE), nullptr);
        EXPECT_EQ(g_Back.m_bPauseOpen, 0);
        EXPECT_TRUE(Snapshot() == before);
    }

    Solve();
    ASSERT_TRUE(AllUsed());
    ASSERT_TRUE(PlayUntil([] { return g_GameMode == GameModeLevelScene && !g_bTransitionActive; }));
    EXPECT_EQ(SavedSlot(5), 0);
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
}

TEST_F(InterludeRun, ThePauseMenusLeaveStartsANewGameAndKeepsWhatAFinishedGameWon)
{
    // A player on his first game, and one who has finished the game and plays it again: all his tips
    // seen and a medal won.
    for (bool bFinished : {false, true})
    {
        SCOPED_TRACE(bFinished ? "a finished game" : "a new game");
        UseNewGame();
        if (bFinished)
        {
            g_Progress.gameFinished() = 1;
            for (int id = TIP_FIRST; id <= TIP_LAST; ++id)
                g_Progress.tipShown(id) = 1;
            g_Progress.levelMedals(5) = 3;
            SaveProgress();
        }
        m_Shown.clear();
        StartFromTheLevelScreen(20, -1);
        EXPECT_EQ(m_Shown,
                  bFinished ? std::vector<int>{WND_CONVERSATION} : (std::vector<int>{66, WND_CONVERSATION, 65}));
        const int iPart = FindObject(kPart, -1);
        ASSERT_GE(iPart, 0);
        ClickObject(iPart);
        Rest();

        m_Hand.ClickAt(kPauseX, kButtonY);
        ASSERT_TRUE(m_Hand.Settle());
        ASSERT_TRUE(m_Hand.ClickElement(ID_LEAVEGAME));
        ASSERT_TRUE(m_Hand.Settle());
        ASSERT_TRUE(m_Hand.ClickElement(ID_CONFIRMLEAVE));
        EXPECT_TRUE(g_bTransitionActive);
        EXPECT_EQ(g_iTransitionMode, GameModeMainMenu);
        EXPECT_EQ(g_InterfaceManager.GetWindowCount(), 0) << "every window goes at once";
        ASSERT_TRUE(PlayUntil([] { return g_GameMode == GameModeMainMenu && !g_bTransitionActive; }));
        EXPECT_EQ(g_Back.GetState(), MENU);

        // A new game either way; what the finished game won stays.
        const struct
        {
            const char* m_pszName;
            int m_iSlot, m_iValue;
        } saved[] = {
            {"the level", 1, 0},
            {"the stage", 5, -1},
            {"the intro seen", 6, 0},
            {"the play style", 10, -1},
            {"the scene's conversation", 71, 0},
            {"the game finished", 33, bFinished ? 1 : 0},
            {"the scene's tip", 65, bFinished ? 1 : 0},
            {"the level screen's tip", 66, bFinished ? 1 : 0},
            {"a medal", MEDALS_FIRST + 5, bFinished ? 3 : 0},
        };
        for (const auto& s : saved)
        {
            EXPECT_EQ(g_Progress.slots[s.m_iSlot], s.m_iValue) << s.m_pszName;
            EXPECT_EQ(SavedSlot(s.m_iSlot), s.m_iValue) << s.m_pszName << ", on disk";
        }
    }
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
}

TEST_F(InterludeRun, TheLastInterludeCelebratesAndEndsTheGameThroughTheEndingAndTheCreditsToTheHighScores)
{
    SetDefaultHighScores();
    ResetProgress(true);
    g_Progress.level() = 96;
    g_Progress.interludeStage() = 2;
    g_Progress.totalScore() = 2500000;
    g_Progress.introSeen() = 1;
    g_Progress.timedMode() = 0;
    for (int id = TIP_FIRST; id <= TIP_LAST; ++id)
        g_Progress.tipShown(id) = 1;
    for (int id = CONVERSATION_FIRST; id <= CONVERSATION_LAST; ++id)
        g_Progress.conversationShown(id) = 1;
    SaveProgress();
    StartFromTheLevelScreen(33, 2);
    Solve();
    ASSERT_TRUE(AllUsed());
    // Four bursts a second apart, then the firework; the turn once it has gone.
    int nFrames = 0;
    std::vector<int> steps = {g_Back.m_iCelebration};
    while (g_GameMode == GameModeHiddenObjects && nFrames++ < 1000)
    {
        Step();
        if (g_Back.m_iCelebration != steps.back())
            steps.push_back(g_Back.m_iCelebration);
    }
    if (steps.front() == 0)
        steps.erase(steps.begin());
    EXPECT_EQ(steps, (std::vector<int>{2, 3, 4, 5}));
    ASSERT_EQ(g_GameMode, GameModeComics);
    EXPECT_EQ(g_Back.GetState(), ENDING);
    EXPECT_TRUE(m_Sounds.Playing(SOUND_MENU_MUSIC));
    // The game is over: the score in the hall of fame, a new game ahead that remembers the end.
    EXPECT_EQ(g_HallOfFame[0].score, 2500000u);
    EXPECT_EQ(std::wstring(g_HallOfFame[0].name), L"Seeker");
    EXPECT_EQ(g_Progress.level(), 0);
    EXPECT_EQ(g_Progress.totalScore(), 0);
    EXPECT_EQ(g_Progress.gameFinished(), 1);
    EXPECT_EQ(SavedSlot(33), 1);
    EXPECT_EQ(SavedSlot(5), -1);

    // The ending's slides run by themselves into the credits, which keep the way to the high scores.
    ASSERT_TRUE(PlayUntil([] { return g_GameMode == GameModeCredits && !g_bTransitionActive; }, 4000));
    EXPECT_EQ(g_iLoadingStep, 1);
    ASSERT_TRUE(PlayUntil([] { return g_fCreditsTime >= 2.0f; }, 100));
    EXPECT_GT(g_Board.m_Flyers.GetSize(), 0) << "the first texts show";
    m_Hand.ClickAt(400, 300);
    ASSERT_TRUE(g_bTransitionActive);
    EXPECT_EQ(g_iTransitionMode, GameModeMainMenu);
    EXPECT_EQ(g_iTransitionA, 1);
    ASSERT_TRUE(PlayUntil([] { return g_GameMode == GameModeMainMenu && !g_bTransitionActive; }, 100));
    ASSERT_TRUE(m_Hand.RunUntil([] { return g_InterfaceManager.FindWindow(WND_HIGHSCORES) != nullptr; }, 20));
    ASSERT_TRUE(m_Hand.Settle());
    EXPECT_NE(g_InterfaceManager.FindElement(ID_HIGHSCORETABLE), nullptr);
    EXPECT_EQ(std::wstring(g_HighScoreTable[0].name), L"Seeker");
    EXPECT_EQ(g_HighScoreTable[0].score, 2500000u);
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
}

} // namespace
