// Sprite instances over writer-made sets, drawn through the sprite batch on the recording device.
#include "media/sprite.h"
#include "sprite_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{

// A set of steps of the given durations in one animation, each step moving by (dx, dy) = (i + 1, -1).
SSpriteSet Steps(const std::vector<int>& durations, bool bLoops, bool bMotion = true)
{
    // The helper's ready-made steps are thrown away in both places, because an animation holds
    // indices into the set's step list and would otherwise point at removed entries.
    SSpriteSet set = OnePicturePerAnim("tex.png", {{0, 0, 8, 8, 0, 0}});
    set.m_Steps.clear();
    set.m_Anims[0].m_Steps.clear();
    // Flag bit 1 is what makes the animation loop; with 0 it finishes on its last step.
    set.m_Anims[0].m_nFlags = bLoops ? 1 : 0;
    for (size_t i = 0; i < durations.size(); ++i)
    {
        SSpriteStep step;
        step.m_nFrame = 0;
        step.m_nDuration = durations[i];
        if (bMotion)
        {
            // Step i moves x by i + 1, so the x total shows which steps were left, while y counts
            // how many were left.
            step.m_nDx = static_cast<int>(i) + 1;
            step.m_nDy = -1;
        }
        step.m_nTag = bMotion ? 0 : 1;
        // The index is taken before the step is appended, so size() is the place the step is about
        // to get. Swapping these two lines would make each index one too high.
        set.m_Anims[0].m_Steps.push_back(static_cast<int>(set.m_Steps.size()));
        set.m_Steps.push_back(step);
    }
    return set;
}

class SpriteTest : public testing::Test
{
protected:
    // Loads the set as entry 0 with its texture, on the recording device.
    void Load(const SSpriteSet& set, CSpriteSet& sprites)
    {
        // The pack has to be written to the folder before the set can load entry 0 from it. The
        // device is handed over before loading, as the drawing tests expect the set's textures to
        // exist straight away.
        CSpritePack pack;
        pack.AddSet(set);
        pack.AddPicture("tex.png", 64, 64);
        pack.Write(m_Folder);
        sprites.OnCreateDevice(m_Batch.GetDevice());
        // ASSERT_EQ returns from the function it stands in, so it only compiles in one returning
        // void. A failure ends this helper, not the calling test.
        ASSERT_EQ(sprites.Load(0), 0);
    }
    // Members are destroyed in reverse order: the set goes first, then the batch whose device it
    // was given, and the folder last. Keep this order when adding members.
    CMediaFolder m_Folder;
    CRecordingBatch m_Batch;
    CSpriteSet m_Set;
};

TEST_F(SpriteTest, DefaultAndSetInstancesStartClean)
{
    CSprite sprite;
    EXPECT_EQ(sprite.m_iAnim, 0);
    EXPECT_EQ(sprite.m_iX, 0);
    EXPECT_EQ(sprite.m_iY, 0);
    EXPECT_EQ(sprite.m_fTime, 0.0f);
    EXPECT_EQ(sprite.m_iStep, 0);
    EXPECT_EQ(sprite.m_bFinished, 0);
    EXPECT_EQ(sprite.m_Colour, 0xFFFFFFFFu);
    // The playback fields are set to values a fresh sprite never has, so the checks below show a
    // real reset.
    sprite.m_fTime = 3;
    sprite.m_iStep = 2;
    sprite.m_bFinished = 1;
    sprite.m_Colour = 0x80FFFFFF;
    // SetAnimation restarts playback but leaves the colour alone. Set, further down, also puts the
    // colour back to opaque white.
    sprite.SetAnimation(4);
    EXPECT_EQ(sprite.m_iStep, 0);
    EXPECT_EQ(sprite.m_fTime, 0.0f);
    EXPECT_EQ(sprite.m_bFinished, 0);
    EXPECT_EQ(sprite.m_Colour, 0x80FFFFFFu);
    sprite.m_bFinished = 1;
    EXPECT_EQ(sprite.Set(2, 7, 8), 0);
    EXPECT_EQ(sprite.m_iAnim, 2);
    EXPECT_EQ(sprite.m_iX, 7);
    EXPECT_EQ(sprite.m_bFinished, 0);
    EXPECT_EQ(sprite.m_Colour, 0xFFFFFFFFu);
}

TEST_F(SpriteTest, UpdateTakesOneStepACallAndCarriesTheRestOfTheTime)
{
    // A duration of 10 equals 0.1 in the time passed to Update, so each step here lasts 0.1.
    Load(Steps({10, 10, 10}, false), m_Set);
    CSprite sprite(0, 0, 0);
    EXPECT_EQ(sprite.Update(m_Set, 0.05f, false), SpriteSameStep);
    // The time is now 0.05 + 0.20 = 0.25. Leaving the step takes off 0.1 and keeps 0.15, which is
    // already enough to leave the next step too, yet only one step is taken.
    EXPECT_EQ(sprite.Update(m_Set, 0.20f, false), SpriteNextStep);
    EXPECT_EQ(sprite.m_iStep, 1);
    EXPECT_NEAR(sprite.m_fTime, 0.15f, 1e-5);
    // No time passes in this call. The 0.15 carried over is enough to leave step 1, and 0.05
    // remains.
    EXPECT_EQ(sprite.Update(m_Set, 0, false), SpriteNextStep);
    EXPECT_EQ(sprite.m_iStep, 2);
    EXPECT_NEAR(sprite.m_fTime, 0.05f, 1e-5);
    // Passing the last step of an animation that does not loop finishes it there.
    EXPECT_EQ(sprite.Update(m_Set, 0.06f, false), SpriteFinished);
    EXPECT_EQ(sprite.m_iStep, 2);
    EXPECT_EQ(sprite.m_bFinished, 1);
    // A finished sprite keeps answering SpriteFinished and stays on its last step, however much
    // time is added.
    EXPECT_EQ(sprite.Update(m_Set, 5, false), SpriteFinished);
    EXPECT_EQ(sprite.m_iStep, 2);
    // Motion was not asked for.
    EXPECT_EQ(sprite.m_iX, 0);
    EXPECT_EQ(sprite.m_iY, 0);
}

TEST_F(SpriteTest, LoopingAndZeroDurations)
{
    Load(Steps({0, 10}, true), m_Set);
    CSprite sprite(0, 0, 0);
    // A step of duration 0 is left on every call, but only one step a call.
    const int kExpected[] = {SpriteNextStep, SpriteSameStep, SpriteNextStep, SpriteNextStep, SpriteSameStep};
    // The step expected after each call. Call 3 brings the time in step 1 to 0.05 + 0.05 = 0.1,
    // exactly its duration, which is enough to leave it and wrap to step 0. Call 4 then leaves
    // step 0 with no time passing.
    const int kSteps[] = {1, 1, 0, 1, 1};
    const float kDt[] = {0, 0.05f, 0.05f, 0, 0.01f};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(sprite.Update(m_Set, kDt[i], false), kExpected[i]) << i;
        EXPECT_EQ(sprite.m_iStep, kSteps[i]) << i;
    }
    EXPECT_EQ(sprite.m_bFinished, 0);
}

TEST_F(SpriteTest, MotionOnLeavingAStepNeedsTheSetsFlagAndTheCallersWish)
{
    // The two sets differ only in their steps: one has no motion and a tag of 1, the other has
    // motion and a tag of 0. The flag checks below make sure that the loaded sets really differ in
    // SprStepMotion before the cases rely on it.
    CSpriteSet still;
    Load(Steps({10, 10}, true, false), still);
    CSpriteSet moving;
    Load(Steps({10, 10}, true, true), moving);
    ASSERT_TRUE(moving.GetFlags() & SprStepMotion);
    ASSERT_FALSE(still.GetFlags() & SprStepMotion);
    // Three moves leave steps 0, 1 and 0 again, as the animation loops. Their x motion is 1 + 2 +
    // 1, giving 104, and y falls by 1 each time to 97. If either the flag or the request is
    // absent, the position stays at 100, 100.
    struct
    {
        const CSpriteSet* m_pSet;
        bool m_bApply;
        int x, y;
    } const kCases[] = {
        {&moving, true, 100 + 1 + 2 + 1, 100 - 3}, {&moving, false, 100, 100}, {&still, true, 100, 100}};
    for (const auto& c : kCases)
    {
        CSprite sprite(0, 100, 100);
        // Staying in a step moves nothing; leaving it adds that step's motion.
        EXPECT_EQ(sprite.Update(*c.m_pSet, 0.05f, c.m_bApply), SpriteSameStep);
        EXPECT_EQ(sprite.m_iX, 100);
        // The 0.05 left from the call above is carried along, so each 0.1 leaves exactly one step:
        // 0.15 becomes 0.05 again every time.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sprite.Update(*c.m_pSet, 0.1f, c.m_bApply), SpriteNextStep);
        EXPECT_EQ(sprite.m_iX, c.x);
        EXPECT_EQ(sprite.m_iY, c.y);
    }
}

// A frame of two pieces: a 10 x 10 cut at (0, 0) placed at (0, 0) and a 20 x 10 cut at (16, 8) placed
// at (5, 20).
SSpriteSet TwoPieces()
{
    SSpriteSet set = OnePicturePerAnim("tex.png", {{0, 0, 10, 10, 0, 0}});
    // The fields are texture, x, y, width and height. The cut therefore spans 16 to 36 across and
    // 8 to 18 down.
    set.m_Rects.push_back({0, 16, 8, 20, 10});
    // The piece names rectangle 1, the one just added, and its offset within the frame. It is not
    // drawn until the frame lists it, which the next line does.
    set.m_Pieces.push_back({1, 5, 20, 0});
    set.m_Frames[0].m_Pieces.push_back(1);
    return set;
}

// One expected draw: the screen position and the texture area, whose right and bottom are one past
// the last pixel, so a 10 x 10 cut at the origin is {0, 0, 10, 10}.
struct SExpectedDraw
{
    float x, y;
    RECT source;
};

void ExpectDraws(const std::vector<SDrawRecord>& draws, const std::vector<SExpectedDraw>& expected, D3DCOLOR colour)
{
    // The sizes must agree before the loop, since it indexes both lists with the same i. Order
    // matters too: draws are compared in the order they were recorded.
    ASSERT_EQ(draws.size(), expected.size());
    for (size_t i = 0; i < draws.size(); ++i)
    {
        const SDrawRecord& d = draws[i];
        EXPECT_EQ(d.m_vPosition.x, expected[i].x) << i;
        EXPECT_EQ(d.m_vPosition.y, expected[i].y) << i;
        EXPECT_EQ(d.m_vPosition.z, 0.0f) << i;
        // The piece offsets must arrive in the position alone, so the centre stays at zero.
        EXPECT_EQ(d.m_vCentre.x, 0.0f) << i;
        EXPECT_EQ(d.m_vCentre.y, 0.0f) << i;
        EXPECT_EQ(d.m_SourceRect.left, expected[i].source.left) << i;
        EXPECT_EQ(d.m_SourceRect.top, expected[i].source.top) << i;
        EXPECT_EQ(d.m_SourceRect.right, expected[i].source.right) << i;
        EXPECT_EQ(d.m_SourceRect.bottom, expected[i].source.bottom) << i;
        EXPECT_EQ(d.m_Colour, colour) << i;
        EXPECT_NE(d.m_pTexture, nullptr) << i;
    }
}

TEST_F(SpriteTest, DrawPlacesEveryPieceAtThePositionWithItsSource)
{
    Load(TwoPieces(), m_Set);
    // The second piece sits at (5, 20) in its frame, so it lands at 100 + 5 = 105 and 50 + 20 =
    // 70.
    CSprite sprite(0, 100, 50);
    sprite.m_Colour = 0x80FFFFFF;
    ExpectDraws(m_Batch.Record([&] { sprite.Draw(m_Set); }), {{100, 50, {0, 0, 10, 10}}, {105, 70, {16, 8, 36, 18}}},
                0x80FFFFFF);
    EXPECT_EQ(m_Batch.Record([&] { sprite.Draw(m_Set); })[0].m_pTexture, m_Set.GetTextures().GetTexture(0));

    // An unloaded set draws nothing.
    CSpriteSet empty;
    EXPECT_TRUE(m_Batch.Record([&] { sprite.Draw(empty); }).empty());
}

TEST_F(SpriteTest, ClippedAndOffsetDrawingCutTheRightAndBottomEdges)
{
    Load(TwoPieces(), m_Set);
    CSprite sprite(0, 100, 50);
    // A value of -1 means no slide or no limit on that side; other negative sizes, such as -4,
    // draw nothing. Limits count from the sprite's position: with width 8 the second piece, which
    // starts at 5, keeps 3 pixels and its source ends at 16 + 3 = 19.
    struct
    {
        const char* m_pszWhat;
        // The slide (sx, sy) moves the left and top of each source but not the screen position. In
        // "slid and cut" the first source starts at 3 and ends at 3 + 6 = 9; the second starts at
        // 16 + 3 = 19 and has 6 - 5 = 1 pixel left, ending at 20. A slide of 12 uses up the first
        // piece, which is only 10 wide.
        int sx, sy, w, h;
        std::vector<SExpectedDraw> m_Draws;
    } const kCases[] = {
        {"uncut", -1, -1, -1, -1, {{100, 50, {0, 0, 10, 10}}, {105, 70, {16, 8, 36, 18}}}},
        {"wide enough", -1, -1, 25, 30, {{100, 50, {0, 0, 10, 10}}, {105, 70, {16, 8, 36, 18}}}},
        {"right cut", -1, -1, 8, -1, {{100, 50, {0, 0, 8, 10}}, {105, 70, {16, 8, 19, 18}}}},
        {"bottom cut", -1, -1, -1, 25, {{100, 50, {0, 0, 10, 10}}, {105, 70, {16, 8, 36, 13}}}},
        // The second piece starts at the window's edge and is left out.
        {"second piece cut away", -1, -1, 5, -1, {{100, 50, {0, 0, 5, 10}}}},
        {"bottom edge reached", -1, -1, -1, 20, {{100, 50, {0, 0, 10, 10}}}},
        {"nothing left", -1, -1, 0, 0, {}},
        {"inverted", -1, -1, -4, -1, {}},
        {"slid", 3, 2, -1, -1, {{100, 50, {3, 2, 10, 10}}, {105, 70, {19, 10, 36, 18}}}},
        {"slid and cut", 3, 2, 6, 24, {{100, 50, {3, 2, 9, 10}}, {105, 70, {19, 10, 20, 14}}}},
        {"slid past the rectangle", 12, -1, -1, -1, {{105, 70, {28, 8, 36, 18}}}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_pszWhat);
        ExpectDraws(m_Batch.Record([&] { sprite.DrawOffset(m_Set, c.sx, c.sy, c.w, c.h); }), c.m_Draws, 0xFFFFFFFF);
        // Without a slide, DrawClipped must give the same draws as DrawOffset, so those cases run
        // through both.
        if (c.sx == -1 && c.sy == -1)
            ExpectDraws(m_Batch.Record([&] { sprite.DrawClipped(m_Set, c.w, c.h); }), c.m_Draws, 0xFFFFFFFF);
    }
}

TEST_F(SpriteTest, TiledDrawingRepeatsTheFrameAndCutsTheLastColumnAndRow)
{
    // Tiles of 40 x 30 from one piece.
    SSpriteSet set = OnePicturePerAnim("tex.png", {{0, 0, 40, 30, 0, 0}, {0, 0, 0, 0, 0, 0}});
    // The helper made frames 0 and 1 for the two pictures, so this one is frame 2, which the step
    // below names.
    set.m_Frames.push_back(SSpriteFrame()); // no pieces
    SSpriteStep step;
    step.m_nFrame = 2;
    // The animation refers to the step pushed on the next line, so the current size is the right
    // index only in this order.
    set.m_Anims.push_back({0, {static_cast<int>(set.m_Steps.size())}});
    set.m_Steps.push_back(step);
    Load(set, m_Set);
    CSprite sprite(0, 10, 20);
    // One row over 100 pixels: two whole tiles and one cut to 20.
    ExpectDraws(m_Batch.Record([&] { sprite.DrawTiled(m_Set, 100, -1); }),
                {{10, 20, {0, 0, 40, 30}}, {50, 20, {0, 0, 40, 30}}, {90, 20, {0, 0, 20, 30}}}, 0xFFFFFFFF);
    // The tiles land at different places, but the sprite's own position must read the same after
    // drawing.
    EXPECT_EQ(sprite.m_iX, 10);
    EXPECT_EQ(sprite.m_iY, 20);
    // 80 x 70: two whole rows and a last row cut to 10.
    ExpectDraws(m_Batch.Record([&] { sprite.DrawTiled(m_Set, 80, 70); }),
                {{10, 20, {0, 0, 40, 30}},
                 {50, 20, {0, 0, 40, 30}},
                 {10, 50, {0, 0, 40, 30}},
                 {50, 50, {0, 0, 40, 30}},
                 {10, 80, {0, 0, 40, 10}},
                 {50, 80, {0, 0, 40, 10}}},
                0xFFFFFFFF);
    // 50 x 35: the corner tile is cut both ways.
    ExpectDraws(m_Batch.Record([&] { sprite.DrawTiled(m_Set, 50, 35); }),
                {{10, 20, {0, 0, 40, 30}}, {50, 20, {0, 0, 10, 30}}, {10, 50, {0, 0, 40, 5}}, {50, 50, {0, 0, 10, 5}}},
                0xFFFFFFFF);
    EXPECT_EQ(sprite.m_iX, 10);
    EXPECT_EQ(sprite.m_iY, 20);
    // Tiles of no size, an empty frame and an empty area draw nothing, and end.
    for (int a : {1, 2})
    {
        // Animation 1 shows a piece of size 0 x 0 and animation 2 a frame without pieces. Neither
        // gives a tile size to advance by, so this also checks that the tiling loop ends.
        CSprite empty(a, 0, 0);
        EXPECT_TRUE(m_Batch.Record([&] { empty.DrawTiled(m_Set, 100, 100); }).empty()) << a;
    }
    EXPECT_TRUE(m_Batch.Record([&] { sprite.DrawTiled(m_Set, 0, 0); }).empty());
    EXPECT_TRUE(m_Batch.Record([&] { sprite.DrawTiled(m_Set, -5, -7); }).empty());
}

TEST_F(SpriteTest, BoundsAreTheUnionOfThePlacedRectangles)
{
    SSpriteSet set = OnePicturePerAnim("tex.png", {{0, 0, 10, 10, 0, 0}});
    set.m_Rects.push_back({0, 0, 0, 10, 10});
    set.m_Pieces.push_back({1, 0, 20, 0});
    set.m_Frames[0].m_Pieces.push_back(1);
    // The stored box is made unlike the pieces' extent, so the checks can tell whether a value
    // came from the box or from the pieces.
    set.m_Frames[0].m_nX = -3;
    set.m_Frames[0].m_nY = 4;
    set.m_Frames[0].m_nW = 50;
    set.m_Frames[0].m_nH = 60;
    SSpriteSet two = TwoPieces();
    Load(set, m_Set);
    CSpriteSet other;
    Load(two, other);
    // A position far from the origin shows that the bounds are relative to the frame.
    CSprite sprite(0, 300, 300);
    // The pieces cover 0 to 10 and 20 to 30 downwards. Their union includes the gap between them,
    // hence a height of 30.
    RECT bounds = sprite.GetBounds(m_Set);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 0);
    EXPECT_EQ(bounds.right, 10);
    EXPECT_EQ(bounds.bottom, 30);
    EXPECT_EQ(sprite.GetWidth(m_Set), 10);
    EXPECT_EQ(sprite.GetHeight(m_Set), 30);
    bounds = sprite.GetBounds(other);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 0);
    // The second piece starts at 5 and is 20 wide, so it ends at 25.
    EXPECT_EQ(bounds.right, 25);
    EXPECT_EQ(bounds.bottom, 30);
    // The stored box, not moved by the position.
    SpriteBox box = sprite.GetFrameRect(m_Set);
    EXPECT_EQ(box.m_iX, -3);
    EXPECT_EQ(box.m_iY, 4);
    EXPECT_EQ(box.m_iW, 50);
    EXPECT_EQ(box.m_iH, 60);
    // The animation has no step 1, so there is no frame to measure, and the box and width come
    // back as zero.
    sprite.m_iStep = 1;
    box = sprite.GetFrameRect(m_Set);
    EXPECT_EQ(box.m_iW, 0);
    EXPECT_EQ(sprite.GetWidth(m_Set), 0);
}

TEST(SpriteHelpers, BoxTestsAndTheEasingCurve)
{
    struct
    {
        int px, py;
        bool bInside;
    } const kPoints[] = {{10, 10, true}, {11, 10, false}, {0, 0, true}, {-1, 5, false}, {5, 11, false}, {0, 10, true}};
    for (const auto& c : kPoints)
        EXPECT_EQ(IsPointInRect(c.px, c.py, 0, 0, 10, 10), c.bInside) << c.px << "," << c.py;
    EXPECT_FLOAT_EQ(EaseCurve(0), 0);
    EXPECT_FLOAT_EQ(EaseCurve(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(EaseCurve(1), 1);
    EXPECT_NEAR(EaseCurve(0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-6);
    // Not clamped.
    EXPECT_NEAR(EaseCurve(2), 12 - 16, 1e-5);

    // The alpha byte is trunc(a * 255) of the clamped alpha.
    struct
    {
        float fAlpha;
        D3DCOLOR rgb, expected;
    } const kColours[] = {{1.0f, 0xFFFFFF, 0xFFFFFFFF},  {0.5f, 0xFFFFFF, 0x7FFFFFFF}, {0.999f, 0xCCCCFF, 0xFECCCCFF},
                          {-2.0f, 0xFFFFFF, 0x00FFFFFF}, {7.0f, 0x000000, 0xFF000000}, {NAN, 0xFFFFFF, 0x00FFFFFF}};
    for (const auto& c : kColours)
        EXPECT_EQ(AlphaColour(c.fAlpha, c.rgb), c.expected) << c.fAlpha;
}

} // namespace
