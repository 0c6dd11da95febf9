// The error log: one record per call, appended to "error.log" in the user-data folder. A record is the
// time of day ("HH:MM:SS"), a tab and the formatted message, which carries its own line end. A log
// that cannot be opened drops the record silently.
#pragma once

void LogError(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
// The wide form, written to the log as UTF-8.
void LogErrorW(const wchar_t* pszFormat, ...);
