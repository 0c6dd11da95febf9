#include "media/string_table.h"

CStringTable* g_pStringTable = nullptr;

void CStringTable::Load(FILE*) {}
