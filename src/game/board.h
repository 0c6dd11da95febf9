// The puzzle board: the level in play, its grid of cells and pieces, the colours in play, the geometry
// that places the cells on the screen, and the state of play. One global instance lives for the whole
// run. The grid is stored column by column and has a frame of cells that never hold a piece: columns
// 0, 1 and the last, and the top and bottom rows.
#pragma once

#include "game/flyer.h"
#include "media/sprite.h"
#include "media/sprite_set.h"
#include "platform/graphics.h"
#include "platform/growable_array.h"
#include "platform/math.h"

#include <vector>

enum FlyerType
{
    FlyerStrike = 0,
    FlyerCharge = 1,
    FlyerTimeSpark = 2,
    FlyerComboStrike = 3,
    FlyerSwap = 4,
    FlyerGoalDrop = 5,
    FlyerPowerStrike = 6,
    FlyerBomb = 7,
    FlyerFirework = 8,
    FlyerExchange = 9,
    FlyerText = 10,
    FlyerBonusText = 11,
    FlyerStrikeCarrier = 12,
    FlyerSweeper = 13,
};

enum PieceType
{
    // 0..9 are the colour types; only the ones the palette puts in play appear.
    PieceColourCount = 10,
    PieceWild = 10,
    PieceStone = 11,
    PieceBomb = 12,
    PieceStrikeBomb = 13,
    PieceTime = 14,
    PieceBoulder = 15,
    PieceBlock = 16,
    PieceGoal = 17,
    PieceBuried = 18,
};

enum PieceState
{
    PieceIdle = 0,
    PieceFalling = 1, // moving to its cell; a negative fall speed moves it upwards
    PieceTriggered = 2,
    PieceRemoving = 3,
    PieceShuffling = 4,
    PieceSwapping = 6,
};

enum GameType
{
    GameTypeGroup = 0,
    GameTypeChain = 1,
    GameTypeSwap = 2,
    GameTypeExchange = 3,
};

enum BoardState
{
    BoardIntro = 0,
    BoardPlay = 1,
    BoardWon = 2,
    BoardFailed = 3,
    BoardSummary = 4,
};

enum PowerUp
{
    PowerUpSmash = 0,
    PowerUpBlast = 1,
    PowerUpStrikes = 2,
    PowerUpShuffle = 3,
    PowerUpCount = 4,
};

// Column flags.
constexpr BYTE ColumnSettle = 1;
constexpr BYTE ColumnHold = 2;

// Piece flags.
constexpr BYTE PieceFlagStrikeTarget = 1;
constexpr BYTE PieceFlagPowerUpHit = 2;
constexpr BYTE PieceFlagLanded = 4;

// Colour indexes of the pieces that have no palette colour.
constexpr int ColourIndexSpecial = 10; // PieceWild, PieceTime
constexpr int ColourIndexBomb = -6;
constexpr int ColourIndexStrikeBomb = -5;

constexpr int BOARD_GROUP_MAX = 100;
constexpr int BOARD_RESULT_ROWS = 15;
constexpr int BOARD_COMBO_LIGHTS = 6;

class CPiece
{
public:
    int m_iType = 0;
    int m_iState = PieceIdle;
    BYTE m_bMarked = 0;
    float m_fHighlight = 0;
    float m_fPulse = 0;
    BYTE m_bFlags = 0;
    float m_fFallSpeed = 0;
    float m_fX = 0, m_fY = 0;             // drawn position relative to the board origin
    float m_fTargetX = 0, m_fTargetY = 0; // the corner of the piece's cell
    float m_fJitterX = 0, m_fJitterY = 0;
    int m_iCol = 0, m_iRow = 0;
    float m_fTimer = 0;
    float m_fScale = 1;
    float m_fAppear = 0; // the piece shows and plays once this reaches 1
    BYTE m_iLock = 0;    // 0..2
    BYTE m_bFrozen = 0;
    int m_iColour = 0; // index into the palette, or one of the special colour indexes
    float m_fWildPhase = 0;
};

class CBoardCell
{
public:
    CBoardCell() = default;
    ~CBoardCell() { delete m_pPiece; }
    CBoardCell(const CBoardCell&) = delete;
    CBoardCell& operator=(const CBoardCell&) = delete;

    CPiece* m_pPiece = nullptr; // owned
    BYTE m_iKind = 0;           // 0 hole, 1 plain, k >= 2 a cell with k - 1 layers still to clear
    float m_fFlash = 0;
    BYTE m_bActive = 0; // a cell of the board, not a hole nor the frame
    BYTE m_bHint = 0;
};

// A neighbour step.
struct CellStep
{
    int dx, dy;
};

// The neighbours in their fixed order: four on a rectangular board; six on a hexagonal one, by the
// parity of the column. Hexagonal entries 0 and 5, 1 and 4, 2 and 3 are the three axes; the
// rectangular axes are entries 0 and 2, 1 and 3.
extern const CellStep g_RectNeighbours[4];
extern const CellStep g_HexNeighbours[2][6];

// Seconds before a one-time piece tip may show.
extern float g_TipDelay;

// The levels' goal items in the screen manager's sheet: every three levels share one frame of three
// pieces, one piece a level, which the goal piece carries, the goal drop shows and the HUD completes.
inline int GoalItemAnim(int iLevel) { return 3 + 2 * ((iLevel / 12) % 2); }
inline int GoalItemStep(int iLevel) { return (iLevel / 3) % 4; }
// Piece iPiece of the frame of that level's goal item; null when the sheet does not hold it.
const SpritePiece* GetGoalItemPiece(const CSpriteSet& sheet, int iLevel, int iPiece);
// That level's own item drawn straight from the sheet, centred on (x, y); nothing when it is missing.
void DrawGoalItem(const CSpriteSet& sheet, int iLevel, float x, float y, D3DCOLOR colour);

// The charge each power-up bar needs, by game type.
extern const float g_PowerUpThresholds[4][PowerUpCount];

// Swaps and exchanges play with one colour more, hold a next piece and make no line at the start.
inline bool IsMatchingColourType(int iGameType) { return iGameType == GameTypeSwap || iGameType == GameTypeExchange; }

class CBoard
{
public:
    CBoard();
    ~CBoard();
    CBoard(const CBoard&) = delete;
    CBoard& operator=(const CBoard&) = delete;

    // Builds the level of that index from the pack of the requested shape: 0, or 1 (logged) when the
    // entry is missing or damaged, in which case no grid is left and the level cannot be played.
    int LoadLevel(int iGameType, int bHexagonalRequest, int iLevel);
    // As LoadLevel, with the entry's bytes given (null when there is no entry). The entry is checked
    // whole before the grid is built, so a damaged one is refused and never half built.
    int BuildLevel(int iGameType, int bHexagonalRequest, int iLevel, const BYTE* pEntry, size_t nSize);
    int FreeLevel();
    void FreeDecorations();
    // The flyers: a launch returns the flyer's index in the list, or the list's failure code, in which
    // case nothing of the launch happened.
    int AddFlyer(int iType, float x, float y, float fTargetX, float fTargetY, int iKind, int iValue, int iTrail);
    int AddTextFlyer(int iType, float x, float y, int iString, int iFont, float fScale, float fHold, D3DCOLOR colour);
    // The first flyer of that type in list order; null when there is none.
    CFlyer* FindFlyer(int iType) const;
    void FreeFlyers();
    // Moves every flyer one frame on and runs the actions of those that arrive; time is not used.
    void UpdateFlyers(float dt, float time);
    // Draws the flyers in list order, inside the frame's sprite batch; time turns the glows.
    void RenderFlyers(float time);

    // Starts a power-up at a cell: false when the cell's piece does not qualify.
    bool StartPowerUp(int iPowerUp, int col, int row);
    // Advances the running power-up; time is not used.
    void UpdatePowerUp(float dt, float time);
    // Draws the aimed hammer or bomb over its target.
    void RenderPowerUp(float time);
    // The summary's tally: brings in the rows three a second, (x, y) anchoring their effects; time is
    // not used.
    void UpdateResults(float x, float y, float dt, float time);
    // Draws the rows shown so far, the labels from x - 240 and the values ending at x + 210.
    void RenderResults(float x, float y, float time);

    int RandomPieceType(int col, int row, int* piColour, bool bNoWild);
    bool AreAdjacent(int col1, int row1, int col2, int row2) const;
    int CountSameNeighbours(int col, int row, int iType) const;
    bool HasNeighbourOfKind(int col, int row, int iKind) const;
    void StartWave();
    void StopWave();

    // Marks the group of that type through the cell (with hint only, the cells' hint marks instead).
    void FloodMark(int col, int row, int iType, bool bResetPulse, bool bHintOnly);
    // Marks the group at the cell: its size when it has 3 pieces or more, else 0 with nothing marked.
    int SelectGroup(int col, int row, bool bResetPulse);
    void ClearMarks(bool bResetHighlight);
    // Sets off the lines through the cell: how many pieces they hold, 0 without a line of three.
    int CheckLines(int col, int row, bool* pbLayerCleared, bool bLanded);
    // Sets off the pieces around the cell (within two steps when big): how many direct neighbours went.
    int Blast(int col, int row, bool bBig);
    int HitBlockersAround(int col, int row);
    void RerollColours();
    void ClearHint();
    void AddScore(float fPoints);
    // 1 when a move is left (its cells marked as the hint), -1 - i when only power-up i can help, else 0.
    int FindMove();

    // The cell under a screen position, without the shake; it may lie outside the grid.
    void GetCellAt(int x, int y, int* pCol, int* pRow) const;
    // The top-left corner of a cell relative to the board origin.
    float GetCellX(int col) const { return static_cast<float>(col * m_iColPitch); }
    float GetCellY(int col, int row) const { return static_cast<float>(row * m_iRowH + (col & 1 ? m_iOddShift : 0)); }
    // The centre of a piece on the screen, without the shake.
    D3DXVECTOR2 GetPieceCentre(const CPiece& piece) const
    {
        return D3DXVECTOR2(piece.m_fX + static_cast<float>(m_iHalfW) + m_fOffsetX,
                           piece.m_fY + static_cast<float>(m_iHalfH) + m_fOffsetY);
    }
    bool IsInGrid(int col, int row) const
    {
        return m_ppCells && col >= 0 && col < m_iCols && row >= 0 && row < m_iRows;
    }
    // The neighbour steps of a cell's column on this board, and their count.
    const CellStep* GetNeighbourSteps(int col, int* pnCount) const;

    // The board's sprite set (the loading step loads entry 67); the sprite set's result.
    int LoadSprites(int iEntry) { return m_Sprites.Load(iEntry); }
    // One frame of the level in play.
    void FrameMove(float dt, float time);
    // The puzzle screen's board layer, inside the frame's sprite batch; time turns and pulses the glows.
    // It changes no state of play.
    void Render(float time);
    // The HUD for the current level state; nothing in the summary.
    void RenderHUD(float time);
    // The create hook serves the reset event too; the context is the framework's and unused.
    HRESULT OnCreateDevice(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC* pBackBufferSurfaceDesc, void* pContext);
    HRESULT OnLostDevice(void* pContext);
    HRESULT OnDestroyDevice(void* pContext);
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }

    IDirect3DDevice9* m_pDevice = nullptr;
    CSpriteSet m_Sprites;
    int** m_ppColourGrid = nullptr;
    CBoardCell** m_ppCells = nullptr;
    BYTE* m_pColumnFlags = nullptr;
    int m_iCols = 0;
    int m_iRows = 0;
    BYTE m_bSettled = 0;
    int m_iState = BoardIntro;
    int m_iSubState = 0;
    float m_fStateTime = 0;
    float m_fTimeBonus = 0;
    float m_fTimeLimit = 0;
    float m_fElapsed = 0;
    int m_iTimePieces = 0;
    float m_fOffsetX = 0, m_fOffsetY = 0;
    float m_fShakeX = 0, m_fShakeY = 0;
    float m_fShake = 0;
    CGrowableArray<CSprite*> m_Decorations;
    int m_iCellW = 0;
    int m_iRowH = 0;
    int m_iHalfW = 0, m_iHalfH = 0;
    int m_iColPitch = 0;
    int m_iOddShift = 0;
    int m_iCellSprite = 0; // the border decoration is this animation + 3
    int m_iBusy = 0;
    CGrowableArray<CFlyer*> m_Flyers;
    int m_iExitCol = 0;
    int m_iExitTop = 0, m_iExitBottom = 0;
    BYTE m_bExitOpen = 0;
    float m_fExitGlow = 0;
    int m_iGameType = GameTypeChain; // always a game type: the loader plays an unknown one as chains
    int m_bHexagonal = 0;
    int m_iBlastLength = 0;
    int m_iBigBlastLength = 0;
    int m_iBigSize = 0;
    int m_iHugeSize = 0;
    int m_iNextType = 0;
    int m_bShowNext = 0;
    float m_fNextFade = 0;
    int m_iNextColour = 0;
    unsigned int m_iColourCount = 0;
    int m_aPalette[PieceColourCount] = {};
    int m_iLayersLeft = 0;
    int m_iLayersTotal = 0;
    float m_fShownProgress = 0;
    float m_fScore = 0;
    float m_fWaveTime = 0;
    float m_fHudSlide = 0;
    float m_fGroupGlow = 0;
    CPiece* m_apGroup[BOARD_GROUP_MAX] = {};
    int m_iGroupCount = 0;
    BYTE m_bDragging = 0;
    int m_iDragState = -1;
    int m_bMoved = 0;
    int m_iSelectedPowerUp = 0;
    int m_iActivePowerUp = 0;
    int m_iPowerUpPhase = 0;
    int m_iPowerUpCol = 0, m_iPowerUpRow = 0;
    float m_fPowerUpTime = 0;
    float m_afCharge[PowerUpCount] = {};
    float m_afShownCharge[PowerUpCount] = {};
    float m_afChargeFlash[PowerUpCount] = {};
    int m_iCombo = 0;
    float m_afComboLights[BOARD_COMBO_LIGHTS] = {};
    float m_fComboFlash = 0;
    int m_iHoverCol = 0, m_iHoverRow = 0;
    int m_iLastCol = 0, m_iLastRow = 0;
    int m_iCascade = 0;
    BYTE m_bBigGroup = 0;
    struct ResultRow
    {
        int iLabel; // string ids
        int iValue;
    } m_aResultRows[BOARD_RESULT_ROWS] = {};
    D3DCOLOR m_aResultColours[BOARD_RESULT_ROWS] = {};
    int m_iResultCount = 0;
    float m_fResultsShown = 0;
    int m_bResultsDone = 0;
    float m_fHintTime = 0;
    int m_iHint = 0;
    int m_iPowerUpsUsed = 0;
    int m_iPiecesCleared = 0;
    int m_iBest = 0;

private:
    // The one sprite every cell, piece and HUD picture is drawn with, set afresh for each.
    CSprite m_Scratch;
    // The cell under the mouse in this frame.
    struct SHover
    {
        bool bValid, bChanged;
    };
    void EaseHud(float dt);
    // The step of the level state; false when the frame ends with it.
    bool StepState(float dt, float time);
    bool StepPlay(float dt);
    void StepWon(float dt);
    void StepFailed(float dt);
    void StepSummary(float dt, float time);
    void SetUpResults();
    void FinishLevel();
    // Makes the pieces vanish in a diagonal sweep; true once they are gone.
    bool VanishPieces(float dt);
    // Slides the HUD out; true once it is out.
    bool SlideHudOut(float dt);
    void EnterSummary();
    // Play ends, won or failed: the marks, the wave and the music go.
    void EndPlay(int iState);
    void FailLevel();
    void OnRightButton();

    // The player's input.
    void Input(const SHover& hover);
    bool PressPowerUpBars();
    void InputGroup(const SHover& hover);
    void InputChain(const SHover& hover);
    void InputSwap(const SHover& hover);
    void InputExchange(const SHover& hover);
    void ClearGroup(bool bChain);
    // The piece under the mouse when it is eligible: in the grid, on an active cell, at rest.
    CPiece* EligiblePiece(const SHover& hover) const;
    void SetOff(CPiece* pPiece);
    // The combo step after a clear, with whether it took a layer.
    void ComboStep(bool bLayerCleared);

    // The pieces, gravity and refill; false when the frame ends inside the pass.
    bool PiecePass(float dt);
    bool StepCell(int col, int row, float dt, bool* pbMoving, bool* pbGap);
    bool StepTriggered(CPiece* pPiece, int col, int row, float dt);
    bool StepRemoving(CPiece* pPiece, int col, int row, float dt);
    void StepFalling(CPiece* pPiece, int col, int row, float dt);
    void StepGravity(int col);
    void LaunchStrikes(const CPiece& bomb);
    void DeleteBuriedBelow(int col, int row);
    // A set-off bomb, strike bomb or time piece runs its fuse down at 4 a second; true when it goes off
    // (and starts to go away) in this frame.
    bool BurnsOut(CPiece* pPiece, float dt);
    // One layer of a layered cell goes with the piece on it; false when the cell has none.
    bool TakeLayer(const CPiece& piece, CBoardCell& cell);
    // The landed lines and cascades of a settling; true when lines were found.
    bool SettleLandedLines();
    // The one-time tip that explains a special piece the first time it is seen.
    void ShowPieceTips(CPiece& piece);
    // A board without a move: new colours for everything, as the shuffle power-up gives them.
    void ForceReshuffle();
    // The settle work after the landed lines: the goal, the win, the combo strikes, the thrown bomb and
    // the move test.
    void SettleRest(bool bLinesFound);
    void PlaceGoal(CPiece* pPiece);
    bool LaunchComboStrikes();
    void ThrowBomb();
    // A random cell whose piece passes the test, in up to 20 draws of a column and then a row.
    CPiece* DrawTarget(bool (*pTest)(const CPiece&), int* pCol, int* pRow);
    void EndPowerUp(int iSound);
    // The strikes and the shuffle begin once the board is at rest, with gravity held; false while they
    // wait.
    bool BeginSweep(int iFlyer, float x, float y, float fTargetX, float fTargetY);
    void EndSweep(float dt);

    // Particles the pieces make, drawn here so that a seeded run draws the same numbers once the
    // particles land.
    void AddPopup(const wchar_t* pszText, int iFont, float x, float y, float vy, float fLife, float fScaleRate = -0.2f);
    // Shards or chips thrown from random points of the piece's cell, on one of the animation's steps.
    void AddCellParticles(int iAnim, int nCount, const CPiece& piece, int nSteps, float fVyLow, float fVyHigh);
    void AddLayerShards(const CPiece& piece, int iKind);
    void AddPiecePicture(const CPiece& piece);
    D3DXVECTOR2 GetCellCentre(int col, int row) const;

    // The flyers' own steps: true when the flyer is done and goes.
    bool UpdateFlight(CFlyer& flyer, float dt);
    void ArriveFlight(CFlyer& flyer);
    bool UpdateSwap(CFlyer& flyer, float dt);
    bool UpdateExchange(CFlyer& flyer, float dt);
    bool UpdateBomb(CFlyer& flyer, float dt);
    bool UpdateFirework(CFlyer& flyer, float dt);
    bool UpdateText(CFlyer& flyer, float dt);
    bool UpdateSweeper(CFlyer& flyer, float dt);
    void StrikeHit(CFlyer& flyer, bool bPowerHit, D3DCOLOR flash);
    void AddScorePopup(const wchar_t* pszText, int iFont, float x, float y);
    // The points of the n pieces in the lines a swap or an exchange made, shown above the cell.
    void ScoreMoveLines(int n, int col, int row);
    // Takes a slot at the end of the flyer list for a new flyer; the list's failure code when it
    // cannot grow.
    HRESULT MakeFlyerRoom(CFlyer** ppFlyer, int* piIndex);
    void RenderText(const CFlyer& flyer);
    // The board's drawing steps, in board coordinates.
    void RenderDecorations(float F);
    void RenderCells(float F, float time);
    void RenderPieces(float F, float time);
    void RenderPiece(const CPiece& piece, float F, float time);
    void RenderGoalPiece(const CPiece& piece, float time);
    void RenderGlows(float time);
    void RenderChainAndHeldPiece(float time);
    void RenderGoalItems(float fSlide, int iLevel);
    // The i-th column drawn: left to right, and on a hexagonal board the even columns before the odd
    // ones, which overlap them.
    int GetDrawColumn(int i) const;
    // The blast's glow scale round a piece on this board.
    float GetBlastGlowRadius() const;
    // The scratch sprite at a point of the board set, or at (0, 0) of a set under a transform that is
    // reset after.
    void DrawScratch(int iAnim, int iStep, float x, float y, D3DCOLOR colour);
    void DrawScratchTransformed(const CSpriteSet& set, int iAnim, int iStep, float fScale, float fRotation, float x,
                                float y, D3DCOLOR colour);
    // A picture of the in-game interface set, whole or filled from the bottom by a fraction of its
    // frame box's height.
    void DrawHudPicture(int iAnim, int iStep, float x, float y, D3DCOLOR colour);
    void DrawHudFill(int iAnim, int iStep, float x, float y, float fFraction, D3DCOLOR colour);
    void RenderGoalDrop(const CFlyer& flyer, float time);

    void BuildGrid(const BYTE* pEntry);
    void SetGeometry(bool bHexagonal);
    void BuryPieces();
    // Rolls again every colour piece that starts in a line of three on the requested shape's axes.
    void RemoveStartingLines(bool bHexagonalRequest);
    bool HasLineThrough(int col, int row, bool bHexagonalRequest) const;
    void FindExit();
    void MakeDecorations();
    // The piece at a cell; null outside the grid and for an empty cell.
    CPiece* PieceAt(int col, int row) const { return IsInGrid(col, row) ? m_ppCells[col][row].m_pPiece : nullptr; }
    // The cell one step in a direction of the neighbour table, from the parity of the cell's column.
    void StepFrom(int col, int row, int iDirection, int* pCol, int* pRow) const;
    int Opposite(int iDirection) const { return m_bHexagonal ? 5 - iDirection : (iDirection + 2) % 4; }
    void RunThrough(int col, int row, int iDirection, int iType, std::vector<CPiece*>& run) const;
    void SendCharge(const CPiece& piece);
    bool FindSwapMove(int col, int row);
    bool FindExchangeMove(int col, int row);
    // Leaves the board as a refused level does: no grid, nothing to play, and a pause window can still
    // leave the level.
    int RefuseLevel();
};

extern CBoard g_Board;
