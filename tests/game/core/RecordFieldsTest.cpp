/*
 * Checks that the small records used as component fields can be set from scene text. A test
 * component holds one field of each kind and registers them by name; the scene loader then fills
 * them, and the test reads them back. Fields the scene leaves out keep their defaults, at any
 * depth of nesting. A value of the wrong shape makes the whole load fail with an error that names
 * the field.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/core/DelayedSound.h"
#include "game/core/EasingOptions.h"
#include "game/core/FloatList.h"
#include "game/core/ProbabilityList.h"
#include "game/core/SoundPlayer.h"
#include "game/core/SpringSettings.h"

namespace {

// A component holding one of each scene-settable record of the core.
class Tuned : public eng::Component {
public:
    Tavrin::SoundPlayer m_Sound;
    Tavrin::DelayedSound m_Delayed;
    // Starts from Default(), so the values a scene leaves out can be told apart from the ones it
    // sets.
    Tavrin::SpringSettings m_Springs = Tavrin::SpringSettings::Default();
    Tavrin::SpringForce m_Force = Tavrin::SpringForce::Default();
    Tavrin::EasingOptions m_Easing;
    Tavrin::ProbabilityList<int> m_Loot;
    Tavrin::FloatList m_Weights;
    // Binds the names used in the scene text to the members. A member without a line here could
    // not be set from a scene.
    static void Describe(eng::TypeBuilder<Tuned>& d) {
        d.Field("m_Sound", &Tuned::m_Sound);
        d.Field("m_Delayed", &Tuned::m_Delayed);
        d.Field("m_Springs", &Tuned::m_Springs);
        d.Field("m_Force", &Tuned::m_Force);
        d.Field("m_Easing", &Tuned::m_Easing);
        d.Field("m_Loot", &Tuned::m_Loot);
        d.Field("m_Weights", &Tuned::m_Weights);
    }
};
// The registered name is what the "type" entry in the scenes below refers to, so the two must stay
// the same.
ENG_REGISTER_TYPE(Tuned, "test::Tuned");

TEST(RecordFields, ScenesSetTheCoreRecordsByTheirFieldNames) {
    eng::Engine engine;
    // Several records are filled in only partly, which is what the checks on defaults rely on.
    // m_Springs, for instance, sets a single vector of a single spring.
    const char* scene = R"({ "name": "Records", "objects": [ { "name": "T", "components": [ {
        "type": "test::Tuned",
        "m_Sound": { "m_Clips": [], "m_VolumeRange": [0.1, 0.2], "m_VolumeMultiplier": 2 },
        "m_Delayed": { "DelayRange": [0.3, 0.4], "Sound": { "m_PitchRange": [1, 1] } },
        "m_Springs": { "Rotation": { "Stiffness": [1, 2, 3] } },
        "m_Force": { "Force": [0, 1, 0], "Distribution": 4 },
        "m_Easing": { "Function": 29, "Duration": 0.5 },
        "m_Loot": { "m_Items": [7, 8], "m_Probabilities": [30, 70] },
        "m_Weights": [0.5, 1.5] } ] } ] })";
    ASSERT_TRUE(engine.Scenes().LoadFromText(scene, "records.json"));
    const Tuned* t = eng::GameObject::Find("T")->GetComponent<Tuned>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_Sound.m_VolumeRange, eng::Vector2(0.1f, 0.2f));
    EXPECT_EQ(t->m_Sound.m_VolumeMultiplier, 2);
    EXPECT_EQ(t->m_Sound.m_PitchRange, eng::Vector2(0.9f, 1.1f)) << "unset fields keep their defaults";
    EXPECT_EQ(t->m_Delayed.DelayRange, eng::Vector2(0.3f, 0.4f));
    EXPECT_EQ(t->m_Delayed.Sound.m_PitchRange, eng::Vector2(1, 1));
    EXPECT_EQ(t->m_Springs.Rotation.Stiffness, eng::Vector3(1, 2, 3));
    EXPECT_EQ(t->m_Springs.Rotation.Damping, eng::Vector3(0.25f));
    // The scene gives Rotation alone, so the whole Position spring must come through untouched,
    // just like the damping beside the stiffness that was set.
    EXPECT_EQ(t->m_Springs.Position.Stiffness, eng::Vector3(0.1f));
    EXPECT_EQ(t->m_Force.Distribution, 4);
    // The scene stores the function as the number 29, so renumbering the enum would change the
    // curve that existing scenes get.
    EXPECT_EQ(t->m_Easing.Function, Tavrin::EasingFunction::BounceEaseOut);
    EXPECT_EQ(t->m_Easing.Duration, 0.5f);
    EXPECT_EQ(t->m_Loot.m_Items, (std::vector<int>{7, 8}));
    EXPECT_EQ(t->m_Loot.m_Probabilities, (std::vector<int>{30, 70}));
    // Written in the scene as a bare array and not as an object with a named list inside, unlike
    // the items of m_Loot.
    EXPECT_EQ(t->m_Weights.List(), (std::vector<float>{0.5f, 1.5f}));
}

TEST(RecordFields, ABadListIsReportedAndTheSceneNotLoaded) {
    eng::Engine engine;
    // A single number stands where the list of weights belongs.
    const char* scene = R"({ "name": "Bad", "objects": [ { "name": "T", "components": [ {
        "type": "test::Tuned", "m_Weights": 3 } ] } ] })";
    EXPECT_FALSE(engine.Scenes().LoadFromText(scene, "bad.json"));
    // Stops the test here if there are no errors, since the next line reads the first one.
    ASSERT_FALSE(engine.Scenes().LastErrors().empty());
    // The message has to name the field, so that whoever wrote the scene can find the bad entry.
    EXPECT_NE(engine.Scenes().LastErrors()[0].find("m_Weights"), std::string::npos);
}

}  // namespace
