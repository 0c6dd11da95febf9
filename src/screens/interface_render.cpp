#include "game/sprite_draw.h"
#include "media/bitmap_font.h"
#include "media/string_table.h"
#include "screens/interface_manager.h"
#include "shell/device_callbacks.h"
#include "shell/frame.h"
#include "shell/high_scores.h"
#include "shell/input.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr float kPi = 3.14159265358979f;

// The interface's animations as the drawing uses them.
constexpr int kSliderAnim = 1;
constexpr int kCheckBoxAnim = 2;
constexpr int kBubbleAnim = 3;
constexpr int kNameFieldAnim = 4;
constexpr int kArrowAnim = 5;
constexpr int kSelectionAnim = 8;
constexpr int kPanelStyle = 9;
constexpr int kBackgroundAnim = 10;
constexpr int kSpeakerAnims[2] = {14, 15};
constexpr int kScrollBarAnim = 16;
// The bubble's tail is the last frame of the bubble panel.
constexpr int kTailFrame = 9;
// The name field's caret.
constexpr WORD kCaretGlyph = 75;
constexpr D3DCOLOR kDisabledCaption = 0x88FFFFFF;

// One frame of an animation at a place; the sprite keeps its colour.
CSprite& Place(CSprite& sprite, int iAnim, int iStep, int x, int y)
{
    sprite.m_iAnim = iAnim;
    sprite.m_iStep = iStep;
    sprite.m_iX = x;
    sprite.m_iY = y;
    return sprite;
}

void DrawAt(CSprite& sprite, const CSpriteSet& set, int iAnim, int iStep, int x, int y)
{
    Place(sprite, iAnim, iStep, x, y).Draw(set);
}

// Tiled over a width in one row, over a height in one column, or over both; nothing over no room.
void TileRow(CSprite& sprite, const CSpriteSet& set, int iAnim, int iStep, int x, int y, int w)
{
    if (w > 0)
        Place(sprite, iAnim, iStep, x, y).DrawTiled(set, w, -1);
}

void TileColumn(CSprite& sprite, const CSpriteSet& set, int iAnim, int iStep, int x, int y, int h)
{
    if (h > 0)
        Place(sprite, iAnim, iStep, x, y).DrawTiled(set, sprite.GetWidth(set), h);
}

void TileArea(CSprite& sprite, const CSpriteSet& set, int iAnim, int iStep, int x, int y, int w, int h)
{
    if (w > 0 && h > 0)
        Place(sprite, iAnim, iStep, x, y).DrawTiled(set, w, h);
}

void SetFilters(IDirect3DDevice9* pDevice, DWORD dwFilter)
{
    if (!pDevice)
        return;
    pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, dwFilter);
    pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, dwFilter);
}

// An opaque black band across the screen, drawn with the screen quad, whose corners come back after.
void DrawBand(IDirect3DDevice9* pDevice, float fTop, float fBottom)
{
    const float fSavedTop = g_ScreenQuad[0].y, fSavedBottom = g_ScreenQuad[2].y;
    g_ScreenQuad[0].y = g_ScreenQuad[1].y = fTop;
    g_ScreenQuad[2].y = g_ScreenQuad[3].y = fBottom;
    DrawScreenQuad(pDevice, 0xFF000000, nullptr);
    g_ScreenQuad[0].y = g_ScreenQuad[1].y = fSavedTop;
    g_ScreenQuad[2].y = g_ScreenQuad[3].y = fSavedBottom;
}

} // namespace

void CInterfaceManager::Render(float time)
{
    if (!g_pSprite)
        return;
    // Point filtering keeps the windows' pixel art sharp.
    g_pSprite->Flush();
    g_pSprite->SetTransform(&g_mIdentity);
    SetFilters(m_pDevice, D3DTEXF_POINT);
    for (int i = 0; i < m_Windows.GetSize(); ++i)
    {
        CInterfaceWindow* pWindow = m_Windows[i];
        pWindow->m_Sprite.m_Colour = pWindow->m_fFading != 0 ? AlphaColour(pWindow->m_fElementAlpha) : 0xFFFFFFFF;
        for (int k = 0; k < pWindow->m_Elements.GetSize(); ++k)
            RenderElement(pWindow, pWindow->m_Elements[k], time);
    }
    RenderInfoBox();
    g_pSprite->Flush();
    SetFilters(m_pDevice, D3DTEXF_LINEAR);
}

void CInterfaceManager::RenderElement(CInterfaceWindow* pWindow, CInterfaceElement* p, float time)
{
    CSprite& sprite = pWindow->m_Sprite;
    const CSpriteSet& set = m_Sprites;
    const D3DCOLOR colour = sprite.m_Colour;
    const float fAlpha = pWindow->m_fElementAlpha;
    const int x = p->x, y = p->y;
    int nCount = 0;
    const WORD* pRun = GetRun(p->m_iStringId, p->m_iLength, &nCount);
    const CBitmapFont& font = GetFont(p->m_iFont);
    const bool bPressed = p->m_wHover == HOVER_PRESSED;
    switch (p->m_iType)
    {
    case UI_BUTTON:
    {
        const int g = bPressed || p->m_bDisabled ? 2 : 0;
        const int iMiddleX = x + p->m_iStartCapW, iMiddleW = p->w - p->m_iStartCapW - p->m_iEndCapW;
        const int iRightX = x + p->w - p->m_iEndCapW;
        TileRow(sprite, set, p->m_iAnim, 3 * g + 1, iMiddleX, y, iMiddleW);
        DrawAt(sprite, set, p->m_iAnim, 3 * g, x, y);
        DrawAt(sprite, set, p->m_iAnim, 3 * g + 2, iRightX, y);
        const D3DCOLOR glow = AlphaColour(fAlpha * p->m_fGlow);
        if (!bPressed)
        {
            CSprite overlay;
            overlay.m_Colour = glow;
            TileRow(overlay, set, p->m_iAnim, 4, iMiddleX, y, iMiddleW);
            DrawAt(overlay, set, p->m_iAnim, 3, x, y);
            DrawAt(overlay, set, p->m_iAnim, 5, iRightX, y);
        }
        if (!pRun)
            break;
        const CBitmapFont& caption = GetFont(1);
        const float cx = static_cast<float>(x + p->w / 2);
        const int cy = y + p->h / 2 - 3;
        if (p->m_bDisabled)
        {
            caption.DrawGlyphs(cx, static_cast<float>(cy), pRun, nCount, kDisabledCaption, 0x22, nullptr);
            break;
        }
        const int o = (p->m_wHover & 0x0F) ? -1 : bPressed ? 1 : 0;
        caption.DrawGlyphs(cx, static_cast<float>(cy + o), pRun, nCount, colour, 0x22, nullptr);
        caption.DrawGlyphs(cx, static_cast<float>(cy + o), pRun, nCount, glow, 0x22, nullptr);
        break;
    }
    case UI_BANNER:
        DrawBanner(7, p->h, p->m_iStringId, fAlpha);
        break;
    case UI_FRAME:
        DrawFrame(kPanelStyle, x, y, p->w, p->h, p->m_iStringId, fAlpha);
        break;
    case UI_SCROLLBAR:
    {
        const int iThumbY = y + p->m_iStartCapH + p->m_iValue;
        const bool bThumb = IsMouseInRect(x, iThumbY, p->m_iThumbW, p->m_iThumbH);
        const bool bTop = IsMouseInRect(x, y, p->m_iStartCapW, p->m_iStartCapH) && !bThumb && !g_bDragging;
        const int iBottomY = y + p->h - p->m_iEndCapH;
        const bool bBottom = IsMouseInRect(x, iBottomY, p->m_iEndCapW, p->m_iEndCapH) && !bThumb && !g_bDragging;
        DrawAt(sprite, set, kScrollBarAnim, p->m_wHover == HOVER_FIRST_ARROW ? 2 : bTop ? 1 : 0, x, y);
        TileColumn(sprite, set, kScrollBarAnim, 3, x, y + p->m_iStartCapH, p->h - p->m_iEndCapH - p->m_iStartCapH);
        DrawAt(sprite, set, kScrollBarAnim, p->m_wHover == HOVER_SECOND_ARROW ? 9 : bBottom ? 8 : 7, x, iBottomY);
        DrawAt(sprite, set, kScrollBarAnim, p->m_wHover == HOVER_THUMB ? 6 : bThumb ? 5 : 4, x, iThumbY);
        break;
    }
    case UI_LABEL:
        if (p->w > 0 && p->h > 0)
        {
            p->m_TextRect = RECT{x, y, x + p->w, y + p->h};
            font.DrawWrapped(static_cast<float>(x), static_cast<float>(y), p->w, font.m_iLineHeight, pRun, nCount,
                             colour, &p->m_TextRect, p->m_iAlign);
        }
        else
            font.DrawGlyphs(static_cast<float>(x), static_cast<float>(y), pRun, nCount, colour, p->m_iAlign, nullptr);
        break;
    case UI_SLIDER:
    {
        const int iThumbX = x + p->m_iStartCapW + p->m_iValue;
        const bool bThumb = IsMouseInRect(iThumbX, y, p->m_iThumbW, p->m_iThumbH);
        const bool bLeft = IsMouseInRect(x, y, p->m_iStartCapW, p->m_iStartCapH) && !bThumb && !g_bDragging;
        const int iRightX = x + p->w - p->m_iEndCapW;
        const bool bRight = IsMouseInRect(iRightX, y, p->m_iEndCapW, p->m_iEndCapH) && !bThumb && !g_bDragging;
        DrawAt(sprite, set, kSliderAnim, p->m_wHover == HOVER_FIRST_ARROW ? 2 : bLeft ? 1 : 0, x, y);
        TileRow(sprite, set, kSliderAnim, 3, x + p->m_iStartCapW, y, p->w - p->m_iEndCapW - p->m_iStartCapW);
        DrawAt(sprite, set, kSliderAnim, p->m_wHover == HOVER_SECOND_ARROW ? 9 : bRight ? 8 : 7, iRightX, y);
        DrawAt(sprite, set, kSliderAnim, p->m_wHover == HOVER_THUMB ? 6 : bThumb ? 5 : 4, iThumbX, y);
        break;
    }
    case UI_TEXTBOX:
    case UI_TIPTEXT:
        DrawPanel(kPanelStyle, x, y, p->w, p->h, -1, fAlpha);
        p->m_iValue = std::clamp(p->m_iValue, 0, std::max(p->m_iRange, 0));
        if (pRun)
        {
            p->m_TextRect = RECT{x, y, x + p->w, y + p->h};
            const RECT& r = p->m_TextRect;
            font.DrawWrapped(static_cast<float>(r.left), static_cast<float>(r.top - p->m_iValue), r.right - r.left,
                             font.m_iLineHeight, pRun, nCount, colour, &r, 9);
        }
        break;
    case UI_NAMEFIELD:
    {
        DrawAt(sprite, set, kNameFieldAnim, 0, x, y);
        TileRow(sprite, set, kNameFieldAnim, 1, x + p->m_iStartCapW, y, p->w - p->m_iEndCapW - p->m_iStartCapW);
        DrawAt(sprite, set, kNameFieldAnim, 2, x + p->w - p->m_iEndCapW, y);
        if (!p->m_pGlyphs)
            break;
        WORD glyphs[NAME_FIELD_BUFFER + 1];
        const int nTyped = std::clamp(p->m_iLength, 0, NAME_FIELD_MAX);
        std::copy(p->m_pGlyphs.get(), p->m_pGlyphs.get() + nTyped, glyphs);
        int nShown = nTyped;
        if (g_fCaretBlink > 0.3f)
            glyphs[nShown++] = kCaretGlyph;
        GetFont(1).DrawGlyphs(static_cast<float>(x + p->m_iStartCapW), static_cast<float>(y + p->h - 12), glyphs,
                              nShown, colour, 0x11, nullptr);
        break;
    }
    case UI_CHECKBOX:
        DrawAt(sprite, set, kCheckBoxAnim, p->m_bChecked ? 0 : 1, x, y);
        break;
    case UI_PANEL:
        DrawPanel(p->m_iStringId < 0 ? kBubbleAnim : p->m_iStringId, x, y, p->w, p->h, -1, fAlpha);
        break;
    case UI_LISTBOX:
    {
        p->m_TextRect = RECT{x, y, x + p->w, y + p->h};
        const RECT& r = p->m_TextRect;
        DrawPanel(kPanelStyle, x + 5, y + 5, p->w - 10, p->h - 10, -1, fAlpha);
        p->m_iValue = std::clamp(p->m_iValue, 0, std::max(p->m_iRange, 0));
        const int L = font.m_iLineHeight;
        // The selection bar, cut to the list's box where it reaches beyond it.
        const int iBarTop = r.top + 2 + p->m_iSelection * L - p->m_iValue;
        if (iBarTop < r.bottom && iBarTop + L > r.top)
        {
            const int iTop = std::max(iBarTop, static_cast<int>(r.top));
            const int iHeight = std::min(std::max(0, L + 5 - (iTop - iBarTop)), static_cast<int>(r.bottom) - iTop);
            TileArea(sprite, set, kSelectionAnim, 0, r.left, iTop, r.right - r.left, iHeight);
        }
        if (pRun)
            font.DrawWrapped(static_cast<float>(r.left), static_cast<float>(r.top - p->m_iValue), r.right - r.left, L,
                             pRun, nCount, colour, &r, 9);
        break;
    }
    case UI_IMAGEBUTTON:
    {
        DrawAt(sprite, set, p->m_iAnim, bPressed || p->m_bDisabled ? 2 : 0, x, y);
        if (!bPressed && p->m_fGlow > 0)
        {
            CSprite highlight;
            highlight.m_Colour = AlphaColour(p->m_fGlow);
            DrawAt(highlight, set, p->m_iAnim, 1, x, y);
        }
        if (pRun)
            GetFont(1).DrawGlyphs(static_cast<float>(x + p->w / 2), static_cast<float>(y + p->h / 2), pRun, nCount,
                                  p->m_bDisabled ? kDisabledCaption : colour, 0x22, nullptr);
        break;
    }
    case UI_ARROW:
    {
        // It bobs from its start towards the point it aims at and back, every quarter of pi seconds.
        g_pSprite->Flush();
        SetFilters(m_pDevice, D3DTEXF_LINEAR);
        const float s = std::fabs(std::sin(4 * time));
        const float dx = static_cast<float>(p->w - x), dy = static_cast<float>(p->h - y);
        Place(sprite, kArrowAnim, p->m_iAlign, 0, 0);
        SetSpriteTransform(1.0f, -std::atan2(dx, dy) - kPi / 2, static_cast<float>(x) + s * dx,
                           static_cast<float>(y) + s * dy);
        sprite.Draw(set);
        ResetSpriteTransform();
        g_pSprite->Flush();
        SetFilters(m_pDevice, D3DTEXF_POINT);
        break;
    }
    case UI_CONVERSATION:
        RenderConversation(pWindow);
        break;
    case UI_HIGHSCORES:
        DrawHighScores(static_cast<float>(x - 5), static_cast<float>(x + p->w + 5), static_cast<float>(y),
                       pWindow->m_fFading != 0 ? fAlpha : 1.0f, p->m_fReveal, p->m_iStringId);
        break;
    case UI_BACKGROUND:
        DrawAt(sprite, set, kBackgroundAnim, 0, x, y);
        DrawPanel(kPanelStyle, x + 40, y + 70, p->w - 110, p->h - 165, -1, fAlpha);
        break;
    case UI_SHADE:
        // The whole screen, wherever the template puts it.
        if (m_pDevice)
            DrawScreenQuad(m_pDevice, AlphaColour(fAlpha * 0.5f, 0), nullptr);
        break;
    default:
        break;
    }
}

void CInterfaceManager::RenderConversation(CInterfaceWindow* pWindow)
{
    const float a = pWindow->m_fElementAlpha;
    const CSpriteSet& set = m_Sprites;
    if (m_pDevice)
        DrawScreenQuad(m_pDevice, AlphaColour(a * 0.7f, 0), nullptr);
    CSprite sprite;
    // The speakers slide in from the left and the right edges.
    const float p0 = g_fConvPortraitAlpha[0], p1 = g_fConvPortraitAlpha[1];
    if (p0 > 0)
    {
        sprite.m_Colour = AlphaColour(a * p0);
        DrawAt(sprite, set, kSpeakerAnims[0], 0, static_cast<int>(p0 * 200 - 100), 560);
    }
    if (p1 > 0)
    {
        sprite.m_Colour = AlphaColour(a * p1);
        DrawAt(sprite, set, kSpeakerAnims[1], 0, static_cast<int>(900 - p1 * 200), 570);
    }
    const struct
    {
        float fRotation, fTailX, fTailY;
        int iPanelY;
    } kBubbles[2] = {{-kPi, 195, 310, 290}, {0, 605, 300, 280}};
    for (int k = 0; k < 2; ++k)
    {
        if (g_iConvText[k] < 0)
            continue;
        const float fLine = a * g_fConvTextAlpha[k];
        Place(sprite, kBubbleAnim, kTailFrame, 0, 0);
        sprite.m_Colour = AlphaColour(fLine);
        SetSpriteTransform(1.0f, kBubbles[k].fRotation, kBubbles[k].fTailX, kBubbles[k].fTailY);
        sprite.Draw(set);
        ResetSpriteTransform();
        DrawPanel(kBubbleAnim, 195, kBubbles[k].iPanelY, 410, -1, g_iConvText[k], fLine);
    }
    if (m_pDevice)
    {
        DrawBand(m_pDevice, 0, 60 * a);
        DrawBand(m_pDevice, 600 - 60 * a, 660 - 60 * a);
    }
    // The hint to click on, tinted for the last quarter of every second.
    const D3DCOLOR hint = AlphaColour(a, g_TickFlags.m_fAccumulated[Tick1s] >= 0.75f ? 0xCCCCFF : 0xFFFFFF);
    GetFont(3).DrawString(400, 560, 54, hint, FontCentre, nullptr);
}

void CInterfaceManager::DrawPanel(int iStyle, int x, int y, int w, int h, int iString, float fAlpha)
{
    if (!g_pSprite)
        return;
    const CSpriteSet& set = m_Sprites;
    const CBitmapFont& font = GetFont(3);
    if (iString >= 0)
        h = GetWrappedHeight(3, w, iString);
    CSprite sprite;
    sprite.m_Colour = AlphaColour(fAlpha);
    // The pieces' own offsets put the borders round the box; the centre comes last.
    DrawAt(sprite, set, iStyle, 0, x, y);
    TileRow(sprite, set, iStyle, 1, x, y, w);
    TileColumn(sprite, set, iStyle, 3, x, y, h);
    DrawAt(sprite, set, iStyle, 6, x, y + h);
    TileRow(sprite, set, iStyle, 7, x, y + h, w);
    DrawAt(sprite, set, iStyle, 8, x + w, y + h);
    DrawAt(sprite, set, iStyle, 2, x + w, y);
    TileColumn(sprite, set, iStyle, 5, x + w, y, h);
    TileArea(sprite, set, iStyle, 4, x, y, w, h);
    if (iString < 0)
        return;
    int nCount = 0;
    const WORD* pRun = GetRun(iString, g_pStringTable ? g_pStringTable->GetLength(iString) : 0, &nCount);
    font.DrawWrapped(static_cast<float>(x), static_cast<float>(y - 5), w, font.m_iLineHeight, pRun, nCount,
                     AlphaColour(fAlpha, 0), nullptr, 9);
}

void CInterfaceManager::DrawBanner(int iAnim, int h, int iString, float fAlpha)
{
    if (!g_pSprite)
        return;
    const CSpriteSet& set = m_Sprites;
    CSprite sprite;
    sprite.m_Colour = AlphaColour(fAlpha);
    const int iTop = 300 - (h >> 1);
    TileArea(sprite, set, iAnim, 2, 0, iTop, 800, h);
    TileRow(sprite, set, iAnim, 1, 0, iTop, 800);
    TileRow(sprite, set, iAnim, 1, 0, 300 + h / 2, 800);
    DrawAt(sprite, set, iAnim, 0, 400, iTop);
    if (iString >= 0)
        GetFont(1).DrawString(400, static_cast<float>(iTop), iString, AlphaColour(fAlpha, 0xFFAAAA), 0x22, nullptr);
}

void CInterfaceManager::DrawFrame(int iStyle, int x, int y, int w, int h, int iString, float fAlpha)
{
    if (!g_pSprite)
        return;
    const CSpriteSet& set = m_Sprites;
    CSprite sprite;
    sprite.m_Colour = AlphaColour(fAlpha);
    const SpriteBox corner = GetFrameBox(iStyle, 0);
    const int cw = corner.m_iW, ch = corner.m_iH;
    const int e1 = GetFrameBox(iStyle, 1).m_iH, e2 = GetFrameBox(iStyle, 2).m_iW;
    TileRow(sprite, set, iStyle, 1, x + cw, y, w - 2 * cw);
    TileColumn(sprite, set, iStyle, 2, x, y + ch, h - 2 * ch);
    TileRow(sprite, set, iStyle, 1, x + cw, y + h - ch, w - 2 * cw);
    TileColumn(sprite, set, iStyle, 2, x + w - cw, y + ch, h - 2 * ch);
    DrawAt(sprite, set, iStyle, 0, x, y);
    DrawAt(sprite, set, iStyle, 0, x + w - cw, y);
    DrawAt(sprite, set, iStyle, 0, x, y + h - ch);
    DrawAt(sprite, set, iStyle, 0, x + w - cw, y + h - ch);
    TileArea(sprite, set, iStyle, 3, x + e2, y + ch, w - 2 * e2, h - 2 * ch);
    TileArea(sprite, set, iStyle, 3, x + cw, y + e1, w - 2 * cw, ch - e1);
    TileArea(sprite, set, iStyle, 3, x + cw, y + h - ch, w - 2 * cw, ch - e1);
    DrawAt(sprite, set, iStyle, 4, x + w / 2, y);
    if (iString >= 0)
        GetFont(1).DrawString(static_cast<float>(x + w / 2), static_cast<float>(y), iString,
                              AlphaColour(fAlpha, 0xFFAAAA), 0x22, nullptr);
}
