#pragma once
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/core/Engine.h"

// OpenAL Soft's "wave" driver mixes into a WAV file instead of a sound card, at real-time pace.
// The driver reads its configuration once per process, so each program that uses this gets one
// output file, rewritten by every device that opens.
namespace audiotest {

inline const std::filesystem::path& WaveFile() {
    static const std::filesystem::path file = [] {
        const auto dir = TempDir() / "wave";
        std::filesystem::create_directories(dir);
        const auto conf = TempDir() / "alsoft.conf";
        std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\nfrequency = 44100\n"
                               "sample-type = int16\n[wave]\nfile = "
                            << (dir / "out.wav").string() << "\n";
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
        ::setenv("ALSOFT_LOGLEVEL", "0", 1);
        return dir / "out.wav";
    }();
    return file;
}

// Steps the engine at about real time for `seconds`.
inline void RunRealtime(eng::Engine& engine, float seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        engine.Step(1.0f / 100);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The file the last device wrote (call after the engine is gone: closing finishes the file).
inline std::optional<eng::DecodedAudio> ReadWave(std::string* error) {
    std::ifstream in(WaveFile(), std::ios::binary);
    if (!in) {
        *error = "no wave file";
        return std::nullopt;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    return eng::AudioDecoder::DecodeWav(bytes, error);
}

// White noise from a fixed seed, so every run hears the same sound.
inline std::shared_ptr<eng::AudioClip> Noise(const std::string& name, float seconds, int rate = 44100,
                                             float amplitude = 0.5f) {
    std::vector<std::int16_t> s(size_t(std::lround(seconds * float(rate))));
    std::uint32_t x = 12345;
    for (auto& v : s) {
        x = x * 1664525u + 1013904223u;
        v = std::int16_t(std::lround(amplitude * 32767.0f * (float(x >> 8) / float(1u << 24) * 2 - 1)));
    }
    return eng::AudioClip::FromSamples(name, std::move(s), 1, rate);
}

// Power of one channel of a stereo recording at `hz`, over frames [begin, end) (Goertzel).
inline double PowerAt(const eng::DecodedAudio& a, int channel, size_t begin, size_t end, double hz) {
    const double w = 2 * M_PI * hz / a.frequency;
    const double c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (size_t i = begin; i < end; ++i) {
        const double s0 = a.samples[2 * i + size_t(channel)] / 32768.0 + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return (s1 * s1 + s2 * s2 - c * s1 * s2) / double(end - begin);
}

// Summed power of both channels over frames [begin, end).
inline double Energy(const eng::DecodedAudio& a, size_t begin, size_t end) {
    double e = 0;
    for (size_t i = begin; i < end && 2 * i + 1 < a.samples.size(); ++i)
        e += std::pow(a.samples[2 * i] / 32768.0, 2) + std::pow(a.samples[2 * i + 1] / 32768.0, 2);
    return e;
}

// The stretches of the recording louder than `threshold` (RMS over 10 ms), as frame ranges.
struct Stretch {
    size_t begin, end;
};
inline std::vector<Stretch> LoudStretches(const eng::DecodedAudio& a, double threshold) {
    const size_t window = size_t(a.frequency / 100);
    std::vector<Stretch> out;
    bool inside = false;
    for (size_t w = 0; (w + 1) * window * 2 <= a.samples.size(); ++w) {
        const double rms = std::sqrt(Energy(a, w * window, (w + 1) * window) / double(2 * window));
        const bool loud = rms > threshold;
        if (loud && !inside) out.push_back({w * window, w * window});
        if (loud) out.back().end = (w + 1) * window;
        inside = loud;
    }
    return out;
}

}  // namespace audiotest
