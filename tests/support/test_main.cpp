// Every test process runs headless and silent, in a home of its own, so parallel runs never share a
// lock, a socket or a player file.
#include "support/test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/stat.h>

#if defined(__SANITIZE_ADDRESS__)
// The leak checker's own record of the thread-local blocks of loaded libraries takes a block that starts
// 16 bytes into a page for one with a header in front of it, reads the allocator's bytes there as its
// bounds, and faults in its own thread when it scans them, whether a test leaked or not; where the block
// lands depends on everything allocated before it. The blocks stay reachable without the record,
// through the thread's own list of them.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    // OpenAL reads its settings once, at its first call: only the tests' own file counts.
    setenv("ALSOFT_CONF", QM_TEST_ALSOFT_CONF, 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    CTempDir home;
    std::string data = home / "data", run = home / "run";
    mkdir(run.c_str(), 0700);
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    // The desktop's opener is a silent stand-in: no test ever opens a browser.
    std::string tools = home / "tools";
    WriteOpenerStandIn(tools);
    const char* pszPath = std::getenv("PATH");
    setenv("PATH", (tools + ":" + (pszPath && *pszPath ? pszPath : "/usr/bin:/bin")).c_str(), 1);
    // What a started program leaves running when it ends (the game's openers) becomes this process's
    // child, so that a test can wait for all of it to end.
    prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
