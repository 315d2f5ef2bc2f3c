#include "GhostFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "game/world/HitBoxEnemy.h"

namespace {

using ghosttest::GhostFixture;

int Plays(const std::string& name) {
    int n = 0;
    for (const auto& r : eng::Audio::Recorded())
        if (r.clip.find(name) != std::string::npos) ++n;
    return n;
}

// The template's voice: breathing while idle, one scream and the running loop for the chase, the
// attack cry at the attack (the loop stops), a hurt cry per hit (not faster than it can cry), and
// the death cry.
TEST_F(GhostFixture, ItsVoiceFollowsWhatItDoes) {
    eng::Audio::ClearRecorded();
    ASSERT_TRUE(Load([](nlohmann::json& doc) {
        for (auto& o : doc["objects"])
            if (o.value("name", "") == "Player") o["position"] = {13, 0, 0};
    }));
    RunFor(5);
    EXPECT_GE(Plays("ghost_breath"), 1);
    EXPECT_EQ(Plays("ghost_scream"), 0);
    eng::AudioSource* loop =
        eng::GameObject::Find("GameObjectHatman")->FindChild("RunLoop")->GetComponent<eng::AudioSource>();
    EXPECT_FALSE(loop->IsPlaying());

    ThePlayer()->transform().SetPosition({1, 0, 0});
    ASSERT_TRUE(RunUntil(1, [&] { return State() == "run"; }));
    RunFor(0.1f);
    EXPECT_EQ(Plays("ghost_scream"), 1);
    EXPECT_TRUE(loop->IsPlaying());
    ASSERT_TRUE(RunUntil(8, [&] { return State() == "attack"; }));
    RunFor(0.1f);
    EXPECT_EQ(Plays("ghost_attack"), 1);
    EXPECT_FALSE(loop->IsPlaying());

    auto* head =
        eng::GameObject::Find("GameObjectHatman")->FindDeepChild("Head")->GetComponent<Tavrin::HitBoxEnemy>();
    head->TakeDamage(Tavrin::HealthEventData(-10, nullptr));
    head->TakeDamage(Tavrin::HealthEventData(-10, nullptr));  // the same instant: one cry
    EXPECT_EQ(Plays("ghost_hurt"), 1);
    Ghost()->Death();
    RunFor(0.1f);
    EXPECT_EQ(Plays("ghost_death"), 1);
}

}  // namespace
