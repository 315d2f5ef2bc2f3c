#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct ControllerHit;
struct PointerEvent;
class Routine;
class RoutineHandle;
struct TypeInfo;

// Base of everything attached to a GameObject. All callbacks are optional; the engine only calls a
// frame callback on types that override it.
class Component : public Object {
public:
    Component() = default;
    // Copies carry authored state only; the owner, lifecycle flags and scheduling start fresh.
    Component(const Component& other);
    ~Component() override;

    GameObject& gameObject() const { return *m_GameObject; }
    Transform& transform() const;
    bool HasOwner() const { return m_GameObject != nullptr; }

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Registered type of this component (reflection), or null for unregistered types.
    const TypeInfo* Type() const;

    // Lifecycle.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnImmediateGui() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics and input callbacks.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnControllerHit(const ControllerHit&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    virtual void OnFocusChanged(bool /*focused*/) {}
    // Called once every reference of a freshly loaded scene or template is resolved.
    virtual void OnAfterLoad() {}

    // Routines (coroutines owned by this component).
    RoutineHandle StartRoutine(Routine routine);
    // Starts a routine registered by name with the type; false if there is none.
    bool StartRoutine(std::string_view name);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // Delayed calls on game time. By name: a method registered with the type.
    void Invoke(std::string_view method, float delay);
    void Invoke(std::string key, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string_view method, float delay, float interval);
    void CancelInvoke();
    void CancelInvoke(std::string_view key);
    bool IsInvoking(std::string_view key) const;

    // Calls a method registered with the type; false when it has none of that name.
    bool CallMethod(std::string_view method);

    // Engine bookkeeping.
    struct Internal;

private:
    friend class GameObject;
    friend struct Internal;
    GameObject* m_GameObject = nullptr;
    bool m_Enabled = true;
    bool m_Created = false;
    bool m_Started = false;
    bool m_StartPending = false;
    bool m_Live = false;  // OnEnable ran and OnDisable has not
    int m_PhaseSlot[4] = {-1, -1, -1, -1};
    unsigned m_PhaseMask = 0xFFFu;  // frame phases and pointer callbacks; unknown types get all
    mutable const TypeInfo* m_TypeCache = nullptr;
};

template <class T>
using ComponentRef = Ref<T>;

}  // namespace eng
