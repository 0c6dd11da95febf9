// The drawing steps the board's pictures share, all through the frame's one sprite batch: draws under
// a scale, turn and translation, the additive bracket, and pictures cut straight from a sheet.
#pragma once

#include "media/sprite.h"
#include "media/sprite_set.h"
#include "platform/graphics.h"

// The batch transform of a uniform scale, a turn (radians) and a translation; the identity again.
void SetSpriteTransform(float fScale, float fRotation, float x, float y);
void ResetSpriteTransform();
// The sprite drawn at (0, 0) under that transform, in the colour given; the transform is left set.
void DrawTransformed(CSprite& sprite, const CSpriteSet& set, float fScale, float fRotation, float x, float y,
                     D3DCOLOR colour);
// Flushes the batch and switches the blend: light added to the picture, or ordinary alpha blending.
void SetAdditiveBlend(IDirect3DDevice9* pDevice, bool bAdditive);
// The rectangle of a sheet's piece and its texture; null when the sheet lacks either.
const SpriteRect* GetPieceRect(const CSpriteSet& sheet, const SpritePiece* pPiece, IDirect3DTexture9** ppTexture);
// That rectangle drawn straight from its texture with its top-left corner at (x, y); nothing when the
// sheet lacks it.
void DrawSheetPiece(const CSpriteSet& sheet, const SpritePiece* pPiece, float x, float y, D3DCOLOR colour);
