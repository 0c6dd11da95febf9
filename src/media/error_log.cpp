#include "media/error_log.h"

#include "media/paths.h"
#include "platform/system.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <vector>

namespace
{

// Opens the log and writes the record's time of day; null when the log cannot be opened.
FILE* BeginRecord()
{
    // Before start-up has chosen the user-data folder there is no log to write to.
    if (g_szUserDataFolder[0] == 0)
        return nullptr;
    wchar_t szPath[MAX_PATH];
    if (FAILED(StringCchPrintfW(szPath, MAX_PATH, L"%serror.log", g_szUserDataFolder)))
        return nullptr;
    FILE* pFile = _wfopen(szPath, L"at");
    if (!pFile)
        return nullptr;
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char szTime[16];
    strftime(szTime, sizeof(szTime), "%H:%M:%S", &local);
    std::fprintf(pFile, "%s\t", szTime);
    return pFile;
}

} // namespace

void LogError(const char* pszFormat, ...)
{
    FILE* pFile = BeginRecord();
    if (!pFile)
        return;
    va_list args;
    va_start(args, pszFormat);
    std::vfprintf(pFile, pszFormat, args);
    va_end(args);
    std::fclose(pFile);
}

void LogErrorW(const wchar_t* pszFormat, ...)
{
    FILE* pFile = BeginRecord();
    if (!pFile)
        return;
    std::vector<wchar_t> message(4096);
    va_list args;
    va_start(args, pszFormat);
    StringCchVPrintfW(message.data(), message.size(), pszFormat, args);
    va_end(args);
    std::fputs(WideToUtf8(message.data()).c_str(), pFile);
    std::fclose(pFile);
}
