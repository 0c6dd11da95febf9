// The screen manager: the one object that owns and draws the full-screen picture behind everything,
// a state machine with one state per screen, which follows the game mode.
#pragma once

#include "media/sprite_set.h"
#include "platform/graphics.h"
#include "platform/growable_array.h"
#include "platform/math.h"
#include "platform/texture.h"
#include "screens/key_scene.h"

#include <string>
#include <vector>

enum CBackState
{
    NONE = 0,
    PUBLISHERS = 1,
    LOADING = 2,
    SEPPIA = 3,
    MENU = 4,
    CHAPTER = 5,
    COMICS = 6,
    ENDING = 7,
    HIDDENOBJECTS = 10
};

// The media-pack entries the states load.
constexpr int kLoadingPictureEntry = 57;
constexpr int kSepiaPictureEntry = 50;
constexpr int kMenuSheetEntry = 35;
constexpr int kComicsMaskEntry = 1;
constexpr int kComicsSheetEntry = 3;
constexpr int kEndingSheetEntry = 11;

// The chapter backdrop's sheet: entry 4 · chapter + 17, chapters 1 to 4.
int GetChapterSheetEntry(int iChapter);

class CGridMesh;
struct TickFlags;

// The hidden-object interlude's scene: at most this many objects, four slots along the top bar, and
// the group clocks.
constexpr int kSceneObjects = 50;
constexpr int kSceneSlots = 4;
constexpr int kGroupClocks = 32;
// A slot's mask: one bit a part, all five set when every part is there (or not part of the scene);
// then the item was used.
constexpr DWORD kSlotComplete = 31;
constexpr DWORD kSlotUsed = 0x20;

// An object's flag word, the tag of its step: the kind (0 a part, else a target or scenery), the slot,
// the part's number in the slot, whether it is visible at the start, the group it belongs to and the
// group it triggers when it is used as a target.
inline int GetObjectKind(DWORD uFlags) { return static_cast<int>(uFlags & 3); }
inline int GetObjectSlot(DWORD uFlags) { return static_cast<int>((uFlags >> 2) & 15); }
inline int GetObjectPart(DWORD uFlags) { return static_cast<int>((uFlags >> 6) & 15); }
inline bool IsVisibleAtStart(DWORD uFlags) { return (uFlags & 0xC00) != 0; }
inline int GetObjectGroup(DWORD uFlags) { return static_cast<int>((uFlags >> 12) & 15); }
inline int GetTriggeredGroup(DWORD uFlags) { return static_cast<int>((uFlags >> 16) & 15); }

enum SceneObjectState
{
    ObjectIdle = 0,
    ObjectAppearing = 1,
    ObjectLeaving = -1,
    ObjectSettled = -2,
};

// An object of a scene as its sheet gives it: the flag word and the frame box, which is its click box.
struct SSceneObject
{
    DWORD m_uFlags;
    SpriteBox m_Box;
};

// Every step of the sheet's animation as an object, however many there are.
std::vector<SSceneObject> ReadSceneObjects(const CSpriteSet& sheet, int iAnim);

// What the backdrops' ambient emitters follow: the game mode, the screen manager's state and sheet,
// the chapter's interlude stage, and in the interlude its scene kind and group clocks 2, 4 and 5,
// which switch an effect on before the chapter's later stages have it for good.
struct SAmbientScene
{
    int m_iGameMode = 0;
    int m_iState = 0;
    int m_iSheetId = -1;
    int m_iStage = -1;
    int m_iSceneKind = -1;
    float m_fGroupClock2 = 0, m_fGroupClock4 = 0, m_fGroupClock5 = 0;
};

// Smoke, glows and motes of the scene's backdrop on this frame's ticks, all in the additive screen
// layer; the emitters run in a fixed order, each drawing its random values in a fixed order.
void LaunchAmbientParticles(const SAmbientScene& scene, const TickFlags& ticks);

class CBack
{
public:
    CBack() = default;
    ~CBack();
    CBack(const CBack&) = delete;
    CBack& operator=(const CBack&) = delete;

    // Leaves the current state and enters the new one: 0 on success, else the failing load's result
    // with the state left NONE. The same state with the same a and b again keeps everything, the zoom
    // and the phase included.
    int ChangeState(int state, int a, int b);
    // Leaving the comics: the mask, the scene's sheet and its tracks go.
    void ReleaseComics();
    // The ambient particles of the chapter backdrop, the menu and the interlude; none in the level
    // screen, whose backdrop stays still.
    void SpawnAmbientParticles(float dt, float time);
    // The zoom easing, then the state's update.
    void Update(float dt, float time);
    // The state's drawing, zoomed about the zoom centre through the device's world transform.
    void Render(float time);
    // The intro mode's rule after the sepia update, for frame move: a click in the hold skips to the
    // fade-out; once the picture has played, the fade to the loading screen begins.
    void RunIntroRule();
    // The left click of the main menu and of the interlude: true when the click was used.
    bool OnClick(int x, int y);
    // The interlude's top bar: the pause and hint buttons, the hint's charge and the four slots.
    void RenderSlots(float time);
    // The interlude's objects as the scene gives them (at most kSceneObjects, the rest logged and
    // dropped): idle, visible when their flags say so, each part counted missing from its slot, which
    // are otherwise complete and not glowing.
    void SetUpScene(const std::vector<SSceneObject>& objects);
    // The first complete slot, which the tip about a complete slot points at; 0 when none is.
    int FindCompleteSlot() const;
    // The target and the centre; the zoom itself eases there.
    void SetZoom(float fZoom, float fCentreX, float fCentreY);
    // Leaves the current state: its flyers, picture, sheet, logo names and meshes go.
    void Release();
    // The create hook serves the reset event too.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC* pBackBufferSurfaceDesc);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }
    int GetState() const { return m_State; }
    // The matrix the state draws under.
    D3DXMATRIX GetZoomMatrix() const;

    // The sprite set of the current state; the board, its flyers and its HUD draw from the chapter's.
    CSpriteSet m_Sheet;
    // The state's full-screen picture (the loading picture holds the loading bar too); null when none.
    IDirect3DTexture9* m_pTexture = nullptr;
    // The state's waving meshes, owned: the menu's banner.
    CGrowableArray<CGridMesh*> m_GridMeshes;
    // The keyframed comic scene with its own sprite set.
    CKeyScene m_Scene;
    // The sheet's media-pack entry in the chapter and the interlude.
    int m_iSheetId = -1;
    // The phase of the loading screen and of the sepia intro, and the seconds left in a sepia phase.
    int m_iPhase = 0;
    float m_fPhaseTimer = 0.0f;
    // The loading screen's fade, 0 to 1.
    float m_fFade = 0.0f;

    // The interlude. Its objects: the count, their visibility (0 to 1), their state (SceneObjectState),
    // flag words, click boxes and the boxes' centres.
    int m_iObjectCount = 0;
    // 0 while a group is untouched; from 0.01 when it is triggered, rising by 1 a second to 1.
    float m_fGroupClock[kGroupClocks] = {};
    float m_fObjectAlpha[kSceneObjects] = {};
    int m_iObjectState[kSceneObjects] = {};
    DWORD m_uObjectFlags[kSceneObjects] = {};
    SpriteBox m_ObjectBox[kSceneObjects] = {};
    D3DXVECTOR2 m_vObjectCentre[kSceneObjects] = {};
    // The scene kind b: -1 for a chapter's opening scene, else the stage it plays at; the animations of
    // the backdrop, of the objects and of the slots' items follow from it.
    int m_iSceneKind = -1;
    int m_iBackdropAnim = 0, m_iObjectAnim = 2, m_iItemAnim = 1;
    // 0 while playing, -1 ended without celebration, 1 to 5 the celebration's steps.
    int m_iCelebration = 0;
    // The hint's charge (seconds, up to 20), the time it still shows, and what it points at (-1 none).
    float m_fHintCharge = 0, m_fHintTimer = 0;
    int m_iHintObject = -1, m_iHintSlot = -1;
    // The interlude's pause window is open.
    BYTE m_bPauseOpen = 0;
    // A slot is selected and the mouse is over an object it may be used on: frame render shows the
    // interlude's cursor.
    BYTE m_bOverTarget = 0;
    // The top bar's slide-in, 1 to 0 in the first second.
    float m_fHudIntro = 0;
    DWORD m_uSlotMask[kSceneSlots] = {};
    float m_fSlotGlow[kSceneSlots] = {};
    int m_iSelectedSlot = -1;
    float m_fZoomTarget = 1.0f, m_fZoom = 1.0f, m_fZoomCentreX = 0.0f, m_fZoomCentreY = 0.0f, m_fOffsetX = 0.0f,
          m_fOffsetY = 0.0f;
    // The a and b of the last state change.
    int m_iArgA = 0, m_iArgB = 0;
    // The main menu's pressed flags and hover timers: play, options, high scores, quit.
    float m_fHotSpot[4] = {}, m_fHover[4] = {};
    // The publisher logos: the one shown, its phase (fade-in, hold, fade-out), its alpha or hold time,
    // the count the list named and the names, which go with the state.
    int m_iLogo = -1;
    int m_iLogoPhase = 0;
    float m_fLogoAlpha = 0.0f;
    int m_iLogoCount = 0;
    std::vector<std::wstring> m_LogoNames;
    // The shown logo's size, for stretching it over the screen.
    D3DXIMAGE_INFO m_LogoInfo = {};

private:
    // Each loads what its state needs; 0 or the result ChangeState returns.
    int EnterPublishers();
    int EnterLoading();
    int EnterSepia();
    int EnterMenu();
    int EnterChapter();
    int EnterComics(bool bEnding, const char* pszSheetLine);
    int EnterHiddenObjects();
    // Tries the logos after the current one until one loads: the last load's result.
    HRESULT LoadNextLogo();
    // The loading or sepia picture: without a device or when it fails, its log line and the phase
    // the screen moves on to.
    int EnterPicture(int iEntry, const char* pszNoDevice, const char* pszFailed, int iPhaseWithout);
    // A picture of the media pack into m_pTexture.
    HRESULT LoadPackTexture(int iEntry);
    void ReleaseTexture();
    void FreeGridMeshes();
    // The end of a comic: the intro leads to the first interlude or the level screen, the ending to
    // the credits.
    void EndComics(bool bEnding);

    void UpdatePublishers(float dt);
    void UpdateLoading(float dt);
    void UpdateSepia(float dt);
    void UpdateMenu(float dt, float time);
    void UpdateChapter(float dt, float time);
    void UpdateComics(float dt, float time);
    void UpdateHiddenObjects(float dt, float time);
    // The interlude's objects appearing and leaving, their particles, the parts arriving in their slots.
    void UpdateSceneObjects(float dt);
    // A flying part reaches its slot.
    void ArrivePart(int i);
    // The interlude's one-second steps: the end of the play, the celebration and the end of the scene;
    // true when the scene has ended.
    bool RunInterludeTick();
    // Stage, save and the turn to the level screen, or after the last level the game's end.
    void EndInterlude();
    bool OnClickMenu(int x, int y);
    bool OnClickHiddenObjects(int x, int y);
    void SearchHint();
    // An object of another kind above object j hides its centre.
    bool IsCovered(int j) const;
    // Sheets 28 and 29: the two groups together bring object 4.
    void RunScriptedEvent();

    void RenderPublishers();
    void RenderLoading();
    void RenderSepia();
    void RenderMenu(float time);
    void RenderChapter(float time);
    void RenderComics(float time);
    void RenderHiddenObjects(float time);

    IDirect3DDevice9* m_pDevice = nullptr;
    int m_State = NONE;
    // Counts the state changes, so that one made inside another (the logos asking for the intro)
    // is never overwritten by the outer one.
    unsigned m_nChanges = 0;
    // A comic that could not start (COMICS or ENDING), whose end the next update runs, so that the
    // player is never left on its black screen; NONE when there is none.
    int m_iFailedComic = NONE;
    // Set by a comic's end, which the transition then carries out.
    bool m_bComicEnded = false;
    // An interlude whose sheet did not load ends at the next update; one that ended waits for its
    // transition.
    bool m_bInterludeFailed = false;
    bool m_bInterludeEnded = false;
};

extern CBack g_Back;
