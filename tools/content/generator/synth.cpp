/*
 * Turns timed notes into audio samples held in memory. Play renders one note at a time and adds it
 * to two parallel buffers, the dry sound and the share sent to the echo. Mix then runs the echo
 * over the send buffer, adds it to the dry one, fades a sound that does not loop and scales the
 * result to a peak. It moves the dry buffer out, so Play, Add and SetEcho have to come before it.
 * The noise generator's state carries over from note to note, so the order of Play calls affects
 * the samples. ParseTune and MidiFrequency turn written tunes into the numbers a note needs.
 */
#include "synth.h"

#include "writers/binary.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace
{

const double kPi = 3.141592653589793;

// A sine table with linear steps is far quicker than the library's sine over a minute of music, and
// its error (below 1e-7) is far under what the encoder keeps.
constexpr int kTableSize = 8192;

const double* SineTable()
{
    static const std::vector<double> table = []
    {
        // One entry more than the table size, because Sine reads entry i + 1 even when i is the
        // last index, 8191.
        std::vector<double> t(kTableSize + 1);
        for (int i = 0; i <= kTableSize; ++i)
            t[i] = std::sin(2 * kPi * i / kTableSize);
        return t;
    }();
    return table.data();
}

// The sine of a phase given in turns, of any sign; always inlined, as the debug build runs it too.
[[gnu::always_inline]] inline double Sine(const double* pTable, double fTurns)
{
    double x = fTurns * kTableSize;
    // The cast cuts towards zero, so a negative x is stepped down to get its floor. For x = -0.5
    // the cast gives 0, which becomes -1, f is 0.5 and the mask turns -1 into 8191, so the result
    // lies between the last two entries. The mask works as a modulo only while the table size is a
    // power of two.
    long nWhole = static_cast<long>(x);
    if (static_cast<double>(nWhole) > x)
        --nWhole;
    double f = x - static_cast<double>(nWhole);
    size_t i = static_cast<size_t>(nWhole) & (kTableSize - 1);
    return pTable[i] + f * (pTable[i + 1] - pTable[i]);
}

// The factor that takes a level to 1/e in fSeconds, applied once a sample; 1 holds it.
double Fall(double fSeconds, int nRate) { return fSeconds > 0 ? std::exp(-1.0 / (fSeconds * nRate)) : 1.0; }

// A state-variable filter that stays stable up to the Nyquist frequency while its centre moves.
class CNoiseFilter
{
public:
    void Tune(double fHz, double fQ, int nRate)
    {
        // The tangent grows without bound towards half the sample rate, so the centre is capped at
        // 0.45 of the rate.
        double g = std::tan(kPi * std::min(fHz, 0.45 * nRate) / nRate);
        m_fK = 1 / fQ;
        m_fA1 = 1 / (1 + g * (g + m_fK));
        m_fA2 = g * m_fA1;
        m_fA3 = g * m_fA2;
    }
    double Run(double v0, bool bHighPass)
    {
        double v3 = v0 - m_fIc2;
        double v1 = m_fA1 * m_fIc1 + m_fA2 * v3;
        double v2 = m_fIc2 + m_fA2 * m_fIc1 + m_fA3 * v3;
        // The two integrator states carry over to the next sample and survive a Tune, so a moving
        // centre does not restart the filter.
        m_fIc1 = 2 * v1 - m_fIc1;
        m_fIc2 = 2 * v2 - m_fIc2;
        return bHighPass ? v0 - m_fK * v1 - v2 : m_fK * v1; // both at unity gain in their band
    }

private:
    double m_fK = 1, m_fA1 = 0, m_fA2 = 0, m_fA3 = 0, m_fIc1 = 0, m_fIc2 = 0;
};

} // namespace

// The members are initialised in the order the class declares them: m_Dry needs m_nFrames, and
// m_Send takes its size from m_Dry, so that order must stay.
CSynth::CSynth(int nRate, int nChannels, double fSeconds, bool bLoop, uint32_t uSeed)
    : m_nRate(nRate), m_nChannels(nChannels), m_bLoop(bLoop), m_uSeed(uSeed),
      m_nFrames(static_cast<size_t>(std::lround(fSeconds * nRate))), m_Dry(m_nFrames * static_cast<size_t>(nChannels)),
      m_Send(m_Dry.size())
{
    if (nChannels != 1 && nChannels != 2)
        KitFail("the synthesiser writes mono or stereo");
}

double CSynth::Noise()
{
    // The product wraps modulo 2^32 by design. The low bits of such a generator repeat after short
    // periods, so the top 24 are used: 0 .. 16777215 divided by 8388608, less 1, gives -1 up to
    // just under 1.
    m_uSeed = m_uSeed * 1664525u + 1013904223u;
    return static_cast<double>(m_uSeed >> 8) / static_cast<double>(1 << 23) - 1.0;
}

void CSynth::Play(const SNote& note)
{
    const SInstrument& inst = *note.m_pInstrument;
    const double* pTable = SineTable();
    // The release lasts seven time constants, at whose end the exponential has fallen to e^-7.
    // Taking that remainder off and rescaling makes the release go from exactly 1 to 0. With a
    // release of 0.05 s at 44100 Hz it runs for 15435 samples.
    const double kTail = std::exp(-7.0);
    const size_t nStart = static_cast<size_t>(std::lround(note.m_fStart * m_nRate));
    const size_t nHeld = static_cast<size_t>(std::lround(note.m_fLength * m_nRate));
    // At least one sample, as the attack ramp divides by it.
    const size_t nAttack = std::max<size_t>(1, static_cast<size_t>(inst.m_fAttack * m_nRate));
    const size_t nCount = nHeld + static_cast<size_t>(7 * inst.m_fRelease * m_nRate);
    const double fGlideTime = note.m_fGlideTime > 0 ? note.m_fGlideTime : note.m_fLength;
    const size_t nGlide = std::max<size_t>(1, static_cast<size_t>(fGlideTime * m_nRate));
    // The nGlide-th root of the whole ratio: multiplied in once a sample for nGlide samples, it
    // reaches m_fGlide, and the frequency then stays there.
    const double fGlideStep = std::pow(note.m_fGlide, 1.0 / static_cast<double>(nGlide));
    const double fDecayStep = Fall(inst.m_fDecay, m_nRate), fReleaseStep = Fall(inst.m_fRelease, m_nRate);
    const double fModStep = Fall(inst.m_fModDecay, m_nRate), fNoiseStep = Fall(inst.m_fNoiseDecay, m_nRate);
    // The pan is an angle from 0 to a quarter turn, so the squares of both gains add up to 1 and
    // the power stays even. The centre gives about 0.707 on each side, and -1 gives 1 and 0. A
    // mono buffer ignores it.
    const double fLeft = std::cos((note.m_fPan + 1) * kPi / 4), fRight = std::sin((note.m_fPan + 1) * kPi / 4);
    const double fNyquist = 0.45 * m_nRate;

    // Each partial's phase, level and fall, kept in plain arrays for the inner loop.
    constexpr size_t kMaxPartials = 8;
    const size_t nPartials = inst.m_Partials.size();
    if (nPartials > kMaxPartials)
        KitFail("an instrument has too many partials");
    double afRatio[kMaxPartials], afPhase[kMaxPartials] = {}, afLevel[kMaxPartials], afStep[kMaxPartials];
    for (size_t k = 0; k < nPartials; ++k)
    {
        afRatio[k] = inst.m_Partials[k].m_fRatio;
        afLevel[k] = inst.m_Partials[k].m_fLevel;
        afStep[k] = Fall(inst.m_Partials[k].m_fDecay, m_nRate);
    }
    double fFrequency = note.m_fFrequency, fDecay = 1, fRelease = 1, fHeldLevel = 0, fModPhase = 0;
    // The modulation's sidebands reach about (index + 2) times the modulator above the carrier; a high
    // note gets a smaller index, so that none folds back from above the Nyquist frequency.
    double fModIndex = inst.m_fModIndex;
    if (inst.m_fModRatio > 0)
        fModIndex = std::min(fModIndex, std::max(0.0, fNyquist / (note.m_fFrequency * inst.m_fModRatio) - 2));
    // From radians to turns, the unit Sine takes.
    fModIndex /= 2 * kPi;
    double fNoiseLevel = inst.m_fNoise;
    CNoiseFilter filter;
    float* pDry = m_Dry.data();
    float* pSend = m_Send.data();
    for (size_t i = 0; i < nCount; ++i)
    {
        size_t j = nStart + i;
        if (j >= m_nFrames)
        {
            if (!m_bLoop)
                break;
            j %= m_nFrames;
        }
        double fEnvelope;
        if (i < nHeld)
        {
            // fDecay stays at 1 until the attack is over, so the ramp climbs to full level before
            // the fall towards the sustain level begins. With a sustain of 0.5 and fDecay at 0.4
            // the level is 0.5 + 0.5 * 0.4 = 0.7.
            fEnvelope = (inst.m_fSustain + (1 - inst.m_fSustain) * fDecay) *
                        (i < nAttack ? static_cast<double>(i) / static_cast<double>(nAttack) : 1.0);
            if (i >= nAttack)
                fDecay *= fDecayStep;
            // The release starts from the last held level, so a note let go in the middle of its
            // attack does not jump.
            fHeldLevel = fEnvelope;
        }
        else
        {
            fEnvelope = fHeldLevel * std::max(0.0, (fRelease - kTail) / (1 - kTail));
            fRelease *= fReleaseStep;
        }
        // A note that has died away (80 dB down) is not computed any further.
        if (fEnvelope < 1e-4 && i >= nAttack)
            break;
        // Vibrato bends a copy, so that it does not build up in the gliding frequency.
        double f = fFrequency;
        if (note.m_fVibrato > 0)
            f *= 1 + note.m_fVibrato * Sine(pTable, 5.5 * static_cast<double>(i) / m_nRate);
        if (i < nGlide)
            fFrequency *= fGlideStep;

        double fModulation = 0;
        if (inst.m_fModRatio > 0)
        {
            fModulation = fModIndex * Sine(pTable, fModPhase);
            fModPhase += f * inst.m_fModRatio / m_nRate;
            if (fModPhase >= 1)
                fModPhase -= std::floor(fModPhase);
            fModIndex *= fModStep;
        }
        double fValue = 0;
        for (size_t k = 0; k < nPartials; ++k)
        {
            double fPartial = f * afRatio[k];
            // A partial too high for the sample rate is left out, but its phase still advances, so
            // it comes back in step if a glide brings it down.
            if (fPartial < fNyquist)
                fValue += afLevel[k] * Sine(pTable, afPhase[k] + fModulation);
            afPhase[k] += fPartial / m_nRate;
            if (afPhase[k] >= 1)
                afPhase[k] -= std::floor(afPhase[k]);
            afLevel[k] *= afStep[k];
        }
        if (inst.m_fNoise > 0)
        {
            // Retuning every 32 samples follows a sweep closely enough.
            if (i % 32 == 0)
                filter.Tune(f * inst.m_fNoiseTune, inst.m_fNoiseQ, m_nRate);
            // Each sample with noise takes one number from the shared generator, so changing a
            // noisy note's length also changes the noise of the notes played after it. The filter
            // is already tuned here, since i = 0 passes the test above.
            fValue += fNoiseLevel * filter.Run(Noise(), inst.m_bNoiseHighPass);
            fNoiseLevel *= fNoiseStep;
        }
        fValue *= fEnvelope * note.m_fLevel;
        if (m_nChannels == 1)
        {
            pDry[j] += static_cast<float>(fValue);
            pSend[j] += static_cast<float>(fValue * note.m_fEcho);
        }
        else
        {
            pDry[2 * j] += static_cast<float>(fValue * fLeft);
            pDry[2 * j + 1] += static_cast<float>(fValue * fRight);
            pSend[2 * j] += static_cast<float>(fValue * fLeft * note.m_fEcho);
            pSend[2 * j + 1] += static_cast<float>(fValue * fRight * note.m_fEcho);
        }
    }
}

// The send buffer is added too, so the other's notes echo with the delays set here; its own echo
// settings are not taken over.
void CSynth::Add(const CSynth& other)
{
    if (other.m_Dry.size() != m_Dry.size() || other.m_nRate != m_nRate)
        KitFail("synthesisers of different buffers are added");
    for (size_t i = 0; i < m_Dry.size(); ++i)
    {
        m_Dry[i] += other.m_Dry[i];
        m_Send[i] += other.m_Send[i];
    }
}

void CSynth::SetEcho(double fDelayLeft, double fDelayRight, double fFeedback)
{
    m_afDelay[0] = fDelayLeft;
    m_afDelay[1] = fDelayRight;
    m_fFeedback = fFeedback;
}

std::vector<float> CSynth::Mix(double fPeak)
{
    std::vector<float> mix = std::move(m_Dry);
    const size_t n = m_nFrames, nChannels = static_cast<size_t>(m_nChannels);
    for (size_t c = 0; c < nChannels && m_afDelay[c] > 0; ++c)
    {
        const size_t nDelay = static_cast<size_t>(std::lround(m_afDelay[c] * m_nRate));
        // A delay of no frames would make the echo read itself, and one as long as the buffer
        // would put the indices below out of range.
        if (nDelay == 0 || nDelay >= n)
            continue;
        // A loop's echo runs round until what is left of the first pass is inaudible, so its end
        // carries on into its start.
        int nPasses =
            m_bLoop && m_fFeedback > 0 ? 1 + static_cast<int>(std::ceil(std::log(1e-3) / std::log(m_fFeedback))) : 1;
        const float fFeedback = static_cast<float>(m_fFeedback);
        std::vector<float> echo(n, 0.0f);
        for (int pass = 0; pass < nPasses; ++pass)
        {
            // The first nDelay frames take their input from the buffer's end, where the echo still
            // holds the previous pass (zeros in the first). The loop after it must run upwards, as
            // it feeds on echo frames just written.
            if (m_bLoop)
                for (size_t i = 0; i < nDelay; ++i)
                    echo[i] = m_Send[(i + n - nDelay) * nChannels + c] + fFeedback * echo[i + n - nDelay];
            for (size_t i = nDelay; i < n; ++i)
                echo[i] = m_Send[(i - nDelay) * nChannels + c] + fFeedback * echo[i - nDelay];
        }
        for (size_t i = 0; i < n; ++i)
            mix[i * nChannels + c] += echo[i];
    }
    m_Send = std::vector<float>();
    if (!m_bLoop)
    {
        // The last tenth fades out (5 ms at least), so a tail still ringing ends softly, never with a click.
        size_t nFade = std::min(n, std::max(n / 10, static_cast<size_t>(m_nRate / 200)));
        for (size_t i = 0; i < nFade; ++i)
        {
            // x is 0 at the last frame, so the sound ends at exactly zero, and the smooth curve
            // has no corner at either end of the fade. A loop is not faded, as its end has to meet
            // its start.
            double x = static_cast<double>(i) / static_cast<double>(nFade);
            for (size_t c = 0; c < nChannels; ++c)
                mix[(n - 1 - i) * nChannels + c] *= static_cast<float>(x * x * (3 - 2 * x));
        }
    }
    float fMax = 0;
    for (float f : mix)
        fMax = std::max(fMax, std::fabs(f));
    // Silence has no peak to scale by and would divide by zero.
    if (fMax == 0)
        KitFail("a synthesised sound is silent");
    const double fScale = fPeak / fMax;
    for (float& f : mix)
        f = static_cast<float>(f * fScale);
    return mix;
}

double MidiFrequency(double fNote) { return 440.0 * std::pow(2.0, (fNote - 69) / 12); }

// Rests only move the beat on. "C5/1 -/.5 G#4/.5" gives note 72 at beat 0 for 1 beat and note 68
// at beat 1.5 for half a beat.
std::vector<STuneNote> ParseTune(const std::string& tune)
{
    static const int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7}; // A .. G
    std::vector<STuneNote> notes;
    std::istringstream in(tune);
    std::string token;
    double fBeat = 0;
    while (in >> token)
    {
        size_t nSlash = token.find('/');
        if (nSlash == std::string::npos || nSlash == 0)
            KitFail("a tune's note needs a length: " + token);
        double fBeats = std::stod(token.substr(nSlash + 1));
        std::string name = token.substr(0, nSlash);
        if (name != "-")
        {
            if (name[0] < 'A' || name[0] > 'G' || name.size() < 2)
                KitFail("not a note: " + token);
            int nNote = kSemitones[name[0] - 'A'];
            size_t nAt = 1;
            // The length check above makes index 1 readable. After a sharp or flat exactly one
            // octave digit must follow; for "C#" the size test below fails before the digit is
            // read.
            if (name[nAt] == '#' || name[nAt] == 'b')
                nNote += name[nAt++] == '#' ? 1 : -1;
            if (nAt + 1 != name.size() || name[nAt] < '0' || name[nAt] > '9')
                KitFail("not a note: " + token);
            // Octaves count from C, and C of octave 0 is MIDI 12. A4 is 9 + 12 * 5 = 69, and Cb4
            // is -1 + 60 = 59, the same as B3.
            notes.push_back({nNote + 12 * (name[nAt] - '0' + 1), fBeat, fBeats});
        }
        fBeat += fBeats;
    }
    return notes;
}
