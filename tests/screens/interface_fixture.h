// What the interface tests share: an interface sprite set, four fonts and a string table of the test's
// own, made with the content kit's writers, where every picture has a size of its own and a place of
// its own on the texture; the recording device with a sprite batch; the commands caught by a sink.
#pragma once

#include "media/bitmap_font.h"
#include "media/paths.h"
#include "media/resource_pack.h"
#include "media/sprite.h"
#include "media/string_table.h"
#include "platform/recording_device.h"
#include "platform/system.h"
#include "screens/interface_manager.h"
#include "screens/interface_templates.h"
#include "screens/test_support.h"
#include "shell/input.h"
#include "shell/transitions.h"
#include "support/test_support.h"
#include "writers/image.h"
#include "writers/pack_writer.h"
#include "writers/sprite_writer.h"
#include "writers/string_writer.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace interface_test
{

// A picture of the set: its size and the offset of its piece, which is also its frame's box.
struct SPicture
{
    int w, h, dx, dy;
};

constexpr int kAnims = 17;
constexpr int kSteps = 10;

// Animation a, step s of the test's interface set. The nine-piece panels (3 and 9) put their borders
// outside the box; the arrow's tip is at its origin.
inline SPicture Picture(int a, int s)
{
    switch (a)
    {
    case 0: // button: caps, middle; the overlay; pressed
        return s % 3 == 1 ? SPicture{10, 20, 0, 0} : SPicture{8, 20, 0, 0};
    case 1: // slider: arrows, track, thumb
        return s == 3 ? SPicture{16, 14, 0, 0} : s >= 4 && s <= 6 ? SPicture{10, 14, 0, 0} : SPicture{12, 14, 0, 0};
    case 2:
        return {18, 18, 0, 0};
    case 3:
    case 9:
    {
        const SPicture kNine[10] = {{6, 6, -6, -6}, {16, 6, 0, -6}, {6, 6, 0, -6}, {6, 16, -6, 0}, {16, 16, 0, 0},
                                    {6, 16, 0, 0},  {6, 6, -6, 0},  {16, 6, 0, 0}, {6, 6, 0, 0},   {12, 10, 0, -5}};
        return kNine[s];
    }
    case 4: // name field: caps and middle
        return s == 1 ? SPicture{10, 24, 0, 0} : SPicture{8, 24, 0, 0};
    case 5:
        return {20, 10, -20, -5};
    case 8:
        return {40, 12, 0, 0};
    case 10:
        return {200, 300, 0, 0};
    case 12:
        return {14, 14, 0, 0};
    case 14:
    case 15:
        return {40, 50, -20, -50};
    case 16: // scroll bar: arrows, track, thumb
        return s == 3 ? SPicture{12, 16, 0, 0} : s >= 4 && s <= 6 ? SPicture{12, 20, 0, 0} : SPicture{12, 12, 0, 0};
    default:
        return {8, 8, 0, 0};
    }
}

// Where the picture lies on the texture, so that a draw tells which it was.
inline int PictureLeft(int a, int s) { return a == 10 ? 700 : s * 64; }
inline int PictureTop(int a, int) { return a == 10 ? 0 : a * 56; }

// Every picture scaled by a factor: a set whose pieces are too large for the templates' elements.
inline SSpriteSet InterfaceSet(int nScale = 1)
{
    SSpriteSet set;
    set.m_Textures.push_back("ui.png");
    for (int a = 0; a < kAnims; ++a)
    {
        std::vector<int> steps;
        for (int s = 0; s < kSteps; ++s)
        {
            const SPicture p = Picture(a, s);
            steps.push_back(AddStep(set, AddPicture(set, 0, PictureLeft(a, s), PictureTop(a, s), p.w * nScale,
                                                    p.h * nScale, p.dx * nScale, p.dy * nScale)));
        }
        AddAnimation(set, steps);
    }
    return set;
}

// Every glyph of every font is 8 by 16 with its top on the line's top; with a spacing of -1 a glyph
// advances 7 pixels, a space 5.
constexpr int kGlyphW = 8;
constexpr int kLineHeight = 16;
constexpr int kAdvance = 7;
constexpr int kSpaceWidth = 5;
// Letters, digits, an accented letter, and the signs a name may not hold; no 'Ø'.
inline std::u16string Alphabet()
{
    return Utf8ToUtf16("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789é.,!?'-:;()/_+*#%&=<>@$");
}

inline Bytes GlyphTable(int nGlyphs)
{
    SGlyphTable table;
    for (int g = 0; g < nGlyphs; ++g)
    {
        table.m_Glyphs.push_back({0, (g % 16) * 16, (g / 16) * 16, kGlyphW, kLineHeight});
        table.m_YOffsets.push_back(-kLineHeight);
    }
    return WriteGlyphTable(table);
}

struct SCommand
{
    int kind, element, window, value;
    bool operator==(const SCommand& o) const
    {
        return kind == o.kind && element == o.element && window == o.window && value == o.value;
    }
};

inline std::ostream& operator<<(std::ostream& out, const SCommand& c)
{
    return out << "{" << c.kind << ", " << c.element << ", " << c.window << ", " << c.value << "}";
}

class InterfaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        IDirect3DDevice9* pDevice = m_Recorder.GetDevice();
        ASSERT_EQ(D3DXCreateSprite(pDevice, &g_pSprite), S_OK);
        StringCchCopyW(g_szUserDataFolder, MAX_PATH, Utf8ToWide(m_Game.Path() + "/").c_str());
        const std::u16string alphabet = Alphabet();
        CPackWriter pack(1);
        pack.AddEntry("ui.png", CImage(1024, 1024).EncodePng());
        pack.AddEntry("font.png", CImage(256, 256).EncodePng());
        m_iSetEntry = pack.AddEntry("ui.spr", WriteSpriteSet(InterfaceSet()));
        m_iBigSetEntry = pack.AddEntry("big.spr", WriteSpriteSet(InterfaceSet(30)));
        m_iGlyphEntry = pack.AddEntry("glyphs.spr", GlyphTable(static_cast<int>(alphabet.size())));
        mkdir((m_Game / "Resources").c_str(), 0700);
        ASSERT_TRUE(SaveBytes(m_Game / "Resources/media.qlp", pack.Build()));
        StringCchCopyW(g_szExeFolder, MAX_PATH, Utf8ToWide(m_Game.Path() + "/").c_str());

        ASSERT_EQ(g_InterfaceManager.OnCreateDevice(pDevice), S_OK);
        ASSERT_EQ(g_InterfaceManager.LoadSprites(m_iSetEntry), 0);
        for (CBitmapFont& font : g_Fonts)
        {
            font.OnCreateDevice(pDevice);
            font.m_iSpacing = -1;
            font.m_iSpaceWidth = kSpaceWidth;
            ASSERT_EQ(font.Load(m_iGlyphEntry, 1, nullptr), 0);
        }
        g_ResourcePack.Close();
        m_pTexture = g_InterfaceManager.m_Sprites.GetTextures().GetTexture(0);
        ASSERT_NE(m_pTexture, nullptr);

        std::vector<std::string> texts(STRING_ID_LAST + 1, "Ok");
        ASSERT_TRUE(SaveBytes(m_Game / "strings.qls", WriteStringTable(alphabet, texts)));
        FILE* pFile = std::fopen((m_Game / "strings.qls").c_str(), "rb");
        ASSERT_NE(pFile, nullptr);
        const bool bLoaded = m_Strings.Load(pFile);
        std::fclose(pFile);
        ASSERT_TRUE(bLoaded);
        g_pStringTable = &m_Strings;

        SetInterfaceCommandSinkForTests(
            [this](InterfaceCommand c)
            {
                m_Commands.push_back({c.kind, c.element, c.window, c.value});
                if (m_OnCommand)
                    m_OnCommand(c);
                return 0;
            });
        ResetInput();
    }
    void TearDown() override
    {
        m_OnCommand = nullptr;
        g_InterfaceManager.CloseAll(true);
        g_InterfaceManager.Update(0, 0);
        SetInterfaceCommandSinkForTests(nullptr);
        g_InterfaceManager.HideInfoBox();
        g_InterfaceManager.OnDestroyDevice();
        for (CBitmapFont& font : g_Fonts)
        {
            font.OnDestroyDevice();
            font.m_iSpacing = 0;
            font.m_iSpaceWidth = 0;
        }
        g_pStringTable = nullptr;
        g_pSprite->Release();
        g_pSprite = nullptr;
        g_ResourcePack.Close();
        g_szExeFolder[0] = g_szUserDataFolder[0] = 0;
        ResetInput();
    }
    static void ResetInput()
    {
        MouseProc(false, false, false, false, false, 0, 0, 0);
        g_LeftButtonEdge = g_RightButtonEdge = MouseEdgeUp;
        g_bTransitionActive = 0;
        g_bDragging = 0;
        g_iDraggedElement = -1;
        g_fRepeatTimer = 0;
        g_fCaretBlink = 0;
        g_iLastMouseX = g_iLastMouseY = 0;
    }

    // A window of the template's words, opened at once or as the game's windows rise.
    static CInterfaceWindow* Open(const std::vector<int>& words, bool bFadeIn = false, bool bSlideIn = false)
    {
        return g_InterfaceManager.OpenWindow(words.data(), static_cast<int>(words.size()), 1, 1, bFadeIn ? 1 : 0, 1, 0,
                                             0, bSlideIn ? 1 : 0, 1, 0, 200);
    }
    // One frame of the game: the mouse as it stands at its start, its edges, then the update.
    static void Frame(bool bDown, int x, int y, float dt = 1.0f / 32)
    {
        MouseProc(bDown, false, false, false, false, 0, x, y);
        UpdateMouseButtons();
        g_InterfaceManager.Update(dt, 0);
    }
    // A frame of hovering, then the press, the hold and the release at the same place: a press
    // released by the next frame leaves no release edge.
    static void Click(int x, int y)
    {
        Frame(false, x, y);
        Frame(true, x, y);
        Frame(true, x, y);
        Frame(false, x, y);
    }
    std::vector<SCommand> TakeCommands()
    {
        std::vector<SCommand> commands;
        commands.swap(m_Commands);
        return commands;
    }
    // The draws of one Render inside an open batch.
    std::vector<SDrawRecord> Render(float time = 0)
    {
        m_Recorder.ClearDraws();
        g_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE);
        g_InterfaceManager.Render(time);
        g_pSprite->End();
        return m_Recorder.GetDraws();
    }
    // The sprites of one picture of the set among the draws.
    std::vector<SDrawRecord> Pictures(const std::vector<SDrawRecord>& draws, int a, int s) const
    {
        std::vector<SDrawRecord> found;
        for (const SDrawRecord& d : draws)
            if (d.m_eKind == DRAW_SPRITE && d.m_pTexture == m_pTexture && d.m_SourceRect.left == PictureLeft(a, s) &&
                d.m_SourceRect.top == PictureTop(a, s))
                found.push_back(d);
        return found;
    }
    static std::vector<SDrawRecord> Glyphs(const std::vector<SDrawRecord>& draws, int iFont = 1)
    {
        std::vector<SDrawRecord> found;
        for (const SDrawRecord& d : draws)
            if (d.m_eKind == DRAW_SPRITE && d.m_pTexture == g_Fonts[iFont].GetTexture())
                found.push_back(d);
        return found;
    }

    CTempDir m_Game;
    CRecordingDevice m_Recorder;
    CStringTable m_Strings;
    IDirect3DTexture9* m_pTexture = nullptr;
    int m_iSetEntry = -1, m_iBigSetEntry = -1, m_iGlyphEntry = -1;
    std::vector<SCommand> m_Commands;
    // What the dispatcher does beside being recorded.
    std::function<void(InterfaceCommand)> m_OnCommand;
};

} // namespace interface_test
