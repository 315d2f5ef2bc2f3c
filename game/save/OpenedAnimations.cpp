/*
 * Records which animator layers have a prop opening or open, and puts those layers in their open
 * state after a load. Capture walks the baseline and stores layer numbers under the path the
 * object had when the level was loaded. On loading, the order is Check, Find, Open: Find turns
 * paths into references while the names still match, and Open works from those references alone.
 */
#include "game/save/OpenedAnimations.h"

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"

namespace Tavrin {

using nlohmann::json;

namespace {

bool Opened(const eng::Animator& animator, int layer) {
    return animator.IsInState("Opening", layer) || animator.IsInState("Opened", layer);
}

// The prop's own code already asked it to open (a door reopened with its key): it plays its opening.
bool AskedToOpen(const eng::Animator& animator) {
    // A trigger that is set but not yet consumed leaves the state as it was, so Opened alone would
    // miss it.
    for (const char* trigger : {"open", "doorOpen"})
        if (animator.HasParameter(trigger) && animator.IsTriggerSet(trigger)) return true;
    return false;
}

}  // namespace

void OpenedAnimations::Capture(json& save, const LevelState::Baseline& baseline) {
    json opened = json::array();
    for (const auto& e : baseline.objects) {
        eng::GameObject* o = e.object.get();
        const eng::Animator* animator = o ? o->GetComponent<eng::Animator>() : nullptr;
        if (!animator) continue;
        json layers = json::array();
        for (int layer = 0; layer < animator->LayerCount(); ++layer)
            if (Opened(*animator, layer)) layers.push_back(layer);
        // A prop open on layers 0 and 2 is stored with "layers": [0, 2]; one with no open layer
        // gets no entry.
        if (!layers.empty()) opened.push_back({{"path", e.path}, {"layers", std::move(layers)}});
    }
    save["opened"] = std::move(opened);
}

bool OpenedAnimations::Check(const json& save, eng::Scene& scene, std::string& why) {
    const json& opened = save.value("opened", json());
    if (!opened.is_array()) return why = "no list of opened props", false;
    for (const auto& entry : opened) {
        const json& path = entry.is_object() ? entry.value("path", json()) : json();
        const json& layers = entry.is_object() ? entry.value("layers", json()) : json();
        if (!path.is_string() || !layers.is_array()) return why = "an opened prop's entry is damaged", false;
        eng::GameObject* o = scene.FindPath(path.get<std::string>());
        const eng::Animator* animator = o ? o->GetComponent<eng::Animator>() : nullptr;
        if (!animator) return why = fmt::format("no animated prop {} in the level", path.dump()), false;
        // Asking for a state sets the animator's layers up when it has not run yet.
        animator->IsInState("Opened");
        for (const auto& layer : layers)
            if (!layer.is_number_integer() || layer.get<int>() < 0 ||
                layer.get<int>() >= animator->LayerCount())
                return why = fmt::format("{} has no animation layer {}", path.dump(), layer.dump()), false;
    }
    return true;
}

OpenedAnimations::Targets OpenedAnimations::Find(const json& save, eng::Scene& scene) {
    Targets targets;
    // Gives one target per layer, so a prop with two open layers appears twice with the same
    // animator. The keys are read unchecked, hence Check first.
    for (const auto& entry : save["opened"])
        if (eng::GameObject* o = scene.FindPath(entry["path"].get<std::string>()))
            for (const auto& layer : entry["layers"])
                targets.emplace_back(eng::Ref<eng::Animator>(o->GetComponent<eng::Animator>()),
                                     layer.get<int>());
    return targets;
}

void OpenedAnimations::Open(const Targets& targets) {
    for (const auto& [ref, layer] : targets) {
        eng::Animator* animator = ref.get();
        // The reference may have gone null since Find, and a layer already opening must not jump
        // to its end.
        if (!animator || Opened(*animator, layer) || AskedToOpen(*animator)) continue;
        animator->Play("Opened", layer, 0);
    }
}

}  // namespace Tavrin
