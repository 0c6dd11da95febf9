#include "support/scripted_player.h"

#include "game/board.h"
#include "media/bitmap_font.h"
#include "media/paths.h"
#include "media/sound_manager.h"
#include "media/sprite.h"
#include "platform/framework.h"
#include "platform/recording_device.h"
#include "platform/system.h"
#include "platform/test_support.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "screens/interface_templates.h"
#include "screens/level_scene.h"
#include "shell/device_callbacks.h"
#include "shell/display_mode.h"
#include "shell/frame.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "shell/logo.h"
#include "shell/player_files.h"
#include "shell/startup.h"
#include "shell/transitions.h"
#include "support/sdl_events.h"
#include "writers/binary.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace framework_test;

namespace
{

// What the screen shows at fixed places: the power-up bars along the bottom of the board, the top bar of
// the interlude with its four slots and its pause and hint buttons, and the menu's profile strip.
constexpr int kPowerUpBarX = 160, kPowerUpBarPitch = 68, kPowerUpBarY = 570;
constexpr int kSlotX = 258, kSlotPitch = 95, kSlotY = 48, kSlotRadius = 35;
constexpr int kPauseButtonX = 622, kHintButtonX = 179, kTopButtonY = 35, kTopButtonRadius = 25;
constexpr int kProfileStripX = 245, kProfileStripY = 575;

CScriptedPlayer* g_pPlayer = nullptr;

bool IsSpecialPiece(const CPiece* pPiece)
{
    return pPiece &&
           (pPiece->m_iType == PieceBomb || pPiece->m_iType == PieceStrikeBomb || pPiece->m_iType == PieceTime);
}

MouseSteps ClickSteps(int x, int y) { return {{true, x, y}, {false, x, y}}; }

MouseSteps ClickCellSteps(int col, int row)
{
    int x = 0, y = 0;
    GetCellCentre(col, row, &x, &y);
    return ClickSteps(x, y);
}

// Pressed on the first cell, dragged through the others and let go on the last.
MouseSteps DragSteps(const std::vector<std::pair<int, int>>& cells)
{
    MouseSteps steps;
    int x = 0, y = 0;
    GetCellCentre(cells.front().first, cells.front().second, &x, &y);
    steps.push_back({true, x, y});
    for (const auto& cell : cells)
    {
        GetCellCentre(cell.first, cell.second, &x, &y);
        steps.push_back({true, x, y});
    }
    steps.push_back({false, x, y});
    return steps;
}

typedef std::vector<std::pair<int, int>> Cells;

// The cells a player aims at: those with layers left, and once the goal stands in the exit column, the
// cells below it there.
bool MattersToClear(int col, int row)
{
    if (!g_Board.IsInGrid(col, row))
        return false;
    if (g_Board.m_ppCells[col][row].m_iKind >= 2)
        return true;
    if (col != g_Board.m_iExitCol)
        return false;
    for (int r = g_Board.m_iExitTop; r < row; ++r)
        if (const CPiece* pPiece = g_Board.m_ppCells[col][r].m_pPiece)
            if (pPiece->m_iType == PieceGoal)
                return true;
    return false;
}

int CountCellsThatMatter(const Cells& cells)
{
    int n = 0;
    for (const auto& cell : cells)
        n += MattersToClear(cell.first, cell.second) ? 1 : 0;
    return n;
}

// Of the moves offered in the hint's order, the one over the most cells that matter; the first when none
// is over any.
class CMoveChoice
{
public:
    void Offer(MouseSteps steps, int nMatter)
    {
        if (steps.empty() || (!m_Best.empty() && nMatter <= m_nMatter))
            return;
        m_Best = std::move(steps);
        m_nMatter = nMatter;
    }
    const MouseSteps& Best() const { return m_Best; }

private:
    MouseSteps m_Best;
    int m_nMatter = 0;
};

// A chain may go on from its last piece to one of its type, onto a wild piece, or from a wild piece on to
// a colour.
bool ChainsOn(const CPiece* pLast, const CPiece* pNext)
{
    return pNext && pNext->m_iType <= PieceWild &&
           (pNext->m_iType == pLast->m_iType || pNext->m_iType == PieceWild ||
            (pLast->m_iType == PieceWild && pNext->m_iType < PieceColourCount));
}

// The longest chain through resting pieces that starts at the cell, searched depth first within a
// budget, as cells; a chain of fewer than three clears nothing.
// A chain over a cell that matters is worth more than any longer one.
size_t ChainWorth(const Cells& path) { return path.size() + 100 * static_cast<size_t>(CountCellsThatMatter(path)); }

void ExtendChain(Cells& path, Cells& best, int& nBudget)
{
    if (path.size() >= 3 && ChainWorth(path) > ChainWorth(best))
        best = path;
    if (--nBudget <= 0 || path.size() >= 12)
        return;
    const std::pair<int, int> last = path.back();
    const CPiece* pLast = GetRestingPiece(last.first, last.second);
    int nSteps = 0;
    const CellStep* pSteps = g_Board.GetNeighbourSteps(last.first, &nSteps);
    for (int i = 0; i < nSteps; ++i)
    {
        const std::pair<int, int> next = {last.first + pSteps[i].dx, last.second + pSteps[i].dy};
        if (std::find(path.begin(), path.end(), next) != path.end() ||
            !ChainsOn(pLast, GetRestingPiece(next.first, next.second)))
            continue;
        path.push_back(next);
        ExtendChain(path, best, nBudget);
        path.pop_back();
    }
}

// The group of the resting piece's type that holds the cell, joined through neighbours.
std::vector<std::pair<int, int>> FloodGroup(int col, int row)
{
    std::vector<std::pair<int, int>> group = {{col, row}};
    const int iType = g_Board.m_ppCells[col][row].m_pPiece->m_iType;
    for (size_t k = 0; k < group.size(); ++k)
    {
        int nSteps = 0;
        const CellStep* pSteps = g_Board.GetNeighbourSteps(group[k].first, &nSteps);
        for (int i = 0; i < nSteps; ++i)
        {
            const std::pair<int, int> next = {group[k].first + pSteps[i].dx, group[k].second + pSteps[i].dy};
            const CPiece* pNext = GetRestingPiece(next.first, next.second);
            if (pNext && pNext->m_iType == iType && std::find(group.begin(), group.end(), next) == group.end())
                group.push_back(next);
        }
    }
    return group;
}

// The chain a group offers: from each of its pieces the longest run, pressed on its first piece and
// dragged through the rest.
MouseSteps ChooseChain(const Cells& group, Cells* pChain = nullptr)
{
    Cells best;
    int nBudget = 4000;
    for (const auto& start : group)
    {
        Cells path = {start};
        ExtendChain(path, best, nBudget);
    }
    if (pChain)
        *pChain = best;
    return best.size() >= 3 ? DragSteps(best) : MouseSteps();
}

// A player looking for a line sees the colour of every resting piece, with the pieces a move would put
// in place.
struct SPlaced
{
    int col, row, type;
};

int LookType(int col, int row, const std::vector<SPlaced>& placed)
{
    for (const SPlaced& p : placed)
        if (p.col == col && p.row == row)
            return p.type;
    const CPiece* pPiece = GetRestingPiece(col, row);
    return pPiece && pPiece->m_iType < PieceColourCount ? pPiece->m_iType : -1;
}

// The cell one step away in a direction, by the column's own neighbour steps.
bool StepCell(int col, int row, int iDirection, int* pCol, int* pRow)
{
    int nSteps = 0;
    const CellStep* pSteps = g_Board.GetNeighbourSteps(col, &nSteps);
    if (iDirection >= nSteps)
        return false;
    *pCol = col + pSteps[iDirection].dx;
    *pRow = row + pSteps[iDirection].dy;
    return g_Board.IsInGrid(*pCol, *pRow);
}

int OppositeDirection(int d) { return g_Board.m_bHexagonal ? 5 - d : (d + 2) % 4; }

// Whether the cell stands in a line of three or more of its colour along one of the board's axes; the
// cells of every such line are added to the list.
bool StandsInLine(int col, int row, const std::vector<SPlaced>& placed, Cells* pLine = nullptr)
{
    const int iType = LookType(col, row, placed);
    if (iType < 0)
        return false;
    int nSteps = 0;
    g_Board.GetNeighbourSteps(col, &nSteps);
    bool bLine = false;
    for (int d = 0; d < nSteps; ++d)
    {
        if (OppositeDirection(d) < d)
            continue;
        Cells run = {{col, row}};
        for (int iDirection : {d, OppositeDirection(d)})
        {
            int c = col, r = row, cNext = 0, rNext = 0;
            while (StepCell(c, r, iDirection, &cNext, &rNext) && LookType(cNext, rNext, placed) == iType)
            {
                run.emplace_back(cNext, rNext);
                c = cNext;
                r = rNext;
            }
        }
        if (run.size() >= 3)
        {
            bLine = true;
            if (pLine)
                pLine->insert(pLine->end(), run.begin(), run.end());
        }
    }
    return bLine;
}

// The moves that make a line, the rows from the bottom up and in each row the columns from the left, as
// the hint searches: two neighbours traded, or the held piece put in a piece's place.
void OfferLineMoves(CMoveChoice& choice)
{
    const bool bSwap = g_Board.m_iGameType == GameTypeSwap;
    const int iNext = g_Board.m_iNextType;
    if (!bSwap && (iNext < 0 || iNext >= PieceColourCount))
        return;
    for (int row = g_Board.m_iRows - 2; row >= 1; --row)
        for (int col = 2; col <= g_Board.m_iCols - 2; ++col)
        {
            const CPiece* pX = GetRestingColourPiece(col, row);
            if (!pX)
                continue;
            if (!bSwap)
            {
                Cells line;
                if (pX->m_iType != iNext && StandsInLine(col, row, {{col, row, iNext}}, &line))
                    choice.Offer(ClickCellSteps(col, row), CountCellsThatMatter(line));
                continue;
            }
            int nSteps = 0;
            g_Board.GetNeighbourSteps(col, &nSteps);
            for (int d = 0; d < nSteps; ++d)
            {
                int c = 0, r = 0;
                const CPiece* pN = StepCell(col, row, d, &c, &r) ? GetRestingColourPiece(c, r) : nullptr;
                if (!pN || pN->m_iType == pX->m_iType)
                    continue;
                const std::vector<SPlaced> placed = {{col, row, pN->m_iType}, {c, r, pX->m_iType}};
                Cells line;
                const bool bHere = StandsInLine(col, row, placed, &line);
                if (StandsInLine(c, r, placed, &line) || bHere)
                {
                    MouseSteps steps = ClickCellSteps(col, row);
                    for (const SMouseStep& m : ClickCellSteps(c, r))
                        steps.push_back(m);
                    choice.Offer(std::move(steps), CountCellsThatMatter(line));
                }
            }
        }
}

// The cells that matter at a cell and around it, where a bomb or a power-up striking it clears.
int CountMatterAround(int col, int row)
{
    Cells cells = {{col, row}};
    int nSteps = 0;
    const CellStep* pSteps = g_Board.GetNeighbourSteps(col, &nSteps);
    for (int i = 0; i < nSteps; ++i)
        cells.emplace_back(col + pSteps[i].dx, row + pSteps[i].dy);
    return CountCellsThatMatter(cells);
}

// A special piece set off, worth what it clears that matters: a cell no group nor line can reach, as the
// one under the goal between two bombs, is cleared so.
void OfferSpecialPieces(CMoveChoice& choice)
{
    for (int row = g_Board.m_iRows - 2; row >= 1; --row)
        for (int col = 2; col <= g_Board.m_iCols - 2; ++col)
            if (IsSpecialPiece(GetRestingPiece(col, row)))
                choice.Offer(ClickCellSteps(col, row), CountMatterAround(col, row));
}

bool IsPickable(int i) { return g_Back.m_iObjectState[i] == ObjectIdle && g_Back.m_fObjectAlpha[i] != 0; }

bool IsTipWindow(int iWindow)
{
    return iWindow >= TIP_TEMPLATE_FIRST && iWindow < TIP_TEMPLATE_FIRST + TIP_TEMPLATE_COUNT;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Reading the screen

void GetStepCentre(const CSpriteSet& set, int iAnim, int iStep, int* pX, int* pY)
{
    CSprite sprite(iAnim, 0, 0);
    sprite.m_iStep = iStep;
    const SpriteBox box = sprite.GetFrameRect(set);
    *pX = box.m_iX + box.m_iW / 2;
    *pY = box.m_iY + box.m_iH / 2;
}

void GetHotSpotCentre(int k, int* pX, int* pY) { GetStepCentre(g_Back.m_Sheet, 1, k, pX, pY); }

void GetLevelButtonCentre(int b, int* pX, int* pY) { GetStepCentre(g_LevelScene.m_SceneSprites, 4, b, pX, pY); }

bool GetElementCentre(int iElement, int* pX, int* pY)
{
    const CInterfaceElement* p = g_InterfaceManager.FindElement(iElement);
    if (!p)
        return false;
    *pX = p->x + p->w / 2;
    *pY = p->y + p->h / 2;
    return true;
}

bool GetProfileLineCentre(int iLine, int* pX, int* pY)
{
    const CInterfaceElement* pList = g_InterfaceManager.FindElement(ID_PROFILELIST);
    if (!pList)
        return false;
    // The lines are as tall as the list's font's, from the top of its text box, less its scroll.
    const CBitmapFont& font = g_Fonts[pList->m_iFont >= 0 && pList->m_iFont < FONT_COUNT ? pList->m_iFont : 1];
    *pX = pList->m_TextRect.left + 30;
    *pY = pList->m_TextRect.top + iLine * font.m_iLineHeight + font.m_iLineHeight / 2 - pList->m_iValue;
    return *pY < pList->m_TextRect.bottom;
}

bool IsScreenAtRest()
{
    if (g_bTransitionActive)
        return false;
    for (int id : {WND_OPTIONS, WND_NEWPROFILE, WND_PROFILES, WND_QUIT, WND_DELETEPROFILE, WND_MESSAGE, WND_PAUSE,
                   WND_HIGHSCORES, WND_LEAVEGAME, WND_PLAYSTYLE})
        if (const CInterfaceWindow* p = g_InterfaceManager.FindWindow(id))
            if (p->m_bClosing)
                return false;
    const CInterfaceWindow* pTop = g_InterfaceManager.GetFocusWindow();
    return !pTop || (!pTop->m_bSliding && pTop->m_fFading == 0 && !pTop->m_bClosing);
}

bool IsLevelScreenAtRest()
{
    return g_GameMode == GameModeLevelScene && IsScreenAtRest() && g_InterfaceManager.GetWindowCount() == 0 &&
           g_LevelScene.m_iSequence == 0 && !g_LevelScene.m_bPanelHidden && g_LevelScene.m_fReveal >= 1.0f;
}

int FindOpenTip()
{
    for (int id = TIP_TEMPLATE_FIRST; id < TIP_TEMPLATE_FIRST + TIP_TEMPLATE_COUNT; ++id)
        if (g_InterfaceManager.FindWindow(id))
            return id;
    return -1;
}

void GetCellCentre(int col, int row, int* pX, int* pY)
{
    *pX = static_cast<int>(g_Board.GetCellX(col) + static_cast<float>(g_Board.m_iHalfW) + g_Board.m_fOffsetX);
    *pY = static_cast<int>(g_Board.GetCellY(col, row) + static_cast<float>(g_Board.m_iHalfH) + g_Board.m_fOffsetY);
}

const CPiece* GetRestingPiece(int col, int row)
{
    if (!g_Board.IsInGrid(col, row) || !g_Board.m_ppCells[col][row].m_bActive)
        return nullptr;
    // Only the colour and wild pieces grow in; the others show at once.
    const CPiece* pPiece = g_Board.m_ppCells[col][row].m_pPiece;
    return pPiece && pPiece->m_iState == PieceIdle && (pPiece->m_iType > PieceWild || pPiece->m_fAppear >= 1) ? pPiece
                                                                                                              : nullptr;
}

const CPiece* GetRestingColourPiece(int col, int row)
{
    const CPiece* pPiece = GetRestingPiece(col, row);
    return pPiece && pPiece->m_iType < PieceColourCount && !pPiece->m_iLock && !pPiece->m_bFrozen ? pPiece : nullptr;
}

MouseSteps ChooseBoardMove()
{
    // A full bar is used first; the smash and the blast then aim at a resting piece.
    for (int i = 0; i < PowerUpCount; ++i)
        if (g_Board.m_afCharge[i] >= g_PowerUpThresholds[g_Board.m_iGameType][i])
        {
            MouseSteps steps = ClickSteps(kPowerUpBarX + kPowerUpBarPitch * i, kPowerUpBarY);
            if (i == PowerUpSmash || i == PowerUpBlast)
            {
                CMoveChoice aim;
                for (int row = g_Board.m_iRows - 2; row >= 1; --row)
                    for (int col = 2; col <= g_Board.m_iCols - 2; ++col)
                        if (GetRestingColourPiece(col, row))
                            aim.Offer(ClickCellSteps(col, row), CountMatterAround(col, row));
                steps.insert(steps.end(), aim.Best().begin(), aim.Best().end());
            }
            return steps;
        }
    if (g_Board.m_iGameType == GameTypeSwap || g_Board.m_iGameType == GameTypeExchange)
    {
        CMoveChoice choice;
        OfferLineMoves(choice);
        OfferSpecialPieces(choice);
        if (!choice.Best().empty())
            return choice.Best();
        // Nothing seen: the hint shows what is left.
        if (g_Board.m_iHint <= 0)
            return {};
        std::vector<std::pair<int, int>> hinted;
        for (int row = 0; row < g_Board.m_iRows; ++row)
            for (int col = 0; col < g_Board.m_iCols; ++col)
                if (g_Board.m_ppCells[col][row].m_bHint)
                    hinted.emplace_back(col, row);
        MouseSteps steps;
        for (const auto& cell : hinted)
            for (const SMouseStep& m : ClickCellSteps(cell.first, cell.second))
                steps.push_back(m);
        // A wild piece alone is swapped with a neighbour of another type.
        const CPiece* pOnly = hinted.size() == 1 ? GetRestingPiece(hinted[0].first, hinted[0].second) : nullptr;
        if (g_Board.m_iGameType == GameTypeSwap && pOnly && pOnly->m_iType == PieceWild)
        {
            int nSteps = 0;
            const CellStep* pSteps = g_Board.GetNeighbourSteps(hinted[0].first, &nSteps);
            for (int i = 0; i < nSteps; ++i)
            {
                const int c = hinted[0].first + pSteps[i].dx, r = hinted[0].second + pSteps[i].dy;
                if (GetRestingColourPiece(c, r))
                {
                    for (const SMouseStep& m : ClickCellSteps(c, r))
                        steps.push_back(m);
                    break;
                }
            }
        }
        return steps;
    }
    // The hint's search: the rows from the bottom up, in each row the columns from the left, for a colour
    // piece with two of its kind beside it; then a piece to set off.
    CMoveChoice choice;
    Cells seen;
    for (int row = g_Board.m_iRows - 2; row >= 1; --row)
        for (int col = 2; col <= g_Board.m_iCols - 2; ++col)
        {
            const CPiece* pX = GetRestingPiece(col, row);
            if (!pX || pX->m_iType >= PieceColourCount || g_Board.CountSameNeighbours(col, row, pX->m_iType) < 2 ||
                std::find(seen.begin(), seen.end(), std::make_pair(col, row)) != seen.end())
                continue;
            const Cells group = FloodGroup(col, row);
            seen.insert(seen.end(), group.begin(), group.end());
            if (g_Board.m_iGameType != GameTypeChain)
            {
                choice.Offer(ClickCellSteps(col, row), CountCellsThatMatter(group));
                continue;
            }
            Cells chain;
            MouseSteps steps = ChooseChain(group, &chain);
            choice.Offer(std::move(steps), CountCellsThatMatter(chain));
        }
    OfferSpecialPieces(choice);
    if (!choice.Best().empty())
        return choice.Best();
    for (int row = g_Board.m_iRows - 2; row >= 1; --row)
        for (int col = 2; col <= g_Board.m_iCols - 2; ++col)
        {
            const CPiece* pPiece = GetRestingPiece(col, row);
            // A wild piece joins the colours beside it: the chain may start at it or on either side.
            if (pPiece && pPiece->m_iType == PieceWild && g_Board.m_iGameType == GameTypeChain)
            {
                Cells starts = {{col, row}};
                int nSteps = 0;
                const CellStep* pSteps = g_Board.GetNeighbourSteps(col, &nSteps);
                for (int i = 0; i < nSteps; ++i)
                    if (GetRestingColourPiece(col + pSteps[i].dx, row + pSteps[i].dy))
                        starts.emplace_back(col + pSteps[i].dx, row + pSteps[i].dy);
                MouseSteps chain = ChooseChain(starts);
                if (!chain.empty())
                    return chain;
            }
        }
    return {};
}

bool IsBoardAwaitingMove()
{
    return g_Board.m_iState == BoardPlay && g_Board.m_iBusy == 0 && g_Board.m_ppCells && g_Board.m_bSettled;
}

bool IsBoardInputHeld()
{
    for (int i = 0; i < g_Board.m_Flyers.GetSize(); ++i)
    {
        const int iType = g_Board.m_Flyers[i]->m_iType;
        if (iType == FlyerStrike || iType == FlyerComboStrike || iType == FlyerGoalDrop || iType == FlyerPowerStrike ||
            iType == FlyerBomb)
            return true;
    }
    return g_Board.m_iActivePowerUp != -1 || g_Board.m_iCombo >= BOARD_COMBO_LIGHTS;
}

bool IsPowerUpMove(const MouseSteps& steps) { return !steps.empty() && steps.front().m_iY == kPowerUpBarY; }

int FindPickableObject(bool bPart, int iSlot)
{
    int x = 0, y = 0;
    for (int i = 0; i < g_Back.m_iObjectCount; ++i)
    {
        const DWORD uFlags = g_Back.m_uObjectFlags[i];
        if ((GetObjectKind(uFlags) == 0) == bPart && (iSlot < 0 || GetObjectSlot(uFlags) == iSlot) && IsPickable(i) &&
            FindObjectPoint(i, &x, &y))
            return i;
    }
    return -1;
}

bool FindObjectPoint(int iObject, int* pX, int* pY)
{
    // A click takes the topmost pickable object under it, the last in the list.
    const SpriteBox& box = g_Back.m_ObjectBox[iObject];
    for (int y = box.m_iY; y < box.m_iY + box.m_iH; ++y)
        for (int x = box.m_iX; x < box.m_iX + box.m_iW; ++x)
        {
            bool bFree = true;
            for (int k = iObject + 1; k < g_Back.m_iObjectCount && bFree; ++k)
            {
                const SpriteBox& b = g_Back.m_ObjectBox[k];
                bFree = !(IsPickable(k) && IsPointInRect(x, y, b.m_iX, b.m_iY, b.m_iW, b.m_iH));
            }
            if (bFree)
            {
                *pX = x;
                *pY = y;
                return true;
            }
        }
    return false;
}

void GetSlotCentre(int iSlot, int* pX, int* pY)
{
    *pX = kSlotX + kSlotPitch * iSlot;
    *pY = kSlotY;
}

MouseSteps ChooseInterludeClick()
{
    int x = 0, y = 0;
    const int iPart = FindPickableObject(true, -1);
    if (iPart >= 0 && g_Back.m_iSelectedSlot < 0 && FindObjectPoint(iPart, &x, &y))
        return ClickSteps(x, y);
    // An item in hand goes onto its target.
    const int iSelected = g_Back.m_iSelectedSlot;
    if (iSelected >= 0)
    {
        const int iTarget = FindPickableObject(false, iSelected);
        if (iTarget >= 0 && FindObjectPoint(iTarget, &x, &y))
            return ClickSteps(x, y);
        // Nowhere to use it yet: it goes back to its slot.
        GetSlotCentre(iSelected, &x, &y);
        return ClickSteps(x, y);
    }
    for (int s = 0; s < kSceneSlots; ++s)
        if (g_Back.m_uSlotMask[s] == kSlotComplete && FindPickableObject(false, s) >= 0)
        {
            GetSlotCentre(s, &x, &y);
            return ClickSteps(x, y);
        }
    return {};
}

bool FindEmptyPoint(int* pX, int* pY)
{
    for (int y = 590; y >= 100; y -= 10)
        for (int x = 10; x < 800; x += 10)
        {
            bool bFree = true;
            for (int i = 0; i < g_Back.m_iObjectCount && bFree; ++i)
            {
                const SpriteBox& b = g_Back.m_ObjectBox[i];
                bFree = !IsPointInRect(x, y, b.m_iX, b.m_iY, b.m_iW, b.m_iH);
            }
            if (bFree)
            {
                *pX = x;
                *pY = y;
                return true;
            }
        }
    return false;
}

bool WriteProgressFile(const std::string& path, const ProgressRecord& record)
{
    Bytes bytes;
    for (int32_t iSlot : record.slots)
        PutDword(bytes, static_cast<uint32_t>(iSlot));
    return SaveBytes(path, bytes);
}

// ---------------------------------------------------------------------------------------------
// Playing

CScriptedPlayer::CScriptedPlayer(const SPlayerOptions& options) : m_Options(options) {}

CScriptedPlayer::~CScriptedPlayer() = default;

void CALLBACK CScriptedPlayer::OnPlayerFrameMove(IDirect3DDevice9* pDevice, double fTime, float fElapsedTime)
{
    OnFrameMove(pDevice, fTime, fElapsedTime);
    if (g_pPlayer)
        g_pPlayer->GiveTurnToScript();
}

void CALLBACK CScriptedPlayer::OnPlayerFrameRender(IDirect3DDevice9* pDevice, double fTime, float fElapsedTime)
{
    OnFrameRender(pDevice, fTime, fElapsedTime);
    // Nothing reads the draws: they go with their frame.
    if (g_pPlayer && g_pPlayer->m_pRecorder)
        g_pPlayer->m_pRecorder->ClearDraws();
}

void CScriptedPlayer::GiveTurnToScript()
{
    ++m_nFrames;
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (m_bScriptDone)
    {
        // The script has ended: the window closes, as a player closes it.
        if (!m_bClosed)
        {
            m_bClosed = true;
            PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        }
        return;
    }
    m_bScriptTurn = true;
    m_Turn.notify_all();
    m_Turn.wait(lock, [this] { return !m_bScriptTurn; });
}

bool CScriptedPlayer::Frames(int nFrames)
{
    for (int i = 0; i < nFrames; ++i)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (m_bEnded)
            return false;
        if (m_Options.m_FrameWatch)
            m_Options.m_FrameWatch(true);
        m_bScriptTurn = false;
        m_Turn.notify_all();
        m_Turn.wait(lock, [this] { return m_bScriptTurn || m_bEnded; });
        if (m_Options.m_FrameWatch)
            m_Options.m_FrameWatch(false);
        if (m_bEnded)
            return false;
    }
    return true;
}

bool CScriptedPlayer::RunUntil(const std::function<bool()>& done, int nMaxFrames)
{
    for (int i = 0; i < nMaxFrames && !done(); ++i)
        if (!Frames(1))
            return false;
    return done();
}

void CScriptedPlayer::RunScript(const Script& script)
{
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Turn.wait(lock, [this] { return m_bScriptTurn || m_bEnded; });
    }
    if (!m_bEnded)
        script(*this);
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_bScriptDone = true;
    m_bScriptTurn = false;
    m_Turn.notify_all();
}

int CScriptedPlayer::Run(const Script& script)
{
    m_nFrames = 0;
    m_bScriptTurn = m_bScriptDone = m_bEnded = m_bClosed = false;
    m_uButtons = 0;
    m_SeenMessages.clear();

    // What the game's entry does, on the folders given and with the seed given, and with the player's
    // own frame callbacks around the game's.
    crt::srand(m_Options.m_uSeed);
    g_bPauseAllowed = 0;
    g_bCustomCursor = 0;
    g_bMouseOutside = 0;
    g_bSoundReady = 0;
    StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(m_Options.m_GameFolder).c_str());
    StringCchPrintfW(g_szUserDataFolder, MAX_PATH, L"%s/", Utf8ToWide(m_Options.m_UserDataFolder).c_str());
    StringCchPrintfW(g_szTempFile, MAX_PATH, L"%sdata.tmp", g_szUserDataFolder);
    g_wCaps = 0;
    SetGameCallbacks(OnPlayerFrameMove, OnPlayerFrameRender);
    if (!InitGlobals())
        return 1;
    char szFrameTime[64];
    std::snprintf(szFrameTime, sizeof(szFrameTime), "-constantframetime:%g",
                  static_cast<double>(m_Options.m_fFrameTime));
    const char* args[] = {"quillmere", szFrameTime, "-windowed"};
    SetCommandLineArgs(3, const_cast<char**>(args));
    if (!m_Options.m_bRealDevice)
    {
        m_pRecorder.reset(new CRecordingDevice());
        DXUTSetTestDevice(m_pRecorder->GetDevice());
    }
    DXUTInit(true, true, true);
    DXUTSetShortcutKeySettings(true, true);
    DXUTCreateWindow(L"Quillmere");
    DXUTCreateDevice(D3DADAPTER_DEFAULT, true, 800, 600, IsDeviceAcceptable, ModifyDeviceSettings);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    LoadUsers();
    LoadProgress();
    LoadSettings();
    g_bFullScreen = DXUTIsWindowed() ? 0 : 1;
    InitSound();
    ApplyVolumes(g_fEffectsVolume, g_fMusicVolume);

    g_pPlayer = this;
    std::thread thread(&CScriptedPlayer::RunScript, this, script);
    SetGameMode(GameModeLogos, 0, 0);
    DXUTMainLoop();
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_bEnded = true;
        m_Turn.notify_all();
    }
    thread.join();
    g_pPlayer = nullptr;

    ShutdownGame();
    g_Logo.Release();
    const int nExitCode = DXUTGetExitCode();
    DXUTShutdown();
    DXUTSetTestDevice(nullptr);
    m_pRecorder.reset();
    g_szExeFolder[0] = g_szUserDataFolder[0] = g_szTempFile[0] = 0;
    return nExitCode;
}

bool CScriptedPlayer::Desktop(const char* pszCommand)
{
    if (!m_Options.m_bDesktopMouse)
        return false;
    // The desktop's own tool sends the X server the events a person's mouse and keys would; they reach
    // the window's queue before its next frame.
    const std::string command = std::string("xdotool ") + pszCommand;
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "xdotool failed: %s\n", pszCommand);
    return true;
}

void CScriptedPlayer::MoveMouse(int x, int y)
{
    m_iMouseX = x;
    m_iMouseY = y;
    int iLeft = 0, iTop = 0;
    if (m_Options.m_bDesktopMouse)
        SDL_GetWindowPosition(Window(), &iLeft, &iTop);
    char sz[64];
    std::snprintf(sz, sizeof(sz), "mousemove %d %d", iLeft + x, iTop + y);
    if (!Desktop(sz))
        PushMouseMotion(x, y, m_uButtons);
}

void CScriptedPlayer::PressLeft()
{
    m_uButtons |= SDL_BUTTON_LMASK;
    if (!Desktop("mousedown 1"))
        PushMouseButton(SDL_BUTTON_LEFT, true, m_iMouseX, m_iMouseY);
}

void CScriptedPlayer::ReleaseLeft()
{
    m_uButtons &= ~SDL_BUTTON_LMASK;
    if (!Desktop("mouseup 1"))
        PushMouseButton(SDL_BUTTON_LEFT, false, m_iMouseX, m_iMouseY);
}

void CScriptedPlayer::PushMouseStep(const SMouseStep& step)
{
    const bool bHeld = (m_uButtons & SDL_BUTTON_LMASK) != 0;
    if (step.m_iX != m_iMouseX || step.m_iY != m_iMouseY)
        MoveMouse(step.m_iX, step.m_iY);
    if (step.m_bDown && !bHeld)
        PressLeft();
    else if (!step.m_bDown && bHeld)
        ReleaseLeft();
}

void CScriptedPlayer::PressKey(int iKey, int iMod)
{
    if (iKey == SDLK_RETURN && iMod == 0 && Desktop("key Return"))
        return;
    PushKey(iKey, static_cast<Uint16>(iMod));
}

void CScriptedPlayer::TypeText(const char* pszUtf8)
{
    // The names typed here are letters only.
    const std::string command = std::string("type --delay 20 '") + pszUtf8 + "'";
    if (!Desktop(command.c_str()))
        PushText(pszUtf8);
}

bool CScriptedPlayer::Click(int x, int y)
{
    // A button still held from a move the screen cut short is let go first.
    if ((m_uButtons & SDL_BUTTON_LMASK) != 0)
    {
        ReleaseLeft();
        if (!Frames(1))
            return false;
    }
    MoveMouse(x, y);
    if (!Frames(3))
        return false;
    PressLeft();
    if (!Frames(2))
        return false;
    ReleaseLeft();
    return Frames(2);
}

bool CScriptedPlayer::ClickElement(int iElement)
{
    int x = 0, y = 0;
    if (!WaitForRest() || !GetElementCentre(iElement, &x, &y))
        return false;
    const CInterfaceElement* p = g_InterfaceManager.FindElement(iElement);
    if (p->m_bDisabled)
        return false;
    return Click(x, y);
}

bool CScriptedPlayer::WaitForRest(int nMaxFrames) { return RunUntil(IsScreenAtRest, nMaxFrames); }

bool CScriptedPlayer::DismissInterruption()
{
    if (!IsScreenAtRest())
        return false;
    // The conversations are not modal: one shows when no modal window stands before it.
    const CInterfaceWindow* pTop = g_InterfaceManager.GetFocusWindow();
    if (!pTop)
        pTop = g_InterfaceManager.FindWindow(WND_CONVERSATION);
    if (!pTop)
        return false;
    if (IsTipWindow(pTop->m_iId))
    {
        m_SeenMessages.push_back(pTop->m_iId);
        return ClickElement(ID_CLOSETEXT);
    }
    if (pTop->m_iId == WND_CONVERSATION)
    {
        const CInterfaceElement* pView = pTop->m_Elements.GetSize() > 0 ? pTop->m_Elements[0] : nullptr;
        const int iConversation = pView ? CONVERSATION_FIRST + pView->m_iStringId : -1;
        if (std::find(m_SeenMessages.begin(), m_SeenMessages.end(), iConversation) == m_SeenMessages.end())
            m_SeenMessages.push_back(iConversation);
        // A line a click, the next once the last has faded in.
        Click(400, 300);
        return Frames(12);
    }
    if (pTop->m_iId == WND_PAUSE)
        return ClickElement(ID_CLOSE);
    return false;
}

bool CScriptedPlayer::RunUntilDismissing(const std::function<bool()>& done, int nMaxFrames)
{
    for (int i = 0; i < nMaxFrames; ++i)
    {
        if (done())
            return true;
        if (!DismissInterruption() && !Frames(1))
            return false;
    }
    return done();
}

bool CScriptedPlayer::WaitForMode(int iMode, int nMaxFrames)
{
    // A tip or a conversation that comes with the screen is read and closed first.
    return RunUntilDismissing(
        [iMode]
        {
            return g_GameMode == iMode && IsScreenAtRest() && FindOpenTip() < 0 &&
                   !g_InterfaceManager.FindWindow(WND_CONVERSATION);
        },
        nMaxFrames);
}

bool CScriptedPlayer::PlayOpening()
{
    // The logos and the intro each let a click cut them short once they show.
    for (int i = 0; i < 4000 && (g_GameMode == GameModeLogos || g_GameMode == GameModeIntro); ++i)
    {
        const bool bLogoHolds = g_GameMode == GameModeLogos && g_Back.m_iLogoPhase == 1;
        const bool bIntroHolds =
            g_GameMode == GameModeIntro && !g_bTransitionActive && (g_Back.m_iPhase == 1 || g_Back.m_iPhase == 2);
        if ((bLogoHolds || bIntroHolds) && !Click(400, 300))
            return false;
        if (!Frames(1))
            return false;
    }
    return RunUntil([] { return g_GameMode == GameModeMainMenu && IsScreenAtRest(); }, 2000);
}

bool CScriptedPlayer::ClickHotSpot(int k)
{
    // A tip that comes up as the mouse goes down takes the click: the player reads it and clicks again.
    for (int nTry = 0; nTry < 3; ++nTry)
    {
        if (!WaitForMode(GameModeMainMenu, 2000) || g_Back.GetState() != MENU)
            return false;
        int x = 0, y = 0;
        GetHotSpotCentre(k, &x, &y);
        const int nWindows = g_InterfaceManager.GetWindowCount();
        if (!Click(x, y))
            return false;
        if (g_Back.m_fHotSpot[k] != 0 || g_bTransitionActive || g_GameMode != GameModeMainMenu ||
            (g_InterfaceManager.GetWindowCount() > nWindows && FindOpenTip() < 0))
            return true;
    }
    return false;
}

bool CScriptedPlayer::EnterName(const char* pszName)
{
    if (!RunUntil([] { return g_InterfaceManager.FindElement(ID_PROFILENAME) && IsScreenAtRest(); }, 2000))
        return false;
    TypeText(pszName);
    if (!Frames(2))
        return false;
    PressKey(SDLK_RETURN);
    return Frames(2);
}

bool CScriptedPlayer::WatchComics(float fClickAfter)
{
    if (!RunUntil([] { return g_GameMode == GameModeComics && !g_bTransitionActive; }, 2000))
        return false;
    int iSlide = -1;
    bool bClicked = false;
    for (int i = 0; i < 20000 && g_GameMode == GameModeComics; ++i)
    {
        const CKeyScene& scene = g_Back.m_Scene;
        if (scene.m_iSlide != iSlide)
        {
            iSlide = scene.m_iSlide;
            bClicked = false;
        }
        if (fClickAfter >= 0 && !bClicked && !g_bTransitionActive && scene.m_fClock >= fClickAfter)
        {
            bClicked = true;
            if (!Click(400, 300))
                return false;
            continue;
        }
        if (!Frames(1))
            return false;
    }
    return g_GameMode != GameModeComics;
}

bool CScriptedPlayer::PlayInterlude(int nWrongClicks)
{
    if (!RunUntil([] { return g_GameMode == GameModeHiddenObjects && !g_bTransitionActive; }, 2000))
        return false;
    // The top bar slides in first.
    if (!RunUntilDismissing([] { return g_Back.m_fHudIntro <= 0; }, 2000))
        return false;
    int nWrong = 0;
    for (int i = 0; i < 20000 && g_GameMode == GameModeHiddenObjects; ++i)
    {
        if (g_bTransitionActive || g_Back.m_iCelebration != 0)
        {
            if (!Frames(1))
                return false;
            continue;
        }
        if (DismissInterruption())
            continue;
        if (g_InterfaceManager.GetWindowCount() > 0)
        {
            if (!Frames(1))
                return false;
            continue;
        }
        int x = 0, y = 0;
        if (nWrong < nWrongClicks && g_Back.m_iSelectedSlot < 0)
        {
            // An empty place, then a target with no item in hand.
            const int iTarget = FindPickableObject(false, -1);
            const bool bOnTarget = nWrong % 2 == 1 && iTarget >= 0 && FindObjectPoint(iTarget, &x, &y);
            if (bOnTarget || FindEmptyPoint(&x, &y))
            {
                ++nWrong;
                if (!Click(x, y) || !Frames(5))
                    return false;
                continue;
            }
        }
        const MouseSteps steps = ChooseInterludeClick();
        if (steps.empty())
        {
            if (!Frames(1))
                return false;
            continue;
        }
        if (!Click(steps.front().m_iX, steps.front().m_iY))
            return false;
        // A found part flies to its slot before the next click.
        if (!Frames(10))
            return false;
    }
    return g_GameMode != GameModeHiddenObjects;
}

bool CScriptedPlayer::StartFromLevelScreen(int iGameType, int iShape)
{
    auto atRest = IsLevelScreenAtRest;
    for (int i = 0; i < 4000 && !atRest(); ++i)
        if (!DismissInterruption() && !Frames(1))
            return false;
    // The level screen's own tips come once its panel is in.
    if (!Frames(2))
        return false;
    while (DismissInterruption())
        if (!RunUntil(atRest, 400))
            return false;
    if (!atRest())
        return false;
    int x = 0, y = 0;
    if (iGameType >= 0 && g_Progress.gameType() != iGameType)
    {
        GetLevelButtonCentre(ButtonFirstGameType + iGameType, &x, &y);
        if (!Click(x, y))
            return false;
    }
    if (iShape >= 0 && g_Progress.boardShape() != iShape)
    {
        GetLevelButtonCentre(ButtonFirstShape + iShape, &x, &y);
        if (!Click(x, y))
            return false;
    }
    GetLevelButtonCentre(ButtonStart, &x, &y);
    if (!Click(x, y))
        return false;
    return RunUntil([] { return g_GameMode != GameModeLevelScene && !g_bTransitionActive; }, 2000);
}

bool CScriptedPlayer::PlayLevel(SLevelPlay* pPlay, bool bMakeMoves)
{
    if (!RunUntil([] { return g_GameMode == GameModePuzzle && !g_bTransitionActive; }, 2000))
        return false;
    SLevelPlay play;
    play.m_iLevel = g_Progress.level();
    play.m_iGameType = g_Board.m_iGameType;
    play.m_bHexagonal = g_Board.m_bHexagonal;
    MouseSteps pending;
    // Frames since the last move's last step; the next move waits for the board to take it.
    int nSinceMove = -1;
    int nPlayFrames = 0;
    for (int i = 0; i < 200000 && g_GameMode == GameModePuzzle; ++i)
    {
        if (pending.empty() && DismissInterruption())
            continue;
        if (g_Board.m_iState == BoardPlay && !g_bTransitionActive && !g_InterfaceManager.inputBlocked)
            ++nPlayFrames;
        if (g_Board.m_iState == BoardWon)
            play.m_bWon = true;
        if (g_Board.m_iState == BoardPlay)
        {
            play.m_iLayersTotal = g_Board.m_iLayersTotal;
            play.m_iLayersLeft = std::max(g_Board.m_iLayersLeft, 0);
            if (play.m_fGoalSeconds < 0 && g_Board.m_iLayersLeft <= 0)
                play.m_fGoalSeconds = static_cast<float>(nPlayFrames) * m_Options.m_fFrameTime;
        }
        if (g_Board.m_iState == BoardSummary)
            play.m_fScore = g_Board.m_fScore;
        play.m_fTimeLimit = g_Board.m_fTimeLimit;
        if (bMakeMoves && pending.empty() && nSinceMove < 0 && IsBoardAwaitingMove() &&
            !g_InterfaceManager.inputBlocked)
        {
            pending = ChooseBoardMove();
            if (!pending.empty())
                ++play.m_nMoves;
        }
        // The results are clicked through once the total has counted up.
        if (pending.empty() && g_Board.m_iState == BoardSummary && g_Board.m_iSubState == 3 && !g_bTransitionActive)
            pending = ClickSteps(400, 300);
        if (!pending.empty())
        {
            PushMouseStep(pending.front());
            pending.pop_front();
            if (pending.empty())
                nSinceMove = 0;
        }
        if (!Frames(1))
            return false;
        if (nSinceMove >= 0 && ++nSinceMove > 4)
            nSinceMove = -1;
    }
    play.m_fPlaySeconds = static_cast<float>(nPlayFrames) * m_Options.m_fFrameTime;
    if (pPlay)
        *pPlay = play;
    return RunUntil([] { return g_GameMode == GameModeLevelScene && !g_bTransitionActive; }, 2000);
}

bool CScriptedPlayer::WatchCredits(float fSeconds)
{
    if (!RunUntil([] { return g_GameMode == GameModeCredits && !g_bTransitionActive; }, 2000))
        return false;
    if (!Frames(static_cast<int>(fSeconds / m_Options.m_fFrameTime)) || !Click(400, 300))
        return false;
    return RunUntil([] { return g_GameMode == GameModeMainMenu && !g_bTransitionActive; }, 2000);
}

bool CScriptedPlayer::OpenProfiles()
{
    // As on the hot spots, a tip that comes up with the click takes it, and the player clicks again.
    for (int nTry = 0; nTry < 3; ++nTry)
    {
        if (!WaitForMode(GameModeMainMenu, 2000) || !Click(kProfileStripX, kProfileStripY))
            return false;
        if (RunUntil([] { return g_InterfaceManager.FindWindow(WND_PROFILES) || FindOpenTip() >= 0; }, 400) &&
            g_InterfaceManager.FindWindow(WND_PROFILES))
            return WaitForRest();
    }
    return false;
}

bool CScriptedPlayer::SelectProfile(int iLine)
{
    int x = 0, y = 0;
    if (!GetProfileLineCentre(iLine, &x, &y) || !Click(x, y) || !ClickElement(ID_SELECTPROFILE))
        return false;
    return RunUntil([] { return g_GameMode == GameModeMainMenu && IsScreenAtRest(); }, 2000);
}

bool CScriptedPlayer::CreateProfile(const char* pszName)
{
    if (!ClickElement(ID_NEWPROFILE) ||
        !RunUntil([] { return g_InterfaceManager.FindWindow(WND_NEWPROFILE) && IsScreenAtRest(); }, 400))
        return false;
    TypeText(pszName);
    if (!Frames(2) || !ClickElement(ID_CREATEPROFILE))
        return false;
    return RunUntil(
        [] {
            return g_GameMode == GameModeMainMenu && IsScreenAtRest() && !g_InterfaceManager.FindWindow(WND_NEWPROFILE);
        },
        2000);
}

bool CScriptedPlayer::DeleteProfile(int iLine)
{
    int x = 0, y = 0;
    if (!GetProfileLineCentre(iLine, &x, &y) || !Click(x, y) || !ClickElement(ID_DELETEPROFILE) ||
        !ClickElement(ID_CONFIRMDELETE))
        return false;
    return RunUntil([] { return !g_InterfaceManager.FindWindow(WND_DELETEPROFILE) && IsScreenAtRest(); }, 400);
}

bool CScriptedPlayer::Stuck(const char* pszWhere)
{
    char sz[256];
    std::snprintf(sz, sizeof(sz), "%s: game mode %d, transition %d, %d windows, top %d", pszWhere, g_GameMode,
                  g_bTransitionActive, g_InterfaceManager.GetWindowCount(),
                  g_InterfaceManager.GetFocusWindow() ? g_InterfaceManager.GetFocusWindow()->m_iId : -1);
    m_Stuck = sz;
    return false;
}

bool CScriptedPlayer::LeaveLevelScreen()
{
    if (!RunUntilDismissing(IsLevelScreenAtRest, 4000))
        return false;
    int x = 0, y = 0;
    GetLevelButtonCentre(ButtonBack, &x, &y);
    return Click(x, y) && WaitForMode(GameModeMainMenu, 2000);
}

bool CScriptedPlayer::LoadProgressAs(const ProgressRecord& record, const char* pszName, int iLine)
{
    if (!WaitForRest())
        return Stuck("rest");
    if (g_GameMode == GameModeLevelScene && !LeaveLevelScreen())
        return Stuck("leave");
    const std::string path = m_Options.m_UserDataFolder + "/" + pszName + ".sav";
    if (!WriteProgressFile(path, record))
        return Stuck("write");
    if (!OpenProfiles())
        return Stuck("open profiles");
    if (!SelectProfile(iLine))
        return Stuck("select profile");
    return true;
}

bool CScriptedPlayer::WatchEnding()
{
    return WatchComics(0.6f) && WatchCredits(1.0f) &&
           RunUntil([] { return g_InterfaceManager.FindWindow(WND_HIGHSCORES) && IsScreenAtRest(); }, 400) &&
           ClickElement(ID_CLOSE) && WaitForMode(GameModeMainMenu, 400);
}
