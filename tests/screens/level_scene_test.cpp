// The level screen on the recording device with the fixture's own sets: the chapter and interlude of
// each progress, its preparation, the buttons' press and what each leads to, the celebrations with
// their particles drawn from a seeded generator, the chapter change, the progress slots and the
// drawing order under its two world transforms.
#include "scene_fixture.h"
#include "support/test_profile.h"

namespace
{

constexpr float kDt = 1.0f / 64.0f;

class LevelScene : public CSceneTest
{
protected:
    void SetUp() override { SetUpScene(m_Recorder.GetDevice()); }

    // The scene entered from that mode at that progress, with its panel shown.
    static void Enter(int iLevel, int iStage, int iFromMode = GameModeMainMenu)
    {
        Progress(iLevel, iStage);
        ASSERT_EQ(g_LevelScene.Prepare(scene_art::kPanelEntry, iFromMode), 0);
        g_ResourcePack.Close();
    }
    std::vector<SDrawRecord> Draw(const std::function<void()>& draw)
    {
        m_Recorder.ClearDraws();
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        draw();
        g_pSprite->End();
        std::vector<SDrawRecord> sprites;
        for (const SDrawRecord& record : m_Recorder.GetDraws())
            if (record.m_eKind == DRAW_SPRITE)
                sprites.push_back(record);
        return sprites;
    }
    // The names of the draws, one for each.
    std::vector<std::string> Named(const std::vector<SDrawRecord>& draws) const
    {
        const std::vector<SName> names = Names();
        std::vector<std::string> out;
        for (const SDrawRecord& draw : draws)
            out.push_back(Name(draw, names));
        return out;
    }
    // The same with each run of glyphs and of an icon's pieces as one.
    std::vector<std::string> Order(const std::vector<SDrawRecord>& draws) const
    {
        std::vector<std::string> out;
        for (const std::string& name : Named(draws))
            if (out.empty() || name != out.back() || (name != "font" && name.rfind("21/", 0) != 0))
                out.push_back(name);
        return out;
    }
    static std::vector<CSpriteParticle> Particles() { return g_EffectsManager.m_SpriteParticles; }

    CRecordingDevice m_Recorder;
};

// Every field a particle is made with.
void ExpectSameParticle(const CSpriteParticle& p, const CSpriteParticle& q, const std::string& what)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(p.m_Sprite.m_iAnim, q.m_Sprite.m_iAnim);
    EXPECT_EQ(p.m_Sprite.m_iStep, q.m_Sprite.m_iStep);
    EXPECT_EQ(p.m_bAnimate, q.m_bAnimate);
    EXPECT_FLOAT_EQ(p.m_fX, q.m_fX);
    EXPECT_FLOAT_EQ(p.m_fY, q.m_fY);
    EXPECT_FLOAT_EQ(p.m_fVelX, q.m_fVelX);
    EXPECT_FLOAT_EQ(p.m_fVelY, q.m_fVelY);
    EXPECT_EQ(p.m_fAccX, q.m_fAccX);
    EXPECT_EQ(p.m_fAccY, q.m_fAccY);
    EXPECT_FLOAT_EQ(p.m_fLifetime, q.m_fLifetime);
    EXPECT_FLOAT_EQ(p.m_fScale, q.m_fScale);
    EXPECT_FLOAT_EQ(p.m_fScaleRate, q.m_fScaleRate);
    EXPECT_FLOAT_EQ(p.m_fRotation, q.m_fRotation);
    EXPECT_FLOAT_EQ(p.m_fSpin, q.m_fSpin);
    EXPECT_FLOAT_EQ(p.m_fFadeOut, q.m_fFadeOut);
    EXPECT_FLOAT_EQ(p.m_fFadeIn, q.m_fFadeIn);
    EXPECT_EQ(p.m_Colour, q.m_Colour);
    EXPECT_EQ(p.m_byLayers, q.m_byLayers);
}

double Rand() { return static_cast<double>(crt::rand()); }

TEST_F(LevelScene, TheLevelPositionGivesTheChapterTheInterludeDueAndTheLevelShown)
{
    const struct
    {
        int L, S, iChapter, iKind, iShown;
    } cases[] = {
        {0, -1, 1, 0, 0},
        {0, 0, 1, -1, 0},
        {5, 1, 1, -1, 5},
        {12, 0, 1, 1, 11},
        {12, 1, 1, 2, 11},
        {12, 2, 1, -1, 12},
        {24, 2, 1, 3, 23},
        {24, -1, 2, 0, 23},
        {24, 0, 2, -1, 24},
        {36, 1, 2, 2, 35},
        {95, 2, 4, -1, 95},
        {96, 2, 4, 3, 95},
        // The last level with any other stage is the last interlude again: the game's end follows.
        {96, -1, 4, 3, 95},
        {96, 0, 4, 3, 95},
        {96, 1, 4, 3, 95},
    };
    for (const auto& c : cases)
    {
        g_Progress.level() = c.L;
        g_Progress.interludeStage() = c.S;
        int iChapter = 0, iKind = 0;
        EXPECT_EQ(g_LevelScene.GetLevelPosition(&iChapter, &iKind), c.iShown) << c.L << ", " << c.S;
        EXPECT_EQ(iChapter, c.iChapter) << c.L << ", " << c.S;
        EXPECT_EQ(iKind, c.iKind) << c.L << ", " << c.S;
    }
}

TEST_F(LevelScene, PreparingSetsTheCaptionsTheArrivalAndTheChoicesAndLoadsEachPictureOnce)
{
    const std::string level = WideToUtf8(m_Strings.GetText(80)), interlude = WideToUtf8(m_Strings.GetText(180));
    const struct
    {
        int L, S, iFrom;
        int iArrival, iSheet;
        std::string caption;
    } cases[] = {
        {3, 0, GameModePuzzle, ArrivalFromLevel, 43, level + " 4"},
        {24, -1, GameModeHiddenObjects, ArrivalChapterChange, 43, interlude + " 2 - 1"},
        {24, -1, GameModeMainMenu, ArrivalPlain, 44, interlude + " 2 - 1"},
        {12, 0, GameModeHiddenObjects, ArrivalPlain, 43, interlude + " 1 - 2"},
        {50, 2, GameModeLevelScene, ArrivalPlain, 45, level + " 51"},
        {96, -1, GameModeHiddenObjects, ArrivalPlain, 46, interlude + " 4 - 4"},
        {80, 0, GameModePuzzle, ArrivalFromLevel, 46, level + " 81"},
    };
    g_Progress.totalScore() = 12345;
    g_Progress.gameType() = 2;
    g_Progress.boardShape() = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.L << ", " << c.S << " from " << c.iFrom);
        Enter(c.L, c.S, c.iFrom);
        EXPECT_EQ(g_iLevelSceneArrival, c.iArrival);
        EXPECT_EQ(g_LevelScene.m_iChapterSheet, c.iSheet);
        EXPECT_EQ(g_LevelScene.m_ChapterSprites.GetEntryIndex(), c.iSheet);
        EXPECT_TRUE(g_LevelScene.m_SceneSprites.IsLoaded());
        EXPECT_EQ(WideToUtf8(m_Strings.GetText(59)), c.caption);
        EXPECT_EQ(WideToUtf8(m_Strings.GetText(58)), "12345");
        EXPECT_EQ(g_LevelScene.m_bInterludeNext, c.caption.rfind(interlude, 0) == 0 ? 1 : 0);
        for (int b = 0; b < ButtonCount; ++b)
        {
            const bool bChosen = b == ButtonFirstGameType + 2 || b == ButtonFirstShape;
            EXPECT_EQ(g_LevelScene.m_fSelected[b], bChosen ? 1.0f : 0.0f) << b;
            EXPECT_EQ(g_LevelScene.m_fHighlight[b], bChosen ? -1.0f : 0.0f) << b;
        }
        EXPECT_EQ(g_LevelScene.m_fReveal, 0.0f);
        EXPECT_EQ(g_LevelScene.m_bPanelHidden, 0);
    }

    // The picture already loaded stays, even as the rest is reset; in the main menu the panel starts
    // part way shown.
    IDirect3DTexture9* pPicture = g_LevelScene.m_ChapterSprites.GetTextures().GetTexture(0);
    g_LevelScene.m_fHighlight[0] = 0.5f;
    g_Progress.level() = 90;
    g_GameMode = GameModeMainMenu;
    EXPECT_EQ(g_LevelScene.Prepare(scene_art::kPanelEntry, GameModeMainMenu), 0);
    EXPECT_EQ(g_LevelScene.m_ChapterSprites.GetTextures().GetTexture(0), pPicture);
    EXPECT_EQ(g_LevelScene.m_fHighlight[0], 0.0f);
    EXPECT_EQ(g_LevelScene.m_fReveal, 0.7f);

    // A picture of the wrong version fails, and the next preparation tries again.
    WritePack(false, {44});
    Progress(30, 0);
    EXPECT_EQ(g_LevelScene.Prepare(scene_art::kPanelEntry, GameModeLevelScene), 1);
    EXPECT_EQ(g_LevelScene.m_iChapterSheet, -1);
    WritePack(false);
    EXPECT_EQ(g_LevelScene.Prepare(scene_art::kPanelEntry, GameModeLevelScene), 0);
    EXPECT_EQ(g_LevelScene.m_iChapterSheet, 44);
    EXPECT_TRUE(g_LevelScene.m_ChapterSprites.IsLoaded());
}

TEST_F(LevelScene, StartAndBackRunTheirPressThenBeginTheTransitionTheProgressAsks)
{
    CTestProfile profile(L"Scene");
    const struct
    {
        int L, S, iButton;
        int iMode, a, b;
    } cases[] = {
        {0, -1, ButtonStart, GameModeHiddenObjects, 20, -1}, {12, 0, ButtonStart, GameModeHiddenObjects, 21, 0},
        {24, 2, ButtonStart, GameModeHiddenObjects, 21, 2},  {24, -1, ButtonStart, GameModeHiddenObjects, 24, -1},
        {3, 0, ButtonStart, GameModePuzzle, 3, 0},           {96, -1, ButtonStart, GameModeHiddenObjects, 33, 2},
        {12, 2, ButtonStart, GameModePuzzle, 12, 0},         {40, 1, ButtonBack, GameModeMainMenu, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.L << ", " << c.S << " button " << c.iButton);
        std::remove((m_Game / "user/Scene.sav").c_str());
        g_bTransitionActive = 0;
        Enter(c.L, c.S);
        Run(0.25f);
        ASSERT_EQ(g_LevelScene.m_fReveal, 1.0f);
        // Over the button it lights first; the press then takes it down to fully pressed.
        const auto centre = ButtonCentre(c.iButton);
        Mouse(false, centre.first, centre.second);
        Run(0.125f);
        ASSERT_EQ(g_LevelScene.m_fHighlight[c.iButton], 1.0f);
        Click(centre.first, centre.second);
        EXPECT_EQ(g_LevelScene.m_fSelected[c.iButton], 1.0f);
        EXPECT_EQ(g_InterfaceManager.m_iBoxRow, -1) << "the press hides the info box at once";
        int nFrames = 0;
        while (!g_bTransitionActive && nFrames < 64)
        {
            Step(kDt);
            ++nFrames;
        }
        ASSERT_TRUE(g_bTransitionActive);
        EXPECT_GT(nFrames * kDt, 0.1f);
        EXPECT_LE(nFrames * kDt, 0.2f + kDt);
        EXPECT_EQ(g_iTransitionMode, c.iMode);
        EXPECT_EQ(g_iTransitionA, c.a);
        EXPECT_EQ(g_iTransitionB, c.b);
        EXPECT_EQ(FileExistsOnDisk(m_Game / "user/Scene.sav"), c.iButton == ButtonBack) << "back saves";
    }
}

TEST_F(LevelScene, ButtonsChooseTheShapeAndTheGameTypeAndTwoCirclesUnderTheMousePressTogether)
{
    WritePack(true);
    g_LevelScene.Clear();
    g_Progress.gameType() = 1;
    g_Progress.boardShape() = 1;
    Enter(5, 0);
    Run(0.25f);
    // Buttons 7 and 8 overlap halfway; the point between their centres lies in both.
    Click(scene_art::ButtonX(7) + scene_art::kButtonSize - 8, scene_art::kButtonY + scene_art::kButtonSize / 2);
    EXPECT_EQ(g_Progress.gameType(), 3) << "the later one is set last";
    EXPECT_EQ(g_LevelScene.m_fSelected[ButtonFirstGameType + 2], 0.0f) << "cleared by the later one";
    EXPECT_EQ(g_LevelScene.m_fSelected[ButtonFirstGameType + 3], 1.0f);
    EXPECT_EQ(g_LevelScene.m_fSelected[ButtonFirstGameType + 1], 0.0f) << "the old choice is let go";
    const auto shape = ButtonCentre(ButtonFirstShape + 2);
    Click(shape.first, shape.second);
    EXPECT_EQ(g_Progress.boardShape(), 2);
    EXPECT_EQ(g_LevelScene.m_fSelected[ButtonFirstShape + 1], 0.0f);
    // The released choice rises back to rest; the new one sinks to pressed.
    Run(0.125f);
    EXPECT_EQ(g_LevelScene.m_fHighlight[ButtonFirstGameType + 1], 0.0f);
    EXPECT_EQ(g_LevelScene.m_fHighlight[ButtonFirstShape + 2], -1.0f);
    EXPECT_FALSE(g_bTransitionActive);
}

TEST_F(LevelScene, TheHidePanelButtonHidesItAndAClickWhileHiddenOnlyBringsItBack)
{
    Enter(5, 0);
    Run(0.25f);
    Mouse(false, 20, 20);
    Step(kDt);
    EXPECT_EQ(g_InterfaceManager.m_iBoxRow, 30);
    Click(20, 20);
    EXPECT_EQ(g_LevelScene.m_bPanelHidden, 1);
    EXPECT_EQ(g_InterfaceManager.m_iBoxRow, -1);
    Run(0.25f);
    EXPECT_EQ(g_LevelScene.m_fReveal, 0.0f);
    const auto start = ButtonCentre(ButtonStart);
    Click(start.first, start.second);
    EXPECT_EQ(g_LevelScene.m_bPanelHidden, 0);
    EXPECT_EQ(g_LevelScene.m_fSelected[ButtonStart], 0.0f) << "no button is pressed";
    Run(0.5f);
    EXPECT_FALSE(g_bTransitionActive);
    EXPECT_EQ(g_LevelScene.m_fReveal, 1.0f);
}

TEST_F(LevelScene, TheHoverAsksForEachButtonsAndAreasRowAndHidesTheBoxElsewhere)
{
    Enter(5, 0);
    Run(0.25f);
    const int kRows[ButtonCount] = {24, 19, 25, 26, 27, 20, 21, 22, 23};
    for (int b = 0; b < ButtonCount; ++b)
    {
        const auto centre = ButtonCentre(b);
        Mouse(false, centre.first, centre.second);
        Step(kDt);
        EXPECT_EQ(g_InterfaceManager.m_iBoxRow, kRows[b]) << b;
    }
    const struct
    {
        int x, y, iRow;
    } areas[] = {{100, 10, 31},
                 {760, 300, 29},
                 {10, 300, 28},
                 {50, 30, 30},
                 {400, 300, -1},
                 // Inside a button's box but outside its circle.
                 {scene_art::ButtonX(0) + 2, scene_art::kButtonY + 2, -1}};
    for (const auto& area : areas)
    {
        Mouse(false, area.x, area.y);
        Step(kDt);
        EXPECT_EQ(g_InterfaceManager.m_iBoxRow, area.iRow) << area.x << ", " << area.y;
    }
}

TEST_F(LevelScene, AGroupOfThreeLevelsCompletedBurstsAtItsSlotOnceThePanelIsIn)
{
    const struct
    {
        int L, S;
        int iSlot;            // -1: no burst
        bool bConversation73; // the mid-chapter conversation
    } cases[] = {{9, 0, 2, false}, {10, 0, -1, false}, {12, 0, 3, true}, {12, 1, 3, false}, {15, 2, 8, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.L << ", " << c.S);
        g_EffectsManager.Clear();
        g_Progress.conversationShown(73) = 0;
        Enter(c.L, c.S, GameModePuzzle);
        ASSERT_EQ(g_iLevelSceneArrival, ArrivalFromLevel);
        // Nothing while the panel fades in.
        Run(0.25f - kDt);
        EXPECT_TRUE(Particles().empty());
        EXPECT_EQ(g_iLevelSceneArrival, ArrivalFromLevel);
        crt::srand(77);
        Step(kDt);
        EXPECT_EQ(g_iLevelSceneArrival, ArrivalPlain);
        EXPECT_EQ(g_Progress.conversationShown(73), c.bConversation73 ? 1 : 0);
        EXPECT_EQ(g_InterfaceManager.FindWindow(WND_CONVERSATION) != nullptr, c.bConversation73);
        CloseWindows();
        if (c.iSlot < 0)
        {
            EXPECT_TRUE(Particles().empty());
            continue;
        }
        // A burst and a fountain in the top layer at the slot's centre, as the presets make them.
        float x, y;
        GetProgressSlotCentre(c.iSlot, &x, &y);
        CEffectsManager expected;
        crt::srand(77);
        expected.EmitBurst(x, y, 0xFFFFFFFF, LayerTopAdditive);
        expected.EmitFountain(x, y, LayerTopAdditive);
        const std::vector<CSpriteParticle> made = Particles();
        ASSERT_EQ(made.size(), expected.m_SpriteParticles.size());
        EXPECT_EQ(made[0].m_fX, x);
        EXPECT_EQ(made[0].m_fY, y);
        for (size_t i = 0; i < made.size(); ++i)
            ExpectSameParticle(made[i], expected.m_SpriteParticles[i], "particle " + std::to_string(i));
        // Once.
        Run(0.5f);
        EXPECT_EQ(Particles().size(), made.size());
    }
}

TEST_F(LevelScene, EachParticleIsDrawnFromTheGeneratorInItsOwnOrder)
{
    // Chapter 3: two finished chapters' badges sparkle and the picture's petals fall.
    Enter(50, 0);
    const double kPetalX[5][2] = {{355, 655.34}, {355, 655.34}, {485, 3276.7}, {552, 3276.7}, {616, 3276.7}};
    const double kPetalY[5] = {430, 430, 420, 423, 392};
    const int kPetalStep[5] = {0, 1, 0, 1, 1};
    const D3DCOLOR kBadgeColours[2] = {0x55E5E5F1, 0x55CAE2F8};
    CEffectsManager expected;
    crt::srand(31);
    for (int i = 0; i < 2; ++i)
    {
        const double x = 375.0 + 60.0 * i + Rand() / 1638.35, y = 402.0 + Rand() / 1638.35;
        const double vy = -20.0 - Rand() / 3276.7, spin = Rand() / 4095.875 - 4.0, scale = 0.8 + Rand() / 81917.5;
        expected.AddSpriteParticle(1, 0, 0, D3DXVECTOR2(float(x), float(y)), D3DXVECTOR2(0, 0),
                                   D3DXVECTOR2(0, float(vy)), 1.2f, float(scale), -0.2f, 0, float(spin), 0.3f, 0.1f,
                                   kBadgeColours[i], LayerScreenAdditive);
    }
    for (int k = 0; k < 5; ++k)
    {
        const double vx = Rand() / 5461.1665 - 3.0, vy = 50.0 - Rand() / 3276.7;
        const double x = kPetalX[k][0] + Rand() / kPetalX[k][1], y = kPetalY[k] + Rand() / 1638.35;
        const double scale = 1.0 + Rand() / 81917.5, life = 3.0 + Rand() / 16383.5;
        expected.AddSpriteParticle(30, 0, kPetalStep[k], D3DXVECTOR2(float(x), float(y)), D3DXVECTOR2(0, 0),
                                   D3DXVECTOR2(float(vx), float(vy)), float(life), float(scale), 0.2f, 0, 0, 0.3f, 0.6f,
                                   0xFFFFFFFF, LayerScreen);
    }
    // A lit button's sparkle: the start button fully lit under the mouse.
    const auto start = ButtonCentre(ButtonStart);
    {
        const double a = Rand() / 5215.03, fx = Rand() / 46810.0, fy = Rand() / 46810.0;
        DWORD rgb = 0;
        for (int i = 0; i < 3; ++i)
            rgb = rgb << 8 | static_cast<DWORD>((Rand() / 65534.0 + 0.5) * 255.0);
        const double scale = 0.7 + Rand() / 65534.0;
        const D3DXVECTOR2 p(float(start.first + std::cos(a) * 30.0 * fx),
                            float(start.second + std::sin(a) * 30.0 * fy));
        expected.AddSpriteParticle(9, 0, 0, p, D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0), 0.8f, float(scale), 0.5f, 0, 0,
                                   0.4f, 0.4f, 0x7F000000 | rgb, LayerScreenAdditive);
    }

    crt::srand(31);
    g_LevelScene.m_fHighlight[ButtonStart] = 1.0f;
    g_LevelScene.m_fReveal = 1.0f;
    Mouse(false, start.first, start.second);
    for (TickPeriod tick : {Tick50ms, Tick500ms, Tick250ms})
    {
        g_TickFlags.ClearRaised();
        g_TickFlags.m_bRaised[tick] = 1;
        g_LevelScene.Update(0, 0, false);
    }
    g_TickFlags.ClearRaised();
    const std::vector<CSpriteParticle> made = Particles();
    ASSERT_EQ(made.size(), 8u);
    for (size_t i = 0; i < made.size(); ++i)
        ExpectSameParticle(made[i], expected.m_SpriteParticles[i], "particle " + std::to_string(i));

    // The first chapters have too few badges for petals; the first none to sparkle.
    for (int L : {0, 30})
    {
        g_EffectsManager.Clear();
        Enter(L, 0);
        g_TickFlags.m_bRaised[Tick50ms] = g_TickFlags.m_bRaised[Tick500ms] = 1;
        g_LevelScene.Update(0, 0, false);
        g_TickFlags.ClearRaised();
        EXPECT_EQ(Particles().size(), L == 0 ? 0u : 1u) << L;
    }
}

TEST_F(LevelScene, AnOpenWindowHoldsTheSceneStill)
{
    CTestProfile profile(L"Scene");
    Enter(9, 0, GameModePuzzle);
    OpenBareWindow();
    const auto back = ButtonCentre(ButtonBack);
    Mouse(false, back.first, back.second);
    g_TickFlags.m_bRaised[Tick50ms] = 1;
    Run(0.5f);
    Click(back.first, back.second);
    Run(0.5f);
    EXPECT_EQ(g_LevelScene.m_fReveal, 0.0f);
    EXPECT_EQ(g_LevelScene.m_fHighlight[ButtonBack], 0.0f);
    EXPECT_EQ(g_LevelScene.m_fSelected[ButtonBack], 0.0f);
    EXPECT_EQ(g_iLevelSceneArrival, ArrivalFromLevel);
    EXPECT_TRUE(Particles().empty());
    EXPECT_EQ(g_InterfaceManager.m_iBoxRow, -1);

    CloseWindows();
    Run(0.25f);
    EXPECT_EQ(g_LevelScene.m_fReveal, 1.0f);
    EXPECT_EQ(g_iLevelSceneArrival, ArrivalPlain);
    EXPECT_FALSE(Particles().empty());
}

TEST_F(LevelScene, InTheMainMenuOnlyTheBackdropRunsAndDraws)
{
    g_GameMode = GameModeMainMenu;
    g_Progress.conversationShown(78) = 0;
    Enter(1, 0, GameModeMainMenu);
    EXPECT_EQ(g_LevelScene.m_fReveal, 0.7f);
    const auto start = ButtonCentre(ButtonStart);
    for (int i = 0; i < 32; ++i)
    {
        Mouse(i % 2 == 0, start.first, start.second);
        g_TickFlags.Advance(kDt);
        g_LevelScene.Update(kDt, 0, true);
        g_TickFlags.ClearRaised();
        Draw([&] { g_LevelScene.Render(kDt, 0.5f * i, true); });
    }
    EXPECT_EQ(g_LevelScene.m_fReveal, 0.7f) << "the drawing holds it";
    EXPECT_EQ(g_LevelScene.m_fSelected[ButtonStart], 0.0f);
    EXPECT_EQ(g_LevelScene.m_fHighlight[ButtonStart], 0.0f);
    EXPECT_EQ(g_InterfaceManager.m_iBoxRow, -1);
    EXPECT_EQ(g_Progress.conversationShown(78), 0);

    // The picture and its foreground, under a sway of 10 pixels at 101.5 %.
    for (float t : {0.0f, 7.5f})
    {
        const std::vector<SDrawRecord> draws = Draw([&] { g_LevelScene.Render(kDt, t, true); });
        EXPECT_EQ(Named(draws), (std::vector<std::string>{"43/0.0", "43/1.0", "43/2.0"}));
        for (const SDrawRecord& draw : draws)
        {
            EXPECT_FLOAT_EQ(draw.m_mWorld._11, 1.015f);
            EXPECT_FLOAT_EQ(draw.m_mWorld._41, 10.0f * std::sin(0.2f * t));
            EXPECT_EQ(draw.m_mWorld._42, 0.0f);
        }
    }
}

TEST_F(LevelScene, TheChapterChangeRaisesTheBadgeFlashesInTheNewPictureAndShowsItsConversation)
{
    const struct
    {
        int L;
        int iOld, iNew;
        int iConversation; // -1 none
    } cases[] = {{24, 43, 44, 74}, {48, 44, 45, 76}, {72, 45, 46, 77}, {36, 43, 44, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.L);
        g_EffectsManager.Clear();
        for (int id = 71; id <= 78; ++id)
            g_Progress.conversationShown(id) = 0;
        Enter(c.L, -1, GameModeHiddenObjects);
        ASSERT_EQ(g_LevelScene.m_iChapterSheet, c.iOld);
        // The counted frames of each step.
        int nFrames[3] = {};
        bool bFlashed = false;
        for (int i = 0; i < 1000 && (i == 0 || g_LevelScene.m_iSequence == 1); ++i)
        {
            // Clicks wait for the change to end.
            Mouse(i == 10, 400, 300);
            Step(kDt);
            Mouse(false, 400, 300);
            if (g_LevelScene.m_iSequence != 1)
                break;
            ++nFrames[g_LevelScene.m_iSequenceStep];
            EXPECT_EQ(g_LevelScene.m_bPanelHidden, 1);
            EXPECT_EQ(g_LevelScene.m_iChapterSheet, g_LevelScene.m_iSequenceStep < 2 ? c.iOld : c.iNew);
            if (g_LevelScene.m_iSequenceStep == 2 && !bFlashed)
            {
                bFlashed = true;
                EXPECT_EQ(g_LevelScene.m_fReveal, 0.0f);
                // The flash and the burst at the finished chapter's badge.
                int iBadge = (c.L / 24 + 1) - 2;
                bool bAtBadge = false;
                for (const CSpriteParticle& p : Particles())
                    bAtBadge |= p.m_fX == 385.0f + 60.0f * static_cast<float>(iBadge) && p.m_fY == 412.0f &&
                                p.m_byLayers == LayerScreenAdditive;
                EXPECT_TRUE(bAtBadge);
            }
        }
        EXPECT_EQ(nFrames[0] + 1, 128) << "2 s with the frame it began in";
        EXPECT_EQ(nFrames[1], 16) << "0.25 s";
        EXPECT_EQ(nFrames[2], 32) << "0.5 s";
        EXPECT_EQ(g_LevelScene.m_iSequence, 0);
        EXPECT_EQ(g_LevelScene.m_bPanelHidden, 0);
        EXPECT_EQ(g_LevelScene.m_fReveal, 0.0f);
        for (int id = 71; id <= 78; ++id)
            EXPECT_EQ(g_Progress.conversationShown(id), id == c.iConversation ? 1 : 0) << id;
        // The panel comes back once the conversation is gone.
        EXPECT_EQ(g_InterfaceManager.FindWindow(WND_CONVERSATION) != nullptr, c.iConversation >= 0);
        CloseWindows();
        Run(0.25f);
        EXPECT_EQ(g_LevelScene.m_fReveal, 1.0f) << "the panel comes back";
    }
}

TEST_F(LevelScene, TheChapterChangeDrawsTheRisingBadgeTheShakeAndTheFlash)
{
    Enter(48, -1, GameModeHiddenObjects);
    Step(kDt);
    ASSERT_EQ(g_LevelScene.m_iSequence, 1);
    // Halfway up: the old picture, one badge in place and the new one at 610.
    g_LevelScene.m_fSequenceTime = 0.5f;
    std::vector<SDrawRecord> draws = Draw([&] { g_LevelScene.Render(kDt, 0, false); });
    std::vector<std::string> named = Named(draws);
    ASSERT_GE(named.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(named.begin(), named.begin() + 7),
              (std::vector<std::string>{"44/0.0", "44/3.0", "44/3.4", "44/3.4", "44/3.1", "44/1.0", "44/2.0"}))
        << "no soft light, no flash";
    EXPECT_EQ(draws[4].m_vPosition.x, 385.0f + 60.0f - 20.0f);
    EXPECT_EQ(draws[4].m_vPosition.y, 610.0f - 40.0f);
    // The shake moves the picture by up to 2 pixels, drawn from the generator as it draws.
    g_LevelScene.m_fReveal = 0.0f;
    crt::srand(9);
    const double fShake = Rand() / 8191.75 - 2.0;
    crt::srand(9);
    draws = Draw([&] { g_LevelScene.Render(kDt, 0, false); });
    EXPECT_FLOAT_EQ(draws[0].m_mWorld._41, -20.0f + static_cast<float>(fShake));
    EXPECT_FLOAT_EQ(draws[0].m_mWorld._11, 1.05f);

    // The flash fades in over the picture, ten times its size, then out over the new one.
    for (int iStep : {1, 2})
    {
        g_LevelScene.m_iSequenceStep = iStep;
        g_LevelScene.m_fSequenceTime = 0.25f;
        named = Named(draws = Draw([&] { g_LevelScene.Render(kDt, 0, false); }));
        const auto flash = std::find(named.begin(), named.end(), "56/28.0");
        ASSERT_NE(flash, named.end()) << iStep;
        const SDrawRecord& draw = draws[static_cast<size_t>(flash - named.begin())];
        EXPECT_EQ(draw.m_Colour >> 24, iStep == 1 ? 63u : 191u);
        EXPECT_EQ(draw.m_mSprite._11, 10.0f);
        // The new badge stands in place in the flash; once it fades out, it is one of the finished ones.
        EXPECT_EQ(std::count(named.begin(), named.end(), "44/3.1"), 1);
        EXPECT_EQ(std::count(named.begin(), named.end(), "44/3.5"), iStep == 1 ? 0 : 2);
    }
}

TEST_F(LevelScene, TheProgressSlotsShowTheChapterDoneTheGroupUnderWayAndWhatIsStillAhead)
{
    // Per slot: d done, p the group under way, x dimmed, i the interlude marks, m the marker alone.
    const struct
    {
        int L, S;
        const char* slots;
        int nLit, nMarks;
    } cases[] = {
        {0, -1, "mmmmiiiimmmm", 0, 0}, {3, 0, "dpxxiiiimmmm", 0, 0},  {12, 0, "ddddiiiimmmm", 0, 0},
        {12, 2, "ddddddddpxxx", 0, 8}, {13, 2, "ddddddddpxxx", 1, 8}, {24, 2, "dddddddddddd", 0, 8},
        {38, 1, "ddddpxxxmmmm", 2, 4}, {44, 2, "ddddddddddpx", 2, 8},
    };
    constexpr D3DCOLOR kWhite = 0xFFFFFFFF, kDim = 0xB24C4C4C;
    // A draw under the slot's transform (55 % about its centre), or a setting at the slot's top-left
    // corner under none, cut to the height given.
    struct SExpected
    {
        std::string m_Name;
        D3DCOLOR m_Colour;
        int iSlot;
        bool m_bSetting;
        LONG m_nHeight;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.L << ", " << c.S);
        Enter(c.L, c.S);
        g_LevelScene.m_fReveal = 1.0f;
        const int rem = c.L % 24 % 3;
        auto icon = [](int i) { return "21/" + std::to_string(3 + i / 4) + "." + std::to_string(i % 4); };
        std::vector<SExpected> expected;
        // An icon is three pieces.
        auto addIcon = [&](int i, D3DCOLOR colour)
        {
            for (int j = 0; j < 3; ++j)
                expected.push_back({icon(i), colour, i, false, 0});
        };
        for (int i = 0; i < 12; ++i)
            switch (c.slots[i])
            {
            case 'd':
                expected.push_back({"38/3.1", kWhite, i, true, scene_art::kSettingSize});
                addIcon(i, kWhite);
                break;
            case 'p':
                if (rem > 0)
                    expected.push_back({"38/3.1", kWhite, i, true, rem * scene_art::kSettingSize / 3});
                addIcon(i, kDim);
                break;
            case 'x':
                addIcon(i, kDim);
                break;
            case 'i':
                expected.push_back({"38/5.0", kWhite, i, false, 0});
                expected.push_back({"38/8.0", kWhite, i, false, 0});
                break;
            default:
                expected.push_back({"38/8.0", kWhite, i, false, 0});
                break;
            }
        const int iUnderWay = static_cast<int>(std::string(c.slots).find('p'));
        for (int j = 0; j < c.nLit; ++j)
            expected.push_back({icon(iUnderWay), kWhite, iUnderWay, false, 0});
        for (int i = 0; i < c.nMarks; ++i)
            expected.push_back({"38/7.0", kWhite, i, false, 0});

        const std::vector<SDrawRecord> draws = Draw([&] { g_LevelScene.RenderProgress(0); });
        const std::vector<std::string> named = Named(draws);
        ASSERT_EQ(named.size(), expected.size()) << testing::PrintToString(named);
        for (size_t n = 0; n < draws.size(); ++n)
        {
            const SExpected& e = expected[n];
            const SDrawRecord& draw = draws[n];
            SCOPED_TRACE(testing::Message() << "draw " << n << ", slot " << e.iSlot);
            EXPECT_EQ(named[n], e.m_Name);
            EXPECT_EQ(draw.m_Colour, e.m_Colour);
            float x, y;
            GetProgressSlotCentre(e.iSlot, &x, &y);
            if (e.m_bSetting)
            {
                EXPECT_EQ(draw.m_mSprite._11, 1.0f);
                EXPECT_EQ(draw.m_vPosition.x, x - 20.0f);
                EXPECT_EQ(draw.m_vPosition.y, y - 20.0f);
                EXPECT_EQ(draw.m_SourceRect.bottom - draw.m_SourceRect.top, e.m_nHeight);
            }
            else
            {
                EXPECT_EQ(draw.m_mSprite._11, 0.55f);
                EXPECT_EQ(draw.m_mSprite._41, x);
                EXPECT_EQ(draw.m_mSprite._42, y);
            }
        }
        // The group under way lights its icon piece by piece, one a level.
        for (int j = 0; j < c.nLit; ++j)
            EXPECT_EQ(draws[draws.size() - static_cast<size_t>(c.nMarks + c.nLit - j)].m_vPosition.x,
                      -15.0f + 10.0f * j);
    }
}

TEST_F(LevelScene, AMedalShowsByTheBoardShapeAndTheRandomShapeShowsOneOfTwoDimmer)
{
    // Game type 0 is button 5: rectangular bit 0, hexagonal bit 4.
    const struct
    {
        int iShape, iMedals, iGameType;
        D3DCOLOR colour; // 0: not drawn
    } cases[] = {
        {1, 0x00, 1, 0x00FFFFFF}, {1, 0x01, 1, 0xB2FFFFFF}, {1, 0x10, 1, 0xB2FFFFFF}, {1, 0x11, 1, 0xFFFFFFFF},
        {1, 0x11, 0, 0xFF999999}, {1, 0x10, 0, 0xB2999999}, {0, 0x10, 1, 0xFFFFFFFF}, {0, 0x01, 1, 0},
        {0, 0x11, 0, 0xFF999999}, {2, 0x01, 1, 0xFFFFFFFF}, {2, 0x10, 1, 0},          {2, 0x02, 1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "shape " << c.iShape << ", medals " << c.iMedals << ", type "
                                        << c.iGameType);
        g_Progress.boardShape() = c.iShape;
        g_Progress.gameType() = c.iGameType;
        g_Progress.levelMedals(7) = c.iMedals;
        Enter(7, 0);
        // The chosen game type fully pressed, the other at rest.
        Run(0.25f);
        const std::vector<SDrawRecord> draws = Draw([&] { g_LevelScene.Render(kDt, 0, false); });
        const std::vector<std::string> named = Named(draws);
        const auto button = std::find(named.begin(), named.end(), "38/4.5");
        ASSERT_NE(button, named.end());
        const bool bDrawn = *(button + 1) == "38/7.1";
        EXPECT_EQ(bDrawn, c.colour != 0);
        if (bDrawn)
        {
            const SDrawRecord& medal = draws[static_cast<size_t>(button + 1 - named.begin())];
            EXPECT_EQ(medal.m_Colour, c.colour);
            EXPECT_EQ(medal.m_vPosition.x, scene_art::ButtonX(5) + 30.0f - 10.0f) << "centred on the button";
            EXPECT_EQ(medal.m_mSprite._41, c.iGameType == 0 ? 1.0f : 0.0f) << "with the button's press";
        }
    }
}

TEST_F(LevelScene, TheSceneDrawsThePictureThenThePanelEachUnderItsWorldTransform)
{
    // Chapter 3 at level 50: two badges, the soft light; the panel half in, start lit, a shape and a
    // game type chosen.
    g_Progress.gameType() = 1;
    g_Progress.boardShape() = 1;
    Enter(50, 0);
    g_LevelScene.m_fReveal = 0.5f;
    g_LevelScene.m_fHighlight[ButtonStart] = 1.0f;
    const float t = 1.0f;
    const std::vector<SDrawRecord> draws = Draw([&] { g_LevelScene.Render(kDt, t, false); });
    const std::vector<std::string> order = Order(draws), named = Named(draws);
    const std::vector<std::string> picture = {"45/0.0", "45/4.0", "45/3.0", "45/3.4", "45/3.4",
                                              "45/3.1", "45/3.5", "45/3.5", "45/1.0", "45/2.0"};
    std::vector<std::string> panel;
    for (int b = 0; b < ButtonCount; ++b)
    {
        panel.push_back("38/4." + std::to_string(b));
        if (b >= ButtonFirstGameType)
            panel.push_back("38/7.1");
    }
    panel.insert(panel.end(),
                 {"56/7.1", "38/4.0", "38/0.0", "38/0.1", "38/0.3", "font", "38/1.0", "38/2.0", "38/3.0", "font"});
    ASSERT_GE(order.size(), picture.size() + panel.size() + 2);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 10), picture);
    EXPECT_EQ(std::vector<std::string>(order.begin() + 10, order.begin() + 10 + static_cast<long>(panel.size())),
              panel);
    EXPECT_EQ(std::vector<std::string>(order.end() - 2, order.end()), (std::vector<std::string>{"38/4.12", "38/4.15"}))
        << "the chosen shape's and game type's lights last";

    for (size_t i = 0; i < draws.size(); ++i)
    {
        const D3DXMATRIX& world = draws[i].m_mWorld;
        if (i < picture.size())
        {
            // 102.5 % about the centre as the panel is half in.
            EXPECT_FLOAT_EQ(world._11, 1.025f) << named[i];
            EXPECT_FLOAT_EQ(world._41, -10.0f);
            EXPECT_FLOAT_EQ(world._42, -7.5f);
        }
        else
        {
            EXPECT_FLOAT_EQ(world._11, 1.5f) << named[i];
            EXPECT_FLOAT_EQ(world._41, -200.0f);
            EXPECT_FLOAT_EQ(world._42, -150.0f);
        }
    }
    // The sprite transforms and colours that say where and how each is drawn: the n-th draw of a name.
    auto at = [&](const std::string& name, int n = 0) -> const SDrawRecord&
    {
        for (size_t i = 0; i < named.size(); ++i)
            if (named[i] == name && n-- == 0)
                return draws[i];
        ADD_FAILURE() << name << " not drawn";
        return draws[0];
    };
    EXPECT_EQ(at("45/4.0").m_mSprite._11, 2.0f) << "(50, 0) at twice the size";
    EXPECT_EQ(at("45/4.0").m_vPosition.x, 50.0f);
    EXPECT_EQ(at("45/4.0").m_Colour >> 24, static_cast<DWORD>((0.8f + 0.2f * std::sin(2.0f * t)) * 255.0f));
    EXPECT_FLOAT_EQ(at("45/3.5").m_mSprite._11, 1.8f * std::cos(0.2f * t));
    EXPECT_FLOAT_EQ(at("45/3.5", 1).m_mSprite._11, 1.2f * std::cos(-0.5f * t));
    EXPECT_EQ(at("45/3.5").m_mSprite._41, 445.0f);
    EXPECT_EQ(at("38/4.0").m_mSprite._41, -1.0f) << "lit: a pixel up and left";
    EXPECT_EQ(at("38/4.3").m_mSprite._41, 1.0f) << "pressed: a pixel down and right";
    EXPECT_EQ(at("38/4.3").m_Colour, 0x7F999999u);
    EXPECT_EQ(at("38/4.1").m_Colour, 0x7FFFFFFFu);
    EXPECT_EQ(at("56/7.1").m_Colour >> 24, static_cast<DWORD>(0.3f * 0.5f * 255.0f));
    EXPECT_EQ(at("56/7.1").m_dwDestBlend, static_cast<DWORD>(D3DBLEND_ONE));
    EXPECT_EQ(at("38/4.0", 1).m_Colour >> 24, static_cast<DWORD>(0.5f * 0.5f * 255.0f));
    EXPECT_EQ(at("38/0.0").m_dwDestBlend, static_cast<DWORD>(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(at("38/4.15").m_dwDestBlend, static_cast<DWORD>(D3DBLEND_ONE));
    EXPECT_EQ(at("38/4.15").m_Colour >> 24, static_cast<DWORD>(255.0f * 0.5f * (0.5f + 0.25f * (1 + std::sin(4.0f)))));
    // The bar: 50 levels of 96 shown from its bottom at 72 + H.
    const SDrawRecord& bar = at("38/0.1");
    EXPECT_EQ(bar.m_vPosition.y, 72.0f + scene_art::kBarH - 200.0f);
    EXPECT_EQ(bar.m_SourceRect.bottom - bar.m_SourceRect.top, 200);
    EXPECT_EQ(at("38/0.3").m_vPosition.y, 72.0f + scene_art::kBarH - 200.0f);
    EXPECT_EQ(at("38/0.3").m_vPosition.x, 5.0f);

    // Hidden, the panel is drawn clear at twice its size and the hint blinks under the picture at 105 %.
    g_LevelScene.m_bPanelHidden = 1;
    g_LevelScene.m_fReveal = 0.0f;
    for (float fTime : {2.25f, 2.75f})
    {
        const std::vector<SDrawRecord> hidden = Draw([&] { g_LevelScene.Render(kDt, fTime, false); });
        const std::vector<std::string> hiddenNames = Named(hidden);
        EXPECT_FLOAT_EQ(hidden[0].m_mWorld._11, 1.05f);
        ASSERT_EQ(hiddenNames.back(), "font");
        const SDrawRecord& hint = hidden.back();
        EXPECT_EQ(hint.m_Colour, fTime == 2.25f ? 0xFFCCE5FFu : 0xFFFFFFFFu);
        EXPECT_EQ(hint.m_mWorld._11, 1.0f) << "over the panel's transform";
        for (size_t i = 10; i + 1 < hidden.size(); ++i)
            EXPECT_TRUE(hidden[i].m_pTexture == g_Fonts[1].GetTexture() || hidden[i].m_Colour >> 24 == 0u) << i;
    }
}

} // namespace
