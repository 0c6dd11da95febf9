/*
 * Collects named blobs at numbered positions and lays them out as one resource pack; the tool's
 * error exit and file saving are here too. Entries may be placed in any order, which can leave
 * holes for a time. Building needs every hole filled, and the checked build also tests the names
 * before it writes anything.
 */
#include "pack_writer.h"

#include <cstdio>
#include <cstdlib>

// Does not return, so callers rely on the checked condition holding afterwards.
void KitFail(const std::string& message)
{
    std::fprintf(stderr, "content kit: %s\n", message.c_str());
    std::exit(1);
}

bool SaveBytes(const std::string& path, const Bytes& data)
{
    FILE* pFile = std::fopen(path.c_str(), "wb");
    if (!pFile)
        return false;
    // Empty data counts as written, which leaves a file of no bytes.
    bool bOk = data.empty() || std::fwrite(data.data(), 1, data.size(), pFile) == data.size();
    // fclose comes first in the test so that the file is closed even after a failed write. Its
    // result matters because buffered bytes may fail only then.
    return std::fclose(pFile) == 0 && bOk;
}

int CPackWriter::SetEntry(int nIndex, const std::string& name, Bytes data)
{
    if (nIndex < 0)
        KitFail("negative entry index for " + name);
    // Growing to reach nIndex leaves the skipped positions unset: index 5 in an empty pack makes 0
    // to 4 holes.
    if (static_cast<size_t>(nIndex) >= m_Entries.size())
        m_Entries.resize(static_cast<size_t>(nIndex) + 1);
    SEntry& entry = m_Entries[static_cast<size_t>(nIndex)];
    if (entry.m_bSet)
        KitFail("entry " + std::to_string(nIndex) + " written twice (" + entry.m_Name + ", " + name + ")");
    entry.m_bSet = true;
    entry.m_Name = name;
    entry.m_Data = std::move(data);
    return nIndex;
}

// Appends after the highest index in use; holes below it stay open.
int CPackWriter::AddEntry(const std::string& name, Bytes data) { return SetEntry(GetCount(), name, std::move(data)); }

// With 0 and 2 set, a limit of 5 gives 1, but a limit of 1 gives 3: the fallback may lie at or
// beyond nLimit.
int CPackWriter::FreeIndex(int nLimit) const
{
    for (int i = 0; i < nLimit && i < GetCount(); ++i)
        if (!m_Entries[static_cast<size_t>(i)].m_bSet)
            return i;
    return GetCount();
}

bool CPackWriter::HasEntry(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() && m_Entries[static_cast<size_t>(nIndex)].m_bSet;
}

bool CPackWriter::CheckNames(std::string* pMessage) const
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const std::string& a = m_Entries[i].m_Name;
        // A hole has an empty name, so it is reported here too. The 255 limit comes from the
        // one-byte name length.
        if (a.empty() || a.size() > 255)
        {
            *pMessage = "entry " + std::to_string(i) + " has no usable name";
            return false;
        }
        for (size_t j = 0; j < m_Entries.size(); ++j)
        {
            const std::string& b = m_Entries[j].m_Name;
            // True when b begins with a, so "gem" clashes with "gems" whichever comes first, and
            // equal names clash as well.
            if (i != j && b.compare(0, a.size(), a) == 0)
            {
                *pMessage = "name \"" + a + "\" of entry " + std::to_string(i) + " starts the name \"" + b +
                            "\" of entry " + std::to_string(j);
                return false;
            }
        }
    }
    return true;
}

Bytes CPackWriter::Build() const
{
    Bytes out;
    PutByte(out, m_nVersion);
    PutDword(out, static_cast<uint32_t>(m_Entries.size()));
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        const SEntry& entry = m_Entries[i];
        if (!entry.m_bSet)
            KitFail("entry " + std::to_string(i) + " of a pack is missing");
        PutByte(out, static_cast<uint32_t>(entry.m_Name.size()));
        PutBytes(out, entry.m_Name.data(), entry.m_Name.size());
        PutDword(out, static_cast<uint32_t>(entry.m_Data.size()));
    }
    // The data follows in directory order and no offsets are stored: an entry's place is the sum
    // of the sizes before it.
    for (const SEntry& entry : m_Entries)
        PutBytes(out, entry.m_Data.data(), entry.m_Data.size());
    return out;
}

Bytes CPackWriter::BuildChecked() const
{
    std::string message;
    if (!CheckNames(&message))
        KitFail(message);
    return Build();
}
