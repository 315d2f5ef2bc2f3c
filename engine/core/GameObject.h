/*
 * Declares the scene tree's node, which owns its components and children through unique pointers
 * and refers to its parent, scene and transform through raw ones. Typed lookups are templates
 * resolved with dynamic_cast, and they skip components marked destroyed. Adding a component
 * records which callbacks its type overrides and then passes it to Attach, which starts its
 * lifecycle if the object is active.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Scene;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    Transform& transform() { return *m_Transform; }
    const Transform& transform() const { return *m_Transform; }

    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    int Layer() const { return m_Layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    Scene* GetScene() const { return m_Scene; }
    GameObject* Parent() const { return m_Parent; }
    // A view of the live vector: adding, removing or reordering children invalidates iterators
    // into it, though the child objects themselves do not move.
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return m_Children; }
    // Moves this object under a new parent (null: a root of its scene).
    void SetParent(GameObject* parent, bool keepWorldPose = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    GameObject* Root();

    // Components, in the order they were added (the transform comes first).
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        // The mask must be in place before Attach, which may enable the component at once, and it
        // can only be worked out here, where the concrete type T is known.
        Component::Internal::SetPhaseMask(ref, PhaseMaskOf<T>());
        Attach(std::move(c));
        return ref;
    }
    // The concrete type is lost here, so the phase mask stays whatever the caller has set.
    Component& AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }
    template <class T>
    T* GetComponent() const {
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        return out;
    }
    // Searches this object first, then each child's subtree depth first. Unless inactive objects
    // are included, an inactive object ends the search of its whole branch.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : m_Children)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->m_Parent) {
            // Skips an inactive object but keeps climbing, because its ancestors may still be
            // active: a switched-off button can find a component on its active panel.
            if (!includeInactive && !o->ActiveInHierarchy()) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    Component* GetComponentByTypeName(std::string_view typeName) const;

    // Direct child by name, then each child's subtree in order, depth first.
    GameObject* FindDeepChild(std::string_view name) const;
    GameObject* FindChild(std::string_view name) const;
    // Path relative to this object: "Rig/Camera", ".", "..", "../Other".
    GameObject* FindPath(std::string_view path);
    std::string Path() const;

    // First active object with that name or tag in the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);

    // Calls the named registered method on every enabled component of this object.
    bool SendMessage(std::string_view method);

    // Engine side.
    void SetSceneRecursive(Scene* scene);
    bool IsLive() const { return m_Scene != nullptr && m_Live; }
    void SetLive(bool live) { m_Live = live; }
    std::unique_ptr<GameObject> DetachChild(GameObject* child);
    void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
    void RemoveComponentNow(Component* c);
    Component& Attach(std::unique_ptr<Component> c);

private:
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& ch : m_Children) ch->CollectInChildren<T>(out, includeInactive);
    }

    friend class Scene;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    // The object's own switch; it can be true while an ancestor keeps the object inactive.
    bool m_ActiveSelf = true;
    // Activity checks read this on the root only; AdoptChild clears it on an object that becomes a
    // child.
    bool m_Live = false;
    Scene* m_Scene = nullptr;
    // Not owned: the parent owns this object through its m_Children, and null means a root or a
    // detached object.
    GameObject* m_Parent = nullptr;
    // Points at the transform owned by m_Components, so it is valid only while that component
    // stays there.
    Transform* m_Transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_Components;
    std::vector<std::unique_ptr<GameObject>> m_Children;
};

}  // namespace eng
