// A sprite set for drawing tests: every animation up to a count, each of the same number of steps, each
// step one picture of its own at the origin, cut where the layout function puts it, so that every draw
// tells which picture it was.
#pragma once

#include "writers/sprite_writer.h"

#include <string>
#include <vector>

inline SSpriteSet PictureSet(const std::string& texture, int nAnims, int nSteps, SSpriteRect (*pfnRect)(int, int))
{
    SSpriteSet set;
    set.m_Textures.push_back(texture);
    for (int a = 0; a < nAnims; ++a)
    {
        std::vector<int> steps;
        for (int s = 0; s < nSteps; ++s)
        {
            const SSpriteRect r = pfnRect(a, s);
            steps.push_back(AddStep(set, AddPicture(set, 0, r.m_nX, r.m_nY, r.m_nW, r.m_nH)));
        }
        AddAnimation(set, steps);
    }
    return set;
}
