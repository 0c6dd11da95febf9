// The things of the hidden-object scenes: the items put together from parts, and the targets they are
// used on, each painted before and after.
#pragma once

#include "scenery.h"

enum EItem
{
    ItemHammer,
    ItemTaper,
    ItemKey,
    ItemCan,
    ItemLantern,
    ItemCog,
    ItemKettle,
    ItemBroom,
    ItemOar,
    ItemBucket,
};
// The whole item centred on (cx, cy), about s across.
void PaintItem(EItem item, CImage& image, float cx, float cy, float s);
// The direction across which the item is cut into its parts: along its length.
float ItemAxis(EItem item);

enum ETarget
{
    TargetFirePit, // a cold ring of stones, lit after
    TargetHearth,  // cold logs in a fireplace, burning after
    TargetPlank,   // a broken board, mended after
    TargetChest,   // a locked chest, open and glowing after
    TargetFlowers, // a pot of wilted stems, in bloom after
    TargetHook,    // an empty bracket, holding a lit lantern after
    TargetGear,    // a bare axle, with its cog after
    TargetLitter,  // a heap of storm litter, swept away after
    TargetBoat,    // a boat without oars, with them after
    TargetTrough,  // an empty basin, filled after
    TargetLampPost,
    TargetChimney, // a chimney pot stopped with twigs, warm after
    TargetStand,   // an empty cushion on a stand, where a treasure is set after
};
// The target standing on (x, y), its ground point, at scale s; bAfter paints what the item made of it.
void PaintTarget(ETarget target, CImage& image, float x, float y, float s, bool bAfter);

// A part trapped in a tangle of rope, drawn over it: what another item has to cut free.
void PaintTangle(CImage& image, float cx, float cy, float rx, float ry, uint32_t nSeed);
// Something lying over a part that an item clears away: a heap of leaves, a plank or a sack.
void PaintHeap(CImage& image, float cx, float cy, float w, float h, int nLook, uint32_t nSeed);
// A small thing in front of a part's corner: a tuft of grass, a leaf, a stone or a shaving of wood.
void PaintTuft(CImage& image, float cx, float cy, float s, int nLook, uint32_t nSeed);
