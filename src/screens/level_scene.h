// The screen before each level and interlude: the chapter's picture with the badges of the finished
// chapters, the panel of nine round buttons (start, back, three board shapes, four game types), the
// progress through the chapter and the game, and the small celebrations of progress. Without its panel
// it is the moving backdrop of the main menu.
#pragma once

#include "media/sprite_set.h"
#include "platform/graphics.h"
#include "platform/growable_array.h"
#include "platform/math.h"

class CGridMesh;

// The panel's buttons, the steps of its animation 4.
enum LevelSceneButton
{
    ButtonStart = 0,
    ButtonBack = 1,
    ButtonFirstShape = 2,
    ButtonFirstGameType = 5,
    ButtonCount = 9,
};

// How the scene was last entered: plainly, back from a completed level (a progress burst is due), or back
// from the last interlude of a chapter (the chapter change is due). Cleared by the update.
enum LevelSceneArrival
{
    ArrivalPlain = 0,
    ArrivalFromLevel = 1,
    ArrivalChapterChange = 2,
};
extern int g_iLevelSceneArrival;

class CLevelScene
{
public:
    CLevelScene() = default;
    ~CLevelScene() { FreeCloths(); }
    CLevelScene(const CLevelScene&) = delete;
    CLevelScene& operator=(const CLevelScene&) = delete;

    // The chapter (1 to 4, 5 past the last level) and the interlude due (-1 none, 0 the chapter's
    // start, 1 and 2 its middle, 3 its end); returns the level to show, never below 0.
    int GetLevelPosition(int* pChapter, int* pKind) const;
    // Resets the panel and the captions, sets the arrival and loads the chapter's picture unless it is
    // loaded already: 0, or the failing load's result. The scene's set is not loaded for a negative
    // entry.
    int Prepare(int iSceneEntry, int iFromMode);
    // One frame; for the main menu only the backdrop's parts run. The time is not used.
    void Update(float dt, float time, bool bMenu);
    // Draws the scene; for the main menu without the panel and the top layer.
    void Render(float dt, float time, bool bMenu);
    // The twelve progress slots at the right edge.
    void RenderProgress(float time);
    // Both sprite sets go; the next preparation loads again.
    void Clear();
    // The create hook serves the reset event too; each returns the first failing result of the sets.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice);
    HRESULT OnLostDevice();
    HRESULT OnDestroyDevice();
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

    // The flags and cloths that wave on the chapter pictures of sheets 45 and 46, made over the
    // picture's own set once it has loaded; other sheets have none. Any meshes of an earlier picture
    // go first.
    void PrepareCloths(int iSheet, const CSpriteSet& picture);
    // Draws them after the picture, moved and scaled with it by the picture's transform; the batch
    // is flushed first so that they lie over it.
    void RenderCloths(float time, const D3DXMATRIX& picture);
    // Frees and deletes them, before the picture's set goes.
    void FreeCloths();

    // The waving meshes of the chapter picture, owned.
    CGrowableArray<CGridMesh*> m_GridMeshes;

    // The panel (media-pack entry 38) and the chapter's picture (42 + chapter, 41 + chapter while the
    // chapter change is pending).
    CSpriteSet m_SceneSprites;
    CSpriteSet m_ChapterSprites;
    // The start button leads to an interlude rather than a level.
    BYTE m_bInterludeNext = 0;
    // The chapter change: running, its step (0 the badge rises, 1 the flash fades in, 2 it fades out)
    // and the step's progress from 0 to 1.
    int m_iSequence = 0;
    int m_iSequenceStep = 0;
    float m_fSequenceTime = 0.0f;
    // The media-pack entry in m_ChapterSprites; -1 none.
    int m_iChapterSheet = -1;
    // Per button: 1 when selected; the highlight, +1 lit by the mouse, 0 at rest, -1 fully pressed.
    float m_fSelected[10] = {};
    float m_fHighlight[10] = {};
    // The panel fades out or stays hidden, and how far it is shown (0 hidden to 1 shown).
    BYTE m_bPanelHidden = 0;
    float m_fReveal = 0.0f;

private:
    // The chapter change in its first two steps, when the picture shakes and the new badge rises.
    bool IsBadgeRising() const { return m_iSequence == 1 && m_iSequenceStep < 2; }
    // The badges of the finished chapters that stand in the picture.
    int GetBadgeCount() const;
    void UpdateHover(float dt);
    // True when the update ends here.
    bool UpdateStartAndBack();
    void UpdateChapterChange(float dt);
    void UpdateClicks();
    void RenderButtons(float time, float v);

    IDirect3DDevice9* m_pDevice = nullptr;
};

extern CLevelScene g_LevelScene;

// The centre of a progress slot, 0 to 11.
void GetProgressSlotCentre(int iSlot, float* pX, float* pY);
// The sparkle over a lit round button of the main menu and the level screen.
void EmitButtonSparkle(float fCentreX, float fCentreY, float fRadius);
// A round button of a frame box: the circle centred in it with half its width for radius.
bool IsPointInButton(const SpriteBox& box, int x, int y);
