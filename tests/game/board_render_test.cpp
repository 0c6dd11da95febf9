// The board layer drawn on the recording device: the border, the cells and pieces in their column
// order and fades, every piece's layers, the glows added in play only, the chain's links and the held
// piece, all in board coordinates; then the summary's darkening, its side pieces and its invitation on
// the screen, and the aimed power-up at the mouse.
#include "render_fixture.h"
#include "shell/frame.h"
#include "shell/player_files.h"

#include <cmath>

namespace
{

constexpr float kPi = 3.14159265358979f;
constexpr float kTime = 1.25f;

int AnimOf(const SDrawRecord& d) { return d.m_SourceRect.left / 8; }
int StepOf(const SDrawRecord& d) { return d.m_SourceRect.top / 40; }

// One expected picture: its set's texture, animation, step and colour.
struct SLayer
{
    IDirect3DTexture9* m_pTexture;
    int m_iAnim, m_iStep;
    D3DCOLOR m_Colour;
};

class BoardDrawing : public RenderTest
{
protected:
    // A picture in play with the HUD shown and the detail high; the shake moves the board.
    void Board(bool bHexagonal, int iGameType, const std::vector<std::string>& rows)
    {
        Picture(bHexagonal, iGameType, rows);
        g_Board.m_iState = BoardPlay;
        g_Board.m_fHudSlide = 0;
        g_Board.m_fShakeX = 1.5f;
        g_Board.m_fShakeY = -2;
        g_bHighDetail = 1;
    }
    std::vector<SDrawRecord> Render(float time = kTime)
    {
        return Record([&] { g_Board.Render(time); });
    }
    // The board layer proper: every sprite before the HUD's first picture.
    std::vector<SDrawRecord> BoardPart(const std::vector<SDrawRecord>& draws) const
    {
        std::vector<SDrawRecord> part;
        for (const SDrawRecord& d : SpritesOf(draws))
        {
            if (d.m_pTexture == m_pIngame)
                break;
            part.push_back(d);
        }
        return part;
    }
    // The board layer without the border and the cells.
    std::vector<SDrawRecord> PieceDraws(const std::vector<SDrawRecord>& draws) const
    {
        std::vector<SDrawRecord> pieces;
        for (const SDrawRecord& d : BoardPart(draws))
            if (d.m_pTexture != m_pBoard ||
                (AnimOf(d) != g_Board.m_iCellSprite && AnimOf(d) != g_Board.m_iCellSprite + 3))
                pieces.push_back(d);
        return pieces;
    }
    static void ExpectLayers(const std::vector<SDrawRecord>& draws, const std::vector<SLayer>& layers)
    {
        ASSERT_EQ(draws.size(), layers.size());
        for (size_t i = 0; i < layers.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "layer " << i);
            EXPECT_EQ(draws[i].m_pTexture, layers[i].m_pTexture);
            EXPECT_EQ(AnimOf(draws[i]), layers[i].m_iAnim);
            EXPECT_EQ(StepOf(draws[i]), layers[i].m_iStep);
            EXPECT_EQ(draws[i].m_Colour, layers[i].m_Colour);
        }
    }
    // The pieces of a frame drawn now, without the additive glows.
    std::vector<SDrawRecord> OpaquePieceDraws()
    {
        std::vector<SDrawRecord> draws;
        for (const SDrawRecord& d : PieceDraws(Render()))
            if (!IsAdditive(d))
                draws.push_back(d);
        return draws;
    }
    void ExpectBoardPicture(const SDrawRecord& d, int iAnim, int iStep, D3DCOLOR colour) const
    {
        EXPECT_EQ(d.m_pTexture, m_pBoard);
        EXPECT_EQ(AnimOf(d), iAnim);
        EXPECT_EQ(StepOf(d), iStep);
        EXPECT_EQ(d.m_Colour, colour);
    }
    static bool IsAdditive(const SDrawRecord& d)
    {
        return d.m_dwSrcBlend == D3DBLEND_SRCALPHA && d.m_dwDestBlend == D3DBLEND_ONE;
    }
    static D3DXVECTOR2 PieceCentre(const CPiece& piece)
    {
        return D3DXVECTOR2(piece.m_fX + float(g_Board.m_iHalfW), piece.m_fY + float(g_Board.m_iHalfH));
    }
};

TEST_F(BoardDrawing, TheBoardIsDrawnInItsCoordinatesInItsOrderAndOnlyItsGlowsAreAdded)
{
    Board(false, GameTypeChain, {"aGB"});
    CPiece& a = *Piece(0, 0);
    CPiece& goal = *Piece(1, 0);
    CPiece& bomb = *Piece(2, 0);
    a.m_fHighlight = 0.5f;
    bomb.m_fHighlight = 0.5f;
    g_Board.m_bExitOpen = 1;
    g_Board.m_iExitCol = 3;
    g_Board.m_iExitBottom = 1;
    g_Board.m_fExitGlow = 0.8f;
    g_Board.m_apGroup[0] = &a;
    g_Board.m_apGroup[1] = &bomb;
    g_Board.m_iGroupCount = 2;
    g_Board.m_iBlastLength = 2;
    g_Board.m_iBigBlastLength = 5;
    // Something in the effects and the flyers, which are drawn on the screen.
    g_EffectsManager.AddSpriteParticle(4, 0, 0, D3DXVECTOR2(300, 300), D3DXVECTOR2(0, 0), D3DXVECTOR2(0, 0), 5, 1, 0, 0,
                                       0.5f, 0, 0, 0xFFFFFFFF, LayerBoard);
    g_Board.AddFlyer(FlyerStrike, 10, 20, 10, 20, 0, 0, 0);

    const std::vector<SDrawRecord> draws = Render();
    const std::vector<SDrawRecord> part = BoardPart(draws);
    const float t = kTime, pulse = 0.4f + 0.2f * (std::sin(t) + 1);
    const D3DCOLOR white = 0xFFFFFFFF;
    const std::vector<SLayer> kOrder = {
        {m_pBoard, 8, 1, white},
        {m_pBoard, 8, 1, white},
        {m_pBoard, 8, 1, white},
        {m_pBoard, 8, 0, white},
        {m_pBoard, 8, 0, white},
        {m_pBoard, 8, 0, white},
        {m_pBoard, 5, 0, white},
        {m_pBoard, 5, 0, white},
        {m_pBoard, 5, 4, AlphaColour((0.5f + 0.1f * std::sin(4 * t)) * 0.8f, 0xFFB233)},
        {m_pBoard, 5, 0, white},
        {m_pBoard, 12, 0, white},
        {m_pBoard, 12, 1, AlphaColour(0.5f)},
        {m_pBoard, 10, 0, white},
        {m_pSheet, 0, 5, white},
        {m_pBoard, 24, 1, AlphaColour(0.8f)},
        {m_pBoard, 24, 0, white},
        {m_pBoard, 10, 0, AlphaColour(0.5f)},
        {m_pEffects, 25, 0, AlphaColour(0.4f * 0.8f)},
        {m_pEffects, 24, 1, AlphaColour(pulse * 0.5f)},
        {m_pEffects, 24, 1, AlphaColour(pulse)},
        {m_pBoard, 10, 2, white},
    };
    ExpectLayers(part, kOrder);
    ASSERT_EQ(part.size(), kOrder.size());

    // The world moves by the origin and the shake for the board, and for nothing after it.
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, -40 + 1.5f, -36 - 2, 0);
    for (size_t i = 0; i < part.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_TRUE(part[i].m_mWorld == world);
        EXPECT_EQ(IsAdditive(part[i]), i >= 16 && i <= 19) << "only the glow pass adds light";
        if (!IsAdditive(part[i]))
        {
            EXPECT_EQ(part[i].m_dwDestBlend, DWORD(D3DBLEND_INVSRCALPHA));
        }
    }
    const std::vector<SDrawRecord> sprites = SpritesOf(draws);
    ASSERT_GT(sprites.size(), part.size());
    bool bParticle = false, bFlyer = false;
    for (size_t i = part.size(); i < sprites.size(); ++i)
    {
        EXPECT_TRUE(sprites[i].m_mWorld == g_mIdentity) << i;
        bParticle |= Is(sprites[i], m_pEffects, PictureRect(4, 0));
        bFlyer |= Is(sprites[i], m_pBoard, PictureRect(23, 0));
    }
    EXPECT_TRUE(bParticle);
    EXPECT_TRUE(bFlyer);

    // The places of the goal's picture, its beam, the blast glows and the link.
    const SSpriteRect r = GoalRect(3, 0, 0);
    ExpectPicture(part[13], m_pSheet, r);
    ExpectAt(part[13], 120 + 20 - r.m_nW / 2.0f, 40 + 20 - r.m_nH / 2.0f);
    ExpectUntransformed(part[13]);
    const D3DXVECTOR2 g = PieceCentre(goal), b = PieceCentre(bomb), c = PieceCentre(a);
    ExpectAt(part[17], g.x, float(int(g.y + 20 + 3 * std::sin(6 * t))));
    ExpectUntransformed(part[17]);
    ExpectTransform(part[18], 3.5f + 0.1f * std::sin(4 * t), 0, b.x, b.y);
    ExpectTransform(part[19], 3.5f / 2 + 0.1f * std::sin(4 * t), 0, b.x, b.y);
    ExpectTransform(part[20], 1, 0, c.x + 4 * std::fabs(std::sin(4 * t)), c.y);
}

TEST_F(BoardDrawing, EveryColumnIsDrawnOnceRowByRowAndAHexagonalBoardDrawsItsEvenColumnsFirst)
{
    const struct
    {
        bool m_bHexagonal;
        std::vector<std::string> m_Rows;
        std::vector<int> m_Columns; // the board columns of a row, in the order drawn
    } kBoards[] = {
        {true, {"abcab", "ca.bc"}, {2, 4, 6, 3, 5}},
        {true, {"abca", "cabc"}, {2, 4, 3, 5}},
        {false, {"abc", "cab"}, {2, 3, 4}},
    };
    for (const auto& k : kBoards)
    {
        SCOPED_TRACE(testing::Message() << k.m_Rows[0].size() << " columns, hexagonal " << k.m_bHexagonal);
        Board(k.m_bHexagonal, GameTypeGroup, k.m_Rows);
        const std::vector<SDrawRecord> draws = Render();
        std::vector<std::pair<int, int>> expected, cells, pieces;
        for (int row = 1; row <= 2; ++row)
            for (int col : k.m_Columns)
                if (g_Board.m_ppCells[col][row].m_iKind != 0)
                    expected.emplace_back(col, row);
        for (const SDrawRecord& d : BoardPart(draws))
        {
            const int col = int(d.m_vPosition.x) / g_Board.m_iColPitch;
            if (d.m_pTexture == m_pBoard && AnimOf(d) == g_Board.m_iCellSprite)
                cells.emplace_back(col, (int(d.m_vPosition.y) - (col & 1 ? g_Board.m_iOddShift : 0)) / g_Board.m_iRowH);
            else if (d.m_pTexture == m_pBoard && AnimOf(d) >= 12 && AnimOf(d) < 22)
                // The piece whose centre the picture is at.
                for (const auto& cell : expected)
                {
                    const CPiece& piece = *g_Board.m_ppCells[cell.first][cell.second].m_pPiece;
                    if (d.m_vPosition.x == float(int(PieceCentre(piece).x)) &&
                        d.m_vPosition.y == float(int(PieceCentre(piece).y)))
                    {
                        pieces.push_back(cell);
                        EXPECT_EQ(AnimOf(d), 12 + piece.m_iType);
                    }
                }
        }
        EXPECT_EQ(cells, expected);
        EXPECT_EQ(pieces, expected);
    }
}

TEST_F(BoardDrawing, TheHudSlideFadesTheBoardButNotAMarkedPieceNorTheGoalAndLowDetailKeepsOnlyTheRims)
{
    const struct
    {
        float m_fSlide;
        BYTE m_bHighDetail;
    } kCases[] = {{0, 1}, {0.5f, 1}, {0.75f, 1}, {1, 1}, {0.25f, 0}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "slide " << c.m_fSlide << ", high detail " << int(c.m_bHighDetail));
        Board(false, GameTypeGroup, {"abGB"});
        g_Board.m_fHudSlide = c.m_fSlide;
        g_bHighDetail = c.m_bHighDetail;
        Piece(0, 0)->m_fScale = 0.8f;
        Piece(1, 0)->m_bMarked = 1;
        Piece(2, 0)->m_fScale = 0.9f;
        const float F = 1 - c.m_fSlide;
        const std::vector<SDrawRecord> draws = Render();
        std::vector<SDrawRecord> decorations, cells;
        for (const SDrawRecord& d : BoardPart(draws))
            if (d.m_pTexture == m_pBoard && AnimOf(d) == 8)
                decorations.push_back(d);
            else if (d.m_pTexture == m_pBoard && AnimOf(d) == 5)
                cells.push_back(d);
        ASSERT_EQ(decorations.size(), c.m_bHighDetail ? 8u : 4u);
        for (size_t i = 0; i < decorations.size(); ++i)
        {
            EXPECT_EQ(StepOf(decorations[i]), c.m_bHighDetail && i < 4 ? 1 : 0) << i;
            EXPECT_EQ(decorations[i].m_Colour, AlphaColour(std::max(0.0f, 2 * F - 1))) << i;
        }
        ASSERT_EQ(cells.size(), 4u);
        for (const SDrawRecord& d : cells)
            EXPECT_EQ(d.m_Colour, AlphaColour(F));
        const D3DCOLOR white = 0xFFFFFFFF;
        ExpectLayers(PieceDraws(draws), {{m_pBoard, 12, 0, AlphaColour(F * 0.8f)},
                                         {m_pBoard, 13, 0, white},
                                         {m_pBoard, 13, 1, AlphaColour(0)},
                                         {m_pBoard, 10, 0, AlphaColour(0.9f)},
                                         {m_pSheet, 0, 5, AlphaColour(0.9f)},
                                         {m_pBoard, 24, 1, AlphaColour(0.8f * F)},
                                         {m_pBoard, 24, 0, AlphaColour(F)},
                                         {m_pEffects, 25, 0, AlphaColour(0)}});
    }
}

TEST_F(BoardDrawing, AColourPieceDrawsItsLayersLocksAndIceInTheColourLastUsedAndGrowsWhileItAppears)
{
    const float F = 0.5f, s = 0.8f, h = 0.6f;
    const D3DCOLOR Fs = AlphaColour(F * s), H = AlphaColour(h), white = 0xFFFFFFFF;
    enum
    {
        AtCentre,
        AtCorner,
        Growing,
        Wobbling,
    };
    struct SDraw
    {
        int m_iAnim, m_iStep;
        D3DCOLOR m_Colour;
        int m_iPlace;
    };
    const struct
    {
        const char* m_pszCase;
        float m_fHighlight, m_fAppear;
        int m_iLock, m_iState;
        BYTE m_bFrozen, m_bMarked;
        std::vector<SDraw> m_Draws;
    } kCases[] = {
        {"resting", 0, 1, 0, PieceIdle, 0, 0, {{14, 0, Fs, AtCentre}}},
        {"highlighted", h, 1, 0, PieceIdle, 0, 0, {{14, 0, Fs, AtCentre}, {14, 1, H, AtCentre}}},
        {"locked once",
         0,
         1,
         1,
         PieceIdle,
         0,
         0,
         {{11, 0, Fs, AtCentre}, {14, 0, Fs, AtCentre}, {11, 1, Fs, AtCentre}}},
        {"locked twice, highlighted",
         h,
         1,
         2,
         PieceIdle,
         0,
         0,
         {{11, 2, Fs, AtCentre}, {14, 0, Fs, AtCentre}, {14, 1, H, AtCentre}, {11, 3, white, AtCentre}}},
        {"frozen", 0, 1, 0, PieceIdle, 1, 0, {{14, 0, Fs, AtCentre}, {7, 0, Fs, AtCorner}}},
        {"frozen, highlighted",
         h,
         1,
         0,
         PieceIdle,
         1,
         0,
         {{14, 0, Fs, AtCentre}, {14, 1, H, AtCentre}, {7, 0, white, AtCorner}}},
        {"appearing, frozen", 0, 0.5f, 0, PieceIdle, 1, 0, {{14, 0, Fs, Growing}, {7, 0, Fs, AtCorner}}},
        {"not yet appearing", 0, -0.5f, 0, PieceFalling, 0, 0, {{14, 0, Fs, Growing}}},
        {"marked", h, 1, 0, PieceIdle, 0, 1, {{14, 0, white, Wobbling}, {14, 1, H, Wobbling}}},
        {"marked, locked",
         0,
         1,
         1,
         PieceIdle,
         0,
         1,
         {{11, 0, Fs, AtCentre}, {14, 0, Fs, AtCentre}, {11, 1, Fs, AtCentre}}},
        {"removing", h, 1, 1, PieceRemoving, 0, 0, {}},
        {"removing, frozen", 0, 1, 0, PieceRemoving, 1, 0, {{7, 0, Fs, AtCorner}}},
        {"swapping, frozen, highlighted", h, 1, 0, PieceSwapping, 1, 0, {{7, 0, Fs, AtCorner}}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Board(false, GameTypeGroup, {"c"});
        g_Board.m_fHudSlide = 1 - F;
        g_Board.m_fGroupGlow = 0.5f;
        CPiece& piece = *Piece(0, 0);
        piece.m_fX += 0.7f;
        piece.m_fY += 0.3f;
        piece.m_fScale = s;
        piece.m_fHighlight = c.m_fHighlight;
        piece.m_fAppear = c.m_fAppear;
        piece.m_iLock = BYTE(c.m_iLock);
        piece.m_iState = c.m_iState;
        piece.m_bFrozen = c.m_bFrozen;
        piece.m_bMarked = c.m_bMarked;
        piece.m_fPulse = 0.3f;
        piece.m_fJitterX = 2;
        piece.m_fJitterY = -3;
        const D3DXVECTOR2 centre = PieceCentre(piece);
        const std::vector<SDrawRecord> draws = OpaquePieceDraws();
        ASSERT_EQ(draws.size(), c.m_Draws.size());
        for (size_t i = 0; i < draws.size(); ++i)
        {
            SCOPED_TRACE(i);
            const SDraw& e = c.m_Draws[i];
            const SDrawRecord& d = draws[i];
            ExpectBoardPicture(d, e.m_iAnim, e.m_iStep, e.m_Colour);
            switch (e.m_iPlace)
            {
            case AtCentre:
                ExpectAt(d, float(int(centre.x)), float(int(centre.y)));
                ExpectUntransformed(d);
                break;
            case AtCorner:
                ExpectAt(d, 80, 40);
                ExpectUntransformed(d);
                break;
            case Growing:
                ExpectAt(d, 0, 0);
                ExpectTransform(d, std::max(0.0f, c.m_fAppear), 0, centre.x, centre.y);
                break;
            case Wobbling:
                ExpectAt(d, 0, 0);
                ExpectTransform(d, 1, 0.2f * std::sin(8 * 0.3f), centre.x + 1, centre.y - 1.5f);
                break;
            }
        }
    }
}

TEST_F(BoardDrawing, TheSpecialPiecesDrawTheirLayersAndOnlyBombsAndTimePiecesFadeWhileRemoved)
{
    const float F = 0.5f, s = 0.8f, t = kTime;
    const float v = F * s;
    enum
    {
        AtCentre,
        AtCorner,
        Turned, // scale, rotation about the centre
    };
    struct SDraw
    {
        int m_iAnim, m_iStep;
        D3DCOLOR m_Colour;
        int m_iPlace;
        float m_fScale, m_fRotation;
    };
    const struct
    {
        const char* m_pszCase;
        char m_Piece;
        int m_iState;
        BYTE m_bMarked;
        float m_fPhase;
        std::vector<SDraw> m_Draws;
    } kCases[] = {
        {"wild",
         'W',
         PieceIdle,
         0,
         1.25f,
         {{22, 1, AlphaColour(0.5f * F * v), Turned, 1, t},
          {13, 0, AlphaColour(0.75f * v), Turned, 0.6f, 0},
          {14, 0, AlphaColour(0.25f * v), Turned, 0.6f, 0},
          {22, 0, AlphaColour(F * v), Turned, 1, 0}}},
        {"wild, marked, coming round",
         'W',
         PieceIdle,
         1,
         3.5f,
         {{22, 1, AlphaColour(F * v), Turned, 1, t},
          {15, 0, AlphaColour(0.5f * v), Turned, 0.6f, 0},
          {12, 0, AlphaColour(0.5f * v), Turned, 0.6f, 0},
          {22, 0, AlphaColour(F * v), Turned, 1, 0}}},
        {"wild, removing", 'W', PieceRemoving, 0, 0, {}},
        {"stone", 'S', PieceIdle, 0, 0, {{6, 0, AlphaColour(F * s), AtCorner, 0, 0}}},
        {"boulder", 'O', PieceIdle, 0, 0, {{6, 1, AlphaColour(F * s), AtCorner, 0, 0}}},
        {"stone, removing", 'S', PieceRemoving, 0, 0, {}},
        {"block", 'K', PieceIdle, 0, 0, {{9, 0, AlphaColour(F), AtCorner, 0, 0}}},
        {"block, removing", 'K', PieceRemoving, 0, 0, {}},
        {"bomb",
         'B',
         PieceIdle,
         0,
         0,
         {{24, 1, AlphaColour(0.8f * s * F), Turned, 1.3f, t / 2}, {24, 0, AlphaColour(F), AtCentre, 0, 0}}},
        {"strike bomb, removing",
         'X',
         PieceRemoving,
         0,
         0,
         {{25, 1, AlphaColour(0.8f * s * F), Turned, 1.3f, t / 2}, {25, 0, AlphaColour(s), AtCentre, 0, 0}}},
        {"time piece",
         'T',
         PieceTriggered,
         0,
         0,
         {{26, 1, AlphaColour(0.8f * s * F), Turned, 1.3f, t / 2}, {26, 0, AlphaColour(F), AtCentre, 0, 0}}},
        {"buried", 'U', PieceIdle, 0, 0, {}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Board(false, GameTypeChain, {std::string(1, c.m_Piece)});
        g_Board.m_fHudSlide = 1 - F;
        g_Board.m_iColourCount = 4;
        CPiece& piece = *Piece(0, 0);
        piece.m_fX += 0.7f;
        piece.m_fY += 0.3f;
        piece.m_fScale = s;
        piece.m_fAppear = 0.9f;
        piece.m_iState = c.m_iState;
        piece.m_bMarked = c.m_bMarked;
        piece.m_fWildPhase = c.m_fPhase;
        const D3DXVECTOR2 centre = PieceCentre(piece);
        const std::vector<SDrawRecord> draws = OpaquePieceDraws();
        ASSERT_EQ(draws.size(), c.m_Draws.size());
        for (size_t i = 0; i < draws.size(); ++i)
        {
            SCOPED_TRACE(i);
            const SDraw& e = c.m_Draws[i];
            const SDrawRecord& d = draws[i];
            ExpectBoardPicture(d, e.m_iAnim, e.m_iStep, e.m_Colour);
            if (e.m_iPlace == Turned)
            {
                ExpectAt(d, 0, 0);
                // The wild piece grows with its appearance; the bombs' halo does not.
                ExpectTransform(d, e.m_fScale * (c.m_Piece == 'W' ? 0.9f : 1), e.m_fRotation, centre.x, centre.y);
            }
            else
            {
                ExpectUntransformed(d);
                if (e.m_iPlace == AtCentre)
                    ExpectAt(d, float(int(centre.x)), float(int(centre.y)));
                else
                    ExpectAt(d, 80, 40);
            }
        }
    }
}

TEST_F(BoardDrawing, TheGlowsAndTheGoalShowOnlyInTheIntroAndInPlayAndTheBlastGlowFitsTheShape)
{
    const float t = kTime;
    for (bool bHexagonal : {false, true})
        for (int iState : {BoardIntro, BoardPlay, BoardWon, BoardFailed})
        {
            SCOPED_TRACE(testing::Message() << "hexagonal " << bHexagonal << ", state " << iState);
            Board(bHexagonal, GameTypeGroup, {"aGBb"});
            g_Board.m_iState = iState;
            Piece(0, 0)->m_fHighlight = 0.5f;
            Piece(2, 0)->m_fHighlight = 0.5f;
            // A highlighted piece on its way glows not.
            Piece(3, 0)->m_fHighlight = 0.5f;
            Piece(3, 0)->m_iState = PieceFalling;
            const std::vector<SDrawRecord> draws = PieceDraws(Render());
            std::vector<SDrawRecord> glows;
            int nGoal = 0;
            for (const SDrawRecord& d : draws)
            {
                if (IsAdditive(d))
                    glows.push_back(d);
                nGoal += d.m_pTexture == m_pSheet || (d.m_pTexture == m_pBoard && !IsAdditive(d) && AnimOf(d) == 10);
            }
            const bool bPlay = iState == BoardIntro || iState == BoardPlay;
            EXPECT_EQ(nGoal, bPlay ? 2 : 0);
            if (!bPlay)
            {
                EXPECT_TRUE(glows.empty());
                continue;
            }
            // The goal stands in an odd column, drawn after the even ones on a hexagonal board.
            const float pulse = 0.4f + 0.2f * (std::sin(t) + 1);
            std::vector<SLayer> layers = {{m_pBoard, 10, 0, AlphaColour(0.5f)},
                                          {m_pEffects, 25, 0, AlphaColour(0)},
                                          {m_pEffects, 24, 1, AlphaColour(pulse * 0.5f)}};
            if (bHexagonal)
                std::swap(layers[1], layers[2]);
            ExpectLayers(glows, layers);
            if (glows.size() != 3)
                continue;
            const D3DXVECTOR2 a = PieceCentre(*Piece(0, 0)), b = PieceCentre(*Piece(2, 0));
            ExpectTransform(glows[0], 1.1f, t / 5, a.x, a.y);
            ExpectTransform(glows[bHexagonal ? 1 : 2], (bHexagonal ? 4 : 3.5f) + 0.1f * std::sin(4 * t), 0, b.x, b.y);
        }
}

TEST_F(BoardDrawing, ChainLinksPointAndBounceTowardsTheNextPieceAndALongChainShowsItsBlast)
{
    const float t = kTime, bounce = 4 * std::fabs(std::sin(4 * t));
    const float pulse = 0.4f + 0.2f * (std::sin(t) + 1);
    const struct
    {
        int m_iGameType, m_nChain;
        int m_nLinks;
        float m_fReach; // 0: no blast shown
        bool m_bBigRing;
    } kChains[] = {
        {GameTypeChain, 1, 0, 0, false},
        {GameTypeChain, 2, 1, 1.75f, false},
        {GameTypeChain, 3, 2, 3.5f, true},
        {GameTypeGroup, 3, 0, 0, false},
    };
    for (const auto& k : kChains)
    {
        SCOPED_TRACE(testing::Message() << "game type " << k.m_iGameType << ", " << k.m_nChain << " pieces");
        Board(false, k.m_iGameType, {"ab", "cd"});
        // Right, then down.
        CPiece* const kChain[] = {Piece(0, 0), Piece(1, 0), Piece(1, 1)};
        for (int i = 0; i < k.m_nChain; ++i)
            g_Board.m_apGroup[i] = kChain[i];
        g_Board.m_iGroupCount = k.m_nChain;
        g_Board.m_iBlastLength = 2;
        g_Board.m_iBigBlastLength = 3;
        std::vector<SDrawRecord> links, blast;
        for (const SDrawRecord& d : PieceDraws(Render()))
            if (d.m_pTexture == m_pBoard && AnimOf(d) == 10 && StepOf(d) == 2)
                links.push_back(d);
            else if (d.m_pTexture == m_pEffects)
                blast.push_back(d);
        ASSERT_EQ(links.size(), size_t(k.m_nLinks));
        const float kTurns[] = {0, kPi / 2};
        const D3DXVECTOR2 kSteps[] = {D3DXVECTOR2(bounce, 0), D3DXVECTOR2(0, bounce)};
        for (size_t i = 0; i < links.size(); ++i)
        {
            SCOPED_TRACE(i);
            const D3DXVECTOR2 from = PieceCentre(*kChain[i]);
            EXPECT_EQ(links[i].m_Colour, 0xFFFFFFFFu);
            ExpectAt(links[i], 0, 0);
            ExpectTransform(links[i], 1, kTurns[i], from.x + kSteps[i].x, from.y + kSteps[i].y);
            EXPECT_FALSE(IsAdditive(links[i]));
        }
        if (k.m_fReach == 0)
        {
            EXPECT_TRUE(blast.empty());
            continue;
        }
        const D3DXVECTOR2 last = PieceCentre(*kChain[k.m_nChain - 1]);
        std::vector<SLayer> layers;
        if (k.m_bBigRing)
            layers.push_back({m_pEffects, 7, 1, 0x88FFFFFF});
        layers.push_back({m_pEffects, 24, 1, AlphaColour(pulse)});
        ExpectLayers(blast, layers);
        if (blast.size() != layers.size())
            continue;
        if (k.m_bBigRing)
            ExpectTransform(blast[0], 0.7f, t / 4, last.x, last.y);
        ExpectTransform(blast.back(), k.m_fReach + 0.1f * std::sin(4 * t), 0, last.x, last.y);
        for (const SDrawRecord& d : blast)
            EXPECT_TRUE(IsAdditive(d));
    }
}

TEST_F(BoardDrawing, TheHeldPieceFollowsTheMouseWithItsShadowAndGlowInBoardCoordinatesWithoutTheShake)
{
    Board(false, GameTypeExchange, {"ab"});
    g_Board.m_iNextType = 3;
    g_Board.m_fNextFade = 0.6f;
    g_iMouseX = 300;
    g_iMouseY = 200;
    const float t = kTime, x = 300 + 40, y = 200 + 36;
    std::vector<SDrawRecord> held;
    for (const SDrawRecord& d : PieceDraws(Render()))
        if ((d.m_pTexture == m_pBoard && AnimOf(d) == 15) || d.m_pTexture == m_pEffects)
            held.push_back(d);
    ExpectLayers(held, {{m_pBoard, 15, 0, AlphaColour(0.5f * 0.6f, 0)},
                        {m_pEffects, 4, 0, AlphaColour(0.8f * 0.6f)},
                        {m_pBoard, 15, 0, AlphaColour(0.6f)}});
    ASSERT_EQ(held.size(), 3u);
    ExpectAt(held[0], x - 8, y + 8);
    ExpectUntransformed(held[0]);
    ExpectTransform(held[1], 0.8f + 0.05f * std::sin(t), 0.3f * t, x, y);
    ExpectAt(held[2], x, y);
    ExpectUntransformed(held[2]);
    EXPECT_FALSE(IsAdditive(held[1]));

    // Other game types hold nothing.
    Board(false, GameTypeSwap, {"ab"});
    g_Board.m_fNextFade = 1;
    for (const SDrawRecord& d : PieceDraws(Render()))
        EXPECT_TRUE(d.m_pTexture == m_pBoard && AnimOf(d) >= 12 && AnimOf(d) <= 13);
}

TEST_F(BoardDrawing, TheSummaryDarkensTheScreenAfterTheBatchAndSlidesItsSidePiecesInWithoutTheBoard)
{
    const struct
    {
        int m_iSubState;
        float m_fStateTime;
        D3DCOLOR m_Shade;
        int m_iLeft, m_iRight;
        bool m_bFreed;
    } kCases[] = {
        {0, 0, 0x00000000, -100, 935, false},
        {0, 0.5f, 0x3F000000, -15, 835, true},
        {1, 0.2f, 0x7F000000, 70, 735, true},
        {2, 0.5f, 0x7F000000, 70, 735, true},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "sub-state " << c.m_iSubState << " at " << c.m_fStateTime);
        Board(false, GameTypeGroup, {"ab"});
        if (c.m_bFreed)
            g_Board.FreeLevel();
        g_Board.m_iState = BoardSummary;
        g_Board.m_iSubState = c.m_iSubState;
        g_Board.m_fStateTime = c.m_fStateTime;
        g_Board.m_iResultCount = 0;
        g_Board.m_bResultsDone = 1;
        const std::vector<SDrawRecord> draws = Record(
            [&]
            {
                // A picture already in the batch is drawn before the darkening.
                CSprite marker(3, 10, 10);
                marker.Draw(g_Board.m_Sprites);
                g_Board.Render(kTime);
            });
        ASSERT_GE(draws.size(), 2u);
        EXPECT_EQ(draws[0].m_eKind, DRAW_SPRITE);
        EXPECT_TRUE(Is(draws[0], m_pBoard, PictureRect(3, 0)));
        const SDrawRecord& quad = draws[1];
        ASSERT_EQ(quad.m_eKind, DRAW_PRIMITIVE);
        EXPECT_EQ(quad.m_pTexture, nullptr);
        EXPECT_EQ(quad.m_ePrimitive, D3DPT_TRIANGLESTRIP);
        EXPECT_EQ(quad.m_uPrimitiveCount, 2u);
        EXPECT_TRUE(quad.m_mWorld == g_mIdentity);
        ASSERT_EQ(quad.m_Vertices.size(), 4u);
        for (const SRecordedVertex& vertex : quad.m_Vertices)
            EXPECT_EQ(vertex.colour, c.m_Shade);
        EXPECT_FLOAT_EQ(quad.m_Vertices[3].x, 800);
        EXPECT_FLOAT_EQ(quad.m_Vertices[3].y, 600);

        // No board, no HUD: only the panel (style 9, left out here) and the side pieces, on the screen.
        std::vector<SDrawRecord> sprites;
        for (const SDrawRecord& d : SpritesOf(draws))
            if (d.m_pTexture != m_pInterface || AnimOf(d) != 9)
                sprites.push_back(d);
        ASSERT_EQ(sprites.size(), 3u);
        ExpectPicture(sprites[1], m_pInterface, PictureRect(14, 0));
        ExpectAt(sprites[1], float(c.m_iLeft), 600);
        ExpectPicture(sprites[2], m_pInterface, PictureRect(15, 0));
        ExpectAt(sprites[2], float(c.m_iRight), 600);
        for (const SDrawRecord& d : sprites)
            EXPECT_TRUE(d.m_mWorld == g_mIdentity);
    }

    // The darkening draws what the batch holds first.
    const std::vector<SDrawRecord> draws = Record(
        [&]
        {
            CSprite(3, 10, 10).Draw(g_Board.m_Sprites);
            DrawScreenQuad(m_Recorder.GetDevice(), 0x80000000, nullptr);
        });
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].m_eKind, DRAW_SPRITE);
    EXPECT_EQ(draws[1].m_eKind, DRAW_PRIMITIVE);
}

TEST_F(BoardDrawing, TheInvitationToGoOnBlinksWithTheHalfSecondTickOnceTheTotalHasCountedUp)
{
    ASSERT_TRUE(g_pStringTable->SetString(54, L"AB CD"));
    const struct
    {
        int m_iSubState;
        float m_fTick;
        D3DCOLOR m_Colour; // 0: not shown
    } kCases[] = {
        {3, 0, 0xFFFFFFFF}, {3, 0.29f, 0xFFFFFFFF}, {3, 0.3f, 0xFF888888}, {3, 0.45f, 0xFF888888}, {2, 0.1f, 0}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << "sub-state " << c.m_iSubState << ", tick at " << c.m_fTick);
        g_Board.m_iState = BoardSummary;
        g_Board.m_iSubState = c.m_iSubState;
        g_Board.m_iResultCount = 0;
        g_TickFlags.Reset();
        g_TickFlags.m_fAccumulated[Tick500ms] = c.m_fTick;
        std::vector<SDrawRecord> text;
        for (const SDrawRecord& d : SpritesOf(Render()))
            if (d.m_pTexture == g_Fonts[1].GetTexture())
                text.push_back(d);
        if (!c.m_Colour)
        {
            EXPECT_TRUE(text.empty());
            continue;
        }
        const std::vector<SDrawRecord> expected =
            SpritesOf(Record([&] { g_Fonts[1].DrawString(400, 550, 54, c.m_Colour, FontCentre, nullptr); }));
        ASSERT_EQ(expected.size(), 4u);
        ASSERT_EQ(text.size(), expected.size());
        for (size_t i = 0; i < text.size(); ++i)
        {
            EXPECT_EQ(text[i].m_SourceRect.left, expected[i].m_SourceRect.left) << i;
            ExpectAt(text[i], expected[i].m_vPosition.x, expected[i].m_vPosition.y);
            EXPECT_EQ(text[i].m_Colour, c.m_Colour) << i;
        }
    }
    g_TickFlags.Reset();
}

TEST_F(BoardDrawing, WithoutAGridTheBoardDrawsNothingOfItsOwnAndTheHudStillShows)
{
    Board(true, GameTypeChain, {"abc"});
    g_Board.FreeLevel();
    const std::vector<SDrawRecord> sprites = SpritesOf(Render());
    ASSERT_FALSE(sprites.empty());
    EXPECT_EQ(sprites[0].m_pTexture, m_pIngame) << "the HUD's first bar comes first";
    for (const SDrawRecord& d : sprites)
        EXPECT_TRUE(d.m_mWorld == g_mIdentity);
}

TEST_F(BoardDrawing, TheAimedHammerOrBombShowsAtTheMouseAndTheBombWithItsReach)
{
    const float t = kTime;
    for (bool bHexagonal : {false, true})
        for (int iPowerUp : {int(PowerUpSmash), int(PowerUpBlast), int(PowerUpStrikes), -1})
        {
            SCOPED_TRACE(testing::Message() << "hexagonal " << bHexagonal << ", power-up " << iPowerUp);
            Board(bHexagonal, GameTypeGroup, {"ab"});
            g_Board.m_iSelectedPowerUp = iPowerUp;
            g_iMouseX = 321;
            g_iMouseY = 234;
            const std::vector<SDrawRecord> sprites = SpritesOf(Render());
            std::vector<SDrawRecord> aimed;
            for (const SDrawRecord& d : sprites)
                if (Is(d, m_pIngame, PictureRect(4, 0)) || Is(d, m_pIngame, PictureRect(4, 1)) ||
                    Is(d, m_pEffects, PictureRect(24, 1)))
                    aimed.push_back(d);
            if (iPowerUp != PowerUpSmash && iPowerUp != PowerUpBlast)
            {
                EXPECT_TRUE(aimed.empty());
                continue;
            }
            ASSERT_EQ(aimed.size(), iPowerUp == PowerUpBlast ? 2u : 1u);
            ExpectPicture(aimed[0], m_pIngame, PictureRect(4, iPowerUp));
            ExpectAt(aimed[0], 321, 234);
            ExpectUntransformed(aimed[0]);
            if (iPowerUp == PowerUpBlast)
            {
                ExpectTransform(aimed[1], (bHexagonal ? 4 : 3.5f) + 0.1f * std::sin(4 * t), 0, 321, 234);
                EXPECT_EQ(aimed[1].m_Colour, AlphaColour(0.4f + 0.2f * (std::sin(t) + 1)));
            }
            for (const SDrawRecord& d : aimed)
                EXPECT_TRUE(d.m_mWorld == g_mIdentity);
        }
}

} // namespace
