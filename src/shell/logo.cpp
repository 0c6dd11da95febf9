#include "shell/logo.h"

#include "platform/system.h"

CLogo g_Logo;

void CLogo::Release() {}

bool CLogo::FileExists(const char* pszPath)
{
    FILE* pFile = FileOpen(pszPath, "rb");
    if (!pFile)
        return false;
    std::fclose(pFile);
    return true;
}

void CLogo::OpenIfExists(const char* pszPath)
{
    if (!FileExists(pszPath))
        return;
}
