/*
 * Checks how PlayerVitals spends and restores stamina, which sounds go with it, and how explosions
 * dull the hearing. A test drives a state of the player or sends a shake, steps the engine, then
 * reads the stamina, the listener volume or the recorded plays. Time moves only through Frames and
 * Seconds, so the expected numbers follow from the tuning and the time stepped.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "game/core/AudioUtils.h"
#include "game/player/ShakeManager.h"
#include "tests/game/vitals/VitalsFixture.h"

namespace Tavrin::vitals_test {
namespace {

class StaminaTest : public VitalsTest {
protected:
    void SetUp() override {
        // The base must run first, as vitals is null until it has made the player.
        VitalsTest::SetUp();
        vitals->m_StaminaRegeneration.m_Pause = 2;
        vitals->m_StaminaRegeneration.m_Speed = 10;
    }
};

TEST_F(StaminaTest, RunningDrainsAndRegenerationWaitsForThePause) {
    ASSERT_TRUE(player->Run.TryStart());
    Seconds(2);
    player->Run.ForceStop();
    // From 100 to 40 in 2 s is a drain of 30 a second.
    EXPECT_NEAR(player->Stamina.Get(), 40, 0.01f);
    Seconds(1.9f);
    EXPECT_NEAR(player->Stamina.Get(), 40, 0.01f) << "still paused";
    Seconds(1.1f);
    // 3 s since the stop less the pause of 2 leaves 1 s of growth. A frame adds 0.2, so the
    // tolerance covers two frames.
    EXPECT_NEAR(player->Stamina.Get(), 40 + 10 * 1.0f, 0.5f) << "then grows at the regeneration speed";
    Seconds(10);
    EXPECT_EQ(player->Stamina.Get(), 100);
}

TEST_F(StaminaTest, TheRunRuleNeedsStaminaAndPostponesRegenerationOnEveryRequest) {
    Frames(3);
    player->Stamina.Set(0);
    // Read after the stamina is set, so only the request below can account for a later time.
    const float before = vitals->m_StaminaRegeneration.m_NextRegenTime;
    EXPECT_FALSE(player->Run.TryStart());
    EXPECT_GT(vitals->m_StaminaRegeneration.m_NextRegenTime, before) << "a refused request postpones too";
    player->Stamina.Set(0.5f);
    EXPECT_TRUE(player->Run.TryStart());
    // A frame drains 0.6, more than the 0.5 left; without a floor the stamina would end near
    // -14.5.
    Seconds(0.5f);
    EXPECT_EQ(player->Stamina.Get(), 0) << "never below 0";
}

TEST_F(StaminaTest, JumpsCostStaminaEvenWhenLittleIsLeft) {
    player->Jump.AddStartTryer(TryerDelegate([] { return true; }));
    GiveClip(vitals->m_JumpAudio, "jump");
    ASSERT_TRUE(player->Jump.TryStart());
    EXPECT_EQ(player->Stamina.Get(), 85);
    EXPECT_EQ(Plays("jump"), 1);
    player->Jump.ForceStop();
    // The first jump cost 15, so 10 would fall to -5 if it were not held at 0.
    player->Stamina.Set(10);
    player->Jump.TryStart();
    EXPECT_EQ(player->Stamina.Get(), 0);
    EXPECT_TRUE(vitals->m_StaminaRegeneration.IsPaused());
}

TEST_F(StaminaTest, CrouchingAndStandingUpHaveTheirSounds) {
    player->Crouch.AddStartTryer(TryerDelegate([] { return true; }));
    player->Crouch.AddStopTryer(TryerDelegate([] { return true; }));
    GiveClip(vitals->m_CrouchAudio, "crouch");
    GiveClip(vitals->m_StandUpAudio, "stand");
    player->Crouch.TryStart();
    player->Crouch.TryStop();
    EXPECT_EQ(Plays("crouch"), 1);
    EXPECT_EQ(Plays("stand"), 1);
}

TEST_F(StaminaTest, ExhaustionBreathesHeavilyAtExactlyZeroStamina) {
    auto& flat = eng::CreateObject("Audio");
    auto& utils = flat.AddComponent<AudioUtils>();
    utils.m_2DAudioSource.Reset(&flat.AddComponent<eng::AudioSource>());
    GiveClip(vitals->m_BreathingHeavyAudio, "breath");
    vitals->m_BreathingHeavyDuration = 3;
    // Regeneration would lift the stamina off 0 during the waits below.
    vitals->m_StaminaRegeneration.m_Enabled = false;

    // Longer than the 3 s between breaths, so the silence at 0.01 comes from the stamina alone.
    Seconds(3.5f);
    player->Stamina.Set(0.01f);
    Frames(2);
    EXPECT_EQ(Plays("breath"), 0);
    player->Stamina.Set(0);
    Frames(2);
    EXPECT_EQ(Plays("breath"), 1);
    Seconds(2);
    EXPECT_EQ(Plays("breath"), 1) << "not again within m_BreathingHeavyDuration";
    Seconds(1.5f);
    EXPECT_EQ(Plays("breath"), 2);
}

TEST_F(StaminaTest, AnExplosionRingsTheEarsAndTheVolumeComesBack) {
    GiveClip(vitals->m_EarRingingAudio, "ring");
    root->transform().SetPosition({3, 0, 0});
    ShakeManager::ShakeEvent.Send(ShakeEventData({3, 0, 0}, 10, 1, ShakeType::Explosion));
    EXPECT_FLOAT_EQ(eng::AudioListener::Volume(), 0.5f);
    ASSERT_EQ(Plays("ring"), 1);
    Seconds(1);
    EXPECT_NEAR(eng::AudioListener::Volume(), 0.65f, 0.01f);
    Seconds(5);
    EXPECT_EQ(eng::AudioListener::Volume(), 1);

    eng::Audio::ClearRecorded();
    // The player stands at x = 3, so the distance is 10, equal to the radius.
    ShakeManager::ShakeEvent.Send(ShakeEventData({13, 0, 0}, 10, 1, ShakeType::Explosion));
    EXPECT_EQ(eng::AudioListener::Volume(), 1) << "at the radius the volume stays full";
    ShakeManager::ShakeEvent.Send(ShakeEventData({3, 0, 0}, 0, 1, ShakeType::Explosion));
    EXPECT_EQ(eng::AudioListener::Volume(), 1) << "a shake without a radius reaches nobody";
    for (const auto& r : eng::Audio::Recorded()) EXPECT_EQ(r.volume, 0) << "the ringing is silent out there";
}

TEST_F(StaminaTest, ADestroyedPlayerVitalsNoLongerHearsTheShakes) {
    // Compared with an earlier count, since the event is shared and may have other listeners.
    const int before = ShakeManager::ShakeEvent.ListenerCount();
    eng::Destroy(vitals);
    Frames(1);
    EXPECT_EQ(ShakeManager::ShakeEvent.ListenerCount(), before - 1);
    ShakeManager::ShakeEvent.Send(ShakeEventData({0, 0, 0}, 10, 1, ShakeType::Explosion));
    EXPECT_EQ(eng::AudioListener::Volume(), 1);
}

}  // namespace
}  // namespace Tavrin::vitals_test
