// The frame's order and the level states: the intro, the first second, the shake, the HUD's easing,
// the clock, the won and failed sequences, the results and the completion record.
#include "play_fixture.h"

namespace
{

class PlayStates : public PlayTest
{
};

TEST_F(PlayStates, SmokeAGroupClearedAndSettled)
{
    Picture(false, GameTypeGroup, {"aab", "abc", "cdd"});
    StartPlay();
    ClickCell(0, 0);
    EXPECT_EQ(Text(36), "36") << "4 * 3 * 3";
    EXPECT_TRUE(SettleWithin(200));
}

} // namespace
