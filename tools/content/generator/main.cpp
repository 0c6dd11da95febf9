// Writes the game's data set into a game folder:
//   content_generator <game folder> <play.url source> [<entry table to write>]
#include "generator.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
    {
        std::fprintf(stderr, "usage: content_generator <game folder> <play.url> [<entry table>]\n");
        return 2;
    }
    std::string table;
    if (!GenerateContent(argv[1], argv[2], argc == 4 ? &table : nullptr))
        return 1;
    if (argc == 4)
    {
        FILE* pFile = std::fopen(argv[3], "w");
        if (!pFile || std::fputs(table.c_str(), pFile) < 0 || std::fclose(pFile) != 0)
            return 1;
    }
    return 0;
}
