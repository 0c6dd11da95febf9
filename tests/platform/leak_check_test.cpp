// The leak suppressions name only the libraries' own start-up: an SDL surface made and never freed is
// still reported under the suite's own leak-checker settings.
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace
{

TEST(LeakCheck, AnSdlSurfaceNeverFreedIsReported)
{
#if defined(__SANITIZE_ADDRESS__)
    SProcessResult r = RunProcess({QM_LEAKED_SURFACE}, "", {{"LSAN_OPTIONS", QM_TEST_LSAN_OPTIONS}});
    EXPECT_NE(r.m_nExitCode, 0);
    const size_t at = r.m_Stderr.find("Direct leak of");
    ASSERT_NE(at, std::string::npos) << r.m_Stderr;
    EXPECT_NE(r.m_Stderr.find("libSDL2", at), std::string::npos) << "made inside SDL\n" << r.m_Stderr;
#else
    GTEST_SKIP() << "only the sanitizer build checks for leaks";
#endif
}

} // namespace
