#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "AudioTestSupport.h"
#include "WaveCapture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"

namespace {

using eng::AudioGroup;

// RMS of the middle of a stretch (the edges ramp).
double MiddleRms(const eng::DecodedAudio& a, const audiotest::Stretch& s) {
    const size_t quarter = (s.end - s.begin) / 4;
    const size_t begin = s.begin + quarter, end = s.end - quarter;
    return std::sqrt(audiotest::Energy(a, begin, end) / double(2 * (end - begin)));
}

// What OpenAL Soft mixes into its wave file: the same tone at the music volume's full level, at
// half, and as an effect while the effects are at a quarter.
TEST(AudioGroupDeviceTest, TheDeviceHearsEachGroupsVolume) {
    audiotest::WaveFile();
    ::setenv("GLOAMWICK_AUDIO", "openal", 1);
    {
        eng::Engine engine;
        if (std::string(eng::Audio::Current().BackendName()) != "openal") {
            ::unsetenv("GLOAMWICK_AUDIO");
            GTEST_SKIP() << "OpenAL Soft's wave writer could not be opened on this machine";
        }
        eng::CreateObject("Camera").AddComponent<eng::AudioListener>();
        auto tone = audiotest::Tone("sounds/group_tone.wav", 0.4f, 44100);
        auto& music = eng::CreateObject("Music").AddComponent<eng::AudioSource>();
        music.clip = tone;
        music.group = AudioGroup::Music;
        auto& effect = eng::CreateObject("Effect").AddComponent<eng::AudioSource>();
        effect.clip = tone;
        eng::Audio& audio = eng::Audio::Current();

        audiotest::RunRealtime(engine, 0.2f);
        music.Play();
        audiotest::RunRealtime(engine, 0.6f);
        audio.SetGroupVolume(AudioGroup::Music, 0.5f);
        music.Play();
        audiotest::RunRealtime(engine, 0.6f);
        audio.SetGroupVolume(AudioGroup::Effects, 0.25f);
        effect.Play();
        audiotest::RunRealtime(engine, 0.6f);
    }  // closing the device finishes the file
    ::unsetenv("GLOAMWICK_AUDIO");

    std::string error;
    const auto wave = audiotest::ReadWave(&error);
    ASSERT_TRUE(wave) << error;
    const auto loud = audiotest::LoudStretches(*wave, 0.02);
    ASSERT_EQ(loud.size(), 3u);
    const double full = MiddleRms(*wave, loud[0]);
    EXPECT_GT(full, 0.1);
    EXPECT_NEAR(MiddleRms(*wave, loud[1]) / full, 0.5, 0.05);
    EXPECT_NEAR(MiddleRms(*wave, loud[2]) / full, 0.25, 0.05);
}

}  // namespace
