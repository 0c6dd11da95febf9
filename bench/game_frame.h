// What the benchmarks of the game's drawing share: the data set as the game's folder, what the loading
// screen loads from it, its largest levels, and the frame around a drawing step.
#pragma once

#include "bench_support.h"
#include "game/board.h"
#include "game/effects_manager.h"
#include "media/bitmap_font.h"
#include "media/paths.h"
#include "media/sprite.h"
#include "media/string_table.h"
#include "platform/framework.h"
#include "platform/gl.h"
#include "platform/system.h"
#include "screens/interface_manager.h"
#include "shell/device_callbacks.h"
#include "shell/player_files.h"

#include <cstdio>

// The built data set is the game's folder, with its string table, or the process ends.
inline void UseGameFolder()
{
    StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(QM_GAME_FOLDER).c_str());
    g_pStringTable = new CStringTable();
    FILE* pFile = std::fopen(QM_GAME_FOLDER "/Resources/strings.qls", "rb");
    if (!pFile || !g_pStringTable->Load(pFile))
        Fail("no string table in " QM_GAME_FOLDER);
    std::fclose(pFile);
}

// The fonts and sprite sets the loading screen loads, each onto the device it was created on; false
// when one does not load.
inline bool LoadLoadingScreenSets()
{
    const int kFontEntries[FONT_COUNT][2] = {{59, 58}, {60, 61}, {62, 63}, {64, 65}};
    for (int f = 0; f < FONT_COUNT; ++f)
        if (g_Fonts[f].Load(kFontEntries[f][0], kFontEntries[f][1], nullptr) != 0)
            return false;
    return g_EffectsManager.LoadSprites(56) == 0 && g_InterfaceManager.LoadSprites(54) == 0 &&
           g_InterfaceManager.LoadIngameSprites(49) == 0 && g_Board.LoadSprites(67) == 0;
}

// The level of the shape with the most cells, loaded as a group level; -1 when none loads.
inline int LargestLevel(bool bHexagonal)
{
    int iBest = -1, nBest = -1;
    for (int iLevel = 0; iLevel < LEVEL_COUNT; ++iLevel)
    {
        if (g_Board.LoadLevel(GameTypeGroup, bHexagonal, iLevel) != 0 || !g_Board.m_ppCells)
            continue;
        int nCells = 0;
        for (int col = 0; col < g_Board.m_iCols; ++col)
            for (int row = 0; row < g_Board.m_iRows; ++row)
                nCells += g_Board.m_ppCells[col][row].m_bActive;
        if (nCells > nBest)
        {
            nBest = nCells;
            iBest = iLevel;
        }
    }
    return iBest;
}

// One frame of the game's drawing around a drawing step, as the frame render opens and closes it: the
// target cleared, the screen's 2D transforms, the sprite batch open, and the GL work finished.
template <typename F> void RunGameFrame(F draw)
{
    IDirect3DDevice9* pDevice = DXUTGetD3DDevice();
    D3DXMATRIX projection;
    D3DXMatrixOrthoOffCenterLH(&projection, 0.5f, 800.5f, 600.5f, 0.5f, 0.0f, 1.0f);
    pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    pDevice->BeginScene();
    pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    pDevice->SetTransform(D3DTS_WORLD, &g_mIdentity);
    pDevice->SetTransform(D3DTS_VIEW, &g_mIdentity);
    pDevice->SetTransform(D3DTS_PROJECTION, &projection);
    g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    draw();
    g_pSprite->End();
    pDevice->EndScene();
    glFinish();
}
