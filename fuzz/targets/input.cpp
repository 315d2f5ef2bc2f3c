// An input.json read as the game reads it, then every button and axis it names driven for a few frames.
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputSystem.h"
#include "support/FuzzWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::FuzzWorkspace::Get().Write("input.json", data, size);
    eng::Engine engine;
    eng::InputSystem& input = engine.GetSubsystem<eng::InputSystem>();
    input.SetBindings(eng::InputBindings::Load(path));
    // A copy, so the loops below walk a list of their own while the engine steps.
    const eng::InputBindings bindings = input.Bindings();
    eng::InputFeed& feed = input.Feed();
    // Everything is held at once, before the first step: buttons by name and also through their
    // bound keys, so both routes into the input system are exercised.
    for (const auto& b : bindings.buttons) {
        feed.HoldButton(b.name);
        for (eng::KeyCode k : b.keys) feed.HoldKey(k);
    }
    for (const auto& a : bindings.axes)
        for (const eng::AxisBinding& source : a.sources) {
            for (eng::KeyCode k : source.positive) feed.HoldKey(k);
            if (source.source == eng::AxisBinding::Source::Gamepad)
                input.Backend().GamepadAxisValue(source.gamepadAxis, 0.6f);
        }
    feed.AddLook(3, -2);
    feed.AddScroll(1);
    // Frame 0 runs with everything held and the feed is released after its queries, so frames 1
    // and 2 ask for the same names after the release. The queries follow the step because that is
    // what moves the input on.
    for (int frame = 0; frame < 3; ++frame) {
        engine.Step(1.0f / 60.0f);
        for (const auto& b : bindings.buttons) eng::Input::GetButtonDown(b.name);
        for (const auto& a : bindings.axes) eng::Input::GetAxis(a.name);
        if (frame == 0) feed.ReleaseAll();
    }
    return 0;
}
