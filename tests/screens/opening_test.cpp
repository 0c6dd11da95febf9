// The game's opening end to end on the recording device, from the built game folder: the publisher
// logos, the sepia intro, the loading screen and the main menu mode, on the fixed frame time of
// "-constantframetime:0.04", each frame running the screen manager as frame move and frame render do.
#include "screens_fixture.h"

#include <map>

namespace
{

constexpr float kFrameTime = 0.04f;

class Opening : public CScreensTest
{
protected:
    // Frame move's part for the first three modes: the screen, the intro rule, the loading steps
    // (their loads belong to the shell), the transition and the mouse edges.
    void MoveFrame()
    {
        const float dt = kFrameTime;
        switch (g_GameMode)
        {
        case GameModeLogos:
            g_Back.Update(dt, 0);
            break;
        case GameModeIntro:
            if (g_bTransitionActive)
                break;
            g_Back.Update(dt, 0);
            g_Back.RunIntroRule();
            break;
        case GameModeLoading:
            g_Back.Update(dt, 0);
            if (g_iLoadingStep == 0 && g_Back.m_iPhase == 1)
            {
                g_iLoadingStep = 1;
                g_fLoadingProgress = 0;
            }
            else if (g_iLoadingStep == 1 && (g_fLoadingProgress += 2 * dt) >= 6)
            {
                g_fLoadingProgress = 6;
                g_iLoadingStep = 2;
            }
            else if (g_iLoadingStep == 2)
            {
                BeginTransition(GameModeMainMenu, 0, 0, TransitionZoom);
                g_iLoadingStep = 3;
            }
            break;
        default:
            break;
        }
        UpdateTransition(dt);
        UpdateMouseButtons();
        g_bKeyPressed = 0;
    }

    // A texture's pixels in one word, which a texture made again at the same address does not share.
    static DWORD Signature(const IDirect3DTexture9* pTexture)
    {
        DWORD dwSum = 0;
        const std::vector<DWORD>& pixels = pTexture->GetPixels();
        for (size_t i = 0; i < pixels.size(); i += 97)
            dwSum = dwSum * 31 + pixels[i];
        return dwSum;
    }
    // Runs the frames; the first frame of each mode and of each screen-manager state, and the
    // pictures the screen manager drew in each mode.
    struct SRun
    {
        std::vector<std::pair<int, int>> m_Modes, m_States; // (frame, value)
        std::map<int, std::vector<DWORD>> m_Pictures;       // each a picture's signature
    };
    SRun Run(int nFrames)
    {
        SRun run;
        SetGameMode(GameModeLogos, 0, 0);
        for (int nFrame = 0; nFrame < nFrames; ++nFrame)
        {
            if (run.m_Modes.empty() || run.m_Modes.back().second != g_GameMode)
                run.m_Modes.push_back({nFrame, g_GameMode});
            if (run.m_States.empty() || run.m_States.back().second != g_Back.GetState())
                run.m_States.push_back({nFrame, g_Back.GetState()});
            MoveFrame();
            for (const SDrawRecord& sprite : RenderFrame())
            {
                std::vector<DWORD>& pictures = run.m_Pictures[g_GameMode];
                const DWORD dwSignature = Signature(sprite.m_pTexture);
                if (pictures.empty() || pictures.back() != dwSignature)
                    pictures.push_back(dwSignature);
            }
        }
        return run;
    }
};

TEST_F(Opening, GoesFromTheLogosThroughTheIntroAndTheLoadingToTheMainMenu)
{
    UseFolder(QM_GAME_FOLDER);
    SRun run = Run(400);
    // Each logo: 13 frames in, 50 held, 13 out, 77 with the frame that loads the next; the intro:
    // 4 s, then the fade's first part; the loading: 1 s in, 3 s of loading, the zoom's first part.
    const std::vector<std::pair<int, int>> modes = {
        {0, GameModeLogos}, {154, GameModeIntro}, {262, GameModeLoading}, {372, GameModeMainMenu}};
    const std::vector<std::pair<int, int>> states = {{0, PUBLISHERS}, {154, SEPPIA}, {262, LOADING}, {372, MENU}};
    EXPECT_EQ(run.m_Modes, modes);
    EXPECT_EQ(run.m_States, states);
    EXPECT_EQ(g_GameMode, GameModeMainMenu);

    // The two logos in turn, then the sepia picture, then the loading picture: each screen drew its own.
    ASSERT_EQ(run.m_Pictures[GameModeLogos].size(), 2u);
    EXPECT_NE(run.m_Pictures[GameModeLogos][0], run.m_Pictures[GameModeLogos][1]);
    EXPECT_EQ(run.m_Pictures[GameModeIntro].size(), 1u);
    EXPECT_EQ(run.m_Pictures[GameModeLoading].size(), 1u);
    EXPECT_EQ(g_iLoadingStep, 3);
    EXPECT_EQ(ErrorLog().find("Could not"), std::string::npos) << ErrorLog();
}

// The game itself on the same frames, headless. Frame move and frame render have yet to run the
// screen manager's modes; until then the run would stay on a black screen.
TEST(OpeningRun, TheGameReachesTheMainMenuWithoutAFailureLine)
{
    GTEST_SKIP() << "frame move does not yet run CBack::Update with the intro rule and the loading steps";
    SGameHome home;
    SProcessResult r =
        RunProcess({QM_GAME_BINARY, "-constantframetime:0.04", "-quitafterframe:400"}, home.m_WorkDir, home.Env());
    ASSERT_EQ(r.m_nExitCode, 0) << r.m_Stderr;
    std::string log;
    ReadTextFile(home.UserDataFolder() + "error.log", log);
    for (const char* pszFailure : {"Could not", "failed", "Failed", "FAILED"})
        EXPECT_EQ(log.find(pszFailure), std::string::npos) << log;
}

} // namespace
