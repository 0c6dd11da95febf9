// The D3DX matrix and vector functions against values worked out by hand.
#include "platform/math.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

// Feeds small inputs to the matrix, vector and colour functions and compares the results with
// exact or nearly exact numbers. Matrix tests build a matrix, send points through Apply and check
// them with ExpectPoint, reading single matrix elements where the layout itself matters. Vectors
// are rows, so in a product the left matrix acts first. The tests share no state and can run in
// any order.
const float PI = 3.14159265f;

// Transforms (x, y, z, 1) and divides by w. Affine matrices leave w at 1; for a projection the
// division gives the final clip position. The result must not have w = 0.
D3DXVECTOR3 Apply(const D3DXMATRIX& m, float x, float y, float z)
{
    D3DXVECTOR4 out;
    D3DXVECTOR3 v(x, y, z);
    D3DXVec3Transform(&out, &v, &m);
    return D3DXVECTOR3(out.x / out.w, out.y / out.w, out.z / out.w);
}

// The tolerance is absolute. Near 2530 neighbouring floats are about 0.00024 apart, so there it
// accepts only the exact value.
void ExpectPoint(const D3DXVECTOR3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}

TEST(Math, AffineTransformation2DScalesThenTurnsAboutTheCentreThenMoves)
{
    D3DXMATRIX m;
    D3DXVECTOR2 move(10, 20);
    D3DXMatrixAffineTransformation2D(&m, 2.0f, nullptr, PI / 2, &move);
    EXPECT_NEAR(m._11, 0.0f, 1e-6f);
    EXPECT_NEAR(m._12, 2.0f, 1e-6f);
    EXPECT_NEAR(m._21, -2.0f, 1e-6f);
    EXPECT_NEAR(m._22, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m._41, 10.0f);
    EXPECT_FLOAT_EQ(m._42, 20.0f);
    EXPECT_FLOAT_EQ(m._33, 1.0f);
    // (1, 0) scaled to (2, 0), turned a quarter to (0, 2), moved to (10, 22).
    ExpectPoint(Apply(m, 1, 0, 0), 10, 22, 0);

    // About a centre the centre itself stays put, and the scale acts before the turn.
    D3DXVECTOR2 centre(4, 6);
    D3DXMatrixAffineTransformation2D(&m, 1.0f, &centre, PI / 2, nullptr);
    ExpectPoint(Apply(m, 4, 6, 0), 4, 6, 0);
    // The offset from the centre is (1, 0); a quarter turn makes it (0, 1), which gives (4, 7).
    ExpectPoint(Apply(m, 5, 6, 0), 4, 7, 0);
    // The scale acts on x and y only, so z = 5 comes through unchanged.
    D3DXMatrixAffineTransformation2D(&m, 3.0f, nullptr, 0.0f, nullptr);
    ExpectPoint(Apply(m, 1, 2, 5), 3, 6, 5);
}

TEST(Math, YawPitchRollTurnsRollThenPitchThenYaw)
{
    struct SCase
    {
        // The first three cases turn about one axis each and fix the direction. The last two fix
        // the order: with yaw before pitch, (0, 1, 0) would end at (0, 0, 1) instead of (1, 0, 0).
        float yaw, pitch, roll;
        D3DXVECTOR3 in, out;
    } cases[] = {
        {PI / 2, 0, 0, {0, 0, 1}, {1, 0, 0}},      {0, PI / 2, 0, {0, 1, 0}, {0, 0, 1}},
        {0, 0, PI / 2, {1, 0, 0}, {0, 1, 0}},      {PI / 2, PI / 2, 0, {0, 1, 0}, {1, 0, 0}},
        {PI / 2, 0, PI / 2, {1, 0, 0}, {0, 1, 0}},
    };
    for (const SCase& c : cases)
    {
        D3DXMATRIX m;
        D3DXMatrixRotationYawPitchRoll(&m, c.yaw, c.pitch, c.roll);
        ExpectPoint(Apply(m, c.in.x, c.in.y, c.in.z), c.out.x, c.out.y, c.out.z);
    }
}

TEST(Math, LookAtAndPerspectiveOfTheTransitionCamera)
{
    D3DXMATRIX view;
    D3DXVECTOR3 eye(0, 0, -2500), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    ExpectPoint(Apply(view, 0, 0, 0), 0, 0, 2500);
    ExpectPoint(Apply(view, 10, 20, 30), 10, 20, 2530);

    // Seen from the side, looking along +x: +z of the world is to the camera's left.
    D3DXVECTOR3 side(-5, 0, 0);
    D3DXMatrixLookAtLH(&view, &side, &at, &up);
    ExpectPoint(Apply(view, 0, 0, 1), -1, 0, 5);

    D3DXMATRIX proj;
    // A 90 degree angle makes both scale factors 1. Depth 1 maps to 0 and depth 10 to 1, and z = 2
    // gives (20/9 - 10/9) / 2 = 5/9.
    D3DXMatrixPerspectiveFovLH(&proj, PI / 2, 1.0f, 1.0f, 10.0f);
    EXPECT_NEAR(proj._11, 1.0f, 1e-6f);
    EXPECT_NEAR(proj._22, 1.0f, 1e-6f);
    EXPECT_NEAR(proj._33, 10.0f / 9.0f, 1e-6f);
    EXPECT_FLOAT_EQ(proj._34, 1.0f);
    EXPECT_NEAR(proj._43, -10.0f / 9.0f, 1e-6f);
    EXPECT_FLOAT_EQ(proj._44, 0.0f);
    ExpectPoint(Apply(proj, 0, 0, 1), 0, 0, 0);
    ExpectPoint(Apply(proj, 0, 0, 10), 0, 0, 1);
    ExpectPoint(Apply(proj, 2, -2, 2), 1, -1, 5.0f / 9.0f);
}

TEST(Math, OrthoOffCenterOfTheScreenPutsPixelEdgesOnTheClipBorders)
{
    D3DXMATRIX m;
    // Bottom is larger than top, so y grows downwards as on the screen. The half-pixel shift
    // matches Direct3D 9, where pixel centres lie on whole numbers.
    D3DXMatrixOrthoOffCenterLH(&m, 0.5f, 800.5f, 600.5f, 0.5f, 0.0f, 1.0f);
    ExpectPoint(Apply(m, 0.5f, 0.5f, 0), -1, 1, 0);
    ExpectPoint(Apply(m, 800.5f, 600.5f, 1), 1, -1, 1);
    ExpectPoint(Apply(m, 400.5f, 300.5f, 0.5f), 0, 0, 0.5f);
}

TEST(Math, MultiplyScalingTranslationAndTransformWithW)
{
    D3DXMATRIX s, t, m;
    D3DXMatrixScaling(&s, 2, 3, 4);
    D3DXMatrixTranslation(&t, 5, 6, 7);
    D3DXMatrixMultiply(&m, &s, &t);
    // Scaling first gives (2, 3, 4), then the move (7, 9, 11). The other order would give (12, 21,
    // 32).
    ExpectPoint(Apply(m, 1, 1, 1), 7, 9, 11);
    EXPECT_TRUE(m == s * t);
    // The product may land in one of its factors.
    D3DXMatrixMultiply(&s, &s, &t);
    EXPECT_TRUE(s == m);

    D3DXMATRIX p = {};
    p._11 = p._22 = p._33 = 1;
    // With _34 = 1 and _44 = 0, w becomes z, here 4. A function that divided would return x =
    // 0.25.
    p._34 = 1;
    D3DXVECTOR4 out;
    D3DXVECTOR3 v(1, 2, 4);
    D3DXVec3Transform(&out, &v, &p);
    EXPECT_FLOAT_EQ(out.w, 4.0f) << "the transform keeps w and does not divide";
    EXPECT_FLOAT_EQ(out.x, 1.0f);
}

TEST(Math, NormalisationKeepsZeroVectorsFinite)
{
    D3DXVECTOR3 v(3, 4, 0), out;
    D3DXVec3Normalize(&out, &v);
    ExpectPoint(out, 0.6f, 0.8f, 0);
    D3DXVECTOR3 light(0.1f, 0.2f, 1.0f);
    D3DXVec3Normalize(&light, &light);
    EXPECT_NEAR(std::sqrt(light.x * light.x + light.y * light.y + light.z * light.z), 1.0f, 1e-6f);
    D3DXVECTOR3 zero(0, 0, 0);
    // A zero vector has no direction; the result must be zero and not the NaN of a division by its
    // length.
    D3DXVec3Normalize(&out, &zero);
    ExpectPoint(out, 0, 0, 0);
    D3DXVECTOR2 v2(0, -5), out2;
    D3DXVec2Normalize(&out2, &v2);
    EXPECT_FLOAT_EQ(out2.x, 0.0f);
    EXPECT_FLOAT_EQ(out2.y, -1.0f);
}

TEST(Math, HermiteFromZeroToOneIsTheSmoothStep)
{
    // Equal horizontal tangents make x follow s while y eases in and out. The value is not clamped
    // past the end: at s = 1.5, y is 6.75 - 6.75 = 0.
    const D3DXVECTOR2 p0(0, 0), t0(1, 0), p1(1, 1), t1(1, 0);
    for (float s : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f, 1.5f})
    {
        D3DXVECTOR2 out;
        D3DXVec2Hermite(&out, &p0, &t0, &p1, &t1, s);
        EXPECT_NEAR(out.y, 3 * s * s - 2 * s * s * s, 1e-5f) << s;
        EXPECT_NEAR(out.x, s, 1e-5f) << s;
    }
}

TEST(Math, ColourChannelsClampAndRound)
{
    D3DXCOLOR c(0x80FF4000u);
    EXPECT_FLOAT_EQ(c.a, 128 / 255.0f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_EQ(static_cast<DWORD>(c), 0x80FF4000u);
    // The constructor takes red, green, blue, alpha, while the DWORD has alpha on top. 0.5 becomes
    // 127.5 and rounds to 0x80, and 0.999 rounds to 0xFF; cutting off would give 0x7F and 0xFE.
    EXPECT_EQ(static_cast<DWORD>(D3DXCOLOR(1.5f, -0.2f, 0.5f, 0.999f)), 0xFFFF0080u);
}

} // namespace
