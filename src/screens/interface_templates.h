// The game's window templates, the two ways they are opened, and one opener for each window the game
// opens, with the set-up that follows the opening. The tip templates and the conversation table live
// here too.
#pragma once

#include "screens/interface_manager.h"

// The arguments OpenWindow takes after the template. None of the game's windows closes by itself.
struct SWindowArguments
{
    BYTE m_bBlocksInput, m_bModal, m_bFadeIn, m_bFadeOutOnClose, m_bAutoClose;
    float m_fAutoCloseSeconds;
    BYTE m_bSlideIn, m_bSlideOutOnClose;
    float m_fSlideDx, m_fSlideDy;
};
// Fades in while it rises from 200 pixels below its place, and fades out sinking when closed.
constexpr SWindowArguments kRisingWindow = {1, 1, 1, 1, 0, 0.0f, 1, 1, 0.0f, 200.0f};
// Only fades; its slide offset has no effect.
constexpr SWindowArguments kInPlaceWindow = {1, 1, 1, 1, 0, 0.0f, 0, 0, 0.0f, -300.0f};

// The templates of the game's windows, each as long as its words.
extern const int PlayStyleTemplate[59];
extern const int MenuOptionsTemplate[125];
extern const int PauseOptionsTemplate[117];
extern const int HighScoresTemplate[41];
extern const int QuitTemplate[51];
extern const int ProfilesTemplate[57];
extern const int PauseTemplate[67];
// Opened from the profiles window, with a way back.
extern const int NewProfileTemplate[51];
// Opened at the first start: no way back, and a shade of its own.
extern const int FirstProfileTemplate[50];
extern const int DeleteProfileTemplate[44];
extern const int NameTooShortTemplate[34];
extern const int NameTakenTemplate[34];
extern const int LeaveGameTemplate[51];

CInterfaceWindow* OpenTemplate(const int* pTemplate, int nLength, const SWindowArguments& args);

CInterfaceWindow* OpenPlayStyleWindow();
// Both option variants set their sliders and check boxes from the settings.
CInterfaceWindow* OpenMenuOptionsWindow();
CInterfaceWindow* OpenPauseOptionsWindow();
// The hall of fame with the row the table builder returned highlighted.
CInterfaceWindow* OpenHighScoresWindow(int iHighlight);
CInterfaceWindow* OpenQuitWindow();
// The list shows the current profile selected; deleting needs more than one profile.
CInterfaceWindow* OpenProfilesWindow();
CInterfaceWindow* OpenPauseWindow();
CInterfaceWindow* OpenNewProfileWindowWithCancel();
CInterfaceWindow* OpenDeleteProfileWindow();
// The message that a typed name is too short, or taken.
CInterfaceWindow* OpenMessageWindow(bool bNameTaken);
CInterfaceWindow* OpenLeaveGameWindow();
// The full-screen conversation of id 71 to 78.
CInterfaceWindow* OpenConversationWindow(int iConversation);
// The tip of id 50 to 68; null for another id. Tip 55 aims its arrow at power-up bar k, tip 62 at the
// hidden-object slot k.
CInterfaceWindow* OpenTipWindow(int iTip, BYTE bBlocksInput, int k);

constexpr int TIP_TEMPLATE_FIRST = 50;
constexpr int TIP_TEMPLATE_COUNT = 19;
constexpr int TIP_TEMPLATE_LENGTH = 100;
extern const int TipTemplates[TIP_TEMPLATE_COUNT][TIP_TEMPLATE_LENGTH];

// The conversations: rows of (speaker, string) pairs ended by -2, row = conversation id - 71.
constexpr int CONVERSATION_ROWS = 8;
constexpr int CONVERSATION_ROW_LENGTH = 20;
extern const int ConversationTable[CONVERSATION_ROWS][CONVERSATION_ROW_LENGTH];
