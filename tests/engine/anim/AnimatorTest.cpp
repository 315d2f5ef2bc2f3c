/*
 * Runs animators through the engine's frame loop, or through direct Update calls, and checks
 * states, poses, parameters and events. The fixture owns an engine, MakeDoor builds an object with
 * a hinge, and RunFor steps whole frames of 0.02 s. Many expected numbers come from counting
 * frames: the frame that takes a transition doesn't advance the new state, so a trigger followed
 * by 13 frames gives 0.24 s of playback. Changing the step or the order of calls shifts those
 * numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimTestSupport.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"

namespace {
using animtest::ControllerFrom;
using animtest::EventCounter;
using animtest::Fixture;

// 50 frames per second, so half a second is 25 frames.
constexpr float kDt = 0.02f;

// Maps angles above 180 to negative ones: 359.9 becomes -0.1, so a closed door passes a check near
// 0 whichever side of zero rounding leaves it on. The object must have a child named Hinge.
float HingeYaw(eng::GameObject& door) {
    float y = door.FindChild("Hinge")->transform().LocalEulerAngles().y;
    return y > 180 ? y - 360 : y;
}

class AnimatorTest : public ::testing::Test {
protected:
    // A door root with a "Hinge" child, an animator and an event counter.
    eng::Animator& MakeDoor(std::shared_ptr<eng::AnimatorController> controller, const char* name = "Door") {
        eng::GameObject& door = eng::CreateObject(name);
        eng::CreateObject("Hinge", &door);
        door.AddComponent<EventCounter>();
        auto& a = door.AddComponent<eng::Animator>();
        // Set after the component was added and before a frame has run, so a test can still change
        // the hinge's rest position or set parameters first.
        a.controller = std::move(controller);
        return a;
    }
    void RunFor(float seconds, float dt = kDt) {
        // Adding a half rounds to the nearest frame; plain truncation could lose one when the
        // division lands just under a whole number. 0.25 s is 12.5 frames and runs as 13.
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
    // GoogleTest builds a new fixture for each test, so every test starts with its own engine.
    eng::Engine engine;
};

// Follows one door through the whole chain: idle while closed, opening on the trigger, opened by
// exit time. The scene is loaded from text, so component creation by type name is covered too.
TEST_F(AnimatorTest, DoorFollowsTriggerThenExitTime) {
    const std::string scene = R"({ "name": "Doors", "objects": [
      { "name": "Door", "components": [
          { "type": "test::EventCounter" },
          { "type": "eng::Animator", "controller": ")" +
                              Fixture("door.controller.json") + R"(" } ],
        "children": [ { "name": "Hinge" } ] } ] })";
    ASSERT_TRUE(engine.Scenes().LoadFromText(scene, "doors.json"));
    eng::GameObject* door = eng::GameObject::Find("Door");
    ASSERT_NE(door, nullptr);
    auto* anim = door->GetComponent<eng::Animator>();
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(anim->controller);

    RunFor(0.5f);
    EXPECT_TRUE(anim->IsInState("Closed"));
    EXPECT_NEAR(HingeYaw(*door), 0, 1e-4f);

    anim->SetTrigger("Open");
    // One frame is enough to leave Closed. It enters Opening at time 0, which is why the 25 frames
    // after it give exactly half of the one-second clip and 45 of its 90 degrees.
    engine.Step(kDt);
    EXPECT_TRUE(anim->IsInState("Opening"));
    EXPECT_EQ(anim->GetCurrentStateName(), "Opening");
    EXPECT_FALSE(anim->IsTriggerSet("Open")) << "the transition consumes its trigger";

    RunFor(0.5f);
    EXPECT_TRUE(anim->IsInState("Opening"));
    EXPECT_NEAR(anim->GetNormalizedTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(HingeYaw(*door), 45, 0.1f);

    RunFor(0.5f);
    EXPECT_TRUE(anim->IsInState("Opened"));
    EXPECT_EQ(door->GetComponent<EventCounter>()->Count("OnHalfOpen"), 1);
    EXPECT_NEAR(HingeYaw(*door), 90, 1e-3f);
    RunFor(1.0f);
    EXPECT_TRUE(anim->IsInState("Opened"));
    EXPECT_NEAR(HingeYaw(*door), 90, 1e-3f);
    // Another second in Opened must neither move the hinge nor fire the event of the finished clip
    // again.
    EXPECT_EQ(door->GetComponent<EventCounter>()->Count("OnHalfOpen"), 1);

    // A trigger no transition of the current state uses stays set.
    anim->SetTrigger("Open");
    RunFor(0.2f);
    EXPECT_TRUE(anim->IsTriggerSet("Open"));
    anim->ResetTrigger("Open");
    EXPECT_FALSE(anim->IsTriggerSet("Open"));
}

// Uses the game's own door asset, whose triggers are the lower-case "open" and "close", unlike the
// fixture's "Open". The 1.4 s leave time for the swing and the change of state after it.
TEST_F(AnimatorTest, ContentDoorOpensAndCloses) {
    auto controller = eng::AnimatorController::LoadAsset("animations/door.controller.json");
    ASSERT_TRUE(controller);
    auto& anim = MakeDoor(controller);
    engine.Step(kDt);
    anim.SetTrigger("open");
    RunFor(1.4f);
    EXPECT_TRUE(anim.IsInState("Opened"));
    EXPECT_NEAR(HingeYaw(anim.gameObject()), 90, 1e-3f);
    anim.SetTrigger("close");
    RunFor(1.4f);
    EXPECT_TRUE(anim.IsInState("Closed"));
    EXPECT_NEAR(HingeYaw(anim.gameObject()), 0, 1e-3f);
}

// The animated hinge carries the leaf's collider with it: a ray through the doorway is stopped while
// the door is shut and passes once it has swung open, and is stopped again after it closes.
TEST_F(AnimatorTest, OpenedDoorNoLongerBlocksARayThroughTheDoorway) {
    auto controller = eng::AnimatorController::LoadAsset("animations/door.controller.json");
    ASSERT_TRUE(controller);
    auto& anim = MakeDoor(controller);
    // The leaf: 1 m wide from the hinge along +x, 5 cm thick.
    eng::GameObject& leaf = eng::CreateObject("Leaf", anim.gameObject().FindChild("Hinge"));
    // Centred half its width from the hinge, the leaf spans x from 0 to 1 and y from 0 to 2.
    // Turned by 90 degrees it lies along the z axis, within 0.025 of x = 0.
    leaf.transform().SetLocalPosition({0.5f, 1, 0});
    leaf.AddComponent<eng::BoxCollider>().size = {1, 2, 0.05f};
    auto blocked = [] {
        eng::RayHit hit;
        // Crosses the doorway at x = 0.5 from z = -2 to z = 2: through the middle of the shut
        // leaf, and well beside the open one.
        return eng::Physics::Raycast({0.5f, 1, -2}, {0, 0, 1}, &hit, 4);
    };
    engine.Step(kDt);
    EXPECT_TRUE(blocked()) << "shut";
    anim.SetTrigger("open");
    RunFor(1.4f);
    ASSERT_TRUE(anim.IsInState("Opened"));
    EXPECT_FALSE(blocked()) << "open";
    anim.SetTrigger("close");
    RunFor(1.4f);
    EXPECT_TRUE(blocked()) << "shut again";
}

// A small state machine with a condition of each mode used by the two tests below. Idle is listed
// first and there is no defaultState, so it is where the machine starts. The Dead transition
// leaves from any state, and its clip shrinks the object's height from 1 to 0.25 over a second.
const char* kCreature = R"({
  "parameters": [ { "name": "Dead", "type": "bool" }, { "name": "Speed", "type": "float" },
                  { "name": "Mood", "type": "int" }, { "name": "Hit", "type": "trigger" } ],
  "layers": [ { "states": [
      { "name": "Idle", "clip": { "loop": true, "length": 1, "curves": [] } },
      { "name": "Walk", "clip": { "loop": true, "length": 1, "curves": [] } },
      { "name": "Angry" }, { "name": "Flinch" },
      { "name": "Dead", "clip": { "length": 1, "curves": [ { "property": "localScale.y", "keys": [[0, 1], [1, 0.25]] } ] } } ],
    "transitions": [
      { "from": "Any State", "to": "Dead", "conditions": [ { "parameter": "Dead", "mode": "if" } ] },
      { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "Speed", "mode": "greater", "value": 0.1 } ] },
      { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "Speed", "mode": "less", "value": 0.1 } ] },
      { "from": "Idle", "to": "Angry", "conditions": [ { "parameter": "Mood", "mode": "equals", "value": 3 } ] },
      { "from": "Angry", "to": "Idle", "conditions": [ { "parameter": "Mood", "mode": "notEquals", "value": 3 } ] },
      { "from": "Idle", "to": "Flinch", "conditions": [ { "parameter": "Hit", "mode": "if" },
                                                       { "parameter": "Dead", "mode": "ifNot" } ] },
      { "from": "Flinch", "to": "Idle", "exitTime": 1 }
    ] } ] })";

// The steps share one animator and build on each other: each starts in the state and with the
// parameters that the one before it left, so reordering them changes the results.
TEST_F(AnimatorTest, ConditionsOfEveryKind) {
    auto& anim = MakeDoor(ControllerFrom(kCreature), "Creature");
    struct Step {
        const char* what;
        std::function<void(eng::Animator&)> set;
        float seconds;
        const char* expect;
    };
    // The 1.1 s waits outlast the one-second Idle clip, showing that looping alone causes no
    // transition. At the threshold, 0.1 is not greater than 0.1, so Idle stays. Flinch has no clip
    // but still takes time: it is current after 0.5 s and has reached its exit time 0.6 s later.
    const std::vector<Step> steps = {
        {"nothing set", [](auto&) {}, 1.1f, "Idle"},
        {"speed at the threshold is not greater", [](auto& a) { a.SetFloat("Speed", 0.1f); }, 1.1f, "Idle"},
        {"speed above", [](auto& a) { a.SetFloat("Speed", 0.5f); }, 0.1f, "Walk"},
        {"speed below", [](auto& a) { a.SetFloat("Speed", 0.0f); }, 0.1f, "Idle"},
        {"mood 2", [](auto& a) { a.SetInteger("Mood", 2); }, 0.1f, "Idle"},
        {"mood equals 3", [](auto& a) { a.SetInteger("Mood", 3); }, 0.1f, "Angry"},
        {"mood not 3", [](auto& a) { a.SetInteger("Mood", 4); }, 0.1f, "Idle"},
        {"hit", [](auto& a) { a.SetTrigger("Hit"); }, 0.5f, "Flinch"},
        {"flinch ends at its exit time", [](auto&) {}, 0.6f, "Idle"},
    };
    for (const auto& s : steps) {
        s.set(anim);
        RunFor(s.seconds);
        EXPECT_EQ(anim.GetCurrentStateName(), s.expect) << s.what;
    }
    // Taking the Flinch transition used up the trigger, although that transition also tests a
    // second condition.
    EXPECT_FALSE(anim.IsTriggerSet("Hit"));
}

TEST_F(AnimatorTest, BoolFromAnyStateWinsAndDoesNotRestartItself) {
    auto& anim = MakeDoor(ControllerFrom(kCreature), "Creature");
    anim.SetFloat("Speed", 1);
    RunFor(0.2f);
    ASSERT_TRUE(anim.IsInState("Walk"));
    // Speed is still 1, so Walk has no reason of its own to end; the change comes from the Any
    // State transition.
    anim.SetBool("Dead", true);
    engine.Step(kDt);
    EXPECT_TRUE(anim.IsInState("Dead"));
    RunFor(0.5f);
    // Still true, but the state is not re-entered every frame.
    EXPECT_TRUE(anim.IsInState("Dead"));
    // 25 frames after entry the clip is half done, so the height is 1 - 0.5 * 0.75 = 0.625. If the
    // state were entered anew each frame, the time would stay near 0.
    EXPECT_NEAR(anim.GetNormalizedTime(), 0.5f, 1e-3f);
    EXPECT_NEAR(anim.transform().LocalScale().y, 0.625f, 1e-3f);
    // A trigger tested together with a false condition stays set.
    anim.SetTrigger("Hit");
    RunFor(1.0f);
    EXPECT_TRUE(anim.IsInState("Dead"));
    EXPECT_TRUE(anim.IsTriggerSet("Hit"));
    // The clip doesn't loop, so after its end the height holds at the last key.
    EXPECT_NEAR(anim.transform().LocalScale().y, 0.25f, 1e-4f);
}

// The same three events, at the start, middle and end, in a looping clip and in one that plays
// once. Loop comes first and is therefore the default state.
const char* kEvents = R"({
  "layers": [ { "states": [
      { "name": "Loop", "clip": { "loop": true, "length": 1, "events": [
          { "time": 0, "method": "AtStart" }, { "time": 0.5, "method": "AtHalf" }, { "time": 1, "method": "AtEnd" } ] } },
      { "name": "Once", "clip": { "length": 1, "events": [
          { "time": 0, "method": "AtStart" }, { "time": 0.5, "method": "AtHalf" }, { "time": 1, "method": "AtEnd" } ] } } ] } ] })";

// Counts events for different step sizes; the totals must depend on the time covered, not on how
// it was cut into frames.
TEST_F(AnimatorTest, EventsFireOncePerPass) {
    struct Case {
        const char* name;
        const char* state;
        std::vector<float> frames;
        int start, half, end;
    };
    // In a loop the end of one pass is also the start of the next. Four steps of 0.25 land exactly
    // on 1, so AtEnd fires once and AtStart twice. One step of 2.5 passes the starts at 0, 1 and
    // 2, the halves at 0.5, 1.5 and 2.5, and the ends at 1 and 2: 3, 3 and 2. Steps of 0.25 and
    // 0.125 are exact in binary, so no rounding moves these boundaries.
    const std::vector<Case> cases = {
        {"small steps over one loop", "Loop", std::vector<float>(4, 0.25f), 2, 1, 1},
        {"small steps over three loops", "Loop", std::vector<float>(12, 0.25f), 4, 3, 3},
        {"one step jumping over an event", "Loop", {0.75f}, 1, 1, 0},
        {"one big step over two and a half loops", "Loop", {2.5f}, 3, 3, 2},
        {"uneven steps", "Loop", {0.3f, 0.3f, 0.3f, 0.3f}, 2, 1, 1},
        {"a clip that does not loop, small steps", "Once", std::vector<float>(40, 0.125f), 1, 1, 1},
        {"a clip that does not loop, one big step", "Once", {5.0f}, 1, 1, 1},
    };
    // Raises the limit on a frame's length, so that the 2.5 s step at the end of the test reaches
    // the animator whole.
    eng::Time::SetMaxDelta(10);
    int n = 0;
    for (const auto& c : cases) {
        // A new object per case, so the counts start from zero and no playback time carries over.
        auto& anim = MakeDoor(ControllerFrom(kEvents), ("Obj" + std::to_string(n++)).c_str());
        anim.Play(c.state);
        auto& counter = *anim.gameObject().GetComponent<EventCounter>();
        // Calls the animator directly, without the engine's frame, so it gets exactly these steps.
        for (float dt : c.frames) anim.Update(dt);
        EXPECT_EQ(counter.Count("AtStart"), c.start) << c.name;
        EXPECT_EQ(counter.Count("AtHalf"), c.half) << c.name;
        EXPECT_EQ(counter.Count("AtEnd"), c.end) << c.name;
        eng::Destroy(anim.gameObject());
    }
    // The same through the frame: a long frame does not skip events.
    auto& anim = MakeDoor(ControllerFrom(kEvents), "Framed");
    auto& counter = *anim.gameObject().GetComponent<EventCounter>();
    engine.Step(2.5f);
    EXPECT_EQ(counter.Count("AtHalf"), 3);
    EXPECT_EQ(counter.Count("AtEnd"), 2);
}

TEST_F(AnimatorTest, EventHandlersMayChangeOrDestroyTheAnimator) {
    auto& anim = MakeDoor(ControllerFrom(kEvents), "Victim");
    auto& counter = *anim.gameObject().GetComponent<EventCounter>();
    // The handler changes state in the middle of an update. The one-second step would go on to
    // AtEnd at time 1, but after the jump to Once that event belongs to a pass no longer playing.
    counter.onEvent = [&](const std::string& m) {
        if (m == "AtHalf") anim.Play("Once", 0, 0.9f);
    };
    anim.Update(1.0f);
    EXPECT_EQ(counter.Count("AtHalf"), 1);
    EXPECT_EQ(counter.Count("AtEnd"), 0) << "the rest of the old pass is dropped";
    EXPECT_TRUE(anim.IsInState("Once"));
    // From 0.9 the clip runs past its end at 1, so AtEnd fires once, this time for the new state.
    anim.Update(0.2f);
    EXPECT_EQ(counter.Count("AtEnd"), 1);

    // Kept as a pointer and captured by value for the handler. After the step below, `anim` and
    // `counter` refer to a destroyed object and must not be used.
    eng::GameObject* obj = &anim.gameObject();
    counter.counts.clear();
    counter.onEvent = [obj](const std::string&) { eng::Destroy(obj); };
    // Starting at time 0 makes AtStart the first event, so the object is destroyed with almost
    // three loops of the step still to play.
    anim.Play("Loop", 0, 0);
    eng::Time::SetMaxDelta(10);
    engine.Step(3.0f);  // the first event destroys the object: no more events for it
    EXPECT_EQ(eng::GameObject::Find("Victim"), nullptr);
}

// Covers the kinds of target a curve can have: single axes, a whole vector, component fields of
// type float, bool and int, and an object's active flag. Paths are relative to the animator's
// object, and fields are named by registered type and field.
TEST_F(AnimatorTest, ClipMovesChildrenAndComponentFields) {
    auto controller = ControllerFrom(R"({ "layers": [ { "states": [ { "name": "Swing", "clip": {
        "length": 2,
        "curves": [
          { "path": "Frame/Panel", "property": "localPosition.x", "keys": [[0, 0], [2, 1]] },
          { "path": "Frame/Panel", "property": "localEulerAngles.y", "keys": [[0, 0], [2, 90]] },
          { "path": "Frame/Panel", "property": "localScale", "keys": [[0, [1, 1, 1]], [2, [2, 2, 2]]] },
          { "path": "Lamp", "property": "test::Glow.intensity", "interpolation": "smooth", "keys": [[0, 1], [2, 0]] },
          { "path": "Lamp", "property": "test::Glow.lit", "keys": [[0, 1], [1, 0]] },
          { "path": "Lamp", "property": "test::Glow.level", "keys": [[0, 0], [2, 4]] },
          { "path": "Sparks", "property": "active", "keys": [[0, 0], [1.5, 1]] }
        ] } } ] } ] })");
    eng::GameObject& root = eng::CreateObject("Wardrobe");
    // Moved away from the origin to tell local from world: at half time the panel's local x is 0.5
    // and its world x is 10.5.
    root.transform().SetPosition({10, 0, 0});
    eng::GameObject& frame = eng::CreateObject("Frame", &root);
    eng::GameObject& panel = eng::CreateObject("Panel", &frame);
    // The y of 1 has no curve, so it must survive the animation of x.
    panel.transform().SetLocalPosition({0, 1, 0.5f});
    auto& lamp = eng::CreateObject("Lamp", &root).AddComponent<animtest::Glow>();
    eng::GameObject& sparks = eng::CreateObject("Sparks", &root);
    auto& anim = root.AddComponent<eng::Animator>();
    anim.controller = controller;

    // After 1 s the two-second curves are halfway: 45 degrees, scale 1.5, level 2. The smooth
    // curve also passes 0.5 at its middle. The lit key at 1 s has been reached, while the sparks
    // wait for theirs at 1.5 s.
    RunFor(1.0f);
    EXPECT_NEAR(panel.transform().LocalPosition().x, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(panel.transform().LocalPosition().y, 1) << "axes no curve drives keep their value";
    EXPECT_NEAR(panel.transform().Position().x, 10.5f, 1e-3f);
    EXPECT_NEAR(panel.transform().LocalEulerAngles().y, 45, 0.05f);
    EXPECT_NEAR(panel.transform().LocalScale().z, 1.5f, 1e-3f);
    EXPECT_NEAR(lamp.intensity, 0.5f, 1e-3f);
    EXPECT_FALSE(lamp.lit);
    EXPECT_EQ(lamp.level, 2);
    EXPECT_FALSE(sparks.ActiveSelf());
    // Now at 2.2 s, past the clip's end, so each curve holds its last key.
    RunFor(1.2f);
    EXPECT_TRUE(sparks.ActiveSelf());
    EXPECT_NEAR(panel.transform().LocalPosition().x, 1, 1e-5f);
    EXPECT_NEAR(lamp.intensity, 0, 1e-5f);
    EXPECT_EQ(lamp.level, 4);

    // The pose is written every frame, so offsets added between frames do not accumulate.
    for (int i = 0; i < 10; ++i) {
        // Ten pushes of 1 would leave x at 11 if the animator added to the current value instead
        // of writing its own.
        panel.transform().SetLocalPosition(panel.transform().LocalPosition() + eng::Vector3(1, 0, 0));
        engine.Step(kDt);
    }
    EXPECT_NEAR(panel.transform().LocalPosition().x, 1, 1e-5f);
}

// Rest has no curves, yet leaving Lifted must undo what Lifted wrote; otherwise the hinge would
// stay at 2.
TEST_F(AnimatorTest, PropertiesOfOtherStatesReturnToRest) {
    auto controller = ControllerFrom(R"({ "parameters": [ { "name": "Lift", "type": "bool" } ],
      "layers": [ { "states": [
        { "name": "Rest" },
        { "name": "Lifted", "clip": { "curves": [ { "path": "Hinge", "property": "localPosition.y", "keys": [[0, 2]] } ] } } ],
      "transitions": [
        { "from": "Rest", "to": "Lifted", "conditions": [ { "parameter": "Lift", "mode": "if" } ] },
        { "from": "Lifted", "to": "Rest", "conditions": [ { "parameter": "Lift", "mode": "ifNot" } ] } ] } ] })");
    auto& anim = MakeDoor(controller);
    eng::Transform& hinge = anim.gameObject().FindChild("Hinge")->transform();
    // Placed before the first frame, so that 0.5 is the rest value the animator has to return to.
    hinge.SetLocalPosition({0, 0.5f, 0});
    engine.Step(kDt);
    anim.SetBool("Lift", true);
    // The transition has no duration, so a single frame both changes the state and shows the full
    // pose.
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(hinge.LocalPosition().y, 2);
    anim.SetBool("Lift", false);
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(hinge.LocalPosition().y, 0.5f);
}

// Both clips hold a constant value, 0 in A and 10 in B, so the hinge's x shows directly how far
// the fade has come.
TEST_F(AnimatorTest, CrossFadeBlendsBothStates) {
    auto controller = ControllerFrom(R"({ "parameters": [ { "name": "Go", "type": "trigger" } ],
      "layers": [ { "states": [
        { "name": "A", "clip": { "curves": [ { "path": "Hinge", "property": "localPosition.x", "keys": [[0, 0]] } ] } },
        { "name": "B", "clip": { "curves": [ { "path": "Hinge", "property": "localPosition.x", "keys": [[0, 10]] } ] } } ],
      "transitions": [ { "from": "A", "to": "B", "duration": 0.5, "fixedDuration": true,
                         "conditions": [ { "parameter": "Go", "mode": "if" } ] } ] } ] })");
    auto& anim = MakeDoor(controller);
    eng::Transform& hinge = anim.gameObject().FindChild("Hinge")->transform();
    anim.SetTrigger("Go");
    engine.Step(kDt);
    EXPECT_TRUE(anim.IsInTransition());
    EXPECT_EQ(anim.GetNextStateName(), "B");
    // 12 frames into a fade of 0.5 s: 0.24 / 0.5 = 0.48, and 0.48 of the way from 0 to 10 is 4.8.
    // The next 15 frames bring it to 0.54 s, past the end.
    RunFor(0.24f);
    EXPECT_TRUE(anim.IsInState("A")) << "the source is current until the fade ends";
    EXPECT_NEAR(hinge.LocalPosition().x, 4.8f, 0.05f);
    RunFor(0.3f);
    EXPECT_FALSE(anim.IsInTransition());
    EXPECT_TRUE(anim.IsInState("B"));
    EXPECT_FLOAT_EQ(hinge.LocalPosition().x, 10);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndTime) {
    auto& anim = MakeDoor(eng::AnimatorController::LoadAsset(Fixture("door.controller.json")));
    // Play takes effect at once; the state can be asked for before a frame has run, by its own
    // name or with the layer's name in front.
    anim.Play("Opening", 0, 0.5f);
    EXPECT_TRUE(anim.IsInState("Opening"));
    EXPECT_TRUE(anim.IsInState("Base Layer.Opening"));
    engine.Step(kDt);
    // Unlike a transition, Play lets the next frame advance the state: 0.52 of 90 degrees is 46.8.
    // Five more frames lead to the 0.62 below.
    EXPECT_NEAR(HingeYaw(anim.gameObject()), 46.8f, 0.05f);
    // The default time keeps a playing state going; an explicit one restarts it.
    RunFor(0.1f);
    anim.Play("Opening");
    EXPECT_NEAR(anim.GetNormalizedTime(), 0.62f, 1e-3f);
    anim.Play("Opening", -1, 0);
    EXPECT_NEAR(anim.GetNormalizedTime(), 0, 1e-6f);
    // Play at the end of a state.
    anim.Play("Opening", 0, 1);
    // At normalized time 1 the exit time is already met, so the next frame moves on to Opened.
    engine.Step(kDt);
    EXPECT_TRUE(anim.IsInState("Opened"));

    eng::LogCapture log;
    // An unknown state leaves the current one playing and logs a warning.
    anim.Play("Ajar");
    EXPECT_TRUE(anim.IsInState("Opened"));
    EXPECT_TRUE(log.Contains("no state named Ajar"));
}

// Code that drives an animator must work on an object without a controller: setting a parameter
// creates it, and Play remembers the state's name.
TEST_F(AnimatorTest, WithoutControllerParametersAndPlayAreStillKept) {
    eng::GameObject& o = eng::CreateObject("Plain");
    auto& anim = o.AddComponent<eng::Animator>();
    eng::LogCapture log;
    anim.SetFloat("Get Hit Amount", 0.75f);
    anim.SetTrigger("Get Hit");
    anim.SetBool("Show", true);
    anim.SetInteger("Index", 3);
    anim.Play("Wield", -1, 0);
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(anim.GetFloat("Get Hit Amount"), 0.75f);
    EXPECT_TRUE(anim.IsTriggerSet("Get Hit"));
    EXPECT_TRUE(anim.GetBool("Show"));
    EXPECT_EQ(anim.GetInteger("Index"), 3);
    EXPECT_TRUE(anim.IsInState("Wield"));
    EXPECT_EQ(log.Lines().size(), 0u) << "no controller is not an error";
    // A value of the wrong type is refused.
    anim.SetFloat("Show", 1);
    EXPECT_TRUE(log.Contains("parameter Show is a bool, not a float"));
    // A bool isn't converted: reading it as a float gives 0.
    EXPECT_FLOAT_EQ(anim.GetFloat("Show"), 0);
}

TEST_F(AnimatorTest, UndeclaredParametersWarnOnceAndAreKept) {
    auto& anim = MakeDoor(eng::AnimatorController::LoadAsset(Fixture("door.controller.json")));
    eng::LogCapture log;
    anim.SetFloat("Wield Speed", 2);
    anim.SetFloat("Wield Speed", 3);
    // Set twice but reported once, so a parameter written every frame doesn't flood the log.
    EXPECT_EQ(log.Count("the controller has no parameter Wield Speed"), 1);
    EXPECT_FLOAT_EQ(anim.GetFloat("Wield Speed"), 3);
    // Keeping a value doesn't declare it: HasParameter still answers for the controller's own
    // list.
    EXPECT_FALSE(anim.HasParameter("Wield Speed"));
    EXPECT_TRUE(anim.HasParameter("Open"));
}

// Compares the plain controller with two overrides of it, one built in code and one loaded from
// JSON.
TEST_F(AnimatorTest, OverrideControllerSwapsClips) {
    auto base = eng::AnimatorController::LoadAsset(Fixture("door.controller.json"));
    ASSERT_TRUE(base);
    auto fast = eng::AnimationClip::LoadAsset(Fixture("door_open_fast.json"));
    ASSERT_TRUE(fast);
    auto over = std::make_shared<eng::AnimatorOverrideController>(base);
    over->ApplyOverrides({{eng::AnimationClip::LoadAsset(Fixture("door_open.json")), fast}});

    auto& plain = MakeDoor(base, "Plain");
    auto& swapped = MakeDoor(over, "Swapped");
    auto& fromFile =
        MakeDoor(eng::AnimatorController::LoadAsset(Fixture("door_fast.controller.json")), "FromFile");
    ASSERT_TRUE(fromFile.controller);
    for (auto* a : {&plain, &swapped, &fromFile}) a->SetTrigger("Open");
    // 13 frames, the first of which takes the trigger, leave 0.24 s of motion. Both clips turn at
    // 90 degrees per second, so both hinges stand at 21.6; the fast clip differs in ending at half
    // a second.
    RunFor(0.25f);
    EXPECT_NEAR(HingeYaw(plain.gameObject()), 21.6f, 0.1f);
    EXPECT_NEAR(HingeYaw(swapped.gameObject()), 21.6f, 0.1f) << "the fast clip reaches 45 in half the time";
    // 15 more frames make 0.54 s: past the end of the fast clip, but about halfway through the
    // normal one.
    RunFor(0.3f);
    EXPECT_TRUE(plain.IsInState("Opening"));
    EXPECT_TRUE(swapped.IsInState("Opened")) << "exit time follows the shorter clip";
    EXPECT_TRUE(fromFile.IsInState("Opened"));
    EXPECT_NEAR(HingeYaw(swapped.gameObject()), 90, 1e-3f) << "states that are not swapped keep their clip";

    // Swapping while playing: the next frame uses the new clip, rest poses are kept.
    swapped.Play("Opening", 0, 0);
    // A null replacement removes an override, which brings the one-second clip back. After 0.5 s
    // the door is halfway at 45 degrees and still opening; with the fast clip it would already be
    // Opened.
    over->Override(fast, nullptr);
    over->Override(eng::AnimationClip::LoadAsset(Fixture("door_open.json")), nullptr);
    RunFor(0.5f);
    EXPECT_TRUE(swapped.IsInState("Opening"));
    EXPECT_NEAR(HingeYaw(swapped.gameObject()), 45, 0.5f);
}

TEST_F(AnimatorTest, DisabledAnimatorFreezes) {
    auto& anim = MakeDoor(eng::AnimatorController::LoadAsset(Fixture("door.controller.json")));
    anim.SetTrigger("Open");
    RunFor(0.4f);
    const float yaw = HingeYaw(anim.gameObject());
    const float t = anim.GetNormalizedTime();
    anim.SetEnabled(false);
    // A disabled animator is taken out of the subsystem's count, not merely skipped.
    EXPECT_EQ(engine.GetSubsystem<eng::Animation>().AnimatorCount(), 0u);
    // Long enough for the clip to finish if time still ran.
    RunFor(2.0f);
    EXPECT_TRUE(anim.IsInState("Opening"));
    EXPECT_FLOAT_EQ(anim.GetNormalizedTime(), t);
    EXPECT_FLOAT_EQ(HingeYaw(anim.gameObject()), yaw);
    anim.SetEnabled(true);
    // Playback resumes where it stopped: 0.2 s are added to the old time, and the two seconds
    // spent disabled are not caught up.
    RunFor(0.2f);
    EXPECT_NEAR(anim.GetNormalizedTime(), t + 0.2f, 1e-3f);
    // Deactivating the object freezes it too.
    anim.gameObject().SetActive(false);
    // The clip is a little past half here, so another running second would have ended in Opened.
    RunFor(1.0f);
    anim.gameObject().SetActive(true);
    EXPECT_TRUE(anim.IsInState("Opening"));
}

// The state's speed, its speed parameter and the animator's speed are multiplied. First 0.5 * 2 *
// 1 = 1, so one second is a quarter of the four-second clip. Then 0.5 * 4 * 2 = 4 adds a full
// loop, and the normalized time counts on to 1.25 instead of wrapping.
TEST_F(AnimatorTest, SpeedsMultiply) {
    auto controller = ControllerFrom(R"({ "parameters": [ { "name": "Rate", "type": "float", "default": 2 } ],
      "layers": [ { "states": [ { "name": "Run", "speed": 0.5, "speedParameter": "Rate",
                                  "clip": { "loop": true, "length": 4, "curves": [] } } ] } ] })");
    auto& anim = MakeDoor(controller);
    RunFor(1.0f);
    EXPECT_NEAR(anim.GetNormalizedTime(), 0.25f, 1e-3f);
    anim.speed = 2;
    anim.SetFloat("Rate", 4);
    RunFor(1.0f);
    EXPECT_NEAR(anim.GetNormalizedTime(), 1.25f, 1e-3f);
}

TEST_F(AnimatorTest, UpperLayerBlendsByWeight) {
    auto controller = ControllerFrom(R"({ "layers": [
        { "states": [ { "name": "Low", "clip": { "curves": [ { "path": "Hinge", "property": "localPosition.y", "keys": [[0, 0]] } ] } } ] },
        { "name": "Arms", "weight": 0.25, "states": [ { "name": "High", "clip": { "curves": [
            { "path": "Hinge", "property": "localPosition.y", "keys": [[0, 8]] } ] } } ] } ] })");
    auto& anim = MakeDoor(controller);
    engine.Step(kDt);
    eng::Transform& hinge = anim.gameObject().FindChild("Hinge")->transform();
    // The upper layer is blended over the lower by its weight: 0 + 0.25 * (8 - 0) = 2. At weight 1
    // it replaces the lower value completely.
    EXPECT_FLOAT_EQ(hinge.LocalPosition().y, 2);
    anim.SetLayerWeight(1, 1);
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(hinge.LocalPosition().y, 8);
    EXPECT_TRUE(anim.IsInState("High", 1));
}

// A copy shares the controller object but has its own state, triggers and hinge, so opening the
// copy must not move the original.
TEST_F(AnimatorTest, CopiesAnimateTheirOwnChildren) {
    auto& anim = MakeDoor(eng::AnimatorController::LoadAsset(Fixture("door.controller.json")));
    engine.Step(kDt);
    eng::GameObject* copy = eng::Instantiate(anim.gameObject());
    ASSERT_NE(copy, nullptr);
    auto* copyAnim = copy->GetComponent<eng::Animator>();
    ASSERT_NE(copyAnim, nullptr);
    EXPECT_EQ(copyAnim->controller, anim.controller);
    copyAnim->SetTrigger("Open");
    // One frame for the trigger and a second for the clip, with a few frames to spare for reaching
    // Opened.
    RunFor(1.2f);
    EXPECT_NEAR(HingeYaw(*copy), 90, 1e-3f);
    EXPECT_NEAR(HingeYaw(anim.gameObject()), 0, 1e-3f);
}

}  // namespace
