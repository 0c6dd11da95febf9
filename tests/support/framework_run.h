// Runs of the framework driven frame by frame, with SDL events pushed as a desktop would send them.
#pragma once

#include "platform/framework.h"
#include "platform/system.h"
#include "support/sdl_events.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace framework_test
{

inline std::vector<std::function<void()>>& Steps()
{
    static std::vector<std::function<void()>> s_Steps;
    return s_Steps;
}
inline size_t& StepIndex()
{
    static size_t s_nStep = 0;
    return s_nStep;
}

// One step a frame move, each after the events the step before it pushed were handled; the loop ends
// after the last.
inline void CALLBACK StepFrame(IDirect3DDevice9*, double, float)
{
    if (StepIndex() < Steps().size())
        Steps()[StepIndex()++]();
    else
        PostQuitMessage(0);
}

// Callbacks set before the run stay for it; the framework's clean-up clears them after.
inline void RunFrames(std::vector<std::function<void()>> steps, std::vector<const char*> args = {})
{
    Steps() = std::move(steps);
    StepIndex() = 0;
    // A fixed frame time, unless the run's own flags name another.
    args.insert(args.begin(), {"framework_test", "-constantframetime"});
    SetCommandLineArgs(static_cast<int>(args.size()), const_cast<char**>(args.data()));
    DXUTSetCallbackFrameMove(StepFrame);
    DXUTInit(true, true, true);
    EXPECT_EQ(DXUTCreateWindow(L"Quillmere"), S_OK);
    EXPECT_EQ(DXUTCreateDevice(D3DADAPTER_DEFAULT, true, 800, 600, nullptr, nullptr), S_OK);
    DXUTMainLoop();
    DXUTShutdown();
    EXPECT_EQ(StepIndex(), Steps().size()) << "every step ran";
}

} // namespace framework_test
