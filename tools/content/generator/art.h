// The pictures of the data set.
#pragma once

#include "writers/image.h"

#include <string>

// The faces the kit sets its text in.
struct SFaces
{
    CFontFace m_Sans;
    CFontFace m_SansBold;
    CFontFace m_SerifBold;
    explicit SFaces(const std::string& folder);
};

// A dusk landscape over the 800 x 600 screen in the top-left of a 1024 x 1024 picture; the theme
// picks its colours and the lay of its hills.
CImage PaintBackdrop(int nTheme);
// The shared sheet of placeholder tiles: 8 x 8 tiles of 32 pixels, tile i a gem of piece colour i.
CImage PaintTiles();
CImage PaintMeshTexture();
CImage PaintComicsMask();
CImage PaintSepia(const SFaces& faces);
CImage PaintLoading(const SFaces& faces);
CImage PaintMenuLogo(const SFaces& faces, bool bLit);
CImage PaintPublisher(const SFaces& faces);
CImage PaintSpare(int nIndex);

// The main menu's parts in one 512 x 512 picture: the four round buttons (play, options, high
// scores, quit) of 112 pixels in the top row, the hanging banner of 128 x 288 and a gold emblem of
// 128 x 128 below them.
CImage PaintMenuParts();
constexpr int kMenuButtonSize = 112;
constexpr int kBannerW = 128, kBannerH = 288;
constexpr int kEmblemSize = 128;

constexpr int kTileSize = 32;
constexpr int kTileCount = 64;
