#include "screen_sets.h"

SScreenSets BuildScreenSets(const SFaces& faces)
{
    SScreenSets sets;
    AddMenuSet(faces, sets);
    AddLevelPanelSet(sets);
    return sets;
}
