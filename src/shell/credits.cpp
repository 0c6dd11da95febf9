#include "shell/credits.h"

#include "game/board.h"
#include "game/effects_manager.h"
#include "game/sprite_draw.h"
#include "media/bitmap_font.h"
#include "platform/system.h"
#include "screens/back.h"
#include "shell/frame.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "shell/transitions.h"

#include <cmath>

namespace
{

constexpr double kPi = 3.14159265358979323846;
constexpr float kCycle = 30.0f;

// A column of lines, one a string id, 60 px apart; the first is the heading. The last and longest
// column always starts at the top, in a column of its own draw.
struct SCreditsBlock
{
    float m_fTime;
    int m_iFirstString;
    int m_nLines;
    bool m_bFromTop;
};

const SCreditsBlock kBlocks[] = {
    {0.5f, 188, 2, false},  {4.5f, 190, 2, false},  {8.5f, 192, 2, false},
    {12.5f, 194, 4, false}, {16.5f, 198, 3, false}, {20.5f, 201, 5, true},
};

// One draw of the generator picks the second of two values when it is odd.
float Choose(float fFirst, float fSecond)
{
    const int iDraw = crt::rand() % 1000;
    return (iDraw & 1) ? fSecond : fFirst;
}

void AddBlock(const SCreditsBlock& block, float x, float y)
{
    for (int i = 0; i < block.m_nLines; ++i)
        g_Board.AddTextFlyer(FlyerText, x, y + 60.0f * static_cast<float>(i), block.m_iFirstString + i, i == 0 ? 1 : 0,
                             1.0f, 4.0f, 0xFFFFFFFF);
}

// A coloured spark thrown out of a ring round the screen centre; the draws come in a fixed order.
void AddSpark()
{
    const double a = crt::rand() * 2.0 * kPi / 32767.0;
    const double u = crt::rand() / 32767.0;
    DWORD rgb[3];
    for (DWORD& channel : rgb)
    {
        const int iDraw = crt::rand();
        channel = static_cast<DWORD>((iDraw / 65534.0 + 0.5) * 255.0);
    }
    const float fSpin = static_cast<float>(crt::rand() / 16383.5 - 1.0);
    const float fRotation = static_cast<float>(crt::rand() * kPi / 32767.0);
    const int iFrame = crt::rand() & 1;
    const D3DCOLOR colour = 0xFF000000u + rgb[0] * 65536u + rgb[1] * 256u + rgb[2];
    const float fCos = static_cast<float>(std::cos(a)), fSin = static_cast<float>(std::sin(a));
    const float fSpeed = static_cast<float>(100.0 + 50.0 * u);
    g_EffectsManager.AddSpriteParticle(9, 0, iFrame, D3DXVECTOR2(400.0f + 30.0f * fCos, 300.0f + 30.0f * fSin),
                                       D3DXVECTOR2(0.0f, 0.0f), D3DXVECTOR2(fCos * fSpeed, fSin * fSpeed),
                                       static_cast<float>(4.0 - u), static_cast<float>(5.0 + 3.0 * u), 0.4f, fRotation,
                                       fSpin, 1.0f, 1.0f, colour, LayerTopAdditive);
}

} // namespace

void UpdateCredits(float dt, float t)
{
    if (!g_bTransitionActive)
    {
        const float fBefore = g_fCreditsTime;
        g_fCreditsTime += dt;
        if (g_fCreditsTime >= kCycle)
            g_fCreditsTime = 0.0f;
        if (g_LeftButtonEdge == MouseEdgePressed || g_RightButtonEdge == MouseEdgePressed)
        {
            g_fCreditsTime = 0.0f;
            BeginTransition(GameModeMainMenu, g_iLoadingStep, 0, TransitionZoom);
        }
        // Drawn every frame, so the places a block takes depend on the frame it comes in.
        const float x = Choose(200.0f, 600.0f);
        const float y = Choose(60.0f, 410.0f);
        for (const SCreditsBlock& block : kBlocks)
        {
            if (!(fBefore < block.m_fTime && g_fCreditsTime >= block.m_fTime))
                continue;
            if (block.m_bFromTop)
            {
                const float fOwnX = Choose(200.0f, 600.0f);
                AddBlock(block, fOwnX, 60.0f);
            }
            else
                AddBlock(block, x, y);
        }
    }
    if (g_TickFlags.IsRaised(Tick250ms))
        AddSpark();
    g_Board.UpdateFlyers(dt, t);
    g_EffectsManager.Update(dt);
}

void RenderCredits(float dt, double fTime)
{
    if (!g_pSprite)
        return;
    IDirect3DDevice9* pDevice = g_EffectsManager.GetDevice();
    const float cx = 400.0f, cy = static_cast<float>(280.0 + 5.0 * std::sin(fTime));

    g_EffectsManager.RenderSprites(LayerTopAdditive, true);

    // Two glows turning against each other, added to what the sparks lit.
    SetAdditiveBlend(pDevice, true);
    CSprite glow(4, 0, 0);
    DrawTransformed(glow, g_EffectsManager.m_Sprites, 3.2f, static_cast<float>(fTime / 6.0), cx, cy, 0x33FFFFFF);
    DrawTransformed(glow, g_EffectsManager.m_Sprites, 3.6f, static_cast<float>(-0.125 * fTime), cx, cy, 0x33FFFFFF);
    ResetSpriteTransform();
    SetAdditiveBlend(pDevice, false);

    CSprite emblem(3, 0, 0);
    DrawTransformed(emblem, g_Back.m_Sheet, 1.0f, 0.0f, cx, cy, 0xFFFFFFFF);
    ResetSpriteTransform();

    // Only text flyers show here, and they use no clock.
    g_Board.RenderFlyers(dt);
    g_Fonts[1].DrawString(400, 560, 54, 0xFFFFFFFF, FontCentre, nullptr);
}
