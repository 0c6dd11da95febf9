// Times the game's start-up decode of its 31 sounds next to a plain libvorbisfile decode loop over the
// same files, in one run, and fails when the game's decode takes more than 1.1 times as long; the
// decode with the filling of each sound's four buffers is timed too.
//   sound_bench [game folder | folder of .ogg files]
// A game folder gives the 31 sounds of its "sounds.qlp"; without a folder the bench writes 31 sounds of
// its own, three long stereo tunes and 28 short mono effects.
#include "media/paths.h"
#include "media/resource_pack.h"
#include "media/sound_manager.h"
#include "platform/system.h"
#include "platform/test_support.h"
#include "platform/window_handle.h"
#include "writers/ogg_writer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>
#include <vorbis/vorbisfile.h>

namespace fs = std::filesystem;

namespace
{

constexpr int kRounds = 9;

std::vector<float> Synthesize(int id, int& nChannels)
{
    const bool bMusic = id == 6 || id == 8 || id == 9;
    nChannels = bMusic ? 2 : 1;
    const double fSeconds = bMusic ? 20.0 : 0.15 + (id % 7) * 0.25;
    const size_t nFrames = static_cast<size_t>(fSeconds * 44100);
    std::vector<float> samples(nFrames * nChannels);
    uint32_t uSeed = static_cast<uint32_t>(id + 1);
    for (size_t i = 0; i < nFrames; ++i)
    {
        const double t = double(i) / 44100;
        const double fEnvelope = bMusic ? 0.3 : 0.5 * std::exp(-3 * t);
        for (int c = 0; c < nChannels; ++c)
        {
            uSeed = uSeed * 1664525u + 1013904223u;
            const double fNoise = double(uSeed >> 8) / double(1 << 24) - 0.5;
            const double fTone = std::sin(2 * M_PI * (220 + 40 * id + 30 * c) * t * (1 + 0.2 * t)) +
                                 0.5 * std::sin(2 * M_PI * (330 + 25 * id) * t);
            samples[i * nChannels + c] = float(fEnvelope * (0.6 * fTone + 0.2 * fNoise));
        }
    }
    return samples;
}

// The game's own sounds, each extracted from the pack the way AddSound does it.
std::vector<std::string> ExtractPackSounds(const fs::path& gameFolder, const fs::path& folder)
{
    std::vector<std::string> paths;
    StringCchPrintfW(g_szExeFolder, MAX_PATH, L"%s/", Utf8ToWide(gameFolder.c_str()).c_str());
    for (int id = 0; id < SOUND_COUNT; ++id)
    {
        fs::path path = folder / ("sound" + std::to_string(id) + ".ogg");
        StringCchCopyW(g_szTempFile, MAX_PATH, Utf8ToWide(path.c_str()).c_str());
        if (FAILED(g_ResourcePack.ExtractEntry(L"sounds.qlp", id)))
            std::exit(2);
        paths.push_back(path.string());
    }
    g_ResourcePack.Close();
    return paths;
}

std::vector<std::string> WriteOwnSounds(const fs::path& folder)
{
    std::vector<std::string> paths;
    for (int id = 0; id < SOUND_COUNT; ++id)
    {
        int nChannels = 1;
        std::vector<float> samples = Synthesize(id, nChannels);
        fs::path path = folder / ("sound" + std::to_string(id) + ".ogg");
        if (!SaveBytes(path.string(), EncodeOggVorbis(samples, nChannels, 44100, id + 1, 0.5f)))
            std::exit(2);
        paths.push_back(path.string());
    }
    return paths;
}

// What any program would write with libvorbisfile to hold every sound decoded: open, size the sound's
// buffer, read in large pieces.
size_t PlainDecode(const std::vector<std::string>& paths, std::vector<std::vector<char>>& sounds)
{
    size_t nTotal = 0;
    for (const std::string& path : paths)
    {
        OggVorbis_File vf;
        if (ov_fopen(path.c_str(), &vf) < 0)
            std::exit(3);
        sounds.emplace_back(static_cast<size_t>(ov_pcm_total(&vf, 0)) * 2 * ov_info(&vf, -1)->channels);
        std::vector<char>& pcm = sounds.back();
        size_t nDone = 0;
        int iSection = 0;
        long nRead = 0;
        while (nDone < pcm.size() &&
               (nRead = ov_read(&vf, pcm.data() + nDone, int(std::min<size_t>(4096, pcm.size() - nDone)), 0, 2, 1,
                                &iSection)) > 0)
            nDone += static_cast<size_t>(nRead);
        nTotal += nDone;
        ov_clear(&vf);
    }
    return nTotal;
}

// The game's start-up: each sound decoded whole, then, unless only the decode is timed, put into its
// four buffers.
size_t GameDecode(const std::vector<std::string>& paths, CSoundManager* pManager)
{
    size_t nTotal = 0;
    for (const std::string& path : paths)
    {
        BYTE* pData = nullptr;
        DWORD dwBytes = 0;
        WAVEFORMATEX format = {};
        if (LoadOggToPCM(Utf8ToWide(path.c_str()).c_str(), &pData, &dwBytes, &format) != 0 ||
            (pManager && pManager->AddDecodedSound(pData, dwBytes, format) != 0))
            std::exit(4);
        delete[] pData;
        nTotal += dwBytes;
    }
    return nTotal;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> paths;
    fs::path ownFolder;
    const bool bGameFolder = argc > 1 && fs::exists(fs::path(argv[1]) / "Resources" / "sounds.qlp");
    if (argc > 1 && !bGameFolder)
    {
        for (const fs::directory_entry& entry : fs::directory_iterator(argv[1]))
            if (entry.path().extension() == ".ogg")
                paths.push_back(entry.path().string());
        std::sort(paths.begin(), paths.end());
    }
    else
    {
        ownFolder = fs::temp_directory_path() / ("sound_bench." + std::to_string(::getpid()));
        fs::create_directories(ownFolder);
        paths = bGameFolder ? ExtractPackSounds(argv[1], ownFolder) : WriteOwnSounds(ownFolder);
    }
    if (paths.empty() || paths.size() > size_t(SOUND_COUNT))
    {
        std::fprintf(stderr, "sound_bench: 1 to %d .ogg files needed\n", SOUND_COUNT);
        return 2;
    }

    // The buffers go to OpenAL's loopback device, so no sound card is needed.
    SelectLoopbackSoundDevice(44100);
    HWND__ window = {nullptr, -1};
    // Three runs a round, in a rotating order, so none always finds the files freshly read.
    std::vector<double> times[3];
    size_t nBytes[3] = {};
    for (int round = 0; round < kRounds; ++round)
    {
        CSoundManager manager;
        if (!manager.Init(&window, 2, 44100, 16))
            return 5;
        std::vector<std::vector<char>> sounds;
        for (int step = 0; step < 3; ++step)
        {
            const int kind = (round + step) % 3;
            auto start = std::chrono::steady_clock::now();
            nBytes[kind] = kind == 0   ? PlainDecode(paths, sounds)
                           : kind == 1 ? GameDecode(paths, nullptr)
                                       : GameDecode(paths, &manager);
            times[kind].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    if (!ownFolder.empty())
        fs::remove_all(ownFolder);

    std::printf("%zu sounds, %.1f MB of samples (%s)\n", paths.size(), nBytes[0] / 1e6,
                bGameFolder         ? "the game's pack"
                : ownFolder.empty() ? "given files"
                                    : "the bench's own sounds");
    const char* names[3] = {"plain libvorbisfile loop", "game decode", "game decode and buffers"};
    for (int kind = 0; kind < 3; ++kind)
        std::printf("%-24s median %7.2f ms, best %7.2f ms, %.3f of the plain loop\n", names[kind],
                    Median(times[kind]) * 1e3, *std::min_element(times[kind].begin(), times[kind].end()) * 1e3,
                    Median(times[kind]) / Median(times[0]));
    if (nBytes[0] != nBytes[1] || nBytes[0] != nBytes[2])
    {
        std::printf("the decodes disagree: %zu, %zu and %zu bytes\n", nBytes[0], nBytes[1], nBytes[2]);
        return 1;
    }
    // The start-up decode is held to 1.1 times the plain loop.
    const double fRatio = Median(times[1]) / Median(times[0]);
    return fRatio <= 1.1 ? 0 : 1;
}
