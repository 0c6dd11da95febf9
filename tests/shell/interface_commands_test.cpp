// The dispatcher's commands on the built data set's windows, in tables: profiles created, deleted and
// selected with their files in a private user-data folder, the options both ways and the small-desktop
// rule, the closes by window, the windows the buttons open, the play style, leaving a level, quitting,
// and the pause by mode and state.
#include "commands_fixture.h"

#include <cmath>

namespace
{

class InterfaceCommands : public CommandsOnDevice
{
protected:
    // Types a name into the open name field as the keyboard would.
    static void Type(const std::wstring& name)
    {
        CInterfaceElement* pField = g_InterfaceManager.FindElement(ID_PROFILENAME);
        ASSERT_NE(pField, nullptr);
        std::fill(pField->m_pszText.get(), pField->m_pszText.get() + NAME_FIELD_BUFFER, 0);
        for (size_t i = 0; i < name.size(); ++i)
            pField->m_pszText[i] = name[i];
        pField->m_iLength = static_cast<int>(name.size());
    }
    // The label's string of the top window, -1 without a label.
    static int LabelString(const CInterfaceWindow* pWindow)
    {
        for (int i = 0; pWindow && i < pWindow->m_Elements.GetSize(); ++i)
            if (pWindow->m_Elements[i]->m_iType == UI_LABEL)
                return pWindow->m_Elements[i]->m_iStringId;
        return -1;
    }
    static bool HasElement(const CInterfaceWindow* pWindow, int iElement)
    {
        for (int i = 0; pWindow && i < pWindow->m_Elements.GetSize(); ++i)
            if (pWindow->m_Elements[i]->m_iId == iElement)
                return true;
        return false;
    }
    // One frame of the interface with the mouse as it stands: the update, then the drawing, which lays
    // out the lists' boxes where their windows stand.
    static void MouseFrame(bool bDown, int x, int y)
    {
        MouseProc(bDown, false, false, false, false, 0, x, y);
        UpdateMouseButtons();
        g_InterfaceManager.Update(1.0f / 32, 0);
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        g_InterfaceManager.Render(0);
        g_pSprite->End();
    }
    static void SettleWindows()
    {
        for (int i = 0; i < 20; ++i)
            MouseFrame(false, 0, 0);
    }
    std::string SavedRecord(const wchar_t* pszName) { return File(WideToUtf8(pszName) + ".sav"); }
};

TEST_F(InterfaceCommands, ANameShortOrTakenInAnyLetterCaseOpensOneMessageAndChangesNothingElse)
{
    const struct
    {
        std::vector<std::wstring> existing;
        const wchar_t* pszTyped;
        int iMessage;
    } kRefused[] = {
        {{}, L"ab", 35},
        {{L"Bob"}, L"Bo", 35},
        {{L"bob"}, L"BOB", 34},
        {{L"\u00e9mile"}, L"\u00c9MILE", 34},
        {{L"Ann", L"\u0141ucja"}, L"\u0142UCJA", 34},
        {{L"\u01c5emal"}, L"\u01c6EMAL", 34},
        {{L"\u00ffves"}, L"\u0178VES", 34},
    };
    for (const auto& c : kRefused)
    {
        SCOPED_TRACE(WideToUtf8(c.pszTyped));
        ResetState();
        MakeProfiles(c.existing, c.existing.empty() ? -1 : 0);
        const std::string users = File("users.dat");
        OpenNewProfileWindowWithCancel();
        Type(c.pszTyped);
        Click(ID_CREATEPROFILE, WND_NEWPROFILE);
        const CInterfaceWindow* pMessage = TopWindow();
        ASSERT_NE(pMessage, nullptr);
        EXPECT_EQ(pMessage->m_iId, WND_MESSAGE);
        EXPECT_EQ(LabelString(pMessage), c.iMessage);
        EXPECT_EQ(pMessage->m_bSlideIn, 0) << "in place";
        // Enter again under the message, and once the message is closing: no second one.
        Click(ID_CREATEPROFILE, WND_NEWPROFILE);
        EXPECT_EQ(g_InterfaceManager.GetWindowCount(), 2);
        Click(ID_MESSAGEOK, WND_MESSAGE);
        EXPECT_EQ(pMessage->m_bClosing, 1);
        Click(ID_CREATEPROFILE, WND_NEWPROFILE);
        EXPECT_EQ(g_InterfaceManager.GetWindowCount(), 2);
        EXPECT_EQ(Names(), c.existing);
        EXPECT_EQ(File("users.dat"), users);
        EXPECT_EQ(g_bTransitionActive, 0);
    }
    // Once it has gone, the next try is answered again.
    SettleWindows();
    ASSERT_EQ(g_InterfaceManager.GetWindowCount(), 1);
    Click(ID_CREATEPROFILE, WND_NEWPROFILE);
    EXPECT_EQ(TopWindow()->m_iId, WND_MESSAGE);
}

TEST_F(InterfaceCommands, ANewNameIsAppendedMadeCurrentAndSavedInTheNewGameStateBeforeTheZoomToTheMenu)
{
    MakeProfiles({L"bob", L"Bobby"}, 0);
    g_Progress.level() = 7;
    g_Progress.tipShown(55) = 1;
    OpenNewProfileWindowWithCancel();
    Type(L"Alice");
    Click(ID_CREATEPROFILE, WND_NEWPROFILE);

    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"bob", L"Bobby", L"Alice"}));
    EXPECT_EQ(g_iCurrentProfile, 2);
    ProgressRecord fresh;
    std::swap(fresh, g_Progress);
    ResetProgress(true);
    std::swap(fresh, g_Progress);
    EXPECT_EQ(Bytes(g_Progress), Bytes(fresh)) << "a new game";
    EXPECT_EQ(SavedRecord(L"Alice"), Bytes(fresh));
    EXPECT_EQ(File("users.dat"), UsersFile({L"bob", L"Bobby", L"Alice"}, 2));
    EXPECT_EQ(std::wstring(g_pStringTable->GetText(25)), L"bob\nBobby\nAlice\n");
    EXPECT_EQ(g_bTransitionActive, 1);
    EXPECT_EQ(g_iTransitionMode, GameModeMainMenu);
    EXPECT_EQ(g_TransitionType, TransitionZoom);
}

TEST_F(InterfaceCommands, ADeletionTakesTheSelectedProfileAndItsFileAndTheRecordFollowsTheCurrentIndex)
{
    const struct
    {
        std::vector<std::wstring> before;
        int iCurrent, iSelection;
        std::vector<std::wstring> after;
        int iCurrentAfter;
    } kCases[] = {
        // A selection that names no profile changes nothing.
        {{L"Ann", L"Bob", L"Cy"}, 1, 3, {L"Ann", L"Bob", L"Cy"}, 1},
        {{L"Ann", L"Bob", L"Cy"}, 1, -1, {L"Ann", L"Bob", L"Cy"}, 1},
        // The next profile moves into the deleted one's place and becomes current; past the end, 0.
        {{L"Ann", L"Bob", L"Cy"}, 0, 1, {L"Ann", L"Cy"}, 1},
        {{L"Ann", L"Bob", L"Cy"}, 1, 2, {L"Ann", L"Bob"}, 0},
        {{L"Ann", L"Bob"}, 1, 0, {L"Bob"}, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.before.size() << " profiles, selection " << c.iSelection);
        ResetState();
        MakeProfiles(c.before, c.iCurrent);
        const std::string users = File("users.dat");
        OpenProfilesWindow();
        g_InterfaceManager.FindElement(ID_PROFILELIST)->m_iSelection = c.iSelection;
        OpenDeleteProfileWindow();
        Click(ID_CONFIRMDELETE, WND_DELETEPROFILE);

        EXPECT_EQ(Names(), c.after);
        EXPECT_EQ(g_iCurrentProfile, c.iCurrentAfter);
        if (c.after == c.before)
        {
            EXPECT_EQ(File("users.dat"), users);
            EXPECT_EQ(TopWindow()->m_iId, WND_DELETEPROFILE);
            EXPECT_EQ(TopWindow()->m_bClosing, 0);
            continue;
        }
        EXPECT_EQ(SavedRecord(c.before[c.iSelection].c_str()), "<missing>") << "its file goes";
        EXPECT_EQ(File("users.dat"), UsersFile(c.after, c.iCurrentAfter));
        // The new list rises over the old one sinking away, and the delete window fades where it is.
        const CInterfaceWindow* pList = TopWindow();
        ASSERT_EQ(pList->m_iId, WND_PROFILES);
        EXPECT_EQ(pList->m_bClosing, 0);
        EXPECT_EQ(pList->m_bSlideIn, 1);
        EXPECT_EQ(g_InterfaceManager.FindWindow(WND_PROFILES)->m_bClosing, 1);
        const CInterfaceWindow* pDelete = g_InterfaceManager.FindWindow(WND_DELETEPROFILE);
        ASSERT_NE(pDelete, nullptr);
        EXPECT_EQ(pDelete->m_bClosing, 1);
        EXPECT_EQ(pDelete->m_bFadeOutOnClose, 1);
        EXPECT_EQ(pDelete->m_bSlideOutOnClose, 0);
        const CInterfaceElement* pNames = g_InterfaceManager.FindElement(ID_PROFILELIST);
        EXPECT_EQ(pNames->m_iSelection, c.iCurrentAfter);
        EXPECT_EQ(pNames->m_iItemCount, static_cast<int>(c.after.size()));
        EXPECT_EQ(g_InterfaceManager.FindElement(ID_DELETEPROFILE)->m_bDisabled, c.after.size() <= 1 ? 1 : 0);

        // The record is the current player's, and saving it writes that player's file alone.
        const std::wstring current = c.after[c.iCurrentAfter];
        EXPECT_EQ(Bytes(g_Progress), SavedRecord(current.c_str()));
        std::vector<std::string> others;
        for (const std::wstring& name : c.after)
            others.push_back(name == current ? "" : SavedRecord(name.c_str()));
        g_Progress.totalScore() = 4242;
        SaveProgress();
        for (size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(SavedRecord(c.after[i].c_str()), c.after[i] == current ? Bytes(g_Progress) : others[i])
                << WideToUtf8(c.after[i]);
    }
}

TEST_F(InterfaceCommands, SelectingTakesTheListsProfileAndItsProgressAndAnEmptyListSelectsNothing)
{
    OpenProfilesWindow();
    Click(ID_SELECTPROFILE, WND_PROFILES);
    EXPECT_EQ(g_iCurrentProfile, -1);
    EXPECT_EQ(g_bTransitionActive, 0);
    EXPECT_EQ(File("users.dat"), "<missing>");

    ResetState();
    MakeProfiles({L"Ann", L"Bob"}, 0);
    OpenProfilesWindow();
    g_InterfaceManager.FindElement(ID_PROFILELIST)->m_iSelection = 1;
    Click(ID_SELECTPROFILE, WND_PROFILES);
    EXPECT_EQ(g_iCurrentProfile, 1);
    EXPECT_EQ(g_Progress.totalScore(), 200);
    EXPECT_EQ(File("users.dat"), UsersFile({L"Ann", L"Bob"}, 1));
    EXPECT_EQ(g_iTransitionMode, GameModeMainMenu);
    EXPECT_EQ(g_TransitionType, TransitionZoom);
}

TEST_F(InterfaceCommands, TheThirtiethOfThirtyPlayersIsShownAndSelectedWithTheMouse)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < 30; ++i)
        names.push_back(L"Player" + std::to_wstring(1000 + i));
    MakeProfiles(names, 0);
    OpenProfilesWindow();
    SettleWindows();
    CInterfaceElement* pList = g_InterfaceManager.FindElement(ID_PROFILELIST);
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->m_iItemCount, 30);
    // Scrolled to its end, the last name's line lies inside the list.
    const int L = g_Fonts[1].m_iLineHeight;
    pList->m_iValue = pList->m_iRange;
    const int y = pList->m_TextRect.top + 29 * L - pList->m_iValue + L / 2;
    ASSERT_LT(y, pList->m_TextRect.bottom);
    const int x = pList->m_TextRect.left + 20;
    for (int i = 0; i < 8; ++i)
        MouseFrame(false, x, y);
    MouseFrame(true, x, y);
    EXPECT_EQ(pList->m_iSelection, 29);
    MouseFrame(false, x, y);
    Click(ID_SELECTPROFILE, WND_PROFILES);
    EXPECT_EQ(g_iCurrentProfile, 29);
    EXPECT_EQ(g_Progress.totalScore(), 3000);
}

TEST_F(InterfaceCommands, TheOptionsShowTheSettingsAndTheirControlsSetThem)
{
    const struct
    {
        BYTE bHighDetail, bFullScreen, bCursor;
        float fEffects, fMusic;
    } kSettings[] = {{1, 0, 1, 1.0f, 0.75f}, {0, 1, 0, 0.5f, 1.5f}};
    for (const auto& s : kSettings)
    {
        ResetState();
        g_bHighDetail = s.bHighDetail;
        g_bFullScreen = s.bFullScreen;
        g_bCustomCursor = s.bCursor;
        g_fEffectsVolume = s.fEffects;
        g_fMusicVolume = s.fMusic;
        OpenMenuOptionsWindow();
        const CInterfaceElement* pEffects = g_InterfaceManager.FindElement(ID_EFFECTSVOLUME);
        const CInterfaceElement* pMusic = g_InterfaceManager.FindElement(ID_MUSICVOLUME);
        ASSERT_GT(pEffects->m_iRange, 0);
        EXPECT_EQ(pEffects->m_iValue, static_cast<int>(std::ceil(pEffects->m_iRange * s.fEffects)));
        EXPECT_EQ(pMusic->m_iValue,
                  std::min(pMusic->m_iRange, static_cast<int>(std::ceil(pMusic->m_iRange * s.fMusic))));
        EXPECT_EQ(g_InterfaceManager.FindElement(ID_FULLSCREEN)->m_bChecked, s.bFullScreen);
        EXPECT_EQ(g_InterfaceManager.FindElement(ID_CUSTOMCURSOR)->m_bChecked, s.bCursor);
        EXPECT_EQ(g_InterfaceManager.FindElement(ID_LOWEFFECTS)->m_bChecked, s.bHighDetail ? 0 : 1);
    }

    // Low effects against high detail, both ways.
    CInterfaceElement* pLow = g_InterfaceManager.FindElement(ID_LOWEFFECTS);
    for (BYTE bChecked : {1, 0, 1})
    {
        pLow->m_bChecked = bChecked;
        OnInterfaceCommand({CMD_CHECKBOX, ID_LOWEFFECTS, WND_OPTIONS, 0});
        EXPECT_EQ(g_bHighDetail, bChecked ? 0 : 1);
    }

    // The sliders give their share of their range; one without room changes nothing.
    CInterfaceElement* pEffects = g_InterfaceManager.FindElement(ID_EFFECTSVOLUME);
    CInterfaceElement* pMusic = g_InterfaceManager.FindElement(ID_MUSICVOLUME);
    pEffects->m_iValue = pEffects->m_iRange / 4;
    OnInterfaceCommand({CMD_SLIDER, ID_EFFECTSVOLUME, WND_OPTIONS, 0});
    EXPECT_FLOAT_EQ(g_fEffectsVolume, static_cast<float>(pEffects->m_iRange / 4) / pEffects->m_iRange);
    pMusic->m_iValue = 0;
    OnInterfaceCommand({CMD_SLIDER, ID_MUSICVOLUME, WND_OPTIONS, 0});
    EXPECT_EQ(g_fMusicVolume, 0.0f);
    pMusic->m_iRange = 0;
    g_fMusicVolume = 0.5f;
    OnInterfaceCommand({CMD_SLIDER, ID_MUSICVOLUME, WND_OPTIONS, 0});
    EXPECT_EQ(g_fMusicVolume, 0.5f);
}

TEST_F(InterfaceCommands, OnASmallDesktopInAWindowTheDrawnCursorBoxTicksItselfAgain)
{
    const struct
    {
        int w, h;
        BYTE bFullScreen, bTicked;
        BYTE bCursor;
    } kCases[] = {
        {800, 600, 0, 0, 1}, {800, 570, 0, 0, 1},  {1024, 768, 0, 0, 0},
        {800, 600, 1, 0, 0}, {1024, 768, 0, 1, 1}, {801, 600, 0, 0, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " full screen " << int(c.bFullScreen));
        ResetState();
        g_iDesktopWidth = c.w;
        g_iDesktopHeight = c.h;
        g_bFullScreen = c.bFullScreen;
        OpenPauseOptionsWindow();
        CInterfaceElement* pBox = g_InterfaceManager.FindElement(ID_CUSTOMCURSOR);
        pBox->m_bChecked = c.bTicked;
        OnInterfaceCommand({CMD_CHECKBOX, ID_CUSTOMCURSOR, WND_OPTIONS, 0});
        EXPECT_EQ(g_bCustomCursor, c.bCursor);
        EXPECT_EQ(pBox->m_bChecked, c.bCursor);
    }
}

TEST_F(InterfaceCommands, ClosingByWindowClearsItsHotSpotOrThePauseFlagAndSavesTheSettingsOfItsKind)
{
    const int kAll = 15;
    const struct
    {
        int iWindow, iMode;
        int nHotSpotsLeft; // bits of the hot spots still pressed
        BYTE bPauseOpen;
        bool bSaves;
    } kCases[] = {
        {WND_OPTIONS, GameModeMainMenu, kAll & ~2, 1, true},
        {WND_OPTIONS, GameModePuzzle, kAll, 1, true},
        {WND_PLAYSTYLE, GameModeMainMenu, kAll & ~1, 1, true},
        {WND_HIGHSCORES, GameModeMainMenu, kAll & ~4, 1, false},
        {WND_HIGHSCORES, GameModeHiddenObjects, kAll, 1, false},
        {WND_QUIT, GameModePuzzle, kAll & ~8, 1, false},
        {WND_NEWPROFILE, GameModeMainMenu, kAll, 1, false},
        {WND_PAUSE, GameModeHiddenObjects, kAll, 0, false},
        {WND_PAUSE, GameModePuzzle, kAll, 1, false},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "window " << c.iWindow << ", mode " << c.iMode);
        ResetState();
        g_GameMode = c.iMode;
        for (float& f : g_Back.m_fHotSpot)
            f = 1;
        g_Back.m_bPauseOpen = 1;
        std::remove((m_Dir / "settings.dat").c_str());
        OpenPauseWindow();
        const int kDummy[] = {c.iWindow, 220, 80};
        CInterfaceWindow* pWindow = OpenTemplate(kDummy, 3, kRisingWindow);
        Click(ID_CLOSE, c.iWindow);
        EXPECT_EQ(pWindow->m_bClosing, 1);
        EXPECT_EQ(g_InterfaceManager.FindWindow(WND_PAUSE)->m_bClosing, 0) << "only the top window closes";
        int nLeft = 0;
        for (int k = 0; k < 4; ++k)
            nLeft |= g_Back.m_fHotSpot[k] != 0 ? 1 << k : 0;
        EXPECT_EQ(nLeft, c.nHotSpotsLeft);
        EXPECT_EQ(g_Back.m_bPauseOpen, c.bPauseOpen);
        EXPECT_EQ(File("settings.dat") != "<missing>", c.bSaves);
    }

    // Cancelling a deletion shows the list as it stands.
    ResetState();
    MakeProfiles({L"Ann", L"Bob"}, 0);
    OpenProfilesWindow();
    g_InterfaceManager.FindElement(ID_PROFILELIST)->m_iSelection = 1;
    OpenDeleteProfileWindow();
    Click(ID_CLOSE, WND_DELETEPROFILE);
    EXPECT_EQ(g_InterfaceManager.FindWindow(WND_DELETEPROFILE)->m_bClosing, 1);
    EXPECT_EQ(g_InterfaceManager.FindElement(ID_PROFILELIST)->m_iSelection, 0);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann", L"Bob"}));
}

TEST_F(InterfaceCommands, TheButtonsOpenTheirWindowsAndTheOthersCloseOrLeadAway)
{
    MakeProfiles({L"Runner"}, 0);
    g_GameMode = GameModePuzzle;
    OpenPauseWindow();
    const struct
    {
        int iElement, iWindow;
        int iOpened;
        BYTE bRising;
    } kOpeners[] = {
        {ID_NEWPROFILE, WND_PROFILES, WND_NEWPROFILE, 0}, {ID_DELETEPROFILE, WND_PROFILES, WND_DELETEPROFILE, 1},
        {ID_LEAVEGAME, WND_PAUSE, WND_LEAVEGAME, 1},      {ID_OPTIONS, WND_PAUSE, WND_OPTIONS, 1},
        {ID_HIGHSCORES, WND_PAUSE, WND_HIGHSCORES, 1},
    };
    for (const auto& c : kOpeners)
    {
        SCOPED_TRACE(c.iElement);
        Click(c.iElement, c.iWindow);
        const CInterfaceWindow* pTop = TopWindow();
        ASSERT_EQ(pTop->m_iId, c.iOpened);
        EXPECT_EQ(pTop->m_bSlideIn, c.bRising);
        EXPECT_EQ(pTop->m_bBlocksInput, 1);
        g_InterfaceManager.CloseTopWindow();
    }
    // The pause menu's options have no way to the credits and stand over the pause window.
    Click(ID_OPTIONS, WND_PAUSE);
    EXPECT_FALSE(HasElement(TopWindow(), ID_CREDITS));
    EXPECT_TRUE(HasElement(TopWindow(), ID_CLOSE));
    EXPECT_EQ(g_InterfaceManager.FindWindow(WND_PAUSE)->m_bClosing, 0);
    // The hall of fame highlights the row of the game in play.
    g_Progress.totalScore() = 2000000;
    Click(ID_HIGHSCORES, WND_PAUSE);
    const int iRow = g_InterfaceManager.FindElement(ID_HIGHSCORETABLE)->m_iStringId;
    EXPECT_EQ(iRow, BuildHighScoreTableInGame());
    EXPECT_EQ(iRow, 0);

    // OK and a tip's close button close the top window; a time-out its own window, without a fade.
    for (int iElement : {ID_MESSAGEOK, ID_CLOSETEXT})
    {
        CInterfaceWindow* pTop = TopWindow();
        Click(iElement, pTop->m_iId);
        EXPECT_EQ(pTop->m_bClosing, 1);
    }
    CInterfaceWindow* pPause = g_InterfaceManager.FindWindow(WND_PAUSE);
    OnInterfaceCommand({CMD_TIMEOUT, -1, WND_PAUSE, 0});
    EXPECT_EQ(pPause->m_bClosing, 1);
    EXPECT_EQ(pPause->m_bFadeOutOnClose, 0);

    // Events without an action change nothing.
    SettleWindows();
    SettleWindows();
    const int nWindows = g_InterfaceManager.GetWindowCount();
    for (const InterfaceCommand& c : std::vector<InterfaceCommand>{{CMD_CLICK, ID_PROFILENAME, WND_NEWPROFILE, 0},
                                                                   {CMD_CLICK, 0, WND_PAUSE, 0},
                                                                   {CMD_SCROLL, 0, WND_PROFILES, 0},
                                                                   {CMD_LEAVE, ID_CLOSE, WND_PAUSE, 0},
                                                                   {CMD_SELECT, ID_PROFILELIST, WND_PROFILES, 2},
                                                                   {CMD_SLIDER, 0, WND_OPTIONS, 0},
                                                                   {CMD_CHECKBOX, 0, WND_OPTIONS, 0}})
        EXPECT_EQ(OnInterfaceCommand(c), 0);
    EXPECT_EQ(g_InterfaceManager.GetWindowCount(), nWindows);
    EXPECT_EQ(g_bTransitionActive, 0);

    Click(ID_CREDITS, WND_OPTIONS);
    EXPECT_EQ(g_iTransitionMode, GameModeCredits);
    EXPECT_EQ(g_TransitionType, TransitionZoom);
}

TEST_F(InterfaceCommands, ThePlayStyleIsKeptAndLeadsToTheLevelScreenOrTheIntroWithItsWindowStaying)
{
    const struct
    {
        int iElement;
        int bIntroSeen;
        int iTimed, iMode, a;
    } kCases[] = {
        {ID_TIMED, 1, 1, GameModeLevelScene, 1},
        {ID_UNTIMED, 1, 0, GameModeLevelScene, 1},
        {ID_TIMED, 0, 1, GameModeComics, 0},
        {ID_UNTIMED, 0, 0, GameModeComics, 0},
    };
    for (const auto& c : kCases)
    {
        ResetState();
        g_GameMode = GameModeMainMenu;
        g_Progress.introSeen() = c.bIntroSeen;
        CInterfaceWindow* pWindow = OpenPlayStyleWindow();
        Click(c.iElement, WND_PLAYSTYLE);
        EXPECT_EQ(g_Progress.timedMode(), c.iTimed);
        EXPECT_EQ(g_iTransitionMode, c.iMode);
        EXPECT_EQ(g_iTransitionA, c.a);
        EXPECT_EQ(g_TransitionType, TransitionTurn);
        EXPECT_EQ(pWindow->m_bClosing, 0);
        EXPECT_EQ(pWindow->m_bFadeOutOnClose, 0);
        EXPECT_EQ(pWindow->m_bSlideOutOnClose, 0);
    }
}

TEST_F(InterfaceCommands, LeavingSavesAndTurnsAwayAtOnceWithHighDetailAndTheFirstInterludeStartsTheGameAnew)
{
    const struct
    {
        const char* pszCase;
        int iMode, iStage, iLevel, bFinished;
        BYTE bHighDetail, bSnapshot;
        int iTarget;
        int iPhase;
        int nWindows;
        int iResetLevel; // the level after the call: 0 after a reset
    } kCases[] = {
        {"puzzle", GameModePuzzle, 1, 5, 0, 1, 1, GameModeLevelScene, 1, 0, 5},
        {"puzzle, low effects", GameModePuzzle, 1, 5, 0, 0, 1, GameModeLevelScene, 0, 2, 5},
        {"puzzle, a fade in place of the turn", GameModePuzzle, 1, 5, 0, 1, 0, GameModeLevelScene, 0, 0, 5},
        {"another interlude", GameModeHiddenObjects, 0, 3, 0, 1, 1, GameModeLevelScene, 1, 0, 3},
        {"the first interlude", GameModeHiddenObjects, -1, 0, 0, 1, 1, GameModeMainMenu, 1, 0, 0},
        {"the first interlude, low effects", GameModeHiddenObjects, -1, 0, 0, 0, 1, GameModeMainMenu, 0, 2, 0},
        {"the first interlude after a finished game", GameModeHiddenObjects, -1, 0, 1, 1, 1, GameModeMainMenu, 1, 0, 0},
    };
    const WORD wCaps = g_wCaps;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.pszCase);
        ResetState();
        MakeProfiles({L"Runner"}, 0);
        g_GameMode = c.iMode;
        g_bHighDetail = c.bHighDetail;
        if (!c.bSnapshot)
            g_wCaps = static_cast<WORD>(wCaps & ~CAPS_SNAPSHOT);
        g_Progress.interludeStage() = c.iStage;
        g_Progress.level() = c.iLevel;
        g_Progress.gameFinished() = c.bFinished;
        g_Progress.totalScore() = 777;
        g_Progress.levelMedals(0) = 3;
        g_Progress.tipShown(65) = 1;
        g_Progress.conversationShown(71) = 1;
        g_Board.m_iGroupCount = 4;
        OpenPauseWindow();
        OpenLeaveGameWindow();
        Click(ID_CONFIRMLEAVE, WND_LEAVEGAME);
        g_wCaps = wCaps;

        EXPECT_EQ(g_iTransitionMode, c.iTarget);
        EXPECT_EQ(g_iTransitionA, c.iTarget == GameModeLevelScene ? 1 : 0);
        EXPECT_EQ(g_TransitionType, c.bHighDetail && c.bSnapshot ? TransitionTurn : TransitionFade);
        EXPECT_EQ(g_iTransitionPhase, c.iPhase);
        EXPECT_EQ(g_InterfaceManager.GetWindowCount(), c.nWindows);
        EXPECT_EQ(SavedRecord(L"Runner"), Bytes(g_Progress)) << "saved";
        EXPECT_EQ(g_Progress.level(), c.iResetLevel);
        const bool bFullReset = c.iTarget == GameModeMainMenu && !c.bFinished;
        const bool bReset = c.iTarget == GameModeMainMenu;
        EXPECT_EQ(g_Progress.totalScore(), bReset ? 0 : 777);
        EXPECT_EQ(g_Progress.conversationShown(71), bReset ? 0 : 1);
        EXPECT_EQ(g_Progress.levelMedals(0), bFullReset ? 0 : 3);
        EXPECT_EQ(g_Progress.tipShown(65), bFullReset ? 0 : 1);
        EXPECT_EQ(g_Progress.gameFinished(), bFullReset ? 0 : c.bFinished);
        EXPECT_EQ(g_Board.m_iGroupCount, c.iMode == GameModePuzzle ? 0 : 4) << "the board's marks go in the puzzle";
    }

    // Clicked, the windows go inside the pass that sent the click.
    ResetState();
    MakeProfiles({L"Runner"}, 0);
    g_GameMode = GameModePuzzle;
    OpenPauseWindow();
    OpenLeaveGameWindow();
    SettleWindows();
    const CInterfaceElement* pLeave = g_InterfaceManager.FindElement(ID_CONFIRMLEAVE);
    ASSERT_NE(pLeave, nullptr);
    const int x = pLeave->x + pLeave->w / 2, y = pLeave->y + pLeave->h / 2;
    for (bool bDown : {false, false, false, false, false, true, true, false})
        MouseFrame(bDown, x, y);
    EXPECT_EQ(g_InterfaceManager.GetWindowCount(), 0);
    EXPECT_EQ(g_iTransitionPhase, 1);
}

TEST_F(InterfaceCommands, QuittingSavesTheProgressAndTheHighScoresAndEndsTheProgram)
{
    MakeProfiles({L"Runner"}, 0);
    g_Progress.totalScore() = 31337;
    std::remove((m_Dir / "hs.dat").c_str());
    OpenQuitWindow();
    Click(ID_CONFIRMQUIT, WND_QUIT);
    EXPECT_EQ(SavedRecord(L"Runner"), Bytes(g_Progress));
    EXPECT_EQ(File("hs.dat").size(), static_cast<size_t>(HIGH_SCORE_FILE_SIZE));
    EXPECT_EQ(g_bQuitting, 1);
}

TEST_F(InterfaceCommands, EscapePausesOnlyInPlayOrAQuietInterludeWithNoPauseWindowAndAlwaysHidesTheInfoBox)
{
    const struct
    {
        const char* pszCase;
        int iMode, iBoardState;
        bool bFlyer, bPauseOpen;
        BYTE bBlocked;
        bool bOpens;
    } kCases[] = {
        {"play", GameModePuzzle, BoardPlay, false, false, 0, true},
        {"the level intro", GameModePuzzle, BoardIntro, false, false, 0, false},
        {"the summary", GameModePuzzle, BoardSummary, false, false, 0, false},
        {"a pause window open", GameModePuzzle, BoardPlay, false, true, 0, false},
        {"a window blocking input", GameModePuzzle, BoardPlay, false, false, 1, false},
        {"the interlude", GameModeHiddenObjects, BoardIntro, false, false, 0, true},
        {"a caption in the interlude", GameModeHiddenObjects, BoardIntro, true, false, 0, false},
        {"the interlude with its pause open", GameModeHiddenObjects, BoardIntro, false, true, 0, false},
        {"the main menu", GameModeMainMenu, BoardPlay, false, false, 0, false},
        {"the level screen", GameModeLevelScene, BoardPlay, false, false, 0, false},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.pszCase);
        ResetState();
        g_GameMode = c.iMode;
        g_Board.m_iState = c.iBoardState;
        g_Board.m_iGroupCount = 4;
        if (c.bFlyer)
            g_Board.AddTextFlyer(FlyerText, 400, 300, 9, 0, 1, 1, 0xFFFFFFFF);
        if (c.bPauseOpen)
            OpenPauseWindow();
        g_InterfaceManager.inputBlocked = c.bBlocked;
        g_InterfaceManager.ShowInfoBox(3);
        const int nBefore = g_InterfaceManager.GetWindowCount();
        PauseGame();
        EXPECT_EQ(g_InterfaceManager.GetWindowCount(), nBefore + (c.bOpens ? 1 : 0));
        if (c.bOpens)
        {
            EXPECT_EQ(TopWindow()->m_iId, WND_PAUSE);
            EXPECT_EQ(TopWindow()->m_bSlideIn, 1) << "rising";
        }
        EXPECT_EQ(g_Board.m_iGroupCount, c.bOpens && c.iMode == GameModePuzzle ? 0 : 4);
        EXPECT_EQ(g_InterfaceManager.m_iBoxRow, -1);
    }
}

} // namespace
