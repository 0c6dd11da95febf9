#include "screens/interface_templates.h"

#include "shell/input.h"
#include "shell/player_files.h"

#include <algorithm>
#include <cmath>

// Each element: type, id, x, y, w, h, string, then its type's own words. The window's words come first:
// its id and home position. Positions of elements are relative to the window.
// clang-format off

const int TipTemplates[TIP_TEMPLATE_COUNT][TIP_TEMPLATE_LENGTH] = {
    {50, 0, 0, UI_TIPTEXT, 0, 180, 300, 400, -2, 128, 2, -1},
    {51, 0, 0, UI_TIPTEXT, 0, 180, 320, 400, -2, 129, 2, -1},
    {52, 0, 0, UI_TIPTEXT, 0, 180, 320, 400, -2, 130, 2, -1},
    {53, 0, 0, UI_TIPTEXT, 0, 180, 320, 400, -2, 131, 2, -1},
    {54, 0, 0, UI_TIPTEXT, 0, 180, 320, 400, -2, 132, 2, UI_ARROW, 0, 100, 520, 110, 510, -1, 0, -1},
    {55, 0, 0, UI_TIPTEXT, 0, 180, 320, 400, -2, 133, 2, UI_ARROW, ID_TIPARROW, 160, 535, 160, 525, -1, 0, -1},
    {56, 0, 0, UI_TIPTEXT, 15, 200, 50, 400, -2, 134, 2, UI_ARROW, ID_TIPARROW, 0, 10, 0, 0, -1, 0, -1},
    {57, 0, 0, UI_TIPTEXT, 15, 200, 50, 400, -2, 135, 2, UI_ARROW, ID_TIPARROW, 0, 10, 0, 0, -1, 0, -1},
    {58, 0, 0, UI_TIPTEXT, 15, 200, 50, 400, -2, 136, 2, UI_ARROW, ID_TIPARROW, 0, 10, 0, 0, -1, 0, -1},
    {59, 0, 0, UI_TIPTEXT, 15, 200, 50, 400, -2, 137, 2, UI_ARROW, ID_TIPARROW, 0, 10, 0, 0, -1, 0, -1},
    {60, 0, 0, UI_TIPTEXT, 15, 200, 50, 400, -2, 138, 2, UI_ARROW, ID_TIPARROW, 0, 10, 0, 0, -1, 0, -1},
    {61, 0, 0, UI_TIPTEXT, 15, 200, 50, 400, -2, 139, 2, UI_ARROW, ID_TIPARROW, 0, 10, 0, 0, -1, 0, -1},
    {62, 0, 0, UI_TIPTEXT, 0, 200, 250, 400, -2, 140, 2, UI_ARROW, ID_TIPARROW, 150, 90, 150, 100, -1, 0, -1},
    {63, 0, 0, UI_TIPTEXT, 0, 200, 220, 400, -2, 141, 2, UI_ARROW, 0, 385, 130, 385, 150, -1, 0,
                                                         UI_ARROW, 0, 385, 460, 385, 430, -1, 0, -1},
    {64, 0, 0, UI_TIPTEXT, 0, 200, 250, 400, -2, 142, 2, UI_ARROW, 0, 680, 490, 650, 460, -1, 0, -1},
    {65, 0, 0, UI_TIPTEXT, 0, 200, 200, 400, -2, 143, 2, -1},
    {66, 0, 0, UI_TIPTEXT, 0, 180, 300, 400, -2, 144, 2, UI_ARROW, 0, 680, 490, 650, 460, -1, 0, -1},
    {67, 0, 0, UI_TIPTEXT, 0, 180, 320, 400, -2, 145, 2, -1},
    {68, 0, 0, UI_TIPTEXT, 0, 180, 320, 400, -2, 146, 2, -1},
};

const int ConversationTable[CONVERSATION_ROWS][CONVERSATION_ROW_LENGTH] = {
    {0, 232, 1, 233, 0, 234, -2},
    {1, 235, 0, 236, 1, 237, 0, 238, -2},
    {0, 239, 1, 240, 0, 241, 1, 242, 0, 243, -2},
    {1, 244, 0, 245, 1, 246, 0, 247, -2},
    {0, 248, 1, 249, 0, 250, -2},
    {0, 251, 1, 252, 0, 253, -2},
    {0, 254, 1, 255, 0, 256, -2},
    {0, 257, 1, 258, 0, 259, -2},
};

const int PlayStyleTemplate[59] = {
    WND_PLAYSTYLE, 220, 80,
    UI_SHADE,      0,          0,   0,   800, 600, -1,
    UI_BACKGROUND, 0,          0,   0,   385, -1,  -1,
    UI_LABEL,      0,          190, -15, 0,   0,   38, 0, 2,
    UI_LABEL,      0,          50,  100, 280, 250, 39, 1, 2,
    UI_BUTTON,     ID_UNTIMED, 70,  240, 240, -1,  41, -1,
    UI_BUTTON,     ID_TIMED,   70,  290, 240, -1,  40, -1,
    UI_BUTTON,     ID_CLOSE,   70,  340, 240, -1,  21, -1,
};

const int MenuOptionsTemplate[125] = {
    WND_OPTIONS, 220, 80,
    UI_SHADE,      0,                0,   0,   800, 600, -1,
    UI_BACKGROUND, 0,                0,   0,   385, -1,  -1,
    UI_LABEL,      0,                190, -15, 0,   0,   4,  0, 2,
    UI_LABEL,      0,                190, 65,  0,   0,   15, 1, 2,
    UI_SLIDER,     ID_EFFECTSVOLUME, 55,  95,  265, -1,  -1,
    UI_LABEL,      0,                190, 125, 0,   0,   22, 1, 2,
    UI_SLIDER,     ID_MUSICVOLUME,   55,  155, 265, -1,  -1,
    UI_CHECKBOX,   ID_FULLSCREEN,    100, 195, 20,  20,  -1, 16,
    UI_LABEL,      0,                145, 195, 0,   0,   17, 1, 1,
    UI_CHECKBOX,   ID_CUSTOMCURSOR,  100, 235, 20,  20,  -1, 17,
    UI_LABEL,      0,                145, 235, 0,   0,   31, 1, 1,
    UI_CHECKBOX,   ID_LOWEFFECTS,    100, 275, 20,  20,  -1, 18,
    UI_LABEL,      0,                145, 275, 0,   0,   13, 1, 1,
    UI_BUTTON,     ID_CREDITS,       60,  322, 260, -1,  82, -1,
    UI_BUTTON,     ID_CLOSE,         70,  370, 240, -1,  18, -1,
};

const int PauseOptionsTemplate[117] = {
    WND_OPTIONS, 220, 80,
    UI_SHADE,      0,                0,   0,   800, 600, -1,
    UI_BACKGROUND, 0,                0,   0,   385, -1,  -1,
    UI_LABEL,      0,                190, -15, 0,   0,   4,  0, 2,
    UI_LABEL,      0,                190, 70,  0,   0,   15, 1, 2,
    UI_SLIDER,     ID_EFFECTSVOLUME, 55,  100, 265, -1,  -1,
    UI_LABEL,      0,                190, 130, 0,   0,   22, 1, 2,
    UI_SLIDER,     ID_MUSICVOLUME,   55,  160, 265, -1,  -1,
    UI_CHECKBOX,   ID_FULLSCREEN,    100, 210, 20,  20,  -1, 16,
    UI_LABEL,      0,                145, 210, 0,   0,   17, 1, 1,
    UI_CHECKBOX,   ID_CUSTOMCURSOR,  100, 250, 20,  20,  -1, 17,
    UI_LABEL,      0,                145, 250, 0,   0,   31, 1, 1,
    UI_CHECKBOX,   ID_LOWEFFECTS,    100, 290, 20,  20,  -1, 18,
    UI_LABEL,      0,                145, 290, 0,   0,   13, 1, 1,
    UI_BUTTON,     ID_CLOSE,         70,  370, 240, -1,  18, -1,
};

const int HighScoresTemplate[41] = {
    WND_HIGHSCORES, 220, 80,
    UI_SHADE,      0,                 0,   0,   800, 600, -1,
    UI_BACKGROUND, 0,                 0,   0,   385, -1,  -1,
    UI_LABEL,      0,                 190, -15, 0,   0,   11, 0, 2,
    UI_HIGHSCORES, ID_HIGHSCORETABLE, 50,  70,  280, -1,  -1,
    UI_BUTTON,     ID_CLOSE,          70,  370, 240, -1,  18, -1,
};

const int QuitTemplate[51] = {
    WND_QUIT, 220, 80,
    UI_SHADE,      0,              0,   0,   800, 600, -1,
    UI_BACKGROUND, 0,              0,   0,   385, -1,  -1,
    UI_LABEL,      0,              190, -15, 0,   0,   12, 0, 2,
    UI_LABEL,      0,              50,  110, 280, 250, 8,  1, 2,
    UI_BUTTON,     ID_CONFIRMQUIT, 70,  290, 240, -1,  12, -1,
    UI_BUTTON,     ID_CLOSE,       70,  340, 240, -1,  21, -1,
};

const int ProfilesTemplate[57] = {
    WND_PROFILES, 220, 80,
    UI_SHADE,      0,                0,   0,   800, 600, -1,
    UI_BACKGROUND, 0,                0,   0,   385, -1,  -1,
    UI_LABEL,      0,                190, -15, 0,   0,   3,  0, 2,
    UI_LISTBOX,    ID_PROFILELIST,   60,  85,  260, 165, 25,
    UI_BUTTON,     ID_NEWPROFILE,    90,  265, 200, -1,  23, -1,
    UI_BUTTON,     ID_DELETEPROFILE, 90,  315, 200, -1,  24, -1,
    UI_BUTTON,     ID_SELECTPROFILE, 70,  370, 240, -1,  18, -1,
};

// The pause menu's background is asked 550 wide; a background always takes its picture's width.
const int PauseTemplate[67] = {
    WND_PAUSE, 220, 80,
    UI_SHADE,      0,             0,   0,   800, 600, -1,
    UI_BACKGROUND, 0,             0,   0,   550, -1,  -1,
    UI_LABEL,      0,             190, -15, 0,   0,   27, 0, 2,
    UI_LABEL,      0,             50,  80,  280, 250, 33, 1, 2,
    UI_BUTTON,     ID_CLOSE,      80,  200, 220, -1,  29, -1,
    UI_BUTTON,     ID_HIGHSCORES, 80,  250, 220, -1,  11, -1,
    UI_BUTTON,     ID_OPTIONS,    80,  300, 220, -1,  4,  -1,
    UI_BUTTON,     ID_LEAVEGAME,  80,  350, 220, -1,  12, -1,
};

// Opened over the profiles window, which already darkens the screen.
const int NewProfileTemplate[51] = {
    WND_NEWPROFILE, 220, 80,
    UI_BACKGROUND, 0,                0,   0,   385, -1,  -1,
    UI_LABEL,      0,                190, -15, 0,   0,   32, 0, 2,
    UI_LABEL,      0,                50,  110, 280, 250, 14, 1, 2,
    UI_NAMEFIELD,  ID_PROFILENAME,   50,  230, 285, -1,  -1,
    UI_BUTTON,     ID_CREATEPROFILE, 70,  300, 240, -1,  18, -1,
    UI_BUTTON,     ID_CLOSE,         70,  350, 240, -1,  21, -1,
};

const int FirstProfileTemplate[50] = {
    WND_NEWPROFILE, 220, 80,
    UI_SHADE,      0,                0,   0,   800, 600, -1,
    UI_BACKGROUND, 0,                0,   0,   385, -1,  -1,
    UI_LABEL,      0,                190, -15, 0,   0,   32, 0, 2,
    UI_LABEL,      0,                50,  110, 280, 250, 14, 1, 2,
    UI_NAMEFIELD,  ID_PROFILENAME,   50,  230, 285, -1,  -1,
    UI_BUTTON,     ID_CREATEPROFILE, 70,  350, 240, -1,  18, -1,
};

const int DeleteProfileTemplate[44] = {
    WND_DELETEPROFILE, 220, 80,
    UI_BACKGROUND, 0,                0,   0,   385, -1,  -1,
    UI_LABEL,      0,                190, -15, 0,   0,   24, 0, 2,
    UI_LABEL,      0,                50,  110, 280, 250, 30, 1, 2,
    UI_BUTTON,     ID_CONFIRMDELETE, 70,  290, 240, -1,  24, -1,
    UI_BUTTON,     ID_CLOSE,         70,  340, 240, -1,  21, -1,
};

// The two messages of the name field differ only in their text.
const int NameTooShortTemplate[34] = {
    WND_MESSAGE, 190, 160,
    UI_SHADE,  0,            0,   0,   800, 600, -1,
    UI_PANEL,  0,            0,   0,   420, 200, 9,
    UI_LABEL,  0,            40,  20,  340, 120, 35, 1, 10,
    UI_BUTTON, ID_MESSAGEOK, 110, 140, 200, -1,  18, -1,
};

const int NameTakenTemplate[34] = {
    WND_MESSAGE, 190, 160,
    UI_SHADE,  0,            0,   0,   800, 600, -1,
    UI_PANEL,  0,            0,   0,   420, 200, 9,
    UI_LABEL,  0,            40,  20,  340, 120, 34, 1, 10,
    UI_BUTTON, ID_MESSAGEOK, 110, 140, 200, -1,  18, -1,
};

const int LeaveGameTemplate[51] = {
    WND_LEAVEGAME, 220, 80,
    UI_SHADE,      0,               0,   0,   800, 600, -1,
    UI_BACKGROUND, 0,               0,   0,   385, -1,  -1,
    UI_LABEL,      0,               190, -15, 0,   0,   12, 0, 2,
    UI_LABEL,      0,               50,  90,  280, 250, 7,  1, 2,
    UI_BUTTON,     ID_CONFIRMLEAVE, 70,  290, 240, -1,  12, -1,
    UI_BUTTON,     ID_MESSAGEOK,    70,  340, 240, -1,  21, -1,
};

// clang-format on

namespace
{

template <size_t N> CInterfaceWindow* Open(const int (&words)[N], const SWindowArguments& args)
{
    return OpenTemplate(words, static_cast<int>(N), args);
}

int Ceiling(int iRange, float fVolume)
{
    return std::clamp(static_cast<int>(std::ceil(static_cast<float>(iRange) * fVolume)), 0, std::max(iRange, 0));
}

// The options' controls show the settings as they are.
CInterfaceWindow* SetUpOptions(CInterfaceWindow* pWindow)
{
    CInterfaceManager& manager = g_InterfaceManager;
    if (CInterfaceElement* p = manager.FindElement(ID_EFFECTSVOLUME))
        p->m_iValue = Ceiling(p->m_iRange, g_fEffectsVolume);
    if (CInterfaceElement* p = manager.FindElement(ID_MUSICVOLUME))
        p->m_iValue = Ceiling(p->m_iRange, g_fMusicVolume);
    manager.SetChecked(ID_FULLSCREEN, g_bFullScreen);
    manager.SetChecked(ID_CUSTOMCURSOR, g_bCustomCursor);
    manager.SetChecked(ID_LOWEFFECTS, g_bHighDetail ? 0 : 1);
    return pWindow;
}

} // namespace

CInterfaceWindow* OpenTemplate(const int* pTemplate, int nLength, const SWindowArguments& a)
{
    return g_InterfaceManager.OpenWindow(pTemplate, nLength, a.m_bBlocksInput, a.m_bModal, a.m_bFadeIn,
                                         a.m_bFadeOutOnClose, a.m_bAutoClose, a.m_fAutoCloseSeconds, a.m_bSlideIn,
                                         a.m_bSlideOutOnClose, a.m_fSlideDx, a.m_fSlideDy);
}

CInterfaceWindow* OpenPlayStyleWindow() { return Open(PlayStyleTemplate, kRisingWindow); }

CInterfaceWindow* OpenMenuOptionsWindow() { return SetUpOptions(Open(MenuOptionsTemplate, kRisingWindow)); }

CInterfaceWindow* OpenPauseOptionsWindow() { return SetUpOptions(Open(PauseOptionsTemplate, kRisingWindow)); }

CInterfaceWindow* OpenHighScoresWindow(int iHighlight)
{
    CInterfaceWindow* pWindow = Open(HighScoresTemplate, kRisingWindow);
    if (CInterfaceElement* pTable = g_InterfaceManager.FindElement(ID_HIGHSCORETABLE))
        pTable->m_iStringId = iHighlight;
    return pWindow;
}

CInterfaceWindow* OpenQuitWindow() { return Open(QuitTemplate, kRisingWindow); }

CInterfaceWindow* OpenProfilesWindow()
{
    CInterfaceWindow* pWindow = Open(ProfilesTemplate, kRisingWindow);
    if (CInterfaceElement* pList = g_InterfaceManager.FindElement(ID_PROFILELIST))
    {
        pList->m_iSelection = g_iCurrentProfile;
        pList->m_iItemCount = g_Profiles.GetSize();
    }
    if (CInterfaceElement* pDelete = g_InterfaceManager.FindElement(ID_DELETEPROFILE))
        pDelete->m_bDisabled = g_Profiles.GetSize() <= 1 ? 1 : 0;
    return pWindow;
}

CInterfaceWindow* OpenPauseWindow() { return Open(PauseTemplate, kRisingWindow); }

CInterfaceWindow* OpenNewProfileWindowWithCancel() { return Open(NewProfileTemplate, kInPlaceWindow); }

CInterfaceWindow* CInterfaceManager::OpenNewProfileWindow()
{
    SWindowArguments args = kInPlaceWindow;
    args.m_bFadeIn = 0;
    return Open(FirstProfileTemplate, args);
}

CInterfaceWindow* OpenDeleteProfileWindow() { return Open(DeleteProfileTemplate, kRisingWindow); }

CInterfaceWindow* OpenMessageWindow(bool bNameTaken)
{
    return bNameTaken ? Open(NameTakenTemplate, kInPlaceWindow) : Open(NameTooShortTemplate, kInPlaceWindow);
}

CInterfaceWindow* OpenLeaveGameWindow() { return Open(LeaveGameTemplate, kRisingWindow); }

CInterfaceWindow* OpenConversationWindow(int iConversation)
{
    const int words[] = {
        WND_CONVERSATION, 0, 0, UI_CONVERSATION, 0, 0, 0, 800, 600, iConversation - CONVERSATION_FIRST};
    return Open(words, kInPlaceWindow);
}

CInterfaceWindow* OpenTipWindow(int iTip, BYTE bBlocksInput, int k)
{
    if (iTip < TIP_TEMPLATE_FIRST || iTip >= TIP_TEMPLATE_FIRST + TIP_TEMPLATE_COUNT)
        return nullptr;
    SWindowArguments args = kInPlaceWindow;
    args.m_bBlocksInput = bBlocksInput;
    CInterfaceWindow* pWindow = OpenTemplate(TipTemplates[iTip - TIP_TEMPLATE_FIRST], TIP_TEMPLATE_LENGTH, args);
    // The charged power-up bar, or the completed slot of the hidden-object scene.
    CInterfaceElement* pArrow = iTip == 55 || iTip == 62 ? g_InterfaceManager.FindElement(ID_TIPARROW) : nullptr;
    if (pArrow)
        pArrow->x = pArrow->w = iTip == 55 ? 160 + 69 * k : 258 + 95 * k;
    return pWindow;
}
