// Designed levels: a shape drawn in screen units, which each geometry samples at its cell centres, so
// that a level looks and plays alike on both boards; layers laid by a pattern, and obstacles spread over
// the cells where they keep the level's rules.
#pragma once

#include "level_rules.h"

#include <string>

// Which cells take the layers first; the most layers go to the first of them.
enum class ELayerPattern
{
    Core,   // deepest inside their island
    Centre, // nearest the centre
    Rim,    // farthest from the centre
    Halo,   // nearest a circle round the centre
    Band,   // nearest the middle row
    Pillar, // nearest the middle column
    Cross,  // nearest either middle line
    Saltire,
    Top,
    Bottom,
    Sides,
};

// Screen units: 40 pixels, u to the right and v downwards from the centre of the board area.
typedef bool (*ShapeFunction)(double u, double v);

struct SLevelPlan
{
    ShapeFunction m_pShape;
    ELayerPattern m_ePattern;
    double m_fPatternRadius; // of the circle that Halo follows
    double m_fExitU;         // where the exit column should be, in units from the middle
    int m_anLayered[3];      // cells of one, two and three layers
    int m_anObstacles[ObstacleCount];
};

// Builds the level with as many of the planned obstacles as keep its rules; the message says what else
// of the plan did not fit, and is empty when the rest did.
std::string BuildPlannedLevel(bool bHexagonal, const SLevelPlan& plan, SLevel* pLevel);
