// The kit's helpers for building sprite sets picture by picture on one sheet.
#include "media/sprite_set.h"
#include "sprite_fixture.h"

#include <gtest/gtest.h>

namespace
{

CImage Solid(int w, int h, uint32_t rgb)
{
    CImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.Set(x, y, Rgb(rgb));
    return image;
}

TEST(SpriteSheet, PlacesPicturesInRowsWithAClearMarginAndTheSetCutsThemAgain)
{
    CSheetPacker sheet(64, 64, 2);
    SSpriteSet set;
    set.m_Textures.push_back("sheet.png");
    const int kSizes[][2] = {{20, 10}, {30, 12}, {16, 16}, {60, 8}};
    const uint32_t kColours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i)
        frames.push_back(AddPicture(set, sheet, 0, Solid(kSizes[i][0], kSizes[i][1], kColours[i]), i, -i));
    // The first two share a row; the third does not fit beside them and starts the next row below the
    // taller, and the fourth takes a row of its own.
    const int kExpected[][2] = {{2, 2}, {24, 2}, {2, 16}, {2, 34}};
    for (int i = 0; i < 4; ++i)
    {
        const SSpriteRect& r = set.m_Rects[static_cast<size_t>(i)];
        EXPECT_EQ(r.m_nX, kExpected[i][0]) << i;
        EXPECT_EQ(r.m_nY, kExpected[i][1]) << i;
        EXPECT_EQ(r.m_nW, kSizes[i][0]) << i;
        EXPECT_EQ(r.m_nH, kSizes[i][1]) << i;
        SColour c = sheet.Sheet().Get(r.m_nX, r.m_nY);
        EXPECT_EQ(Rgb(kColours[i]).r, c.r) << i;
        EXPECT_EQ(sheet.Sheet().Get(r.m_nX + r.m_nW, r.m_nY).a, 0.0f) << i;
        EXPECT_EQ(set.m_Pieces[static_cast<size_t>(i)].m_nDx, i);
    }
    const int nFirst = AddStep(set, frames[0], 5, 1, 2, 3);
    const int nSecond = AddStep(set, frames[3]);
    EXPECT_EQ(AddAnimation(set, {nFirst, nSecond}, true), 0);
    EXPECT_EQ(AddAnimation(set, {nSecond}), 1);

    CMediaFolder folder;
    CSpritePack pack;
    int k = pack.AddSet(set);
    pack.Write(folder);
    CSpriteSet sprites;
    ASSERT_EQ(sprites.Load(k), 0);
    EXPECT_EQ(sprites.GetRect(2)->m_Source.top, 16);
    EXPECT_EQ(sprites.GetFrame(3)->m_Box.m_iW, 60);
    EXPECT_EQ(sprites.GetStep(nFirst)->m_iDuration, 5);
    EXPECT_EQ(sprites.GetStep(nFirst)->m_iTag, 3);
    EXPECT_EQ(sprites.GetStep(nSecond)->m_iDuration, 10);
    EXPECT_EQ(sprites.GetAnim(0)->m_iFlags, 1);
    EXPECT_EQ(sprites.GetAnim(1)->m_iFlags, 0);
}

} // namespace
