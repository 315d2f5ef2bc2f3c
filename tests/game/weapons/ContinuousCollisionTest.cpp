#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneManager.h"

namespace Tavrin {
namespace {

// A small body thrown hard at a thin door: with swept collision it stops at the door, without it
// the step that would touch the door jumps over it.
TEST(ContinuousCollisionTest, AFastSmallBodyStopsAtAThinDoorOnlyWhenSwept) {
    struct Case {
        bool continuous;
        bool stopped;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        eng::Engine engine;
        const std::string scene = R"({"name": "Door", "objects": [
          { "name": "Door", "static": true, "position": [2, 1, 0],
            "components": [ { "type": "eng::BoxCollider", "size": [0.04, 2, 2] } ] },
          { "name": "Ball", "position": [0, 1, 0],
            "components": [ { "type": "eng::RigidBody", "mass": 0.4, "useGravity": false,
                              "continuousCollision": )" +
                                  std::string(c.continuous ? "true" : "false") + R"( },
                            { "type": "eng::SphereCollider", "radius": 0.03 } ] } ]})";
        ASSERT_TRUE(engine.Scenes().LoadFromText(scene, "door.json"));
        auto* ball = eng::GameObject::Find("Ball");
        ASSERT_NE(ball, nullptr);
        ball->GetComponent<eng::RigidBody>()->velocity = {45, 0, 0};
        for (int i = 0; i < 25; ++i) engine.Step(0.02f);
        const float x = ball->transform().Position().x;
        EXPECT_EQ(x < 2, c.stopped) << "continuous " << c.continuous << ": the ball ended at x = " << x;
    }
}

}  // namespace
}  // namespace Tavrin
