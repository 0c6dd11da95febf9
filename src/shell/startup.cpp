#include "shell/startup.h"

#include "media/error_log.h"
#include "media/paths.h"
#include "media/sound_manager.h"
#include "media/string_table.h"
#include "platform/folders.h"
#include "platform/framework.h"
#include "platform/instance.h"
#include "platform/system.h"
#include "shell/device_callbacks.h"
#include "shell/display_mode.h"
#include "shell/dx_version.h"
#include "shell/frame.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "shell/logo.h"
#include "shell/player_files.h"
#include "shell/transitions.h"

#include <cstdio>
#include <cwctype>

namespace
{

// Where the DirectX message sends a player whose system is too old.
const wchar_t* const g_szDirectXDownloadLine =
    L"Please update your graphics drivers: https://wiki.debian.org/GraphicsCard\n";

BOOL LookupSpecialFolder(wchar_t* pszPath, int csidl) { return SHGetSpecialFolderPathW(nullptr, pszPath, csidl, TRUE); }

// Step 6 of start-up: false when the player declines to go on with an old DirectX.
bool CheckDirectXVersion()
{
    DWORD dwMajor = 0, dwMinor = 0;
    wchar_t cLetter = L' ';
    QueryDXVersion(&dwMajor, &dwMinor, &cLetter);
    if (!IsDirectXTooOld(dwMajor, dwMinor, cLetter))
        return true;
    wchar_t szText[1024];
    StringCchPrintfW(szText, 1024,
                     L"You need to update your DirectX version to DirectX 9.0c\nYour current DirectX version is "
                     L"%d.%d%c\n%s\n The application may not work properly if run.  Do you wish to continue anyway?",
                     static_cast<int>(dwMajor), static_cast<int>(dwMinor), cLetter, g_szDirectXDownloadLine);
    return MessageBoxW(nullptr, szText, L"Minimum Requirements", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace

void ChooseUserDataFolder(wchar_t* pszFolder, const wchar_t* pszExeFolder, DWORD dwMajorVersion, FolderLookup pLookup)
{
    wchar_t szFound[MAX_PATH] = L"";
    bool bLookupsFailed = false;
    if (dwMajorVersion >= 6)
    {
        // Windows falls back on the drive "C:" here. This disk has no drives: "C:" would be a folder in the
        // working folder, so the folder beside the game takes its place, as for a result beginning with a
        // backslash.
        bLookupsFailed = !pLookup(szFound, CSIDL_COMMON_DOCUMENTS) && !pLookup(szFound, CSIDL_LOCAL_APPDATA);
        if (bLookupsFailed)
            StringCchCopyW(szFound, MAX_PATH, L"\\");
    }
    else if (!pLookup(szFound, dwMajorVersion == 5 ? CSIDL_LOCAL_APPDATA : CSIDL_COMMON_APPDATA))
        StringCchCopyW(szFound, MAX_PATH, L"\\");

    // The executable folder is copied as text, never used as a format. A folder that does not fit is
    // never cut (a cut path names another folder): the one beside the executable takes its place.
    if (szFound[0] != L'\\' && SUCCEEDED(StringCchPrintfW(pszFolder, MAX_PATH, L"%s\\Quillmere\\", szFound)))
        return;
    // Without a folder that takes files not even the scratch file for the sounds and meshes can be made:
    // when the game's folder cannot hold them (read-only, or a path too long), a private folder made for
    // this run in the system temp folder does.
    const char* pszUsing = "the game folder";
    if (FAILED(StringCchPrintfW(pszFolder, MAX_PATH, L"%sUserData\\", pszExeFolder)) ||
        !PrepareWritableFolder(pszFolder))
    {
        pszUsing = "a temporary folder";
        if (CreateRunFolder(pszFolder, MAX_PATH))
            std::fprintf(stderr, "Quillmere: the player's files go to %s for this run\n",
                         WideToUtf8(pszFolder).c_str());
        else
        {
            pszFolder[0] = 0;
            std::fprintf(stderr, "Quillmere: no folder can hold the player's files; nothing is saved in this run\n");
        }
    }
    if (bLookupsFailed)
        LogError("Failed on SHGetSpecialFolderPath CSIDL_LOCAL_APPDATA. Using %s\n", pszUsing);
}

bool CheckSingleInstance(const wchar_t* pszName)
{
    CreateMutexW(nullptr, TRUE, pszName);
    if (GetLastError() == ERROR_SUCCESS)
        return true;
    HWND hWnd = FindWindowW(pszName, nullptr);
    if (!hWnd)
        return true; // the first instance has no window yet: this one starts normally
    ShowWindow(hWnd, SW_SHOWNORMAL);
    SetFocus(hWnd);
    SetForegroundWindow(hWnd);
    SetActiveWindow(hWnd);
    return false;
}

bool InitGlobals()
{
    g_LeftButtonEdge = MouseEdgeUp;
    g_RightButtonEdge = MouseEdgeUp;
    g_bKeyPressed = 0;
    g_TickFlags.Reset();
    g_bTransitionActive = 0;
    g_pSnapshotTexture = nullptr;
    g_fTransitionScale = 0;
    g_vTransitionPos = D3DXVECTOR3(0, 0, 0);
    g_vTurnRotation = D3DXVECTOR3(0, 0, 0);
    g_vBaseRotation = D3DXVECTOR3(0, 0, 0);
    g_iPendingTip = -1;
    g_fPendingTipDelay = 0;
    D3DXMatrixIdentity(&g_mIdentity);

    DXUTSetCursorSettings(true, true);

    wchar_t szPath[MAX_PATH];
    StringCchPrintfW(szPath, MAX_PATH, L"%sResources\\strings.qls", g_szExeFolder);
    FILE* pFile = _wfopen(szPath, L"rb");
    if (pFile)
    {
        g_pStringTable = new CStringTable();
        bool bLoaded = g_pStringTable->Load(pFile);
        std::fclose(pFile);
        if (bLoaded)
            return true;
        delete g_pStringTable;
        g_pStringTable = nullptr;
    }
    LogError("CRITICAL ERROR !!! Could not load strings\n");
    return false;
}

void InitSound()
{
    g_bSoundReady = 0;
    g_pSoundManager = new CSoundManager();
    if (!g_pSoundManager->Init(DXUTGetHWND(), 2, 44100, 16))
    {
        LogError("Failed INITSOUND->g_pSoundManager->Init()\nSOUNDS WILL BE DISABLED!!!\n");
        return;
    }
    for (int k = 0; k < SOUND_COUNT; ++k)
        if (g_pSoundManager->AddSound(k) != 0)
            return;
    g_bSoundReady = 1;
}

void ApplyVolumes(float fEffectsVolume, float fMusicVolume)
{
    if (!g_bSoundReady || !g_pSoundManager)
        return;
    // The music is sounds 6, 8 and 9; everything else is an effect.
    for (int id = 0; id < SOUND_COUNT; ++id)
        g_pSoundManager->GetSlot(id)->SetVolume(id == 6 || id == 8 || id == 9 ? fMusicVolume : fEffectsVolume);
}

void SetDeviceAndMessageCallbacks()
{
    DXUTSetCallbackDeviceCreated(OnCreateDevice);
    DXUTSetCallbackDeviceReset(OnResetDevice);
    DXUTSetCallbackDeviceLost(OnLostDevice);
    DXUTSetCallbackDeviceDestroyed(OnDestroyDevice);
    DXUTSetCallbackMsgProc(MsgProc);
    DXUTSetCallbackKeyboard(KeyboardProc);
}

void SetGameCallbacks(LPDXUTCALLBACKFRAMEMOVE pFrameMove, LPDXUTCALLBACKFRAMERENDER pFrameRender)
{
    SetDeviceAndMessageCallbacks();
    DXUTSetCallbackFrameRender(pFrameRender);
    DXUTSetCallbackFrameMove(pFrameMove);
    DXUTSetCallbackMouse(MouseProc, true);
    DXUTSetCallbackDisplayModeChanged(OnDisplayModeChanged);
    DXUTSetCallbackMayPauseWhenInactive(MayPauseWhenInactive);
    DXUTSetCallbackWorkAreaMeasured(OnWorkAreaMeasured);
    DXUTSetCursorSettings(true, true);
}

void ShutdownGame()
{
    delete g_pSoundManager;
    g_pSoundManager = nullptr;
    g_bSoundReady = 0;
    delete g_pStringTable;
    g_pStringTable = nullptr;
    for (int i = 0; i < g_Profiles.GetSize(); ++i)
        delete g_Profiles[i];
    g_Profiles.RemoveAll();
}

namespace
{

// A broken installation must not end as a success.
int ReportCorruptInstallation()
{
    MessageBoxW(nullptr, L"Some files are corrupt. The game may not run. Please reinstall the game", L"Quillmere",
                MB_OK | MB_ICONERROR);
    return 1;
}

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, char*, int)
{
    if (!CLogo::FileExists("play.url"))
        return ReportCorruptInstallation();

    crt::srand(GetTickCount());
    g_bPauseAllowed = 0;
    g_bCustomCursor = 0;
    g_bMouseOutside = 0;
    g_bSoundReady = 0;

    if (!CheckSingleInstance(L"QuillmereWindowClass"))
        return 0;

    GetModuleDirectory(g_szExeFolder, MAX_PATH);

    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExW(&version);
    ChooseUserDataFolder(g_szUserDataFolder, g_szExeFolder, version.dwMajorVersion, LookupSpecialFolder);
    CreateDirectoryW(g_szUserDataFolder, nullptr);
    if (g_szUserDataFolder[0] == 0 ||
        FAILED(StringCchPrintfW(g_szTempFile, MAX_PATH, L"%sdata.tmp", g_szUserDataFolder)))
        g_szTempFile[0] = 0;

    if (!CheckDirectXVersion())
        return -1;

    g_wCaps = 0;
    SetGameCallbacks(OnFrameMove, OnFrameRender);
    // Without its texts the game could show nothing and would fail at the first one it draws.
    if (!InitGlobals())
        return ReportCorruptInstallation();
    DXUTInit(true, true, true);
    DXUTSetShortcutKeySettings(true, true);

    DXUTCreateWindow(L"Quillmere", hInstance);
    DXUTCreateDevice(D3DADAPTER_DEFAULT, true, 800, 600, IsDeviceAcceptable, ModifyDeviceSettings);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));

    LoadUsers();
    LoadProgress();
    LoadSettings();

    // A "windowed" or "fullscreen" flag names the wanted mode over the setting, and the device is
    // toggled only when it is not in that mode already; the setting then follows the device.
    const SFrameworkFlags& flags = DXUTGetFlags();
    const bool bWantFullScreen = flags.m_bForceWindowed ? false : flags.m_bForceFullScreen || g_bFullScreen;
    if (!bWantFullScreen && g_iDesktopWidth <= 800 && g_iDesktopHeight <= 600)
    {
        g_bCustomCursorOption = 1;
        LogError("Minimum Desktop Resolution found (800x600) ! Forcing custom mouse cursor !\n");
    }
    else if (bWantFullScreen && DXUTIsWindowed())
        DXUTToggleFullScreen();
    g_bFullScreen = DXUTIsWindowed() ? 0 : 1;

    InitSound();
    ApplyVolumes(g_fEffectsVolume, g_fMusicVolume);

    SetGameMode(GameModeLogos, 0, 0);
    DXUTMainLoop();

    ShutdownGame();
    g_Logo.Release();
    CLogo::OpenIfExists("play.url");
    CLogo::OpenIfExists("fscommand\\zembo.exe");
    return DXUTGetExitCode();
}
