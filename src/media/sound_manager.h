// The game's 31 sounds under fixed ids. Until a sound device can be opened the manager never starts,
// and the game runs silent.
#pragma once

#include "platform/types.h"

constexpr int SOUND_COUNT = 31;

class CSoundManager
{
public:
    // Opens the sound device with the primary format; true on success.
    bool Init(HWND hWnd, DWORD dwChannels, DWORD dwSamplesPerSec, DWORD dwBitsPerSample);
    // Decodes entry k of "sounds.qlp" into the next slot; 0 or -1.
    int AddSound(int k);
    void SetVolume(int id, float fLevel);
};

extern CSoundManager* g_pSoundManager;
// 1 when the manager started and all 31 sounds were added.
extern BYTE g_bSoundReady;
