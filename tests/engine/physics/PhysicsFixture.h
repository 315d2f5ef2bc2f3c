#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace physics_test {

// Loads a scene made of the given object list (JSON array items) and fails the test on errors.
inline void LoadObjects(eng::Engine& engine, const std::string& objects) {
    const std::string text = R"({"name": "PhysicsFixture", "objects": [)" + objects + "]}";
    const bool ok = engine.Scenes().LoadFromText(text, "physics-fixture.json");
    std::string errors;
    for (const auto& e : engine.Scenes().LastErrors()) errors += e + "\n";
    ASSERT_TRUE(ok) << errors;
}

template <class T>
T* Find(const char* name) {
    eng::GameObject* o = eng::GameObject::Find(name);
    return o ? o->GetComponent<T>() : nullptr;
}

inline std::string NameOf(const eng::Collider* c);

}  // namespace physics_test

#include "engine/physics/Collider.h"

inline std::string physics_test::NameOf(const eng::Collider* c) {
    return c ? c->gameObject().Name() : "(none)";
}
