#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Player.h"
#include "game/player/FirstPersonCamera.h"
#include "game/player/PlayerMovement.h"

namespace Tavrin::body_test {

// The tests feed the player's values themselves: the devices' readers and the look must not
// overwrite them.
inline void QuietInput(eng::GameObject& o) {
    for (const auto& c : o.Components()) {
        const eng::TypeInfo* t = c->Type();
        if (t && (t->name == "Tavrin::PlayerInput_PC" || t->name == "Tavrin::InputControllerMobile" ||
                  t->name == "Tavrin::RotationController"))
            c->SetEnabled(false);
    }
    for (const auto& child : o.Children()) QuietInput(*child);
}

// The test room with its player, stepped headless in frames of one physics step each. Input is fed
// straight into the player's values.
class BodyTestRoom : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;

    void SetUp() override {
        eng::Random::Seed(7);
        const bool loaded = engine.Scenes().Load("TestRoom");
        std::string errors;
        for (const auto& e : engine.Scenes().LastErrors()) errors += e + "\n";
        ASSERT_TRUE(loaded) << errors;
        eng::GameObject* o = eng::GameObject::Find("Player");
        ASSERT_NE(o, nullptr);
        player = o->GetComponent<Player>();
        movement = o->GetComponent<PlayerMovement>();
        controller = o->GetComponent<eng::CharacterController>();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(movement, nullptr);
        ASSERT_NE(controller, nullptr);
        QuietInput(*o);
        Frames(10);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kDt))); }

    // Puts the feet at `feet` facing `yaw` degrees (0 is north, +z) and lets the body come to rest.
    void Place(eng::Vector3 feet, float yaw = 0) {
        player->MoveInput.Set(eng::Vector2(0));
        player->transform().SetPosition(feet + eng::Vector3(0, 0.02f, 0));
        player->transform().SetRotation(eng::Quat::Euler(0, yaw, 0));
        Seconds(1.5f);
    }

    eng::Vector3 Feet() const { return player->transform().Position(); }
    float DesiredSpeed() const {
        const eng::Vector3 v = movement->DesiredVelocityLocal();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }
    float BodySpeed() const {
        const eng::Vector3 v = player->Velocity.Get();
        return std::sqrt(v.x * v.x + v.z * v.z);
    }

    eng::Engine engine;
    Player* player = nullptr;
    PlayerMovement* movement = nullptr;
    eng::CharacterController* controller = nullptr;
};

}  // namespace Tavrin::body_test
