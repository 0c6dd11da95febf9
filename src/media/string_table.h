// Every text of the game under a fixed id. The reader of "strings.qls" fills it.
#pragma once

#include <cstdio>

class CStringTable
{
public:
    // Reads the whole table from the stream's position.
    void Load(FILE* pFile);
};

extern CStringTable* g_pStringTable;
