// Frames of 2,000 alpha-blended 64x64 sprites from one texture, drawn through the sprite batch and,
// for comparison, by a plain GL loop that builds and draws the same quads. Run headless:
//   SDL_VIDEODRIVER=offscreen build/bench/sprite_bench
// Each frame ends with glFinish, so its time includes the rasterising. The last line gives the
// batch's time per frame over the plain loop's.
#include "bench_support.h"
#include "platform/framework.h"
#include "platform/gl.h"
#include "platform/sprite.h"
#include "platform/texture.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{

constexpr int SPRITES = 2000;
constexpr int SIZE = 64;

IDirect3DTexture9* g_pTexture = nullptr;

// The remainder keeps x in 0 to 735 and y in 0 to 535, so each 64-pixel sprite lies wholly inside
// the 800 by 600 target; sprite 20 stands at 740 % 736 = 4 and 1060 % 536 = 524.
float SpriteX(int i) { return static_cast<float>((i * 37) % (800 - SIZE)); }
float SpriteY(int i) { return static_cast<float>((i * 53) % (600 - SIZE)); }

void StartDevice()
{
    StartBenchDevice();
    std::vector<DWORD> pixels(SIZE * SIZE);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
            pixels[y * SIZE + x] = (DWORD((x + y) * 2) << 24) | 0x00FF8040u | DWORD(x * 4) << 8;
    g_pTexture = new IDirect3DTexture9(DXUTGetD3DDevice(), SIZE, SIZE, D3DFMT_A8R8G8B8, pixels.data());
}

// Creates the sprite and sets the fixed render states before the timed loop, so a frame's time
// covers only the clear, the transforms, the draws and the finish.
void BM_SpriteBatch(benchmark::State& state)
{
    IDirect3DDevice9* pDevice = DXUTGetD3DDevice();
    ID3DXSprite* pSprite = nullptr;
    D3DXCreateSprite(pDevice, &pSprite);
    D3DXMATRIX identity, projection;
    D3DXMatrixIdentity(&identity);
    // In Direct3D 9 pixel centres lie on whole coordinates, so the half-pixel shift lines texels
    // up with pixels.
    D3DXMatrixOrthoOffCenterLH(&projection, 0.5f, 800.5f, 600.5f, 0.5f, 0.0f, 1.0f);
    pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    pDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    for (auto _ : state)
    {
        pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        pDevice->BeginScene();
        pDevice->SetTransform(D3DTS_WORLD, &identity);
        pDevice->SetTransform(D3DTS_VIEW, &identity);
        pDevice->SetTransform(D3DTS_PROJECTION, &projection);
        // Object space makes the sprites use the device's world, view and projection transforms,
        // which are therefore set first.
        pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        for (int i = 0; i < SPRITES; ++i)
        {
            const D3DXVECTOR3 position(SpriteX(i), SpriteY(i), 0);
            pSprite->Draw(g_pTexture, nullptr, nullptr, &position, 0xC0FFFFFF);
        }
        pSprite->End();
        pDevice->EndScene();
        glFinish();
    }
    pSprite->Release();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Interleaved, with its size as the stride; the colour bytes lie in the R, G, B, A order that
// glColorPointer expects.
struct SPlainVertex
{
    float x, y, z;
    BYTE rgba[4];
    float u, v;
};

void BM_PlainGl(benchmark::State& state)
{
    IDirect3DDevice9* pDevice = DXUTGetD3DDevice();
    std::vector<SPlainVertex> vertices(SPRITES * 4);
    for (auto _ : state)
    {
        BeginPlainGlFrame(pDevice, false);
        glBindTexture(GL_TEXTURE_2D, g_pTexture->GetName());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        for (int i = 0; i < SPRITES; ++i)
        {
            const float x = SpriteX(i), y = SpriteY(i);
            const float xs[4] = {x, x + SIZE, x + SIZE, x}, ys[4] = {y, y, y + SIZE, y + SIZE};
            const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
            for (int c = 0; c < 4; ++c)
                vertices[i * 4 + c] = SPlainVertex{xs[c], ys[c], 0, {0xFF, 0xFF, 0xFF, 0xC0}, us[c], vs[c]};
        }
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(SPlainVertex), &vertices[0].x);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(SPlainVertex), vertices[0].rgba);
        glTexCoordPointer(2, GL_FLOAT, sizeof(SPlainVertex), &vertices[0].u);
        glDrawArrays(GL_QUADS, 0, SPRITES * 4);
        glFinish();
    }
    // The device's view of the GL state is stale now.
    pDevice->ForgetBindings();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// UseRealTime measures by the wall clock and adds "/real_time" to the name, which main's lookups
// rely on.
BENCHMARK(BM_PlainGl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpriteBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    StartDevice();
    std::map<std::string, double> times = RunComparedBenchmarks(&argc, argv);
    const double fPlain = times["BM_PlainGl/real_time"];
    const double fBatch = times["BM_SpriteBatch/real_time"];
    if (fPlain > 0 && fBatch > 0)
        std::printf("sprite batch / plain GL time per frame: %.2f (must stay within 1.30)\n", fBatch / fPlain);
    g_pTexture->Release();
    DXUTShutdown();
    benchmark::Shutdown();
    return 0;
}
