// Little-endian byte buffers, as every file format of the game stores its numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<uint8_t> Bytes;

inline void PutByte(Bytes& out, uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }

inline void PutWord(Bytes& out, uint32_t v)
{
    PutByte(out, v);
    PutByte(out, v >> 8);
}

inline void PutDword(Bytes& out, uint32_t v)
{
    PutWord(out, v);
    PutWord(out, v >> 16);
}

inline void PutBytes(Bytes& out, const void* pData, size_t nSize)
{
    const uint8_t* p = static_cast<const uint8_t*>(pData);
    out.insert(out.end(), p, p + nSize);
}

// Ends the tool with a message: the kit's inputs are its own sources, so a broken rule is a bug.
[[noreturn]] void KitFail(const std::string& message);

bool SaveBytes(const std::string& path, const Bytes& data);
