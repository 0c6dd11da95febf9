// The mouse on the windows' elements in scripted frames, every command caught by the sink; the name
// field's characters and keys; a conversation read through.
#include "interface_fixture.h"

namespace
{

using namespace interface_test;

class InterfaceInput : public InterfaceTest
{
protected:
    // Two buttons, one above the other, in a window at the origin.
    static CInterfaceWindow* OpenButtons(bool bFadeIn = false)
    {
        return Open({1, 0, 0,                                //
                     UI_BUTTON, 10, 100, 100, 80, -1, -1, 7, //
                     UI_BUTTON, 11, 100, 200, 80, -1, -1, -1},
                    bFadeIn);
    }
    static CInterfaceElement* Element(int i) { return g_InterfaceManager.GetFocus()->m_Elements[i]; }
    static std::wstring Names(int n)
    {
        std::wstring names;
        for (int i = 1; i <= n; ++i)
            names += L"Name" + std::to_wstring(i) + L"\n";
        return names;
    }
};

TEST_F(InterfaceInput, AHoverShowsItsRowAndGlowsInAQuarterSecondAndAPressOnOneReleasedOnAnotherClicksTheOther)
{
    OpenButtons();
    CInterfaceElement* pA = Element(0);
    CInterfaceElement* pB = Element(1);
    Frame(false, 110, 105);
    EXPECT_EQ(pA->m_wHover, HOVER_OVER);
    EXPECT_EQ(pA->m_fGlow, 0.0f);
    EXPECT_EQ(g_InterfaceManager.m_iBoxRow, 7);
    EXPECT_TRUE(TakeCommands().empty()) << "a hover sends nothing";
    for (float fGlow : {0.25f, 0.5f, 0.75f, 1.0f, 1.0f})
    {
        Frame(false, 110, 105, 1.0f / 16);
        EXPECT_EQ(pA->m_fGlow, fGlow);
    }

    // Leaving sends its leave and clears its row.
    Frame(false, 110, 150);
    EXPECT_EQ(TakeCommands(), (std::vector<SCommand>{{CMD_LEAVE, 10, 1, 0}}));
    EXPECT_EQ(g_InterfaceManager.m_iBoxRow, -1);

    Frame(false, 110, 105);
    Frame(true, 110, 105);
    EXPECT_EQ(pA->m_wHover, HOVER_PRESSED);
    Frame(true, 110, 205);
    Frame(false, 110, 205);
    EXPECT_EQ(TakeCommands(), (std::vector<SCommand>{{CMD_CLICK, 11, 1, 0}}));
    EXPECT_EQ(pB->m_wHover, HOVER_PRESSED) << "the release is taken where it lands";
}

TEST_F(InterfaceInput, NothingHappensWhileTheWindowFadesInAndTheFrameItEndsTakesTheMouse)
{
    OpenButtons(true);
    CInterfaceElement* pA = Element(0);
    for (int i = 0; i < 3; ++i)
        Click(110, 105);
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_EQ(pA->m_wHover, HOVER_NONE);
    // The fade has 0.5 - 12/32 s left: four frames.
    for (int i = 0; i < 3; ++i)
        Frame(false, 110, 105);
    EXPECT_EQ(pA->m_wHover, HOVER_NONE);
    Frame(false, 110, 105);
    EXPECT_EQ(g_InterfaceManager.GetFocus()->m_fFading, 0.0f);
    EXPECT_EQ(pA->m_wHover, HOVER_OVER);
}

TEST_F(InterfaceInput, AScrollBarsArrowsStepItsValueButTheTopArrowAtNoughtSendsNothing)
{
    // 100 high: arrows of 12 and a thumb of 20 leave a range of 56.
    Open({1, 0, 0, UI_SCROLLBAR, 20, 300, 100, -1, 100, -1, -1});
    CInterfaceElement* pBar = Element(0);
    ASSERT_EQ(pBar->m_iRange, 56);
    Frame(false, 305, 105);
    Frame(true, 305, 105);
    EXPECT_EQ(pBar->m_wHover, HOVER_FIRST_ARROW);
    EXPECT_EQ(pBar->m_iValue, 0);
    EXPECT_TRUE(TakeCommands().empty());
    Frame(false, 305, 105);
    Frame(true, 305, 195);
    EXPECT_EQ(pBar->m_wHover, HOVER_SECOND_ARROW);
    EXPECT_EQ(pBar->m_iValue, 1);
    EXPECT_EQ(TakeCommands(), (std::vector<SCommand>{{CMD_SCROLL, 20, 1, 0}}));
}

TEST_F(InterfaceInput, ADraggedThumbFollowsOnlyOnceTheMouseHasPassedItsCentre)
{
    Open({1, 0, 0, UI_SLIDER, 30, 100, 300, 265, -1, -1});
    CInterfaceElement* pSlider = Element(0);
    pSlider->m_iValue = 50;
    // The thumb spans 162..172, its centre at 167.
    Frame(false, 170, 305);
    Frame(true, 170, 305);
    Frame(true, 168, 305);
    EXPECT_EQ(pSlider->m_wHover, HOVER_THUMB);
    EXPECT_EQ(g_bDragging, 1);
    EXPECT_EQ(pSlider->m_iValue, 50) << "moving left on the right of the centre";
    Frame(true, 165, 305);
    EXPECT_EQ(pSlider->m_iValue, 47);
    // The drag keeps the thumb whatever is under the mouse, until the release.
    Frame(true, 140, 380);
    EXPECT_EQ(pSlider->m_iValue, 22);
    Frame(false, 140, 380);
    EXPECT_EQ(g_bDragging, 0);
    EXPECT_EQ(g_iDraggedElement, -1);
    EXPECT_EQ(TakeCommands(), (std::vector<SCommand>{{CMD_SLIDER, 30, 1, 0}, {CMD_SLIDER, 30, 1, 0}}));
}

TEST_F(InterfaceInput, AHeldArrowStepsAHundredTimesASecondAndStopsSendingAtTheEndOfTheRange)
{
    Open({1, 0, 0, UI_SLIDER, 30, 100, 300, 265, -1, -1});
    CInterfaceElement* pSlider = Element(0);
    Frame(false, 360, 305);
    Frame(true, 360, 305);
    EXPECT_EQ(pSlider->m_iValue, 1) << "one step on the press";
    for (int i = 0; i < 16; ++i)
        Frame(true, 360, 305);
    EXPECT_EQ(pSlider->m_wHover, HOVER_SECOND_ARROW);
    EXPECT_NEAR(pSlider->m_iValue, 51, 1) << "about 50 in half a second";
    EXPECT_EQ(TakeCommands().size(), static_cast<size_t>(pSlider->m_iValue)) << "one command a step";

    Frame(false, 360, 305);
    pSlider->m_iValue = pSlider->m_iRange - 2;
    Frame(true, 360, 305);
    for (int i = 0; i < 8; ++i)
        Frame(true, 360, 305);
    EXPECT_EQ(pSlider->m_iValue, pSlider->m_iRange);
    EXPECT_EQ(TakeCommands().size(), 2u);
}

TEST_F(InterfaceInput, AClickOnANameSelectsItAndOneBelowTheLastNameKeepsTheSelection)
{
    g_pStringTable->SetString(25, L"Ann\nBo\nCy\n");
    Open({1, 0, 0, UI_LISTBOX, ID_PROFILELIST, 100, 100, 200, 165, 25});
    CInterfaceElement* pList = Element(0);
    pList->m_iItemCount = 3;
    Click(150, 100 + kLineHeight + 3);
    EXPECT_EQ(pList->m_iSelection, 1);
    EXPECT_EQ(TakeCommands(), (std::vector<SCommand>{{CMD_SELECT, ID_PROFILELIST, 1, 1}}));
    for (int iLine : {1, 3, 5})
        Click(150, 100 + iLine * kLineHeight + 3);
    EXPECT_EQ(pList->m_iSelection, 1);
    EXPECT_TRUE(TakeCommands().empty());
}

TEST_F(InterfaceInput, DraggingAnAddedBarScrollsItsListByTheSameShareOfItsRange)
{
    g_pStringTable->SetString(25, Names(12).c_str());
    Open({1, 0, 0, UI_LISTBOX, ID_PROFILELIST, 100, 100, 260, 165, 25});
    CInterfaceElement* pBar = Element(0);
    CInterfaceElement* pList = Element(1);
    ASSERT_EQ(pBar->m_iType, UI_SCROLLBAR);
    ASSERT_EQ(pBar->m_iRange, 141);
    ASSERT_EQ(pList->m_iRange, 37);
    // The thumb spans 102..122 under the top arrow, its centre at 112.
    const int x = pBar->x + 5;
    Frame(false, x, 112);
    Frame(true, x, 112);
    Frame(true, x, 112);
    EXPECT_EQ(g_bDragging, 1);
    Frame(true, x, 142);
    EXPECT_EQ(pBar->m_iValue, 30);
    EXPECT_EQ(pList->m_iValue, 30 * 37 / 141);
    Frame(true, x, 400);
    EXPECT_EQ(pBar->m_iValue, 141) << "up to the end of its range";
    EXPECT_EQ(pList->m_iValue, 37);
    Frame(false, x, 400);
    EXPECT_TRUE(TakeCommands().empty()) << "dragging sends nothing";
}

TEST_F(InterfaceInput, TheDispatcherMayOpenOrRemoveEveryWindowInTheMiddleOfAPass)
{
    g_pStringTable->SetString(25, L"Ann\nBo\n");
    // Every element that sends, each over the next: a button, a check box, a list, a slider's arrow, a
    // bar's arrow, and a window that times out.
    const std::vector<int> kWords = {1,
                                     0,
                                     0, //
                                     UI_BUTTON,
                                     10,
                                     100,
                                     100,
                                     80,
                                     -1,
                                     -1,
                                     -1, //
                                     UI_CHECKBOX,
                                     11,
                                     100,
                                     150,
                                     -1,
                                     -1,
                                     -1,
                                     -1, //
                                     UI_LISTBOX,
                                     12,
                                     100,
                                     200,
                                     200,
                                     100,
                                     25, //
                                     UI_SLIDER,
                                     13,
                                     100,
                                     350,
                                     265,
                                     -1,
                                     -1, //
                                     UI_SCROLLBAR,
                                     14,
                                     500,
                                     100,
                                     -1,
                                     100,
                                     -1,
                                     -1};
    const struct
    {
        const char* m_pszCase;
        int m_iX, m_iY;
        int m_iKind;
    } cases[] = {
        {"click", 110, 105, CMD_CLICK},
        {"toggle", 105, 155, CMD_CHECKBOX},
        {"select", 110, 200 + kLineHeight + 3, CMD_SELECT},
        {"slider", 360, 355, CMD_SLIDER},
        {"scroll", 505, 195, CMD_SCROLL},
        {"time-out", -1, -1, CMD_TIMEOUT},
    };
    for (bool bRemoves : {false, true})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.m_pszCase << (bRemoves ? ", removing" : ", opening"));
            if (c.m_iKind == CMD_TIMEOUT)
                g_InterfaceManager.OpenWindow(kWords.data(), static_cast<int>(kWords.size()), 1, 1, 0, 0, 1, 0.01f, 0,
                                              0, 0, 0);
            else
                Open(kWords)->m_Elements[2]->m_iItemCount = 2;
            m_OnCommand = [bRemoves](InterfaceCommand)
            {
                if (bRemoves)
                {
                    g_InterfaceManager.CloseAll(true);
                    g_InterfaceManager.Update(0, 0);
                }
                else
                    OpenQuitWindow();
            };
            // Held long enough for the arrows to repeat.
            for (int i = 0; i < 3; ++i)
                Frame(false, c.m_iX, c.m_iY);
            for (int i = 0; i < 3; ++i)
                Frame(true, c.m_iX, c.m_iY);
            Frame(false, c.m_iX, c.m_iY);
            m_OnCommand = nullptr;
            const std::vector<SCommand> commands = TakeCommands();
            ASSERT_FALSE(commands.empty());
            EXPECT_EQ(commands[0].kind, c.m_iKind);
            if (bRemoves)
            {
                EXPECT_EQ(commands.size(), 1u) << "nothing of the removed windows sends again";
                EXPECT_EQ(g_InterfaceManager.GetWindowCount(), 0);
            }
            else
            {
                EXPECT_EQ(g_InterfaceManager.GetWindowCount(), 1 + static_cast<int>(commands.size()));
                EXPECT_EQ(g_InterfaceManager.GetFocus()->m_iId, WND_QUIT);
            }
            g_InterfaceManager.CloseAll(true);
            g_InterfaceManager.Update(0, 0);
        }
}

TEST_F(InterfaceInput, AConversationOfThreePairsTakesThreeClicksThenFadesOutAndCloses)
{
    CInterfaceWindow* pWindow = OpenConversationWindow(71);
    EXPECT_EQ(g_iConvSpeaker, 0);
    EXPECT_EQ(g_iConvText[0], 232) << "the first pair shows without a click";
    EXPECT_EQ(g_iConvText[1], -1);
    // Half a second of fading in, then a third of a second for the first speaker.
    for (int i = 0; i < 30; ++i)
        Frame(false, 400, 300);
    EXPECT_EQ(g_fConvPortraitAlpha[0], 1.0f);
    EXPECT_EQ(g_fConvTextAlpha[0], 1.0f);
    EXPECT_EQ(g_fConvPortraitAlpha[1], 0.0f);

    Click(400, 300);
    EXPECT_EQ(g_iConvSpeaker, 1);
    EXPECT_EQ(g_iConvText[1], 233);
    EXPECT_EQ(g_bConvShown[0] + g_bConvShown[1], 2) << "a portrait stays once its speaker has spoken";
    Click(400, 300);
    EXPECT_EQ(g_iConvSpeaker, 0);
    EXPECT_EQ(g_iConvText[0], 234);
    Frame(false, 400, 300);
    Frame(true, 400, 300);
    EXPECT_EQ(g_iConvSpeaker, -1);
    EXPECT_EQ(g_bConvShown[0] + g_bConvShown[1], 0);

    // Everything fades out at 3 a second from full, then the window fades out at 2.
    for (int i = 0; i < 10; ++i)
        Frame(false, 400, 300);
    EXPECT_EQ(pWindow->m_bClosing, 0);
    Frame(false, 400, 300);
    EXPECT_EQ(pWindow->m_bClosing, 1);
    for (int i = 0; i < 16; ++i)
        Frame(false, 400, 300);
    EXPECT_EQ(g_InterfaceManager.GetWindowCount(), 1);
    Frame(false, 400, 300);
    EXPECT_EQ(g_InterfaceManager.GetWindowCount(), 0);
    EXPECT_TRUE(TakeCommands().empty());
}

class NameField : public InterfaceTest
{
protected:
    static CInterfaceElement* Field(CInterfaceWindow* pWindow)
    {
        for (int i = 0; i < pWindow->m_Elements.GetSize(); ++i)
            if (pWindow->m_Elements[i]->m_iType == UI_NAMEFIELD)
                return pWindow->m_Elements[i];
        return nullptr;
    }
    static std::wstring Typed(const CInterfaceElement* p) { return std::wstring(p->m_pszText.get(), p->m_iLength); }
    static void Type(wchar_t ch) { MsgProc(nullptr, WM_CHAR, static_cast<WPARAM>(ch), 0, nullptr); }
    static void Key(UINT nKey, bool bAlt = false) { KeyboardProc(nKey, true, bAlt); }
};

TEST_F(NameField, TakesLettersAndDigitsOfTheAlphabetUpToTenAndRefusesEverythingElse)
{
    CInterfaceElement* p = Field(g_InterfaceManager.OpenNewProfileWindow());
    ASSERT_NE(p, nullptr);
    const struct
    {
        wchar_t m_ch;
        bool m_bTyped;
    } cases[] = {{L'a', true},  {L'Z', true},  {L'0', true},   {L'9', true},  {L'é', true},
                 {L' ', false}, {L'/', false}, {L'\\', false}, {L'.', false}, {L'_', false},
                 {8, false},    {13, false},   {27, false},    {L'Ø', false}};
    for (const auto& c : cases)
    {
        Type(c.m_ch);
        const std::wstring expected = c.m_bTyped ? std::wstring(1, c.m_ch) : L"";
        EXPECT_EQ(Typed(p), expected) << static_cast<int>(c.m_ch);
        if (c.m_bTyped)
        {
            EXPECT_EQ(p->m_pGlyphs[0], g_pStringTable->CharToGlyph(c.m_ch));
        }
        Key(VK_BACK);
    }
    for (int i = 0; i < 11; ++i)
        Type(L'a' + i);
    EXPECT_EQ(Typed(p), L"abcdefghij") << "the eleventh is refused";
}

TEST_F(NameField, EveryOpenFieldTakesThemButNotOneThatIsClosingNorDuringATransition)
{
    const struct
    {
        const char* m_pszCase;
        std::function<void()> m_Then;
        bool m_bTaken;
    } cases[] = {
        {"under a message", [] { OpenMessageWindow(false); }, true},
        {"with another field fading in over it", [] { OpenNewProfileWindowWithCancel(); }, true},
        {"closing", [] { g_InterfaceManager.CloseTopWindow(); }, false},
        {"during a transition", [] { g_bTransitionActive = 1; }, false},
    };
    for (const auto& c : cases)
    {
        CInterfaceElement* p = Field(g_InterfaceManager.OpenNewProfileWindow());
        c.m_Then();
        Type(L'x');
        Type(L'y');
        Key(VK_BACK);
        EXPECT_EQ(Typed(p), c.m_bTaken ? L"x" : L"") << c.m_pszCase;
        g_bTransitionActive = 0;
        g_InterfaceManager.CloseAll(true);
        g_InterfaceManager.Update(0, 0);
    }
}

TEST_F(NameField, BackspaceEmptiesTheFieldAndEnterAloneCreatesOnce)
{
    CInterfaceElement* p = Field(g_InterfaceManager.OpenNewProfileWindow());
    for (wchar_t ch : std::wstring(L"abc"))
        Type(ch);
    for (int i = 0; i < 4; ++i)
        Key(VK_BACK);
    EXPECT_EQ(p->m_iLength, 0);
    for (int i = 0; i < NAME_FIELD_BUFFER; ++i)
    {
        EXPECT_EQ(p->m_pszText[i], 0);
        EXPECT_EQ(p->m_pGlyphs[i], 0xFFFF);
    }

    // Two fields open: Enter still sends once; Alt+Enter is the full-screen switch and sends nothing.
    OpenNewProfileWindowWithCancel();
    Key(VK_RETURN, true);
    EXPECT_TRUE(TakeCommands().empty());
    Key(VK_RETURN);
    Type(13);
    EXPECT_EQ(TakeCommands(), (std::vector<SCommand>{{CMD_CLICK, ID_CREATEPROFILE, WND_NEWPROFILE, 0}}));
}

} // namespace
