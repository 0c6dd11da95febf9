// Levels played frame by frame at a binary-exact frame time: the shell's loopback sounds (a started
// sound plays until it is stopped, so a test can see what played), the tick flags advanced as frame
// move advances them, and the mouse through the input callback with its edges made between frames.
#pragma once

#include "board_fixture.h"
#include "game/test_support.h"
#include "shell/frame.h"
#include "shell/input.h"
#include "shell/sound_fixture.h"

#include <functional>

// A random cell drawn as the board draws one: a column, then a row, up to 20 times, until the cell
// passes the test. The draws it took and the cell (-1, -1 when none passed).
struct SDrawn
{
    int m_nDraws;
    int m_iCol, m_iRow;
};

inline SDrawn DrawCell(const std::function<bool(int, int)>& isTarget)
{
    for (int n = 1; n <= 20; ++n)
    {
        const int col = crt::rand() % g_Board.m_iCols;
        const int row = crt::rand() % g_Board.m_iRows;
        if (isTarget(col, row))
            return {2 * n, col, row};
    }
    return {40, -1, -1};
}

class PlayTest : public BoardTest
{
protected:
    static constexpr float kDt = 1.0f / 32.0f;

    void SetUp() override
    {
        BoardTest::SetUp();
        g_TickFlags.Reset();
        g_Progress.timedMode() = 0;
        g_EffectsManager.Clear();
        Release(400, 300);
    }
    void TearDown() override
    {
        Release(0, 0);
        g_EffectsManager.Clear();
        BoardTest::TearDown();
    }

    // One frame as frame move runs it: the tick flags, the board, then the mouse edges.
    void Frame()
    {
        g_TickFlags.Advance(kDt);
        m_fTime += kDt;
        g_Board.FrameMove(kDt, m_fTime);
        UpdateMouseButtons();
        g_TickFlags.ClearRaised();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Runs frames until the board has come to rest and its settle work has run; false when it does
    // not within the bound.
    bool SettleWithin(int nFrames)
    {
        for (int i = 0; i < nFrames; ++i)
        {
            Frame();
            if (g_Board.m_bSettled)
                return true;
        }
        return false;
    }
    // Past the intro and the first second of play, with the input open.
    void StartPlay()
    {
        Frames(16 + 32);
        ASSERT_EQ(g_Board.m_iState, BoardPlay);
        ASSERT_EQ(g_Board.m_iBusy, 0);
    }

    // The mouse moves, keeping its buttons.
    void Point(int x, int y) { MouseProc(g_bLeftDown != 0, g_bRightDown != 0, false, false, false, 0, x, y); }
    // The left button goes down or up at a place; the next frame sees the edge.
    void Press(int x, int y)
    {
        MouseProc(true, false, false, false, false, 0, x, y);
        UpdateMouseButtons();
    }
    void Release(int x, int y)
    {
        MouseProc(false, false, false, false, false, 0, x, y);
        UpdateMouseButtons();
    }
    void RightClick(int x, int y)
    {
        MouseProc(false, true, false, false, false, 0, x, y);
        UpdateMouseButtons();
        Frame();
        MouseProc(false, false, false, false, false, 0, x, y);
        UpdateMouseButtons();
        Frame();
    }
    // A press and a release on one place, each seen by a frame.
    void Click(int x, int y)
    {
        Press(x, y);
        Frame();
        Release(x, y);
        Frame();
    }
    // The screen centre of a level cell on the loaded board.
    static std::pair<int, int> At(int levelCol, int levelRow)
    {
        const D3DXVECTOR2 c(g_Board.GetCellX(levelCol + 2) + g_Board.m_iHalfW + g_Board.m_fOffsetX,
                            g_Board.GetCellY(levelCol + 2, levelRow + 1) + g_Board.m_iHalfH + g_Board.m_fOffsetY);
        return {static_cast<int>(c.x), static_cast<int>(c.y)};
    }
    void ClickCell(int levelCol, int levelRow)
    {
        const auto p = At(levelCol, levelRow);
        Click(p.first, p.second);
    }

    bool Played(int id) { return m_Sounds.Playing(id); }
    void Hush()
    {
        for (int id = 0; id < SOUND_COUNT; ++id)
            g_pSoundManager->Stop(id);
    }
    CShellSounds m_Sounds;
    double m_fTime = 0;
};
