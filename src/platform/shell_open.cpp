/*
 * Turns an open request into one checked argument and spawns xdg-open with it. ShellExecuteExA
 * filters the request first, then IsWebAddress decides whether lpFile passes unchanged or goes
 * through RegularFilePath. An empty result from there ends the call before anything is spawned.
 */
#include "platform/shell_open.h"

#include "platform/system.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>

extern char** environ;

namespace
{

// The absolute path of an existing regular file, or empty.
std::string RegularFilePath(const char* pszPath)
{
    // Both stat and realpath follow symbolic links, so a link to a regular file passes and the
    // file's own path comes back. Folders, devices and missing paths give an empty string.
    std::string path = ResolveDiskPath(pszPath);
    struct stat st;
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::string();
    char szReal[PATH_MAX];
    if (!realpath(path.c_str(), szReal))
        return std::string();
    return szReal;
}

// Starts the opener with one argument and lets it go: its input is empty, it keeps none of the
// game's files open, and it lives in a session of its own, so that the game's end leaves it alone.
bool StartOpener(const std::string& target)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return false;
    if (posix_spawnattr_init(&attr) != 0)
    {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Streams 1 and 2 stay inherited; descriptors from 3 up are closed in the child alone.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    sigset_t none;
    sigemptyset(&none);
    // A spawned process inherits the signal mask, so without an empty one, signals blocked here
    // would stay blocked in the opener.
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);

    char szOpener[] = "xdg-open";
    std::string argument = target;
    char* argv[] = {szOpener, &argument[0], nullptr};
    pid_t pid = 0;
    int nResult = posix_spawnp(&pid, szOpener, &actions, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return nResult == 0;
}

} // namespace

bool IsWebAddress(const char* pszAddress)
{
    if (!pszAddress)
        return false;
    size_t nScheme = 0;
    if (strncasecmp(pszAddress, "http://", 7) == 0)
        nScheme = 7;
    else if (strncasecmp(pszAddress, "https://", 8) == 0)
        nScheme = 8;
    else
        return false;
    const char* pszHost = pszAddress + nScheme;
    if (*pszHost == 0 || *pszHost == '/')
        return false;
    // Where char is signed, bytes from 0x80 up are negative and fall below '!'; where it is
    // unsigned, they lie above '~'. Both ways they are refused, as are spaces.
    for (const char* p = pszAddress; *p; ++p)
        if (*p < '!' || *p > '~')
            return false;
    return true;
}

BOOL ShellExecuteExA(SHELLEXECUTEINFOA* pExecInfo)
{
    if (!pExecInfo || !pExecInfo->lpFile)
        return FALSE;
    if (pExecInfo->lpVerb && strcasecmp(pExecInfo->lpVerb, "open") != 0)
        return FALSE;
    if ((pExecInfo->lpParameters && *pExecInfo->lpParameters) || (pExecInfo->lpDirectory && *pExecInfo->lpDirectory))
        return FALSE;
    std::string target = IsWebAddress(pExecInfo->lpFile) ? pExecInfo->lpFile : RegularFilePath(pExecInfo->lpFile);
    if (target.empty())
        return FALSE;
    return StartOpener(target) ? TRUE : FALSE;
}
