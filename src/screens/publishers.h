// The publisher-logo list, "Publishers\publishers.dat": one image name of the "fsdata" folder a line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// What the list may hold at most; anything after it is not read.
constexpr size_t kPublisherListMax = 1 << 20;
// A line is read this many characters at a time; a longer line is read as several.
constexpr size_t kPublisherLineChunk = 254;

// The names the list's text gives, in order. A line names a logo when its length with one line end is
// more than 3 characters; all its trailing line feeds and carriage returns are cut first, so that a
// list with Windows line ends reads as any other.
std::vector<std::wstring> ParsePublisherList(const char* pData, size_t nSize);
// The list file's names; false when the file does not open.
bool ReadPublisherList(const wchar_t* pszPath, std::vector<std::wstring>* pNames);
// A name the logo loader may put under "fsdata": no folder part and no parent step.
bool IsPlainFileName(const std::wstring& name);
