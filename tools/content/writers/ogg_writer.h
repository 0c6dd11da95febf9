// Sounds: samples encoded as one Ogg Vorbis stream through libvorbisenc.
#pragma once

#include "binary.h"

#include <vector>

// Encodes samples in -1 .. 1, channels interleaved, at the given rate. The stream holds exactly the
// frames given; the serial number and the quality fix its bytes from run to run.
Bytes EncodeOggVorbis(const std::vector<float>& samples, int nChannels, int nRate, int nSerial, float fQuality = 0.35f);
