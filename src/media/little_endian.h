// The little-endian words and double words of the game's files, read from bytes and appended to a
// buffer that is being written.
#pragma once

#include "platform/types.h"

#include <vector>

inline WORD ReadLittleWord(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

inline DWORD ReadLittleDword(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

inline void AppendLittleWord(std::vector<BYTE>& out, WORD w)
{
    out.push_back(static_cast<BYTE>(w & 0xFF));
    out.push_back(static_cast<BYTE>(w >> 8));
}

inline void AppendLittleDword(std::vector<BYTE>& out, DWORD dw)
{
    AppendLittleWord(out, static_cast<WORD>(dw & 0xFFFF));
    AppendLittleWord(out, static_cast<WORD>(dw >> 16));
}
