// The one-time tips and the conversations on the data set's windows: a tip shown once unless forced,
// the requested tip's delay run by frame move only while no window blocks input, the charged-bar tip's
// arrow, and each conversation opened once.
#include "commands_fixture.h"
#include "screens/tips.h"

namespace
{

constexpr float kDt = 1.0f / 32;

class Tips : public CommandsOnDevice
{
protected:
    void SetUp() override
    {
        CommandsOnDevice::SetUp();
        // Frame move runs the interface and the pending tip, and no screen.
        g_GameMode = -1;
    }
    void TearDown() override
    {
        for (float& f : g_Board.m_afCharge)
            f = 0;
        g_pSoundManager->Stop(25);
        CommandsOnDevice::TearDown();
    }
    static CInterfaceWindow* Tip(int iTip) { return g_InterfaceManager.FindWindow(iTip); }
};

TEST_F(Tips, AShownTipWithoutForceChangesNothingAndOtherwiseItHidesTheBoxAndTheMarksAndOpensWithItsSound)
{
    const struct
    {
        int iTip;
        bool bShown;
        BYTE bForce, bBlocksInput;
        bool bOpens;
    } kCases[] = {
        {56, true, 0, 1, false}, {56, true, 1, 1, true},   {57, false, 0, 1, true},
        {57, false, 0, 0, true}, {69, false, 0, 1, false}, {49, false, 1, 1, false},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "tip " << c.iTip << (c.bShown ? " shown" : "") << " force "
                                        << int(c.bForce));
        ResetState();
        g_GameMode = -1;
        g_pSoundManager->Stop(25);
        g_Progress.tipShown(c.iTip) = c.bShown ? 1 : 0;
        g_Board.m_iGroupCount = 4;
        g_InterfaceManager.ShowInfoBox(3);
        g_InterfaceManager.m_fBoxAlpha = 1;
        ShowTip(c.iTip, c.bForce, c.bBlocksInput);
        EXPECT_EQ(m_Sounds.Playing(25), c.bOpens);
        EXPECT_EQ(g_InterfaceManager.GetWindowCount(), c.bOpens ? 1 : 0);
        EXPECT_EQ(g_InterfaceManager.m_iBoxRow, c.bOpens ? -1 : 3);
        EXPECT_EQ(g_InterfaceManager.m_fBoxAlpha, c.bOpens ? 0.0f : 1.0f);
        EXPECT_EQ(g_Board.m_iGroupCount, c.bOpens ? 0 : 4);
        EXPECT_EQ(g_Progress.tipShown(c.iTip), c.bOpens || c.bShown ? 1 : 0);
        if (!c.bOpens)
            continue;
        const CInterfaceWindow* pTip = Tip(c.iTip);
        ASSERT_NE(pTip, nullptr);
        EXPECT_EQ(pTip->m_bBlocksInput, c.bBlocksInput);
        EXPECT_EQ(pTip->m_bSlideIn, 0) << "in place";
        EXPECT_EQ(pTip->m_bFadeIn, 1);
    }
}

TEST_F(Tips, ARequestWaitsItsDelayOnlyWhileNoWindowBlocksInputAndOneMadeWhileAnotherWaitsIsDropped)
{
    RequestTip(1.0f, 54, 0, 1);
    RequestTip(0.5f, 67, 0, 1);
    EXPECT_EQ(g_iPendingTip, 54);
    EXPECT_EQ(g_fPendingTipDelay, 1.0f);
    for (int i = 0; i < 31; ++i)
        Frame(kDt);
    EXPECT_EQ(g_InterfaceManager.GetWindowCount(), 0);
    Frame(kDt);
    ASSERT_NE(Tip(54), nullptr) << "after a second";
    EXPECT_EQ(g_iPendingTip, -1);
    EXPECT_EQ(Tip(67), nullptr) << "the second request was dropped";

    // A shown tip is not asked again; another one waits behind the open tip, which blocks input.
    RequestTip(1.0f, 54, 0, 1);
    EXPECT_EQ(g_iPendingTip, -1);
    RequestTip(1.0f, 67, 0, 1);
    EXPECT_EQ(g_iPendingTip, 67);
    for (int i = 0; i < 64; ++i)
        Frame(kDt);
    EXPECT_EQ(g_fPendingTipDelay, 1.0f);
    EXPECT_EQ(Tip(67), nullptr);

    // Closed, the tip fades out in 16 frames and goes in the 17th, which still counts it; the delay
    // runs from the next.
    OnInterfaceCommand({CMD_CLICK, ID_CLOSETEXT, 54, 0});
    for (int i = 0; i < 17; ++i)
        Frame(kDt);
    EXPECT_EQ(Tip(54), nullptr);
    EXPECT_EQ(g_fPendingTipDelay, 1.0f);
    for (int i = 0; i < 31; ++i)
        Frame(kDt);
    EXPECT_EQ(Tip(67), nullptr);
    Frame(kDt);
    EXPECT_NE(Tip(67), nullptr);
}

TEST_F(Tips, TheChargedBarsTipAimsAtTheFirstChargedBarOrAtTheFirstBarWhenNoneIs)
{
    const struct
    {
        std::vector<int> charged;
        int x;
    } kCases[] = {{{}, 160}, {{0}, 160}, {{2}, 298}, {{3, 1}, 229}, {{3}, 367}};
    for (const auto& c : kCases)
    {
        ResetState();
        g_Board.m_iGameType = GameTypeSwap;
        for (int k = 0; k < PowerUpCount; ++k)
            g_Board.m_afCharge[k] = g_PowerUpThresholds[GameTypeSwap][k] - 1;
        for (int k : c.charged)
            g_Board.m_afCharge[k] = g_PowerUpThresholds[GameTypeSwap][k];
        ShowTip(55, 0, 1);
        const CInterfaceElement* pArrow = g_InterfaceManager.FindElement(ID_TIPARROW);
        ASSERT_NE(pArrow, nullptr);
        EXPECT_EQ(pArrow->x, c.x) << c.charged.size();
        EXPECT_EQ(pArrow->w, c.x);
    }
}

TEST_F(Tips, TheCompleteSlotsTipAimsAtTheFirstCompleteSlotOrAtTheFirstSlotWhenNoneIs)
{
    const struct
    {
        std::vector<int> complete;
        int x;
    } kCases[] = {{{}, 258}, {{0}, 258}, {{2}, 448}, {{3, 1}, 353}};
    for (const auto& c : kCases)
    {
        ResetState();
        for (DWORD& mask : g_Back.m_uSlotMask)
            mask = 0;
        for (int k : c.complete)
            g_Back.m_uSlotMask[k] = kSlotComplete;
        ShowTip(62, 0, 1);
        const CInterfaceElement* pArrow = g_InterfaceManager.FindElement(ID_TIPARROW);
        ASSERT_NE(pArrow, nullptr);
        EXPECT_EQ(pArrow->x, c.x) << c.complete.size();
        EXPECT_EQ(pArrow->w, c.x);
    }
    for (DWORD& mask : g_Back.m_uSlotMask)
        mask = 0;
}

TEST_F(Tips, AConversationOpensOnceAndAnIdWithoutOneOpensNothing)
{
    CInterfaceWindow* pWindow = g_InterfaceManager.ShowConversation(72);
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->m_iId, WND_CONVERSATION);
    EXPECT_EQ(pWindow->m_bBlocksInput, 1);
    EXPECT_EQ(pWindow->m_bSlideIn, 0);
    ASSERT_EQ(pWindow->m_Elements.GetSize(), 1);
    EXPECT_EQ(pWindow->m_Elements[0]->m_iType, UI_CONVERSATION);
    EXPECT_EQ(pWindow->m_Elements[0]->m_iStringId, 1);
    EXPECT_EQ(g_Progress.conversationShown(72), 1);
    EXPECT_EQ(g_InterfaceManager.ShowConversation(72), nullptr);
    EXPECT_EQ(g_InterfaceManager.GetWindowCount(), 1);

    for (int id : {70, 79, 100})
    {
        EXPECT_EQ(g_InterfaceManager.ShowConversation(id), nullptr) << id;
        EXPECT_EQ(g_Progress.conversationShown(id), 0) << id;
    }
    EXPECT_EQ(g_InterfaceManager.GetWindowCount(), 1);
}

} // namespace
