// The players, the options and quitting played through from a first start with an empty user-data
// folder, through the game's own frame move and render in the running framework on the fixed frame
// time, over the built data set. The mouse reaches the game through the mouse callback, the keys
// through the framework's key events and the characters as typed-character messages; the windows the
// main menu opens are opened by their openers, everything else is clicked.
#include "media/bitmap_font.h"
#include "media/error_log.h"
#include "media/paths.h"
#include "media/string_table.h"
#include "platform/recording_device.h"
#include "platform/test_support.h"
#include "screens/interface_manager.h"
#include "screens/interface_templates.h"
#include "shell/device_callbacks.h"
#include "shell/display_mode.h"
#include "shell/frame.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "shell/player_files.h"
#include "shell/startup.h"
#include "shell/transitions.h"
#include "support/framework_run.h"
#include "support/game_strings.h"
#include "support/test_support.h"

#include <cstring>

namespace
{

using namespace framework_test;

constexpr float kDt = 1.0f / 32;

class CommandsRun : public testing::Test
{
protected:
    void SetUp() override
    {
        StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(QM_GAME_FOLDER).c_str());
        StringCchPrintfW(g_szUserDataFolder, MAX_PATH, L"%s/", Utf8ToWide(m_Data.Path()).c_str());
        StringCchPrintfW(g_szTempFile, MAX_PATH, L"%sdata.tmp", g_szUserDataFolder);
        ASSERT_TRUE(LoadGameStrings(m_Strings));
        g_pStringTable = &m_Strings;
        // A start of the game: the loading runs from its first step.
        g_iLoadingStep = 0;
        g_fLoadingProgress = 0;
        g_TickFlags.Reset();
        g_bPauseAllowed = 0;
        // The start-up's reads, in its order.
        LoadUsers();
        LoadProgress();
        LoadSettings();
        DXUTSetTestDevice(m_Recorder.GetDevice());
        SetDeviceAndMessageCallbacks();
    }
    void TearDown() override
    {
        g_InterfaceManager.CloseAll(true);
        g_InterfaceManager.Update(0, 0);
        MouseProc(false, false, false, false, false, 0, 0, 0);
        for (int i = 0; i < g_Profiles.GetSize(); ++i)
            delete g_Profiles[i];
        g_Profiles.RemoveAll();
        g_iCurrentProfile = -1;
        DXUTSetTestDevice(nullptr);
        g_pStringTable = nullptr;
        g_GameMode = GameModeLogos;
        g_bTransitionActive = 0;
        g_bQuitting = 0;
        g_bPauseAllowed = 0;
        g_bHighDetail = 1;
        g_iLoadingStep = 0;
        g_fLoadingProgress = 0;
        g_szExeFolder[0] = g_szUserDataFolder[0] = g_szTempFile[0] = 0;
    }

    void Frame()
    {
        m_fTime += kDt;
        m_Recorder.ClearDraws();
        OnFrameMove(m_Recorder.GetDevice(), m_fTime, kDt);
        OnFrameRender(m_Recorder.GetDevice(), m_fTime, kDt);
    }
    // Frames until no transition runs and the top window has risen or faded in, or has gone.
    void Settle()
    {
        for (int i = 0; i < 400; ++i)
        {
            const CInterfaceWindow* pTop = g_InterfaceManager.GetFocusWindow();
            const bool bTopMoving = pTop && (pTop->m_bSliding || pTop->m_fFading != 0 || pTop->m_bClosing);
            if (!g_bTransitionActive && !bTopMoving && !HasClosingWindow())
                return;
            Frame();
        }
        ADD_FAILURE() << "the screen never came to rest";
    }
    // A window that leaves from under the top one.
    static bool HasClosingWindow()
    {
        for (int id : {WND_OPTIONS, WND_NEWPROFILE, WND_PROFILES, WND_QUIT, WND_DELETEPROFILE, WND_MESSAGE})
            if (const CInterfaceWindow* p = g_InterfaceManager.FindWindow(id))
                if (p->m_bClosing)
                    return true;
        return false;
    }
    // The mouse moved onto a point, pressed and released there a frame or more apart.
    void ClickAt(int x, int y)
    {
        for (bool bDown : {false, false, false, false, false, false, true, true, false, false})
        {
            MouseProc(bDown, false, false, false, false, 0, x, y);
            Frame();
        }
    }
    void ClickElement(int iElement)
    {
        const CInterfaceElement* p = g_InterfaceManager.FindElement(iElement);
        ASSERT_NE(p, nullptr) << "element " << iElement;
        ASSERT_EQ(p->m_bDisabled, 0) << "element " << iElement;
        ClickAt(p->x + p->w / 2, p->y + p->h / 2);
    }
    static void Type(const wchar_t* pszText)
    {
        for (const wchar_t* p = pszText; *p; ++p)
            MsgProc(DXUTGetHWND(), WM_CHAR, static_cast<WPARAM>(*p), 0, nullptr);
    }
    static std::wstring Typed()
    {
        const CInterfaceElement* p = g_InterfaceManager.FindElement(ID_PROFILENAME);
        return p && p->m_pszText ? std::wstring(p->m_pszText.get(), p->m_iLength) : L"<no field>";
    }
    static int TopLabel()
    {
        const CInterfaceWindow* pTop = g_InterfaceManager.GetFocusWindow();
        for (int i = 0; pTop && i < pTop->m_Elements.GetSize(); ++i)
            if (pTop->m_Elements[i]->m_iType == UI_LABEL)
                return pTop->m_Elements[i]->m_iStringId;
        return -1;
    }
    static std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < g_Profiles.GetSize(); ++i)
            names.push_back(g_Profiles[i]->name);
        return names;
    }
    std::string File(const std::string& name)
    {
        std::string bytes;
        return ReadTextFile(m_Data / name, bytes) ? bytes : std::string("<missing>");
    }
    // The steps, one a frame of the framework, which ends its loop when a step posts the quit; a step
    // after the last one that was meant to run tells that the loop ended there.
    void Run(std::vector<std::function<void()>> steps)
    {
        bool bRanOn = false;
        steps.push_back([&bRanOn] { bRanOn = true; });
        Steps() = std::move(steps);
        StepIndex() = 0;
        const char* args[] = {"commands_run", "-constantframetime"};
        SetCommandLineArgs(2, const_cast<char**>(args));
        DXUTSetCallbackFrameMove(StepFrame);
        DXUTInit(true, true, true);
        ASSERT_EQ(DXUTCreateWindow(L"Quillmere"), S_OK);
        ASSERT_EQ(DXUTCreateDevice(D3DADAPTER_DEFAULT, true, 800, 600, nullptr, nullptr), S_OK);
        DXUTMainLoop();
        DXUTShutdown();
        EXPECT_EQ(StepIndex(), Steps().size() - 1) << "the loop ended with the quit";
        EXPECT_FALSE(bRanOn);
    }

    CTempDir m_Data;
    CStringTable m_Strings;
    CRecordingDevice m_Recorder;
    double m_fTime = 0;
};

TEST_F(CommandsRun, PlayersAreMadeDeletedAndChosenTheOptionsSetAndTheGameQuitFromAFirstStart)
{
    const std::string settingsBefore = File("settings.dat");
    ASSERT_EQ(settingsBefore.size(), static_cast<size_t>(SETTINGS_FILE_SIZE));
    float fEffects = -1;
    BYTE bFullScreen = 2;
    Run({
        [&]
        {
            SetGameMode(GameModeLoading, 0, 0);
            for (int i = 0; i < 2000 && g_GameMode != GameModeMainMenu; ++i)
                Frame();
            ASSERT_EQ(g_GameMode, GameModeMainMenu);
            Settle();
            ASSERT_NE(g_InterfaceManager.FindWindow(WND_NEWPROFILE), nullptr) << "the first start asks for a name";
            Type(L"Al");
            PushKey(SDLK_RETURN);
        },
        [&]
        {
            ASSERT_NE(g_InterfaceManager.FindWindow(WND_MESSAGE), nullptr);
            EXPECT_EQ(TopLabel(), 35) << "too short";
            PushKey(SDLK_RETURN);
        },
        [&]
        {
            EXPECT_EQ(g_InterfaceManager.GetWindowCount(), 2) << "no second message";
            Settle();
            ClickElement(ID_MESSAGEOK);
            Settle();
            EXPECT_EQ(g_InterfaceManager.FindWindow(WND_MESSAGE), nullptr);
            PushKey(SDLK_BACKSPACE);
            PushKey(SDLK_BACKSPACE);
        },
        [&]
        {
            EXPECT_EQ(Typed(), L"");
            Type(L"Ann");
            PushKey(SDLK_RETURN);
        },
        [&]
        {
            EXPECT_EQ(Names(), std::vector<std::wstring>{L"Ann"});
            EXPECT_EQ(g_iTransitionMode, GameModeMainMenu);
            Settle();
            EXPECT_EQ(g_InterfaceManager.GetWindowCount(), 0) << "a player is current";

            // The profile strip's window, then a new player.
            UpdateProfileTexts();
            OpenProfilesWindow();
            Settle();
            ClickElement(ID_NEWPROFILE);
            Settle();
            Type(L"Bob");
            EXPECT_EQ(Typed(), L"Bob");
            ClickElement(ID_CREATEPROFILE);
            EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann", L"Bob"}));
            Settle();

            // Ann's line, delete, confirm, and play as the one left.
            UpdateProfileTexts();
            OpenProfilesWindow();
            Settle();
            const CInterfaceElement* pList = g_InterfaceManager.FindElement(ID_PROFILELIST);
            ASSERT_NE(pList, nullptr);
            EXPECT_EQ(pList->m_iSelection, 1) << "Bob is current";
            ClickAt(pList->m_TextRect.left + 30, pList->m_TextRect.top + 2 + g_Fonts[1].m_iLineHeight / 2);
            EXPECT_EQ(g_InterfaceManager.FindElement(ID_PROFILELIST)->m_iSelection, 0);
            ClickElement(ID_DELETEPROFILE);
            Settle();
            ClickElement(ID_CONFIRMDELETE);
            EXPECT_EQ(Names(), std::vector<std::wstring>{L"Bob"});
            Settle();
            EXPECT_EQ(g_InterfaceManager.FindElement(ID_DELETEPROFILE)->m_bDisabled, 1);
            ClickElement(ID_SELECTPROFILE);
            EXPECT_EQ(g_iTransitionMode, GameModeMainMenu);
            Settle();

            // The options: the effects volume's left arrow held half a second, low effects, close.
            OpenMenuOptionsWindow();
            Settle();
            const CInterfaceElement* pEffects = g_InterfaceManager.FindElement(ID_EFFECTSVOLUME);
            ASSERT_NE(pEffects, nullptr);
            const int iRange = pEffects->m_iRange, iStart = pEffects->m_iValue;
            const int x = pEffects->x + pEffects->m_iStartCapW / 2, y = pEffects->y + pEffects->m_iStartCapH / 2;
            for (int i = 0; i < 6; ++i)
            {
                MouseProc(false, false, false, false, false, 0, x, y);
                Frame();
            }
            MouseProc(true, false, false, false, false, 0, x, y);
            for (int i = 0; i < 17; ++i)
                Frame();
            MouseProc(false, false, false, false, false, 0, x, y);
            Frame();
            Frame();
            const int iValue = pEffects->m_iValue;
            EXPECT_NEAR(iStart - iValue, 50, 3);
            fEffects = static_cast<float>(iValue) / static_cast<float>(iRange);
            bFullScreen = g_bFullScreen;
            EXPECT_EQ(g_fEffectsVolume, fEffects);
            ClickElement(ID_LOWEFFECTS);
            EXPECT_EQ(g_bHighDetail, 0);
            ClickElement(ID_CLOSE);
            Settle();

            // Quit, and confirm.
            OpenQuitWindow();
            Settle();
            ClickElement(ID_CONFIRMQUIT);
        },
    });

    std::string users = "\xFF\xFE";
    for (char ch : std::string("1\r\nBob\r\n0\r\n"))
        users += std::string(1, ch) + '\0';
    EXPECT_EQ(File("users.dat"), users);
    EXPECT_EQ(File("Ann.sav"), "<missing>");
    EXPECT_EQ(File("Bob.sav").size(), static_cast<size_t>(PROGRESS_FILE_SIZE));
    std::string settings = settingsBefore;
    // The full-screen setting follows the device, which runs in a window here.
    EXPECT_EQ(bFullScreen, 0);
    std::memcpy(&settings[0], &fEffects, 4);
    settings[9] = static_cast<char>(bFullScreen);
    settings[10] = 0;
    EXPECT_EQ(File("settings.dat"), settings) << "the effects volume and high detail 0, the rest as before";
    EXPECT_EQ(g_bQuitting, 1);
    const std::string log = File("error.log");
    EXPECT_EQ(UnknownLogMessages(log == "<missing>" ? "" : log), std::vector<std::string>());
}

} // namespace
