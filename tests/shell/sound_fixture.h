// A sound manager for the shell's tests: 31 short looping sounds on OpenAL's loopback device, which
// mixes only when asked, so a started sound plays until it is stopped. The string table is the game's
// own, from the built data set.
#pragma once

#include "media/sound_manager.h"
#include "media/string_table.h"
#include "platform/sound.h"
#include "platform/system.h"
#include "platform/test_support.h"
#include "platform/window_handle.h"
#include "support/game_strings.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class CShellSounds
{
public:
    CShellSounds()
    {
        SelectLoopbackSoundDevice(44100);
        g_pSoundManager = new CSoundManager();
        EXPECT_TRUE(g_pSoundManager->Init(&m_Window, 2, 44100, 16));
        WAVEFORMATEX format = {};
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 1;
        format.nSamplesPerSec = 44100;
        format.wBitsPerSample = 16;
        format.nBlockAlign = 2;
        format.nAvgBytesPerSec = 88200;
        const std::vector<int16_t> tone(4410, 1000);
        for (int id = 0; id < SOUND_COUNT; ++id)
            EXPECT_EQ(g_pSoundManager->AddDecodedSound(reinterpret_cast<const BYTE*>(tone.data()),
                                                       DWORD(tone.size() * 2), format),
                      0);
        g_bSoundReady = 1;

        g_pStringTable = new CStringTable();
        EXPECT_TRUE(LoadGameStrings(*g_pStringTable));
    }
    ~CShellSounds()
    {
        g_bSoundReady = 0;
        delete g_pSoundManager;
        g_pSoundManager = nullptr;
        SelectLoopbackSoundDevice(0);
        delete g_pStringTable;
        g_pStringTable = nullptr;
    }
    bool Playing(int id) { return g_pSoundManager->IsPlaying(id); }
    std::string Text(int id) { return WideToUtf8(g_pStringTable->GetText(id)); }

private:
    HWND__ m_Window = {nullptr, -1};
};
