// The game's opening end to end on the recording device, from the built game folder: the publisher
// logos, the sepia intro, the loading screen and the main menu mode, on the fixed frame time of
// "-constantframetime:0.04", each frame running the game's frame move and the screen manager's drawing.
#include "media/mesh_manager.h"
#include "screens_fixture.h"

#include <map>

namespace
{

constexpr float kFrameTime = 0.04f;

class Opening : public CScreensTest
{
protected:
    // The loading builds the transitions' meshes, which need the device and the scratch file.
    void SetUp() override
    {
        CScreensTest::SetUp();
        StringCchPrintfW(g_szTempFile, MAX_PATH, L"%sdata.tmp", g_szUserDataFolder);
        g_MeshManager.OnCreateDevice(m_Recorder.GetDevice());
    }
    void TearDown() override
    {
        g_MeshManager.OnDestroyDevice();
        g_szTempFile[0] = 0;
        CScreensTest::TearDown();
    }
    // The game's own frame move on the fixed frame time.
    void MoveFrame()
    {
        m_fTime += kFrameTime;
        OnFrameMove(m_Recorder.GetDevice(), m_fTime, kFrameTime);
    }

    double m_fTime = 0;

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
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
}

// The game itself on the same frames, headless: by frame 400 the loading steps have run (they write the
// default hall of fame) and the zoom to the main menu has begun, with no failure line on the way.
TEST(OpeningRun, TheGameReachesTheMainMenuWithoutAFailureLine)
{
    SGameHome home;
    SProcessResult r =
        RunProcess({QM_GAME_BINARY, "-constantframetime:0.04", "-quitafterframe:400"}, home.m_WorkDir, home.Env());
    ASSERT_EQ(r.m_nExitCode, 0) << r.m_Stderr;
    std::string log;
    ReadTextFile(home.UserDataFolder() + "error.log", log);
    EXPECT_EQ(UnknownLogMessages(log), std::vector<std::string>()) << log;
    EXPECT_TRUE(FileExistsOnDisk(home.UserDataFolder() + "hs.dat")) << "the loading steps ran";
}

} // namespace
