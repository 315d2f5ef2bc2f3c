/*
 * Loads the game's level with the audio variable set to null and checks two things: which reverb
 * zone rules at chosen spots, and that a settled frame of sound allocates no heap memory. The
 * fixture builds a fresh engine for each test and keeps the listener's object, which the tests
 * move by hand. After a move they call Animate on the current Audio directly, because another
 * engine step would let the player's rig pull the ears back first. The answers come from the
 * strongest zone, the room amount and the list of recorded plays.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/ReverbZone.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "support/CountingAllocator.h"

// The sound of the real level, headless: its rooms, and the cost of a steady frame of sound.
namespace {

class LevelSoundFrameTest : public ::testing::Test {
protected:
    // The variable is set before the engine is built and cleared in TearDown only after the engine
    // is gone. A failed ASSERT here keeps the test body from running, so the tests use ears
    // without a null check.
    void SetUp() override {
        ::setenv("GLOAMWICK_AUDIO", "null", 1);
        engine = std::make_unique<eng::Engine>();
        ASSERT_TRUE(engine->Scenes().Load("InGame_Gloamwick2"));
        auto* listener = eng::FindFirst<eng::AudioListener>();
        ASSERT_NE(listener, nullptr);
        ears = &listener->gameObject();
    }
    void TearDown() override {
        engine.reset();
        ::unsetenv("GLOAMWICK_AUDIO");
    }
    // Puts the ears at `p` for this frame (the player's rig moves them back on its own update).
    void Hear(eng::Vector3 p) {
        ears->transform().SetPosition(p);
        eng::Audio::Current().Animate(0.02f);
    }
    std::unique_ptr<eng::Engine> engine;
    eng::GameObject* ears = nullptr;
};

TEST_F(LevelSoundFrameTest, EveryRoomOfTheHouseHasItsOwnEcho) {
    auto* speaker = &eng::CreateObject("Probe").AddComponent<eng::AudioSource>();
    speaker->clip = audiotest::Tone("sounds/probe.wav", 0.5f);
    speaker->Play();  // opens the recorder
    struct Case {
        const char* zone;
        eng::Vector3 place;
    };
    const Case cases[] = {
        {"BedroomEcho", {3, 1.6f, 2.5f}},      {"KitchenEcho", {8.5f, 1.6f, 2.5f}},
        {"OfficeEcho", {14, 1.6f, 2.5f}},      {"StoreEcho", {19, 1.6f, 2.5f}},
        {"CorridorEcho", {10, 1.6f, 6}},       {"BathroomEcho", {2, 1.6f, 9}},
        {"StudyEcho", {7.5f, 1.6f, 9.5f}},     {"HallEcho", {14, 1.6f, 12}},
        {"StairwellEcho", {17.9f, 2.5f, 11}},  {"VestibuleEcho", {13.5f, 1.6f, 18.3f}},
        {"GeneratorRoomEcho", {22, 4.6f, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        Hear(c.place);
        const eng::ReverbZone* z = eng::Audio::Current().StrongestZone();
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->gameObject().Name(), c.zone);
        EXPECT_TRUE(z->Usable());
        EXPECT_FLOAT_EQ(eng::Audio::Current().RoomAmount(), 1);
    }
    Hear({-20, 1.6f, -20});  // outside the house
    EXPECT_EQ(eng::Audio::Current().StrongestZone(), nullptr);
    EXPECT_FLOAT_EQ(eng::Audio::Current().RoomAmount(), 0);
}

// The sound side of a frame (rooms, occlusion rays, 32 voices, a one-shot with its log entry)
// touches the heap only while the level settles.
TEST_F(LevelSoundFrameTest, ASteadyFrameOfSoundAllocatesNothing) {
    auto clip = audiotest::Tone("sounds/level_loop.wav", 3.0f);
    auto shot = audiotest::Tone("sounds/footstep_wood_1.wav", 0.05f);
    std::vector<eng::AudioSource*> sources;
    for (int i = 0; i < 32; ++i) {
        auto& go = eng::CreateObject("LevelSound" + std::to_string(i));
        // Spreads the sources over x from 0 to 18.6 in four rows at z 0, 4, 8 and 12; source 5,
        // for example, sits at x 3, z 4.
        go.transform().SetPosition({0.6f * float(i), 1.5f, float(i % 4) * 4});
        auto& s = go.AddComponent<eng::AudioSource>();
        s.clip = clip;
        s.loop = true;
        s.spatialBlend = 1;
        s.Play();
        sources.push_back(&s);
    }
    for (int i = 0; i < 60; ++i) engine->Step(0.02f);
    eng::Audio& audio = eng::Audio::Current();
    std::size_t allocations = 0;
    for (int i = 0; i < 600; ++i) {
        engine->Step(0.02f);
        // The ears walk the corridor, through the rooms' zones and past walls.
        ears->transform().SetPosition({1 + 0.03f * float(i), 1.6f, 6});
        // The counter starts after the step and the move, so only Animate and the one-shot are
        // measured, not the rest of the engine's frame.
        Tavrin::test::AllocationCounter counter;
        audio.Animate(0.02f);
        // The one-shots go round the 32 sources in turn. The last, at i = 599, falls to source 23
        // with the ears at x 18.97, still in the corridor, which is what the checks on the last
        // record expect.
        sources[size_t(i % 32)]->PlayOneShot(shot);
        allocations += counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(eng::Audio::Recorded().size(), 600u);
    EXPECT_EQ(eng::Audio::Recorded().back().clip, "sounds/footstep_wood_1.wav");
    EXPECT_EQ(eng::Audio::Recorded().back().source, "/LevelSound" + std::to_string(599 % 32));
    EXPECT_EQ(eng::Audio::Recorded().back().room, "CorridorEcho");
    int muffled = 0;
    for (auto* s : sources) muffled += s->OcclusionValue() > 0.5f;
    EXPECT_GT(muffled, 0) << "some of the sounds are behind the corridor's walls";
}

}  // namespace
