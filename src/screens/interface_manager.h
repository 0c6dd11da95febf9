// The window system. Until it lands it only follows the device.
#pragma once

#include "media/sprite_set.h"
#include "platform/graphics.h"

// The options window's full-screen check box.
constexpr int ID_FULLSCREEN = 1;

// The arrow of a tip that the game aims at run time.
constexpr int ID_TIPARROW = 14;

// Until the windows land: an element the game can aim and a window it can move.
class CInterfaceElement
{
public:
    int x = 0, y = 0, w = 0, h = 0;
};

class CInterfaceWindow
{
public:
    void MoveBy(int, int) {}
};

class CInterfaceManager
{
public:
    // Empty until the windows land: the info box, closing, the update, the new-profile window without cancel.
    void HideInfoBox() {}
    // Shows the hover help of that info-box row (-1 hides it); empty until the info box lands.
    void ShowInfoBox(int /*iRow*/) {}
    void CloseAll(bool) {}
    void Update(float, float) {}
    void OpenNewProfileWindow() {}
    // Opens a conversation once per profile: the new window, or null when it was shown before. Empty
    // until the conversations land.
    CInterfaceWindow* ShowConversation(int /*iConversation*/) { return nullptr; }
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
    // Set while an open window blocks input; recomputed at the start of each update.
    BYTE inputBlocked = 0;
    // The create hook serves the reset event too.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

private:
    IDirect3DDevice9* m_pDevice = nullptr;
};

extern CInterfaceManager g_InterfaceManager;
