#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {
class Collider;
class GameObject;
class Scene;
}  // namespace eng

namespace Tavrin {

// The state of a level in play, as a save holds it: the player's place, view, health and stamina,
// the inventory with the held item, the game manager's day and counters, the escape flags and every
// prop's state (fields, opened doors, chests and drawers, collected or hidden objects, weapons picked
// up or dropped), the ghosts' places. Props are named by their type and
// their index among the props of that type, so that renamed objects (an opened door) still match.
//
// A save is applied only after all of it has been checked against the freshly loaded level: one
// wrong entry refuses the whole save.
class LevelState {
public:
    static constexpr int kFormat = 2;

    // The level's objects as loaded, before play changes them: what Capture compares against.
    struct Baseline {
        struct Entry {
            eng::Ref<eng::GameObject> object;
            std::string path;
            bool active = true;
        };
        std::vector<Entry> objects;
        // The colliders switched on at load, by their object's path and their place among its colliders.
        struct Switch {
            eng::Ref<eng::Collider> collider;
            std::string path;
            int index = 0;
        };
        std::vector<Switch> colliders;
    };
    static Baseline TakeBaseline(eng::Scene& scene);

    static nlohmann::json Capture(eng::Scene& scene, const Baseline& baseline);
    // False with the reason when the save does not suit this level (format, scene, a missing prop).
    static bool Check(const nlohmann::json& save, eng::Scene& scene, std::string& why);
    // Check first: Apply assumes a save that passed.
    static void Apply(const nlohmann::json& save, eng::Scene& scene);
};

}  // namespace Tavrin
