// The game's own string table, read from the built data set of the test binary's game folder.
#pragma once

#include "media/string_table.h"

#include <cstdio>

inline bool LoadGameStrings(CStringTable& table)
{
    FILE* pFile = std::fopen(QM_GAME_FOLDER "/Resources/strings.qls", "rb");
    if (!pFile)
        return false;
    const bool bLoaded = table.Load(pFile);
    std::fclose(pFile);
    return bLoaded;
}
