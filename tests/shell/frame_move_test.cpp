#include "shell/frame.h"

#include <gtest/gtest.h>

namespace
{

TEST(FrameMove, ElapsedTimeOutsideItsRangeCountsAsTheLongestFrame)
{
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
        flags.ClearRaised();
        flags.Advance(0.03125f);
        EXPECT_FALSE(flags.IsRaised(Tick250ms)) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(flags.m_fAccumulated[Tick250ms], 0.25f);
    flags.ClearRaised();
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
    flags.Advance(0.3f);
    EXPECT_TRUE(flags.IsRaised(Tick25ms) && flags.IsRaised(Tick50ms) && flags.IsRaised(Tick100ms) &&
                flags.IsRaised(Tick250ms));
    EXPECT_FALSE(flags.IsRaised(Tick500ms) || flags.IsRaised(Tick1s));
    for (int i = 0; i < TickCount; ++i)
        EXPECT_LE(flags.m_fAccumulated[i], GetTickPeriod(static_cast<TickPeriod>(i)));
}

} // namespace
