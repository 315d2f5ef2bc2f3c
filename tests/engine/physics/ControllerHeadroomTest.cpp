/*
 * Walks a character controller towards a low obstacle and checks from its final z whether it got
 * underneath. NorthWalker drives the controller with one Move per frame, and the test builds a
 * scene of floor, soffit and player from JSON for each case.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CharacterController.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using eng::Vector3;

// Walks north at 2 m/s with the 1 m downward push of the player's movement.
class NorthWalker : public eng::Component {
public:
    void OnUpdate() override {
        auto* cc = gameObject().GetComponent<eng::CharacterController>();
        Vector3 m(0, 0, 2 * eng::Time::Delta());
        // The push is metres per frame, not scaled by the frame time, and depends on the result of
        // the previous Move.
        m.y = cc->IsGrounded() ? -1.0f : -0.2f;
        cc->Move(m);
    }
};
ENG_REGISTER_TYPE(NorthWalker, "test::NorthWalker");

// The step-offset lift must not stop the capsule at a lintel or soffit that it fits under unlifted.
TEST(ControllerHeadroomTest, PassesUnderWhatOnlyTheStepLiftWouldHit) {
    struct Case {
        const char* what;
        float height;     // capsule height
        float clearance;  // underside of the obstacle ahead
        bool passes;
    };
    const Case cases[] = {
        {"standing through a 2 m doorway", 1.8f, 2.0f, true},
        {"crouched under a 1.25 m soffit", 1.0f, 1.25f, true},
        {"standing under a 1.3 m soffit", 1.8f, 1.3f, false},
    };
    for (const Case& c : cases) {
        // A new engine for each case, since the scenes reuse the same object names.
        eng::Engine engine;
        const std::string h = std::to_string(c.height), lo = std::to_string(c.clearance);
        // The soffit is 2 m thick, so a centre 1 m above the clearance puts its underside exactly
        // there.
        const std::string mid = std::to_string(c.clearance + 1), centre = std::to_string(c.height / 2);
        physics_test::LoadObjects(
            engine,
            R"({ "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "eng::BoxCollider", "size": [20, 1, 20] } ] },
               { "name": "Soffit", "position": [0, )" +
                mid + R"(, 4], "components": [ { "type": "eng::BoxCollider", "size": [20, 2, 4] } ] },
               { "name": "Player", "position": [0, 0.08, 0], "components": [
                 { "type": "eng::CharacterController", "height": )" +
                h + R"(, "radius": 0.35, "center": [0, )" + centre +
                R"(, 0] }, { "type": "test::NorthWalker" } ] })");
        // Three seconds at 2 m/s is 6 m of free walking.
        for (int i = 0; i < 180; ++i) engine.Step(1.0f / 60.0f);
        const float z = eng::GameObject::Find("Player")->transform().Position().z;
        // The soffit spans z = 2 to 6. Passing 4.5 means being well under it, while a blocked
        // capsule of radius 0.35 stops before 1.65.
        if (c.passes)
            EXPECT_GT(z, 4.5f) << c.what;
        else
            EXPECT_LT(z, 2.0f - 0.3f) << c.what;
    }
}

}  // namespace
