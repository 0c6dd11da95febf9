// A piece of a sprite-set frame drawn as a textured grid of screen vertices, each displaced by its own
// weight times an amplitude the owner changes every frame, so that the picture waves like cloth: the
// main menu's banner and the flags of the level screen's chapter pictures. Drawn straight on the
// device, outside the sprite batch: the caller flushes the batch first and chooses the blend.
#pragma once

#include "media/sprite_set.h"
#include "platform/graphics.h"
#include "platform/math.h"

#include <vector>

// The screen vertex: x, y, z, rhw, colour, u, v.
struct GridVertex
{
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(GridVertex) == 28, "the device reads the grid with a stride of 28");
constexpr DWORD FVF_GRIDVERTEX = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

class CGridMesh
{
public:
    CGridMesh() = default;
    ~CGridMesh() { Free(); }
    CGridMesh(const CGridMesh&) = delete;
    CGridMesh& operator=(const CGridMesh&) = delete;

    // Builds a grid of cols x rows vertices over piece `piece` of the frame shown by step `step` of
    // animation `anim`, its top-left corner at (x0, y0), every weight 0. False, and a mesh that draws
    // nothing, for fewer than 2 columns or rows, a piece the set lacks, a texture that did not load or
    // an image under 2 pixels either way (the texture steps divide by the size less one), and for more
    // vertices than 16-bit indices reach.
    bool Create(int x0, int y0, int anim, int step, int piece, const CSpriteSet& set, int cols, int rows);
    // Each vertex at its rest position plus its weight times the amplitude. The time is not used.
    void Render(IDirect3DDevice9* pDevice, float fTime, D3DXVECTOR2 vAmplitude);
    // As Render, with every displaced point then taken through the matrix, its four components
    // becoming x, y, z and rhw.
    void RenderTransformed(IDirect3DDevice9* pDevice, float fTime, D3DXVECTOR2 vAmplitude, const D3DXMATRIX& matrix);
    // Empties the arrays; the texture belongs to the sprite set and is left alone.
    void Free();

    bool IsCreated() const { return !m_Vertices.empty(); }
    int GetCols() const { return m_iCols; }
    int GetRows() const { return m_iRows; }
    int GetPrimitiveCount() const { return m_iPrimitives; }
    const std::vector<GridVertex>& GetVertices() const { return m_Vertices; }
    const std::vector<WORD>& GetIndices() const { return m_Indices; }
    IDirect3DTexture9* GetTexture() const { return m_pTexture; }

    // The displacement of vertex (i, j) at index i + j * cols, written by the owner after Create;
    // a weight of 0 keeps its vertex still.
    std::vector<float> m_Weights;

private:
    void Draw(IDirect3DDevice9* pDevice);
    // Writes every vertex's displaced position through place(vertex, x, y).
    template <typename F> void Displace(D3DXVECTOR2 vAmplitude, F place);

    std::vector<GridVertex> m_Vertices;
    int m_iPrimitives = 0;
    std::vector<WORD> m_Indices;
    int m_iX = 0, m_iY = 0;
    int m_iWidth = 0, m_iHeight = 0;
    int m_iCols = 0, m_iRows = 0;
    IDirect3DTexture9* m_pTexture = nullptr;
};
