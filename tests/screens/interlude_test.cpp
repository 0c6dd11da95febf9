// The hidden-object interlude on scenes of the tests' own: entering a scene, the slot masks it starts
// with, the picks and their sounds, the slots, the parts' flights and arrivals, the groups, the hint,
// the scripted event of the mill, the celebration and the scene's end, and a sheet that does not load.
#include "interlude_fixture.h"
#include "shell/high_scores.h"
#include "support/test_profile.h"

#include <cmath>
#include <cstring>

namespace
{

class Interlude : public InterludeTest
{
};

TEST_F(Interlude, EntersZoomedInWithTheKindsAnimationsAndTheChaptersTitles)
{
    const struct
    {
        int m_iKind, m_iBackdrop, m_iObjects, m_iItems;
        const wchar_t* m_pszTitle;
    } cases[] = {
        {-1, 0, 2, 1, L"Treasure hunt  1 - 0"},
        {0, 0, 6, 3, L"Treasure hunt  1 - 1"},
        {1, 1, 7, 4, L"Treasure hunt  1 - 2"},
        {2, 2, 8, 5, L"Treasure hunt  1 - 3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_iKind);
        ASSERT_EQ(Enter({{PartFlags(0, 0), 100, 200, 30, 30}}, c.m_iKind, 21), 0);
        EXPECT_EQ(g_Back.GetState(), HIDDENOBJECTS);
        EXPECT_EQ(g_Back.m_iSheetId, 21);
        EXPECT_EQ(g_Back.m_iSceneKind, c.m_iKind);
        EXPECT_EQ(g_Back.m_iBackdropAnim, c.m_iBackdrop);
        EXPECT_EQ(g_Back.m_iObjectAnim, c.m_iObjects);
        EXPECT_EQ(g_Back.m_iItemAnim, c.m_iItems);
        EXPECT_EQ(g_Back.m_iObjectCount, 1) << "the kind's object animation";
        EXPECT_EQ(g_Back.m_fZoom, 1.2f);
        EXPECT_EQ(g_Back.m_fZoomTarget, 1.0f);
        EXPECT_EQ(g_Back.m_fOffsetX, -80.0f);
        EXPECT_EQ(g_Back.m_fOffsetY, -60.0f);
        EXPECT_EQ(std::wstring(g_pStringTable->GetText(58)), L"Chapter 1");
        EXPECT_EQ(std::wstring(g_pStringTable->GetText(59)), c.m_pszTitle);
        EXPECT_EQ(TextFlyers(), (std::vector<int>{58, 85, 59}));
        const float kY[] = {200, 240, 400};
        const int kFont[] = {0, 1, 1};
        for (int i = 0; i < 3; ++i)
        {
            const CFlyer& f = *g_Board.m_Flyers[i];
            EXPECT_EQ(f.m_fStartX, 400.0f);
            EXPECT_EQ(f.m_fStartY, kY[i]);
            EXPECT_EQ(f.m_iKind, kFont[i]);
            EXPECT_EQ(f.m_fHold, 1.5f);
        }
        EXPECT_EQ(g_Back.m_fHudIntro, 1.0f);
        EXPECT_EQ(g_Back.m_fHintCharge, 0.0f);
        EXPECT_EQ(g_Back.m_iSelectedSlot, -1);
        EXPECT_EQ(g_Back.m_iCelebration, 0);
    }
    // The picture eases out to the full view in 0.8 s.
    Steps(51);
    EXPECT_GT(g_Back.m_fZoom, 1.0f);
    Step();
    EXPECT_EQ(g_Back.m_fZoom, 1.0f);
}

TEST_F(Interlude, EachPartInThePictureCountsMissingFromItsSlot)
{
    const struct
    {
        const char* m_pszName;
        std::vector<STestObject> m_Objects;
        std::vector<DWORD> m_Masks;
    } cases[] = {
        {"three parts of slot 0",
         {{PartFlags(0, 0), 100, 200, 20, 20},
          {PartFlags(0, 1), 150, 200, 20, 20},
          {PartFlags(0, 2), 200, 200, 20, 20}},
         {24, 31, 31, 31}},
        {"a part freed by another item", {{ObjectFlags(2, 1, 3, true, 4), 100, 200, 20, 20}}, {31, 23, 31, 31}},
        {"a part that is there twice",
         {{PartFlags(2, 0), 100, 200, 20, 20}, {PartFlags(2, 0), 300, 200, 20, 20}},
         {31, 31, 31, 31}},
        {"targets and scenery",
         {{TargetFlags(3), 100, 200, 20, 20}, {ObjectFlags(3, 15, 0, true), 0, 0, 800, 600}},
         {31, 31, 31, 31}},
        {"slots and parts beyond the bar",
         {{PartFlags(9, 0), 100, 200, 20, 20}, {PartFlags(3, 7), 100, 200, 20, 20}, {PartFlags(1, 5), 0, 0, 9, 9}},
         {31, 31, 31, 31}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pszName);
        ASSERT_EQ(Enter(c.m_Objects), 0);
        EXPECT_EQ(std::vector<DWORD>(std::begin(g_Back.m_uSlotMask), std::end(g_Back.m_uSlotMask)), c.m_Masks);
        EXPECT_EQ(g_Back.m_iObjectCount, static_cast<int>(c.m_Objects.size()));
        for (int i = 0; i < g_Back.m_iObjectCount; ++i)
        {
            EXPECT_EQ(g_Back.m_uObjectFlags[i], c.m_Objects[static_cast<size_t>(i)].m_uFlags);
            EXPECT_EQ(g_Back.m_iObjectState[i], ObjectIdle);
            EXPECT_EQ(g_Back.m_fObjectAlpha[i], 1.0f);
        }
    }

    // Either visibility bit shows an object; the centre is the box's, each half truncated.
    ASSERT_EQ(Enter({{PartFlags(0, 0) & ~0xC00u, 11, 20, 31, 41},
                     {(PartFlags(0, 1) & ~0xC00u) | 0x800, 0, 0, 5, 5},
                     {ObjectFlags(1, 0, 0, false, 2), 0, 0, 5, 5}}),
              0);
    EXPECT_EQ(g_Back.m_fObjectAlpha[0], 0.0f);
    EXPECT_EQ(g_Back.m_fObjectAlpha[1], 1.0f);
    EXPECT_EQ(g_Back.m_fObjectAlpha[2], 0.0f);
    EXPECT_EQ(Pair(g_Back.m_vObjectCentre[0]), Pair(26, 40));
    EXPECT_EQ(g_Back.m_uSlotMask[0], 28u) << "an invisible part is missing all the same";

    // Sixty objects: the first fifty are played, the rest logged and never read.
    std::vector<STestObject> many(50, {PartFlags(9, 7), 10, 100, 20, 20});
    for (int i = 0; i < 10; ++i)
        many.push_back({PartFlags(i % 4, i / 4), 10, 100, 20, 20});
    ASSERT_EQ(Enter(many, 1, 25), 0);
    EXPECT_EQ(g_Back.m_iObjectCount, 50);
    EXPECT_EQ(std::vector<DWORD>(std::begin(g_Back.m_uSlotMask), std::end(g_Back.m_uSlotMask)),
              (std::vector<DWORD>{31, 31, 31, 31}));
    EXPECT_EQ(g_Back.m_iSheetId, 25);
    EXPECT_EQ(g_Back.m_iSceneKind, 1);
    EXPECT_EQ(g_Back.m_iItemAnim, 4);
    EXPECT_NE(ErrorLog().find("60 objects"), std::string::npos) << ErrorLog();
    // A part of slot 9 arrives as any other, and touches no mask.
    g_Back.OnClick(15, 105);
    EXPECT_EQ(g_Back.m_iObjectState[49], ObjectLeaving);
    Steps(64);
    EXPECT_EQ(g_Back.m_iObjectState[49], ObjectSettled);
    EXPECT_EQ(Playing(), (std::vector<int>{7, 28}));
    EXPECT_EQ(std::vector<DWORD>(std::begin(g_Back.m_uSlotMask), std::end(g_Back.m_uSlotMask)),
              (std::vector<DWORD>{31, 31, 31, 31}));
}

// A scene of every sort of object the pick tells apart, the later ones above the earlier.
const std::vector<STestObject> kPickScene = {
    {PartFlags(0, 0), 100, 200, 40, 40},                // 0
    {TargetFlags(0, 3), 300, 200, 40, 40},              // 1: uses slot 0's item, triggers group 3
    {TargetFlags(1), 400, 200, 40, 40},                 // 2
    {PartFlags(1, 0), 500, 200, 40, 40},                // 3
    {ObjectFlags(1, 2, 0, false), 600, 200, 40, 40},    // 4: not shown
    {ObjectFlags(3, 15, 0, true), 90, 230, 20, 20},     // 5: scenery over part 0's corner
    {ObjectFlags(3, 15, 0, true, 3), 700, 400, 20, 20}, // 6: scenery of group 3
    {ObjectFlags(1, 3, 0, false, 3), 700, 300, 20, 20}, // 7: target that group 3 brings
    {PartFlags(2, 0), 600, 35, 40, 40},                 // 8: under the pause button
};

TEST_F(Interlude, APickActsByTheObjectsKindAndTheSelectedSlot)
{
    const struct
    {
        const char* m_pszName;
        int m_iSelected, x, y;
        bool m_bUsed;
        std::vector<int> m_Sounds;
        int m_iLeaving;
        int m_iSelectedAfter;
    } cases[] = {
        {"an empty place", -1, 50, 500, false, {}, -1, -1},
        {"a part", -1, 120, 220, true, {7}, 0, -1},
        {"scenery over a part", -1, 105, 235, true, {}, -1, -1},
        {"a part's free corner beside the scenery", -1, 130, 235, true, {7}, 0, -1},
        {"a part with a slot held", 1, 120, 220, true, {}, -1, 1},
        {"a target with no slot held", -1, 320, 220, true, {}, -1, -1},
        {"another slot's target", 1, 320, 220, true, {12}, -1, 1},
        {"the held slot's target", 0, 320, 220, true, {2}, 1, -1},
        {"an object not shown", 2, 620, 220, false, {}, -1, 2},
        {"a part under the pause button", -1, 620, 40, true, {1, 7}, 8, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pszName);
        ASSERT_EQ(Enter(kPickScene), 0);
        g_EffectsManager.Clear();
        if (c.m_iSelected >= 0)
        {
            g_Back.m_uSlotMask[c.m_iSelected] = kSlotComplete;
            g_Back.m_iSelectedSlot = c.m_iSelected;
        }
        Hush();
        EXPECT_EQ(g_Back.OnClick(c.x, c.y), c.m_bUsed);
        EXPECT_EQ(Playing(), c.m_Sounds);
        EXPECT_EQ(g_Back.m_iSelectedSlot, c.m_iSelectedAfter);
        for (int i = 0; i < g_Back.m_iObjectCount; ++i)
        {
            // The group's objects act on their own.
            const int iExpected = i == c.m_iLeaving ? ObjectLeaving : ObjectIdle;
            EXPECT_TRUE(i == 6 || i == 7 || g_Back.m_iObjectState[i] == iExpected) << i;
        }
        if (c.m_iLeaving == 0 || c.m_iLeaving == 8)
        {
            // The part's star ring at its centre.
            const D3DXVECTOR2 centre = g_Back.m_vObjectCentre[c.m_iLeaving];
            EXPECT_EQ(CountParticles(11, centre.x, centre.y), 1);
        }
        g_InterfaceManager.CloseAll(true);
        g_InterfaceManager.Update(0, 0);
    }

    // The item used: the target's two rings of light, the slot marked used, and its group triggered.
    ASSERT_EQ(Enter(kPickScene), 0);
    g_EffectsManager.Clear();
    g_Back.m_uSlotMask[0] = kSlotComplete;
    g_Back.m_iSelectedSlot = 0;
    ASSERT_TRUE(g_Back.OnClick(320, 220));
    EXPECT_EQ(g_Back.m_uSlotMask[0], kSlotComplete | kSlotUsed);
    ASSERT_EQ(g_EffectsManager.m_SpriteParticles.size(), 2u);
    const struct
    {
        float m_fScale, m_fRate, m_fSpin;
    } rings[] = {{3.0f, 8, 0.6f}, {3.5f, -3, -0.8f}};
    for (int i = 0; i < 2; ++i)
    {
        const CSpriteParticle& p = g_EffectsManager.m_SpriteParticles[static_cast<size_t>(i)];
        EXPECT_EQ(p.m_Sprite.m_iAnim, 11);
        EXPECT_EQ(Pair(p.m_fX, p.m_fY), Pair(320, 220));
        EXPECT_EQ(p.m_fLifetime, 0.7f);
        EXPECT_EQ(p.m_fScale, rings[i].m_fScale);
        EXPECT_EQ(p.m_fScaleRate, rings[i].m_fRate);
        EXPECT_EQ(p.m_fSpin, rings[i].m_fSpin);
        EXPECT_EQ(p.m_Colour, 0xFFAAAAFFu);
        EXPECT_EQ(p.m_byLayers, LayerScreenAdditive);
    }
    EXPECT_EQ(g_Back.m_iObjectState[6], ObjectLeaving) << "the group's scenery goes";
    EXPECT_EQ(g_Back.m_iObjectState[7], ObjectAppearing) << "its target comes";
    EXPECT_EQ(g_Back.m_fGroupClock[3], 0.01f);
    // The used slot can be selected no more; its target goes in a second.
    EXPECT_FALSE(g_Back.OnClick(258, 48));
    EXPECT_EQ(g_Back.m_iSelectedSlot, -1);
    Steps(63);
    EXPECT_EQ(g_Back.m_iObjectState[1], ObjectLeaving);
    Step();
    EXPECT_EQ(g_Back.m_iObjectState[1], ObjectSettled);
    EXPECT_EQ(g_Back.m_fObjectAlpha[1], 0.0f);
}

TEST_F(Interlude, ACompleteSlotIsSelectedByAClickAndLetGoByAnotherOrTheRightButton)
{
    ASSERT_EQ(Enter({{PartFlags(1, 0), 100, 200, 40, 40}, {TargetFlags(0), 300, 200, 40, 40}}), 0);
    g_Back.m_uSlotMask[2] = kSlotComplete | kSlotUsed;
    const struct
    {
        const char* m_pszName;
        int x, y;
        int m_iSelected;
        std::vector<int> m_Sounds;
    } clicks[] = {
        {"a complete slot", 258, 48, 0, {1}},
        {"it again", 258 + 34, 48, -1, {}},
        {"beyond its reach", 258 + 35, 48, -1, {}},
        {"a slot with a part missing", 353, 48, -1, {}},
        {"a used slot", 448, 48, -1, {}},
        {"the last slot", 543, 48 + 34, 3, {1}},
        {"another complete slot", 258, 48 - 34, 0, {1}},
    };
    for (const auto& c : clicks)
    {
        SCOPED_TRACE(c.m_pszName);
        Hush();
        Click(c.x, c.y);
        EXPECT_EQ(g_Back.m_iSelectedSlot, c.m_iSelected);
        EXPECT_EQ(Playing(), c.m_Sounds);
    }
    // A release of the right button anywhere lets the item go.
    g_RightButtonEdge = MouseEdgePressed;
    Step();
    EXPECT_EQ(g_Back.m_iSelectedSlot, 0);
    g_RightButtonEdge = MouseEdgeReleased;
    Step();
    EXPECT_EQ(g_Back.m_iSelectedSlot, -1);

    // The selected slot's glow falls, the others' rise, two a second.
    for (float& fGlow : g_Back.m_fSlotGlow)
        fGlow = 0.5f;
    Click(258, 48);
    Steps(17);
    EXPECT_EQ(g_Back.m_fSlotGlow[0], 0.0f);
    EXPECT_EQ(g_Back.m_fSlotGlow[3], 1.0f);
    EXPECT_EQ(g_Back.m_fSlotGlow[1], 0.5f) << "an incomplete slot does not glow";
    EXPECT_EQ(g_Back.m_fSlotGlow[2], 0.5f) << "nor a used one";
}

TEST_F(Interlude, TheTipAboutAWholeItemPointsAtTheFirstCompleteSlot)
{
    const struct
    {
        DWORD m_uMasks[4];
        int m_iSlot;
    } cases[] = {
        {{30, 31, 31, 31}, 1},
        {{63, 30, 31, 28}, 2},
        {{31, 31, 31, 31}, 0},
        {{63, 63, 30, 15}, 0},
    };
    for (const auto& c : cases)
    {
        std::copy(std::begin(c.m_uMasks), std::end(c.m_uMasks), std::begin(g_Back.m_uSlotMask));
        EXPECT_EQ(g_Back.FindCompleteSlot(), c.m_iSlot) << c.m_uMasks[0] << " " << c.m_uMasks[1];
    }
}

TEST_F(Interlude, ThePartsOfASlotArriveWithTheirSoundsAndTheLastMakesTheItemGlow)
{
    ASSERT_EQ(Enter({{PartFlags(0, 0), 100, 200, 40, 40},
                     {PartFlags(0, 1), 200, 300, 40, 40},
                     {PartFlags(0, 2), 300, 400, 40, 40},
                     {TargetFlags(0), 500, 200, 40, 40}}),
              0);
    const int kSounds[] = {28, 28, 26};
    const DWORD kMasks[] = {25, 27, 31};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const D3DXVECTOR2 c = g_Back.m_vObjectCentre[i];
        Click(static_cast<int>(c.x), static_cast<int>(c.y));
        EXPECT_EQ(g_Back.m_iObjectState[i], ObjectLeaving);
        Hush();
        g_EffectsManager.Clear();
        // The flight takes a second, the part fading where it was.
        Steps(63);
        EXPECT_EQ(g_Back.m_iObjectState[i], ObjectLeaving);
        EXPECT_NEAR(g_Back.m_fObjectAlpha[i], 1.0f / 64, 1e-5f);
        EXPECT_EQ(Playing(), std::vector<int>());
        g_EffectsManager.Clear();
        Step();
        EXPECT_EQ(g_Back.m_iObjectState[i], ObjectSettled);
        EXPECT_EQ(g_Back.m_fObjectAlpha[i], 0.0f);
        EXPECT_EQ(g_Back.m_uSlotMask[0], kMasks[i]);
        EXPECT_EQ(Playing(), std::vector<int>{kSounds[i]});
        // The rings at the slot, and the burst only for the part that completes the item.
        EXPECT_GE(CountParticles(11, 258, 48), 1);
        EXPECT_EQ(CountParticles(10, 258, 48), i == 2 ? 1 : 0);
        EXPECT_EQ(g_Back.m_fSlotGlow[0], 0.0f);
    }
    // The whole item comes to its full glow in half a second.
    Steps(31);
    EXPECT_LT(g_Back.m_fSlotGlow[0], 1.0f);
    Step();
    EXPECT_EQ(g_Back.m_fSlotGlow[0], 1.0f);
    // Its sparkle on each one-second tick, as long as it is not in hand.
    auto sparkles = [&]
    {
        int n = 0;
        for (int i = 0; i < 64; ++i)
        {
            g_EffectsManager.Clear();
            Step();
            n += CountParticles(24, 258, 48);
        }
        return n;
    };
    EXPECT_EQ(sparkles(), 1);
    Click(258, 48);
    EXPECT_EQ(sparkles(), 0);
}

TEST_F(Interlude, AGroupTakesItsObjectsAwayAndBringsTheHiddenOnesWhichCanNeverBePicked)
{
    ASSERT_EQ(Enter({
                  {TargetFlags(0, 4), 100, 200, 40, 40},              // 0: triggers group 4
                  {ObjectFlags(3, 15, 0, true, 4), 300, 200, 40, 40}, // 1: a cover of group 4
                  {ObjectFlags(2, 1, 2, true, 4), 400, 200, 40, 40},  // 2: slot 1's part freed by it
                  {ObjectFlags(1, 1, 0, false, 4), 500, 200, 40, 40}, // 3: slot 1's target it brings
                  {ObjectFlags(0, 2, 0, false, 4), 600, 200, 40, 40}, // 4: a part it brings
                  {ObjectFlags(3, 15, 0, true, 5), 700, 200, 40, 40}, // 5: another group's
              }),
              0);
    EXPECT_EQ(g_Back.m_uSlotMask[1], 27u);
    g_Back.m_uSlotMask[0] = kSlotComplete;
    Click(258, 48);
    Click(120, 220);
    const int kStates[] = {ObjectLeaving, ObjectLeaving, ObjectLeaving, ObjectAppearing, ObjectAppearing, ObjectIdle};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(g_Back.m_iObjectState[i], kStates[i]) << i;
    // Each object that comes or goes throws two sparks from inside its box on the 0.025-s tick.
    for (int n = 0; n < 40; ++n)
    {
        g_EffectsManager.Clear();
        const bool bTick = g_TickFlags.m_fAccumulated[Tick25ms] + kStep > 0.025f;
        Step();
        int nSparks = 0;
        for (const CSpriteParticle& p : g_EffectsManager.m_SpriteParticles)
            if (p.m_Sprite.m_iAnim == 1)
            {
                ++nSparks;
                EXPECT_TRUE(p.m_fX > 99 && p.m_fX < 541 && p.m_fY > 199 && p.m_fY < 241) << "moved a frame at most";
            }
        EXPECT_EQ(nSparks, bTick ? 8 : 0) << n;
    }
    Steps(30);
    EXPECT_EQ(g_Back.m_fGroupClock[4], 1.0f);
    EXPECT_EQ(g_Back.m_fGroupClock[5], 0.0f);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(g_Back.m_iObjectState[i], ObjectSettled) << i;
        EXPECT_EQ(g_Back.m_fObjectAlpha[i], i < 3 ? 0.0f : 1.0f) << i;
    }
    EXPECT_EQ(g_Back.m_uSlotMask[1], kSlotComplete) << "the part the group took counts as found";
    EXPECT_EQ(g_Back.m_uSlotMask[2], 30u) << "one that it brought does not";
    // What the group brought stays where it is.
    Hush();
    EXPECT_FALSE(g_Back.OnClick(620, 220));
    Click(353, 48);
    EXPECT_EQ(g_Back.m_iSelectedSlot, 1);
    EXPECT_FALSE(g_Back.OnClick(520, 220));
    EXPECT_EQ(g_Back.m_iSelectedSlot, 1);
}

TEST_F(Interlude, TheHintPointsAtAFreePartOrAUsableItemAndCostsNothingWithNeither)
{
    // Three parts, the top one under a target; slot 1 complete with its target free, slot 2 with its
    // target under scenery.
    const std::vector<STestObject> scene = {
        {PartFlags(0, 0), 100, 200, 40, 40}, // 0
        {PartFlags(0, 1), 200, 200, 40, 40}, // 1
        {PartFlags(0, 2), 300, 200, 40, 40}, // 2
        {TargetFlags(0), 310, 210, 20, 20},  // 3: over part 2's centre
        {TargetFlags(2), 500, 200, 40, 40},  // 4
        {TargetFlags(1), 600, 200, 40, 40},  // 5
        {TargetFlags(1), 650, 200, 40, 40},  // 6
        {ObjectFlags(3, 15, 0, true), 490, 190, 60, 60},
    };
    const struct
    {
        const char* m_pszName;
        std::vector<int> m_Gone; // objects already taken
        std::vector<int> m_Complete;
        int m_iObject, m_iSlot;
    } cases[] = {
        {"the topmost free part", {}, {}, 1, -1},
        {"a free part below a taken one", {1}, {}, 0, -1},
        {"a covered part is no hint", {0, 1}, {}, -1, -1},
        {"an item whose targets are free", {0, 1}, {1, 2}, 5, 1},
        {"an item whose target is covered", {0, 1}, {2}, -1, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_pszName);
        ASSERT_EQ(Enter(scene), 0);
        for (int i : c.m_Gone)
            g_Back.m_iObjectState[i] = ObjectSettled;
        for (int k = 1; k < 4; ++k)
            g_Back.m_uSlotMask[k] = 30;
        for (int k : c.m_Complete)
            g_Back.m_uSlotMask[k] = kSlotComplete;
        g_Back.m_fHintCharge = 20;
        Hush();
        EXPECT_FALSE(g_Back.OnClick(179, 35 + 24));
        EXPECT_EQ(Playing(), std::vector<int>{1});
        EXPECT_EQ(g_Back.m_iHintObject, c.m_iObject);
        EXPECT_EQ(g_Back.m_iHintSlot, c.m_iSlot);
        const bool bFound = c.m_iObject >= 0 || c.m_iSlot >= 0;
        EXPECT_EQ(g_Back.m_fHintTimer, bFound ? 3.0f : 0.0f);
        EXPECT_EQ(g_Back.m_fHintCharge, bFound ? 0.0f : 20.0f) << "nothing to show costs nothing";
    }

    // The button waits for its charge, 20 s from the start or the last hint.
    ASSERT_EQ(Enter(scene), 0);
    Steps(20 * 64 - 2);
    Hush();
    Click(179, 35);
    EXPECT_EQ(g_Back.m_iHintObject, -1);
    EXPECT_EQ(Playing(), std::vector<int>());
    Step();
    EXPECT_EQ(g_Back.m_fHintCharge, 20.0f);
    Click(179, 35);
    EXPECT_EQ(g_Back.m_iHintObject, 1);
    // It shows for 3 s; a click meanwhile cuts it to a tenth of a second.
    Steps(100);
    EXPECT_EQ(g_Back.m_iHintObject, 1);
    Click(50, 500);
    EXPECT_EQ(g_Back.m_fHintTimer, 0.1f);
    Steps(6);
    EXPECT_EQ(g_Back.m_iHintObject, 1);
    Step();
    EXPECT_EQ(g_Back.m_iHintObject, -1);
    EXPECT_EQ(g_Back.m_iHintSlot, -1);
}

TEST_F(Interlude, TheMillsTwoGroupsTogetherBringItsFifthObject)
{
    std::vector<STestObject> scene = {
        {TargetFlags(0, 1), 100, 200, 40, 40},
        {TargetFlags(1, 2), 200, 200, 40, 40},
        {ObjectFlags(3, 15, 0, false, 1), 300, 200, 40, 40},
        {ObjectFlags(3, 15, 0, false, 2), 400, 200, 40, 40},
        {ObjectFlags(3, 15, 0, false), 500, 200, 40, 40},
    };
    const struct
    {
        int m_iSheet;
        float m_fClock1, m_fClock2, m_fClock3;
        bool m_bEvent;
    } cases[] = {
        {28, 1, 1, 0, true},      {29, 1, 1, 0, true},  {28, 1, 0.5f, 0, false}, {28, 0.5f, 1, 0, false},
        {29, 1, 1, 0.01f, false}, {20, 1, 1, 0, false}, {33, 1, 1, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_iSheet << " " << c.m_fClock1 << " " << c.m_fClock2);
        ASSERT_EQ(Enter(scene, c.m_iSheet == 29 ? 0 : -1, c.m_iSheet), 0);
        g_Back.m_fGroupClock[1] = c.m_fClock1;
        g_Back.m_fGroupClock[2] = c.m_fClock2;
        g_Back.m_fGroupClock[3] = c.m_fClock3;
        Step();
        EXPECT_EQ(g_Back.m_iObjectState[4], c.m_bEvent ? ObjectAppearing : ObjectIdle);
        if (c.m_bEvent)
        {
            EXPECT_EQ(g_Back.m_fGroupClock[3], 0.01f);
        }
    }
    // Played: the second group's target brings it, once.
    ASSERT_EQ(Enter(scene, -1, 28), 0);
    g_Back.m_uSlotMask[0] = g_Back.m_uSlotMask[1] = kSlotComplete;
    Click(258, 48);
    Click(120, 220);
    Steps(32);
    Click(353, 48);
    Click(220, 220);
    int nFrames = 0;
    while (g_Back.m_iObjectState[4] == ObjectIdle && nFrames < 200)
    {
        Step();
        ++nFrames;
    }
    EXPECT_EQ(nFrames, 64) << "when the second group's clock has run";
    Steps(64);
    EXPECT_EQ(g_Back.m_iObjectState[4], ObjectSettled);
    EXPECT_EQ(g_Back.m_fObjectAlpha[4], 1.0f);
    EXPECT_EQ(g_Back.m_fGroupClock[3], 1.0f);
}

TEST_F(Interlude, TheLastSceneOfAChapterCelebratesInFourTicksThenWaitsForItsFlyers)
{
    CTestProfile profile(L"Celebrant");
    g_Progress.interludeStage() = 2;
    ASSERT_EQ(Enter({{TargetFlags(0), 100, 200, 40, 40}}, 2, 21), 0);
    g_Board.FreeFlyers();
    PlaySoundCue(SOUND_GAME_MUSIC);
    for (DWORD& uMask : g_Back.m_uSlotMask)
        uMask = kSlotComplete | kSlotUsed;
    auto tick = [&]
    {
        g_EffectsManager.Clear();
        g_TickFlags.m_fAccumulated[Tick1s] = 1.5f;
        Step(0);
    };
    Step();
    EXPECT_EQ(g_Back.m_iCelebration, 0) << "between ticks";
    for (int iBurst = 0; iBurst < 4; ++iBurst)
    {
        SCOPED_TRACE(iBurst);
        tick();
        EXPECT_EQ(g_Back.m_iCelebration, 2 + iBurst);
        const SpriteBox box = FinaleBox(4 + iBurst);
        EXPECT_EQ(CountParticles(10, static_cast<float>(box.m_iX + box.m_iW / 2),
                                 static_cast<float>(box.m_iY + box.m_iH / 2)),
                  1);
        EXPECT_TRUE(m_Sounds.Playing(0));
        EXPECT_TRUE(m_Sounds.Playing(8));
        EXPECT_FALSE(m_Sounds.Playing(SOUND_GAME_MUSIC));
        // The firework and its words come with the last burst, once.
        EXPECT_EQ(g_Board.m_Flyers.GetSize(), iBurst == 3 ? 2 : 0);
        Steps(10);
    }
    ASSERT_EQ(g_Board.m_Flyers.GetSize(), 2);
    EXPECT_EQ(g_Board.m_Flyers[0]->m_iType, FlyerFirework);
    EXPECT_EQ(TextFlyers(), std::vector<int>{10});
    EXPECT_EQ(g_Board.m_Flyers[1]->m_fStartY, 160.0f);
    // The scene ends on the first tick with the flyers gone.
    tick();
    tick();
    EXPECT_FALSE(g_bTransitionActive);
    EXPECT_EQ(g_Back.m_iCelebration, 5);
    EXPECT_EQ(g_Progress.interludeStage(), 2);
    g_Board.FreeFlyers();
    Step();
    EXPECT_FALSE(g_bTransitionActive) << "only on a tick";
    tick();
    EXPECT_TRUE(g_bTransitionActive);
    EXPECT_EQ(g_iTransitionMode, GameModeLevelScene);
    EXPECT_EQ(g_Progress.interludeStage(), -1);
    EXPECT_EQ(g_Board.m_Flyers.GetSize(), 0);
    // Nothing runs twice while the turn is under way.
    tick();
    EXPECT_EQ(g_Progress.interludeStage(), -1);
}

TEST_F(Interlude, TheOtherScenesSayWellDoneAndEndOnceTheirWordsHaveGone)
{
    CTestProfile profile(L"Finder");
    g_Progress.interludeStage() = 0;
    ASSERT_EQ(Enter({{TargetFlags(0), 100, 200, 40, 40}}, 0, 21), 0);
    g_Board.FreeFlyers();
    for (DWORD& uMask : g_Back.m_uSlotMask)
        uMask = kSlotComplete | kSlotUsed;
    int nFrames = 0;
    while (g_Back.m_iCelebration == 0 && nFrames++ < 100)
        Step();
    EXPECT_EQ(g_Back.m_iCelebration, -1);
    EXPECT_EQ(TextFlyers(), std::vector<int>{9});
    const CFlyer& words = *g_Board.m_Flyers[0];
    EXPECT_EQ(Pair(words.m_fStartX, words.m_fStartY), Pair(400, 300));
    EXPECT_EQ(words.m_fDuration, 2.0f) << "the scale";
    EXPECT_EQ(words.m_fHold, 2.0f);
    EXPECT_TRUE(m_Sounds.Playing(8));
    // The words go by themselves, and the scene ends on the next tick.
    nFrames = 0;
    while (g_Board.m_Flyers.GetSize() > 0 && nFrames++ < 1000)
        Step();
    EXPECT_FALSE(g_bTransitionActive);
    while (!g_bTransitionActive && nFrames++ < 1000)
        Step();
    EXPECT_EQ(g_iTransitionMode, GameModeLevelScene);
    EXPECT_EQ(g_Progress.interludeStage(), 1);
}

TEST_F(Interlude, TheEndOfASceneMovesTheStageOnAndAfterTheLastLevelEndsTheGame)
{
    CTestProfile profile(L"Ender");
    const struct
    {
        int m_iLevel, m_iStage;
        int m_iStageAfter, m_iMode, m_iA;
        int m_iLevelAfter;
        BYTE m_bFinished;
    } cases[] = {
        {0, -1, 0, GameModeLevelScene, 0, 0, 0},  {12, 0, 1, GameModeLevelScene, 0, 12, 0},
        {12, 1, 2, GameModeLevelScene, 0, 12, 0}, {24, 2, -1, GameModeLevelScene, 0, 24, 0},
        {94, 1, 2, GameModeLevelScene, 0, 94, 0}, {95, 1, -1, GameModeComics, 1, 0, 1},
        {96, 2, -1, GameModeComics, 1, 0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.m_iLevel << ", stage " << c.m_iStage);
        ResetProgress(true);
        SetDefaultHighScores();
        g_Progress.level() = c.m_iLevel;
        g_Progress.interludeStage() = c.m_iStage;
        g_Progress.totalScore() = 1234567;
        g_Progress.tipShown(60) = 1;
        g_Progress.conversationShown(71) = 1;
        g_bTransitionActive = 0;
        ASSERT_EQ(Enter({{TargetFlags(0), 100, 200, 40, 40}}), 0);
        g_Board.FreeFlyers();
        g_Back.m_iCelebration = -1;
        g_TickFlags.m_fAccumulated[Tick1s] = 1.5f;
        Step(0);
        ASSERT_TRUE(g_bTransitionActive);
        EXPECT_EQ(g_iTransitionMode, c.m_iMode);
        EXPECT_EQ(g_iTransitionA, c.m_iA);
        EXPECT_EQ(g_iTransitionB, 0);
        EXPECT_EQ(g_Progress.interludeStage(), c.m_iStageAfter);
        EXPECT_EQ(g_Progress.level(), c.m_iLevelAfter);
        EXPECT_EQ(g_Progress.gameFinished(), c.m_bFinished);
        const bool bFinished = c.m_bFinished != 0;
        // A finished game enters the hall of fame and starts anew, keeping the tips seen.
        EXPECT_EQ(g_HallOfFame[0].score, bFinished ? 1234567u : 1000000u);
        EXPECT_EQ(g_Progress.totalScore(), bFinished ? 0 : 1234567);
        EXPECT_EQ(g_Progress.conversationShown(71), bFinished ? 0 : 1);
        EXPECT_EQ(g_Progress.tipShown(60), 1);
        // The progress on disk is the new one.
        std::string saved;
        ASSERT_TRUE(ReadTextFile(m_Dir / "user/Ender.sav", saved));
        ASSERT_EQ(saved.size(), 800u);
        int32_t iStage = 0, iFinished = 0;
        std::memcpy(&iStage, saved.data() + 4 * 5, 4);
        std::memcpy(&iFinished, saved.data() + 4 * 33, 4);
        EXPECT_EQ(iStage, c.m_iStageAfter);
        EXPECT_EQ(iFinished, c.m_bFinished);
    }
}

TEST_F(Interlude, AScenesSheetThatDoesNotLoadEndsTheInterludeAtTheNextUpdate)
{
    CTestProfile profile(L"Lost");
    g_Progress.interludeStage() = 0;
    g_Progress.level() = 12;
    g_Back.ChangeState(NONE, 0, 0);
    EXPECT_LT(g_Back.ChangeState(HIDDENOBJECTS, 66, 0), 0);
    EXPECT_EQ(g_Back.GetState(), NONE);
    EXPECT_NE(ErrorLog().find("HIDDENOBJECTS"), std::string::npos) << ErrorLog();
    EXPECT_FALSE(g_bTransitionActive);
    EXPECT_TRUE(RenderFrame().empty());
    Step();
    EXPECT_TRUE(g_bTransitionActive);
    EXPECT_EQ(g_iTransitionMode, GameModeLevelScene);
    EXPECT_EQ(g_Progress.interludeStage(), 1);
    g_bTransitionActive = 0;
    Step();
    EXPECT_FALSE(g_bTransitionActive) << "once";
    EXPECT_EQ(g_Progress.interludeStage(), 1);
}

// The flight's and the boxes' particles from the generator's values, particle by particle: position,
// velocity, lifetime, scale, rotation, spin.
TEST_F(Interlude, TheFlightAndBoxParticlesDrawTheirValuesInOrder)
{
    ASSERT_EQ(Enter({{PartFlags(2, 0), 100, 200, 40, 40}, {ObjectFlags(1, 0, 0, false, 1), 300, 400, 50, 30}}), 0);
    g_Board.FreeFlyers();
    g_Back.m_iObjectState[0] = ObjectLeaving;
    g_Back.m_fObjectAlpha[0] = 0.75f;
    g_Back.m_iObjectState[1] = ObjectAppearing;
    g_EffectsManager.Clear();
    crt::srand(21);
    std::vector<int> r;
    for (int i = 0; i < 32; ++i)
        r.push_back(crt::rand());
    crt::srand(21);
    size_t n = 0;
    auto U = [&](double m) { return static_cast<float>(r[n++] / (32767.0 / m)); };
    g_TickFlags.m_bRaised[Tick25ms] = 1;
    g_Back.Update(0.25f, 0);
    g_TickFlags.ClearRaised();
    const std::vector<CSpriteParticle>& made = g_EffectsManager.m_SpriteParticles;
    ASSERT_EQ(made.size(), 4u);
    // The part is half way: its alpha 0.5 puts it midway between its centre and slot 2's.
    const float a = 0.5f, bow = 40 * std::sin(6.2831f * a);
    const float px = 120 * a + 448 * (1 - a) + bow, py = 220 * a + 48 * (1 - a) + bow;
    {
        const CSpriteParticle& p = made[0];
        const float s = 0.6f + U(0.6), rot = U(2 * 3.14159265358979), spin = 3 - U(6);
        EXPECT_EQ(p.m_Sprite.m_iAnim, 2);
        EXPECT_EQ(p.m_Sprite.m_iStep, 1);
        EXPECT_NEAR(p.m_fX, px, 1e-3f);
        EXPECT_NEAR(p.m_fY, py, 1e-3f);
        EXPECT_EQ(Pair(p.m_fVelX, p.m_fVelY), Pair(0, 0));
        EXPECT_EQ(p.m_fLifetime, 1.4f);
        EXPECT_NEAR(p.m_fScale, s, 1e-5f);
        EXPECT_EQ(p.m_fScaleRate, 0.0f);
        EXPECT_NEAR(p.m_fRotation, rot, 1e-5f);
        EXPECT_NEAR(p.m_fSpin, spin, 1e-5f);
        EXPECT_EQ(p.m_fFadeOut, 0.4f);
        EXPECT_EQ(p.m_fFadeIn, 0.1f);
        EXPECT_EQ(p.m_Colour, 0xFF5BABF5u);
    }
    {
        const CSpriteParticle& p = made[1];
        const float vx = 20 - U(40), vy = 20 - U(40), s = 1 + U(0.6), rot = U(2 * 3.14159265358979), spin = 3 - U(6);
        EXPECT_EQ(p.m_Sprite.m_iAnim, 1);
        EXPECT_EQ(p.m_Sprite.m_iStep, 0);
        EXPECT_NEAR(p.m_fX, px, 1e-3f);
        EXPECT_NEAR(p.m_fVelX, vx, 1e-4f);
        EXPECT_NEAR(p.m_fVelY, vy, 1e-4f);
        EXPECT_EQ(p.m_fLifetime, 1.0f);
        EXPECT_NEAR(p.m_fScale, s, 1e-5f);
        EXPECT_EQ(p.m_fScaleRate, -0.4f);
        EXPECT_NEAR(p.m_fRotation, rot, 1e-5f);
        EXPECT_NEAR(p.m_fSpin, spin, 1e-5f);
        EXPECT_EQ(p.m_Colour, 0xFF5BABF5u);
    }
    for (size_t i = 2; i < 4; ++i)
    {
        const CSpriteParticle& p = made[i];
        const float x = 300 + U(50), y = 400 + U(30), vx = U(40) - 20, vy = U(40) - 20;
        const float life = 1 + U(1), s = 0.4f + U(0.8), rot = U(2 * 3.14159265358979), spin = 3 - U(6);
        EXPECT_EQ(p.m_Sprite.m_iAnim, 1);
        EXPECT_NEAR(p.m_fX, x, 1e-3f);
        EXPECT_NEAR(p.m_fY, y, 1e-3f);
        EXPECT_NEAR(p.m_fVelX, vx, 1e-4f);
        EXPECT_NEAR(p.m_fVelY, vy, 1e-4f);
        EXPECT_NEAR(p.m_fLifetime, life, 1e-5f);
        EXPECT_NEAR(p.m_fScale, s, 1e-5f);
        EXPECT_NEAR(p.m_fRotation, rot, 1e-5f);
        EXPECT_NEAR(p.m_fSpin, spin, 1e-5f);
        EXPECT_EQ(p.m_fFadeOut, 0.4f);
        EXPECT_EQ(p.m_fFadeIn, 0.2f);
        EXPECT_EQ(p.m_Colour, 0xFFFFFFFFu);
    }
    EXPECT_EQ(crt::rand(), r[n]) << "nothing else drawn";
}

} // namespace
