#include "platform/folders.h"

#include "platform/system.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

std::string ChooseXdgDataHome(const char* pszXdgDataHome, const char* pszHome)
{
    // An XDG variable counts only when it is an absolute path.
    if (pszXdgDataHome && pszXdgDataHome[0] == '/')
        return pszXdgDataHome;
    // "/home/p" gives "/home/p/.local/share", and "/" gives "/.local/share" without a doubled
    // slash.
    if (pszHome && pszHome[0] == '/')
        return std::string(pszHome) + (std::string(pszHome).back() == '/' ? "" : "/") + ".local/share";
    return std::string();
}

bool CreateFolderTree(const std::string& folder)
{
    if (folder.empty())
        return false;
    // Starting at 1 skips the leading slash: "/a/b" makes "/a", then "/a/b".
    for (size_t i = 1; i <= folder.size(); ++i)
    {
        if (i < folder.size() && folder[i] != '/')
            continue;
        std::string part = folder.substr(0, i);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST also comes from a plain file of that name, so the end result must prove to be a
    // folder.
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

BOOL SHGetSpecialFolderPathW(HWND, wchar_t* pszPath, int csidl, BOOL fCreate)
{
    if (!pszPath)
        return FALSE;
    pszPath[0] = 0;
    if (csidl != CSIDL_COMMON_DOCUMENTS && csidl != CSIDL_LOCAL_APPDATA && csidl != CSIDL_COMMON_APPDATA)
        return FALSE;

    const char* pszHome = std::getenv("HOME");
    std::string home = pszHome ? pszHome : "";
    if (home.empty() || home[0] != '/')
    {
        // No usable HOME: the password database still knows the player's home.
        if (struct passwd* pw = getpwuid(getuid()))
            if (pw->pw_dir)
                home = pw->pw_dir;
    }
    std::string folder = ChooseXdgDataHome(std::getenv("XDG_DATA_HOME"), home.c_str());
    if (folder.empty())
        return FALSE;
    if (fCreate && !CreateFolderTree(folder))
        return FALSE;
    std::wstring wide = Utf8ToWide(folder);
    // MAX_PATH includes the terminator, and the caller's buffer must hold that many characters.
    if (wide.size() >= static_cast<size_t>(MAX_PATH))
        return FALSE;
    StringCchCopyW(pszPath, MAX_PATH, wide.c_str());
    return TRUE;
}

bool PrepareWritableFolder(const wchar_t* pszFolder)
{
    if (!pszFolder || !pszFolder[0])
        return false;
    std::string folder = ResolveDiskPath(WideToUtf8(pszFolder));
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // Only a file made there tells: permission bits say nothing of a read-only disk or of a privileged
    // user.
    std::string probe = folder + (folder.back() == '/' ? "" : "/") + ".probe-XXXXXX";
    int fd = mkostemp(&probe[0], O_CLOEXEC);
    if (fd < 0)
        return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

bool CreateRunFolder(wchar_t* pszFolder, size_t cchFolder)
{
    if (!pszFolder || cchFolder == 0)
        return false;
    pszFolder[0] = 0;
    const char* pszTemp = std::getenv("TMPDIR");
    for (std::string base : {std::string(pszTemp && pszTemp[0] == '/' ? pszTemp : ""), std::string("/tmp")})
    {
        if (base.empty())
            continue;
        std::string folder = base + (base.back() == '/' ? "" : "/") + "quillmere-XXXXXX";
        // mkdtemp makes the folder with mode 0700.
        if (!mkdtemp(&folder[0]))
            continue;
        std::wstring wide = Utf8ToWide(folder + "/");
        if (wide.size() < cchFolder)
        {
            StringCchCopyW(pszFolder, cchFolder, wide.c_str());
            return true;
        }
        rmdir(folder.c_str());
    }
    return false;
}
