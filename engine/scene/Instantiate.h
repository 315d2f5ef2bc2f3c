#pragma once
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace eng {

// Deep copies of objects (live ones or templates). References that point inside the copied tree
// are re-pointed to the copies. The copy keeps the original's own active flag unless told
// otherwise; pools ask for inactive copies.
struct InstantiateOptions {
    GameObject* parent = nullptr;
    bool keepWorldPose = false;
    bool setPose = false;
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    bool forceInactive = false;
};

GameObject* Instantiate(const GameObject& original, const InstantiateOptions& options = {});
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject& original, GameObject* parent, bool keepWorldPose = false);

template <class T>
T* InstantiateComponent(const T& componentOfOriginal, const InstantiateOptions& options = {}) {
    const GameObject& src = componentOfOriginal.gameObject();
    const auto& comps = src.Components();
    size_t index = 0;
    for (; index < comps.size(); ++index)
        if (comps[index].get() == &componentOfOriginal) break;
    GameObject* copy = Instantiate(src, options);
    if (!copy || index >= copy->Components().size()) return nullptr;
    return dynamic_cast<T*>(copy->Components()[index].get());
}

// New empty object in the active scene (or under parent).
GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
// Moves a root object into the scene that survives loads.
void KeepAcrossScenes(GameObject& root);

// First / all components of a type in the loaded scenes, hierarchy order.
template <class T>
T* FindFirst(bool includeInactive = false);
template <class T>
std::vector<T*> FindAll(bool includeInactive = false);

}  // namespace eng

#include "engine/scene/SceneManager.h"
#include "engine/core/Engine.h"

namespace eng {
template <class T>
T* FindFirst(bool includeInactive) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (Scene* s : e->Scenes().Loaded())
        for (auto& r : s->Roots()) {
            if (r->IsDestroyed()) continue;
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        }
    return nullptr;
}
template <class T>
std::vector<T*> FindAll(bool includeInactive) {
    std::vector<T*> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    for (Scene* s : e->Scenes().Loaded())
        for (auto& r : s->Roots()) {
            if (r->IsDestroyed()) continue;
            for (T* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        }
    return out;
}
}  // namespace eng
