// The game's 31 sounds, synthesised here and encoded as Ogg Vorbis: short mono effects, and the two
// stereo music loops with their jingle.
#include "data.h"
#include "synth.h"
#include "writers/ogg_writer.h"
#include "writers/pack_writer.h"

#include <cmath>
#include <thread>
#include <utility>

namespace
{

constexpr int kRate = 44100;
// The cascade sound is raised to 2.25 times its pitch and beyond; at half the rate its playback rate
// stays within what the sound buffers take for any cascade the board can make.
constexpr int kLowRate = 22050;
constexpr double kEffectPeak = 0.5; // -6 dBFS
constexpr double kMusicPeak = 0.4;  // -8 dBFS

// Instruments: an envelope (attack, decay, sustain level, release) over sine partials {ratio, level,
// decay}, with phase modulation {ratio, index, decay} and a noise band {level, tune, quality, decay}
// where they have them. Pitched parts take their pitch from the note; noise bands follow it through
// their tune.
SInstrument Tone(std::vector<SPartial> partials, double fAttack, double fDecay, double fSustain, double fRelease)
{
    SInstrument inst;
    inst.m_Partials = std::move(partials);
    inst.m_fAttack = fAttack;
    inst.m_fDecay = fDecay;
    inst.m_fSustain = fSustain;
    inst.m_fRelease = fRelease;
    return inst;
}

SInstrument Modulated(SInstrument inst, double fRatio, double fIndex, double fDecay)
{
    inst.m_fModRatio = fRatio;
    inst.m_fModIndex = fIndex;
    inst.m_fModDecay = fDecay;
    return inst;
}

SInstrument Noisy(SInstrument inst, double fLevel, double fTune, double fQ, double fDecay, bool bHighPass = false)
{
    inst.m_fNoise = fLevel;
    inst.m_fNoiseTune = fTune;
    inst.m_fNoiseQ = fQ;
    inst.m_fNoiseDecay = fDecay;
    inst.m_bNoiseHighPass = bHighPass;
    return inst;
}

const SInstrument kBell = Modulated(Tone({{1, 1, 0}, {2.76, 0.12, 0.25}}, 0.002, 0.5, 0, 0.25), 3.5, 2.2, 0.2);
const SInstrument kPluck = Modulated(Tone({{1, 1, 0}, {2, 0.3, 0.2}}, 0.003, 0.3, 0, 0.1), 2, 1.2, 0.12);
const SInstrument kKeys = Modulated(Tone({{1, 1, 0}, {14, 0.04, 0.03}}, 0.004, 0.9, 0.25, 0.25), 1, 1.6, 0.5);
const SInstrument kMarimba = Tone({{1, 1, 0}, {4, 0.35, 0.06}, {9.9, 0.1, 0.02}}, 0.002, 0.35, 0, 0.1);
// Its second partial, a few cents off the first, beats slowly against it as two players would.
const SInstrument kPad = Tone({{1, 1, 0}, {1.0035, 0.8, 0}, {2, 0.35, 0}, {3, 0.12, 0}}, 0.35, 0, 1, 0.3);
const SInstrument kBass = Tone({{1, 1, 0}, {2, 0.3, 0.3}, {3, 0.1, 0.15}}, 0.008, 0.5, 0.45, 0.08);
const SInstrument kBrass = Modulated(Tone({{1, 1, 0}}, 0.03, 0.6, 0.7, 0.12), 1, 2.2, 0);
const SInstrument kKick = Tone({{1, 1, 0}}, 0.001, 0.12, 0, 0.03);
const SInstrument kHat = Noisy(Tone({}, 0.001, 0.035, 0, 0.02), 1, 1, 0.7, 0, true);
const SInstrument kSnare = Noisy(Tone({{1, 0.4, 0.05}}, 0.001, 0.09, 0, 0.04), 1, 9, 0.8, 0);
const SInstrument kTick = Noisy(Tone({{1, 1, 0}, {2.3, 0.4, 0.004}}, 0.0005, 0.008, 0, 0.005), 0.3, 2, 1.5, 0);
const SInstrument kThud = Noisy(Tone({{1, 1, 0}, {2, 0.2, 0.02}}, 0.002, 0.05, 0, 0.02), 0.4, 2, 0.7, 0.02);
const SInstrument kThump = Tone({{1, 1, 0}}, 0.003, 0.15, 0, 0.05);
const SInstrument kTone = Tone({{1, 1, 0}, {2, 0.2, 0}}, 0.02, 0, 1, 0.06);
const SInstrument kBoom = Noisy(Tone({}, 0.002, 0.35, 0, 0.2), 1, 1, 0.6, 0);
const SInstrument kRumble = Noisy(Tone({}, 0.01, 0.6, 0, 0.3), 1, 1, 0.8, 0);
const SInstrument kWhoosh = Noisy(Tone({}, 0.15, 0, 1, 0.08), 1, 1, 1.5, 0);
const SInstrument kSweep = Noisy(Tone({}, 0.08, 0, 1, 0.1), 1, 1, 3, 0);
const SInstrument kShimmer = Noisy(Tone({}, 0.005, 0.15, 0, 0.1), 1, 1, 0.7, 0, true);
const SInstrument kBuzz = Tone({{1, 1, 0}, {3, 0.33, 0}, {5, 0.2, 0}, {7, 0.14, 0}}, 0.004, 0, 1, 0.03);
const SInstrument kGlass =
    Noisy(Tone({{1, 1, 0}, {2.32, 0.6, 0.05}, {4.25, 0.4, 0.03}, {6.8, 0.3, 0.02}}, 0.001, 0.08, 0, 0.05), 0.5, 1.2,
          0.7, 0.02, true);
const SInstrument kWood =
    Noisy(Tone({{1, 1, 0}, {2.4, 0.5, 0.02}, {3.9, 0.25, 0.01}}, 0.001, 0.05, 0, 0.03), 0.3, 3, 1, 0.01);
const SInstrument kGrain = Noisy(Tone({{1, 0.3, 0}}, 0.001, 0.04, 0, 0.02), 1, 1, 1.2, 0);
const SInstrument kPing = Tone({{1, 1, 0}, {2.7, 0.3, 0.03}}, 0.001, 0.08, 0, 0.05);
const SInstrument kZap = Modulated(Tone({{1, 1, 0}}, 0.002, 0.12, 0, 0.05), 1.5, 3, 0.1);
const SInstrument kMetal =
    Tone({{1, 1, 0.8}, {2.76, 0.6, 0.5}, {5.4, 0.4, 0.3}, {8.93, 0.25, 0.2}}, 0.001, 0.6, 0, 0.2);

SNote Note(const SInstrument& inst, double fStart, double fLength, double fFrequency, double fLevel)
{
    SNote note;
    note.m_pInstrument = &inst;
    note.m_fStart = fStart;
    note.m_fLength = fLength;
    note.m_fFrequency = fFrequency;
    note.m_fLevel = fLevel;
    return note;
}

SNote Glide(SNote note, double fRatio, double fTime)
{
    note.m_fGlide = fRatio;
    note.m_fGlideTime = fTime;
    return note;
}

// Bell notes one after another, each a little softer.
void Arpeggio(CSynth& synth, const std::vector<int>& notes, double fStart, double fStep, double fLevel, double fRing)
{
    for (size_t k = 0; k < notes.size(); ++k)
    {
        SNote note = Note(kBell, fStart + fStep * static_cast<double>(k), fRing, MidiFrequency(notes[k]),
                          fLevel * std::pow(0.88, static_cast<double>(k)));
        note.m_fEcho = 0.3;
        synth.Play(note);
    }
}

// Short high pings at times and pitches drawn from the synthesiser's generator.
void Sparkles(CSynth& synth, int nCount, double fFrom, double fTo, double fLowHz, double fHighHz, double fLevel)
{
    for (int k = 0; k < nCount; ++k)
    {
        double fAt = fFrom + (fTo - fFrom) * (synth.Noise() + 1) / 2;
        double fHz = fLowHz * std::pow(fHighHz / fLowHz, (synth.Noise() + 1) / 2);
        synth.Play(Note(kPing, fAt, 0.02, fHz, fLevel * (0.6 + 0.4 * synth.Noise())));
    }
}

std::vector<float> Effect(int nId)
{
    // Seconds, long enough for each sound's ring to die away.
    const double kLengths[31] = {0.5, 0.06, 1.5, 1.9,  1.4, 1.0, 0,    0.6, 0,   0,    1.6, 0.9, 0.35, 0.6, 1.2, 0.45,
                                 1.3, 0.15, 0.4, 0.35, 0.6, 1.0, 0.35, 1.5, 1.0, 0.45, 1.6, 1.3, 0.5,  0.7, 0.8};
    double fPeak = kEffectPeak;
    CSynth synth(nId == 24 ? kLowRate : kRate, 1, kLengths[nId], false, 0x51310000u + static_cast<uint32_t>(nId));
    switch (nId)
    {
    case 0: // a bright pop with a spray of sparks
        synth.Play(Glide(Note(kBoom, 0, 0.02, 2500, 1), 0.3, 0.2));
        synth.Play(Glide(Note(kThump, 0, 0.02, 180, 0.8), 0.4, 0.08));
        Sparkles(synth, 4, 0.02, 0.15, 2500, 4500, 0.3);
        break;
    case 1: // the soft click of every button and of the tally's count
        synth.Play(Note(kTick, 0, 0.012, 1800, 1));
        fPeak = 0.35;
        break;
    case 2: // a big clear: a rising chime
        synth.SetEcho(0.09, 0.09, 0.3);
        Arpeggio(synth, {84, 88, 91, 96}, 0, 0.05, 1, 0.8);
        break;
    case 3: // a huge clear: a longer chime over a soft thump
        synth.SetEcho(0.11, 0.11, 0.35);
        Arpeggio(synth, {79, 84, 88, 91, 96, 100}, 0, 0.045, 1, 1.0);
        synth.Play(Glide(Note(kThump, 0, 0.05, 110, 0.7), 0.5, 0.15));
        synth.Play(Note(kShimmer, 0.05, 0.3, 6000, 0.15));
        break;
    case 4: // a bomb's blast
        synth.Play(Glide(Note(kBoom, 0, 0.05, 1800, 1), 0.12, 0.5));
        synth.Play(Glide(Note(kRumble, 0, 0.1, 300, 0.8), 0.5, 0.6));
        synth.Play(Glide(Note(kThump, 0, 0.1, 90, 0.9), 0.4, 0.25));
        break;
    case 5: // something appears: a rising whoosh that ends in a ping
        synth.Play(Glide(Note(kWhoosh, 0, 0.3, 500, 0.6), 6, 0.35));
        synth.Play(Glide(Note(kTone, 0, 0.3, 300, 0.3), 4, 0.3));
        synth.Play(Note(kBell, 0.3, 0.4, MidiFrequency(88), 0.6));
        break;
    case 7: // a chain's step; the board raises its pitch with the chain
        synth.Play(Glide(Note(kMarimba, 0, 0.2, MidiFrequency(72), 1), 1.03, 0.03));
        break;
    case 10: // the smash lands: a clang in a crash
        synth.Play(Note(kMetal, 0, 0.01, 180, 0.7));
        synth.Play(Glide(Note(kBoom, 0, 0.05, 1200, 1), 0.2, 0.6));
        synth.Play(Glide(Note(kThump, 0, 0.1, 70, 0.9), 0.5, 0.2));
        break;
    case 11: // a power-up starts: a rising magic shimmer
    {
        SNote rise = Glide(Note(kTone, 0, 0.5, 400, 0.5), 4, 0.5);
        rise.m_fVibrato = 0.02;
        synth.Play(rise);
        synth.Play(Glide(Note(kWhoosh, 0, 0.45, 800, 0.3), 3, 0.45));
        Sparkles(synth, 6, 0.05, 0.5, 1500, 4000, 0.35);
        break;
    }
    case 12: // refused: a low double buzz
        synth.Play(Note(kBuzz, 0, 0.09, 150, 0.8));
        synth.Play(Note(kBuzz, 0.14, 0.09, 140, 0.8));
        fPeak = 0.3; // a held buzz sounds louder than a struck note of the same peak
        break;
    case 13: // deselected, or the combo breaks: two falling notes
        synth.Play(Note(kMarimba, 0, 0.1, MidiFrequency(76), 1));
        synth.Play(Note(kMarimba, 0.09, 0.2, MidiFrequency(71), 0.9));
        break;
    case 14: // a clear: a two-note chime
        synth.Play(Note(kBell, 0, 0.6, MidiFrequency(79), 1));
        synth.Play(Note(kBell, 0.04, 0.6, MidiFrequency(86), 0.8));
        break;
    case 15: // a layer cracks
        synth.Play(Note(kGlass, 0, 0.02, 1900, 1));
        synth.Play(Note(kGlass, 0.02, 0.02, 2600, 0.7));
        break;
    case 16: // a strike hits, a result comes in: a bright ding
        synth.Play(Note(kBell, 0, 0.7, MidiFrequency(93), 1));
        synth.Play(Note(kBell, 0.01, 0.5, MidiFrequency(100), 0.4));
        break;
    case 17: // a piece lands: a short soft thud
        synth.Play(Glide(Note(kThud, 0, 0.03, 130, 1), 0.5, 0.06));
        break;
    case 18: // stone breaks: a crunch of grit
    {
        const double kAt[5] = {0, 0.02, 0.05, 0.09, 0.14};
        for (int k = 0; k < 5; ++k)
            synth.Play(Note(kGrain, kAt[k], 0.01, 700 + 400 * (synth.Noise() + 1), 1 - 0.15 * k));
        synth.Play(Glide(Note(kThud, 0, 0.03, 110, 0.6), 0.6, 0.06));
        break;
    }
    case 19: // a block breaks: two wooden knocks
        synth.Play(Note(kWood, 0, 0.02, 420, 1));
        synth.Play(Note(kWood, 0.06, 0.02, 330, 0.8));
        break;
    case 20: // ice shatters: a tinkle of shards
        synth.Play(Note(kGlass, 0, 0.02, 3000, 0.6));
        Sparkles(synth, 10, 0, 0.25, 2500, 6000, 0.6);
        break;
    case 21: // a combo step; the board raises its pitch with the combo
        synth.SetEcho(0.08, 0.08, 0.25);
        Arpeggio(synth, {72, 79}, 0, 0.07, 1, 0.5);
        break;
    case 22: // a strike flies off: a falling zap
        synth.Play(Glide(Note(kZap, 0, 0.15, 1400, 1), 0.2, 0.2));
        break;
    case 23: // the full combo: a flourish of bells
        synth.SetEcho(0.1, 0.1, 0.35);
        Arpeggio(synth, {84, 86, 88, 91, 93, 96, 98, 100}, 0, 0.035, 1, 0.6);
        Sparkles(synth, 8, 0.1, 0.5, 3000, 6000, 0.3);
        break;
    case 24: // a cascade's step: a rising whoop, played at twice its pitch and higher
        synth.Play(Glide(Note(kTone, 0, 0.45, MidiFrequency(55), 1), 1.5, 0.45));
        synth.Play(Note(kBell, 0.4, 0.3, MidiFrequency(74), 0.5));
        fPeak = 0.4;
        break;
    case 25: // pieces swap, a tip opens: a soft whoosh
        synth.Play(Glide(Note(kWhoosh, 0, 0.25, 600, 1), 4, 0.3));
        break;
    case 26: // a power bar fills, an item is complete: the ready chime
        synth.SetEcho(0.1, 0.1, 0.3);
        Arpeggio(synth, {84, 88, 91, 96}, 0, 0.06, 1, 0.9);
        break;
    case 27: // a soft spare bell
        synth.Play(Note(kBell, 0, 0.7, MidiFrequency(77), 1));
        synth.Play(Note(kBell, 0.02, 0.6, MidiFrequency(81), 0.5));
        break;
    case 28: // a part is picked up: a quick upward blip
        synth.Play(Note(kMarimba, 0, 0.08, MidiFrequency(81), 1));
        synth.Play(Note(kMarimba, 0.06, 0.15, MidiFrequency(88), 0.9));
        break;
    case 29: // a time spark arrives: sparkles
        synth.Play(Note(kShimmer, 0, 0.3, 7000, 0.2));
        Sparkles(synth, 14, 0, 0.45, 3000, 7000, 0.7);
        break;
    case 30: // the sweeper passes: a rising sweep
        synth.Play(Glide(Note(kSweep, 0, 0.55, 300, 1), 20, 0.6));
        break;
    }
    return synth.Mix(fPeak);
}

// Music: a tune in beats over a chord a bar, with its bass, pad, arpeggio and soft drums.
struct SSong
{
    double m_fBeat;                         // seconds
    std::vector<std::vector<int>> m_Chords; // a chord a bar, its root first
    std::string m_Tune;
    const SInstrument* m_pLead;
    double m_fLeadLevel;
    bool m_bBusy; // eighths in the bass and a snare on two and four
};

std::vector<SNote> Score(const SSong& song)
{
    std::vector<SNote> notes;
    const double b = song.m_fBeat;
    for (const STuneNote& tune : ParseTune(song.m_Tune))
    {
        SNote note = Note(*song.m_pLead, tune.m_fBeat * b, tune.m_fBeats * b * 0.9, MidiFrequency(tune.m_nNote),
                          song.m_fLeadLevel);
        note.m_fPan = 0.1;
        note.m_fEcho = 0.35;
        notes.push_back(note);
    }
    static const int kArp[8] = {0, 1, 2, 3, 2, 1, 3, 1};
    for (size_t bar = 0; bar < song.m_Chords.size(); ++bar)
    {
        const std::vector<int>& chord = song.m_Chords[bar];
        const double t = static_cast<double>(bar) * 4 * b;
        for (int k = 0; k < 3; ++k)
        {
            SNote pad = Note(kPad, t, 4 * b - 0.1, MidiFrequency(chord[1 + k]), 0.035);
            pad.m_fPan = 0.4 * (k - 1);
            notes.push_back(pad);
        }
        for (int k = 0; k < 8; ++k)
        {
            int n = kArp[k] == 3 ? chord[1] + 24 : chord[1 + kArp[k]] + 12;
            SNote arp = Note(kPluck, t + k * b / 2, b / 2, MidiFrequency(n), 0.08);
            arp.m_fPan = k % 2 ? 0.35 : -0.35;
            arp.m_fEcho = 0.3;
            notes.push_back(arp);
        }
        if (song.m_bBusy)
            for (int k = 0; k < 8; ++k)
                notes.push_back(Note(kBass, t + k * b / 2, b * 0.3, MidiFrequency(chord[0] + (k % 2) * 12), 0.2));
        else
            for (int k = 0; k < 2; ++k)
                notes.push_back(Note(kBass, t + 2 * k * b, 1.8 * b, MidiFrequency(chord[0]), 0.24));
        for (int beat = 0; beat < 4; ++beat)
        {
            double fAt = t + beat * b;
            if (beat % 2 == 0)
                notes.push_back(Glide(Note(kKick, fAt, 0.05, 130, beat == 0 ? 0.35 : 0.22), 0.35, 0.05));
            else if (song.m_bBusy)
            {
                SNote snare = Note(kSnare, fAt, 0.02, 200, 0.12);
                snare.m_fPan = -0.1;
                notes.push_back(snare);
            }
            for (int half = 0; half < 2; ++half)
                if (half == 1 || song.m_bBusy)
                {
                    SNote hat = Note(kHat, fAt + half * b / 2, 0.01, 7000, half ? 0.07 : 0.045);
                    hat.m_fPan = 0.25;
                    notes.push_back(hat);
                }
        }
    }
    return notes;
}

// A music loop: the song once, its last notes ringing on into its start. Its notes are shared out
// among synthesisers on threads of their own, whose buffers are then added up.
std::vector<float> Music(const SSong& song, uint32_t uSeed)
{
    constexpr int kParts = 2;
    const std::vector<SNote> notes = Score(song);
    const double fSeconds = static_cast<double>(song.m_Chords.size()) * 4 * song.m_fBeat;
    std::vector<CSynth> parts;
    for (int p = 0; p < kParts; ++p)
        parts.emplace_back(kRate, 2, fSeconds, true, uSeed + static_cast<uint32_t>(p));
    std::vector<std::thread> threads;
    for (int p = 0; p < kParts; ++p)
        threads.emplace_back(
            [&notes, &parts, p]
            {
                for (size_t k = static_cast<size_t>(p); k < notes.size(); k += kParts)
                    parts[static_cast<size_t>(p)].Play(notes[k]);
            });
    for (std::thread& thread : threads)
        thread.join();
    for (int p = 1; p < kParts; ++p)
        parts[0].Add(parts[static_cast<size_t>(p)]);
    parts[0].SetEcho(0.75 * song.m_fBeat, 0.5 * song.m_fBeat, 0.35);
    return parts[0].Mix(kMusicPeak);
}

// The menu's music: calm, in F major at 96 beats a minute, 12 bars (30 s).
SSong MenuSong()
{
    const std::vector<int> F = {41, 53, 57, 60}, Dm = {38, 50, 53, 57}, Bb = {46, 50, 53, 58}, C = {36, 52, 55, 60},
                           Am = {45, 52, 57, 60}, Gm = {43, 50, 55, 58};
    return {60.0 / 96,
            {F, Dm, Bb, C, F, Am, Bb, C, Dm, Bb, Gm, C},
            "C5/1 A4/.5 C5/.5 F5/1.5 E5/.5  D5/2 -/.5 A4/.5 D5/.5 E5/.5  F5/1.5 D5/.5 Bb4/1 C5/1  "
            "G4/1 C5/1 E5/1.5 -/.5 "
            "F5/1.5 E5/.5 C5/1 A4/1  C5/1.5 E5/.5 A5/2  G5/1 F5/1 D5/1 F5/1  E5/3 -/1 "
            "A4/.5 D5/.5 F5/1 E5/.5 D5/.5 A4/1  Bb4/.5 D5/.5 F5/1 G5/1 F5/1  D5/1 G5/1 F5/.5 D5/.5 "
            "Bb4/1  "
            "C5/1 E5/1 G5/1.5 -/.5",
            &kKeys,
            0.22,
            false};
}

// The puzzle's music: lighter and quicker, in A minor at 120 beats a minute, 16 bars (32 s).
SSong PuzzleSong()
{
    const std::vector<int> Am = {45, 57, 60, 64}, F = {41, 57, 60, 65}, C = {48, 55, 60, 64}, G = {43, 55, 59, 62},
                           Em = {40, 55, 59, 64}, Dm = {38, 57, 62, 65}, E = {40, 56, 59, 64};
    return {0.5,
            {Am, F, C, G, Am, F, C, G, F, G, Em, Am, Dm, F, G, E},
            "E5/.5 A4/.5 C5/.5 E5/.5 D5/1 C5/1  C5/.5 A4/.5 C5/1 F5/1 E5/1  E5/.5 G5/.5 E5/.5 "
            "C5/.5 D5/1 E5/1  "
            "D5/1.5 B4/.5 G4/2  E5/.5 A4/.5 C5/.5 E5/.5 A5/1 G5/1  F5/.5 E5/.5 C5/1 A4/1 C5/1  "
            "G5/1 E5/.5 C5/.5 E5/1 G5/1  D5/2 -/2  A4/.5 C5/.5 F5/1 E5/.5 C5/.5 A4/1  B4/.5 D5/.5 "
            "G5/1 F5/.5 D5/.5 B4/1  "
            "G5/1 E5/1 B4/1 E5/1  C5/.5 E5/.5 A5/2 -/1  F5/1 D5/.5 A4/.5 D5/1 F5/1  E5/.5 F5/.5 "
            "A5/1 G5/1 F5/1  "
            "D5/1 G5/1 F5/.5 E5/.5 D5/1  B4/1 G#4/1 E5/1.5 -/.5",
            &kMarimba,
            0.3,
            true};
}

// The jingle of a won level and a finished scene: a short brass fanfare over a chord.
std::vector<float> Fanfare()
{
    CSynth synth(kRate, 2, 2.6, false, 0x51310008u);
    synth.SetEcho(0.18, 0.24, 0.3);
    struct SStep
    {
        double fAt, fLength;
        int nNote;
    } steps[] = {{0, 0.12, 67}, {0.13, 0.12, 72}, {0.26, 0.12, 76}, {0.39, 0.3, 79}, {0.72, 0.12, 76}, {0.85, 1.0, 79}};
    for (const SStep& s : steps)
        for (int nVoice = 0; nVoice < 2; ++nVoice)
        {
            SNote note =
                Note(kBrass, s.fAt, s.fLength, MidiFrequency(s.nNote - (nVoice ? 4 : 0)), nVoice ? 0.25 : 0.35);
            note.m_fPan = nVoice ? 0.3 : -0.3;
            note.m_fEcho = 0.25;
            note.m_fVibrato = s.fLength > 0.5 ? 0.004 : 0;
            synth.Play(note);
        }
    for (int n : {48, 60, 64, 67})
        synth.Play(Note(kPad, 0.85, 1.0, MidiFrequency(n), 0.1));
    synth.Play(Glide(Note(kKick, 0.85, 0.05, 110, 0.4), 0.4, 0.08));
    Arpeggio(synth, {91, 96}, 0.9, 0.08, 0.25, 0.8);
    return synth.Mix(kMusicPeak);
}

} // namespace

Bytes BuildSoundPack(CCatalogue& catalogue)
{
    static const char* const kUses[31] = {
        "a pop with sparks: a bomb lands, a scene's celebration bursts",
        "the soft click of buttons, typing and the tally's count",
        "a rising chime: a big group or chain clears, an item is used",
        "a longer chime over a thump: a huge group or chain clears",
        "a bomb's blast",
        "a rising whoosh and ping: the goal, a bomb or a firework appears",
        "menu music, 30 s, loops seamlessly",
        "a marimba note for each step of a chain, pitched up by the game",
        "a short brass fanfare: a level is won, a scene is finished",
        "puzzle music, 32 s, loops seamlessly",
        "a clang in a crash: the smash lands",
        "a rising shimmer: a power-up starts",
        "a low double buzz: refused",
        "two falling notes: deselected, the combo breaks",
        "a two-note chime: a match clears, a cascade starts",
        "a glassy crack: a layer breaks",
        "a bright ding: a strike hits, a result row comes in",
        "a short soft thud: a piece lands, the time bonus counts",
        "a crunch of grit: stone breaks",
        "two wooden knocks: a block breaks",
        "a tinkle of shards: ice shatters",
        "a two-note bell for each combo step, pitched up by the game",
        "a falling zap: a strike flies off, the goal drops",
        "a flourish of bells: the full combo",
        "a rising whoop for each cascade step, pitched up by the game (22050 Hz)",
        "a soft whoosh: pieces swap, a strike flies, a tip opens",
        "the ready chime: a power bar fills, an item is complete",
        "a soft bell, not played by the game",
        "a quick upward blip: a part is picked up",
        "sparkles: a time spark arrives",
        "a rising sweep: the sweeper passes",
    };
    // Each sound is made on its own; the two long loops are made on threads of their own beside the
    // rest.
    std::vector<Bytes> streams(31);
    auto Make = [&streams](int id)
    {
        std::vector<float> samples;
        int nChannels = 2, nRate = kRate;
        if (id == 6)
            samples = Music(MenuSong(), 0x51310006u);
        else if (id == 9)
            samples = Music(PuzzleSong(), 0x51310009u);
        else if (id == 8)
            samples = Fanfare();
        else
        {
            samples = Effect(id);
            nChannels = 1;
            nRate = id == 24 ? kLowRate : kRate;
        }
        streams[static_cast<size_t>(id)] = EncodeOggVorbis(samples, nChannels, nRate, 0x51310000 + id);
    };
    std::thread menu(Make, 6), puzzle(Make, 9);
    for (int id = 0; id < 31; ++id)
        if (id != 6 && id != 9)
            Make(id);
    menu.join();
    puzzle.join();

    CPackWriter pack(1);
    for (int id = 0; id < 31; ++id)
    {
        std::string name = "sound" + std::to_string(id) + ".ogg";
        pack.SetEntry(id, name, streams[static_cast<size_t>(id)]);
        catalogue.Add("sounds.qlp", id, name, "sound", "sound id " + std::to_string(id) + ": " + kUses[id], false);
    }
    return pack.BuildChecked();
}
