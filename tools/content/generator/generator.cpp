#include "generator.h"

#include "data.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace
{

// Reads the source to its end before the target is written, so a source that cannot be opened
// leaves an existing target untouched.
bool CopyFile(const std::string& from, const std::string& to)
{
    FILE* pFile = std::fopen(from.c_str(), "rb");
    if (!pFile)
        return false;
    Bytes data;
    // An int, because fgetc returns EOF outside the byte range; in a narrower type a 0xFF byte
    // could pass for the end.
    int c;
    while ((c = std::fgetc(pFile)) != EOF)
        data.push_back(static_cast<uint8_t>(c));
    std::fclose(pFile);
    return SaveBytes(to, data);
}

bool Save(const std::string& path, const Bytes& data)
{
    if (SaveBytes(path, data))
        return true;
    std::fprintf(stderr, "content kit: cannot write %s\n", path.c_str());
    return false;
}

} // namespace

std::string CCatalogue::Markdown() const
{
    std::string out = R"(# The data set's entries

The content kit writes every entry that the game addresses, at its index and of its kind. Entries
marked as placeholders are minimal but valid by their format (gem tiles, dusk backdrops); each is
replaced by its real content when the part of the game that uses it is built.

Placeholder sprite sets hold 40 looping animations of 12 steps of 0.1 s each, over 64 gem tiles of
32 x 32 pixels in the shared "tiles_common.png"; the screen sets also show a full-screen backdrop
(800 x 600 of a 1024 x 1024 picture) in animations 0 to 2. The sets' textures are found by name and
take the indexes no reader addresses; every other unaddressed index below 71 holds a small spare
picture, so that no index is a hole.

The comics are painted. The mask (1) is a 512 x 512 picture: the band colour, dark under the white
caption, over the area the four bands stretch, and the six pieces of a gold frame at their source
rectangles, clear inside the panel window (65, 130)-(735, 470) but for a thin edge. In the comic sets
(3, 5, ... 17) animations 0 to 2 hold the steps of the set's slides, each picture centred on its origin
and each slide's panel (step 0) large enough to cover the window all along its track; the rain of
intro slide 2 is one tile laid as the pieces of its frame. Animation 3 holds the two covers, 80 x 48
of the band colour from their origin. The chapter sets (21, 25, 29, 33) show the chapter's shore in
animations 0 to 2, one opaque 800 x 600 picture a stage at the top-left of a texture of its own, whose
free space takes the decorations drawn on them: the storm's litter of stage 0 and the late additions
in their object steps, which are objects of the scenes, and the vines of chapter 3 (11.0 and 11.1),
centred on their origin.

The hidden-object scenes are painted: the opening sets (20, 24, 28, 32: the boathouse, the cottage, the
stopped mill, the dark isle) on a picture of their own in animation 0, their items in 1 and objects in
2; the chapter sets over their stage pictures, kind k's items in 3 + k and objects in 6 + k (the
treasures of 3 and 5 with their whole picture as a fourth piece). An object is a step whose frame
draws it at its screen place, whose box is where it is clicked (24 pixels or more for a part, none
above y 90) and whose tag is its flag word. Each slot's item frame holds its parts where they sit
about the slot's centre, then the whole item, about 64 pixels. Every scene has a target a slot, the
lowest of its slot's other objects; what a target's group shows starts hidden; slot 0's item clears a
heap off one of slot 1's parts, slot 1's frees a part of slot 2 caught in a tangle, and small things
stand in front of some parts' corners. The mill's sets (28, 29) keep object 4 hidden for the scripted
event of groups 1 and 2; the fire's smoke, the cottage's and the hollow's glows and the isle's
chimneys come with the groups whose targets stand at their sources. The chapter sets also hold the
emblem (9, centred) and the four finale lanterns (10.4 to 10.7, boxed round the bursts); chapter 2's
sets the butterfly drawn drifting (3.1 of 24, 11.1 of 25) and the glow over the hearth or the pool
(12.0). The in-game set (49) holds the interlude's bar (2.0, 800 wide from the origin, open where the
buttons lie under it), the hint button's charged look, the hint and pause buttons (58 pixels from
their top-left), the pressed pause button, the slot glow (centred), the count's badge and the tick,
and the hint ring (3, centred).

The effects set (56) draws from one 512 x 512 picture, "effects.png", so that a pass of particles is
one run of the sprite batch. Its top quarter holds the 16 ribbon columns of the light trails, 32
pixels each, the same all along v, soft across u and clear at their sides (0 warm white, 1 cool
blue); the pictures lie below, each centred on its origin but the ray (16: from the origin along +x)
and the flash (28: 80 x 60 of white from the origin). Light is near-white on transparent black, for
the colour to tint; the pieces, shards, chips, the hint's arrow and the petals are opaque with the
ink outline. Its animations, steps in order: 1 spark; 2 tinted spark, glint; 4 large soft glow;
5 ember; 7 rayed glow, rayed ring (both of radius 42); 8 four lock shards; 9 two soft puffs; 10
burst flash; 11 halo; 12 grain; 14 cell-hint glow; 16 ray, wide shaft; 18 five ice shards; 19 the
pieces by type (10 the wild piece); 20 three stone chips; 21 four block chips; 22 fifteen layer
shards, five for each cell kind 2 to 4; 23 three smoke puffs; 24 star, blast-reach glow of radius
22; 25 goal beam, down arrow; 26 square and hexagonal cell beacons; 27 a dark text backing; 28
flash; 29 cyan sparkle; 30 two falling petals. The other numbers are empty.

The interface set (54) draws from one 1024 x 512 picture, "interface.png", each frame boxed by its
placed piece and drawn at the size the windows show it. Its animations, steps in order: 0 the
button, 40 high: left cap, middle and right cap at rest, in the lit look laid over it under the
mouse, and pressed; 1 the slider, 24 high: the left arrow at rest, lit and held, the track, the thumb
at rest, lit and dragged, the right arrow likewise; 2 the check box, ticked and empty, 24 pixels; 3
the speech bubble in nine pieces (top-left, top, top-right, left, centre, right, bottom-left, bottom,
bottom-right) whose offsets put its border outside the box, and its tail, from the origin along +x;
4 the name field, 36 high: left cap, middle, right cap; 5 the pointer arrow, its tip at the origin
pointing along +x; 6 the drawn cursor, its tip at the origin; 7 the banner's star, edge and body; 8
the list's selection strip; 9 the dark panel in nine pieces, as the bubble; 10 the window background,
385 x 444 from 14 pixels above the origin, where the title's plaque stands; 11 the interlude's
magnifier, centred, in four twinkling steps; 12 the close button, 28 pixels, at rest, lit and
pressed; 14 and 15 the two speakers, an owl and an otter of 160 x 300 standing on the origin, also
beside the results panel; 16 the scroll bar, 22 wide, in the slider's order. Every piece that is
tiled is the same all along its tiling. The other numbers are empty.

The main menu's set (35) draws from "menu_parts.png": 0 the frame over the left of the screen with
the title, the hot spots' sockets and the profile plaque round the strip (85, 550, 320, 50), clear to
its right; 1 the four hot spots (play, options, high scores, quit), each boxed by its circle, then
their bezels, clear inside; 2 the banner, 200 x 300 for a grid of 3 x 6; 3 the emblem, centred on its
origin; 4 the shade of 200 x 150, clear in its middle, drawn four times larger. The level screen's
panel (38) draws from "level_panel.png": 0 the frame with a hole for each button, the bar's fill (390
high from the frame's top), the lit hide button and the cap with the caption's tag; 1 to 3 the bar's
glass, the chapters' marks and the corner ornaments, and 3.1 the lit slot setting, 40 x 40 from its
origin; 4 the nine buttons (start, back, three board shapes, four game types), each boxed by its
circle, and in steps 9 to 17 their lights; 5 the search marker and the start button's search sign; 7
the finished part's marker and the medal; 8 the lock; the signs are centred. Each chapter picture (43
to 46; 42 is 43) draws from a picture of its own and "level_badges.png": 0 the opaque 800 x 600
shore, 1 and 2 the plants in front, 3 the four badges standing on their origins with their jewels 128
pixels up, then their glows, centred; 45 and 46 add 4 a soft light and 5 the bunting, 800 x 96 for a
grid of 6 x 3, and 46 also 6 the pennant, 64 x 96 for a grid of 3 x 3.

Rules the kit checks as it writes: every picture has power-of-two sides of at most 1024; every
entry name is unique and none is the start of another; every pack carries version byte 1 (the
media pack needs it for lookup by name).

The levels come in four chapters of 24 (rounded shapes, twin islands and bridges, rings and frames,
groups of islands), from about 10 layers to about 90. Level k has the same layers and obstacles on
both boards, and each obstacle first shows in a level of its own: stones 7, bombs 10, locks 13,
frost 16, boulders 19, double locks 27, strike bombs 33, blocks 50. The kit checks every level as it
writes it: each cell clear of the HUD, cell kinds 0 to 4, no modifier on a bomb, islands of 12 cells
or more, an exit run of 3 cells or more of unmodified random pieces with nothing below it and a line
across each of its cells below the first, and every layered cell on a straight line of three cells,
none of them a block nor held in place under a block, a boulder or a lock.

This table is written by the kit itself (`content_generator <folder> <play.url> <table>`), and a test
keeps the copy in tools/content/ENTRIES.md up to date with it.

)";
    out += "| pack | index | name | kind | used for | placeholder |\n|---|---|---|---|---|---|\n";
    std::vector<SEntryRow> rows = m_Rows;
    // Stable, so rows with the same pack and index keep the order they were added in, as the two
    // fsdata rows at -1 do.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const SEntryRow& a, const SEntryRow& b)
                     { return a.m_Pack != b.m_Pack ? a.m_Pack < b.m_Pack : a.m_nIndex < b.m_nIndex; });
    // A negative index stands for a row without a single index, such as the level packs' "entries
    // 0-95", and prints as a dash.
    for (const SEntryRow& row : rows)
        out += "| " + row.m_Pack + " | " + (row.m_nIndex < 0 ? std::string("-") : std::to_string(row.m_nIndex)) +
               " | " + row.m_Name + " | " + row.m_Kind + " | " + row.m_Use + " | " +
               (row.m_bPlaceholder ? "yes" : "no") + " |\n";
    return out;
}

bool GenerateContent(const std::string& gameFolder, const std::string& linkFileSource, std::string* pTable)
{
    // The empty name comes first because mkdir makes one level at a time and the others lie inside
    // the game folder. Results are ignored, since a folder may already exist.
    for (const char* pszFolder : {"", "/Resources", "/fsdata", "/Publishers"})
        mkdir((gameFolder + pszFolder).c_str(), 0755);
    SFaces faces(QM_FONT_DIR);
    CCatalogue catalogue;
    bool bOk = CopyFile(linkFileSource, gameFolder + "/play.url");
    // The call stands before "&& bOk" on purpose: the other way round, one failure would skip the
    // later writes and the catalogue rows their builders add.
    bOk = Save(gameFolder + "/Resources/strings.qls", BuildStrings(catalogue)) && bOk;
    bOk = Save(gameFolder + "/Resources/media.qlp", BuildMediaPack(faces, catalogue)) && bOk;
    bOk = Save(gameFolder + "/Resources/sounds.qlp", BuildSoundPack(catalogue)) && bOk;
    bOk = Save(gameFolder + "/Resources/levhexa.qlp", BuildLevelPack(true, catalogue)) && bOk;
    bOk = Save(gameFolder + "/Resources/levrect.qlp", BuildLevelPack(false, catalogue)) && bOk;
    bOk = Save(gameFolder + "/fsdata/logo_na.png", PaintMenuLogo(faces, false).EncodePng()) && bOk;
    bOk = Save(gameFolder + "/fsdata/logo_a.png", PaintMenuLogo(faces, true).EncodePng()) && bOk;
    // The list names each logo on a line of its own, in the order they show.
    const char* const kPublisherNames[kPublisherLogos] = {"publisher_quillmere.png", "publisher_lantern.png"};
    std::string list;
    // Index i picks both the name and the picture, so a higher kPublisherLogos needs another name
    // above; an element left out would be a null pointer.
    for (int i = 0; i < kPublisherLogos; ++i)
    {
        bOk = Save(gameFolder + "/fsdata/" + kPublisherNames[i], PaintPublisher(faces, i).EncodePng()) && bOk;
        list += std::string(kPublisherNames[i]) + "\n";
    }
    bOk = Save(gameFolder + "/Publishers/publishers.dat", Bytes(list.begin(), list.end())) && bOk;
    catalogue.Add("fsdata", -1, "logo_na.png, logo_a.png", "image", "main-menu logo, normal and lit (CLogo)", false);
    catalogue.Add("fsdata", -1, "publisher_quillmere.png, publisher_lantern.png", "image",
                  "publisher logos named by Publishers/publishers.dat, in order", false);
    // Filled even when a write has failed; a null pTable skips it.
    if (pTable)
        *pTable = catalogue.Markdown();
    return bOk;
}
