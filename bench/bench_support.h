// What the benchmarks share: the framework's real device on the offscreen driver, and a reporter that
// keeps each run's real time for the ratios printed at the end.
#pragma once

#include "platform/framework.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

// The device, or the process ends with a line saying there is none.
inline void StartBenchDevice()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    DXUTInit(false, false, false);
    if (FAILED(DXUTCreateWindow(L"Quillmere")) ||
        FAILED(DXUTCreateDevice(D3DADAPTER_DEFAULT, true, 800, 600, nullptr, nullptr)))
    {
        std::fprintf(stderr, "no GL device\n");
        std::exit(1);
    }
}

// Keeps each run's real time per frame for the comparison at the end.
class CComparingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            m_Times[run.benchmark_name()] = run.GetAdjustedRealTime();
        benchmark::ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_Times;
};
