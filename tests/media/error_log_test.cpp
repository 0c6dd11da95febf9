#include "media/error_log.h"
#include "media/paths.h"
#include "media_fixture.h"
#include "platform/system.h"

#include <gtest/gtest.h>
#include <regex>

TEST(ErrorLog, ARecordIsTheTimeATabAndTheMessageWithItsOwnLineEnd)
{
    CMediaFolder folder;
    LogError("Sound->Init->SetFormat failed (hr: %x)\n", 0x8007000Eu);
    // The log adds no line end of its own, so the next record, time and tab included, continues on
    // this line.
    LogError("no line end");
    LogError(" and the rest\n");
    std::string text;
    ASSERT_TRUE(ReadTextFile(folder.Root() + "/error.log", text));
    const std::regex shape("\\d\\d:\\d\\d:\\d\\d\tSound->Init->SetFormat failed \\(hr: 8007000e\\)\n"
                           "\\d\\d:\\d\\d:\\d\\d\tno line end\\d\\d:\\d\\d:\\d\\d\t and the rest\n");
    EXPECT_TRUE(std::regex_match(text, shape)) << text;
}

TEST(ErrorLog, TheWideFormIsWrittenAsUtf8)
{
    CMediaFolder folder;
    LogErrorW(L"[CTextureManager::CreateTexture] %s %d!\n", L"Gr\u00fc\u00dfe \u2713", 58);
    std::string text;
    ASSERT_TRUE(ReadTextFile(folder.Root() + "/error.log", text));
    EXPECT_TRUE(std::regex_match(
        text, std::regex("\\d\\d:\\d\\d:\\d\\d\t\\[CTextureManager::CreateTexture\\] Gr\xc3\xbc\xc3\x9f"
                         "e \xe2\x9c\x93 58!\n")))
        << text;
}

TEST(ErrorLog, ALogThatCannotBeOpenedDropsTheRecord)
{
    CMediaFolder folder;
    // Must come after the fixture's constructor, which sets this path to a folder that exists.
    StringCchCopyW(g_szUserDataFolder, MAX_PATH, Utf8ToWide(folder.Root() + "/missing/").c_str());
    LogError("lost %d\n", 1);
    LogErrorW(L"lost %d\n", 2);
    EXPECT_FALSE(FileExistsOnDisk(folder.Root() + "/missing"));
    EXPECT_FALSE(FileExistsOnDisk(folder.Root() + "/error.log"));
}

TEST(ErrorLog, TheTestsReadItBackAsMessagesAndKnowTheDeviceTraces)
{
    CMediaFolder folder;
    LogError("--- GLOBAL ON RESET DEVICE ---\n");
    LogError("AddSound->Failed creating SoundBuffer!\nHR=%x\n", 0x80004005u);
    LogError("ReadVariableFormat -> invalid params");
    LogError("Step ORD1\n");
    LogError("Step ORD1 and more\n");
    std::string text;
    ASSERT_TRUE(ReadTextFile(folder.Root() + "/error.log", text));
    const std::vector<std::string> messages = {
        "--- GLOBAL ON RESET DEVICE ---", "AddSound->Failed creating SoundBuffer!\nHR=80004005",
        "ReadVariableFormat -> invalid params", "Step ORD1", "Step ORD1 and more"};
    EXPECT_EQ(SplitLogMessages(text), messages);
    const std::vector<std::string> unknown = {messages[1], messages[2], messages[4]};
    EXPECT_EQ(UnknownLogMessages(text), unknown);
    EXPECT_TRUE(UnknownLogMessages("").empty());
    EXPECT_EQ(UnknownLogMessages("written without a time\n"), std::vector<std::string>{"written without a time"});
}
