// The waving grid meshes on the recording device: the grid over its piece, the displaced and the
// transformed draws, the refused grids, and the meshes of their owners, the menu's banner and the level
// screen's cloths.
#include "game/sprite_draw.h"
#include "media/resource_pack.h"
#include "screens/grid_mesh.h"
#include "screens/level_scene.h"
#include "screens_fixture.h"
#include "sheet_fixture.h"

#include <cmath>

namespace
{

// The test set: animation 0 shows two pieces of a 256 x 256 texture, 1 and 2 a piece of a texture one
// pixel narrow or short, 3 a piece of a texture that does not load.
constexpr int kSetEntry = 5;
constexpr int kPicturesEntry = 7;
const SSpriteRect kPiece0 = {0, 10, 20, 60, 200};
const SSpriteRect kPiece1 = {0, 100, 4, 40, 30};

SSpriteSet GridSet()
{
    SSpriteSet set;
    set.m_Textures = {"grid.png", "narrow.png", "short.png", "broken.png"};
    set.m_Rects = {kPiece0, kPiece1, {1, 0, 0, 1, 4}, {2, 0, 0, 4, 1}, {3, 0, 0, 4, 4}};
    for (int r = 0; r < 5; ++r)
    {
        SSpritePiece piece;
        piece.m_nRect = r;
        set.m_Pieces.push_back(piece);
    }
    SSpriteFrame two;
    two.m_Pieces = {0, 1};
    set.m_Frames.push_back(two);
    for (int r = 2; r < 5; ++r)
    {
        SSpriteFrame one;
        one.m_Pieces = {r};
        set.m_Frames.push_back(one);
    }
    for (int f = 0; f < 4; ++f)
        AddAnimation(set, {AddStep(set, f)});
    return set;
}

class GridMesh : public CScreensTest
{
protected:
    void SetUp() override
    {
        CScreensTest::SetUp();
        ASSERT_TRUE(WriteMediaPack(
            m_Pack.Path(),
            {{1, {"grid.png", CImage(256, 256).EncodePng()}},
             {2, {"narrow.png", CImage(1, 4).EncodePng()}},
             {3, {"short.png", CImage(4, 1).EncodePng()}},
             {4, {"broken.png", Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'g'}}},
             {kSetEntry, {"grid.spr", WriteSpriteSet(GridSet())}},
             {6, {"pictures.png", CImage(512, 256).EncodePng()}},
             {kPicturesEntry, {"pictures.spr", WriteSpriteSet(PictureSet("pictures.png", 7, 1, PictureRect))}}}));
        UseFolder(m_Pack.Path());
        m_Set.OnCreateDevice(m_Recorder.GetDevice());
        ASSERT_EQ(m_Set.Load(kSetEntry), 0);
        g_ResourcePack.Close();
        ASSERT_NE(m_Set.GetTextures().GetTexture(0), nullptr);
        ASSERT_EQ(m_Set.GetTextures().GetTexture(3), nullptr) << "the broken picture makes no texture";
        g_LevelScene.OnCreateDevice(m_Recorder.GetDevice());
    }
    void TearDown() override
    {
        g_LevelScene.Clear();
        g_LevelScene.OnCreateDevice(nullptr);
        m_Set.OnDestroyDevice();
        CScreensTest::TearDown();
    }
    // The indexed draws since the last call.
    std::vector<SDrawRecord> TakeMeshes()
    {
        std::vector<SDrawRecord> meshes;
        for (const SDrawRecord& draw : m_Recorder.GetDraws())
            if (draw.m_eKind == DRAW_INDEXED)
                meshes.push_back(draw);
        m_Recorder.ClearDraws();
        return meshes;
    }
    // The rest position of vertex (i, j) of a grid over a w x h piece.
    static D3DXVECTOR2 Rest(float x0, float y0, int w, int h, int cols, int rows, int i, int j)
    {
        return D3DXVECTOR2(x0 + static_cast<float>(i) * (static_cast<float>(w) / static_cast<float>(cols - 1)),
                           y0 + static_cast<float>(j) * (static_cast<float>(h) / static_cast<float>(rows - 1)));
    }

    CTempDir m_Pack;
    CSpriteSet m_Set;
};

TEST_F(GridMesh, LaysItsVerticesAndTrianglesOverThePiece)
{
    CGridMesh mesh;
    ASSERT_TRUE(mesh.Create(100, 50, 0, 0, 0, m_Set, 3, 6));
    EXPECT_EQ(mesh.GetVertices().size(), 18u);
    EXPECT_EQ(mesh.GetPrimitiveCount(), 20);
    EXPECT_EQ(mesh.GetIndices().size(), 60u);
    EXPECT_EQ(mesh.m_Weights, std::vector<float>(18, 0.0f));
    EXPECT_EQ(mesh.GetTexture(), m_Set.GetTextures().GetTexture(0));

    const std::vector<GridVertex>& v = mesh.GetVertices();
    EXPECT_EQ(v[0].x, 100.0f);
    EXPECT_EQ(v[0].y, 50.0f);
    EXPECT_EQ(v[2 + 5 * 3].x, 160.0f) << "vertex (2, 5) at the far corner of the 60 x 200 piece";
    EXPECT_EQ(v[2 + 5 * 3].y, 250.0f);
    EXPECT_EQ(v[1 + 2 * 3].x, 130.0f);
    EXPECT_EQ(v[1 + 2 * 3].y, 130.0f);
    for (const GridVertex& vertex : v)
    {
        EXPECT_EQ(vertex.z, 0.0f);
        EXPECT_EQ(vertex.rhw, 1.0f);
        EXPECT_EQ(vertex.colour, 0xFFFFFFFFu);
    }
    // The first texel's centre over the image less one, then steps that stop short of the far edge.
    EXPECT_FLOAT_EQ(v[0].u, 10.5f / 255);
    EXPECT_FLOAT_EQ(v[0].v, 20.5f / 255);
    EXPECT_FLOAT_EQ(v[17].u, 10.5f / 255 + 59.5f / 256);
    EXPECT_FLOAT_EQ(v[17].v, 20.5f / 255 + 199.5f / 256);
    EXPECT_FLOAT_EQ(v[1].u, 10.5f / 255 + 59.5f / 256 / 2);
    EXPECT_FLOAT_EQ(v[3].v, 20.5f / 255 + 199.5f / 256 / 5);

    // Cell rows follow each other, each cell two triangles on its top-left to bottom-right diagonal.
    const std::vector<WORD>& idx = mesh.GetIndices();
    EXPECT_EQ(std::vector<WORD>(idx.begin(), idx.begin() + 6), (std::vector<WORD>{0, 1, 4, 0, 4, 3}));
    EXPECT_EQ(std::vector<WORD>(idx.begin() + 6, idx.begin() + 12), (std::vector<WORD>{1, 2, 5, 1, 5, 4}));
    EXPECT_EQ(std::vector<WORD>(idx.end() - 6, idx.end()), (std::vector<WORD>{13, 14, 17, 13, 17, 16}));

    // Another piece of the frame, on a grid of other proportions.
    ASSERT_TRUE(mesh.Create(0, 0, 0, 0, 1, m_Set, 5, 2));
    EXPECT_EQ(mesh.GetVertices().size(), 10u);
    EXPECT_EQ(mesh.GetPrimitiveCount(), 8);
    EXPECT_EQ(mesh.GetVertices()[9].x, 40.0f);
    EXPECT_EQ(mesh.GetVertices()[9].y, 30.0f);
    EXPECT_FLOAT_EQ(mesh.GetVertices()[0].u, 100.5f / 255);
    EXPECT_FLOAT_EQ(mesh.GetVertices()[9].v, 4.5f / 255 + 29.5f / 256);
    EXPECT_EQ(std::vector<WORD>(mesh.GetIndices().begin(), mesh.GetIndices().begin() + 6),
              (std::vector<WORD>{0, 1, 6, 0, 6, 5}));
}

TEST_F(GridMesh, DrawsEachVertexDisplacedByItsWeightInOneIndexedCall)
{
    CGridMesh mesh;
    ASSERT_TRUE(mesh.Create(100, 50, 0, 0, 0, m_Set, 3, 6));
    IDirect3DDevice9* pDevice = m_Recorder.GetDevice();

    // With every weight 0 the grid is the flat piece, whatever the amplitude.
    mesh.Render(pDevice, 3.0f, D3DXVECTOR2(33, -7));
    std::vector<SDrawRecord> draws = TakeMeshes();
    ASSERT_EQ(draws.size(), 1u);
    const SDrawRecord& flat = draws[0];
    EXPECT_EQ(flat.m_dwFVF, 0x144u);
    EXPECT_EQ(flat.m_ePrimitive, D3DPT_TRIANGLELIST);
    EXPECT_EQ(flat.m_uPrimitiveCount, 20u);
    EXPECT_EQ(flat.m_pTexture, m_Set.GetTextures().GetTexture(0));
    EXPECT_EQ(flat.m_Indices, mesh.GetIndices());
    // The device read 18 vertices of 28 bytes: each one is where the grid keeps it.
    ASSERT_EQ(flat.m_Vertices.size(), 18u);
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 3; ++i)
        {
            const SRecordedVertex& r = flat.m_Vertices[static_cast<size_t>(i + 3 * j)];
            const GridVertex& g = mesh.GetVertices()[static_cast<size_t>(i + 3 * j)];
            const D3DXVECTOR2 rest = Rest(100, 50, 60, 200, 3, 6, i, j);
            EXPECT_EQ(r.x, rest.x);
            EXPECT_EQ(r.y, rest.y);
            EXPECT_EQ(r.z, 0.0f);
            EXPECT_EQ(r.rhw, 1.0f);
            EXPECT_EQ(r.colour, 0xFFFFFFFFu);
            EXPECT_EQ(r.u, g.u);
            EXPECT_EQ(r.v, g.v);
        }

    // A vertex of weight -1.7 under the amplitude (10, 5) lies 17 pixels left of its rest and 8.5 above.
    mesh.m_Weights[4] = -1.7f;
    mesh.m_Weights[17] = 2.0f;
    mesh.Render(pDevice, 0.0f, D3DXVECTOR2(10, 5));
    draws = TakeMeshes();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_NEAR(draws[0].m_Vertices[4].x, 130.0f - 17.0f, 1e-4f);
    EXPECT_NEAR(draws[0].m_Vertices[4].y, 90.0f - 8.5f, 1e-4f);
    EXPECT_NEAR(draws[0].m_Vertices[17].x, 180.0f, 1e-4f);
    EXPECT_NEAR(draws[0].m_Vertices[17].y, 260.0f, 1e-4f);
    EXPECT_EQ(draws[0].m_Vertices[0].x, 100.0f) << "a weight of 0 keeps its vertex still";
    EXPECT_EQ(draws[0].m_Vertices[0].y, 50.0f);
    EXPECT_EQ(draws[0].m_Vertices[4].u, mesh.GetVertices()[4].u) << "the texture stays on its vertex";

    // Transformed: the displaced point through the matrix, its four components kept as they come out.
    const struct
    {
        float m_fScale, m_fX, m_fY, m_fZ, m_fW;
    } matrices[] = {{2.0f, 5.0f, -3.0f, 0.0f, 1.0f}, {1.05f, -20.0f, -15.0f, 0.0f, 1.0f}, {1.0f, 0, 0, 0.25f, 2.0f}};
    for (const auto& m : matrices)
    {
        D3DXMATRIX matrix, scaling, translation;
        D3DXMatrixScaling(&scaling, m.m_fScale, m.m_fScale, 1);
        D3DXMatrixTranslation(&translation, m.m_fX, m.m_fY, m.m_fZ);
        D3DXMatrixMultiply(&matrix, &scaling, &translation);
        matrix._44 = m.m_fW;
        mesh.RenderTransformed(pDevice, 0.0f, D3DXVECTOR2(10, 5), matrix);
        draws = TakeMeshes();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].m_dwFVF, 0x144u);
        for (int k : {0, 4, 17})
        {
            const D3DXVECTOR2 rest = Rest(100, 50, 60, 200, 3, 6, k % 3, k / 3);
            const float fWeight = mesh.m_Weights[static_cast<size_t>(k)];
            const SRecordedVertex& r = draws[0].m_Vertices[static_cast<size_t>(k)];
            EXPECT_NEAR(r.x, (rest.x + 10 * fWeight) * m.m_fScale + m.m_fX, 1e-3f) << m.m_fScale << " " << k;
            EXPECT_NEAR(r.y, (rest.y + 5 * fWeight) * m.m_fScale + m.m_fY, 1e-3f) << m.m_fScale << " " << k;
            EXPECT_EQ(r.z, m.m_fZ);
            EXPECT_EQ(r.rhw, m.m_fW);
        }
    }
}

TEST_F(GridMesh, RefusesGridsItCannotLayAndThenDrawsNothing)
{
    CSpriteSet unloaded;
    const struct
    {
        const char* m_pszWhy;
        int m_iAnim, m_iStep, m_iPiece, m_iCols, m_iRows;
        const CSpriteSet* m_pSet;
    } cases[] = {
        {"one column", 0, 0, 0, 1, 6, &m_Set},
        {"one row", 0, 0, 0, 3, 1, &m_Set},
        {"no columns", 0, 0, 0, 0, 0, &m_Set},
        {"more vertices than 16-bit indices reach", 0, 0, 0, 300, 300, &m_Set},
        {"no such animation", 9, 0, 0, 3, 6, &m_Set},
        {"no such step", 0, 1, 0, 3, 6, &m_Set},
        {"a negative step", 0, -1, 0, 3, 6, &m_Set},
        {"no such piece", 0, 0, 2, 3, 6, &m_Set},
        {"an image one pixel narrow", 1, 0, 0, 3, 6, &m_Set},
        {"an image one pixel short", 2, 0, 0, 3, 6, &m_Set},
        {"a texture that did not load", 3, 0, 0, 3, 6, &m_Set},
        {"a set that is not loaded", 0, 0, 0, 3, 6, &unloaded},
    };
    for (const auto& c : cases)
    {
        CGridMesh mesh;
        // A mesh made before is dropped by the refused one.
        ASSERT_TRUE(mesh.Create(0, 0, 0, 0, 0, m_Set, 3, 3));
        EXPECT_FALSE(mesh.Create(10, 10, c.m_iAnim, c.m_iStep, c.m_iPiece, *c.m_pSet, c.m_iCols, c.m_iRows))
            << c.m_pszWhy;
        EXPECT_FALSE(mesh.IsCreated()) << c.m_pszWhy;
        EXPECT_TRUE(mesh.m_Weights.empty()) << c.m_pszWhy;
        mesh.Render(m_Recorder.GetDevice(), 0, D3DXVECTOR2(10, 5));
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        mesh.RenderTransformed(m_Recorder.GetDevice(), 0, D3DXVECTOR2(10, 5), identity);
        EXPECT_TRUE(m_Recorder.GetDraws().empty()) << c.m_pszWhy;
        m_Recorder.ClearDraws();
    }
    CGridMesh mesh;
    ASSERT_TRUE(mesh.Create(0, 0, 0, 0, 0, m_Set, 2, 2));
    mesh.Free();
    EXPECT_FALSE(mesh.IsCreated());
    mesh.Render(m_Recorder.GetDevice(), 0, D3DXVECTOR2(10, 5));
    EXPECT_TRUE(m_Recorder.GetDraws().empty()) << "a freed mesh";
}

TEST_F(GridMesh, TheMenusBannerHangsFromItsTopRowAndGoesWithTheMenu)
{
    UseFolder(m_Dir.Path());
    ASSERT_EQ(g_Back.ChangeState(MENU, 0, 0), 0);
    ASSERT_EQ(g_Back.m_GridMeshes.GetSize(), 1);
    CGridMesh* pBanner = g_Back.m_GridMeshes[0];
    ASSERT_TRUE(pBanner->IsCreated());
    EXPECT_EQ(pBanner->GetCols(), 3);
    EXPECT_EQ(pBanner->GetRows(), 6);
    const std::vector<float> weights = {0,    0, 0,    1.2f,  1,     0.7f,  -1, -0.2f, -1.7f,
                                        0.2f, 1, 0.7f, -1.2f, -0.6f, -0.7f, 1,  2,     1};
    EXPECT_EQ(pBanner->m_Weights, weights);
    // Over the sheet's banner picture, its top-left corner at (515, 0).
    CSprite banner(2, 0, 0);
    const SpriteFrame* pFrame = banner.GetFrame(g_Back.m_Sheet);
    ASSERT_NE(pFrame, nullptr);
    IDirect3DTexture9* pTexture = nullptr;
    const SpriteRect* pRect = GetPieceRect(g_Back.m_Sheet, g_Back.m_Sheet.GetPiece(pFrame->m_Pieces[0]), &pTexture);
    ASSERT_NE(pRect, nullptr);
    EXPECT_EQ(pBanner->GetTexture(), pTexture);
    EXPECT_EQ(pBanner->GetVertices()[0].x, 515.0f);
    EXPECT_EQ(pBanner->GetVertices()[0].y, 0.0f);
    EXPECT_EQ(pBanner->GetVertices()[17].x, static_cast<float>(515 + pRect->m_iW));
    EXPECT_EQ(pBanner->GetVertices()[17].y, static_cast<float>(pRect->m_iH));

    // The menu waves it by (10 sin 2t, 5 cos t), drawn after a flush of the batch.
    for (float t : {0.0f, 0.7f, 2.5f})
    {
        m_Recorder.ClearDraws();
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        g_Back.Render(t);
        g_pSprite->End();
        const std::vector<SDrawRecord> meshes = TakeMeshes();
        ASSERT_EQ(meshes.size(), 1u) << t;
        ASSERT_EQ(meshes[0].m_Vertices.size(), 18u);
        for (int k = 0; k < 18; ++k)
        {
            const D3DXVECTOR2 rest = Rest(515, 0, pRect->m_iW, pRect->m_iH, 3, 6, k % 3, k / 3);
            EXPECT_NEAR(meshes[0].m_Vertices[static_cast<size_t>(k)].x,
                        rest.x + 10 * std::sin(2 * t) * weights[static_cast<size_t>(k)], 1e-3f)
                << t << " " << k;
            EXPECT_NEAR(meshes[0].m_Vertices[static_cast<size_t>(k)].y,
                        rest.y + 5 * std::cos(t) * weights[static_cast<size_t>(k)], 1e-3f)
                << t << " " << k;
        }
    }

    // Leaving the menu frees and deletes it, and the list's storage goes too.
    g_Back.Release();
    EXPECT_EQ(g_Back.m_GridMeshes.GetSize(), 0);
    EXPECT_EQ(g_Back.m_GridMeshes.GetCapacity(), 0);
    ASSERT_EQ(g_Back.ChangeState(MENU, 0, 0), 0);
    ASSERT_EQ(g_Back.ChangeState(CHAPTER, 0, 0), 0);
    EXPECT_EQ(g_Back.m_GridMeshes.GetSize(), 0) << "the chapter has no meshes";
    RenderFrame();
    EXPECT_TRUE(TakeMeshes().empty());
}

TEST_F(GridMesh, TheLevelScreensPicturesWaveTheirClothsWithThePicture)
{
    CSpriteSet picture;
    picture.OnCreateDevice(m_Recorder.GetDevice());
    ASSERT_EQ(picture.Load(kPicturesEntry), 0);
    g_ResourcePack.Close();

    // Sheet, then each mesh: its animation, origin, grid and the vertices that move.
    const struct
    {
        int m_iSheet;
        std::vector<std::vector<int>> m_Meshes; // animation, x, y, cols, rows, first moving, moving count
    } cases[] = {
        {44, {}},
        {45, {{5, 0, 0, 6, 3, 6, 12}}},
        {46, {{5, 0, 0, 6, 3, 6, 12}, {6, 75, 500, 3, 3, 0, 6}}},
        {43, {}},
    };
    const std::vector<float> kWeights = {0.2f, 1, 0.7f, -1, -0.2f, -0.9f, -0.2f, 1, 0.7f, -1.2f, -0.6f, -0.7f};
    D3DXMATRIX scaling, translation, matrix;
    D3DXMatrixScaling(&scaling, 1.05f, 1.05f, 0);
    D3DXMatrixTranslation(&translation, -20, -15, 0);
    D3DXMatrixMultiply(&matrix, &scaling, &translation);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_iSheet);
        g_LevelScene.PrepareCloths(c.m_iSheet, picture);
        ASSERT_EQ(g_LevelScene.m_GridMeshes.GetSize(), static_cast<int>(c.m_Meshes.size()));
        const float t = 1.3f;
        m_Recorder.ClearDraws();
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        g_LevelScene.RenderCloths(t, matrix);
        g_pSprite->End();
        const std::vector<SDrawRecord> draws = TakeMeshes();
        ASSERT_EQ(draws.size(), c.m_Meshes.size());
        for (size_t m = 0; m < c.m_Meshes.size(); ++m)
        {
            const std::vector<int>& cloth = c.m_Meshes[m];
            const CGridMesh* pMesh = g_LevelScene.m_GridMeshes[static_cast<int>(m)];
            EXPECT_EQ(pMesh->GetCols(), cloth[3]);
            EXPECT_EQ(pMesh->GetRows(), cloth[4]);
            const SSpriteRect r = PictureRect(cloth[0], 0);
            for (int k = 0; k < cloth[3] * cloth[4]; ++k)
            {
                const bool bMoving = k >= cloth[5] && k < cloth[5] + cloth[6];
                const float fWeight = bMoving ? kWeights[static_cast<size_t>(k - cloth[5])] : 0.0f;
                EXPECT_EQ(pMesh->m_Weights[static_cast<size_t>(k)], fWeight) << m << " " << k;
                const D3DXVECTOR2 rest = Rest(static_cast<float>(cloth[1]), static_cast<float>(cloth[2]), r.m_nW,
                                              r.m_nH, cloth[3], cloth[4], k % cloth[3], k / cloth[3]);
                const SRecordedVertex& v = draws[m].m_Vertices[static_cast<size_t>(k)];
                EXPECT_NEAR(v.x, (rest.x + 4 * std::sin(t) * fWeight) * 1.05f - 20, 1e-3f) << m << " " << k;
                EXPECT_NEAR(v.y, (rest.y + 3 * std::cos(t / 2) * fWeight) * 1.05f - 15, 1e-3f) << m << " " << k;
            }
        }
    }
    g_LevelScene.PrepareCloths(46, picture);
    ASSERT_EQ(g_LevelScene.m_GridMeshes.GetSize(), 2);
    g_LevelScene.Clear();
    EXPECT_EQ(g_LevelScene.m_GridMeshes.GetSize(), 0);
    EXPECT_EQ(g_LevelScene.m_GridMeshes.GetCapacity(), 0);
    picture.OnDestroyDevice();
}

} // namespace
