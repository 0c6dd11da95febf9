/*
 * Does the colour, vector and matrix arithmetic on the CPU. The matrix builders write through pOut
 * and return it, so calls can be nested. Most start from D3DXMatrixIdentity and overwrite just the
 * entries they need, so entries they do not mention keep their identity values; the perspective
 * matrix starts from zero instead. Angles are in radians.
 */
#include "platform/math.h"

#include <cmath>

namespace
{

DWORD ChannelByte(float v)
{
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<DWORD>(v * 255.0f + 0.5f);
}

// The order matters: x cross y is +z, y cross x is -z.
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

D3DXCOLOR::D3DXCOLOR(DWORD argb)
    : r(((argb >> 16) & 0xFF) / 255.0f), g(((argb >> 8) & 0xFF) / 255.0f), b((argb & 0xFF) / 255.0f),
      a(((argb >> 24) & 0xFF) / 255.0f)
{
}

D3DXCOLOR::operator DWORD() const
{
    return (ChannelByte(a) << 24) | (ChannelByte(r) << 16) | (ChannelByte(g) << 8) | ChannelByte(b);
}

// With row vectors the left factor acts first: v * (A * B) equals (v * A) * B.
D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& other) const
{
    D3DXMATRIX out;
    D3DXMatrixMultiply(&out, this, &other);
    return out;
}

// Compares exactly, without tolerance, so matrices reached by different calculations may differ
// through rounding alone.
bool D3DXMATRIX::operator==(const D3DXMATRIX& other) const
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != other.m[i][j])
                return false;
    return true;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            pOut->m[i][j] = i == j ? 1.0f : 0.0f;
    return pOut;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2)
{
    // Computed into a copy so that the result may be one of the factors.
    D3DXMATRIX out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.m[i][j] = pM1->m[i][0] * pM2->m[0][j] + pM1->m[i][1] * pM2->m[1][j] + pM1->m[i][2] * pM2->m[2][j] +
                          pM1->m[i][3] * pM2->m[3][j];
    *pOut = out;
    return pOut;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* pOut, float sx, float sy, float sz)
{
    D3DXMatrixIdentity(pOut);
    pOut->_11 = sx;
    pOut->_22 = sy;
    pOut->_33 = sz;
    return pOut;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, float x, float y, float z)
{
    D3DXMatrixIdentity(pOut);
    // The offset sits in the fourth row, where the vector's w of 1 picks it up.
    pOut->_41 = x;
    pOut->_42 = y;
    pOut->_43 = z;
    return pOut;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* pOut, float fYaw, float fPitch, float fRoll)
{
    // Roll about z, then pitch about x, then yaw about y.
    const float sy = std::sin(fYaw), cy = std::cos(fYaw);
    const float sp = std::sin(fPitch), cp = std::cos(fPitch);
    const float sr = std::sin(fRoll), cr = std::cos(fRoll);
    D3DXMatrixIdentity(pOut);
    // These are the entries of Rz * Rx * Ry multiplied out. As a check of the signs, a yaw of 90
    // degrees alone takes (0, 0, 1) to (1, 0, 0), and a pitch of 90 degrees alone takes it to (0,
    // -1, 0).
    pOut->_11 = cr * cy + sr * sp * sy;
    pOut->_12 = sr * cp;
    pOut->_13 = sr * sp * cy - cr * sy;
    pOut->_21 = cr * sp * sy - sr * cy;
    pOut->_22 = cr * cp;
    pOut->_23 = sr * sy + cr * sp * cy;
    pOut->_31 = cp * sy;
    pOut->_32 = -sp;
    pOut->_33 = cp * cy;
    return pOut;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp)
{
    D3DXVECTOR3 zaxis(pAt->x - pEye->x, pAt->y - pEye->y, pAt->z - pEye->z);
    D3DXVec3Normalize(&zaxis, &zaxis);
    // The up vector need not be perpendicular to the view direction but must not be parallel to
    // it: the cross product would be zero, and the x and y axes with it.
    D3DXVECTOR3 xaxis = Cross(*pUp, zaxis);
    D3DXVec3Normalize(&xaxis, &xaxis);
    D3DXVECTOR3 yaxis = Cross(zaxis, xaxis);
    D3DXMatrixIdentity(pOut);
    // The axes go in as columns, which is the inverse of the camera's rotation, and the fourth row
    // moves the eye to the origin. For an eye at (0, 0, -5) looking at the origin with y up, _43
    // is 5, so the origin lands 5 in front of the camera.
    pOut->_11 = xaxis.x;
    pOut->_21 = xaxis.y;
    pOut->_31 = xaxis.z;
    pOut->_12 = yaxis.x;
    pOut->_22 = yaxis.y;
    pOut->_32 = yaxis.z;
    pOut->_13 = zaxis.x;
    pOut->_23 = zaxis.y;
    pOut->_33 = zaxis.z;
    pOut->_41 = -Dot(xaxis, *pEye);
    pOut->_42 = -Dot(yaxis, *pEye);
    pOut->_43 = -Dot(zaxis, *pEye);
    return pOut;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, float fFovY, float fAspect, float fNear, float fFar)
{
    const float yscale = 1.0f / std::tan(fFovY / 2.0f);
    *pOut = D3DXMATRIX();
    pOut->_11 = yscale / fAspect;
    pOut->_22 = yscale;
    // Since _34 is 1 and _44 is 0, w becomes the view depth. With near 1 and far 101, _33 is 1.01
    // and _43 is -1.01: z = 1 gives 0, and z = 101 gives 101, which divided by w is 1.
    pOut->_33 = fFar / (fFar - fNear);
    pOut->_34 = 1.0f;
    pOut->_43 = -fNear * fFar / (fFar - fNear);
    return pOut;
}

D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* pOut, float l, float r, float b, float t, float zn, float zf)
{
    D3DXMatrixIdentity(pOut);
    // Maps l..r and b..t to -1..1 and zn..zf to 0..1, so the ends of each pair must differ. For l
    // = 0 and r = 800, x = 400 gives 400 / 400 - 1 = 0. Passing b = 600 and t = 0 makes y run
    // downwards, with y = 0 at +1.
    pOut->_11 = 2.0f / (r - l);
    pOut->_22 = 2.0f / (t - b);
    pOut->_33 = 1.0f / (zf - zn);
    pOut->_41 = (l + r) / (l - r);
    pOut->_42 = (t + b) / (b - t);
    pOut->_43 = zn / (zn - zf);
    return pOut;
}

D3DXMATRIX* D3DXMatrixAffineTransformation2D(D3DXMATRIX* pOut, float fScaling, const D3DXVECTOR2* pRotationCenter,
                                             float fRotation, const D3DXVECTOR2* pTranslation)
{
    const float s = std::sin(fRotation), c = std::cos(fRotation);
    D3DXMatrixIdentity(pOut);
    pOut->_11 = fScaling * c;
    pOut->_12 = fScaling * s;
    pOut->_21 = -fScaling * s;
    pOut->_22 = fScaling * c;
    if (pRotationCenter)
    {
        // Rotating about the centre: move it to the origin, turn, move it back.
        const float cx = pRotationCenter->x, cy = pRotationCenter->y;
        // The centre enters unscaled, so scaling is about the origin and only the turn is about
        // the centre. With scale 2, 90 degrees and centre (10, 0), the point (10, 0) is scaled to
        // (20, 0) and turned to (10, 10).
        pOut->_41 = cx - (cx * c - cy * s);
        pOut->_42 = cy - (cx * s + cy * c);
    }
    if (pTranslation)
    {
        pOut->_41 += pTranslation->x;
        pOut->_42 += pTranslation->y;
    }
    return pOut;
}

D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* pOut, const D3DXVECTOR2* pV)
{
    const float len = std::sqrt(pV->x * pV->x + pV->y * pV->y);
    // A zero vector stays zero rather than turning into NaNs.
    *pOut = len > 0.0f ? D3DXVECTOR2(pV->x / len, pV->y / len) : D3DXVECTOR2(0.0f, 0.0f);
    return pOut;
}

// The length is taken before anything is written, so pOut may be pV, as the look-at matrix relies
// on.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV)
{
    const float len = std::sqrt(Dot(*pV, *pV));
    *pOut = len > 0.0f ? D3DXVECTOR3(pV->x / len, pV->y / len, pV->z / len) : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    return pOut;
}

D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* pOut, const D3DXVECTOR3* pV, const D3DXMATRIX* pM)
{
    const D3DXVECTOR3 v = *pV;
    pOut->x = v.x * pM->_11 + v.y * pM->_21 + v.z * pM->_31 + pM->_41;
    pOut->y = v.x * pM->_12 + v.y * pM->_22 + v.z * pM->_32 + pM->_42;
    pOut->z = v.x * pM->_13 + v.y * pM->_23 + v.z * pM->_33 + pM->_43;
    // For a matrix without projection w stays 1; after a perspective matrix the caller has to
    // divide by it.
    pOut->w = v.x * pM->_14 + v.y * pM->_24 + v.z * pM->_34 + pM->_44;
    return pOut;
}

D3DXVECTOR2* D3DXVec2Hermite(D3DXVECTOR2* pOut, const D3DXVECTOR2* pV1, const D3DXVECTOR2* pT1, const D3DXVECTOR2* pV2,
                             const D3DXVECTOR2* pT2, float s)
{
    const float s2 = s * s, s3 = s2 * s;
    // At s = 0 only h1 is 1, giving the first point, and at s = 1 only h3 is, giving the second;
    // at 0.5 the weights are 0.5, 0.125, 0.5 and -0.125. The inputs are copied next, so pOut may
    // be one of them.
    const float h1 = 2 * s3 - 3 * s2 + 1, h2 = s3 - 2 * s2 + s, h3 = -2 * s3 + 3 * s2, h4 = s3 - s2;
    const D3DXVECTOR2 v1 = *pV1, t1 = *pT1, v2 = *pV2, t2 = *pT2;
    pOut->x = h1 * v1.x + h2 * t1.x + h3 * v2.x + h4 * t2.x;
    pOut->y = h1 * v1.y + h2 * t1.y + h3 * v2.y + h4 * t2.y;
    return pOut;
}
