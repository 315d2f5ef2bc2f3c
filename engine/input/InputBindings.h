#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/input/AxisBinding.h"
#include "engine/input/KeyCode.h"

namespace eng {

// Named buttons and axes and what drives them, as read from content/input.json:
//   { "buttons": { "Jump": ["space", "gamepad a"] },
//     "axes": { "Horizontal": [ { "positive": ["d"], "negative": ["a"], "gravity": 3, "snap": true },
//                               { "gamepad": "left x", "dead": 0.19 } ] } }
struct InputBindings {
    struct Button {
        std::string name;
        std::vector<KeyCode> keys;
    };
    struct Axis {
        std::string name;
        std::vector<AxisBinding> sources;
    };
    std::vector<Button> buttons;
    std::vector<Axis> axes;

    // Reads what it can; every problem is added to `errors` as "origin: where: what" and the entry
    // with the problem is left out (or keeps its good parts).
    static InputBindings Parse(const nlohmann::json& doc, const std::string& origin,
                               std::vector<std::string>& errors);
    // content/input.json; a missing or unreadable file falls back to the built-in bindings, with the
    // reason in the log.
    static InputBindings Load(const std::string& path = "input.json");
    // The bindings the game ships with, for when the file cannot be used.
    static InputBindings Defaults();
};

}  // namespace eng
