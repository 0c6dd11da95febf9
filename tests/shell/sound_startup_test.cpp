// The sound start of the built game: OpenAL's null driver starts the manager, and a machine with no
// sound device at all runs silent with the two log lines.
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace
{

std::string RunGame(const char* pszDrivers)
{
    SGameHome home;
    EnvOverrides env = home.Env();
    env["ALSOFT_DRIVERS"] = pszDrivers;
    SProcessResult r = RunProcess({QM_GAME_BINARY, "-constantframetime", "-quitafterframe:3"}, home.m_WorkDir, env);
    EXPECT_EQ(r.m_nExitCode, 0) << r.m_Stderr;
    std::string log;
    ReadTextFile(home.UserDataFolder() + "error.log", log);
    return log;
}

TEST(SoundStartup, TheNullDriverStartsTheManager)
{
    std::string log = RunGame("null");
    EXPECT_EQ(log.find("Sound->Init"), std::string::npos) << log;
    EXPECT_EQ(log.find("Failed INITSOUND"), std::string::npos) << log;
}

TEST(SoundStartup, WithoutASoundDeviceTheGameRunsSilent)
{
    // A driver list naming no backend OpenAL has leaves it no device, like a machine without a sound card.
    std::string log = RunGame("none-here");
    size_t created = log.find("\tSound->Init->DirectSoundCreate8 failed (hr: 88780078)\n");
    size_t disabled = log.find("\tFailed INITSOUND->g_pSoundManager->Init()\nSOUNDS WILL BE DISABLED!!!\n");
    ASSERT_NE(created, std::string::npos) << log;
    ASSERT_NE(disabled, std::string::npos) << log;
    EXPECT_LT(created, disabled);
}

} // namespace
