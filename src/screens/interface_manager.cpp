#include "screens/interface_manager.h"

#include "media/bitmap_font.h"
#include "media/error_log.h"
#include "media/string_table.h"
#include "screens/interface_commands.h"
#include "screens/interface_templates.h"
#include "screens/test_support.h"

#include <algorithm>

CInterfaceManager g_InterfaceManager;

namespace
{

InterfaceCommandSink& Sink()
{
    static InterfaceCommandSink s_Sink;
    return s_Sink;
}

// The words each element type adds after the seven every element has.
constexpr int kExtraWords[UI_TYPE_COUNT] = {
    1, // UI_BUTTON: info row
    0, // UI_BANNER
    0, // UI_FRAME
    1, // UI_SCROLLBAR: linked element
    2, // UI_LABEL: font, alignment
    0, // UI_SLIDER
    1, // UI_TEXTBOX: font
    1, // UI_TIPTEXT: font
    0, // UI_NAMEFIELD
    1, // UI_CHECKBOX: info row
    0, // UI_PANEL
    0, // UI_LISTBOX
    2, // UI_IMAGEBUTTON: animation, info row
    1, // UI_ARROW: frame
    0, // UI_CONVERSATION
    0, // UI_HIGHSCORES
    0, // UI_BACKGROUND
    0, // UI_SHADE
};

// The interface's animations that give the elements their sizes.
constexpr int kButtonAnim = 0;
constexpr int kSliderAnim = 1;
constexpr int kCheckBoxAnim = 2;
constexpr int kNameFieldAnim = 4;
constexpr int kBackgroundAnim = 10;
constexpr int kCloseTextAnim = 12;
constexpr int kScrollBarAnim = 16;

void SetStartCap(CInterfaceElement* p, const SpriteBox& box)
{
    p->m_iStartCapW = box.m_iW;
    p->m_iStartCapH = box.m_iH;
}

void SetEndCap(CInterfaceElement* p, const SpriteBox& box)
{
    p->m_iEndCapW = box.m_iW;
    p->m_iEndCapH = box.m_iH;
}

void SetTextRect(CInterfaceElement* p) { p->m_TextRect = RECT{p->x, p->y, p->x + p->w, p->y + p->h}; }

} // namespace

void SetInterfaceCommandSinkForTests(InterfaceCommandSink sink) { Sink() = std::move(sink); }

void CInterfaceManager::Dispatch(const InterfaceCommand& command)
{
    if (Sink())
        Sink()(command);
    else
        OnInterfaceCommand(command);
}

bool CInterfaceElement::MoveValue(int iDelta)
{
    if (iDelta == 0 || (m_iValue == 0 && iDelta < 0) || (m_iValue == m_iRange && iDelta > 0))
        return false;
    m_iValue = std::clamp(m_iValue + iDelta, 0, std::max(m_iRange, 0));
    return true;
}

CInterfaceWindow::~CInterfaceWindow()
{
    for (int i = 0; i < m_Elements.GetSize(); ++i)
        delete m_Elements[i];
}

void CInterfaceWindow::MoveBy(int dx, int dy)
{
    m_iX += dx;
    m_iY += dy;
    for (int i = 0; i < m_Elements.GetSize(); ++i)
    {
        CInterfaceElement* p = m_Elements[i];
        p->x += dx;
        p->y += dy;
    }
}

void CInterfaceWindow::SetPosition(int iX, int iY) { MoveBy(iX - m_iX, iY - m_iY); }

CInterfaceManager::CInterfaceManager() = default;

CInterfaceManager::~CInterfaceManager()
{
    for (int i = 0; i < m_Windows.GetSize(); ++i)
        delete m_Windows[i];
}

const CBitmapFont& CInterfaceManager::GetFont(int iFont)
{
    // A template names fonts 0 to 3; any other number reads as the interface's own font.
    return g_Fonts[iFont >= 0 && iFont < FONT_COUNT ? iFont : 1];
}

const WORD* CInterfaceManager::GetRun(int iString, int iLength, int* pnCount)
{
    const WORD* pRun = g_pStringTable && iString >= 0 ? g_pStringTable->GetGlyphs(iString) : nullptr;
    // A string rewritten since the element was made may have become shorter.
    *pnCount = pRun ? std::min(iLength, g_pStringTable->GetLength(iString)) : 0;
    return pRun;
}

int CInterfaceManager::GetWrappedHeight(int iFont, int iWidth, int iString)
{
    int nCount = 0;
    const WORD* pRun = GetRun(iString, g_pStringTable ? g_pStringTable->GetLength(iString) : 0, &nCount);
    const CBitmapFont& font = GetFont(iFont);
    return pRun ? font.GetWrappedHeight(iWidth, font.m_iLineHeight, pRun, nCount) : 0;
}

SpriteBox CInterfaceManager::GetFrameBox(int iAnim, int iStep) const
{
    CSprite sprite(iAnim, 0, 0);
    sprite.m_iStep = iStep;
    return sprite.GetFrameRect(m_Sprites);
}

int CInterfaceManager::LoadSprites(int iEntry)
{
    const int iResult = m_Sprites.Load(iEntry);
    if (iResult < 0)
        LogError("CInterfaceManager::Failed load interface sprites\n");
    return iResult;
}

int CInterfaceManager::LoadIngameSprites(int iEntry)
{
    const int iResult = m_IngameSprites.Load(iEntry);
    if (iResult < 0)
        LogError("CInterfaceManager::Failed loading ingame interface sprites\n");
    return iResult;
}

HRESULT CInterfaceManager::OnCreateDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    HRESULT hr = m_Sprites.OnCreateDevice(pDevice);
    return FAILED(hr) ? hr : m_IngameSprites.OnCreateDevice(pDevice);
}

HRESULT CInterfaceManager::OnLostDevice()
{
    HRESULT hr = m_Sprites.OnLostDevice();
    return FAILED(hr) ? hr : m_IngameSprites.OnLostDevice();
}

HRESULT CInterfaceManager::OnDestroyDevice()
{
    HRESULT hr = m_Sprites.OnDestroyDevice();
    return FAILED(hr) ? hr : m_IngameSprites.OnDestroyDevice();
}

CInterfaceWindow* CInterfaceManager::OpenWindow(const int* pTemplate, int nLength, BYTE bBlocksInput, BYTE bModal,
                                                BYTE bFadeIn, BYTE bFadeOutOnClose, BYTE bAutoClose,
                                                float fAutoCloseSeconds, BYTE bSlideIn, BYTE bSlideOutOnClose,
                                                float fSlideDx, float fSlideDy)
{
    if (!pTemplate || nLength < 3)
        return nullptr;
    CInterfaceWindow* pWindow = new CInterfaceWindow;
    pWindow->m_bBlocksInput = bBlocksInput;
    pWindow->m_bModal = bModal;
    pWindow->m_bFadeIn = bFadeIn;
    pWindow->m_bFadeOutOnClose = bFadeOutOnClose;
    pWindow->m_bAutoClose = bAutoClose;
    pWindow->m_fAutoCloseSeconds = fAutoCloseSeconds;
    pWindow->m_bSlideIn = bSlideIn;
    pWindow->m_bSlideOutOnClose = bSlideOutOnClose;
    pWindow->m_fSlideDx = fSlideDx;
    pWindow->m_fSlideDy = fSlideDy;
    pWindow->m_bClosing = 0;
    pWindow->m_fFading = bFadeIn ? 1.0f : 0.0f;
    pWindow->m_fAlpha = pWindow->m_fElementAlpha = bFadeIn ? 0.0f : 1.0f;
    pWindow->m_iId = pTemplate[0];
    pWindow->m_iX = pTemplate[1];
    pWindow->m_iY = pTemplate[2];
    pWindow->m_fX0 = static_cast<float>(pWindow->m_iX);
    pWindow->m_fY0 = static_cast<float>(pWindow->m_iY);
    pWindow->m_bSliding = bSlideIn;
    pWindow->m_fSlide = bSlideIn ? 0.0f : 1.0f;
    if (bSlideIn)
    {
        pWindow->m_iX = static_cast<int>(static_cast<float>(pWindow->m_iX) + fSlideDx);
        pWindow->m_iY = static_cast<int>(static_cast<float>(pWindow->m_iY) + fSlideDy);
    }
    for (int iAt = 3; iAt >= 0 && iAt < nLength;)
        iAt = ReadElement(pWindow, pTemplate, nLength, iAt);
    m_Windows.Add(pWindow);
    m_pFocus = GetFocusWindow();
    return pWindow;
}

CInterfaceElement* CInterfaceManager::MakeScrollBar(const CInterfaceElement* pServed, int iThumbFrame, int iY, int iH,
                                                    int iShiftX) const
{
    CInterfaceElement* pBar = new CInterfaceElement;
    pBar->m_iType = UI_SCROLLBAR;
    pBar->m_iId = 0;
    pBar->m_iLinkedId = pServed->m_iId;
    pBar->y = iY;
    pBar->h = iH;
    SetUpScrollBar(pBar, iThumbFrame);
    pBar->x = pServed->x + pServed->w - pBar->m_iStartCapW + iShiftX;
    return pBar;
}

void CInterfaceManager::SetUpScrollBar(CInterfaceElement* pBar, int iThumbFrame) const
{
    const SpriteBox thumb = GetFrameBox(kScrollBarAnim, iThumbFrame);
    pBar->m_iThumbW = thumb.m_iW;
    pBar->m_iThumbH = thumb.m_iH;
    pBar->w = pBar->m_iThumbW;
    SetStartCap(pBar, GetFrameBox(kScrollBarAnim, 0));
    SetEndCap(pBar, GetFrameBox(kScrollBarAnim, 7));
    // Pieces taller than the bar leave the thumb nowhere to go.
    pBar->m_iRange = std::max(0, pBar->h - pBar->m_iThumbH - pBar->m_iStartCapH - pBar->m_iEndCapH);
}

int CInterfaceManager::ReadElement(CInterfaceWindow* pWindow, const int* pTemplate, int nLength, int iAt)
{
    const int iType = pTemplate[iAt];
    // The end of the list, a type without a known size, or words the length does not cover.
    if (iType < 0 || iType >= UI_TYPE_COUNT || nLength - iAt < 7 + kExtraWords[iType])
        return -1;
    const int* pWords = pTemplate + iAt;
    const int* pExtra = pWords + 7;
    CInterfaceElement* p = new CInterfaceElement;
    p->m_iType = iType;
    p->m_iId = pWords[1];
    p->x = pWords[2] + pWindow->m_iX;
    p->y = pWords[3] + pWindow->m_iY;
    p->w = pWords[4];
    p->h = pWords[5];
    p->m_iStringId = pWords[6];
    p->m_wHover = HOVER_NONE;
    p->m_iLength = p->m_iStringId >= 0 && g_pStringTable ? g_pStringTable->GetLength(p->m_iStringId) : 0;
    const bool bString = p->m_iStringId >= 0;
    CInterfaceElement* pBar = nullptr;
    CInterfaceElement* pClose = nullptr;
    switch (iType)
    {
    case UI_BUTTON:
    {
        p->m_iInfoRow = pExtra[0];
        p->m_iAnim = kButtonAnim;
        p->h = GetFrameBox(kButtonAnim, 1).m_iH;
        SetStartCap(p, GetFrameBox(kButtonAnim, 0));
        SetEndCap(p, GetFrameBox(kButtonAnim, 2));
        if (p->w == -1)
        {
            int nCount = 0;
            const WORD* pRun = GetRun(p->m_iStringId, p->m_iLength, &nCount);
            p->w = (pRun ? GetFont(1).GetTextWidth(pRun, nCount) : 0) + p->m_iStartCapW + p->m_iEndCapW + 30;
            // Centred on the template's x.
            p->x -= p->w / 2;
        }
        break;
    }
    case UI_FRAME:
        if (p->h == -1)
            p->h = 200;
        if (p->w == -1)
            p->w = 250;
        break;
    case UI_SCROLLBAR:
        p->m_iLinkedId = pExtra[0];
        if (p->h == -1)
            p->h = 200;
        SetUpScrollBar(p, 4);
        break;
    case UI_LABEL:
        p->m_iFont = pExtra[0];
        p->m_iAlign = pExtra[1];
        if (p->w > 0 && p->h <= 0)
            p->h = GetWrappedHeight(p->m_iFont, p->w, p->m_iStringId);
        else if (p->w <= 0)
            p->w = p->h = 0;
        break;
    case UI_SLIDER:
    {
        if (p->w == -1)
            p->w = 100;
        const SpriteBox thumb = GetFrameBox(kSliderAnim, 4);
        p->m_iThumbW = thumb.m_iW;
        p->m_iThumbH = thumb.m_iH;
        p->h = GetFrameBox(kSliderAnim, 3).m_iH;
        SetStartCap(p, GetFrameBox(kSliderAnim, 0));
        SetEndCap(p, GetFrameBox(kSliderAnim, 7));
        p->m_iRange = std::max(0, p->w - p->m_iThumbW - p->m_iEndCapW - p->m_iStartCapW);
        break;
    }
    case UI_TEXTBOX:
    case UI_TIPTEXT:
    {
        p->m_iFont = pExtra[0];
        if (!bString)
            break;
        const int th = GetWrappedHeight(p->m_iFont, p->w, p->m_iStringId);
        const bool bCloseButton = p->h == -2;
        if (p->h == -1)
            p->h = th + 2;
        else if (bCloseButton)
            p->h = th + 30;
        SetTextRect(p);
        p->m_iRange = 0;
        if (th > p->h)
        {
            pBar = MakeScrollBar(p, 4, p->y, p->h, 0);
            p->w -= pBar->m_iStartCapW + 7;
            SetTextRect(p);
            p->m_iRange = std::max(0, GetWrappedHeight(p->m_iFont, p->w, p->m_iStringId) - p->h);
        }
        if (bCloseButton)
        {
            pClose = new CInterfaceElement;
            pClose->m_iType = UI_IMAGEBUTTON;
            pClose->m_iId = ID_CLOSETEXT;
            pClose->m_iAnim = kCloseTextAnim;
            pClose->m_iStringId = -1;
            pClose->m_iInfoRow = -1;
            const SpriteBox box = GetFrameBox(kCloseTextAnim, 0);
            pClose->w = box.m_iW;
            pClose->h = box.m_iH;
            pClose->x = p->x + p->w - pClose->w / 2 + 8;
            pClose->y = p->y + th + 8;
        }
        break;
    }
    case UI_NAMEFIELD:
        if (p->w == -1)
            p->w = 64;
        p->h = GetFrameBox(kNameFieldAnim, 1).m_iH;
        SetStartCap(p, GetFrameBox(kNameFieldAnim, 0));
        SetEndCap(p, GetFrameBox(kNameFieldAnim, 2));
        p->m_pszText.reset(new wchar_t[NAME_FIELD_BUFFER]());
        p->m_pGlyphs.reset(new WORD[NAME_FIELD_BUFFER]);
        std::fill(p->m_pGlyphs.get(), p->m_pGlyphs.get() + NAME_FIELD_BUFFER, GLYPH_SPACE);
        // The field starts empty whatever its string word says.
        p->m_iLength = 0;
        break;
    case UI_CHECKBOX:
    {
        p->m_iInfoRow = pExtra[0];
        p->m_bChecked = 0;
        const SpriteBox box = GetFrameBox(kCheckBoxAnim, 0);
        p->w = box.m_iW;
        p->h = box.m_iH;
        break;
    }
    case UI_LISTBOX:
    {
        p->m_iFont = 1;
        p->m_iSelection = 0;
        if (p->w == -1)
            p->w = 250;
        if (p->h == -1)
            p->h = 200;
        if (!bString)
            break;
        SetTextRect(p);
        p->m_iRange = 0;
        if (GetWrappedHeight(1, p->w, p->m_iStringId) > p->h)
        {
            pBar = MakeScrollBar(p, 5, p->y - 10, p->h + 20, 5);
            p->w -= pBar->w;
            SetTextRect(p);
            p->m_iRange = std::max(0, GetWrappedHeight(1, p->w, p->m_iStringId) + 10 - p->h);
        }
        break;
    }
    case UI_IMAGEBUTTON:
    {
        p->m_iAnim = pExtra[0];
        p->m_iInfoRow = pExtra[1];
        const CSprite sprite(p->m_iAnim, 0, 0);
        p->w = sprite.GetWidth(m_Sprites);
        p->h = sprite.GetHeight(m_Sprites);
        p->m_bDisabled = 0;
        break;
    }
    case UI_ARROW:
        p->m_iAlign = pExtra[0];
        if (p->w == -1)
            p->w = 100;
        if (p->h == -1)
            p->h = 0;
        // The point it aims at, on the screen.
        p->w += pWindow->m_iX;
        p->h += pWindow->m_iY;
        break;
    case UI_CONVERSATION:
        StartConversation(p);
        break;
    case UI_HIGHSCORES:
        p->m_fReveal = 0;
        break;
    case UI_BACKGROUND:
    {
        const SpriteBox box = GetFrameBox(kBackgroundAnim, 0);
        p->w = box.m_iW;
        if (p->h == -1)
            p->h = box.m_iH;
        break;
    }
    default:
        break;
    }
    if (pBar)
        pWindow->m_Elements.Add(pBar);
    pWindow->m_Elements.Add(p);
    if (pClose)
        pWindow->m_Elements.Add(pClose);
    return iAt + 7 + kExtraWords[iType];
}

void CInterfaceManager::CloseTopWindow()
{
    for (int i = m_Windows.GetSize() - 1; i >= 0; --i)
        if (!m_Windows[i]->m_bClosing)
        {
            m_Windows[i]->m_bClosing = 1;
            break;
        }
    m_pFocus = GetFocusWindow();
}

void CInterfaceManager::CloseAll(bool bInstant)
{
    for (int i = 0; i < m_Windows.GetSize(); ++i)
    {
        CInterfaceWindow* pWindow = m_Windows[i];
        pWindow->m_bClosing = 1;
        if (bInstant)
            pWindow->m_bFadeOutOnClose = pWindow->m_bSlideOutOnClose = 0;
    }
    m_pFocus = GetFocusWindow();
}

void CInterfaceManager::CloseWindow(int iWindowId, bool bFadeOut)
{
    for (int i = m_Windows.GetSize() - 1; i >= 0; --i)
        if (m_Windows[i]->m_iId == iWindowId)
        {
            m_Windows[i]->m_bClosing = 1;
            m_Windows[i]->m_bFadeOutOnClose = bFadeOut ? 1 : 0;
            m_Windows[i]->m_bSlideOutOnClose = 0;
            break;
        }
    m_pFocus = GetFocusWindow();
}

CInterfaceWindow* CInterfaceManager::FindWindow(int iWindowId)
{
    for (int i = 0; i < m_Windows.GetSize(); ++i)
        if (m_Windows[i]->m_iId == iWindowId)
            return m_Windows[i];
    return nullptr;
}

CInterfaceElement* CInterfaceManager::FindElement(int iElementId)
{
    for (int i = m_Windows.GetSize() - 1; i >= 0; --i)
    {
        const CGrowableArray<CInterfaceElement*>& elements = m_Windows[i]->m_Elements;
        for (int k = 0; k < elements.GetSize(); ++k)
            if (elements[k]->m_iId == iElementId)
                return elements[k];
    }
    return nullptr;
}

CInterfaceWindow* CInterfaceManager::GetFocusWindow()
{
    for (int i = m_Windows.GetSize() - 1; i >= 0; --i)
        if (m_Windows[i]->m_bModal)
            return m_Windows[i];
    return nullptr;
}

void CInterfaceManager::SetChecked(int iElementId, BYTE bChecked)
{
    CInterfaceElement* p = FindElement(iElementId);
    if (p && p->m_iType == UI_CHECKBOX)
        p->m_bChecked = bChecked;
}

void CInterfaceManager::RemoveWindow(int i)
{
    delete m_Windows[i];
    m_Windows.Remove(i);
    ++m_nRemoved;
    m_pFocus = GetFocusWindow();
}

void CInterfaceManager::Update(float dt, float)
{
    UpdateWindows(dt);
    if (UpdateElements(dt))
        UpdateInfoBox(dt);
}

namespace
{

// The slide's eased position between home and the slid-out place.
void PlaceSliding(CInterfaceWindow* pWindow)
{
    const float e = EaseCurve(1.0f - pWindow->m_fSlide);
    pWindow->SetPosition(static_cast<int>(pWindow->m_fX0 + e * pWindow->m_fSlideDx),
                         static_cast<int>(pWindow->m_fY0 + e * pWindow->m_fSlideDy));
}

} // namespace

void CInterfaceManager::UpdateWindows(float dt)
{
    inputBlocked = 0;
    // Newest first, by index, so that a removal does not disturb the walk; the dispatcher may open
    // and remove windows in the middle of it.
    for (int i = m_Windows.GetSize() - 1; i >= 0; --i)
    {
        if (i >= m_Windows.GetSize())
            continue;
        CInterfaceWindow* pWindow = m_Windows[i];
        // Closing windows count too.
        if (pWindow->m_bBlocksInput)
            inputBlocked = 1;
        if (pWindow->m_bAutoClose)
        {
            pWindow->m_fAutoCloseSeconds -= dt;
            if (pWindow->m_fAutoCloseSeconds <= 0)
            {
                pWindow->m_bAutoClose = 0;
                if (!Send(CMD_TIMEOUT, -1, pWindow->m_iId, 0))
                    continue;
            }
        }
        if (pWindow->m_bClosing)
        {
            bool bDone = true;
            if (pWindow->m_bSlideOutOnClose && pWindow->m_fSlide > 0)
            {
                pWindow->m_fSlide -= 2 * dt;
                if (pWindow->m_fSlide < 0)
                {
                    pWindow->m_fSlide = 0;
                    pWindow->m_bSliding = 0;
                }
                PlaceSliding(pWindow);
                bDone = false;
            }
            if (pWindow->m_bFadeOutOnClose && pWindow->m_fAlpha > 0)
            {
                pWindow->m_fAlpha = pWindow->m_fElementAlpha = std::max(0.0f, pWindow->m_fAlpha - 2 * dt);
                pWindow->m_fFading = 1.0f;
            }
            else if (bDone)
                RemoveWindow(i);
            continue;
        }
        if (pWindow->m_bSliding && pWindow->m_bSlideIn && pWindow->m_fSlide < 1)
        {
            pWindow->m_fSlide += 2 * dt;
            if (pWindow->m_fSlide >= 1)
            {
                pWindow->m_fSlide = 1;
                pWindow->m_bSliding = 0;
            }
            PlaceSliding(pWindow);
        }
        if (pWindow->m_fFading != 0 && pWindow->m_bFadeIn && pWindow->m_fAlpha < 1)
        {
            pWindow->m_fAlpha = pWindow->m_fElementAlpha = pWindow->m_fAlpha + 2 * dt;
            if (pWindow->m_fAlpha >= 1)
            {
                pWindow->m_fAlpha = pWindow->m_fElementAlpha = 1;
                pWindow->m_fFading = 0;
            }
        }
    }
}

bool CInterfaceManager::Send(int iKind, int iElement, int iWindow, int iValue)
{
    const unsigned nRemoved = m_nRemoved;
    Dispatch(InterfaceCommand{iKind, iElement, iWindow, iValue});
    return m_nRemoved == nRemoved;
}
