// The comics of the data set played through the game's own frame move and mouse callback: the intro
// from a click on the menu's play hot spot to the first interlude, its slides left to run or clicked through, and the
// ending into the credits, with the intro's end saved and no failure in the log.
#include "device_fixture.h"
#include "screens/back.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "shell/player_files.h"
#include "support/test_profile.h"

#include <cmath>
#include <cstring>

namespace
{

constexpr float kFrame = 0.04f;

struct SSlidePlayed
{
    int m_iSheet, m_iCaption, m_nFrames;
};

class ComicsRun : public FrameMoveOnDevice
{
protected:
    void SetUp() override
    {
        FrameMoveOnDevice::SetUp();
        ResetProgress(true);
        g_Progress.timedMode() = 0;
        for (int id = TIP_FIRST; id <= TIP_LAST; ++id)
            g_Progress.tipShown(id) = 1;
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
        ResetProgress(true);
        FrameMoveOnDevice::TearDown();
    }
    // Frames until the game mode becomes the one given: the slides as they ran, counted from the first
    // frame that moved each one. With a click time, the player clicks once a slide's clock reaches it.
    std::vector<SSlidePlayed> PlayUntil(int iMode, float fClickAt = -1)
    {
        std::vector<SSlidePlayed> slides;
        const CKeyScene& scene = g_Back.m_Scene;
        int iSlide = -1;
        bool bClicked = false;
        for (int n = 0; n < 8000 && g_GameMode != iMode; ++n)
        {
            const bool bComics = g_GameMode == GameModeComics && !g_bTransitionActive;
            if (bComics && scene.m_iSlide != iSlide)
            {
                iSlide = scene.m_iSlide;
                slides.push_back({scene.m_Sheet.GetEntryIndex(), scene.m_iCaption, 0});
                bClicked = false;
            }
            // The press reaches the comics' update on the frame after the button goes down.
            const bool bDown = bComics && fClickAt > 0 && !bClicked && scene.m_fClock + kFrame >= fClickAt;
            MouseProc(bDown, false, false, false, false, 0, 400, 300);
            bClicked = bClicked || bDown;
            const float fClockBefore = scene.m_fClock;
            Frame(kFrame);
            if (bComics && !slides.empty() && (scene.m_fClock != fClockBefore || scene.m_iSlide != iSlide))
                ++slides.back().m_nFrames;
        }
        return slides;
    }
    int32_t SavedSlot(int iSlot)
    {
        std::string saved;
        int32_t iValue = -1;
        if (ReadTextFile(m_Dir / "Runner.sav", saved) && saved.size() == 800u)
            std::memcpy(&iValue, saved.data() + 4 * iSlot, 4);
        return iValue;
    }
    static std::vector<int> Sheets(const std::vector<SSlidePlayed>& slides)
    {
        std::vector<int> v;
        for (const SSlidePlayed& s : slides)
            v.push_back(s.m_iSheet);
        return v;
    }
    static std::vector<int> Captions(const std::vector<SSlidePlayed>& slides)
    {
        std::vector<int> v;
        for (const SSlidePlayed& s : slides)
            v.push_back(s.m_iCaption);
        return v;
    }

    CTestProfile m_Profile{L"Runner"};
};

TEST_F(ComicsRun, TheIntroRunsFromTheMenusTurnToTheFirstInterludeWithOrWithoutClicks)
{
    for (float fClickAt : {-1.0f, 5.0f})
    {
        SCOPED_TRACE(fClickAt);
        ResetProgress(true);
        g_Progress.timedMode() = 0;
        SaveProgress();
        ASSERT_EQ(SavedSlot(6), 0);
        std::remove((m_Dir / "error.log").c_str());
        // The last run ended in the middle of its turn to the interlude.
        g_bTransitionActive = 0;
        SetGameMode(GameModeMainMenu, 0, 0);
        ASSERT_EQ(g_Back.GetState(), MENU);
        Frame(kFrame);
        // The play hot spot, pressed and released at its centre, turns a player who has not seen the
        // intro to the comics.
        CSprite play(1, 0, 0);
        const SpriteBox box = play.GetFrameRect(g_Back.m_Sheet);
        const int x = box.m_iX + box.m_iW / 2, y = box.m_iY + box.m_iH / 2;
        MouseProc(true, false, false, false, false, 0, x, y);
        Frame(kFrame);
        MouseProc(false, false, false, false, false, 0, x, y);
        for (int n = 0; n < 20 && !g_bTransitionActive; ++n)
            Frame(kFrame);
        ASSERT_TRUE(g_bTransitionActive);
        EXPECT_EQ(g_iTransitionMode, GameModeComics);
        EXPECT_EQ(g_iTransitionA, 0);
        const std::vector<SSlidePlayed> slides = PlayUntil(GameModeHiddenObjects, fClickAt);

        EXPECT_EQ(Sheets(slides), (std::vector<int>{3, 3, 3, 5, 5, 5, 7, 7, 7, 9, 9}));
        const std::vector<int> captions = {208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218};
        EXPECT_EQ(Captions(slides), captions);
        const float fSlide = fClickAt > 0 ? 5.5f : 10.0f;
        for (const SSlidePlayed& s : slides)
            EXPECT_NEAR(static_cast<float>(s.m_nFrames) * kFrame, fSlide, 0.1f) << s.m_iCaption;

        EXPECT_EQ(g_GameMode, GameModeHiddenObjects);
        EXPECT_EQ(g_Back.GetState(), HIDDENOBJECTS);
        EXPECT_EQ(g_Back.m_iArgA, 20);
        EXPECT_EQ(g_Back.m_iArgB, -1);
        EXPECT_FALSE(g_Back.m_Scene.m_Sheet.IsLoaded());
        EXPECT_EQ(g_Progress.introSeen(), 1);
        EXPECT_EQ(SavedSlot(6), 1);
        EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
    }
}

TEST_F(ComicsRun, TheEndingRunsItsTwelveSlidesIntoTheCreditsThatReturnToTheHighScores)
{
    g_Progress.introSeen() = 1;
    g_Progress.interludeStage() = 2;
    SetGameMode(GameModeComics, 1, 0);
    const std::vector<SSlidePlayed> slides = PlayUntil(GameModeCredits);
    EXPECT_EQ(Sheets(slides), (std::vector<int>{11, 11, 11, 13, 13, 13, 15, 15, 15, 17, 17, 17}));
    std::vector<int> captions;
    for (int id = 219; id <= 230; ++id)
        captions.push_back(id);
    EXPECT_EQ(Captions(slides), captions);
    for (const SSlidePlayed& s : slides)
        EXPECT_NEAR(static_cast<float>(s.m_nFrames) * kFrame, 10.0f, 0.1f) << s.m_iCaption;
    EXPECT_EQ(g_GameMode, GameModeCredits);
    EXPECT_EQ(g_iLoadingStep, 1) << "the credits keep a = 1 for the menu";
    EXPECT_EQ(g_Back.GetState(), MENU);
    EXPECT_EQ(SavedSlot(6), 1) << "the ending saved the progress";
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
}

} // namespace
