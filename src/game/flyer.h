// An animated object of the board's flyer list: a spark, a strike, a swap or exchange of pieces, a
// bomb settling, the goal drop, a power-up carrier, a text, or a screen's celebration emblem. What
// each field holds depends on the type.
#pragma once

#include "media/sprite.h"

class CFlyer
{
public:
    CFlyer() = default;
    ~CFlyer() { delete[] m_pGlyphProgress; }
    CFlyer(const CFlyer&) = delete;
    CFlyer& operator=(const CFlyer&) = delete;

    int m_iType = 0;
    int m_iState = 0; // the phase of the types that have phases
    float m_fX = 0, m_fY = 0;
    float m_fArcX = 0, m_fArcY = 0; // the flight bows out by sin(pi t) times this
    float m_fStartX = 0, m_fStartY = 0;
    float m_fTargetX = 0, m_fTargetY = 0;
    int m_iKind = 0;
    int m_iValue = 0;
    float m_fProgress = 0;
    float m_fDuration = 0;
    float m_fHold = 0;
    int m_iRef = -1; // a light trail, a string id, or the piece type a bomb makes
    int m_iGlyphCount = 0;
    CSprite m_Sprite;
    float* m_pGlyphProgress = nullptr; // a text flyer's appear level of each glyph
};
