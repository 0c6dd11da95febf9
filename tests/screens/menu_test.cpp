// The main menu's hot spots on the recording device with the fixture's own menu: their hover, their
// press and the action each runs once it has played, the profile strip, the captions' scale, and the
// menu drawn over the level scene's swaying picture.
#include "scene_fixture.h"
#include "shell/high_scores.h"
#include "support/test_profile.h"

namespace
{

constexpr float kDt = 1.0f / 64.0f;

class MainMenu : public CSceneTest
{
protected:
    void SetUp() override
    {
        SetUpScene(m_Recorder.GetDevice());
        g_GameMode = GameModeMainMenu;
        g_Progress.introSeen() = 1;
        ASSERT_EQ(g_Back.ChangeState(MENU, 0, 0), 0);
        ASSERT_EQ(g_LevelScene.Prepare(scene_art::kPanelEntry, GameModeMainMenu), 0);
        g_ResourcePack.Close();
    }
    static std::pair<int, int> SpotCentre(int k)
    {
        return {scene_art::kSpots[k][0] + scene_art::kSpotSize / 2, scene_art::kSpots[k][1] + scene_art::kSpotSize / 2};
    }
    // Frames of the menu as frame move runs them.
    static void RunMenu(float fSeconds)
    {
        for (int i = 0; i < static_cast<int>(std::lround(fSeconds / kDt)); ++i)
            StepMenu();
    }
    static void StepMenu()
    {
        g_TickFlags.Advance(kDt);
        g_Back.Update(kDt, 0);
        g_LeftButtonEdge = g_bLeftDown ? MouseEdgeHeld : MouseEdgeUp;
        g_TickFlags.ClearRaised();
    }
    static void ClickMenu(int x, int y)
    {
        Mouse(true, x, y);
        StepMenu();
        Mouse(false, x, y);
    }
    // Whether the window system can open windows yet: a bare window of three words opens and goes.
    static bool WindowsOpen()
    {
        static const int kBare[3] = {17, 0, 0};
        if (!g_InterfaceManager.OpenWindow(kBare, 3, 1, 1, 0, 0, 0, 0.0f, 0, 0, 0.0f, 0.0f))
            return false;
        g_InterfaceManager.CloseAll(true);
        g_InterfaceManager.Update(0, 0);
        return true;
    }
    std::vector<SDrawRecord> DrawFrame(float t)
    {
        m_Recorder.ClearDraws();
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        g_LevelScene.Render(kDt, t, true);
        g_Back.Render(t);
        g_pSprite->End();
        std::vector<SDrawRecord> sprites;
        for (const SDrawRecord& record : m_Recorder.GetDraws())
            if (record.m_eKind == DRAW_SPRITE)
                sprites.push_back(record);
        return sprites;
    }

    CRecordingDevice m_Recorder;
};

TEST_F(MainMenu, AHotSpotLightsInATenthOfASecondSparklesOnTheQuarterAndAsksForItsRow)
{
    const int kRows[4] = {11, 12, 14, 15};
    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        g_EffectsManager.Clear();
        const auto centre = SpotCentre(k);
        Mouse(false, centre.first, centre.second);
        int nFrames = 0;
        while (g_Back.m_fHover[k] < 1.0f && nFrames < 64)
        {
            StepMenu();
            ++nFrames;
            EXPECT_EQ(g_InterfaceManager.m_iBoxRow, kRows[k]);
        }
        EXPECT_EQ(nFrames, 7) << "10 a second, 0.1 s and the frame that passes it";
        // Lit, it sparkles on every quarter-second tick, within 0.7 of its radius, in the additive layer.
        const size_t nBefore = g_EffectsManager.m_SpriteParticles.size();
        RunMenu(1.0f);
        EXPECT_EQ(g_EffectsManager.m_SpriteParticles.size() - nBefore, 4u);
        for (const CSpriteParticle& p : g_EffectsManager.m_SpriteParticles)
        {
            EXPECT_EQ(p.m_Sprite.m_iAnim, 9);
            EXPECT_EQ(p.m_byLayers, LayerScreenAdditive);
            EXPECT_LE(std::hypot(p.m_fX - centre.first, p.m_fY - centre.second),
                      0.7f * scene_art::kSpotSize / 2 + 0.01f);
            EXPECT_EQ(p.m_Colour >> 24, 0x7Fu);
        }
        // Away from it the light goes in a tenth of a second and the box hides.
        Mouse(false, 500, 300);
        RunMenu(0.125f);
        EXPECT_EQ(g_Back.m_fHover[k], 0.0f);
        EXPECT_EQ(g_InterfaceManager.m_iBoxRow, -1);
    }
    // The profile strip asks for its own row.
    Mouse(false, 100, 560);
    StepMenu();
    EXPECT_EQ(g_InterfaceManager.m_iBoxRow, 13);
}

TEST_F(MainMenu, APressPlaysDownInATenthToAFifthOfASecondAndThenActs)
{
    const struct
    {
        BYTE bIntroSeen;
        int iMode, iType;
    } cases[] = {{1, GameModeLevelScene, TransitionZoom}, {0, GameModeComics, TransitionTurn}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.bIntroSeen));
        g_bTransitionActive = 0;
        g_Progress.introSeen() = c.bIntroSeen;
        const auto centre = SpotCentre(0);
        Mouse(false, centre.first, centre.second);
        RunMenu(0.125f);
        ClickMenu(centre.first, centre.second);
        EXPECT_EQ(g_Back.m_fHotSpot[0], 1.0f);
        EXPECT_EQ(g_InterfaceManager.m_iBoxRow, -1) << "the play hot spot hides the box at once";
        int nFrames = 0;
        while (!g_bTransitionActive && nFrames < 64)
        {
            StepMenu();
            ++nFrames;
            EXPECT_EQ(g_InterfaceManager.m_iBoxRow, -1) << "and keeps it hidden while pressed";
        }
        EXPECT_GT(nFrames * kDt, 0.1f);
        EXPECT_LE(nFrames * kDt, 0.2f + kDt);
        EXPECT_EQ(g_Back.m_fHover[0], -1.0f);
        EXPECT_EQ(g_iTransitionMode, c.iMode);
        EXPECT_EQ(g_iTransitionA, 0);
        EXPECT_EQ(g_iTransitionB, 0);
        // The press stays until the menu is entered again.
        EXPECT_EQ(g_Back.m_fHotSpot[0], 1.0f);
        g_Back.ChangeState(NONE, 0, 0);
        ASSERT_EQ(g_Back.ChangeState(MENU, 0, 0), 0);
    }
}

TEST_F(MainMenu, AClickSetsTheFlagsOfTheSpotsUnderItAndClearsTheOthers)
{
    for (float& f : g_Back.m_fHotSpot)
        f = 1.0f;
    ClickMenu(500, 300);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(g_Back.m_fHotSpot[k], 0.0f) << k;
    for (int k = 0; k < 4; ++k)
    {
        const auto centre = SpotCentre(k);
        EXPECT_FALSE(g_Back.OnClick(centre.first, centre.second));
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(g_Back.m_fHotSpot[j], j == k ? 1.0f : 0.0f) << k << " " << j;
    }
    // A circle, not its box: the corner of the box is outside.
    g_Back.OnClick(scene_art::kSpots[1][0] + 3, scene_art::kSpots[1][1] + 3);
    EXPECT_EQ(g_Back.m_fHotSpot[1], 0.0f);
}

TEST_F(MainMenu, AnOpenWindowHoldsTheMenuStill)
{
    OpenBareWindow();
    g_InterfaceManager.m_iBoxRow = 7;
    const auto centre = SpotCentre(2);
    Mouse(false, centre.first, centre.second);
    RunMenu(0.5f);
    ClickMenu(centre.first, centre.second);
    RunMenu(0.5f);
    EXPECT_EQ(g_Back.m_fHover[2], 0.0f);
    EXPECT_EQ(g_Back.m_fHotSpot[2], 0.0f);
    EXPECT_TRUE(g_EffectsManager.m_SpriteParticles.empty());
    EXPECT_EQ(g_InterfaceManager.m_iBoxRow, 7) << "the menu leaves the box alone";
    CloseWindows();
    RunMenu(0.125f);
    EXPECT_EQ(g_Back.m_fHover[2], 1.0f);
}

TEST_F(MainMenu, WithoutAPlayStyleThePlaySpotOpensItsWindowAndAHighScoreEntryOpensTheTableAtOnce)
{
    CTestProfile profile(L"Menu");
    const bool bWindows = WindowsOpen();
    g_Progress.timedMode() = -1;
    const auto centre = SpotCentre(0);
    ClickMenu(centre.first, centre.second);
    RunMenu(0.5f);
    EXPECT_FALSE(g_bTransitionActive) << "no transition without a play style";
    if (bWindows)
    {
        ASSERT_EQ(g_InterfaceManager.GetWindowCount(), 1) << "once";
        EXPECT_NE(g_InterfaceManager.FindWindow(WND_PLAYSTYLE), nullptr);
        g_InterfaceManager.CloseAll(true);
        g_InterfaceManager.Update(0, 0);
    }

    // Entering the menu for the high scores: the table is built and opened on the first update. The
    // play-style window's closing lets its hot spot go.
    g_Back.m_fHotSpot[0] = 0.0f;
    g_Progress.totalScore() = 4321;
    g_HighScoreTable[0].score = 1;
    SetGameMode(GameModeMainMenu, 1, 0);
    ASSERT_EQ(g_Back.GetState(), MENU);
    const int iRow = BuildHighScoreTable();
    const uint32_t top = g_HighScoreTable[0].score;
    g_HighScoreTable[0].score = 1;
    Mouse(false, 500, 300);
    StepMenu();
    EXPECT_EQ(g_HighScoreTable[0].score, top) << "built again for the window";
    if (bWindows)
    {
        EXPECT_NE(g_InterfaceManager.FindWindow(WND_HIGHSCORES), nullptr);
        ASSERT_NE(g_InterfaceManager.FindElement(ID_HIGHSCORETABLE), nullptr);
        EXPECT_EQ(g_InterfaceManager.FindElement(ID_HIGHSCORETABLE)->m_iStringId, iRow);
    }
    else
        GTEST_LOG_(INFO) << "the windows themselves are not checked: the window system opens none yet";
}

TEST_F(MainMenu, TheMenuDrawsOverThePictureInItsOwnOrderAndTheCaptionsFitTheirSpots)
{
    m_Strings.SetString(1, L"Go");
    m_Strings.SetString(2, L"A very long caption");
    m_Strings.SetString(73, L"Hello Ada");
    m_Strings.SetString(74, L"Change");
    g_Back.m_fHover[1] = 0.5f;
    g_Back.m_fHover[3] = -0.5f;
    const float t = 0.25f;
    const std::vector<SDrawRecord> draws = DrawFrame(t);
    const std::vector<SName> names = Names();
    std::vector<std::string> order;
    std::vector<size_t> first;
    for (size_t i = 0; i < draws.size(); ++i)
    {
        const std::string name = Name(draws[i], names);
        if (order.empty() || name != "font" || order.back() != "font")
        {
            order.push_back(name);
            first.push_back(i);
        }
    }
    const std::vector<std::string> expected = {"43/0.0", "43/1.0", "43/2.0", "35/4.0", "35/0.0", "35/3.0",
                                               "35/1.0", "35/1.1", "35/1.2", "35/1.3", "56/7.0", "35/1.1",
                                               "35/1.4", "35/1.5", "35/1.6", "35/1.7", "font"};
    EXPECT_EQ(order, expected);
    ASSERT_EQ(order.size(), expected.size());
    for (size_t n = 0; n < draws.size(); ++n)
    {
        // The picture sways under its own transform, the menu stands under the screen's zoom.
        const D3DXMATRIX& world = draws[n].m_mWorld;
        EXPECT_FLOAT_EQ(world._41, n < 3 ? 10.0f * std::sin(0.2f * t) : 0.0f) << n;
        EXPECT_FLOAT_EQ(world._11, n < 3 ? 1.015f : 1.0f) << n;
    }
    EXPECT_EQ(draws[first[3]].m_mSprite._11, 4.0f) << "the shade four times larger";
    EXPECT_EQ(draws[first[5]].m_vPosition.x, 615.0f - 20.0f);
    EXPECT_EQ(draws[first[5]].m_vPosition.y, 145.0f - 30.0f);
    EXPECT_EQ(draws[first[7]].m_mSprite._41, -0.5f) << "lit: up and left by its light";
    EXPECT_EQ(draws[first[9]].m_mSprite._41, 0.5f) << "pressed: down and right";
    EXPECT_EQ(draws[first[9]].m_Colour, 0xFFCCCCCCu) << "and darker";
    EXPECT_EQ(draws[first[10]].m_dwDestBlend, static_cast<DWORD>(D3DBLEND_ONE));
    EXPECT_EQ(draws[first[10]].m_Colour >> 24, static_cast<DWORD>(0.5f * 0.3f * 255.0f));
    EXPECT_FLOAT_EQ(draws[first[10]].m_mSprite._41, scene_art::kSpots[1][0] + scene_art::kSpotSize / 2.0f);
    EXPECT_EQ(draws[first[11]].m_Colour >> 24, static_cast<DWORD>(0.5f * 0.5f * 255.0f));
    EXPECT_EQ(draws[first[12]].m_dwDestBlend, static_cast<DWORD>(D3DBLEND_INVSRCALPHA));

    // Each caption at its scale about its spot's centre: a short one capped, a long one fitted.
    const CBitmapFont& font = g_Fonts[0];
    size_t iGlyph = first.back();
    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        const int id = std::vector<int>{1, 4, 2, 12}[static_cast<size_t>(k)];
        const float fHover = g_Back.m_fHover[k];
        const float s = 0.01f * std::sin(2.0f * t);
        const float fFit =
            0.75f * scene_art::kSpotSize / font.GetTextWidth(m_Strings.GetGlyphs(id), m_Strings.GetLength(id)) + s;
        const float fScale = std::min((k == 0 ? 0.8f : 0.6f) + s, fFit) + 0.03f * fHover;
        EXPECT_TRUE(k != 2 || fFit < 0.6f) << "the long caption is fitted";
        ASSERT_LT(iGlyph, draws.size());
        const SDrawRecord& glyph = draws[iGlyph];
        EXPECT_FLOAT_EQ(glyph.m_mSprite._11, fScale);
        EXPECT_FLOAT_EQ(glyph.m_mSprite._41, scene_art::kSpots[k][0] + 45.0f - 2.0f * fHover);
        EXPECT_FLOAT_EQ(glyph.m_mSprite._42,
                        scene_art::kSpots[k][1] + 45.0f - 5.0f + font.m_iLineHeight * fScale * 0.4f - 2.0f * fHover);
        // On to the next caption's glyphs.
        int nShown = 0;
        for (int g = 0; g < m_Strings.GetLength(id); ++g)
            nShown += font.HasGlyph(m_Strings.GetGlyphs(id)[g]);
        iGlyph += static_cast<size_t>(nShown);
    }
    // Then the greeting and the strip, the strip lit while the mouse is on it.
    ASSERT_LT(iGlyph, draws.size());
    EXPECT_EQ(draws[iGlyph].m_pTexture, g_Fonts[1].GetTexture());
    EXPECT_EQ(draws.back().m_pTexture, g_Fonts[2].GetTexture());
    EXPECT_EQ(draws.back().m_Colour, 0xFFFFFFFFu);
    Mouse(false, 200, 570);
    EXPECT_EQ(DrawFrame(t).back().m_Colour, 0xFFCCCCFFu);
    g_bTransitionActive = 1;
    EXPECT_EQ(DrawFrame(t).back().m_Colour, 0xFFFFFFFFu) << "not while a transition runs";
}

} // namespace
