#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Player.h"
#include "game/equipment/EquipmentHandler.h"
#include "game/equipment/EquipmentPhysics.h"
#include "game/equipment/EquipmentPhysicsHandler.h"
#include "game/equipment/FPItemDatabase.h"

namespace Tavrin::equipment_test {

// A player hub with nothing but the first-person rig: no movement writes the hub, so each case
// sets velocity, grounding and activities itself. The bare hands are held and their profile is
// made quiet, so a case switches on only the module it looks at.
class MotionTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;
    using State = EquipmentPhysicsHandler::State;

    void SetUp() override {
        eng::Random::Seed(5);
        FPItemDatabase::ResetDefault();
        ASSERT_TRUE(engine.Scenes().LoadFromText(R"({"name": "MotionRoom", "objects": [
          { "name": "Player", "components": [ { "type": "Tavrin::Player" } ],
            "children": [ { "name": "Rig", "position": [0, 1.6, 0],
              "components": [ { "type": "Tavrin::EquipmentHandler" }, { "type": "Tavrin::EquipmentPhysicsHandler" } ],
              "children": [ { "name": "Pivot", "children": [ { "name": "Model" } ] } ] } ] } ]})",
                                                 "motion_room.json"));
        player = eng::GameObject::Find("Player")->GetComponent<Player>();
        eng::GameObject* rig = eng::GameObject::Find("Rig");
        ASSERT_TRUE(player && rig);
        handler = rig->GetComponent<EquipmentHandler>();
        motion = rig->GetComponent<EquipmentPhysicsHandler>();
        ASSERT_TRUE(handler && motion);
        Frames(1);
        handler->WieldItem(nullptr);
        profile = motion->Profile();
        ASSERT_NE(profile, nullptr) << "the bare hands carry a motion profile";
        Quiet();
    }
    void TearDown() override { FPItemDatabase::ResetDefault(); }

    void Quiet() {
        profile->Sway = {};
        profile->Sway.Enabled = false;
        profile->FallImpact = {};
        profile->WalkStepForce = profile->CrouchStepForce = profile->RunStepForce = {};
        for (EquipmentMotionState* s : States()) {
            *s = {};
            s->Bob.Enabled = false;
            s->Offset.Enabled = false;
        }
    }
    std::array<EquipmentMotionState*, 5> States() {
        return {&profile->IdleState, &profile->WalkState, &profile->RunState, &profile->AimState,
                &profile->CrouchState};
    }
    // One physics step and its frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    // Lets the springs settle back to rest and forget every kick.
    void Settle() {
        Frames(1);
        motion->PositionSpring.Reset();
        motion->RotationSpring.Reset();
    }
    static float Length(eng::Vector3 v) { return glm::length(v); }

    eng::Engine engine;
    Player* player = nullptr;
    EquipmentHandler* handler = nullptr;
    EquipmentPhysicsHandler* motion = nullptr;
    EquipmentPhysics* profile = nullptr;
};

}  // namespace Tavrin::equipment_test
