#include "media/sound_manager.h"

CSoundManager* g_pSoundManager = nullptr;
BYTE g_bSoundReady = 0;

bool CSoundManager::Init(HWND, DWORD, DWORD, DWORD) { return false; }

int CSoundManager::AddSound(int) { return -1; }

void CSoundManager::SetVolume(int, float) {}
