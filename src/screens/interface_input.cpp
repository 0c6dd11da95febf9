#include "media/bitmap_font.h"
#include "media/sound_manager.h"
#include "media/string_table.h"
#include "screens/interface_manager.h"
#include "screens/interface_templates.h"
#include "shell/input.h"
#include "shell/player_files.h"
#include "shell/transitions.h"

#include <algorithm>

float g_fCaretBlink = 0;
int g_iLastMouseX = 0, g_iLastMouseY = 0;
BYTE g_bDragging = 0;
int g_iDraggedElement = -1;
float g_fRepeatTimer = 0;
int g_iConvSpeaker = -1;
int g_bConvShown[2] = {0, 0};
float g_fConvPortraitAlpha[2] = {0, 0};
float g_fConvTextAlpha[2] = {0, 0};
int g_iConvText[2] = {-1, -1};

namespace
{

// The press of every element.
constexpr int kClickSound = 1;
// A held arrow steps once per this many seconds.
constexpr float kRepeatPeriod = 0.01f;

bool IsHovered(const CInterfaceElement* p) { return (p->m_wHover & 0x0F) != 0; }

// The entry of a conversation row; the rows end with -2, and so does everything outside them.
int ConversationEntry(int iRow, int iAt)
{
    if (iRow < 0 || iRow >= CONVERSATION_ROWS || iAt < 0 || iAt + 1 >= CONVERSATION_ROW_LENGTH)
        return -2;
    return ConversationTable[iRow][iAt];
}

float Approach(float f, bool bRise, float dt) { return std::clamp(f + (bRise ? 3 * dt : -3 * dt), 0.0f, 1.0f); }

} // namespace

void CInterfaceManager::StartConversation(CInterfaceElement* p)
{
    for (int k = 0; k < 2; ++k)
    {
        g_fConvPortraitAlpha[k] = g_fConvTextAlpha[k] = 0;
        g_bConvShown[k] = 0;
        g_iConvText[k] = -1;
    }
    g_iConvSpeaker = -1;
    p->m_iValue = 2;
    const int iSpeaker = ConversationEntry(p->m_iStringId, 0);
    if (iSpeaker == 0 || iSpeaker == 1)
    {
        g_bConvShown[iSpeaker] = 1;
        g_iConvText[iSpeaker] = ConversationEntry(p->m_iStringId, 1);
        g_iConvSpeaker = iSpeaker;
    }
}

bool CInterfaceManager::UpdateElements(float dt)
{
    g_fCaretBlink += dt;
    if (g_fCaretBlink > 0.5f)
        g_fCaretBlink -= 0.5f;
    CInterfaceWindow* pFocus = m_pFocus;
    // The interface takes no input while a transition runs, and the windows below a closing or fading
    // one wait.
    if (!pFocus || g_bTransitionActive || pFocus->m_bClosing || pFocus->m_fFading != 0)
        return true;
    m_iDragDx = g_LeftButtonEdge == MouseEdgeHeld ? g_iMouseX - g_iLastMouseX : 0;
    m_iDragDy = g_LeftButtonEdge == MouseEdgeHeld ? g_iMouseY - g_iLastMouseY : 0;
    g_iLastMouseX = g_iMouseX;
    g_iLastMouseY = g_iMouseY;
    // By index, the count read anew: every step that may have let the dispatcher change the windows
    // ends the pass.
    for (int i = 0; i < pFocus->m_Elements.GetSize(); ++i)
        if (!pFocus->m_Elements[i]->m_bDisabled && !UpdateElement(pFocus, pFocus->m_Elements[i], dt))
            return false;
    return true;
}

bool CInterfaceManager::UpdateElement(CInterfaceWindow* pWindow, CInterfaceElement* p, float dt)
{
    if (p->m_iType == UI_HIGHSCORES && p->m_fReveal < 10)
        p->m_fReveal = std::min(10.0f, p->m_fReveal + 6 * dt);
    if (p->m_iType == UI_CONVERSATION && pWindow->m_fElementAlpha >= 1 && !UpdateConversation(pWindow, p, dt))
        return false;
    const int iWindow = pWindow->m_iId;
    const bool bUnder = IsMouseInRect(p->x, p->y, p->w, p->h) || (g_bDragging && g_iDraggedElement == p->m_iId);
    if (!bUnder)
    {
        if (IsHovered(p))
        {
            p->m_wHover = HOVER_NONE;
            const int iRow = p->m_iInfoRow;
            Send(CMD_LEAVE, p->m_iId, iWindow, 0);
            if (m_iBoxRow == iRow)
                m_iBoxRow = -1;
            return false;
        }
        p->m_wHover = HOVER_NONE;
        p->m_fGlow = std::max(0.0f, p->m_fGlow - 4 * dt);
        return true;
    }
    switch (g_LeftButtonEdge)
    {
    case MouseEdgeReleased:
        // A release anywhere ends a drag and an arrow's repeat.
        g_fRepeatTimer = 0;
        g_bDragging = 0;
        g_iDraggedElement = -1;
        if (p->m_iType == UI_CHECKBOX)
        {
            p->m_bChecked ^= 1;
            Send(CMD_CHECKBOX, p->m_iId, iWindow, 0);
            return false;
        }
        if (p->m_iType == UI_BUTTON || p->m_iType == UI_IMAGEBUTTON)
        {
            Send(CMD_CLICK, p->m_iId, iWindow, 0);
            m_fBoxAlpha = 0;
            m_iBoxRow = -1;
            return false;
        }
        return true;
    case MouseEdgeUp:
        if (!IsHovered(p))
        {
            p->m_wHover = HOVER_OVER;
            ShowInfoBox(p->m_iInfoRow);
            return false;
        }
        p->m_fGlow = std::min(1.0f, p->m_fGlow + 4 * dt);
        return true;
    default:
        if (!g_bDragging)
            p->m_wHover = HOVER_PRESSED;
        return g_LeftButtonEdge == MouseEdgePressed ? PressElement(pWindow, p) : HoldElement(pWindow, p, dt);
    }
}

bool CInterfaceManager::UpdateConversation(CInterfaceWindow* pWindow, CInterfaceElement* p, float dt)
{
    for (int k = 0; k < 2; ++k)
    {
        g_fConvPortraitAlpha[k] = Approach(g_fConvPortraitAlpha[k], g_bConvShown[k] != 0, dt);
        g_fConvTextAlpha[k] = Approach(g_fConvTextAlpha[k], g_iConvText[k] >= 0 && k == g_iConvSpeaker, dt);
    }
    const int iRow = p->m_iStringId;
    const bool bEnded = ConversationEntry(iRow, p->m_iValue) == -2;
    // Once everything has faded out after the last line the window goes.
    if (bEnded && g_fConvPortraitAlpha[0] == 0 && g_fConvPortraitAlpha[1] == 0 && g_fConvTextAlpha[0] == 0 &&
        g_fConvTextAlpha[1] == 0)
    {
        pWindow->m_bClosing = 1;
        return false;
    }
    if (g_LeftButtonEdge != MouseEdgePressed)
        return true;
    if (bEnded)
    {
        g_iConvSpeaker = -1;
        g_bConvShown[0] = g_bConvShown[1] = 0;
        return false;
    }
    const int iSpeaker = ConversationEntry(iRow, p->m_iValue);
    const int iLine = ConversationEntry(iRow, p->m_iValue + 1);
    p->m_iValue += 2;
    if (iSpeaker == 0 || iSpeaker == 1)
    {
        g_bConvShown[iSpeaker] = 1;
        g_iConvText[iSpeaker] = iLine;
        g_iConvSpeaker = iSpeaker;
    }
    return true;
}

bool CInterfaceManager::PressElement(CInterfaceWindow* pWindow, CInterfaceElement* p)
{
    PlaySoundCueUnlessPlaying(kClickSound);
    const int iWindow = pWindow->m_iId;
    switch (p->m_iType)
    {
    case UI_LISTBOX:
    {
        const RECT& r = p->m_TextRect;
        const int iLineHeight = GetFont(p->m_iFont).m_iLineHeight;
        if (iLineHeight <= 0 || !IsMouseInRect(r.left, r.top, r.right - r.left, r.bottom - r.top))
            return true;
        const int iLine = (p->m_iValue + g_iMouseY - r.top) / iLineHeight;
        // Below the last name the selection stays.
        if (iLine < 0 || iLine >= p->m_iItemCount || iLine == p->m_iSelection)
            return true;
        p->m_iSelection = iLine;
        return Send(CMD_SELECT, p->m_iId, iWindow, iLine);
    }
    case UI_SCROLLBAR:
        if (IsMouseInRect(p->x, p->y, p->m_iStartCapW, p->m_iStartCapH))
        {
            p->m_wHover = HOVER_FIRST_ARROW;
            if (p->m_iValue != 0 && !StepScrollBar(pWindow, p, -1, true))
                return false;
        }
        if (IsMouseInRect(p->x, p->y + p->h - p->m_iEndCapH, p->m_iEndCapW, p->m_iEndCapH))
        {
            p->m_wHover = HOVER_SECOND_ARROW;
            if (p->m_iValue != p->m_iRange && !StepScrollBar(pWindow, p, 1, false))
                return false;
        }
        return true;
    case UI_SLIDER:
        if (IsMouseInRect(p->x, p->y, p->m_iStartCapW, p->m_iStartCapH))
            return p->m_iValue == 0 || StepSlider(pWindow, p, -1);
        if (IsMouseInRect(p->x + p->w - p->m_iEndCapW, p->y, p->m_iEndCapW, p->m_iEndCapH))
            return p->m_iValue == p->m_iRange || StepSlider(pWindow, p, 1);
        return true;
    default:
        return true;
    }
}

bool CInterfaceManager::HoldElement(CInterfaceWindow* pWindow, CInterfaceElement* p, float dt)
{
    if (p->m_iType == UI_SCROLLBAR)
        return HoldScrollBar(pWindow, p, dt);
    if (p->m_iType == UI_SLIDER)
        return HoldSlider(pWindow, p, dt);
    return true;
}

namespace
{

// A press on the thumb starts a drag; a drag keeps its element whatever lies under the mouse.
bool TakesDrag(const CInterfaceElement* p, bool bOverThumb)
{
    if (g_bDragging)
        return g_iDraggedElement == p->m_iId;
    if (!bOverThumb)
        return false;
    g_bDragging = 1;
    g_iDraggedElement = p->m_iId;
    return true;
}

// A thumb follows the mouse only once the mouse has passed its centre in the direction of the move.
bool FollowsMouse(int iDelta, int iMouse, int iCentre)
{
    return (iDelta > 0 && iMouse >= iCentre) || (iDelta < 0 && iMouse <= iCentre);
}

} // namespace

bool CInterfaceManager::HoldScrollBar(CInterfaceWindow* pWindow, CInterfaceElement* p, float dt)
{
    const int iThumbTop = p->y + p->m_iStartCapH + p->m_iValue;
    if (TakesDrag(p, IsMouseInRect(p->x, iThumbTop, p->m_iThumbW, p->m_iThumbH)))
    {
        p->m_wHover = HOVER_THUMB;
        if (FollowsMouse(m_iDragDy, g_iMouseY, iThumbTop + p->m_iThumbH / 2) && p->MoveValue(m_iDragDy))
            MoveLinked(pWindow, p);
        return true;
    }
    if (g_bDragging)
        return true;
    int iDelta = 0;
    if (IsMouseInRect(p->x, p->y, p->m_iStartCapW, p->m_iStartCapH))
    {
        p->m_wHover = HOVER_FIRST_ARROW;
        iDelta = -1;
    }
    else if (IsMouseInRect(p->x, p->y + p->h - p->m_iEndCapH, p->m_iEndCapW, p->m_iEndCapH))
    {
        p->m_wHover = HOVER_SECOND_ARROW;
        iDelta = 1;
    }
    else
        return true;
    for (g_fRepeatTimer += dt; g_fRepeatTimer > kRepeatPeriod;)
    {
        g_fRepeatTimer -= kRepeatPeriod;
        if (p->m_iValue != (iDelta < 0 ? 0 : p->m_iRange) && !StepScrollBar(pWindow, p, iDelta, false))
            return false;
    }
    return true;
}

bool CInterfaceManager::HoldSlider(CInterfaceWindow* pWindow, CInterfaceElement* p, float dt)
{
    const int iThumbLeft = p->x + p->m_iStartCapW + p->m_iValue;
    if (TakesDrag(p, IsMouseInRect(iThumbLeft, p->y, p->m_iThumbW, p->m_iThumbH)))
    {
        p->m_wHover = HOVER_THUMB;
        if (FollowsMouse(m_iDragDx, g_iMouseX, iThumbLeft + p->m_iThumbW / 2) && p->MoveValue(m_iDragDx))
            return Send(CMD_SLIDER, p->m_iId, pWindow->m_iId, 0);
        return true;
    }
    if (g_bDragging)
        return true;
    int iDelta = 0;
    WORD wHover = HOVER_NONE;
    if (IsMouseInRect(p->x, p->y, p->m_iStartCapW, p->m_iStartCapH))
    {
        iDelta = -1;
        wHover = HOVER_FIRST_ARROW;
    }
    else if (IsMouseInRect(p->x + p->w - p->m_iEndCapW, p->y, p->m_iEndCapW, p->m_iEndCapH))
    {
        iDelta = 1;
        wHover = HOVER_SECOND_ARROW;
    }
    else
        return true;
    for (g_fRepeatTimer += dt; g_fRepeatTimer > kRepeatPeriod;)
    {
        g_fRepeatTimer -= kRepeatPeriod;
        if (p->m_iValue != (iDelta < 0 ? 0 : p->m_iRange) && !StepSlider(pWindow, p, iDelta))
            return false;
    }
    p->m_wHover = wHover;
    return true;
}

bool CInterfaceManager::StepScrollBar(CInterfaceWindow* pWindow, CInterfaceElement* p, int iDelta, bool bEndsPass)
{
    p->m_iValue = std::clamp(p->m_iValue + iDelta, 0, std::max(p->m_iRange, 0));
    if (MoveLinked(pWindow, p))
        return true;
    return Send(CMD_SCROLL, p->m_iId, pWindow->m_iId, 0) && !bEndsPass;
}

bool CInterfaceManager::StepSlider(CInterfaceWindow* pWindow, CInterfaceElement* p, int iDelta)
{
    p->m_iValue = std::clamp(p->m_iValue + iDelta, 0, std::max(p->m_iRange, 0));
    return Send(CMD_SLIDER, p->m_iId, pWindow->m_iId, 0);
}

bool CInterfaceManager::MoveLinked(CInterfaceWindow* pWindow, CInterfaceElement* pBar)
{
    if (pBar->m_iLinkedId < 0)
        return false;
    // The element the bar serves stands in the same window; an automatic bar stands right before it.
    const CGrowableArray<CInterfaceElement*>& elements = pWindow->m_Elements;
    const int iBar = elements.IndexOf(pBar);
    CInterfaceElement* pLinked = nullptr;
    for (int k = 1; k < elements.GetSize() && !pLinked; ++k)
    {
        CInterfaceElement* p = elements[(iBar + k) % elements.GetSize()];
        if (p->m_iId == pBar->m_iLinkedId && p != pBar)
            pLinked = p;
    }
    if (!pLinked)
        return false;
    // A bar without room for its thumb moves nothing.
    if (pBar->m_iRange > 0)
        pLinked->m_iValue =
            static_cast<int>(static_cast<long long>(pBar->m_iValue) * pLinked->m_iRange / pBar->m_iRange);
    return true;
}

namespace
{

// Every name field of the windows that are not leaving, oldest window first, until the visit asks to
// stop.
template <typename F> void VisitNameFields(const CGrowableArray<CInterfaceWindow*>& windows, F visit)
{
    for (int i = 0; i < windows.GetSize(); ++i)
    {
        CInterfaceWindow* pWindow = windows[i];
        if (pWindow->m_bClosing)
            continue;
        for (int k = 0; k < pWindow->m_Elements.GetSize(); ++k)
        {
            CInterfaceElement* p = pWindow->m_Elements[k];
            if (p->m_iType == UI_NAMEFIELD && p->m_pszText && !visit(*pWindow, *p))
                return;
        }
    }
}

} // namespace

void CInterfaceManager::OnChar(wchar_t ch)
{
    // The typing rule of profile names; the control characters of Backspace, Enter and Escape fail it.
    if (g_bTransitionActive || !IsValidProfileNameChar(ch))
        return;
    const WORD wGlyph = g_pStringTable ? g_pStringTable->CharToGlyph(ch) : GLYPH_SPACE;
    VisitNameFields(m_Windows,
                    [&](CInterfaceWindow&, CInterfaceElement& field)
                    {
                        if (field.m_iLength < NAME_FIELD_MAX)
                        {
                            field.m_pszText[field.m_iLength] = ch;
                            field.m_pGlyphs[field.m_iLength] = wGlyph;
                            ++field.m_iLength;
                            PlaySoundCue(kClickSound);
                        }
                        return true;
                    });
}

void CInterfaceManager::OnKey(UINT nKey)
{
    // A key queued behind a creation's Enter must not reach the field while the zoom runs, nor a field
    // whose window is already leaving.
    if (g_bTransitionActive || (nKey != VK_BACK && nKey != VK_RETURN))
        return;
    VisitNameFields(m_Windows,
                    [&](CInterfaceWindow& window, CInterfaceElement& field)
                    {
                        // Enter creates once; the dispatcher may change the windows under the walk.
                        if (nKey == VK_RETURN)
                        {
                            Dispatch(InterfaceCommand{CMD_CLICK, ID_CREATEPROFILE, window.m_iId, 0});
                            return false;
                        }
                        if (field.m_iLength > 0)
                        {
                            --field.m_iLength;
                            field.m_pszText[field.m_iLength] = 0;
                            field.m_pGlyphs[field.m_iLength] = GLYPH_SPACE;
                        }
                        return true;
                    });
}
