#include "screens/grid_mesh.h"

namespace
{

constexpr long kMaxGridVertices = 65536;

// The source rectangle of the piece and the image size of its texture; null when the set lacks either.
const SpriteRect* FindPiece(const CSpriteSet& set, int anim, int step, int piece, const TextureEntry** ppTexture)
{
    const SpriteAnim* pAnim = set.GetAnim(anim);
    if (!pAnim || step < 0 || step >= static_cast<int>(pAnim->m_Steps.size()))
        return nullptr;
    const SpriteStep* pStep = set.GetStep(pAnim->m_Steps[static_cast<size_t>(step)]);
    const SpriteFrame* pFrame = pStep ? set.GetFrame(pStep->m_iFrame) : nullptr;
    if (!pFrame || piece < 0 || piece >= static_cast<int>(pFrame->m_Pieces.size()))
        return nullptr;
    const SpritePiece* pPiece = set.GetPiece(pFrame->m_Pieces[static_cast<size_t>(piece)]);
    const SpriteRect* pRect = pPiece ? set.GetRect(pPiece->m_iRect) : nullptr;
    *ppTexture = pRect ? set.GetTextures().GetEntry(pRect->m_byTexture) : nullptr;
    return *ppTexture && (*ppTexture)->m_pTexture ? pRect : nullptr;
}

} // namespace

bool CGridMesh::Create(int x0, int y0, int anim, int step, int piece, const CSpriteSet& set, int cols, int rows)
{
    Free();
    m_pTexture = nullptr;
    m_iCols = m_iRows = m_iPrimitives = 0;
    if (cols < 2 || rows < 2 || static_cast<long>(cols) * rows > kMaxGridVertices)
        return false;
    const TextureEntry* pTexture = nullptr;
    const SpriteRect* pRect = FindPiece(set, anim, step, piece, &pTexture);
    if (!pRect || pTexture->m_Info.Width < 2 || pTexture->m_Info.Height < 2)
        return false;

    m_iCols = cols;
    m_iRows = rows;
    m_iPrimitives = 2 * (cols - 1) * (rows - 1);
    m_iX = x0;
    m_iY = y0;
    m_iWidth = pRect->m_iW;
    m_iHeight = pRect->m_iH;
    m_pTexture = pTexture->m_pTexture;

    const float W = static_cast<float>(pTexture->m_Info.Width), H = static_cast<float>(pTexture->m_Info.Height);
    const float w = static_cast<float>(m_iWidth), h = static_cast<float>(m_iHeight);
    const float u0 = (static_cast<float>(pRect->m_iX) + 0.5f) / (W - 1);
    const float v0 = (static_cast<float>(pRect->m_iY) + 0.5f) / (H - 1);
    const float du = (w - 0.5f) / W / static_cast<float>(cols - 1);
    const float dv = (h - 0.5f) / H / static_cast<float>(rows - 1);
    const float dx = w / static_cast<float>(cols - 1), dy = h / static_cast<float>(rows - 1);

    m_Vertices.resize(static_cast<size_t>(cols) * static_cast<size_t>(rows));
    m_Weights.assign(m_Vertices.size(), 0.0f);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i)
        {
            const float fi = static_cast<float>(i), fj = static_cast<float>(j);
            m_Vertices[static_cast<size_t>(i + j * cols)] = GridVertex{static_cast<float>(x0) + fi * dx,
                                                                       static_cast<float>(y0) + fj * dy,
                                                                       0.0f,
                                                                       1.0f,
                                                                       0xFFFFFFFF,
                                                                       u0 + fi * du,
                                                                       v0 + fj * dv};
        }

    // Cell after cell, row by row; each cell two triangles on its top-left to bottom-right diagonal.
    m_Indices.resize(static_cast<size_t>(6) * static_cast<size_t>(cols - 1) * static_cast<size_t>(rows - 1));
    for (int j = 0; j < rows - 1; ++j)
        for (int i = 0; i < cols - 1; ++i)
        {
            const WORD a = static_cast<WORD>(i + j * cols);
            const WORD c = static_cast<WORD>(cols);
            WORD* p = &m_Indices[static_cast<size_t>(6 * (i + j * (cols - 1)))];
            p[0] = a;
            p[1] = static_cast<WORD>(a + 1);
            p[2] = static_cast<WORD>(a + c + 1);
            p[3] = a;
            p[4] = static_cast<WORD>(a + c + 1);
            p[5] = static_cast<WORD>(a + c);
        }
    return true;
}

template <typename F> void CGridMesh::Displace(D3DXVECTOR2 vAmplitude, F place)
{
    const float dx = static_cast<float>(m_iWidth) / static_cast<float>(m_iCols - 1);
    const float dy = static_cast<float>(m_iHeight) / static_cast<float>(m_iRows - 1);
    for (int j = 0; j < m_iRows; ++j)
        for (int i = 0; i < m_iCols; ++i)
        {
            const size_t k = static_cast<size_t>(i + j * m_iCols);
            const float fWeight = m_Weights[k];
            place(m_Vertices[k], static_cast<float>(m_iX) + static_cast<float>(i) * dx + vAmplitude.x * fWeight,
                  static_cast<float>(m_iY) + static_cast<float>(j) * dy + vAmplitude.y * fWeight);
        }
}

void CGridMesh::Draw(IDirect3DDevice9* pDevice)
{
    pDevice->SetTexture(0, m_pTexture);
    pDevice->SetFVF(FVF_GRIDVERTEX);
    pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(m_Vertices.size()),
                                    static_cast<UINT>(m_iPrimitives), m_Indices.data(), D3DFMT_INDEX16,
                                    m_Vertices.data(), sizeof(GridVertex));
}

void CGridMesh::Render(IDirect3DDevice9* pDevice, float, D3DXVECTOR2 vAmplitude)
{
    if (!pDevice || !IsCreated())
        return;
    Displace(vAmplitude,
             [](GridVertex& v, float x, float y)
             {
                 v.x = x;
                 v.y = y;
                 v.z = 0.0f;
                 v.rhw = 1.0f;
             });
    Draw(pDevice);
}

void CGridMesh::RenderTransformed(IDirect3DDevice9* pDevice, float, D3DXVECTOR2 vAmplitude, const D3DXMATRIX& matrix)
{
    if (!pDevice || !IsCreated())
        return;
    Displace(vAmplitude,
             [&matrix](GridVertex& v, float x, float y)
             {
                 const D3DXVECTOR3 point(x, y, 0.0f);
                 D3DXVECTOR4 out;
                 D3DXVec3Transform(&out, &point, &matrix);
                 v.x = out.x;
                 v.y = out.y;
                 v.z = out.z;
                 v.rhw = out.w;
             });
    Draw(pDevice);
}

void CGridMesh::Free()
{
    std::vector<GridVertex>().swap(m_Vertices);
    std::vector<WORD>().swap(m_Indices);
    std::vector<float>().swap(m_Weights);
}
