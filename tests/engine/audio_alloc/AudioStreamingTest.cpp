#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OggWriter.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Instantiate.h"
#include "support/CountingAllocator.h"

// Long clips stream from disk. OpenAL Soft mixes them here into a loopback device, faster than
// real time, so ten minutes of ambience are heard in a second or two.
namespace {

constexpr int kRate = 8000;
constexpr double kHz = 200;

float Tone(long i) {
    return 0.5f * float(std::sin(2 * M_PI * kHz * double(i) / kRate));
}

// A loopback device at kRate installed in the current engine; null when OpenAL cannot make one.
eng::OpenAlAudioBackend* InstallLoopback() {
    eng::OpenAlAudioBackend::Options options;
    options.loopbackFrequency = kRate;
    std::string err;
    auto backend = eng::OpenAlAudioBackend::Open(options, &err);
    eng::OpenAlAudioBackend* raw = backend.get();
    if (backend) eng::Audio::Current().SetBackend(std::move(backend));
    return raw;
}

eng::AudioSource& Speaker(std::shared_ptr<eng::AudioClip> clip) {
    auto& s = eng::CreateObject("Drone").AddComponent<eng::AudioSource>();
    s.playOnAwake = false;
    s.clip = std::move(clip);
    return s;
}

TEST(AudioStreamingTest, TenMinutesPlayWithoutAGapInBoundedMemory) {
    const std::string path = (audiotest::TempDir() / "drone.ogg").string();
    const long frames = long(kRate) * 600;
    ASSERT_TRUE(audiotest::WriteOgg(path, kRate, frames, Tone));
    eng::Engine engine;
    eng::OpenAlAudioBackend* device = InstallLoopback();
    if (!device) GTEST_SKIP() << "OpenAL Soft offers no loopback device here";
    auto clip = eng::AudioClip::LoadFile(path, "sounds/drone.ogg");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->Streamed());
    EXPECT_TRUE(clip->Data().empty());
    EXPECT_NEAR(clip->Length(), 600, 0.1);
    auto& s = Speaker(clip);
    s.Play();
    ASSERT_TRUE(s.IsPlaying());
    EXPECT_TRUE(eng::Audio::Recorded().back().streamed);

    // One game frame per 0.1 s of sound. The sine's recurrence x[n] = 2cos(w)x[n-1] - x[n-2]
    // holds across every chunk edge unless samples are dropped, doubled or zeroed there.
    constexpr int kBlock = kRate / 10;
    std::vector<std::int16_t> block(size_t(kBlock) * 2);
    const double c = 2 * std::cos(2 * M_PI * kHz / kRate);
    double x1 = 0, x2 = 0, worst = 0, level = 0;
    long heard = 0, quietBlocks = 0;
    size_t mostBytes = 0, allocations = 0;
    bool started = false;
    for (int frame = 0; frame < 6000 + 20; ++frame) {
        engine.Step(0.1f);
        std::size_t counted = 0;
        {
            Tavrin::test::AllocationCounter counter;
            device->Render(block.data(), kBlock);
            counted = counter.Count();
        }
        if (frame > 10) allocations += counted;  // the first chunks may set the decoder up
        mostBytes = std::max(mostBytes, device->StreamBytes());
        double peak = 0;
        for (int i = 0; i < kBlock; ++i) {
            const double x = block[size_t(2 * i)] / 32768.0;
            peak = std::max(peak, std::abs(x));
            if (!started && std::abs(x) < 1e-3) continue;
            if (started && heard < frames - 4) {
                if (heard >= 2) worst = std::max(worst, std::abs(x - c * x1 + x2));
                ++heard;
            }
            started = true;
            x2 = x1;
            x1 = x;
        }
        if (started && heard < frames - kBlock) {
            level = std::max(level, peak);
            if (peak < 0.1) ++quietBlocks;
        }
    }
    EXPECT_GE(heard, frames - 4) << "all ten minutes reach the output";
    EXPECT_EQ(quietBlocks, 0) << "no stretch of silence inside the stream";
    EXPECT_GT(level, 0.2);
    EXPECT_LT(worst, 0.05 * level) << "a chunk edge broke the waveform";
    EXPECT_EQ(device->StreamUnderruns(), 0);
    // The decoded clip would be 9.6 MB; the voice holds a few chunks.
    EXPECT_LE(mostBytes, size_t(eng::OpenAlAudioBackend::kStreamBuffers + 2) *
                             eng::OpenAlAudioBackend::kStreamChunkFrames * 2 * sizeof(std::int16_t));
    EXPECT_EQ(allocations, 0u) << "mixing the stream allocated";
    EXPECT_FALSE(s.IsPlaying()) << "the stream ends with its file";
    RecordProperty("streamBytesMost", std::to_string(mostBytes));
}

TEST(AudioStreamingTest, DamagedFilesWarnPlayWhatTheyCanAndLetTheGameGoOn) {
    struct Case {
        const char* name;
        bool truncate;  // cut the file in half; otherwise overwrite a stretch in the middle
        const char* warning;
        double minSeconds, maxSeconds;  // of sound heard
    };
    const Case cases[] = {
        {"cut in half", true, "the file is cut short", 16, 21},
        {"garbage in the middle", false, "damaged stretch was skipped", 30, 40.5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string path = (audiotest::TempDir() / (std::string(k.name) + ".ogg")).string();
        ASSERT_TRUE(audiotest::WriteOgg(path, kRate, long(kRate) * 40, Tone));
        const auto size = std::filesystem::file_size(path);
        if (k.truncate) {
            std::filesystem::resize_file(path, size / 2 + 17);
        } else {
            std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(std::streamoff(size / 2));
            const std::string junk(1500, '\x5a');
            f.write(junk.data(), std::streamsize(junk.size()));
        }
        eng::LogCapture log;
        eng::Engine engine;
        eng::OpenAlAudioBackend* device = InstallLoopback();
        if (!device) GTEST_SKIP() << "OpenAL Soft offers no loopback device here";
        auto clip = eng::AudioClip::LoadFile(path, "sounds/damaged.ogg");
        ASSERT_TRUE(clip);
        ASSERT_TRUE(clip->Streamed());
        auto& s = Speaker(clip);
        s.Play();
        std::vector<std::int16_t> block(size_t(kRate / 10) * 2);
        long loud = 0;
        for (int frame = 0; frame < 450; ++frame) {
            engine.Step(0.1f);
            device->Render(block.data(), kRate / 10);
            for (size_t i = 0; i < block.size(); i += 2) loud += std::abs(block[i]) > 300;
        }
        EXPECT_TRUE(log.Contains(k.warning));
        EXPECT_FALSE(s.IsPlaying());
        // About two thirds of a sine's samples are above a fifth of its peak.
        const double seconds = double(loud) / kRate / 0.87;
        EXPECT_GE(seconds, k.minSeconds);
        EXPECT_LE(seconds, k.maxSeconds);
        // The game goes on: the source plays something else at once.
        s.clip = audiotest::Tone("sounds/after.wav", 0.2f);
        s.Play();
        EXPECT_TRUE(s.IsPlaying());
    }
}

}  // namespace
