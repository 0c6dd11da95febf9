// The comics on the recording device: the keyframed tracks, the slides with their sets and captions, the
// skip window of a click, the frame mask and the caption's fades, and the comic's end, also when a set
// fails to load before or during it.
#include "media/bitmap_font.h"
#include "media/resource_pack.h"
#include "media/string_table.h"
#include "screens/key_scene.h"
#include "screens_fixture.h"
#include "sheet_fixture.h"
#include "shell/device_callbacks.h"
#include "shell/player_files.h"
#include "support/game_strings.h"
#include "support/test_profile.h"

#include <cmath>
#include <cstring>

namespace
{

// A power of two, so that the clocks add up exactly.
constexpr float kStep = 1.0f / 64.0f;
// Updates of a slide that runs its 10 s; of one clicked at 5 s, which then closes in 0.51 s.
constexpr int kFullSlide = 641;
constexpr int kSkippedSlide = 320 + 33;

class Comics : public CScreensTest
{
protected:
    void SetUp() override
    {
        CScreensTest::SetUp();
        ASSERT_TRUE(LoadGameStrings(m_Strings));
        g_pStringTable = &m_Strings;
        ResetProgress(true);
        g_Fonts[1].OnCreateDevice(m_Recorder.GetDevice());
        ASSERT_EQ(g_Fonts[1].Load(60, 61, nullptr), 0);
        g_ResourcePack.Close();
    }
    void TearDown() override
    {
        g_Back.ReleaseComics();
        g_Fonts[1].OnDestroyDevice();
        g_pStringTable = nullptr;
        ResetProgress(true);
        CScreensTest::TearDown();
    }
    // One update of the screen manager, with the left button pressed in it or not.
    static void Step(bool bClick = false)
    {
        g_LeftButtonEdge = bClick ? MouseEdgePressed : MouseEdgeUp;
        g_Back.Update(kStep, 0);
        g_LeftButtonEdge = MouseEdgeUp;
    }
    // The comic entered anew.
    static int Enter(int iState)
    {
        g_bTransitionActive = 0;
        g_Back.ChangeState(NONE, 0, 0);
        return g_Back.ChangeState(iState, 0, 0);
    }

    struct SPlayed
    {
        std::vector<int> m_Sheets, m_Captions, m_Updates, m_FirstAnims;
    };
    // Plays the comic until its end begins a transition: each slide's set, caption, the animation of
    // its first track and how many updates it ran. Clicks when a slide's clock reaches the second given.
    static SPlayed Play(float fClickAt = -1)
    {
        SPlayed played;
        const CKeyScene& scene = g_Back.m_Scene;
        int iSlide = -1, nUpdates = 0;
        for (int n = 0; n < 20000 && !g_bTransitionActive; ++n)
        {
            if (scene.m_iSlide != iSlide)
            {
                if (iSlide >= 0)
                    played.m_Updates.push_back(nUpdates);
                iSlide = scene.m_iSlide;
                nUpdates = 0;
                played.m_Sheets.push_back(scene.m_Sheet.IsLoaded() ? scene.m_Sheet.GetEntryIndex() : -1);
                played.m_Captions.push_back(scene.m_iCaption);
                played.m_FirstAnims.push_back(
                    scene.m_Tracks[0].m_iStep == 0 && scene.m_Tracks[0].m_fT0 == 0 ? scene.m_Tracks[0].m_iAnim : -1);
            }
            Step(fClickAt > 0 && scene.m_fClock + kStep == fClickAt);
            ++nUpdates;
        }
        played.m_Updates.push_back(nUpdates);
        return played;
    }
    static std::vector<int> Range(int iFirst, int n)
    {
        std::vector<int> v;
        for (int i = 0; i < n; ++i)
            v.push_back(iFirst + i);
        return v;
    }
    int32_t SavedIntroSeen() const
    {
        std::string saved;
        int32_t iValue = -1;
        if (ReadTextFile(m_Dir / "user/Reader.sav", saved) && saved.size() == 800u)
            std::memcpy(&iValue, saved.data() + 4 * 6, 4);
        return iValue;
    }

    CStringTable m_Strings;
    CTestProfile m_Profile{L"Reader"};
};

// A pack of the test's own: the mask, and the given comic's sets up to the count.
bool WriteComicPack(const std::string& folder, bool bEnding, int nSets)
{
    std::map<int, std::pair<std::string, Bytes>> entries = {
        {1, {"mask.png", CImage(512, 512).EncodePng()}},
        {2, {"slides.png", CImage(512, 256).EncodePng()}},
    };
    for (int k = 0; k < nSets; ++k)
    {
        const int iEntry = GetComicSheetEntry(bEnding, 3 * k);
        entries[iEntry] = {"set" + std::to_string(iEntry) + ".spr",
                           WriteSpriteSet(PictureSet("slides.png", 4, 5, PictureRect))};
    }
    return WriteMediaPack(folder, entries);
}

TEST_F(Comics, ATrackDrawsItsStepFromItsStartToItsEndTimeInterpolated)
{
    CTempDir pack;
    ASSERT_TRUE(WriteMediaPack(pack.Path(),
                               {{2, {"slides.png", CImage(512, 256).EncodePng()}},
                                {3, {"slides.spr", WriteSpriteSet(PictureSet("slides.png", 4, 5, PictureRect))}}}));
    UseFolder(pack.Path());
    CKeyScene scene;
    scene.m_Sheet.OnCreateDevice(m_Recorder.GetDevice());
    ASSERT_EQ(scene.m_Sheet.Load(3), 0);
    g_ResourcePack.Close();

    scene.SetTrack(2, 1, 2, 2, 4, 100, 50, 300, 250, 1, 3, 0, 2, 0x00000000, 0xFFFFFFFF);
    scene.SetTrack(9, 3, 0, 3, 3.5f, 10, 20, 10, 20, 2, 2, 0, 0, 0xFF336699, 0xFF336699);
    scene.SetTrack(5, -1, 0, 0, 10, 0, 0, 0, 0, 1, 1, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF);
    scene.SetTrack(7, 0, -1, 0, 10, 0, 0, 0, 0, 1, 1, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF);
    // Indexes outside the tracks set nothing.
    scene.SetTrack(20, 0, 0, 0, 10, 0, 0, 0, 0, 1, 1, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF);
    scene.SetTrack(-1, 0, 0, 0, 10, 0, 0, 0, 0, 1, 1, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF);

    struct SDrawn
    {
        int m_iAnim, m_iStep;
        float x, y, m_fScale, m_fRotation;
        D3DCOLOR m_Colour;
    };
    // The moving track at its start, a quarter of the way (each channel a quarter of 255, rounded rather
    // than cut: 63.75 -> 64) and its end; the still one over it wherever both are drawn, since the
    // tracks go in index order.
    auto moving = [](float fClock)
    {
        const float s = (fClock - 2) / 2;
        return SDrawn{1, 2, 100 + 200 * s, 50 + 200 * s, 1 + 2 * s, 2 * s, D3DXCOLOR(s, s, s, s)};
    };
    const SDrawn kStill = {3, 0, 10, 20, 2, 0, 0xFF336699};
    const struct
    {
        float m_fClock;
        bool m_bMoving, m_bStill;
        D3DCOLOR m_MovingColour;
    } cases[] = {
        {1.984375f, false, false, 0},    {2.0f, true, false, 0x00000000}, {2.5f, true, false, 0x40404040},
        {3.0f, true, true, 0x80808080},  {3.5f, true, true, 0xBFBFBFBF},  {3.515625f, true, false, 0xC1C1C1C1},
        {4.0f, true, false, 0xFFFFFFFF}, {4.015625f, false, false, 0},    {9.0f, false, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_fClock);
        scene.m_fClock = c.m_fClock;
        m_Recorder.ClearDraws();
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        scene.Render();
        D3DXMATRIX after;
        g_pSprite->GetTransform(&after);
        g_pSprite->End();
        EXPECT_EQ(after, g_mIdentity) << "the batch transform is the identity again";
        std::vector<SDrawRecord> sprites = TakeSprites();
        std::vector<SDrawn> expected;
        if (c.m_bMoving)
        {
            expected.push_back(moving(c.m_fClock));
            EXPECT_EQ(expected.back().m_Colour, c.m_MovingColour);
        }
        if (c.m_bStill)
            expected.push_back(kStill);
        ASSERT_EQ(sprites.size(), expected.size());
        for (size_t i = 0; i < sprites.size(); ++i)
        {
            const SDrawn& e = expected[i];
            EXPECT_EQ(PictureAt(sprites[i].m_SourceRect), std::make_pair(e.m_iAnim, e.m_iStep)) << i;
            EXPECT_EQ(sprites[i].m_Colour, e.m_Colour) << i;
            D3DXMATRIX transform;
            const D3DXVECTOR2 at(e.x, e.y);
            D3DXMatrixAffineTransformation2D(&transform, e.m_fScale, nullptr, e.m_fRotation, &at);
            for (int k = 0; k < 16; ++k)
                EXPECT_NEAR((&sprites[i].m_mSprite._11)[k], (&transform._11)[k], 1e-4f) << i << " " << k;
        }
    }

    // A reset track is out of use, white and still, but keeps its times.
    scene.ResetTracks();
    const CKeyTrack& track = scene.m_Tracks[2];
    EXPECT_EQ(track.m_iAnim, 0);
    EXPECT_EQ(track.m_iStep, -1);
    EXPECT_EQ(track.m_fX1, 0.0f);
    EXPECT_EQ(track.m_fScale1, 1.0f);
    EXPECT_EQ(track.m_fRot1, 0.0f);
    EXPECT_EQ(static_cast<DWORD>(track.m_Colour0), 0xFFFFFFFFu);
    EXPECT_EQ(track.m_fT0, 2.0f);
    EXPECT_EQ(track.m_fT1, 4.0f);
    scene.m_fClock = 3;
    g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    scene.Render();
    g_pSprite->End();
    EXPECT_TRUE(TakeSprites().empty());

    scene.SetCaption(216, 0x80FF0000, 8);
    EXPECT_EQ(scene.m_iCaption, 216);
    EXPECT_EQ(static_cast<DWORD>(scene.m_CaptionColour), 0x80FF0000u);
    EXPECT_EQ(scene.m_fCaptionTime, 8.0f);
    EXPECT_EQ(scene.m_fCaptionClock, 0.0f);
    scene.m_Sheet.OnDestroyDevice();
}

TEST_F(Comics, TheSlidesRunTheirProgrammesAndLoadEachSetAtItsFirstSlide)
{
    // Every slide but a comic's first opens from a cover, and every one but its last closes on one.
    for (bool bEnding : {false, true})
        for (int iSlide = 0; iSlide < GetComicSlideCount(bEnding); ++iSlide)
        {
            const SComicSlide* pSlide = GetComicSlide(bEnding, iSlide);
            ASSERT_NE(pSlide, nullptr);
            bool bOpens = false, bCloses = false;
            for (int i = 0; i < pSlide->m_nTracks; ++i)
            {
                const SSlideTrack& t = pSlide->m_Tracks[i];
                bOpens = bOpens || (t.m_iAnim == 3 && t.m_fT0 == 0 && t.m_fT1 == 0.5f && t.m_Colour1 == 0x00FFFFFFu);
                bCloses = bCloses || (t.m_iAnim == 3 && t.m_fT0 == 9.5f && t.m_fT1 == 10 && t.m_Colour0 == 0x00FFFFFFu);
            }
            EXPECT_EQ(bOpens, iSlide > 0) << bEnding << " " << iSlide;
            EXPECT_EQ(bCloses, iSlide + 1 < GetComicSlideCount(bEnding)) << bEnding << " " << iSlide;
        }
    EXPECT_EQ(GetComicSlide(false, 11), nullptr);
    EXPECT_EQ(GetComicSlide(true, 12), nullptr);

    ASSERT_EQ(Enter(COMICS), 0);
    SPlayed played = Play();
    EXPECT_EQ(played.m_Sheets, (std::vector<int>{3, 3, 3, 5, 5, 5, 7, 7, 7, 9, 9}));
    EXPECT_EQ(played.m_Captions, Range(208, 11));
    EXPECT_EQ(played.m_FirstAnims, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(played.m_Updates, std::vector<int>(11, kFullSlide)) << "each slide runs past 10 s";
    EXPECT_EQ(g_iTransitionMode, GameModeHiddenObjects);

    ASSERT_EQ(Enter(ENDING), 0);
    played = Play();
    EXPECT_EQ(played.m_Sheets, (std::vector<int>{11, 11, 11, 13, 13, 13, 15, 15, 15, 17, 17, 17}));
    EXPECT_EQ(played.m_Captions, Range(219, 12));
    EXPECT_EQ(played.m_FirstAnims, (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(played.m_Updates, std::vector<int>(12, kFullSlide));
    EXPECT_EQ(g_iTransitionMode, GameModeCredits);
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
}

TEST_F(Comics, AClickSkipsToTheClosingCoverOnlyInsideItsWindow)
{
    const struct
    {
        float m_fClickAt;
        bool m_bSkips;
    } cases[] = {{0.296875f, false}, {0.5f, false}, {0.515625f, true}, {5.0f, true},
                 {9.484375f, true},  {9.5f, false}, {9.75f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_fClickAt);
        ASSERT_EQ(Enter(COMICS), 0);
        const CKeyScene& scene = g_Back.m_Scene;
        int nUpdates = 0;
        while (scene.m_fClock + kStep < c.m_fClickAt)
        {
            Step();
            ++nUpdates;
        }
        Step(true);
        ++nUpdates;
        EXPECT_EQ(scene.m_fClock, c.m_bSkips ? 9.49f : c.m_fClickAt);
        EXPECT_EQ(scene.m_fCaptionClock, c.m_fClickAt) << "the caption's clock goes on";
        EXPECT_EQ(scene.m_iSlide, 0);
        const int nAtClick = nUpdates;
        while (scene.m_iSlide == 0 && nUpdates < 2000)
        {
            Step();
            ++nUpdates;
        }
        EXPECT_EQ(scene.m_iSlide, 1);
        // A skipped slide shows its closing cover fading in and ends 0.51 s after the click.
        if (c.m_bSkips)
        {
            EXPECT_EQ(nUpdates - nAtClick, 33);
        }
        else
        {
            EXPECT_EQ(nUpdates, kFullSlide);
        }
        EXPECT_EQ(scene.m_fClock, 0.0f);
        EXPECT_EQ(scene.m_fCaptionClock, 0.0f) << "the next caption starts";
    }

    // Clicking every slide at 5 s takes the intro through in about 11 x 5.5 s.
    ASSERT_EQ(Enter(COMICS), 0);
    const SPlayed played = Play(5.0f);
    EXPECT_EQ(played.m_Captions, Range(208, 11));
    EXPECT_EQ(played.m_Updates, std::vector<int>(11, kSkippedSlide));
}

TEST_F(Comics, AFrameDrawsTheTracksThenTheMaskThenTheCaptionInTheBottomBand)
{
    // Sets of one piece a frame, so that every track is one sprite.
    CTempDir folder;
    ASSERT_TRUE(WriteComicPack(folder.Path(), false, 1));
    UseFolder(folder.Path());
    ASSERT_EQ(Enter(COMICS), 0);
    for (int i = 0; i < 64; ++i)
        Step();
    m_Recorder.ClearDraws();
    g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    g_Back.Render(1.0f);
    g_pSprite->End();
    const std::vector<SDrawRecord> draws = m_Recorder.GetDraws();
    IDirect3DTexture9* pScene = g_Back.m_Scene.m_Sheet.GetTextures().GetTexture(0);
    IDirect3DTexture9* pMask = g_Back.m_pTexture;
    IDirect3DTexture9* pFont = g_Fonts[1].GetTexture();
    ASSERT_NE(pMask, nullptr);

    // In order: the slide's tracks in use at 1 s (0, 1 and 4 of slide 0), the four bands, the six
    // pieces and the glyphs.
    size_t i = 0;
    for (; i < draws.size() && draws[i].m_eKind == DRAW_SPRITE && draws[i].m_pTexture == pScene; ++i)
        ;
    EXPECT_EQ(i, 3u);
    const struct
    {
        float l, t, r, b;
    } bands[] = {{0, 0, 800, 130}, {0, 470, 800, 600}, {0, 0, 65, 600}, {735, 0, 800, 600}};
    for (const auto& band : bands)
    {
        ASSERT_LT(i, draws.size());
        const SDrawRecord& d = draws[i++];
        EXPECT_EQ(d.m_eKind, DRAW_PRIMITIVE);
        EXPECT_EQ(d.m_pTexture, pMask);
        EXPECT_EQ(d.m_dwFVF, 0x144u);
        EXPECT_EQ(d.m_ePrimitive, D3DPT_TRIANGLESTRIP);
        EXPECT_EQ(d.m_uPrimitiveCount, 2u);
        ASSERT_EQ(d.m_Vertices.size(), 4u);
        const float corners[4][4] = {{band.l, band.t, 0.019f, 0.771f},
                                     {band.r, band.t, 0.224f, 0.771f},
                                     {band.l, band.b, 0.019f, 0.947f},
                                     {band.r, band.b, 0.224f, 0.947f}};
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(d.m_Vertices[static_cast<size_t>(k)].x, corners[k][0]);
            EXPECT_EQ(d.m_Vertices[static_cast<size_t>(k)].y, corners[k][1]);
            EXPECT_EQ(d.m_Vertices[static_cast<size_t>(k)].rhw, 1.0f);
            EXPECT_EQ(d.m_Vertices[static_cast<size_t>(k)].colour, 0xFFFFFFFFu);
            EXPECT_EQ(d.m_Vertices[static_cast<size_t>(k)].u, corners[k][2]);
            EXPECT_EQ(d.m_Vertices[static_cast<size_t>(k)].v, corners[k][3]);
        }
    }
    const struct
    {
        RECT m_Source;
        float x, y;
    } pieces[] = {
        {{3, 3, 91, 363}, 60, 121},      {{104, 2, 193, 361}, 650, 120},   {{212, 1, 398, 141}, 30, 100},
        {{209, 145, 401, 296}, 30, 360}, {{135, 367, 313, 507}, 590, 100}, {{316, 371, 506, 510}, 590, 360},
    };
    for (const auto& piece : pieces)
    {
        ASSERT_LT(i, draws.size());
        const SDrawRecord& d = draws[i++];
        EXPECT_EQ(d.m_eKind, DRAW_SPRITE);
        EXPECT_EQ(d.m_pTexture, pMask);
        EXPECT_EQ(d.m_SourceRect.left, piece.m_Source.left);
        EXPECT_EQ(d.m_SourceRect.top, piece.m_Source.top);
        EXPECT_EQ(d.m_SourceRect.right, piece.m_Source.right);
        EXPECT_EQ(d.m_SourceRect.bottom, piece.m_Source.bottom);
        EXPECT_EQ(d.m_vPosition.x, piece.x);
        EXPECT_EQ(d.m_vPosition.y, piece.y);
        EXPECT_EQ(d.m_Colour, 0xFFFFFFFFu);
        EXPECT_EQ(d.m_mSprite, g_mIdentity);
    }
    int nGlyphs = 0;
    for (; i < draws.size(); ++i)
    {
        EXPECT_EQ(draws[i].m_pTexture, pFont);
        EXPECT_EQ(draws[i].m_Colour, 0xFFFFFFFFu);
        EXPECT_GE(draws[i].m_vPosition.y, 470.0f) << "in the bottom band";
        EXPECT_GE(draws[i].m_vPosition.x, 150.0f) << "within 500 pixels about the middle";
        EXPECT_LE(draws[i].m_vPosition.x, 650.0f);
        ++nGlyphs;
    }
    EXPECT_GT(nGlyphs, 10);
}

TEST_F(Comics, ACaptionFadesInAndOutAndIsClearPastItsTime)
{
    ASSERT_EQ(Enter(COMICS), 0);
    const CKeyScene& scene = g_Back.m_Scene;
    while (scene.m_iSlide < 8)
        Step(scene.m_fClock > 1 && scene.m_fClock < 2);
    ASSERT_EQ(scene.m_iCaption, 216);
    ASSERT_EQ(scene.m_fCaptionTime, 8.0f);
    const struct
    {
        float m_fAt, m_fAlpha;
    } cases[] = {{0.25f, 0.5f}, {0.5f, 1}, {4, 1}, {7.5f, 1}, {7.75f, 0.5f}, {8, 0}, {9, -2}, {9.984375f, -3.96875f}};
    IDirect3DTexture9* pFont = g_Fonts[1].GetTexture();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_fAt);
        while (scene.m_fCaptionClock < c.m_fAt)
            Step();
        ASSERT_EQ(scene.m_fCaptionClock, c.m_fAt);
        ASSERT_EQ(scene.m_iSlide, 8);
        int nGlyphs = 0;
        for (const SDrawRecord& sprite : RenderFrame())
            if (sprite.m_pTexture == pFont)
            {
                EXPECT_EQ(sprite.m_Colour, static_cast<DWORD>(D3DXCOLOR(1, 1, 1, c.m_fAlpha)));
                ++nGlyphs;
            }
        EXPECT_GT(nGlyphs, 0);
        EXPECT_EQ(scene.m_CaptionColour.a, c.m_fAlpha) << "the drawing keeps the alpha";
    }
    // The caption past its time is clear.
    EXPECT_EQ(static_cast<DWORD>(D3DXCOLOR(1, 1, 1, -2)), 0x00FFFFFFu);
}

TEST_F(Comics, TheEndLeadsOnByTheChaptersStageAndSavesThatTheIntroWasSeen)
{
    const struct
    {
        int m_iState, m_iStage;
        int m_iMode, m_iA, m_iB;
    } cases[] = {
        {COMICS, -1, GameModeHiddenObjects, 20, -1}, {COMICS, 0, GameModeLevelScene, 1, 0},
        {COMICS, 2, GameModeLevelScene, 1, 0},       {ENDING, -1, GameModeCredits, 1, 0},
        {ENDING, 1, GameModeCredits, 1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_iState << ", stage " << c.m_iStage);
        ResetProgress(true);
        g_Progress.interludeStage() = c.m_iStage;
        SaveProgress();
        ASSERT_EQ(SavedIntroSeen(), 0);
        ASSERT_EQ(Enter(c.m_iState), 0);
        Play(5.0f);
        ASSERT_EQ(g_bTransitionActive, 1);
        EXPECT_EQ(g_iTransitionMode, c.m_iMode);
        EXPECT_EQ(g_iTransitionA, c.m_iA);
        EXPECT_EQ(g_iTransitionB, c.m_iB);
        const int iSeen = c.m_iState == COMICS ? 1 : 0;
        EXPECT_EQ(g_Progress.introSeen(), iSeen);
        EXPECT_EQ(SavedIntroSeen(), iSeen) << "saved at the end";
        // The scene then stands still; its end is not run again.
        g_bTransitionActive = 0;
        for (int i = 0; i < 100; ++i)
            Step(true);
        EXPECT_EQ(g_bTransitionActive, 0);
    }
}

TEST_F(Comics, ALaterSetThatFailsEndsTheComicAtOnceWithItsLine)
{
    const struct
    {
        bool m_bEnding;
        int m_nSets, m_iSlide;
        const char* m_pszLine;
    } cases[] = {
        {false, 1, 3, "CBack::Could not load SLIDE2 texture! Could not change state to COMICS\n"},
        {false, 2, 6, "CBack::Could not load SLIDE3 texture! Could not change state to COMICS\n"},
        {false, 3, 9, "CBack::Could not load SLIDE4 texture! Could not change state to COMICS\n"},
        {true, 1, 3, "CBack::Could not load END2 texture! Could not change state to COMICS\n"},
        {true, 2, 6, "CBack::Could not load END3 texture! Could not change state to COMICS\n"},
        {true, 3, 9, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.m_bEnding ? "ending" : "intro") << ", sets " << c.m_nSets);
        CTempDir folder;
        ASSERT_TRUE(WriteComicPack(folder.Path(), c.m_bEnding, c.m_nSets));
        UseFolder(folder.Path());
        ResetProgress(true);
        std::remove((m_Dir / "user/error.log").c_str());
        ASSERT_EQ(Enter(c.m_bEnding ? ENDING : COMICS), 0);
        ASSERT_NE(g_Back.m_pTexture, nullptr);
        Play(5.0f);
        ASSERT_EQ(g_bTransitionActive, 1);
        EXPECT_EQ(g_Back.m_Scene.m_iSlide, c.m_iSlide);
        EXPECT_EQ(g_Back.m_pTexture, nullptr) << "the mask goes with the failure";
        EXPECT_EQ(g_iTransitionMode, c.m_bEnding ? GameModeCredits : GameModeHiddenObjects);
        EXPECT_EQ(g_Progress.introSeen(), c.m_bEnding ? 0 : 1);
        const std::string log = ErrorLog();
        if (c.m_pszLine)
        {
            EXPECT_NE(log.find(c.m_pszLine), std::string::npos) << log;
        }
        else
        {
            EXPECT_EQ(log.find("CBack::"), std::string::npos) << log;
        }
        EXPECT_NE(log.find("CSpriteSet::Could not load sprite set"), std::string::npos) << log;
        RenderFrame();
    }
}

TEST_F(Comics, AComicThatCannotStartEndsAtTheNextUpdate)
{
    const struct
    {
        bool m_bEnding, m_bMask;
        const char* m_pszLine;
        int m_iMode;
    } cases[] = {
        {false, false, "CBack::Could not load COMICS MASK texture! Could not change state to COMICS\n",
         GameModeHiddenObjects},
        {false, true, "CBack::Could not load SLIDE1 texture! Could not change state to COMICS\n",
         GameModeHiddenObjects},
        {true, false, "CBack::Could not load COMICS MASK texture! Could not change state to COMICS\n", GameModeCredits},
        {true, true, "CBack::Could not load ENDING1 texture! Could not change state to COMICS\n", GameModeCredits},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pszLine);
        CTempDir folder;
        if (c.m_bMask)
        {
            ASSERT_TRUE(WriteComicPack(folder.Path(), c.m_bEnding, 0));
        }
        UseFolder(folder.Path());
        ResetProgress(true);
        EXPECT_EQ(Enter(c.m_bEnding ? ENDING : COMICS), 1);
        EXPECT_EQ(g_Back.GetState(), NONE);
        EXPECT_EQ(g_Back.m_pTexture, nullptr);
        EXPECT_NE(ErrorLog().find(c.m_pszLine), std::string::npos) << ErrorLog();
        EXPECT_TRUE(RenderFrame().empty());
        EXPECT_EQ(g_bTransitionActive, 0) << "nothing before the update";

        Step();
        ASSERT_EQ(g_bTransitionActive, 1);
        EXPECT_EQ(g_iTransitionMode, c.m_iMode);
        EXPECT_EQ(g_Progress.introSeen(), c.m_bEnding ? 0 : 1);
        g_bTransitionActive = 0;
        Step();
        EXPECT_EQ(g_bTransitionActive, 0) << "once";

        // Leaving the comics first forgets it.
        EXPECT_EQ(Enter(c.m_bEnding ? ENDING : COMICS), 1);
        g_Back.ReleaseComics();
        Step();
        EXPECT_EQ(g_bTransitionActive, 0);
    }
}

} // namespace
