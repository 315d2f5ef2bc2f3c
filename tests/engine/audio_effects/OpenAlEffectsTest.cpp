/*
 * Plays noise through OpenAL Soft into a wave file and measures that file to check occlusion,
 * reverb, distance rolloff, stereo placement and headphone filtering. Each test opens the scene in
 * an inner block, plays its sounds in real time with silence between them, and lets the engine be
 * destroyed before it reads the wave back. The loud stretches found in the recording are then
 * matched to the plays by their order, so the pauses matter as much as the sounds. Measurements
 * are compared as ratios within a recording, or as left over right, rather than as absolute
 * levels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ReverbZone.h"
#include "engine/audio/WaveCapture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"

// Real mixing by OpenAL Soft into its wave writer, read back: what the player would hear through
// a wall, in a room, and on headphones.
namespace {

using audiotest::RunRealtime;

// Listener at the origin looking along +z; a speaker, a wall between them and a big echoing room
// around the listener (both turned off once loaded).
const char* kScene = R"({"name": "EffectsFixture", "objects": [
  {"name": "Camera", "components": [{"type": "eng::AudioListener"}]},
  {"name": "Speaker", "position": [0, 0, 4],
   "components": [{"type": "eng::AudioSource", "spatialBlend": 1, "minDistance": 4, "playOnAwake": false}]},
  {"name": "Wall", "position": [0, 0, 2],
   "components": [{"type": "eng::BoxCollider", "size": [6, 4, 0.3]}]},
  {"name": "Hall",
   "components": [{"type": "eng::ReverbZone", "size": [30, 20, 30], "preset": "Hangar"}]}
]})";

// Selects the backend through the environment before a test builds its engine, and resets the
// headphones choice on both sides so that one test cannot pass it on to the next.
class OpenAlEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        audiotest::WaveFile();
        ::setenv("GLOAMWICK_AUDIO", "openal", 1);
        eng::Audio::UseHeadphones(false);
    }
    void TearDown() override {
        ::unsetenv("GLOAMWICK_AUDIO");
        eng::Audio::UseHeadphones(false);
    }
    // Opens the scene on a wave device; false (test skipped) when OpenAL Soft cannot write one.
    bool Open(eng::Engine& engine) {
        std::string errors;
        if (!engine.Scenes().LoadFromText(kScene, "effects-fixture.json")) {
            for (const auto& e : engine.Scenes().LastErrors()) errors += e + "\n";
            // Open returns a bool, so a fatal ASSERT cannot be used here. The recorded failure
            // still counts when the caller goes on to GTEST_SKIP: a scene that does not load makes
            // the test fail, not skip.
            ADD_FAILURE() << errors;
            return false;
        }
        wall = eng::GameObject::Find("Wall");
        hall = eng::GameObject::Find("Hall");
        wall->SetActive(false);
        hall->SetActive(false);
        // Any other backend name means the wave device is not in use, and the callers skip rather
        // than measure nothing.
        return std::string(eng::Audio::Current().BackendName()) == "openal";
    }
    // Both pointers belong to the scene of the engine last given to Open, so they may be used only
    // while that engine lives.
    eng::GameObject* wall = nullptr;
    eng::GameObject* hall = nullptr;
    // Looks the source up by name and dereferences it unchecked, so Open must have succeeded
    // first.
    eng::AudioSource& Speaker() {
        return *eng::GameObject::Find("Speaker")->GetComponent<eng::AudioSource>();
    }
};

// Share of a stretch's power above 3 kHz, from a comb of Goertzel bins across the spectrum.
double HighShare(const eng::DecodedAudio& a, audiotest::Stretch s) {
    double low = 0, high = 0;
    // Steps of 15 percent from 200 Hz give 32 bins, 20 below 3 kHz and 12 above. A flat spectrum
    // would thus score about 12/32, or 0.375, which leaves room above the 0.2 asked of the open
    // noise.
    for (double hz = 200; hz < 16000; hz *= 1.15) {
        const double p =
            audiotest::PowerAt(a, 0, s.begin, s.end, hz) + audiotest::PowerAt(a, 1, s.begin, s.end, hz);
        (hz < 3000 ? low : high) += p;
    }
    return high / (low + high);
}

// Plays the same noise twice, first in the open and then behind the wall, and compares the share
// of highs in the two stretches. Comparing shares keeps the overall loss of volume out of the
// result.
TEST_F(OpenAlEffectsTest, AWallBetweenSpeakerAndListenerTakesTheHighsAway) {
    {
        eng::Engine engine;
        if (!Open(engine)) GTEST_SKIP() << "OpenAL Soft's wave writer could not be opened";
        ASSERT_TRUE(eng::Audio::Current().Backend().HasEffects());
        eng::AudioSource& s = Speaker();
        s.clip = audiotest::Noise("sounds/noise.wav", 0.4f);
        RunRealtime(engine, 0.15f);
        s.Play();
        // The noise lasts 0.4 s and the run 0.65 s, so about 0.25 s of silence parts the two plays
        // and LoudStretches can tell them apart.
        RunRealtime(engine, 0.65f);
        wall->SetActive(true);
        // One short step lets the engine take in the wall before Play; the second noise is
        // expected to start almost fully occluded.
        engine.Step(0.01f);
        s.Play();
        EXPECT_GT(s.OcclusionValue(), 0.99f);
        EXPECT_GT(eng::Audio::Recorded().back().occlusion, 0.99f);
        RunRealtime(engine, 0.65f);
    }
    std::string err;
    auto wave = audiotest::ReadWave(&err);
    ASSERT_TRUE(wave) << err;
    const auto loud = audiotest::LoudStretches(*wave, 0.01);
    ASSERT_EQ(loud.size(), 2u);
    const double open = HighShare(*wave, loud[0]);
    const double hidden = HighShare(*wave, loud[1]);
    EXPECT_GT(open, 0.2) << "white noise has plenty of highs";
    EXPECT_LT(hidden, open / 3) << "open " << open << ", behind the wall " << hidden;
    RecordProperty("highShareOpen", std::to_string(open));
    RecordProperty("highShareHidden", std::to_string(hidden));
    // The wall muffles; it does not silence.
    EXPECT_GT(audiotest::Energy(*wave, loud[1].begin, loud[1].end),
              0.005 * audiotest::Energy(*wave, loud[0].begin, loud[0].end));
}

// Plays a 0.08 s clap outside every zone and again inside the hall, then compares how much sound
// is left after each clap relative to the clap itself.
TEST_F(OpenAlEffectsTest, InsideAReverbZoneASoundRingsOnAfterItStops) {
    std::vector<double> tails;
    {
        eng::Engine engine;
        if (!Open(engine)) GTEST_SKIP() << "OpenAL Soft's wave writer could not be opened";
        eng::AudioSource& s = Speaker();
        s.clip = audiotest::Noise("sounds/clap.wav", 0.08f);
        RunRealtime(engine, 0.15f);
        s.Play();
        RunRealtime(engine, 1.0f);
        hall->SetActive(true);
        engine.Step(0.01f);
        EXPECT_FLOAT_EQ(eng::Audio::Current().RoomAmount(), 1);
        s.Play();
        EXPECT_EQ(eng::Audio::Recorded().back().room, "Hall");
        RunRealtime(engine, 1.2f);
    }
    std::string err;
    auto wave = audiotest::ReadWave(&err);
    ASSERT_TRUE(wave) << err;
    // Both claps start loud; what follows each in the next 0.1–0.6 s is the tail.
    const auto loud = audiotest::LoudStretches(*wave, 0.05);
    ASSERT_GE(loud.size(), 2u);
    const size_t rate = size_t(wave->frequency);
    const size_t dry = loud.front().begin, wet = loud.back().begin;
    // Makes sure that front and back are two separate claps and not pieces of the same one.
    ASSERT_GT(wet - dry, rate / 2);
    auto tail = [&](size_t start) {
        // The clap's own 0.08 s is the reference. At 44100 Hz it is 3528 samples, and the tail
        // window runs from 4410 to 26460 samples after it. That window closes 0.68 s after the
        // clap starts, before the second clap, which comes about 1 s after the first.
        const size_t clapEnd = start + rate * 8 / 100;
        return audiotest::Energy(*wave, clapEnd + rate / 10, clapEnd + rate * 6 / 10) /
               audiotest::Energy(*wave, start, clapEnd);
    };
    const double dryTail = tail(dry), wetTail = tail(wet);
    EXPECT_LT(dryTail, 1e-4) << "outside every zone the clap stops dead";
    // The floor of 1e-7 keeps the check meaningful when the dry tail is pure silence: the hall
    // must then still exceed 1e-5 instead of merely 0.
    EXPECT_GT(wetTail, 100 * std::max(dryTail, 1e-7)) << "dry " << dryTail << ", in the hall " << wetTail;
    RecordProperty("tailDry", std::to_string(dryTail));
    RecordProperty("tailHall", std::to_string(wetTail));
}

// Plays one noise at several distances and compares each with the first, which has blend 0 and so
// no rolloff. With minDistance 4 the gain at 8 is 4/8 = 0.5 and at 12 it is 4/12. At 2 it stays 1,
// and at 40 the distance is held at 16, giving 4/16 = 0.25.
TEST_F(OpenAlEffectsTest, TheDeviceRollsOffAsMinDistanceOverDistanceAndHoldsBeyondMax) {
    struct Case {
        float blend, z;
        double gain;  // against the first, flat play
    };
    // minDistance 4, maxDistance 16.
    const Case cases[] = {{0, 4, 1}, {1, 2, 1}, {1, 4, 1}, {1, 8, 0.5}, {1, 12, 1.0 / 3}, {1, 40, 0.25}};
    {
        eng::Engine engine;
        if (!Open(engine)) GTEST_SKIP() << "OpenAL Soft's wave writer could not be opened";
        eng::AudioSource& s = Speaker();
        s.maxDistance = 16;
        s.clip = audiotest::Noise("sounds/noise.wav", 0.25f);
        RunRealtime(engine, 0.15f);
        for (const Case& c : cases) {
            s.spatialBlend = c.blend;
            s.transform().SetPosition({0, 0, c.z});
            s.Play();
            RunRealtime(engine, 0.45f);
        }
    }
    std::string err;
    auto wave = audiotest::ReadWave(&err);
    ASSERT_TRUE(wave) << err;
    const auto loud = audiotest::LoudStretches(*wave, 0.004);
    ASSERT_EQ(loud.size(), std::size(cases));
    // Skips the first 441 samples, where the sound sets in, and stops at 8820, which at 44100 Hz
    // is 0.2 s and inside the 0.25 s clip. Each play is measured over the same length.
    const double first = audiotest::Energy(*wave, loud[0].begin + 441, loud[0].begin + 8820);
    for (size_t i = 1; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].z);
        const double e = audiotest::Energy(*wave, loud[i].begin + 441, loud[i].begin + 8820);
        // Energy grows with the square of the amplitude, so a ratio of 0.25 means a gain of 0.5.
        EXPECT_NEAR(std::sqrt(e / first), cases[i].gain, 0.03);
    }
}

// Plays one stereo clip from the left without and then with the spatialize flag. Both channels
// hold identical samples, so any difference between left and right comes from the placement.
TEST_F(OpenAlEffectsTest, TheSpatializeFlagPlacesEvenAStereoClipInTheWorld) {
    // The same noise in both channels of a stereo clip: plain stereo plays straight to the
    // speakers; spatialized, it comes from where the source is (to the left).
    auto mono = audiotest::Noise("sounds/noise.wav", 0.3f);
    std::vector<std::int16_t> both;
    for (std::int16_t v : mono->Data()) both.insert(both.end(), {v, v});
    auto stereo = eng::AudioClip::FromSamples("sounds/stereo_noise.wav", std::move(both), 2, 44100);
    {
        eng::Engine engine;
        if (!Open(engine)) GTEST_SKIP() << "OpenAL Soft's wave writer could not be opened";
        eng::AudioSource& s = Speaker();
        s.transform().SetPosition({-4, 0, 0});
        s.clip = stereo;
        RunRealtime(engine, 0.15f);
        for (bool spatialize : {false, true}) {
            s.spatialize = spatialize;
            s.Play();
            RunRealtime(engine, 0.5f);
        }
    }
    std::string err;
    auto wave = audiotest::ReadWave(&err);
    ASSERT_TRUE(wave) << err;
    const auto loud = audiotest::LoudStretches(*wave, 0.01);
    ASSERT_EQ(loud.size(), 2u);
    auto leftOverRight = [&](audiotest::Stretch st) {
        double l = 0, r = 0;
        // The index counts frames, and each frame holds a left and then a right sample, hence 2i
        // and 2i + 1.
        for (size_t i = st.begin; i < st.end; ++i) {
            l += std::pow(wave->samples[2 * i] / 32768.0, 2);
            r += std::pow(wave->samples[2 * i + 1] / 32768.0, 2);
        }
        return l / r;
    };
    EXPECT_NEAR(leftOverRight(loud[0]), 1, 0.1) << "plain stereo is not placed";
    EXPECT_GT(leftOverRight(loud[1]), 2) << "spatialized, it comes from the left";
}

// Power of the left channel over the right at frequencies from `from` to `to`, averaged.
double LeftOverRight(const eng::DecodedAudio& a, audiotest::Stretch s, double from, double to) {
    // The powers are summed per side before the division, so one bin that is nearly silent on the
    // right cannot blow up the result.
    double l = 0, r = 0;
    for (double hz = from; hz < to; hz *= 1.05) {
        l += audiotest::PowerAt(a, 0, s.begin, s.end, hz);
        r += audiotest::PowerAt(a, 1, s.begin, s.end, hz);
    }
    return l / r;
}

// Records the same noise from ahead and to the left on speakers and on headphones, and compares
// the left-right balance of a low band with that of a high band.
TEST_F(OpenAlEffectsTest, HeadphonesFilterBySideAndPitchWhereSpeakersOnlyPan) {
    struct Heard {
        bool hrtf = false;
        double lowBand = 0, highBand = 0;  // left over right power
    };
    auto listen = [&](bool headphones, Heard* out) {
        // The choice is made before the engine exists, because Open loads the scene on a device
        // that is already set up.
        eng::Audio::UseHeadphones(headphones);
        {
            eng::Engine engine;
            if (!Open(engine)) return false;
            out->hrtf = eng::Audio::Current().HrtfActive();
            eng::AudioSource& s = Speaker();
            s.transform().SetPosition({-3, 0, 3});  // ahead and to the left
            s.clip = audiotest::Noise("sounds/noise.wav", 0.4f);
            RunRealtime(engine, 0.15f);
            s.Play();
            RunRealtime(engine, 0.6f);
        }
        std::string err;
        auto wave = audiotest::ReadWave(&err);
        // The lambda returns a bool, which rules out ASSERT here; a failed check is recorded and
        // the return below stops the measurement.
        EXPECT_TRUE(wave) << err;
        if (!wave) return false;
        const auto loud = audiotest::LoudStretches(*wave, 0.01);
        EXPECT_EQ(loud.size(), 1u);
        if (loud.empty()) return false;
        out->lowBand = LeftOverRight(*wave, loud[0], 300, 900);
        out->highBand = LeftOverRight(*wave, loud[0], 4000, 10000);
        return true;
    };
    Heard panned, hrtf;
    if (!listen(false, &panned)) GTEST_SKIP() << "OpenAL Soft's wave writer could not be opened";
    ASSERT_TRUE(listen(true, &hrtf));
    EXPECT_FALSE(panned.hrtf);
    // Without a data set the headphones run has nothing to compare, but the check on the speakers'
    // mode above has already been made.
    if (!hrtf.hrtf) GTEST_SKIP() << "no HRTF data set is installed (Debian: libopenal-data)";
    // Panning scales the whole spectrum alike; the head shadows the far ear more at high pitch.
    EXPECT_GT(panned.lowBand, 1.2);
    // A ratio near 1 means both bands lean left equally, as when each has left over right of 3.
    // For HRTF a low band of 2 and a high band of 4 would give 2, above the 1.5 asked for below.
    EXPECT_NEAR(panned.highBand / panned.lowBand, 1.0, 0.15);
    EXPECT_GT(hrtf.highBand / hrtf.lowBand, 1.5)
        << "low band " << hrtf.lowBand << ", high band " << hrtf.highBand;
    RecordProperty("pannedLowHigh", std::to_string(panned.lowBand) + " " + std::to_string(panned.highBand));
    RecordProperty("hrtfLowHigh", std::to_string(hrtf.lowBand) + " " + std::to_string(hrtf.highBand));
}

}  // namespace
