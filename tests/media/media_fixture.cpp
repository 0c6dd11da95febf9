#include "media_fixture.h"

#include "media/paths.h"
#include "media/resource_pack.h"
#include "platform/system.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

CMediaFolder::CMediaFolder()
{
    mkdir((m_Dir / "Resources").c_str(), 0700);
    StringCchCopyW(g_szExeFolder, MAX_PATH, Utf8ToWide(m_Dir.Path() + "/").c_str());
    StringCchCopyW(g_szUserDataFolder, MAX_PATH, Utf8ToWide(m_Dir.Path() + "/").c_str());
    StringCchCopyW(g_szTempFile, MAX_PATH, Utf8ToWide(ScratchPath()).c_str());
}

CMediaFolder::~CMediaFolder()
{
    // The pack is a global that outlives the test, so it is closed here, before m_Dir is destroyed
    // after this body.
    g_ResourcePack.Close();
    g_szExeFolder[0] = 0;
    g_szUserDataFolder[0] = 0;
    g_szTempFile[0] = 0;
}

CBuiltFolder::CBuiltFolder()
{
    StringCchCopyW(g_szExeFolder, MAX_PATH, Utf8ToWide(std::string(QM_GAME_FOLDER) + "/").c_str());
    StringCchCopyW(g_szTempFile, MAX_PATH, Utf8ToWide(m_Scratch / "data.tmp").c_str());
}

CBuiltFolder::~CBuiltFolder()
{
    g_ResourcePack.Close();
    g_szExeFolder[0] = 0;
    g_szTempFile[0] = 0;
}

void CMediaFolder::WritePack(const std::string& name, const Bytes& data) const
{
    ASSERT_TRUE(SaveBytes(ResourcePath(name), data));
}

Bytes ReadBinaryFile(const std::string& path)
{
    Bytes data;
    FILE* pFile = std::fopen(path.c_str(), "rb");
    if (!pFile)
        return data;
    // An int keeps the byte 0xFF apart from EOF, which a char could confuse.
    int c;
    while ((c = std::fgetc(pFile)) != EOF)
        data.push_back(static_cast<uint8_t>(c));
    std::fclose(pFile);
    return data;
}
