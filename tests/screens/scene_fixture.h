// What the level screen's and the main menu's tests share: a game folder of their own whose media pack
// holds small sets made with the kit's writers (the panel, the five chapter pictures, the menu, the
// effects, a backdrop with the progress icons and three fonts), every picture a rectangle of its own in
// a colour of its own, so that each draw names the animation and step it came from and each pixel the
// picture under it; the game's string table; and every object those draw with on one device.
#pragma once

#include "game/board.h"
#include "game/effects_manager.h"
#include "media/bitmap_font.h"
#include "media/paths.h"
#include "media/resource_pack.h"
#include "media/sprite.h"
#include "platform/recording_device.h"
#include "platform/sprite.h"
#include "platform/system.h"
#include "screens/back.h"
#include "screens/interface_manager.h"
#include "screens/level_scene.h"
#include "shell/device_callbacks.h"
#include "shell/frame.h"
#include "shell/game_modes.h"
#include "shell/input.h"
#include "shell/player_files.h"
#include "shell/transitions.h"
#include "support/game_strings.h"
#include "support/test_support.h"
#include "writers/image.h"
#include "writers/pack_writer.h"
#include "writers/sprite_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

// A bare window of three words that holds the input, as any open window does; and every window gone at
// once.
inline void OpenBareWindow()
{
    static const int kBare[3] = {17, 0, 0};
    g_InterfaceManager.OpenWindow(kBare, 3, 1, 1, 0, 0, 0, 0.0f, 0, 0, 0.0f, 0.0f);
}
inline void CloseWindows()
{
    g_InterfaceManager.CloseAll(true);
    g_InterfaceManager.Update(0, 0);
}

namespace scene_art
{

constexpr int kIconsEntry = 21;
constexpr int kMenuEntry = 35;
constexpr int kPanelEntry = 38;
constexpr int kEffectsEntry = 56;
// The font entries: glyph table, then texture.
constexpr int kFontEntries[3][2] = {{59, 58}, {60, 61}, {62, 63}};
constexpr int kLastEntry = 70;

// The panel's nine buttons: circles in a row along the bottom tray, clear of every hot box.
constexpr int kButtonSize = 60;
inline int ButtonX(int b) { return 120 + 64 * b; }
constexpr int kButtonY = 520;
// The bar's box: H, a multiple of 96, so that each level fills whole pixels.
constexpr int kBarH = 384;
// The progress setting's box.
constexpr int kSettingSize = 40;
// The main menu's hot spots, inside its frame over the left part of the screen.
constexpr int kMenuFrameW = 420;
constexpr int kSpotSize = 90;
constexpr int kSpots[4][2] = {{60, 120}, {220, 120}, {60, 280}, {220, 280}};
// The chapter pictures: red stripes 20 pixels wide, so that a sway or a zoom shows; green tells the set.
constexpr int kStripe = 20;
inline SColour ChapterColour(int iSheet, int x)
{
    return {(x / kStripe) % 2 ? 0.9f : 0.2f, 0.1f * static_cast<float>(iSheet - 40), 0.3f};
}

// One texture of a set, filled picture by picture, each picture a solid colour unless drawn itself.
class CArtSet
{
public:
    CArtSet(const std::string& texture, int nSize) : m_Packer(nSize, nSize, 1) { m_Set.m_Textures.push_back(texture); }
    // The picture as step s of animation a, placed at (dx, dy) from the sprite's position.
    void Add(int a, int s, const CImage& picture, int dx = 0, int dy = 0)
    {
        const int nFrame = AddPicture(m_Set, m_Packer, 0, picture, dx, dy);
        if (static_cast<int>(m_Set.m_Anims.size()) <= a)
            m_Set.m_Anims.resize(static_cast<size_t>(a) + 1);
        std::vector<int>& steps = m_Set.m_Anims[static_cast<size_t>(a)].m_Steps;
        // Steps left out hold an empty frame.
        while (static_cast<int>(steps.size()) < s)
        {
            m_Set.m_Frames.push_back(SSpriteFrame());
            steps.push_back(AddStep(m_Set, static_cast<int>(m_Set.m_Frames.size()) - 1));
        }
        steps.push_back(AddStep(m_Set, nFrame));
    }
    // Another piece in the frame added last.
    void AddPiece(const CImage& picture, int dx, int dy)
    {
        const SSpriteRect r = m_Packer.Place(picture, 0);
        m_Set.m_Rects.push_back(r);
        SSpritePiece piece;
        piece.m_nRect = static_cast<int>(m_Set.m_Rects.size()) - 1;
        piece.m_nDx = dx;
        piece.m_nDy = dy;
        m_Set.m_Pieces.push_back(piece);
        m_Set.m_Frames.back().m_Pieces.push_back(static_cast<int>(m_Set.m_Pieces.size()) - 1);
    }
    void AddSolid(int a, int s, int w, int h, SColour colour, int dx = 0, int dy = 0)
    {
        CImage picture(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture.Set(x, y, colour);
        Add(a, s, picture, dx, dy);
    }
    SSpriteSet& Set() { return m_Set; }
    Bytes Texture() const { return m_Packer.Sheet().EncodePng(); }
    const std::string& TextureName() const { return m_Set.m_Textures[0]; }

private:
    SSpriteSet m_Set;
    CSheetPacker m_Packer;
};

inline CImage Disc(int nSize, SColour colour, bool bRing = false)
{
    CImage picture(nSize, nSize);
    const float r = static_cast<float>(nSize) * 0.5f;
    for (int y = 0; y < nSize; ++y)
        for (int x = 0; x < nSize; ++x)
        {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            if (d < r - 1 && (!bRing || d > r - 6))
                picture.Set(x, y, colour);
        }
    return picture;
}

// A colour of its own for the n-th small picture.
inline SColour Tint(int n)
{
    return {0.2f + 0.1f * static_cast<float>(n % 7), 0.2f + 0.1f * static_cast<float>((n / 7) % 7),
            0.9f - 0.1f * static_cast<float>(n % 5)};
}

inline CArtSet PanelSet(bool bOverlap)
{
    CArtSet art("panel.png", 1024);
    art.AddSolid(0, 0, 200, 20, Tint(1), 300, 0);
    art.AddSolid(0, 1, 40, kBarH, Rgb(0x20E040));
    art.AddSolid(0, 2, 44, 22, Tint(2));
    art.AddSolid(0, 3, 30, 6, Tint(3));
    art.AddSolid(1, 0, 40, 20, Tint(4), 300, 40);
    art.AddSolid(2, 0, 40, 20, Tint(5), 350, 40);
    art.AddSolid(3, 0, 40, 20, Tint(6), 400, 40);
    art.AddSolid(3, 1, kSettingSize, kSettingSize, Tint(7));
    for (int b = 0; b < 9; ++b)
    {
        // Overlapping, the last button sits half over the one before it.
        const int x = bOverlap && b == 8 ? ButtonX(7) + kButtonSize / 2 : ButtonX(b);
        art.Add(4, b, Disc(kButtonSize, Rgb(0xE03020 + 0x1000 * b)), x, kButtonY);
    }
    for (int b = 2; b < 9; ++b)
        art.Add(4, b + 9, Disc(kButtonSize, Rgb(0xFFFF80), true), ButtonX(b), kButtonY);
    art.AddSolid(5, 0, 16, 16, Tint(8), -8, -8);
    art.AddSolid(5, 1, 20, 20, Tint(9), -10, -10);
    art.AddSolid(6, 0, 8, 8, Tint(10));
    art.AddSolid(7, 0, 16, 16, Tint(11), -8, -8);
    art.AddSolid(7, 1, 20, 20, Tint(12), -10, -10);
    art.AddSolid(8, 0, 16, 16, Tint(13), -8, -8);
    return art;
}

inline CArtSet ChapterSet(int iSheet)
{
    CArtSet art("chapter" + std::to_string(iSheet) + ".png", 1024);
    CImage picture(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            picture.Set(x, y, ChapterColour(iSheet, x));
    art.Add(0, 0, picture);
    art.AddSolid(1, 0, 40, 20, Tint(20), 700, 10);
    art.AddSolid(2, 0, 40, 20, Tint(21), 700, 40);
    for (int i = 0; i < 4; ++i)
        art.AddSolid(3, i, 40, 40, Tint(22 + i), -20, -40);
    for (int i = 0; i < 4; ++i)
        art.AddSolid(3, i + 4, 32, 32, Tint(26 + i), -16, -16);
    art.AddSolid(4, 0, 64, 32, Tint(30));
    return art;
}

inline CArtSet EffectsSet()
{
    CArtSet art("effects.png", 512);
    for (int a = 0; a <= 30; ++a)
        for (int s = 0; s < 2; ++s)
        {
            if (a == 7)
                art.AddSolid(a, s, 84, 84, Tint(40 + s), -42, -42);
            else if (a == 28)
                art.AddSolid(a, s, 80, 60, Rgb(0xFFFFFF));
            else
                art.AddSolid(a, s, 8, 8, Tint(a + s), -4, -4);
        }
    return art;
}

// The backdrop's progress icons: animations 3 to 5, four steps of three pieces each.
inline CArtSet IconsSet()
{
    CArtSet art("icons.png", 256);
    for (int a = 0; a < 3; ++a)
        art.AddSolid(a, 0, 8, 8, Tint(50 + a));
    for (int a = 3; a < 6; ++a)
        for (int s = 0; s < 4; ++s)
            for (int j = 0; j < 3; ++j)
            {
                CImage piece(10, 10);
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 10; ++x)
                        piece.Set(x, y, Tint(53 + 4 * s + j));
                if (j == 0)
                    art.Add(a, s, piece, -15, -5);
                else
                    art.AddPiece(piece, -15 + 10 * j, -5);
            }
    return art;
}

inline CArtSet MenuSet()
{
    CArtSet art("menu.png", 1024);
    art.AddSolid(0, 0, kMenuFrameW, 600, Rgb(0x303040));
    for (int k = 0; k < 4; ++k)
        art.Add(1, k, Disc(kSpotSize, Rgb(0x806040)), kSpots[k][0], kSpots[k][1]);
    for (int k = 0; k < 4; ++k)
        art.Add(1, k + 4, Disc(kSpotSize, Rgb(0xC0C0C0), true), kSpots[k][0], kSpots[k][1]);
    art.AddSolid(2, 0, 64, 128, Tint(60));
    art.AddSolid(3, 0, 40, 60, Tint(61), -20, -30);
    // The shade darkens only the edges of the screen, four times larger.
    CImage shade(200, 150);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            if (x < 2 || y < 2 || x >= 198 || y >= 148)
                shade.Set(x, y, Rgb(0x000000, 0.5f));
    art.Add(4, 0, shade);
    return art;
}

// A glyph of the fixture fonts: its picture and its top against the baseline.
inline SSpriteRect GlyphRect(int g) { return {0, (g % 16) * 16, (g / 16) * 16, 6 + g % 5, 12}; }
constexpr int kGlyphs = 256;

// The whole pack, with a spare picture at every other index below the last one the game asks for.
// Entries listed as damaged carry a wrong version byte.
inline Bytes BuildMediaPack(bool bOverlap, const std::vector<int>& damaged = {})
{
    CPackWriter pack(1);
    std::map<int, CArtSet> sets;
    sets.emplace(kPanelEntry, PanelSet(bOverlap));
    for (int iSheet = 42; iSheet <= 46; ++iSheet)
        sets.emplace(iSheet, ChapterSet(iSheet));
    sets.emplace(kEffectsEntry, EffectsSet());
    sets.emplace(kIconsEntry, IconsSet());
    sets.emplace(kMenuEntry, MenuSet());
    for (auto& entry : sets)
    {
        Bytes description = WriteSpriteSet(entry.second.Set());
        if (std::find(damaged.begin(), damaged.end(), entry.first) != damaged.end())
            description[0] = '9';
        pack.SetEntry(entry.first, "set" + std::to_string(entry.first) + ".spr", description);
    }
    CImage glyphs(256, 256);
    SGlyphTable table;
    for (int g = 0; g < kGlyphs; ++g)
    {
        const SSpriteRect r = GlyphRect(g);
        table.m_Glyphs.push_back(r);
        table.m_YOffsets.push_back(-12);
        for (int y = r.m_nY; y < r.m_nY + r.m_nH; ++y)
            for (int x = r.m_nX; x < r.m_nX + r.m_nW; ++x)
                glyphs.Set(x, y, Rgb(0xFFFFFF));
    }
    for (const auto& font : kFontEntries)
    {
        pack.SetEntry(font[0], "glyphs" + std::to_string(font[0]) + ".spr", WriteGlyphTable(table));
        pack.SetEntry(font[1], "font" + std::to_string(font[1]) + ".png", glyphs.EncodePng());
    }
    for (auto& entry : sets)
        pack.AddEntry(entry.second.TextureName(), entry.second.Texture());
    for (int i = 0; i <= kLastEntry; ++i)
        if (!pack.HasEntry(i))
            pack.SetEntry(i, "spare" + std::to_string(i) + ".png", CImage(4, 4).EncodePng());
    return pack.Build();
}

} // namespace scene_art

// The pack written into a game folder of the test's own, every object the scene draws with on the
// device, and the string table; over a test base of the device's own.
template <typename TBase> class CSceneTestOn : public TBase
{
protected:
    void SetUpScene(IDirect3DDevice9* pDevice, bool bOverlap = false)
    {
        mkdir((m_Game / "Resources").c_str(), 0700);
        mkdir((m_Game / "user").c_str(), 0700);
        WritePack(bOverlap);
        StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(m_Game.Path()).c_str());
        StringCchPrintfW(g_szUserDataFolder, MAX_PATH, L"%s/", Utf8ToWide(m_Game / "user").c_str());
        ASSERT_TRUE(LoadGameStrings(m_Strings));
        g_pStringTable = &m_Strings;
        ASSERT_EQ(D3DXCreateSprite(pDevice, &g_pSprite), S_OK);
        D3DSURFACE_DESC desc = {};
        desc.Width = 800;
        desc.Height = 600;
        ASSERT_EQ(g_Back.OnCreateDevice(pDevice, &desc), S_OK);
        ASSERT_EQ(g_LevelScene.OnCreateDevice(pDevice), S_OK);
        ASSERT_EQ(g_EffectsManager.OnCreateDevice(pDevice), S_OK);
        for (int i = 0; i < 3; ++i)
            g_Fonts[i].OnCreateDevice(pDevice);
        ASSERT_EQ(g_EffectsManager.LoadSprites(scene_art::kEffectsEntry), 0);
        for (int i = 0; i < 3; ++i)
        {
            m_iSpacing[i] = g_Fonts[i].m_iSpacing;
            g_Fonts[i].m_iSpacing = 1;
            ASSERT_EQ(g_Fonts[i].Load(scene_art::kFontEntries[i][0], scene_art::kFontEntries[i][1], nullptr), 0);
        }
        g_ResourcePack.Close();
        ResetProgress(true);
        g_Progress.timedMode() = 0;
        for (int id = TIP_FIRST; id <= TIP_LAST; ++id)
            g_Progress.tipShown(id) = 1;
        for (int id = CONVERSATION_FIRST; id <= CONVERSATION_LAST; ++id)
            g_Progress.conversationShown(id) = 1;
        g_GameMode = GameModeLevelScene;
        g_TickFlags.Reset();
        g_bTransitionActive = 0;
        g_iLevelSceneArrival = ArrivalPlain;
        crt::srand(1);
        Mouse(false, 400, 300);
    }
    void TearDown() override
    {
        CloseWindows();
        g_InterfaceManager.m_iBoxRow = -1;
        g_EffectsManager.Clear();
        g_LevelScene.OnDestroyDevice();
        g_Back.OnDestroyDevice();
        g_Back.ChangeState(NONE, 0, 0);
        g_EffectsManager.OnDestroyDevice();
        for (int i = 0; i < 3; ++i)
        {
            g_Fonts[i].OnDestroyDevice();
            g_Fonts[i].m_iSpacing = m_iSpacing[i];
        }
        if (g_pSprite)
            g_pSprite->Release();
        g_pSprite = nullptr;
        g_pStringTable = nullptr;
        g_bTransitionActive = 0;
        g_GameMode = GameModeLogos;
        g_iLevelSceneArrival = ArrivalPlain;
        Mouse(false, 0, 0);
        g_szExeFolder[0] = g_szUserDataFolder[0] = 0;
        TBase::TearDown();
    }
    void WritePack(bool bOverlap, const std::vector<int>& damaged = {})
    {
        const Bytes pack = scene_art::BuildMediaPack(bOverlap, damaged);
        FILE* pFile = std::fopen((m_Game / "Resources/media.qlp").c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        std::fwrite(pack.data(), 1, pack.size(), pFile);
        std::fclose(pFile);
        g_ResourcePack.Close();
    }
    // The mouse as the frame move leaves it: the button's edge for the next update.
    static void Mouse(bool bDown, int x, int y)
    {
        g_iMouseX = x;
        g_iMouseY = y;
        g_bLeftDown = bDown ? 1 : 0;
        g_LeftButtonEdge = bDown ? MouseEdgePressed : MouseEdgeUp;
    }
    static std::pair<int, int> ButtonCentre(int b)
    {
        return {scene_art::ButtonX(b) + scene_art::kButtonSize / 2, scene_art::kButtonY + scene_art::kButtonSize / 2};
    }
    // The progress at that level and stage, with the chapter backdrop the game shows there.
    static void Progress(int iLevel, int iStage)
    {
        g_Progress.level() = iLevel;
        g_Progress.interludeStage() = iStage;
        g_Back.m_Sheet.Free();
        ASSERT_EQ(g_Back.m_Sheet.Load(scene_art::kIconsEntry), 0);
        g_ResourcePack.Close();
    }
    // Frames of the scene's update as frame move runs them, with the tick flags of each frame.
    static void Run(float fSeconds, bool bMenu = false, float dt = 1.0f / 64.0f)
    {
        for (int i = 0; i < static_cast<int>(std::lround(fSeconds / dt)); ++i)
            Step(dt, bMenu);
    }
    static void Step(float dt, bool bMenu = false)
    {
        g_TickFlags.Advance(dt);
        g_LevelScene.Update(dt, 0, bMenu);
        g_LeftButtonEdge = g_bLeftDown ? MouseEdgeHeld : MouseEdgeUp;
        g_TickFlags.ClearRaised();
    }
    // A click at the point in the next update, released after it.
    static void Click(int x, int y, float dt = 1.0f / 64.0f, bool bMenu = false)
    {
        Mouse(true, x, y);
        Step(dt, bMenu);
        Mouse(false, x, y);
    }
    // What each draw shows: "set/animation.step" of the fixture's sets (the rectangle it is cut from),
    // "font" for a glyph, "?" for anything else.
    struct SName
    {
        const void* m_pTexture;
        RECT m_Source;
        std::string m_Name;
    };
    std::vector<SName> Names() const
    {
        std::vector<SName> names;
        const std::pair<const CSpriteSet*, int> sets[] = {
            {&g_LevelScene.m_SceneSprites, 38},
            {&g_LevelScene.m_ChapterSprites, g_LevelScene.m_iChapterSheet},
            {&g_EffectsManager.m_Sprites, 56},
            {&g_Back.m_Sheet, g_Back.m_Sheet.GetEntryIndex()}};
        for (const auto& entry : sets)
        {
            const CSpriteSet& set = *entry.first;
            for (int a = 0; a < set.GetAnimCount(); ++a)
                for (int s = 0; s < set.GetAnim(a)->m_byStepCount; ++s)
                {
                    CSprite sprite(a, 0, 0);
                    sprite.m_iStep = s;
                    const SpriteFrame* pFrame = sprite.GetFrame(set);
                    for (int iPiece : pFrame->m_Pieces)
                    {
                        const SpriteRect* pRect = set.GetRect(set.GetPiece(iPiece)->m_iRect);
                        names.push_back(
                            {set.GetTextures().GetTexture(pRect->m_byTexture), pRect->m_Source,
                             std::to_string(entry.second) + "/" + std::to_string(a) + "." + std::to_string(s)});
                    }
                }
        }
        return names;
    }
    static std::string Name(const SDrawRecord& draw, const std::vector<SName>& names)
    {
        for (const CBitmapFont& font : g_Fonts)
            if (draw.m_pTexture && draw.m_pTexture == font.GetTexture())
                return "font";
        const RECT& r = draw.m_SourceRect;
        for (const SName& name : names)
            if (name.m_pTexture == draw.m_pTexture && r.left >= name.m_Source.left && r.top >= name.m_Source.top &&
                r.right <= name.m_Source.right && r.bottom <= name.m_Source.bottom)
                return name.m_Name;
        return "?";
    }

    CTempDir m_Game;
    CStringTable m_Strings;
    int m_iSpacing[3] = {};
};

using CSceneTest = CSceneTestOn<testing::Test>;
