#include "screen_sets.h"

#include <thread>

SScreenSets BuildScreenSets(const SFaces& faces)
{
    // The chapter pictures take longest; they are painted beside the rest.
    SScreenSets sets, chapters;
    std::thread thread([&chapters] { AddChapterPictureSets(chapters); });
    AddMenuSet(faces, sets);
    AddLevelPanelSet(sets);
    thread.join();
    sets.m_Sets.insert(chapters.m_Sets.begin(), chapters.m_Sets.end());
    for (SNamedTexture& picture : chapters.m_Textures)
        sets.m_Textures.push_back(std::move(picture));
    return sets;
}
