// The sound manager over the loopback device: every level, pitch and start is measured on the mix. The
// Ogg files come from the content kit's writer, the one that makes the game's sounds.
#include "media/error_log.h"
#include "media/paths.h"
#include "media/sound_manager.h"
#include "platform/system.h"
#include "platform/test_support.h"
#include "platform/window_handle.h"
#include "support/test_support.h"
#include "writers/ogg_writer.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace
{

constexpr DWORD kRate = 44100;
// OpenAL fades a voice in over its first mix and after each change; levels are read after this.
constexpr size_t kSettle = 4096;

// Describes 16-bit PCM. A block is one sample for each channel: mono at 44100 Hz gives 2 bytes a
// block and 88200 bytes a second.
WAVEFORMATEX Format(int nChannels, DWORD dwRate = kRate)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(nChannels);
    format.nSamplesPerSec = dwRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<WORD>(2 * nChannels);
    format.nAvgBytesPerSec = dwRate * format.nBlockAlign;
    return format;
}

// The samples are for kRate, so the tone has the given pitch only when played at that rate.
std::vector<int16_t> Sine(double fHz, double fAmplitude, size_t nFrames)
{
    std::vector<int16_t> samples(nFrames);
    for (size_t i = 0; i < nFrames; ++i)
        samples[i] = static_cast<int16_t>(std::lround(32767.0 * fAmplitude * std::sin(2 * M_PI * fHz * i / kRate)));
    return samples;
}

// A slow ramp tells where a voice is by its level.
std::vector<int16_t> Ramp(size_t nFrames)
{
    std::vector<int16_t> samples(nFrames);
    // The values rise from 0 to just under 6000, so four voices together stay below 24000 and do
    // not clip. In a ramp of 88200 frames, position 8192 has the value 557.
    for (size_t i = 0; i < nFrames; ++i)
        samples[i] = static_cast<int16_t>(i * 6000 / nFrames);
    return samples;
}

// Each call moves every playing voice on by nFrames, so the order and length of the renders are
// the tests' clock. The mix is interleaved stereo, two floats a frame.
std::vector<float> Render(size_t nFrames)
{
    std::vector<float> mix(nFrames * 2);
    EXPECT_TRUE(RenderLoopbackMix(mix.data(), DWORD(nFrames)));
    return mix;
}

// Measures the left channel over the frames from up to, but not including, to; the range must not
// be empty.
double Rms(const std::vector<float>& mix, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(mix[2 * i]) * mix[2 * i];
    return std::sqrt(sum / double(to - from));
}

double Db(double ratio) { return 20 * std::log10(ratio); }

// Counts where the left channel goes from below zero to zero or above, once in each cycle: a 441
// Hz tone gives about 220.5 in half a second.
int UpwardCrossings(const std::vector<float>& mix)
{
    int n = 0;
    for (size_t i = 1; i < mix.size() / 2; ++i)
        n += mix[2 * (i - 1)] < 0 && mix[2 * i] >= 0;
    return n;
}

std::vector<float> FloatSine(double fHz, double fAmplitude, size_t nFrames, int nChannels, long nRate)
{
    std::vector<float> samples(nFrames * nChannels);
    // The second channel has half the amplitude of the first, so swapped or mixed channels show up
    // in the levels.
    for (size_t i = 0; i < nFrames; ++i)
        for (int c = 0; c < nChannels; ++c)
            samples[i * nChannels + c] = float(fAmplitude * (c ? 0.5 : 1.0) * std::sin(2 * M_PI * fHz * i / nRate));
    return samples;
}

// The kit's encoding of the samples, as the bytes of a file.
std::string Ogg(const std::vector<float>& samples, int nChannels, int nRate, int nSerial = 1)
{
    Bytes ogg = EncodeOggVorbis(samples, nChannels, nRate, nSerial);
    return std::string(ogg.begin(), ogg.end());
}

std::wstring Wide(const std::string& path) { return Utf8ToWide(path.c_str()); }

// A manager with all 31 slots filled from samples made here, heard through the loopback device.
class SoundManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        StringCchPrintfW(g_szUserDataFolder, MAX_PATH, L"%s/", Wide(m_Dir.Path()).c_str());
        // Built from the user-data folder, so that path has to be set first.
        StringCchPrintfW(g_szTempFile, MAX_PATH, L"%sdata.tmp", g_szUserDataFolder);
        // The loopback device must be chosen before Init, which opens the sound device.
        SelectLoopbackSoundDevice(kRate);
        ASSERT_TRUE(m_Manager.Init(&m_Window, 2, 44100, 16));
    }
    void TearDown() override
    {
        // The flag goes down before the manager releases its buffers, and the loopback device is
        // dropped only after the manager has let go of it.
        g_bSoundReady = 0;
        m_Manager.Release();
        SelectLoopbackSoundDevice(0);
        g_szUserDataFolder[0] = 0;
        g_szExeFolder[0] = 0;
    }
    // Sound 0 is the given one, every other a short click.
    void AddSounds(const std::vector<int16_t>& sound0)
    {
        // AddDecodedSound fills the slots in the order of the calls, so sound0 has to come first
        // to get id 0. Sizes are in bytes, two for each mono sample.
        WAVEFORMATEX format = Format(1);
        ASSERT_EQ(
            m_Manager.AddDecodedSound(reinterpret_cast<const BYTE*>(sound0.data()), DWORD(sound0.size() * 2), format),
            0);
        std::vector<int16_t> click = Sine(1000, 0.5, 441);
        for (int id = 1; id < SOUND_COUNT; ++id)
            ASSERT_EQ(
                m_Manager.AddDecodedSound(reinterpret_cast<const BYTE*>(click.data()), DWORD(click.size() * 2), format),
                0);
        // Until this is set, playing, stopping and changing a sound do nothing.
        g_bSoundReady = 1;
    }
    std::string Log()
    {
        std::string log;
        ReadTextFile(m_Dir / "error.log", log);
        return log;
    }

    CTempDir m_Dir;
    // Stands in for a window: Init needs a handle that is not null.
    HWND__ m_Window = {nullptr, -1};
    CSoundManager m_Manager;
};

TEST_F(SoundManagerTest, VolumesAreDirectSoundLevels)
{
    AddSounds(Sine(441, 0.5, kRate));
    // The RMS level of a sine is its amplitude divided by the square root of two, here about
    // 0.354.
    const double fFull = 0.5 / std::sqrt(2.0);
    // Inside the range the volume is (level - 1) * 3500 in hundredths of a decibel: 0.5 gives
    // -1750, heard as -17.5 dB, and 0.001 gives -3496.5. Zero, values outside 0 to 1 and NAN all
    // give -10000, which is silence; 1.5 is not clamped to full volume.
    struct Case
    {
        float fLevel;
        float fVolume; // as kept in the slot
        double fDb;    // heard, below the samples' own level; NAN for silence
    } cases[] = {{1.0f, 0, 0},         {0.5f, -1750, -17.5}, {0.0f, -10000, NAN},        {1.5f, -10000, NAN},
                 {-0.1f, -10000, NAN}, {NAN, -10000, NAN},   {0.001f, -3496.5f, -34.965}};
    for (const Case& c : cases)
    {
        m_Manager.SetVolume(0, c.fLevel);
        EXPECT_FLOAT_EQ(m_Manager.GetSlot(0)->m_fVolume, c.fVolume) << c.fLevel;
        m_Manager.Play(0, 0);
        std::vector<float> mix = Render(kSettle * 3);
        double fRms = Rms(mix, kSettle, kSettle * 3);
        if (std::isnan(c.fDb))
            EXPECT_EQ(fRms, 0.0) << c.fLevel;
        else
            EXPECT_NEAR(Db(fRms / fFull), c.fDb, 0.05) << c.fLevel;
        // Without this, the next Play would start another voice on top of this one and the level
        // would be wrong.
        m_Manager.Stop(0);
    }
}

TEST_F(SoundManagerTest, FrequencyRatioHoldsForLaterPlays)
{
    // Two seconds are needed: the first count uses 26146 frames, and the second, at double speed,
    // another 52292, together 78438 of 88200.
    AddSounds(Sine(441, 0.5, kRate * 2));
    CSoundSlot* pSlot = m_Manager.GetSlot(0);
    auto Crossings = [&]()
    {
        // Lets the change of pitch settle before half a second is counted.
        Render(kSettle);
        return UpwardCrossings(Render(kRate / 2));
    };
    m_Manager.Play(0, 0);
    EXPECT_NEAR(Crossings(), 220.5, 1);
    // Applied at once to the voice started last, and to every later start.
    pSlot->SetFrequency(2.0f);
    // The slot keeps the rate in Hz and not the ratio: 44100 * 2.
    EXPECT_FLOAT_EQ(pSlot->m_fFrequency, 88200.0f);
    EXPECT_NEAR(Crossings(), 441, 1);
    m_Manager.Stop(0);
    m_Manager.Play(0, 0);
    EXPECT_NEAR(Crossings(), 441, 1);
    pSlot->SetFrequency(0.0f);
    pSlot->SetFrequency(-1.0f);
    // Ratios of zero and below are ignored and leave the kept rate alone.
    EXPECT_FLOAT_EQ(pSlot->m_fFrequency, 88200.0f);
    // A rate DirectSound refuses leaves each voice at its last good one: a cascade's pitch grows
    // without bound.
    for (int v = 0; v < SOUND_VOICES; ++v)
        m_Manager.Play(0, 0);
    // The loop above started all four voices at 88200 Hz, so that is the last good rate of
    // whichever voice is used next. Stop does not reset it.
    m_Manager.Stop(0);
    // Ten times 44100 is 441000 Hz, more than DirectSound accepts for a buffer.
    pSlot->SetFrequency(10.0f);
    m_Manager.Play(0, 0);
    EXPECT_NEAR(Crossings(), 441, 1);
    pSlot->SetFrequency(1e30f);
    m_Manager.Stop(0);
    m_Manager.Play(0, 0);
    EXPECT_NEAR(Crossings(), 441, 1);
}

TEST_F(SoundManagerTest, FourPlaysMixAndTheFifthRestartsTheOldestVoice)
{
    const size_t nLength = kRate * 2, nGap = 8192;
    std::vector<int16_t> ramp = Ramp(nLength);
    AddSounds(ramp);
    CSoundSlot* pSlot = m_Manager.GetSlot(0);
    // Voice v started at v * nGap; the mix at the start of a render holds each voice's ramp value.
    auto Expected = [&](std::initializer_list<size_t> positions)
    {
        // Adds up the ramp values at the given positions, scaled as 16-bit samples are in a float
        // mix, where 32768 stands for 1.0.
        double sum = 0;
        for (size_t p : positions)
            sum += ramp[p] / 32768.0;
        return sum;
    };
    for (int v = 0; v < SOUND_VOICES; ++v)
    {
        m_Manager.Play(0, 0);
        // The voices are used in turn, 0 to 3, and m_iLastBuffer names the one started last.
        EXPECT_EQ(pSlot->m_iLastBuffer, v);
        Render(nGap);
    }
    std::vector<float> mix = Render(1);
    // After four gaps voice 0 has reached 32768 and voice 3 only 8192. The four ramp values add up
    // to about 0.17.
    EXPECT_NEAR(mix[0], Expected({4 * nGap, 3 * nGap, 2 * nGap, nGap}), 1e-3);

    m_Manager.Play(0, 0);
    // After voice 3 the turn comes back to voice 0, the oldest. It starts again from the beginning
    // while the other three play on.
    EXPECT_EQ(pSlot->m_iLastBuffer, 0);
    Render(kSettle);
    mix = Render(1);
    // The three older voices are one frame further on because of the single frame rendered before
    // the fifth Play; the restarted voice is not.
    EXPECT_NEAR(mix[0], Expected({kSettle, 3 * nGap + kSettle + 1, 2 * nGap + kSettle + 1, nGap + kSettle + 1}), 1e-3);
    EXPECT_TRUE(m_Manager.IsPlaying(0));

    // Four at once are four times as loud.
    m_Manager.Stop(0);
    for (int v = 0; v < SOUND_VOICES; ++v)
        m_Manager.Play(0, 0);
    Render(kSettle);
    mix = Render(1);
    // All four voices are at the same position: ramp[4096] is 278, so the mix is 4 * 278 / 32768,
    // about 0.034.
    EXPECT_NEAR(mix[0], 4 * ramp[kSettle] / 32768.0, 1e-3);
}

TEST_F(SoundManagerTest, StopRewindsEveryVoice)
{
    std::vector<int16_t> ramp = Ramp(kRate * 2);
    AddSounds(ramp);
    for (int v = 0; v < SOUND_VOICES; ++v)
    {
        m_Manager.Play(0, 0);
        Render(8192);
    }
    // The voices stop at four different positions, 8192 to 32768. Had they only been paused there,
    // the level checked below would be much higher.
    m_Manager.Stop(0);
    EXPECT_FALSE(m_Manager.IsPlaying(0));
    EXPECT_EQ(Render(kSettle)[0], 0.0f);
    // Every voice starts from the beginning again.
    for (int v = 0; v < SOUND_VOICES; ++v)
        m_Manager.Play(0, 0);
    Render(kSettle);
    EXPECT_NEAR(Render(1)[0], 4 * ramp[kSettle] / 32768.0, 1e-3);
}

TEST_F(SoundManagerTest, LoopingLoopsAndIsPlayingFollowsTheVoices)
{
    // A sound of 50 ms, short enough to repeat many times in the render below.
    AddSounds(Sine(441, 0.5, 2205));
    EXPECT_FALSE(m_Manager.IsPlaying(0));
    m_Manager.Play(0, DSBPLAY_LOOPING);
    EXPECT_TRUE(m_Manager.IsPlaying(0));
    std::vector<float> mix = Render(2205 * 20);
    EXPECT_TRUE(m_Manager.IsPlaying(0));
    // Only the last two of the 20 lengths are measured. A sound played once would long be over, so
    // full level there means that it loops.
    EXPECT_NEAR(Db(Rms(mix, 2205 * 18, 2205 * 20) / (0.5 / std::sqrt(2.0))), 0, 0.05);
    m_Manager.Stop(0);
    EXPECT_FALSE(m_Manager.IsPlaying(0));

    // Played once, it ends by itself.
    m_Manager.Play(1, 0);
    EXPECT_TRUE(m_Manager.IsPlaying(1));
    // The click has 441 frames, so it ends well within this render.
    Render(2205);
    EXPECT_FALSE(m_Manager.IsPlaying(1));
}

TEST_F(SoundManagerTest, NothingHappensWhileSoundIsOffOrForUnknownIds)
{
    AddSounds(Sine(441, 0.5, kRate));
    g_bSoundReady = 0;
    m_Manager.Play(0, DSBPLAY_LOOPING);
    // The slot's own Play checks the flag as well, so going round the manager makes no difference.
    m_Manager.GetSlot(0)->Play(DSBPLAY_LOOPING);
    m_Manager.SetVolume(0, 0.5f);
    m_Manager.GetSlot(0)->SetFrequency(2.0f);
    EXPECT_FALSE(m_Manager.IsPlaying(0));
    EXPECT_EQ(Rms(Render(kSettle), 0, kSettle), 0.0);
    // -1 is still the slot's initial value in all three fields: the calls above returned before
    // storing anything.
    EXPECT_EQ(m_Manager.GetSlot(0)->m_fVolume, -1.0f);
    EXPECT_EQ(m_Manager.GetSlot(0)->m_fFrequency, -1.0f);
    EXPECT_EQ(m_Manager.GetSlot(0)->m_iLastBuffer, -1);

    // A sound that plays when sound goes off is not stopped, nor seen, by the manager.
    g_bSoundReady = 1;
    m_Manager.Play(0, DSBPLAY_LOOPING);
    g_bSoundReady = 0;
    m_Manager.Stop(0);
    EXPECT_FALSE(m_Manager.IsPlaying(0));
    EXPECT_GT(Rms(Render(kSettle * 2), kSettle, kSettle * 2), 0.1);

    // The flag has to be up again before Stop can end the loop that is still playing.
    g_bSoundReady = 1;
    m_Manager.Stop(0);
    for (int id : {-1, SOUND_COUNT, 1000})
    {
        m_Manager.Play(id, 0);
        m_Manager.Stop(id);
        m_Manager.SetVolume(id, 0.5f);
        EXPECT_FALSE(m_Manager.IsPlaying(id));
        // Callers that fetch a slot by an unchecked id have to expect null.
        EXPECT_EQ(m_Manager.GetSlot(id), nullptr);
        EXPECT_EQ(m_Manager.AddSound(id), -1);
    }
    EXPECT_EQ(Rms(Render(kSettle), 0, kSettle), 0.0);
    // All 31 slots are taken: no further sound is added.
    std::vector<int16_t> click = Sine(1000, 0.5, 441);
    // 882 bytes are the click's 441 samples of two bytes.
    EXPECT_EQ(m_Manager.AddDecodedSound(reinterpret_cast<const BYTE*>(click.data()), 882, Format(1)), -1);
    EXPECT_EQ(m_Manager.AddSound(0), -1);
}

TEST_F(SoundManagerTest, AFailedAddTakesItsSlotAndLogs)
{
    // Without the pack the extraction fails, and the stale scratch file is not decoded.
    StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Wide(m_Dir.Path()).c_str());
    std::vector<float> samples = FloatSine(441, 0.5, 4410, 1, kRate);
    // This is a whole, decodable Ogg file. If AddSound went on to the scratch file after the
    // failed extraction, it would succeed.
    ASSERT_TRUE(WriteTextFile(m_Dir / "data.tmp", Ogg(samples, 1, kRate)));
    EXPECT_EQ(m_Manager.AddSound(0), -1);
    EXPECT_NE(Log().find("\tAddSound->Failed creating SoundBuffer!\nHR=80004005\n"), std::string::npos) << Log();
    EXPECT_EQ(m_Manager.GetSlot(0)->m_pBuffers[0], nullptr);

    // A format DirectSound refuses; then a good sound lands in slot 2.
    std::vector<int16_t> click = Sine(1000, 0.5, 441);
    const BYTE* pClick = reinterpret_cast<const BYTE*>(click.data());
    WAVEFORMATEX surround = Format(6);
    EXPECT_EQ(m_Manager.AddDecodedSound(pClick, 882, surround), -1);
    EXPECT_NE(Log().find("\tAddSound->Failed creating SoundBuffer!\nHR=88780064\n"), std::string::npos) << Log();
    // Zero bytes are refused even with a good format.
    EXPECT_EQ(m_Manager.AddDecodedSound(pClick, 0, Format(1)), -1);
    EXPECT_EQ(m_Manager.AddDecodedSound(pClick, 882, Format(1)), 0);
    // Every failed add has used up a slot: the missing pack slot 0, the six channels slot 1 and
    // the empty sound slot 2. The good sound is therefore in slot 3, and later ids keep their
    // places when one sound fails.
    EXPECT_EQ(m_Manager.GetSlot(3)->m_Format.nSamplesPerSec, kRate);
    for (IDirectSoundBuffer* pBuffer : m_Manager.GetSlot(3)->m_pBuffers)
        EXPECT_NE(pBuffer, nullptr);
}

TEST(SoundManagerInit, LogsTheStepThatFails)
{
    CTempDir dir;
    StringCchPrintfW(g_szUserDataFolder, MAX_PATH, L"%s/", Wide(dir.Path()).c_str());
    SelectLoopbackSoundDevice(kRate);
    HWND__ window = {nullptr, -1};
    // The null window fails at the cooperative level, before the format is looked at. The other
    // two have a window and so get as far as SetFormat, which refuses three channels and 12 bits.
    struct Case
    {
        HWND hWnd;
        DWORD dwChannels, dwRate, dwBits;
        const char* pszLine;
    } cases[] = {
        {nullptr, 2, 44100, 16, "\tSound->Init->SetCooperativeLevel failed (hr: 80070057)\n"},
        {&window, 3, 44100, 16, "\tSound->Init->SetFormat failed (hr: 88780064)\n"},
        {&window, 2, 44100, 12, "\tSound->Init->SetFormat failed (hr: 88780064)\n"},
    };
    for (const Case& c : cases)
    {
        // Each case has its own manager, destroyed at the end of the round, so none is left when
        // the loopback device is dropped below.
        CSoundManager manager;
        EXPECT_FALSE(manager.Init(c.hWnd, c.dwChannels, c.dwRate, c.dwBits));
        std::string log;
        ReadTextFile(dir / "error.log", log);
        EXPECT_NE(log.find(c.pszLine), std::string::npos) << c.pszLine << log;
    }
    SelectLoopbackSoundDevice(0);
    g_szUserDataFolder[0] = 0;
}

class LoadOggTest : public testing::Test
{
protected:
    std::wstring Write(const std::string& name, const std::string& bytes)
    {
        EXPECT_TRUE(WriteTextFile(m_Dir / name, bytes));
        return Wide(m_Dir / name);
    }
    int Load(const std::wstring& path)
    {
        // Frees the previous result, then sets the outputs to values no real call gives, so a
        // failure that leaves them untouched is noticed. LoadOggToPCM has to overwrite the pointer
        // on every path, because the next Load or TearDown deletes it.
        delete[] m_pData;
        m_pData = reinterpret_cast<BYTE*>(1);
        m_dwBytes = 12345;
        std::memset(&m_Format, 0, sizeof(m_Format));
        return LoadOggToPCM(path.c_str(), &m_pData, &m_dwBytes, &m_Format);
    }
    // The caller owns the decoded array and frees it with delete[]; after a failure the pointer is
    // null, which delete[] accepts.
    void TearDown() override { delete[] m_pData; }

    CTempDir m_Dir;
    BYTE* m_pData = nullptr;
    DWORD m_dwBytes = 0;
    WAVEFORMATEX m_Format = {};
};

TEST_F(LoadOggTest, DecodesMonoAndStereoWithTheirOwnChannelsAndRate)
{
    struct Case
    {
        int nChannels;
        long nRate;
        size_t nFrames;
    } cases[] = {{1, 44100, 22050}, {2, 44100, 10000}, {1, 22050, 5000}, {2, 32000, 777}};
    for (const Case& c : cases)
    {
        std::vector<float> samples = FloatSine(441, 0.5, c.nFrames, c.nChannels, c.nRate);
        ASSERT_EQ(Load(Write("sound.ogg", Ogg(samples, c.nChannels, c.nRate))), 0) << c.nChannels;
        EXPECT_EQ(m_Format.wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(m_Format.nChannels, c.nChannels);
        EXPECT_EQ(m_Format.nSamplesPerSec, DWORD(c.nRate));
        EXPECT_EQ(m_Format.wBitsPerSample, 16);
        EXPECT_EQ(m_Format.nBlockAlign, 2 * c.nChannels);
        EXPECT_EQ(m_Format.nAvgBytesPerSec, DWORD(c.nRate * 2 * c.nChannels));
        EXPECT_EQ(m_Format.cbSize, 0);
        // The length is exact in spite of the codec's blocks: 777 stereo frames give 777 * 2 * 2 =
        // 3108 bytes.
        ASSERT_EQ(m_dwBytes, c.nFrames * 2 * c.nChannels);
        // Lossy, but each channel keeps its level.
        const int16_t* pSamples = reinterpret_cast<const int16_t*>(m_pData);
        for (int ch = 0; ch < c.nChannels; ++ch)
        {
            double sum = 0;
            for (size_t i = 0; i < c.nFrames; ++i)
                sum += double(pSamples[i * c.nChannels + ch]) * pSamples[i * c.nChannels + ch];
            // The second channel was encoded at half amplitude, so a swap of the channels would
            // miss by about 6 dB, far over the tolerance.
            double fExpected = 32767 * 0.5 * (ch ? 0.5 : 1.0) / std::sqrt(2.0);
            EXPECT_NEAR(Db(std::sqrt(sum / double(c.nFrames)) / fExpected), 0, 0.5) << ch;
        }
    }
}

TEST_F(LoadOggTest, RefusesWhatIsNotAWholeOggVorbisStream)
{
    // Noise fills many pages, so a cut leaves whole pages of audio before it.
    const size_t nFrames = 88200;
    std::vector<float> noise(nFrames * 2);
    uint32_t uSeed = 1;
    // A fixed seed gives the same noise on every run. The upper 24 bits, divided by 2^24 and
    // shifted, lie from -0.5 up to but not including 0.5.
    for (float& f : noise)
        f = float((uSeed = uSeed * 1664525u + 1013904223u) >> 8) / float(1 << 24) - 0.5f;
    std::string ogg = Ogg(noise, 2, 44100);
    // A steady tone packs into far fewer bytes than noise, so cutting off the last quarter already
    // takes away its first whole audio page, while the noise still has many.
    std::string sine = Ogg(FloatSine(441, 0.5, nFrames, 2, 44100), 2, 44100);
    // Headers without any samples: the stream is well formed but holds nothing to play.
    std::string noAudio = Ogg({}, 1, 44100);
    struct Case
    {
        const char* pszName;
        std::string bytes;
        int nResult;
    } cases[] = {
        {"empty file", "", 1},
        {"text", "not a sound at all, only words", 1},
        {"page marker and garbage", "OggS" + std::string(4000, '\x5a'), 1},
        {"cut in the first page", ogg.substr(0, 200), 1},
        {"cut in the codebooks", ogg.substr(0, 2000), 1},
        {"no samples", noAudio, 1},
        {"cut before the first whole audio page", sine.substr(0, sine.size() * 3 / 4), 1},
        {"cut in the audio", ogg.substr(0, ogg.size() * 3 / 4), 0},
    };
    // A result of 1 means that the file was opened but yields no sound, and both outputs are
    // cleared. A file cut in its audio still loads, with fewer samples.
    for (const Case& c : cases)
    {
        int nResult = Load(Write("sound.ogg", c.bytes));
        EXPECT_EQ(nResult, c.nResult) << c.pszName;
        if (nResult != 0)
        {
            EXPECT_EQ(m_pData, nullptr) << c.pszName;
            EXPECT_EQ(m_dwBytes, 0u) << c.pszName;
        }
        else
        {
            // What the last whole page holds, no more.
            EXPECT_GT(m_dwBytes, nFrames * 4 / 2) << c.pszName;
            // Stereo frames take 4 bytes, so the whole sound would be 352800 bytes. The cut file
            // must give more than half of that and less than all of it.
            EXPECT_LT(m_dwBytes, nFrames * 4) << c.pszName;
        }
    }
    // A file that cannot be opened gives -1, apart from the 1 for unusable contents.
    EXPECT_EQ(Load(Wide(m_Dir / "missing.ogg")), -1);
    EXPECT_EQ(m_pData, nullptr);
}

TEST_F(LoadOggTest, AChainedStreamFillsOnlyTheFirstLinksRoom)
{
    // The first link's length is what the buffer holds; the decode stops there, mid-read.
    std::string first = Ogg(FloatSine(441, 0.5, 1001, 1, 44100), 1, 44100, 1);
    // Streams chained in one Ogg file need different serial numbers, hence 1 for the first and 2
    // for this one.
    std::string second = Ogg(FloatSine(441, 0.5, 5000, 1, 44100), 1, 44100, 2);
    ASSERT_EQ(Load(Write("chained.ogg", first + second)), 0);
    // 2002 bytes, the first stream alone; with the second it would be 12002.
    EXPECT_EQ(m_dwBytes, 1001u * 2);
}

TEST_F(SoundManagerTest, ADecodedSoundPlaysAtItsOwnLevel)
{
    std::vector<float> samples = FloatSine(441, 0.5, kRate, 1, kRate);
    ASSERT_TRUE(WriteTextFile(m_Dir / "a.ogg", Ogg(samples, 1, kRate)));
    BYTE* pData = nullptr;
    DWORD dwBytes = 0;
    WAVEFORMATEX format = {};
    ASSERT_EQ(LoadOggToPCM(Wide(m_Dir / "a.ogg").c_str(), &pData, &dwBytes, &format), 0);
    ASSERT_EQ(m_Manager.AddDecodedSound(pData, dwBytes, format), 0);
    g_bSoundReady = 1;

    // The expected level is taken from the decoded samples and not from the sine that was encoded.
    // The codec's loss drops out, so 0.01 dB is enough tolerance here, against 0.5 in the decode
    // test.
    const int16_t* pSamples = reinterpret_cast<const int16_t*>(pData);
    double sum = 0;
    // The same frames are measured in the mix below, since the sound is played from its start at
    // the device's rate.
    for (size_t i = kSettle; i < kSettle * 4; ++i)
        sum += double(pSamples[i]) * pSamples[i] / (32768.0 * 32768.0);
    const double fDecoded = std::sqrt(sum / double(kSettle * 3));
    // Freed before the sound is played, so AddDecodedSound must have put the samples into its own
    // buffers.
    delete[] pData;

    m_Manager.SetVolume(0, 1.0f);
    m_Manager.Play(0, 0);
    std::vector<float> mix = Render(kSettle * 4);
    EXPECT_NEAR(Db(Rms(mix, kSettle, kSettle * 4) / fDecoded), 0, 0.01);
}

} // namespace

namespace
{

TEST_F(SoundManagerTest, AllThirtyOneSoundsOfTheGamesPackLoadAndPlay)
{
    // Only the executable folder changes, to the game's real one. The scratch file stays in the
    // temporary folder set by SetUp.
    StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Wide(QM_GAME_FOLDER).c_str());
    // Slots are filled in the order of the calls, so adding in ascending order makes sound k land
    // in slot k.
    for (int k = 0; k < SOUND_COUNT; ++k)
        ASSERT_EQ(m_Manager.AddSound(k), 0) << "sound " << k << ": " << Log();
    g_bSoundReady = 1;
    m_Manager.SetVolume(1, 1.0f);
    m_Manager.Play(1, 0);
    EXPECT_TRUE(m_Manager.IsPlaying(1));
    // The sound's level is not known here, so the limit only tells sound from silence.
    EXPECT_GT(Rms(Render(kSettle * 2), 0, kSettle * 2), 0.001);
    g_szExeFolder[0] = 0;
}

} // namespace
