// The chapters' backdrops (sets 4c + 17): each chapter's shore in three pictures, as the player
// restores it stage by stage, with the decorations that stand on it.
#pragma once

#include "scenery.h"

// Fills animations 0 to 2 of the chapter's set with its three opaque 800 x 600 pictures, on textures of
// their own whose free space takes the decorations. A decoration that is an object of the hidden-object
// scene replaces that step's frame and keeps its tag, so that the scene still plays.
void AddChapterBackdrops(SSpriteSet& set, int nChapter, std::vector<SNamedTexture>* pTextures);

// The far part of each chapter's shore at a stage, beyond the near bank where things hide: the level
// screen's chapter pictures show the same places from their own banks.
void DrawReedShoreView(CImage& image, int nStage);
void DrawWillowHollowView(CImage& image, int nStage);
void DrawOldMillView(CImage& image, int nStage);
void DrawLanternIsleView(CImage& image, int nStage);
