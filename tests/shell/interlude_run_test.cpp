// The data set's interludes played through the game's own frame move, the mouse only through the input
// callback: the first interlude of a new game solved to the turn to the level screen with its stage on
// disk, the same with wrong clicks mixed in that change nothing, and the last one of the game through
// its celebration into the ending comics with the game recorded as finished.
#include "device_fixture.h"
#include "game/board.h"
#include "game/effects_manager.h"
#include "media/sprite.h"
#include "screens/back.h"
#include "shell/high_scores.h"
#include "shell/sound_fixture.h"
#include "support/test_profile.h"

#include <cstring>
#include <vector>

namespace
{

class InterludeRun : public FrameMoveOnDevice
{
protected:
    void SetUp() override
    {
        FrameMoveOnDevice::SetUp();
        MouseProc(false, false, false, false, false, 0, 0, 0);
        UpdateMouseButtons();
        UpdateMouseButtons();
    }
    void TearDown() override
    {
        MouseProc(false, false, false, false, false, 0, 0, 0);
        UpdateMouseButtons();
        UpdateMouseButtons();
        g_bTransitionActive = 0;
        g_GameMode = GameModeLogos;
        g_Board.FreeFlyers();
        g_EffectsManager.Clear();
        ResetProgress(true);
        FrameMoveOnDevice::TearDown();
    }
    // A new game's profile at that level and stage, every tip and conversation seen so that no window
    // stands in the way, and the interlude entered as the level screen enters it.
    void EnterInterlude(int iLevel, int iStage, int iSheet, int iKind)
    {
        ResetProgress(true);
        g_Progress.level() = iLevel;
        g_Progress.interludeStage() = iStage;
        g_Progress.totalScore() = 2500000;
        for (int id = TIP_FIRST; id <= TIP_LAST; ++id)
            g_Progress.tipShown(id) = 1;
        for (int id = CONVERSATION_FIRST; id <= CONVERSATION_LAST; ++id)
            g_Progress.conversationShown(id) = 1;
        SaveProgress();
        g_TickFlags.Reset();
        SetGameMode(GameModeHiddenObjects, iSheet, iKind);
    }
    // A press and a release at a place through the callback; the update sees the press a frame later.
    void Click(int x, int y)
    {
        MouseProc(true, false, false, false, false, 0, x, y);
        Frame();
        Frame();
        MouseProc(false, false, false, false, false, 0, x, y);
        Frame();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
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
    // The first object of a kind (parts, or another kind) and slot that can be clicked; -1 for none.
    static int FindObject(bool bPart, int iSlot)
    {
        int x, y;
        for (int i = 0; i < g_Back.m_iObjectCount; ++i)
        {
            const DWORD uFlags = g_Back.m_uObjectFlags[i];
            if ((GetObjectKind(uFlags) == 0) == bPart && (iSlot < 0 || GetObjectSlot(uFlags) == iSlot) &&
                IsPickable(i) && FreePoint(i, &x, &y))
                return i;
        }
        return -1;
    }
    void ClickObject(int i)
    {
        int x = 0, y = 0;
        ASSERT_TRUE(FreePoint(i, &x, &y));
        Click(x, y);
    }
    // Every part found, then every item used, each move let come to rest but the last.
    void Solve()
    {
        for (int n = 0; n < 200; ++n)
        {
            const int iPart = FindObject(true, -1);
            if (iPart >= 0)
            {
                ClickObject(iPart);
                Frames(30);
                continue;
            }
            int s = 0;
            while (s < kSceneSlots && g_Back.m_uSlotMask[s] != kSlotComplete)
                ++s;
            if (s == kSceneSlots)
                return;
            const int iTarget = FindObject(false, s);
            ASSERT_GE(iTarget, 0) << "slot " << s;
            Click(258 + 95 * s, 48);
            ASSERT_EQ(g_Back.m_iSelectedSlot, s);
            ClickObject(iTarget);
            // The last item used, the scene is left to end by itself.
            bool bAllUsed = true;
            for (DWORD uMask : g_Back.m_uSlotMask)
                bAllUsed = bAllUsed && (uMask & kSlotUsed) != 0;
            if (bAllUsed)
                return;
            Frames(30);
        }
    }
    // Frames until the mode is the one given; false when it does not come within the bound.
    bool RunUntil(int iMode, int nMax)
    {
        for (int n = 0; n < nMax && g_GameMode != iMode; ++n)
            Frame();
        return g_GameMode == iMode;
    }
    int32_t SavedSlot(int iSlot)
    {
        std::string saved;
        int32_t iValue = -99;
        if (ReadTextFile(m_Dir / "Seeker.sav", saved) && saved.size() == 800u)
            std::memcpy(&iValue, saved.data() + 4 * iSlot, 4);
        return iValue;
    }
    // What a click may change: the objects, the slots and the hint.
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

    CShellSounds m_Sounds;
    CTestProfile m_Profile{L"Seeker"};
};

TEST_F(InterludeRun, TheFirstInterludeIsSolvedAndTurnsToTheLevelScreenWithItsStageSaved)
{
    EnterInterlude(0, -1, 20, -1);
    ASSERT_EQ(g_Back.GetState(), HIDDENOBJECTS);
    EXPECT_TRUE(m_Sounds.Playing(SOUND_GAME_MUSIC));
    Frames(30);
    Solve();
    for (int k = 0; k < kSceneSlots; ++k)
        EXPECT_TRUE(g_Back.m_uSlotMask[k] & kSlotUsed) << k;
    ASSERT_TRUE(RunUntil(GameModeLevelScene, 500));
    EXPECT_EQ(g_Progress.interludeStage(), 0);
    EXPECT_EQ(SavedSlot(5), 0) << "the stage on disk";
    EXPECT_EQ(SavedSlot(1), 0) << "the level";
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
}

TEST_F(InterludeRun, WrongClicksChangeNothingOnTheWayToTheEnd)
{
    EnterInterlude(0, -1, 20, -1);
    Frames(30);
    // Slot 0's item made whole, slot 1's still missing its part.
    const int iPart0 = FindObject(true, 0), iPart1 = FindObject(true, 1), iTarget1 = FindObject(false, 1);
    ASSERT_GE(iPart0, 0);
    ASSERT_GE(iPart1, 0);
    ASSERT_GE(iTarget1, 0);
    // Every free part of slot 0, one after the other.
    for (int iPart = iPart0, n = 0; iPart >= 0 && n < 10; iPart = FindObject(true, 0), ++n)
    {
        ClickObject(iPart);
        Frames(30);
    }
    ASSERT_EQ(g_Back.m_uSlotMask[0], kSlotComplete);
    ASSERT_NE(g_Back.m_uSlotMask[1], kSlotComplete);

    const int x0 = static_cast<int>(g_Back.m_vObjectCentre[iTarget1].x);
    const int y0 = static_cast<int>(g_Back.m_vObjectCentre[iTarget1].y);
    struct SWrong
    {
        const char* m_pszName;
        bool m_bHold;
        int x, y;
        std::vector<int> m_Sounds;
    };
    const int px = static_cast<int>(g_Back.m_vObjectCentre[iPart1].x);
    const int py = static_cast<int>(g_Back.m_vObjectCentre[iPart1].y);
    const SWrong wrong[] = {
        {"an empty place", false, 30, 580, {}},
        {"a target with no item held", false, x0, y0, {}},
        {"the hint before its charge", false, 179, 35, {}},
        {"another slot's target with an item held", true, x0, y0, {12}},
        {"a part with an item held", true, px, py, {}},
        {"an incomplete slot with an item held", true, 353, 48, {}},
    };
    for (const SWrong& w : wrong)
    {
        SCOPED_TRACE(w.m_pszName);
        if (w.m_bHold && g_Back.m_iSelectedSlot != 0)
            Click(258, 48);
        ASSERT_EQ(g_Back.m_iSelectedSlot, w.m_bHold ? 0 : -1);
        for (int id = 0; id < SOUND_COUNT; ++id)
            if (id != SOUND_GAME_MUSIC)
                g_pSoundManager->Stop(id);
        const SSnapshot before = Snapshot();
        Click(w.x, w.y);
        Frames(5);
        EXPECT_TRUE(Snapshot() == before);
        std::vector<int> sounds;
        for (int id = 0; id < SOUND_COUNT; ++id)
            if (id != SOUND_GAME_MUSIC && m_Sounds.Playing(id))
                sounds.push_back(id);
        EXPECT_EQ(sounds, w.m_Sounds);
    }
    // Let go of the item with the right button, and the scene plays on to its end.
    MouseProc(false, true, false, false, false, 0, 400, 300);
    Frames(2);
    MouseProc(false, false, false, false, false, 0, 400, 300);
    Frames(2);
    EXPECT_EQ(g_Back.m_iSelectedSlot, -1);
    Solve();
    ASSERT_TRUE(RunUntil(GameModeLevelScene, 500));
    EXPECT_EQ(SavedSlot(5), 0);
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
}

TEST_F(InterludeRun, TheLastInterludeCelebratesAndEndsTheGameIntoTheEndingComics)
{
    SetDefaultHighScores();
    EnterInterlude(96, 2, 33, 2);
    ASSERT_EQ(g_Back.GetState(), HIDDENOBJECTS);
    Frames(30);
    Solve();
    // Four bursts a second apart, then the firework; the turn once it has gone.
    int nFrames = 0;
    std::vector<int> steps = {g_Back.m_iCelebration};
    while (g_GameMode == GameModeHiddenObjects && nFrames++ < 1000)
    {
        Frame();
        if (g_Back.m_iCelebration != steps.back())
            steps.push_back(g_Back.m_iCelebration);
    }
    if (steps.front() == 0)
        steps.erase(steps.begin());
    EXPECT_EQ(steps, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(g_GameMode, GameModeComics);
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
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
}

} // namespace
