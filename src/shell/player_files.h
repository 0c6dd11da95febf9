// The player's files in the user-data folder: the profile list "users.dat" (UTF-16 text), one 800-byte
// progress file a profile ("<name>.sav"), and the 11-byte "settings.dat", with the records and the
// settings globals they fill. Every file is written whole or not at all.
#pragma once

#include "platform/growable_array.h"
#include "platform/types.h"

#include <cstdint>

struct UserProfile
{
    wchar_t name[12];
    int score;
};

extern CGrowableArray<UserProfile*> g_Profiles;
extern int g_iCurrentProfile;
// The profile the current index names; null when it names none.
UserProfile* GetCurrentProfile();

// The rule of the name field, for names typed in: 1 to 10 characters, each a letter or a digit (code 48
// or more) that the string table's alphabet holds when a table is loaded.
constexpr int PROFILE_NAME_MAX = 10;
bool IsValidProfileName(const wchar_t* pszName);
bool IsValidProfileNameChar(wchar_t ch);

// The rule of names read from the list and of every path made from a name. A list written elsewhere
// may hold letters our alphabet lacks, and such a profile must still find its progress, so only what
// could leave the user-data folder or name a strange file is refused: 1 to 10 UTF-16 units (as
// Windows counts them), no '/' or '\\', no leading dot (so neither "." nor ".."), no control or
// white-space character, no surrogate without its partner.
bool IsSafeProfileName(const wchar_t* pszName);

// The current profile's progress: 200 signed 32-bit slots, the whole progress file.
constexpr int PROGRESS_SLOTS = 200;
constexpr int PROGRESS_FILE_SIZE = PROGRESS_SLOTS * 4;
constexpr int TIP_FIRST = 50;
constexpr int TIP_LAST = 70;
constexpr int CONVERSATION_FIRST = 71;
constexpr int CONVERSATION_LAST = 100;
constexpr int MEDALS_FIRST = 101;
constexpr int LEVEL_COUNT = 96;

struct ProgressRecord
{
    int32_t slots[PROGRESS_SLOTS];

    int32_t& totalScore() { return slots[0]; }
    int32_t& level() { return slots[1]; }
    int32_t& gameType() { return slots[3]; }
    int32_t& boardShape() { return slots[4]; }
    int32_t& interludeStage() { return slots[5]; }
    int32_t& introSeen() { return slots[6]; }
    int32_t& timedMode() { return slots[10]; }
    int32_t& gameFinished() { return slots[33]; }
    // Window ids 50..70, conversation ids 71..100 and levels 0..95. An id outside its range reaches a
    // scratch slot, so no write ever lands outside the record.
    int32_t& tipShown(int id) { return Slot(id, TIP_FIRST, TIP_LAST, id); }
    int32_t& conversationShown(int id) { return Slot(id, CONVERSATION_FIRST, CONVERSATION_LAST, id); }
    int32_t& levelMedals(int level) { return Slot(level, 0, LEVEL_COUNT - 1, MEDALS_FIRST + level); }

private:
    int32_t& Slot(int value, int first, int last, int index);
};

extern ProgressRecord g_Progress;

// The contents of "settings.dat".
struct SettingsRecord
{
    float effectsVolume;
    float musicVolume;
    BYTE customCursor;
    BYTE fullScreen;
    BYTE highDetail;
};
constexpr int SETTINGS_FILE_SIZE = 11;

extern float g_fEffectsVolume;
extern float g_fMusicVolume;
extern BYTE g_bCustomCursorOption;
extern BYTE g_bFullScreen;
extern BYTE g_bHighDetail;

void LoadUsers();
void SaveUsers();
void ResetProgress(bool bFull);
void LoadProgress();
void SaveProgress();
void DeleteUserSave();
void RefreshProfileScores();
void LoadSettings();
void SaveSettings();
void UpdateProfileTexts();

// The path of a profile's progress file, or false when the name may not reach a path.
bool GetProgressPath(const wchar_t* pszName, wchar_t* pszPath);
