// Feeds arbitrary bytes to the text-mesh reader; whatever it accepts must be whole triangles over
// the vertices it read.
#include "media/mesh_manager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FILE* pFile = fmemopen(const_cast<uint8_t*>(pData), nSize, "r");
    if (!pFile)
        return 0;
    SParsedMesh mesh;
    int iLine = 0;
    const int nResult = ParseTextMesh(pFile, &mesh, &iLine);
    std::fclose(pFile);
    if (nResult != 0)
        return 0;
    if (mesh.m_Indexes.empty() || mesh.m_Indexes.size() % 3 != 0 || mesh.m_Vertices.empty())
        std::abort();
    for (WORD index : mesh.m_Indexes)
        if (index >= mesh.m_Vertices.size())
            std::abort();
    return 0;
}
