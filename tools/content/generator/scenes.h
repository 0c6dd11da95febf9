// The hidden-object scenes of the opening sets (4c + 16) and the chapter sets (4c + 17). Each object of
// a scene is a step of its objects animation whose frame draws it at its screen place and whose box is
// where it is clicked; the step's tag is its flag word.
#pragma once

#include "board_art.h"
#include "scenery.h"

#include <cstdint>

// The flag word of a scene object: kind (0 a part, 1 a target, 2 a part that another item frees, 3
// scenery), slot (15 for scenery), part number, visible at the start, its group and the group it
// triggers when it is used as a target.
uint32_t SceneTag(int nKind, int nSlot, int nPart, bool bVisible, int nGroup = 0, int nTriggers = 0);
inline int TagKind(uint32_t t) { return static_cast<int>(t & 3); }
inline int TagSlot(uint32_t t) { return static_cast<int>((t >> 2) & 15); }
inline int TagPart(uint32_t t) { return static_cast<int>((t >> 6) & 15); }
inline bool TagVisible(uint32_t t) { return ((t >> 10) & 3) != 0; }
inline int TagGroup(uint32_t t) { return static_cast<int>((t >> 12) & 15); }
inline int TagTriggers(uint32_t t) { return static_cast<int>((t >> 16) & 15); }

// The opening scene of chapter c: its picture in animation 0, the items in 1, the objects in 2 and the
// drifting picture and the glow of chapter 2's cottage in 3.1 and 12.0.
void AddOpeningScene(SSpriteSet& set, int nChapter, std::vector<SNamedTexture>* pTextures);
// The chapter set's three scenes over its stage pictures: items 3 to 5 (3 and 5 the treasures, which
// get their whole picture as a fourth piece), objects 6 to 8, the emblem (9), the finale pictures
// (10.4 to 10.7) and, on chapter 2, the drifting picture and the pool's glow (11.1, 12.0).
void AddChapterScenes(SSpriteSet& set, int nChapter, const STreasures& treasures,
                      std::vector<SNamedTexture>* pTextures);
// The interlude's top bar in the in-game set (animation 2) and the hint ring (animation 3).
void AddInterludeBar(SSpriteSet& set, std::vector<SNamedTexture>* pTextures);
