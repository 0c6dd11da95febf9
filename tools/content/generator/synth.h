// The kit's small synthesiser: notes of sine partials under phase modulation, with band-passed noise,
// each under its own envelope, mixed into a mono or stereo buffer with an echo. Everything is
// computed from the notes and one seed, so the same notes give the same samples on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One sine of an instrument at a ratio of the note's frequency.
struct SPartial
{
    double m_fRatio;
    double m_fLevel;
    double m_fDecay; // seconds to fall to 1/e, on top of the envelope; 0 holds it
};

struct SInstrument
{
    std::vector<SPartial> m_Partials;
    // Every partial's phase is moved by a sine at this ratio of the note's frequency (0: none), by
    // m_fModIndex radians at the start, falling to 1/e in m_fModDecay seconds (0 holds it).
    double m_fModRatio = 0;
    double m_fModIndex = 0;
    double m_fModDecay = 0;
    // White noise through a band-pass (or high-pass) centred at m_fNoiseTune times the frequency.
    double m_fNoise = 0;
    double m_fNoiseTune = 1;
    double m_fNoiseQ = 1;
    double m_fNoiseDecay = 0;
    bool m_bNoiseHighPass = false;
    // Linear attack, a fall towards the sustain level to 1/e in m_fDecay seconds (0 holds), and after
    // the note's length a release that reaches silence exactly.
    double m_fAttack = 0.005;
    double m_fDecay = 0;
    double m_fSustain = 1;
    double m_fRelease = 0.05;
};

struct SNote
{
    const SInstrument* m_pInstrument = nullptr;
    double m_fStart = 0;  // seconds
    double m_fLength = 0; // held this long, then released
    double m_fFrequency = 440;
    double m_fLevel = 0.5;
    double m_fPan = 0;       // -1 left .. 1 right
    double m_fEcho = 0;      // share sent to the echo
    double m_fGlide = 1;     // frequency ratio reached after m_fGlideTime
    double m_fGlideTime = 0; // 0: over the held length
    double m_fVibrato = 0;   // depth as a share of the frequency, at 5.5 Hz
};

class CSynth
{
public:
    // A buffer of fSeconds; in a loop every note's tail and every echo wraps round to the start, so
    // the last sample flows into the first.
    CSynth(int nRate, int nChannels, double fSeconds, bool bLoop, uint32_t uSeed);
    void Play(const SNote& note);
    // Adds what another synthesiser of the same rate, channels and length has played.
    void Add(const CSynth& other);
    // What the notes send comes back after each channel's delay, fFeedback softer on every repeat.
    void SetEcho(double fDelayLeft, double fDelayRight, double fFeedback);
    // The mix scaled to the given peak, channels interleaved; it takes the synthesiser's buffers, so
    // nothing is played after it.
    std::vector<float> Mix(double fPeak);
    int Rate() const { return m_nRate; }
    // A uniform number in -1 .. 1 from the synthesiser's own generator.
    double Noise();

private:
    int m_nRate;
    int m_nChannels;
    bool m_bLoop;
    uint32_t m_uSeed;
    size_t m_nFrames;
    // Single precision holds the sum of every note far below what 16-bit samples can tell, in half
    // the memory of a minute of music.
    std::vector<float> m_Dry;
    std::vector<float> m_Send;
    double m_afDelay[2] = {};
    double m_fFeedback = 0;
};

// The frequency of a MIDI note number (69 is A at 440 Hz).
double MidiFrequency(double fNote);
// A tune written as "C5/1 -/.5 G#4/.5 ...": a note name with its octave, or "-" for a rest, and its
// length in beats. The notes come back as MIDI numbers with their start and length in beats.
struct STuneNote
{
    int m_nNote;
    double m_fBeat;
    double m_fBeats;
};
std::vector<STuneNote> ParseTune(const std::string& tune);
