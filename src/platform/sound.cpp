#include "platform/sound.h"

#include "platform/test_support.h"
#include "platform/window_handle.h"

// The header alext.h declares extension functions such as alcLoopbackOpenDeviceSOFT only when this
// is set, so it must stand before the include.
#define AL_ALEXT_PROTOTYPES 1
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// The samples of one secondary buffer and its duplicates, as the game wrote them and as OpenAL plays them.
struct SSoundData
{
    // Passed IsValidFormat before being copied here, so nBlockAlign and nSamplesPerSec are nonzero
    // where the code divides by them.
    WAVEFORMATEX m_Format;
    // Sized once at creation and not resized later, which keeps the pointers given out by Lock
    // valid.
    std::vector<BYTE> m_Bytes;
    ALuint m_uBuffer = 0;
    // The samples reach OpenAL when they are unlocked, or at the first play of a buffer never filled.
    bool m_bUploaded = false;
    // Original and duplicates alike. They own the data together: the destructor that empties the
    // list deletes it, so a duplicate can outlive its original.
    std::vector<IDirectSoundBuffer*> m_Users;
};

namespace
{

// Read when a device is created, so a change leaves open devices as they are.
DWORD g_dwLoopbackRate = 0;
// Not an owning pointer; the device's destructor clears it if it still points there.
IDirectSound8* g_pLoopbackDevice = nullptr;

// The derived fields must agree with the basic ones: 16-bit stereo at 44100 Hz needs a block of 2
// * 16 / 8 = 4 bytes and 44100 * 4 = 176400 bytes per second.
bool IsValidFormat(const WAVEFORMATEX* pFormat)
{
    return pFormat && pFormat->wFormatTag == WAVE_FORMAT_PCM && (pFormat->nChannels == 1 || pFormat->nChannels == 2) &&
           (pFormat->wBitsPerSample == 8 || pFormat->wBitsPerSample == 16) &&
           pFormat->nSamplesPerSec >= DSBFREQUENCY_MIN && pFormat->nSamplesPerSec <= DSBFREQUENCY_MAX &&
           pFormat->nBlockAlign == pFormat->nChannels * pFormat->wBitsPerSample / 8 &&
           pFormat->nAvgBytesPerSec == pFormat->nSamplesPerSec * pFormat->nBlockAlign;
}

// Hands the whole sound to OpenAL as stereo: direct channels play a stereo buffer at full level on each
// side, where a centred mono source would come out 4.5 dB quieter than DirectSound plays it.
bool UploadSamples(SSoundData& data)
{
    const WAVEFORMATEX& format = data.m_Format;
    // Counts whole frames, so the bytes of an incomplete last frame are left out.
    const size_t nFrames = data.m_Bytes.size() / format.nBlockAlign;
    const BYTE* pSamples = data.m_Bytes.data();
    // Kept between uploads: start-up converts 28 mono sounds in a row.
    static std::vector<BYTE> stereo;
    if (format.nChannels == 1)
    {
        // A mono block is one sample, and each frame needs two of them: 3 frames of 16-bit mono, 6
        // bytes, become 3 * 2 * 2 = 12 bytes.
        stereo.resize(nFrames * 2 * format.nBlockAlign);
        if (format.wBitsPerSample == 16)
        {
            const int16_t* pMono = reinterpret_cast<const int16_t*>(pSamples);
            int16_t* pOut = reinterpret_cast<int16_t*>(stereo.data());
            for (size_t i = 0; i < nFrames; ++i)
                pOut[2 * i] = pOut[2 * i + 1] = pMono[i];
        }
        else
            for (size_t i = 0; i < nFrames; ++i)
                stereo[2 * i] = stereo[2 * i + 1] = pSamples[i];
        pSamples = stereo.data();
    }
    // Clears any older error, so that the check below speaks for alBufferData alone.
    alGetError();
    alBufferData(data.m_uBuffer, format.wBitsPerSample == 16 ? AL_FORMAT_STEREO16 : AL_FORMAT_STEREO8, pSamples,
                 static_cast<ALsizei>(nFrames * 2 * (format.wBitsPerSample / 8)),
                 static_cast<ALsizei>(format.nSamplesPerSec));
    // After a failed upload this is false, and the next Play tries again.
    data.m_bUploaded = alGetError() == AL_NO_ERROR;
    return data.m_bUploaded;
}

// Needs the source's context to be current. If the query fails, nState keeps AL_INITIAL, which the
// callers take as not playing.
ALint SourceState(ALuint uSource)
{
    ALint nState = AL_INITIAL;
    alGetSourcei(uSource, AL_SOURCE_STATE, &nState);
    return nState;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Device

void SelectLoopbackSoundDevice(DWORD dwRate) { g_dwLoopbackRate = dwRate; }

bool RenderLoopbackMix(float* pfFrames, DWORD dwFrames)
{
    if (!g_pLoopbackDevice || !pfFrames)
        return false;
    // Each call goes on where the last one ended. The target needs room for dwFrames * 2 floats.
    alcRenderSamplesSOFT(g_pLoopbackDevice->m_pDevice, pfFrames, static_cast<ALCsizei>(dwFrames));
    return true;
}

HRESULT DirectSoundCreate8(const GUID* pcGuidDevice, IDirectSound8** ppDS8, void* pUnkOuter)
{
    if (!ppDS8 || pcGuidDevice || pUnkOuter)
        return DSERR_INVALIDPARAM;
    *ppDS8 = nullptr;

    IDirectSound8* pDS = new IDirectSound8();
    if (g_dwLoopbackRate)
    {
        // The loopback device mixes exactly what the buffers hold: no limiter, no head-related filters.
        pDS->m_bLoopback = true;
        pDS->m_pDevice = alcLoopbackOpenDeviceSOFT(nullptr);
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     static_cast<ALCint>(g_dwLoopbackRate),
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     ALC_OUTPUT_LIMITER_SOFT,
                                     ALC_FALSE,
                                     0};
        if (pDS->m_pDevice && alcIsRenderFormatSupportedSOFT(pDS->m_pDevice, static_cast<ALCsizei>(g_dwLoopbackRate),
                                                             ALC_STEREO_SOFT, ALC_FLOAT_SOFT))
            pDS->m_pContext = alcCreateContext(pDS->m_pDevice, attributes);
    }
    else
    {
        pDS->m_pDevice = alcOpenDevice(nullptr);
        if (pDS->m_pDevice)
            pDS->m_pContext = alcCreateContext(pDS->m_pDevice, nullptr);
    }
    // Covers a device that did not open, a refused render format and a failed context alike; the
    // destructor closes whatever was opened.
    if (!pDS->m_pContext)
    {
        delete pDS;
        return DSERR_NODRIVER;
    }
    if (pDS->m_bLoopback)
        g_pLoopbackDevice = pDS;
    *ppDS8 = pDS;
    return S_OK;
}

// Runs when the last reference goes, so no buffer is left. The watch is removed first because its
// callback uses this object. The context is released before it is destroyed, and the device closes
// last because alcCloseDevice fails while a context remains.
IDirectSound8::~IDirectSound8()
{
    if (m_uWindowId)
        SDL_DelEventWatch(FocusWatch, this);
    if (g_pLoopbackDevice == this)
        g_pLoopbackDevice = nullptr;
    if (m_pContext)
    {
        if (alcGetCurrentContext() == m_pContext)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_pContext);
    }
    if (m_pDevice)
        alcCloseDevice(m_pDevice);
}

void IDirectSound8::MakeCurrent()
{
    if (alcGetCurrentContext() != m_pContext)
        alcMakeContextCurrent(m_pContext);
}

void IDirectSound8::DropRef()
{
    if (--m_nRefs == 0)
        delete this;
}

// The count is worked out before DropRef, which may delete this object; reading m_nRefs afterwards
// would touch freed memory.
ULONG IDirectSound8::Release()
{
    int nLeft = m_nRefs - 1;
    DropRef();
    return static_cast<ULONG>(nLeft);
}

// The listener's gain scales all voices of the context at once, so the volumes of the buffers
// survive a mute unchanged.
void IDirectSound8::ApplyFocus()
{
    MakeCurrent();
    alListenerf(AL_GAIN, m_bInFront ? 1.0f : 0.0f);
}

// Without the global-focus flag DirectSound mutes a game whose window is not in front. The window counts
// as in front until it loses the focus; headless drivers never send focus events, so they never mute.
int IDirectSound8::FocusWatch(void* pUserData, SDL_Event* pEvent)
{
    IDirectSound8* pDS = static_cast<IDirectSound8*>(pUserData);
    if (pEvent->type != SDL_WINDOWEVENT || pEvent->window.windowID != pDS->m_uWindowId)
        return 0;
    if (pEvent->window.event == SDL_WINDOWEVENT_FOCUS_LOST || pEvent->window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
    {
        pDS->m_bInFront = pEvent->window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        pDS->ApplyFocus();
    }
    // SDL ignores the result of an event watch, so 0 serves in every case.
    return 0;
}

HRESULT IDirectSound8::SetCooperativeLevel(HWND hWnd, DWORD dwLevel)
{
    if (!hWnd || (dwLevel != DSSCL_NORMAL && dwLevel != DSSCL_PRIORITY))
        return DSERR_INVALIDPARAM;
    m_dwLevel = dwLevel;
    UINT uWindowId = hWnd->m_pWindow ? SDL_GetWindowID(hWnd->m_pWindow) : 0;
    // Repeating the call for the same window keeps its watch and focus state. A handle without an
    // SDL window gives id 0, which removes any old watch and leaves the sound on.
    if (uWindowId != m_uWindowId)
    {
        if (m_uWindowId)
            SDL_DelEventWatch(FocusWatch, this);
        m_uWindowId = uWindowId;
        if (m_uWindowId)
            SDL_AddEventWatch(FocusWatch, this);
        m_bInFront = true;
        ApplyFocus();
    }
    return S_OK;
}

HRESULT IDirectSound8::CreateSoundBuffer(const DSBUFFERDESC* pDesc, IDirectSoundBuffer** ppBuffer, void* pUnkOuter)
{
    if (!ppBuffer)
        return DSERR_INVALIDPARAM;
    *ppBuffer = nullptr;
    if (!pDesc || pDesc->dwSize != sizeof(DSBUFFERDESC) || pUnkOuter)
        return DSERR_INVALIDPARAM;

    // A primary buffer gets neither samples nor a source: m_pData stays null and m_uSource stays
    // 0, so the buffer methods must test IsPrimary before using either.
    if (pDesc->dwFlags & DSBCAPS_PRIMARYBUFFER)
    {
        if (pDesc->dwBufferBytes != 0 || pDesc->lpwfxFormat)
            return DSERR_INVALIDPARAM;
        *ppBuffer = new IDirectSoundBuffer(this, pDesc->dwFlags);
        return S_OK;
    }
    if (!IsValidFormat(pDesc->lpwfxFormat))
        return DSERR_BADFORMAT;
    if (pDesc->dwBufferBytes < DSBSIZE_MIN || pDesc->dwBufferBytes > DSBSIZE_MAX ||
        pDesc->dwBufferBytes < pDesc->lpwfxFormat->nBlockAlign)
        return DSERR_INVALIDPARAM;

    MakeCurrent();
    SSoundData* pData = new SSoundData();
    pData->m_Format = *pDesc->lpwfxFormat;
    pData->m_Format.cbSize = 0;
    // A new buffer holds silence: 8-bit samples are unsigned.
    pData->m_Bytes.assign(pDesc->dwBufferBytes, pData->m_Format.wBitsPerSample == 8 ? 0x80 : 0);
    alGetError();
    alGenBuffers(1, &pData->m_uBuffer);
    if (alGetError() != AL_NO_ERROR)
    {
        if (pData->m_uBuffer)
            alDeleteBuffers(1, &pData->m_uBuffer);
        delete pData;
        return DSERR_OUTOFMEMORY;
    }
    IDirectSoundBuffer* pBuffer = new IDirectSoundBuffer(this, pDesc->dwFlags);
    // AttachData enters the buffer in m_Users even when it fails, so Release also frees the AL
    // buffer and pData. Deleting pData here as well would free it twice.
    if (!pBuffer->AttachData(pData))
    {
        pBuffer->Release();
        return DSERR_OUTOFMEMORY;
    }
    *ppBuffer = pBuffer;
    return S_OK;
}

HRESULT IDirectSound8::DuplicateSoundBuffer(IDirectSoundBuffer* pOriginal, IDirectSoundBuffer** ppDuplicate)
{
    if (!ppDuplicate)
        return DSERR_INVALIDPARAM;
    *ppDuplicate = nullptr;
    if (!pOriginal || pOriginal->m_pDevice != this)
        return DSERR_INVALIDPARAM;
    if (pOriginal->IsPrimary())
        return DSERR_INVALIDCALL;

    MakeCurrent();
    IDirectSoundBuffer* pDuplicate = new IDirectSoundBuffer(this, pOriginal->m_dwFlags);
    // On failure the original is still in m_Users, so releasing the duplicate leaves the shared
    // samples in place.
    if (!pDuplicate->AttachData(pOriginal->m_pData))
    {
        pDuplicate->Release();
        return DSERR_OUTOFMEMORY;
    }
    // A duplicate starts with its original's settings and its own position.
    pDuplicate->m_lVolume = pOriginal->m_lVolume;
    pDuplicate->m_lPan = pOriginal->m_lPan;
    pDuplicate->m_dwFrequency = pOriginal->m_dwFrequency;
    // A new source starts at gain 1 and pitch 1, so the copied settings have to be sent to it.
    pDuplicate->ApplyGain();
    pDuplicate->ApplyPitch();
    *ppDuplicate = pDuplicate;
    return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Buffers

IDirectSoundBuffer::IDirectSoundBuffer(IDirectSound8* pDevice, DWORD dwFlags)
    : m_pDevice(pDevice), m_dwFlags(dwFlags), m_pData(nullptr), m_uSource(0), m_lVolume(0), m_lPan(0),
      m_dwFrequency(DSBFREQUENCY_ORIGINAL), m_dwStartFrame(0), m_bLooping(false), m_bLocked(false)
{
    // Given back at the end of the destructor, so the context outlives the buffer even when the
    // game releases the device first.
    m_pDevice->AddRef();
}

// The order matters. The source goes before the AL buffer, which OpenAL will not delete while a
// source holds it. The device reference goes last, because dropping it can destroy the context
// that the calls above need.
IDirectSoundBuffer::~IDirectSoundBuffer()
{
    m_pDevice->MakeCurrent();
    if (m_uSource)
    {
        alSourceStop(m_uSource);
        alDeleteSources(1, &m_uSource);
    }
    if (m_pData)
    {
        std::vector<IDirectSoundBuffer*>& users = m_pData->m_Users;
        users.erase(std::remove(users.begin(), users.end(), this), users.end());
        if (users.empty())
        {
            alDeleteBuffers(1, &m_pData->m_uBuffer);
            delete m_pData;
        }
    }
    m_pDevice->DropRef();
}

bool IDirectSoundBuffer::AttachData(SSoundData* pData)
{
    m_pData = pData;
    pData->m_Users.push_back(this);
    alGetError();
    alGenSources(1, &m_uSource);
    if (alGetError() != AL_NO_ERROR)
    {
        m_uSource = 0;
        return false;
    }
    // Direct channels bypass positioning, while relative placement and zero rolloff keep distance
    // from changing the level.
    alSourcei(m_uSource, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    alSourcei(m_uSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(m_uSource, AL_ROLLOFF_FACTOR, 0.0f);
    // Samples uploaded earlier are attached at once; otherwise UploadAndAttach attaches them later
    // for all users together.
    if (pData->m_bUploaded)
        alSourcei(m_uSource, AL_BUFFER, static_cast<ALint>(pData->m_uBuffer));
    return alGetError() == AL_NO_ERROR;
}

// Computes the linear gain 10^(m_lVolume / 2000): -2000, which is -20 dB, gives 0.1, and 0 gives
// 1.
void IDirectSoundBuffer::ApplyGain()
{
    // Hundredths of a decibel; the bottom of the range is silence.
    float fGain = m_lVolume <= DSBVOLUME_MIN ? 0.0f : static_cast<float>(std::pow(10.0, m_lVolume / 2000.0));
    alSourcef(m_uSource, AL_GAIN, fGain);
}

// OpenAL takes the speed as a ratio to the stored rate: 44100 Hz asked of a 22050 Hz sound gives
// pitch 2, and DSBFREQUENCY_ORIGINAL gives 1.
void IDirectSoundBuffer::ApplyPitch()
{
    const DWORD dwRate = m_pData->m_Format.nSamplesPerSec;
    const DWORD dwFrequency = m_dwFrequency == DSBFREQUENCY_ORIGINAL ? dwRate : m_dwFrequency;
    alSourcef(m_uSource, AL_PITCH, static_cast<float>(static_cast<double>(dwFrequency) / dwRate));
}

HRESULT IDirectSoundBuffer::SetFormat(const WAVEFORMATEX* pFormat)
{
    if (!IsPrimary())
        return DSERR_INVALIDCALL;
    // Needs an earlier SetCooperativeLevel with DSSCL_PRIORITY; a new device has level 0 and is
    // refused.
    if (m_pDevice->m_dwLevel != DSSCL_PRIORITY)
        return DSERR_PRIOLEVELNEEDED;
    if (!IsValidFormat(pFormat))
        return DSERR_BADFORMAT;
    m_pDevice->m_PrimaryFormat = *pFormat;
    return S_OK;
}

// Gives out pointers straight into m_Bytes, which the duplicates share. The lock flag belongs to
// this buffer alone, and a second Lock before Unlock is refused.
HRESULT IDirectSoundBuffer::Lock(DWORD dwOffset, DWORD dwBytes, void** ppvAudioPtr1, DWORD* pdwAudioBytes1,
                                 void** ppvAudioPtr2, DWORD* pdwAudioBytes2, DWORD dwFlags)
{
    if (IsPrimary() || m_bLocked)
        return DSERR_INVALIDCALL;
    if (!ppvAudioPtr1 || !pdwAudioBytes1 || (ppvAudioPtr2 && !pdwAudioBytes2))
        return DSERR_INVALIDPARAM;
    const DWORD dwSize = static_cast<DWORD>(m_pData->m_Bytes.size());
    if (dwFlags & DSBLOCK_ENTIREBUFFER)
    {
        dwOffset = 0;
        dwBytes = dwSize;
    }
    if (dwOffset >= dwSize || dwBytes == 0 || dwBytes > dwSize)
        return DSERR_INVALIDPARAM;
    // A region that runs past the end goes on from the start, in the second part.
    const DWORD dwFirst = std::min(dwBytes, dwSize - dwOffset);
    // With 1000 bytes in all, offset 900 and length 300, the first part is 100 bytes at 900 and
    // the second is 200 bytes at 0.
    const DWORD dwSecond = dwBytes - dwFirst;
    // A wrapping region needs the second pointer, which is checked before any output is written.
    if (dwSecond && !ppvAudioPtr2)
        return DSERR_INVALIDPARAM;
    *ppvAudioPtr1 = m_pData->m_Bytes.data() + dwOffset;
    *pdwAudioBytes1 = dwFirst;
    if (ppvAudioPtr2)
    {
        *ppvAudioPtr2 = dwSecond ? m_pData->m_Bytes.data() : nullptr;
        *pdwAudioBytes2 = dwSecond;
    }
    m_bLocked = true;
    return S_OK;
}

// The byte counts and the second pointer are ignored, because an upload takes the whole of
// m_Bytes.
HRESULT IDirectSoundBuffer::Unlock(void* pvAudioPtr1, DWORD, void*, DWORD)
{
    if (IsPrimary() || !m_bLocked)
        return DSERR_INVALIDCALL;
    BYTE* pBytes = m_pData->m_Bytes.data();
    // A pointer from outside the samples is refused while the buffer stays locked, so the call can
    // be repeated with the right one.
    if (static_cast<BYTE*>(pvAudioPtr1) < pBytes || static_cast<BYTE*>(pvAudioPtr1) >= pBytes + m_pData->m_Bytes.size())
        return DSERR_INVALIDPARAM;
    m_bLocked = false;

    // OpenAL takes new samples only into a buffer no voice holds.
    m_pDevice->MakeCurrent();
    // Duplicates share the AL buffer, so one playing voice in the list is enough to block the
    // upload.
    for (IDirectSoundBuffer* pUser : m_pData->m_Users)
        if (SourceState(pUser->m_uSource) == AL_PLAYING)
            return DSERR_INVALIDCALL;
    return UploadAndAttach() ? S_OK : DSERR_OUTOFMEMORY;
}

// Callers need the context current and no voice playing, since a playing source cannot change its
// buffer. All sources let go first because alBufferData fails on a buffer in use. If the upload
// fails they stay empty until a later one succeeds.
bool IDirectSoundBuffer::UploadAndAttach()
{
    std::vector<IDirectSoundBuffer*>& users = m_pData->m_Users;
    for (IDirectSoundBuffer* pUser : users)
        alSourcei(pUser->m_uSource, AL_BUFFER, 0);
    if (!UploadSamples(*m_pData))
        return false;
    for (IDirectSoundBuffer* pUser : users)
        alSourcei(pUser->m_uSource, AL_BUFFER, static_cast<ALint>(m_pData->m_uBuffer));
    return true;
}

HRESULT IDirectSoundBuffer::Play(DWORD dwReserved1, DWORD, DWORD dwFlags)
{
    if (IsPrimary())
        return DSERR_INVALIDCALL;
    if (dwReserved1 != 0)
        return DSERR_INVALIDPARAM;
    m_pDevice->MakeCurrent();
    if (!m_pData->m_bUploaded && !UploadAndAttach())
        return DSERR_OUTOFMEMORY;
    // Set before the playing test, so a second Play can switch looping on or off in mid-sound.
    m_bLooping = (dwFlags & DSBPLAY_LOOPING) != 0;
    alSourcei(m_uSource, AL_LOOPING, m_bLooping ? AL_TRUE : AL_FALSE);
    // A buffer that plays already goes on where it is, as it does in DirectSound.
    if (SourceState(m_uSource) == AL_PLAYING)
        return S_OK;
    alGetError();
    // An offset set on a source that is not playing takes effect at the next alSourcePlay.
    if (m_dwStartFrame)
        alSourcei(m_uSource, AL_SAMPLE_OFFSET, static_cast<ALint>(m_dwStartFrame));
    alSourcePlay(m_uSource);
    // Used once: after the sound runs out by itself, the next Play begins at frame 0.
    m_dwStartFrame = 0;
    return alGetError() == AL_NO_ERROR ? S_OK : DSERR_GENERIC;
}

HRESULT IDirectSoundBuffer::Stop()
{
    if (IsPrimary())
        return DSERR_INVALIDCALL;
    m_pDevice->MakeCurrent();
    // The offset is read before the stop, because a stopped source reports 0. If nothing plays,
    // m_dwStartFrame is left alone, so a repeated Stop does not lose the kept position.
    if (SourceState(m_uSource) == AL_PLAYING)
    {
        ALint nFrame = 0;
        alGetSourcei(m_uSource, AL_SAMPLE_OFFSET, &nFrame);
        m_dwStartFrame = static_cast<DWORD>(std::max(nFrame, 0));
    }
    alSourceStop(m_uSource);
    return S_OK;
}

HRESULT IDirectSoundBuffer::GetStatus(DWORD* pdwStatus)
{
    if (!pdwStatus)
        return DSERR_INVALIDPARAM;
    *pdwStatus = 0;
    if (IsPrimary())
        return S_OK;
    m_pDevice->MakeCurrent();
    // The state comes from OpenAL itself, so a sound that ran out reports 0 without a Stop.
    if (SourceState(m_uSource) == AL_PLAYING)
        *pdwStatus = DSBSTATUS_PLAYING | (m_bLooping ? DSBSTATUS_LOOPING : 0);
    return S_OK;
}

HRESULT IDirectSoundBuffer::SetCurrentPosition(DWORD dwNewPosition)
{
    if (IsPrimary())
        return DSERR_INVALIDCALL;
    if (dwNewPosition >= m_pData->m_Bytes.size())
        return DSERR_INVALIDPARAM;
    // Bytes become frames, rounded down: byte 10 of a 16-bit stereo sound is 10 / 4, frame 2.
    const DWORD dwFrame = dwNewPosition / m_pData->m_Format.nBlockAlign;
    m_pDevice->MakeCurrent();
    if (SourceState(m_uSource) == AL_PLAYING)
        alSourcei(m_uSource, AL_SAMPLE_OFFSET, static_cast<ALint>(dwFrame));
    else
        m_dwStartFrame = dwFrame;
    return S_OK;
}

// Works only on a secondary buffer created with the matching control flag, and a refused value
// changes nothing. SetFrequency and SetPan keep the same rules with their own flags.
HRESULT IDirectSoundBuffer::SetVolume(LONG lVolume)
{
    if (IsPrimary() || !(m_dwFlags & DSBCAPS_CTRLVOLUME))
        return DSERR_CONTROLUNAVAIL;
    if (lVolume < DSBVOLUME_MIN || lVolume > DSBVOLUME_MAX)
        return DSERR_INVALIDPARAM;
    m_lVolume = lVolume;
    m_pDevice->MakeCurrent();
    ApplyGain();
    return S_OK;
}

HRESULT IDirectSoundBuffer::SetFrequency(DWORD dwFrequency)
{
    if (IsPrimary() || !(m_dwFlags & DSBCAPS_CTRLFREQUENCY))
        return DSERR_CONTROLUNAVAIL;
    // A refused frequency leaves the last good one playing.
    if (dwFrequency != DSBFREQUENCY_ORIGINAL && (dwFrequency < DSBFREQUENCY_MIN || dwFrequency > DSBFREQUENCY_MAX))
        return DSERR_INVALIDPARAM;
    m_dwFrequency = dwFrequency;
    m_pDevice->MakeCurrent();
    ApplyPitch();
    return S_OK;
}

HRESULT IDirectSoundBuffer::SetPan(LONG lPan)
{
    if (IsPrimary() || !(m_dwFlags & DSBCAPS_CTRLPAN))
        return DSERR_CONTROLUNAVAIL;
    if (lPan < DSBPAN_LEFT || lPan > DSBPAN_RIGHT)
        return DSERR_INVALIDPARAM;
    m_lPan = lPan;
    return S_OK;
}

// Buffers are not counted: one Release destroys the buffer, and the pointer is dead afterwards.
ULONG IDirectSoundBuffer::Release()
{
    delete this;
    return 0;
}
