// The 96 levels of the game, in four chapters of 24 whose boards each follow a theme: rounded shapes,
// twin islands and bridges, rings and frames, and groups of islands. Both packs share one design per
// level, so a level's difficulty does not depend on the board shape chosen.
#include "data.h"
#include "level_design.h"
#include "level_rules.h"
#include "writers/pack_writer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

constexpr int kLevelCount = 96;
constexpr int kChapterLevels = 24;

double Sq(double x) { return x * x; }

bool Disc(double u, double v, double cu, double cv, double r) { return Sq(u - cu) + Sq(v - cv) <= r * r; }

bool Oval(double u, double v, double cu, double cv, double rx, double ry)
{
    return Sq((u - cu) / rx) + Sq((v - cv) / ry) <= 1;
}

bool Box(double u, double v, double cu, double cv, double hw, double hh)
{
    return std::fabs(u - cu) <= hw && std::fabs(v - cv) <= hh;
}

bool RoundBox(double u, double v, double cu, double cv, double hw, double hh, double r)
{
    double du = std::max(std::fabs(u - cu) - (hw - r), 0.0), dv = std::max(std::fabs(v - cv) - (hh - r), 0.0);
    return std::fabs(u - cu) <= hw && std::fabs(v - cv) <= hh && Sq(du) + Sq(dv) <= r * r;
}

bool Diamond(double u, double v, double cu, double cv, double rx, double ry)
{
    return std::fabs(u - cu) / rx + std::fabs(v - cv) / ry <= 1;
}

// A flat-topped hexagon of corner radius r.
bool Hexagon(double u, double v, double cu, double cv, double r)
{
    double du = std::fabs(u - cu), dv = std::fabs(v - cv);
    return dv <= r * 0.866 && du * 0.866 + dv * 0.5 <= r * 0.866;
}

// A disc whose edge waves n times round it; phase 0 puts a bulge on the right.
bool Lobes(double u, double v, double cu, double cv, double r, double amp, int n, double phase)
{
    double du = u - cu, dv = v - cv;
    return std::hypot(du, dv) <= r + amp * std::cos(n * std::atan2(dv, du) + phase);
}

// Every point within r of the segment.
bool Capsule(double u, double v, double u0, double v0, double u1, double v1, double r)
{
    double du = u1 - u0, dv = v1 - v0;
    double t = std::clamp(((u - u0) * du + (v - v0) * dv) / (du * du + dv * dv), 0.0, 1.0);
    return Sq(u - u0 - t * du) + Sq(v - v0 - t * dv) <= r * r;
}

bool Ring(double u, double v, double cu, double cv, double ro, double ri)
{
    return Disc(u, v, cu, cv, ro) && !Disc(u, v, cu, cv, ri);
}

struct SDesign
{
    ShapeFunction m_pShape;
    ELayerPattern m_ePattern;
    double m_fPatternRadius;
    double m_fExitU;
};

using P = ELayerPattern;

// Shapes are symmetric about the middle line: each reads a = |u| where it places things in pairs. The
// exit runs down the middle column unless the design asks for another, so the middle of most shapes is
// solid from top to bottom, and ring-shaped ones are crossed there by a bar three cells wide.
const SDesign kDesigns[] = {
    // Chapter 1: rounded shapes, growing.
    {[](double u, double v) { return Disc(u, v, 0, 0, 3.2); }, P::Core, 0, 0},
    {[](double u, double v) { return Oval(u, v, 0, 0, 4.4, 3.1); }, P::Centre, 0, 0},
    {[](double u, double v) { return RoundBox(u, v, 0, 0, 4.6, 3.1, 1.6); }, P::Band, 0, 0},
    {[](double u, double v) { return Disc(std::fabs(u), v, 2.4, 0, 2.8) || Box(u, v, 0, 0, 2, 2); }, P::Core, 0, 0},
    {[](double u, double v) { return Diamond(u, v, 0, 0, 6, 4.6) && Disc(u, v, 0, 0, 4.8); }, P::Cross, 0, 0},
    {[](double u, double v)
     {
         double a = std::fabs(u), b = std::fabs(v);
         return Disc(u, v, 0, 0, 2.7) || Disc(a, v, 3.1, 0, 1.8) || Disc(u, b, 0, 2.8, 1.8);
     },
     P::Centre, 0, 0},
    {[](double u, double v) { return Oval(u, v, 0, 0, 6.2, 3.9); }, P::Band, 0, 0},
    {[](double u, double v) { return Disc(u, v, 0, -1.7, 2.7) || Disc(std::fabs(u), v, 2.3, 1.4, 2.7); }, P::Core, 0,
     0},
    {[](double u, double v)
     { return Disc(std::fabs(u), v, 2.1, -1.5, 2.4) || (v >= -1.5 && Diamond(u, v, 0, 0, 4.5, 5.2)); },
     P::Top, 0, 0},
    {[](double u, double v) { return Disc(u, v, 0, 0, 4.5) && !Disc(std::fabs(u), v, 2.1, -0.6, 0.8); }, P::Halo, 2.9,
     0},
    {[](double u, double v) { return RoundBox(u, v, 0, 0, 6.4, 3.5, 2.2); }, P::Band, 0, 0},
    {[](double u, double v) { return Disc(u, v, 0, 0, 2.7) || Disc(std::fabs(u), v, 4.2, 0.5, 2.5); }, P::Core, 0, 0},
    {[](double u, double v) { return Oval(u, v, 0, 0, 6, 4.3) && !Disc(u, v, 0, -4.9, 1.6); }, P::Bottom, 0, 0},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return Disc(a, v, 3, -0.7, 2.3) || Disc(u, v, 0, -1.6, 2.7) || RoundBox(u, v, 0, 1.1, 6.3, 1.9, 1.6);
     },
     P::Top, 0, 0},
    {[](double u, double v) { return Disc(u, v, 0, 0, 4.9) && !Disc(std::fabs(u), std::fabs(v), 2.3, 2.2, 0.8); },
     P::Saltire, 0, 0},
    {[](double u, double v) { return (Disc(u, v, 0, 0.6, 5.2) && v <= 0.8) || Box(u, v, 0, 2.8, 1.8, 2.4); }, P::Top, 0,
     0},
    {[](double u, double v) { return Hexagon(u, v, 0, 0, 5.6); }, P::Centre, 0, 0},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return Oval(a, v, 3.5, -1.2, 2.8, 2.6) || Oval(a, v, 2.8, 2.2, 2.1, 1.9) || Box(u, v, 0, 0, 1, 3.8);
     },
     P::Core, 0, 0},
    {[](double u, double v) { return Disc(std::fabs(u), v, 3.4, 0, 3.5) || Box(u, v, 0, 0, 3, 2.7); }, P::Band, 0, 0},
    {[](double u, double v) { return Lobes(u, v, 0, 0, 4.6, 0.7, 6, 0); }, P::Halo, 3.1, 0},
    {[](double u, double v) { return Oval(u, v, 0, 0, 6.6, 4.3) && !Disc(u, v, 0, -5.9, 2.7); }, P::Sides, 0, 0},
    {[](double u, double v) { return Box(u, v, 0, 0, 6, 4.6) && Diamond(u, v, 0, 0, 9.4, 7.6); }, P::Core, 0, 0},
    {[](double u, double v) { return Lobes(u, v, 0, 0.3, 4.6, 1.2, 5, 1.5708); }, P::Centre, 0, 0},
    {[](double u, double v)
     {
         double a = std::fabs(u), b = std::fabs(v);
         return Disc(u, v, 0, 0, 3.1) || Disc(a, v, 4.5, 0, 2.2) || Disc(a, b, 2.4, 3.4, 2.1);
     },
     P::Halo, 2.7, 0},

    // Chapter 2: twin islands, bridges and necks.
    {[](double u, double v) { return Disc(std::fabs(u), v, 4.3, 0, 3.1) || Box(u, v, 0, 0, 2, 1.3); }, P::Core, 0, 0},
    {[](double u, double v) { return Oval(std::fabs(u), v, 4.2, 0, 3.1, 4); }, P::Core, 0, 4.2},
    {[](double u, double v) { return Diamond(std::fabs(u), v, 3.9, 0, 3.9, 5.2); }, P::Bottom, 0, 3.9},
    {[](double u, double v) { return Oval(std::fabs(u), v, 4.6, 0, 2.6, 4.8) || Box(u, v, 0, 0, 2.6, 1.3); }, P::Pillar,
     0, 0},
    {[](double u, double v) { return RoundBox(std::fabs(u), v, 4.4, 0, 2.9, 4.3, 1.3); }, P::Top, 0, 4.4},
    {[](double u, double v) { return std::fabs(v) <= 5 && std::fabs(u) <= std::min(6.8, 1.6 + 1.2 * std::fabs(v)); },
     P::Rim, 0, 0},
    {[](double u, double v) { return Oval(std::fabs(u), v, 4.6, 0.8, 2.8, 4) || Box(u, v, 0, -1.6, 2, 1.7); },
     P::Bottom, 0, 0},
    {[](double u, double v) { return Disc(u, v, 0, 0, 2.8) || Oval(std::fabs(u), v, 5.7, 0, 1.9, 3.7); }, P::Core, 0,
     0},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return Disc(a, v, 4.3, 0, 3.1) || Box(u, std::fabs(v), 0, 2.2, 2, 0.8);
     },
     P::Halo, 1.7, 4.3},
    {[](double u, double v)
     { return Oval(u, v, 0, -3.1, 6.2, 2.2) || Oval(u, v, 0, 3.1, 6.2, 2.2) || Box(u, v, 0, 0, 1.4, 3); },
     P::Band, 0, 0},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return Disc(a, v, 3.8, -1.3, 3) || Capsule(a, v, 3.8, -1.3, 0, 3.6, 1.5);
     },
     P::Core, 0, 0},
    {[](double u, double v) { return Hexagon(std::fabs(u), v, 4.3, 0, 3.8); }, P::Centre, 0, 4.3},
    {[](double u, double v)
     { return Oval(std::fabs(u), v, 4.6, 0, 2.9, 4.6) || Box(u, std::fabs(v), 0, 2.7, 2.2, 1.3); },
     P::Sides, 0, 4.6},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return Disc(u, v, 0, -2.2, 3.2) || Disc(a, v, 5.1, 2.4, 2.7) || Box(a, v, 2.7, 1.3, 1.6, 1.3);
     },
     P::Core, 0, 0},
    {[](double u, double v) { return Oval(u, v, 0, -3.2, 6.8, 2) || Oval(std::fabs(u), v, 3.7, 2.4, 2.7, 2.5); },
     P::Top, 0, 0},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return Disc(a, v, 4.7, 0, 3.2) || (Box(u, v, 0, 0, 2.4, 2.1) && !Box(u, v, 0, 0, 2.4, 0.6));
     },
     P::Core, 0, 4.7},
    {[](double u, double v) { return Diamond(std::fabs(u), v, 4.2, 0, 4.3, 5.2) || Box(u, v, 0, 0, 1.6, 1.2); },
     P::Cross, 0, 0},
    {[](double u, double v) { return Oval(std::fabs(u), v, 4.7, -0.5, 2.7, 3.8) || Oval(u, v, 0, 2.7, 3.1, 2.5); },
     P::Bottom, 0, 0},
    {[](double u, double v) { return Lobes(std::fabs(u), v, 4.4, 0, 3.1, 0.5, 5, 0) || Box(u, v, 0, 0, 2, 1.3); },
     P::Halo, 1.9, 0},
    {[](double u, double v)
     { return RoundBox(std::fabs(u), v, 4.6, -1.5, 2.9, 2.8, 1.2) || RoundBox(u, v, 0, 2.8, 2.9, 2.4, 1); },
     P::Core, 0, 0},
    {[](double u, double v)
     { return Disc(std::fabs(u), v, 4.5, 0, 3.3) || Capsule(u, v, -4.5, 0, 4.5, 0, 1.3) || Disc(u, v, 0, 0, 2); },
     P::Core, 0, 0},
    {[](double u, double v) { return Oval(std::fabs(u), v, 4, 0, 3.6, 4.8) && !Disc(std::fabs(u), v, 4, 3.2, 1); },
     P::Pillar, 0, 3},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return Disc(a, v, 4.7, -1.7, 2.7) || Disc(a, v, 4.7, 2.5, 2.3) || Box(u, v, 0, 0.4, 2.4, 1.6) ||
                Box(a, v, 4.7, 0.4, 1.8, 1.3);
     },
     P::Core, 0, 0},
    {[](double u, double v) { return Lobes(std::fabs(u), v, 4.3, 0, 3.3, 0.8, 4, 0.785) || Box(u, v, 0, 0, 1.6, 2.4); },
     P::Centre, 0, 0},

    // Chapter 3: rings and frames.
    {[](double u, double v) { return Ring(u, v, 0, 0, 5.4, 2.6) || Box(u, v, 0, 0, 1.3, 5.4); }, P::Halo, 4, 0},
    {[](double u, double v)
     { return (Box(u, v, 0, 0, 6.4, 5) && !Box(u, v, 0, 0, 3.8, 2.5)) || Box(u, v, 0, 0, 1.3, 5); },
     P::Rim, 0, 0},
    {[](double u, double v) { return Ring(u, v, 0, 0.3, 5.4, 2.4) && !(v > 2 && std::fabs(u) < 1.8); }, P::Top, 0, 0},
    {[](double u, double v) { return Ring(u, v, 0, 0, 5.5, 3.3) || Disc(u, v, 0, 0, 2) || Box(u, v, 0, 0, 1.3, 5.5); },
     P::Centre, 0, 0},
    {[](double u, double v)
     { return (RoundBox(u, v, 0, 0, 7, 5, 2.2) && !RoundBox(u, v, 0, 0, 4.6, 2.7, 1.2)) || Box(u, v, 0, 0, 1.3, 5); },
     P::Sides, 0, 0},
    {[](double u, double v) { return Ring(std::fabs(u), v, 3.9, 0, 3.6, 1.4) || Box(u, v, 0, 0, 1.5, 1.3); }, P::Halo,
     2.5, 0},
    {[](double u, double v)
     { return (Hexagon(u, v, 0, 0, 6.2) && !Hexagon(u, v, 0, 0, 3.6)) || Box(u, v, 0, 0, 1.3, 5.4); },
     P::Rim, 0, 0},
    {[](double u, double v)
     { return (Diamond(u, v, 0, 0, 7.8, 5.6) && !Diamond(u, v, 0, 0, 4.4, 3)) || Box(u, v, 0, 0, 1.3, 5.4); },
     P::Saltire, 0, 0},
    {[](double u, double v)
     {
         return (Box(u, v, 0, 0, 6.6, 5) && !Box(std::fabs(u), std::fabs(v), 3.3, 2.4, 1.8, 1.2)) ||
                Box(u, v, 0, 0, 1.3, 5);
     },
     P::Cross, 0, 0},
    {[](double u, double v)
     { return Ring(u, v, 0, 0, 5.5, 3.6) || Ring(u, v, 0, 0, 2.3, 0.7) || Box(u, v, 0, 0, 1.3, 5.5); },
     P::Halo, 4.6, 0},
    {[](double u, double v)
     { return (Oval(u, v, 0, 0, 7.3, 5.2) && !Oval(u, v, 0, 0, 4.7, 2.8)) || Box(u, v, 0, 0, 1.3, 5.2); },
     P::Band, 0, 0},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return (Ring(a, v, 4, -0.5, 3.6, 1.4) && !(v > 1.4 && a < 1.4)) || Box(u, v, 0, -1.6, 1.5, 2.4);
     },
     P::Core, 0, 0},
    {[](double u, double v)
     {
         return (RoundBox(u, v, 0, 0, 7, 5.2, 1.6) && !RoundBox(u, v, 0, 0, 4.8, 3.1, 1) && !Box(u, v, 0, 0, 7, 0.6)) ||
                Box(u, v, 0, 0, 1.4, 5.2);
     },
     P::Top, 0, 0},
    {[](double u, double v)
     { return (Lobes(u, v, 0, 0, 5.1, 0.5, 6, 0) && !Disc(u, v, 0, 0, 2.9)) || Box(u, v, 0, 0, 1.3, 5.4); },
     P::Halo, 4, 0},
    {[](double u, double v) {
         return (Box(u, v, 0, 0, 7, 5) && !Box(u, v, 0, 0, 4.9, 3)) || Box(u, v, 0, 0, 1.3, 5) ||
                Box(u, v, 0, 0, 7, 0.7);
     },
     P::Cross, 0, 0},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return Ring(a, v, 4.3, 0, 3.5, 1.5) || Box(u, v, 0, 0, 1.5, 1.4) || Box(u, v, 0, 0, 1.3, 4.2);
     },
     P::Core, 0, 0},
    {[](double u, double v)
     {
         return Ring(u, v, 0, 0, 5.5, 4.1) || Ring(u, v, 0, 0, 3, 1.5) || Box(u, v, 0, 0, 1.3, 5.5) ||
                Box(u, v, 0, 0, 5.5, 0.7);
     },
     P::Centre, 0, 0},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return (Hexagon(a, v, 4, 0, 4) && !Hexagon(a, v, 4, 0, 1.7)) || Box(u, v, 0, 0, 1.4, 1.4);
     },
     P::Halo, 2.7, 0},
    {[](double u, double v)
     {
         return (Ring(u, v, 0, 0, 5.5, 3.9) && !(v < -3 && std::fabs(u) < 1)) || Disc(u, v, 0, 0, 2.6) ||
                Box(u, v, 0, 1.4, 1.3, 4.1);
     },
     P::Centre, 0, 0},
    {[](double u, double v)
     {
         return (Box(u, v, 0, 0, 7, 5) && !Box(u, v, 0, 0, 5.1, 3.2)) ||
                (Box(u, v, 0, 0, 3.4, 1.7) && !Box(u, v, 0, 0, 1.7, 0.4)) || Box(u, v, 0, 0, 1.3, 5);
     },
     P::Rim, 0, 0},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return (Ring(a, v, 4.1, -0.3, 3.8, 1.6) && !Disc(a, v, 4.1, 4.2, 1.4)) || Box(u, v, 0, -0.3, 1.5, 1.4) ||
                Box(u, v, 0, 0, 1.3, 3.6);
     },
     P::Bottom, 0, 0},
    {[](double u, double v)
     {
         return (Lobes(u, v, 0, 0, 5.2, 0.6, 4, 3.14159) && !Lobes(u, v, 0, 0, 3.3, 0.5, 4, 3.14159)) ||
                Box(u, v, 0, 0, 1.3, 5.5) || Disc(u, v, 0, 0, 1.7);
     },
     P::Saltire, 0, 0},
    {[](double u, double v)
     {
         return (RoundBox(u, v, 0, 0, 7.2, 5.2, 2.4) && !RoundBox(u, v, 0, 0, 5.4, 3.4, 1.4)) ||
                (RoundBox(u, v, 0, 0, 3.7, 2, 0.8) && !Box(u, v, 0, 0, 2, 0.5)) || Box(u, v, 0, 0, 1.3, 5.2);
     },
     P::Halo, 4, 0},

    {[](double u, double v)
     {
         return (Box(u, v, 0, 0, 7.2, 5.2) && !Box(u, v, 0, 0, 5.4, 3.5)) || Ring(u, v, 0, 0, 2.7, 1.2) ||
                Box(u, v, 0, 0, 1.3, 5.2) || Box(u, v, 0, 0, 7.2, 0.7);
     },
     P::Cross, 0, 0},

    // Chapter 4: groups of islands.
    {[](double u, double v) { return Disc(u, v, 0, 0, 3.4) || Oval(std::fabs(u), v, 6.3, 0, 1.6, 4.4); }, P::Core, 0,
     0},
    {[](double u, double v) {
         return Ring(u, v, 0, -0.3, 3.8, 1.8) || Box(u, v, 0, -0.3, 1.3, 3.8) ||
                Oval(std::fabs(u), v, 6.5, 0, 1.4, 4.2);
     },
     P::Halo, 2.8, 0},
    {[](double u, double v) { return Diamond(u, v, 0, 0, 3.4, 5.4) || Diamond(std::fabs(u), v, 5.8, 0, 2.4, 4.4); },
     P::Pillar, 0, 0},
    {[](double u, double v)
     { return Oval(u, v, 0, -3.5, 6.8, 1.9) || Disc(std::fabs(u), v, 4.6, 2.4, 2.4) || Box(u, v, 0, 1.2, 1.4, 3.6); },
     P::Top, 0, 0},
    {[](double u, double v)
     { return Hexagon(u, v, 0, 0, 3.3) || RoundBox(std::fabs(u), std::fabs(v), 5.4, 2.9, 2.2, 2.3, 1); },
     P::Core, 0, 0},
    {[](double u, double v) {
         return (Box(u, v, 0, 0, 2.4, 5.2) && !Box(u, v, 0, 0, 2.4, 0.5)) ||
                RoundBox(std::fabs(u), v, 5.8, 0, 1.9, 4.8, 1);
     },
     P::Band, 0, 5.8},
    {[](double u, double v)
     {
         return Ring(u, v, 0, 0, 3.6, 1.3) || Box(u, v, 0, 0, 1.3, 3.6) || Ring(std::fabs(u), v, 6.3, 0, 1.9, 0.5) ||
                Box(std::fabs(u), v, 6.3, 0, 1.3, 3.6);
     },
     P::Halo, 2.4, 0},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return Disc(u, v, 0, -2.4, 2.7) || Disc(u, v, 0, 3, 2.2) || Oval(a, v, 5, 0.2, 2.2, 4.2);
     },
     P::Core, 0, 5},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return RoundBox(u, v, 0, 0, 2, 5.2, 1) || (Oval(a, v, 5.6, 0, 1.9, 4.6) && !Disc(a, v, 5.6, 0, 0.8));
     },
     P::Band, 0, 0},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return Oval(u, v, 0, 0, 2.3, 5.3) || Oval(a, v, 4.6, -1.2, 1.5, 3.8) || Oval(a, v, 7, 1, 1.1, 4);
     },
     P::Pillar, 0, 0},
    {[](double u, double v) {
         return Ring(u, v, 0, 0, 4.3, 2.4) || Box(u, v, 0, 0, 1.3, 4.3) ||
                RoundBox(std::fabs(u), v, 6.6, 0, 1.1, 4.4, 0.6);
     },
     P::Centre, 0, 0},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return Lobes(u, v, 0, -0.8, 3.2, 0.6, 5, -1.5708) || Oval(a, v, 6.2, -0.8, 1.5, 3.4) ||
                Oval(u, v, 0, 4.6, 4.4, 1);
     },
     P::Halo, 2, 6.2},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return RoundBox(u, v, 0, 0, 1.9, 5, 0.8) || RoundBox(a, v, 4.4, -2.7, 1.7, 2.1, 0.6) ||
                RoundBox(a, v, 4.4, 2.7, 1.7, 2.1, 0.6) || Box(u, v, 0, 0, 4.4, 0.5) ||
                RoundBox(a, v, 7.1, 0, 0.9, 3.4, 0.5);
     },
     P::Cross, 0, 0},
    {[](double u, double v) {
         return RoundBox(std::fabs(u), v, 5, 0.3, 1.6, 4.7, 0.8) || Disc(u, v, 0, -2.7, 2.2) || Disc(u, v, 0, 2.9, 2.2);
     },
     P::Bottom, 0, 5},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return Diamond(u, v, 0, 0, 2.8, 5.3) || Diamond(a, v, 4.1, -2.7, 2.4, 2.6) ||
                Diamond(a, v, 4.1, 2.7, 2.4, 2.6) || Diamond(a, v, 7, 0, 1.8, 3.6);
     },
     P::Core, 0, 0},
    {[](double u, double v)
     {
         return Oval(u, v, 0, 0, 3.6, 2.5) || Oval(u, std::fabs(v), 0, 4.5, 4.8, 1.3) ||
                Oval(std::fabs(u), v, 6.4, 0, 1.6, 2.6);
     },
     P::Band, 0, 6.4},
    {[](double u, double v) {
         return (std::fabs(v) <= 5 && std::fabs(u) <= 1.4 + 0.45 * std::fabs(v)) ||
                Oval(std::fabs(u), v, 6.4, 0, 1.5, 3.8);
     },
     P::Rim, 0, 0},
    {[](double u, double v)
     { return Diamond(u, v, 0, 0, 2.4, 5.3) || Disc(std::fabs(u), std::fabs(v), 5.3, 2.8, 2.3); },
     P::Core, 0, 0},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return Box(u, v, 0, 0, 1.3, 5.3) || Box(u, v, 0, -3.9, 4.3, 1) || Box(a, v, 3.6, 0.6, 0.8, 3.7) ||
                RoundBox(a, v, 6.8, 0, 1.1, 4.4, 0.6);
     },
     P::Saltire, 0, 0},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return Disc(u, v, 0, -2.9, 2.4) || Disc(u, v, 0, 2.9, 2.4) || Box(u, v, 0, 0, 1.3, 2) ||
                Oval(a, v, 5, 0, 2.2, 2.4) || Oval(a, std::fabs(v), 6.6, 3.9, 1.7, 1.3);
     },
     P::Cross, 0, 0},
    {[](double u, double v)
     {
         return (Hexagon(u, v, 0, 0, 6) && !Hexagon(u, v, 0, 0, 4.4)) || Hexagon(u, v, 0, 0, 2.7) ||
                Box(u, v, 0, 0, 1.3, 5.3);
     },
     P::Halo, 2.3, 0},
    {[](double u, double v)
     { return Oval(u, v, 0, -2, 3.3, 3.2) || Box(u, v, 0, 2.8, 1.3, 2.3) || Oval(std::fabs(u), v, 6, 2.2, 1.7, 3); },
     P::Top, 0, 0},
    {[](double u, double v)
     {
         double a = std::fabs(u);
         return Ring(u, v, 0, 0, 3.4, 1.5) || Box(u, v, 0, 0, 1.3, 3.4) ||
                (Oval(a, v, 6.2, 0, 1.6, 4) && !Oval(a, v, 6.2, 0, 0.5, 1.8));
     },
     P::Halo, 2.5, 0},
    {[](double u, double v)
     {
         return (Hexagon(u, v, 0, 0, 3.4) && !Hexagon(u, v, 0, 0, 1.6)) || Box(u, v, 0, 0, 1.3, 2.9) ||
                RoundBox(std::fabs(u), std::fabs(v), 5.9, 3, 2, 2.2, 0.9);
     },
     P::Saltire, 0, 0},
};

static_assert(sizeof(kDesigns) / sizeof(kDesigns[0]) == kLevelCount, "a design for every level");

// The obstacles come in one at a time: the first level of each shows two, and later levels more,
// though once they are known not every level has every kind.
struct SSchedule
{
    int m_nFirstLevel, m_nGrowEvery, m_nMost;
};
const SSchedule kSchedules[ObstacleCount] = {{7, 8, 6},   {10, 16, 4}, {13, 10, 4}, {16, 10, 4},
                                             {19, 14, 4}, {27, 14, 4}, {33, 30, 4}, {50, 12, 4}};

int PlannedLayers(int nLevel)
{
    static const int kWobble[4] = {0, -2, 0, 2};
    double fLayers = 10 + 80.0 * (nLevel - 1) / (kLevelCount - 1);
    if (nLevel > 1 && nLevel < kLevelCount)
        fLayers += kWobble[nLevel % 4];
    return static_cast<int>(std::lround(fLayers));
}

SLevelPlan PlanLevel(int nLevel)
{
    const SDesign& design = kDesigns[nLevel - 1];
    SLevelPlan plan = {design.m_pShape, design.m_ePattern, design.m_fPatternRadius, design.m_fExitU, {}, {}};
    // Cells of two layers from level 4 and of three from the second chapter.
    int nLayers = PlannedLayers(nLevel);
    double fTwo = nLevel < 4 ? 0 : std::min(0.4, 0.12 + 0.28 * (nLevel - 4) / 44);
    double fThree = nLevel <= kChapterLevels ? 0 : std::min(0.45, 0.1 + 0.35 * (nLevel - 25) / 71);
    // Even counts, so that mirrored pairs fill them.
    auto even = [](double f) { return 2 * static_cast<int>(std::lround(f / 2)); };
    plan.m_anLayered[2] = even(nLayers * fThree / 3);
    plan.m_anLayered[1] = even(nLayers * fTwo / 2);
    plan.m_anLayered[0] = even(nLayers - 3 * plan.m_anLayered[2] - 2 * plan.m_anLayered[1]);
    for (int obstacle = 0; obstacle < ObstacleCount; ++obstacle)
    {
        const SSchedule& schedule = kSchedules[obstacle];
        int nSince = nLevel - schedule.m_nFirstLevel;
        if (nSince < 0 || (nSince >= 4 && (nLevel + obstacle) % 3 == 0))
            continue;
        plan.m_anObstacles[obstacle] = std::min(schedule.m_nMost, 2 + 2 * (nSince / schedule.m_nGrowEvery));
    }
    return plan;
}

// Level n (from 1) on both boards, with as many of each planned obstacle as both boards take.
void DesignLevel(int nLevel, SLevel* pHexagonal, SLevel* pRectangular)
{
    SLevelPlan plan = PlanLevel(nLevel);
    for (bool bChanged = true; bChanged;)
    {
        for (bool bHexagonal : {true, false})
        {
            std::string message = BuildPlannedLevel(bHexagonal, plan, bHexagonal ? pHexagonal : pRectangular);
            if (!message.empty())
                KitFail(std::string(bHexagonal ? "hexagonal" : "rectangular") + " level " + std::to_string(nLevel) +
                        ": " + message);
        }
        int anFound[2][ObstacleCount] = {};
        for (int board = 0; board < 2; ++board)
            for (const SLevelCell& cell : (board == 0 ? pHexagonal : pRectangular)->m_Cells)
            {
                int obstacle = FindObstacle(cell);
                if (obstacle >= 0 && obstacle < ObstacleCount)
                    ++anFound[board][obstacle];
            }
        bChanged = false;
        for (int obstacle = 0; obstacle < ObstacleCount; ++obstacle)
        {
            int nBoth = std::min(anFound[0][obstacle], anFound[1][obstacle]);
            bChanged = bChanged || nBoth < plan.m_anObstacles[obstacle];
            plan.m_anObstacles[obstacle] = std::min(plan.m_anObstacles[obstacle], nBoth);
        }
    }
}

} // namespace

Bytes BuildLevelPack(bool bHexagonal, CCatalogue& catalogue)
{
    std::vector<SLevel> hexagonal(kLevelCount), rectangular(kLevelCount);
    for (int i = 0; i < kLevelCount; ++i)
        DesignLevel(i + 1, &hexagonal[static_cast<size_t>(i)], &rectangular[static_cast<size_t>(i)]);
    for (bool bShape : {true, false})
        for (int i = 0; i < kLevelCount; ++i)
        {
            std::string message = CheckLevelRules((bShape ? hexagonal : rectangular)[static_cast<size_t>(i)], bShape);
            if (!message.empty())
                KitFail(std::string(bShape ? "hexagonal" : "rectangular") + " level " + std::to_string(i + 1) + ": " +
                        message);
        }
    int anFirstLevels[ObstacleCount];
    for (int obstacle = 0; obstacle < ObstacleCount; ++obstacle)
        anFirstLevels[obstacle] = kSchedules[obstacle].m_nFirstLevel;
    std::string message = CheckLevelSeries(hexagonal, rectangular, anFirstLevels, kChapterLevels);
    if (!message.empty())
        KitFail("levels: " + message);

    const std::string packName = bHexagonal ? "levhexa.qlp" : "levrect.qlp";
    CPackWriter pack(1);
    for (int i = 0; i < kLevelCount; ++i)
        pack.SetEntry(i, (bHexagonal ? "hexa" : "rect") + std::to_string(i) + ".lvl",
                      WriteLevel((bHexagonal ? hexagonal : rectangular)[static_cast<size_t>(i)]));
    catalogue.Add(packName, -1, "entries 0-95", "level",
                  std::string("levels 1-96, ") + (bHexagonal ? "hexagonal" : "rectangular") +
                      " boards (CBoard::LoadLevel)",
                  false);
    return pack.BuildChecked();
}
