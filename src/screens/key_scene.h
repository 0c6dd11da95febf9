// The keyframed scene of the comics: up to 20 tracks, each moving one step picture of the scene's own
// sprite set from a start to an end position, scale, rotation and colour between two times of the
// slide's clock, and the caption under the panel. Beside it, the fixed programmes of the intro's and
// the ending's slides.
#pragma once

#include "media/sprite_set.h"
#include "platform/graphics.h"
#include "platform/math.h"

class CKeyTrack
{
public:
    CKeyTrack() { Reset(); }
    // Not in use, at the origin, scale 1, no rotation, white; the times stay as they are.
    int Reset();

    int m_iAnim = 0;
    int m_iStep = -1; // -1: the track is not in use
    float m_fX0 = 0, m_fY0 = 0;
    float m_fX1 = 0, m_fY1 = 0;
    float m_fScale0 = 1, m_fScale1 = 1;
    float m_fRot0 = 0, m_fRot1 = 0;
    D3DXCOLOR m_Colour0{1, 1, 1, 1};
    D3DXCOLOR m_Colour1{1, 1, 1, 1};
    float m_fT0 = 0, m_fT1 = 0;
};

constexpr int kKeyTracks = 20;

class CKeyScene
{
public:
    CKeyScene() { ResetTracks(); }
    CKeyScene(const CKeyScene&) = delete;
    CKeyScene& operator=(const CKeyScene&) = delete;

    void ResetTracks();
    // Fills one track; each ARGB byte becomes a channel of bytes / 255. An index outside the tracks
    // sets nothing.
    void SetTrack(int iIndex, int iAnim, int iStep, float fT0, float fT1, float fX0, float fY0, float fX1, float fY1,
                  float fScale0, float fScale1, float fRot0, float fRot1, D3DCOLOR colour0, D3DCOLOR colour1);
    // The caption's string, colour and seconds; its clock starts again.
    void SetCaption(int iString, D3DCOLOR colour, float fSeconds);
    // Every track whose times hold the clock (both ends included), in index order, through the frame's
    // sprite batch; the batch transform is the identity again afterwards.
    void Render();

    // The scene's own sprite set, apart from the screen manager's sheet.
    CSpriteSet m_Sheet;
    CKeyTrack m_Tracks[kKeyTracks];
    int m_iSlide = 0;
    float m_fClock = 0; // seconds since the slide began
    D3DXCOLOR m_CaptionColour{1, 1, 1, 1};
    int m_iCaption = -1;
    float m_fCaptionTime = 0;
    float m_fCaptionClock = 0;
};

// One track of a slide programme: the arguments of CKeyScene::SetTrack.
struct SSlideTrack
{
    int m_iIndex, m_iAnim, m_iStep;
    float m_fT0, m_fT1;
    float m_fX0, m_fY0, m_fX1, m_fY1;
    float m_fScale0, m_fScale1;
    float m_fRot0, m_fRot1;
    D3DCOLOR m_Colour0, m_Colour1;
};

constexpr int kMaxSlideTracks = 6;

struct SComicSlide
{
    int m_nTracks;
    SSlideTrack m_Tracks[kMaxSlideTracks];
    int m_iCaption;
    float m_fCaptionTime;
};

// The slides last this long, unless skipped; the last one of a comic is cut there by its end.
constexpr float kSlideSeconds = 10.0f;
constexpr int kIntroSlides = 11;
constexpr int kEndingSlides = 12;

// The programme of a slide of the intro or the ending; null outside the comic.
const SComicSlide* GetComicSlide(bool bEnding, int iSlide);
int GetComicSlideCount(bool bEnding);
// The scene's sprite set of a slide (media-pack entry): slides 0 to 2 share the first, and so on.
int GetComicSheetEntry(bool bEnding, int iSlide);
// Sets the slide's tracks and caption on the scene.
void SetComicSlide(CKeyScene& scene, const SComicSlide& slide);
