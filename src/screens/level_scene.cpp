#include "screens/level_scene.h"

#include "game/effects_manager.h"
#include "game/sprite_draw.h"
#include "media/bitmap_font.h"
#include "media/sound_manager.h"
#include "media/sprite.h"
#include "media/string_table.h"
#include "platform/system.h"
#include "screens/back.h"
#include "screens/grid_mesh.h"
#include "screens/interface_manager.h"
#include "screens/tips.h"
#include "shell/device_callbacks.h"
#include "shell/frame.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "shell/player_files.h"
#include "shell/transitions.h"

#include <algorithm>
#include <cmath>

CLevelScene g_LevelScene;
int g_iLevelSceneArrival = ArrivalPlain;

namespace
{

constexpr int kSceneEntry = 38;
constexpr int kLevelsPerChapter = 24;
// Fades and highlights, per second.
constexpr float kRevealRate = 4.0f;
constexpr float kHighlightRate = 10.0f;
// The sparkles rising over the finished chapters' badges, by badge.
constexpr D3DCOLOR kBadgeColours[4] = {0x55E5E5F1, 0x55CAE2F8, 0x55CBEC60, 0x55FFFE2E};
// The info-box rows of the buttons while hovered.
constexpr int kButtonRows[ButtonCount] = {24, 19, 25, 26, 27, 20, 21, 22, 23};
// The panel's hide button.
constexpr int kHideBox[4] = {0, 0, 55, 35};

double Rand() { return static_cast<double>(crt::rand()); }

// A damaged progress file may hold other choices; they count as a new game's.
int GetGameType()
{
    const int i = g_Progress.gameType();
    return i < 0 || i > 3 ? 1 : i;
}

int GetBoardShape()
{
    const int i = g_Progress.boardShape();
    return i < 0 || i > 2 ? 1 : i;
}

const wchar_t* Text(int id) { return g_pStringTable ? g_pStringTable->GetText(id) : L""; }

SpriteBox GetBox(const CSpriteSet& set, int iAnim, int iStep)
{
    CSprite sprite(iAnim, 0, 0);
    sprite.m_iStep = iStep;
    return sprite.GetFrameRect(set);
}

void DrawStep(const CSpriteSet& set, int iAnim, int iStep, int x, int y, D3DCOLOR colour)
{
    CSprite sprite(iAnim, x, y);
    sprite.m_iStep = iStep;
    sprite.m_Colour = colour;
    sprite.Draw(set);
}

// Sets the world transform of a scaling and then an offset; the matrix, which the cloths follow too.
D3DXMATRIX SetWorld(IDirect3DDevice9* pDevice, float fScale, float x, float y)
{
    g_pSprite->Flush();
    D3DXMATRIX scaling, translation, world;
    D3DXMatrixScaling(&scaling, fScale, fScale, 1.0f);
    D3DXMatrixTranslation(&translation, x, y, 0.0f);
    D3DXMatrixMultiply(&world, &scaling, &translation);
    if (pDevice)
        pDevice->SetTransform(D3DTS_WORLD, &world);
    return world;
}

void SetSpriteScaling(float fScale)
{
    D3DXMATRIX scaling;
    D3DXMatrixScaling(&scaling, fScale, fScale, 1.0f);
    g_pSprite->SetTransform(&scaling);
}

// The colour of a pressed button: darker the deeper it is pressed.
D3DCOLOR ButtonColour(float h, float v)
{
    const DWORD alpha = static_cast<DWORD>(static_cast<int>(v * 255.0f)) << 24;
    if (h >= 0.0f)
        return alpha | 0xFFFFFF;
    const DWORD c = static_cast<DWORD>(static_cast<int>((1.0f + 0.4f * h) * 255.0f)) & 0xFF;
    return alpha | c << 16 | c << 8 | c;
}

D3DCOLOR WithAlpha(D3DCOLOR rgb, int alpha)
{
    return static_cast<DWORD>(std::clamp(alpha, 0, 255)) << 24 | (rgb & 0xFFFFFF);
}

// A level's medal for a game type shows when it was won on the board shape the player plays, or on
// either with the random shape: dimmer for one of the two.
D3DCOLOR MedalColour(int iMedals, int g, int iShape, float h, float v)
{
    const bool bRect = (iMedals >> g) & 1, bHex = (iMedals >> (g + 4)) & 1;
    const D3DCOLOR button = ButtonColour(h, v);
    if (iShape == 1)
    {
        const float f = bRect && bHex ? 1.0f : bRect || bHex ? 0.7f : 0.0f;
        return WithAlpha(button, static_cast<int>(f * v * 255.0f));
    }
    return (iShape == 0 ? bHex : bRect) ? button : 0;
}

// The interlude stage as the scene reads it: at the last level only the game's end can follow, so any
// other stage there (from a damaged save, or one cut between the last interlude's two saves) counts as
// the last interlude's.
int GetSceneStage()
{
    const int iStage = g_Progress.interludeStage();
    return g_Progress.level() >= LEVEL_COUNT && iStage < 2 ? 2 : iStage;
}

} // namespace

void GetProgressSlotCentre(int iSlot, float* pX, float* pY)
{
    const int k = iSlot % 4, g = iSlot / 4;
    *pX = k == 0 || k == 3 ? 780.0f : 748.0f;
    *pY = static_cast<float>(27 + 31 * k + 158 * g + (k >= 2 ? 15 : 0));
}

bool IsPointInButton(const SpriteBox& box, int x, int y)
{
    const float r = static_cast<float>(box.m_iW) * 0.5f;
    const float dx = static_cast<float>(x) - (static_cast<float>(box.m_iX) + r);
    const float dy = static_cast<float>(y) - (static_cast<float>(box.m_iY) + static_cast<float>(box.m_iH) * 0.5f);
    return std::sqrt(dx * dx + dy * dy) < r;
}

void EmitButtonSparkle(float fCentreX, float fCentreY, float fRadius)
{
    const double a = Rand() / 5215.03;
    const double fx = Rand() / 46810.0;
    const double fy = Rand() / 46810.0;
    DWORD rgb = 0;
    for (int i = 0; i < 3; ++i)
        rgb = rgb << 8 | (static_cast<DWORD>((Rand() / 65534.0 + 0.5) * 255.0) & 0xFF);
    const float fScale = static_cast<float>(0.7 + Rand() / 65534.0);
    const D3DXVECTOR2 position(fCentreX + static_cast<float>(std::cos(a) * fRadius * fx),
                               fCentreY + static_cast<float>(std::sin(a) * fRadius * fy));
    g_EffectsManager.AddSpriteParticle(9, 0, 0, position, D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0), 0.8f, fScale, 0.5f, 0,
                                       0, 0.4f, 0.4f, 0x7F000000 | rgb, LayerScreenAdditive);
}

int CLevelScene::GetLevelPosition(int* pChapter, int* pKind) const
{
    const int L = g_Progress.level(), S = GetSceneStage();
    int iChapter = L / kLevelsPerChapter + 1, iKind = -1, iShown = L;
    if (L % kLevelsPerChapter == 0 && S == -1)
    {
        iKind = 0;
        iShown = L - 1;
    }
    if (iShown % kLevelsPerChapter == 0 && S == 2)
    {
        iKind = 3;
        --iShown;
        --iChapter;
    }
    if (iShown % kLevelsPerChapter == 12 && (S == 0 || S == 1))
    {
        iKind = S + 1;
        --iShown;
    }
    *pChapter = iChapter;
    *pKind = iKind;
    return std::max(iShown, 0);
}

int CLevelScene::Prepare(int iSceneEntry, int iFromMode)
{
    std::fill(std::begin(m_fSelected), std::end(m_fSelected), 0.0f);
    std::fill(std::begin(m_fHighlight), std::end(m_fHighlight), 0.0f);
    // The player's choices start selected and pressed.
    for (int b : {ButtonFirstGameType + GetGameType(), ButtonFirstShape + GetBoardShape()})
    {
        m_fSelected[b] = 1.0f;
        m_fHighlight[b] = -1.0f;
    }
    m_bPanelHidden = 0;
    m_fReveal = g_GameMode == GameModeMainMenu ? 0.7f : 0.0f;
    m_iSequence = m_iSequenceStep = 0;
    m_fSequenceTime = 0.0f;

    int iChapter = 1, iKind = -1;
    const int iShown = GetLevelPosition(&iChapter, &iKind);
    m_bInterludeNext = iKind >= 0 ? 1 : 0;
    if (g_pStringTable)
    {
        wchar_t szText[256];
        StringCchPrintfW(szText, 256, L"%d", g_Progress.totalScore());
        g_pStringTable->SetString(58, szText);
        if (iKind >= 0)
            StringCchPrintfW(szText, 256, L"%s %d - %d", Text(180), iChapter, iKind + 1);
        else
            StringCchPrintfW(szText, 256, L"%s %d", Text(80), iShown + 1);
        g_pStringTable->SetString(59, szText);
    }

    g_iLevelSceneArrival = iFromMode == GameModePuzzle                                   ? ArrivalFromLevel
                           : iFromMode == GameModeHiddenObjects && GetSceneStage() == -1 ? ArrivalChapterChange
                                                                                         : ArrivalPlain;
    // The finished chapter's picture stays until the chapter change.
    const int iSheet = (g_iLevelSceneArrival == ArrivalChapterChange ? 41 : 42) + iChapter;
    if (iSheet == m_iChapterSheet)
        return 0;
    Clear();
    // A set of the wrong version loads nothing either, so every result but 0 fails.
    if (iSceneEntry >= 0)
        if (const int result = m_SceneSprites.Load(iSceneEntry))
            return result;
    if (const int result = m_ChapterSprites.Load(iSheet))
        return result;
    PrepareCloths(iSheet, m_ChapterSprites);
    m_iChapterSheet = iSheet;
    return 0;
}

int CLevelScene::GetBadgeCount() const
{
    int iChapter = 1, iKind = -1;
    GetLevelPosition(&iChapter, &iKind);
    const int n = iChapter - 1 - (IsBadgeRising() || g_iLevelSceneArrival == ArrivalChapterChange ? 1 : 0);
    return std::min(n, 4);
}

void CLevelScene::Update(float dt, float, bool bMenu)
{
    if (g_InterfaceManager.GetWindowCount() > 0)
        return;
    m_fReveal =
        m_bPanelHidden ? std::max(m_fReveal - kRevealRate * dt, 0.0f) : std::min(m_fReveal + kRevealRate * dt, 1.0f);

    const int L = g_Progress.level(), S = GetSceneStage();
    int iChapter = 1, iKind = -1;
    GetLevelPosition(&iChapter, &iKind);
    if (g_iLevelSceneArrival == ArrivalFromLevel && m_fReveal >= 1.0f)
    {
        if (L == 12 && iKind == 1)
            g_InterfaceManager.ShowConversation(73);
        // A group of three levels has just been completed: its slot bursts.
        if (L % 3 == 0 && L > 0)
        {
            const int m = (L / 3 - 1) % 8 + (S >= 2 ? 4 : 0);
            float x, y;
            GetProgressSlotCentre(m, &x, &y);
            PlaySoundCue(3, 0);
            g_EffectsManager.EmitBurst(x, y, 0xFFFFFFFF, LayerTopAdditive);
            g_EffectsManager.EmitFountain(x, y, LayerTopAdditive);
        }
        g_iLevelSceneArrival = ArrivalPlain;
    }
    if (g_iLevelSceneArrival == ArrivalChapterChange)
    {
        g_iLevelSceneArrival = ArrivalPlain;
        m_iSequence = 1;
        m_iSequenceStep = 0;
        m_fSequenceTime = 0.0f;
        m_bPanelHidden = 1;
    }

    const int n = GetBadgeCount();
    if (g_TickFlags.IsRaised(Tick50ms))
        for (int i = 0; i < n; ++i)
        {
            const double x = 375.0 + 60.0 * i + Rand() / 1638.35;
            const double y = 402.0 + Rand() / 1638.35;
            const double vy = -20.0 - Rand() / 3276.7;
            const double spin = Rand() / 4095.875 - 4.0;
            const double scale = 0.8 + Rand() / 81917.5;
            g_EffectsManager.AddSpriteParticle(1, 0, 0, D3DXVECTOR2(static_cast<float>(x), static_cast<float>(y)),
                                               D3DXVECTOR2(0, 0), D3DXVECTOR2(0, static_cast<float>(vy)), 1.2f,
                                               static_cast<float>(scale), -0.2f, 0, static_cast<float>(spin), 0.3f,
                                               0.1f, kBadgeColours[i], LayerScreenAdditive);
        }
    if (g_TickFlags.IsRaised(Tick500ms) && n >= 2)
    {
        // Petals fall from the trees of the later chapters' pictures.
        const struct
        {
            int iStep;
            double x, dx, y;
        } kPetals[] = {{0, 355, 655.34, 430},
                       {1, 355, 655.34, 430},
                       {0, 485, 3276.7, 420},
                       {1, 552, 3276.7, 423},
                       {1, 616, 3276.7, 392}};
        for (const auto& petal : kPetals)
        {
            const double vx = Rand() / 5461.1665 - 3.0;
            const double vy = 50.0 - Rand() / 3276.7;
            const double x = petal.x + Rand() / petal.dx;
            const double y = petal.y + Rand() / 1638.35;
            const double scale = 1.0 + Rand() / 81917.5;
            const double life = 3.0 + Rand() / 16383.5;
            g_EffectsManager.AddSpriteParticle(
                30, 0, petal.iStep, D3DXVECTOR2(static_cast<float>(x), static_cast<float>(y)), D3DXVECTOR2(0, 0),
                D3DXVECTOR2(static_cast<float>(vx), static_cast<float>(vy)), static_cast<float>(life),
                static_cast<float>(scale), 0.2f, 0, 0, 0.3f, 0.6f, 0xFFFFFFFF, LayerScreen);
        }
    }
    // The main menu's backdrop has no panel, no input and no messages.
    if (bMenu)
        return;

    if (m_fReveal >= 1.0f)
    {
        if (L == 0)
            ShowTip(66, 0, 1);
        else if (L == 2)
            ShowTip(63, 0, 1);
        else if (L == 1)
            g_InterfaceManager.ShowConversation(78);
    }
    if (m_iSequence == 0 && !m_bPanelHidden)
    {
        UpdateHover(dt);
        if (UpdateStartAndBack())
            return;
    }
    if (m_iSequence == 1)
        UpdateChapterChange(dt);
    if (g_LeftButtonEdge == MouseEdgePressed)
        UpdateClicks();
}

void CLevelScene::UpdateHover(float dt)
{
    int iHovered = -1;
    for (int b = 0; b < ButtonCount; ++b)
    {
        const SpriteBox box = GetBox(m_SceneSprites, 4, b);
        float& h = m_fHighlight[b];
        if (IsPointInButton(box, g_iMouseX, g_iMouseY))
        {
            iHovered = b;
            g_InterfaceManager.ShowInfoBox(kButtonRows[b]);
            if (m_fSelected[b] == 0.0f)
                h = std::min(h + kHighlightRate * dt, 1.0f);
            if (h >= 1.0f && g_TickFlags.IsRaised(Tick250ms))
                EmitButtonSparkle(static_cast<float>(box.m_iX) + static_cast<float>(box.m_iW) * 0.5f,
                                  static_cast<float>(box.m_iY) + static_cast<float>(box.m_iH) * 0.5f,
                                  static_cast<float>(box.m_iW) * 0.5f);
        }
        else if (h > 0.0f)
            h = std::max(h - kHighlightRate * dt, 0.0f);
        if (m_fSelected[b] != 0.0f)
            h = std::max(h - kHighlightRate * dt, -1.0f);
        else if (h < 0.0f)
            h = std::min(h + kHighlightRate * dt, 0.0f);
    }
    const struct
    {
        int x, y, w, h, iRow;
    } kAreas[] = {{60, 0, 150, 30, 31}, {730, 0, 80, 470, 29}, {0, 50, 40, 430, 28}, {0, 0, 55, 35, 30}};
    bool bInArea = false;
    for (const auto& area : kAreas)
        if (IsMouseInRect(area.x, area.y, area.w, area.h))
        {
            g_InterfaceManager.ShowInfoBox(area.iRow);
            bInArea = true;
        }
    if (!bInArea && iHovered < 0)
        g_InterfaceManager.ShowInfoBox(-1);
}

bool CLevelScene::UpdateStartAndBack()
{
    if (m_fSelected[ButtonBack] != 0.0f && m_fHighlight[ButtonBack] <= -1.0f)
    {
        SaveProgress();
        BeginTransition(GameModeMainMenu, 0, 0, TransitionZoom);
        return true;
    }
    if (m_fSelected[ButtonStart] != 0.0f && m_fHighlight[ButtonStart] <= -1.0f)
    {
        int iChapter = 1, iKind = -1;
        GetLevelPosition(&iChapter, &iKind);
        const int L = g_Progress.level(), S = GetSceneStage(), r = L % kLevelsPerChapter;
        // The interludes of the chapter's start and end, and of its middle; otherwise the level.
        if (r == 0 && S == -1)
            BeginTransition(GameModeHiddenObjects, 4 * iChapter + 16, -1, TransitionTurn);
        else if (r == 0 && S == 2)
            BeginTransition(GameModeHiddenObjects, 4 * iChapter + 17, 2, TransitionTurn);
        else if (r == 12 && S < 2)
            BeginTransition(GameModeHiddenObjects, 4 * iChapter + 17, S, TransitionTurn);
        else
            BeginTransition(GameModePuzzle, L, 0, TransitionTurn);
    }
    return false;
}

void CLevelScene::UpdateChapterChange(float dt)
{
    switch (m_iSequenceStep)
    {
    case 0:
        m_fSequenceTime += 0.5f * dt;
        if (m_fSequenceTime >= 1.0f)
        {
            m_iSequenceStep = 1;
            m_fSequenceTime = 0.0f;
        }
        break;
    case 1:
        m_fSequenceTime += 4.0f * dt;
        if (m_fSequenceTime >= 1.0f)
        {
            int iChapter = 1, iKind = -1;
            GetLevelPosition(&iChapter, &iKind);
            // The badge of the chapter just finished flashes as the new chapter's picture comes in.
            const int k = iChapter - 2;
            const float x = 385.0f + 60.0f * static_cast<float>(k);
            g_EffectsManager.EmitFlash(x, 412.0f, 0xFFFFFFFF, 40.0f, LayerScreenAdditive);
            g_EffectsManager.EmitBurst(x, 412.0f, kBadgeColours[std::clamp(k, 0, 3)], LayerScreenAdditive);
            Prepare(kSceneEntry, GameModeMainMenu);
            PlaySoundCue(2, 0);
            // The flash fades out over the new picture before the panel comes back.
            m_iSequence = 1;
            m_iSequenceStep = 2;
            m_fSequenceTime = 0.0f;
            m_bPanelHidden = 1;
        }
        break;
    default:
        m_fSequenceTime += 2.0f * dt;
        if (m_fSequenceTime >= 1.0f)
        {
            m_iSequence = 0;
            m_fReveal = 0.0f;
            m_bPanelHidden = 0;
            const int L = g_Progress.level();
            if (GetSceneStage() == -1 && (L == 24 || L == 48 || L == 72))
                g_InterfaceManager.ShowConversation(L == 24 ? 74 : L == 48 ? 76 : 77);
        }
        break;
    }
}

void CLevelScene::UpdateClicks()
{
    if (m_bPanelHidden)
    {
        if (m_iSequence == 0)
            m_bPanelHidden = 0;
        return;
    }
    if (IsMouseInRect(kHideBox[0], kHideBox[1], kHideBox[2], kHideBox[3]))
    {
        m_bPanelHidden = 1;
        g_InterfaceManager.ShowInfoBox(-1);
        return;
    }
    // Circles that overlap are pressed together.
    for (int b = 0; b < ButtonCount; ++b)
    {
        if (!IsPointInButton(GetBox(m_SceneSprites, 4, b), g_iMouseX, g_iMouseY))
            continue;
        PlaySoundCue(1, 0);
        if (b >= ButtonFirstGameType)
        {
            std::fill(m_fSelected + ButtonFirstGameType, m_fSelected + ButtonCount, 0.0f);
            g_Progress.gameType() = b - ButtonFirstGameType;
        }
        else if (b >= ButtonFirstShape)
        {
            std::fill(m_fSelected + ButtonFirstShape, m_fSelected + ButtonFirstGameType, 0.0f);
            g_Progress.boardShape() = b - ButtonFirstShape;
        }
        m_fSelected[b] = 1.0f;
        if (b == ButtonStart || b == ButtonBack)
            g_InterfaceManager.HideInfoBox();
    }
}

void CLevelScene::Render(float, float t, bool bMenu)
{
    if (!g_pSprite)
        return;
    int iChapter = 1, iKind = -1;
    const int iShown = GetLevelPosition(&iChapter, &iKind);

    // The picture grows as the panel hides; in the menu it sways slowly, and the chapter change
    // shakes it.
    if (bMenu)
        m_fReveal = 0.7f;
    const float v = m_fReveal;
    float fOffsetX = bMenu ? 10.0f * std::sin(0.2f * t) : -20.0f * (1.0f - v);
    const float fOffsetY = bMenu ? 0.0f : -15.0f * (1.0f - v);
    if (IsBadgeRising())
        fOffsetX += static_cast<float>(Rand() / 8191.75 - 2.0);
    const D3DXMATRIX picture = SetWorld(m_pDevice, 1.0f + 0.05f * (1.0f - v), fOffsetX, fOffsetY);

    DrawStep(m_ChapterSprites, 0, 0, 0, 0, 0xFFFFFFFF);
    RenderCloths(t, picture);
    if ((m_iChapterSheet == 45 || m_iChapterSheet == 46) && !IsBadgeRising() &&
        g_iLevelSceneArrival != ArrivalChapterChange)
    {
        SetSpriteScaling(2.0f);
        DrawStep(m_ChapterSprites, 4, 0, 50, 0, AlphaColour(0.8f + 0.2f * std::sin(2.0f * t)));
        ResetSpriteTransform();
    }
    g_EffectsManager.RenderSprites(LayerScreen, false);

    const int n = GetBadgeCount();
    for (int i = 0; i < n; ++i)
    {
        const int x = 385 + 60 * i;
        DrawStep(m_ChapterSprites, 3, i, x, 540, 0xFFFFFFFF);
        CSprite glow(3, 0, 0);
        glow.m_iStep = i + 4;
        DrawTransformed(glow, m_ChapterSprites, 1.8f, 0.2f * t, static_cast<float>(x), 412.0f, 0xFFFFFFFF);
        DrawTransformed(glow, m_ChapterSprites, 1.2f, -0.5f * t, static_cast<float>(x), 412.0f, 0xFFFFFFFF);
        ResetSpriteTransform();
    }
    if (IsBadgeRising() && n >= 0)
    {
        const int y = m_iSequenceStep == 0 ? static_cast<int>(540.0f + 140.0f * (1.0f - m_fSequenceTime)) : 540;
        DrawStep(m_ChapterSprites, 3, n, 385 + 60 * n, y, 0xFFFFFFFF);
    }
    DrawStep(m_ChapterSprites, 1, 0, 0, 0, 0xFFFFFFFF);
    DrawStep(m_ChapterSprites, 2, 0, 0, 0, 0xFFFFFFFF);
    if (m_iSequence == 1 && m_iSequenceStep >= 1)
    {
        // The white flash fades in, the new picture comes in under it, and it fades out.
        SetSpriteScaling(10.0f);
        const float fAlpha = m_iSequenceStep == 1 ? m_fSequenceTime : 1.0f - m_fSequenceTime;
        DrawStep(g_EffectsManager.m_Sprites, 28, 0, 0, 0, AlphaColour(fAlpha));
        ResetSpriteTransform();
    }
    g_EffectsManager.RenderSprites(LayerScreenAdditive, true);

    // The panel grows from the screen's centre as it hides.
    SetWorld(m_pDevice, 2.0f - v, -400.0f * (1.0f - v), -300.0f * (1.0f - v));
    if (bMenu)
        return;

    RenderButtons(t, v);
    const D3DCOLOR shown = AlphaColour(v);
    DrawStep(m_SceneSprites, 0, 0, 0, 0, shown);

    // The game's progress fills the bar from its bottom, a 96th a level; the caption stands on it.
    const int H = GetBox(m_SceneSprites, 0, 1).m_iH;
    const float hh = static_cast<float>(H) * static_cast<float>(iShown) / static_cast<float>(LEVEL_COUNT);
    const int iTop = static_cast<int>(static_cast<float>(H + 72) - hh);
    CSprite fill(0, 0, iTop);
    fill.m_iStep = 1;
    fill.m_Colour = shown;
    fill.DrawOffset(m_SceneSprites, 0, static_cast<int>(static_cast<float>(H) - hh), -1, static_cast<int>(hh));
    DrawStep(m_SceneSprites, 0, 3, 5, iTop, shown);
    g_Fonts[2].DrawString(120, static_cast<float>(iTop), 59, shown, 10, nullptr);

    for (int iAnim = 1; iAnim <= 3; ++iAnim)
        DrawStep(m_SceneSprites, iAnim, 0, 0, 0, shown);
    g_Fonts[1].DrawString(62, 19, 56, shown, 17, nullptr);
    g_Fonts[1].DrawString(195, 19, 58, shown, 20, nullptr);
    g_Fonts[1].DrawString(400, 19, 207, shown, 18, nullptr);
    g_Fonts[1].DrawString(400, 595, 206, shown, 18, nullptr);
    if (IsMouseInRect(kHideBox[0], kHideBox[1], kHideBox[2], kHideBox[3]))
        DrawStep(m_SceneSprites, 0, 2, 6, 7, shown);
    RenderProgress(t);

    // The chosen board shape and game type pulse.
    SetAdditiveBlend(m_pDevice, true);
    for (int b = ButtonFirstShape; b < ButtonCount; ++b)
    {
        const float h = m_fHighlight[b];
        if (h < 0.0f)
            DrawStep(
                m_SceneSprites, 4, b + 9, 0, 0,
                WithAlpha(0xFFFFFF, static_cast<int>(255.0f * v * -h * (0.5f + 0.25f * (1.0f + std::sin(4.0f * t))))));
    }
    SetAdditiveBlend(m_pDevice, false);
    if (m_pDevice)
        m_pDevice->SetTransform(D3DTS_WORLD, &g_mIdentity);

    // The hint blinks once a second as the panel fades out.
    if (m_bPanelHidden && m_iSequence == 0)
    {
        const D3DCOLOR rgb = t - std::trunc(t) <= 0.4f ? 0xCCE5FF : 0xFFFFFF;
        g_Fonts[1].DrawString(400, 595, 55, WithAlpha(rgb, static_cast<int>((1.0f - v) * 255.0f)), 18, nullptr);
    }
    g_EffectsManager.RenderSprites(LayerTopAdditive, true);
}

void CLevelScene::RenderButtons(float t, float v)
{
    const int iMedals = g_Progress.levelMedals(g_Progress.level());
    const int iShape = GetBoardShape();
    for (int b = 0; b < ButtonCount; ++b)
    {
        const float h = m_fHighlight[b];
        const SpriteBox box = GetBox(m_SceneSprites, 4, b);
        const float cx = static_cast<float>(box.m_iX) + static_cast<float>(box.m_iW) * 0.5f;
        const float cy = static_cast<float>(box.m_iY) + static_cast<float>(box.m_iH) * 0.5f;
        const D3DCOLOR colour = ButtonColour(h, v);
        SetSpriteTransform(1.0f, 0.0f, -h, -h);
        DrawStep(m_SceneSprites, 4, b, 0, 0, colour);
        if (b == ButtonStart && m_bInterludeNext)
            DrawStep(m_SceneSprites, 5, 1, static_cast<int>(cx), static_cast<int>(cy - 5.0f), colour);
        if (b >= ButtonFirstGameType)
            if (const D3DCOLOR medal = MedalColour(iMedals, b - ButtonFirstGameType, iShape, h, v))
                DrawStep(m_SceneSprites, 7, 1, static_cast<int>(cx), static_cast<int>(cy), medal);
    }
    ResetSpriteTransform();

    SetAdditiveBlend(m_pDevice, true);
    for (int b = 0; b < ButtonCount; ++b)
    {
        const float h = m_fHighlight[b];
        if (h <= 0.0f)
            continue;
        const SpriteBox box = GetBox(m_SceneSprites, 4, b);
        const float cx = static_cast<float>(box.m_iX) + static_cast<float>(box.m_iW) * 0.5f;
        const float cy = static_cast<float>(box.m_iY) + static_cast<float>(box.m_iH) * 0.5f;
        CSprite glow(7, 0, 0);
        glow.m_iStep = 1;
        DrawTransformed(glow, g_EffectsManager.m_Sprites, static_cast<float>(box.m_iW) * 0.5f / 42.0f, t / 6.0f, cx, cy,
                        WithAlpha(0xFFFFFF, static_cast<int>(0.3f * h * v * 255.0f)));
        SetSpriteTransform(1.0f, 0.0f, -h, -h);
        DrawStep(m_SceneSprites, 4, b, 0, 0, WithAlpha(0xFFFFFF, static_cast<int>(0.5f * h * v * 255.0f)));
    }
    ResetSpriteTransform();
    SetAdditiveBlend(m_pDevice, false);
}

void CLevelScene::RenderProgress(float)
{
    const int L = g_Progress.level(), S = GetSceneStage(), r = L % kLevelsPerChapter;
    const int m = r == 0 && S == 2 ? 12 : r / 3 + (r >= 12 && S >= 2 ? 4 : 0);
    const int rem = r % 3;
    const float v = m_fReveal;
    const D3DCOLOR shown = AlphaColour(v);
    const D3DCOLOR dimmed = WithAlpha(0x4C4C4C, static_cast<int>(0.7f * v * 255.0f));
    const CSpriteSet& icons = g_Back.m_Sheet;
    const SpriteBox setting = GetBox(m_SceneSprites, 3, 1);
    for (int i = 0; i < 12; ++i)
    {
        float x, y;
        GetProgressSlotCentre(i, &x, &y);
        const int k = i % 4, g = i / 4;
        if (i < m)
            DrawStep(m_SceneSprites, 3, 1, static_cast<int>(x - 20.0f), static_cast<int>(y - 20.0f), shown);
        SetSpriteTransform(0.55f, 0.0f, x, y);
        if (i < m)
            DrawStep(icons, 3 + g, k, 0, 0, shown);
        else if (S < 1 && i >= 4 && i <= 7)
        {
            DrawStep(m_SceneSprites, 5, 0, 0, 0, shown);
            DrawStep(m_SceneSprites, 8, 0, 0, 0, shown);
        }
        else if ((S < 2 && i >= 8) || (S == -1 && i <= 3))
            DrawStep(m_SceneSprites, 8, 0, 0, 0, shown);
        else
        {
            if (i == m)
            {
                // The setting of the current group fills by a third for each level of it done.
                ResetSpriteTransform();
                CSprite part(3, static_cast<int>(x - 20.0f), static_cast<int>(y - 20.0f));
                part.m_iStep = 1;
                part.m_Colour = shown;
                part.DrawClipped(m_SceneSprites, -1,
                                 static_cast<int>(static_cast<float>(rem) / 3.0f * static_cast<float>(setting.m_iH)));
                SetSpriteTransform(0.55f, 0.0f, x, y);
            }
            DrawStep(icons, 3 + g, k, 0, 0, dimmed);
        }
        ResetSpriteTransform();
    }
    if (m < 12)
    {
        // The current slot's icon lights up piece by piece, one for each level of its group done.
        float x, y;
        GetProgressSlotCentre(m, &x, &y);
        SetSpriteTransform(0.55f, 0.0f, x, y);
        CSprite icon(3 + m / 4, 0, 0);
        icon.m_iStep = m % 4;
        if (const SpriteFrame* pFrame = icon.GetFrame(icons))
            for (int j = 0; j < rem && j < static_cast<int>(pFrame->m_Pieces.size()); ++j)
            {
                const SpritePiece* pPiece = icons.GetPiece(pFrame->m_Pieces[static_cast<size_t>(j)]);
                IDirect3DTexture9* pTexture = nullptr;
                if (const SpriteRect* pRect = GetPieceRect(icons, pPiece, &pTexture))
                {
                    static const D3DXVECTOR3 kCentre(0, 0, 0);
                    const D3DXVECTOR3 position(static_cast<float>(pPiece->m_iDx), static_cast<float>(pPiece->m_iDy), 0);
                    g_pSprite->Draw(pTexture, &pRect->m_Source, &kCentre, &position, shown);
                }
            }
    }
    for (int i = 0; i < 12 && i < 4 * S; ++i)
    {
        float x, y;
        GetProgressSlotCentre(i, &x, &y);
        SetSpriteTransform(0.55f, 0.0f, x, y);
        DrawStep(m_SceneSprites, 7, 0, 0, 0, shown);
    }
    ResetSpriteTransform();
}

void CLevelScene::Clear()
{
    FreeCloths();
    m_SceneSprites.Free();
    m_ChapterSprites.Free();
    m_iChapterSheet = -1;
}

namespace
{

// Each picture's cloths over step 0, piece 0 of an animation of the picture's set, with the weights
// of their first vertices (row by row); the others stay still.
struct SCloth
{
    int m_iSheet;
    int m_iX, m_iY;
    int m_iAnim;
    int m_iCols, m_iRows;
    int m_iFirstWeighted;
    float m_fWeights[12];
    int m_nWeights;
};

// The banners of the last two chapters hang from their top rows; the lower cloth of the last one is
// held by its bottom row.
const SCloth kCloths[] = {
    {45, 0, 0, 5, 6, 3, 6, {0.2f, 1, 0.7f, -1, -0.2f, -0.9f, -0.2f, 1, 0.7f, -1.2f, -0.6f, -0.7f}, 12},
    {46, 0, 0, 5, 6, 3, 6, {0.2f, 1, 0.7f, -1, -0.2f, -0.9f, -0.2f, 1, 0.7f, -1.2f, -0.6f, -0.7f}, 12},
    {46, 75, 500, 6, 3, 3, 0, {0.2f, 1, 0.7f, -1, -0.2f, -0.9f}, 6},
};

} // namespace

HRESULT CLevelScene::OnCreateDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    HRESULT hr = m_SceneSprites.OnCreateDevice(pDevice);
    if (FAILED(hr))
        return hr;
    hr = m_ChapterSprites.OnCreateDevice(pDevice);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CLevelScene::OnLostDevice()
{
    HRESULT hr = m_SceneSprites.OnLostDevice();
    if (FAILED(hr))
        return hr;
    hr = m_ChapterSprites.OnLostDevice();
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CLevelScene::OnDestroyDevice()
{
    Clear();
    HRESULT hr = m_SceneSprites.OnDestroyDevice();
    if (FAILED(hr))
        return hr;
    hr = m_ChapterSprites.OnDestroyDevice();
    return FAILED(hr) ? hr : S_OK;
}

void CLevelScene::PrepareCloths(int iSheet, const CSpriteSet& picture)
{
    FreeCloths();
    for (const SCloth& cloth : kCloths)
    {
        if (cloth.m_iSheet != iSheet)
            continue;
        CGridMesh* pMesh = new CGridMesh();
        if (!pMesh->Create(cloth.m_iX, cloth.m_iY, cloth.m_iAnim, 0, 0, picture, cloth.m_iCols, cloth.m_iRows))
        {
            delete pMesh;
            continue;
        }
        for (int k = 0; k < cloth.m_nWeights; ++k)
            pMesh->m_Weights[static_cast<size_t>(cloth.m_iFirstWeighted + k)] = cloth.m_fWeights[k];
        m_GridMeshes.Add(pMesh);
    }
}

void CLevelScene::RenderCloths(float time, const D3DXMATRIX& picture)
{
    if (m_GridMeshes.GetSize() == 0)
        return;
    if (g_pSprite)
        g_pSprite->Flush();
    const D3DXVECTOR2 amplitude(4 * std::sin(time), 3 * std::cos(time / 2));
    for (int i = 0; i < m_GridMeshes.GetSize(); ++i)
        m_GridMeshes[i]->RenderTransformed(m_pDevice, time, amplitude, picture);
}

void CLevelScene::FreeCloths()
{
    for (int i = 0; i < m_GridMeshes.GetSize(); ++i)
    {
        m_GridMeshes[i]->Free();
        delete m_GridMeshes[i];
    }
    m_GridMeshes.RemoveAll();
}
