// The board, the HUD and the tally drawn on the real device from the built data set's sets at a fixed
// time, over small levels of our own, and compared in crops with the expected pictures; each whole
// frame is kept beside the test binaries (artefacts/) for eyes. Then both shapes in play and the summary
// through the game's own frame move and render, kept the same way and checked only in simple facts.
#include "board_fixture.h"
#include "game/effects_manager.h"
#include "media/bitmap_font.h"
#include "platform/graphics_test_support.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "shell/device_callbacks.h"
#include "shell/device_fixture.h"
#include "shell/frame.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "shell/player_files.h"
#include "shell/transitions.h"
#include "support/game_strings.h"
#include "support/test_profile.h"

#include <sys/stat.h>

namespace
{

constexpr D3DCOLOR kClear = 0xFF283040;
constexpr float kTime = 1.6f;
constexpr int kLevel = 8;

int Brightness(DWORD c) { return Channel(c, 16) + Channel(c, 8) + Channel(c, 0); }

void SaveArtefact(const std::string& name, const std::vector<DWORD>& frame)
{
    const std::string folder = std::string(QM_GAME_FOLDER) + "/../tests/artefacts";
    mkdir(folder.c_str(), 0755);
    const std::vector<BYTE> png = MakePng(800, 600, frame, false);
    FILE* pFile = std::fopen((folder + "/" + name).c_str(), "wb");
    ASSERT_NE(pFile, nullptr) << folder;
    std::fwrite(png.data(), 1, png.size(), pFile);
    std::fclose(pFile);
}

// The real device's helpers, for a fixture of the board's.
class CGlDevice : public CGlDeviceTest
{
public:
    void Open() { SetUp(); }
    void Close() { TearDown(); }
    IDirect3DDevice9* Device() const { return m_pDevice; }
    using CGlDeviceTest::BeginFrame2D;
    using CGlDeviceTest::ExpectPicture;
    using CGlDeviceTest::ReadBack;

private:
    void TestBody() override {}
};

class BoardImage : public BoardTest
{
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        m_Gl.Open();
        if (HasFatalFailure())
            return;
        IDirect3DDevice9* pDevice = m_Gl.Device();
        StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(QM_GAME_FOLDER).c_str());
        ASSERT_EQ(D3DXCreateSprite(pDevice, &g_pSprite), S_OK);
        ASSERT_EQ(g_Board.OnCreateDevice(pDevice, nullptr, nullptr), S_OK);
        ASSERT_EQ(g_EffectsManager.OnCreateDevice(pDevice), S_OK);
        ASSERT_EQ(g_InterfaceManager.OnCreateDevice(pDevice), S_OK);
        g_Back.m_Sheet.OnCreateDevice(pDevice);
        // The fonts as the game sets them up: the spacings before the load.
        const int kSpacings[kFonts] = {-3, -1, -1};
        const int kEntries[kFonts][2] = {{59, 58}, {60, 61}, {62, 63}};
        for (int f = 0; f < kFonts; ++f)
        {
            m_aiSpacing[f] = g_Fonts[f].m_iSpacing;
            g_Fonts[f].OnCreateDevice(pDevice);
            g_Fonts[f].m_iSpacing = kSpacings[f];
            ASSERT_EQ(g_Fonts[f].Load(kEntries[f][0], kEntries[f][1], nullptr), 0);
        }
        ASSERT_EQ(g_Board.LoadSprites(67), 0);
        ASSERT_EQ(g_EffectsManager.LoadSprites(56), 0);
        ASSERT_EQ(g_InterfaceManager.LoadIngameSprites(49), 0);
        ASSERT_EQ(g_InterfaceManager.LoadSprites(54), 0);
        // The first chapter's sheet, with the goal items.
        ASSERT_EQ(g_Back.m_Sheet.Load(21), 0);
        m_bHighDetail = g_bHighDetail;
        g_bHighDetail = 1;
        g_Progress.level() = kLevel;
        g_Progress.totalScore() = 18250;
        g_Progress.timedMode() = 0;
        g_TickFlags.Reset();
    }
    void TearDown() override
    {
        g_Board.FreeFlyers();
        for (int f = 0; f < kFonts; ++f)
        {
            g_Fonts[f].OnDestroyDevice();
            g_Fonts[f].m_iSpacing = m_aiSpacing[f];
        }
        g_Back.m_Sheet.OnDestroyDevice();
        g_InterfaceManager.OnDestroyDevice();
        g_EffectsManager.OnDestroyDevice();
        g_Board.OnDestroyDevice(nullptr);
        if (g_pSprite)
            g_pSprite->Release();
        g_pSprite = nullptr;
        g_ResourcePack.Close();
        g_szExeFolder[0] = 0;
        g_bHighDetail = m_bHighDetail;
        g_iMouseX = g_iMouseY = 0;
        m_Gl.Close();
        BoardTest::TearDown();
    }

    // A level of the picture in play with the HUD shown, its level cell (0, 0) at that point of the
    // screen, and the caption and score of the level the profile plays.
    void PlayPicture(bool bHexagonal, int iGameType, const std::vector<std::string>& rows, float x, float y)
    {
        Picture(bHexagonal, iGameType, rows);
        g_Board.m_iState = BoardPlay;
        g_Board.m_fHudSlide = 0;
        g_Board.m_fOffsetX = x - g_Board.GetCellX(2);
        g_Board.m_fOffsetY = y - g_Board.GetCellY(2, 1);
        const std::wstring caption = std::wstring(g_pStringTable->GetText(80)) + L" " + std::to_wstring(kLevel + 1);
        g_pStringTable->SetString(76, caption.c_str());
        g_Board.AddScore(2470);
    }
    // One frame of the board layer over the clear colour, kept whole as an artefact.
    void Draw(const std::string& artefact)
    {
        m_Gl.BeginFrame2D(kClear);
        m_Gl.Device()->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
        ASSERT_EQ(g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE), S_OK);
        g_Board.Render(kTime);
        ASSERT_EQ(g_pSprite->End(), S_OK);
        ASSERT_EQ(m_Gl.Device()->EndScene(), S_OK);
        SaveArtefact(artefact, m_Gl.ReadBack(0, 0, 800, 600));
    }
    // Crops of the frame drawn last against their expected pictures.
    struct SCrop
    {
        const char* m_pszName;
        int m_nX, m_nY, m_nW, m_nH;
    };
    void ExpectCrops(std::initializer_list<SCrop> crops)
    {
        for (const SCrop& c : crops)
            m_Gl.ExpectPicture(c.m_pszName, c.m_nX, c.m_nY, c.m_nW, c.m_nH);
    }

    static constexpr int kFonts = 3;
    CGlDevice m_Gl;
    int m_aiSpacing[kFonts] = {};
    BYTE m_bHighDetail = 0;
};

TEST_F(BoardImage, AHexagonalBoardShowsLayersLocksIceAStoneABombAMarkedGroupAndTheGoalAtItsGlowingExit)
{
    PlayPicture(true, GameTypeGroup, {"abcddB", "SefGdh"}, 300, 200);
    // Layers under two locked pieces and two frozen ones.
    Cell(0, 0).m_iKind = 2;
    Piece(0, 0)->m_iLock = 1;
    Cell(1, 0).m_iKind = 3;
    Piece(1, 0)->m_iLock = 2;
    Cell(2, 0).m_iKind = 4;
    Piece(2, 0)->m_bFrozen = 1;
    Piece(1, 1)->m_bFrozen = 1;
    Cell(1, 1).m_iKind = 2;
    // A group marked, each piece wobbling at its own phase, and lit.
    const std::pair<int, int> kGroup[] = {{3, 0}, {4, 0}, {4, 1}};
    for (int i = 0; i < 3; ++i)
    {
        CPiece* pPiece = Piece(kGroup[i].first, kGroup[i].second);
        pPiece->m_iType = pPiece->m_iColour = 3;
        pPiece->m_bMarked = 1;
        pPiece->m_fHighlight = 0.7f;
        pPiece->m_fPulse = 0.3f + 0.1f * static_cast<float>(i);
        pPiece->m_fJitterX = 1.5f;
        pPiece->m_fJitterY = -1;
    }
    g_Board.m_fGroupGlow = 0.3f;
    // The goal has come to its column's open exit.
    g_Board.m_iExitCol = 3 + 2;
    g_Board.m_iExitBottom = 1 + 1;
    g_Board.m_bExitOpen = 1;
    g_Board.m_fExitGlow = 1;
    Draw("board-golden-hex.png");
    ExpectCrops({{"board_hex_layers", 292, 192, 160, 120}, {"board_hex_goal", 410, 198, 160, 120}});
}

TEST_F(BoardImage, ARectangularBoardShowsAChainWithItsLinksAndBlastGlowAndTheHeldPiece)
{
    PlayPicture(false, GameTypeChain, {"ccca", "bdcc", "eafb"}, 320, 220);
    g_Board.m_iBlastLength = 4;
    g_Board.m_iBigBlastLength = 5;
    g_Board.m_iGroupCount = 0;
    // A chain of five, long enough for the big blast, from the top left.
    for (const auto& at : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}})
    {
        CPiece* pPiece = Piece(at.first, at.second);
        pPiece->m_bMarked = 1;
        pPiece->m_fHighlight = 0.7f;
        g_Board.m_apGroup[g_Board.m_iGroupCount++] = pPiece;
    }
    g_Board.m_fGroupGlow = 0.5f;
    Draw("board-golden-chain.png");
    ExpectCrops({{"board_rect_chain", 330, 205, 160, 120}});

    // The same board in an exchange, its next piece held over it.
    g_Board.ClearMarks(true);
    g_Board.m_iGroupCount = 0;
    g_Board.m_iGameType = GameTypeExchange;
    g_Board.m_iNextType = 6;
    g_Board.m_fNextFade = 1;
    g_iMouseX = 420;
    g_iMouseY = 300;
    Draw("board-golden-exchange.png");
    ExpectCrops({{"board_rect_held", 365, 250, 110, 100}});
}

TEST_F(BoardImage, TheHudShowsItsBarsFullHalfLockedAndSelectedTheTimersWarningAndTheTopLeftPlate)
{
    PlayPicture(false, GameTypeGroup, {"abc"}, 360, 260);
    g_Progress.timedMode() = 1;
    g_Board.m_fElapsed = 0.92f * g_Board.m_fTimeLimit;
    const float* T = g_PowerUpThresholds[GameTypeGroup];
    const float kCharges[PowerUpCount] = {1, 0.5f, 1, 0.5f};
    for (int i = 0; i < PowerUpCount; ++i)
        g_Board.m_afCharge[i] = g_Board.m_afShownCharge[i] = kCharges[i] * T[i];
    g_Board.m_iSelectedPowerUp = PowerUpStrikes;
    g_Board.m_fShownProgress = 0.4f;
    Draw("board-golden-hud.png");
    ExpectCrops({{"board_hud_plate", 0, 0, 160, 120},
                 {"board_hud_bars_full_half", 112, 530, 160, 70},
                 {"board_hud_bars_selected_locked", 252, 530, 160, 70},
                 {"board_hud_timer_warning", 740, 440, 60, 120}});
}

TEST_F(BoardImage, TheFinishedTallyShowsEveryRowOverThePanel)
{
    PlayPicture(true, GameTypeGroup, {"ab"}, 360, 260);
    g_Board.m_iState = BoardSummary;
    g_Board.m_iSubState = 3;
    g_Board.m_fHudSlide = 1;
    const int kRows[5][2] = {{45, 67}, {46, 68}, {48 + GameTypeGroup, 69}, {42, 36}, {44, 70}};
    for (int i = 0; i < 5; ++i)
    {
        g_Board.m_aResultRows[i] = {kRows[i][0], kRows[i][1]};
        g_Board.m_aResultColours[i] = i == 4 ? 0xFFAADDFF : 0xFFFFFFFF;
    }
    g_pStringTable->SetString(67, L"214");
    g_pStringTable->SetString(68, L"3");
    g_pStringTable->SetString(69, L"17");
    g_pStringTable->SetString(70, L"20720");
    g_Board.m_iResultCount = 5;
    g_Board.m_bResultsDone = 1;
    Draw("board-golden-tally.png");
    ExpectCrops({{"board_tally_labels", 155, 170, 160, 120}, {"board_tally_values", 455, 200, 160, 120}});
}

// The game's own frame move and render on the real device, over the built data set.
class BoardRunImage : public CGlDeviceTest
{
protected:
    // The profile and the puzzle entry of the recording device's runs.
    struct SEntry : FrameMoveOnDevice
    {
        using FrameMoveOnDevice::EnterPuzzle;
    };

    void SetUp() override
    {
        StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(QM_GAME_FOLDER).c_str());
        StringCchPrintfW(g_szUserDataFolder, MAX_PATH, L"%s/", Utf8ToWide(m_Dir.Path()).c_str());
        StringCchPrintfW(g_szTempFile, MAX_PATH, L"%sdata.tmp", g_szUserDataFolder);
        DXUTSetCallbackDeviceCreated(OnCreateDevice);
        DXUTSetCallbackDeviceReset(OnResetDevice);
        DXUTSetCallbackDeviceLost(OnLostDevice);
        DXUTSetCallbackDeviceDestroyed(OnDestroyDevice);
        CGlDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        std::remove((m_Dir / "error.log").c_str());
        g_TickFlags.Reset();
        g_bTransitionActive = 0;
        g_InterfaceManager.inputBlocked = 0;
        g_bPauseAllowed = 0;
        ASSERT_NE(g_pSprite, nullptr);
        ASSERT_TRUE(LoadGameStrings(m_Strings));
        g_pStringTable = &m_Strings;
        // What the loading screen loads.
        ASSERT_EQ(g_Fonts[2].Load(62, 63, nullptr), 0);
        ASSERT_EQ(g_Fonts[1].Load(60, 61, nullptr), 0);
        ASSERT_EQ(g_Fonts[0].Load(59, 58, nullptr), 0);
        ASSERT_EQ(g_EffectsManager.LoadSprites(56), 0);
        ASSERT_EQ(g_InterfaceManager.LoadSprites(54), 0);
        ASSERT_EQ(g_InterfaceManager.LoadIngameSprites(49), 0);
        ASSERT_EQ(g_Board.LoadSprites(67), 0);
    }
    void TearDown() override
    {
        g_Board.FreeLevel();
        g_EffectsManager.Clear();
        g_GameMode = GameModeLogos;
        MouseProc(false, false, false, false, false, 0, 0, 0);
        g_bTransitionActive = 0;
        CGlDeviceTest::TearDown();
        g_pStringTable = nullptr;
        g_szExeFolder[0] = g_szUserDataFolder[0] = g_szTempFile[0] = 0;
    }

    // One frame moved and drawn; its pixels.
    std::vector<DWORD> Step()
    {
        m_fTime += kDt;
        OnFrameMove(m_pDevice, m_fTime, kDt);
        OnFrameRender(m_pDevice, m_fTime, kDt);
        return ReadBack(0, 0, 800, 600);
    }
    // One layer of the frame drawn alone over a clear colour, in the frame's 2D state.
    template <typename F> std::vector<DWORD> DrawAlone(D3DCOLOR clear, F draw)
    {
        BeginFrame2D(clear);
        m_pDevice->SetMaterial(&g_Material);
        m_pDevice->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        draw();
        g_pSprite->End();
        m_pDevice->EndScene();
        return ReadBack(0, 0, 800, 600);
    }
    std::string ErrorLog()
    {
        std::string text;
        ReadTextFile(m_Dir / "error.log", text);
        return text;
    }
    static bool AllAppeared()
    {
        for (int col = 0; col < g_Board.m_iCols; ++col)
            for (int row = 0; row < g_Board.m_iRows; ++row)
            {
                const CPiece* pPiece = g_Board.m_ppCells[col][row].m_pPiece;
                if (pPiece && pPiece->m_fAppear < 1)
                    return false;
            }
        return true;
    }

    static constexpr float kDt = 0.04f;
    CTempDir m_Dir;
    CStringTable m_Strings;
    CTestProfile m_Profile{L"Drawing"};
    double m_fTime = 0;
};

TEST_F(BoardRunImage, BothShapesInPlayShowTheHudOverTheBackdropAndTheSummaryDarkensIt)
{
    const struct
    {
        int m_iShape, m_iGameType;
        const char* m_pszArtefact;
    } kRuns[] = {{0, GameTypeChain, "board-hex.png"}, {2, GameTypeExchange, "board-rect.png"}};
    for (const auto& r : kRuns)
    {
        SCOPED_TRACE(r.m_pszArtefact);
        SEntry::EnterPuzzle(r.m_iGameType, r.m_iShape, 1, true, 2027);
        MouseProc(false, false, false, false, false, 0, 400, 300);
        ASSERT_EQ(g_GameMode, GameModePuzzle);
        ASSERT_NE(g_Board.m_ppCells, nullptr);
        // In play once every piece has appeared and the level's title has gone.
        std::vector<DWORD> frame;
        int nFrame = 0;
        for (; nFrame < 500 && (nFrame < 13 || !AllAppeared() || g_Board.m_Flyers.GetSize() > 0); ++nFrame)
            frame = Step();
        ASSERT_TRUE(AllAppeared());
        ASSERT_EQ(g_Board.m_iState, BoardPlay);
        ASSERT_EQ(g_Board.m_fHudSlide, 0);
        SaveArtefact(r.m_pszArtefact, frame);

        // The top-left plate lies over the backdrop: where the HUD alone covers both a black and a white
        // ground, the frame shows the HUD's own colours.
        const float t = static_cast<float>(m_fTime);
        const std::vector<DWORD> overBlack = DrawAlone(0xFF000000, [&] { g_Board.RenderHUD(t); });
        const std::vector<DWORD> overWhite = DrawAlone(0xFFFFFFFF, [&] { g_Board.RenderHUD(t); });
        int nCovered = 0, nWrong = 0;
        for (int y = 0; y < 75; ++y)
            for (int x = 0; x < 160; ++x)
            {
                const size_t i = static_cast<size_t>(y * 800 + x);
                if (!ColourNear(overBlack[i], overWhite[i], 2))
                    continue;
                ++nCovered;
                nWrong += !ColourNear(frame[i], overBlack[i], 4);
            }
        EXPECT_GT(nCovered, 160 * 75 / 2) << "the plate covers most of its box";
        EXPECT_EQ(nWrong, 0);

        if (r.m_iShape != 2)
        {
            g_Board.FreeLevel();
            continue;
        }
        // Won and set into the win's last step: the HUD slides out, and the tally comes in and is done.
        g_Board.m_iState = BoardWon;
        g_Board.m_iSubState = 3;
        g_Board.m_fStateTime = 0;
        for (nFrame = 0; nFrame < 200 && !(g_Board.m_iState == BoardSummary && g_Board.m_bResultsDone); ++nFrame)
            frame = Step();
        ASSERT_EQ(g_Board.m_iState, BoardSummary);
        ASSERT_TRUE(g_Board.m_bResultsDone);
        frame = Step();
        SaveArtefact("summary.png", frame);
        // Left of the panel and above the side piece the backdrop shows at half its brightness.
        const std::vector<DWORD> backdrop = DrawAlone(0xFF000000, [&] { g_Back.Render(static_cast<float>(m_fTime)); });
        double fFrame = 0, fBackdrop = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 130; ++x)
            {
                fFrame += Brightness(frame[static_cast<size_t>(y * 800 + x)]);
                fBackdrop += Brightness(backdrop[static_cast<size_t>(y * 800 + x)]);
            }
        EXPECT_GT(fBackdrop, 130.0 * 300 * 60) << "a backdrop to darken";
        EXPECT_NEAR(fFrame / fBackdrop, 0.5, 0.05);
        g_Board.FreeLevel();
    }
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
}

} // namespace
