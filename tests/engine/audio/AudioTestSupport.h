/*
 * Makes sine tones for the audio tests, as clips in memory or as WAV files for code that loads by
 * path. Both forms get their samples from the same generator at 440 Hz; the file form then passes
 * through the WAV encoder into a folder named after the process id, so test programs running side
 * by side do not share files.
 */
#pragma once
#include <unistd.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"

namespace audiotest {

// A folder of its own per test program, removed at exit.
inline const std::filesystem::path& TempDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("gloamwick-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        // Handlers run in reverse order of registration, so dir is destroyed before this one runs;
        // the path is therefore built again instead of read from dir. The error code keeps a
        // failed removal from throwing during exit.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(
                std::filesystem::temp_directory_path() / ("gloamwick-audio-" + std::to_string(::getpid())),
                ec);
        });
        return d;
    }();
    return dir;
}

inline std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const auto path = TempDir() / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path.string();
}

// Samples are interleaved, with the same value in each channel of a frame. Amplitude must not
// exceed 1, or the peak would not fit in 16 bits; 0.8 peaks near 26214.
inline std::vector<std::int16_t> Sine(float seconds, float hz, int rate, int channels,
                                      float amplitude = 0.8f) {
    const int frames = int(std::lround(seconds * float(rate)));
    std::vector<std::int16_t> s(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[size_t(i * channels + c)] = std::int16_t(
                std::lround(32767.0f * amplitude * std::sin(6.2831853f * hz * float(i) / float(rate))));
    return s;
}

// A 16-bit PCM WAV file of a sine tone in the test folder; returns its absolute path.
inline std::string ToneWav(const std::string& name, float seconds, int rate = 22050, int channels = 1) {
    return WriteFile(name, eng::AudioDecoder::EncodeWav(Sine(seconds, 440, rate, channels), channels, rate));
}

// A clip held in memory only, named like an asset.
inline std::shared_ptr<eng::AudioClip> Tone(const std::string& name, float seconds, int rate = 22050) {
    return eng::AudioClip::FromSamples(name, Sine(seconds, 440, rate, 1), 1, rate);
}

}  // namespace audiotest
