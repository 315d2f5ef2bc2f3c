/*
 * Checks how animator controllers and clips are loaded: caching, override controllers, error
 * messages, and the controller field of an Animator in a scene. Some tests load assets by path,
 * others parse JSON held in the test, so that a faulty input sits beside the message it must
 * cause. Failing loads are judged by both the empty result and the text logged or collected, which
 * means that rewording a loader message breaks these tests.
 */
#include <gtest/gtest.h>

#include <string>

#include "AnimTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace {
using animtest::Fixture;

// Compares pointers, not contents: two loads of one path must give the same object.
TEST(AnimAssets, LoadedOnceAndSharedUntilTheCacheIsCleared) {
    auto a = eng::AnimatorController::LoadAsset("animations/door.controller.json");
    auto b = eng::AnimatorController::LoadAsset("animations/door.controller.json");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->AssetPath(), "animations/door.controller.json");
    const auto& layer = a->Layers().at(0);
    EXPECT_EQ(layer.name, "Base Layer");
    EXPECT_EQ(layer.states.at(static_cast<size_t>(layer.defaultState)).name, "Closed");
    // The state's clip must be the very object that a direct load of its path returns, so
    // controllers and direct loads share one clip cache.
    auto clip = layer.states.at(static_cast<size_t>(layer.FindState("Opening"))).clip;
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip, eng::AnimationClip::LoadAsset("animations/door_open.json"));
    EXPECT_EQ(clip->name, "door_open");
    eng::Resources::ClearCache();
    // The old controller is still held by `a`, so its address can't be reused and a differing
    // pointer proves that a new object was made.
    EXPECT_NE(eng::AnimatorController::LoadAsset("animations/door.controller.json"), a);
}

TEST(AnimAssets, OverrideFileKeepsTheBaseMachine) {
    auto c = eng::AnimatorController::LoadAsset(Fixture("door_fast.controller.json"));
    ASSERT_TRUE(c);
    // The loader returns the base type; the cast shows that this JSON produced an override
    // controller.
    auto* over = dynamic_cast<eng::AnimatorOverrideController*>(c.get());
    ASSERT_NE(over, nullptr);
    ASSERT_TRUE(over->Base());
    EXPECT_EQ(c->Parameters().size(), over->Base()->Parameters().size());
    const auto& layer = c->Layers().at(0);
    const auto& opening = layer.states.at(static_cast<size_t>(layer.FindState("Opening")));
    // The replaced clip is seen through the ordinary layer data, so code that reads states needs
    // no special case for overrides. The parameter and transition counts must still match the
    // base.
    EXPECT_FLOAT_EQ(opening.clip->length, 0.5f);
    EXPECT_EQ(layer.transitions.size(), over->Base()->Layers().at(0).transitions.size());
}

// One load must report several independent problems: the unreadable clip, the condition on an
// unknown parameter and the missing state. A loader that stopped at its first error would fail
// here. A controller based on itself has to be refused as well, rather than followed without end.
TEST(AnimAssets, BrokenFilesFailWithEveryProblemLogged) {
    eng::LogCapture log;
    EXPECT_FALSE(eng::AnimatorController::LoadAsset(Fixture("broken.controller.json")));
    EXPECT_TRUE(log.Contains("missing_clip.json: cannot be read"));
    EXPECT_TRUE(log.Contains("cannot load clip ./missing_clip.json"));
    EXPECT_TRUE(log.Contains("layers[0].transitions[0].conditions[0]: unknown parameter Opne"));
    EXPECT_TRUE(log.Contains("no state named \"Nowhere\""));
    EXPECT_FALSE(eng::AnimatorController::LoadAsset(Fixture("self_based.controller.json")));
    EXPECT_TRUE(log.Contains("refers to itself"));
    EXPECT_FALSE(eng::AnimatorController::LoadAsset(Fixture("no_such.controller.json")));
}

// Runs small faulty controllers through the parser, pairing each with a fragment of the message it
// must cause. To cover a new rule, add a row whose JSON breaks that rule and is otherwise valid.
TEST(AnimAssets, ControllerProblemsNameTheirPlace) {
    struct Bad {
        const char* json;
        const char* expect;
    };
    // The number rows hold valid JSON that doesn't fit the target type: 1e39 exceeds a float's
    // largest value of about 3.4e38, and 4294967296 is 2^32, beyond an int's 2147483647. They must
    // be reported, not wrapped or turned into infinity.
    const Bad cases[] = {
        {R"({ "layers": [] })", "non-empty array of layers"},
        {R"({ "layers": [ { "states": [] } ] })", "non-empty array of states"},
        {R"({ "parameters": [ { "name": "X", "type": "double" } ], "layers": [ { "states": [ { "name": "A" } ] } ] })",
         "type must be"},
        {R"({ "parameters": [ { "name": "X", "type": "bool" }, { "name": "X", "type": "bool" } ],
              "layers": [ { "states": [ { "name": "A" } ] } ] })",
         "declared twice"},
        {R"({ "parameters": [ { "name": "X", "type": "bool" } ], "layers": [ { "states": [ { "name": "A" } ],
              "transitions": [ { "from": "A", "to": "A", "conditions": [ { "parameter": "X", "mode": "greater", "value": 1 } ] } ] } ] })",
         "does not fit bool parameter X"},
        {R"({ "parameters": [ { "name": "X", "type": "float" } ], "layers": [ { "states": [ { "name": "A" } ],
              "transitions": [ { "from": "A", "to": "A", "conditions": [ { "parameter": "X", "mode": "equals", "value": 1 } ] } ] } ] })",
         "compare int parameters"},
        {R"({ "parameters": [ { "name": "T", "type": "trigger" } ], "layers": [ { "states": [ { "name": "A" } ],
              "transitions": [ { "from": "A", "to": "A", "conditions": [ { "parameter": "T", "mode": "ifNot" } ] } ] } ] })",
         "only be tested with"},
        {R"({ "layers": [ { "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "A" } ] } ] })",
         "needs conditions or an exit time"},
        {R"({ "layers": [ { "states": [ { "name": "A" } ], "transitions": [ { "from": "*", "to": "A", "exitTime": 1 } ] } ] })",
         "cannot wait for an exit time"},
        {R"({ "layers": [ { "states": [ { "name": "A", "speedParameter": "Fast" } ] } ] })",
         "no float parameter named Fast"},
        {R"({ "layers": [ { "states": [ { "name": "A" } ], "defaultState": "B" } ] })",
         "defaultState: no state named B"},
        {R"({ "layers": [ { "states": [ { "name": "A", "clip": 5 } ] } ] })", "clip: expected a clip path"},
        {R"({ "parameters": [ { "name": "X", "type": "float", "default": 1e39 } ],
              "layers": [ { "states": [ { "name": "A" } ] } ] })",
         "default: 1e+39 is beyond a float's range"},
        {R"({ "parameters": [ { "name": "X", "type": "int", "default": 4294967296 } ],
              "layers": [ { "states": [ { "name": "A" } ] } ] })",
         "default: expected a whole number from -2147483648 to 2147483647"},
        {R"({ "parameters": [ { "name": "X", "type": "float" } ], "layers": [ { "states": [ { "name": "A" } ],
              "transitions": [ { "from": "A", "to": "A", "conditions": [ { "parameter": "X", "mode": "greater", "value": -1e300 } ] } ] } ] })",
         "-1e+300 is beyond a float's range"},
        {R"({ "layers": [ { "states": [ { "name": "Any State" } ] } ] })", "reserved"},
        {R"({ "layers": [ { "weight": 0.5, "states": [ { "name": "A" } ] } ] })",
         "base layer always has weight 1"},
        {R"({ "layers": [ { "states": [ { "name": "A", "speeed": 2 } ] } ] })",
         "states[0].speeed: unknown field"},
    };
    for (const auto& c : cases) {
        // The text itself must parse; otherwise the row would test the JSON reader instead of the
        // controller rules.
        auto j = eng::Resources::ParseJson(c.json);
        ASSERT_TRUE(j) << c.json;
        eng::LoadContext ctx;
        ctx.file = "ctl.json";
        // Called directly with a context, so the problems are collected in ctx.errors and the
        // returned controller isn't needed.
        eng::AnimatorController::FromJson(*j, ctx);
        ASSERT_FALSE(ctx.errors.empty()) << c.json;
        bool found = false;
        // A match in one of the errors is enough, so a row may cause further messages without
        // failing.
        for (const auto& e : ctx.errors) found = found || e.find(c.expect) != std::string::npos;
        EXPECT_TRUE(found) << c.expect << " not in: " << ctx.errors.front();
    }
}

TEST(AnimAssets, SceneFieldsReadAndWrite) {
    eng::Engine engine;
    ASSERT_TRUE(engine.Scenes().LoadFromText(R"({ "name": "S", "objects": [
      { "name": "Door", "components": [ { "type": "eng::Animator", "controller": { "asset": "animations/door.controller.json" },
                                          "speed": 0.5, "unscaledTime": true } ] } ] })",
                                             "s.json"));
    auto* anim = eng::GameObject::Find("Door")->GetComponent<eng::Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_FLOAT_EQ(anim->speed, 0.5f);
    EXPECT_TRUE(anim->unscaledTime);
    // No frame has been stepped yet: the default state is already current once the scene is
    // loaded.
    EXPECT_TRUE(anim->IsInState("Closed"));
    const eng::TypeInfo* info = eng::TypeRegistry::Find("eng::Animator");
    ASSERT_NE(info, nullptr);
    // Writing gives back the object form with an "asset" key, the same form the scene used.
    EXPECT_EQ(info->FindField("controller")->write(static_cast<const eng::Component*>(anim)),
              nlohmann::json({{"asset", "animations/door.controller.json"}}));

    // A missing controller keeps the scene from activating, with the reason.
    eng::LogCapture log;
    // Here the controller is given as a plain string, the short form of the same reference. The
    // message names the object's path, the component type and the field, so that a broken scene
    // can be traced.
    EXPECT_FALSE(engine.Scenes().LoadFromText(R"({ "name": "T", "objects": [
      { "name": "Door", "components": [ { "type": "eng::Animator", "controller": "animations/nope.json" } ] } ] })",
                                              "t.json"));
    EXPECT_TRUE(log.Contains("/Door: eng::Animator.controller: cannot load asset animations/nope.json"));
}

TEST(AnimAssets, SetControllerByPath) {
    eng::Engine engine;
    auto& o = eng::CreateObject("Door");
    auto& anim = o.AddComponent<eng::Animator>();
    eng::LogCapture log;
    // A failed load returns false and leaves the controller empty; the next call shows that the
    // animator can still take a valid one.
    EXPECT_FALSE(anim.SetController(std::string("animations/nope.json")));
    EXPECT_FALSE(anim.controller);
    EXPECT_TRUE(anim.SetController(std::string("animations/door.controller.json")));
    EXPECT_TRUE(anim.IsInState("Closed"));
}

}  // namespace
