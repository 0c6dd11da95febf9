#include "shell/player_files.h"

#include "media/little_endian.h"
#include "media/paths.h"
#include "media/string_table.h"
#include "platform/framework.h"
#include "platform/system.h"
#include "shell/display_mode.h"
#include "shell/input.h"

#include <cmath>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

CGrowableArray<UserProfile*> g_Profiles;
int g_iCurrentProfile = -1;
ProgressRecord g_Progress;

// Before the first settings are read; a missing file gives other defaults (see LoadSettings).
float g_fEffectsVolume = 1.0f;
float g_fMusicVolume = 1.0f;
BYTE g_bCustomCursorOption = 0;
BYTE g_bFullScreen = 0;
BYTE g_bHighDetail = 1;

namespace
{

// No player file is larger than this; anything beyond it is not read.
constexpr size_t MAX_PLAYER_FILE = 64 * 1024;

bool ReadFileBytes(const wchar_t* pszPath, std::vector<unsigned char>& bytes, size_t nMax)
{
    FILE* pFile = _wfopen(pszPath, L"rb");
    if (!pFile)
        return false;
    bytes.resize(nMax);
    size_t n = std::fread(bytes.data(), 1, nMax, pFile);
    std::fclose(pFile);
    bytes.resize(n);
    return true;
}

int32_t ReadInt32LE(const unsigned char* p) { return static_cast<int32_t>(ReadLittleDword(p)); }

void WriteFloatLE(std::vector<unsigned char>& out, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    AppendLittleDword(out, bits);
}

float ReadFloatLE(const unsigned char* p)
{
    uint32_t bits = ReadLittleDword(p);
    float value = 0;
    std::memcpy(&value, &bits, 4);
    return value;
}

// Text files of the Unicode kind: UTF-16 little-endian behind its byte-order mark, UTF-8 behind its own,
// 8-bit text without one; line ends of either kind.
std::wstring DecodeUnicodeText(const std::vector<unsigned char>& bytes)
{
    std::wstring text;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
    {
        // Wide text holds whole characters here: a surrogate pair becomes the one character it stands
        // for; a lone surrogate stays as it is.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        {
            uint32_t unit = ReadLittleWord(&bytes[i]);
            uint32_t next = i + 3 < bytes.size() ? ReadLittleWord(&bytes[i + 2]) : 0;
            if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF)
            {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
                i += 2;
            }
            text += static_cast<wchar_t>(unit);
        }
    }
    else if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        text = Utf8ToWide(std::string(bytes.begin() + 3, bytes.end()));
    else
        for (unsigned char ch : bytes)
            text += static_cast<wchar_t>(ch);
    return text;
}

// The text written as UTF-16 little-endian with its byte-order mark and CRLF line ends.
std::vector<unsigned char> EncodeUnicodeText(const std::wstring& text)
{
    std::vector<unsigned char> out = {0xFF, 0xFE};
    auto unit = [&out](uint32_t u) { AppendLittleWord(out, static_cast<WORD>(u)); };
    for (wchar_t ch : text)
    {
        if (ch == L'\n')
            unit(L'\r');
        uint32_t cp = static_cast<uint32_t>(ch);
        if (cp > 0xFFFF)
        {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        }
        else
            unit(cp);
    }
    return out;
}

std::vector<std::wstring> SplitWords(const std::wstring& text)
{
    std::vector<std::wstring> words;
    std::wstring word;
    for (wchar_t ch : text)
    {
        if (ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n' || ch == L'\v' || ch == L'\f' || ch == 0)
        {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        }
        else
            word += ch;
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// A whole decimal number such as "%d" reads, or false.
bool ParseInt(const std::wstring& word, long& value)
{
    size_t i = 0;
    bool bNegative = false;
    if (i < word.size() && (word[i] == L'-' || word[i] == L'+'))
        bNegative = word[i++] == L'-';
    if (i == word.size())
        return false;
    long n = 0;
    for (; i < word.size(); ++i)
    {
        if (word[i] < L'0' || word[i] > L'9' || n > 100000000)
            return false;
        n = n * 10 + (word[i] - L'0');
    }
    value = bNegative ? -n : n;
    return true;
}

// C0 and C1 controls and the characters Unicode counts as white space.
bool IsControlOrSpace(uint32_t ch)
{
    return ch < 0x20 || (ch >= 0x7F && ch <= 0xA0) || ch == L' ' || ch == 0x1680 || (ch >= 0x2000 && ch <= 0x200A) ||
           ch == 0x2028 || ch == 0x2029 || ch == 0x202F || ch == 0x205F || ch == 0x3000;
}

const wchar_t* CurrentProfileName()
{
    const UserProfile* pProfile = GetCurrentProfile();
    return pProfile ? pProfile->name : nullptr;
}

bool GetUserFilePath(const wchar_t* pszFile, wchar_t* pszPath)
{
    // Without a user-data folder the player's files live nowhere, never in the working folder.
    return g_szUserDataFolder[0] != 0 &&
           SUCCEEDED(StringCchPrintfW(pszPath, MAX_PATH, L"%s%s", g_szUserDataFolder, pszFile));
}

// Reads slot 0 of a profile's progress file into its score; a missing file leaves the score.
void ReadProfileScore(UserProfile& profile)
{
    wchar_t szPath[MAX_PATH];
    std::vector<unsigned char> bytes;
    if (GetProgressPath(profile.name, szPath) && ReadFileBytes(szPath, bytes, 4) && bytes.size() == 4)
        profile.score = ReadInt32LE(bytes.data());
}

// Values a later write could carry outside the record, or that no screen can show, are put back into
// their ranges before any use.
void SanitizeProgress(ProgressRecord& progress)
{
    auto limit = [](int32_t& value, int32_t lo, int32_t hi, int32_t fallback)
    {
        if (value < lo || value > hi)
            value = fallback;
    };
    if (progress.level() < 0)
        progress.level() = 0;
    if (progress.level() > LEVEL_COUNT)
        progress.level() = LEVEL_COUNT;
    limit(progress.gameType(), 0, 3, 1);
    limit(progress.boardShape(), 0, 2, 1);
    limit(progress.interludeStage(), -1, 2, -1);
    limit(progress.timedMode(), -1, 1, -1);
    auto flag = [](int32_t& value) { value = value != 0 ? 1 : 0; };
    flag(progress.introSeen());
    flag(progress.gameFinished());
    for (int id = TIP_FIRST; id <= TIP_LAST; ++id)
        flag(progress.tipShown(id));
    for (int id = CONVERSATION_FIRST; id <= CONVERSATION_LAST; ++id)
        flag(progress.conversationShown(id));
}

float SanitizeVolume(float fVolume, float fDefault)
{
    if (!std::isfinite(fVolume))
        return fDefault;
    return fVolume < 0.0f ? 0.0f : fVolume > 1.0f ? 1.0f : fVolume;
}

} // namespace

UserProfile* GetCurrentProfile()
{
    return g_iCurrentProfile >= 0 && g_iCurrentProfile < g_Profiles.GetSize() ? g_Profiles[g_iCurrentProfile] : nullptr;
}

int32_t& ProgressRecord::Slot(int value, int first, int last, int index)
{
    static int32_t s_Scratch;
    if (value < first || value > last)
    {
        s_Scratch = 0;
        return s_Scratch;
    }
    return slots[index];
}

bool IsValidProfileNameChar(wchar_t ch)
{
    if (ch < L'0')
        return false;
    const bool bDigit = ch >= L'0' && ch <= L'9';
    const bool bAsciiLetter = (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z');
    // The accented Latin letters (but not the multiplication and division signs).
    const bool bLatinLetter = ch >= 0xC0 && ch <= 0x24F && ch != 0xD7 && ch != 0xF7;
    if (!bDigit && !bAsciiLetter && !bLatinLetter)
        return false;
    return !g_pStringTable || g_pStringTable->CharToGlyph(ch) != GLYPH_SPACE;
}

bool IsValidProfileName(const wchar_t* pszName)
{
    if (!pszName)
        return false;
    size_t n = 0;
    for (; pszName[n]; ++n)
        if (n >= PROFILE_NAME_MAX || !IsValidProfileNameChar(pszName[n]))
            return false;
    return n > 0;
}

bool IsSafeProfileName(const wchar_t* pszName)
{
    if (!pszName || pszName[0] == 0 || pszName[0] == L'.')
        return false;
    int nUnits = 0;
    for (const wchar_t* p = pszName; *p; ++p)
    {
        const uint32_t ch = static_cast<uint32_t>(*p);
        if (ch == L'/' || ch == L'\\' || IsControlOrSpace(ch) || ch > 0x10FFFF)
            return false;
        if (ch >= 0xD800 && ch <= 0xDFFF)
        {
            // A pair kept unit by unit is one character of two units; a lone half names no character.
            const uint32_t next = static_cast<uint32_t>(p[1]);
            if (ch > 0xDBFF || next < 0xDC00 || next > 0xDFFF)
                return false;
            ++p;
            nUnits += 2;
        }
        else
            nUnits += ch > 0xFFFF ? 2 : 1;
        if (nUnits > PROFILE_NAME_MAX)
            return false;
    }
    return true;
}

bool GetProgressPath(const wchar_t* pszName, wchar_t* pszPath)
{
    // A name reaches a path only when it passed the safety rule, and a path that does not fit is never cut.
    if (!IsSafeProfileName(pszName) || g_szUserDataFolder[0] == 0)
        return false;
    return SUCCEEDED(StringCchPrintfW(pszPath, MAX_PATH, L"%s%s.sav", g_szUserDataFolder, pszName));
}

void LoadUsers()
{
    wchar_t szPath[MAX_PATH];
    std::vector<unsigned char> bytes;
    if (GetUserFilePath(L"users.dat", szPath) && ReadFileBytes(szPath, bytes, MAX_PLAYER_FILE))
    {
        std::vector<std::wstring> words = SplitWords(DecodeUnicodeText(bytes));
        long nCount = 0, nCurrent = -1;
        if (!words.empty() && ParseInt(words[0], nCount) && nCount > 0)
        {
            // The count is capped by the names present; the word after the names is the current index.
            size_t nRest = words.size() - 1;
            size_t nNames = static_cast<size_t>(nCount) < nRest ? static_cast<size_t>(nCount) : nRest;
            long nValue = 0;
            if (nNames == nRest && nNames > 0 && ParseInt(words.back(), nValue))
                --nNames;
            if (nNames + 1 < words.size())
                ParseInt(words[nNames + 1], nCurrent);

            int nNewCurrent = -1;
            for (size_t i = 0; i < nNames; ++i)
            {
                const std::wstring& name = words[1 + i];
                if (!IsSafeProfileName(name.c_str()))
                    continue; // dropped, never cut: a cut name would address another file
                UserProfile* pProfile = new UserProfile();
                StringCchCopyW(pProfile->name, 12, name.c_str());
                if (static_cast<long>(i) == nCurrent)
                    nNewCurrent = g_Profiles.GetSize();
                g_Profiles.Add(pProfile);
            }
            g_iCurrentProfile = nNewCurrent >= 0 ? nNewCurrent : g_Profiles.GetSize() > 0 ? 0 : -1;
        }
    }
    RefreshProfileScores();
}

void SaveUsers()
{
    std::wstring text = std::to_wstring(g_Profiles.GetSize()) + L"\n";
    for (int i = 0; i < g_Profiles.GetSize(); ++i)
        text += std::wstring(g_Profiles[i]->name) + L"\n";
    text += std::to_wstring(g_iCurrentProfile) + L"\n";
    std::vector<unsigned char> bytes = EncodeUnicodeText(text);
    wchar_t szPath[MAX_PATH];
    if (GetUserFilePath(L"users.dat", szPath))
        WriteFileReplacingW(szPath, bytes.data(), bytes.size());
}

void ResetProgress(bool bFull)
{
    // A new game's record holds nothing of the profile that was current before: the reserved slots
    // start at 0 too.
    if (bFull)
        std::memset(g_Progress.slots, 0, sizeof(g_Progress.slots));
    g_Progress.totalScore() = 0;
    g_Progress.level() = 0;
    g_Progress.gameType() = 1;
    g_Progress.boardShape() = 1;
    g_Progress.interludeStage() = -1;
    g_Progress.introSeen() = 0;
    g_Progress.timedMode() = -1;
    for (int id = CONVERSATION_FIRST; id <= CONVERSATION_LAST; ++id)
        g_Progress.conversationShown(id) = 0;
    if (!bFull)
        return;
    for (int level = 0; level < LEVEL_COUNT; ++level)
        g_Progress.levelMedals(level) = 0;
    for (int id = TIP_FIRST; id <= TIP_LAST; ++id)
        g_Progress.tipShown(id) = 0;
    g_Progress.gameFinished() = 0;
}

void LoadProgress()
{
    wchar_t szPath[MAX_PATH];
    const wchar_t* pszName = CurrentProfileName();
    if (!pszName || !GetProgressPath(pszName, szPath))
        return;
    std::vector<unsigned char> bytes;
    bool bRead = ReadFileBytes(szPath, bytes, PROGRESS_FILE_SIZE);
    // A short file must not keep the previous profile's values: what it lacks comes from a new game.
    ResetProgress(true);
    if (!bRead)
        return;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
        g_Progress.slots[i / 4] = ReadInt32LE(&bytes[i]);
    SanitizeProgress(g_Progress);
}

void SaveProgress()
{
    wchar_t szPath[MAX_PATH];
    const wchar_t* pszName = CurrentProfileName();
    if (!pszName || !GetProgressPath(pszName, szPath))
        return;
    std::vector<unsigned char> bytes;
    bytes.reserve(PROGRESS_FILE_SIZE);
    for (int32_t slot : g_Progress.slots)
        AppendLittleDword(bytes, static_cast<uint32_t>(slot));
    WriteFileReplacingW(szPath, bytes.data(), bytes.size());
}

void DeleteUserSave()
{
    wchar_t szPath[MAX_PATH];
    const wchar_t* pszName = CurrentProfileName();
    if (pszName && GetProgressPath(pszName, szPath))
        DeleteFileW(szPath);
}

void RefreshProfileScores()
{
    for (int i = 0; i < g_Profiles.GetSize(); ++i)
        ReadProfileScore(*g_Profiles[i]);
}

void LoadSettings()
{
    wchar_t szPath[MAX_PATH];
    std::vector<unsigned char> bytes;
    if (GetUserFilePath(L"settings.dat", szPath) && ReadFileBytes(szPath, bytes, SETTINGS_FILE_SIZE))
    {
        // What a short file lacks takes the defaults.
        SettingsRecord settings = {1.0f, 0.75f, 1, 1, 1};
        if (bytes.size() >= 4)
            settings.effectsVolume = SanitizeVolume(ReadFloatLE(&bytes[0]), 1.0f);
        if (bytes.size() >= 8)
            settings.musicVolume = SanitizeVolume(ReadFloatLE(&bytes[4]), 0.75f);
        if (bytes.size() >= 9)
            settings.customCursor = bytes[8] != 0;
        if (bytes.size() >= 10)
            settings.fullScreen = bytes[9] != 0;
        if (bytes.size() >= 11)
            settings.highDetail = bytes[10] != 0;
        g_fEffectsVolume = settings.effectsVolume;
        g_fMusicVolume = settings.musicVolume;
        g_bCustomCursorOption = settings.customCursor;
        g_bFullScreen = settings.fullScreen;
        g_bHighDetail = settings.highDetail;
        return;
    }
    g_fEffectsVolume = 1.0f;
    g_fMusicVolume = 0.75f;
    g_bCustomCursorOption = 1;
    g_bFullScreen = 1;
    g_bHighDetail = 1;
    SaveSettings();
}

void SaveSettings()
{
    // Until loading has ended the live cursor flag is not set yet: the chosen option is what to keep.
    BYTE bCursor = g_bPauseAllowed ? g_bCustomCursor : g_bCustomCursorOption;
    std::vector<unsigned char> bytes;
    WriteFloatLE(bytes, g_fEffectsVolume);
    WriteFloatLE(bytes, g_fMusicVolume);
    bytes.push_back(bCursor ? 1 : 0);
    bytes.push_back(g_bFullScreen ? 1 : 0);
    bytes.push_back(g_bHighDetail ? 1 : 0);
    wchar_t szPath[MAX_PATH];
    if (GetUserFilePath(L"settings.dat", szPath))
        WriteFileReplacingW(szPath, bytes.data(), bytes.size());
}

void UpdateProfileTexts()
{
    if (g_pStringTable)
    {
        // Every name, however many: the list box counts one selectable line a profile, and a line it
        // did not show would select a player nobody could see.
        std::wstring list;
        for (int i = 0; i < g_Profiles.GetSize(); ++i)
            list += std::wstring(g_Profiles[i]->name) + L"\n";
        g_pStringTable->SetString(25, list.c_str());

        wchar_t szGreeting[MAX_PATH];
        const wchar_t* pszName = CurrentProfileName();
        // With no profile the greeting still reads as a sentence.
        if (pszName)
            StringCchPrintfW(szGreeting, MAX_PATH, L"%s %s !", g_pStringTable->GetText(72), pszName);
        else
            StringCchPrintfW(szGreeting, MAX_PATH, L"%s !", g_pStringTable->GetText(72));
        g_pStringTable->SetString(73, szGreeting);
    }
    RefreshProfileScores();
}
