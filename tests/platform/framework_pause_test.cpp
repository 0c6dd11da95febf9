// The framework's pause counts across focus changes, the Pause key and minimising, before and after
// the game allows pausing (when its loading has ended).
#include "support/framework_run.h"

#include <string>

namespace
{

using namespace framework_test;

// One step of a row. All but LoadingEnds are queued as SDL events; LoadingEnds changes a variable
// directly.
enum EStep
{
    FocusLost,
    FocusGained,
    PauseKey,
    Minimise,
    Restore,
    LoadingEnds,
};

struct SCounts
{
    // Nested counts rather than switches: zero means running, and two holders of a pause must both
    // let go before time moves again.
    int m_nTime, m_nRendering;
    bool operator==(const SCounts& other) const
    {
        return m_nTime == other.m_nTime && m_nRendering == other.m_nRendering;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SCounts; otherwise a failure would print raw bytes.
void PrintTo(const SCounts& counts, std::ostream* pOut)
{
    *pOut << "(time " << counts.m_nTime << ", rendering " << counts.m_nRendering << ")";
}

// The game's answer to whether losing the focus may pause it.
bool s_bPauseAllowed = false;
void AllowPauseWhenInactive(bool bAllowed)
{
    s_bPauseAllowed = bAllowed;
    DXUTSetCallbackMayPauseWhenInactive([] { return s_bPauseAllowed; });
}

void Push(EStep eStep)
{
    switch (eStep)
    {
    case FocusLost:
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        break;
    case FocusGained:
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        break;
    case PauseKey:
        PushKey(SDLK_PAUSE);
        break;
    case Minimise:
        PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        break;
    case Restore:
        PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        break;
    case LoadingEnds:
        AllowPauseWhenInactive(true);
        break;
    }
}

struct SRow
{
    const char* m_pszName;
    bool m_bLoaded; // pausing is allowed from the start
    // Each step is paired with the counts expected once it has taken effect, not those before it.
    std::vector<std::pair<EStep, SCounts>> m_Steps;
};

TEST(FrameworkPause, CountsAcrossFocusThePauseKeyAndMinimising)
{
    const SRow rows[] = {
        {"before loading ends, the background does not pause", false, {{FocusLost, {0, 0}}, {FocusGained, {0, 0}}}},
        {"after loading, a focus loss pauses time only", true, {{FocusLost, {1, 0}}, {FocusGained, {0, 0}}}},
        {"loading that ends in the background pauses at the next idle step",
         false,
         {{FocusLost, {0, 0}}, {LoadingEnds, {1, 0}}, {FocusGained, {0, 0}}}},
        {"the Pause key toggles time", false, {{PauseKey, {1, 0}}, {PauseKey, {0, 0}}}},
        {"a Pause before loading outlasts a trip to another window",
         false,
         {{PauseKey, {1, 0}}, {FocusLost, {1, 0}}, {FocusGained, {1, 0}}, {PauseKey, {0, 0}}}},
        {"a Pause after loading outlasts a trip to another window",
         true,
         {{PauseKey, {1, 0}}, {FocusLost, {2, 0}}, {FocusGained, {1, 0}}, {PauseKey, {0, 0}}}},
        {"minimising pauses time and rendering", false, {{Minimise, {1, 1}}, {Restore, {0, 0}}}},
        {"a second minimise message takes no second pause",
         false,
         {{Minimise, {1, 1}}, {Minimise, {1, 1}}, {Restore, {0, 0}}, {Restore, {0, 0}}}},
        {"minimised after a focus loss, restored, then back",
         true,
         {{FocusLost, {1, 0}}, {Minimise, {2, 1}}, {Restore, {1, 0}}, {FocusGained, {0, 0}}}},
        {"a focus gain while active gives nothing back", true, {{PauseKey, {1, 0}}, {FocusGained, {1, 0}}}},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.m_pszName);
        std::vector<SCounts> seen;
        auto record = [&seen]
        {
            SCounts counts;
            DXUTGetPauseCounts(&counts.m_nTime, &counts.m_nRendering);
            seen.push_back(counts);
        };
        // A step's counts are read in the frame after its events were handled, before the next step.
        std::vector<std::function<void()>> steps = {[&row] { AllowPauseWhenInactive(row.m_bLoaded); }};
        for (size_t i = 0; i < row.m_Steps.size(); ++i)
            steps.push_back(
                [&, i]
                {
                    if (i > 0)
                        record();
                    Push(row.m_Steps[i].first);
                });
        steps.push_back(record);
        RunFrames(steps);
        ASSERT_EQ(seen.size(), row.m_Steps.size());
        for (size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], row.m_Steps[i].second) << "after step " << i;
    }
}

// Once loading has ended, a focus loss stops the clock while the frames go on, so that the frame
// render can lay its overlay over a picture that no longer moves.
TEST(FrameworkPause, AFocusLossAfterLoadingStopsTimeButNotTheFrames)
{
    static std::vector<double> s_Times;
    static int s_nRenders = 0;
    DXUTSetCallbackFrameRender([](IDirect3DDevice9*, double, float) { ++s_nRenders; });
    auto time = [] { s_Times.push_back(DXUTGetTime()); };
    RunFrames({[] { AllowPauseWhenInactive(true); }, time, [] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }, time,
               time, [] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }, time},
              {"-constantframetime:0.25"});
    ASSERT_EQ(s_Times.size(), 4u);
    EXPECT_DOUBLE_EQ(s_Times[0], 0.5);
    EXPECT_DOUBLE_EQ(s_Times[1], 0.75) << "the frame of the focus loss still ran";
    EXPECT_DOUBLE_EQ(s_Times[2], 0.75) << "time stands while the window is in the background";
    EXPECT_DOUBLE_EQ(s_Times[3], 1.0) << "and runs again once it is back";
    EXPECT_GE(s_nRenders, 7) << "rendering never stopped";
}

} // namespace
