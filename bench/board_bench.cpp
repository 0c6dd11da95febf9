// Frames of the board layer in play, drawn by CBoard::Render over the built data set: the largest
// level of each shape, every cell full, with the HUD shown and the timer running. For comparison a
// plain GL loop draws the same quads of one frame, recorded beforehand on the recording device: the
// same textures, rectangles, corners and colours, switching the blend where the frame switched it.
// Run headless from the build folder after the data set is written:
//   SDL_VIDEODRIVER=offscreen build/bench/board_bench
// Each frame ends with glFinish. The last lines give the board's time per frame over the plain loop's.
#include "bench_support.h"
#include "game/board.h"
#include "game/effects_manager.h"
#include "game_frame.h"
#include "media/bitmap_font.h"
#include "media/resource_pack.h"
#include "media/string_table.h"
#include "plain_frame.h"
#include "platform/framework.h"
#include "platform/gl.h"
#include "platform/recording_device.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "shell/device_callbacks.h"
#include "shell/player_files.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{

constexpr float kTime = 1.25f;
constexpr int kTextureSlots = 64;

CSpriteSet* const kSets[] = {&g_Board.m_Sprites, &g_EffectsManager.m_Sprites, &g_InterfaceManager.m_IngameSprites,
                             &g_InterfaceManager.m_Sprites, &g_Back.m_Sheet};

// Every drawing object on one device, its pictures loaded from the data set.
void Bind(IDirect3DDevice9* pDevice)
{
    g_Board.OnCreateDevice(pDevice, nullptr, nullptr);
    g_EffectsManager.OnCreateDevice(pDevice);
    g_InterfaceManager.OnCreateDevice(pDevice);
    g_Back.m_Sheet.OnCreateDevice(pDevice);
    for (CBitmapFont& font : g_Fonts)
        font.OnCreateDevice(pDevice);
    if (!LoadLoadingScreenSets() || g_Back.m_Sheet.Load(21) != 0)
        Fail("a sprite set or font of the data set does not load");
    g_ResourcePack.Close();
}

void Unbind()
{
    for (CBitmapFont& font : g_Fonts)
        font.OnDestroyDevice();
    g_Back.m_Sheet.OnDestroyDevice();
    g_InterfaceManager.OnDestroyDevice();
    g_EffectsManager.OnDestroyDevice();
    g_Board.OnDestroyDevice(nullptr);
}

// The textures of every set and font in a fixed order, so that one device's can be matched with
// another's.
std::vector<IDirect3DTexture9*> Textures()
{
    std::vector<IDirect3DTexture9*> textures;
    for (CSpriteSet* pSet : kSets)
        for (int i = 0; i < kTextureSlots; ++i)
            textures.push_back(i < pSet->GetTextures().GetCount() ? pSet->GetTextures().GetTexture(i) : nullptr);
    for (const CBitmapFont& font : g_Fonts)
        textures.push_back(font.GetTexture());
    return textures;
}

// The board as it stands in play: the level's cells all full and shown, the HUD in place with a full
// bar, combo lights and the timer half run.
void SetUpPlay()
{
    g_Board.m_iState = BoardPlay;
    g_Board.m_fHudSlide = 0;
    g_Board.m_fStateTime = 0;
    for (int col = 0; col < g_Board.m_iCols; ++col)
        for (int row = 0; row < g_Board.m_iRows; ++row)
            if (CPiece* pPiece = g_Board.m_ppCells[col][row].m_pPiece)
            {
                pPiece->m_fAppear = 1;
                pPiece->m_fX = pPiece->m_fTargetX;
                pPiece->m_fY = pPiece->m_fTargetY;
            }
    g_Board.m_afCharge[0] = g_Board.m_afShownCharge[0] = g_PowerUpThresholds[g_Board.m_iGameType][0];
    g_Board.m_afShownCharge[1] = g_Board.m_afCharge[1] = g_PowerUpThresholds[g_Board.m_iGameType][1] / 2;
    for (int k = 0; k < 3; ++k)
        g_Board.m_afComboLights[k] = 1;
    g_Board.m_fComboFlash = 0.5f;
    g_Board.m_fShownProgress = 0.4f;
    g_Board.m_fElapsed = g_Board.m_fTimeLimit / 2;
}

void LoadPlay(bool bHexagonal, int iLevel)
{
    g_Progress.level() = iLevel;
    if (g_Board.LoadLevel(GameTypeGroup, bHexagonal, iLevel) != 0)
        Fail("the level does not load");
    SetUpPlay();
}

// The frame of each shape, recorded once and turned into GL's terms.
std::map<int, CPlainFrame> g_PlainFrames;
std::map<int, int> g_Levels;

void RecordFrames()
{
    CRecordingDevice recorder;
    ID3DXSprite* pBatch = nullptr;
    D3DXCreateSprite(recorder.GetDevice(), &pBatch);
    ID3DXSprite* pScreenBatch = g_pSprite;
    g_pSprite = pBatch;
    Bind(recorder.GetDevice());
    const std::vector<IDirect3DTexture9*> recorded = Textures();
    // The screen's 2D transforms, as the game's frame sets them.
    D3DXMATRIX projection;
    D3DXMatrixOrthoOffCenterLH(&projection, 0.5f, 800.5f, 600.5f, 0.5f, 0.0f, 1.0f);
    recorder.GetDevice()->SetTransform(D3DTS_PROJECTION, &projection);
    std::map<int, std::vector<SDrawRecord>> frames;
    for (int iShape : {1, 0})
    {
        LoadPlay(iShape == 1, g_Levels[iShape]);
        recorder.ClearDraws();
        pBatch->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        g_Board.Render(kTime);
        pBatch->End();
        frames[iShape] = recorder.GetDraws();
    }
    Unbind();
    g_pSprite = pScreenBatch;
    pBatch->Release();

    Bind(DXUTGetD3DDevice());
    const std::vector<IDirect3DTexture9*> screen = Textures();
    // The frame draws with linear filtering, which each texture keeps from now on.
    for (IDirect3DTexture9* pTexture : screen)
        if (pTexture)
        {
            glBindTexture(GL_TEXTURE_2D, pTexture->GetName());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
    DXUTGetD3DDevice()->ForgetBindings();
    for (auto& frame : frames)
    {
        CPlainFrame& plain = g_PlainFrames[frame.first];
        for (const SDrawRecord& d : frame.second)
        {
            if (d.m_eKind != DRAW_SPRITE)
                continue;
            IDirect3DTexture9* pTexture = nullptr;
            for (size_t i = 0; i < recorded.size(); ++i)
                if (recorded[i] == d.m_pTexture)
                    pTexture = screen[i];
            if (!pTexture)
                Fail("a recorded texture has no match on the screen device");
            plain.Add(d, pTexture->GetName());
        }
        std::printf("shape %s, level %d: %zu quads in %zu runs\n", frame.first == 1 ? "hexagonal" : "rectangular",
                    g_Levels[frame.first] + 1, plain.CountQuads(), plain.CountRuns());
    }
}

void StartDevice()
{
    StartBenchDevice();
    D3DXCreateSprite(DXUTGetD3DDevice(), &g_pSprite);
    UseGameFolder();
    g_Progress.timedMode() = 1;
    g_bHighDetail = 1;
    for (int iShape : {1, 0})
        g_Levels[iShape] = LargestLevel(iShape == 1);
    if (g_Levels[0] < 0 || g_Levels[1] < 0)
        Fail("no level of the data set loads");
    RecordFrames();
}

void BM_BoardRender(benchmark::State& state)
{
    const int iShape = static_cast<int>(state.range(0));
    LoadPlay(iShape == 1, g_Levels[iShape]);
    for (auto _ : state)
        RunGameFrame([] { g_Board.Render(kTime); });
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PlainGl(benchmark::State& state)
{
    CPlainFrame& frame = g_PlainFrames[static_cast<int>(state.range(0))];
    IDirect3DDevice9* pDevice = DXUTGetD3DDevice();
    for (auto _ : state)
    {
        BeginPlainGlFrame(pDevice, false);
        frame.Draw();
        glFinish();
    }
    // The device's view of the GL state is stale now.
    pDevice->ForgetBindings();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_PlainGl)->ArgName("hexagonal")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BoardRender)->ArgName("hexagonal")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    StartDevice();
    std::map<std::string, double> times = RunComparedBenchmarks(&argc, argv);
    for (const char* pszShape : {"hexagonal:0", "hexagonal:1"})
    {
        const double fPlain = times[std::string("BM_PlainGl/") + pszShape + "/real_time"];
        const double fBoard = times[std::string("BM_BoardRender/") + pszShape + "/real_time"];
        if (fPlain > 0 && fBoard > 0)
            std::printf("%s: board render / plain GL time per frame: %.2f (expected at most 1.30)\n", pszShape,
                        fBoard / fPlain);
    }
    g_Board.FreeLevel();
    Unbind();
    delete g_pStringTable;
    g_pStringTable = nullptr;
    g_pSprite->Release();
    g_pSprite = nullptr;
    DXUTShutdown();
    benchmark::Shutdown();
    return 0;
}
