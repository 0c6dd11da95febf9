#include "screens/tips.h"

#include "game/board.h"
#include "media/sound_manager.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "screens/interface_templates.h"
#include "shell/frame.h"
#include "shell/player_files.h"

namespace
{

constexpr int kTipSound = 25;
// The tip that points at the charged power-up bar.
constexpr int kChargedBarTip = 55;
// The tip that points at a complete hidden-object slot.
constexpr int kCompleteSlotTip = 62;
constexpr int kConversationLast = CONVERSATION_FIRST + CONVERSATION_ROWS - 1;

bool IsTip(int iTip) { return iTip >= TIP_TEMPLATE_FIRST && iTip < TIP_TEMPLATE_FIRST + TIP_TEMPLATE_COUNT; }

// The first power-up bar whose charge has reached its threshold, or 0 when none has.
int FirstChargedBar()
{
    const float* pThresholds = g_PowerUpThresholds[g_Board.m_iGameType];
    for (int k = 0; k < PowerUpCount; ++k)
        if (g_Board.m_afCharge[k] >= pThresholds[k])
            return k;
    return 0;
}

} // namespace

void ShowTip(int iTip, BYTE bForce, BYTE bBlocksInput)
{
    if (!IsTip(iTip) || (g_Progress.tipShown(iTip) && !bForce))
        return;
    // The board's highlight must not stay under the tip.
    g_InterfaceManager.HideInfoBox();
    g_Board.ClearMarks(true);
    g_Progress.tipShown(iTip) = 1;
    const int k = iTip == kChargedBarTip ? FirstChargedBar() : iTip == kCompleteSlotTip ? g_Back.FindCompleteSlot() : 0;
    OpenTipWindow(iTip, bBlocksInput, k);
    PlaySoundCue(kTipSound);
}

void RequestTip(float fDelay, int iTip, BYTE bForce, BYTE bBlocksInput)
{
    if (!IsTip(iTip) || g_fPendingTipDelay > 0 || (g_Progress.tipShown(iTip) && !bForce))
        return;
    g_fPendingTipDelay = fDelay;
    g_iPendingTip = iTip;
    g_bPendingTipForce = bForce;
    g_bPendingTipBlocksInput = bBlocksInput;
}

CInterfaceWindow* CInterfaceManager::ShowConversation(int iConversation)
{
    if (iConversation < CONVERSATION_FIRST || iConversation > kConversationLast ||
        g_Progress.conversationShown(iConversation))
        return nullptr;
    g_Progress.conversationShown(iConversation) = 1;
    return OpenConversationWindow(iConversation);
}
