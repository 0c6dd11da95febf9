// A frame recorded on the recording device, replayed by a plain GL loop: each draw is placed on the
// screen once, as the device's transforms would place it, and kept in runs of one texture, blend and
// primitive; each frame lays the vertices out again and draws each run with one glDrawArrays.
#pragma once

#include "platform/gl.h"
#include "platform/graphics.h"
#include "platform/math.h"
#include "platform/recording_device.h"

#include <cstddef>
#include <vector>

struct SPlainVertex
{
    float x, y, z;
    BYTE rgba[4];
    float u, v;
};

// The vertices of one texture (0 for none) under one blend, drawn as one primitive.
struct SPlainRun
{
    unsigned int m_uTexture;
    bool m_bBlend;
    DWORD m_dwSrcBlend, m_dwDestBlend;
    GLenum m_eMode;
    size_t m_nFirst, m_nCount;
};

inline GLenum GlBlend(DWORD dwBlend)
{
    switch (dwBlend)
    {
    case D3DBLEND_ZERO:
        return GL_ZERO;
    case D3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    default:
        return GL_ONE;
    }
}

class CPlainFrame
{
public:
    // One recorded draw with the GL name of its texture: a sprite as a quad, the other draws as
    // triangles. Clears and copies add nothing.
    void Add(const SDrawRecord& d, unsigned int uTexture)
    {
        std::vector<SPlainVertex> placed;
        for (const SRecordedVertex& v : d.m_Vertices)
            placed.push_back(Place(d, v));
        if (d.m_eKind == DRAW_SPRITE)
        {
            Append(d, uTexture, GL_QUADS, placed, {0, 1, 2, 3});
            return;
        }
        if (d.m_eKind != DRAW_PRIMITIVE && d.m_eKind != DRAW_INDEXED && d.m_eKind != DRAW_BUFFERS)
            return;
        std::vector<size_t> order;
        for (size_t i = 0; i < (d.m_Indices.empty() ? placed.size() : d.m_Indices.size()); ++i)
            order.push_back(d.m_Indices.empty() ? i : d.m_Indices[i]);
        std::vector<size_t> triangles;
        for (UINT t = 0; t < d.m_uPrimitiveCount; ++t)
        {
            size_t a = 0, b = 0, c = 0;
            if (d.m_ePrimitive == D3DPT_TRIANGLESTRIP)
            {
                // Every other triangle of a strip turns the other way; the first corner keeps its place.
                a = t;
                b = t % 2 ? t + 2 : t + 1;
                c = t % 2 ? t + 1 : t + 2;
            }
            else if (d.m_ePrimitive == D3DPT_TRIANGLEFAN)
            {
                b = t + 1;
                c = t + 2;
            }
            else if (d.m_ePrimitive == D3DPT_TRIANGLELIST)
            {
                a = 3 * t;
                b = a + 1;
                c = a + 2;
            }
            else
                return;
            if (c >= order.size())
                return;
            triangles.insert(triangles.end(), {order[a], order[b], order[c]});
        }
        Append(d, uTexture, GL_TRIANGLES, placed, triangles);
    }

    // Draws the frame over the plain loop's state (BeginPlainGlFrame with rows from the top), each
    // texture's filters left as they were set when it was made.
    void Draw()
    {
        // The vertices are laid out again every frame, as a batch would lay them out.
        m_Scratch.resize(m_Vertices.size());
        for (size_t i = 0; i < m_Vertices.size(); ++i)
            m_Scratch[i] = m_Vertices[i];
        if (m_Scratch.empty())
            return;
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(SPlainVertex), &m_Scratch[0].x);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(SPlainVertex), m_Scratch[0].rgba);
        glTexCoordPointer(2, GL_FLOAT, sizeof(SPlainVertex), &m_Scratch[0].u);
        bool bTextured = true, bBlend = true;
        for (const SPlainRun& run : m_Runs)
        {
            if (run.m_bBlend != bBlend)
            {
                bBlend = run.m_bBlend;
                bBlend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
            }
            glBlendFunc(GlBlend(run.m_dwSrcBlend), GlBlend(run.m_dwDestBlend));
            if ((run.m_uTexture != 0) != bTextured)
            {
                bTextured = run.m_uTexture != 0;
                bTextured ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D);
            }
            if (bTextured)
                glBindTexture(GL_TEXTURE_2D, run.m_uTexture);
            glDrawArrays(run.m_eMode, static_cast<GLint>(run.m_nFirst), static_cast<GLsizei>(run.m_nCount));
        }
        if (!bBlend)
            glEnable(GL_BLEND);
        if (!bTextured)
            glEnable(GL_TEXTURE_2D);
    }

    size_t CountQuads() const { return Count(GL_QUADS) / 4; }
    size_t CountTriangles() const { return Count(GL_TRIANGLES) / 3; }
    size_t CountRuns() const { return m_Runs.size(); }

private:
    // Where the device puts a vertex on its 800 x 600 target, in GL's window coordinates, whose rows
    // run from the top of the picture: screen pixels as they are, other vertices through the world,
    // view and projection and the half-pixel move of the device's clip space.
    static SPlainVertex Place(const SDrawRecord& d, const SRecordedVertex& v)
    {
        const float W = 800, H = 600;
        SPlainVertex out = {
            v.x, v.y, v.z, {BYTE(v.colour >> 16), BYTE(v.colour >> 8), BYTE(v.colour), BYTE(v.colour >> 24)}, v.u, v.v};
        if (d.m_dwFVF & D3DFVF_XYZRHW)
            return out;
        const D3DXMATRIX m = d.m_mWorld * d.m_mView * d.m_mProjection;
        D3DXVECTOR4 clip;
        const D3DXVECTOR3 position(v.x, v.y, v.z);
        D3DXVec3Transform(&clip, &position, &m);
        const float w = clip.w != 0 ? clip.w : 1;
        out.x = (clip.x / w + 1) * W / 2 + 0.5f;
        out.y = (1 - clip.y / w) * H / 2 + 0.5f;
        out.z = clip.z / w;
        return out;
    }

    void Append(const SDrawRecord& d, unsigned int uTexture, GLenum eMode, const std::vector<SPlainVertex>& placed,
                const std::vector<size_t>& order)
    {
        if (order.empty())
            return;
        for (size_t i : order)
            if (i >= placed.size())
                return;
        const SPlainRun* pLast = m_Runs.empty() ? nullptr : &m_Runs.back();
        if (!pLast || pLast->m_uTexture != uTexture || pLast->m_bBlend != d.m_bBlend ||
            pLast->m_dwSrcBlend != d.m_dwSrcBlend || pLast->m_dwDestBlend != d.m_dwDestBlend || pLast->m_eMode != eMode)
            m_Runs.push_back({uTexture, d.m_bBlend, d.m_dwSrcBlend, d.m_dwDestBlend, eMode, m_Vertices.size(), 0});
        for (size_t i : order)
            m_Vertices.push_back(placed[i]);
        m_Runs.back().m_nCount += order.size();
    }

    size_t Count(GLenum eMode) const
    {
        size_t n = 0;
        for (const SPlainRun& run : m_Runs)
            n += run.m_eMode == eMode ? run.m_nCount : 0;
        return n;
    }

    std::vector<SPlainVertex> m_Vertices;
    std::vector<SPlainRun> m_Runs;
    std::vector<SPlainVertex> m_Scratch;
};
