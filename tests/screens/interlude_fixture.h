// Hidden-object scenes of the tests' own, made with the content kit's writers: a sheet whose objects
// are given as flag words and click boxes, every picture of its own place on the texture so that a draw
// tells what it shows, beside small in-game, interface and effects sets; the screen manager enters the
// scene on the recording device, with the shell's loopback sounds.
#pragma once

#include "game/board.h"
#include "game/effects_manager.h"
#include "media/resource_pack.h"
#include "screens/interface_manager.h"
#include "screens_fixture.h"
#include "sheet_fixture.h"
#include "shell/player_files.h"
#include "shell/sound_fixture.h"

#include <map>
#include <string>
#include <vector>

// An object of a test scene: its flag word and its click box on the screen.
struct STestObject
{
    DWORD m_uFlags;
    int x, y, w, h;
};

// A point as a pair, for comparing.
inline std::pair<float, float> Pair(float x, float y) { return {x, y}; }
inline std::pair<float, float> Pair(const D3DXVECTOR2& v) { return {v.x, v.y}; }

// The flag word of an object: kind, slot, part, visible at the start, its group and the group it triggers.
inline DWORD ObjectFlags(int iKind, int iSlot, int iPart, bool bVisible, int iGroup = 0, int iTrigger = 0)
{
    return static_cast<DWORD>(iKind | iSlot << 2 | iPart << 6 | (bVisible ? 1 << 10 : 0) | iGroup << 12 |
                              iTrigger << 16);
}
inline DWORD PartFlags(int iSlot, int iPart) { return ObjectFlags(0, iSlot, iPart, true); }
inline DWORD TargetFlags(int iSlot, int iTrigger = 0) { return ObjectFlags(1, iSlot, 0, true, 0, iTrigger); }

// Where piece b of slot k's item lies on the texture: the pictures of animations 13 to 15.
inline std::pair<int, int> ItemPicture(int k, int b) { return {13 + (6 * k + b) / 20, (6 * k + b) % 20}; }
// Piece b's place relative to the slot's centre; piece 5 is the whole item.
inline std::pair<int, int> ItemOffset(int b) { return {b == 5 ? -20 : -30 + 12 * b, b == 5 ? -20 : -8}; }

// The finale pictures, steps 4 to 7 of animation 10, boxed at these places.
inline SpriteBox FinaleBox(int iStep) { return {100 * iStep, 300, 40 + iStep, 30 + iStep}; }

// A scene sheet of 13 animations of 8 pictures each, in which the kind's items and objects stand: the
// items of the four slots, each a frame of five parts and the whole item, and the objects, step i the
// picture of (object animation, i % 20) boxed where the object lies.
inline SSpriteSet SceneSheet(const std::vector<STestObject>& objects, int iKind)
{
    const int iItems = iKind < 0 ? 1 : iKind + 3, iObjects = iKind < 0 ? 2 : iKind + 6;
    SSpriteSet set;
    set.m_Textures.push_back("sheet.png");
    for (int a = 0; a < 13; ++a)
    {
        std::vector<int> steps;
        if (a == iItems)
            for (int k = 0; k < 4; ++k)
            {
                SSpriteFrame frame;
                for (int b = 0; b < 6; ++b)
                {
                    const SSpriteRect r = PictureRect(ItemPicture(k, b).first, ItemPicture(k, b).second);
                    set.m_Rects.push_back(r);
                    SSpritePiece piece;
                    piece.m_nRect = static_cast<int>(set.m_Rects.size()) - 1;
                    piece.m_nDx = ItemOffset(b).first;
                    piece.m_nDy = ItemOffset(b).second;
                    set.m_Pieces.push_back(piece);
                    frame.m_Pieces.push_back(static_cast<int>(set.m_Pieces.size()) - 1);
                }
                set.m_Frames.push_back(frame);
                steps.push_back(AddStep(set, static_cast<int>(set.m_Frames.size()) - 1));
            }
        else if (a == iObjects)
            for (size_t i = 0; i < objects.size(); ++i)
            {
                const STestObject& o = objects[i];
                const SSpriteRect r = PictureRect(a, static_cast<int>(i % 20));
                const int nFrame = AddPicture(set, 0, r.m_nX, r.m_nY, r.m_nW, r.m_nH, o.x, o.y);
                set.m_Frames[static_cast<size_t>(nFrame)].m_nW = o.w;
                set.m_Frames[static_cast<size_t>(nFrame)].m_nH = o.h;
                steps.push_back(AddStep(set, nFrame, 10, 0, 0, static_cast<int>(o.m_uFlags)));
            }
        else
            for (int s = 0; s < 8; ++s)
            {
                const SSpriteRect r = PictureRect(a, s);
                int nFrame = AddPicture(set, 0, r.m_nX, r.m_nY, r.m_nW, r.m_nH);
                if (a == 10 && s >= 4)
                {
                    const SpriteBox box = FinaleBox(s);
                    SSpriteFrame& frame = set.m_Frames[static_cast<size_t>(nFrame)];
                    frame.m_nX = box.m_iX;
                    frame.m_nY = box.m_iY;
                    frame.m_nW = box.m_iW;
                    frame.m_nH = box.m_iH;
                }
                steps.push_back(AddStep(set, nFrame));
            }
        AddAnimation(set, steps);
    }
    return set;
}

class InterludeTest : public CScreensTest
{
protected:
    static constexpr int kEffectsEntry = 40, kIngameEntry = 49, kInterfaceEntry = 54;
    static constexpr float kStep = 1.0f / 64.0f;

    void SetUp() override
    {
        CScreensTest::SetUp();
        ResetProgress(true);
        g_Progress.level() = 5;
        g_Board.FreeFlyers();
        g_EffectsManager.Clear();
        g_EffectsManager.OnCreateDevice(m_Recorder.GetDevice());
        g_InterfaceManager.OnCreateDevice(m_Recorder.GetDevice());
        g_InterfaceManager.inputBlocked = 0;
        g_TickFlags.Reset();
        g_GameMode = GameModeHiddenObjects;
        m_Entries = {
            {2, {"sheet.png", CImage(512, 256).EncodePng()}},
            {3, {"effects.png", CImage(512, 512).EncodePng()}},
            {kEffectsEntry, {"effects.spr", WriteSpriteSet(PictureSet("effects.png", 30, 2, PictureRect))}},
            {kIngameEntry, {"ingame.spr", WriteSpriteSet(PictureSet("sheet.png", 4, 8, PictureRect))}},
            {kInterfaceEntry, {"interface.spr", WriteSpriteSet(PictureSet("sheet.png", 12, 2, PictureRect))}},
        };
        ASSERT_TRUE(WriteMediaPack(m_Pack.Path(), m_Entries));
        UseFolder(m_Pack.Path());
        ASSERT_EQ(g_EffectsManager.LoadSprites(kEffectsEntry), 0);
        ASSERT_EQ(g_InterfaceManager.LoadIngameSprites(kIngameEntry), 0);
        ASSERT_EQ(g_InterfaceManager.LoadSprites(kInterfaceEntry), 0);
        g_ResourcePack.Close();
        Hush();
    }
    void TearDown() override
    {
        g_Back.ChangeState(NONE, 0, 0);
        g_Board.FreeFlyers();
        g_EffectsManager.Clear();
        g_EffectsManager.m_Sprites.Free();
        g_EffectsManager.OnDestroyDevice();
        g_InterfaceManager.m_IngameSprites.Free();
        g_InterfaceManager.m_Sprites.Free();
        g_InterfaceManager.OnDestroyDevice();
        g_TickFlags.Reset();
        ResetProgress(true);
        CScreensTest::TearDown();
    }

    // The scene written at its entry of the test's pack, then entered anew.
    int Enter(const std::vector<STestObject>& objects, int iKind = -1, int iEntry = 20)
    {
        m_Entries[iEntry] = {"scene" + std::to_string(iEntry) + ".spr", WriteSpriteSet(SceneSheet(objects, iKind))};
        if (!WriteMediaPack(m_Pack.Path(), m_Entries))
            return 99;
        g_ResourcePack.Close();
        g_Back.ChangeState(NONE, 0, 0);
        const int result = g_Back.ChangeState(HIDDENOBJECTS, iEntry, iKind);
        g_ResourcePack.Close();
        return result;
    }
    // One update as frame move runs it: the ticks, the screen manager, the particles; the left button
    // pressed in it, or the right one released, at the mouse.
    void Step(float dt = kStep)
    {
        g_TickFlags.Advance(dt);
        m_fTime += dt;
        g_Back.Update(dt, m_fTime);
        g_EffectsManager.Update(dt);
        g_TickFlags.ClearRaised();
        g_LeftButtonEdge = g_RightButtonEdge = MouseEdgeUp;
    }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            Step();
    }
    // A left click at a place, seen by the next update.
    void Click(int x, int y)
    {
        g_iMouseX = x;
        g_iMouseY = y;
        g_LeftButtonEdge = MouseEdgePressed;
        Step();
    }
    // The sounds playing, from none.
    std::vector<int> Playing()
    {
        std::vector<int> ids;
        for (int id = 0; id < SOUND_COUNT; ++id)
            if (m_Sounds.Playing(id))
                ids.push_back(id);
        return ids;
    }
    static void Hush()
    {
        for (int id = 0; id < SOUND_COUNT; ++id)
            g_pSoundManager->Stop(id);
    }
    // The particles of an animation started exactly at a place.
    static int CountParticles(int iAnim, float x, float y)
    {
        int n = 0;
        for (const CSpriteParticle& p : g_EffectsManager.m_SpriteParticles)
            n += p.m_Sprite.m_iAnim == iAnim && p.m_fX == x && p.m_fY == y ? 1 : 0;
        return n;
    }
    // The strings of the text flyers, in list order.
    static std::vector<int> TextFlyers()
    {
        std::vector<int> ids;
        for (int i = 0; i < g_Board.m_Flyers.GetSize(); ++i)
            if (g_Board.m_Flyers[i]->m_iType == FlyerText)
                ids.push_back(g_Board.m_Flyers[i]->m_iRef);
        return ids;
    }

    CShellSounds m_Sounds;
    CTempDir m_Pack;
    std::map<int, std::pair<std::string, Bytes>> m_Entries;
    double m_fTime = 0;
};
