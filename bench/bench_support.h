// What the benchmarks share: the framework's real device on the offscreen driver, and a reporter that
// keeps each run's real time for the ratios printed at the end.
#pragma once

#include "platform/framework.h"
#include "platform/gl.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// Ends the process with a line saying what went wrong.
[[noreturn]] inline void Fail(const char* pszWhat)
{
    std::fprintf(stderr, "%s\n", pszWhat);
    std::exit(1);
}

// The device, or the process ends with a line saying there is none.
inline void StartBenchDevice()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    DXUTInit(false, false, false);
    if (FAILED(DXUTCreateWindow(L"Quillmere")) ||
        FAILED(DXUTCreateDevice(D3DADAPTER_DEFAULT, true, 800, 600, nullptr, nullptr)))
        Fail("no GL device");
}

// The plain loop's frame: the device's target cleared, an 800 x 600 orthographic view (y down when
// bYDown, else up), no depth, culling or lighting, blending with the alpha test, and modulated
// texturing with linear filtering left to each texture.
inline void BeginPlainGlFrame(IDirect3DDevice9* pDevice, bool bYDown)
{
    glBindFramebuffer(GL_FRAMEBUFFER, pDevice->GetFramebuffer());
    glViewport(0, 0, 800, 600);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 800, bYDown ? 600 : 0, bYDown ? 0 : 600, 0, -1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// Keeps each run's real and CPU time per frame for the comparison at the end.
class CComparingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            m_Times[run.benchmark_name()] = run.GetAdjustedRealTime();
            m_CpuTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_Times;
    std::map<std::string, double> m_CpuTimes;
};

// Runs the benchmarks the command line selects; each one's real time per frame, by name, and its CPU
// time when asked for.
inline std::map<std::string, double> RunComparedBenchmarks(int* pArgc, char** argv,
                                                           std::map<std::string, double>* pCpuTimes = nullptr)
{
    benchmark::Initialize(pArgc, argv);
    CComparingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (pCpuTimes)
        *pCpuTimes = reporter.m_CpuTimes;
    return reporter.m_Times;
}
