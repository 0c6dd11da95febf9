// Pictures drawn by the real device on Mesa under the offscreen driver and read back from the target.
#include "graphics_test_support.h"
#include "platform/sprite.h"
#include "platform/texture.h"

#include <cmath>
#include <utility>

namespace
{

// Draws sprites, screen-space quads and lit meshes through the device, then compares pixels read
// back from the target with worked-out colours or named pictures. The Image fixture opens a
// cleared 2D frame in SetUp, so a test draws, calls EndScene and only then reads through Pixel,
// ExpectTexels or ExpectPicture. LitMesh builds on it with a camera, a light and vertex and index
// buffers. Textures made by the helpers collect in one list that TearDown releases, so tests use
// them without releasing them.
struct SScreenVertex
{
    // The position is already in pixels, so no transform acts on it. The member order is the one
    // the FVF code prescribes: position, then diffuse colour, then texture coordinates.
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
// Has to describe SScreenVertex field for field: 16 bytes of position, 4 of colour and 8 of
// texture coordinates make the 28-byte stride passed to the draw calls.
constexpr DWORD FVF_SCREEN = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct SMeshVertex
{
    // Position, normal and one texture coordinate pair, 32 bytes in the order FVF_MESH names them.
    // There is no vertex colour, so a mesh gets its colour from lighting and texture.
    float x, y, z, nx, ny, nz, u, v;
};
constexpr DWORD FVF_MESH = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// Alpha is 0xFF so that the constant can be compared directly with read-back pixels, where it
// stands for "nothing was drawn here".
constexpr DWORD CLEAR_COLOUR = 0xFF102030;

// A texture whose texels all differ from their neighbours, so that any blur or shift shows.
std::vector<DWORD> Checker(UINT w, UINT h)
{
    std::vector<DWORD> pixels(w * h);
    // Blue alternates between 0x10 and 0xF0 along rows and columns, while red and green step by
    // amounts that tell positions apart. Texel (0, 0) is 0xFF000010 and texel (1, 0) is
    // 0xFF2505F0.
    for (UINT y = 0; y < h; ++y)
        for (UINT x = 0; x < w; ++x)
            pixels[y * w + x] = 0xFF000000u | ((x * 37 + y * 11) % 256) << 16 | ((x * 5 + y * 71) % 256) << 8 |
                                (((x + y) & 1) ? 0xF0 : 0x10);
    return pixels;
}

class Image : public CGlDeviceTest
{
protected:
    void SetUp() override
    {
        CGlDeviceTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // code below would go on with a device that may not exist.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(D3DXCreateSprite(m_pDevice, &m_pSprite), S_OK);
        // Leaves the scene open: a test must call EndScene before it reads pixels.
        BeginFrame2D(CLEAR_COLOUR);
        // Flat shading takes a triangle's colour from a single vertex. LitMesh switches to Gouraud
        // in DrawSquare.
        m_pDevice->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    }

    // The back buffer copied at half size into the top left of a new 512x512 texture, as the
    // transitions take their snapshot.
    void CopySnapshot(IDirect3DTexture9** ppSnapshot)
    {
        // An ASSERT here returns from this helper only, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_EQ(D3DXCreateTexture(m_pDevice, 512, 512, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, ppSnapshot), S_OK);
        // The fixture keeps the reference; the caller gets a borrowed pointer and must not release
        // it.
        m_Textures.push_back(*ppSnapshot);
        // GetBackBuffer and GetSurfaceLevel each hand out a counted reference, which is why both
        // surfaces are released at the end.
        IDirect3DSurface9 *pBack = nullptr, *pLevel = nullptr;
        ASSERT_EQ(m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pBack), S_OK);
        D3DSURFACE_DESC desc;
        pBack->GetDesc(&desc);
        EXPECT_EQ(desc.Width, 800u);
        EXPECT_EQ(desc.Height, 600u);
        ASSERT_EQ((*ppSnapshot)->GetSurfaceLevel(0, &pLevel), S_OK);
        // Exactly half of 800x600, so each copied pixel stands for a 2x2 block of the screen. The
        // rest of the 512x512 texture lies outside the copy.
        const RECT half = {0, 0, 400, 300};
        EXPECT_EQ(D3DXLoadSurfaceFromSurface(pLevel, nullptr, &half, pBack, nullptr, nullptr, D3DX_FILTER_LINEAR, 0),
                  S_OK);
        pLevel->Release();
        pBack->Release();
    }

    void TearDown() override
    {
        // Goes in the reverse order of SetUp: textures and sprite are released before the base
        // fixture takes down what they were created from.
        for (IDirect3DTexture9* pTexture : m_Textures)
            pTexture->Release();
        // The sprite is still null when SetUp stopped early, because TearDown runs even then.
        if (m_pSprite)
            m_pSprite->Release();
        CGlDeviceTest::TearDown();
    }

    // Encodes the pixels as a PNG in memory and loads that through D3DX, so the image decoding is
    // exercised too. One level and no filtering keep the texels as given. D3DX_DEFAULT takes the
    // size from the image and rounds it up to a power of two, so keep both sides powers of two, as
    // the callers do. The returned pointer is borrowed from m_Textures.
    IDirect3DTexture9* MakeTexture(UINT w, UINT h, const std::vector<DWORD>& pixels)
    {
        const std::vector<BYTE> png = MakePng(w, h, pixels, true);
        IDirect3DTexture9* pTexture = nullptr;
        EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_pDevice, png.data(), static_cast<UINT>(png.size()),
                                                      D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8,
                                                      D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr,
                                                      nullptr, &pTexture),
                  S_OK);
        m_Textures.push_back(pTexture);
        return pTexture;
    }

    IDirect3DTexture9* Solid(DWORD colour, UINT w = 8, UINT h = 8)
    {
        return MakeTexture(w, h, std::vector<DWORD>(w * h, colour));
    }

    // Must run between Begin and End of m_pSprite. A null pRect draws the whole texture, and since
    // no centre is passed, (x, y) is where the top left corner goes.
    void DrawSprite(IDirect3DTexture9* pTexture, const RECT* pRect, float x, float y, DWORD colour = 0xFFFFFFFF)
    {
        D3DXVECTOR3 position(x, y, 0);
        EXPECT_EQ(m_pSprite->Draw(pTexture, pRect, nullptr, &position, colour), S_OK);
    }

    // Sends the corners as a strip: top left, top right, bottom left, bottom right. Only the
    // vertex format is set here; texture and blending are whatever the caller left on the device.
    // A u1 or v1 below 1 shows just the upper left part of the texture.
    void DrawScreenQuad(float x0, float y0, float x1, float y1, DWORD colour, float u1 = 1, float v1 = 1)
    {
        const SScreenVertex quad[4] = {{x0, y0, 0, 1, colour, 0, 0},
                                       {x1, y0, 0, 1, colour, u1, 0},
                                       {x0, y1, 0, 1, colour, 0, v1},
                                       {x1, y1, 0, 1, colour, u1, v1}};
        m_pDevice->SetFVF(FVF_SCREEN);
        EXPECT_EQ(m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SScreenVertex)), S_OK);
    }

    DWORD Pixel(int x, int y) { return ReadBack(x, y, 1, 1)[0]; }

    // Every pixel of the region shows the texel of the same offset.
    void ExpectTexels(int x, int y, const std::vector<DWORD>& texels, UINT uTexWidth, const RECT& rect)
    {
        const int w = rect.right - rect.left, h = rect.bottom - rect.top;
        // Reads one pixel more on every side, 18x10 for a 16x8 sprite, so that a picture drawn too
        // large or shifted is caught at its border. The region must therefore lie at least one
        // pixel inside the target.
        const std::vector<DWORD> pixels = ReadBack(x - 1, y - 1, w + 2, h + 2);
        int nWrong = 0;
        for (int j = -1; j <= h; ++j)
            for (int i = -1; i <= w; ++i)
            {
                const bool bInside = i >= 0 && j >= 0 && i < w && j < h;
                // The texel is looked up in the whole texture, not in the cut-out: with a rect
                // starting at (4, 2) in a texture 16 wide, the first pixel expects texel 2 * 16 +
                // 4 = 36. The border expects the clear colour, so nothing else may be drawn next
                // to the region.
                const DWORD expected = bInside ? texels[(rect.top + j) * uTexWidth + rect.left + i] : CLEAR_COLOUR;
                // The added ones make up for the border: i = j = -1 is element 0 of the read-back
                // block.
                const DWORD actual = pixels[(j + 1) * (w + 2) + i + 1];
                // The counter moves only on a mismatch, because && stops early on a match. The
                // first five wrong pixels are printed; later ones are only counted.
                if (!ColourNear(actual, expected, 1) && nWrong++ < 5)
                    ADD_FAILURE() << "pixel (" << x + i << ", " << y + j << ") is " << std::hex << actual
                                  << ", expected " << expected;
            }
        EXPECT_EQ(nWrong, 0);
    }

    ID3DXSprite* m_pSprite = nullptr;
    // Holds one reference per texture until TearDown, so a texture outlives the batch or device
    // state that uses it.
    std::vector<IDirect3DTexture9*> m_Textures;
};

TEST_F(Image, SpriteAtWholePixelsCoversExactlyItsPixelsTexelForTexel)
{
    const std::vector<DWORD> texels = Checker(16, 8);
    IDirect3DTexture9* pTexture = MakeTexture(16, 8, texels);
    // D3DXSPRITE_OBJECTSPACE leaves the device's transforms alone, so the sprites are placed by
    // the matrices already set for the frame.
    m_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    DrawSprite(pTexture, nullptr, 100, 50);
    // Right and bottom are exclusive: this cuts out 9x5 texels. Odd sizes at an odd position would
    // show a half-pixel error that even numbers might hide.
    const RECT part = {4, 2, 13, 7};
    DrawSprite(pTexture, &part, 301, 203);
    m_pSprite->End();
    m_pDevice->EndScene();
    ExpectTexels(100, 50, texels, 16, RECT{0, 0, 16, 8});
    ExpectTexels(301, 203, texels, 16, part);
}

TEST_F(Image, PreTransformedStripQuadIsTexelExactToo)
{
    const std::vector<DWORD> texels = Checker(32, 16);
    IDirect3DTexture9* pTexture = MakeTexture(32, 16, texels);
    // No sprite is drawn here; Begin is called for the blending state, which the quad is then
    // drawn with.
    m_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    m_pDevice->SetTexture(0, pTexture);
    // 72 - 40 = 32 and 76 - 60 = 16 match the texture size, so one texel falls on each pixel.
    DrawScreenQuad(40, 60, 72, 76, 0xFFFFFFFF);
    m_pSprite->End();
    m_pDevice->EndScene();
    ExpectTexels(40, 60, texels, 32, RECT{0, 0, 32, 16});
}

TEST_F(Image, ColourModulatesTheTexture)
{
    std::vector<DWORD> texels(8 * 8);
    // 64 greys in steps of 4 run from 0 to 252, so the multiplication by 0x010101 never carries
    // from one channel into the next.
    for (UINT i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | (i * 4) * 0x010101u;
    IDirect3DTexture9* pTexture = MakeTexture(8, 8, texels);
    m_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    DrawSprite(pTexture, nullptr, 10, 10, 0xFF80FF40);
    m_pSprite->End();
    m_pDevice->EndScene();
    const std::vector<DWORD> pixels = ReadBack(10, 10, 8, 8);
    for (UINT i = 0; i < texels.size(); ++i)
    {
        const int t = static_cast<int>(i * 4);
        // Each channel is texel times colour over 255. For t = 100 the colour 0xFF80FF40 gives red
        // 50, green 100 and blue 25. The division cuts off fractions, which the tolerance of 2
        // absorbs.
        const DWORD expected = 0xFF000000u | DWORD(t * 0x80 / 255) << 16 | DWORD(t) << 8 | DWORD(t * 0x40 / 255);
        EXPECT_TRUE(ColourNear(pixels[i], expected, 2)) << i << ": " << std::hex << pixels[i] << " vs " << expected;
    }
}

TEST_F(Image, AlphaBlendingAndTheAdditiveGlow)
{
    std::vector<DWORD> texels(8 * 8, 0xFFFF0000u);
    texels[0] = 0x00FFFFFFu; // fully transparent: the alpha test keeps it off the target
    IDirect3DTexture9* pTexture = MakeTexture(8, 8, texels);
    // A blue target makes the destination's share visible in the blended results.
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000C8, 1.0f, 0);
    m_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    DrawSprite(pTexture, nullptr, 10, 10, 0x80FFFFFF);
    // The glow: flush, destination blend ONE, draw, flush, back to INVSRCALPHA.
    m_pSprite->Flush();
    // Sprites are batched, so the flush has to come first; otherwise the sprite at x = 10 would be
    // drawn with the additive blend as well.
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    DrawSprite(pTexture, nullptr, 30, 10, 0x80FFFFFF);
    m_pSprite->Flush();
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    DrawSprite(pTexture, nullptr, 50, 10, 0xFFFFFFFF);
    m_pSprite->End();
    m_pDevice->EndScene();
    // Alpha 0x80 is about one half: red 255 becomes 128 (0x80) and the blue 200 under it drops to
    // about 100 (0x64).
    EXPECT_TRUE(ColourNear(Pixel(13, 13), 0xFF800064, 2)) << std::hex << Pixel(13, 13);
    // With a destination factor of ONE the blue 0xC8 stays whole and the red 0x80 is added to it.
    EXPECT_TRUE(ColourNear(Pixel(33, 13), 0xFF8000C8, 2)) << std::hex << Pixel(33, 13);
    // An opaque sprite hides the blue only if the normal blend is back; under ONE the result would
    // be 0xFFFF00C8.
    EXPECT_TRUE(ColourNear(Pixel(53, 13), 0xFFFF0000, 1)) << std::hex << Pixel(53, 13);
    EXPECT_EQ(Pixel(10, 10), 0xFF0000C8u) << "a texel of alpha 0 leaves the target alone";
}

TEST_F(Image, UntexturedQuadDarkensThePictureUnderIt)
{
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFC86432, 1.0f, 0);
    IDirect3DTexture9* pTexture = Solid(0xFF00FF00);
    m_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    DrawSprite(pTexture, nullptr, 0, 0);
    // The pause overlay: flush, no texture, the screen quad in 0x99000000.
    m_pSprite->Flush();
    // Without a texture the quad's colour and alpha come from its vertices alone.
    m_pDevice->SetTexture(0, nullptr);
    // The quad's vertices are already in screen coordinates, so this matrix does not move them.
    m_pDevice->SetTransform(D3DTS_WORLD, &m_mIdentity);
    DrawScreenQuad(0, 0, 800, 600, 0x99000000);
    m_pSprite->End();
    m_pDevice->EndScene();
    // 0x99 is 60 % black: 40 % of the picture shows.
    EXPECT_TRUE(ColourNear(Pixel(400, 300), 0xFF502814, 2)) << std::hex << Pixel(400, 300);
    // Lies inside the 8x8 green sprite: 255 * 0.4 = 102, which is 0x66. It also shows that the
    // flushed sprite was drawn before the overlay.
    EXPECT_TRUE(ColourNear(Pixel(3, 3), 0xFF006600, 2)) << std::hex << Pixel(3, 3);
    EXPECT_TRUE(ColourNear(Pixel(799, 599), 0xFF502814, 2)) << "the quad reaches the last pixel";
}

TEST_F(Image, RotatedAndScaledSprite)
{
    std::vector<DWORD> texels(16 * 16);
    // Four quadrants of 8x8 texels: red top left, blue top right, green bottom left, yellow bottom
    // right. Any mirroring or wrong turn puts a different colour at a tested point.
    for (UINT y = 0; y < 16; ++y)
        for (UINT x = 0; x < 16; ++x)
            texels[y * 16 + x] = x < 8 ? (y < 8 ? 0xFFFF0000u : 0xFF00FF00u) : (y < 8 ? 0xFF0000FFu : 0xFFFFFF00u);
    IDirect3DTexture9* pTexture = MakeTexture(16, 16, texels);
    m_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    D3DXMATRIX m;
    D3DXVECTOR2 at(64, 48);
    // Scales by 2, turns 0.5 rad about the origin, as no rotation centre is given, and then moves
    // to (64, 48).
    D3DXMatrixAffineTransformation2D(&m, 2.0f, nullptr, 0.5f, &at);
    m_pSprite->SetTransform(&m);
    // The centre is subtracted before the matrix acts, so the middle of the 16x16 sprite sits on
    // the origin it turns about.
    const D3DXVECTOR3 centre(8, 8, 0);
    m_pSprite->Draw(pTexture, nullptr, &centre, nullptr, 0xFFFFFFFF);
    // The identity goes back before End sends the batch, so the expected picture also needs the
    // sprite to keep the matrix that was set when Draw was called.
    m_pSprite->SetTransform(&m_mIdentity);
    m_pSprite->End();
    m_pDevice->EndScene();
    // The sprite's centre lands on the translation; a quarter turns 0.5 rad about it at twice the size.
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    auto Place = [&](float x, float y)
    { return std::make_pair(int(64 + 2 * (x * c - y * s)), int(48 + 2 * (x * s + y * c))); };
    // Offsets of 4 are the middles of the quadrants, away from edges where filtering mixes
    // colours. For red, (-4, -4) lands at (60, 37).
    const auto red = Place(-4, -4), yellow = Place(4, 4), blue = Place(4, -4), green = Place(-4, 4);
    EXPECT_TRUE(ColourNear(Pixel(red.first, red.second), 0xFFFF0000, 8));
    EXPECT_TRUE(ColourNear(Pixel(yellow.first, yellow.second), 0xFFFFFF00, 8));
    EXPECT_TRUE(ColourNear(Pixel(blue.first, blue.second), 0xFF0000FF, 8));
    EXPECT_TRUE(ColourNear(Pixel(green.first, green.second), 0xFF00FF00, 8));
    // The 64x64 region is centred on (64, 48); the doubled sprite reaches at most 23 pixels from
    // there, so it fits at any angle.
    ExpectPicture("rotated_sprite", 32, 16, 64, 64);
}

TEST_F(Image, IndexedGridWithAMovedVertex)
{
    IDirect3DTexture9* pTexture = MakeTexture(16, 16, Checker(16, 16));
    SScreenVertex grid[9];
    // Nine vertices at 10, 30 and 50 pixels on both axes, with the texture stretched once over the
    // whole grid.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            grid[i + j * 3] = {10.0f + i * 20, 10.0f + j * 20, 0, 1, 0xFFFFFFFF, i * 0.5f, j * 0.5f};
    // Vertex 4 is the middle one and moves from (30, 30) to (36, 26). All four cells share it, so
    // the texture bends in each of them.
    grid[4].x += 6;
    grid[4].y -= 4;
    WORD indices[24];
    for (int j = 0, n = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
        {
            const WORD a = static_cast<WORD>(i + j * 3);
            // Two clockwise triangles per cell, split along the diagonal from a to a + 4. The
            // first cell gives 0 1 4 and 0 4 3, the last 4 5 8 and 4 8 7.
            const WORD cell[6] = {a, WORD(a + 1), WORD(a + 4), a, WORD(a + 4), WORD(a + 3)};
            for (WORD w : cell)
                indices[n++] = w;
        }
    m_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    m_pDevice->SetTexture(0, pTexture);
    m_pDevice->SetFVF(FVF_SCREEN);
    EXPECT_EQ(m_pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 9, 8, indices, D3DFMT_INDEX16, grid,
                                                sizeof(SScreenVertex)),
              S_OK);
    // Nine vertices allow indices 0 to 8, so 9 is the first one out of range. The picture is
    // compared after this call too.
    indices[5] = 9;
    EXPECT_EQ(m_pDevice->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 9, 8, indices, D3DFMT_INDEX16, grid,
                                                sizeof(SScreenVertex)),
              D3DERR_INVALIDCALL)
        << "an index past the vertices is refused";
    m_pSprite->End();
    m_pDevice->EndScene();
    ExpectPicture("indexed_grid", 0, 0, 60, 60);
}

TEST_F(Image, FlatShadingTakesTheFirstVertexAndCullingFollowsTheScreenWinding)
{
    m_pDevice->SetFVF(FVF_SCREEN);
    m_pDevice->SetTexture(0, nullptr);
    // Counter-clockwise as seen on the screen: down the left edge, then up to the right.
    const SScreenVertex ccw[3] = {
        {100, 100, 0, 1, 0xFFFF0000, 0, 0}, {100, 160, 0, 1, 0xFF00FF00, 0, 0}, {160, 100, 0, 1, 0xFF0000FF, 0, 0}};
    // The same corners with the last two exchanged, which reverses the winding but keeps the red
    // vertex first. The shift by 200 keeps the two triangles apart.
    SScreenVertex cw[3] = {ccw[0], ccw[2], ccw[1]};
    for (SScreenVertex& v : cw)
        v.x += 200;
    m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, ccw, sizeof(SScreenVertex));
    m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, cw, sizeof(SScreenVertex));
    m_pDevice->EndScene();
    EXPECT_EQ(Pixel(110, 110), CLEAR_COLOUR) << "counter-clockwise is culled";
    EXPECT_EQ(Pixel(310, 110), 0xFFFF0000u) << "clockwise is drawn, flat in its first vertex's colour";
    // Close to the green vertex at (300, 160), where interpolated colours would be mostly green.
    EXPECT_EQ(Pixel(302, 150), 0xFFFF0000u);
}

TEST_F(Image, DepthRunsFromZeroToOneAsOnDirect3D)
{
    m_pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    m_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    IDirect3DTexture9* pRed = Solid(0xFFFF0000);
    IDirect3DTexture9* pBlue = Solid(0xFF0000FF);
    m_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    // The overlapping pair lies inside the depth range 0 to 1 and the other two outside it.
    // OpenGL's default clip range of -1 to 1 would keep the sprite at -0.5.
    const D3DXVECTOR3 nearer(10, 10, 0.2f), farther(14, 14, 0.8f), behind(40, 10, -0.5f), beyond(60, 10, 1.5f);
    m_pSprite->Draw(pRed, nullptr, nullptr, &nearer, 0xFFFFFFFF);
    // Forces the nearer sprite out first, so at (15, 15), where both lie, only the depth test can
    // keep the later one from covering it.
    m_pSprite->Flush();
    m_pSprite->Draw(pBlue, nullptr, nullptr, &farther, 0xFFFFFFFF);
    m_pSprite->Draw(pBlue, nullptr, nullptr, &behind, 0xFFFFFFFF);
    m_pSprite->Draw(pBlue, nullptr, nullptr, &beyond, 0xFFFFFFFF);
    m_pSprite->End();
    m_pDevice->EndScene();
    EXPECT_EQ(Pixel(15, 15), 0xFFFF0000u) << "the nearer sprite stays in front";
    EXPECT_EQ(Pixel(20, 20), 0xFF0000FFu);
    EXPECT_EQ(Pixel(42, 12), CLEAR_COLOUR) << "in front of the near plane is clipped";
    EXPECT_EQ(Pixel(62, 12), CLEAR_COLOUR) << "beyond the far plane is clipped";
}

// Adds a single lit, perspective draw to the Image fixture. DrawSquare sets the camera, light,
// material and states itself and does not put them back; the texture is left to the test, which
// has to set or clear stage 0 beforehand.
class LitMesh : public Image
{
protected:
    // A square of 800 units facing the camera at z = 0, seen as the transitions see their meshes.
    void DrawSquare(float fNormalZ, const D3DXMATRIX& world, bool bCounterClockwise = false)
    {
        IDirect3DVertexBuffer9* pVertices = nullptr;
        IDirect3DIndexBuffer9* pIndices = nullptr;
        ASSERT_EQ(m_pDevice->CreateVertexBuffer(4 * sizeof(SMeshVertex), D3DUSAGE_WRITEONLY, FVF_MESH, D3DPOOL_MANAGED,
                                                &pVertices, nullptr),
                  S_OK);
        // 12 bytes are six 16-bit indices, two triangles.
        ASSERT_EQ(m_pDevice->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pIndices, nullptr), S_OK);
        // The camera is on the negative z side, so a normal of -1 points towards it and +1 away
        // from it.
        const SMeshVertex square[4] = {{-400, 400, 0, 0, 0, fNormalZ, 0, 0},
                                       {400, 400, 0, 0, 0, fNormalZ, 1, 0},
                                       {-400, -400, 0, 0, 0, fNormalZ, 0, 1},
                                       {400, -400, 0, 0, 0, fNormalZ, 1, 1}};
        // Clockwise on the screen, the side Direct3D keeps under counter-clockwise culling.
        WORD triangles[6] = {0, 1, 2, 2, 1, 3};
        // Exchanging the last two corners of each triangle gives 0 2 1 and 2 3 1: the same square
        // with the winding reversed and the normals unchanged.
        if (bCounterClockwise)
            std::swap(triangles[1], triangles[2]), std::swap(triangles[4], triangles[5]);
        void* p = nullptr;
        ASSERT_EQ(pVertices->Lock(0, 0, &p, 0), S_OK);
        // One byte more than the 128 in the buffer must be refused.
        ASSERT_EQ(pVertices->Lock(0, sizeof(square) + 1, &p, 0), D3DERR_INVALIDCALL);
        ASSERT_EQ(pVertices->Lock(0, sizeof(square), &p, 0), S_OK);
        std::memcpy(p, square, sizeof(square));
        pVertices->Unlock();
        ASSERT_EQ(pIndices->Lock(0, sizeof(triangles), &p, 0), S_OK);
        std::memcpy(p, triangles, sizeof(triangles));
        pIndices->Unlock();

        D3DXMATRIX view, projection;
        D3DXVECTOR3 eye(0, 0, -2500), at(0, 0, 0), up(0, 1, 0);
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        // The angle is close to 45 degrees. At a distance of 2500 half the view is about 1036
        // units high, so the square's 400 units come to 400 / 1036 * 300, about 116 pixels either
        // side of the centre (400, 300).
        D3DXMatrixPerspectiveFovLH(&projection, 0.785375f, 4.0f / 3.0f, 1.0f, 10000.0f);
        m_pDevice->SetTransform(D3DTS_WORLD, &world);
        m_pDevice->SetTransform(D3DTS_VIEW, &view);
        m_pDevice->SetTransform(D3DTS_PROJECTION, &projection);
        m_pDevice->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
        m_pDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        m_pDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
        m_pDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
        m_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        // A scaling world matrix changes the length of the normals, and with it the brightness,
        // unless they are normalised again.
        m_pDevice->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
        m_pDevice->SetRenderState(D3DRS_AMBIENT, 0xFF141414);
        // Zeroed first, so the light adds no ambient or specular part of its own.
        D3DLIGHT9 light = {};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = D3DCOLORVALUE{1, 1, 1, 1};
        light.Range = 100000.0f;
        // This is the way the light travels, mostly along +z into the screen, so it strikes faces
        // whose normal has a negative z.
        D3DXVECTOR3 direction(0.1f, 0.2f, 1.0f);
        D3DXVec3Normalize(&direction, &direction);
        light.Direction = D3DVECTOR{direction.x, direction.y, direction.z};
        m_pDevice->SetLight(0, &light);
        m_pDevice->LightEnable(0, TRUE);
        // Full ambient passes the render state's 0x14 on unchanged, and diffuse one half halves
        // the directional light. Specular and emissive add nothing.
        const D3DMATERIAL9 material = {{0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
        m_pDevice->SetMaterial(&material);
        m_pDevice->SetStreamSource(0, pVertices, 0, sizeof(SMeshVertex));
        m_pDevice->SetIndices(pIndices);
        m_pDevice->SetFVF(FVF_MESH);
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), S_OK);
        // Two triangles starting at index 2 would read indices 2 to 7, but the buffer ends at 5.
        EXPECT_EQ(m_pDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 2, 2), D3DERR_INVALIDCALL)
            << "indexes past the index buffer are refused";
        // The device holds the buffers while they are set.
        pVertices->Release();
        pIndices->Release();
    }

    D3DXMATRIX Identity()
    {
        D3DXMATRIX m;
        return *D3DXMatrixIdentity(&m);
    }
};

TEST_F(LitMesh, DirectionalLightShinesAlongItsDirectionOverTheAmbientState)
{
    m_pDevice->SetTexture(0, nullptr);
    DrawSquare(-1.0f, Identity());
    m_pDevice->EndScene();
    // Ambient 0x14 of the render state plus half the light at a cosine of 1 / |(0.1, 0.2, 1)|.
    const double fLit = 20.0 / 255.0 + 0.5 / std::sqrt(1.05);
    // 20 / 255 + 0.5 / 1.0247 is about 0.566, which rounds to 144, so the expected grey is
    // 0xFF909090.
    const DWORD v = static_cast<DWORD>(fLit * 255.0 + 0.5);
    const DWORD expected = 0xFF000000u | v * 0x010101u;
    EXPECT_TRUE(ColourNear(Pixel(400, 300), expected, 3)) << std::hex << Pixel(400, 300) << " vs " << expected;
    EXPECT_EQ(Pixel(5, 5), CLEAR_COLOUR);
}

TEST_F(LitMesh, AFaceTurnedFromTheLightHasOnlyTheAmbientLight)
{
    m_pDevice->SetTexture(0, nullptr);
    // The angle between normal and light now gives a negative cosine, which counts as zero. The
    // square is still drawn, because culling goes by winding and not by normals.
    DrawSquare(1.0f, Identity());
    m_pDevice->EndScene();
    EXPECT_TRUE(ColourNear(Pixel(400, 300), 0xFF141414, 2)) << std::hex << Pixel(400, 300);
}

TEST_F(LitMesh, CounterClockwiseFacesAreCulled)
{
    m_pDevice->SetTexture(0, nullptr);
    // The normals still face the light, so only culling can leave the clear colour in the middle.
    DrawSquare(-1.0f, Identity(), true);
    m_pDevice->EndScene();
    EXPECT_EQ(Pixel(400, 300), CLEAR_COLOUR);
}

TEST_F(LitMesh, TurnedAndTexturedMesh)
{
    m_pDevice->SetTexture(0, MakeTexture(16, 16, Checker(16, 16)));
    D3DXMATRIX scale, turn, move, world;
    D3DXMatrixScaling(&scale, 0.25f, 0.25f, 0.25f);
    D3DXMatrixRotationYawPitchRoll(&turn, 0.6f, 0.3f, 0.2f);
    D3DXMatrixTranslation(&move, 100, 50, 0);
    // Vectors are rows, so the leftmost matrix acts first: shrink to 200 units, turn in place,
    // then move. Another order would also scale or swing the offset of (100, 50).
    world = scale * turn * move;
    DrawSquare(-1.0f, world);
    m_pDevice->EndScene();
    ExpectPicture("lit_mesh", 390, 245, 80, 80, 6);
}

TEST_F(Image, SnapshotCopiesTheTargetAtHalfSize)
{
    m_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    DrawSprite(Solid(0xFFFF0000, 8, 8), nullptr, 0, 0);
    // Sends the sprite out before the texture stage is changed by hand for the quads.
    m_pSprite->Flush();
    m_pDevice->SetTexture(0, nullptr);
    // Each quarter gets its own content and the lower right keeps the clear colour, so a flipped
    // or shifted copy fails at least one check.
    DrawScreenQuad(400, 0, 800, 300, 0xFF00FF00);
    DrawScreenQuad(0, 300, 400, 600, 0xFF0000FF);
    m_pSprite->End();
    m_pDevice->EndScene();

    IDirect3DTexture9* pSnapshot = nullptr;
    ASSERT_NO_FATAL_FAILURE(CopySnapshot(&pSnapshot));

    // Drawn back over the whole screen from the part of the texture that holds it.
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    m_pDevice->BeginScene();
    m_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    m_pDevice->SetTexture(0, pSnapshot);
    // 400 / 512 = 0.78125 and 300 / 512 = 0.5859375: the part of the texture the snapshot fills,
    // stretched back to full size.
    DrawScreenQuad(0, 0, 800, 600, 0xFFFFFFFF, 0.78125f, 0.5859375f);
    m_pSprite->End();
    m_pDevice->EndScene();
    // The 8x8 sprite is 4x4 in the snapshot and 8x8 again here, so (4, 4) is its middle.
    EXPECT_TRUE(ColourNear(Pixel(4, 4), 0xFFFF0000, 3)) << std::hex << Pixel(4, 4);
    EXPECT_TRUE(ColourNear(Pixel(600, 150), 0xFF00FF00, 3)) << std::hex << Pixel(600, 150);
    EXPECT_TRUE(ColourNear(Pixel(200, 450), 0xFF0000FF, 3)) << std::hex << Pixel(200, 450);
    EXPECT_TRUE(ColourNear(Pixel(600, 450), CLEAR_COLOUR, 3)) << std::hex << Pixel(600, 450);
}

// The back buffer has no alpha: a translucent layer over a cleared screen still gives an opaque
// snapshot, which then covers whatever is drawn under it.
TEST_F(Image, ASnapshotOfTranslucentDrawingIsOpaque)
{
    // Ends the scene SetUp opened, so that the target can be cleared to alpha 0 and a new scene
    // begun on it.
    m_pDevice->EndScene();
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1.0f, 0);
    m_pDevice->BeginScene();
    m_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    m_pDevice->SetTexture(0, nullptr);
    DrawScreenQuad(0, 0, 400, 600, 0xFF0000FF);
    // Half-transparent white over everything: the left half becomes about 0xFF8080FF, the right
    // half about 0xFF808080.
    DrawScreenQuad(0, 0, 800, 600, 0x80FFFFFF);
    m_pSprite->End();
    m_pDevice->EndScene();
    // Read before the next clear, as these pixels are the reference for the redrawn snapshot.
    const DWORD left = Pixel(100, 100), right = Pixel(600, 100);

    IDirect3DTexture9* pSnapshot = nullptr;
    ASSERT_NO_FATAL_FAILURE(CopySnapshot(&pSnapshot));

    // Red shows any alpha lost in the copy: at alpha 0x80 the right half would come back with red
    // near 191 instead of 128.
    m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    m_pDevice->BeginScene();
    m_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
    m_pDevice->SetTexture(0, pSnapshot);
    DrawScreenQuad(0, 0, 800, 600, 0xFFFFFFFF, 0.78125f, 0.5859375f);
    m_pSprite->End();
    m_pDevice->EndScene();
    EXPECT_TRUE(ColourNear(Pixel(100, 100), left, 4)) << std::hex << Pixel(100, 100) << " vs " << left;
    EXPECT_TRUE(ColourNear(Pixel(600, 100), right, 4)) << std::hex << Pixel(600, 100) << " vs " << right;
}

} // namespace
