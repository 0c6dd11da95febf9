/*
 * Builds flat grids and closed boxes as indexed triangles, and prints such a mesh as lines of
 * text. The two makers fill the same SMesh that WriteMesh reads: vertices in one list, and
 * triangles as triples of indexes into it. WriteMesh prints the triangles before the vertices and
 * checks each index against the vertex count as it goes.
 */
#include "mesh_writer.h"

#include <cstdio>

namespace
{

// The string's terminating zero is not written; a single newline ends each line.
void PutLine(Bytes& out, const char* pszLine)
{
    PutBytes(out, pszLine, std::string(pszLine).size());
    PutByte(out, '\n');
}

struct SCorner
{
    float x, y, z;
};

// One face from its corners as seen from outside: top left, top right, bottom left, bottom right.
void AddFace(SMesh& mesh, const SCorner (&corners)[4], const float (&normal)[3], float u0, float v0, float u1, float v1)
{
    // Indexes are relative to the whole mesh, so the vertex count has to be taken before the four
    // corners are pushed.
    const int nFirst = static_cast<int>(mesh.m_Vertices.size());
    const float uvs[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
    for (int k = 0; k < 4; ++k)
        mesh.m_Vertices.push_back(STextMeshVertex{
            {corners[k].x, corners[k].y, corners[k].z}, {normal[0], normal[1], normal[2]}, {uvs[k][0], uvs[k][1]}});
    // With nFirst = 4 this gives triangles 4 5 6 and 5 7 6. Both run clockwise as seen from
    // outside, and share the diagonal from top right to bottom left.
    for (int k : {0, 1, 2, 1, 3, 2})
        mesh.m_Indexes.push_back(nFirst + k);
}

} // namespace

Bytes WriteMesh(const SMesh& mesh)
{
    // With 65536 vertices the highest index is 65535, the largest that 16 bits hold.
    if (mesh.m_Indexes.size() % 3 != 0 || mesh.m_Vertices.size() > 65536)
        KitFail("a mesh needs whole triangles and 16-bit indexes");
    Bytes out;
    char szLine[256];
    size_t nFaces = mesh.m_Indexes.size() / 3;
    std::snprintf(szLine, sizeof(szLine), "Faces:%zu", nFaces);
    PutLine(out, szLine);
    std::snprintf(szLine, sizeof(szLine), "Indexes:%zu", mesh.m_Indexes.size());
    PutLine(out, szLine);
    for (size_t f = 0; f < nFaces; ++f)
    {
        for (size_t k = 0; k < 3; ++k)
            if (mesh.m_Indexes[3 * f + k] < 0 ||
                static_cast<size_t>(mesh.m_Indexes[3 * f + k]) >= mesh.m_Vertices.size())
                KitFail("a mesh index past its vertices");
        std::snprintf(szLine, sizeof(szLine), "%d %d %d", mesh.m_Indexes[3 * f], mesh.m_Indexes[3 * f + 1],
                      mesh.m_Indexes[3 * f + 2]);
        PutLine(out, szLine);
    }
    std::snprintf(szLine, sizeof(szLine), "Verts:%zu", mesh.m_Vertices.size());
    PutLine(out, szLine);
    for (const STextMeshVertex& v : mesh.m_Vertices)
    {
        std::snprintf(szLine, sizeof(szLine), "p[%f %f %f] n[%f %f %f] t[%f %f]", v.m_fPos[0], v.m_fPos[1], v.m_fPos[2],
                      v.m_fNormal[0], v.m_fNormal[1], v.m_fNormal[2], v.m_fUV[0], v.m_fUV[1]);
        PutLine(out, szLine);
    }
    return out;
}

// Makes (nCols + 1) * (nRows + 1) vertices, since neighbouring quads share theirs. Both counts
// must be at least 1 because the positions are divided by them.
SMesh MakeGridMesh(float fWidth, float fHeight, int nCols, int nRows, float u0, float v0, float u1, float v1)
{
    SMesh mesh;
    for (int r = 0; r <= nRows; ++r)
        for (int c = 0; c <= nCols; ++c)
        {
            float s = static_cast<float>(c) / static_cast<float>(nCols);
            float t = static_cast<float>(r) / static_cast<float>(nRows);
            // s runs from 0 at the left to 1 at the right, t from 0 at the top to 1 at the bottom;
            // y is therefore flipped while v grows downwards.
            STextMeshVertex v = {{(s - 0.5f) * fWidth, (0.5f - t) * fHeight, 0.0f},
                                 {0.0f, 0.0f, -1.0f},
                                 {u0 + s * (u1 - u0), v0 + t * (v1 - v0)}};
            mesh.m_Vertices.push_back(v);
        }
    for (int r = 0; r < nRows; ++r)
        for (int c = 0; c < nCols; ++c)
        {
            // i is the quad's top left vertex and j the one below it. With 4 columns, row 1 and
            // column 2 give i = 7 and j = 12, so the triangles are 7 8 12 and 8 13 12.
            int i = r * (nCols + 1) + c;
            int j = i + nCols + 1;
            for (int k : {i, i + 1, j, i + 1, j + 1, j})
                mesh.m_Indexes.push_back(k);
        }
    return mesh;
}

SMesh MakeSlabMesh(float fWidth, float fHeight, float fDepth, float u0, float v0, float u1, float v1)
{
    // Width and height are halved because the box is centred in x and y; the depth stays whole
    // because it runs from z = 0 to d.
    const float w = fWidth / 2, h = fHeight / 2, d = fDepth;
    // The sides take a thin strip of the picture's edge.
    const float su0 = u0, su1 = u0 + (u1 - u0) * 0.04f;
    SMesh mesh;
    // Each face gets its own four vertices, as a corner needs a different normal on each of its
    // three faces: 24 vertices and 36 indexes in all.
    AddFace(mesh, {{-w, h, 0}, {w, h, 0}, {-w, -h, 0}, {w, -h, 0}}, {0, 0, -1}, u0, v0, u1, v1);
    // Seen from behind, left is +x, so the corners start at w. Listing them as for the front would
    // reverse the winding.
    AddFace(mesh, {{w, h, d}, {-w, h, d}, {w, -h, d}, {-w, -h, d}}, {0, 0, 1}, u0, v0, u1, v1);
    AddFace(mesh, {{-w, h, d}, {-w, h, 0}, {-w, -h, d}, {-w, -h, 0}}, {-1, 0, 0}, su0, v0, su1, v1);
    AddFace(mesh, {{w, h, 0}, {w, h, d}, {w, -h, 0}, {w, -h, d}}, {1, 0, 0}, su0, v0, su1, v1);
    AddFace(mesh, {{-w, h, d}, {w, h, d}, {-w, h, 0}, {w, h, 0}}, {0, 1, 0}, su0, v0, su1, v1);
    AddFace(mesh, {{w, -h, d}, {-w, -h, d}, {w, -h, 0}, {-w, -h, 0}}, {0, -1, 0}, su0, v0, su1, v1);
    return mesh;
}
