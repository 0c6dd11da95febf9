#include "screens/interface_commands.h"

#include "game/board.h"
#include "platform/framework.h"
#include "platform/system.h"
#include "screens/back.h"
#include "screens/interface_templates.h"
#include "shell/display_mode.h"
#include "shell/game_modes.h"
#include "shell/high_scores.h"
#include "shell/input.h"
#include "shell/player_files.h"
#include "shell/startup.h"
#include "shell/transitions.h"

#include <algorithm>
#include <cstdint>

namespace
{

// The main menu's hot spots, whose pressed flags the closing of their windows clears.
constexpr int kPlayHotSpot = 0;
constexpr int kOptionsHotSpot = 1;
constexpr int kHighScoresHotSpot = 2;
constexpr int kQuitHotSpot = 3;
// A name shorter than this is refused.
constexpr int kNameMin = 3;

// Pairs of an upper-case letter at one parity and its lower-case letter right after it.
struct SCaseRun
{
    uint32_t m_uFirst, m_uLast;
};
constexpr SCaseRun kCaseRuns[] = {
    {0x100, 0x12E}, {0x132, 0x136}, {0x139, 0x147}, {0x14A, 0x176}, {0x179, 0x17D}, {0x182, 0x184}, {0x187, 0x187},
    {0x18B, 0x18B}, {0x191, 0x191}, {0x198, 0x198}, {0x1A0, 0x1A4}, {0x1A7, 0x1A7}, {0x1AC, 0x1AC}, {0x1AF, 0x1AF},
    {0x1B3, 0x1B5}, {0x1B8, 0x1B8}, {0x1BC, 0x1BC}, {0x1CD, 0x1DB}, {0x1DE, 0x1EE}, {0x1F4, 0x1F4}, {0x1F8, 0x21E},
    {0x222, 0x232}, {0x23B, 0x23B}, {0x241, 0x241}, {0x246, 0x24E},
};
// The upper-case and title-case letters whose lower-case letter lies elsewhere.
constexpr uint32_t kCasePairs[][2] = {
    {0x130, 0x069},  {0x178, 0x0FF}, {0x181, 0x253}, {0x186, 0x254}, {0x189, 0x256}, {0x18A, 0x257},  {0x18E, 0x1DD},
    {0x18F, 0x259},  {0x190, 0x25B}, {0x193, 0x260}, {0x194, 0x263}, {0x196, 0x269}, {0x197, 0x268},  {0x19C, 0x26F},
    {0x19D, 0x272},  {0x19F, 0x275}, {0x1A6, 0x280}, {0x1A9, 0x283}, {0x1AE, 0x288}, {0x1B1, 0x28A},  {0x1B2, 0x28B},
    {0x1B7, 0x292},  {0x1C4, 0x1C6}, {0x1C5, 0x1C6}, {0x1C7, 0x1C9}, {0x1C8, 0x1C9}, {0x1CA, 0x1CC},  {0x1CB, 0x1CC},
    {0x1F1, 0x1F3},  {0x1F2, 0x1F3}, {0x1F6, 0x195}, {0x1F7, 0x1BF}, {0x220, 0x19E}, {0x23A, 0x2C65}, {0x23D, 0x19A},
    {0x23E, 0x2C66}, {0x243, 0x180}, {0x244, 0x289}, {0x245, 0x28C},
};

// The one lower-case mapping of the letters a name may hold; any other character stays as it is.
uint32_t LowerNameChar(uint32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    if (c < 0x100 || c > 0x24F)
        return c;
    for (const SCaseRun& run : kCaseRuns)
        if (c >= run.m_uFirst && c <= run.m_uLast)
            return (c - run.m_uFirst) % 2 == 0 ? c + 1 : c;
    for (const auto& pair : kCasePairs)
        if (c == pair[0])
            return pair[1];
    return c;
}

bool IsSameName(const wchar_t* pszA, const wchar_t* pszB)
{
    for (; *pszA && *pszB; ++pszA, ++pszB)
        if (LowerNameChar(static_cast<uint32_t>(*pszA)) != LowerNameChar(static_cast<uint32_t>(*pszB)))
            return false;
    return *pszA == *pszB;
}

CInterfaceManager& Manager() { return g_InterfaceManager; }

bool IsMessageOpen() { return Manager().FindWindow(WND_MESSAGE) != nullptr; }

// The selected line of the profile list when it names a profile, else -1.
int SelectedProfile()
{
    const CInterfaceElement* pList = Manager().FindElement(ID_PROFILELIST);
    if (!pList || pList->m_iSelection < 0 || pList->m_iSelection >= g_Profiles.GetSize())
        return -1;
    return pList->m_iSelection;
}

// The profile list shows the current profile selected; deleting needs more than one profile.
void RefreshProfileList()
{
    if (CInterfaceElement* pList = Manager().FindElement(ID_PROFILELIST))
    {
        pList->m_iSelection = g_iCurrentProfile;
        pList->m_iItemCount = g_Profiles.GetSize();
    }
    if (CInterfaceElement* pDelete = Manager().FindElement(ID_DELETEPROFILE))
        pDelete->m_bDisabled = g_Profiles.GetSize() <= 1 ? 1 : 0;
}

void SelectProfile()
{
    const int iProfile = SelectedProfile();
    if (iProfile < 0)
        return;
    g_iCurrentProfile = iProfile;
    SaveUsers();
    LoadProgress();
    BeginTransition(GameModeMainMenu, 0, 0, TransitionZoom);
}

void DeleteProfile()
{
    const int iProfile = SelectedProfile();
    if (iProfile < 0)
        return;
    g_iCurrentProfile = iProfile;
    DeleteUserSave();
    delete g_Profiles[iProfile];
    g_Profiles.Remove(iProfile);
    if (g_iCurrentProfile >= g_Profiles.GetSize())
        g_iCurrentProfile = g_Profiles.GetSize() > 0 ? 0 : -1;
    // The record follows the index, or the next save would write the deleted player's progress over
    // the file of the player now current.
    LoadProgress();
    SaveUsers();
    UpdateProfileTexts();
    // The delete window fades out where it stands while the old list sinks away and the new one rises.
    Manager().CloseAll(false);
    OpenProfilesWindow();
    Manager().CloseWindow(WND_DELETEPROFILE, true);
    RefreshProfileList();
}

void CreateProfile()
{
    const CInterfaceElement* pField = Manager().FindElement(ID_PROFILENAME);
    if (!pField || !pField->m_pszText)
        return;
    wchar_t szName[NAME_FIELD_BUFFER] = {};
    const int nLength = std::clamp(pField->m_iLength, 0, NAME_FIELD_MAX);
    for (int i = 0; i < nLength; ++i)
        szName[i] = pField->m_pszText[i];
    if (nLength < kNameMin)
    {
        if (!IsMessageOpen())
            OpenMessageWindow(false);
        return;
    }
    for (int i = 0; i < g_Profiles.GetSize(); ++i)
        if (IsSameName(g_Profiles[i]->name, szName))
        {
            if (!IsMessageOpen())
                OpenMessageWindow(true);
            return;
        }
    UserProfile* pProfile = new UserProfile();
    StringCchCopyW(pProfile->name, NAME_FIELD_BUFFER, szName);
    g_Profiles.Add(pProfile);
    g_iCurrentProfile = g_Profiles.GetSize() - 1;
    ResetProgress(true);
    SaveUsers();
    SaveProgress();
    UpdateProfileTexts();
    BeginTransition(GameModeMainMenu, 0, 0, TransitionZoom);
}

void LeaveLevel()
{
    SaveProgress();
    if (g_GameMode == GameModePuzzle)
    {
        BeginTransition(GameModeLevelScene, 1, 0, TransitionTurn);
        g_Board.ClearMarks(true);
    }
    else if (g_Progress.interludeStage() == -1 && g_Progress.level() == 0)
    {
        // The interlude before the first level starts the game anew; after a finished game only in
        // part, as the game's end does, so that the medals, the tips seen and the finish stay.
        ResetProgress(g_Progress.gameFinished() == 0);
        SaveProgress();
        BeginTransition(GameModeMainMenu, 0, 0, TransitionTurn);
    }
    else
        BeginTransition(GameModeLevelScene, 1, 0, TransitionTurn);
    if (!g_bHighDetail)
        return;
    // The turn skips its fade-in, and every window goes at once. A turn that fell back to a fade keeps
    // its first phase, or its switch point would never come.
    if (g_TransitionType == TransitionTurn)
        g_iTransitionPhase = 1;
    Manager().CloseAll(true);
    Manager().Update(0, 0);
}

void ChoosePlayStyle(bool bTimed)
{
    g_Progress.timedMode() = bTimed ? 1 : 0;
    // The window stays until the transition or the change of game mode closes every window.
    if (CInterfaceWindow* pWindow = Manager().FindWindow(WND_PLAYSTYLE))
        pWindow->m_bFadeOutOnClose = pWindow->m_bSlideOutOnClose = 0;
    if (g_Progress.introSeen())
        BeginTransition(GameModeLevelScene, 1, 0, TransitionTurn);
    else
        BeginTransition(GameModeComics, 0, 0, TransitionTurn);
}

void ClearMenuHotSpot(int k)
{
    if (g_GameMode == GameModeMainMenu)
        g_Back.m_fHotSpot[k] = 0;
}

void CloseByWindow(int iWindow)
{
    switch (iWindow)
    {
    case WND_DELETEPROFILE:
        Manager().CloseTopWindow();
        RefreshProfileList();
        break;
    case WND_NEWPROFILE:
        Manager().CloseTopWindow();
        break;
    case WND_OPTIONS:
        SaveSettings();
        Manager().CloseTopWindow();
        ClearMenuHotSpot(kOptionsHotSpot);
        break;
    case WND_PLAYSTYLE:
        SaveSettings();
        Manager().CloseTopWindow();
        ClearMenuHotSpot(kPlayHotSpot);
        break;
    case WND_HIGHSCORES:
        Manager().CloseTopWindow();
        ClearMenuHotSpot(kHighScoresHotSpot);
        break;
    case WND_QUIT:
        Manager().CloseTopWindow();
        g_Back.m_fHotSpot[kQuitHotSpot] = 0;
        break;
    default:
        // The pause window: play resumes.
        Manager().CloseTopWindow();
        if (g_GameMode == GameModeHiddenObjects)
            g_Back.m_bPauseOpen = 0;
        break;
    }
}

void Click(int iElement, int iWindow)
{
    switch (iElement)
    {
    case ID_SELECTPROFILE:
        SelectProfile();
        break;
    case ID_NEWPROFILE:
        OpenNewProfileWindowWithCancel();
        break;
    case ID_DELETEPROFILE:
        OpenDeleteProfileWindow();
        break;
    case ID_LEAVEGAME:
        OpenLeaveGameWindow();
        break;
    case ID_CREDITS:
        BeginTransition(GameModeCredits, 0, 0, TransitionZoom);
        break;
    case ID_CONFIRMDELETE:
        DeleteProfile();
        break;
    case ID_CREATEPROFILE:
        CreateProfile();
        break;
    case ID_MESSAGEOK:
    case ID_CLOSETEXT:
        Manager().CloseTopWindow();
        break;
    case ID_CONFIRMLEAVE:
        LeaveLevel();
        break;
    case ID_CLOSE:
        CloseByWindow(iWindow);
        break;
    case ID_HIGHSCORES:
        OpenHighScoresWindow(BuildHighScoreTableInGame());
        break;
    case ID_OPTIONS:
        OpenPauseOptionsWindow();
        break;
    case ID_CONFIRMQUIT:
        SaveProgress();
        SaveHighScores();
        g_bQuitting = 1;
        PostQuitMessage(0);
        break;
    case ID_TIMED:
    case ID_UNTIMED:
        ChoosePlayStyle(iElement == ID_TIMED);
        break;
    default:
        break;
    }
}

void MoveSlider(int iElement)
{
    if (iElement != ID_EFFECTSVOLUME && iElement != ID_MUSICVOLUME)
        return;
    const CInterfaceElement* pSlider = Manager().FindElement(iElement);
    // A slider without room for its thumb has no value to give.
    if (!pSlider || pSlider->m_iRange <= 0)
        return;
    const float fVolume = static_cast<float>(pSlider->m_iValue) / static_cast<float>(pSlider->m_iRange);
    (iElement == ID_EFFECTSVOLUME ? g_fEffectsVolume : g_fMusicVolume) = fVolume;
    ApplyVolumes(g_fEffectsVolume, g_fMusicVolume);
}

// A windowed game on a desktop no larger than its screen is played with the drawn cursor.
void ApplySmallDesktopRule()
{
    if (g_iDesktopWidth <= 800 && g_iDesktopHeight <= 600 && !g_bFullScreen)
    {
        g_bCustomCursor = 1;
        Manager().SetChecked(ID_CUSTOMCURSOR, 1);
    }
}

void ToggleCheckBox(int iElement)
{
    switch (iElement)
    {
    case ID_FULLSCREEN:
        // The display-mode hook makes the setting and the box follow the device, and saves.
        DXUTToggleFullScreen();
        ApplySmallDesktopRule();
        break;
    case ID_CUSTOMCURSOR:
    {
        const CInterfaceElement* pBox = Manager().FindElement(ID_CUSTOMCURSOR);
        g_bCustomCursor = pBox ? pBox->m_bChecked : 0;
        ApplySmallDesktopRule();
        SetCursor(g_bCustomCursor ? nullptr : LoadCursorW(nullptr, IDC_ARROW));
        break;
    }
    case ID_LOWEFFECTS:
    {
        const CInterfaceElement* pBox = Manager().FindElement(ID_LOWEFFECTS);
        g_bHighDetail = pBox && pBox->m_bChecked ? 0 : 1;
        break;
    }
    default:
        break;
    }
}

} // namespace

int OnInterfaceCommand(InterfaceCommand command)
{
    switch (command.kind)
    {
    case CMD_CLICK:
        Click(command.element, command.window);
        break;
    case CMD_TIMEOUT:
        Manager().CloseWindow(command.window, false);
        break;
    case CMD_SLIDER:
        MoveSlider(command.element);
        break;
    case CMD_CHECKBOX:
        ToggleCheckBox(command.element);
        break;
    default:
        break;
    }
    return 0;
}

void PauseGame()
{
    CInterfaceManager& manager = Manager();
    const bool bMayOpen = !manager.FindWindow(WND_PAUSE) && !manager.inputBlocked;
    if (g_GameMode == GameModePuzzle && g_Board.m_iState == BoardPlay && bMayOpen)
    {
        g_Board.ClearMarks(true);
        OpenPauseWindow();
    }
    // The interlude's captions are flyers of the board; it pauses only once they are gone.
    else if (g_GameMode == GameModeHiddenObjects && g_Board.m_Flyers.GetSize() == 0 && bMayOpen)
        OpenPauseWindow();
    manager.ShowInfoBox(-1);
}
