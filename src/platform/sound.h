// DirectSound 8 as the game uses it, on OpenAL Soft: one device object, the primary buffer's format, and
// secondary buffers that hold a whole sound each, with duplicates sharing their samples. Levels match
// DirectSound's: volumes are hundredths of a decibel, and every buffer plays as direct stereo channels
// (mono samples are doubled), so a mono sound is as loud as DirectSound plays it centred. As without the
// global-focus flag, the sound is muted while the cooperative window is not in front. Where it differs:
// the primary format is checked and kept, but OpenAL mixes at the device's own rate; pan is checked and
// kept but not heard; a buffer takes new samples only while none of its voices plays.
#pragma once

#include "platform/types.h"

struct GUID;
typedef uint32_t ULONG;

constexpr WORD WAVE_FORMAT_PCM = 1;

struct WAVEFORMATEX
{
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};

struct DSBUFFERDESC
{
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    WAVEFORMATEX* lpwfxFormat;
};

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x01;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr DWORD DSBCAPS_CTRLPAN = 0x40;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x80;

constexpr DWORD DSBPLAY_LOOPING = 0x01;

constexpr DWORD DSBSTATUS_PLAYING = 0x01;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x02;
constexpr DWORD DSBSTATUS_LOOPING = 0x04;
constexpr DWORD DSBSTATUS_TERMINATED = 0x20;

constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x02;

constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_RIGHT = 10000;
constexpr DWORD DSBFREQUENCY_ORIGINAL = 0;
constexpr DWORD DSBFREQUENCY_MIN = 100;
constexpr DWORD DSBFREQUENCY_MAX = 200000;
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

constexpr HRESULT DSERR_INVALIDPARAM = E_INVALIDARG;
constexpr HRESULT DSERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DSERR_GENERIC = E_FAIL;
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001Eu);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032u);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = static_cast<HRESULT>(0x88780046u);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064u);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078u);

class IDirectSound8;
struct SSoundData;

class IDirectSoundBuffer
{
public:
    HRESULT SetFormat(const WAVEFORMATEX* pFormat);
    HRESULT Lock(DWORD dwOffset, DWORD dwBytes, void** ppvAudioPtr1, DWORD* pdwAudioBytes1, void** ppvAudioPtr2,
                 DWORD* pdwAudioBytes2, DWORD dwFlags);
    HRESULT Unlock(void* pvAudioPtr1, DWORD dwAudioBytes1, void* pvAudioPtr2, DWORD dwAudioBytes2);
    HRESULT Play(DWORD dwReserved1, DWORD dwPriority, DWORD dwFlags);
    // Stopping keeps the position: the next Play goes on from there.
    HRESULT Stop();
    HRESULT GetStatus(DWORD* pdwStatus);
    HRESULT SetCurrentPosition(DWORD dwNewPosition);
    HRESULT SetVolume(LONG lVolume);
    HRESULT SetFrequency(DWORD dwFrequency);
    HRESULT SetPan(LONG lPan);
    ULONG Release();

private:
    friend class IDirectSound8;
    IDirectSoundBuffer(IDirectSound8* pDevice, DWORD dwFlags);
    ~IDirectSoundBuffer();
    bool IsPrimary() const { return (m_dwFlags & DSBCAPS_PRIMARYBUFFER) != 0; }
    bool AttachData(SSoundData* pData);
    bool UploadAndAttach();
    void ApplyGain();
    void ApplyPitch();

    IDirectSound8* m_pDevice;
    DWORD m_dwFlags;
    SSoundData* m_pData; // shared with the duplicates; null for the primary buffer
    UINT m_uSource;
    LONG m_lVolume;
    LONG m_lPan;
    DWORD m_dwFrequency;
    DWORD m_dwStartFrame; // where the next Play starts
    bool m_bLooping;
    bool m_bLocked;
};

class IDirectSound8
{
public:
    HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwLevel);
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* pDesc, IDirectSoundBuffer** ppBuffer, void* pUnkOuter);
    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* pOriginal, IDirectSoundBuffer** ppDuplicate);
    // The device goes when it and all its buffers are released.
    ULONG Release();

private:
    friend class IDirectSoundBuffer;
    friend HRESULT DirectSoundCreate8(const GUID*, IDirectSound8**, void*);
    friend bool RenderLoopbackMix(float*, DWORD);
    IDirectSound8() = default;
    ~IDirectSound8();
    void MakeCurrent();
    void ApplyFocus();
    static int FocusWatch(void* pUserData, union SDL_Event* pEvent);
    void AddRef() { ++m_nRefs; }
    void DropRef();

    struct ALCdevice_struct* m_pDevice = nullptr;
    struct ALCcontext_struct* m_pContext = nullptr;
    bool m_bLoopback = false;
    int m_nRefs = 1;
    DWORD m_dwLevel = 0;
    WAVEFORMATEX m_PrimaryFormat = {};
    // The window whose focus the sound follows; 0 when none has an SDL window.
    UINT m_uWindowId = 0;
    bool m_bInFront = true;
};

// Opens the default sound device (or the loopback device, when one is selected); DSERR_NODRIVER when
// no device opens.
HRESULT DirectSoundCreate8(const GUID* pcGuidDevice, IDirectSound8** ppDS8, void* pUnkOuter);
