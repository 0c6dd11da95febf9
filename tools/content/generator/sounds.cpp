#include "data.h"
#include "writers/ogg_writer.h"
#include "writers/pack_writer.h"

#include <cmath>

namespace
{

constexpr int kRate = 44100;

float Note(int nSemitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(nSemitonesFromA4) / 12.0f); }

// A soft arpeggio over a chord progression: the placeholder for the two music loops.
std::vector<float> Loop(const int (*chords)[3], int nChords, float fBeat)
{
    std::vector<SVoice> voices;
    for (int c = 0; c < nChords; ++c)
        for (int k = 0; k < 4; ++k)
        {
            SVoice v;
            v.m_fStart = (static_cast<float>(c) * 4 + static_cast<float>(k)) * fBeat;
            v.m_fLength = fBeat * 1.8f;
            v.m_fFrequency = Note(chords[c][k % 3] + (k == 3 ? 12 : 0));
            v.m_fLevel = 0.12f;
            v.m_fAttack = 0.02f;
            voices.push_back(v);
            if (k == 0)
            {
                SVoice bass = v;
                bass.m_fFrequency = Note(chords[c][0] - 24);
                bass.m_fLength = fBeat * 4;
                bass.m_fLevel = 0.1f;
                bass.m_fBrightness = 0.1f;
                voices.push_back(bass);
            }
        }
    return SynthesiseVoices(voices, static_cast<float>(nChords) * 4 * fBeat, kRate);
}

// A short cue of one to three rising or falling notes.
std::vector<float> Cue(int nId)
{
    int nBase = (nId * 5) % 17 - 5;
    int nNotes = 1 + nId % 3;
    bool bFalling = nId % 4 == 3;
    std::vector<SVoice> voices;
    for (int k = 0; k < nNotes; ++k)
    {
        SVoice v;
        v.m_fStart = 0.06f * static_cast<float>(k);
        v.m_fLength = 0.18f + 0.04f * static_cast<float>(nId % 5);
        v.m_fFrequency = Note(nBase + (bFalling ? -4 : 4) * k + 12);
        v.m_fGlide = bFalling ? 0.9f : 1.05f;
        v.m_fLevel = 0.22f;
        voices.push_back(v);
    }
    return SynthesiseVoices(voices, 0.06f * static_cast<float>(nNotes) + 0.4f, kRate);
}

} // namespace

Bytes BuildSoundPack(CCatalogue& catalogue)
{
    static const int kMenuChords[4][3] = {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}};
    static const int kPuzzleChords[4][3] = {{-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}, {-8, -5, -1}};
    static const int kJingle[2][3] = {{0, 4, 7}, {5, 9, 12}};
    CPackWriter pack(1);
    for (int id = 0; id < 31; ++id)
    {
        std::vector<float> samples;
        std::string use;
        if (id == 6)
            samples = Loop(kMenuChords, 4, 0.3f), use = "menu music, looped";
        else if (id == 9)
            samples = Loop(kPuzzleChords, 4, 0.25f), use = "puzzle music, looped";
        else if (id == 8)
            samples = Loop(kJingle, 2, 0.15f), use = "music cue";
        else
            samples = Cue(id), use = id == 1 ? "the click" : "effect";
        std::string name = "sound" + std::to_string(id) + ".ogg";
        pack.SetEntry(id, name, EncodeOggVorbis(samples, kRate, 0x51310000 + id));
        catalogue.Add("sounds.qlp", id, name, "sound", "sound id " + std::to_string(id) + ": " + use, true);
    }
    return pack.BuildChecked();
}
