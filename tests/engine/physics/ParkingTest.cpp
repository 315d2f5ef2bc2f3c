#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Instantiate.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using eng::Vector3;
using physics_test::NameOf;

// A crate on a dynamic body above a floor. Disabled parts keep their Bullet data switched off in
// the world (pooled objects come and go every shot); these are the ways that can go wrong.
class ParkingTest : public ::testing::Test {
protected:
    void SetUp() override {
        physics_test::LoadObjects(engine, R"(
          { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "eng::BoxCollider", "size": [20, 1, 20] } ] },
          { "name": "Crate", "position": [0, 0.5, 0], "components": [
              { "type": "eng::RigidBody", "mass": 1 }, { "type": "eng::BoxCollider", "size": [1, 1, 1] } ] })");
        crate = eng::GameObject::Find("Crate");
        ASSERT_NE(crate, nullptr);
        Steps(30);  // settled on the floor
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.02f);
    }
    // What a ray straight down at x, z meets first.
    static std::string Below(float x, float z) {
        eng::RayHit hit;
        eng::Physics::Raycast(Vector3(x, 10, z), Vector3(0, -1, 0), &hit, 20);
        return NameOf(hit.collider);
    }
    float Height() const { return crate->transform().Position().y; }
    // A box added to the loaded scene, on a body when it has a mass.
    static eng::GameObject& Box(const char* name, Vector3 position, Vector3 size, float mass = 0) {
        eng::GameObject& o = eng::CreateObject(name);
        o.transform().SetPosition(position);
        if (mass > 0) o.AddComponent<eng::RigidBody>().mass = mass;
        o.AddComponent<eng::BoxCollider>().size = size;
        return o;
    }

    eng::Engine engine;
    eng::GameObject* crate = nullptr;
};

TEST_F(ParkingTest, SwitchedOffPartsAreSeenAsTheirComponentsSay) {
    struct Case {
        const char* name;
        const char* off;  // "object", "body" or "collider"
        const char* seenWhileOff;
        bool fallsWhileOff;  // a static box stays, a body without a shape keeps falling
    };
    const Case cases[] = {
        {"whole object", "object", "Floor", false},
        // The collider stands alone without its body, where the crate was.
        {"body only", "body", "Crate", false},
        {"collider only", "collider", "Floor", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ASSERT_EQ(Below(0, 0), "Crate");
        auto* body = crate->GetComponent<eng::RigidBody>();
        auto* box = crate->GetComponent<eng::BoxCollider>();
        auto set = [&](bool on) {
            if (std::string(c.off) == "object") crate->SetActive(on);
            if (std::string(c.off) == "body") body->SetEnabled(on);
            if (std::string(c.off) == "collider") box->SetEnabled(on);
        };
        set(false);
        const float before = Height();
        Steps(10);
        EXPECT_EQ(Below(0, 0), c.seenWhileOff);
        EXPECT_EQ(Height() < before - 0.01f, c.fallsWhileOff);
        // Back on, it is a falling crate again: lifted, it drops back onto the floor.
        crate->transform().SetPosition(Vector3(0, 3, 0));
        set(true);
        EXPECT_EQ(Below(0, 0), "Crate");
        Steps(100);
        EXPECT_NEAR(Height(), 0.5f, 0.05f);
    }
}

TEST_F(ParkingTest, AnObjectMovedWhileOffComesBackWhereItWasPutAndTouchesWhatIsThere) {
    crate->SetActive(false);
    EXPECT_EQ(eng::PhysicsWorld::Get().ParkedCount(), 2);
    // A second crate now rests where the first one was; the first returns right on top of it.
    Box("Other", Vector3(4, 0.5f, 0), Vector3(1), 1);
    Steps(30);
    crate->transform().SetPosition(Vector3(4, 1.6f, 0));
    crate->SetActive(true);
    EXPECT_EQ(eng::PhysicsWorld::Get().ParkedCount(), 0);
    EXPECT_EQ(Below(4, 0), "Crate");
    EXPECT_EQ(Below(0, 0), "Floor");
    Steps(60);
    // Stacked, not sunk through: the pair between the two was made again.
    EXPECT_NEAR(Height(), 1.5f, 0.1f);
}

TEST_F(ParkingTest, WhatRestsOnASwitchedOffBoxFallsAndDestroyingParkedPartsLeavesNothing) {
    eng::GameObject& shelf = Box("Shelf", Vector3(6, 1, 0), Vector3(2, 0.2f, 2));
    eng::GameObject* can = &Box("Can", Vector3(6, 1.3f, 0), Vector3(0.3f), 1);
    Steps(100);  // asleep on the shelf
    ASSERT_NEAR(can->transform().Position().y, 1.25f, 0.05f);
    shelf.SetActive(false);
    Steps(60);
    EXPECT_NEAR(can->transform().Position().y, 0.15f, 0.05f);
    crate->SetActive(false);
    const int parked = eng::PhysicsWorld::Get().ParkedCount();
    EXPECT_EQ(parked, 3);  // the shelf's collider, the crate's body and collider
    eng::Destroy(crate);
    eng::Destroy(&shelf);
    Steps(2);
    EXPECT_EQ(eng::PhysicsWorld::Get().ParkedCount(), 0);
    EXPECT_EQ(Below(0, 0), "Floor");
}

}  // namespace
