/*
 * Owns the root objects of a scene and moves them in and out. A new object with a parent is
 * adopted there; without one it becomes a root, marked with this scene, made live and activated.
 * Lookups and counts go through the roots in list order.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace eng {

// Roots are destroyed last to first, and those not yet reached stay in the list meanwhile.
Scene::~Scene() {
    while (!m_Roots.empty()) m_Roots.pop_back();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    auto o = std::make_unique<GameObject>(std::move(name));
    if (parent) {
        GameObject& ref = *o;
        parent->AdoptChild(std::move(o));
        if (ref.ActiveInHierarchy()) ActivateTree(ref);
        return ref;
    }
    GameObject& ref = AddRoot(std::move(o));
    ref.SetLive(true);
    ActivateTree(ref);
    return ref;
}

GameObject& Scene::AddRoot(std::unique_ptr<GameObject> obj, int index) {
    GameObject& ref = *obj;
    obj->SetSceneRecursive(this);
    // The default of -1 appends, as does an index at or past the end: with 3 roots, 3 and 7 both
    // append.
    if (index < 0 || index > static_cast<int>(m_Roots.size()))
        m_Roots.push_back(std::move(obj));
    else
        m_Roots.insert(m_Roots.begin() + index, std::move(obj));
    return ref;
}

std::unique_ptr<GameObject> Scene::DetachRoot(GameObject* obj) {
    auto it = std::find_if(m_Roots.begin(), m_Roots.end(), [&](auto& r) { return r.get() == obj; });
    if (it == m_Roots.end()) return nullptr;
    auto out = std::move(*it);
    m_Roots.erase(it);
    return out;
}

GameObject* Scene::FindPath(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // Roots may share a name, so a failed search below one goes on to the next.
    for (auto& r : m_Roots) {
        if (r->Name() != first || r->IsDestroyed()) continue;
        if (slash == std::string_view::npos) return r.get();
        if (GameObject* o = r->FindPath(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

size_t Scene::ObjectCount() const {
    size_t n = 0;
    ForEachObject([&](GameObject&) { ++n; });
    return n;
}

}  // namespace eng
