/*
 * Gives the vitals tests a started player and a clock they step by hand. Sounds are checked by
 * name: GiveClip puts a named clip into a SoundPlayer, and Plays counts that name in the engine's
 * audio records.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "game/core/Player.h"
#include "game/core/SoundPlayer.h"
#include "game/player/PlayerVitals.h"

namespace Tavrin::vitals_test {

inline constexpr float kFrame = 1.0f / 50.0f;

// 441 samples at 44100 a second last 0.01 s, half a frame.
inline std::shared_ptr<eng::AudioClip> Clip(const std::string& name) {
    return eng::AudioClip::FromSamples(name, std::vector<std::int16_t>(441, 100), 1, 44100);
}

inline void GiveClip(SoundPlayer& sound, const std::string& name) {
    sound.m_Clips.Add(Clip(name));
}

// How often a clip of that name was played since the records were last cleared.
inline int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& r : eng::Audio::Recorded())
        if (r.clip == clip) ++n;
    return n;
}

// A player with its audio source and vitals, started.
class VitalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Plays then counts from zero in each test.
        eng::Audio::ClearRecorded();
        root = &eng::CreateObject("Player");
        player = &root->AddComponent<Player>();
        source = &root->AddComponent<eng::AudioSource>();
        // The source is wired before the vitals are added and the first frame runs.
        player->m_AudioSource.Reset(source);
        vitals = &root->AddComponent<PlayerVitals>();
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame; a quotient just under 95 would otherwise be cut to
    // 94.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    eng::Engine engine;
    // Borrowed pointers: they hold only while the engine and the object live.
    eng::GameObject* root = nullptr;
    Player* player = nullptr;
    eng::AudioSource* source = nullptr;
    PlayerVitals* vitals = nullptr;
};

}  // namespace Tavrin::vitals_test
