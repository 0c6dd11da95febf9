#include "game/board.h"

#include "game/effects_manager.h"
#include "media/error_log.h"
#include "media/resource_pack.h"
#include "media/string_table.h"
#include "platform/system.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "shell/player_files.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

CBoard g_Board;

const CellStep g_RectNeighbours[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
const CellStep g_HexNeighbours[2][6] = {
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 1}, {1, 0}}, // even column
    {{-1, 0}, {0, -1}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}},   // odd column
};

float g_TipDelay = 0;

const float g_PowerUpThresholds[4][PowerUpCount] = {
    {30, 35, 40, 45}, // groups
    {25, 30, 35, 40}, // chains
    {15, 20, 25, 30}, // swaps
    {10, 15, 20, 25}, // exchanges
};

namespace
{

// A level entry: shape, columns N, rows M, exit column, then N·M cells of {kind, modifier, piece}.
constexpr size_t kLevelHeader = 4;
constexpr size_t kLevelCellSize = 3;
constexpr int kPieceKinds = 6;

int Parity(int col) { return col & 1; }

bool IsColourPiece(const CPiece* pPiece) { return pPiece && pPiece->m_iType < PieceColourCount; }
bool IsHeld(const CPiece* pPiece) { return pPiece->m_iLock > 0 || pPiece->m_bFrozen; }
bool HasType(const CPiece* pPiece, int iType) { return pPiece && pPiece->m_iType == iType; }
// At rest, or bouncing back up after a landing: a piece that groups and fills may take.
bool IsSettledForGroups(const CPiece* pPiece)
{
    return pPiece->m_iState == PieceIdle || (pPiece->m_iState == PieceFalling && pPiece->m_fFallSpeed < 0);
}

// Whether the entry can be built whole: every cell is there, the exit column is one of the level's and
// holds a cell, and every cell's piece kind is one the game knows.
bool IsBuildableLevel(const BYTE* pEntry, size_t nSize)
{
    if (!pEntry || nSize < kLevelHeader)
        return false;
    const size_t nCols = pEntry[1], nRows = pEntry[2], nExit = pEntry[3];
    if (nSize < kLevelHeader + kLevelCellSize * nCols * nRows || nExit >= nCols)
        return false;
    bool bExitHasCell = false;
    for (size_t k = 0; k < nCols * nRows; ++k)
    {
        const BYTE* pCell = pEntry + kLevelHeader + kLevelCellSize * k;
        if (pCell[0] == 0)
            continue; // a hole's modifier and piece are never read
        if (pCell[2] >= kPieceKinds)
            return false;
        if (k % nCols == nExit)
            bExitHasCell = true;
    }
    return bExitHasCell;
}

} // namespace

CBoard::CBoard() = default;

CBoard::~CBoard()
{
    FreeLevel();
    m_Flyers.RemoveAll();
    m_Decorations.RemoveAll();
}

int CBoard::LoadLevel(int iGameType, int bHexagonalRequest, int iLevel)
{
    DWORD nSize = 0;
    std::unique_ptr<BYTE[]> entry(
        g_ResourcePack.ReadEntry(bHexagonalRequest ? L"levhexa.qlp" : L"levrect.qlp", iLevel, &nSize));
    return BuildLevel(iGameType, bHexagonalRequest, iLevel, entry.get(), nSize);
}

int CBoard::BuildLevel(int iGameType, int bHexagonalRequest, int iLevel, const BYTE* pEntry, size_t nSize)
{
    // Puzzle to puzzle frees nothing on the way, so a grid still held goes here.
    FreeLevel();

    // No table is read past its rows: an unknown game type plays as chains.
    m_iGameType = iGameType >= GameTypeGroup && iGameType <= GameTypeExchange ? iGameType : GameTypeChain;
    m_bHexagonal = bHexagonalRequest ? 1 : 0;
    m_iColourCount = (bHexagonalRequest ? 5 : 4) + (IsMatchingColourType(m_iGameType) ? 1 : 0);
    switch (m_iGameType)
    {
    case GameTypeGroup:
        m_iBigSize = bHexagonalRequest ? 14 : 12;
        m_iHugeSize = bHexagonalRequest ? 16 : 14;
        break;
    case GameTypeChain:
        m_iBlastLength = bHexagonalRequest ? 8 : 6;
        m_iBigBlastLength = bHexagonalRequest ? 10 : 8;
        m_iBigSize = bHexagonalRequest ? 12 : 10;
        m_iHugeSize = bHexagonalRequest ? 14 : 12;
        break;
    default:
        m_iBigSize = bHexagonalRequest ? 5 : 4;
        m_iHugeSize = bHexagonalRequest ? 7 : 6;
        break;
    }
    // While the level is built no time piece can come.
    m_fElapsed = 0;
    m_fTimeLimit = 100;
    for (int i = 0; i < PieceColourCount; ++i)
        m_aPalette[i] = i;
    for (int i = 0; i < 100; ++i)
    {
        const int a = crt::rand() % PieceColourCount;
        const int b = crt::rand() % PieceColourCount;
        std::swap(m_aPalette[a], m_aPalette[b]);
    }
    m_iHoverCol = m_iHoverRow = m_iLastCol = m_iLastRow = -1;

    if (!IsBuildableLevel(pEntry, nSize))
    {
        LogError("Failed to load level. \n");
        return RefuseLevel();
    }

    m_iLayersLeft = 0;
    BuildGrid(pEntry);
    BuryPieces();
    if (IsMatchingColourType(m_iGameType))
    {
        m_iNextColour = crt::rand() % static_cast<int>(m_iColourCount);
        m_iNextType = m_aPalette[m_iNextColour];
        m_fNextFade = 0;
        m_bShowNext = 0;
        RemoveStartingLines(bHexagonalRequest != 0);
    }
    m_bSettled = 1;
    FindExit();
    if (m_bHexagonal)
    {
        m_fOffsetX = -39;
        m_fOffsetY = -40;
    }
    else
    {
        m_fOffsetX = -40;
        m_fOffsetY = -36;
    }
    MakeDecorations();
    ClearMarks(false);

    m_fShownProgress = 0;
    m_fHudSlide = 1;
    m_iLayersTotal = m_iLayersLeft;
    m_iState = BoardIntro;
    m_iSubState = 0;
    m_fStateTime = 0;
    m_iCombo = 0;
    m_fComboFlash = 0;
    for (float& fLight : m_afComboLights)
        fLight = 0;
    m_iSelectedPowerUp = m_iActivePowerUp = -1;
    for (int k = 0; k < PowerUpCount; ++k)
        m_afCharge[k] = m_afShownCharge[k] = m_afChargeFlash[k] = 0;
    m_fShake = m_fShakeX = m_fShakeY = 0;
    m_iBusy = 1;
    g_Back.SetZoom(1.1f, 0, 0);
    m_fWaveTime = 1;
    m_fScore = 0;
    AddScore(0);
    m_fHintTime = 5;
    m_iCascade = 0;
    m_iHint = 0;
    m_bBigGroup = 0;
    m_iBest = m_iPiecesCleared = m_iPowerUpsUsed = 0;
    if (g_pStringTable)
    {
        wchar_t szCaption[MAX_PATH];
        StringCchPrintfW(szCaption, MAX_PATH, L"%s %d", g_pStringTable->GetText(80), iLevel + 1);
        g_pStringTable->SetString(76, szCaption);
    }
    g_TipDelay = 8;
    m_fElapsed = 0;
    m_fTimeLimit = static_cast<float>(m_iLayersTotal) * 1.5f + 240.0f +
                   (IsMatchingColourType(m_iGameType) ? 60.0f : 0.0f) - (m_bHexagonal ? 30.0f : 0.0f);
    m_iTimePieces = 0;
    if (iLevel == 0)
        g_InterfaceManager.ShowConversation(72);
    return 0;
}

void CBoard::SetGeometry(bool bHexagonal)
{
    m_bHexagonal = bHexagonal ? 1 : 0;
    m_iCellW = bHexagonal ? 52 : 40;
    m_iRowH = bHexagonal ? 44 : 40;
    m_iHalfW = m_iCellW / 2;
    m_iHalfH = m_iRowH / 2;
    m_iColPitch = bHexagonal ? 39 : 40;
    m_iOddShift = bHexagonal ? 22 : 0;
    m_iCellSprite = bHexagonal ? 0 : 5;
}

void CBoard::BuildGrid(const BYTE* pEntry)
{
    SetGeometry(pEntry[0] == 1);
    const int nCols = pEntry[1], nRows = pEntry[2];
    m_iRows = nRows + 2;
    m_iCols = nCols + 3;
    m_ppCells = new CBoardCell*[m_iCols];
    m_ppColourGrid = new int*[m_iCols];
    m_pColumnFlags = new BYTE[m_iCols];
    for (int col = 0; col < m_iCols; ++col)
    {
        m_ppCells[col] = new CBoardCell[m_iRows];
        m_ppColourGrid[col] = new int[m_iRows];
        for (int row = 0; row < m_iRows; ++row)
            m_ppColourGrid[col][row] = crt::rand() % static_cast<int>(m_iColourCount);
        m_pColumnFlags[col] = 0;
    }
    m_iExitCol = pEntry[3] + 2;
    m_fExitGlow = 0;
    m_bExitOpen = 0;

    const BYTE* pCell = pEntry + kLevelHeader;
    for (int row = 1; row <= nRows; ++row)
        for (int col = 2; col <= nCols + 1; ++col, pCell += kLevelCellSize)
        {
            CBoardCell& cell = m_ppCells[col][row];
            const BYTE kind = pCell[0], modifier = pCell[1], pieceKind = pCell[2];
            cell.m_iKind = kind;
            if (kind == 0)
                continue;
            if (kind >= 2)
                m_iLayersLeft += kind - 1;
            CPiece* pPiece = new CPiece();
            pPiece->m_fAppear = -0.15f * static_cast<float>(col + row);
            if (modifier == 1 || modifier == 2)
                pPiece->m_iLock = modifier;
            if (modifier == 3)
                pPiece->m_bFrozen = 1;
            pPiece->m_iType = RandomPieceType(col, row, &pPiece->m_iColour, modifier != 0);
            switch (pieceKind)
            {
            case 1:
                pPiece->m_iType = PieceBlock;
                break;
            case 2:
                pPiece->m_iType = PieceStone;
                pPiece->m_iLock = 0;
                break;
            case 3:
                pPiece->m_iType = PieceBoulder;
                pPiece->m_iLock = 0;
                break;
            case 4:
                pPiece->m_iType = PieceBomb;
                pPiece->m_iColour = ColourIndexBomb;
                pPiece->m_iLock = 0;
                break;
            case 5:
                pPiece->m_iType = PieceStrikeBomb;
                pPiece->m_iColour = ColourIndexStrikeBomb;
                pPiece->m_iLock = 0;
                break;
            default:
                break;
            }
            pPiece->m_fX = pPiece->m_fTargetX = GetCellX(col);
            pPiece->m_fY = pPiece->m_fTargetY = GetCellY(col, row);
            pPiece->m_iCol = col;
            pPiece->m_iRow = row;
            pPiece->m_iState = PieceIdle;
            pPiece->m_fScale = 1;
            cell.m_pPiece = pPiece;
            cell.m_bActive = 1;
        }
}

// Below a block, a boulder or a locked piece every unfrozen colour or wild piece down to the next hole
// waits as a placeholder until the holding piece goes.
void CBoard::BuryPieces()
{
    for (int col = 2; col < m_iCols - 1; ++col)
    {
        bool bHolding = false;
        for (int row = 1; row < m_iRows - 1; ++row)
        {
            CBoardCell& cell = m_ppCells[col][row];
            CPiece* pPiece = cell.m_pPiece;
            if (pPiece && (pPiece->m_iType == PieceBlock || pPiece->m_iType == PieceBoulder || pPiece->m_iLock))
                bHolding = true;
            else if (cell.m_iKind == 0)
                bHolding = false;
            else if (bHolding && pPiece && pPiece->m_iType <= PieceWild && !pPiece->m_bFrozen)
            {
                pPiece->m_iType = PieceBuried;
                pPiece->m_iLock = 0;
                pPiece->m_bFrozen = 0;
            }
        }
    }
}

bool CBoard::HasLineThrough(int col, int row, bool bHexagonalRequest) const
{
    const int iType = m_ppCells[col][row].m_pPiece->m_iType;
    auto holds = [this, iType](int c, int r)
    { return IsInGrid(c, r) && m_ppCells[c][r].m_pPiece && m_ppCells[c][r].m_pPiece->m_iType == iType; };
    auto axis = [&](const CellStep& a, const CellStep& b)
    { return holds(col + a.dx, row + a.dy) && holds(col + b.dx, row + b.dy); };
    if (!bHexagonalRequest)
        return axis(g_RectNeighbours[0], g_RectNeighbours[2]) || axis(g_RectNeighbours[1], g_RectNeighbours[3]);
    const CellStep* pSteps = g_HexNeighbours[Parity(col)];
    return axis(pSteps[0], pSteps[5]) || axis(pSteps[1], pSteps[4]) || axis(pSteps[2], pSteps[3]);
}

void CBoard::RemoveStartingLines(bool bHexagonalRequest)
{
    for (int pass = 0; pass < 2; ++pass)
        for (int row = m_iRows - 2; row >= 1; --row)
            for (int col = 2; col < m_iCols - 1; ++col)
            {
                CPiece* pPiece = m_ppCells[col][row].m_pPiece;
                if (!pPiece)
                    continue;
                while (pPiece->m_iType < PieceColourCount && HasLineThrough(col, row, bHexagonalRequest))
                    pPiece->m_iType = RandomPieceType(col, row, &pPiece->m_iColour, true);
            }
}

void CBoard::FindExit()
{
    CBoardCell* pColumn = m_ppCells[m_iExitCol];
    int row = 0;
    while (row < m_iRows && pColumn[row].m_iKind == 0)
        ++row;
    m_iExitTop = row;
    while (row < m_iRows && pColumn[row].m_iKind != 0)
        ++row;
    m_iExitBottom = row - 1;
}

void CBoard::MakeDecorations()
{
    FreeDecorations();
    for (int pass = 0; pass < 2; ++pass)
        for (int row = 0; row < m_iRows; ++row)
            for (int col = 0; col < m_iCols; ++col)
            {
                if (!m_ppCells[col][row].m_bActive || !HasNeighbourOfKind(col, row, 0))
                    continue;
                CSprite* pSprite = new CSprite();
                pSprite->Set(m_iCellSprite + 3, static_cast<int>(GetCellX(col)), static_cast<int>(GetCellY(col, row)));
                // The first half is the layer drawn only with high detail on.
                if (pass == 0)
                    pSprite->m_iStep = 1;
                m_Decorations.Add(pSprite);
            }
}

int CBoard::RefuseLevel()
{
    FreeLevel();
    m_iSelectedPowerUp = m_iActivePowerUp = -1;
    m_iState = BoardPlay;
    m_iBusy = 1;
    return 1;
}

int CBoard::FreeLevel()
{
    FreeFlyers();
    FreeDecorations();
    if (m_ppCells)
    {
        for (int col = 0; col < m_iCols; ++col)
            delete[] m_ppCells[col];
        delete[] m_ppCells;
        m_ppCells = nullptr;
    }
    if (m_ppColourGrid)
    {
        for (int col = 0; col < m_iCols; ++col)
            delete[] m_ppColourGrid[col];
        delete[] m_ppColourGrid;
        m_ppColourGrid = nullptr;
    }
    delete[] m_pColumnFlags;
    m_pColumnFlags = nullptr;
    // Sizes without columns, or a group of pieces that are gone, would lead the next reader astray.
    m_iCols = m_iRows = 0;
    m_iGroupCount = 0;
    return 0;
}

void CBoard::FreeDecorations()
{
    for (int i = 0; i < m_Decorations.GetSize(); ++i)
        delete m_Decorations[i];
    m_Decorations.RemoveAll();
}

int CBoard::RandomPieceType(int col, int row, int* piColour, bool bNoWild)
{
    if (m_iGameType == GameTypeChain && !bNoWild && crt::rand() % 1000 <= 10)
    {
        *piColour = ColourIndexSpecial;
        return PieceWild;
    }
    // A profile that has not chosen yet counts as timed.
    if (m_iTimePieces <= 0 && g_Progress.timedMode() != 0 &&
        static_cast<double>(m_fElapsed) > static_cast<double>(m_fTimeLimit) * 0.66 && crt::rand() % 10000 <= 25)
    {
        *piColour = ColourIndexSpecial;
        ++m_iTimePieces;
        return PieceTime;
    }
    const int nColours = m_iColourCount > 0 ? static_cast<int>(m_iColourCount) : 1;
    int i = crt::rand() % nColours;
    if (IsMatchingColourType(m_iGameType) && nColours > 1 && IsInGrid(col, row + 1))
    {
        const CPiece* pBelow = m_ppCells[col][row + 1].m_pPiece;
        while (pBelow && pBelow->m_iType <= PieceWild && pBelow->m_iType == m_aPalette[i])
            i = crt::rand() % nColours;
    }
    *piColour = i;
    return m_aPalette[i];
}

const CellStep* CBoard::GetNeighbourSteps(int col, int* pnCount) const
{
    *pnCount = m_bHexagonal ? 6 : 4;
    return m_bHexagonal ? g_HexNeighbours[Parity(col)] : g_RectNeighbours;
}

bool CBoard::AreAdjacent(int col1, int row1, int col2, int row2) const
{
    const int dx = col2 - col1, dy = row2 - row1;
    if (!m_bHexagonal)
        return (std::abs(dx) == 1 && dy == 0) || (std::abs(dy) == 1 && dx == 0);
    int nSteps = 0;
    const CellStep* pSteps = GetNeighbourSteps(col1, &nSteps);
    for (int i = 0; i < nSteps; ++i)
        if (pSteps[i].dx == dx && pSteps[i].dy == dy)
            return true;
    return false;
}

int CBoard::CountSameNeighbours(int col, int row, int iType) const
{
    int nSteps = 0, nSame = 0;
    const CellStep* pSteps = GetNeighbourSteps(col, &nSteps);
    for (int i = 0; i < nSteps; ++i)
    {
        const int c = col + pSteps[i].dx, r = row + pSteps[i].dy;
        if (IsInGrid(c, r) && m_ppCells[c][r].m_pPiece && m_ppCells[c][r].m_pPiece->m_iType == iType)
            ++nSame;
    }
    return nSame;
}

bool CBoard::HasNeighbourOfKind(int col, int row, int iKind) const
{
    int nSteps = 0;
    const CellStep* pSteps = GetNeighbourSteps(col, &nSteps);
    for (int i = 0; i < nSteps; ++i)
    {
        const int c = col + pSteps[i].dx, r = row + pSteps[i].dy;
        if (IsInGrid(c, r) && m_ppCells[c][r].m_iKind == iKind)
            return true;
    }
    return false;
}

void CBoard::StartWave()
{
    if (m_iState != BoardIntro && m_iState != BoardPlay)
    {
        m_fWaveTime = 20;
        return;
    }
    for (int col = 0; m_ppCells && col < m_iCols; ++col)
        for (int row = 0; row < m_iRows; ++row)
            if (m_ppCells[col][row].m_iKind != 0)
                m_ppCells[col][row].m_fFlash = 1.0f + 0.25f * static_cast<float>(col) + 0.25f * static_cast<float>(row);
}

void CBoard::StopWave()
{
    m_fWaveTime = 20;
    for (int col = 0; m_ppCells && col < m_iCols; ++col)
        for (int row = 0; row < m_iRows; ++row)
            if (m_ppCells[col][row].m_iKind != 0)
                m_ppCells[col][row].m_fFlash = 0;
}

void CBoard::ClearMarks(bool bResetHighlight)
{
    m_iGroupCount = 0;
    m_bDragging = 0;
    m_iDragState = -1;
    for (int col = 0; m_ppCells && col < m_iCols; ++col)
        for (int row = 0; row < m_iRows; ++row)
            if (CPiece* pPiece = m_ppCells[col][row].m_pPiece)
            {
                pPiece->m_bMarked = 0;
                if (bResetHighlight)
                    pPiece->m_fHighlight = 0;
            }
}

void CBoard::AddScore(float fPoints)
{
    m_fScore += fPoints;
    const int32_t s = static_cast<int32_t>(std::floor(m_fScore));
    if (!g_pStringTable)
        return;
    // The profile's total and the level's score add as the hall of fame adds them, unsigned.
    const uint32_t uTotal = static_cast<uint32_t>(g_Progress.totalScore()) + static_cast<uint32_t>(s);
    wchar_t szText[32];
    StringCchPrintfW(szText, 32, L"%d", static_cast<int>(s));
    g_pStringTable->SetString(36, szText);
    StringCchPrintfW(szText, 32, L"%d", static_cast<int>(uTotal));
    g_pStringTable->SetString(37, szText);
}

void CBoard::GetCellAt(int x, int y, int* pCol, int* pRow) const
{
    // Every division truncates towards zero, so a position within one cell left of or above the origin
    // still maps to column or row 0. Without a level there is no geometry to map to.
    if (m_iCellW <= 0 || m_iRowH <= 0)
    {
        *pCol = *pRow = -1;
        return;
    }
    const float fx = static_cast<float>(x) - m_fOffsetX, fy = static_cast<float>(y) - m_fOffsetY;
    if (m_bHexagonal)
    {
        *pCol = static_cast<int>((fx - 6.0f) / 39.0f);
        *pRow = static_cast<int>((Parity(*pCol) ? fy - 22.0f : fy) / 44.0f);
        return;
    }
    *pCol = static_cast<int>(fx / static_cast<float>(m_iCellW));
    *pRow = static_cast<int>(fy / static_cast<float>(m_iRowH));
}

HRESULT CBoard::OnCreateDevice(IDirect3DDevice9* pDevice, const D3DSURFACE_DESC*, void*)
{
    m_pDevice = pDevice;
    return m_Sprites.OnCreateDevice(pDevice);
}

HRESULT CBoard::OnLostDevice(void*)
{
    m_pDevice = nullptr;
    return m_Sprites.OnLostDevice();
}

HRESULT CBoard::OnDestroyDevice(void*)
{
    m_pDevice = nullptr;
    return m_Sprites.OnDestroyDevice();
}

// ---------------------------------------------------------------------------------------------
// Groups, lines and blasts

void CBoard::StepFrom(int col, int row, int iDirection, int* pCol, int* pRow) const
{
    int nSteps = 0;
    const CellStep* pSteps = GetNeighbourSteps(col, &nSteps);
    *pCol = col + pSteps[iDirection].dx;
    *pRow = row + pSteps[iDirection].dy;
}

void CBoard::FloodMark(int col, int row, int iType, bool bResetPulse, bool bHintOnly)
{
    // Takes the cell's piece into the group when it belongs there; false when the fill stops at it. A
    // full list takes nothing more, so that no piece is marked that the list does not hold.
    auto take = [&](int c, int r)
    {
        CPiece* pPiece = PieceAt(c, r);
        if (!pPiece || pPiece->m_iType >= PieceStone || pPiece->m_iType != iType || pPiece->m_bMarked ||
            pPiece->m_fAppear < 1.0f || !IsSettledForGroups(pPiece))
            return false;
        if (bHintOnly)
        {
            BYTE& bHint = m_ppCells[c][r].m_bHint;
            if (bHint)
                return false;
            bHint = 1;
            return true;
        }
        if (m_iGroupCount >= BOARD_GROUP_MAX)
            return false;
        pPiece->m_bMarked = 1;
        if (bResetPulse)
            pPiece->m_fPulse = 0;
        m_apGroup[m_iGroupCount++] = pPiece;
        return true;
    };
    // Depth first with an explicit stack, in the neighbour table's order: the pieces are taken in the
    // order a recursive fill takes them, and a board of any size cannot overflow the call stack.
    struct SFrame
    {
        int col, row, iNext;
    };
    if (!take(col, row))
        return;
    std::vector<SFrame> stack = {{col, row, 0}};
    while (!stack.empty())
    {
        SFrame& frame = stack.back();
        int nSteps = 0;
        GetNeighbourSteps(frame.col, &nSteps);
        if (frame.iNext >= nSteps)
        {
            stack.pop_back();
            continue;
        }
        int c = 0, r = 0;
        StepFrom(frame.col, frame.row, frame.iNext++, &c, &r);
        if (take(c, r))
            stack.push_back({c, r, 0});
    }
}

int CBoard::SelectGroup(int col, int row, bool bResetPulse)
{
    ClearMarks(false);
    if (!IsInGrid(col, row))
    {
        m_iGroupCount = 0;
        return 0;
    }
    const CPiece* pPiece = m_ppCells[col][row].m_pPiece;
    if (!pPiece || pPiece->m_iType >= PieceStone || !IsSettledForGroups(pPiece))
        return 0;
    m_iGroupCount = 0;
    FloodMark(col, row, pPiece->m_iType, bResetPulse, false);
    if (m_iGroupCount >= 3)
        return m_iGroupCount;
    ClearMarks(false);
    return 0;
}

void CBoard::RunThrough(int col, int row, int iDirection, int iType, std::vector<CPiece*>& run) const
{
    int c = col, r = row;
    for (;;)
    {
        StepFrom(c, r, iDirection, &c, &r);
        CPiece* pPiece = PieceAt(c, r);
        if (!HasType(pPiece, iType))
            return;
        run.push_back(pPiece);
    }
}

void CBoard::SendCharge(const CPiece& piece)
{
    const int k = piece.m_iColour;
    if (k < 0 || k >= PowerUpCount || m_afCharge[k] >= g_PowerUpThresholds[m_iGameType][k] || IsHeld(&piece) ||
        k > g_Progress.level() / 3)
        return;
    const D3DXVECTOR2 centre = GetPieceCentre(piece);
    AddFlyer(FlyerCharge, centre.x, centre.y, 160.0f + 69.0f * static_cast<float>(k), 570.0f, k, 0, 0);
}

int CBoard::CheckLines(int col, int row, bool* pbLayerCleared, bool bLanded)
{
    *pbLayerCleared = false;
    CPiece* pCentre = PieceAt(col, row);
    if (!pCentre || pCentre->m_iType >= PieceWild)
        return 0;
    const int iType = pCentre->m_iType;
    // The axes as pairs of directions: across, then down; hexagonal boards vertical, then entries 0 and
    // 5, then entries 3 and 2. Each line's pieces go from the cell outward along the first, then the
    // second.
    static const int kRectAxes[2][2] = {{0, 2}, {1, 3}};
    static const int kHexAxes[3][2] = {{1, 4}, {0, 5}, {3, 2}};
    const int nAxes = m_bHexagonal ? 3 : 2;
    int nCount = 0, nLines = 0;
    for (int a = 0; a < nAxes; ++a)
    {
        const int* pAxis = m_bHexagonal ? kHexAxes[a] : kRectAxes[a];
        std::vector<CPiece*> line = {pCentre};
        RunThrough(col, row, pAxis[0], iType, line);
        RunThrough(col, row, pAxis[1], iType, line);
        if (line.size() < 3)
            continue;
        ++nLines;
        nCount += static_cast<int>(line.size());
        for (CPiece* pPiece : line)
        {
            // A piece still shrinking from an earlier clear counts, but is not cleared a second time.
            if (pPiece->m_iState == PieceRemoving)
                continue;
            pPiece->m_iState = PieceTriggered;
            if (bLanded)
                continue;
            if (m_ppCells[pPiece->m_iCol][pPiece->m_iRow].m_iKind > 1)
                *pbLayerCleared = true;
            SendCharge(*pPiece);
        }
    }
    if (nLines == 0)
        return 0;
    // The centre piece stands in every line.
    nCount -= nLines - 1;
    if (bLanded && nCount >= 3)
    {
        const float fPoints = 5.0f * static_cast<float>(nCount * nCount) + 10.0f * static_cast<float>(m_iCascade + 1);
        AddScore(fPoints);
        const float cx = GetCellX(col) + static_cast<float>(m_iHalfW) + m_fOffsetX;
        const float cy = GetCellY(col, row) + static_cast<float>(m_iHalfH) + m_fOffsetY;
        if (g_pStringTable)
        {
            wchar_t szPoints[32];
            StringCchPrintfW(szPoints, 32, L"%d", static_cast<int>(std::floor(fPoints)));
            const std::vector<WORD> glyphs = g_pStringTable->TextToGlyphs(szPoints);
            g_EffectsManager.AddTextParticle(glyphs.data(), static_cast<int>(glyphs.size()), 0,
                                             D3DXVECTOR2(cx, cy - 20.0f), D3DXVECTOR2(0, 0), D3DXVECTOR2(0, -40.0f),
                                             0.7f, 1.0f, -0.2f, 0, 0, 0.2f, 0, 0xFFFFFFFF, LayerBoard);
            const int iLabel = 181 + (m_iCascade < 3 ? m_iCascade : 3);
            g_EffectsManager.AddTextParticle(g_pStringTable->GetGlyphs(iLabel), g_pStringTable->GetLength(iLabel), 0,
                                             D3DXVECTOR2(cx, cy - 36.0f), D3DXVECTOR2(0, 0), D3DXVECTOR2(0, -40.0f),
                                             0.7f, 0.5f, -0.2f, 0, 0, 0.2f, 0, 0xFFF6FF00, LayerBoard);
        }
    }
    return nCount;
}

int CBoard::Blast(int col, int row, bool bBig)
{
    const CPiece* pPiece = PieceAt(col, row);
    if (!pPiece || m_ppCells[col][row].m_iKind == 0)
        return 0;
    if (bBig)
    {
        const D3DXVECTOR2 centre = GetPieceCentre(*pPiece);
        g_EffectsManager.EmitExplosion(centre.x, centre.y, 1.0f, LayerTopAdditive);
    }
    int nSteps = 0, nSetOff = 0;
    GetNeighbourSteps(col, &nSteps);
    for (int i = 0; i < nSteps; ++i)
    {
        int c = 0, r = 0;
        StepFrom(col, row, i, &c, &r);
        if (!IsInGrid(c, r))
            continue;
        if (bBig)
            Blast(c, r, false);
        CPiece* pNeighbour = m_ppCells[c][r].m_pPiece;
        if (!pNeighbour || pNeighbour->m_iType > PieceBlock || pNeighbour->m_iState != PieceIdle)
            continue;
        pNeighbour->m_iState = PieceTriggered;
        if (pNeighbour->m_iType == PieceStone || pNeighbour->m_iType == PieceBoulder)
            pNeighbour->m_fTimer = 0.001f;
        else if (pNeighbour->m_iType == PieceBomb || pNeighbour->m_iType == PieceStrikeBomb)
            pNeighbour->m_fTimer = 1.0f;
        ++nSetOff;
    }
    return nSetOff;
}

int CBoard::HitBlockersAround(int col, int row)
{
    if (!m_ppCells)
        return 0;
    int nSteps = 0, nHit = 0;
    GetNeighbourSteps(col, &nSteps);
    for (int i = 0; i < nSteps; ++i)
    {
        int c = 0, r = 0;
        StepFrom(col, row, i, &c, &r);
        CPiece* pPiece = PieceAt(c, r);
        if (!pPiece || (pPiece->m_iType != PieceStone && pPiece->m_iType != PieceBoulder) ||
            pPiece->m_iState != PieceIdle)
            continue;
        pPiece->m_iState = PieceTriggered;
        pPiece->m_fTimer = 0.001f;
        ++nHit;
    }
    return nHit;
}

void CBoard::RerollColours()
{
    if (!m_ppColourGrid || !m_ppCells)
        return;
    const int nColours = m_iColourCount > 0 ? static_cast<int>(m_iColourCount) : 1;
    for (int row = 0; row < m_iRows; ++row)
        for (int col = 0; col < m_iCols; ++col)
        {
            int iColour = crt::rand() % nColours;
            // A held piece keeps its colour, when it has one of the palette's.
            const CPiece* pPiece = m_ppCells[col][row].m_pPiece;
            if (pPiece && IsHeld(pPiece) && pPiece->m_iColour >= 0 && pPiece->m_iColour < nColours)
                iColour = pPiece->m_iColour;
            m_ppColourGrid[col][row] = iColour;
        }
    // Three colours always leave one that makes no line; fewer could not.
    if (!IsMatchingColourType(m_iGameType) || nColours < 3)
        return;
    auto colourAt = [this](int c, int r)
    { return c >= 0 && c < m_iCols && r >= 0 && r < m_iRows ? m_ppColourGrid[c][r] : -1; };
    auto inLine = [&](int col, int row)
    {
        const int iColour = m_ppColourGrid[col][row];
        auto axis = [&](CellStep a, CellStep b)
        { return colourAt(col + a.dx, row + a.dy) == iColour && colourAt(col + b.dx, row + b.dy) == iColour; };
        if (!m_bHexagonal)
            return axis(g_RectNeighbours[0], g_RectNeighbours[2]) || axis(g_RectNeighbours[1], g_RectNeighbours[3]);
        const CellStep* p = g_HexNeighbours[Parity(col)];
        return axis(p[0], p[5]) || axis(p[1], p[4]) || axis(p[2], p[3]);
    };
    for (int pass = 0; pass < 2; ++pass)
        for (int row = m_iRows - 2; row >= 1; --row)
            for (int col = 2; col <= m_iCols - 2; ++col)
                while (inLine(col, row))
                    m_ppColourGrid[col][row] = crt::rand() % nColours;
}

void CBoard::ClearHint()
{
    m_iHint = 0;
    for (int col = 1; m_ppCells && col < m_iCols; ++col)
        for (int row = 1; row < m_iRows; ++row)
            m_ppCells[col][row].m_bHint = 0;
    m_fHintTime = 5;
}

// ---------------------------------------------------------------------------------------------
// Move search

bool CBoard::FindSwapMove(int col, int row)
{
    const CPiece* pX = m_ppCells[col][row].m_pPiece;
    const int iType = pX->m_iType;
    int nSteps = 0;
    GetNeighbourSteps(col, &nSteps);
    auto hint = [this](int c, int r) { m_ppCells[c][r].m_bHint = 1; };
    // A piece moved in at the end of a pair: X and N1 stand in line, N2 beyond them trades with M.
    for (int d = 0; d < nSteps; ++d)
    {
        int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        StepFrom(col, row, d, &c1, &r1);
        if (!HasType(PieceAt(c1, r1), iType))
            continue;
        StepFrom(c1, r1, d, &c2, &r2);
        const CPiece* pN2 = PieceAt(c2, r2);
        if (!IsColourPiece(pN2) || IsHeld(pN2))
            continue;
        for (int e = 0; e < nSteps; ++e)
        {
            if (e == Opposite(d))
                continue;
            int cm = 0, rm = 0;
            StepFrom(c2, r2, e, &cm, &rm);
            const CPiece* pM = PieceAt(cm, rm);
            if (HasType(pM, iType) && !IsHeld(pM))
            {
                hint(cm, rm);
                hint(c2, r2);
                return true;
            }
        }
    }
    // X moved into the middle of a pair of another colour.
    if (IsHeld(pX))
        return false;
    for (int d = 0; d < nSteps; ++d)
    {
        int c1 = 0, r1 = 0, c0 = 0, r0 = 0;
        StepFrom(col, row, d, &c1, &r1);
        StepFrom(col, row, Opposite(d), &c0, &r0);
        const CPiece* pN1 = PieceAt(c1, r1);
        if (!IsColourPiece(pN1) || !HasType(PieceAt(c0, r0), pN1->m_iType))
            continue;
        for (int e = 0; e < nSteps; ++e)
        {
            if (e == d || e == Opposite(d))
                continue;
            int cm = 0, rm = 0;
            StepFrom(col, row, e, &cm, &rm);
            const CPiece* pM = PieceAt(cm, rm);
            if (HasType(pM, pN1->m_iType) && !IsHeld(pM))
            {
                hint(cm, rm);
                hint(col, row);
                return true;
            }
        }
    }
    return false;
}

bool CBoard::FindExchangeMove(int col, int row)
{
    if (IsHeld(m_ppCells[col][row].m_pPiece))
        return false;
    int nSteps = 0;
    GetNeighbourSteps(col, &nSteps);
    // The held piece in X's place ends a line of two, then stands in the middle of a pair.
    for (int bMiddle = 0; bMiddle < 2; ++bMiddle)
        for (int d = 0; d < nSteps; ++d)
        {
            int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
            StepFrom(col, row, d, &c1, &r1);
            if (bMiddle)
                StepFrom(col, row, Opposite(d), &c2, &r2);
            else
                StepFrom(c1, r1, d, &c2, &r2);
            if (HasType(PieceAt(c1, r1), m_iNextType) && HasType(PieceAt(c2, r2), m_iNextType))
            {
                m_ppCells[col][row].m_bHint = 1;
                return true;
            }
        }
    return false;
}

int CBoard::FindMove()
{
    if (!m_ppCells)
        return 0;
    // Every search takes the rows from the bottom up, and in each row the columns from the left.
    for (int row = m_iRows - 2; row >= 1; --row)
        for (int col = 2; col <= m_iCols - 2; ++col)
        {
            const CPiece* pX = m_ppCells[col][row].m_pPiece;
            if (!IsColourPiece(pX))
                continue;
            switch (m_iGameType)
            {
            case GameTypeSwap:
                if (FindSwapMove(col, row))
                    return 1;
                break;
            case GameTypeExchange:
                if (FindExchangeMove(col, row))
                    return 1;
                break;
            default:
                if (CountSameNeighbours(col, row, pX->m_iType) >= 2)
                {
                    // A group still falling counts, but its cells are not marked yet.
                    if (IsSettledForGroups(pX))
                        FloodMark(col, row, pX->m_iType, false, true);
                    return 1;
                }
                break;
            }
        }
    // A piece the player can set off.
    for (int row = m_iRows - 2; row >= 1; --row)
        for (int col = 2; col <= m_iCols - 2; ++col)
        {
            const CPiece* pPiece = m_ppCells[col][row].m_pPiece;
            if (pPiece && (pPiece->m_iType == PieceBomb || pPiece->m_iType == PieceStrikeBomb ||
                           pPiece->m_iType == PieceTime || pPiece->m_iType == PieceWild))
            {
                m_ppCells[col][row].m_bHint = 1;
                return 1;
            }
        }
    for (int i = 0; i < PowerUpCount; ++i)
        if (m_afCharge[i] >= g_PowerUpThresholds[m_iGameType][i])
            return -1 - i;
    return 0;
}
