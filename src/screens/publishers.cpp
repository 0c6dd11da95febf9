/*
 * Turns the logo list file into image names: the file is read into memory up to its limit, then
 * cut into bounded lines, filtered by length and converted to wide characters. The file-name check
 * is separate, so the names returned here have not been through it.
 */
#include "screens/publishers.h"

#include "platform/system.h"

#include <cstdio>
#include <cstring>

std::vector<std::wstring> ParsePublisherList(const char* pData, size_t nSize)
{
    std::vector<std::wstring> names;
    size_t pos = 0;
    while (pos < nSize)
    {
        // One read: up to the chunk's length or through the next line feed.
        size_t end = pos;
        // A line of exactly 254 characters leaves its line feed to the next read, which comes out
        // empty and is skipped.
        while (end < nSize && end - pos < kPublisherLineChunk && pData[end] != '\n')
            ++end;
        if (end < nSize && end - pos < kPublisherLineChunk)
            ++end;
        // A zero byte ends the text of a read, as it ends a C string.
        const size_t nLength = strnlen(pData + pos, end - pos);
        std::string line(pData + pos, nLength);
        pos = end;
        bool bLineEnd = false;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        {
            line.pop_back();
            bLineEnd = true;
        }
        // "abc" with a line end counts 4 and is kept; "ab" with one counts 3 and is skipped, as is
        // "abc" ending the data without one.
        if (line.size() + (bLineEnd ? 1 : 0) <= 3)
            continue;
        std::wstring name = Utf8ToWide(line);
        if (name.size() > 255)
            name.resize(255);
        names.push_back(name);
    }
    return names;
}

bool ReadPublisherList(const wchar_t* pszPath, std::vector<std::wstring>* pNames)
{
    pNames->clear();
    FILE* pFile = _wfopen(pszPath, L"rb");
    if (!pFile)
        return false;
    std::string data(kPublisherListMax, '\0');
    data.resize(std::fread(&data[0], 1, data.size(), pFile));
    std::fclose(pFile);
    *pNames = ParsePublisherList(data.data(), data.size());
    return true;
}

bool IsPlainFileName(const std::wstring& name)
{
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"/\\") == std::wstring::npos;
}
