// The board drawn through the game's own frame move and frame render on the recording device, over
// the built data set: the HUD slides in with the level's intro, and at the end of a won level it
// slides out, the tally comes in and the invitation to go on blinks, with nothing failing on the way.
#include "device_fixture.h"
#include "game/board.h"
#include "game/effects_manager.h"
#include "media/bitmap_font.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "shell/player_files.h"
#include "support/game_strings.h"
#include "support/test_profile.h"

namespace
{

constexpr float kDt = 0.04f;

// Where one piece of a picture lands: its texture, its rectangle and its place.
struct SPlacedPiece
{
    IDirect3DTexture9* m_pTexture;
    RECT m_Source;
    float m_fX, m_fY;
};

class BoardDrawRun : public FrameMoveOnDevice
{
protected:
    void SetUp() override
    {
        FrameMoveOnDevice::SetUp();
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
        g_GameMode = GameModeLogos;
        MouseProc(false, false, false, false, false, 0, 0, 0);
        g_bTransitionActive = 0;
        FrameMoveOnDevice::TearDown();
        g_pStringTable = nullptr;
    }

    void EnterLevel(int iShape, int iGameType)
    {
        EnterPuzzle(iGameType, iShape, 1, true, 2027);
        MouseProc(false, false, false, false, false, 0, 400, 300);
        ASSERT_EQ(g_GameMode, GameModePuzzle);
        ASSERT_NE(g_Board.m_ppCells, nullptr);
    }
    // One frame moved and drawn; the sprites it drew.
    std::vector<SDrawRecord> Step()
    {
        Frame(kDt);
        m_Recorder.ClearDraws();
        OnFrameRender(m_Recorder.GetDevice(), m_fTime, kDt);
        std::vector<SDrawRecord> sprites;
        for (const SDrawRecord& d : m_Recorder.GetDraws())
            if (d.m_eKind == DRAW_SPRITE)
                sprites.push_back(d);
        return sprites;
    }
    // The pieces of an in-game picture drawn at (x, y).
    static std::vector<SPlacedPiece> Placed(int iAnim, int iStep, int x, int y)
    {
        const CSpriteSet& set = g_InterfaceManager.m_IngameSprites;
        CSprite sprite(iAnim, x, y);
        sprite.m_iStep = iStep;
        std::vector<SPlacedPiece> placed;
        const SpriteFrame* pFrame = sprite.GetFrame(set);
        for (int i = 0; pFrame && i < static_cast<int>(pFrame->m_Pieces.size()); ++i)
        {
            const SpritePiece* pPiece = set.GetPiece(pFrame->m_Pieces[i]);
            const SpriteRect* pRect = set.GetRect(pPiece->m_iRect);
            placed.push_back({set.GetTextures().GetTexture(pRect->m_byTexture), pRect->m_Source,
                              static_cast<float>(x + pPiece->m_iDx), static_cast<float>(y + pPiece->m_iDy)});
        }
        return placed;
    }
    static bool Drawn(const std::vector<SDrawRecord>& draws, const SPlacedPiece& piece)
    {
        for (const SDrawRecord& d : draws)
            if (d.m_pTexture == piece.m_pTexture && d.m_SourceRect.left == piece.m_Source.left &&
                d.m_SourceRect.top == piece.m_Source.top && d.m_SourceRect.right == piece.m_Source.right &&
                d.m_SourceRect.bottom == piece.m_Source.bottom && d.m_vPosition.x == piece.m_fX &&
                d.m_vPosition.y == piece.m_fY && d.m_mSprite == g_mIdentity)
                return true;
        return false;
    }
    // Every piece of the picture is drawn at its place; a picture the set does not have yet passes.
    static bool Shows(const std::vector<SDrawRecord>& draws, int iAnim, int iStep, int x, int y)
    {
        bool bAll = true;
        for (const SPlacedPiece& piece : Placed(iAnim, iStep, x, y))
            bAll = bAll && Drawn(draws, piece);
        return bAll;
    }
    // The untransformed glyphs of a font.
    static std::vector<SDrawRecord> Text(const std::vector<SDrawRecord>& draws, int iFont)
    {
        std::vector<SDrawRecord> text;
        for (const SDrawRecord& d : draws)
            if (d.m_pTexture == g_Fonts[iFont].GetTexture() && d.m_mSprite == g_mIdentity)
                text.push_back(d);
        return text;
    }

    CStringTable m_Strings;
    CTestProfile m_Profile{L"Drawing"};
};

TEST_F(BoardDrawRun, TheHudSlidesInWithTheIntroAndOutAfterAWinBeforeTheTallyAndTheBlinkingInvitation)
{
    const struct
    {
        int m_iShape, m_iGameType;
    } kRuns[] = {{0, GameTypeChain}, {2, GameTypeExchange}};
    for (const auto& r : kRuns)
    {
        SCOPED_TRACE(testing::Message() << "shape " << r.m_iShape << ", game type " << r.m_iGameType);
        EnterLevel(r.m_iShape, r.m_iGameType);
        EXPECT_EQ(g_Board.m_bHexagonal, r.m_iShape == 0 ? 1 : 0);

        // The panels that show the slide are in the set.
        ASSERT_FALSE(Placed(0, 0, 0, 0).empty());
        ASSERT_FALSE(Placed(0, 1, 0, 0).empty());

        // In the intro's twelfth frame the left panel is still on its way; in the thirteenth all is in place.
        std::vector<SDrawRecord> draws;
        for (int nFrame = 1; nFrame <= 12; ++nFrame)
            draws = Step();
        ASSERT_GT(g_Board.m_fHudSlide, 0);
        EXPECT_FALSE(Shows(draws, 0, 0, 0, 0));
        EXPECT_TRUE(Shows(draws, 0, 0, static_cast<int>(-190 * g_Board.m_fHudSlide), 0));
        draws = Step();
        ASSERT_EQ(g_Board.m_fHudSlide, 0);
        EXPECT_EQ(g_Board.m_iState, BoardPlay);
        EXPECT_TRUE(Shows(draws, 0, 0, 0, 0)) << "the left panel";
        EXPECT_TRUE(Shows(draws, 0, 1, 0, 0)) << "the bottom panel";
        EXPECT_TRUE(Shows(draws, 0, 3, 0, 0)) << "the cover";
        EXPECT_TRUE(Shows(draws, 1, 0, 800, 0)) << "the timer";
        for (int i = 0; i < PowerUpCount; ++i)
            EXPECT_TRUE(Shows(draws, 0, 11 + i, 132 + 68 * i, 541)) << "bar " << i;

        // Set into the win's last step, the HUD slides out a frame's worth at a time until the summary.
        g_Board.m_iState = BoardWon;
        g_Board.m_iSubState = 3;
        g_Board.m_fStateTime = 0;
        int nSlide = 0;
        for (; nSlide < 100 && g_Board.m_iState == BoardWon; ++nSlide)
        {
            SCOPED_TRACE(nSlide);
            const float fBefore = g_Board.m_fHudSlide;
            draws = Step();
            if (g_Board.m_iState != BoardWon)
                break;
            EXPECT_GT(g_Board.m_fHudSlide, fBefore);
            EXPECT_TRUE(Shows(draws, 0, 0, static_cast<int>(-190 * g_Board.m_fHudSlide), 0));
            EXPECT_TRUE(Shows(draws, 0, 1, 0, static_cast<int>(70 * g_Board.m_fHudSlide)));
        }
        ASSERT_EQ(g_Board.m_iState, BoardSummary);
        // A second of frames, as the slide's clock adds them up.
        int nSecond = 0;
        for (float T = 0; T < 1; T += kDt)
            ++nSecond;
        EXPECT_EQ(nSlide + 1, nSecond);
        EXPECT_FALSE(Shows(draws, 0, 0, -190, 0)) << "the summary has no HUD";

        // The rows are set a quarter of a second in; from then the tally takes 5/3 s.
        int nFrame = 0;
        for (; nFrame < 100 && g_Board.m_iSubState == 0; ++nFrame)
            draws = Step();
        ASSERT_EQ(g_Board.m_iResultCount, 5);
        EXPECT_EQ(nFrame, 7);
        int nTally = 1;
        while (nTally < 100 && !g_Board.m_bResultsDone)
        {
            draws = Step();
            ++nTally;
        }
        EXPECT_EQ(nTally, 42);
        // Every row in full: the labels from x 160, the values ending at x 610.
        draws = Step();
        const std::vector<SDrawRecord> rows = Text(draws, 0);
        ASSERT_FALSE(rows.empty());
        float fLeft = 800, fRight = 0;
        for (const SDrawRecord& d : rows)
        {
            fLeft = std::min(fLeft, d.m_vPosition.x);
            fRight = std::max(fRight, d.m_vPosition.x + float(d.m_SourceRect.right - d.m_SourceRect.left) +
                                          float(g_Fonts[0].m_iSpacing));
        }
        EXPECT_EQ(fLeft, 160);
        EXPECT_EQ(fRight, 610);

        // Once the total has counted up, the invitation blinks with the half-second tick.
        for (nFrame = 0; nFrame < 200 && g_Board.m_iSubState != 3; ++nFrame)
            draws = Step();
        ASSERT_EQ(g_Board.m_iSubState, 3);
        bool bWhite = false, bGrey = false;
        for (nFrame = 0; nFrame < 25; ++nFrame)
        {
            const std::vector<SDrawRecord> invitation = Text(draws, 1);
            ASSERT_FALSE(invitation.empty());
            const D3DCOLOR colour = invitation[0].m_Colour;
            EXPECT_EQ(colour, g_TickFlags.m_fAccumulated[Tick500ms] < 0.3f ? 0xFFFFFFFFu : 0xFF888888u);
            for (const SDrawRecord& d : invitation)
            {
                EXPECT_EQ(d.m_Colour, colour);
                EXPECT_GT(d.m_vPosition.y, 500);
            }
            bWhite |= colour == 0xFFFFFFFF;
            bGrey |= colour == 0xFF888888;
            draws = Step();
        }
        EXPECT_TRUE(bWhite);
        EXPECT_TRUE(bGrey);
        g_Board.FreeLevel();
    }
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
}

} // namespace
