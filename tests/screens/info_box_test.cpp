// The info box in time on the test's font (every line 16 pixels): its delay, pop and fades, the same
// row asked twice, the shrunk, exact and scrolling boxes with their scroll cycle, the rules of the
// elements' hover, leave and click, and the box as drawn.
#include "interface_fixture.h"

#include <cmath>

namespace
{

using namespace interface_test;

class InfoBox : public InterfaceTest
{
protected:
    static CInterfaceManager& Box() { return g_InterfaceManager; }
    // Updates without a window, each a full pass that ends with the box's timing.
    static void Run(int nFrames, float dt)
    {
        for (int i = 0; i < nFrames; ++i)
            g_InterfaceManager.Update(dt, 0);
    }
    // A text of n lines.
    static std::wstring Lines(int n)
    {
        std::wstring text = L"Ok";
        for (int i = 1; i < n; ++i)
            text += L"\nOk";
        return text;
    }
    // Where each line's first glyph is drawn, and how many of its rows.
    static std::vector<std::pair<float, int>> LineRows(const std::vector<SDrawRecord>& glyphs)
    {
        std::vector<std::pair<float, int>> lines;
        for (const SDrawRecord& d : glyphs)
            if (d.m_vPosition.x == 196.0f)
                lines.push_back({d.m_vPosition.y, static_cast<int>(d.m_SourceRect.bottom - d.m_SourceRect.top)});
        return lines;
    }
    static std::vector<LONG> Rect()
    {
        return {Box().m_BoxRect.left, Box().m_BoxRect.top, Box().m_BoxRect.right, Box().m_BoxRect.bottom};
    }
};

TEST_F(InfoBox, ItWaitsASecondThenPopsAndFadesInInAQuarterAndFadesOutAtFourASecond)
{
    Box().ShowInfoBox(0);
    // Row 0 asks for (170, 30, 300, fitted): one line, centred in its 26 pixels.
    EXPECT_EQ(Rect(), (std::vector<LONG>{166, 31, 478, 59}));
    EXPECT_EQ(Box().m_iBoxLastRow, 0);
    Run(32, 1.0f / 32);
    EXPECT_EQ(Box().m_fBoxAlpha, 0.0f) << "a second of delay";
    EXPECT_EQ(Box().m_fBoxBounce, 5.0f);
    for (int k = 1; k <= 9; ++k)
    {
        Run(1, 1.0f / 32);
        EXPECT_EQ(Box().m_fBoxAlpha, std::min(1.0f, k / 8.0f)) << k;
        EXPECT_EQ(Box().m_fBoxBounce, std::max(0.0f, 5.0f - 0.625f * k)) << k;
        EXPECT_EQ(Box().m_fBoxBouncePhase, 0.625f * std::min(k, 8)) << "the phase stops with the pop";
    }

    // Asking for it again changes nothing; no row fades it out, the text staying until it has gone.
    Box().ShowInfoBox(0);
    EXPECT_EQ(Box().m_fBoxBounce, 0.0f);
    Box().ShowInfoBox(-1);
    Run(4, 1.0f / 32);
    EXPECT_EQ(Box().m_fBoxAlpha, 0.5f);
    EXPECT_EQ(Box().m_iBoxLastRow, 0);
    Run(5, 1.0f / 32);
    EXPECT_EQ(Box().m_fBoxAlpha, 0.0f);
    EXPECT_EQ(Box().m_iBoxLastRow, -1);

    // A row outside the table is no row.
    Box().ShowInfoBox(34);
    EXPECT_EQ(Box().m_iBoxRow, -1);
}

TEST_F(InfoBox, AnotherRowWhileTheBoxShowsReplacesItAtOnceAndTheSameRowTwiceKeepsItsPop)
{
    Box().ShowInfoBox(0);
    Run(34, 1.0f / 32);
    const float fAlpha = Box().m_fBoxAlpha, fBounce = Box().m_fBoxBounce, fPhase = Box().m_fBoxBouncePhase;
    Box().ShowInfoBox(0);
    EXPECT_EQ(Box().m_fBoxBounce, fBounce);
    EXPECT_EQ(Box().m_fBoxBouncePhase, fPhase);
    EXPECT_LE(Box().m_fBoxDelay, 0.0f);

    Box().ShowInfoBox(1);
    EXPECT_EQ(Box().m_iBoxLastRow, 1);
    EXPECT_EQ(Box().m_iBoxStringId, 96);
    EXPECT_EQ(Box().m_fBoxBounce, 5.0f) << "the new text pops";
    Run(1, 1.0f / 32);
    EXPECT_EQ(Box().m_fBoxAlpha, fAlpha + 0.125f) << "without a delay, from the alpha it had";
}

TEST_F(InfoBox, ATextTallerThanItsBoxScrollsAfterTwoSecondsAtSixPixelsASecondAndRestsTwoAtItsEnd)
{
    struct
    {
        int nLines;
        std::vector<LONG> rect;
        int bScrolls;
    } const cases[] = {
        // Rows 16 to 18 ask for 80 pixels, centred across the screen: a shorter text shrinks the box
        // about its middle, one that fits exactly keeps it, a taller one scrolls.
        {2, {196, 120, 608, 164}, 0},
        {5, {196, 96, 608, 188}, 0},
        {8, {196, 96, 608, 188}, 1},
    };
    for (int iRow : {16, 17, 18})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "row " << iRow << ", " << c.nLines << " lines");
            m_Strings.SetString(InfoBoxRows[iRow].m_iString, Lines(c.nLines).c_str());
            Box().HideInfoBox();
            Box().ShowInfoBox(iRow);
            EXPECT_EQ(Rect(), c.rect);
            EXPECT_EQ(Box().m_bBoxScrolls, c.bScrolls);
        }
    // The exact fit after a scrolling row does not scroll.
    m_Strings.SetString(111, Lines(5).c_str());
    Box().ShowInfoBox(17);
    EXPECT_EQ(Box().m_bBoxScrolls, 0);

    // Eight lines overflow 48 pixels.
    Box().HideInfoBox();
    m_Strings.SetString(112, Lines(8).c_str());
    Box().ShowInfoBox(18);
    EXPECT_EQ(Box().m_fBoxOverflow, 48.0f);
    const float dt = 1.0f / 16;
    Run(16, dt);
    ASSERT_EQ(Box().m_fBoxAlpha, 0.0f) << "the delay";
    for (int nCycle = 0; nCycle < 2; ++nCycle)
    {
        SCOPED_TRACE(nCycle);
        Run(31, dt);
        EXPECT_EQ(Box().m_fBoxScroll, nCycle == 0 ? 0.0f : 48.0f) << "resting";
        Run(1, dt);
        EXPECT_EQ(Box().m_fBoxScroll, 0.0f) << "back at its top after two seconds";
        Run(16, dt);
        EXPECT_EQ(Box().m_fBoxScroll, 6.0f);
        Run(111, dt);
        EXPECT_EQ(Box().m_fBoxScroll, 47.625f);
        EXPECT_LE(Box().m_fBoxPause, 0.0f);
        Run(1, dt);
        EXPECT_EQ(Box().m_fBoxScroll, 48.0f);
        EXPECT_EQ(Box().m_fBoxPause, 2.0f) << "the end rests";
    }
}

TEST_F(InfoBox, TheElementsHoverAsksTheirRowsLeavingClearsOnlyTheirOwnAndAClickOrHidingRemovesItAtOnce)
{
    Open({1, 0, 0,                                 //
          UI_BUTTON, 10, 100, 100, 80, -1, -1, 16, //
          UI_BUTTON, 11, 100, 200, 80, -1, -1, -1});
    Frame(false, 110, 105);
    EXPECT_EQ(Box().m_iBoxRow, 16);
    for (int i = 0; i < 42; ++i)
        Frame(false, 110, 105);
    EXPECT_EQ(Box().m_fBoxAlpha, 1.0f);

    // Something else asks for its own row; leaving the button keeps it.
    Box().ShowInfoBox(3);
    Frame(false, 110, 150);
    EXPECT_EQ(Box().m_iBoxRow, 3);
    EXPECT_EQ(Box().m_fBoxAlpha, 1.0f) << "the leave ends the pass before the timing";

    // A button without a row fades the box out.
    Frame(false, 110, 205);
    EXPECT_EQ(Box().m_iBoxRow, -1);
    Frame(false, 110, 205);
    EXPECT_EQ(Box().m_fBoxAlpha, 0.875f);

    // Back on the first button while the box still shows: no new delay.
    Frame(false, 110, 150);
    Frame(false, 110, 105);
    EXPECT_EQ(Box().m_iBoxRow, 16);
    Frame(false, 110, 105);
    EXPECT_GT(Box().m_fBoxAlpha, 0.875f);
    Frame(true, 110, 105);
    Frame(true, 110, 105);
    Frame(false, 110, 105);
    EXPECT_EQ(Box().m_iBoxRow, -1) << "a click removes it";
    EXPECT_EQ(Box().m_fBoxAlpha, 0.0f);

    Box().ShowInfoBox(16);
    Run(40, 1.0f / 32);
    Box().HideInfoBox();
    EXPECT_EQ(Box().m_iBoxRow, -1);
    EXPECT_EQ(Box().m_fBoxAlpha, 0.0f);
}

TEST_F(InfoBox, ItIsDrawnAfterTheWindowsAsAPanelThatSwingsInAndItsTextScrolledInItsBox)
{
    m_Strings.SetString(112, Lines(8).c_str());
    Open({1, 0, 0, UI_CHECKBOX, 5, 10, 20, -1, -1, -1, -1});
    Box().ShowInfoBox(18);
    EXPECT_TRUE(Pictures(Render(), 9, 0).empty()) << "nothing before it shows";
    Run(33, 1.0f / 32);

    // One frame into the pop: 4.375 pixels of swing at a phase of 0.625.
    const float p = std::cos(0.625f) * 4.375f;
    std::vector<SDrawRecord> draws = Render();
    const std::vector<SDrawRecord> corner = Pictures(draws, 9, 0);
    ASSERT_EQ(corner.size(), 1u);
    EXPECT_EQ(corner[0].m_vPosition.x, static_cast<float>(static_cast<int>(196 - p) - 6));
    EXPECT_EQ(corner[0].m_vPosition.y, static_cast<float>(static_cast<int>(96 - p) - 6));
    EXPECT_EQ(corner[0].m_Colour, AlphaColour(0.125f * 0.8f));
    const std::vector<SDrawRecord> bottom = Pictures(draws, 9, 8);
    ASSERT_EQ(bottom.size(), 1u);
    EXPECT_EQ(bottom[0].m_vPosition.x, static_cast<float>(static_cast<int>(196 - p) + static_cast<int>(412 + 2 * p)));
    size_t nBox = draws.size(), nWindow = draws.size();
    for (size_t i = 0; i < draws.size(); ++i)
    {
        const RECT& r = draws[i].m_SourceRect;
        if (r.left == PictureLeft(9, 0) && r.top == PictureTop(9, 0))
            nBox = i;
        if (r.left == PictureLeft(2, 1) && r.top == PictureTop(2, 1))
            nWindow = i;
    }
    EXPECT_LT(nWindow, nBox) << "over the windows";

    // Settled, its text resting at its top: the panel on the box, the text from its left edge.
    Run(8, 1.0f / 32);
    draws = Render();
    const std::vector<SDrawRecord> settled = Pictures(draws, 9, 0);
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_EQ(settled[0].m_vPosition.x, 190.0f);
    EXPECT_EQ(settled[0].m_vPosition.y, 90.0f);
    EXPECT_EQ(settled[0].m_Colour, AlphaColour(0.8f));
    const std::vector<SDrawRecord> resting = Glyphs(draws, 2);
    ASSERT_FALSE(resting.empty());
    EXPECT_EQ(resting[0].m_vPosition.x, 196.0f);
    EXPECT_EQ(resting[0].m_Colour, 0xFFFFFFFFu);
    EXPECT_EQ(LineRows(resting),
              (std::vector<std::pair<float, int>>{{96, 16}, {112, 16}, {128, 16}, {144, 16}, {160, 16}, {176, 12}}))
        << "clipped to the box";
    // 6 pixels up after a second of scrolling, cut to the box at both ends.
    Run(56 + 31, 1.0f / 32);
    ASSERT_EQ(Box().m_fBoxScroll, 6.0f);
    EXPECT_EQ(LineRows(Glyphs(Render(), 2)),
              (std::vector<std::pair<float, int>>{
                  {96, 10}, {106, 16}, {122, 16}, {138, 16}, {154, 16}, {170, 16}, {186, 2}}));
}

} // namespace
