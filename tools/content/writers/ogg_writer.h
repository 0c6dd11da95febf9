// Sounds: mono samples synthesised by the kit, encoded as Ogg Vorbis streams through libvorbisenc.
#pragma once

#include "binary.h"

#include <vector>

// Encodes samples in -1..1 at the given rate; the stream serial number keeps the bytes the same
// from run to run.
Bytes EncodeOggVorbis(const std::vector<float>& samples, int nRate, int nSerial, float fQuality = 0.2f);

// One voice of a synthesised sound: a sine partial with a pitch glide and an attack-decay envelope.
struct SVoice
{
    float m_fStart = 0; // seconds
    float m_fLength = 0.2f;
    float m_fFrequency = 440;
    float m_fGlide = 1; // frequency ratio reached at the end
    float m_fLevel = 0.3f;
    float m_fAttack = 0.005f;
    float m_fBrightness = 0.3f; // level of the second and third harmonics
};

std::vector<float> SynthesiseVoices(const std::vector<SVoice>& voices, float fLength, int nRate);
