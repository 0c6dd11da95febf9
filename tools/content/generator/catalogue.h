// The record of every entry the kit writes, for the table in tools/content/ENTRIES.md.
#pragma once

#include <string>
#include <vector>

struct SEntryRow
{
    std::string m_Pack;
    int m_nIndex;
    std::string m_Name;
    std::string m_Kind;
    std::string m_Use;
    bool m_bPlaceholder;
};

class CCatalogue
{
public:
    void Add(const std::string& pack, int nIndex, const std::string& name, const std::string& kind,
             const std::string& use, bool bPlaceholder)
    {
        m_Rows.push_back({pack, nIndex, name, kind, use, bPlaceholder});
    }
    std::string Markdown() const;

private:
    std::vector<SEntryRow> m_Rows;
};
