/*
 * Gives the ghost tests a scene to run and a clock they control. Load reads the scene text from
 * disk, lets the test alter the JSON before the engine sees it, and steps once; it has to come
 * before the lookups, which search the loaded scene. RunUntil then advances the engine in fixed
 * steps of kDt, and RunFor builds on it, so waits are counted in simulated seconds.
 */
#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Player.h"
#include "game/world/GhostController.h"

namespace ghosttest {

constexpr float kDt = 1.0f / 60.0f;

// Ignores height: from (0, 0, 0) to (3, 5, 4) is 5.
inline float Flat(eng::Vector3 a, eng::Vector3 b) {
    return glm::length(eng::Vector3(a.x - b.x, 0, a.z - b.z));
}

// The two-room fixture (ghost_rooms.json) with the real ghost and player templates, stepped headless.
class GhostFixture : public ::testing::Test {
protected:
    // `edit` may change the scene document first (move the player, open the door, drop objects).
    bool Load(const std::function<void(nlohmann::json&)>& edit = {}) {
        std::ifstream in(std::string(GLOAMWICK_SOURCE_DIR) + "/tests/game/ghost/ghost_rooms.json");
        std::stringstream text;
        text << in.rdbuf();
        // Comments are allowed in the scene text. A missing or malformed file throws here rather
        // than making Load return false.
        nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, true, true);
        if (edit) edit(doc);
        if (!engine.Scenes().LoadFromText(doc.dump(), "ghost_rooms.json")) return false;
        engine.Step(kDt);
        return true;
    }
    static nlohmann::json& Object(nlohmann::json& doc, const std::string& name) {
        for (auto& o : doc["objects"])
            if (o.value("name", "") == name) return o;
        // A ghost placed from its template may carry no name in the document, so it is matched by
        // template path.
        for (auto& o : doc["objects"])
            if (o.contains("template") && o["template"] == "templates/ghost.json" &&
                name == "GameObjectHatman")
                return o;
        ADD_FAILURE() << "no object " << name;
        static nlohmann::json none;
        return none;
    }
    GhostController* Ghost() {
        eng::GameObject* g = eng::GameObject::Find("GameObjectHatman");
        return g ? g->GetComponent<GhostController>() : nullptr;
    }
    Tavrin::Player* ThePlayer() { return eng::FindFirst<Tavrin::Player>(); }
    eng::Vector3 GhostPosition() { return Ghost()->transform().Position(); }
    // Steps until `done` holds or `seconds` pass; true if done.
    bool RunUntil(float seconds, const std::function<bool()>& done) {
        // The check follows the step, so a condition that already holds still costs one frame.
        for (float t = 0; t < seconds; t += kDt) {
            engine.Step(kDt);
            if (done()) return true;
        }
        return false;
    }
    void RunFor(float seconds) {
        RunUntil(seconds, [] { return false; });
    }
    std::string State() {
        GhostController* g = Ghost();
        return g && g->Animator() ? g->Animator()->GetCurrentStateName(0) : std::string("-");
    }

    eng::Engine engine;
};

}  // namespace ghosttest
