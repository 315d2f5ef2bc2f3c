/*
 * Records which colliders that were on at the start are off now, and switches the same ones off
 * again in a resumed level. Check() tests that each entry leads to a collider, Find() turns
 * entries into references while the paths still hold, and SwitchOff() uses those references later.
 */
#include "game/save/ColliderState.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"

namespace Tavrin {

using nlohmann::json;

namespace {

// Null when the path leads nowhere or the object has too few colliders: with two of them, index 2
// finds none.
eng::Collider* At(eng::Scene& scene, const json& entry) {
    eng::GameObject* o = scene.FindPath(entry["path"].get<std::string>());
    if (!o) return nullptr;
    const auto colliders = o->GetComponents<eng::Collider>();
    const int index = entry["collider"].get<int>();
    return index < static_cast<int>(colliders.size()) ? colliders[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

void ColliderState::Capture(json& save, const LevelState::Baseline& baseline) {
    json off = json::array();
    // The baseline lists only colliders that were enabled, so one that the level itself loads
    // switched off is not recorded.
    for (const auto& s : baseline.colliders)
        if (const eng::Collider* c = s.collider.get(); c && !c->IsDestroyed() && !c->Enabled())
            off.push_back({{"path", s.path}, {"collider", s.index}});
    save["collidersOff"] = std::move(off);
}

bool ColliderState::Check(const json& save, eng::Scene& scene, std::string& why) {
    const json& off = save.value("collidersOff", json());
    if (!off.is_array()) return why = "no list of colliders switched off", false;
    for (const auto& entry : off) {
        if (!entry.is_object() || !entry.value("path", json()).is_string() ||
            !entry.value("collider", json()).is_number_unsigned())
            return why = "a switched-off collider's entry is damaged", false;
        if (!At(scene, entry))
            return why = fmt::format("no collider {} on {} in the level", entry["collider"].dump(),
                                     entry["path"].dump()),
                   false;
    }
    return true;
}

ColliderState::Targets ColliderState::Find(const json& save, eng::Scene& scene) {
    Targets targets;
    for (const auto& entry : save["collidersOff"]) targets.emplace_back(At(scene, entry));
    return targets;
}

void ColliderState::SwitchOff(const Targets& targets) {
    // A reference may have gone empty since Find(), if its object was destroyed in between.
    for (const auto& ref : targets)
        if (eng::Collider* c = ref.get()) c->SetEnabled(false);
}

}  // namespace Tavrin
