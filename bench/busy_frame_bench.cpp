// The busiest frame of the puzzle, over the built data set: the largest level of each shape, full and
// in play with the HUD and the timer, the level's captions on their way out, a big blast of the blast
// power-up going off with every piece it sets off, the charges of a cleared group on their way to
// their bars with their light trails, the big blast's presets in the screen's particle layers too,
// the hover help's box up, the charged bar's tip fading in and the drawn cursor over it all. The
// moment is reached by the game's own frame move, a seeded generator and the mouse, and drawn by the
// game's own frame render on the GL device made through the device callbacks.
//
// For comparison a plain GL loop replays the same frame, recorded beforehand on the recording device
// from the same moment: the same quads and triangles, with textures of the same pixels, switching
// texture and blend where the frame switched them. Frame move alone is timed at that moment too, in
// CPU time, each round from the moment reached afresh.
// Run headless from the build folder after the data set is written:
//   SDL_VIDEODRIVER=offscreen build/bench/busy_frame_bench
// Each frame ends with glFinish. The last lines give the frame's time over the plain loop's, and frame
// move's CPU time over the frame's real time.
#include "bench_support.h"
#include "game/board.h"
#include "game/effects_manager.h"
#include "game_frame.h"
#include "plain_frame.h"
#include "platform/framework.h"
#include "platform/gl.h"
#include "platform/recording_device.h"
#include "platform/system.h"
#include "platform/texture.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "screens/interface_templates.h"
#include "shell/device_callbacks.h"
#include "shell/frame.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "shell/player_files.h"
#include "shell/transitions.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{

constexpr float kDt = 1.0f / 60;
constexpr unsigned int kSeed = 2027;
// The hover help of the first power-up bar, where the mouse rests.
constexpr int kHelpX = 150, kHelpY = 574;
// The charged bar's tip.
constexpr int kTip = 55;
// The tip is 0.2 s into its half-second fade.
constexpr int kOpeningFrames = 12;
constexpr int kMoveRounds = 100;

IDirect3DDevice9* g_pGameDevice = nullptr;
double g_fTime = 0;
std::map<int, int> g_Levels;

void Frame()
{
    g_fTime += kDt;
    OnFrameMove(g_pGameDevice, g_fTime, kDt);
}

void MoveMouse(bool bDown, int x, int y) { MouseProc(bDown, false, false, false, false, 0, x, y); }

// The game on a device, through its device callbacks, with what the loading screen loads.
void BindGame(IDirect3DDevice9* pDevice)
{
    g_pGameDevice = pDevice;
    if (FAILED(OnCreateDevice(pDevice, nullptr)) || FAILED(OnResetDevice(pDevice, nullptr)))
        Fail("the game does not take the device");
    if (!LoadLoadingScreenSets())
        Fail("a sprite set or font of the data set does not load");
}

void UnbindGame()
{
    g_Board.FreeLevel();
    OnLostDevice();
    OnDestroyDevice();
    g_pGameDevice = nullptr;
}

// What a moment before leaves behind: windows, flyers and their trails, particles, a waiting tip, the
// backdrop's shake, a transition and the clocks.
void ClearScene()
{
    g_InterfaceManager.CloseAll(true);
    g_InterfaceManager.Update(0, 0);
    g_InterfaceManager.HideInfoBox();
    g_Board.FreeFlyers();
    for (CTrail& trail : g_EffectsManager.m_Trails)
        trail.Clear();
    g_EffectsManager.Clear();
    g_iPendingTip = -1;
    g_fPendingTipDelay = 0;
    g_Back.m_fZoomCentreX = g_Back.m_fZoomCentreY = 0;
    g_bTransitionActive = 0;
    g_TickFlags.Reset();
    g_fTime = 0;
}

// The active cell nearest the board's middle whose piece the blast may aim at.
CPiece* BlastTarget()
{
    float fX = 0, fY = 0;
    int n = 0;
    for (int col = 0; col < g_Board.m_iCols; ++col)
        for (int row = 0; row < g_Board.m_iRows; ++row)
            if (g_Board.m_ppCells[col][row].m_bActive && g_Board.m_ppCells[col][row].m_pPiece)
            {
                const D3DXVECTOR2 centre = g_Board.GetPieceCentre(*g_Board.m_ppCells[col][row].m_pPiece);
                fX += centre.x;
                fY += centre.y;
                ++n;
            }
    if (n == 0)
        return nullptr;
    CPiece* pBest = nullptr;
    float fBest = 0;
    for (int col = 0; col < g_Board.m_iCols; ++col)
        for (int row = 0; row < g_Board.m_iRows; ++row)
        {
            CPiece* pPiece = g_Board.m_ppCells[col][row].m_pPiece;
            if (!g_Board.m_ppCells[col][row].m_bActive || !pPiece || pPiece->m_iType >= PieceColourCount)
                continue;
            const D3DXVECTOR2 centre = g_Board.GetPieceCentre(*pPiece);
            const float d = std::hypot(centre.x - fX / n, centre.y - fY / n);
            if (!pBest || d < fBest)
            {
                pBest = pPiece;
                fBest = d;
            }
        }
    return pBest;
}

// The largest group at rest whose colour sends charges to a bar; null when there is none.
CPiece* ChargingGroup()
{
    CPiece* pBest = nullptr;
    int nBest = 0;
    for (int col = 0; col < g_Board.m_iCols; ++col)
        for (int row = 0; row < g_Board.m_iRows; ++row)
        {
            CPiece* pPiece = g_Board.m_ppCells[col][row].m_pPiece;
            if (!g_Board.m_ppCells[col][row].m_bActive || !pPiece || pPiece->m_iState != PieceIdle ||
                pPiece->m_iType >= PieceColourCount || pPiece->m_iColour < 0 || pPiece->m_iColour >= PowerUpCount)
                continue;
            const int n = g_Board.SelectGroup(col, row, false);
            g_Board.ClearMarks(false);
            if (n > nBest)
            {
                nBest = n;
                pBest = pPiece;
            }
        }
    return pBest;
}

// The big blast's presets in the screen's particle layers, which the board's rules leave to the other
// screens: its explosion, and the debris of every piece it set off.
void EmitBlastInScreenLayers(const D3DXVECTOR2& centre)
{
    for (BYTE byLayer : {LayerScreen, LayerScreenAdditive})
    {
        g_EffectsManager.EmitExplosion(centre.x, centre.y, 1.0f, byLayer);
        for (int col = 0; col < g_Board.m_iCols; ++col)
            for (int row = 0; row < g_Board.m_iRows; ++row)
            {
                const CPiece* pPiece = g_Board.m_ppCells[col][row].m_pPiece;
                if (pPiece && (pPiece->m_iState == PieceTriggered || pPiece->m_iState == PieceRemoving))
                {
                    const D3DXVECTOR2 at = g_Board.GetPieceCentre(*pPiece);
                    g_EffectsManager.EmitDebris(at.x, at.y, byLayer);
                }
            }
    }
}

template <typename F> void RunFramesUntil(F done, const char* pszWhat)
{
    for (int n = 0; !done(); ++n)
    {
        if (n == 600)
            Fail(pszWhat);
        Frame();
    }
}

// The busiest moment of the largest level of the shape, reached afresh from the level's start: the
// mouse on the first bar's hover help from the start; the blast aimed at the board's middle once the
// board takes input; a click on the largest charging group as soon as the blast has gone off, then the
// mouse back on the help, whose box comes back at once; and the charged bar's tip opened.
void ReachBusyMoment(int iShape)
{
    ClearScene();
    ResetProgress(true);
    g_Progress.level() = g_Levels[iShape];
    g_Progress.gameType() = GameTypeGroup;
    g_Progress.boardShape() = iShape == 1 ? 0 : 2;
    g_Progress.timedMode() = 1;
    // No tip of the game's own stops the run.
    for (int id = TIP_FIRST; id <= TIP_LAST; ++id)
        g_Progress.tipShown(id) = 1;
    for (int id = CONVERSATION_FIRST; id <= CONVERSATION_LAST; ++id)
        g_Progress.conversationShown(id) = 1;
    g_bHighDetail = 1;
    g_bCustomCursor = 1;
    g_bMouseOutside = 0;
    MoveMouse(false, kHelpX, kHelpY);
    UpdateMouseButtons();
    UpdateMouseButtons();
    crt::srand(kSeed);
    SetGameMode(GameModePuzzle, g_Levels[iShape], 0);
    if (!g_Board.m_ppCells || g_Board.m_bHexagonal != (iShape == 1 ? 1 : 0))
        Fail("the level does not load");

    RunFramesUntil([] { return g_Board.m_iState == BoardPlay && g_Board.m_iBusy < 1; },
                   "the board takes no input after the level's start");
    // Input asks for the help under the mouse. Its box shows a second later and is full a quarter of a
    // second after that; the blast takes a second, so it is aimed when the box is up as it goes off.
    RunFramesUntil([] { return g_InterfaceManager.m_iBoxRow >= 0 && g_InterfaceManager.m_fBoxDelay <= 0.75f; },
                   "the help is not asked for");
    CPiece* pTarget = BlastTarget();
    if (!pTarget || !g_Board.StartPowerUp(PowerUpBlast, pTarget->m_iCol, pTarget->m_iRow))
        Fail("the blast finds no target");
    const D3DXVECTOR2 blast = g_Board.GetPieceCentre(*pTarget);
    RunFramesUntil([] { return g_Board.m_iActivePowerUp == -1; }, "the blast does not go off");
    EmitBlastInScreenLayers(blast);

    const CPiece* pGroup = ChargingGroup();
    if (!pGroup)
        Fail("no group sends charges");
    const D3DXVECTOR2 click = g_Board.GetPieceCentre(*pGroup);
    const int iBar = pGroup->m_iColour;
    MoveMouse(true, static_cast<int>(click.x), static_cast<int>(click.y));
    Frame();
    MoveMouse(false, static_cast<int>(click.x), static_cast<int>(click.y));
    Frame();
    if (!g_Board.FindFlyer(FlyerCharge))
        Fail("the group sends no charge");
    MoveMouse(false, kHelpX, kHelpY);
    Frame();
    // Opened without holding the board, so that frame move has the whole moment's work.
    if (!OpenTipWindow(kTip, 0, iBar))
        Fail("the tip does not open");
    for (int n = 0; n < kOpeningFrames; ++n)
        Frame();
}

// What the moment holds, to tell that the GL device reached the moment that was recorded.
struct SMoment
{
    size_t m_anSprites[4];
    size_t m_nTexts, m_nTrails, m_nFlyers, m_nCharges, m_nWindows;
    // Every particle's and flyer's place, the score, and the box's and the window's alpha.
    double m_fSum;

    bool operator==(const SMoment& other) const
    {
        for (int i = 0; i < 4; ++i)
            if (m_anSprites[i] != other.m_anSprites[i])
                return false;
        return m_nTexts == other.m_nTexts && m_nTrails == other.m_nTrails && m_nFlyers == other.m_nFlyers &&
               m_nCharges == other.m_nCharges && m_nWindows == other.m_nWindows && m_fSum == other.m_fSum;
    }
};

const BYTE kLayers[4] = {LayerBoard, LayerScreen, LayerScreenAdditive, LayerTopAdditive};

SMoment TakeMoment()
{
    SMoment m = {};
    for (const CSpriteParticle& p : g_EffectsManager.m_SpriteParticles)
    {
        for (int i = 0; i < 4; ++i)
            m.m_anSprites[i] += (p.m_byLayers & kLayers[i]) != 0;
        m.m_fSum += p.m_fX + p.m_fY;
    }
    for (const CTextParticle& p : g_EffectsManager.m_TextParticles)
        m.m_fSum += p.m_fX + p.m_fY;
    m.m_nTexts = g_EffectsManager.m_TextParticles.size();
    for (const CTrail& trail : g_EffectsManager.m_Trails)
        m.m_nTrails += trail.m_bActive != 0;
    m.m_nFlyers = static_cast<size_t>(g_Board.m_Flyers.GetSize());
    for (int i = 0; i < g_Board.m_Flyers.GetSize(); ++i)
    {
        m.m_nCharges += g_Board.m_Flyers[i]->m_iType == FlyerCharge;
        m.m_fSum += g_Board.m_Flyers[i]->m_fX + g_Board.m_Flyers[i]->m_fY;
    }
    m.m_nWindows = static_cast<size_t>(g_InterfaceManager.GetWindowCount());
    const CInterfaceWindow* pTip = g_InterfaceManager.FindWindow(kTip);
    m.m_fSum += g_Board.m_fScore + g_InterfaceManager.m_fBoxAlpha + (pTip ? pTip->m_fAlpha : 0);
    return m;
}

const char* ShapeName(int iShape) { return iShape == 1 ? "hexagonal" : "rectangular"; }

// Each shape's recorded frame in GL's terms, its textures and its moment.
std::map<int, CPlainFrame> g_PlainFrames;
std::map<int, std::vector<unsigned int>> g_PlainTextures;
std::map<int, SMoment> g_Moments;

// A GL texture of the recorded texture's pixels, filtered as the draw asked and mirrored at its
// edges as the game's 2D state has it.
unsigned int UploadTexture(const IDirect3DTexture9* pTexture, const SDrawRecord& d)
{
    if (pTexture->GetPixels().size() != static_cast<size_t>(pTexture->GetWidth()) * pTexture->GetHeight())
        Fail("a recorded texture has no pixels");
    unsigned int uName = 0;
    glGenTextures(1, &uName);
    glBindTexture(GL_TEXTURE_2D, uName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(pTexture->GetWidth()),
                 static_cast<GLsizei>(pTexture->GetHeight()), 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 pTexture->GetPixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, d.m_dwMinFilter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, d.m_dwMagFilter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
    return uName;
}

// Each shape's moment on the recording device, its frame recorded and turned into the plain loop's
// terms while the recorded textures are alive.
void RecordFrames()
{
    CRecordingDevice recorder;
    BindGame(recorder.GetDevice());
    for (int iShape : {1, 0})
    {
        ReachBusyMoment(iShape);
        g_Moments[iShape] = TakeMoment();
        recorder.ClearDraws();
        OnFrameRender(recorder.GetDevice(), g_fTime, kDt);
        // A texture's pixels are taken once a frame; the next level may reuse the address.
        std::map<const IDirect3DTexture9*, unsigned int> names;
        CPlainFrame& plain = g_PlainFrames[iShape];
        for (const SDrawRecord& d : recorder.GetDraws())
        {
            unsigned int uName = 0;
            if (d.m_pTexture)
            {
                auto it = names.find(d.m_pTexture);
                if (it == names.end())
                {
                    it = names.emplace(d.m_pTexture, UploadTexture(d.m_pTexture, d)).first;
                    g_PlainTextures[iShape].push_back(it->second);
                }
                uName = it->second;
            }
            plain.Add(d, uName);
        }
        const SMoment& m = g_Moments[iShape];
        const CInterfaceWindow* pTip = g_InterfaceManager.FindWindow(kTip);
        std::printf("shape %s, level %d: %zu quads and %zu triangles in %zu runs, %zu textures\n", ShapeName(iShape),
                    g_Levels[iShape] + 1, plain.CountQuads(), plain.CountTriangles(), plain.CountRuns(),
                    g_PlainTextures[iShape].size());
        std::printf("  sprite particles by layer: board %zu, screen %zu, screen additive %zu, top additive %zu; "
                    "%zu texts, %zu trails, %zu flyers (%zu charges), %zu windows; the help's box at %.2f, the tip "
                    "at %.2f\n",
                    m.m_anSprites[0], m.m_anSprites[1], m.m_anSprites[2], m.m_anSprites[3], m.m_nTexts, m.m_nTrails,
                    m.m_nFlyers, m.m_nCharges, m.m_nWindows, g_InterfaceManager.m_fBoxAlpha,
                    pTip ? pTip->m_fAlpha : 0.0f);
    }
    UnbindGame();
}

std::vector<BYTE> ReadPicture(IDirect3DDevice9* pDevice)
{
    std::vector<BYTE> pixels(800 * 600 * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, pDevice->GetFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, 800, 600, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    pDevice->ForgetBindings();
    return pixels;
}

// The moment again on the GL device, which must be the recorded one, and the pixels in which the game's
// picture and the plain loop's differ by more than a few steps of a colour.
void CompareFrames()
{
    IDirect3DDevice9* pDevice = DXUTGetD3DDevice();
    for (int iShape : {1, 0})
    {
        ReachBusyMoment(iShape);
        if (!(TakeMoment() == g_Moments[iShape]))
            Fail("the GL device reached another moment than the recorded one");
        OnFrameRender(pDevice, g_fTime, kDt);
        const std::vector<BYTE> game = ReadPicture(pDevice);
        BeginPlainGlFrame(pDevice, false);
        g_PlainFrames[iShape].Draw();
        const std::vector<BYTE> plain = ReadPicture(pDevice);
        size_t nDiffering = 0;
        for (size_t i = 0; i < game.size(); i += 4)
        {
            bool bDiffers = false;
            for (size_t c = 0; c < 3; ++c)
                bDiffers = bDiffers || std::abs(game[i + c] - plain[i + c]) > 4;
            nDiffering += bDiffers;
        }
        std::printf("shape %s: the plain loop's picture differs from the frame's in %zu of 480000 pixels\n",
                    ShapeName(iShape), nDiffering);
    }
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

void BM_BusyFrame(benchmark::State& state)
{
    ReachBusyMoment(static_cast<int>(state.range(0)));
    IDirect3DDevice9* pDevice = DXUTGetD3DDevice();
    for (auto _ : state)
    {
        OnFrameRender(pDevice, g_fTime, kDt);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Frame move moves the moment on, so each round starts from the moment reached again.
void BM_FrameMove(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        ReachBusyMoment(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        Frame();
    }
}

BENCHMARK(BM_PlainGl)->ArgName("hexagonal")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BusyFrame)->ArgName("hexagonal")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameMove)->ArgName("hexagonal")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(kMoveRounds);

// The time of the first run whose name begins so; 0 when none ran.
double TimeOf(const std::map<std::string, double>& times, const std::string& prefix)
{
    for (const auto& t : times)
        if (t.first.compare(0, prefix.size(), prefix) == 0)
            return t.second;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    StartBenchDevice();
    UseGameFolder();
    for (int iShape : {1, 0})
        g_Levels[iShape] = LargestLevel(iShape == 1);
    if (g_Levels[0] < 0 || g_Levels[1] < 0)
        Fail("no level of the data set loads");
    RecordFrames();
    BindGame(DXUTGetD3DDevice());
    CompareFrames();

    std::map<std::string, double> cpuTimes;
    const std::map<std::string, double> times = RunComparedBenchmarks(&argc, argv, &cpuTimes);
    for (const char* pszShape : {"hexagonal:0", "hexagonal:1"})
    {
        const double fPlain = TimeOf(times, std::string("BM_PlainGl/") + pszShape + "/");
        const double fFrame = TimeOf(times, std::string("BM_BusyFrame/") + pszShape + "/");
        const double fFrameCpu = TimeOf(cpuTimes, std::string("BM_BusyFrame/") + pszShape + "/");
        // Frame move's figures are in microseconds, the frames' in milliseconds.
        const double fMove = TimeOf(cpuTimes, std::string("BM_FrameMove/") + pszShape + "/") / 1000;
        if (fPlain > 0 && fFrame > 0)
            std::printf("%s: busy frame / plain GL time per frame: %.2f (expected at most 1.30)\n", pszShape,
                        fFrame / fPlain);
        if (fMove > 0 && fFrame > 0)
            std::printf("%s: frame move CPU time / busy frame time: %.4f (%.4f ms of %.3f ms; the frame's own CPU "
                        "time %.3f ms)\n",
                        pszShape, fMove / fFrame, fMove, fFrame, fFrameCpu);
    }

    UnbindGame();
    for (auto& textures : g_PlainTextures)
        glDeleteTextures(static_cast<GLsizei>(textures.second.size()), textures.second.data());
    delete g_pStringTable;
    g_pStringTable = nullptr;
    DXUTShutdown();
    benchmark::Shutdown();
    return 0;
}
