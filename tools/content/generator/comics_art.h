// The comics: the frame mask round the panel window and the eight sets of slides that the intro and
// the ending play, three slides a set (two in the intro's last).
#pragma once

#include "scenery.h"

// The panel window on the screen, which the mask leaves open and every slide's picture covers.
constexpr int kWindowLeft = 65, kWindowTop = 130, kWindowRight = 735, kWindowBottom = 470;

// Entry 3, 5, ... 17: animations 0 to 2 hold the steps of the set's slides, each centred on its origin;
// animation 3 the two covers, one colour, from their origin.
SSpriteSet BuildComicSet(int nEntry, std::vector<SNamedTexture>* pTextures);
