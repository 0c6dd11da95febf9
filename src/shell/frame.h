// The frame-move and frame-render callbacks, the one-frame tick flags and the loading steps.
#pragma once

#include "platform/framework.h"

// Six one-frame flags, raised when their periods pass; screens, the board and the flyers time
// periodic actions by them. Tested each frame in this order.
enum TickPeriod
{
    Tick100ms = 0,
    Tick25ms = 1,
    Tick1s = 2,
    Tick500ms = 3,
    Tick50ms = 4,
    Tick250ms = 5,
    TickCount = 6,
};

struct TickFlags
{
    BYTE m_bRaised[TickCount];
    float m_fAccumulated[TickCount];

    bool IsRaised(TickPeriod period) const { return m_bRaised[period] != 0; }
    // Adds a frame's time: a flag rises once however many periods passed, and the remainder stays.
    void Advance(float dt);
    void ClearRaised();
    void Reset();
};

extern TickFlags g_TickFlags;
float GetTickPeriod(TickPeriod period);

// Loading: 0 waiting for the loading screen, 1 loading, 2 done, 3 the zoom to the menu has begun.
extern int g_iLoadingStep;
// 0 to 6, rising by 2 a second while loading.
extern float g_fLoadingProgress;

// A tip waiting for its delay to run out while no window blocks input.
extern int g_iPendingTip;
extern float g_fPendingTipDelay;
extern BYTE g_bPendingTipForce;
extern BYTE g_bPendingTipBlocksInput;

// The drawn mouse cursor and the interlude's extra cursor, played from the interface sprite set.
class CSprite;
extern CSprite g_CursorSprite;
extern CSprite g_InterludeCursorSprite;

// Frame times outside 0 to 0.04 s count as 0.04 s.
float ClampFrameTime(float fElapsedTime);

void CALLBACK OnFrameMove(IDirect3DDevice9* pd3dDevice, double fTime, float fElapsedTime);
void CALLBACK OnFrameRender(IDirect3DDevice9* pd3dDevice, double fTime, float fElapsedTime);
