#pragma once
#include <type_traits>

#include "engine/core/Component.h"

namespace eng {

// Which pointer callbacks a component type overrides (bits above the four frame phases), so that
// the interface sends each pointer event to the first object up the hierarchy that handles it.
enum PointerCallbackBit : unsigned {
    kHandlesPointerEnter = 1u << 4,
    kHandlesPointerExit = 1u << 5,
    kHandlesPointerDown = 1u << 6,
    kHandlesPointerUp = 1u << 7,
    kHandlesPointerClick = 1u << 8,
    kHandlesBeginDrag = 1u << 9,
    kHandlesDrag = 1u << 10,
    kHandlesEndDrag = 1u << 11,
};

template <class T>
constexpr unsigned PointerMaskOf() {
    using Fn = void (Component::*)(const PointerEvent&);
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnPointerEnter), Fn>) m |= kHandlesPointerEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnPointerExit), Fn>) m |= kHandlesPointerExit;
    if constexpr (!std::is_same_v<decltype(&T::OnPointerDown), Fn>) m |= kHandlesPointerDown;
    if constexpr (!std::is_same_v<decltype(&T::OnPointerUp), Fn>) m |= kHandlesPointerUp;
    if constexpr (!std::is_same_v<decltype(&T::OnPointerClick), Fn>) m |= kHandlesPointerClick;
    if constexpr (!std::is_same_v<decltype(&T::OnBeginDrag), Fn>) m |= kHandlesBeginDrag;
    if constexpr (!std::is_same_v<decltype(&T::OnDrag), Fn>) m |= kHandlesDrag;
    if constexpr (!std::is_same_v<decltype(&T::OnEndDrag), Fn>) m |= kHandlesEndDrag;
    return m;
}

// Which frame callbacks a component type overrides, worked out at compile time so that the
// engine only dispatches to components that have something to do.
template <class T>
constexpr unsigned PhaseMaskOf() {
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), void (Component::*)()>) m |= 1u;
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>) m |= 2u;
    if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>) m |= 4u;
    if constexpr (!std::is_same_v<decltype(&T::OnImmediateGui), void (Component::*)()>) m |= 8u;
    return m | PointerMaskOf<T>();
}

// Engine-internal lifecycle steps, shared by GameObject, Engine and the scene code.
struct Component::Internal {
    static void Create(Component& c);
    static void Enable(Component& c);
    static void Disable(Component& c);
    static void DestroyNow(Component& c);  // disable, OnDestroy, stop its routines and calls
    static bool IsLive(const Component& c) { return c.m_Live; }
    static bool IsCreated(const Component& c) { return c.m_Created; }
    static bool IsStarted(const Component& c) { return c.m_Started; }
    static void MarkStarted(Component& c) { c.m_Started = true; }
    static bool StartPending(const Component& c) { return c.m_StartPending; }
    static void SetStartPending(Component& c, bool v) { c.m_StartPending = v; }
    static int& Slot(Component& c, int phase) { return c.m_PhaseSlot[phase]; }
    static unsigned PhaseMask(const Component& c) { return c.m_PhaseMask; }
    static void SetPhaseMask(Component& c, unsigned m) { c.m_PhaseMask = m; }
    static void SetOwner(Component& c, GameObject* o) { c.m_GameObject = o; }
};

// Called when an object becomes active in the hierarchy, and when it stops being so.
void ActivateTree(GameObject& o);
void DeactivateTree(GameObject& o);
// Runs OnDisable/OnDestroy on a whole tree without freeing it.
void TearDownTree(GameObject& o);
void MarkDestroyedTree(GameObject& o);

}  // namespace eng
