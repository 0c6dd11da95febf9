// The main menu and the level screen drawn on the real device with the fixture's own sets: the chapter
// picture through the menu's clear part and its sway, a lit hot spot, the level screen's buttons and
// bar, and the picture alone once the panel is hidden. The pixels are read back and compared with what
// the fixture's pictures put there.
#include "platform/graphics_test_support.h"
#include "scene_fixture.h"

namespace
{

constexpr float kDt = 1.0f / 64.0f;

int Brightness(DWORD c) { return Channel(c, 16) + Channel(c, 8) + Channel(c, 0); }

class SceneImage : public CSceneTestOn<CGlDeviceTest>
{
protected:
    void SetUp() override
    {
        CGlDeviceTest::SetUp();
        if (HasFatalFailure())
            return;
        SetUpScene(m_pDevice);
    }
    // One frame as frame render draws the mode: the scene, and in the main menu the menu over it.
    void DrawFrame(float t, bool bMenu)
    {
        BeginFrame2D(0xFF000000);
        ASSERT_EQ(g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE), S_OK);
        g_LevelScene.Render(kDt, t, bMenu);
        if (bMenu)
            g_Back.Render(t);
        ASSERT_EQ(g_pSprite->End(), S_OK);
        ASSERT_EQ(m_pDevice->EndScene(), S_OK);
    }
    // Whether the screen pixel shows the chapter picture as the picture transform places it, for the
    // columns that lie well inside a stripe; false for those near an edge.
    bool ExpectPicture(int x, int y, float fScale, float fOffsetX, int iSheet, std::string* pWhy)
    {
        const float px = (static_cast<float>(x) + 0.5f - fOffsetX) / fScale;
        const float fInStripe = std::fmod(px, static_cast<float>(scene_art::kStripe));
        if (fInStripe < 2.0f || fInStripe > scene_art::kStripe - 2.0f)
            return false;
        const SColour c = scene_art::ChapterColour(iSheet, static_cast<int>(px));
        const DWORD expected = 0xFF000000u | static_cast<DWORD>(c.r * 255.0f + 0.5f) << 16 |
                               static_cast<DWORD>(c.g * 255.0f + 0.5f) << 8 | static_cast<DWORD>(c.b * 255.0f + 0.5f);
        const DWORD actual = ReadBack(x, y, 1, 1)[0];
        if (!ColourNear(actual, expected, 6))
            *pWhy += " (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        return true;
    }
};

TEST_F(SceneImage, TheMenuShowsThePictureSwayingThroughItsClearPartAndALitHotSpotBrighter)
{
    g_GameMode = GameModeMainMenu;
    Progress(30, 0);
    ASSERT_EQ(g_Back.ChangeState(MENU, 0, 0), 0);
    ASSERT_EQ(g_LevelScene.Prepare(scene_art::kPanelEntry, GameModeMainMenu), 0);
    ASSERT_EQ(g_LevelScene.m_iChapterSheet, 44);
    // Hot spot 1 lit under the mouse.
    const int kLitX = scene_art::kSpots[1][0] + scene_art::kSpotSize / 2;
    const int kLitY = scene_art::kSpots[1][1] + scene_art::kSpotSize / 2;
    Mouse(false, kLitX, kLitY);
    for (int i = 0; i < 16; ++i)
        g_Back.Update(kDt, 0);
    ASSERT_EQ(g_Back.m_fHover[1], 1.0f);

    std::vector<DWORD> rows[2];
    const float kTimes[2] = {0.0f, 7.853982f};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(kTimes[i]);
        DrawFrame(kTimes[i], true);
        // Right of the menu's frame the picture shows at 101.5 %, moved by its sway.
        std::string wrong;
        int nChecked = 0;
        for (int x = scene_art::kMenuFrameW + 4; x < 780; x += 3)
            nChecked += ExpectPicture(x, 300, 1.015f, 10.0f * std::sin(0.2f * kTimes[i]), 44, &wrong);
        EXPECT_GT(nChecked, 60);
        EXPECT_EQ(wrong, "");
        rows[i] = ReadBack(scene_art::kMenuFrameW + 4, 300, 350, 1);
        // The frame itself covers the picture on the left.
        EXPECT_TRUE(ColourNear(ReadBack(30, 500, 1, 1)[0], 0xFF303040, 4));
        // The lit hot spot stands out from one at rest, below their captions.
        const int nLit = Brightness(ReadBack(kLitX, kLitY + 30, 1, 1)[0]);
        const int nRest = Brightness(ReadBack(scene_art::kSpots[2][0] + 45, scene_art::kSpots[2][1] + 75, 1, 1)[0]);
        EXPECT_GT(nLit, nRest + 60);
    }
    EXPECT_NE(rows[0], rows[1]) << "the picture swayed";
}

TEST_F(SceneImage, TheLevelScreenShowsTheButtonsAndTheBarAndHiddenOnlyThePictureAndTheHint)
{
    g_Progress.gameType() = 1;
    g_Progress.boardShape() = 1;
    Progress(13, 2);
    ASSERT_EQ(g_LevelScene.Prepare(scene_art::kPanelEntry, GameModeLevelScene), 0);
    Run(0.25f);
    ASSERT_EQ(g_LevelScene.m_fReveal, 1.0f);
    DrawFrame(0.25f, false);

    // The nine buttons, the chosen shape and game type darker as they are pressed.
    for (int b = 0; b < ButtonCount; ++b)
    {
        const bool bPressed = b == ButtonFirstShape + 1 || b == ButtonFirstGameType + 1;
        const DWORD colour = 0xE03020 + 0x1000 * static_cast<DWORD>(b);
        const float f = bPressed ? 0.6f : 1.0f;
        const DWORD expected = 0xFF000000u | static_cast<DWORD>(Channel(colour, 16) * f) << 16 |
                               static_cast<DWORD>(Channel(colour, 8) * f) << 8 |
                               static_cast<DWORD>(Channel(colour, 0) * f);
        const auto centre = ButtonCentre(b);
        EXPECT_TRUE(ColourNear(ReadBack(centre.first + 12, centre.second, 1, 1)[0], expected, 6))
            << b << ": " << std::hex << ReadBack(centre.first + 12, centre.second, 1, 1)[0];
    }
    // The bar filled by 13 levels of 96 from its bottom at 72 + H.
    const int nTop = 72 + scene_art::kBarH - scene_art::kBarH * 13 / 96;
    for (int y : {nTop + 8, (nTop + 72 + scene_art::kBarH) / 2, 72 + scene_art::kBarH - 2})
        EXPECT_TRUE(ColourNear(ReadBack(20, y, 1, 1)[0], 0xFF20E040, 4)) << y;
    for (int y : {nTop - 3, 100, 72 + scene_art::kBarH + 3})
        EXPECT_FALSE(ColourNear(ReadBack(20, y, 1, 1)[0], 0xFF20E040, 40)) << y;

    // Hidden: the picture at 105 % about the centre, no button, and the hint at the bottom.
    const auto hide = std::make_pair(20, 20);
    Click(hide.first, hide.second);
    Mouse(false, 400, 300);
    Run(0.25f);
    ASSERT_EQ(g_LevelScene.m_fReveal, 0.0f);
    DrawFrame(2.25f, false);
    std::string wrong;
    int nChecked = 0;
    for (int y : {100, 300, 550})
        for (int x = 2; x < 790; x += 5)
        {
            // Clear of the picture's own foreground at the top right.
            if (y < 80 && x > 680)
                continue;
            nChecked += ExpectPicture(x, y, 1.05f, -20.0f, 43, &wrong);
        }
    EXPECT_GT(nChecked, 300);
    EXPECT_EQ(wrong, "");
    int nHint = 0;
    for (DWORD c : ReadBack(250, 583, 300, 12))
        nHint += Channel(c, 0) > 200;
    EXPECT_GT(nHint, 20) << "the hint's letters, blue-white over the picture";
}

} // namespace
