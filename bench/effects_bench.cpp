// Frames of 1,000 and 4,000 sprite particles of the data set's effects set through the effects
// manager's update and drawing pass, normal and additive, and for comparison a plain loop of the same
// batch transforms and sprite draws, with the same rectangles and colours, worked out beforehand.
// Run headless from the build folder after the data set is written:
//   SDL_VIDEODRIVER=offscreen build/bench/effects_bench
// Each frame ends with glFinish. The last lines give the manager's time per frame over the plain
// loop's, and what a particle takes in memory.
#include "bench_support.h"
#include "game/effects_manager.h"
#include "game_frame.h"
#include "media/paths.h"
#include "platform/framework.h"
#include "platform/gl.h"
#include "platform/system.h"
#include "shell/device_callbacks.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{

// The pictures a busy scene shows, animation and step.
const int kPictures[][2] = {{1, 0},  {2, 0},  {2, 1},  {4, 0},  {5, 0},  {7, 1},  {9, 0},  {10, 0}, {11, 0},
                            {12, 0}, {14, 0}, {18, 2}, {19, 3}, {20, 1}, {22, 7}, {23, 1}, {24, 0}, {29, 0}};

void StartDevice()
{
    StartBenchDevice();
    IDirect3DDevice9* pDevice = DXUTGetD3DDevice();
    D3DXCreateSprite(pDevice, &g_pSprite);
    StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(QM_GAME_FOLDER).c_str());
    g_EffectsManager.OnCreateDevice(pDevice);
    if (g_EffectsManager.LoadSprites(56) != 0 || !g_EffectsManager.m_Sprites.GetTextures().GetTexture(0))
    {
        std::fprintf(stderr, "no effects set in %s\n", QM_GAME_FOLDER);
        std::exit(1);
    }
}

// n particles spread over the screen, each turning, none ending while the benchmark runs.
void Fill(int n, BYTE byLayers)
{
    g_EffectsManager.Clear();
    crt::srand(1);
    for (int i = 0; i < n; ++i)
    {
        const int* pPicture = kPictures[i % (sizeof(kPictures) / sizeof(kPictures[0]))];
        const float x = static_cast<float>(crt::rand() % 800), y = static_cast<float>(crt::rand() % 600);
        const float fScale = 0.5f + static_cast<float>(crt::rand() % 100) / 100.0f;
        const float fRotation = static_cast<float>(crt::rand() % 628) / 100.0f;
        const D3DCOLOR alpha = 0x40000000u * static_cast<D3DCOLOR>(1 + i % 3);
        const D3DCOLOR rgb = (static_cast<D3DCOLOR>(crt::rand()) * 511u) & 0xFFFFFF;
        const D3DCOLOR colour = alpha | rgb;
        g_EffectsManager.AddSpriteParticle(pPicture[0], 0, pPicture[1], D3DXVECTOR2(x, y), D3DXVECTOR2(0, 0),
                                           D3DXVECTOR2(0, 0), 1e9f, fScale, 0, fRotation, 0.5f, 0, 0, colour, byLayers);
    }
    g_EffectsManager.Update(0);
}

void BM_Effects(benchmark::State& state)
{
    const bool bAdditive = state.range(1) != 0;
    const BYTE byLayers = bAdditive ? LayerTopAdditive : LayerBoard;
    Fill(static_cast<int>(state.range(0)), byLayers);
    for (auto _ : state)
        RunGameFrame(
            [&]
            {
                g_EffectsManager.Update(1.0f / 60);
                g_EffectsManager.RenderSprites(byLayers, bAdditive);
            });
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The same draws worked out once: each particle's transform, texture, rectangles and colour.
struct SDraw
{
    D3DXMATRIX m_mTransform;
    IDirect3DTexture9* m_pTexture;
    RECT m_Source;
    D3DXVECTOR3 m_vPosition;
    D3DCOLOR m_Colour;
};

void BM_PlainLoop(benchmark::State& state)
{
    const bool bAdditive = state.range(1) != 0;
    Fill(static_cast<int>(state.range(0)), bAdditive ? LayerTopAdditive : LayerBoard);
    const CSpriteSet& set = g_EffectsManager.m_Sprites;
    std::vector<SDraw> draws;
    for (const CSpriteParticle& p : g_EffectsManager.m_SpriteParticles)
    {
        const SpriteFrame* pFrame = p.m_Sprite.GetFrame(set);
        const D3DXVECTOR2 position(p.m_fX, p.m_fY);
        D3DXMATRIX m;
        D3DXMatrixAffineTransformation2D(&m, p.m_fScale, nullptr, p.m_fRotation, &position);
        for (int iPiece : pFrame->m_Pieces)
        {
            const SpritePiece* pPiece = set.GetPiece(iPiece);
            const SpriteRect* pRect = set.GetRect(pPiece->m_iRect);
            draws.push_back({m, set.GetTextures().GetTexture(pRect->m_byTexture), pRect->m_Source,
                             D3DXVECTOR3(static_cast<float>(pPiece->m_iDx), static_cast<float>(pPiece->m_iDy), 0),
                             p.m_Sprite.m_Colour});
        }
    }
    IDirect3DDevice9* pDevice = DXUTGetD3DDevice();
    for (auto _ : state)
        RunGameFrame(
            [&]
            {
                if (bAdditive)
                {
                    g_pSprite->Flush();
                    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
                }
                for (const SDraw& d : draws)
                {
                    g_pSprite->SetTransform(&d.m_mTransform);
                    g_pSprite->Draw(d.m_pTexture, &d.m_Source, nullptr, &d.m_vPosition, d.m_Colour);
                }
                g_pSprite->SetTransform(&g_mIdentity);
                if (bAdditive)
                {
                    g_pSprite->Flush();
                    pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
                }
            });
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

const std::vector<std::vector<int64_t>> kShapes = {{1000, 4000}, {0, 1}};
BENCHMARK(BM_PlainLoop)
    ->ArgsProduct(kShapes)
    ->ArgNames({"particles", "additive"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Effects)
    ->ArgsProduct(kShapes)
    ->ArgNames({"particles", "additive"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    StartDevice();
    std::map<std::string, double> times = RunComparedBenchmarks(&argc, argv);
    for (const char* pszShape : {"particles:1000/additive:0", "particles:1000/additive:1", "particles:4000/additive:0",
                                 "particles:4000/additive:1"})
    {
        const double fPlain = times[std::string("BM_PlainLoop/") + pszShape + "/real_time"];
        const double fEffects = times[std::string("BM_Effects/") + pszShape + "/real_time"];
        if (fPlain > 0 && fEffects > 0)
            std::printf("%s: effects / plain loop time per frame: %.2f (expected at most 1.2)\n", pszShape,
                        fEffects / fPlain);
    }
    Fill(4000, LayerBoard);
    const std::vector<CSpriteParticle>& list = g_EffectsManager.m_SpriteParticles;
    std::printf("a sprite particle takes %zu bytes; 4,000 of them hold %zu bytes of list (%.1f a particle)\n",
                sizeof(CSpriteParticle), list.capacity() * sizeof(CSpriteParticle),
                static_cast<double>(list.capacity() * sizeof(CSpriteParticle)) / static_cast<double>(list.size()));
    g_EffectsManager.Clear();
    g_EffectsManager.OnDestroyDevice();
    g_pSprite->Release();
    g_pSprite = nullptr;
    DXUTShutdown();
    benchmark::Shutdown();
    return 0;
}
