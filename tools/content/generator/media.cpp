#include "backdrops.h"
#include "board_art.h"
#include "comics_art.h"
#include "data.h"
#include "effects.h"
#include "fonts.h"
#include "interface.h"
#include "palette.h"
#include "scenes.h"
#include "screen_sets.h"
#include "writers/mesh_writer.h"
#include "writers/pack_writer.h"
#include "writers/sprite_writer.h"

#include <algorithm>
#include <cmath>

using namespace palette;

namespace
{

// The media pack's entries below this index are addressed by number; named textures fill the gaps.
constexpr int kAddressedEntries = 71;

// Placeholder sets: enough animations and steps for every number a reader asks for.
constexpr int kPlaceholderAnims = 40;
constexpr int kPlaceholderSteps = 12;

const char* const kTilesName = "tiles_common.png";
const char* const kEffectsTextureName = "effects.png";
const char* const kInterfaceTextureName = "interface.png";

std::string BackdropName(int nTheme)
{
    static const char* const kNames[] = {"backdrop_menu.png", "backdrop_chapter1.png", "backdrop_chapter2.png",
                                         "backdrop_chapter3.png", "backdrop_chapter4.png"};
    return kNames[nTheme];
}

// A set of gem tiles, and with a backdrop theme of 0 or more a full-screen picture in the given
// backdrop animations: the frames the screens draw behind everything.
SSpriteSet MakePlaceholderSet(int nTheme, std::initializer_list<int> backdropAnims = {0, 1, 2})
{
    SSpriteSet set;
    int nTilesTexture = 0;
    int nBackdropFrame = -1;
    if (nTheme >= 0)
    {
        set.m_Textures.push_back(BackdropName(nTheme));
        nTilesTexture = 1;
        nBackdropFrame = AddPicture(set, 0, 0, 0, 800, 600);
    }
    set.m_Textures.push_back(kTilesName);
    int nFirstTile = static_cast<int>(set.m_Frames.size());
    for (int i = 0; i < kTileCount; ++i)
        AddPicture(set, nTilesTexture, (i % 8) * kTileSize, (i / 8) * kTileSize, kTileSize, kTileSize);
    auto contains = [](std::initializer_list<int> list, int a)
    { return std::find(list.begin(), list.end(), a) != list.end(); };
    for (int a = 0; a < kPlaceholderAnims; ++a)
    {
        SSpriteAnim anim;
        anim.m_nFlags = 1;
        bool bBackdrop = nBackdropFrame >= 0 && contains(backdropAnims, a);
        for (int s = 0; s < kPlaceholderSteps; ++s)
            anim.m_Steps.push_back(AddStep(set, bBackdrop ? nBackdropFrame : nFirstTile + (a + s) % kTileCount));
        set.m_Anims.push_back(anim);
    }
    return set;
}

enum ELayout
{
    LayoutPlain,
    LayoutOpeningScene, // entered with scene kind -1: backdrop 0, items 1, objects 2
    LayoutChapterScene, // entered with kinds 0 to 2: backdrops 0 to 2, items 3 to 5, objects 6 to 8
    LayoutScreen,       // painted with textures of its own
    LayoutEffects,
    LayoutInterface,
    LayoutHud,   // the in-game set: the HUD's art and the interlude's bar
    LayoutBoard, // the board set
    LayoutComics,
};

struct SSetEntry
{
    int m_nIndex;
    const char* m_pszName;
    int m_nTheme; // -1: tiles only
    const char* m_pszUse;
    ELayout m_Layout;
};

const SSetEntry kSets[] = {
    {3, "set03_intro_slides_a.spr", -1, "intro comics, slides 0-2 (CBack COMICS)", LayoutComics},
    {5, "set05_intro_slides_b.spr", -1, "intro comics, slides 3-5", LayoutComics},
    {7, "set07_intro_slides_c.spr", -1, "intro comics, slides 6-8", LayoutComics},
    {9, "set09_intro_slides_d.spr", -1, "intro comics, slides 9-10", LayoutComics},
    {11, "set11_ending_slides_a.spr", -1, "ending comics, slides 0-2 (CBack ENDING)", LayoutComics},
    {13, "set13_ending_slides_b.spr", -1, "ending comics, slides 3-5", LayoutComics},
    {15, "set15_ending_slides_c.spr", -1, "ending comics, slides 6-8", LayoutComics},
    {17, "set17_ending_slides_d.spr", -1, "ending comics, slides 9-11", LayoutComics},
    {20, "set20_interlude1.spr", 1,
     "hidden-object scene of chapter 1, the boathouse (4c+16): picture 0, items 1, objects 2", LayoutOpeningScene},
    {21, "set21_chapter1.spr", 1,
     "chapter 1 backdrop by stage and its three scenes (4c+17): items 3-5 (treasures in 3 and 5), objects 6-8",
     LayoutChapterScene},
    {24, "set24_interlude2.spr", 2, "hidden-object scene of chapter 2, the cottage", LayoutOpeningScene},
    {25, "set25_chapter2.spr", 2, "chapter 2 backdrop and its three scenes", LayoutChapterScene},
    {28, "set28_interlude3.spr", 3, "hidden-object scene of chapter 3, the stopped mill", LayoutOpeningScene},
    {29, "set29_chapter3.spr", 3, "chapter 3 backdrop and its three scenes", LayoutChapterScene},
    {32, "set32_interlude4.spr", 4, "hidden-object scene of chapter 4, the dark isle", LayoutOpeningScene},
    {33, "set33_chapter4.spr", 4, "chapter 4 backdrop and its three scenes", LayoutChapterScene},
    {35, "set35_menu.spr", -1, "main-menu sheet: frame, hot spots, banner, emblem, shade (CBack MENU), credits",
     LayoutScreen},
    {38, "set38_level_panel.spr", -1, "level-scene panel (CLevelScene)", LayoutScreen},
    {42, "set42_level_picture0.spr", -1, "level-scene picture while chapter 1's change is pending (41 + chapter)",
     LayoutScreen},
    {43, "set43_level_picture1.spr", -1, "level-scene picture of chapter 1 (42 + chapter)", LayoutScreen},
    {44, "set44_level_picture2.spr", -1, "level-scene picture of chapter 2", LayoutScreen},
    {45, "set45_level_picture3.spr", -1, "level-scene picture of chapter 3", LayoutScreen},
    {46, "set46_level_picture4.spr", -1, "level-scene picture of chapter 4", LayoutScreen},
    {49, "set49_ingame_interface.spr", -1,
     "in-game interface: HUD, timer, power-ups (CInterfaceManager); the interlude's bar (2) and hint ring (3)",
     LayoutHud},
    {54, "set54_interface.spr", -1, "interface windows, cursors, speakers (CInterfaceManager)", LayoutInterface},
    {56, "set56_effects.spr", -1, "effects particles and trails (CEffectsManager)", LayoutEffects},
    {67, "set67_board.spr", -1, "board cells, pieces, decorations (CBoard)", LayoutBoard},
};

// The turn transition sees its meshes through a camera 2500 units before the origin with a vertical
// field of view of 0.785375, and at the end of the fly-in it scales them by 2 about (0, 100, 0). One
// pixel of the 800 x 600 screen there is this many mesh units.
float MeshUnitsPerPixel() { return 2.0f * 2500.0f * std::tan(0.785375f / 2.0f) / 600.0f / 2.0f; }

void AddMeshes(CPackWriter& pack, CCatalogue& catalogue)
{
    // Sizes in pixels as the fly-in leaves them: the old screen at 480 x 360 on a framed slab of 544 x 408,
    // and the card that turns over it a little smaller than the slab and a little before it. The old
    // screen fills the view for the first half of the fly-in and shrinks onto the slab in the second.
    const float k = MeshUnitsPerPixel();
    SMesh turn = MakeGridMesh(528 * k, 396 * k, 4, 3, 0, 0, 1, 1);
    for (STextMeshVertex& v : turn.m_Vertices)
        v.m_fPos[2] = -6.0f;
    const SMesh base = MakeSlabMesh(544 * k, 408 * k, 40, 0, 0, 1, 1);
    // The snapshot texture holds the picture in its top-left 400 x 300 of 512 x 512; the texel centres
    // at its edges keep the transparent rest from bleeding in.
    const SMesh snapshot = MakeGridMesh(480 * k, 360 * k, 1, 1, 0.5f / 512, 0.5f / 512, 399.5f / 512, 299.5f / 512);
    struct
    {
        int m_nIndex;
        const char* m_pszName;
        const SMesh* m_pMesh;
        const char* m_pszUse;
    } const kMeshes[] = {
        {68, "mesh68_turn.txt", &turn, "turn transition: the turning card (g_iTurnMesh)"},
        {69, "mesh69_base.txt", &base, "turn transition: the framed slab under it (g_iBaseMesh)"},
        {70, "mesh70_snapshot.txt", &snapshot, "turn transition: the snapshot plane (g_iSnapshotMesh)"},
    };
    for (const auto& m : kMeshes)
    {
        pack.SetEntry(m.m_nIndex, m.m_pszName, WriteMesh(*m.m_pMesh));
        catalogue.Add("media.qlp", m.m_nIndex, m.m_pszName, "text mesh", m.m_pszUse, false);
    }
}

} // namespace

Bytes BuildMediaPack(const SFaces& faces, CCatalogue& catalogue)
{
    CPackWriter pack(1);
    auto image =
        [&](int nIndex, const std::string& name, const CImage& picture, const std::string& use, bool bPlaceholder)
    {
        pack.SetEntry(nIndex, name, picture.EncodePng());
        catalogue.Add("media.qlp", nIndex, name, "image", use, bPlaceholder);
    };
    image(0, "tex00_transition_frame.png", PaintMeshTexture(), "texture of the turn and base meshes (g_iMeshTexture)",
          false);
    image(1, "tex01_comics_mask.png", PaintComicsMask(), "comics frame mask (CBack COMICS, ENDING)", true);
    image(50, "tex50_sepia_intro.png", PaintSepia(faces), "sepia intro picture (CBack SEPPIA)", false);
    image(57, "tex57_loading.png", PaintLoading(faces), "loading screen and its bar (CBack LOADING, frame render)",
          false);
    AddFonts(pack, faces, catalogue);
    AddMeshes(pack, catalogue);
    const SEffectsSet effects = BuildEffectsSet(kEffectsTextureName);
    const SInterfaceSet ui = BuildInterfaceSet(kInterfaceTextureName);
    NamedTextures painted;
    const STreasures treasures = PaintTreasures();
    const SScreenSets screens = BuildScreenSets(faces);
    NamedTextures paintings;
    for (const SSetEntry& entry : kSets)
    {
        SSpriteSet set = entry.m_Layout == LayoutOpeningScene   ? MakePlaceholderSet(-1)
                         : entry.m_Layout == LayoutChapterScene ? MakePlaceholderSet(-1)
                         : entry.m_Layout == LayoutScreen       ? screens.m_Sets.at(entry.m_nIndex)
                         : entry.m_Layout == LayoutEffects      ? effects.m_Set
                         : entry.m_Layout == LayoutInterface    ? ui.m_Set
                         : entry.m_Layout == LayoutHud          ? MakeHudSet(MakePlaceholderSet(-1), painted)
                         : entry.m_Layout == LayoutBoard        ? MakeBoardSet(painted)
                         : entry.m_Layout == LayoutComics       ? BuildComicSet(entry.m_nIndex, &paintings)
                                                                : MakePlaceholderSet(entry.m_nTheme);
        // A scene set's theme is its chapter: the chapter sets' backdrops by stage, the goal's treasures
        // and the scenes over them; the opening sets' scenes on pictures of their own.
        if (entry.m_Layout == LayoutChapterScene)
        {
            AddChapterBackdrops(set, entry.m_nTheme, &paintings);
            AddTreasures(set, entry.m_nTheme, treasures, painted);
            AddChapterScenes(set, entry.m_nTheme, treasures, &paintings);
        }
        if (entry.m_Layout == LayoutOpeningScene)
            AddOpeningScene(set, entry.m_nTheme, &paintings);
        if (entry.m_Layout == LayoutHud)
            AddInterludeBar(set, &paintings);
        pack.SetEntry(entry.m_nIndex, entry.m_pszName, WriteSpriteSet(set));
        const bool bReal = entry.m_Layout != LayoutPlain;
        catalogue.Add("media.qlp", entry.m_nIndex, entry.m_pszName, "sprite set", entry.m_pszUse, !bReal);
    }

    // The textures the sets name take the free places first.
    image(pack.FreeIndex(kAddressedEntries), kTilesName, PaintTiles(), "gem tiles of every placeholder set (by name)",
          true);
    for (const SNamedTexture& texture : screens.m_Textures)
        image(pack.FreeIndex(kAddressedEntries), texture.m_Name, texture.m_Picture, texture.m_Use, false);
    image(pack.FreeIndex(kAddressedEntries), kEffectsTextureName, effects.m_Texture,
          "trail ribbons and particle pictures of the effects set (by name)", false);
    image(pack.FreeIndex(kAddressedEntries), kInterfaceTextureName, ui.m_Texture,
          "windows' pieces, cursors and speakers of the interface set (by name)", false);
    for (const SNamedTexture& texture : painted)
        image(pack.FreeIndex(kAddressedEntries), texture.m_Name, texture.m_Picture, texture.m_Use, false);
    for (const SNamedTexture& painting : paintings)
        image(pack.FreeIndex(kAddressedEntries), painting.m_Name, painting.m_Picture, painting.m_Use, false);
    for (int i = pack.FreeIndex(kAddressedEntries); i < kAddressedEntries; i = pack.FreeIndex(kAddressedEntries))
    {
        std::string name = "spare" + std::to_string(i) + ".png";
        image(i, name, PaintSpare(i), "not addressed: a small picture keeps the index filled", true);
    }

    return pack.BuildChecked();
}
