// The interface set (entry 54): every picture the windows draw, the two cursors and the two speakers
// of the conversations, on one texture, each as large as the game draws it.
#pragma once

#include "writers/image.h"
#include "writers/sprite_writer.h"

struct SInterfaceSet
{
    SSpriteSet m_Set;
    CImage m_Texture{1024, 512};
};

SInterfaceSet BuildInterfaceSet(const char* pszTextureName);
