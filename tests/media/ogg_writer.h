// A small Ogg Vorbis writer on libvorbisenc for the decode tests and the decode benchmark.
#pragma once

#include <string>
#include <vector>

// Encodes interleaved float samples (-1 .. 1) as one Ogg Vorbis stream with the given serial number.
std::string EncodeOgg(const std::vector<float>& samples, int nChannels, long nRate, int nSerial = 1);
