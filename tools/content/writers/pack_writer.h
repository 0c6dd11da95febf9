// Resource packs: a version byte, the entry count, a directory of {name length, name, size} records
// and the data back to back.
#pragma once

#include "binary.h"

#include <string>
#include <vector>

class CPackWriter
{
public:
    explicit CPackWriter(uint8_t nVersion = 1) : m_nVersion(nVersion) {}

    // Places an entry at a fixed index, or appends one; both return the index.
    int SetEntry(int nIndex, const std::string& name, Bytes data);
    int AddEntry(const std::string& name, Bytes data);
    // The lowest index below nLimit that holds nothing yet, or the next index past the end.
    int FreeIndex(int nLimit) const;
    bool HasEntry(int nIndex) const;
    int GetCount() const { return static_cast<int>(m_Entries.size()); }

    // Names are looked up as prefixes of the request, so none may be empty, repeated, or the start of
    // another; the message names the first offender.
    bool CheckNames(std::string* pMessage) const;
    // The pack's bytes; a hole in the indexes ends the tool.
    Bytes Build() const;
    // The same for the game's own packs, whose names have to pass CheckNames too.
    Bytes BuildChecked() const;

private:
    struct SEntry
    {
        bool m_bSet = false;
        std::string m_Name;
        Bytes m_Data;
    };
    uint8_t m_nVersion;
    std::vector<SEntry> m_Entries;
};
