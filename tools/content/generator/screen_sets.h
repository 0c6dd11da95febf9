// The sets of the main menu (35), the level screen's panel (38) and its chapter pictures (42 to 46),
// painted with textures of their own, which the media pack stores by name.
#pragma once

#include "art.h"
#include "writers/sprite_writer.h"

#include <map>
#include <string>
#include <vector>

struct SScreenSets
{
    std::map<int, SSpriteSet> m_Sets; // by media-pack entry
    std::vector<SNamedTexture> m_Textures;
};

SScreenSets BuildScreenSets(const SFaces& faces);

// What each builder adds; BuildScreenSets gathers them.
void AddMenuSet(const SFaces& faces, SScreenSets& sets);
void AddLevelPanelSet(SScreenSets& sets);
void AddChapterPictureSets(SScreenSets& sets);
