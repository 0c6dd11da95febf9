/*
 * Drives the frame timer from a settable clock, so the tests can jump whole seconds without
 * waiting, and checks the nested pause counts. A timer takes its zero from the clock at
 * construction, so g_fFakeNow has to be set first. The pause counts outlive a single call: the
 * pause test expects them at zero and leaves them there.
 */
#include "platform/framework.h"

#include <gtest/gtest.h>

namespace
{

double g_fFakeNow = 0;
double FakeNow() { return g_fFakeNow; }

TEST(FrameworkTimer, StandsWhileStoppedAndLeavesThePauseOut)
{
    g_fFakeNow = 100.0;
    CFrameworkTimer timer(FakeNow);
    double t = 0;
    float dt = 0;
    g_fFakeNow = 101.0;
    timer.GetTimeValues(&t, &dt);
    EXPECT_DOUBLE_EQ(t, 1.0);
    EXPECT_FLOAT_EQ(dt, 1.0f);

    timer.Stop();
    g_fFakeNow = 105.0;
    timer.GetTimeValues(&t, &dt);
    EXPECT_DOUBLE_EQ(t, 1.0);
    EXPECT_FLOAT_EQ(dt, 0.0f);

    timer.Start();
    g_fFakeNow = 105.5;
    timer.GetTimeValues(&t, &dt);
    EXPECT_DOUBLE_EQ(t, 1.5); // the four stopped seconds do not count
    EXPECT_FLOAT_EQ(dt, 0.5f);
}

TEST(FrameworkTimer, ElapsedNeverNegativeWhenTheSourceStepsBack)
{
    g_fFakeNow = 50.0;
    CFrameworkTimer timer(FakeNow);
    double t = 0;
    float dt = 0;
    g_fFakeNow = 52.0;
    timer.GetTimeValues(&t, &dt);
    g_fFakeNow = 51.0;
    timer.GetTimeValues(&t, &dt);
    // The total holds at 52 - 50 = 2 and does not fall back to 1.
    EXPECT_DOUBLE_EQ(t, 2.0);
    EXPECT_GE(dt, 0.0f);
}

TEST(FrameworkPause, CountsPausesAndNeverGoesBelowZero)
{
    EXPECT_FALSE(DXUTIsTimePaused());
    EXPECT_FALSE(DXUTIsRenderingPaused());

    DXUTPause(false, false); // a resume with nothing paused stays at zero
    // Had the stray resume taken the counts to -1, two pauses would reach only 1 and the first
    // resume would already clear them.
    DXUTPause(true, true);
    DXUTPause(true, true);
    EXPECT_TRUE(DXUTIsTimePaused());
    EXPECT_TRUE(DXUTIsRenderingPaused());
    DXUTPause(false, false);
    EXPECT_TRUE(DXUTIsTimePaused()) << "two pauses need two resumes";
    DXUTPause(false, false);
    EXPECT_FALSE(DXUTIsTimePaused());
    EXPECT_FALSE(DXUTIsRenderingPaused());

    // Pausing time alone counts rendering down, as the framework does.
    DXUTPause(true, false);
    EXPECT_TRUE(DXUTIsTimePaused());
    EXPECT_FALSE(DXUTIsRenderingPaused());
    DXUTPause(false, false);
    EXPECT_FALSE(DXUTIsTimePaused());
}

} // namespace
