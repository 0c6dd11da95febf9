// The player's input in play: the power-up bars, the click of every press, the right button, and the
// moves of the four game types with the clear of a group or a chain, its score and its size effects.
#include "game/effects_manager.h"
#include "play_fixture.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace
{

using CellPos = std::pair<int, int>; // a level cell, (col, row)

// Off every board and clear of the HUD.
constexpr CellPos kAway = {790, 300};

class PlayInput : public PlayTest
{
protected:
    // A fresh level of the picture in play, its input open, with nothing heard or recorded yet.
    void Play(bool bHexagonal, int iGameType, const std::vector<std::string>& rows)
    {
        Release(kAway.first, kAway.second);
        Picture(bHexagonal, iGameType, rows);
        StartPlay();
        Hush();
        g_EffectsManager.Clear();
    }
    using BoardTest::Piece;
    static CPiece* Piece(CellPos c) { return Piece(c.first, c.second); }
    static CellPos CellOf(const CPiece* pPiece) { return {pPiece->m_iCol - 2, pPiece->m_iRow - 1}; }
    static CellPos Centre(CellPos c) { return At(c.first, c.second); }

    // One frame each, the button kept as it is unless pressed or released.
    void Hover(CellPos c)
    {
        Point(Centre(c).first, Centre(c).second);
        Frame();
    }
    void PressCell(CellPos c)
    {
        Press(Centre(c).first, Centre(c).second);
        Frame();
    }
    void ReleaseHere()
    {
        Release(g_iMouseX, g_iMouseY);
        Frame();
    }
    // A press on the first cell, the mouse moved over the rest with the button held.
    void Drag(const std::vector<CellPos>& path)
    {
        PressCell(path[0]);
        for (size_t i = 1; i < path.size(); ++i)
            Hover(path[i]);
    }

    // The cells of the marked pieces, column by column.
    static std::vector<CellPos> Marked()
    {
        std::vector<CellPos> cells;
        for (int col = 0; col < g_Board.m_iCols; ++col)
            for (int row = 0; row < g_Board.m_iRows; ++row)
                if (const CPiece* pPiece = g_Board.m_ppCells[col][row].m_pPiece; pPiece && pPiece->m_bMarked)
                    cells.push_back(CellOf(pPiece));
        return cells;
    }
    // Of the sounds the input plays, those heard since the last Hush().
    std::vector<int> Heard()
    {
        std::vector<int> heard;
        for (int id : {1, 2, 3, 7, 12, 13, 14})
            if (Played(id))
                heard.push_back(id);
        return heard;
    }
    static float Pitch() { return g_pSoundManager->GetSlot(7)->m_fFrequency / 44100.0f; }
    static std::vector<SRecordedCall> Flyers(int iType)
    {
        std::vector<SRecordedCall> flyers;
        for (const SRecordedCall& call : FlyerCalls("AddFlyer"))
            if (call.m_Args[0] == static_cast<float>(iType))
                flyers.push_back(call);
        return flyers;
    }
    // The points of a clear rise as "%d" from 20 pixels above the centre of its anchor piece.
    static void ExpectScoreText(int nPoints, CellPos anchor)
    {
        const std::vector<WORD> glyphs = g_pStringTable->TextToGlyphs(std::to_wstring(nPoints).c_str());
        const std::vector<CTextParticle> texts = TextsOf(std::to_wstring(nPoints).c_str());
        ASSERT_EQ(texts.size(), 1u);
        const CellPos c = Centre(anchor);
        EXPECT_EQ(Args(texts[0]),
                  (std::vector<float>{float(glyphs.size()), 0, float(c.first), float(c.second - 20), 0, 0, 0, -40, 0.7f,
                                      1, -0.2f, 0, 0, 0.2f, 0, 0xFFFF, 0xFFFF, LayerBoard}));
    }
    // The bonus message of a big (186) or huge (187) clear, or none (0).
    static void ExpectBonusText(int iString)
    {
        const std::vector<SRecordedCall> texts = FlyerCalls("AddTextFlyer");
        EXPECT_EQ(g_Board.m_bBigGroup != 0, iString != 0);
        if (iString == 0)
        {
            EXPECT_TRUE(texts.empty());
            return;
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].m_Args,
                  (std::vector<float>{FlyerBonusText, 400, 300, float(iString), 0, 1.6f, 0.6f, 0xFFFF, 0xFFFF}));
    }
};

TEST_F(PlayInput, ABarPressIsRefusedBelowItsThresholdElseSelectsDeselectsOrStartsItsPowerUp)
{
    struct
    {
        const char* m_pszCase;
        int m_iBar, m_iDx;
        float m_fCharge;
        int m_iSelectedBefore;
        std::vector<int> m_Heard;
        int m_iSelectedAfter;
        float m_fChargeAfter;
        bool m_bCleared; // the marks and the hint
    } const kCases[] = {
        {"just below its threshold", 0, 0, 29.5f, -1, {12}, -1, 29.5f, false},
        {"empty, another one selected", 1, 0, 0, 0, {12}, 0, 0, false},
        {"full, at the edge of its circle", 0, 29, 30, -1, {1}, 0, 30, true},
        {"full, another one selected", 1, 0, 35, 0, {1}, 1, 35, true},
        {"the selected one again", 1, 0, 35, 1, {13}, -1, 35, false},
        {"strikes start at once", 2, 0, 40, -1, {1}, -1, 0, true},
        {"the shuffle starts at once", 3, 0, 45, -1, {1}, -1, 0, true},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(false, GameTypeGroup, {"aaab", "bccc"});
        g_Board.m_afCharge[c.m_iBar] = g_Board.m_afShownCharge[c.m_iBar] = c.m_fCharge;
        g_Board.m_iSelectedPowerUp = c.m_iSelectedBefore;
        ASSERT_EQ(g_Board.SelectGroup(2, 1, true), 3);
        g_Board.m_iHint = 1;
        Press(160 + 68 * c.m_iBar + c.m_iDx, 570);
        Frame();
        EXPECT_EQ(Heard(), c.m_Heard) << "a press on a bar makes no click of its own";
        EXPECT_EQ(g_Board.m_iSelectedPowerUp, c.m_iSelectedAfter);
        EXPECT_EQ(g_Board.m_afCharge[c.m_iBar], c.m_fChargeAfter);
        EXPECT_EQ(g_Board.m_afShownCharge[c.m_iBar], c.m_fChargeAfter);
        EXPECT_EQ(g_Board.m_iGroupCount, c.m_bCleared ? 0 : 3) << "the press is the HUD's, not the board's";
        EXPECT_EQ(g_Board.m_iHint, c.m_bCleared ? 0 : 1);
    }

    // Just outside the circle the press is the board's: a click, and the group goes as the mouse
    // leaves the board.
    Play(false, GameTypeGroup, {"aaab", "bccc"});
    g_Board.m_afCharge[0] = 30;
    ASSERT_EQ(g_Board.SelectGroup(2, 1, true), 3);
    Press(160 + 30, 570);
    Frame();
    EXPECT_EQ(Heard(), (std::vector<int>{1}));
    EXPECT_EQ(g_Board.m_iSelectedPowerUp, -1);
    EXPECT_EQ(g_Board.m_iGroupCount, 0);
}

TEST_F(PlayInput, ABarShutAtThisLevelGetsNoChargeFromAClearAndRefusesItsPress)
{
    // Level index 0 opens bar 0 only.
    g_Progress.level() = 0;
    Play(false, GameTypeGroup, {"aaab", "bbbc"});
    PressCell({1, 0});
    const auto charges = Flyers(FlyerCharge);
    ASSERT_EQ(charges.size(), 3u);
    for (const SRecordedCall& charge : charges)
        EXPECT_EQ(std::vector<float>(charge.m_Args.begin() + 3, charge.m_Args.end()),
                  (std::vector<float>{160, 570, 0, 0, 0}));
    EXPECT_EQ(charges[0].m_Args[1], Centre({1, 0}).first) << "from the clicked piece first";
    EXPECT_EQ(charges[0].m_Args[2], Centre({1, 0}).second);

    Play(false, GameTypeGroup, {"aaab", "bbbc"});
    PressCell({1, 1});
    EXPECT_EQ(g_Board.m_fScore, 36) << "the group went";
    EXPECT_TRUE(Flyers(FlyerCharge).empty());
    Hush();
    ReleaseHere();
    Press(160 + 68, 570);
    Frame();
    EXPECT_EQ(Heard(), (std::vector<int>{12}));
}

TEST_F(PlayInput, EveryPressOffTheHudClicksAlsoWhenItMakesAMoveOfItsOwn)
{
    struct
    {
        const char* m_pszCase;
        int m_iGameType, m_iPowerUp;
        bool m_bSelectFirst; // a swap selection on (0, 1) before the press
        CellPos m_Cell;      // or a screen point when the column is negative
        int m_iX, m_iY;
        std::vector<int> m_Heard;
        float m_fScore;
        std::vector<CellPos> m_Marked;
    } const kCases[] = {
        {"off the board", GameTypeGroup, -1, false, {-1, 0}, kAway.first, kAway.second, {1}, 0, {}},
        {"a pair of pieces", GameTypeGroup, -1, false, {3, 1}, 0, 0, {1}, 0, {}},
        {"a group of three", GameTypeGroup, -1, false, {0, 0}, 0, 0, {1, 14}, 36, {}},
        {"a chain's first piece", GameTypeChain, -1, false, {0, 0}, 0, 0, {1, 7}, 0, {{0, 0}}},
        // The smash does not take the goal piece.
        {"an aimed power-up whose start fails", GameTypeGroup, 0, false, {3, 2}, 0, 0, {1}, 0, {}},
        {"off the board, a piece selected",
         GameTypeSwap,
         -1,
         true,
         {-1, 0},
         kAway.first,
         kAway.second,
         {1},
         0,
         {{0, 1}}},
        {"the menu button, a piece selected", GameTypeSwap, -1, true, {-1, 0}, 422, 579 + 14, {1}, 0, {}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(false, c.m_iGameType, {"aaab", "bcdd", "efgG"});
        if (c.m_bSelectFirst)
        {
            ClickCell(0, 1);
            ASSERT_EQ(Marked(), (std::vector<CellPos>{{0, 1}}));
        }
        g_Board.m_iSelectedPowerUp = c.m_iPowerUp;
        Hush();
        const CellPos at = c.m_Cell.first >= 0 ? Centre(c.m_Cell) : CellPos{c.m_iX, c.m_iY};
        Press(at.first, at.second);
        Frame();
        EXPECT_EQ(Heard(), c.m_Heard);
        EXPECT_EQ(g_Board.m_fScore, c.m_fScore);
        EXPECT_EQ(Marked(), c.m_Marked);
        EXPECT_EQ(g_Board.m_iSelectedPowerUp, c.m_iPowerUp) << "a power-up that did not start stays selected";
    }
}

TEST_F(PlayInput, TheGroupUnderTheMouseIsShownAndKeepsItsPulseWhileTheMouseStaysOnIt)
{
    Play(false, GameTypeGroup, {"aaab", "bccb", "dddd"});
    struct
    {
        const char* m_pszCase;
        CellPos m_Cell; // or off the board when the column is negative
        int m_nMarked;
        int m_nPulseFrames; // of the piece at (0, 0) while it is marked
    } const kSteps[] = {
        {"a group of three", {0, 0}, 3, 1}, {"another piece of it", {2, 0}, 3, 2}, {"a pair", {3, 0}, 0, 0},
        {"a group of four", {0, 2}, 4, 0},  {"off the board", {-1, 0}, 0, 0},      {"back on", {1, 0}, 3, 1},
    };
    for (const auto& s : kSteps)
    {
        SCOPED_TRACE(s.m_pszCase);
        if (s.m_Cell.first >= 0)
            Hover(s.m_Cell);
        else
        {
            Point(kAway.first, kAway.second);
            Frame();
        }
        EXPECT_EQ(g_Board.m_iGroupCount, s.m_nMarked);
        EXPECT_EQ(static_cast<int>(Marked().size()), s.m_nMarked);
        EXPECT_FLOAT_EQ(g_Board.m_fGroupGlow, static_cast<float>(s.m_nMarked) / 10.0f);
        EXPECT_EQ(Piece({0, 0})->m_fPulse, s.m_nPulseFrames * kDt);
    }
    EXPECT_TRUE(Heard().empty());
}

TEST_F(PlayInput, AGroupClearScoresFourTimesItsSquareAtTheClickedPieceAndBigGroupsShake)
{
    struct
    {
        bool m_bHexagonal;
        int m_n;
        int m_iSound; // 0 none
        float m_fShake;
        int m_iString;
    } const kCases[] = {
        {false, 11, 0, 0, 0}, {false, 12, 2, 5, 186}, {false, 13, 2, 5, 186}, {false, 14, 3, 10, 187},
        {true, 13, 0, 0, 0},  {true, 14, 2, 5, 186},  {true, 16, 3, 10, 187},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << (c.m_bHexagonal ? "hexagonal " : "rectangular ") << c.m_n);
        Play(c.m_bHexagonal, GameTypeGroup, {std::string(c.m_n, 'a') + "b"});
        const CellPos clicked = {c.m_n / 2, 0};
        PressCell(clicked);
        std::vector<int> heard = {1, 14};
        if (c.m_iSound)
            heard.insert(heard.begin() + 1, c.m_iSound);
        EXPECT_EQ(Heard(), heard);
        EXPECT_EQ(g_Board.m_fShake, c.m_fShake);
        EXPECT_EQ(g_Board.m_fScore, 4 * c.m_n * c.m_n);
        ExpectScoreText(4 * c.m_n * c.m_n, clicked);
        ExpectBonusText(c.m_iString);
        EXPECT_EQ(g_Board.m_iBest, c.m_n);
        EXPECT_EQ(g_Board.m_iGroupCount, 0);
        EXPECT_TRUE(Explosions().empty()) << "a group sets off no blast";
    }
}

TEST_F(PlayInput, AChainFollowsTheLastPieceOnlyAndAWildPieceLetsItChangeColour)
{
    struct
    {
        const char* m_pszCase;
        const char* m_pszRow;
        std::vector<int> m_Path; // columns of the row
        int m_nChain;
    } const kCases[] = {
        {"one colour", "aaab", {0, 1, 2}, 3},
        {"red, wild, blue", "aWbc", {0, 1, 2}, 3},
        {"started on a wild piece", "Wbbc", {0, 1, 2}, 3},
        {"the colour after the wild piece holds", "Wabc", {0, 1, 2}, 2},
        {"another colour", "abab", {0, 1}, 1},
        {"a stone", "aSab", {0, 1, 2}, 1},
        {"a cell skipped", "aaab", {0, 2}, 1},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(false, GameTypeChain, {c.m_pszRow});
        std::vector<CellPos> path;
        for (int col : c.m_Path)
            path.push_back({col, 0});
        Drag(path);
        EXPECT_EQ(g_Board.m_iGroupCount, c.m_nChain);
        EXPECT_EQ(static_cast<int>(Marked().size()), c.m_nChain);
        ReleaseHere();
        // Five times the square of three at the last piece, or dropped with nothing scored.
        if (c.m_nChain >= 3)
            ExpectScoreText(45, path.back());
        else
            EXPECT_EQ(g_Board.m_fScore, 0);
        EXPECT_TRUE(Marked().empty());
        EXPECT_EQ(g_Board.m_bDragging, 0);
    }
}

TEST_F(PlayInput, AChainBackOnOneOfItsPiecesIsCutBackThere)
{
    Play(false, GameTypeChain, {"aaaab"});
    Drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 0}});
    EXPECT_EQ(g_Board.m_iGroupCount, 2);
    EXPECT_EQ(Marked(), (std::vector<CellPos>{{0, 0}, {1, 0}}));
    EXPECT_EQ(Piece({2, 0})->m_fPulse, 0);
    Hush();
    Hover({2, 0});
    EXPECT_EQ(g_Board.m_iGroupCount, 3);
    EXPECT_TRUE(Played(7));
    EXPECT_FLOAT_EQ(Pitch(), 1.2f) << "the third piece sounds as the third";
    ReleaseHere();
    EXPECT_EQ(g_Board.m_fScore, 45);
    ExpectScoreText(45, {2, 0});
    EXPECT_EQ(Piece({3, 0})->m_iState, PieceIdle);
}

TEST_F(PlayInput, AClickOnTheFirstPieceKeepsTheChainOpenUntilTheNextPress)
{
    Play(false, GameTypeChain, {"aaab"});
    g_Board.m_iHint = 1;
    ClickCell(0, 0);
    EXPECT_EQ(g_Board.m_bDragging, 1);
    EXPECT_EQ(g_Board.m_iHint, 0) << "a drag takes the hint away";
    // The button is up: the mouse alone builds the chain.
    Hover({1, 0});
    Hover({2, 0});
    EXPECT_EQ(g_Board.m_iGroupCount, 3);
    EXPECT_EQ(g_Board.m_fScore, 0);
    PressCell({3, 0});
    EXPECT_EQ(g_Board.m_fScore, 45);
    EXPECT_EQ(g_Board.m_bDragging, 0);
    EXPECT_TRUE(Marked().empty());

    // A release after the mouse moved ends the chain, also back on the first piece; two are dropped.
    const std::vector<std::vector<CellPos>> kPaths = {{{0, 0}, {1, 0}}, {{0, 0}, {1, 0}, {0, 0}}};
    for (const auto& path : kPaths)
    {
        SCOPED_TRACE(path.size());
        Play(false, GameTypeChain, {"aaab"});
        Drag(path);
        ReleaseHere();
        EXPECT_EQ(g_Board.m_bDragging, 0);
        EXPECT_EQ(g_Board.m_iDragState, -1);
        EXPECT_TRUE(Marked().empty());
        Hover({2, 0});
        EXPECT_TRUE(Marked().empty()) << "the chain is closed";
    }
}

TEST_F(PlayInput, AChainRisesInPitchWithEachPieceAndStopsGrowingAtAHundred)
{
    Play(false, GameTypeChain, std::vector<std::string>(10, std::string(11, 'a')));
    std::vector<CellPos> path;
    for (int row = 0; row < 10; ++row)
        for (int i = 0; i < 11; ++i)
            path.push_back({row % 2 ? 10 - i : i, row});
    for (size_t k = 0; k < path.size(); ++k)
    {
        SCOPED_TRACE(k);
        Hush();
        if (k == 0)
            PressCell(path[0]);
        else
            Hover(path[k]);
        const int nChain = std::min(static_cast<int>(k) + 1, 100);
        ASSERT_EQ(g_Board.m_iGroupCount, nChain);
        EXPECT_EQ(g_Board.m_fGroupGlow, std::min(static_cast<float>(nChain) / 10.0f, 1.0f));
        EXPECT_EQ(Piece(path[k])->m_bMarked != 0, k < 100);
        EXPECT_EQ(Played(7), k < 100);
        if (k < 100)
        {
            EXPECT_NEAR(Pitch(), 1.0 + k / 10.0, 1e-4);
        }
    }
    ReleaseHere();
    EXPECT_EQ(g_Board.m_fScore, 5 * 100 * 100);
    EXPECT_EQ(g_Board.m_iBest, 100);
    ExpectScoreText(5 * 100 * 100, path[99]);
}

TEST_F(PlayInput, ALongChainBlastsAroundItsLastPieceAndItsMessagesHaveTheirOwnThresholds)
{
    enum
    {
        kNone,
        kSmall,
        kBig
    };
    struct
    {
        bool m_bHexagonal;
        int m_n;
        int m_iBlast;
        int m_nSetOff; // pieces outside the chain: the last piece's ring, or two rings for a big blast
        int m_iString;
    } const kCases[] = {
        {false, 5, kNone, 0, 0}, {false, 6, kSmall, 3, 0},   {false, 7, kSmall, 3, 0},
        {false, 8, kBig, 10, 0}, {false, 10, kBig, 10, 186}, {false, 12, kBig, 10, 187},
        {true, 7, kNone, 0, 0},  {true, 8, kSmall, 5, 0},    {true, 10, kBig, 16, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << (c.m_bHexagonal ? "hexagonal " : "rectangular ") << c.m_n);
        // The chain runs along the middle of five rows.
        std::vector<std::string> rows(5, std::string(c.m_n + 2, 'b'));
        rows[2].replace(0, c.m_n, std::string(c.m_n, 'a'));
        Play(c.m_bHexagonal, GameTypeChain, rows);
        std::vector<CellPos> path;
        for (int i = 0; i < c.m_n; ++i)
            path.push_back({i, 2});
        Drag(path);
        ASSERT_EQ(g_Board.m_iGroupCount, c.m_n);
        Hush();
        ReleaseHere();

        const std::vector<int> kHeard[] = {{14}, {2, 14}, {3, 14}};
        EXPECT_EQ(Heard(), kHeard[c.m_iBlast]);
        const float kShakes[] = {0, 5, 10};
        EXPECT_EQ(g_Board.m_fShake, kShakes[c.m_iBlast]);
        int nSetOff = 0;
        for (int col = 0; col < c.m_n + 2; ++col)
            for (int row = 0; row < 5; ++row)
                if (row != 2 || col >= c.m_n)
                    nSetOff += Piece(col, row)->m_iState != PieceIdle;
        EXPECT_EQ(nSetOff, c.m_nSetOff);
        // A blast's explosion at the last piece: the chain's own, or the big blast's.
        const CellPos last = Centre(path.back());
        const auto explosions = Explosions();
        if (c.m_iBlast == kNone)
            EXPECT_TRUE(explosions.empty());
        else
        {
            ASSERT_EQ(explosions.size(), 1u);
            EXPECT_EQ(explosions[0], (std::vector<float>{float(last.first), float(last.second),
                                                         0.8f * (c.m_iBlast == kBig ? 1.0f : 0.7f), LayerTopAdditive}));
        }
        EXPECT_EQ(g_Board.m_fScore, 5 * c.m_n * c.m_n);
        ExpectScoreText(5 * c.m_n * c.m_n, path.back());
        ExpectBonusText(c.m_iString);
    }
}

TEST_F(PlayInput, SwapPairsTwoNeighboursOfDifferentTypesAndOtherwiseMovesTheSelection)
{
    const std::vector<std::string> kRows = {"aabc", "bcab"};
    // 'c' clicks a cell, 'p' presses it, 'd' moves onto it with the button held; 'g', 'l' and 'f' make
    // the piece there the goal, lock it or freeze it, as a settling or a blocker can.
    struct SStep
    {
        char m_cAction;
        CellPos m_Cell;
    };
    struct
    {
        const char* m_pszCase;
        std::vector<SStep> m_Steps;
        std::vector<CellPos> m_Swapped; // the pair handed to the swap flyer, first the selected one
        std::vector<CellPos> m_Selected;
        bool m_bClick; // the last step's sound 1
    } const kCases[] = {
        {"a click selects", {{'c', {0, 0}}}, {}, {{0, 0}}, true},
        {"a neighbour of another type below", {{'c', {0, 0}}, {'c', {0, 1}}}, {{0, 0}, {0, 1}}, {}, true},
        {"a neighbour of another type beside", {{'c', {1, 0}}, {'c', {2, 0}}}, {{1, 0}, {2, 0}}, {}, true},
        {"a neighbour of the same type", {{'c', {0, 0}}, {'c', {1, 0}}}, {}, {{1, 0}}, true},
        {"a piece two cells away", {{'c', {0, 0}}, {'c', {2, 0}}}, {}, {{2, 0}}, true},
        {"a diagonal piece", {{'c', {0, 0}}, {'c', {1, 1}}}, {}, {{1, 1}}, true},
        {"the selected piece again", {{'c', {0, 0}}, {'c', {0, 0}}}, {}, {{0, 0}}, true},
        {"a drag onto a neighbour of another type", {{'p', {0, 0}}, {'d', {0, 1}}}, {{0, 0}, {0, 1}}, {}, false},
        {"a drag onto one of the same type", {{'p', {0, 0}}, {'d', {1, 0}}}, {}, {{0, 0}}, false},
        {"the selected piece became the goal", {{'c', {0, 0}}, {'g', {0, 0}}, {'c', {0, 1}}}, {}, {{0, 1}}, true},
        {"the selected piece was locked", {{'c', {0, 0}}, {'l', {0, 0}}, {'c', {0, 1}}}, {}, {{0, 1}}, true},
        {"the selected piece was frozen", {{'c', {0, 0}}, {'f', {0, 0}}, {'c', {0, 1}}}, {}, {{0, 1}}, true},
        {"a drag from a piece that became the goal",
         {{'p', {0, 0}}, {'g', {0, 0}}, {'d', {0, 1}}},
         {},
         {{0, 1}},
         false},
        {"a locked piece", {{'l', {0, 0}}, {'c', {0, 0}}}, {}, {}, true},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(false, GameTypeSwap, kRows);
        for (const SStep& step : c.m_Steps)
        {
            Hush();
            CPiece* pPiece = Piece(step.m_Cell);
            switch (step.m_cAction)
            {
            case 'c':
                ClickCell(step.m_Cell.first, step.m_Cell.second);
                break;
            case 'p':
                PressCell(step.m_Cell);
                break;
            case 'd':
                Hover(step.m_Cell);
                break;
            case 'g':
                pPiece->m_iType = PieceGoal;
                break;
            case 'l':
                pPiece->m_iLock = 1;
                break;
            default:
                pPiece->m_bFrozen = 1;
                break;
            }
        }
        EXPECT_EQ(Played(1), c.m_bClick);
        const auto swaps = Flyers(FlyerSwap);
        if (c.m_Swapped.empty())
            EXPECT_TRUE(swaps.empty());
        else
        {
            ASSERT_EQ(swaps.size(), 1u);
            const CellPos a = c.m_Swapped[0], b = c.m_Swapped[1];
            const float fTypeA = float(kRows[a.second][a.first] - 'a'), fTypeB = float(kRows[b.second][b.first] - 'a');
            EXPECT_EQ(swaps[0].m_Args,
                      (std::vector<float>{FlyerSwap, float(a.first + 2), float(a.second + 1), float(b.first + 2),
                                          float(b.second + 1), fTypeA, fTypeB, 0}));
            // The flyer carries them now.
            for (const CellPos& cell : c.m_Swapped)
            {
                EXPECT_EQ(Piece(cell)->m_iState, PieceSwapping);
                EXPECT_EQ(Piece(cell)->m_fHighlight, 0);
            }
            EXPECT_EQ(g_Board.m_bDragging, 0);
        }
        EXPECT_EQ(Marked(), c.m_Selected);
        ASSERT_EQ(g_Board.m_iGroupCount, static_cast<int>(c.m_Selected.size()));
        if (!c.m_Selected.empty())
        {
            EXPECT_EQ(CellOf(g_Board.m_apGroup[0]), c.m_Selected[0]);
        }
    }
}

TEST_F(PlayInput, TheHeldPieceShowsOnlyOverACellThatCanTakeIt)
{
    Play(false, GameTypeExchange, {"a BX", "T.S."});
    struct
    {
        const char* m_pszCase;
        CellPos m_Cell; // or off the board when the column is negative
        int m_iPowerUp;
        bool m_bShown;
    } const kCases[] = {
        {"a colour piece", {0, 0}, -1, true},
        {"an empty cell", {1, 0}, -1, true},
        {"a stone", {2, 1}, -1, true},
        {"a bomb", {2, 0}, -1, false},
        {"a strike bomb", {3, 0}, -1, false},
        {"a time piece", {0, 1}, -1, false},
        {"a hole", {1, 1}, -1, false},
        {"off the board", {-1, 0}, -1, false},
        {"a colour piece with a power-up selected", {0, 0}, 1, false},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        g_Board.m_iSelectedPowerUp = c.m_iPowerUp;
        if (c.m_Cell.first >= 0)
            Point(Centre(c.m_Cell).first, Centre(c.m_Cell).second);
        else
            Point(kAway.first, kAway.second);
        // The fade follows the flag of the frame before, at 4 a second.
        Frames(9);
        EXPECT_EQ(g_Board.m_bShowNext, c.m_bShown ? 1 : 0);
        EXPECT_EQ(g_Board.m_fNextFade, c.m_bShown ? 1 : 0);
    }
    g_Board.m_iSelectedPowerUp = -1;

    // The top-left piece lies under the HUD's top strip: a press there hides the held piece for its
    // frame, and still trades the piece.
    Hover({0, 0});
    ASSERT_EQ(g_Board.m_bShowNext, 1);
    PressCell({0, 0});
    EXPECT_EQ(g_Board.m_bShowNext, 0);
    EXPECT_EQ(Flyers(FlyerExchange).size(), 1u);
    Frame();
    EXPECT_EQ(g_Board.m_bShowNext, 1);
}

TEST_F(PlayInput, APressOnAFreePieceLaunchesTheExchange)
{
    struct
    {
        const char* m_pszCase;
        char m_cChange; // to the pressed piece: 'l' locked, 'f' frozen, 'm' falling, 's' a stone
        bool m_bLaunched;
    } const kCases[] = {
        {"a free piece", 0, true},      {"a locked piece", 'l', false}, {"a frozen piece", 'f', false},
        {"a moving piece", 'm', false}, {"a stone", 's', false},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(false, GameTypeExchange, {"abcd", "bcda"});
        CPiece* pPiece = Piece({1, 1});
        pPiece->m_iLock = c.m_cChange == 'l';
        pPiece->m_bFrozen = c.m_cChange == 'f';
        pPiece->m_iState = c.m_cChange == 'm' ? PieceFalling : PieceIdle;
        pPiece->m_iType = c.m_cChange == 's' ? PieceStone : pPiece->m_iType;
        PressCell({1, 1});
        EXPECT_EQ(Heard(), (std::vector<int>{1}));
        const auto exchanges = Flyers(FlyerExchange);
        ASSERT_EQ(exchanges.size(), c.m_bLaunched ? 1u : 0u);
        if (c.m_bLaunched)
        {
            EXPECT_EQ(exchanges[0].m_Args, (std::vector<float>{FlyerExchange, 3, 2, 0, 0, 0, 0, 0}));
        }
    }
}

TEST_F(PlayInput, APressSetsOffABombAStrikeBombOrATimePieceInEveryGameType)
{
    for (int iGameType : {GameTypeGroup, GameTypeChain, GameTypeSwap, GameTypeExchange})
        for (char cSpecial : {'B', 'X', 'T'})
        {
            SCOPED_TRACE(testing::Message() << "game type " << iGameType << ", " << cSpecial);
            Play(false, iGameType, {std::string("aab") + cSpecial});
            // A swap selection goes with it.
            if (iGameType == GameTypeSwap)
                ClickCell(0, 0);
            Hush();
            PressCell({3, 0});
            const CPiece* pSpecial = Piece({3, 0});
            EXPECT_EQ(pSpecial->m_iState, PieceTriggered);
            EXPECT_EQ(pSpecial->m_fTimer, 1 - 4 * kDt) << "a fuse of 1, burnt for one frame";
            EXPECT_TRUE(Marked().empty());
            EXPECT_EQ(g_Board.m_iGroupCount, 0);
            EXPECT_EQ(g_Board.m_bDragging, 0);
            EXPECT_EQ(Heard(), (std::vector<int>{1}));
        }
}

TEST_F(PlayInput, TheRightButtonDeselectsAPowerUpOrClearsTheMarksExceptInGroups)
{
    struct
    {
        const char* m_pszCase;
        int m_iGameType;
        bool m_bMark; // a group hovered, a chain opened or a piece selected at (0, 0)
        int m_iPowerUp;
        std::vector<int> m_Heard;
        size_t m_nMarkedAfter;
    } const kCases[] = {
        {"a power-up in groups", GameTypeGroup, false, 0, {13}, 0},
        {"a power-up, a swap selection kept", GameTypeSwap, true, 0, {13}, 1},
        {"a hovered group", GameTypeGroup, true, -1, {}, 3},
        {"an open chain", GameTypeChain, true, -1, {12}, 0},
        {"a swap selection", GameTypeSwap, true, -1, {12}, 0},
        {"nothing in exchanges", GameTypeExchange, false, -1, {12}, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszCase);
        Play(false, c.m_iGameType, {"aaab", "bcdb"});
        if (c.m_bMark && c.m_iGameType == GameTypeGroup)
            Hover({0, 0});
        else if (c.m_bMark)
            ClickCell(0, 0);
        g_Board.m_iSelectedPowerUp = c.m_iPowerUp;
        Hush();
        RightClick(g_iMouseX, g_iMouseY);
        EXPECT_EQ(Heard(), c.m_Heard);
        EXPECT_EQ(g_Board.m_iSelectedPowerUp, -1);
        EXPECT_EQ(Marked().size(), c.m_nMarkedAfter);
        EXPECT_EQ(g_Board.m_bDragging != 0, c.m_nMarkedAfter == 1);
    }
}

} // namespace
