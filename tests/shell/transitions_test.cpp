// The screen transitions on the framework's real device, headless: their phases and switch points on
// a fixed clock, the fallbacks to a fade, the music during the turn's spin-out, and frames of the zoom
// and of the turn read back from the target. The turn's meshes and their texture are the built data
// set's.
#include "media/mesh_manager.h"
#include "media/paths.h"
#include "media/resource_pack.h"
#include "media/texture_manager.h"
#include "platform/graphics_test_support.h"
#include "platform/recording_device.h"
#include "shell/device_callbacks.h"
#include "shell/frame.h"
#include "shell/game_modes.h"
#include "shell/player_files.h"
#include "shell/transitions.h"
#include "sound_fixture.h"
#include "support/test_support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{

// A power of two, so that every rate times the step adds up exactly.
constexpr float kStep = 1.0f / 1024.0f;
constexpr DWORD kClear = 0xFF102030;

class Transitions : public CGlDeviceTest
{
protected:
    void SetUp() override
    {
        StringCchCopyW(g_szExeFolder, MAX_PATH, Utf8ToWide(QM_GAME_FOLDER "/").c_str());
        StringCchCopyW(g_szUserDataFolder, MAX_PATH, Utf8ToWide(m_Dir.Path() + "/").c_str());
        StringCchCopyW(g_szTempFile, MAX_PATH, Utf8ToWide(m_Dir / "data.tmp").c_str());
        DXUTSetCallbackDeviceCreated(OnCreateDevice);
        DXUTSetCallbackDeviceReset(OnResetDevice);
        DXUTSetCallbackDeviceLost(OnLostDevice);
        DXUTSetCallbackDeviceDestroyed(OnDestroyDevice);
        CGlDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(g_wCaps & CAPS_SNAPSHOT, 0);
        g_bHighDetail = 1;
        g_GameMode = GameModeLogos;
        g_bTransitionActive = 0;
    }
    void TearDown() override
    {
        g_bTransitionActive = 0;
        g_iMeshTexture = -1;
        CGlDeviceTest::TearDown();
        DXUTSetCallbackDeviceCreated(nullptr);
        DXUTSetCallbackDeviceReset(nullptr);
        DXUTSetCallbackDeviceLost(nullptr);
        DXUTSetCallbackDeviceDestroyed(nullptr);
        g_iTurnMesh = g_iBaseMesh = g_iSnapshotMesh = g_iMeshTexture = -1;
        g_GameMode = GameModeLogos;
        g_szExeFolder[0] = g_szUserDataFolder[0] = g_szTempFile[0] = 0;
    }

    // Frames of the fixed step until the transition ends; each phase's frame count, and the frame
    // in which the mode was set.
    struct SRun
    {
        std::vector<int> m_Phases;
        std::vector<int> m_FramesPerPhase;
        int m_nSwitchFrame = -1;
        int m_nFrames = 0;
    };
    SRun Run()
    {
        SRun run;
        const int iTarget = g_iTransitionMode;
        g_GameMode = -1;
        while (g_bTransitionActive && run.m_nFrames < 10000)
        {
            if (run.m_Phases.empty() || run.m_Phases.back() != g_iTransitionPhase)
            {
                run.m_Phases.push_back(g_iTransitionPhase);
                run.m_FramesPerPhase.push_back(0);
            }
            ++run.m_FramesPerPhase.back();
            UpdateTransition(kStep);
            ++run.m_nFrames;
            if (g_GameMode == iTarget && run.m_nSwitchFrame < 0)
                run.m_nSwitchFrame = run.m_nFrames;
        }
        return run;
    }

    // Draws a picture into the target as the last frame, with a screen quad of four corner colours.
    void DrawLastFrame(const DWORD (&corners)[4])
    {
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        m_pDevice->BeginScene();
        m_pDevice->SetTexture(0, nullptr);
        SScreenVertex quad[4];
        for (int i = 0; i < 4; ++i)
            quad[i] = g_ScreenQuad[i], quad[i].colour = corners[i];
        m_pDevice->SetFVF(FVF_SCREENVERTEX);
        m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SScreenVertex));
        m_pDevice->EndScene();
    }
    // One frame as frame render draws the transition: cleared, the 2D state, inside the batch.
    void RenderFrame()
    {
        m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        m_pDevice->BeginScene();
        m_pDevice->SetTransform(D3DTS_WORLD, &g_mIdentity);
        m_pDevice->SetTransform(D3DTS_VIEW, &g_mIdentity);
        m_pDevice->SetTransform(D3DTS_PROJECTION, &g_mProjection);
        m_pDevice->SetMaterial(&g_Material);
        m_pDevice->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        RenderTransition(kStep, 0.0f, m_pDevice);
        g_pSprite->End();
        m_pDevice->EndScene();
    }
    DWORD Pixel(int x, int y) { return ReadBack(x, y, 1, 1)[0]; }

    CTempDir m_Dir;
};

TEST_F(Transitions, PhasesSwitchPointsAndDurations)
{
    struct Case
    {
        int iType;
        int iStartPhase; // set by the caller right after BeginTransition
        std::vector<int> phases;
        int nSwitchAfterPhase; // the mode is set at the end of this phase
        float fSeconds;
    } const cases[] = {
        {TransitionFade, 0, {0, 1}, 0, 2.0f / 3.0f},
        {TransitionZoom, 0, {0, 1}, 0, 0.6f},
        {TransitionTurn, 0, {0, 1, 2, 3}, 2, 2.125f},
        {TransitionTurn, 1, {1, 2, 3}, 2, 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.iType << " from phase " << c.iStartPhase);
        DrawLastFrame({0xFF808080, 0xFF808080, 0xFF808080, 0xFF808080});
        BeginTransition(GameModeLoading, 0, 0, c.iType);
        ASSERT_EQ(g_TransitionType, c.iType);
        g_iTransitionPhase = c.iStartPhase;
        const SRun run = Run();
        EXPECT_EQ(run.m_Phases, c.phases);
        // Each phase may run over by the part of a frame.
        EXPECT_NEAR(run.m_nFrames * kStep, c.fSeconds, c.phases.size() * kStep);
        int nFramesToSwitch = 0;
        for (size_t i = 0; i < c.phases.size() && c.phases[i] <= c.nSwitchAfterPhase; ++i)
            nFramesToSwitch += run.m_FramesPerPhase[i];
        EXPECT_EQ(run.m_nSwitchFrame, nFramesToSwitch) << "the mode changes in the phase's last frame";
        EXPECT_EQ(g_GameMode, GameModeLoading);
        EXPECT_EQ(g_fTransitionProgress, 0.0f);
    }
}

TEST_F(Transitions, WithoutASnapshotEveryTransitionIsAFade)
{
    struct Case
    {
        const char* pszWhat;
        BYTE bHighDetail;
        bool bCaps, bTexture;
    } const cases[] = {
        {"effects low", 0, true, true},
        {"no snapshot texture made", 1, false, true},
        {"the copy fails", 1, true, false},
    };
    IDirect3DTexture9* pSnapshot = g_pSnapshotTexture;
    for (const Case& c : cases)
        for (int iType : {TransitionTurn, TransitionZoom, TransitionFade})
        {
            SCOPED_TRACE(testing::Message() << c.pszWhat << ", type " << iType);
            g_bHighDetail = c.bHighDetail;
            g_wCaps = c.bCaps ? CAPS_SNAPSHOT : 0;
            g_pSnapshotTexture = c.bTexture ? pSnapshot : nullptr;
            BeginTransition(GameModeLoading, 0, 0, iType);
            EXPECT_EQ(g_TransitionType, TransitionFade);
            EXPECT_EQ(g_bTransitionActive, 1);
            EXPECT_EQ(g_iTransitionPhase, 0) << "a caller starts a turn at phase 1 only while it is a turn";
            // The fade still reaches its switch point.
            const SRun run = Run();
            EXPECT_EQ(g_GameMode, GameModeLoading);
            EXPECT_EQ(run.m_Phases, (std::vector<int>{0, 1}));
        }
    g_pSnapshotTexture = pSnapshot;
    g_wCaps = CAPS_SNAPSHOT;
    g_bHighDetail = 1;
    // A type the phases do not know is a fade too, or it would never end.
    BeginTransition(GameModeLoading, 0, 0, 7);
    EXPECT_EQ(g_TransitionType, TransitionFade);
}

TEST_F(Transitions, WithoutADeviceTheSnapshotFailsAndTheTransitionIsAFade)
{
    DXUTShutdown();
    g_wCaps = CAPS_SNAPSHOT;
    EXPECT_EQ(saveBackBuffer(), 1);
    BeginTransition(GameModeLoading, 0, 0, TransitionZoom);
    EXPECT_EQ(g_TransitionType, TransitionFade);
    std::string log;
    ReadTextFile(m_Dir / "error.log", log);
    EXPECT_NE(log.find("Failed getting d3dDevice in saveBackBuffer()\n"), std::string::npos);
}

TEST_F(Transitions, ATransitionBegunWhileOneRunsReplacesIt)
{
    DrawLastFrame({0xFF808080, 0xFF808080, 0xFF808080, 0xFF808080});
    BeginTransition(GameModeLoading, 0, 0, TransitionTurn);
    g_GameMode = GameModeLogos;
    for (int i = 0; i < 300; ++i)
        UpdateTransition(kStep);
    ASSERT_EQ(g_iTransitionPhase, 1);
    BeginTransition(GameModeCredits, 4, 0, TransitionFade);
    EXPECT_EQ(g_iTransitionPhase, 0);
    EXPECT_EQ(g_fTransitionProgress, 0.0f);
    EXPECT_EQ(g_TransitionType, TransitionFade);
    bool bFirstTargetSet = false;
    while (g_bTransitionActive)
    {
        UpdateTransition(kStep);
        bFirstTargetSet |= g_GameMode == GameModeLoading;
    }
    EXPECT_FALSE(bFirstTargetSet);
    EXPECT_EQ(g_GameMode, GameModeCredits);
    EXPECT_EQ(g_iLoadingStep, 4);
}

TEST_F(Transitions, TheMenuMusicFadesWithTheSpinTowardsThePuzzle)
{
    CShellSounds sounds;
    g_fMusicVolume = 0.8f;
    for (int iTarget : {GameModePuzzle, GameModeHiddenObjects, GameModeLevelScene})
    {
        SCOPED_TRACE(iTarget);
        g_pSoundManager->Stop(SOUND_GAME_MUSIC);
        g_pSoundManager->Play(SOUND_MENU_MUSIC, 1);
        g_pSoundManager->SetVolume(SOUND_MENU_MUSIC, g_fMusicVolume);
        const float fFull = g_pSoundManager->GetSlot(SOUND_MENU_MUSIC)->m_fVolume;
        DrawLastFrame({0xFF808080, 0xFF808080, 0xFF808080, 0xFF808080});
        BeginTransition(iTarget, 0, 0, TransitionTurn);
        g_iTransitionPhase = 1;
        int nSpinFrames = 0;
        while (g_bTransitionActive && g_iTransitionPhase <= 2)
        {
            const bool bSpin = g_iTransitionPhase == 2;
            UpdateTransition(kStep);
            if (!bSpin || g_iTransitionPhase != 2)
                continue;
            ++nSpinFrames;
            const float fLevel = (1.0f - g_fTransitionProgress) * g_fMusicVolume;
            const float fExpected = iTarget == GameModeLevelScene ? fFull : (1.0f - fLevel) * -3500.0f;
            ASSERT_FLOAT_EQ(g_pSoundManager->GetSlot(SOUND_MENU_MUSIC)->m_fVolume, fExpected)
                << "at progress " << g_fTransitionProgress;
        }
        EXPECT_GT(nSpinFrames, 400);
        // The switch stops the menu music towards the puzzle and the interlude and sets the volumes.
        EXPECT_EQ(sounds.Playing(SOUND_MENU_MUSIC), iTarget == GameModeLevelScene);
        EXPECT_FLOAT_EQ(g_pSoundManager->GetSlot(SOUND_MENU_MUSIC)->m_fVolume, fFull);
        Run();
    }
}

TEST_F(Transitions, AZoomAtScaleTwoShowsTheOldScreenAgain)
{
    // A smooth picture, which the half-size snapshot keeps.
    const DWORD corners[4] = {0xFF2040C0, 0xFFE04020, 0xFF20C040, 0xFFC0C0C0};
    DrawLastFrame(corners);
    const std::vector<DWORD> before = ReadBack(0, 0, 800, 600);
    BeginTransition(GameModeMainMenu, 0, 0, TransitionZoom);
    ASSERT_EQ(g_TransitionType, TransitionZoom);
    // The new mode's first frame: scale 2 and fully opaque.
    g_iTransitionPhase = 1;
    g_fTransitionProgress = 0.0f;
    RenderFrame();
    const std::vector<DWORD> after = ReadBack(0, 0, 800, 600);
    int nWrong = 0;
    for (int y = 2; y < 598; ++y)
        for (int x = 2; x < 798; ++x)
            if (!ColourNear(after[y * 800 + x], before[y * 800 + x], 4) && nWrong++ < 5)
                ADD_FAILURE() << "(" << x << ", " << y << ") " << std::hex << after[y * 800 + x] << " was "
                              << before[y * 800 + x];
    EXPECT_EQ(nWrong, 0);
    // Half-way through the new mode's phase it has grown and half faded.
    g_fTransitionProgress = 0.5f;
    RenderFrame();
    DWORD expected = 0xFF000000;
    for (int iShift = 0; iShift < 24; iShift += 8)
        expected |=
            static_cast<DWORD>((Channel(before[300 * 800 + 400], iShift) * 127 + Channel(kClear, iShift) * 128) / 255)
            << iShift;
    EXPECT_TRUE(ColourNear(Pixel(400, 300), expected, 4)) << std::hex << Pixel(400, 300) << " vs " << expected;
}

TEST_F(Transitions, AFrameOfTheFlyInShowsTheLitMeshesAndTheSnapshot)
{
    ASSERT_EQ(g_MeshManager.AddMesh(L"media.qlp", 68, &g_iTurnMesh), 0);
    ASSERT_EQ(g_MeshManager.AddMesh(L"media.qlp", 69, &g_iBaseMesh), 0);
    ASSERT_EQ(g_MeshManager.AddMesh(L"media.qlp", 70, &g_iSnapshotMesh), 0);
    g_MeshManager.createBuffers();
    for (int i : {g_iTurnMesh, g_iBaseMesh, g_iSnapshotMesh})
        ASSERT_EQ(g_MeshManager.GetEntry(i)->m_bCreated, 1) << "mesh " << i;
    // The mesh texture as the loading step registers it.
    ASSERT_EQ(g_TextureManager.AddTexture(L"media.qlp", 0, D3DFMT_A8R8G8B8, &g_iMeshTexture), S_OK);
    ASSERT_NE(g_TextureManager.GetTexture(g_iMeshTexture), nullptr);

    const DWORD kGreen = 0xFF00C000;
    DrawLastFrame({kGreen, kGreen, kGreen, kGreen});
    BeginTransition(GameModePuzzle, 0, 0, TransitionTurn);
    ASSERT_EQ(g_TransitionType, TransitionTurn);
    // At 0.9 s of the fly-in the scene, at scale 3, is centred at (352, 271): the old screen reaches
    // x 712 on the slab that reaches x 760, and the card, turned 0.4 pi, stands out of the slab's
    // front on its right half.
    g_iTransitionPhase = 1;
    g_fTransitionProgress = 0.9f;
    RenderFrame();
    const DWORD card = Pixel(420, 271), snapshot = Pixel(100, 271), slab = Pixel(740, 300), outside = Pixel(790, 300);
    EXPECT_TRUE(ColourNear(snapshot, kGreen, 3)) << std::hex << snapshot;
    EXPECT_TRUE(ColourNear(outside, kClear, 1)) << std::hex << outside;
    for (DWORD lit : {card, slab})
    {
        EXPECT_FALSE(ColourNear(lit, kGreen, 40)) << std::hex << lit;
        EXPECT_FALSE(ColourNear(lit, kClear, 8)) << std::hex << lit;
        EXPECT_GT(Channel(lit, 0) + Channel(lit, 8) + Channel(lit, 16), 60)
            << "lit, not only ambient: " << std::hex << lit;
    }
    // The 3D pass gives the frame back its 2D state.
    D3DXMATRIX projection;
    m_pDevice->GetTransform(D3DTS_PROJECTION, &projection);
    EXPECT_EQ(projection, g_mProjection);
    DWORD dwValue = 0;
    m_pDevice->GetRenderState(D3DRS_CULLMODE, &dwValue);
    EXPECT_EQ(dwValue, static_cast<DWORD>(D3DCULL_NONE));

    // Without the mesh texture the card and the slab are left out, and a mesh index that names no
    // entry draws nothing; the snapshot still shows.
    g_iMeshTexture = -1;
    g_iSnapshotMesh = 99;
    RenderFrame();
    EXPECT_TRUE(ColourNear(Pixel(420, 271), kClear, 1)) << std::hex << Pixel(420, 271);
    g_iSnapshotMesh = 2;
    RenderFrame();
    EXPECT_TRUE(ColourNear(Pixel(420, 271), kGreen, 3)) << std::hex << Pixel(420, 271);
    EXPECT_TRUE(ColourNear(Pixel(740, 300), kClear, 1)) << std::hex << Pixel(740, 300);
}

} // namespace

namespace
{

// The quads and the sprite of each phase on a recording device.
TEST(TransitionDrawing, EachPhaseDrawsItsQuadOrSprite)
{
    CRecordingDevice recorder;
    IDirect3DDevice9* pDevice = recorder.GetDevice();
    ID3DXSprite* pSavedSprite = g_pSprite;
    IDirect3DTexture9* pSavedSnapshot = g_pSnapshotTexture;
    ASSERT_EQ(D3DXCreateSprite(pDevice, &g_pSprite), S_OK);
    ASSERT_EQ(D3DXCreateTexture(pDevice, 512, 512, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &g_pSnapshotTexture), S_OK);
    struct Case
    {
        int iType, iPhase;
        float fProgress;
        EDrawKind eKind;
        D3DCOLOR colour;
        bool bSnapshot;
        float fScale; // sprites: the batch transform's scale
    } const cases[] = {
        {TransitionFade, 0, 0.5f, DRAW_PRIMITIVE, 0x7F000000, false, 0},
        {TransitionFade, 1, 0.25f, DRAW_PRIMITIVE, 0xBF000000, false, 0},
        {TransitionTurn, 0, 0.5f, DRAW_PRIMITIVE, 0x7FFFFFFF, true, 0},
        {TransitionTurn, 3, 0.9f, DRAW_PRIMITIVE, 0xE5000000, false, 0},
        {TransitionZoom, 0, 0.5f, DRAW_SPRITE, 0x7FFFFFFF, true, 2.0f},
        {TransitionZoom, 1, 0.5f, DRAW_SPRITE, 0x7FFFFFFF, true, 3.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.iType << " phase " << c.iPhase);
        g_bTransitionActive = 1;
        g_TransitionType = c.iType;
        g_iTransitionPhase = c.iPhase;
        g_fTransitionProgress = c.fProgress;
        recorder.ClearDraws();
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        RenderTransition(0.01f, 0.0f, pDevice);
        g_pSprite->End();
        ASSERT_EQ(recorder.GetDraws().size(), 1u);
        const SDrawRecord& draw = recorder.GetDraws()[0];
        EXPECT_EQ(draw.m_eKind, c.eKind);
        EXPECT_EQ(draw.m_pTexture, c.bSnapshot ? g_pSnapshotTexture : nullptr);
        if (c.eKind == DRAW_PRIMITIVE)
        {
            ASSERT_EQ(draw.m_Vertices.size(), 4u);
            for (const SRecordedVertex& v : draw.m_Vertices)
                EXPECT_EQ(v.colour, c.colour);
            EXPECT_EQ(draw.m_ePrimitive, D3DPT_TRIANGLESTRIP);
            EXPECT_EQ(draw.m_mWorld, g_mIdentity);
            continue;
        }
        EXPECT_EQ(draw.m_Colour, c.colour);
        EXPECT_EQ(draw.m_SourceRect.right, 400);
        EXPECT_EQ(draw.m_SourceRect.bottom, 300);
        EXPECT_FLOAT_EQ(draw.m_mSprite._11, c.fScale);
        EXPECT_FLOAT_EQ(draw.m_mSprite._41, 400.0f);
        EXPECT_FLOAT_EQ(draw.m_mSprite._42, 300.0f);
    }
    g_bTransitionActive = 0;
    recorder.ClearDraws();
    g_pSprite->Begin(D3DXSPRITE_ALPHABLEND);
    RenderTransition(0.01f, 0.0f, pDevice);
    g_pSprite->End();
    EXPECT_TRUE(recorder.GetDraws().empty()) << "nothing while no transition runs";
    g_pSprite->Release();
    g_pSnapshotTexture->Release();
    g_pSprite = pSavedSprite;
    g_pSnapshotTexture = pSavedSnapshot;
}

} // namespace
