#include "screens/key_scene.h"

#include "game/sprite_draw.h"
#include "media/sprite.h"

namespace
{

constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
constexpr D3DCOLOR kClear = 0x00FFFFFF;

// A track: its index, animation, step, times and start and end positions, then its scales, rotations
// and colours, still, unturned and white unless given.
constexpr SSlideTrack T(int i, int a, int s, float t0, float t1, float x0, float y0, float x1, float y1, float s0 = 1,
                        float s1 = 1, float r0 = 0, float r1 = 0, D3DCOLOR c0 = kWhite, D3DCOLOR c1 = kWhite)
{
    return {i, a, s, t0, t1, x0, y0, x1, y1, s0, s1, r0, r1, c0, c1};
}

// The covers of animation 3, scaled up over the whole panel: one fades out over a slide's first half
// second, the other fades in over its last.
constexpr SSlideTrack Open(int i, int s, float k)
{
    return T(i, 3, s, 0, 0.5f, 50, 100, 50, 100, k, k, 0, 0, kWhite, kClear);
}
constexpr SSlideTrack Close(int i, int s, float k)
{
    return T(i, 3, s, 9.5f, 10, 50, 100, 50, 100, k, k, 0, 0, kClear, kWhite);
}

const SComicSlide kIntro[kIntroSlides] = {
    {6,
     {T(0, 0, 0, 0, 10, 400, 330, 400, 270, 1.35f, 1.35f), T(1, 0, 4, 0, 8, 150, 100, 300, 560, 1, 1, 0, 3),
      T(2, 0, 3, 3, 10, 350, 120, 570, 550, 1, 1, 0, -3), T(3, 0, 4, 2, 9, 280, 80, 370, 540, 1, 1, 1.5f, -1.5f),
      T(4, 0, 1, 0, 10, 50, 130, 50, 20, 1.3f, 1.3f), Close(5, 0, 10)},
     208,
     10},
    {4,
     {T(0, 1, 0, 0, 10, 400, 270, 400, 330, 1.35f, 1.35f), T(1, 1, 1, 0, 10, 70, 20, 70, 130, 1.3f, 1.3f),
      Open(2, 0, 10), Close(5, 1, 10)},
     209,
     10},
    {6,
     {T(0, 2, 0, 0, 10, 370, 300, 430, 300, 1.4f, 1.4f), T(3, 2, 1, 0, 10, 0, 120, 100, 120),
      T(1, 2, 2, 6, 6.3f, 250, 350, 250, 350, 1.2f, 1.2f, 0, 0, kWhite, kClear),
      T(2, 2, 2, 7, 7.3f, 250, 350, 250, 350, 1.2f, 1.2f, 0, 0, kWhite, kClear), Open(5, 1, 10), Close(4, 1, 10)},
     210,
     10},
    {4,
     {T(0, 0, 0, 0, 10, 400, 300, 400, 300, 1.2f, 1.4f), T(1, 0, 1, 0, 10, 400, 350, 400, 360, 1, 1.5f), Open(3, 1, 20),
      Close(2, 0, 20)},
     211,
     10},
    {3, {T(0, 1, 0, 0, 10, 370, 300, 430, 300), Open(2, 0, 20), Close(1, 1, 20)}, 212, 10},
    {4,
     {T(0, 2, 0, 0, 10, 440, 300, 360, 300), T(1, 2, 1, 0, 10, 490, 300, 330, 300), Open(3, 1, 20), Close(2, 0, 20)},
     213,
     10},
    {4,
     {T(0, 0, 0, 0, 10, 360, 300, 440, 300), T(1, 0, 1, 0, 10, 330, 300, 490, 300), Open(3, 0, 10), Close(2, 1, 10)},
     214,
     10},
    {3, {T(0, 1, 0, 0, 10, 370, 300, 430, 300, 1.2f, 1.2f), Open(2, 0, 10), Close(1, 1, 10)}, 215, 10},
    {4,
     {T(0, 2, 0, 0, 10, 420, 300, 380, 300, 1, 1.1f), T(1, 2, 1, 0, 10, 480, 310, 520, 310, 1, 1.2f), Open(3, 1, 10),
      Close(2, 1, 10)},
     216,
     8},
    {4,
     {T(0, 0, 0, 0, 10, 360, 300, 440, 300, 1.4f, 1.4f), T(1, 0, 1, 0, 10, 120, 140, 160, 140, 1.2f, 1.2f),
      Open(3, 1, 10), Close(2, 1, 10)},
     217,
     10},
    {3,
     {T(0, 1, 0, 0, 10.5f, 420, 300, 380, 300, 1.1f, 1.2f), T(1, 1, 1, 0, 10.5f, 400, 110, 320, 110, 1.2f, 1.2f),
      Open(3, 1, 10)},
     218,
     10},
};

const SComicSlide kEnding[kEndingSlides] = {
    {3,
     {T(0, 0, 0, 0, 10, 370, 300, 430, 300, 1.15f, 1.15f), T(1, 0, 1, 0, 10, 400, 210, 500, 210), Close(2, 1, 10)},
     219,
     10},
    {3, {T(0, 1, 0, 0, 10, 370, 300, 430, 300, 1.2f, 1.2f), Open(1, 1, 20), Close(2, 1, 10)}, 220, 10},
    {4,
     {T(0, 2, 0, 0, 10, 370, 300, 430, 300, 1.2f, 1.2f), T(1, 2, 1, 0, 10, 300, 240, 200, 220, 1, 1.2f), Open(2, 1, 20),
      Close(3, 1, 10)},
     221,
     10},
    {4,
     {T(0, 0, 0, 0, 10, 400, 300, 400, 300, 1.2f, 1.5f), T(1, 0, 1, 0, 10, 400, 340, 400, 320, 1, 1.5f), Open(3, 1, 20),
      Close(2, 0, 20)},
     222,
     10},
    {3, {T(0, 1, 0, 0, 10, 370, 300, 430, 300, 1.2f, 1.2f), Open(1, 0, 20), Close(2, 1, 10)}, 223, 10},
    {3, {T(0, 2, 0, 0, 10, 400, 300, 400, 300, 1.1f, 1.4f), Open(1, 0, 20), Close(2, 1, 10)}, 224, 10},
    {3, {T(0, 0, 0, 0, 10, 350, 300, 450, 300, 1.1f, 1.1f), Open(1, 0, 20), Close(2, 1, 20)}, 225, 10},
    {4,
     {T(0, 1, 0, 0, 10, 360, 300, 440, 300, 1.4f, 1.4f), T(1, 1, 1, 0, 10, 50, 200, 50, 220), Open(2, 0, 20),
      Close(3, 1, 10)},
     226,
     10},
    {4,
     {T(0, 2, 0, 0, 10, 430, 300, 370, 300, 1.4f, 1.4f), T(1, 2, 1, 0, 10, 300, 200, 150, 200), Open(2, 0, 20),
      Close(3, 1, 10)},
     227,
     10},
    // The lit scene fades in over the dark one and goes on moving with it.
    {5,
     {T(0, 0, 0, 0, 10, 350, 300, 450, 300, 1.2f, 1.2f),
      T(1, 0, 1, 0, 5, 350, 300, 400, 300, 1.2f, 1.2f, 0, 0, 0x00000000, kWhite),
      T(2, 0, 1, 5, 10, 400, 300, 450, 300, 1.2f, 1.2f), Open(3, 0, 20), Close(4, 1, 20)},
     228,
     10},
    {5,
     {T(0, 1, 0, 0, 10, 350, 300, 450, 300, 1.2f, 1.2f),
      T(1, 1, 1, 0, 5, 350, 300, 400, 300, 1.2f, 1.2f, 0, 0, kClear, kWhite),
      T(2, 1, 1, 5, 10, 400, 300, 450, 300, 1.2f, 1.2f), Open(3, 0, 20), Close(4, 1, 20)},
     229,
     10},
    {3,
     {T(0, 2, 0, 0, 11, 450, 300, 350, 300, 1.1f, 1.1f), T(1, 2, 1, 0, 11, 100, 190, 200, 190, 1.2f, 1.2f),
      Open(2, 0, 20)},
     230,
     10},
};

// Each set holds three slides; the intro's last holds two.
constexpr int kIntroSheets[] = {3, 5, 7, 9};
constexpr int kEndingSheets[] = {11, 13, 15, 17};

float Lerp(float a, float b, float s) { return a + s * (b - a); }

} // namespace

int CKeyTrack::Reset()
{
    m_iAnim = 0;
    m_iStep = -1;
    m_fX0 = m_fY0 = m_fX1 = m_fY1 = 0;
    m_fScale0 = m_fScale1 = 1;
    m_fRot0 = m_fRot1 = 0;
    m_Colour0 = m_Colour1 = D3DXCOLOR(1, 1, 1, 1);
    return 0;
}

void CKeyScene::ResetTracks()
{
    for (CKeyTrack& track : m_Tracks)
        track.Reset();
}

void CKeyScene::SetTrack(int iIndex, int iAnim, int iStep, float fT0, float fT1, float fX0, float fY0, float fX1,
                         float fY1, float fScale0, float fScale1, float fRot0, float fRot1, D3DCOLOR colour0,
                         D3DCOLOR colour1)
{
    if (iIndex < 0 || iIndex >= kKeyTracks)
        return;
    CKeyTrack& track = m_Tracks[iIndex];
    track.m_iAnim = iAnim;
    track.m_iStep = iStep;
    track.m_fT0 = fT0;
    track.m_fT1 = fT1;
    track.m_fX0 = fX0;
    track.m_fY0 = fY0;
    track.m_fX1 = fX1;
    track.m_fY1 = fY1;
    track.m_fScale0 = fScale0;
    track.m_fScale1 = fScale1;
    track.m_fRot0 = fRot0;
    track.m_fRot1 = fRot1;
    track.m_Colour0 = D3DXCOLOR(colour0);
    track.m_Colour1 = D3DXCOLOR(colour1);
}

void CKeyScene::SetCaption(int iString, D3DCOLOR colour, float fSeconds)
{
    m_iCaption = iString;
    m_CaptionColour = D3DXCOLOR(colour);
    m_fCaptionTime = fSeconds;
    m_fCaptionClock = 0;
}

void CKeyScene::Render()
{
    if (!g_pSprite)
        return;
    for (const CKeyTrack& track : m_Tracks)
    {
        if (track.m_iAnim < 0 || track.m_iStep < 0 || m_fClock < track.m_fT0 || m_fClock > track.m_fT1)
            continue;
        // A track of no length stands at its start for the one instant it holds.
        const float s = track.m_fT1 > track.m_fT0 ? (m_fClock - track.m_fT0) / (track.m_fT1 - track.m_fT0) : 0.0f;
        const D3DXCOLOR colour(
            Lerp(track.m_Colour0.r, track.m_Colour1.r, s), Lerp(track.m_Colour0.g, track.m_Colour1.g, s),
            Lerp(track.m_Colour0.b, track.m_Colour1.b, s), Lerp(track.m_Colour0.a, track.m_Colour1.a, s));
        CSprite sprite(track.m_iAnim, 0, 0);
        sprite.m_iStep = track.m_iStep;
        DrawTransformed(sprite, m_Sheet, Lerp(track.m_fScale0, track.m_fScale1, s),
                        Lerp(track.m_fRot0, track.m_fRot1, s), Lerp(track.m_fX0, track.m_fX1, s),
                        Lerp(track.m_fY0, track.m_fY1, s), static_cast<DWORD>(colour));
    }
    ResetSpriteTransform();
}

const SComicSlide* GetComicSlide(bool bEnding, int iSlide)
{
    if (iSlide < 0 || iSlide >= GetComicSlideCount(bEnding))
        return nullptr;
    return bEnding ? &kEnding[iSlide] : &kIntro[iSlide];
}

int GetComicSlideCount(bool bEnding) { return bEnding ? kEndingSlides : kIntroSlides; }

int GetComicSheetEntry(bool bEnding, int iSlide)
{
    const int iSheet = iSlide < 0 ? 0 : iSlide / 3 > 3 ? 3 : iSlide / 3;
    return bEnding ? kEndingSheets[iSheet] : kIntroSheets[iSheet];
}

void SetComicSlide(CKeyScene& scene, const SComicSlide& slide)
{
    for (int i = 0; i < slide.m_nTracks; ++i)
    {
        const SSlideTrack& t = slide.m_Tracks[i];
        scene.SetTrack(t.m_iIndex, t.m_iAnim, t.m_iStep, t.m_fT0, t.m_fT1, t.m_fX0, t.m_fY0, t.m_fX1, t.m_fY1,
                       t.m_fScale0, t.m_fScale1, t.m_fRot0, t.m_fRot1, t.m_Colour0, t.m_Colour1);
    }
    scene.SetCaption(slide.m_iCaption, 0xFFFFFFFF, slide.m_fCaptionTime);
}
