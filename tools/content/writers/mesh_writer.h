// Text meshes: "Faces:%d", "Indexes:%d", one "%d %d %d" line per triangle, "Verts:%d" and one
// "p[x y z] n[x y z] t[u v]" line per vertex.
#pragma once

#include "binary.h"

#include <vector>

struct STextMeshVertex
{
    float m_fPos[3];
    float m_fNormal[3];
    float m_fUV[2];
};

struct SMesh
{
    std::vector<STextMeshVertex> m_Vertices;
    std::vector<int> m_Indexes; // three per triangle
};

Bytes WriteMesh(const SMesh& mesh);

// A flat grid of nCols x nRows quads in the x-y plane, centred on the origin, facing -z (towards a
// camera in front of it), with texture coordinates over the given part of the texture.
SMesh MakeGridMesh(float fWidth, float fHeight, int nCols, int nRows, float u0, float v0, float u1, float v1);
// A closed box centred on the origin in x and y, its front face at z = 0 facing -z and its back at
// z = fDepth. Front and back show the given part of the texture, the sides a strip of its left edge;
// every face is wound clockwise as seen from outside, the side that counter-clockwise culling keeps.
SMesh MakeSlabMesh(float fWidth, float fHeight, float fDepth, float u0, float v0, float u1, float v1);
