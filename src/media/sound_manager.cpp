#include "media/sound_manager.h"

#include "media/error_log.h"
#include "media/paths.h"
#include "media/resource_pack.h"
#include "platform/system.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vorbis/vorbisfile.h>

CSoundManager* g_pSoundManager = nullptr;
BYTE g_bSoundReady = 0;

namespace
{

// Copies entry k of "sounds.qlp" to the scratch file g_szTempFile.
HRESULT ExtractSoundEntry(int k) { return g_ResourcePack.ExtractEntry(L"sounds.qlp", k); }

// Checks both an entry number in the pack and a slot index, since the two are used as the same id.
bool IsSoundId(int id) { return id >= 0 && id < SOUND_COUNT; }

// A frequency kept as a float, in whole Hz as DirectSound takes it; one too large for a DWORD stays
// too large, so the layer refuses it and keeps the last good one.
DWORD WholeHz(float fFrequency) { return fFrequency >= 4.0e9f ? 4000000000u : static_cast<DWORD>(fFrequency); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Slots

void CSoundSlot::Play(DWORD dwFlags)
{
    if (!g_bSoundReady)
        return;
    // The voices go round in a ring: from the initial -1 the index runs 0, 1, 2, 3 and then 0
    // again, so the voice reached here is the one started longest ago.
    m_iLastBuffer = m_iLastBuffer + 1 >= SOUND_VOICES ? 0 : m_iLastBuffer + 1;
    IDirectSoundBuffer* pBuffer = m_pBuffers[m_iLastBuffer];
    if (!pBuffer)
    {
        LogError("pDSB is null!!!\n");
        return;
    }
    // All four voices busy: the oldest is cut and starts again.
    DWORD dwStatus = 0;
    // Play on a buffer that is already playing does not restart it, so a busy voice has to be
    // rewound by hand.
    if (SUCCEEDED(pBuffer->GetStatus(&dwStatus)) && (dwStatus & DSBSTATUS_PLAYING))
        pBuffer->SetCurrentPosition(0);
    // Each voice holds its own settings, so the slot's values are applied again at every start. A
    // value still at -1 leaves the buffer as it is.
    if (m_fFrequency != -1.0f)
        pBuffer->SetFrequency(WholeHz(m_fFrequency));
    if (m_fPan != -1.0f)
        pBuffer->SetPan(static_cast<LONG>(m_fPan));
    if (m_fVolume != -1.0f)
        pBuffer->SetVolume(static_cast<LONG>(m_fVolume));
    if (FAILED(pBuffer->Play(0, 0, dwFlags)))
        LogError("Could not play sound !!!\n");
}

void CSoundSlot::SetVolume(float fLevel)
{
    // The negated range test also turns away a NaN, which fails both comparisons.
    if (!g_bSoundReady || !(fLevel >= 0.0f && fLevel <= 1.0f))
        return;
    // Level 0 needs its own value, DirectSound's silence at -10000, because the straight line
    // would end at -3500, which can still be heard. Level 0.5 gives -1750 and level 1 gives 0, the
    // full volume.
    m_fVolume = fLevel == 0.0f ? -10000.0f : (1.0f - fLevel) * -3500.0f;
    for (IDirectSoundBuffer* pBuffer : m_pBuffers)
        if (pBuffer)
            pBuffer->SetVolume(static_cast<LONG>(m_fVolume));
}

void CSoundSlot::SetFrequency(float fRatio)
{
    if (!g_bSoundReady || !(fRatio > 0.0f))
        return;
    // The ratio refers to the rate of the decoded sound, not to the last pitch set, so repeated
    // calls do not add up: 1.5 on a 22050 Hz sound is 33075 Hz every time.
    m_fFrequency = fRatio * static_cast<float>(m_Format.nSamplesPerSec);
    // Only the voice started last changes at once. The older ones keep their pitch until Play
    // comes round to them.
    if (m_iLastBuffer >= 0 && m_pBuffers[m_iLastBuffer])
        m_pBuffers[m_iLastBuffer]->SetFrequency(WholeHz(m_fFrequency));
}

// ---------------------------------------------------------------------------------------------
// Manager

CSoundManager::~CSoundManager() { Release(); }

// A failure after the device was created leaves m_pDS set; Release or the destructor frees it.
bool CSoundManager::Init(HWND hWnd, DWORD dwChannels, DWORD dwSamplesPerSec, DWORD dwBitsPerSample)
{
    HRESULT hr = DirectSoundCreate8(nullptr, &m_pDS, nullptr);
    if (FAILED(hr))
    {
        LogError("Sound->Init->DirectSoundCreate8 failed (hr: %x)\n", static_cast<unsigned>(hr));
        return false;
    }
    // DirectSound lets the primary buffer's format be changed only from the priority level
    // upwards, so this precedes SetFormat.
    hr = m_pDS->SetCooperativeLevel(hWnd, DSSCL_PRIORITY);
    if (FAILED(hr))
    {
        LogError("Sound->Init->SetCooperativeLevel failed (hr: %x)\n", static_cast<unsigned>(hr));
        return false;
    }
    if (!m_pDS)
    {
        LogError("Sound->Init->m_pDS is NULL !!!\n");
        return false;
    }

    // A primary buffer must be described without a size or a format, so both stay zero and the
    // format is set afterwards.
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(DSBUFFERDESC);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* pPrimary = nullptr;
    hr = m_pDS->CreateSoundBuffer(&desc, &pPrimary, nullptr);
    if (FAILED(hr))
    {
        LogError("Sound->Init-> CreateSoundBuffer failed (hr: %x)\n", static_cast<unsigned>(hr));
        return false;
    }
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(dwChannels);
    format.nSamplesPerSec = dwSamplesPerSec;
    format.wBitsPerSample = static_cast<WORD>(dwBitsPerSample);
    // Bytes per frame across all channels: 2 channels of 16 bits give 4, and at 44100 Hz that
    // makes 176400 bytes a second.
    format.nBlockAlign = static_cast<WORD>(dwChannels * (dwBitsPerSample / 8));
    format.nAvgBytesPerSec = dwSamplesPerSec * format.nBlockAlign;
    hr = pPrimary->SetFormat(&format);
    // Released before the result is tested, so that success and failure both give up the
    // reference.
    pPrimary->Release();
    if (FAILED(hr))
    {
        LogError("Sound->Init->SetFormat failed (hr: %x)\n", static_cast<unsigned>(hr));
        return false;
    }
    return true;
}

CSoundSlot* CSoundManager::TakeNextSlot()
{
    // The count rises first, so that slot i holds entry i even after a failure.
    if (m_nSoundsAdded >= SOUND_COUNT)
        return nullptr;
    return &m_Slots[m_nSoundsAdded++];
}

int CSoundManager::AddSound(int k)
{
    // A bad entry number is refused before a slot is taken, so unlike a failed decode it does not
    // move the later sounds.
    if (!IsSoundId(k))
        return -1;
    CSoundSlot* pSlot = TakeNextSlot();
    if (!pSlot)
        return -1;

    // A failed extraction or decode must not reach the buffers: the scratch file may still hold the
    // sound extracted before.
    HRESULT hr = ExtractSoundEntry(k);
    BYTE* pData = nullptr;
    DWORD dwBytes = 0;
    WAVEFORMATEX format = {};
    if (FAILED(hr) || LoadOggToPCM(g_szTempFile, &pData, &dwBytes, &format) != 0)
    {
        // When the decode failed, hr still holds the success of the extraction, so E_FAIL is
        // logged in its place.
        LogError("AddSound->Failed creating SoundBuffer!\nHR=%x\n", static_cast<unsigned>(FAILED(hr) ? hr : E_FAIL));
        return -1;
    }
    int nResult = FillSlot(*pSlot, pData, dwBytes, format);
    // FillSlot has copied the samples into the sound buffer by now, or has failed, so they can go
    // either way.
    delete[] pData;
    return nResult;
}

int CSoundManager::AddDecodedSound(const BYTE* pData, DWORD dwBytes, const WAVEFORMATEX& format)
{
    CSoundSlot* pSlot = TakeNextSlot();
    return pSlot ? FillSlot(*pSlot, pData, dwBytes, format) : -1;
}

int CSoundManager::FillSlot(CSoundSlot& slot, const BYTE* pData, DWORD dwBytes, const WAVEFORMATEX& format)
{
    WAVEFORMATEX bufferFormat = format;
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(DSBUFFERDESC);
    // Without these flags the buffer would refuse the SetFrequency, SetPan and SetVolume calls
    // made by the slot.
    desc.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
    desc.dwBufferBytes = dwBytes;
    desc.lpwfxFormat = &bufferFormat;
    IDirectSoundBuffer* pBuffer = nullptr;
    HRESULT hr = m_pDS ? m_pDS->CreateSoundBuffer(&desc, &pBuffer, nullptr) : DSERR_INVALIDCALL;
    if (FAILED(hr))
    {
        LogError("AddSound->Failed creating SoundBuffer!\nHR=%x\n", static_cast<unsigned>(hr));
        return -1;
    }

    void* pLocked = nullptr;
    DWORD dwLocked = 0;
    // The lock starts at 0 and covers the whole buffer, so it cannot wrap round and no second
    // region is asked for.
    if (FAILED(pBuffer->Lock(0, dwBytes, &pLocked, &dwLocked, nullptr, nullptr, 0)))
    {
        LogError("AddSound->Failed LOCK on buffer!\n");
        pBuffer->Release();
        return -1;
    }
    std::memcpy(pLocked, pData, std::min(dwLocked, dwBytes));
    pBuffer->Unlock(pLocked, dwLocked, nullptr, 0);

    // The buffers made so far stay in the slot, where Release finds them.
    slot.m_pBuffers[0] = pBuffer;
    // Duplicates share the sample memory of the first buffer, so one copy of the data serves all
    // the voices while each keeps its own position and settings.
    for (int i = 1; i < SOUND_VOICES; ++i)
        if (FAILED(m_pDS->DuplicateSoundBuffer(pBuffer, &slot.m_pBuffers[i])))
        {
            LogError("addSound->failed duplicateSoundBuffer\n");
            return -1;
        }
    slot.m_Format = format;
    return 0;
}

// This does not look at g_bSoundReady; the slot's own methods do.
CSoundSlot* CSoundManager::GetSlot(int id) { return IsSoundId(id) ? &m_Slots[id] : nullptr; }

void CSoundManager::Play(int id, DWORD dwFlags)
{
    if (g_bSoundReady && IsSoundId(id))
        m_Slots[id].Play(dwFlags);
}

bool CSoundManager::IsPlaying(int id)
{
    if (!g_bSoundReady || !IsSoundId(id))
        return false;
    for (IDirectSoundBuffer* pBuffer : m_Slots[id].m_pBuffers)
    {
        DWORD dwStatus = 0;
        // The status is a set of bits compared as a whole: a looping voice reports more than the
        // playing bit and still counts, while a status of just lost or just terminated does not.
        if (pBuffer && SUCCEEDED(pBuffer->GetStatus(&dwStatus)) && dwStatus != 0 && dwStatus != DSBSTATUS_BUFFERLOST &&
            dwStatus != DSBSTATUS_TERMINATED)
            return true;
    }
    return false;
}

void CSoundManager::Stop(int id)
{
    if (!g_bSoundReady || !IsSoundId(id))
        return;
    for (IDirectSoundBuffer* pBuffer : m_Slots[id].m_pBuffers)
        if (pBuffer)
        {
            pBuffer->Stop();
            // Stop leaves the position where it was, and the next Play would go on from there.
            pBuffer->SetCurrentPosition(0);
        }
}

void CSoundManager::SetVolume(int id, float fLevel)
{
    if (g_bSoundReady && IsSoundId(id))
        m_Slots[id].SetVolume(fLevel);
}

void CSoundManager::Release()
{
    // The buffers go before the device that made them. Each pointer is cleared once released, so a
    // second call, such as the destructor's, finds nothing to do.
    for (CSoundSlot& slot : m_Slots)
        for (IDirectSoundBuffer*& pBuffer : slot.m_pBuffers)
            if (pBuffer)
            {
                pBuffer->Stop();
                pBuffer->Release();
                pBuffer = nullptr;
            }
    if (m_pDS)
    {
        m_pDS->Release();
        m_pDS = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Decoding

int LoadOggToPCM(const wchar_t* pszPath, BYTE** ppData, DWORD* pdwBytes, WAVEFORMATEX* pFormat)
{
    *ppData = nullptr;
    *pdwBytes = 0;
    FILE* pFile = _wfopen(pszPath, L"rb");
    if (!pFile)
        return -1;
    OggVorbis_File vf;
    // Until ov_open succeeds the file still belongs to this function, which is why the failure
    // path closes it directly.
    if (ov_open(pFile, &vf, nullptr, 0) < 0)
    {
        std::fclose(pFile);
        return 1;
    }
    // From here ov_clear closes the file.
    vorbis_info* pInfo = ov_seekable(&vf) ? ov_info(&vf, -1) : nullptr;
    // The total length is known only for a seekable stream, so others are refused before the
    // buffer is sized. The frames counted are those of the first logical stream.
    const ogg_int64_t nFrames = pInfo ? ov_pcm_total(&vf, 0) : 0;
    if (!pInfo || nFrames <= 0)
    {
        ov_clear(&vf);
        return 1;
    }
    std::memset(pFormat, 0, sizeof(*pFormat));
    pFormat->wFormatTag = WAVE_FORMAT_PCM;
    pFormat->nChannels = static_cast<WORD>(pInfo->channels);
    pFormat->nSamplesPerSec = static_cast<DWORD>(pInfo->rate);
    pFormat->wBitsPerSample = 16;
    pFormat->nBlockAlign = static_cast<WORD>(2 * pInfo->channels);
    pFormat->nAvgBytesPerSec = pFormat->nSamplesPerSec * pFormat->nBlockAlign;

    // A length that no size field can hold is as good as no memory for it.
    const double fBytes = static_cast<double>(nFrames) * pFormat->nBlockAlign;
    // The product is formed as a double so that it cannot wrap before it is compared with the
    // 32-bit limit.
    BYTE* pData = fBytes <= 0xFFFFFFFFu ? new (std::nothrow) BYTE[static_cast<size_t>(fBytes)] : nullptr;
    if (!pData)
    {
        ov_clear(&vf);
        return 2;
    }
    const size_t nCapacity = static_cast<size_t>(fBytes);
    size_t nDecoded = 0;
    int iSection = 0;
    while (nDecoded < nCapacity)
    {
        // Never more than the room left, so a stream longer than it claims cannot overrun.
        int nWant = static_cast<int>(std::min<size_t>(512, nCapacity - nDecoded));
        // The arguments after the size ask for little-endian, 2-byte, signed samples, which is
        // what the format above declares. One call may return fewer bytes than asked, hence the
        // loop.
        long nRead = ov_read(&vf, reinterpret_cast<char*>(pData + nDecoded), nWant, 0, 2, 1, &iSection);
        // A stream that ends early is accepted; the size handed back is the number of bytes
        // decoded, not the capacity.
        if (nRead == 0)
            break;
        if (nRead < 0)
        {
            delete[] pData;
            ov_clear(&vf);
            return static_cast<int>(nRead);
        }
        nDecoded += static_cast<size_t>(nRead);
    }
    ov_clear(&vf);
    *ppData = pData;
    *pdwBytes = static_cast<DWORD>(nDecoded);
    return 0;
}

void PlaySoundCue(int id, DWORD dwFlags)
{
    if (g_pSoundManager)
        g_pSoundManager->Play(id, dwFlags);
}

void PlaySoundCueUnlessPlaying(int id, DWORD dwFlags)
{
    if (g_pSoundManager && !g_pSoundManager->IsPlaying(id))
        g_pSoundManager->Play(id, dwFlags);
}

void StopSoundCueIfPlaying(int id)
{
    if (g_pSoundManager && g_pSoundManager->IsPlaying(id))
        g_pSoundManager->Stop(id);
}

bool IsSoundCuePlaying(int id) { return g_pSoundManager && g_pSoundManager->IsPlaying(id); }

void PlaySoundCueAtPitch(int id, float fRatio)
{
    if (!g_pSoundManager)
        return;
    if (CSoundSlot* pSlot = g_pSoundManager->GetSlot(id))
        pSlot->SetFrequency(fRatio);
    g_pSoundManager->Play(id, 0);
}
