// The screen manager's state switch, zoom, release and device hooks, and the loading screen and the
// sepia intro, against the recording device with the built media pack.
#include "screens_fixture.h"

#include <cmath>

namespace
{

class Back : public CScreensTest
{
};

// A power of two, so that every rate times the step adds up exactly.
constexpr float kStep = 1.0f / 64.0f;

// Runs whole frames of kStep, rounding to the nearest count: 0.25 s is 16 updates. Times that are
// multiples of 1/64 therefore land exactly, which the exact float comparisons in these tests rely
// on.
void Advance(float fSeconds)
{
    for (int i = 0; i < static_cast<int>(std::lround(fSeconds / kStep)); ++i)
        g_Back.Update(kStep, 0);
}

// ChangeState compares the state and both arguments with the current ones. A full match returns 0
// and touches nothing, while a difference in either argument reloads the screen and puts the zoom
// back to 1.
TEST_F(Back, TheSameStateAndArgumentsKeepEverythingAndOthersReload)
{
    ASSERT_EQ(g_Back.ChangeState(CHAPTER, 0, 7), 0);
    EXPECT_EQ(g_Back.GetState(), CHAPTER);
    EXPECT_EQ(g_Back.m_iSheetId, GetChapterSheetEntry(1));
    ASSERT_TRUE(g_Back.m_Sheet.IsLoaded());
    // The level loader's zoom.
    g_Back.SetZoom(1.1f, 12, 34);
    Advance(0.25f);
    const float fZoom = g_Back.m_fZoom;
    ASSERT_GT(fZoom, 1.0f);

    const struct
    {
        int m_iState, m_iA, m_iB;
        // The rows build on each other, starting from (0, 7): the first repeats it and is kept,
        // the second changes only the second argument, the third only the first, and the last
        // repeats the third. Reordering them changes what each one proves.
        bool m_bKept;
    } steps[] = {{CHAPTER, 0, 7, true}, {CHAPTER, 0, 8, false}, {CHAPTER, 1, 8, false}, {CHAPTER, 1, 8, true}};
    for (const auto& step : steps)
    {
        // Set again for each row, because a reload in the row before has put the zoom and its
        // target back to 1 and a kept zoom could not be told from a reset one.
        g_Back.SetZoom(1.1f, 12, 34);
        Advance(0.25f);
        const float fBefore = g_Back.m_fZoom;
        EXPECT_EQ(g_Back.ChangeState(step.m_iState, step.m_iA, step.m_iB), 0);
        EXPECT_EQ(g_Back.GetState(), CHAPTER);
        EXPECT_EQ(g_Back.m_iArgA, step.m_iA);
        EXPECT_EQ(g_Back.m_iArgB, step.m_iB);
        EXPECT_TRUE(g_Back.m_Sheet.IsLoaded());
        if (step.m_bKept)
        {
            EXPECT_EQ(g_Back.m_fZoom, fBefore) << step.m_iA << step.m_iB;
            EXPECT_EQ(g_Back.m_fZoomTarget, 1.1f);
            EXPECT_EQ(g_Back.m_fZoomCentreX, 12.0f);
        }
        else
        {
            EXPECT_EQ(g_Back.m_fZoom, 1.0f) << step.m_iA << step.m_iB;
            EXPECT_EQ(g_Back.m_fZoomTarget, 1.0f);
            EXPECT_EQ(g_Back.m_fZoomCentreX, 0.0f);
            EXPECT_EQ(g_Back.m_fOffsetY, 0.0f);
        }
    }

    // The loading screen's fade and phase survive the same change, and not another one.
    ASSERT_EQ(g_Back.ChangeState(LOADING, 0, 0), 0);
    IDirect3DTexture9* pPicture = g_Back.m_pTexture;
    ASSERT_NE(pPicture, nullptr);
    Advance(0.5f);
    EXPECT_EQ(g_Back.ChangeState(LOADING, 0, 0), 0);
    // The same pointer and a fade still at 0.5 after 32 frames show that the picture was not
    // loaded again and the fade did not restart.
    EXPECT_EQ(g_Back.m_pTexture, pPicture);
    EXPECT_EQ(g_Back.m_fFade, 0.5f);
    ASSERT_EQ(g_Back.ChangeState(SEPPIA, 0, 0), 0);
    EXPECT_EQ(g_Back.m_iPhase, 0);
    // A new phase starts with a full second on its timer, which then counts down.
    EXPECT_EQ(g_Back.m_fPhaseTimer, 1.0f);
}

// An unknown state number is not an error: ChangeState returns 0 and GetState gives the number
// back, negative ones included. The picture of the state before must still go, or the next frame
// would draw it.
TEST_F(Back, StatesWithoutAScreenAreStoredAndDrawNothing)
{
    for (int iState : {8, 9, 42, -3, static_cast<int>(NONE)})
    {
        // Loads a picture first, so that the null texture below proves a release and not just an
        // empty start.
        ASSERT_EQ(g_Back.ChangeState(LOADING, 0, 0), 0);
        EXPECT_EQ(g_Back.ChangeState(iState, 0, 0), 0);
        EXPECT_EQ(g_Back.GetState(), iState);
        EXPECT_EQ(g_Back.m_pTexture, nullptr);
        g_Back.Update(kStep, 0);
        EXPECT_TRUE(RenderFrame().empty()) << iState;
    }
}

TEST_F(Back, TheZoomEasesToItsTargetAndTheOffsetKeepsTheCentre)
{
    struct SCase
    {
        // The zoom moves 0.25 a second. After 0.375 s it has gone 0.09375, giving 1.09375 upwards
        // or 1.00625 downwards. After 0.40625 s the way would be 0.1015625, more than the 0.1
        // needed, so it stops on the target.
        float m_fFrom, m_fTarget, m_fSeconds, m_fExpected;
    } cases[] = {
        {1.0f, 1.1f, 0.375f, 1.09375f}, {1.0f, 1.1f, 0.40625f, 1.1f}, {1.0f, 1.1f, 2.0f, 1.1f},
        {1.1f, 1.0f, 0.375f, 1.00625f}, {1.1f, 1.0f, 0.40625f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f},
    };
    for (const SCase& c : cases)
    {
        // The start value is written straight into the field because SetZoom sets only the target
        // and the centre.
        g_Back.m_fZoom = c.m_fFrom;
        g_Back.SetZoom(c.m_fTarget, 0, 0);
        EXPECT_EQ(g_Back.m_fZoom, c.m_fFrom) << "SetZoom leaves the zoom itself";
        Advance(c.m_fSeconds);
        EXPECT_NEAR(g_Back.m_fZoom, c.m_fExpected, 1e-6f) << c.m_fFrom << " to " << c.m_fTarget;
        if (c.m_fExpected == c.m_fTarget)
        {
            // Once reached, the target must be hit exactly. A zoom that only came close would keep
            // moving around it.
            EXPECT_EQ(g_Back.m_fZoom, c.m_fTarget);
        }
    }

    // 10 % larger about the top-left corner: the left and top edges 40 and 30 pixels off the screen,
    // and the centre moves the picture with it.
    g_Back.m_fZoom = 1.1f;
    g_Back.SetZoom(1.1f, 0, 0);
    // One update is needed even with the zoom already on its target, since the offset is worked
    // out there. On an 800 by 600 screen it is -(0.1 * 800) / 2 = -40 and -(0.1 * 600) / 2 = -30.
    // The centre is then added: 5 and -7 give -35 and -37.
    g_Back.Update(kStep, 0);
    EXPECT_NEAR(g_Back.m_fOffsetX, -40.0f, 1e-4f);
    EXPECT_NEAR(g_Back.m_fOffsetY, -30.0f, 1e-4f);
    g_Back.SetZoom(1.1f, 5, -7);
    g_Back.Update(kStep, 0);
    EXPECT_NEAR(g_Back.m_fOffsetX, -35.0f, 1e-4f);
    EXPECT_NEAR(g_Back.m_fOffsetY, -37.0f, 1e-4f);

    // The state draws under the zoom, and the device keeps it for the board.
    ASSERT_EQ(g_Back.ChangeState(LOADING, 0, 0), 0);
    g_Back.m_fZoom = 1.1f;
    g_Back.SetZoom(1.1f, 0, 0);
    g_Back.Update(kStep, 0);
    std::vector<SDrawRecord> sprites = RenderFrame();
    ASSERT_EQ(sprites.size(), 1u);
    const D3DXMATRIX zoom = g_Back.GetZoomMatrix();
    EXPECT_EQ(sprites[0].m_mWorld, zoom);
    EXPECT_NEAR(zoom._11, 1.1f, 1e-6f);
    EXPECT_NEAR(zoom._41, -40.0f, 1e-4f);
    EXPECT_NEAR(zoom._42, -30.0f, 1e-4f);
    // In object space the sprite leaves the world transform alone, so what the device holds after
    // Render is what the screen manager set. It is read before End, while the batch is still open.
    g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    g_Back.Render(0);
    D3DXMATRIX world;
    m_Recorder.GetDevice()->GetTransform(D3DTS_WORLD, &world);
    g_pSprite->End();
    EXPECT_EQ(world, zoom);
}

TEST_F(Back, ReleaseLeavesTheStateWithItsPictureSheetAndNames)
{
    CopyLogo("one.png");
    WriteList("one.png\nmissing.png\n");
    ASSERT_EQ(g_Back.ChangeState(PUBLISHERS, 0, 0), 0);
    ASSERT_NE(g_Back.m_pTexture, nullptr);
    EXPECT_EQ(g_Back.m_LogoNames.size(), 2u);
    g_Back.Release();
    EXPECT_EQ(g_Back.GetState(), NONE);
    EXPECT_EQ(g_Back.m_pTexture, nullptr);
    EXPECT_TRUE(g_Back.m_LogoNames.empty());
    EXPECT_EQ(g_Back.m_iLogoCount, 2) << "the count stays";

    // The comics keep their scene's sheet through a release; leaving the comics frees it.
    ASSERT_EQ(g_Back.ChangeState(COMICS, 0, 0), 0);
    ASSERT_TRUE(g_Back.m_Scene.m_Sheet.IsLoaded());
    EXPECT_EQ(g_Back.m_Scene.m_Sheet.GetEntryIndex(), kComicsSheetEntry);
    g_Back.Release();
    EXPECT_EQ(g_Back.m_pTexture, nullptr);
    EXPECT_TRUE(g_Back.m_Scene.m_Sheet.IsLoaded());
    g_Back.ReleaseComics();
    EXPECT_FALSE(g_Back.m_Scene.m_Sheet.IsLoaded());

    ASSERT_EQ(g_Back.ChangeState(MENU, 0, 0), 0);
    ASSERT_TRUE(g_Back.m_Sheet.IsLoaded());
    g_Back.Release();
    EXPECT_FALSE(g_Back.m_Sheet.IsLoaded());

    // The destroy hook releases the state too.
    ASSERT_EQ(g_Back.ChangeState(ENDING, 0, 0), 0);
    EXPECT_EQ(g_Back.m_Scene.m_Sheet.GetEntryIndex(), kEndingSheetEntry);
    EXPECT_EQ(g_Back.OnDestroyDevice(), S_OK);
    EXPECT_EQ(g_Back.GetState(), NONE);
    EXPECT_EQ(g_Back.m_pTexture, nullptr);
    EXPECT_FALSE(g_Back.m_Scene.m_Sheet.IsLoaded());
}

TEST_F(Back, EachStateLoadsItsEntries)
{
    const struct
    {
        int m_iState, m_iA;
        bool m_bTexture;
        int m_iSheet, m_iSceneSheet;
    } cases[] = {
        {LOADING, 0, true, -1, -1},
        {SEPPIA, 0, true, -1, -1},
        {MENU, 0, false, kMenuSheetEntry, -1},
        {CHAPTER, 0, false, GetChapterSheetEntry(1), -1},
        {COMICS, 0, true, -1, kComicsSheetEntry},
        {ENDING, 0, true, -1, kEndingSheetEntry},
        {HIDDENOBJECTS, GetChapterSheetEntry(2), false, GetChapterSheetEntry(2), -1},
    };
    for (const auto& c : cases)
    {
        g_Back.ReleaseComics();
        ASSERT_EQ(g_Back.ChangeState(c.m_iState, c.m_iA, 0), 0) << c.m_iState;
        EXPECT_EQ(g_Back.GetState(), c.m_iState);
        EXPECT_EQ(g_Back.m_pTexture != nullptr, c.m_bTexture) << c.m_iState;
        EXPECT_EQ(g_Back.m_Sheet.IsLoaded() ? g_Back.m_Sheet.GetEntryIndex() : -1, c.m_iSheet) << c.m_iState;
        EXPECT_EQ(g_Back.m_Scene.m_Sheet.IsLoaded() ? g_Back.m_Scene.m_Sheet.GetEntryIndex() : -1, c.m_iSceneSheet)
            << c.m_iState;
    }
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();

    // Chapters outside 1 to 4 select the nearest backdrop.
    const int chapters[][2] = {{-5, 21}, {0, 21}, {1, 21}, {2, 25}, {3, 29}, {4, 33}, {5, 33}, {99, 33}};
    for (const auto& c : chapters)
        EXPECT_EQ(GetChapterSheetEntry(c[0]), c[1]) << c[0];
}

// A failed load must still move the phase on, because later steps wait for it and would otherwise
// wait for ever. With a device the result is negative; without one it is 1, so callers have to
// test for anything but 0.
TEST_F(Back, AFailedPictureLeavesNoneLogsItsLineAndNeverHangsTheOpening)
{
    // An executable folder without a media pack: no picture loads.
    CTempDir empty;
    UseFolder(empty.Path());
    struct SCase
    {
        int m_iState;
        const char* m_pszLine;
        int m_iPhase;
    };
    const SCase cases[] = {
        {LOADING, "CBack::Could not load LOADING texture! Could not change state to LOADING\n", 1},
        {SEPPIA, "CBack::Could not load SEPPIA INTRO texture! Could not change state to SEPPIA\n", 4},
    };
    for (const auto& c : cases)
    {
        // Neither 1 nor 4, so the phase checked below can only come from the failed change.
        g_Back.m_iPhase = 2;
        EXPECT_LT(g_Back.ChangeState(c.m_iState, 0, 0), 0);
        EXPECT_EQ(g_Back.GetState(), NONE);
        EXPECT_EQ(g_Back.m_pTexture, nullptr);
        EXPECT_NE(ErrorLog().find(c.m_pszLine), std::string::npos) << ErrorLog();
        // The loading steps wait for phase 1, the intro's rule for phase 4: both come at once.
        EXPECT_EQ(g_Back.m_iPhase, c.m_iPhase);
        g_Back.Update(kStep, 0);
        EXPECT_EQ(g_Back.m_iPhase, c.m_iPhase);
        EXPECT_TRUE(RenderFrame().empty());
    }
    g_GameMode = GameModeIntro;
    // SEPPIA is the last row above, so the phase is 4 here and the rule starts the fade at once.
    // It would not if the rows were swapped.
    g_Back.RunIntroRule();
    EXPECT_EQ(g_bTransitionActive, 1);
    EXPECT_EQ(g_iTransitionMode, GameModeLoading);
    EXPECT_EQ(g_TransitionType, TransitionFade);

    // Without a device neither picture is tried.
    CBack back;
    const SCase noDevice[] = {
        {LOADING, "CBack::Could not load loading texture!(Device is NULL)  Could not change state to LOADING\n", 1},
        {SEPPIA, "CBack::Could not load loading texture!(Device is NULL)  Could not change state to SEPPIA\n", 4},
    };
    // The folder with the media pack is back, which leaves the null device as the only reason to
    // fail.
    UseFolder(m_Dir.Path());
    for (const auto& c : noDevice)
    {
        EXPECT_EQ(back.ChangeState(c.m_iState, 0, 0), 1);
        EXPECT_EQ(back.GetState(), NONE);
        EXPECT_EQ(back.m_iPhase, c.m_iPhase);
        EXPECT_NE(ErrorLog().find(c.m_pszLine), std::string::npos);
    }
}

// The comics report a failed picture with 1, unlike the menu and the other pictures, which give a
// negative result.
TEST_F(Back, TheComicsFailWithTheirOwnLines)
{
    CTempDir empty;
    UseFolder(empty.Path());
    EXPECT_EQ(g_Back.ChangeState(COMICS, 0, 0), 1);
    EXPECT_EQ(g_Back.GetState(), NONE);
    EXPECT_NE(ErrorLog().find("CBack::Could not load COMICS MASK texture! Could not change state to COMICS\n"),
              std::string::npos);
    EXPECT_LT(g_Back.ChangeState(MENU, 0, 0), 0);
    EXPECT_EQ(g_Back.GetState(), NONE);
}

// A sheet that is found but cannot be read is no failure of the change: it returns 0 and enters
// the state. A pack that is missing altogether gives a negative result and NONE instead. GetAnim
// has to answer null here, and the frame must cope with it.
TEST_F(Back, ASheetOfAnotherVersionEntersItsStateAndDrawsNothing)
{
    // A pack of 60 one-byte entries, none a sprite description of the version the game reads.
    CTempDir folder;
    mkdir((folder / "Resources").c_str(), 0700);
    // The length is given because the text is binary. The entries below need theirs too: they hold
    // zero bytes, at which a plain C string would end. Their literal is split so that the letter e
    // is not taken as another hexadecimal digit of \x01.
    std::string pack("\x01", 1);
    const int nEntries = 60;
    // Writes the count as four bytes, lowest first: 60, 0, 0, 0.
    for (int i = 0; i < 4; ++i)
        pack += static_cast<char>(i == 0 ? nEntries : 0);
    for (int i = 0; i < nEntries; ++i)
        pack += std::string("\x01"
                            "e"
                            "\x01\x00\x00\x00",
                            6);
    pack += std::string(nEntries, 'X');
    ASSERT_TRUE(WriteTextFile(folder / "Resources/media.qlp", pack));
    UseFolder(folder.Path());
    const struct
    {
        int m_iState, m_iA;
    } cases[] = {{MENU, 0}, {CHAPTER, 0}, {HIDDENOBJECTS, GetChapterSheetEntry(3)}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(g_Back.ChangeState(c.m_iState, c.m_iA, 0), 0) << c.m_iState;
        EXPECT_EQ(g_Back.GetState(), c.m_iState);
        EXPECT_FALSE(g_Back.m_Sheet.IsLoaded());
        EXPECT_EQ(g_Back.m_Sheet.GetAnim(0), nullptr);
        g_Back.Update(kStep, 0);
        EXPECT_TRUE(RenderFrame().empty());
    }
}

TEST_F(Back, TheLoadingScreenFadesInOverASecond)
{
    ASSERT_EQ(g_Back.ChangeState(LOADING, 0, 0), 0);
    const struct
    {
        float m_fAt;
        int m_iPhase;
        // The fade gains 1 a second. At 0.984375 s, which is 63 frames, it is one frame short and
        // the phase is still 0; frame 64 brings both to 1, where they stay.
        float m_fFade;
    } steps[] = {{0.0f, 0, 0.0f}, {0.5f, 0, 0.5f}, {0.984375f, 0, 0.984375f}, {1.0f, 1, 1.0f}, {3.0f, 1, 1.0f}};
    float fTime = 0;
    for (const auto& s : steps)
    {
        // The times in the table count from the start, so only the difference to the row before is
        // run.
        Advance(s.m_fAt - fTime);
        fTime = s.m_fAt;
        EXPECT_EQ(g_Back.m_iPhase, s.m_iPhase) << s.m_fAt;
        EXPECT_EQ(g_Back.m_fFade, s.m_fFade) << s.m_fAt;
        std::vector<SDrawRecord> sprites = RenderFrame();
        ASSERT_EQ(sprites.size(), 1u);
        EXPECT_EQ(sprites[0].m_pTexture, g_Back.m_pTexture);
        EXPECT_EQ(sprites[0].m_SourceRect.left, 0);
        EXPECT_EQ(sprites[0].m_SourceRect.top, 0);
        EXPECT_EQ(sprites[0].m_SourceRect.right, 800);
        EXPECT_EQ(sprites[0].m_SourceRect.bottom, 600);
        // The alpha is cut, not rounded: 0.5 * 255 = 127.5 gives 127. At a fade of 0 the sprite is
        // still drawn, fully transparent, so the frame holds one sprite in every row.
        EXPECT_EQ(sprites[0].m_Colour, (static_cast<DWORD>(s.m_fFade * 255) << 24) | 0xFFFFFFu);
    }
}

TEST_F(Back, TheSepiaIntroPlaysFourPhasesAndAClickInTheHoldSkipsToTheFadeOut)
{
    // Each row: the second of the intro at which the button is pressed for one frame (or none), the
    // phase then, and when the fade to the loading screen begins: after 4 s, or a full second after
    // the frame of the click.
    const struct
    {
        float m_fClickAt;
        int m_iPhaseAtClick;
        float m_fEndsAt;
    } cases[] = {
        {-1, -1, 4.0f}, {0.5f, 0, 4.0f}, {1.25f, 1, 2.25f + kStep}, {2.5f, 2, 3.5f + kStep}, {3.5f, 3, 4.0f},
    };
    for (const auto& c : cases)
    {
        g_bTransitionActive = 0;
        g_GameMode = GameModeIntro;
        // Going through NONE makes the next change a real one. A repeated SEPPIA with the same
        // arguments would be kept as it is and not start again.
        g_Back.ChangeState(NONE, 0, 0);
        ASSERT_EQ(g_Back.ChangeState(SEPPIA, 0, 0), 0);
        IDirect3DTexture9* pPicture = g_Back.m_pTexture;
        ASSERT_NE(pPicture, nullptr);
        const int nClickFrame = c.m_fClickAt < 0 ? -1 : static_cast<int>(c.m_fClickAt / kStep);
        int nFrame = 0, nEnd = -1, iPhaseAtClick = -1;
        std::vector<int> phasesSeen;
        // The limit of 1000 frames, over 15 seconds, ends the loop if the intro never finishes;
        // nEnd then stays -1 and the check below fails.
        for (; nFrame < 1000 && nEnd < 0; ++nFrame)
        {
            g_LeftButtonEdge = nFrame == nClickFrame ? MouseEdgePressed : MouseEdgeUp;
            // Read before the update, since the click itself may change the phase.
            if (nFrame == nClickFrame)
                iPhaseAtClick = g_Back.m_iPhase;
            g_Back.Update(kStep, 0);
            // The drawing by phase: fading in, opaque, fading out, then nothing.
            std::vector<SDrawRecord> sprites = RenderFrame();
            const int iPhase = g_Back.m_iPhase;
            if (iPhase >= 4)
                EXPECT_TRUE(sprites.empty());
            else
            {
                ASSERT_EQ(sprites.size(), 1u);
                EXPECT_EQ(sprites[0].m_SourceRect.left, 5);
                EXPECT_EQ(sprites[0].m_SourceRect.top, 84);
                EXPECT_EQ(sprites[0].m_SourceRect.right, 500);
                EXPECT_EQ(sprites[0].m_SourceRect.bottom, 360);
                EXPECT_EQ(sprites[0].m_vPosition.x, 150.0f);
                EXPECT_EQ(sprites[0].m_vPosition.y, 150.0f);
                // The timer runs from 1 down to 0 in each phase, so fading in uses its complement
                // and fading out the timer itself.
                const float fAlpha = iPhase == 0   ? 1.0f - g_Back.m_fPhaseTimer
                                     : iPhase == 3 ? g_Back.m_fPhaseTimer
                                                   : 1.0f;
                EXPECT_EQ(sprites[0].m_Colour >> 24, static_cast<DWORD>(fAlpha * 255)) << iPhase;
            }
            // Has to come after the drawing checks. On phase 4 the rule starts the transition and
            // sets the phase back to 0, which would hide the empty frame expected for phase 4.
            g_Back.RunIntroRule();
            if (phasesSeen.empty() || phasesSeen.back() != g_Back.m_iPhase)
                phasesSeen.push_back(g_Back.m_iPhase);
            if (g_bTransitionActive)
                nEnd = nFrame + 1;
        }
        EXPECT_EQ(iPhaseAtClick, c.m_iPhaseAtClick) << c.m_fClickAt;
        // nEnd counts frames from one, so an intro without a click ends at 4 * 64 = 256.
        EXPECT_EQ(nEnd, std::lround(c.m_fEndsAt / kStep)) << c.m_fClickAt;
        EXPECT_EQ(phasesSeen.back(), 0) << "the rule starts the phases again";
        EXPECT_EQ(g_Back.m_pTexture, nullptr) << "the picture goes with phase 4";
        EXPECT_EQ(g_iTransitionMode, GameModeLoading);
        EXPECT_EQ(g_TransitionType, TransitionFade);
    }
}

TEST_F(Back, TheDeviceHooksFollowBothSheets)
{
    ASSERT_EQ(g_Back.ChangeState(MENU, 0, 0), 0);
    EXPECT_EQ(g_Back.OnLostDevice(), S_OK);
    D3DSURFACE_DESC desc = {};
    EXPECT_EQ(g_Back.OnCreateDevice(m_Recorder.GetDevice(), &desc), S_OK);
    EXPECT_EQ(g_Back.GetDevice(), m_Recorder.GetDevice());
    EXPECT_TRUE(g_Back.m_Sheet.IsLoaded());
    // No ChangeState is called after the hooks, so the menu's sheet must have its texture through
    // them alone.
    EXPECT_NE(g_Back.m_Sheet.GetTextures().GetTexture(0), nullptr);
}

} // namespace
