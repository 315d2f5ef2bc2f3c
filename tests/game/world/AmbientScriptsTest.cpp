/*
 * Loads small scenes written as JSON text into a real engine, steps it frame by frame and checks
 * the world scripts in them: weapon placement, shared effect sounds, a one-time trigger sound, a
 * flickering lamp, objects switched off at start and timed spawns. The fixture owns the engine and
 * runs one frame after loading, so the scripts have had their first frame before a test looks at
 * them. Tests then find objects by name, change them, step again and read components, the captured
 * log or the recorded audio plays. Two tests need no scene, as they call static functions with
 * tables of cases.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Light.h"
#include "engine/scene/SceneManager.h"
#include "game/world/EffectAudio.h"
#include "game/world/QT_LightBlinkTrigger.h"
#include "game/world/RandomObjectInstantiate.h"

namespace {

// Time per step in seconds; the frame counts in the tests below are worked out from it, so
// changing it changes how much time they cover.
constexpr float kFrame = 1.0f / 60.0f;

// gtest builds a new fixture for each test, so objects loaded by one test do not carry over in the
// engine of the next.
class AmbientScriptsTest : public ::testing::Test {
protected:
    // Takes the scene's objects as comma-separated JSON without the enclosing brackets, which are
    // added here. A failed ASSERT leaves only this helper, not the test that called it.
    void Load(const std::string& objects) {
        const std::string text = R"({"name": "Ambient", "objects": [)" + objects + "]}";
        ASSERT_TRUE(engine.Scenes().LoadFromText(text, "ambient.json"));
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    eng::Engine engine;
};

// The rows agree with (start + 1 + index) % count: weapon 2 from start 0 of 4 goes to position 3,
// and weapon 3 wraps to (0 + 1 + 3) % 4 = 0. With a single position the result has to be 0.
TEST(RandomPlacementTest, WeaponsTakeThePositionAfterTheRandomStart) {
    struct Case {
        int start, count, index, position;
    };
    const Case cases[] = {
        {3, 4, 0, 0}, {3, 4, 1, 1}, {3, 4, 3, 3},  // start 3 of 4 wraps round to position 0
        {0, 4, 0, 1}, {0, 4, 2, 3}, {0, 4, 3, 0},  // start 0 puts weapon 0 at position 1
        {0, 1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RandomObjectInstantiate::PositionOf(c.index, c.start, c.count), c.position)
            << "weapon " << c.index << " of " << c.count << " from start " << c.start;
}

// Three weapons (inactive scene objects used as originals) over three markers; a kill puts back
// the ones that were picked up.
const char* kWeapons = R"(
  { "name": "Originals", "active": false, "children": [
      { "name": "Pistol" }, { "name": "Shotgun" }, { "name": "Rifle" } ] },
  { "name": "Weapons",
    "components": [ { "type": "RandomObjectInstantiate", "_randomObject": 0,
      "weapons": [ { "ref": "/Originals/Pistol" }, { "ref": "/Originals/Shotgun" }, { "ref": "/Originals/Rifle" } ],
      "positions": [ { "ref": "/Weapons/A" }, { "ref": "/Weapons/B" }, { "ref": "/Weapons/C" } ] } ],
    "children": [ { "name": "A", "position": [1, 0, 0] }, { "name": "B", "position": [2, 0, 0] },
                  { "name": "C", "position": [3, 0, 0] } ] })";

TEST_F(AmbientScriptsTest, WeaponsAreShuffledOverThePositionsAndComeBackAfterAKill) {
    // Seeded before Load because the weapons are already placed when Load returns; the fixed seed
    // makes the placement repeat from run to run.
    eng::Random::Seed(11);
    Load(kWeapons);
    auto* scatter = eng::GameObject::Find("Weapons")->GetComponent<RandomObjectInstantiate>();
    ASSERT_EQ(scatter->allWeapons.size(), 3u);
    std::set<float> xs;
    for (size_t i = 0; i < 3; ++i) {
        eng::GameObject* w = scatter->allWeapons[i].get();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->ActiveInHierarchy());
        EXPECT_EQ(w->transform().Parent(), &scatter->transform());
        const float x = w->transform().Position().x;
        // Markers A, B and C stand at x = 1, 2 and 3, so a position index is x - 1. With randomNum
        // 0, weapon 0 goes to position 1 and is expected at x = 2.
        EXPECT_FLOAT_EQ(x, 1.0f + static_cast<float>(RandomObjectInstantiate::PositionOf(
                                      static_cast<int>(i), scatter->randomNum, 3)));
        xs.insert(x);
    }
    // The set drops equal values, so fewer than three entries would mean that two weapons share a
    // marker.
    EXPECT_EQ(xs.size(), 3u) << "each position takes one weapon";

    // Two are picked up (a pick-up switches its object off); the ghost's kill shows them again.
    scatter->allWeapons[0]->SetActive(false);
    // Weapon 1 stays active, so the message has to cope with a mix of taken and untaken weapons.
    scatter->allWeapons[2]->SetActive(false);
    ASSERT_TRUE(eng::GameObject::Find("Weapons")->SendMessage("SetWeaponsToPosition"));
    for (const auto& w : scatter->allWeapons) EXPECT_TRUE(w->ActiveInHierarchy());
}

TEST_F(AmbientScriptsTest, TooFewPositionsPlaceNoWeaponAndSayWhy) {
    // The capture has to exist before Load, since the message is logged while the scene starts.
    eng::LogCapture log;
    std::string scene = kWeapons;
    // Cuts the third position together with its leading comma, which keeps the list valid JSON.
    // The search text must match kWeapons character for character: if it is not found, replace
    // throws out_of_range.
    scene.replace(scene.find(R"(, { "ref": "/Weapons/C" })"),
                  std::string(R"(, { "ref": "/Weapons/C" })").size(), "");
    Load(scene);
    EXPECT_TRUE(
        eng::GameObject::Find("Weapons")->GetComponent<RandomObjectInstantiate>()->allWeapons.empty());
    EXPECT_TRUE(log.Contains("3 weapons but only 2 positions"));
    EXPECT_TRUE(
        eng::GameObject::Find("Weapons")->SendMessage("SetWeaponsToPosition"));  // nothing to show: fine
}

TEST_F(AmbientScriptsTest, TheFirstEffectOfANameProvidesTheSoundsUntilItIsGone) {
    Load(R"(
  { "name": "First", "components": [ { "type": "EffectAudio", "m_EffectName": "thud",
      "m_SoundPlayer": { "m_Clips": [ { "asset": "sounds/trigger_slam.wav" } ] } } ] },
  { "name": "Second", "components": [ { "type": "EffectAudio", "m_EffectName": "thud",
      "m_SoundPlayer": { "m_Clips": [ { "asset": "sounds/trigger_creak.wav" } ] } } ] })");
    auto* first = eng::GameObject::Find("First")->GetComponent<EffectAudio>();
    auto* second = eng::GameObject::Find("Second")->GetComponent<EffectAudio>();
    EXPECT_EQ(EffectAudio::Registered("thud"), &first->m_SoundPlayer);
    eng::Audio::ClearRecorded();
    // The second object has its own clip, the creak, yet the slam is heard: the name "thud"
    // already belongs to the first object's sounds.
    second->PlayAudio3D(1);
    ASSERT_EQ(eng::Audio::Recorded().size(), 1u);
    EXPECT_EQ(eng::Audio::Recorded()[0].clip, "sounds/trigger_slam.wav");
    eng::Destroy(first->gameObject());
    // The registration is looked up only after a frame has been stepped, which gives the
    // destruction time to take effect.
    Frames(1);
    EXPECT_EQ(EffectAudio::Registered("thud"), nullptr) << "no sounds of a destroyed object";
}

TEST_F(AmbientScriptsTest, ATriggerSoundPlaysOnceHoweverOftenThePlayerWalksIn) {
    Load(R"(
  { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "eng::BoxCollider", "size": [40, 1, 40] } ] },
  { "name": "Scare", "position": [3, 1, 0], "components": [
      { "type": "eng::BoxCollider", "size": [1, 2, 2], "isTrigger": true },
      { "type": "TriggerSound", "m_Sound": { "asset": "sounds/trigger_creak.wav" } } ] },
  { "name": "Player", "components": [ { "type": "eng::CharacterController", "height": 1.8, "radius": 0.3,
                                        "center": [0, 0.9, 0] } ] })");
    auto* controller = eng::GameObject::Find("Player")->GetComponent<eng::CharacterController>();
    eng::Audio::ClearRecorded();
    for (int pass = 0; pass < 3; ++pass) {
        // 6 m/s over 60 frames moves the player 6 m, 0.1 m at a time. The volume spans x = 2.5 to
        // 3.5, so the passes 0 to 6, 6 to 0 and 0 to 6 cross it three times.
        const float step = (pass % 2 == 0 ? 6.0f : -6.0f) * kFrame;  // through the volume and back
        for (int i = 0; i < 60; ++i) {
            controller->Move(eng::Vector3(step, 0, 0));
            // One engine step per move lets the trigger see the player inside the volume; a single
            // 6 m move could pass over it.
            Frames(1);
        }
    }
    const auto& plays = eng::Audio::Recorded();
    EXPECT_EQ(
        std::count_if(plays.begin(), plays.end(),
                      [](const eng::AudioPlayRecord& p) { return p.clip == "sounds/trigger_creak.wav"; }),
        1);
}

TEST(GhostSensitiveLightTest, FlickersOnlyForAGhostCloseBelowIt) {
    const eng::Vector3 lamp(0, 2.5f, 0);
    struct Case {
        const char* where;
        eng::Vector3 ghost;
        bool flickers;
    };
    // The cases bracket the limits: 2.5 m below the lamp counts and 3.5 m does not, while 21 m to
    // the side fails although the height is the same as in the first row.
    const Case cases[] = {
        {"on the floor below", {1, 0, 1}, true},
        {"at the lamp's height", {1, 2.5f, 1}, false},
        {"above the lamp", {1, 4, 1}, false},
        {"on the floor beneath that", {0, -1, 0}, false},  // 3.5 m down
        {"far along the floor", {21, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QT_LightBlinkTrigger::GhostBelow(lamp, c.ghost), c.flickers) << c.where;
}

TEST_F(AmbientScriptsTest, TheGhostSensitiveLightHoldsItsIntensityWithoutTheGhost) {
    Load(R"(
  { "name": "Lamp", "position": [0, 2.5, 0], "components": [
      { "type": "eng::Light", "lightType": "point", "intensity": 0.7 },
      { "type": "QT_LightBlinkTrigger", "MinTime": 0.01, "MaxTime": 0.02 } ] },
  { "name": "GameObjectHatman", "position": [0, 0, 1] })");
    auto* light = eng::GameObject::Find("Lamp")->GetComponent<eng::Light>();
    bool changed = false;
    // 30 frames are 0.5 s, many times the longest blink interval of 0.02 s. Any single frame with
    // another intensity is enough, since one sample could happen to equal 0.7.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        changed |= light->intensity != 0.7f;
    }
    EXPECT_TRUE(changed) << "flickers with the ghost below";
    // At y = 3 the ghost is above the lamp at 2.5, so one frame later the light must be back at
    // its authored intensity, not at the last flicker value.
    eng::GameObject::Find("GameObjectHatman")->transform().SetPosition({0, 3, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(light->intensity, 0.7f);
}

TEST_F(AmbientScriptsTest, StartSwitchesOffListedObjectsAndTimedSpawnsWait) {
    Load(R"(
  { "name": "Sign", "children": [ { "name": "Text" } ] },
  { "name": "Bat", "active": false },
  { "name": "Setup", "components": [ { "type": "DisableAtStart", "m_Objects": [ { "ref": "/Sign" }, null ] } ] },
  { "name": "Nest", "components": [ { "type": "ObjectInstantiateWithTime", "objectToInstantiate": { "ref": "/Bat" },
                                       "timeToInstantiate": 0.5 } ] })");
    // The null in m_Objects must not stop the script. Once Sign is off, a search by name finds
    // neither it nor its child.
    EXPECT_EQ(eng::GameObject::Find("Sign"), nullptr);
    EXPECT_EQ(eng::GameObject::Find("Text"), nullptr);
    eng::GameObject* nest = eng::GameObject::Find("Nest");
    EXPECT_TRUE(nest->Children().empty());
    // With the frame from Load this makes 41 frames, about 0.68 s, which is past the 0.5 s wait.
    Frames(40);
    ASSERT_EQ(nest->Children().size(), 1u);
    // The original Bat is inactive, so the spawned copy must have been switched on.
    EXPECT_TRUE(nest->Children()[0]->ActiveInHierarchy());
}

}  // namespace
