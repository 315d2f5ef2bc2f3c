#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/console/Console.h"
#include "engine/console/ConsoleOverlay.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace overlaytest {

// A fresh engine and console with the in-game console on top, bindings of its own and an 800x600
// screen. Frames run like the app's loop: queued console lines first, then the step.
class OverlayTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    OverlayTest() {
        console.SetEcho(nullptr);
        std::vector<std::string> errors;
        auto b = eng::InputBindings::Parse(nlohmann::json::parse(R"({
            "buttons": { "Console": ["backquote"], "Jump": ["space"], "Pause": ["escape"],
                         "Fire1": ["mouse 0"] },
            "axes": {
                "Vertical": [ { "positive": ["w"], "negative": ["s"], "sensitivity": 0, "gravity": 0 } ],
                "Look X": [ { "mouse": "x", "sensitivity": 1 } ] } })"),
                                           "test.json", errors);
        EXPECT_TRUE(errors.empty());
        eng::InputSystem::Current().SetBindings(std::move(b));
        Feed().SetScreen(800, 600);
        overlay = &engine.GetSubsystem<eng::ConsoleOverlay>();
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            console.RunQueued();
            engine.Step(kFrame);
        }
    }
    // A key or button down for one frame and up again in the next (taps in back-to-back frames
    // would read as one hold).
    void Tap(const std::string& keyOrButton) {
        ASSERT_TRUE(Feed().Press(keyOrButton)) << keyOrButton;
        Frame(2);
    }
    void Type(const std::string& text) {
        Feed().Type(text);
        Frame();
    }
    void Open() {
        Tap("Console");
        ASSERT_TRUE(overlay->IsOpen());
    }
    // Types a line and enters it; it has run once this returns.
    void Enter(const std::string& line) {
        Feed().Type(line);
        Tap("return");
        Frame();
    }

    static eng::InputFeed& Feed() { return eng::Input::Feed(); }
    static eng::InputBackend& Device() { return eng::Input::Backend(); }

    eng::Engine engine;
    eng::Console console{engine};
    eng::ConsoleOverlay* overlay = nullptr;
};

}  // namespace overlaytest
