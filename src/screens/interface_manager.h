// The window system: windows built from constant templates of typed elements, faded and slid in and
// out over every screen, the mouse given to the topmost modal window only, the name field fed by the
// keyboard, and every element event sent to the one command dispatcher. It also owns the two interface
// sprite sets other screens draw with.
#pragma once

#include "media/sprite.h"
#include "media/sprite_set.h"
#include "platform/graphics.h"
#include "platform/growable_array.h"

#include <memory>

class CBitmapFont;

// Element types: the first word of every element of a template.
enum ElementType
{
    UI_BUTTON = 0,
    UI_BANNER = 1,
    UI_FRAME = 2,
    UI_SCROLLBAR = 3,
    UI_LABEL = 4,
    UI_SLIDER = 5,
    UI_TEXTBOX = 6,
    UI_TIPTEXT = 7,
    UI_NAMEFIELD = 8,
    UI_CHECKBOX = 9,
    UI_PANEL = 10,
    UI_LISTBOX = 11,
    UI_IMAGEBUTTON = 12,
    UI_ARROW = 13,
    UI_CONVERSATION = 14,
    UI_HIGHSCORES = 15,
    UI_BACKGROUND = 16,
    UI_SHADE = 17,
    UI_TYPE_COUNT = 18,
};

// Window ids; a tip window's id is its tip id, 50 to 68.
constexpr int WND_OPTIONS = 1;
constexpr int WND_NEWPROFILE = 2;
constexpr int WND_PROFILES = 3;
constexpr int WND_PAUSE = 6;
constexpr int WND_HIGHSCORES = 7;
constexpr int WND_QUIT = 8;
constexpr int WND_DELETEPROFILE = 11;
constexpr int WND_MESSAGE = 17;
constexpr int WND_LEAVEGAME = 18;
constexpr int WND_CONVERSATION = 26;
constexpr int WND_PLAYSTYLE = 27;

// Element ids; 0 is decoration, on which the dispatcher does not act.
constexpr int ID_FULLSCREEN = 1;
constexpr int ID_EFFECTSVOLUME = 2;
constexpr int ID_MUSICVOLUME = 3;
constexpr int ID_SELECTPROFILE = 4;
constexpr int ID_PROFILELIST = 6;
constexpr int ID_NEWPROFILE = 7;
constexpr int ID_DELETEPROFILE = 8;
// The arrow of a tip that the game aims at run time.
constexpr int ID_TIPARROW = 14;
constexpr int ID_LEAVEGAME = 16;
constexpr int ID_CREDITS = 18;
constexpr int ID_CONFIRMDELETE = 19;
constexpr int ID_CUSTOMCURSOR = 20;
constexpr int ID_LOWEFFECTS = 21;
constexpr int ID_CREATEPROFILE = 23;
constexpr int ID_MESSAGEOK = 28;
constexpr int ID_CONFIRMLEAVE = 29;
constexpr int ID_CLOSE = 31;
constexpr int ID_PROFILENAME = 32;
constexpr int ID_HIGHSCORES = 33;
constexpr int ID_OPTIONS = 34;
constexpr int ID_CONFIRMQUIT = 35;
constexpr int ID_HIGHSCORETABLE = 36;
constexpr int ID_TIMED = 37;
constexpr int ID_UNTIMED = 38;
// The close button that opening adds below a text box whose template height is -2.
constexpr int ID_CLOSETEXT = 39;

// Hover states of an element: the low four bits mean hovered, the high four pressed.
constexpr WORD HOVER_NONE = 0;
constexpr WORD HOVER_OVER = 15;
constexpr WORD HOVER_PRESSED = 240;
constexpr WORD HOVER_FIRST_ARROW = 16;
constexpr WORD HOVER_THUMB = 32;
constexpr WORD HOVER_SECOND_ARROW = 48;

// A name field holds at most this many characters, and its buffers one more.
constexpr int NAME_FIELD_MAX = 10;
constexpr int NAME_FIELD_BUFFER = 11;

enum InterfaceCommandKind
{
    CMD_CLICK = 0,
    CMD_TIMEOUT = 1,
    CMD_SCROLL = 2,
    CMD_SLIDER = 3,
    CMD_CHECKBOX = 4,
    CMD_LEAVE = 6,
    CMD_SELECT = 7,
};

// What every element event sends to the dispatcher; the window is the one that holds the element.
struct InterfaceCommand
{
    int kind;
    int element;
    int window;
    int value;
};

class CInterfaceElement
{
public:
    CInterfaceElement() = default;
    CInterfaceElement(const CInterfaceElement&) = delete;
    CInterfaceElement& operator=(const CInterfaceElement&) = delete;

    // Moves the value by delta within 0..range; false when it could not move.
    bool MoveValue(int iDelta);

    int m_iId = 0;
    int m_iType = UI_BUTTON;
    // The screen position of the top-left corner and the size; the board aims tip arrows through them.
    int x = 0, y = 0, w = 0, h = 0;
    // The caption or text; a panel's style animation, a conversation's row, the high scores' highlight.
    int m_iStringId = -1;
    // The first and last pieces: the caps of buttons and name fields, the arrows of sliders and bars.
    int m_iStartCapW = 0, m_iStartCapH = 0, m_iEndCapW = 0, m_iEndCapH = 0;
    WORD m_wHover = HOVER_NONE;
    // A slider's or bar's position, a list's or text box's scroll in pixels, a conversation's reading
    // position.
    int m_iValue = 0;
    int m_iRange = 0;
    // The high scores' reveal, 0 to 10.
    float m_fReveal = 0;
    // The element a scroll bar scrolls, -1 for none.
    int m_iLinkedId = -1;
    // A name field's typed characters and their glyphs, NAME_FIELD_BUFFER entries each.
    std::unique_ptr<wchar_t[]> m_pszText;
    std::unique_ptr<WORD[]> m_pGlyphs;
    // The glyph count of the string, or of the typed text.
    int m_iLength = 0;
    BYTE m_bChecked = 0;
    int m_iThumbW = 0, m_iThumbH = 0;
    int m_iAnim = 0;
    // Takes no input and draws in its pressed look.
    BYTE m_bDisabled = 0;
    // A label's font flags; an arrow's frame.
    int m_iAlign = 0;
    int m_iInfoRow = -1;
    int m_iFont = 0;
    RECT m_TextRect = {0, 0, 0, 0};
    // A list's selected line and the number of lines that can be selected.
    int m_iSelection = 0;
    int m_iItemCount = 0;
    float m_fGlow = 0;
};

class CInterfaceWindow
{
public:
    CInterfaceWindow() = default;
    ~CInterfaceWindow();
    CInterfaceWindow(const CInterfaceWindow&) = delete;
    CInterfaceWindow& operator=(const CInterfaceWindow&) = delete;

    // Moves the window and every element with it.
    void MoveBy(int dx, int dy);
    void SetPosition(int iX, int iY);

    // Its colour carries the window's alpha while the window fades.
    CSprite m_Sprite;
    int m_iId = 0;
    BYTE m_bBlocksInput = 0;
    // The window can take the focus.
    BYTE m_bModal = 0;
    BYTE m_bAutoClose = 0;
    float m_fAutoCloseSeconds = 0;
    BYTE m_bFadeIn = 0;
    BYTE m_bFadeOutOnClose = 0;
    float m_fAlpha = 1;
    int m_iX = 0, m_iY = 0;
    BYTE m_bSliding = 0;
    BYTE m_bSlideIn = 0;
    BYTE m_bSlideOutOnClose = 0;
    // The fully slid-out position's offset from home.
    float m_fSlideDx = 0, m_fSlideDy = 0;
    // Home: the template's position.
    float m_fX0 = 0, m_fY0 = 0;
    // 0 fully out, 1 fully in.
    float m_fSlide = 1;
    // In template order; an automatic scroll bar stands before the element it serves.
    CGrowableArray<CInterfaceElement*> m_Elements;
    // 1 while a fade runs, else 0.
    float m_fFading = 0;
    BYTE m_bClosing = 0;
    float m_fElementAlpha = 1;
};

class CInterfaceManager
{
public:
    CInterfaceManager();
    ~CInterfaceManager();
    CInterfaceManager(const CInterfaceManager&) = delete;
    CInterfaceManager& operator=(const CInterfaceManager&) = delete;

    // Builds a window from a template of nLength words and puts it on top; null for a template too
    // short to name a window. The caller may change the window and its elements right after.
    CInterfaceWindow* OpenWindow(const int* pTemplate, int nLength, BYTE bBlocksInput, BYTE bModal, BYTE bFadeIn,
                                 BYTE bFadeOutOnClose, BYTE bAutoClose, float fAutoCloseSeconds, BYTE bSlideIn,
                                 BYTE bSlideOutOnClose, float fSlideDx, float fSlideDy);
    // The first-start window that asks for a profile name, with no way to cancel; it shows at once.
    CInterfaceWindow* OpenNewProfileWindow();

    // The topmost window not yet closing leaves with its own fade and slide.
    void CloseTopWindow();
    // Every window leaves; at once, with the next update, when instant.
    void CloseAll(bool bInstant);
    // The topmost window with the id leaves, fading out or not, without sliding.
    void CloseWindow(int iWindowId, bool bFadeOut);
    // The first window with the id, oldest first; null when none.
    CInterfaceWindow* FindWindow(int iWindowId);
    // The first element with the id, from the topmost window down; null when none.
    CInterfaceElement* FindElement(int iElementId);
    // The topmost modal window, closing or not.
    CInterfaceWindow* GetFocusWindow();
    CInterfaceWindow* GetFocus() const { return m_pFocus; }
    int GetWindowCount() const { return m_Windows.GetSize(); }
    // Sets the check box with this id in the open windows, the newest first; nothing when none is open.
    void SetChecked(int iElementId, BYTE bChecked);

    // The windows' life, then the mouse on the focus window's elements.
    void Update(float dt, float time);
    void Render(float time);
    // A nine-piece panel of a style animation with a string in it (-1 for none); a string sets the
    // height to the text's.
    void DrawPanel(int iStyle, int x, int y, int w, int h, int iString, float fAlpha);
    // A full-width banner centred on the screen's middle row.
    void DrawBanner(int iAnim, int h, int iString, float fAlpha);
    // A framed box with a caption on its top edge.
    void DrawFrame(int iStyle, int x, int y, int w, int h, int iString, float fAlpha);

    // The hover help: asks for a row of InfoBoxRows, -1 (or any row outside the table) for none. The box
    // shows after a second's delay and fades out once no row is asked for.
    void ShowInfoBox(int iRow);
    // The box vanishes at once.
    void HideInfoBox();
    // Opens a conversation of id 71 to 78 once per game: the new window, or null when it was shown
    // before or the id names none.
    CInterfaceWindow* ShowConversation(int iConversation);

    // A typed character and a key that went down, for the name fields.
    void OnChar(wchar_t ch);
    void OnKey(UINT nKey);

    // The windows' sprite set (entry 54, also the cursors') and the in-game one (entry 49, the HUD's,
    // the flyers' and the screen manager's); the sprite set's result.
    int LoadSprites(int iEntry);
    int LoadIngameSprites(int iEntry);
    CSpriteSet m_Sprites;
    CSpriteSet m_IngameSprites;
    // Set while an open window blocks input; recomputed at the start of each update.
    BYTE inputBlocked = 0;
    // The create hook serves the reset event too.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

    // The info box's state: its alpha, the row asked for and the row being shown (which stays while
    // the box fades out), the text's scroll in pixels and how far it can go, the seconds of scroll
    // pause left, the pop's amplitude and phase, the seconds before it shows, the row's string, whether
    // the text is taller than the box, and the box on the screen.
    float m_fBoxAlpha = 0;
    int m_iBoxRow = -1;
    int m_iBoxLastRow = -1;
    float m_fBoxScroll = 0;
    float m_fBoxOverflow = 0;
    float m_fBoxPause = 0;
    float m_fBoxBounce = 0;
    float m_fBoxBouncePhase = 0;
    float m_fBoxDelay = 1.0f;
    int m_iBoxStringId = -1;
    BYTE m_bBoxScrolls = 0;
    RECT m_BoxRect = {0, 0, 0, 0};

private:
    // Reads one element at the reading position and appends it (with the bar or close button it needs);
    // the position after it, or -1 when the list ends there.
    int ReadElement(CInterfaceWindow* pWindow, const int* pTemplate, int nLength, int iAt);
    // A scroll bar's sizes from the interface sprites, with the thumb of the frame given.
    void SetUpScrollBar(CInterfaceElement* pBar, int iThumbFrame) const;
    // The bar opening adds before a text box or a list whose text is taller than its box.
    CInterfaceElement* MakeScrollBar(const CInterfaceElement* pServed, int iThumbFrame, int iY, int iH,
                                     int iShiftX) const;
    // A new conversation view shows its first pair.
    static void StartConversation(CInterfaceElement* pElement);
    // The box of step k of an animation of the interface sprites.
    SpriteBox GetFrameBox(int iAnim, int iStep) const;
    static const CBitmapFont& GetFont(int iFont);
    // The string's glyphs and at most iLength of them; null without a string.
    static const WORD* GetRun(int iString, int iLength, int* pnCount);
    static int GetWrappedHeight(int iFont, int iWidth, int iString);

    void UpdateWindows(float dt);
    // The mouse on the focus window's elements; false when an element ended the pass.
    bool UpdateElements(float dt);
    // The info box's delay, pop, fades and scrolling, at the end of a pass no element ended.
    void UpdateInfoBox(float dt);
    // Each false when the pass ends there.
    bool UpdateElement(CInterfaceWindow* pWindow, CInterfaceElement* pElement, float dt);
    bool UpdateConversation(CInterfaceWindow* pWindow, CInterfaceElement* pElement, float dt);
    bool PressElement(CInterfaceWindow* pWindow, CInterfaceElement* pElement);
    bool HoldElement(CInterfaceWindow* pWindow, CInterfaceElement* pElement, float dt);
    bool HoldSlider(CInterfaceWindow* pWindow, CInterfaceElement* pSlider, float dt);
    bool HoldScrollBar(CInterfaceWindow* pWindow, CInterfaceElement* pBar, float dt);
    // One step of a scroll bar's value: its linked element follows, or it sends its own command.
    bool StepScrollBar(CInterfaceWindow* pWindow, CInterfaceElement* pBar, int iDelta, bool bEndsPass);
    bool StepSlider(CInterfaceWindow* pWindow, CInterfaceElement* pSlider, int iDelta);
    // A scroll bar's linked element takes the same share of its range; false without one.
    bool MoveLinked(CInterfaceWindow* pWindow, CInterfaceElement* pBar);
    // Sends a command; false when the dispatcher removed a window, so that nothing the pass held may
    // be touched again.
    bool Send(int iKind, int iElement, int iWindow, int iValue);
    static void Dispatch(const InterfaceCommand& command);
    void RemoveWindow(int i);

    void RenderElement(CInterfaceWindow* pWindow, CInterfaceElement* pElement, float time);
    void RenderConversation(CInterfaceWindow* pWindow);
    void RenderInfoBox();

    CGrowableArray<CInterfaceWindow*> m_Windows;
    IDirect3DDevice9* m_pDevice = nullptr;
    CInterfaceWindow* m_pFocus = nullptr;
    // Counts the windows removed, so that a pass can tell that the dispatcher removed one under it.
    unsigned m_nRemoved = 0;
    // The mouse's move while the button is held, for the pass.
    int m_iDragDx = 0, m_iDragDy = 0;
};

extern CInterfaceManager g_InterfaceManager;

// The info box's rows: string id, x, y, w, h. An x of -1 centres the box on the screen's width, an h of
// -1 fits the box to its text.
constexpr int INFO_BOX_ROWS = 34;
struct SInfoBoxRow
{
    int m_iString, x, y, w, h;
};
extern const SInfoBoxRow InfoBoxRows[INFO_BOX_ROWS];

// The element input's state across frames.
extern float g_fCaretBlink;
extern int g_iLastMouseX, g_iLastMouseY;
extern BYTE g_bDragging;
extern int g_iDraggedElement;
extern float g_fRepeatTimer;
// The open conversation: the current speaker (-1 after the last line), who has spoken, the portrait
// and bubble alphas and each speaker's current line (-1 for none).
extern int g_iConvSpeaker;
extern int g_bConvShown[2];
extern float g_fConvPortraitAlpha[2];
extern float g_fConvTextAlpha[2];
extern int g_iConvText[2];
