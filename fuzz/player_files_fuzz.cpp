// Feeds arbitrary bytes to the readers of the player's files and of the string table: the first byte
// picks the file, the rest is its contents.
#include "media/paths.h"
#include "media/string_table.h"
#include "platform/system.h"
#include "shell/high_scores.h"
#include "shell/player_files.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Empty until the first input, which makes SetUp run once.
std::string g_Folder;
// The order matches the cases of the switch below.
const char* const g_Files[] = {"users.dat", "settings.dat", "hs.dat", "strings.qls"};

void RemoveFolder()
{
    for (const char* pszName : g_Files)
        unlink((g_Folder + "/" + pszName).c_str());
    rmdir(g_Folder.c_str());
}

void SetUp()
{
    char szTemplate[] = "/tmp/qm-fuzz-XXXXXX";
    if (!mkdtemp(szTemplate))
        std::abort();
    g_Folder = szTemplate;
    StringCchCopyW(g_szUserDataFolder, MAX_PATH, Utf8ToWide(g_Folder + "/").c_str());
    std::atexit(RemoveFolder);
}

// Truncates the file first, so nothing of an earlier, longer input is left in it.
void Write(const std::string& path, const uint8_t* pData, size_t nSize)
{
    FILE* pFile = std::fopen(path.c_str(), "wb");
    if (!pFile)
        std::abort();
    std::fwrite(pData, 1, nSize, pFile);
    std::fclose(pFile);
}

// Deletes the profiles before emptying the list that points to them; index -1 then names none of
// the deleted ones.
void ClearProfiles()
{
    for (int i = 0; i < g_Profiles.GetSize(); ++i)
        delete g_Profiles[i];
    g_Profiles.RemoveAll();
    g_iCurrentProfile = -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (g_Folder.empty())
        SetUp();
    if (nSize == 0)
        return 0;
    // A first byte of 6 gives 6 % 4 = 2, "hs.dat"; an input of one byte makes an empty file.
    const int nFile = pData[0] % 4;
    const std::string path = g_Folder + "/" + g_Files[nFile];
    Write(path, pData + 1, nSize - 1);
    switch (nFile)
    {
    case 0:
        // Leaves only this input's profiles for the calls below.
        ClearProfiles();
        LoadUsers();
        // Whatever was read must be safe to use as the current profile.
        LoadProgress();
        UpdateProfileTexts();
        ClearProfiles();
        break;
    case 1:
        LoadSettings();
        break;
    case 2:
        LoadHighScores();
        BuildHighScoreTable();
        break;
    default:
    {
        CStringTable table;
        FILE* pFile = std::fopen(path.c_str(), "rb");
        table.Load(pFile);
        std::fclose(pFile);
        // Each glyph has to be a space, a line break or a place in the alphabet: with an alphabet
        // of 40, 39 passes and 40 aborts.
        for (int id = 0; id < table.GetStringCount(); ++id)
            for (int i = 0; i < table.GetLength(id); ++i)
                if (table.GetGlyphs(id)[i] != GLYPH_SPACE && table.GetGlyphs(id)[i] != GLYPH_NEWLINE &&
                    table.GetGlyphs(id)[i] >= table.GetAlphabetLength())
                    std::abort();
        break;
    }
    }
    // The next input may pick another file and must not find this one.
    unlink(path.c_str());
    return 0;
}
