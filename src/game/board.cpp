#include "game/board.h"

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

namespace
{

// A level entry: shape, columns N, rows M, exit column, then N·M cells of {kind, modifier, piece}.
constexpr size_t kLevelHeader = 4;
constexpr size_t kLevelCellSize = 3;
constexpr int kPieceKinds = 6;

int Parity(int col) { return col & 1; }

bool IsMatchingColourRequest(int iGameType) { return iGameType == GameTypeSwap || iGameType == GameTypeExchange; }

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
    m_iColourCount = (bHexagonalRequest ? 5 : 4) + (IsMatchingColourRequest(m_iGameType) ? 1 : 0);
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
    if (IsMatchingColourRequest(m_iGameType))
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
                   (IsMatchingColourRequest(m_iGameType) ? 60.0f : 0.0f) - (m_bHexagonal ? 30.0f : 0.0f);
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
    if (IsMatchingColourRequest(m_iGameType) && nColours > 1 && IsInGrid(col, row + 1))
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
