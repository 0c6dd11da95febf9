#include "shell/input.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

// One frame's mouse events followed by the end of its frame move.
struct SFrame
{
    std::vector<bool> m_LeftEvents; // the left button's state in each event of the frame
    int m_nExpected;
};

TEST(MouseEdges, FollowTheButtonFrameByFrame)
{
    struct SCase
    {
        const char* m_pszLabel;
        std::vector<SFrame> m_Frames;
    } const cases[] = {
        // A quick click, such as a touchpad's tap, is not lost.
        {"a press and its release between two frames",
         {{{true, false}, MouseEdgePressed}, {{}, MouseEdgeReleased}, {{}, MouseEdgeUp}}},
        {"held over frames, then released",
         {{{true}, MouseEdgePressed},
          {{}, MouseEdgeHeld},
          {{true}, MouseEdgeHeld},
          {{false}, MouseEdgeReleased},
          {{}, MouseEdgeUp}}},
        {"a new press right after a release",
         {{{true}, MouseEdgePressed}, {{}, MouseEdgeHeld}, {{false}, MouseEdgeReleased}, {{true}, MouseEdgePressed}}},
        {"released in the frame after its press", {{{true}, MouseEdgePressed}, {{false}, MouseEdgeReleased}}},
        {"a tap while the other press is still counted",
         {{{true}, MouseEdgePressed},
          {{false}, MouseEdgeReleased},
          {{true, false}, MouseEdgePressed},
          {{}, MouseEdgeReleased}}},
    };
    for (const SCase& c : cases)
    {
        g_LeftButtonEdge = g_RightButtonEdge = MouseEdgeUp;
        MouseProc(false, false, false, false, false, 0, 0, 0);
        int nFrame = 0;
        for (const SFrame& frame : c.m_Frames)
        {
            for (bool bDown : frame.m_LeftEvents)
                MouseProc(bDown, false, false, false, false, 0, 10, 20);
            UpdateMouseButtons();
            EXPECT_EQ(g_LeftButtonEdge, frame.m_nExpected) << c.m_pszLabel << ", frame " << nFrame++;
            EXPECT_EQ(g_RightButtonEdge, MouseEdgeUp) << c.m_pszLabel;
        }
    }
    EXPECT_EQ(g_iMouseX, 10);
    EXPECT_EQ(g_iMouseY, 20);
}

TEST(MouseBox, TakesThePositionTheMouseCallbackKept)
{
    struct
    {
        int px, py;
        bool bInside;
    } const kPoints[] = {{110, 210, true}, {111, 210, false}, {100, 200, true}, {99, 205, false}, {105, 211, false}};
    for (const auto& c : kPoints)
    {
        MouseProc(false, false, false, false, false, 0, c.px, c.py);
        EXPECT_EQ(IsMouseInRect(100, 200, 10, 10), c.bInside) << c.px << "," << c.py;
    }
    MouseProc(false, false, false, false, false, 0, 0, 0);
}

// KeyboardProc takes the key, whether it went down, and whether Alt is held.
TEST(Keyboard, KeyDownsRaiseTheFlagAndAltF4Quits)
{
    g_bKeyPressed = 0;
    KeyboardProc('A', false, false);
    EXPECT_EQ(g_bKeyPressed, 0) << "releases are ignored";
    KeyboardProc('A', true, false);
    EXPECT_EQ(g_bKeyPressed, 1);
    g_bKeyPressed = 0;
    g_bQuitting = 0;
    KeyboardProc(VK_F4, true, false);
    EXPECT_EQ(g_bQuitting, 0) << "F4 alone is an ordinary key";
    KeyboardProc(VK_F4, true, true);
    EXPECT_EQ(g_bQuitting, 1);
}

TEST(WindowMessages, TheMouseLeavingAndComingBackIsTracked)
{
    g_bMouseOutside = 0;
    g_bCustomCursor = 1;
    MsgProc(nullptr, WM_MOUSELEAVE, 0, 0, nullptr);
    EXPECT_EQ(g_bMouseOutside, 1);
    MsgProc(nullptr, WM_SETCURSOR, 0, 0, nullptr);
    EXPECT_EQ(g_bMouseOutside, 1) << "asking for the cursor changes nothing";
    MsgProc(nullptr, WM_LBUTTONDOWN, 0, 0, nullptr);
    EXPECT_EQ(g_bMouseOutside, 0);
    // The flag is set again before each message, so each result is due to that message alone.
    MsgProc(nullptr, WM_MOUSELEAVE, 0, 0, nullptr);
    MsgProc(nullptr, WM_XBUTTONDBLCLK, 0, 0, nullptr);
    EXPECT_EQ(g_bMouseOutside, 0) << "every mouse message up to the side-button double click counts";
    MsgProc(nullptr, WM_MOUSELEAVE, 0, 0, nullptr);
    // This number lies past WM_XBUTTONDBLCLK, the last message that brings the mouse back.
    MsgProc(nullptr, WM_MOUSEWHEEL + 0x10, 0, 0, nullptr);
    EXPECT_EQ(g_bMouseOutside, 1) << "messages beyond the mouse range do not";
    g_bCustomCursor = 0;
}

} // namespace
