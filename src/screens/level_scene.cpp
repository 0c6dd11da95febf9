#include "screens/level_scene.h"

#include "media/sprite.h"
#include "screens/grid_mesh.h"

#include <cmath>

CLevelScene g_LevelScene;

namespace
{

// Each picture's cloths over step 0, piece 0 of an animation of the picture's set, with the weights
// of their first vertices (row by row); the others stay still.
struct SCloth
{
    int m_iSheet;
    int m_iX, m_iY;
    int m_iAnim;
    int m_iCols, m_iRows;
    int m_iFirstWeighted;
    float m_fWeights[12];
    int m_nWeights;
};

// The banners of the last two chapters hang from their top rows; the lower cloth of the last one is
// held by its bottom row.
const SCloth kCloths[] = {
    {45, 0, 0, 5, 6, 3, 6, {0.2f, 1, 0.7f, -1, -0.2f, -0.9f, -0.2f, 1, 0.7f, -1.2f, -0.6f, -0.7f}, 12},
    {46, 0, 0, 5, 6, 3, 6, {0.2f, 1, 0.7f, -1, -0.2f, -0.9f, -0.2f, 1, 0.7f, -1.2f, -0.6f, -0.7f}, 12},
    {46, 75, 500, 6, 3, 3, 0, {0.2f, 1, 0.7f, -1, -0.2f, -0.9f}, 6},
};

} // namespace

HRESULT CLevelScene::OnCreateDevice(IDirect3DDevice9* pDevice)
{
    m_pDevice = pDevice;
    return S_OK;
}

HRESULT CLevelScene::OnLostDevice() { return S_OK; }

HRESULT CLevelScene::OnDestroyDevice() { return S_OK; }

void CLevelScene::PrepareCloths(int iSheet, const CSpriteSet& picture)
{
    FreeCloths();
    for (const SCloth& cloth : kCloths)
    {
        if (cloth.m_iSheet != iSheet)
            continue;
        CGridMesh* pMesh = new CGridMesh();
        if (!pMesh->Create(cloth.m_iX, cloth.m_iY, cloth.m_iAnim, 0, 0, picture, cloth.m_iCols, cloth.m_iRows))
        {
            delete pMesh;
            continue;
        }
        for (int k = 0; k < cloth.m_nWeights; ++k)
            pMesh->m_Weights[static_cast<size_t>(cloth.m_iFirstWeighted + k)] = cloth.m_fWeights[k];
        m_GridMeshes.Add(pMesh);
    }
}

void CLevelScene::RenderCloths(float time, const D3DXMATRIX& picture)
{
    if (m_GridMeshes.GetSize() == 0)
        return;
    if (g_pSprite)
        g_pSprite->Flush();
    const D3DXVECTOR2 amplitude(4 * std::sin(time), 3 * std::cos(time / 2));
    for (int i = 0; i < m_GridMeshes.GetSize(); ++i)
        m_GridMeshes[i]->RenderTransformed(m_pDevice, time, amplitude, picture);
}

void CLevelScene::FreeCloths()
{
    for (int i = 0; i < m_GridMeshes.GetSize(); ++i)
    {
        m_GridMeshes[i]->Free();
        delete m_GridMeshes[i];
    }
    m_GridMeshes.RemoveAll();
}
