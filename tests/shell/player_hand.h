// The player's hand in a run through the game's own frame move: the mouse reaches the game only through
// the input callback, one step a frame, on frames the test moves itself. Also what the loading screen
// loads for every screen, for runs that start past it.
#pragma once

#include "game/effects_manager.h"
#include "media/bitmap_font.h"
#include "screens/interface_manager.h"
#include "shell/input.h"
#include "shell/transitions.h"

#include <functional>
#include <utility>

// The fonts, the effects' sprites and the windows' and in-game sprites; false when one did not load.
inline bool LoadScreenSprites()
{
    return g_Fonts[2].Load(62, 63, nullptr) >= 0 && g_Fonts[1].Load(60, 61, nullptr) >= 0 &&
           g_Fonts[0].Load(59, 58, nullptr) >= 0 && g_Fonts[3].Load(64, 65, nullptr) >= 0 &&
           g_EffectsManager.LoadSprites(56) >= 0 && g_InterfaceManager.LoadSprites(54) >= 0 &&
           g_InterfaceManager.LoadIngameSprites(49) >= 0;
}

class CPlayerHand
{
public:
    explicit CPlayerHand(std::function<void()> frame) : m_Frame(std::move(frame)) {}

    // Nothing pressed, and no edge left over from a click before.
    static void LetGo()
    {
        MouseProc(false, false, false, false, false, 0, 0, 0);
        UpdateMouseButtons();
        UpdateMouseButtons();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            m_Frame();
    }
    // Frames until the condition holds; false when it did not within the frames given.
    template <typename F> bool RunUntil(F done, int nMax)
    {
        for (int i = 0; i < nMax && !done(); ++i)
            m_Frame();
        return done();
    }
    // The mouse rests on the point for a frame, so that a window's element knows it is under it; then
    // the press, which the game sees a frame later, and the release, seen a frame after that.
    void ClickAt(int x, int y, bool bRight = false)
    {
        for (bool bDown : {false, true, false, false})
        {
            MouseProc(bDown && !bRight, bDown && bRight, false, false, false, 0, x, y);
            m_Frame();
        }
    }
    // An element of the open windows, the topmost first, clicked at its centre; false when no window
    // holds it or it takes no input.
    bool ClickElement(int iElement)
    {
        const CInterfaceElement* p = g_InterfaceManager.FindElement(iElement);
        if (!p || p->m_bDisabled)
            return false;
        ClickAt(p->x + p->w / 2, p->y + p->h / 2);
        return true;
    }
    // Frames until no transition runs and the top window has come in or gone; false when it never did.
    bool Settle()
    {
        return RunUntil(
            []
            {
                const CInterfaceWindow* pTop = g_InterfaceManager.GetFocusWindow();
                return !g_bTransitionActive &&
                       !(pTop && (pTop->m_bSliding || pTop->m_fFading != 0 || pTop->m_bClosing));
            },
            400);
    }

private:
    std::function<void()> m_Frame;
};
