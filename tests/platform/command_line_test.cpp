/*
 * Checks how command-line arguments end up in SFrameworkFlags. Each test hands a list of arguments
 * to Parse, which fills a default-made set of flags, so a field that no argument sets is compared
 * with its default. One test passes a long list of well-formed flags in one go; the other walks a
 * table of missing, malformed and unknown arguments and expects the defaults to survive them.
 */
#include "platform/framework.h"

#include <gtest/gtest.h>

namespace
{

SFrameworkFlags Parse(std::vector<std::string> args)
{
    SFrameworkFlags flags;
    ParseFrameworkCommandLine(args, flags);
    return flags;
}

TEST(FrameworkCommandLine, ReadsEveryFlagInEitherCaseAndPrefix)
{
    // The windowed and full-screen flags are both expected to be set: parsing records each by
    // itself and settles no conflict between them. A start position may be negative, as
    // -startx:-20 shows, while the table below turns down -width:-800.
    SFrameworkFlags f = Parse({"-adapter:1", "/WINDOWED", "-FullScreen", "-forcehal", "-forceref", "-forcepurehwvp",
                               "-forcehwvp", "-forceswvp", "-width:1024", "-Height:768", "-startx:-20", "-starty:40",
                               "-constantframetime:0.02", "-quitafterframe:30", "-noerrormsgboxes"});
    EXPECT_EQ(f.m_nAdapter, 1);
    EXPECT_TRUE(f.m_bForceWindowed);
    EXPECT_TRUE(f.m_bForceFullScreen);
    EXPECT_TRUE(f.m_bForceHAL && f.m_bForceREF && f.m_bForcePureHWVP && f.m_bForceHWVP && f.m_bForceSWVP);
    EXPECT_EQ(f.m_nWidth, 1024);
    EXPECT_EQ(f.m_nHeight, 768);
    EXPECT_EQ(f.m_nStartX, -20);
    EXPECT_EQ(f.m_nStartY, 40);
    EXPECT_TRUE(f.m_bConstantFrameTime);
    EXPECT_FLOAT_EQ(f.m_fTimePerFrame, 0.02f);
    EXPECT_EQ(f.m_nQuitAfterFrame, 30);
    EXPECT_TRUE(f.m_bNoErrorMsgBoxes);
}

struct SFlagCase
{
    std::vector<std::string> m_Args;
    bool m_bConstant;
    // A rejected step must leave this at 0.0333 and m_bConstant false, so a bad value is not half
    // applied.
    float m_fTimePerFrame;
    int m_nQuitAfter;
    int m_nWidth;
};

TEST(FrameworkCommandLine, SkipsUnknownFlagsAndUnusableValues)
{
    const SFlagCase cases[] = {
        {{"-constantframetime"}, true, 0.0333f, 0, 0},                // no value: the framework's default step
        {{"-constantframetime:abc"}, false, 0.0333f, 0, 0},           // not a number
        {{"-constantframetime:-1"}, false, 0.0333f, 0, 0},            // not a forward step
        {{"-quitafterframe"}, false, 0.0333f, 0, 0},                  // a count is required
        {{"-quitafterframe:12x"}, false, 0.0333f, 0, 0},              // trailing junk
        {{"-quitafterframe:0"}, false, 0.0333f, 0, 0},                // zero frames means nothing
        {{"-width:-800"}, false, 0.0333f, 0, 0},                      // a size is positive
        {{"-bogus", "-width:640"}, false, 0.0333f, 0, 640},           // unknown flags are skipped
        {{"width:640", "--", "-"}, false, 0.0333f, 0, 0},             // not flags at all
        {{"-widthx:640", "-quitafterframe:5"}, false, 0.0333f, 5, 0}, // names match whole
    };
    for (const SFlagCase& c : cases)
    {
        SFrameworkFlags f = Parse(c.m_Args);
        // The first argument names the row in a failure, so the rows with two flags appear as
        // -bogus and -widthx:640.
        std::string label = c.m_Args[0];
        EXPECT_EQ(f.m_bConstantFrameTime, c.m_bConstant) << label;
        EXPECT_FLOAT_EQ(f.m_fTimePerFrame, c.m_fTimePerFrame) << label;
        EXPECT_EQ(f.m_nQuitAfterFrame, c.m_nQuitAfter) << label;
        EXPECT_EQ(f.m_nWidth, c.m_nWidth) << label;
    }
}

} // namespace
