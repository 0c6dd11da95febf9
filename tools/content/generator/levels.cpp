#include "data.h"
#include "writers/level_writer.h"
#include "writers/pack_writer.h"

namespace
{

// A simple board that varies a little with the level: layered cells in the middle, holes in the
// corners and a few blockers, all away from the exit column.
SLevel MakePlaceholderLevel(bool bHexagonal, int nLevel)
{
    int nColumns = (bHexagonal ? 9 : 8) + nLevel % 3;
    int nRows = 8 + (nLevel / 3) % 3;
    SLevel level = MakeLevel(bHexagonal, nColumns, nRows, nColumns / 2);
    if (nLevel % 4 == 1)
        for (int row = nRows / 3; row < nRows - nRows / 3; ++row)
            for (int col = 1; col < nColumns - 1; ++col)
                level.At(col, row).m_nKind = 2 + (nLevel / 24) % 2;
    if (nLevel % 5 == 2)
        for (int col : {0, nColumns - 1})
            for (int row : {0, nRows - 1})
                level.At(col, row).m_nKind = 0;
    if (nLevel % 6 == 3)
    {
        level.At(1, nRows / 2).m_nPiece = 2;
        level.At(nColumns - 2, nRows / 2).m_nPiece = 2;
    }
    return level;
}

} // namespace

Bytes BuildLevelPack(bool bHexagonal, CCatalogue& catalogue)
{
    const std::string packName = bHexagonal ? "levhexa.qlp" : "levrect.qlp";
    CPackWriter pack(1);
    for (int i = 0; i < 96; ++i)
        pack.SetEntry(i, (bHexagonal ? "hexa" : "rect") + std::to_string(i) + ".lvl",
                      WriteLevel(MakePlaceholderLevel(bHexagonal, i)));
    catalogue.Add(packName, -1, "entries 0-95", "level",
                  std::string("levels 1-96, ") + (bHexagonal ? "hexagonal" : "rectangular") +
                      " boards (CBoard::LoadLevel)",
                  true);
    return pack.BuildChecked();
}
