#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "AudioTestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Instantiate.h"

// OpenAL Soft can mix into a WAV file instead of a sound card (its "wave" driver). These tests
// point it there through a private config file, so they hear what the game would play.
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The driver reads its configuration once per process, so the output folder is fixed here and
// the tests make it or remove it.
const fs::path& WaveDir() {
    static const fs::path dir = [] {
        const fs::path d = audiotest::TempDir() / "wave";
        const fs::path conf = audiotest::TempDir() / "alsoft.conf";
        std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\nfrequency = 44100\n"
                               "sample-type = int16\n[wave]\nfile = "
                            << (d / "out.wav").string() << "\n";
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
        ::setenv("ALSOFT_LOGLEVEL", "0", 1);
        return d;
    }();
    return dir;
}

class OpenAlWaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        WaveDir();
        ::setenv("GLOAMWICK_AUDIO", "openal", 1);
    }
    void TearDown() override { ::unsetenv("GLOAMWICK_AUDIO"); }
};

// Steps the engine at about real time until `seconds` pass or `until` holds.
template <class F>
void RunRealtime(eng::Engine& engine, float seconds, F until) {
    const auto end = Clock::now() + std::chrono::duration<float>(seconds);
    while (Clock::now() < end && !until()) {
        engine.Step(1.0f / 100);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
void RunRealtime(eng::Engine& engine, float seconds) {
    RunRealtime(engine, seconds, [] { return false; });
}

struct Segment {
    size_t begin, end;   // in 10 ms windows
    double left, right;  // mean RMS of each channel over the segment
};

// Loud stretches of a stereo recording, by 10 ms windows above `threshold` RMS.
std::vector<Segment> LoudSegments(const eng::DecodedAudio& a, double threshold,
                                  std::vector<double>* windowRms) {
    const size_t window = size_t(a.frequency / 100);
    const size_t frames = a.samples.size() / 2;
    std::vector<Segment> out;
    bool inside = false;
    for (size_t w = 0; (w + 1) * window <= frames; ++w) {
        double l = 0, r = 0;
        for (size_t i = w * window; i < (w + 1) * window; ++i) {
            l += std::pow(a.samples[2 * i] / 32768.0, 2);
            r += std::pow(a.samples[2 * i + 1] / 32768.0, 2);
        }
        l = std::sqrt(l / double(window));
        r = std::sqrt(r / double(window));
        windowRms->push_back(std::max(l, r));
        const bool loud = std::max(l, r) > threshold;
        if (loud && !inside) out.push_back({w, w, 0, 0});
        if (loud) {
            out.back().end = w + 1;
            out.back().left += l;
            out.back().right += r;
        }
        inside = loud;
    }
    for (auto& s : out) {
        s.left /= double(s.end - s.begin);
        s.right /= double(s.end - s.begin);
    }
    return out;
}

TEST_F(OpenAlWaveTest, PlayedClipsAreHeardInTheWrittenFileWithSilenceAround) {
    fs::create_directories(WaveDir());
    const fs::path out = WaveDir() / "out.wav";
    {
        eng::Engine engine;
        if (std::string(eng::Audio::Current().BackendName()) != "openal")
            GTEST_SKIP() << "OpenAL Soft's wave writer could not be opened on this machine";
        auto& cam = eng::CreateObject("Camera");
        cam.AddComponent<eng::AudioListener>();
        auto& flat = eng::CreateObject("Flat").AddComponent<eng::AudioSource>();
        flat.clip = audiotest::Tone("sounds/flat_tone.wav", 0.4f, 44100);
        auto& right = eng::CreateObject("Right").AddComponent<eng::AudioSource>();
        right.clip = flat.clip;
        right.spatialBlend = 1;
        right.minDistance = 5;  // full volume at 5 m, so only the direction differs
        right.transform().SetPosition({5, 0, 0});

        RunRealtime(engine, 0.3f);
        flat.Play();
        EXPECT_TRUE(flat.IsPlaying());
        RunRealtime(engine, 3.0f, [&] { return !flat.IsPlaying(); });
        EXPECT_FALSE(flat.IsPlaying());
        RunRealtime(engine, 0.2f);
        right.Play();
        RunRealtime(engine, 3.0f, [&] { return !right.IsPlaying(); });
        EXPECT_FALSE(right.IsPlaying());
        RunRealtime(engine, 0.2f);
        EXPECT_EQ(eng::Audio::Recorded().size(), 2u);
    }  // closing the device finishes the file

    std::ifstream in(out, std::ios::binary);
    ASSERT_TRUE(in) << out;
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::string err;
    auto audio = eng::AudioDecoder::DecodeWav(bytes, &err);
    ASSERT_TRUE(audio) << err;
    ASSERT_EQ(audio->channels, 2);
    ASSERT_EQ(audio->frequency, 44100);

    std::vector<double> rms;
    const auto loud = LoudSegments(*audio, 0.05, &rms);
    ASSERT_EQ(loud.size(), 2u);
    for (const Segment& s : loud) {
        const double seconds = double(s.end - s.begin) / 100;
        EXPECT_NEAR(seconds, 0.4, 0.04);
    }
    // Before, between and after the clips the file is silent.
    EXPECT_GE(loud[0].begin, 10u);
    for (size_t w = 0; w < rms.size(); ++w) {
        const bool nearEdge = [&] {
            for (const Segment& s : loud)
                if (w + 1 >= s.begin && w <= s.end) return true;
            return false;
        }();
        const bool inside =
            (w >= loud[0].begin && w < loud[0].end) || (w >= loud[1].begin && w < loud[1].end);
        if (!inside && !nearEdge) {
            EXPECT_LT(rms[w], 1e-3) << "window " << w;
        }
    }
    // The flat clip is centred; the one five metres to the right is louder on the right.
    EXPECT_NEAR(loud[0].left, loud[0].right, 0.1 * loud[0].left);
    EXPECT_GT(loud[1].right, 1.5 * loud[1].left);
}

TEST_F(OpenAlWaveTest, OneShotsShareASmallPoolAndTheOldestGivesWay) {
    fs::create_directories(WaveDir());
    eng::Engine engine;
    if (std::string(eng::Audio::Current().BackendName()) != "openal")
        GTEST_SKIP() << "OpenAL Soft's wave writer could not be opened on this machine";
    auto clip = audiotest::Tone("sounds/long.wav", 2.0f);
    auto& music = eng::CreateObject("Music").AddComponent<eng::AudioSource>();
    music.clip = clip;
    music.loop = true;
    music.Play();
    auto& gun = eng::CreateObject("Gun").AddComponent<eng::AudioSource>();
    eng::LogCapture log;
    const int shots = eng::OpenAlAudioBackend::kMaxOneShots + 10;
    for (int i = 0; i < shots; ++i) gun.PlayOneShot(clip);
    engine.Step(0.01f);
    int sounding = 0;
    for (std::uint32_t v : gun.OneShotVoices()) sounding += eng::Audio::Current().Backend().IsPlaying(v);
    EXPECT_EQ(sounding, eng::OpenAlAudioBackend::kMaxOneShots);
    // The newest shots are the ones heard; the source's own clip kept its voice.
    EXPECT_TRUE(eng::Audio::Current().Backend().IsPlaying(gun.OneShotVoices().back()));
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(log.Contains("sources are busy"));
    EXPECT_EQ(eng::Audio::Recorded().size(), size_t(shots) + 1);
}

TEST_F(OpenAlWaveTest, ADeviceThatWillNotOpenFallsBackToTheRecorder) {
    std::error_code ec;
    fs::remove_all(WaveDir(), ec);  // the driver cannot create its file, so the device fails
    eng::LogCapture log;
    eng::Engine engine;
    auto& s = eng::CreateObject("Speaker").AddComponent<eng::AudioSource>();
    s.clip = audiotest::Tone("sounds/tone.wav", 0.5f);
    s.Play();
    EXPECT_EQ(std::string(eng::Audio::Current().BackendName()), "null");
    EXPECT_EQ(log.Count("sounds are recorded, not heard"), 1);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(eng::Audio::Recorded().size(), 1u);
}

}  // namespace
