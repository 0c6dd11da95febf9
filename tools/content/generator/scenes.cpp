#include "scenes.h"

#include "backdrops.h"
#include "scene_props.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

using namespace palette;

uint32_t SceneTag(int nKind, int nSlot, int nPart, bool bVisible, int nGroup, int nTriggers)
{
    return static_cast<uint32_t>(nKind) | static_cast<uint32_t>(nSlot) << 2 | static_cast<uint32_t>(nPart) << 6 |
           (bVisible ? 1u << 10 : 0u) | static_cast<uint32_t>(nGroup) << 12 | static_cast<uint32_t>(nTriggers) << 16;
}

namespace
{

constexpr float kScenePi = 3.14159265f;
// Parts lie in the picture a little larger than in their slots, so that none is smaller than 24 pixels.
constexpr float kPartScale = 1.4f;
constexpr int kMinBox = 24;
// Nothing is clicked under the top bar.
constexpr int kTopBar = 90;
constexpr int kScripted = 4;

struct SBox
{
    int x, y, w, h;
    bool Holds(float px, float py) const
    {
        return px >= static_cast<float>(x) && px <= static_cast<float>(x + w) && py >= static_cast<float>(y) &&
               py <= static_cast<float>(y + h);
    }
    bool Meets(const SBox& o, int nMargin) const
    {
        return x - nMargin < o.x + o.w && o.x < x + w + nMargin && y - nMargin < o.y + o.h && o.y < y + h + nMargin;
    }
    float Cx() const { return static_cast<float>(x) + static_cast<float>(w / 2); }
    float Cy() const { return static_cast<float>(y) + static_cast<float>(h / 2); }
};

CImage Scaled(const CImage& picture, float fScale)
{
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(picture.Width()) * fScale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(picture.Height()) * fScale)));
    CImage out(w, h);
    out.DrawImage(picture, 0, 0, w, h);
    return out;
}

// Lays the scene's light over a picture: everything in one place is lit alike.
void Shade(CImage& image, const SColour& light, float f)
{
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
        {
            SColour c = image.Get(x, y);
            if (c.a <= 0)
                continue;
            c.r *= 1 - f + f * light.r;
            c.g *= 1 - f + f * light.g;
            c.b *= 1 - f + f * light.b;
            image.Set(x, y, c);
        }
}

// An item: its parts where they sit about its origin, and the whole.
struct SItemArt
{
    std::vector<SPlaced> m_Parts;
    SPlaced m_Whole{CImage(1, 1), 0, 0};
};

// Paints the item about 60 pixels across and cuts it into bands across its axis.
SItemArt PaintItemArt(EItem item, int nParts)
{
    constexpr int kSize = 96;
    CImage whole(kSize, kSize);
    PaintItem(item, whole, kSize / 2.0f, kSize / 2.0f, 60);
    const float ax = std::cos(ItemAxis(item)), ay = std::sin(ItemAxis(item));
    auto along = [&](int x, int y)
    { return (static_cast<float>(x) + 0.5f - kSize / 2.0f) * ax + (static_cast<float>(y) + 0.5f - kSize / 2.0f) * ay; };
    float lo = 1e9f, hi = -1e9f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (whole.Get(x, y).a > 0.02f)
                lo = std::min(lo, along(x, y)), hi = std::max(hi, along(x, y));
    SItemArt art;
    for (int k = 0; k < nParts; ++k)
    {
        CImage canvas(kSize, kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const int nPiece =
                    std::min(nParts - 1, static_cast<int>((along(x, y) - lo) / (hi - lo + 1e-3f) * nParts));
                if (nPiece == k)
                    canvas.Set(x, y, whole.Get(x, y));
            }
        SPlaced part = CutOut(canvas);
        part.m_nX -= kSize / 2, part.m_nY -= kSize / 2;
        art.m_Parts.push_back(std::move(part));
    }
    art.m_Whole = CutOut(whole);
    art.m_Whole.m_nX -= kSize / 2, art.m_Whole.m_nY -= kSize / 2;
    return art;
}

// A treasure of the chapter's goals, from the pieces its layout cuts on the treasures' sheet.
SItemArt TreasureArt(const STreasures& treasures, int nFrame)
{
    const SSpriteFrame& frame = treasures.m_Layout.m_Frames[static_cast<size_t>(nFrame)];
    SItemArt art;
    CImage whole(96, 96);
    for (int nPiece : frame.m_Pieces)
    {
        const SSpritePiece& piece = treasures.m_Layout.m_Pieces[static_cast<size_t>(nPiece)];
        const SSpriteRect& rect = treasures.m_Layout.m_Rects[static_cast<size_t>(piece.m_nRect)];
        CImage part(rect.m_nW, rect.m_nH);
        for (int y = 0; y < rect.m_nH; ++y)
            for (int x = 0; x < rect.m_nW; ++x)
            {
                const SColour c = treasures.m_Texture.Get(rect.m_nX + x, rect.m_nY + y);
                part.Set(x, y, c);
                if (c.a > 0)
                    whole.Set(48 + piece.m_nDx + x, 48 + piece.m_nDy + y, c);
            }
        art.m_Parts.push_back({std::move(part), piece.m_nDx, piece.m_nDy});
    }
    art.m_Whole = CutOut(whole);
    art.m_Whole.m_nX -= 48, art.m_Whole.m_nY -= 48;
    return art;
}

// A slot of a scene: its item (a treasure of the chapter when m_nTreasure is 0 or more), how many parts
// it has, and the target it is used on, at its ground point and scale.
struct SSlotPlan
{
    int m_nItem; // EItem, or -1 for a treasure
    int m_nParts;
    ETarget m_Target;
    float m_fX, m_fY, m_fScale;
};

struct SScenePlan
{
    std::array<SSlotPlan, 4> m_Slots;
    std::array<int, 4> m_Groups;             // the group each slot's target triggers
    std::vector<std::array<int, 4>> m_Areas; // where parts hide: x, y, w, h
    SColour m_Light;
    float m_fLight;
    uint32_t m_nSeed;
    int m_nHeapLook;
};

struct SObject
{
    SPlaced m_Picture{CImage(1, 1), 0, 0};
    int m_nStep = -1; // a step the set has already, kept with its picture
    uint32_t m_nTag = 0;
    SBox m_Box{0, 0, 0, 0};
    int m_nIndex = -1; // a fixed index in the objects animation
};

class CSceneBuilder
{
public:
    CSceneBuilder(SSpriteSet& set, CAtlas& atlas, const SScenePlan& plan)
        : m_Set(set), m_Atlas(atlas), m_Plan(plan), m_Random(plan.m_nSeed)
    {
    }

    // A step of the set that keeps its picture and place and becomes an object at its index in the animation.
    void Keep(int nAnim, int nIndex, uint32_t nTag)
    {
        const int nStep = m_Set.m_Anims[static_cast<size_t>(nAnim)].m_Steps.at(static_cast<size_t>(nIndex));
        const SSpriteFrame& f = m_Set.m_Frames[static_cast<size_t>(m_Set.m_Steps[static_cast<size_t>(nStep)].m_nFrame)];
        SObject o;
        o.m_nStep = nStep, o.m_nTag = nTag, o.m_nIndex = nIndex;
        o.m_Box = {f.m_nX, f.m_nY, f.m_nW, f.m_nH};
        m_Taken.push_back(o.m_Box);
        m_Fixed.push_back(std::move(o));
    }
    void Fix(int nIndex, const CImage& canvas, uint32_t nTag)
    {
        SObject o = Make(canvas, nTag);
        o.m_nIndex = nIndex;
        m_Fixed.push_back(std::move(o));
    }
    void Build(const std::vector<SItemArt>& items, int nObjectAnim, int nItemAnim);

private:
    SObject Make(const CImage& canvas, uint32_t nTag)
    {
        SObject o;
        o.m_Picture = CutOut(canvas);
        Shade(o.m_Picture.m_Picture, m_Plan.m_Light, m_Plan.m_fLight);
        o.m_nTag = nTag;
        o.m_Box = {o.m_Picture.m_nX, std::max(kTopBar, o.m_Picture.m_nY), o.m_Picture.m_Picture.Width(),
                   o.m_Picture.m_nY + o.m_Picture.m_Picture.Height() - std::max(kTopBar, o.m_Picture.m_nY)};
        return o;
    }
    // A free place for a box of w x h in the scene's areas, clear of everything placed.
    SBox Place(int w, int h, int nMargin)
    {
        for (int nTry = 0; nTry < 4000; ++nTry)
        {
            const std::array<int, 4>& a =
                m_Plan
                    .m_Areas[static_cast<size_t>(m_Random.Next() * 0.999f * static_cast<float>(m_Plan.m_Areas.size()))];
            if (a[2] < w || a[3] < h)
                continue;
            const SBox box{a[0] + static_cast<int>(m_Random.Next() * static_cast<float>(a[2] - w)),
                           a[1] + static_cast<int>(m_Random.Next() * static_cast<float>(a[3] - h)), w, h};
            if (std::none_of(m_Taken.begin(), m_Taken.end(), [&](const SBox& t) { return t.Meets(box, nMargin); }))
            {
                m_Taken.push_back(box);
                return box;
            }
        }
        KitFail("scene " + std::to_string(m_Plan.m_nSeed) + " has no room left for a part of " + std::to_string(w) +
                " x " + std::to_string(h));
    }
    // A part's picture at its place, its box at least the smallest size and centred on it.
    SObject Part(const CImage& picture, const SBox& place, uint32_t nTag)
    {
        SObject o;
        o.m_Picture = {picture, place.x + (place.w - picture.Width()) / 2, place.y + (place.h - picture.Height()) / 2};
        Shade(o.m_Picture.m_Picture, m_Plan.m_Light, m_Plan.m_fLight * 0.5f);
        o.m_nTag = nTag;
        o.m_Box = place;
        return o;
    }

    SSpriteSet& m_Set;
    CAtlas& m_Atlas;
    const SScenePlan& m_Plan;
    CRandom m_Random;
    std::vector<SObject> m_Fixed;
    std::vector<SBox> m_Taken;
};

void CSceneBuilder::Build(const std::vector<SItemArt>& items, int nObjectAnim, int nItemAnim)
{
    std::vector<SObject> objects;
    // The targets first: each is the lowest object of its slot that is not a part.
    for (int k = 0; k < 4; ++k)
    {
        const SSlotPlan& slot = m_Plan.m_Slots[static_cast<size_t>(k)];
        CImage canvas(800, 600);
        PaintTarget(slot.m_Target, canvas, slot.m_fX, slot.m_fY, slot.m_fScale, false);
        objects.push_back(Make(canvas, SceneTag(1, k, 0, true, 0, m_Plan.m_Groups[static_cast<size_t>(k)])));
        m_Taken.push_back(objects.back().m_Box);
    }
    // What each item makes of its target, shown by the target's group.
    for (int k = 0; k < 4; ++k)
    {
        const SSlotPlan& slot = m_Plan.m_Slots[static_cast<size_t>(k)];
        CImage canvas(800, 600);
        PaintTarget(slot.m_Target, canvas, slot.m_fX, slot.m_fY, slot.m_fScale, true);
        if (slot.m_Target == TargetLitter)
            continue; // swept away: nothing is left to show
        if (slot.m_Target == TargetStand)
        {
            const CImage whole = Scaled(items[static_cast<size_t>(k)].m_Whole.m_Picture, kPartScale);
            for (int y = 0; y < whole.Height(); ++y)
                for (int x = 0; x < whole.Width(); ++x)
                {
                    const int px = static_cast<int>(slot.m_fX) - whole.Width() / 2 + x,
                              py = static_cast<int>(slot.m_fY - 38 * slot.m_fScale) - whole.Height() + y;
                    if (px >= 0 && px < 800 && py >= 0 && py < 600)
                        canvas.Blend(px, py, whole.Get(x, y), 1);
                }
        }
        objects.push_back(Make(canvas, SceneTag(3, 15, 0, false, m_Plan.m_Groups[static_cast<size_t>(k)])));
    }
    // The parts, in the scene's areas. Slot 1's first part lies under a heap that slot 0's item clears,
    // and slot 2's last part is caught in a tangle that slot 1's item cuts.
    std::vector<SObject> parts, late;
    for (int k = 0; k < 4; ++k)
    {
        const SItemArt& item = items[static_cast<size_t>(k)];
        for (int p = 0; p < static_cast<int>(item.m_Parts.size()); ++p)
        {
            const CImage picture = Scaled(item.m_Parts[static_cast<size_t>(p)].m_Picture, kPartScale);
            const int w = std::max(kMinBox, picture.Width()), h = std::max(kMinBox, picture.Height());
            const bool bCovered = k == 1 && p == 0, bCaught = k == 2 && p + 1 == static_cast<int>(item.m_Parts.size());
            const SBox place = Place(bCovered ? w + 22 : w, bCovered ? h + 22 : h, 8);
            const SBox box{place.x + (place.w - w) / 2, place.y + (place.h - h) / 2, w, h};
            if (bCaught)
            {
                CImage canvas(800, 600);
                const SObject part = Part(picture, box, 0);
                for (int y = 0; y < picture.Height(); ++y)
                    for (int x = 0; x < picture.Width(); ++x)
                        canvas.Set(part.m_Picture.m_nX + x, part.m_Picture.m_nY + y,
                                   part.m_Picture.m_Picture.Get(x, y));
                PaintTangle(canvas, box.Cx(), box.Cy(), static_cast<float>(w) * 0.55f, static_cast<float>(h) * 0.55f,
                            m_Plan.m_nSeed + 5);
                SObject caught = Make(canvas, SceneTag(2, k, p, true, m_Plan.m_Groups[1]));
                caught.m_Box = box;
                late.push_back(std::move(caught));
                continue;
            }
            parts.push_back(Part(picture, box, SceneTag(0, k, p, true)));
            if (bCovered)
            {
                CImage canvas(800, 600);
                PaintHeap(canvas, place.Cx(), place.Cy(), static_cast<float>(place.w), static_cast<float>(place.h),
                          m_Plan.m_nHeapLook, m_Plan.m_nSeed + 9);
                SObject heap = Make(canvas, SceneTag(3, 15, 0, true, m_Plan.m_Groups[0]));
                heap.m_Box = place;
                late.push_back(std::move(heap));
            }
        }
    }
    // Small things in front of some parts' corners, clear of every centre.
    std::vector<SObject> tufts;
    for (size_t i = 0; i < parts.size(); i += 2)
    {
        const SBox& b = parts[i].m_Box;
        const float s = std::min(30.0f, std::max(14.0f, 0.6f * static_cast<float>(std::min(b.w, b.h))));
        const bool bLeft = m_Random.Next() < 0.5f;
        CImage canvas(800, 600);
        PaintTuft(canvas, static_cast<float>(bLeft ? b.x : b.x + b.w), static_cast<float>(b.y + b.h) - s * 0.2f, s,
                  static_cast<int>(i / 2) + static_cast<int>(m_Plan.m_nSeed),
                  m_Plan.m_nSeed + static_cast<uint32_t>(i));
        SObject tuft = Make(canvas, SceneTag(3, 15, 0, true));
        auto holds = [&](const SObject& o) { return tuft.m_Box.Holds(o.m_Box.Cx(), o.m_Box.Cy()); };
        if (std::none_of(objects.begin(), objects.end(), holds) && std::none_of(parts.begin(), parts.end(), holds) &&
            std::none_of(late.begin(), late.end(), holds) && std::none_of(m_Fixed.begin(), m_Fixed.end(), holds))
            tufts.push_back(std::move(tuft));
    }
    for (auto* pList : {&parts, &late, &tufts})
        for (SObject& o : *pList)
            objects.push_back(std::move(o));

    // The kept and fixed objects take their indexes; the rest fill the others in order.
    std::vector<SObject> order(objects.size() + m_Fixed.size());
    std::vector<bool> bTaken(order.size(), false);
    for (SObject& o : m_Fixed)
    {
        bTaken.at(static_cast<size_t>(o.m_nIndex)) = true;
        order[static_cast<size_t>(o.m_nIndex)] = std::move(o);
    }
    size_t nNext = 0;
    for (SObject& o : objects)
    {
        while (bTaken[nNext])
            ++nNext;
        order[nNext++] = std::move(o);
    }
    if (order.size() > 50)
        KitFail("a scene has more than 50 objects");
    SSpriteAnim& anim = m_Set.m_Anims[static_cast<size_t>(nObjectAnim)];
    anim = SSpriteAnim();
    for (SObject& o : order)
    {
        if (o.m_nStep >= 0)
        {
            m_Set.m_Steps[static_cast<size_t>(o.m_nStep)].m_nTag = static_cast<int>(o.m_nTag);
            anim.m_Steps.push_back(o.m_nStep);
            continue;
        }
        const int nFrame = m_Atlas.Add(o.m_Picture.m_Picture, o.m_Picture.m_nX, o.m_Picture.m_nY);
        SSpriteFrame& frame = m_Set.m_Frames[static_cast<size_t>(nFrame)];
        frame.m_nX = o.m_Box.x, frame.m_nY = o.m_Box.y, frame.m_nW = o.m_Box.w, frame.m_nH = o.m_Box.h;
        anim.m_Steps.push_back(AddStep(m_Set, nFrame, 1, 0, 0, static_cast<int>(o.m_nTag)));
    }
    // The items, unless they are the chapter's treasures: each slot's parts where they sit, then the whole.
    if (nItemAnim < 0)
        return;
    SSpriteAnim& itemAnim = m_Set.m_Anims[static_cast<size_t>(nItemAnim)];
    itemAnim = SSpriteAnim();
    for (const SItemArt& item : items)
    {
        SSpriteFrame frame;
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -(1 << 20), y1 = -(1 << 20);
        std::vector<const SPlaced*> pieces;
        for (const SPlaced& p : item.m_Parts)
            pieces.push_back(&p);
        pieces.push_back(&item.m_Whole);
        for (const SPlaced* p : pieces)
        {
            const int nFrame = m_Atlas.Add(p->m_Picture, p->m_nX, p->m_nY);
            frame.m_Pieces.push_back(m_Set.m_Frames[static_cast<size_t>(nFrame)].m_Pieces[0]);
            x0 = std::min(x0, p->m_nX), y0 = std::min(y0, p->m_nY);
            x1 = std::max(x1, p->m_nX + p->m_Picture.Width()), y1 = std::max(y1, p->m_nY + p->m_Picture.Height());
        }
        frame.m_nX = x0, frame.m_nY = y0, frame.m_nW = x1 - x0, frame.m_nH = y1 - y0;
        m_Set.m_Frames.push_back(frame);
        itemAnim.m_Steps.push_back(AddStep(m_Set, static_cast<int>(m_Set.m_Frames.size()) - 1));
    }
}

// The opening scenes' pictures.

void DrawPlanks(CImage& image, float x0, float y0, float x1, float y1, float fWidth, const SColour& wood,
                uint32_t nSeed, bool bAcross)
{
    CRandom random(nSeed);
    for (float p = bAcross ? y0 : x0; p < (bAcross ? y1 : x1); p += fWidth)
    {
        const SColour c = Mix(wood, random.Next() < 0.5f ? Ink() : Cream(), random.Range(0.0f, 0.15f));
        if (bAcross)
            image.DrawRoundedRect(x0, p, x1 - x0, fWidth, 2, Lighter(c, 0.15f), Darker(c, 0.15f), Darker(c, 0.6f),
                                  1.2f);
        else
            image.DrawRoundedRect(p, y0, fWidth, y1 - y0, 2, Lighter(c, 0.15f), Darker(c, 0.15f), Darker(c, 0.6f),
                                  1.2f);
    }
}

// The boathouse by lamplight after the storm: plank walls, the open water door onto the lake at the
// right, a boat on trestles, shelves and nets; the stove's fire at the left smokes from (140, 455).
CImage PaintBoathouse()
{
    CImage image(800, 600);
    const SColour wood = Rgb(0x7A5040);
    DrawPlanks(image, 0, 0, 800, 420, 40, wood, 3, false);
    // The water door: the lake in the evening.
    CImage lake(800, 600);
    DrawReedShoreView(lake, 1);
    for (int y = 110; y < 420; ++y)
        for (int x = 520; x < 760; ++x)
            image.Set(x, y, lake.Get(x - 200, y - 40));
    image.DrawRoundedRect(512, 102, 256, 12, 2, Lighter(wood, 0.2f), Darker(wood, 0.2f), Ink(), 1.5f);
    for (float x : {512.0f, 756.0f})
        image.DrawRoundedRect(x, 102, 12, 320, 2, Lighter(wood, 0.2f), Darker(wood, 0.2f), Ink(), 1.5f);
    // Beams, a shelf and the nets hung on the wall.
    image.DrawRoundedRect(0, 90, 800, 18, 2, Rgb(0x5A3A32), Rgb(0x4A2E2A), Ink(), 1.5f);
    image.DrawRoundedRect(40, 230, 300, 12, 2, Lighter(wood, 0.3f), wood, Ink(), 1.5f);
    for (int i = 0; i < 9; ++i)
        DrawLine(image, 360 + static_cast<float>(i) * 14, 130, 350 + static_cast<float>(i) * 16, 300, 1.4f,
                 Alpha(Cream(), 0.55f));
    for (int j = 0; j < 7; ++j)
        DrawLine(image, 356, 140 + static_cast<float>(j) * 24, 490, 150 + static_cast<float>(j) * 22, 1.4f,
                 Alpha(Cream(), 0.55f));
    DrawLantern(image, 300, 120, 34, 1);
    // The floor and the boat on its trestles.
    DrawPlanks(image, 0, 420, 800, 600, 30, Rgb(0x8A6048), 5, true);
    for (float x : {300.0f, 460.0f})
        DrawPoly(image, {{x - 20, 470}, {x - 6, 400}, {x + 6, 400}, {x + 20, 470}}, Body(Rgb(0x6A4A3A)));
    DrawBoat(image, 380, 400, 260, Rgb(0x3A7A9A));
    DrawBarrel(image, 640, 520, 70);
    DrawBarrel(image, 700, 540, 60);
    DrawSack(image, 250, 560, 50, 4);
    // The stove in the corner: iron on its stone, its door open onto the fire pit's place.
    image.DrawRoundedRect(80, 350, 124, 140, 8, Rgb(0x4A4A5A), Rgb(0x2A2A3A), Ink(), 2);
    image.DrawRoundedRect(120, 250, 40, 100, 4, Rgb(0x4A4A5A), Rgb(0x2A2A3A), Ink(), 1.8f);
    image.DrawRoundedRect(92, 430, 100, 56, 6, Rgb(0x1A1420), Rgb(0x2A2028), Ink(), 1.5f);
    Vignette(image, Ink(), 0.45f);
    return image;
}

// The old cottage of the hollow: a room of pale plaster and beams with a window on the willows, the
// hearth in the middle of the back wall (its fire across x 334 to 474, its top near y 415).
CImage PaintCottage()
{
    CImage image(800, 600);
    image.FillGradient(0, 0, 800, 440, Rgb(0xD8C8B0), Rgb(0xB8A088));
    const SColour beam = Rgb(0x6A4A3A);
    for (float x : {60.0f, 260.0f, 540.0f, 740.0f})
        image.DrawRoundedRect(x - 10, 80, 20, 360, 2, Lighter(beam, 0.2f), beam, Ink(), 1.5f);
    image.DrawRoundedRect(0, 80, 800, 20, 2, Lighter(beam, 0.2f), beam, Ink(), 1.5f);
    // The window onto the hollow at the right.
    CImage hollow(800, 600);
    DrawWillowHollowView(hollow, 1);
    for (int y = 150; y < 320; ++y)
        for (int x = 580; x < 720; ++x)
            image.Set(x, y, hollow.Get(x - 300, y + 40));
    image.DrawShape(
        570, 140, 730, 330,
        [](float x, float y) { return std::fabs(std::max(std::fabs(x - 650) - 75, std::fabs(y - 235) - 90)) - 6; },
        Lighter(beam, 0.3f), beam, Ink(), 1.2f);
    DrawLine(image, 650, 150, 650, 320, 5, beam);
    DrawLine(image, 580, 235, 720, 235, 5, beam);
    // The hearth: a stone arch round the fire's place, its mantel and the chimney breast.
    image.DrawRoundedRect(300, 160, 208, 280, 6, Rgb(0xB0A8B8), Rgb(0x8A8098), Ink(), 2);
    image.DrawShape(
        330, 300, 478, 440,
        [](float x, float y) { return std::max(std::hypot((x - 404) / 74, (y - 440) / 130) - 1, y - 440) * 74; },
        Rgb(0x2A2030), Rgb(0x1A1420), Ink(), 1.5f);
    image.DrawRoundedRect(286, 284, 236, 18, 3, Lighter(beam, 0.3f), beam, Ink(), 1.5f);
    for (float x : {320.0f, 488.0f})
        DrawLantern(image, x, 236, 28, 0.3f);
    // The floor, a rug, the table and shelves.
    DrawPlanks(image, 0, 440, 800, 600, 28, Rgb(0x9A6A48), 7, true);
    image.DrawEllipse(404, 520, 210, 50, Rgb(0xB85A5A), Rgb(0x8A3A4A), Ink(), 1.5f);
    image.DrawEllipse(404, 520, 170, 36, Rgb(0xD8A060), Rgb(0xB07A40), Ink(), 1);
    image.DrawRoundedRect(30, 180, 200, 12, 2, Lighter(beam, 0.3f), beam, Ink(), 1.5f);
    image.DrawRoundedRect(30, 260, 200, 12, 2, Lighter(beam, 0.3f), beam, Ink(), 1.5f);
    image.DrawRoundedRect(560, 400, 200, 16, 3, Rgb(0xA07A50), Rgb(0x7A5030), Ink(), 1.5f);
    for (float x : {580.0f, 736.0f})
        image.DrawRoundedRect(x, 414, 12, 80, 2, Rgb(0x8A6040), Rgb(0x5A3A2A), Ink(), 1.2f);
    Vignette(image, Ink(), 0.4f);
    return image;
}

// The mill at a standstill: its shore before any mending, seen from the bank of the race.
CImage PaintStoppedMill()
{
    CImage image(800, 600);
    DrawOldMillView(image, 0);
    const SColour grass = Rgb(0x4A6A5A);
    DrawLand(
        image, -10, 810, [](float x) { return 520 + 8 * std::sin(x * 0.02f); },
        Paint(Darker(grass, 0.1f), Darker(grass, 0.5f), 1.5f));
    DrawMeadow(image, 0, 800, 530, 600, 91, grass);
    DrawPebbles(image, 20, 780, 540, 596, 24, 92, Rgb(0x8A84A0));
    DrawBarrel(image, 740, 520, 48);
    Vignette(image, Ink(), 0.45f);
    return image;
}

// The lantern house's island at night, from its landing, its lamp still dark.
CImage PaintDarkIsle()
{
    CImage image(800, 600);
    DrawLanternIsleView(image, 0);
    DrawLand(
        image, -10, 810, [](float x) { return 530 + 10 * std::sin(x * 0.015f + 0.3f); },
        Paint(Rgb(0x5A5A78), Rgb(0x22223A), 1.8f));
    DrawPebbles(image, 0, 800, 540, 598, 30, 93, Rgb(0x6A6A88));
    Vignette(image, Ink(), 0.5f);
    return image;
}

// A butterfly that the interlude lets drift about its place.
CImage PaintButterfly()
{
    CImage image(40, 32);
    for (float s : {-1.0f, 1.0f})
    {
        image.DrawEllipse(20 + s * 9, 11, 9, 8, Lighter(Coral(), 0.3f), Rose(), Ink(), 1.2f);
        image.DrawEllipse(20 + s * 7, 22, 6, 6, Lighter(Gold(), 0.3f), Amber(), Ink(), 1.2f);
    }
    image.DrawRoundedRect(18.5f, 6, 3, 22, 1.5f, Rgb(0x4A3A4A), Ink(), Ink(), 0.8f);
    return image;
}

// Soft light for additive drawing over a group's source.
CImage PaintGlow(int w, int h, const SColour& tone)
{
    CImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float d = std::hypot((static_cast<float>(x) + 0.5f) / (w / 2.0f) - 1,
                                       (static_cast<float>(y) + 0.5f) / (h / 2.0f) - 1);
            const float a = d < 1 ? 0.7f * (1 - d) * (1 - d) : 0;
            image.Set(x, y, Alpha(tone, a));
        }
    return image;
}

// Puts a picture at a screen place as step s of an animation, replacing the step's frame.
void SetStep(SSpriteSet& set, CAtlas& atlas, int nAnim, int nStep, const CImage& picture, int x, int y)
{
    const int nFrame = atlas.Add(picture, x, y);
    SSpriteAnim& anim = set.m_Anims[static_cast<size_t>(nAnim)];
    while (static_cast<int>(anim.m_Steps.size()) <= nStep)
        anim.m_Steps.push_back(AddStep(set, nFrame));
    set.m_Steps[static_cast<size_t>(anim.m_Steps[static_cast<size_t>(nStep)])].m_nFrame = nFrame;
}

// The drifting butterfly (drawn offset by about (10, -10)) and the glow over the fire or the pool.
void AddChapter2Decorations(SSpriteSet& set, CAtlas& atlas, int nDriftAnim, int nDriftX, int nDriftY, int nGlowY)
{
    SetStep(set, atlas, nDriftAnim, 1, PaintButterfly(), nDriftX - 10 - 20, nDriftY + 10 - 16);
    SetStep(set, atlas, 12, 0, PaintGlow(220, 110, Mix(Gold(), Cream(), 0.4f)), 404 - 110, nGlowY - 55);
}

// The scenes. The areas are where parts may hide.
const std::vector<std::array<int, 4>> kBoathouseAreas = {
    {20, 110, 470, 110}, {40, 250, 240, 90}, {220, 440, 540, 150}, {20, 500, 200, 90}};
const std::vector<std::array<int, 4>> kCottageAreas = {{20, 110, 250, 300}, {530, 350, 250, 40}, {20, 450, 760, 140}};
const std::vector<std::array<int, 4>> kMillAreas = {{20, 440, 760, 150}, {470, 340, 240, 80}, {20, 380, 450, 40}};
const std::vector<std::array<int, 4>> kIsleAreas = {{20, 500, 760, 90}, {340, 360, 360, 60}, {20, 440, 300, 50}};

SScenePlan OpeningPlan(int nChapter)
{
    switch (nChapter)
    {
    case 1:
        return {{{{ItemTaper, 4, TargetFirePit, 142, 470, 1},
                  {ItemHammer, 3, TargetPlank, 420, 372, 1.2f},
                  {ItemOar, 5, TargetBoat, 640, 585, 0.8f},
                  {ItemLantern, 4, TargetHook, 560, 130, 1}}},
                {{4, 6, 7, 8}},
                kBoathouseAreas,
                Rgb(0xFFD8A0),
                0.25f,
                20,
                1};
    case 2:
        return {{{{ItemTaper, 3, TargetHearth, 404, 432, 1},
                  {ItemCan, 5, TargetFlowers, 650, 400, 1},
                  {ItemKey, 4, TargetChest, 140, 500, 1.1f},
                  {ItemBroom, 3, TargetLitter, 640, 560, 1}}},
                {{4, 6, 7, 8}},
                kCottageAreas,
                Rgb(0xFFE0B0),
                0.2f,
                24,
                0};
    case 3:
        return {{{{ItemCog, 4, TargetGear, 520, 440, 1},
                  {ItemHammer, 4, TargetPlank, 400, 316, 1.4f},
                  {ItemKey, 3, TargetChest, 300, 560, 1},
                  {ItemCan, 5, TargetFlowers, 620, 580, 1}}},
                {{1, 2, 5, 6}},
                kMillAreas,
                Rgb(0xF0B8C8),
                0.25f,
                28,
                2};
    default:
        return {{{{ItemLantern, 5, TargetHook, 270, 400, 1},
                  {ItemTaper, 3, TargetLampPost, 310, 444, 0.8f},
                  {ItemOar, 4, TargetBoat, 220, 490, 0.9f},
                  {ItemKey, 4, TargetChest, 660, 580, 1}}},
                {{5, 6, 7, 8}},
                kIsleAreas,
                Rgb(0xA8B8F0),
                0.3f,
                32,
                1};
    }
}

} // namespace

void AddOpeningScene(SSpriteSet& set, int nChapter, std::vector<SNamedTexture>* pTextures)
{
    CAtlas atlas(set, "interlude" + std::to_string(4 * nChapter + 16) + "_",
                 "pictures of the hidden-object scenes (by name)");
    const CImage picture = nChapter == 1   ? PaintBoathouse()
                           : nChapter == 2 ? PaintCottage()
                           : nChapter == 3 ? PaintStoppedMill()
                                           : PaintDarkIsle();
    SSpriteAnim backdrop;
    backdrop.m_nFlags = 1;
    backdrop.m_Steps.push_back(AddStep(set, atlas.AddPage(picture)));
    set.m_Anims[0] = backdrop;
    const SScenePlan plan = OpeningPlan(nChapter);
    std::vector<SItemArt> items;
    for (const SSlotPlan& slot : plan.m_Slots)
        items.push_back(PaintItemArt(static_cast<EItem>(slot.m_nItem), slot.m_nParts));
    CSceneBuilder scene(set, atlas, plan);
    if (nChapter == 3)
    {
        // Water pours onto the wheel again once the cog and the sluice are mended.
        CImage canvas(800, 600);
        for (int i = 0; i < 5; ++i)
            DrawStroke(canvas,
                       Curve(330 + static_cast<float>(i) * 5, 312, 322, 360, 318 + static_cast<float>(i) * 4, 440), 3,
                       2, {Alpha(Cream(), 0.8f), Alpha(Mix(Teal(), Cream(), 0.5f), 0.7f), Alpha(Cream(), 0), 0});
        scene.Fix(kScripted, canvas, SceneTag(3, 15, 0, false));
    }
    scene.Build(items, 2, 1);
    if (nChapter == 2)
        AddChapter2Decorations(set, atlas, 3, 640, 200, 420);
    atlas.Finish(pTextures);
}

namespace
{

// The chapter scenes over the stage pictures: kind 0 at stage 0, kind 1 at stage 1, kind 2 at stage 2.
SScenePlan ChapterPlan(int nChapter, int nKind)
{
    const std::array<int, 4> plain = {{6, 7, 8, 9}};
    const SColour light[4] = {Rgb(0xC8E0E0), Rgb(0xFFD8B0), Rgb(0xF0C0D0), Rgb(0xA8B8F0)};
    SScenePlan plan{};
    plan.m_Light = light[nChapter - 1];
    plan.m_fLight = nKind == 0 ? 0.35f : 0.2f;
    plan.m_nSeed = static_cast<uint32_t>(100 + 10 * nChapter + nKind);
    plan.m_nHeapLook = nKind;
    plan.m_Groups = plain;
    const int t = nKind == 1 ? 0 : -1;
    auto slots = [&](const SSlotPlan& a, const SSlotPlan& b, const SSlotPlan& c, const SSlotPlan& d)
    {
        plan.m_Slots = {{a, b, c, d}};
        for (SSlotPlan& s : plan.m_Slots)
            if (t < 0)
                s.m_nItem = -1, s.m_nParts = 3;
    };
    switch (nChapter)
    {
    case 1:
        plan.m_Areas = {{150, 470, 480, 120}, {0, 480, 140, 110}, {260, 330, 180, 80}};
        if (nKind == 0)
            slots({0, 3, TargetPlank, 600, 456, 1}, {0, 3, TargetChest, 120, 580, 1},
                  {0, 3, TargetBoat, 700, 540, 0.8f}, {0, 3, TargetStand, 200, 450, 1});
        else if (nKind == 1)
        {
            slots({ItemTaper, 3, TargetFirePit, 142, 470, 1}, {ItemLantern, 3, TargetHook, 110, 300, 1},
                  {ItemCan, 3, TargetFlowers, 330, 540, 1}, {ItemBroom, 3, TargetLitter, 470, 560, 1});
            plan.m_Groups = {{4, 6, 7, 8}};
        }
        else
            slots({0, 3, TargetStand, 260, 460, 1}, {0, 3, TargetChest, 420, 580, 1}, {0, 3, TargetTrough, 620, 590, 1},
                  {0, 3, TargetStand, 60, 560, 1});
        break;
    case 2:
        plan.m_Areas = {{150, 440, 500, 150}, {20, 470, 120, 120}, {660, 470, 120, 120}};
        if (nKind == 0)
        {
            slots({0, 3, TargetLitter, 404, 432, 1.2f}, {0, 3, TargetPlank, 200, 580, 1},
                  {0, 3, TargetLitter, 640, 580, 1}, {0, 3, TargetStand, 80, 560, 1});
            plan.m_Groups = {{4, 5, 7, 8}};
        }
        else if (nKind == 1)
            slots({ItemCan, 3, TargetFlowers, 300, 590, 1}, {ItemLantern, 3, TargetHook, 200, 300, 1},
                  {ItemHammer, 3, TargetPlank, 500, 590, 1}, {ItemKey, 3, TargetChest, 720, 590, 1});
        else
            slots({0, 3, TargetStand, 100, 590, 1}, {0, 3, TargetChest, 300, 590, 1}, {0, 3, TargetTrough, 520, 590, 1},
                  {0, 3, TargetStand, 740, 590, 1});
        break;
    case 3:
        plan.m_Areas = {{20, 505, 760, 90}, {470, 440, 310, 80}, {20, 430, 200, 80}};
        plan.m_Groups = {{1, 2, 6, 7}};
        if (nKind == 0)
            slots({0, 3, TargetGear, 520, 460, 1}, {0, 3, TargetFlowers, 700, 470, 1}, {0, 3, TargetChest, 380, 590, 1},
                  {0, 3, TargetStand, 120, 590, 1});
        else if (nKind == 1)
            slots({ItemCog, 3, TargetGear, 520, 460, 1}, {ItemCan, 3, TargetFlowers, 700, 470, 1},
                  {ItemHammer, 3, TargetPlank, 300, 580, 1}, {ItemBucket, 3, TargetTrough, 560, 590, 1});
        else
            slots({0, 3, TargetStand, 640, 480, 1}, {0, 3, TargetChest, 380, 590, 1}, {0, 3, TargetTrough, 560, 590, 1},
                  {0, 3, TargetStand, 120, 590, 1});
        break;
    default:
        plan.m_Areas = {{20, 515, 760, 80}, {330, 430, 380, 60}, {20, 480, 130, 80}};
        if (nKind == 0)
        {
            slots({0, 3, TargetChimney, 467, 128, 1}, {0, 3, TargetChimney, 562, 128, 1},
                  {0, 3, TargetBoat, 700, 480, 0.8f}, {0, 3, TargetChest, 440, 590, 1});
            plan.m_Groups = {{4, 2, 7, 8}};
        }
        else if (nKind == 1)
            slots({ItemTaper, 3, TargetLampPost, 360, 590, 0.9f}, {ItemLantern, 3, TargetHook, 150, 420, 1},
                  {ItemOar, 3, TargetBoat, 640, 500, 0.8f}, {ItemKey, 3, TargetChest, 560, 590, 1});
        else
            slots({0, 3, TargetStand, 120, 590, 1}, {0, 3, TargetStand, 260, 590, 1}, {0, 3, TargetChest, 680, 590, 1},
                  {0, 3, TargetTrough, 480, 590, 1});
        break;
    }
    return plan;
}

// The emblem of the chapter: a gold medallion round its jewel, the lantern house's quill across it.
CImage PaintEmblem(int nChapter)
{
    const SColour jewel[4] = {Teal(), Rgb(0x5DBB4A), Coral(), Rgb(0x8A5AD8)};
    CImage image(160, 160);
    image.DrawGlow(80, 80, 78, Alpha(Gold(), 0.3f));
    DrawRing(image, 80, 80, 56, 70, Lighter(Gold(), 0.3f), Amber(), Ink(), 2);
    image.DrawEllipse(80, 80, 56, 56, Lighter(jewel[nChapter - 1], 0.3f), Darker(jewel[nChapter - 1], 0.3f), Ink(),
                      1.5f);
    for (int i = 0; i < 12; ++i)
    {
        const float a = static_cast<float>(i) / 12 * 2 * kScenePi;
        image.DrawEllipse(80 + std::cos(a) * 63, 80 + std::sin(a) * 63, 3, 3, White(), Gold(), Ink(), 0.8f);
    }
    DrawStroke(image, Curve(52, 120, 70, 80, 112, 40, 10), 16, 4, Paint(Cream(), Mix(Cream(), Lavender(), 0.3f), 1.5f));
    DrawStroke(image, Curve(52, 122, 74, 86, 110, 44, 10), 2.5f, 1.5f, Body(Gold(), 0.8f));
    DrawSparkle(image, 104, 52, 26, Alpha(White(), 0.95f));
    return image;
}

// The finale: a festival lantern lit at each of the four places where the bursts go off.
CImage PaintFinaleLantern(int i)
{
    const SColour glass[4] = {Gold(), Rose(), Mint(), Amber()};
    CImage image(96, 112);
    image.DrawGlow(48, 60, 46, Alpha(glass[i], 0.45f));
    DrawStroke(image, {{48, 4}, {48, 22}}, 2, 2, Body(Rgb(0x3A2E4A), 1));
    DrawLantern(image, 48, 18, 56, 1, glass[i]);
    return image;
}

} // namespace

void AddChapterScenes(SSpriteSet& set, int nChapter, const STreasures& treasures, std::vector<SNamedTexture>* pTextures)
{
    CAtlas atlas(set, "interlude" + std::to_string(4 * nChapter + 17) + "_",
                 "pictures of the hidden-object scenes (by name)");
    // The treasures' whole pictures, the last piece of each slot's item.
    std::vector<SItemArt> treasureArt[2];
    for (int h = 0; h < 2; ++h)
        for (int s = 0; s < 4; ++s)
        {
            treasureArt[h].push_back(TreasureArt(treasures, 8 * (nChapter - 1) + 4 * h + s));
            const SPlaced& whole = treasureArt[h].back().m_Whole;
            const int nWhole = atlas.Add(whole.m_Picture, whole.m_nX, whole.m_nY);
            const int nStep = set.m_Anims[static_cast<size_t>(3 + 2 * h)].m_Steps[static_cast<size_t>(s)];
            SSpriteFrame& frame = set.m_Frames[static_cast<size_t>(set.m_Steps[static_cast<size_t>(nStep)].m_nFrame)];
            frame.m_Pieces.push_back(set.m_Frames[static_cast<size_t>(nWhole)].m_Pieces[0]);
        }
    for (int nKind = 0; nKind < 3; ++nKind)
    {
        const SScenePlan plan = ChapterPlan(nChapter, nKind);
        std::vector<SItemArt> items;
        if (nKind == 1)
            for (const SSlotPlan& slot : plan.m_Slots)
                items.push_back(PaintItemArt(static_cast<EItem>(slot.m_nItem), slot.m_nParts));
        else
            items = treasureArt[nKind / 2];
        CSceneBuilder scene(set, atlas, plan);
        const int nAnim = 6 + nKind;
        // What the backdrops draw of the object animations stays where it is: the storm's litter goes
        // with the first items used, the garland of the mill's end stays.
        if (nChapter == 1 && nKind == 0)
        {
            scene.Keep(nAnim, 2, SceneTag(3, 15, 0, true, plan.m_Groups[2]));
            scene.Keep(nAnim, 3, SceneTag(3, 15, 0, true, plan.m_Groups[3]));
        }
        if (nChapter == 2 && nKind == 0)
            scene.Keep(nAnim, 0, SceneTag(3, 15, 0, true, plan.m_Groups[2]));
        if (nChapter == 3 && nKind == 0)
        {
            scene.Keep(nAnim, 2, SceneTag(3, 15, 0, true, plan.m_Groups[2]));
            scene.Keep(nAnim, 5, SceneTag(3, 15, 0, true, plan.m_Groups[3]));
        }
        if (nChapter == 3 && nKind == 2)
            scene.Keep(nAnim, 7, SceneTag(3, 15, 0, true));
        if (nChapter == 3)
        {
            CImage canvas(800, 600);
            if (nKind == 0)
                for (int i = 0; i < 5; ++i)
                    DrawStroke(
                        canvas,
                        Curve(330 + static_cast<float>(i) * 5, 312, 322, 360, 318 + static_cast<float>(i) * 4, 440), 3,
                        2, {Alpha(Cream(), 0.8f), Alpha(Mix(Teal(), Cream(), 0.5f), 0.7f), Alpha(Cream(), 0), 0});
            else
                for (float x : {515.0f, 675.0f})
                    canvas.DrawGlow(x, 250, 40, Alpha(Gold(), 0.5f));
            scene.Fix(kScripted, canvas, SceneTag(3, 15, 0, false));
        }
        scene.Build(items, nAnim, nKind == 1 ? 4 : -1);
    }
    SetStep(set, atlas, 9, 0, PaintEmblem(nChapter), -80, -80);
    const int kBursts[4][2] = {{150, 220}, {320, 170}, {480, 170}, {650, 220}};
    for (int i = 0; i < 4; ++i)
        SetStep(set, atlas, 10, 4 + i, PaintFinaleLantern(i), kBursts[i][0] - 48, kBursts[i][1] - 56);
    if (nChapter == 2)
        AddChapter2Decorations(set, atlas, 11, 560, 250, 418);
    atlas.Finish(pTextures);
}

namespace
{

// A round button of the bar, 58 pixels from its top-left; the icon by look: 0 the magnifier, 1 its
// charged light, 2 the pause bars, 3 pressed.
CImage PaintBarButton(int nLook)
{
    CImage image = PaintRoundButton(27, 2,
                                    nLook == 1   ? Gold()
                                    : nLook >= 2 ? Teal()
                                                 : Dusk(),
                                    nLook < 2 ? IconMagnifier : IconNone, 13, 0);
    if (nLook >= 2)
        for (float x : {22.0f, 36.0f})
            image.DrawRoundedRect(x - 3.5f, 17, 7, 24, 2, Cream(), Mix(Cream(), Gold(), 0.4f), Ink(), 1.2f);
    if (nLook == 3)
        Tint(image, 0, 0, 58, 58, Alpha(Ink(), 0.35f));
    return image;
}

// The bar: a dusk band over the top of the screen with four sockets for the slots and open rings where
// the buttons lie under it.
CImage PaintBar()
{
    CImage image(800, 92);
    image.DrawShape(
        -4, -4, 804, 80, [](float, float y) { return y - 74; }, Mix(Dusk(), Night(), 0.5f), Dusk(), Gold(), 2);
    DrawLine(image, 0, 70, 800, 70, 2, Alpha(Gold(), 0.6f));
    for (int k = 0; k < 4; ++k)
    {
        const float x = 258 + 95.0f * static_cast<float>(k);
        image.DrawEllipse(x, 48, 38, 38, Mix(Night(), Ink(), 0.4f), Night(), Gold(), 2);
        DrawRing(image, x, 48, 34, 39, Lighter(Gold(), 0.2f), Amber(), Ink(), 1.2f);
    }
    for (float x : {179.0f, 622.0f})
    {
        for (int y = 0; y < 92; ++y)
            for (int px = static_cast<int>(x) - 32; px <= static_cast<int>(x) + 32; ++px)
                if (std::hypot(static_cast<float>(px) + 0.5f - x, static_cast<float>(y) + 0.5f - 35) < 30)
                    image.Set(px, y, Alpha(Ink(), 0));
        DrawRing(image, x, 35, 29, 34, Lighter(Gold(), 0.2f), Amber(), Ink(), 1.2f);
    }
    return image;
}

} // namespace

void AddInterludeBar(SSpriteSet& set, std::vector<SNamedTexture>* pTextures)
{
    CAtlas atlas(set, "interlude_bar_", "the interlude's top bar, its buttons and the hint ring (by name)");
    SSpriteAnim bar, ring;
    bar.m_Steps.push_back(AddStep(set, atlas.Add(PaintBar(), 0, 0)));
    for (int nLook : {1, 0, 2, 3})
        bar.m_Steps.push_back(AddStep(set, atlas.Add(PaintBarButton(nLook), 0, 0)));
    bar.m_Steps.push_back(AddStep(set, atlas.AddCentred(PaintGlow(80, 80, Mix(Gold(), Cream(), 0.3f)))));
    // The count of missing parts stands on the badge; a tick over it marks a complete slot.
    CImage badge(22, 22);
    badge.DrawEllipse(11, 11, 10, 10, Lighter(Coral(), 0.2f), Darker(Coral(), 0.2f), Ink(), 1.5f);
    bar.m_Steps.push_back(AddStep(set, atlas.Add(badge, -10, -24)));
    CImage tick(22, 22);
    DrawStroke(tick, {{4, 11}, {9, 17}, {18, 5}}, 4, 4, Body(Mint(), 1.2f));
    bar.m_Steps.push_back(AddStep(set, atlas.Add(tick, -10, -24)));
    CImage hint(96, 96);
    DrawRing(hint, 48, 48, 38, 44, Lighter(Gold(), 0.4f), Amber(), Alpha(Ink(), 0.7f), 1.2f);
    for (int i = 0; i < 4; ++i)
    {
        const float a = static_cast<float>(i) * kScenePi / 2 + 0.4f;
        DrawSparkle(hint, 48 + std::cos(a) * 41, 48 + std::sin(a) * 41, 14, Alpha(White(), 0.95f));
    }
    ring.m_Steps.push_back(AddStep(set, atlas.AddCentred(hint)));
    set.m_Anims[2] = bar;
    set.m_Anims[3] = ring;
    atlas.Finish(pTextures);
}
