// The hidden-object scenes of the built data set: every object keeps the rules the interlude relies on,
// every item holds its parts and its whole, and each scene can be played to its end by clicking free
// points of the boxes.
#include "media/sprite_set.h"
#include "media_fixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{

struct SObject
{
    int m_nKind, m_nSlot, m_nPart, m_nGroup, m_nTriggers;
    bool m_bVisible;
    SpriteBox m_Box;
    int Cx() const { return m_Box.m_iX + m_Box.m_iW / 2; }
    int Cy() const { return m_Box.m_iY + m_Box.m_iH / 2; }
    bool Holds(int x, int y) const
    {
        return m_Box.m_iX <= x && x <= m_Box.m_iX + m_Box.m_iW && m_Box.m_iY <= y && y <= m_Box.m_iY + m_Box.m_iH;
    }
};

struct SScene
{
    int m_nSet, m_nKind;
    std::string Name() const { return "set " + std::to_string(m_nSet) + ", kind " + std::to_string(m_nKind); }
    int ObjectAnim() const { return m_nKind < 0 ? 2 : m_nKind + 6; }
    int ItemAnim() const { return m_nKind < 0 ? 1 : m_nKind + 3; }
};

std::vector<SScene> AllScenes()
{
    std::vector<SScene> scenes;
    for (int c = 1; c <= 4; ++c)
    {
        scenes.push_back({4 * c + 16, -1});
        for (int k = 0; k < 3; ++k)
            scenes.push_back({4 * c + 17, k});
    }
    return scenes;
}

std::vector<SObject> ReadObjects(const CSpriteSet& set, int nAnim)
{
    std::vector<SObject> objects;
    const SpriteAnim* pAnim = set.GetAnim(nAnim);
    if (!pAnim)
        return objects;
    for (int nStep : pAnim->m_Steps)
    {
        const SpriteStep* pStep = set.GetStep(nStep);
        const SpriteFrame* pFrame = pStep ? set.GetFrame(pStep->m_iFrame) : nullptr;
        if (!pFrame)
            return {};
        const unsigned t = static_cast<unsigned>(pStep->m_iTag);
        objects.push_back({static_cast<int>(t & 3), static_cast<int>((t >> 2) & 15), static_cast<int>((t >> 6) & 15),
                           static_cast<int>((t >> 12) & 15), static_cast<int>((t >> 16) & 15), ((t >> 10) & 3) != 0,
                           pFrame->m_Box});
    }
    return objects;
}

// Plays the scene by its rules: parts are clicked at a point of their box that no object above them
// takes, complete items are used on their targets alike, and groups show and hide their objects.
bool PlayToEnd(const SScene& scene, const std::vector<SObject>& objects)
{
    const int n = static_cast<int>(objects.size());
    std::vector<bool> bShown(n), bIdle(n, true);
    unsigned masks[4] = {31, 31, 31, 31};
    std::set<int> triggered;
    for (int i = 0; i < n; ++i)
    {
        bShown[i] = objects[i].m_bVisible;
        if ((objects[i].m_nKind & 1) == 0)
            masks[objects[i].m_nSlot] ^= 1u << objects[i].m_nPart;
    }
    auto freePoint = [&](int j)
    {
        const SpriteBox& b = objects[j].m_Box;
        for (int y = b.m_iY; y <= b.m_iY + b.m_iH; ++y)
            for (int x = b.m_iX; x <= b.m_iX + b.m_iW; ++x)
            {
                bool bTaken = false;
                for (int k = j + 1; k < n && !bTaken; ++k)
                    bTaken = bShown[k] && bIdle[k] && objects[k].Holds(x, y);
                if (!bTaken)
                    return true;
            }
        return false;
    };
    for (bool bMoved = true; bMoved;)
    {
        bMoved = false;
        for (int j = n - 1; j >= 0 && !bMoved; --j)
        {
            const SObject& o = objects[j];
            if (!bShown[j] || !bIdle[j] || !freePoint(j))
                continue;
            if (o.m_nKind == 0)
            {
                bIdle[j] = false, bShown[j] = false;
                masks[o.m_nSlot] |= 1u << o.m_nPart;
                bMoved = true;
            }
            else if (o.m_nSlot < 4 && masks[o.m_nSlot] == 31 && o.m_nKind == 1)
            {
                bIdle[j] = false, bShown[j] = false;
                masks[o.m_nSlot] |= 0x20;
                triggered.insert(o.m_nTriggers);
                for (int i = 0; i < n && o.m_nTriggers; ++i)
                    if (objects[i].m_nGroup == o.m_nTriggers)
                    {
                        if (bShown[i] && objects[i].m_nSlot < 4)
                            masks[objects[i].m_nSlot] |= 1u << objects[i].m_nPart;
                        bShown[i] = !bShown[i];
                        bIdle[i] = false;
                    }
                // The mill's sheets bring object 4 when the first two groups have gone off.
                if ((scene.m_nSet == 28 || scene.m_nSet == 29) && triggered.count(1) && triggered.count(2) && n > 4)
                    bShown[4] = true, bIdle[4] = false;
                bMoved = true;
            }
        }
    }
    for (unsigned mask : masks)
        if (mask != 63)
            return false;
    return true;
}

} // namespace

TEST(SceneRules, EveryObjectOfEverySceneKeepsTheRules)
{
    CBuiltFolder folder;
    for (const SScene& scene : AllScenes())
    {
        SCOPED_TRACE(scene.Name());
        CSpriteSet set;
        ASSERT_EQ(set.Load(scene.m_nSet), 0);
        const std::vector<SObject> objects = ReadObjects(set, scene.ObjectAnim());
        ASSERT_FALSE(objects.empty());
        EXPECT_LE(objects.size(), 50u);
        std::set<int> parts[4], groupsWithMembers, triggeredGroups;
        int targets[4] = {-1, -1, -1, -1};
        for (int i = 0; i < static_cast<int>(objects.size()); ++i)
        {
            const SObject& o = objects[i];
            SCOPED_TRACE("object " + std::to_string(i));
            EXPECT_GE(o.m_Box.m_iY, 90) << "no box under the top bar";
            if (o.m_nGroup)
                groupsWithMembers.insert(o.m_nGroup);
            switch (o.m_nKind)
            {
            case 0:
                EXPECT_TRUE(o.m_bVisible);
                EXPECT_EQ(o.m_nGroup, 0);
                EXPECT_LT(o.m_nSlot, 4);
                EXPECT_LT(o.m_nPart, 5);
                EXPECT_GE(o.m_Box.m_iW, 24);
                EXPECT_GE(o.m_Box.m_iH, 24);
                EXPECT_TRUE(parts[o.m_nSlot & 3].insert(o.m_nPart).second) << "a part number twice in a slot";
                break;
            case 1:
                EXPECT_TRUE(o.m_bVisible);
                EXPECT_EQ(o.m_nGroup, 0);
                ASSERT_LT(o.m_nSlot, 4);
                EXPECT_EQ(targets[o.m_nSlot], -1) << "a second target in the slot";
                targets[o.m_nSlot] = i;
                if (o.m_nTriggers)
                {
                    EXPECT_TRUE(triggeredGroups.insert(o.m_nTriggers).second) << "a group with two triggers";
                }
                break;
            case 2:
                EXPECT_TRUE(o.m_bVisible);
                EXPECT_NE(o.m_nGroup, 0);
                ASSERT_LT(o.m_nSlot, 4);
                EXPECT_LT(o.m_nPart, 5);
                EXPECT_NE(targets[o.m_nSlot], -1) << "a freed part before its slot's target";
                EXPECT_TRUE(parts[o.m_nSlot].insert(o.m_nPart).second) << "a part number twice in a slot";
                break;
            default:
                EXPECT_EQ(o.m_nSlot, 15);
                // Something visible that a group hides, or hidden until a group or the mill shows it.
                break;
            }
            // Nothing above a target or a freed part takes its centre.
            if (o.m_nKind == 3 && o.m_bVisible)
                for (int j = 0; j < i; ++j)
                    if (objects[j].m_nKind != 0 && objects[j].m_bVisible)
                    {
                        EXPECT_FALSE(o.Holds(objects[j].Cx(), objects[j].Cy())) << "it covers object " << j;
                    }
        }
        for (int k = 0; k < 4; ++k)
            EXPECT_NE(targets[k], -1) << "slot " << k << " has no target";
        for (const SObject& o : objects)
            if (o.m_nKind == 2)
            {
                EXPECT_TRUE(triggeredGroups.count(o.m_nGroup) &&
                            objects[static_cast<size_t>(targets[o.m_nSlot])].m_nTriggers != o.m_nGroup)
                    << "a freed part's group is another slot's target's";
            }
        for (int g : groupsWithMembers)
            EXPECT_TRUE(triggeredGroups.count(g)) << "group " << g << " has no trigger";
        if (scene.m_nSet == 28 || scene.m_nSet == 29)
        {
            ASSERT_GT(objects.size(), 4u);
            EXPECT_EQ(objects[4].m_nKind, 3);
            EXPECT_FALSE(objects[4].m_bVisible);
            EXPECT_TRUE(triggeredGroups.count(1) && triggeredGroups.count(2) && !triggeredGroups.count(3));
        }
        EXPECT_TRUE(PlayToEnd(scene, objects));
    }
}

TEST(SceneRules, EachItemHoldsItsPartsAndThenTheWhole)
{
    CBuiltFolder folder;
    int nMostParts[2] = {0, 0};
    for (const SScene& scene : AllScenes())
    {
        SCOPED_TRACE(scene.Name());
        CSpriteSet set;
        ASSERT_EQ(set.Load(scene.m_nSet), 0);
        const std::vector<SObject> objects = ReadObjects(set, scene.ObjectAnim());
        const SpriteAnim* pItems = set.GetAnim(scene.ItemAnim());
        ASSERT_NE(pItems, nullptr);
        ASSERT_GE(pItems->m_Steps.size(), 4u);
        for (int k = 0; k < 4; ++k)
        {
            int nParts = 0;
            for (const SObject& o : objects)
                nParts += (o.m_nKind & 1) == 0 && o.m_nSlot == k;
            if (scene.m_nKind < 0)
                EXPECT_TRUE(nParts >= 3 && nParts <= 5) << "slot " << k;
            else
                EXPECT_EQ(nParts, 3) << "slot " << k;
            nMostParts[scene.m_nKind < 0] = std::max(nMostParts[scene.m_nKind < 0], nParts);
            const SpriteFrame* pFrame = set.GetFrame(set.GetStep(pItems->m_Steps[static_cast<size_t>(k)])->m_iFrame);
            ASSERT_NE(pFrame, nullptr);
            EXPECT_EQ(static_cast<int>(pFrame->m_Pieces.size()), nParts + 1) << "slot " << k;
        }
    }
    EXPECT_EQ(nMostParts[1], 5) << "an opening scene has an item of five parts";
}
