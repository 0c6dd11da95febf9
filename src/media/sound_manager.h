// The game's 31 sounds under fixed ids 0 .. 30, the entries of "sounds.qlp". Each is decoded whole at
// start-up into four buffers that are started in turn, so a sound can overlap itself four times. While
// g_bSoundReady is 0 every play, stop, test and volume call does nothing, and the game runs silent.
#pragma once

#include "platform/sound.h"
#include "platform/types.h"

constexpr int SOUND_COUNT = 31;
constexpr int SOUND_VOICES = 4;

class CSoundSlot
{
public:
    // Starts the next of the four buffers, cutting it off first if it still plays.
    void Play(DWORD dwFlags);
    // Level 0 .. 1; anything else changes nothing.
    void SetVolume(float fLevel);
    // The playback rate as a ratio of the sound's own; kept for every later start.
    void SetFrequency(float fRatio);

    float m_fVolume = -1.0f;    // hundredths of a decibel; -1 unset
    float m_fFrequency = -1.0f; // Hz; -1 unset
    float m_fPan = -1.0f;       // -1 unset; nothing sets it
    int m_iLastBuffer = -1;
    IDirectSoundBuffer* m_pBuffers[SOUND_VOICES] = {};
    WAVEFORMATEX m_Format = {};
};

class CSoundManager
{
public:
    CSoundManager() = default;
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Opens the sound device with the primary format; true on success.
    bool Init(HWND hWnd, DWORD dwChannels, DWORD dwSamplesPerSec, DWORD dwBitsPerSample);
    // Decodes entry k of "sounds.qlp" into the next slot; 0 or -1.
    int AddSound(int k);
    // Fills the next slot with samples already decoded (what AddSound does after the decode); 0 or -1.
    int AddDecodedSound(const BYTE* pData, DWORD dwBytes, const WAVEFORMATEX& format);
    void Play(int id, DWORD dwFlags);
    bool IsPlaying(int id);
    // Stops all four buffers and rewinds them.
    void Stop(int id);
    void SetVolume(int id, float fLevel);
    // Stops and frees every buffer, then the device.
    void Release();
    // The slot of sound id, for callers that set its pitch or play it directly; null outside 0 .. 30.
    CSoundSlot* GetSlot(int id);

private:
    CSoundSlot* TakeNextSlot();
    int FillSlot(CSoundSlot& slot, const BYTE* pData, DWORD dwBytes, const WAVEFORMATEX& format);

    IDirectSound8* m_pDS = nullptr;
    int m_nSoundsAdded = 0;
    CSoundSlot m_Slots[SOUND_COUNT];
};

extern CSoundManager* g_pSoundManager;
// 1 when the manager started and all 31 sounds were added.
extern BYTE g_bSoundReady;

// The game's cues through g_pSoundManager, which a game that could not start its sound lacks.
void PlaySoundCue(int id, DWORD dwFlags = 0);
// For a sound that must not pile up.
void PlaySoundCueUnlessPlaying(int id, DWORD dwFlags = 0);
void StopSoundCueIfPlaying(int id);
bool IsSoundCuePlaying(int id);
// Plays the cue at a pitch, as a ratio of the sound's own rate.
void PlaySoundCueAtPitch(int id, float fRatio);

// Decodes an Ogg Vorbis file whole into 16-bit samples with the stream's own channels and rate; the
// caller frees the samples with delete[]. Returns 0, -1 (the file does not open), 1 (not an Ogg Vorbis
// stream, not seekable, or empty), 2 (no memory for the samples) or the decoder's negative error.
int LoadOggToPCM(const wchar_t* pszPath, BYTE** ppData, DWORD* pdwBytes, WAVEFORMATEX* pFormat);
