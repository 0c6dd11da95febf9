// The window system. Until it lands it only follows the device.
#pragma once

#include "media/sprite_set.h"
#include "platform/graphics.h"
#include "platform/growable_array.h"
#include "shell/player_files.h"

// The windows the screens open.
constexpr int WND_OPTIONS = 1;
constexpr int WND_PROFILES = 3;
constexpr int WND_HIGHSCORES = 7;
constexpr int WND_QUIT = 8;
constexpr int WND_CONVERSATION = 26;
constexpr int WND_PLAYSTYLE = 27;

// The elements the game sets or aims at run time.
constexpr int ID_FULLSCREEN = 1;
constexpr int ID_EFFECTSVOLUME = 2;
constexpr int ID_MUSICVOLUME = 3;
constexpr int ID_PROFILELIST = 6;
constexpr int ID_DELETEPROFILE = 8;
constexpr int ID_TIPARROW = 14;
constexpr int ID_CUSTOMCURSOR = 20;
constexpr int ID_LOWEFFECTS = 21;
constexpr int ID_HIGHSCORETABLE = 36;

// The templates the main menu opens, by their lengths; their elements come with the window catalogue.
inline constexpr int kPlayStyleTemplate[59] = {WND_PLAYSTYLE, 220, 80};
inline constexpr int kMenuOptionsTemplate[125] = {WND_OPTIONS, 220, 80};
inline constexpr int kMenuHighScoresTemplate[41] = {WND_HIGHSCORES, 220, 80};
inline constexpr int kQuitTemplate[51] = {WND_QUIT, 220, 80};
inline constexpr int kMenuProfilesTemplate[57] = {WND_PROFILES, 220, 80};

// Until the windows land: an element the game can aim or set and a window it can move.
class CInterfaceElement
{
public:
    int id = 0;
    int x = 0, y = 0, w = 0, h = 0;
    int stringId = -1;
    int value = 0, range = 0;
    BYTE checked = 0;
    int selection = 0, itemCount = 0;
    BYTE disabled = 0;
};

class CInterfaceWindow
{
public:
    int id = 0;
    void MoveBy(int, int) {}
};

class CInterfaceManager
{
public:
    // Until the info box lands only the row asked for is kept: the hover help of that info-box row
    // (-1 hides it), and hiding it at once.
    void HideInfoBox() { boxRow = -1; }
    void ShowInfoBox(int iRow) { boxRow = iRow; }
    // Empty until the windows land: closing, the update, the new-profile window without cancel, and
    // opening a window from its template (null until then).
    void CloseAll(bool) {}
    void Update(float, float) {}
    void OpenNewProfileWindow() {}
    CInterfaceWindow* OpenWindow(const int* /*pTemplate*/, int /*nLength*/, BYTE /*blocksInput*/, BYTE /*modal*/,
                                 BYTE /*fadeIn*/, BYTE /*fadeOutOnClose*/, BYTE /*autoClose*/,
                                 float /*autoCloseSeconds*/, BYTE /*slideIn*/, BYTE /*slideOutOnClose*/,
                                 float /*slideDx*/, float /*slideDy*/)
    {
        return nullptr;
    }
    // Opens a conversation once per game: the new window, or null when it was shown before. Until the
    // conversations land only its progress flag is kept.
    CInterfaceWindow* ShowConversation(int iConversation)
    {
        g_Progress.conversationShown(iConversation) = 1;
        return nullptr;
    }
    // The open window or the element of an open window with that id; null, until the windows land.
    CInterfaceWindow* FindWindow(int /*iId*/) { return nullptr; }
    CInterfaceElement* FindElement(int /*iId*/) { return nullptr; }
    // Sets the check box with this id in the open windows, the newest first; nothing when none is open.
    void SetChecked(int /*iElementId*/, BYTE /*bChecked*/) {}
    // A nine-piece panel of a style with a string in it (-1 for none); empty until the windows land.
    void DrawPanel(int /*iStyle*/, int /*x*/, int /*y*/, int /*w*/, int /*h*/, int /*iString*/, float /*fAlpha*/) {}
    // Empty until the windows land: their drawing and the keys and characters they take.
    void Render(float) {}
    void OnChar(wchar_t) {}
    void OnKey(UINT) {}
    // The windows' sprite set (entry 54, also the cursors') and the in-game one (entry 49, the HUD's,
    // the flyers' and the screen manager's); the sprite set's result.
    int LoadSprites(int iEntry) { return m_Sprites.Load(iEntry); }
    int LoadIngameSprites(int iEntry) { return m_IngameSprites.Load(iEntry); }
    CSpriteSet m_Sprites;
    CSpriteSet m_IngameSprites;
    // The open windows, oldest first; the screens stand still while any is open.
    CGrowableArray<CInterfaceWindow*> windows;
    // Set while an open window blocks input; recomputed at the start of each update.
    BYTE inputBlocked = 0;
    // The info-box row asked for, -1 for none.
    int boxRow = -1;
    // The create hook serves the reset event too.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

private:
    IDirect3DDevice9* m_pDevice = nullptr;
};

extern CInterfaceManager g_InterfaceManager;
