// The effects set (entry 56): the ribbons of the light trails and the pictures of every particle, on
// one texture, so that a pass of particles is one run of the sprite batch.
#pragma once

#include "writers/image.h"
#include "writers/sprite_writer.h"

// The 512 x 512 texture: its top quarter holds the 16 ribbon columns of 32 pixels, each the same all
// along v, soft across u and clear at its sides (column 0 warm white, 1 cool blue); the pictures lie
// below. Light is near-white on transparent black, for additive drawing under a tint; the pieces,
// shards, chips, the arrow and the petals are opaque with the ink outline.
struct SEffectsSet
{
    SSpriteSet m_Set;
    CImage m_Texture{512, 512};
};

constexpr int kRibbonColumns = 16;
constexpr int kRibbonColumnWidth = 32;
constexpr int kRibbonHeight = 128;

SEffectsSet BuildEffectsSet(const char* pszTextureName);
