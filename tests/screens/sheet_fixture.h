// Media packs of the screen tests' own, made with the content kit's writers: small sheets where every
// step picture has its own place on one texture, so that the source rectangle of a draw tells which
// animation and step it shows.
#pragma once

#include "platform/types.h"
#include "support/picture_set.h"
#include "writers/image.h"
#include "writers/pack_writer.h"
#include "writers/sprite_writer.h"

#include <cstdio>
#include <map>
#include <string>
#include <sys/stat.h>
#include <utility>

// Where step s of animation a lies on a picture sheet's texture (512 x 256).
inline SSpriteRect PictureRect(int a, int s) { return {0, 2 + s * 24, 2 + a * 16, 8 + s % 8, 8 + a % 5}; }

// The animation and step whose picture a source rectangle cuts; (-1, -1) for none.
inline std::pair<int, int> PictureAt(const RECT& source)
{
    for (int a = 0; a < 16; ++a)
        for (int s = 0; s < 20; ++s)
        {
            const SSpriteRect r = PictureRect(a, s);
            if (source.left == r.m_nX && source.top == r.m_nY && source.right == r.m_nX + r.m_nW &&
                source.bottom == r.m_nY + r.m_nH)
                return {a, s};
        }
    return {-1, -1};
}

// A small picture for the indexes a test leaves empty, so that the pack has no hole.
inline Bytes FillerPicture() { return CImage(4, 4).EncodePng(); }

// Writes <folder>/Resources/media.qlp with the given entries by index and a filler in every other index
// below the highest.
inline bool WriteMediaPack(const std::string& folder, const std::map<int, std::pair<std::string, Bytes>>& entries)
{
    CPackWriter pack(1);
    const int nLast = entries.empty() ? -1 : entries.rbegin()->first;
    for (int i = 0; i <= nLast; ++i)
    {
        const auto it = entries.find(i);
        if (it != entries.end())
            pack.SetEntry(i, it->second.first, it->second.second);
        else
        {
            char szName[32];
            std::snprintf(szName, sizeof(szName), "filler%02d.png", i);
            pack.SetEntry(i, szName, FillerPicture());
        }
    }
    mkdir((folder + "/Resources").c_str(), 0700);
    return SaveBytes(folder + "/Resources/media.qlp", pack.Build());
}
