#include "shell/frame.h"

#include "game/board.h"
#include "game/effects_manager.h"
#include "media/bitmap_font.h"
#include "media/error_log.h"
#include "media/mesh_manager.h"
#include "media/sprite.h"
#include "media/texture_manager.h"
#include "platform/sprite.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "screens/level_scene.h"
#include "screens/tips.h"
#include "shell/credits.h"
#include "shell/device_callbacks.h"
#include "shell/display_mode.h"
#include "shell/game_modes.h"
#include "shell/high_scores.h"
#include "shell/input.h"
#include "shell/logo.h"
#include "shell/player_files.h"
#include "shell/transitions.h"

TickFlags g_TickFlags;
int g_iLoadingStep = 0;
float g_fLoadingProgress = 0;
int g_iPendingTip = -1;
float g_fPendingTipDelay = 0;
BYTE g_bPendingTipForce = 0;
BYTE g_bPendingTipBlocksInput = 0;
CSprite g_CursorSprite(6, 0, 0);
CSprite g_InterludeCursorSprite(11, 0, 0);

namespace
{
// Seconds, indexed by TickPeriod, so the order has to follow the enum. Each must stay above zero,
// or the loop in Advance would not end.
const float g_fTickPeriods[TickCount] = {0.1f, 0.025f, 1.0f, 0.5f, 0.05f, 0.25f};
}

float GetTickPeriod(TickPeriod period) { return g_fTickPeriods[period]; }

void TickFlags::Advance(float dt)
{
    for (int i = 0; i < TickCount; ++i)
    {
        m_fAccumulated[i] += dt;
        // Subtracting whole periods keeps the long-run rate exact. With 0.02 s left over, a frame
        // of 0.04 s gives the 25 ms flag 0.06 s: two periods go, 0.01 s stays, and the flag is
        // raised once.
        while (m_fAccumulated[i] > g_fTickPeriods[i])
        {
            m_bRaised[i] = 1;
            m_fAccumulated[i] -= g_fTickPeriods[i];
        }
    }
}

void TickFlags::ClearRaised()
{
    for (BYTE& b : m_bRaised)
        b = 0;
}

void TickFlags::Reset()
{
    // Unlike ClearRaised alone, this also drops the partial periods, so each flag next rises after
    // a full period.
    ClearRaised();
    for (float& f : m_fAccumulated)
        f = 0;
}

// A frame of 0.5 s moves the game by 0.04 s only, so a hitch cannot make anything leap. A frame
// time of exactly 0 stays 0.
float ClampFrameTime(float fElapsedTime) { return fElapsedTime > 0.04f || fElapsedTime < 0.0f ? 0.04f : fElapsedTime; }

namespace
{

// The fonts, the sprite sets and the hall of fame, 1.25 s after the loading screen has appeared.
void LoadFontsAndSprites()
{
    g_Fonts[2].Load(62, 63, nullptr);
    g_Fonts[1].Load(60, 61, nullptr);
    g_Fonts[0].Load(59, 58, nullptr);
    g_Fonts[3].Load(64, 65, nullptr);
    g_EffectsManager.LoadSprites(56);
    g_InterfaceManager.LoadSprites(54);
    g_InterfaceManager.LoadIngameSprites(49);
    g_Board.LoadSprites(67);
    // Fails when there is no path or the file cannot be opened. The defaults are then saved as
    // well, and either way the hall of fame is filled before the shown table is built from it.
    if (!LoadHighScores())
    {
        SetDefaultHighScores();
        SaveHighScores();
    }
    BuildHighScoreTable();
}

// The transition meshes with their texture, and the cursor setting, a second later.
void LoadMeshesAndCursor()
{
    g_MeshManager.AddMesh(L"media.qlp", 68, &g_iTurnMesh);
    g_MeshManager.AddMesh(L"media.qlp", 69, &g_iBaseMesh);
    g_MeshManager.AddMesh(L"media.qlp", 70, &g_iSnapshotMesh);
    g_MeshManager.createBuffers();
    g_TextureManager.AddTexture(L"media.qlp", 0, D3DFMT_A8R8G8B8, &g_iMeshTexture);
    g_bCustomCursor = g_bCustomCursorOption;
    // A null cursor removes the system's arrow from the screen, which would otherwise show beside
    // the one OnFrameRender draws.
    SetCursor(g_bCustomCursor ? nullptr : LoadCursorW(nullptr, IDC_ARROW));
}

// True in just one frame as long as progress only rises: 2.46 to 2.54 passes 2.5, while the next
// frame starts above it.
bool Passes(float fBefore, float fAfter, float fThreshold) { return fBefore < fThreshold && fAfter >= fThreshold; }

// One loading step a frame; each load runs in the frame whose progress passes its threshold.
void RunLoadingStep(float dt)
{
    switch (g_iLoadingStep)
    {
    case 0:
        if (g_Back.m_iPhase == 1)
        {
            g_iLoadingStep = 1;
            g_fLoadingProgress = 0;
        }
        break;
    case 1:
    {
        const float fBefore = g_fLoadingProgress;
        // The clamped dt limits a step to 0.08, so the two loads never share a frame, and the long
        // frame a load causes does not make the bar jump. From 0 to 6 takes at least 3 s.
        g_fLoadingProgress += 2.0f * dt;
        if (Passes(fBefore, g_fLoadingProgress, 2.5f))
            LoadFontsAndSprites();
        if (Passes(fBefore, g_fLoadingProgress, 4.5f))
            LoadMeshesAndCursor();
        if (g_fLoadingProgress >= 6.0f)
        {
            // The exact 6 gives DrawLoadingBar its full height. The transition waits for the next
            // move, so the full bar can be drawn first.
            g_fLoadingProgress = 6.0f;
            g_iLoadingStep = 2;
        }
        break;
    }
    case 2:
        BeginTransition(GameModeMainMenu, 0, 0, TransitionZoom);
        // The loading mode keeps calling this until the transition changes the mode; step 3
        // matches no case, so the zoom begins only once.
        g_iLoadingStep = 3;
        // From now on losing the focus pauses the game.
        g_bPauseAllowed = 1;
        break;
    default:
        break;
    }
}

void UpdateMode(float dt, float t)
{
    const bool bBlocked = g_bTransitionActive || g_InterfaceManager.inputBlocked;
    switch (g_GameMode)
    {
    case GameModeLogos:
        g_Back.Update(dt, t);
        break;
    case GameModeIntro:
        if (bBlocked)
            break;
        g_Back.Update(dt, t);
        // The intro's last second plays at once on a click in its middle seconds; at its end a fade
        // leads to the loading screen.
        g_Back.RunIntroRule();
        break;
    case GameModeLoading:
        g_Back.Update(dt, t);
        RunLoadingStep(dt);
        break;
    case GameModeMainMenu:
        if (bBlocked)
            break;
        g_Back.Update(dt, t);
        g_LevelScene.Update(dt, t, 1);
        g_EffectsManager.Update(dt);
        g_Logo.Update();
        break;
    case GameModePuzzle:
        if (bBlocked)
            break;
        g_Back.Update(dt, t);
        g_Board.FrameMove(dt, t);
        g_EffectsManager.Update(dt);
        break;
    case GameModeLevelScene:
        if (bBlocked)
            break;
        g_LevelScene.Update(dt, t, 0);
        g_Back.Update(dt, t);
        g_EffectsManager.Update(dt);
        break;
    case GameModeHiddenObjects:
        if (bBlocked)
            break;
        g_Back.Update(dt, t);
        g_EffectsManager.Update(dt);
        break;
    case GameModeComics:
        if (!bBlocked)
            g_Back.Update(dt, t);
        break;
    case GameModeCredits:
        // Never skipped: the clock stands in a transition, but the sparks and texts go on.
        UpdateCredits(dt, t);
        break;
    default:
        break;
    }
}

} // namespace

void CALLBACK OnFrameMove(IDirect3DDevice9* pd3dDevice, double fTime, float fElapsedTime)
{
    if (!pd3dDevice)
        return;
    const float dt = ClampFrameTime(fElapsedTime);
    const float t = static_cast<float>(fTime);
    // While the game is paused nothing moves: no flag, no edge, no update.
    if (DXUTIsTimePaused())
        return;
    g_TickFlags.Advance(dt);
    if (!g_bTransitionActive)
    {
        // Comes before UpdateMode, so a change of inputBlocked made here counts for the mode in
        // the same frame.
        g_InterfaceManager.Update(dt, t);
        // A pending tip waits out its delay while no window blocks input; one already due never shows.
        if (g_iPendingTip >= 0 && !g_InterfaceManager.inputBlocked && g_fPendingTipDelay > 0)
        {
            // Only frames that get here count: a delay of 1 s takes about 25 frames of 0.04 s, and
            // a transition or a blocking window stretches it.
            g_fPendingTipDelay -= dt;
            if (g_fPendingTipDelay <= 0)
            {
                ShowTip(g_iPendingTip, g_bPendingTipForce, g_bPendingTipBlocksInput);
                g_iPendingTip = -1;
            }
        }
    }
    UpdateMode(dt, t);
    UpdateTransition(dt);
    UpdateMouseButtons();
    // Cleared after all updates: earlier, the updates above would miss the key and the flags; not
    // at all, they would act again in the next frame.
    g_bKeyPressed = 0;
    g_TickFlags.ClearRaised();
}

namespace
{

// The dark layer over the frozen picture while the game is paused.
void DrawPauseOverlay(IDirect3DDevice9* pd3dDevice)
{
    DrawScreenQuad(pd3dDevice, 0x99000000, nullptr);
    g_Fonts[1].DrawString(400, 300, 27, 0xFFFFFFFF, 2, nullptr);
}

// The lower part of the bar picture under the loading picture, revealed from its bottom edge up.
void DrawLoadingBar()
{
    if (!g_pSprite || !g_Back.m_pTexture)
        return;
    // The bottom edge stays put while the top climbs. At progress 3, n is 186: source rows 811 to
    // 998 are drawn from y 361 down to 548. At progress 0 a single row shows. The divisor has to
    // match the end value in RunLoadingStep.
    const int n = static_cast<int>(g_fLoadingProgress / 6.0f * 372.0f);
    const RECT source = {0, 997 - n, 390, 998};
    const D3DXVECTOR3 position(211.0f, static_cast<float>(547 - n), 0.0f);
    g_pSprite->Draw(g_Back.m_pTexture, &source, nullptr, &position, 0xFFFFFFFF);
}

void RenderMode(float dt, float t, double fTime)
{
    // In the middle of a turn the snapshot stands for the screen.
    if (g_bTransitionActive && g_TransitionType == TransitionTurn &&
        (g_iTransitionPhase == 1 || g_iTransitionPhase == 2))
        return;
    switch (g_GameMode)
    {
    case GameModeLogos:
    case GameModeIntro:
    case GameModeHiddenObjects:
    case GameModeComics:
        g_Back.Render(t);
        break;
    case GameModeLoading:
        g_Back.Render(t);
        if (g_iLoadingStep > 0)
            DrawLoadingBar();
        break;
    case GameModeMainMenu:
        g_LevelScene.Render(dt, t, 1);
        g_Back.Render(t);
        g_Logo.Render(fTime);
        break;
    case GameModePuzzle:
        g_Back.Render(t);
        g_Board.Render(t);
        break;
    case GameModeLevelScene:
        g_LevelScene.Render(dt, t, 0);
        break;
    case GameModeCredits:
        RenderCredits(dt, fTime);
        break;
    default:
        break;
    }
}

void DrawCursor(CSprite& sprite, int x, int y, float dt)
{
    const CSpriteSet& set = g_InterfaceManager.m_Sprites;
    sprite.m_iX = x;
    sprite.m_iY = y;
    sprite.m_Colour = 0xFFFFFFFF;
    // Drawing also advances the animation, so a second call for the same sprite in one frame would
    // make it run faster.
    sprite.Update(set, dt, false);
    sprite.Draw(set);
}

} // namespace

void CALLBACK OnFrameRender(IDirect3DDevice9* pd3dDevice, double fTime, float fElapsedTime)
{
    if (!pd3dDevice)
    {
        LogError("OnFrameRender->pd3dDevice==NULL. QUIT FN! \n");
        return;
    }
    pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
    if (FAILED(pd3dDevice->BeginScene()))
        return;

    // The 2D state of the frame.
    pd3dDevice->SetTransform(D3DTS_WORLD, &g_mIdentity);
    pd3dDevice->SetTransform(D3DTS_VIEW, &g_mIdentity);
    pd3dDevice->SetTransform(D3DTS_PROJECTION, &g_mProjection);
    pd3dDevice->SetMaterial(&g_Material);
    pd3dDevice->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    if (g_pSprite)
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    pd3dDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    pd3dDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);

    const float t = static_cast<float>(fTime);
    RenderMode(fElapsedTime, t, fTime);

    pd3dDevice->SetTransform(D3DTS_WORLD, &g_mIdentity);
    g_InterfaceManager.Render(t);
    RenderTransition(fElapsedTime, t, pd3dDevice);
    if (g_pSprite)
        g_pSprite->SetTransform(&g_mIdentity);
    pd3dDevice->SetTransform(D3DTS_WORLD, &g_mIdentity);

    if (g_bCustomCursor && !g_bMouseOutside && g_GameMode != GameModeLogos && g_GameMode != GameModeIntro)
        DrawCursor(g_CursorSprite, g_iMouseX, g_iMouseY, fElapsedTime);
    if (g_Back.m_bOverTarget && !g_bMouseOutside && g_GameMode == GameModeHiddenObjects &&
        !g_InterfaceManager.inputBlocked)
        DrawCursor(g_InterludeCursorSprite, g_iMouseX + 40, g_iMouseY + 30, fElapsedTime);

    if (g_bPauseAllowed && DXUTIsTimePaused())
        DrawPauseOverlay(pd3dDevice);

    if (g_pSprite)
        g_pSprite->End();
    pd3dDevice->EndScene();
}
