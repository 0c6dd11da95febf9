// The windows' life: a rising window's fade and slide, the close mirrored, the removal, the focus, the
// input block through a fade-out, the close operations and the find orders.
#include "interface_fixture.h"

#include <algorithm>

namespace
{

using namespace interface_test;

// A window at (100, 50) with one check box at (10, 20) of it.
std::vector<int> Small(int iId, int iElementId = 5)
{
    return {iId, 100, 50, UI_CHECKBOX, iElementId, 10, 20, -1, -1, -1, 0};
}

class InterfaceWindows : public InterfaceTest
{
};

TEST_F(InterfaceWindows, ARisingWindowFadesAndSlidesInHalfASecondAndLeavesTheSameWayThenGoes)
{
    CInterfaceWindow* pWindow = Open(Small(40), true, true);
    ASSERT_NE(pWindow, nullptr);
    const CInterfaceElement* pBox = pWindow->m_Elements[0];
    EXPECT_EQ(pWindow->m_iY, 250) << "it starts 200 pixels below its place";
    EXPECT_EQ(pBox->y, 270);
    EXPECT_EQ(pWindow->m_fAlpha, 0.0f);

    struct
    {
        int m_iY;
        float m_fAlpha;
        bool m_bFading;
    } const opening[] = {{150, 0.5f, true}, {50, 1.0f, false}};
    for (const auto& step : opening)
    {
        g_InterfaceManager.Update(0.25f, 0);
        EXPECT_EQ(pWindow->m_iY, step.m_iY);
        EXPECT_EQ(pWindow->m_iX, 100);
        EXPECT_EQ(pBox->y, step.m_iY + 20) << "the elements move with it";
        EXPECT_EQ(pWindow->m_fAlpha, step.m_fAlpha);
        EXPECT_EQ(pWindow->m_fElementAlpha, step.m_fAlpha);
        EXPECT_EQ(pWindow->m_fFading != 0, step.m_bFading);
    }
    EXPECT_EQ(pWindow->m_bSliding, 0);

    g_InterfaceManager.CloseTopWindow();
    const struct
    {
        int m_iY;
        float m_fAlpha;
    } closing[] = {{150, 0.5f}, {250, 0.0f}};
    for (const auto& step : closing)
    {
        g_InterfaceManager.Update(0.25f, 0);
        ASSERT_EQ(g_InterfaceManager.GetWindowCount(), 1);
        EXPECT_EQ(pWindow->m_iY, step.m_iY);
        EXPECT_EQ(pWindow->m_fAlpha, step.m_fAlpha);
    }
    g_InterfaceManager.Update(0.25f, 0);
    EXPECT_EQ(g_InterfaceManager.GetWindowCount(), 0) << "gone in the update after both ended";
    EXPECT_EQ(g_InterfaceManager.GetFocus(), nullptr);
}

TEST_F(InterfaceWindows, TheFocusIsTheTopmostModalWindowAndPassesDownWhenItGoes)
{
    CInterfaceWindow* pBelow = Open(Small(1));
    CInterfaceWindow* pTop = Open(Small(2));
    const int kNotModal[] = {3, 0, 0};
    g_InterfaceManager.OpenWindow(kNotModal, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(g_InterfaceManager.GetFocus(), pTop) << "a window that is not modal never takes it";

    // Closed without fade-out or slide-out, it goes at the next update; the focus stays with it
    // until then.
    g_InterfaceManager.CloseWindow(2, false);
    EXPECT_EQ(g_InterfaceManager.GetFocus(), pTop);
    g_InterfaceManager.Update(0.01f, 0);
    EXPECT_EQ(g_InterfaceManager.FindWindow(2), nullptr);
    EXPECT_EQ(g_InterfaceManager.GetFocus(), pBelow);
}

TEST_F(InterfaceWindows, AClosingWindowBlocksInputUntilItHasFadedOut)
{
    Open(Small(1), true);
    g_InterfaceManager.Update(0.5f, 0);
    ASSERT_EQ(g_InterfaceManager.inputBlocked, 1);
    g_InterfaceManager.CloseTopWindow();
    int nFrames = 0;
    for (; g_InterfaceManager.GetWindowCount() > 0 && nFrames < 100; ++nFrames)
    {
        g_InterfaceManager.Update(0.125f, 0);
        if (g_InterfaceManager.GetWindowCount() > 0)
        {
            EXPECT_EQ(g_InterfaceManager.inputBlocked, 1) << "frame " << nFrames;
        }
    }
    EXPECT_EQ(nFrames, 5) << "four frames of fading, removed in the fifth";
    g_InterfaceManager.Update(0.125f, 0);
    EXPECT_EQ(g_InterfaceManager.inputBlocked, 0);
}

TEST_F(InterfaceWindows, TheCloseOperationsMarkTheirWindowsAndAnInstantCloseAllEmptiesTheListInOneUpdate)
{
    CInterfaceWindow* pFirst = Open(Small(1));
    CInterfaceWindow* pSecond = Open(Small(2));
    g_InterfaceManager.CloseTopWindow();
    EXPECT_TRUE(pSecond->m_bClosing && !pFirst->m_bClosing);
    g_InterfaceManager.CloseTopWindow();
    EXPECT_TRUE(pFirst->m_bClosing);
    g_InterfaceManager.CloseTopWindow();
    EXPECT_EQ(g_InterfaceManager.GetWindowCount(), 2) << "a third close changes nothing";
    EXPECT_EQ(g_InterfaceManager.GetFocus(), pSecond) << "a closing window keeps the focus";

    Open(Small(3));
    g_InterfaceManager.CloseWindow(99, true);
    EXPECT_EQ(g_InterfaceManager.FindWindow(3)->m_bClosing, 0) << "an id no window has closes nothing";
    EXPECT_EQ(g_InterfaceManager.FindWindow(3)->m_bFadeOutOnClose, 1);

    // The two fading windows would take half a second; instantly, every window goes at once.
    g_InterfaceManager.CloseAll(true);
    g_InterfaceManager.Update(0, 0);
    EXPECT_EQ(g_InterfaceManager.GetWindowCount(), 0);
    EXPECT_EQ(g_InterfaceManager.GetFocus(), nullptr);
}

TEST_F(InterfaceWindows, FindWindowTakesTheOldestAndFindElementTheNewestAndMoveByTakesTheElements)
{
    CInterfaceWindow* pOld = Open(Small(4, 7));
    CInterfaceWindow* pNew = Open(Small(4, 7));
    EXPECT_EQ(g_InterfaceManager.FindWindow(4), pOld);
    EXPECT_EQ(g_InterfaceManager.FindElement(7), pNew->m_Elements[0]);
    EXPECT_EQ(g_InterfaceManager.FindWindow(5), nullptr);
    EXPECT_EQ(g_InterfaceManager.FindElement(8), nullptr);

    pOld->MoveBy(0, 350);
    EXPECT_EQ(pOld->m_iY, 400);
    EXPECT_EQ(pOld->m_Elements[0]->y, 420);
    EXPECT_EQ(pNew->m_Elements[0]->y, 70);
}

TEST_F(InterfaceWindows, ASpriteSetThatDoesNotLoadIsLogged)
{
    EXPECT_LT(g_InterfaceManager.LoadSprites(900), 0);
    EXPECT_LT(g_InterfaceManager.LoadIngameSprites(900), 0);
    std::string log;
    ReadTextFile(m_Game / "error.log", log);
    const std::vector<std::string> messages = SplitLogMessages(log);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "CInterfaceManager::Failed load interface sprites"), 1);
    EXPECT_EQ(
        std::count(messages.begin(), messages.end(), "CInterfaceManager::Failed loading ingame interface sprites"), 1);
}

} // namespace
