#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

// A fresh engine whose input uses bindings written in the test, so that the tests do not depend on
// the shipped input.json.
class InputFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void Bind(const std::string& json) {
        std::vector<std::string> errors;
        auto b = eng::InputBindings::Parse(nlohmann::json::parse(json), "test.json", errors);
        ASSERT_TRUE(errors.empty()) << errors.front();
        eng::InputSystem::Current().SetBindings(std::move(b));
    }
    void Frame() { engine.Step(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    eng::InputFeed& Feed() { return eng::Input::Feed(); }
    eng::InputBackend& Device() { return eng::Input::Backend(); }

    eng::Engine engine;
};
