// The sound layer heard through OpenAL's loopback device, which mixes into memory only when asked, so
// every level, pitch and start can be measured on the rendered samples.
#include "platform/sound.h"
#include "platform/test_support.h"
#include "platform/window_handle.h"

#include <SDL.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace
{

// The rate of the loopback mix and, by default, of the test sounds. As they are equal, nothing is
// resampled and the mix can be compared with the samples one by one.
constexpr DWORD kRate = 44100;
constexpr DWORD kControls = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
// OpenAL fades a voice in over its first mix and after each change; levels are read after this.
constexpr size_t kSettle = 4096;

// Samples are interleaved, and a second channel gets half the amplitude so that swapped or merged
// sides show up. At 441 Hz and 44100 frames a second one period is 100 frames.
std::vector<int16_t> Sine(double fHz, double fAmplitude, size_t nFrames, int nChannels = 1, DWORD dwRate = kRate)
{
    std::vector<int16_t> samples(nFrames * nChannels);
    for (size_t i = 0; i < nFrames; ++i)
        for (int c = 0; c < nChannels; ++c)
            samples[i * nChannels + c] = static_cast<int16_t>(
                std::lround(32767.0 * fAmplitude * (c ? 0.5 : 1.0) * std::sin(2 * M_PI * fHz * i / dwRate)));
    return samples;
}

// The block size and byte rate are derived from the other fields because buffer creation refuses a
// format that contradicts itself. 16-bit stereo at 44100 gives 4 bytes a frame and 176400 a
// second.
WAVEFORMATEX Format(int nChannels, DWORD dwRate = kRate, WORD wBits = 16)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(nChannels);
    format.nSamplesPerSec = dwRate;
    format.wBitsPerSample = wBits;
    format.nBlockAlign = static_cast<WORD>(nChannels * wBits / 8);
    format.nAvgBytesPerSec = dwRate * format.nBlockAlign;
    return format;
}

// Root mean square of one channel of interleaved stereo frames [from, to).
double Rms(const std::vector<float>& mix, size_t from, size_t to, int channel)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(mix[2 * i + channel]) * mix[2 * i + channel];
    // The range must not be empty, as its length is the divisor. A sine of peak A gives A /
    // sqrt(2), the value the tests compare with.
    return std::sqrt(sum / double(to - from));
}

// For ratios of amplitude, not of power: 0.5 gives about -6.02 and 4 about 12.04.
double Db(double ratio) { return 20 * std::log10(ratio); }

// Counts the steps of the left channel from below zero to zero or above. A sine makes one in each
// period, so the count over one second is its pitch in Hz, give or take one for where the range
// begins.
int UpwardCrossings(const std::vector<float>& mix, size_t from, size_t to)
{
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        n += mix[2 * (i - 1)] < 0 && mix[2 * i] >= 0;
    return n;
}

// Gives each test a device that mixes only when Render is called. The list holds one reference for
// each buffer made through Buffer or Duplicate, and TearDown gives them up before the device. A
// test that releases such a buffer itself must also take it off the list.
class SoundTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The loopback device is chosen before the sound device is created, so that creation opens
        // it.
        SelectLoopbackSoundDevice(kRate);
        ASSERT_EQ(DirectSoundCreate8(nullptr, &m_pDS, nullptr), S_OK);
        ASSERT_EQ(m_pDS->SetCooperativeLevel(&m_Window, DSSCL_PRIORITY), S_OK);
    }
    void TearDown() override
    {
        for (IDirectSoundBuffer* pBuffer : m_Buffers)
            pBuffer->Release();
        // Null when creation failed in SetUp, as TearDown runs after that as well.
        if (m_pDS)
            m_pDS->Release();
        SelectLoopbackSoundDevice(0);
    }

    // Creates a buffer just large enough, fills it through Lock and Unlock and leaves its
    // reference with the fixture. The vector counts single 16-bit samples, not frames, so its size
    // times 2 is the length in bytes: one second of mono is 88200. The channel count and rate must
    // be those the samples were made with.
    IDirectSoundBuffer* Buffer(const std::vector<int16_t>& samples, int nChannels, DWORD dwRate = kRate,
                               DWORD dwFlags = kControls)
    {
        WAVEFORMATEX format = Format(nChannels, dwRate);
        DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), dwFlags, DWORD(samples.size() * 2), 0, &format};
        IDirectSoundBuffer* pBuffer = nullptr;
        EXPECT_EQ(m_pDS->CreateSoundBuffer(&desc, &pBuffer, nullptr), S_OK);
        // The expectation above records a failure but does not stop, so a null buffer has to be
        // turned away here.
        if (!pBuffer)
            return nullptr;
        void* pData = nullptr;
        DWORD dwBytes = 0;
        // A lock of the whole buffer from offset 0 cannot wrap round, so no second region is asked
        // for.
        EXPECT_EQ(pBuffer->Lock(0, desc.dwBufferBytes, &pData, &dwBytes, nullptr, nullptr, 0), S_OK);
        EXPECT_EQ(dwBytes, desc.dwBufferBytes);
        std::memcpy(pData, samples.data(), dwBytes);
        EXPECT_EQ(pBuffer->Unlock(pData, dwBytes, nullptr, 0), S_OK);
        m_Buffers.push_back(pBuffer);
        return pBuffer;
    }
    IDirectSoundBuffer* Duplicate(IDirectSoundBuffer* pOriginal)
    {
        IDirectSoundBuffer* pDuplicate = nullptr;
        EXPECT_EQ(m_pDS->DuplicateSoundBuffer(pOriginal, &pDuplicate), S_OK);
        if (pDuplicate)
            m_Buffers.push_back(pDuplicate);
        return pDuplicate;
    }
    // Returns two floats for each frame, left then right. Sound time moves only here, so the tests
    // also call it and drop the result just to let a voice play on.
    static std::vector<float> Render(size_t nFrames)
    {
        std::vector<float> mix(nFrames * 2);
        EXPECT_TRUE(RenderLoopbackMix(mix.data(), DWORD(nFrames)));
        return mix;
    }
    static DWORD Status(IDirectSoundBuffer* pBuffer)
    {
        // Starts at a value no test expects, so a status that was never written cannot pass for 0,
        // the stopped state.
        DWORD dwStatus = 0xFFFF;
        EXPECT_EQ(pBuffer->GetStatus(&dwStatus), S_OK);
        return dwStatus;
    }

    // No SDL window stands behind this one; the focus test brings a real window of its own.
    HWND__ m_Window = {nullptr, -1};
    IDirectSound8* m_pDS = nullptr;
    std::vector<IDirectSoundBuffer*> m_Buffers;
};

TEST_F(SoundTest, MonoPlaysOnBothSidesAtItsOwnLevelAndStereoKeepsItsSides)
{
    // The sound lasts one second and half a second is rendered, so it does not end inside the
    // measured range.
    IDirectSoundBuffer* pMono = Buffer(Sine(441, 0.5, kRate), 1);
    ASSERT_EQ(pMono->Play(0, 0, 0), S_OK);
    std::vector<float> mix = Render(kRate / 2);
    const double fExpected = 0.5 / std::sqrt(2.0);
    EXPECT_NEAR(Db(Rms(mix, kSettle, mix.size() / 2, 0) / fExpected), 0, 0.05);
    EXPECT_NEAR(Db(Rms(mix, kSettle, mix.size() / 2, 1) / fExpected), 0, 0.05);
    // At the sound's own rate the mix carries the samples themselves.
    std::vector<int16_t> samples = Sine(441, 0.5, kRate);
    // A 16-bit sample reaches the mix divided by 32768. The tolerance is about three steps of that
    // scale.
    for (size_t i = kSettle; i < kSettle + 100; ++i)
        ASSERT_NEAR(mix[2 * i], samples[i] / 32768.0, 1e-4) << i;
    // Otherwise the half second that is left would be mixed into the stereo measurement.
    pMono->Stop();

    IDirectSoundBuffer* pStereo = Buffer(Sine(441, 0.5, kRate, 2), 2);
    ASSERT_EQ(pStereo->Play(0, 0, 0), S_OK);
    mix = Render(kRate / 2);
    EXPECT_NEAR(Db(Rms(mix, kSettle, mix.size() / 2, 0) / fExpected), 0, 0.05);
    // Sine writes the right channel at half amplitude, so half the level is expected there.
    EXPECT_NEAR(Db(Rms(mix, kSettle, mix.size() / 2, 1) / (fExpected / 2)), 0, 0.05);
}

TEST_F(SoundTest, VolumeIsHundredthsOfADecibelDownToSilence)
{
    // -9999 is the quietest setting that still sounds, at -99.99 dB, while one step lower must be
    // silent.
    struct Case
    {
        LONG lVolume;
        double fDb; // below full level; NAN for silence
    } cases[] = {{0, 0}, {-600, -6}, {-1750, -17.5}, {-3500, -35}, {-9999, -99.99}, {-10000, NAN}};
    for (const Case& c : cases)
    {
        IDirectSoundBuffer* pBuffer = Buffer(Sine(441, 0.5, kRate / 2), 1);
        ASSERT_EQ(pBuffer->SetVolume(c.lVolume), S_OK);
        ASSERT_EQ(pBuffer->Play(0, 0, 0), S_OK);
        std::vector<float> mix = Render(kRate / 4);
        double fRms = Rms(mix, kSettle, mix.size() / 2, 0);
        // Silence is compared with zero itself, as the logarithm of a zero ratio is minus infinity
        // and no tolerance fits it.
        if (std::isnan(c.fDb))
            EXPECT_EQ(fRms, 0.0) << c.lVolume;
        else
            EXPECT_NEAR(Db(fRms / (0.5 / std::sqrt(2.0))), c.fDb, 0.05) << c.lVolume;
        // Each sound has a quarter of a second left, which would add to the level of the next
        // case.
        pBuffer->Stop();
    }
}

TEST_F(SoundTest, FrequencySetsThePitchAndARefusedOneKeepsTheLast)
{
    // Four seconds hold a whole number of periods, so the jump back of the loop adds no false
    // crossing.
    IDirectSoundBuffer* pBuffer = Buffer(Sine(441, 0.5, kRate * 4), 1);
    ASSERT_EQ(pBuffer->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    // Lets a change of pitch settle first, then counts over exactly kRate frames, one second, so
    // the result reads as Hz.
    auto CrossingsPerSecond = [&]()
    {
        Render(kSettle);
        return UpwardCrossings(Render(kRate), 0, kRate);
    };
    EXPECT_NEAR(CrossingsPerSecond(), 441, 1);
    EXPECT_EQ(pBuffer->SetFrequency(2 * kRate), S_OK);
    EXPECT_NEAR(CrossingsPerSecond(), 882, 1);
    // Outside 100 to 200,000 Hz DirectSound refuses, and the pitch stays.
    EXPECT_EQ(pBuffer->SetFrequency(200001), DSERR_INVALIDPARAM);
    EXPECT_EQ(pBuffer->SetFrequency(99), DSERR_INVALIDPARAM);
    EXPECT_NEAR(CrossingsPerSecond(), 882, 1);
    // Half the rate gives 220.5 Hz; a whole count of 220 or 221 is within the tolerance.
    EXPECT_EQ(pBuffer->SetFrequency(kRate / 2), S_OK);
    EXPECT_NEAR(CrossingsPerSecond(), 220.5, 1);
    EXPECT_EQ(pBuffer->SetFrequency(DSBFREQUENCY_ORIGINAL), S_OK);
    EXPECT_NEAR(CrossingsPerSecond(), 441, 1);

    // The pitch is relative to the sound's own rate.
    pBuffer->Stop();
    IDirectSoundBuffer* pLow = Buffer(Sine(441, 0.5, 22050 * 4, 1, 22050), 1, 22050);
    ASSERT_EQ(pLow->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    EXPECT_NEAR(CrossingsPerSecond(), 441, 1);
    // Twice the 22050 of this sound, so its pitch doubles. For the first buffer the same 44100 was
    // the original rate.
    EXPECT_EQ(pLow->SetFrequency(44100), S_OK);
    EXPECT_NEAR(CrossingsPerSecond(), 882, 1);
}

TEST_F(SoundTest, DuplicatesShareTheSamplesAndMixWithTheirOwnSettings)
{
    // A low amplitude leaves room for the sum: four voices of 0.2 at -6 dB peak near 0.4, well
    // below full scale.
    IDirectSoundBuffer* pOriginal = Buffer(Sine(441, 0.2, kRate), 1);
    // Set before the duplicates are made, as they take over the volume of that moment.
    ASSERT_EQ(pOriginal->SetVolume(-600), S_OK);
    IDirectSoundBuffer* pVoices[4] = {pOriginal, Duplicate(pOriginal), Duplicate(pOriginal), Duplicate(pOriginal)};
    for (IDirectSoundBuffer* pVoice : pVoices)
        ASSERT_NE(pVoice, nullptr);

    // A duplicate starts with its original's volume; four at once sum to four times the level.
    for (IDirectSoundBuffer* pVoice : pVoices)
        ASSERT_EQ(pVoice->Play(0, 0, 0), S_OK);
    std::vector<float> mix = Render(kRate / 4);
    // The voices start together and so add in phase: 12.04 dB for four of them, less 6 dB of
    // volume, is about 6.04 dB above a single one at full volume.
    EXPECT_NEAR(Db(Rms(mix, kSettle, mix.size() / 2, 0) / (0.2 / std::sqrt(2.0))), Db(4) - 6, 0.05);
    for (IDirectSoundBuffer* pVoice : pVoices)
        ASSERT_EQ(pVoice->Stop(), S_OK);

    // Its own volume and position: only the duplicate changes.
    ASSERT_EQ(pVoices[1]->SetVolume(0), S_OK);
    // Stop left the voice a quarter of a second in; this takes it back to the start.
    ASSERT_EQ(pVoices[1]->SetCurrentPosition(0), S_OK);
    ASSERT_EQ(pVoices[1]->Play(0, 0, 0), S_OK);
    mix = Render(kRate / 4);
    // Only this voice sounds, now at full volume, so the level is that of the samples. The
    // original keeps both its stopped state and its -600.
    EXPECT_NEAR(Db(Rms(mix, kSettle, mix.size() / 2, 0) / (0.2 / std::sqrt(2.0))), 0, 0.05);
    EXPECT_EQ(Status(pVoices[0]), 0u);
    EXPECT_EQ(Status(pVoices[1]), DSBSTATUS_PLAYING);

    // The samples stay while the original goes.
    pOriginal->Release();
    // The original was the first buffer on the list. Left there, it would be released a second
    // time in TearDown.
    m_Buffers.erase(m_Buffers.begin());
    mix = Render(kRate / 4);
    // The duplicate is still playing and has half a second left. Its level is 0.2 / sqrt(2), about
    // 0.14, so 0.1 tells it from silence.
    EXPECT_GT(Rms(mix, 0, mix.size() / 2, 0), 0.1);
}

TEST_F(SoundTest, ANewBufferIsSilentAndItsDuplicatesHearWhatIsWrittenLater)
{
    // Made by hand because Buffer would write samples at once. kRate * 2 bytes are one second of
    // 16-bit mono.
    WAVEFORMATEX format = Format(1);
    DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), kControls, kRate * 2, 0, &format};
    IDirectSoundBuffer* pBuffer = nullptr;
    ASSERT_EQ(m_pDS->CreateSoundBuffer(&desc, &pBuffer, nullptr), S_OK);
    m_Buffers.push_back(pBuffer);
    IDirectSoundBuffer* pEarly = Duplicate(pBuffer);
    ASSERT_EQ(pEarly->Play(0, 0, 0), S_OK);
    EXPECT_EQ(Status(pEarly), DSBSTATUS_PLAYING);
    EXPECT_EQ(Rms(Render(kSettle), 0, kSettle, 0), 0.0);
    // Stopped before the samples are written, as Unlock refuses new samples while a voice of the
    // buffer plays.
    ASSERT_EQ(pEarly->Stop(), S_OK);

    std::vector<int16_t> samples = Sine(441, 0.5, kRate);
    void* pData = nullptr;
    DWORD dwBytes = 0;
    // With the entire-buffer flag the size of 0 does not matter, and dwBytes comes back as the
    // full 88200, the length of the samples copied next.
    ASSERT_EQ(pBuffer->Lock(0, 0, &pData, &dwBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), S_OK);
    std::memcpy(pData, samples.data(), dwBytes);
    ASSERT_EQ(pBuffer->Unlock(pData, dwBytes, nullptr, 0), S_OK);
    // The silent part moved the duplicate on by kSettle frames, so it is rewound before it plays
    // the new samples.
    ASSERT_EQ(pEarly->SetCurrentPosition(0), S_OK);
    ASSERT_EQ(pEarly->Play(0, 0, 0), S_OK);
    std::vector<float> mix = Render(kSettle * 2);
    EXPECT_NEAR(Db(Rms(mix, kSettle, kSettle * 2, 0) / (0.5 / std::sqrt(2.0))), 0, 0.05);
}

TEST_F(SoundTest, StopKeepsThePositionAndRewindingStartsAgain)
{
    // A slow ramp tells where a voice is by its level.
    std::vector<int16_t> ramp(kRate);
    // Climbs from 0 towards 16000 over one second, about 0.36 a frame, so a level within 2 fixes
    // the position to some six frames.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>(i * 16000 / ramp.size());
    IDirectSoundBuffer* pBuffer = Buffer(ramp, 1);
    // Takes the mix back to the scale of the 16-bit samples, so it can be compared with the ramp
    // directly.
    auto Level = [](const std::vector<float>& mix, size_t i) { return mix[2 * i] * 32768.0; };

    ASSERT_EQ(pBuffer->Play(0, 0, 0), S_OK);
    EXPECT_EQ(Status(pBuffer), DSBSTATUS_PLAYING);
    Render(kRate / 2);
    ASSERT_EQ(pBuffer->Stop(), S_OK);
    EXPECT_EQ(Status(pBuffer), 0u);
    EXPECT_EQ(Render(64)[0], 0.0f);
    // Play goes on from where Stop left it.
    ASSERT_EQ(pBuffer->Play(0, 0, 0), S_OK);
    std::vector<float> mix = Render(kSettle * 2);
    // Half a second was played before the stop, and the 64 frames rendered while stopped do not
    // count. Frame 22050 + 4096 = 26146 of the ramp has the value 9486.
    EXPECT_NEAR(Level(mix, kSettle), ramp[kRate / 2 + kSettle], 2);

    // A rewind while it plays jumps at once; after a stop it waits for the next Play.
    ASSERT_EQ(pBuffer->SetCurrentPosition(0), S_OK);
    mix = Render(kSettle * 2);
    EXPECT_NEAR(Level(mix, kSettle), ramp[kSettle], 2);
    ASSERT_EQ(pBuffer->Stop(), S_OK);
    // Positions are in bytes, so 2 * 1000 is frame 1000 of 16-bit mono.
    ASSERT_EQ(pBuffer->SetCurrentPosition(2 * 1000), S_OK);
    ASSERT_EQ(pBuffer->Play(0, 0, 0), S_OK);
    mix = Render(kSettle * 2);
    EXPECT_NEAR(Level(mix, kSettle), ramp[1000 + kSettle], 2);

    // A second Play of a playing buffer does not restart it.
    ASSERT_EQ(pBuffer->Play(0, 0, 0), S_OK);
    mix = Render(kSettle * 2);
    // The previous render took the voice to 1000 + 2 * kSettle, and kSettle frames into this one
    // make it 3. A restart would give the far lower ramp[kSettle].
    EXPECT_NEAR(Level(mix, kSettle), ramp[1000 + 3 * kSettle], 2);

    // Played to its end, a sound stops and starts from the beginning next time.
    Render(kRate);
    // About 17400 of the 44100 frames had been played, so another full second runs past the end.
    EXPECT_EQ(Status(pBuffer), 0u);
    ASSERT_EQ(pBuffer->Play(0, 0, 0), S_OK);
    mix = Render(kSettle * 2);
    EXPECT_NEAR(Level(mix, kSettle), ramp[kSettle], 2);
}

TEST_F(SoundTest, LoopingPlaysOnUntilStopped)
{
    const size_t nFrames = 2205;
    IDirectSoundBuffer* pBuffer = Buffer(Sine(441, 0.5, nFrames), 1);
    ASSERT_EQ(pBuffer->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    EXPECT_EQ(Status(pBuffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // Twenty passes, where a sound that does not loop would fall silent after the first. The level
    // is taken over the last two.
    std::vector<float> mix = Render(nFrames * 20);
    EXPECT_EQ(Status(pBuffer), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    EXPECT_NEAR(Db(Rms(mix, nFrames * 18, nFrames * 20, 0) / (0.5 / std::sqrt(2.0))), 0, 0.05);
    // Played once more without the flag, it ends at the end of the current pass.
    ASSERT_EQ(pBuffer->Play(0, 0, 0), S_OK);
    EXPECT_EQ(Status(pBuffer), DSBSTATUS_PLAYING);
    // Two passes are enough to reach the end of the current one wherever it stands.
    Render(nFrames * 2);
    EXPECT_EQ(Status(pBuffer), 0u);
}

TEST_F(SoundTest, FocusLossMutesUntilTheWindowComesBack)
{
    // The fixture starts no video, which SDL needs to create windows.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* pWindow = SDL_CreateWindow("sound", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(pWindow, nullptr) << SDL_GetError();
    HWND__ window = {pWindow, -1};
    // Ties the sound device to a real window, whose id the focus events below carry.
    ASSERT_EQ(m_pDS->SetCooperativeLevel(&window, DSSCL_PRIORITY), S_OK);
    IDirectSoundBuffer* pBuffer = Buffer(Sine(441, 0.5, kRate), 1);
    // Looping keeps the tone from ending, so silence in this test can only come from the lost
    // focus.
    ASSERT_EQ(pBuffer->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    // Stands in for the window system: queues a window event for the given window, then empties
    // the queue so that nothing is left over for the next call.
    auto Send = [&](Uint8 event, SDL_Window* pTarget)
    {
        SDL_Event e = {};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = SDL_GetWindowID(pTarget);
        SDL_PushEvent(&e);
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    };
    // Skips the fade after a focus change before it measures. The tone's level is about 0.35, so
    // 0.1 separates it clearly from silence.
    auto Heard = [&]()
    {
        std::vector<float> mix = Render(kSettle * 2);
        return Rms(mix, kSettle, kSettle * 2, 0) > 0.1;
    };

    EXPECT_TRUE(Heard()) << "in front from its creation";
    Send(SDL_WINDOWEVENT_FOCUS_LOST, pWindow);
    EXPECT_FALSE(Heard());
    Send(SDL_WINDOWEVENT_FOCUS_GAINED, pWindow);
    EXPECT_TRUE(Heard());
    // Another window's focus is not the game's.
    SDL_Window* pOther = SDL_CreateWindow("other", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(pOther, nullptr);
    Send(SDL_WINDOWEVENT_FOCUS_LOST, pOther);
    EXPECT_TRUE(Heard());

    pBuffer->Stop();
    // The device is given the fixture's window again before pWindow is destroyed and the local
    // handle ends, as it lives on until TearDown.
    m_pDS->SetCooperativeLevel(&m_Window, DSSCL_PRIORITY);
    SDL_DestroyWindow(pOther);
    SDL_DestroyWindow(pWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(SoundTest, RefusesWhatDirectSoundRefuses)
{
    // The primary buffer takes a format only at the priority level.
    DSBUFFERDESC primary = {sizeof(DSBUFFERDESC), DSBCAPS_PRIMARYBUFFER, 0, 0, nullptr};
    IDirectSoundBuffer* pPrimary = nullptr;
    ASSERT_EQ(m_pDS->CreateSoundBuffer(&primary, &pPrimary, nullptr), S_OK);
    WAVEFORMATEX good = Format(2);
    EXPECT_EQ(pPrimary->SetFormat(&good), S_OK);
    WAVEFORMATEX bad = good;
    // 16-bit stereo takes 4 bytes a frame, so 2 contradicts the other fields.
    bad.nBlockAlign = 2;
    EXPECT_EQ(pPrimary->SetFormat(&bad), DSERR_BADFORMAT);
    // The primary buffer here takes a format but can be neither played nor duplicated.
    EXPECT_EQ(pPrimary->Play(0, 0, 0), DSERR_INVALIDCALL);
    IDirectSoundBuffer* pDuplicate = nullptr;
    EXPECT_EQ(m_pDS->DuplicateSoundBuffer(pPrimary, &pDuplicate), DSERR_INVALIDCALL);
    EXPECT_EQ(m_pDS->SetCooperativeLevel(&m_Window, DSSCL_NORMAL), S_OK);
    // The same format was accepted above; only the lowered cooperative level makes the difference.
    EXPECT_EQ(pPrimary->SetFormat(&good), DSERR_PRIOLEVELNEEDED);
    pPrimary->Release();
    EXPECT_EQ(m_pDS->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DSERR_INVALIDPARAM);

    // Each case is a function that spoils one thing in a valid format or description, so the
    // result can be put down to that one thing.
    struct FormatCase
    {
        const char* pszName;
        void (*pBreak)(WAVEFORMATEX&, DSBUFFERDESC&);
        HRESULT hr;
    } formats[] = {
        {"not PCM", [](WAVEFORMATEX& f, DSBUFFERDESC&) { f.wFormatTag = 3; }, DSERR_BADFORMAT},
        {"three channels", [](WAVEFORMATEX& f, DSBUFFERDESC&) { f.nChannels = 3; }, DSERR_BADFORMAT},
        {"24 bits", [](WAVEFORMATEX& f, DSBUFFERDESC&) { f.wBitsPerSample = 24; }, DSERR_BADFORMAT},
        {"rate below 100", [](WAVEFORMATEX& f, DSBUFFERDESC&) { f = Format(1, 99); }, DSERR_BADFORMAT},
        {"wrong byte rate", [](WAVEFORMATEX& f, DSBUFFERDESC&) { f.nAvgBytesPerSec = 1; }, DSERR_BADFORMAT},
        {"no format", [](WAVEFORMATEX&, DSBUFFERDESC& d) { d.lpwfxFormat = nullptr; }, DSERR_BADFORMAT},
        {"empty", [](WAVEFORMATEX&, DSBUFFERDESC& d) { d.dwBufferBytes = 0; }, DSERR_INVALIDPARAM},
        {"too large", [](WAVEFORMATEX&, DSBUFFERDESC& d) { d.dwBufferBytes = DSBSIZE_MAX + 1; }, DSERR_INVALIDPARAM},
        {"wrong size", [](WAVEFORMATEX&, DSBUFFERDESC& d) { d.dwSize = 20; }, DSERR_INVALIDPARAM},
    };
    for (const FormatCase& c : formats)
    {
        // Built anew for each case, so that one case's damage does not carry over to the next.
        WAVEFORMATEX format = Format(1);
        DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), kControls, 4096, 0, &format};
        c.pBreak(format, desc);
        // Starts non-null, though never followed, so the check below shows that a refused creation
        // sets it to null.
        IDirectSoundBuffer* pBuffer = reinterpret_cast<IDirectSoundBuffer*>(1);
        EXPECT_EQ(m_pDS->CreateSoundBuffer(&desc, &pBuffer, nullptr), c.hr) << c.pszName;
        EXPECT_EQ(pBuffer, nullptr) << c.pszName;
    }

    // Controls the buffer was not made with are unavailable; values out of range are refused.
    IDirectSoundBuffer* pPlain = Buffer(Sine(441, 0.5, 1000), 1, kRate, 0);
    // The values tried on this buffer are valid in themselves, so it is the missing control flag
    // that is refused.
    EXPECT_EQ(pPlain->SetVolume(0), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(pPlain->SetFrequency(kRate), DSERR_CONTROLUNAVAIL);
    EXPECT_EQ(pPlain->SetPan(0), DSERR_CONTROLUNAVAIL);
    // 1000 frames of 16-bit mono are 2000 bytes, the length that all offsets below are measured
    // against.
    IDirectSoundBuffer* pBuffer = Buffer(Sine(441, 0.5, 1000), 1);
    // Volume runs from -10000 to 0, so both of these lie one step outside. Pan goes up to 10000,
    // and its lower end, -10000, is accepted.
    EXPECT_EQ(pBuffer->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(pBuffer->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(pBuffer->SetPan(10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(pBuffer->SetPan(-10000), S_OK);
    // The last byte is at 1999, so a position equal to the length is already outside.
    EXPECT_EQ(pBuffer->SetCurrentPosition(2000), DSERR_INVALIDPARAM);
    EXPECT_EQ(pBuffer->Play(1, 0, 0), DSERR_INVALIDPARAM);

    // Locks stay inside the buffer; a region past the end needs the second part.
    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    EXPECT_EQ(pBuffer->Lock(2000, 4, &p1, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(pBuffer->Lock(0, 2001, &p1, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    // 1990 + 20 passes the end by 10 bytes, and there are no pointers to take the wrapped part.
    // The next call gives them and succeeds.
    EXPECT_EQ(pBuffer->Lock(1990, 20, &p1, &n1, nullptr, nullptr, 0), DSERR_INVALIDPARAM);
    ASSERT_EQ(pBuffer->Lock(1990, 20, &p1, &n1, &p2, &n2, 0), S_OK);
    EXPECT_EQ(n1, 10u);
    EXPECT_EQ(n2, 10u);
    // The second region begins at the start of the buffer, so the first lies 1990 bytes after it.
    EXPECT_EQ(static_cast<BYTE*>(p1) - static_cast<BYTE*>(p2), 1990);
    // The lock above is still open, and a buffer allows only one at a time.
    EXPECT_EQ(pBuffer->Lock(0, 4, &p1, &n1, nullptr, nullptr, 0), DSERR_INVALIDCALL);
    // One Unlock closes the whole lock, even when it names just the second region; the next one
    // then finds nothing to close.
    EXPECT_EQ(pBuffer->Unlock(p2, 10, nullptr, 0), S_OK);
    EXPECT_EQ(pBuffer->Unlock(p1, 10, nullptr, 0), DSERR_INVALIDCALL);
    ASSERT_EQ(pBuffer->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), S_OK);
    EXPECT_EQ(n1, 2000u);

    // New samples cannot reach a buffer while one of its voices plays.
    ASSERT_EQ(pBuffer->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    EXPECT_EQ(pBuffer->Unlock(p1, n1, nullptr, 0), DSERR_INVALIDCALL);
    pBuffer->Stop();
}

// Works without the fixture because the order in which the device and its buffer are released is
// the point here.
TEST(Sound, DeviceOutlivesItsBuffersAndNoDeviceIsReported)
{
    SelectLoopbackSoundDevice(kRate);
    IDirectSound8* pDS = nullptr;
    ASSERT_EQ(DirectSoundCreate8(nullptr, &pDS, nullptr), S_OK);
    WAVEFORMATEX format = Format(2);
    DSBUFFERDESC desc = {sizeof(DSBUFFERDESC), kControls, 4000, 0, &format};
    IDirectSoundBuffer* pBuffer = nullptr;
    ASSERT_EQ(pDS->CreateSoundBuffer(&desc, &pBuffer, nullptr), S_OK);
    ASSERT_EQ(pBuffer->Play(0, 0, DSBPLAY_LOOPING), S_OK);
    // The buffer keeps its device: releasing the device first leaves the buffer usable.
    pDS->Release();
    DWORD dwStatus = 0;
    EXPECT_EQ(pBuffer->GetStatus(&dwStatus), S_OK);
    EXPECT_EQ(dwStatus, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    // 64 floats are 32 stereo frames.
    std::vector<float> mix(64);
    EXPECT_TRUE(RenderLoopbackMix(mix.data(), 32));
    pBuffer->Release();
    // The buffer was the last thing that kept the device alive, so there is nothing left to render
    // and the call reports it.
    EXPECT_FALSE(RenderLoopbackMix(mix.data(), 32));
    SelectLoopbackSoundDevice(0);

    // There is nowhere to put the new device, so the call is refused.
    EXPECT_EQ(DirectSoundCreate8(nullptr, nullptr, nullptr), DSERR_INVALIDPARAM);
}

} // namespace
