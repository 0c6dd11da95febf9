// The sixteen hidden-object scenes of the built data set: each follows the rules a scene must keep, and
// each is played to its end through the screen manager by clicking free points of the objects' boxes.
#include "game/board.h"
#include "game/effects_manager.h"
#include "media/resource_pack.h"
#include "screens_fixture.h"
#include "shell/player_files.h"
#include "support/game_strings.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{

struct SScene
{
    int m_iSheet, m_iKind;
};

// The opening scenes of the four chapters, then each chapter's sheet in its three kinds.
std::vector<SScene> AllScenes()
{
    std::vector<SScene> scenes;
    for (int c = 1; c <= 4; ++c)
    {
        scenes.push_back({4 * c + 16, -1});
        for (int iKind = 0; iKind < 3; ++iKind)
            scenes.push_back({4 * c + 17, iKind});
    }
    return scenes;
}

bool IsMill(int iSheet) { return iSheet == 28 || iSheet == 29; }

class InterludeData : public CScreensTest
{
protected:
    void SetUp() override
    {
        CScreensTest::SetUp();
        ASSERT_TRUE(LoadGameStrings(m_Strings));
        g_pStringTable = &m_Strings;
        g_TickFlags.Reset();
        g_GameMode = GameModeHiddenObjects;
    }
    void TearDown() override
    {
        g_Board.FreeFlyers();
        g_EffectsManager.Clear();
        g_pStringTable = nullptr;
        g_TickFlags.Reset();
        ResetProgress(true);
        CScreensTest::TearDown();
    }
    void Step()
    {
        const float dt = 1.0f / 64;
        g_TickFlags.Advance(dt);
        m_fTime += dt;
        g_Back.Update(dt, m_fTime);
        g_EffectsManager.Update(dt);
        g_TickFlags.ClearRaised();
        g_LeftButtonEdge = g_RightButtonEdge = MouseEdgeUp;
    }
    void Click(int x, int y)
    {
        g_iMouseX = x;
        g_iMouseY = y;
        g_LeftButtonEdge = MouseEdgePressed;
        Step();
    }
    // Enters the scene at the stage it plays at, as the level screen would.
    bool Enter(const SScene& scene)
    {
        ResetProgress(true);
        g_Progress.level() = 12;
        g_Progress.interludeStage() = scene.m_iKind;
        g_bTransitionActive = 0;
        g_Back.ChangeState(NONE, 0, 0);
        const int result = g_Back.ChangeState(HIDDENOBJECTS, scene.m_iSheet, scene.m_iKind);
        g_ResourcePack.Close();
        return result == 0 && g_Back.GetState() == HIDDENOBJECTS;
    }
    // A point of object i's box that no object above it that the pick would take holds; false when
    // every point is taken.
    static bool FindFreePoint(int i, int* px, int* py)
    {
        const SpriteBox& box = g_Back.m_ObjectBox[i];
        for (int y = box.m_iY; y < box.m_iY + box.m_iH; ++y)
            for (int x = box.m_iX; x < box.m_iX + box.m_iW; ++x)
            {
                bool bFree = true;
                for (int k = i + 1; k < g_Back.m_iObjectCount && bFree; ++k)
                {
                    const SpriteBox& b = g_Back.m_ObjectBox[k];
                    bFree = !(g_Back.m_iObjectState[k] == ObjectIdle && g_Back.m_fObjectAlpha[k] != 0 &&
                              IsPointInRect(x, y, b.m_iX, b.m_iY, b.m_iW, b.m_iH));
                }
                if (bFree)
                {
                    *px = x;
                    *py = y;
                    return true;
                }
            }
        return false;
    }
    static bool IsPickable(int i) { return g_Back.m_iObjectState[i] == ObjectIdle && g_Back.m_fObjectAlpha[i] != 0; }
    // Lets what moves come to rest.
    void Settle()
    {
        for (int n = 0; n < 80; ++n)
            Step();
    }
    // One move of a player who knows the scene: a free part, else a whole item on its target. False
    // when there is none.
    bool Move()
    {
        int x = 0, y = 0;
        for (int i = g_Back.m_iObjectCount - 1; i >= 0; --i)
            if (GetObjectKind(g_Back.m_uObjectFlags[i]) == 0 && IsPickable(i) && FindFreePoint(i, &x, &y))
            {
                Click(x, y);
                Settle();
                return true;
            }
        for (int s = 0; s < kSceneSlots; ++s)
        {
            if (g_Back.m_uSlotMask[s] != kSlotComplete)
                continue;
            for (int i = 0; i < g_Back.m_iObjectCount; ++i)
            {
                const DWORD uFlags = g_Back.m_uObjectFlags[i];
                if (GetObjectKind(uFlags) == 0 || GetObjectSlot(uFlags) != s || !IsPickable(i) ||
                    !FindFreePoint(i, &x, &y))
                    continue;
                Click(258 + 95 * s, 48);
                if (g_Back.m_iSelectedSlot != s)
                    return false;
                Click(x, y);
                Settle();
                return true;
            }
        }
        return false;
    }

    CStringTable m_Strings;
    double m_fTime = 0;
};

TEST_F(InterludeData, EveryScenesObjectsFollowTheRules)
{
    for (const SScene& scene : AllScenes())
    {
        SCOPED_TRACE(testing::Message() << "sheet " << scene.m_iSheet << ", kind " << scene.m_iKind);
        ASSERT_TRUE(Enter(scene));
        const std::vector<SSceneObject> objects = ReadSceneObjects(g_Back.m_Sheet, g_Back.m_iObjectAnim);
        ASSERT_FALSE(objects.empty());
        EXPECT_LE(objects.size(), static_cast<size_t>(kSceneObjects));
        const int n = static_cast<int>(objects.size());

        std::map<int, int> targets, triggered; // slot or group -> object
        std::set<std::pair<int, int>> parts;
        for (int i = 0; i < n; ++i)
        {
            const DWORD f = objects[static_cast<size_t>(i)].m_uFlags;
            const int iKind = GetObjectKind(f), iSlot = GetObjectSlot(f);
            if (iKind == 1)
            {
                EXPECT_LT(iSlot, kSceneSlots) << i;
                EXPECT_TRUE(targets.emplace(iSlot, i).second) << "one target a slot: " << i;
                if (const int g = GetTriggeredGroup(f))
                {
                    EXPECT_TRUE(triggered.emplace(g, i).second) << "one trigger a group: " << i;
                }
            }
        }
        EXPECT_EQ(targets.size(), static_cast<size_t>(kSceneSlots));
        for (int i = 0; i < n; ++i)
        {
            SCOPED_TRACE(i);
            const SSceneObject& o = objects[static_cast<size_t>(i)];
            const DWORD f = o.m_uFlags;
            const int iKind = GetObjectKind(f), iSlot = GetObjectSlot(f), iGroup = GetObjectGroup(f);
            // Button clicks go on to the pick, so no object lies under the bar.
            EXPECT_TRUE(o.m_Box.m_iW <= 0 || o.m_Box.m_iH <= 0 || o.m_Box.m_iY >= 90) << o.m_Box.m_iY;
            switch (iKind)
            {
            case 0:
                EXPECT_TRUE(IsVisibleAtStart(f));
                EXPECT_EQ(iGroup, 0);
                EXPECT_LT(iSlot, kSceneSlots);
                EXPECT_LT(GetObjectPart(f), 5);
                EXPECT_TRUE(parts.emplace(iSlot, GetObjectPart(f)).second) << "a part number twice in a slot";
                break;
            case 1:
                EXPECT_TRUE(IsVisibleAtStart(f));
                break;
            case 2:
            {
                // Freed by another slot's item.
                EXPECT_TRUE(IsVisibleAtStart(f));
                EXPECT_LT(iSlot, kSceneSlots);
                const auto by = triggered.find(iGroup);
                ASSERT_NE(by, triggered.end());
                EXPECT_NE(GetObjectSlot(objects[static_cast<size_t>(by->second)].m_uFlags), iSlot);
                EXPECT_TRUE(parts.emplace(iSlot, GetObjectPart(f)).second) << "a part number twice in a slot";
                break;
            }
            default:
                EXPECT_EQ(iSlot, 15) << "scenery";
                break;
            }
            // The target is the first of its slot's objects of another kind.
            EXPECT_TRUE(iKind == 0 || iSlot >= kSceneSlots || !targets.count(iSlot) || targets[iSlot] <= i);
            // What a group brings starts unseen; only the mill's fifth object comes by itself.
            const bool bMillsOwn = IsMill(scene.m_iSheet) && (i == 4 || iGroup == 3);
            EXPECT_TRUE(IsVisibleAtStart(f) || iGroup != 0 || bMillsOwn);
            EXPECT_TRUE(iGroup == 0 || triggered.count(iGroup) || bMillsOwn) << "group " << iGroup << " is triggered";
            // A cover hides parts, never a target.
            if (iKind == 1)
                for (int k = i + 1; k < n; ++k)
                {
                    const SSceneObject& above = objects[static_cast<size_t>(k)];
                    const SpriteBox& b = above.m_Box;
                    const D3DXVECTOR2 c = g_Back.m_vObjectCentre[i];
                    EXPECT_FALSE(
                        IsVisibleAtStart(above.m_uFlags) && GetObjectKind(above.m_uFlags) != 0 &&
                        IsPointInRect(static_cast<int>(c.x), static_cast<int>(c.y), b.m_iX, b.m_iY, b.m_iW, b.m_iH))
                        << "covered by " << k;
                }
        }
        // In the mill the two groups together bring the fifth object, unseen scenery, by themselves.
        if (IsMill(scene.m_iSheet))
        {
            EXPECT_EQ(triggered.count(3), 0u) << "no target triggers the mill's own group";
            if (triggered.count(1) && triggered.count(2))
            {
                ASSERT_GT(n, 4);
                EXPECT_FALSE(IsVisibleAtStart(objects[4].m_uFlags));
                EXPECT_EQ(GetObjectKind(objects[4].m_uFlags), 3);
            }
        }
        // Every part has its picture in its slot's item, whose last piece is the whole item.
        for (const auto& part : parts)
        {
            CSprite item(g_Back.m_iItemAnim, 0, 0);
            item.m_iStep = part.first;
            const SpriteFrame* pFrame = item.GetFrame(g_Back.m_Sheet);
            ASSERT_NE(pFrame, nullptr) << "slot " << part.first;
            EXPECT_GT(static_cast<int>(pFrame->m_Pieces.size()), part.second) << "slot " << part.first;
        }
    }
}

TEST_F(InterludeData, EverySceneCanBePlayedToItsEndByClickingItsObjects)
{
    for (const SScene& scene : AllScenes())
    {
        SCOPED_TRACE(testing::Message() << "sheet " << scene.m_iSheet << ", kind " << scene.m_iKind);
        ASSERT_TRUE(Enter(scene));
        // The bar is in and the zoom has ended before the first click.
        Settle();
        int nMoves = 0;
        while (nMoves < 200 && Move())
            ++nMoves;
        for (int k = 0; k < kSceneSlots; ++k)
            EXPECT_TRUE(g_Back.m_uSlotMask[k] & kSlotUsed) << "slot " << k << " after " << nMoves << " moves";
        // Then the scene ends by itself, with a celebration at the chapter's end.
        for (int n = 0; n < 64 * 20 && !g_bTransitionActive; ++n)
            Step();
        EXPECT_TRUE(g_bTransitionActive);
        EXPECT_EQ(g_iTransitionMode, GameModeLevelScene);
        EXPECT_EQ(g_Back.m_iCelebration, scene.m_iKind == 2 ? 5 : -1);
        EXPECT_EQ(g_Progress.interludeStage(), scene.m_iKind == 2 ? -1 : scene.m_iKind + 1);
        g_Board.FreeFlyers();
        g_EffectsManager.Clear();
    }
    EXPECT_EQ(UnknownLogMessages(ErrorLog()), std::vector<std::string>()) << ErrorLog();
}

} // namespace
