// A private game folder for the media tests: the executable folder with its "Resources", the
// user-data folder and the scratch file, all inside one temporary folder.
#pragma once

#include "support/test_support.h"
#include "writers/binary.h"

#include <string>

class CMediaFolder
{
public:
    CMediaFolder();
    ~CMediaFolder();
    const std::string& Root() const { return m_Dir.Path(); }
    std::string ResourcePath(const std::string& name) const { return m_Dir / ("Resources/" + name); }
    std::string ScratchPath() const { return m_Dir / "data.tmp"; }
    void WritePack(const std::string& name, const Bytes& data) const;

private:
    CTempDir m_Dir;
};

// The build's game folder, with the data set the kit wrote, as the executable folder.
class CBuiltFolder
{
public:
    CBuiltFolder();
    ~CBuiltFolder();

private:
    CTempDir m_Scratch;
};

Bytes ReadBinaryFile(const std::string& path);
