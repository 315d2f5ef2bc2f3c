/*
 * Sends a player's step and landing messages and checks which footstep effect results, at what
 * volume and on which ground. Most tests use a subclass that records effects at the point where
 * they would go to the surface manager. One test uses the real component instead, with a recording
 * manager behind it, to cover the last part of the path. Messages are answered at once, so frames
 * are stepped only for components to start and for destroyed objects to go away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Player.h"
#include "game/player/PlayerFootsteps.h"
#include "game/world/SurfaceManager.h"

namespace Tavrin {
namespace {

// Keeps what would have gone to the surface manager.
class RecordingFootsteps : public PlayerFootsteps {
public:
    // One recorded effect; the surface is the name of the object the ray hit, or empty if it hit
    // no collider.
    struct Spawned {
        Effect effect;
        float volume;
        std::string surface;
    };
    std::vector<Spawned> spawned;

protected:
    // Does not call the base version, so nothing recorded here reaches a surface manager.
    void SpawnEffect(const eng::RayHit& hit, Effect effect, float volume) override {
        spawned.push_back({effect, volume, hit.collider ? hit.collider->gameObject().Name() : ""});
    }
};

using Effect = PlayerFootsteps::Effect;

class FootstepsTest : public ::testing::Test {
protected:
    // The floor's top lies at height 0, directly under the player's feet. The three volumes differ
    // from one another so that a check can tell which was used, and the step lets the component
    // start before a test sends it messages.
    void SetUp() override {
        ASSERT_TRUE(engine.Scenes().LoadFromText(R"({"name": "Steps", "objects": [
          { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "eng::BoxCollider", "size": [20, 1, 20] } ] },
          { "name": "Mist", "position": [30, 0, 0],
            "components": [ { "type": "eng::BoxCollider", "size": [4, 1, 4], "isTrigger": true } ] },
          { "name": "Player", "components": [ { "type": "Tavrin::Player" } ] } ]})",
                                                 "steps.json"));
        root = eng::GameObject::Find("Player");
        player = root->GetComponent<Player>();
        steps = &root->AddComponent<RecordingFootsteps>();
        steps->m_WalkVolume = 0.7f;
        steps->m_CrouchVolume = 0.3f;
        steps->m_RunVolume = 1.2f;
        engine.Step(0.02f);
    }

    eng::Engine engine;
    eng::GameObject* root = nullptr;
    Player* player = nullptr;
    RecordingFootsteps* steps = nullptr;
};

TEST_F(FootstepsTest, EachStepSoundsTheGroundByGait) {
    struct Case {
        const char* gait;
        eng::Vector3 velocity;
        bool crouch, run;
        bool sounds;
        Effect effect;
        float volume;
    };
    // At 0.3 m/s the player counts as standing and is silent. The last case sets both crouch and
    // run, and shows that they are decided separately: volume 0.3 from the crouch, the hard effect
    // from the run.
    const Case cases[] = {
        {"standing still", {0.3f, 0, 0}, false, false, false, Effect::SoftFootstep, 0},
        {"walking", {2, 0, 0}, false, false, true, Effect::SoftFootstep, 0.7f},
        {"crouching", {0, 0, 1}, true, false, true, Effect::SoftFootstep, 0.3f},
        {"running", {0, 0, 5}, false, true, true, Effect::HardFootstep, 1.2f},
        {"crouch wins the volume, run the kind", {0, 0, 5}, true, true, true, Effect::HardFootstep, 0.3f},
    };
    for (const Case& c : cases) {
        steps->spawned.clear();
        player->Velocity.Set(c.velocity);
        // Both states are set in each case, so none carries over from the case before.
        c.crouch ? player->Crouch.ForceStart() : player->Crouch.ForceStop();
        c.run ? player->Run.ForceStart() : player->Run.ForceStop();
        player->MoveCycleEnded.Send();
        ASSERT_EQ(steps->spawned.size(), c.sounds ? 1u : 0u) << c.gait;
        if (!c.sounds) continue;
        EXPECT_EQ(steps->spawned[0].effect, c.effect) << c.gait;
        EXPECT_FLOAT_EQ(steps->spawned[0].volume, c.volume) << c.gait;
        EXPECT_EQ(steps->spawned[0].surface, "Floor") << c.gait;
    }
}

TEST_F(FootstepsTest, HardLandingsFromTheThresholdOnAndOnlyOnGround) {
    struct Case {
        float speed;
        bool sounds;
    };
    // The threshold of 3 is itself loud enough, and only the size of the speed counts, so -3.5
    // sounds too. The volume stays 1 however hard the landing is.
    const Case cases[] = {{2.9f, false}, {3, true}, {12, true}, {-3.5f, true}};
    for (const Case& c : cases) {
        steps->spawned.clear();
        player->FallImpact.Send(c.speed);
        ASSERT_EQ(steps->spawned.size(), c.sounds ? 1u : 0u) << c.speed;
        if (c.sounds) EXPECT_EQ(steps->spawned[0].effect, Effect::FallImpact);
        if (c.sounds) EXPECT_EQ(steps->spawned[0].volume, 1);
    }

    steps->spawned.clear();
    // Moving at walking speed, the player would sound a step, which leaves the missing ground as
    // the reason for silence.
    player->Velocity.Set({2, 0, 0});
    root->transform().SetPosition({0, 0.25f, 0});
    player->FallImpact.Send(5);
    player->MoveCycleEnded.Send();
    EXPECT_TRUE(steps->spawned.empty()) << "ground more than 0.1 m below the feet is out of reach";

    // The trigger box reaches from -0.5 to 0.5 in height and the player stands inside it at 0.4.
    // The floor ends at x 10, so no solid ground is near.
    root->transform().SetPosition({30, 0.4f, 0});
    player->FallImpact.Send(5);
    player->MoveCycleEnded.Send();
    EXPECT_TRUE(steps->spawned.empty()) << "trigger volumes are not ground";
}

// Writes into a list owned by the test; the pointer has to be set before the first effect arrives,
// as it is used without a null check.
class RecordingSurfaces : public SurfaceManager {
public:
    std::vector<std::pair<SurfaceEffects, float>>* spawned = nullptr;

protected:
    void Internal_SpawnEffect(const eng::RayHit&, SurfaceEffects effect, float volume) override {
        spawned->emplace_back(effect, volume);
    }
};

TEST_F(FootstepsTest, StepsReachTheSurfaceManagerOnlyWhileTheLevelHasOne) {
    // Runs beside the recording component from the setup, which hears the same messages but passes
    // nothing on. One step therefore gives one entry in the manager's list.
    auto& real = root->AddComponent<PlayerFootsteps>();
    real.m_WalkVolume = 0.7f;
    engine.Step(0.02f);
    player->Velocity.Set({2, 0, 0});
    player->MoveCycleEnded.Send();  // no manager: nothing happens

    std::vector<std::pair<SurfaceEffects, float>> spawned;
    // The manager appears after the footsteps component has started, and the next step must still
    // find it.
    eng::CreateObject("Surfaces").AddComponent<RecordingSurfaces>().spawned = &spawned;
    player->MoveCycleEnded.Send();
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0].first, SurfaceEffects::SoftFootstep);
    EXPECT_FLOAT_EQ(spawned[0].second, 0.7f);

    eng::Destroy(eng::GameObject::Find("Surfaces"));
    engine.Step(0.02f);
    player->MoveCycleEnded.Send();
    // The count stays at 1: after the manager is gone a step is dropped quietly.
    EXPECT_EQ(spawned.size(), 1u);
}

TEST_F(FootstepsTest, ADestroyedFootstepsComponentHearsNoMore) {
    eng::Destroy(steps);
    engine.Step(0.02f);
    // The messages live on the player, which outlives the component, so a listener left behind
    // would be called on a destroyed object.
    EXPECT_EQ(player->MoveCycleEnded.ListenerCount(), 0);
    EXPECT_EQ(player->FallImpact.ListenerCount(), 0);
}

}  // namespace
}  // namespace Tavrin
