/*
 * Drives a component through creation, enabling, disabling and destruction, and ties its routines
 * and delayed calls to the engine. SetEnabled acts at once only on an active object; Internal
 * holds the steps, each guarded by a flag so that it doesn't run twice in a row. Exceptions
 * derived from std::exception that leave a lifecycle callback are logged, and the step carries on.
 * Routines and invocations are registered with the component as owner, which lets DestroyNow
 * remove them.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

// Only the enabled flag and phase mask are carried over; the copy doesn't take the original's
// object or its created and live state.
Component::Component(const Component& other)
    : Object(other), m_Enabled(other.m_Enabled), m_PhaseMask(other.m_PhaseMask) {}

Component::~Component() = default;

Transform& Component::transform() const { return m_GameObject->transform(); }

bool Component::IsActiveAndEnabled() const {
    return m_Enabled && m_GameObject && !IsDestroyed() && m_GameObject->ActiveInHierarchy();
}

const TypeInfo* Component::Type() const {
    // typeid gives the most derived class only once construction is complete, so this must not be
    // called from a constructor. A failed lookup isn't remembered and is tried again next time.
    if (!m_TypeCache) m_TypeCache = TypeRegistry::FindByType(typeid(*this));
    return m_TypeCache;
}

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    // Without an active object only the flag changes, and no callback runs.
    if (!m_GameObject || IsDestroyed() || !m_GameObject->ActiveInHierarchy()) return;
    if (enabled) {
        if (!m_Created) Internal::Create(*this);
        Internal::Enable(*this);
    } else {
        Internal::Disable(*this);
    }
}

void Component::Internal::Create(Component& c) {
    if (c.m_Created) return;
    // Set before the callback, so a nested call or an exception doesn't lead to a second OnCreate.
    c.m_Created = true;
    try {
        c.OnCreate();
    } catch (const std::exception& e) {
        Log::Error("{}: OnCreate failed: {}", c.m_GameObject ? c.m_GameObject->Path() : "?", e.what());
    }
}

void Component::Internal::Enable(Component& c) {
    if (c.m_Live || !c.m_Enabled || c.IsDestroyed()) return;
    c.m_Live = true;
    try {
        c.OnEnable();
    } catch (const std::exception& e) {
        Log::Error("{}: OnEnable failed: {}", c.m_GameObject->Path(), e.what());
    }
    // OnEnable may have disabled this component again. Disable has then already unregistered it,
    // and registering it now would leave a disabled component in the engine.
    if (!c.m_Live) return;
    Engine& engine = Engine::Get();
    engine.Register(c);
    if (!c.m_Started) engine.QueueStart(c);
}

void Component::Internal::Disable(Component& c) {
    if (!c.m_Live) return;
    // Cleared first so that a nested Disable from OnDisable returns at the guard above.
    c.m_Live = false;
    Engine::Get().Unregister(c);
    try {
        c.OnDisable();
    } catch (const std::exception& e) {
        Log::Error("{}: OnDisable failed: {}", c.m_GameObject->Path(), e.what());
    }
}

void Component::Internal::DestroyNow(Component& c) {
    // The order matters: OnDisable comes first, then routines and pending calls are dropped, and
    // OnDestroy runs last, only for a component that was created.
    Disable(c);
    Engine& engine = Engine::Get();
    engine.Routines().StopOwnedBy(&c);
    engine.CancelInvokes(&c, {}, true);
    if (c.m_Created) {
        c.m_Created = false;
        try {
            c.OnDestroy();
        } catch (const std::exception& e) {
            Log::Error("{}: OnDestroy failed: {}", c.m_GameObject->Path(), e.what());
        }
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!m_GameObject || IsDestroyed() || !m_GameObject->ActiveInHierarchy()) {
        // As in any engine of this kind: an inactive object cannot run routines.
        Log::Warning("{}: routine not started, the object is inactive",
                     m_GameObject ? m_GameObject->Path() : Name());
        return {};
    }
    return RoutineHandle(Engine::Get().Routines().Start(this, std::move(routine)));
}

bool Component::StartRoutine(std::string_view name) {
    const TypeInfo* t = Type();
    const auto* make = t ? t->FindRoutine(name) : nullptr;
    if (!make) return false;
    if (!m_GameObject || IsDestroyed() || !m_GameObject->ActiveInHierarchy()) return false;
    // The routine is started under its name, which is what StopRoutine with a name looks for.
    Engine::Get().Routines().Start(this, (*make)(*this), std::string(name));
    return true;
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (auto s = handle.State()) Engine::Get().Routines().Stop(*s);
}

void Component::StopRoutine(std::string_view name) { Engine::Get().Routines().StopOwnedBy(this, name); }

void Component::StopAllRoutines() { Engine::Get().Routines().StopOwnedBy(this); }

bool Component::CallMethod(std::string_view method) {
    const TypeInfo* t = Type();
    const auto* fn = t ? t->FindMethod(method) : nullptr;
    if (!fn) return false;
    (*fn)(*this);
    return true;
}

void Component::Invoke(std::string_view method, float delay) {
    const TypeInfo* t = Type();
    const auto* fn = t ? t->FindMethod(method) : nullptr;
    if (!fn) {
        Log::Warning("{}: Invoke of unknown method {}", m_GameObject ? m_GameObject->Path() : Name(), method);
        return;
    }
    // The closure keeps its own copy of the function and a raw `this`; DestroyNow cancels pending
    // calls so that none is left to run on a destroyed component.
    auto call = *fn;
    Invoke(std::string(method), delay, [this, call] { call(*this); });
}

void Component::Invoke(std::string key, float delay, std::function<void()> fn) {
    Engine::Invocation inv;
    inv.owner = this;
    inv.key = std::move(key);
    inv.fn = std::move(fn);
    // A call made at time 12.5 with a delay of 2 is due at 14.5.
    inv.due = static_cast<double>(Time::Now()) + delay;
    inv.frame = Time::FrameCount();
    Engine::Get().AddInvoke(std::move(inv));
}

void Component::InvokeRepeating(std::string_view method, float delay, float interval) {
    const TypeInfo* t = Type();
    const auto* fn = t ? t->FindMethod(method) : nullptr;
    if (!fn) return;
    auto call = *fn;
    Engine::Invocation inv;
    inv.owner = this;
    inv.key = std::string(method);
    inv.fn = [this, call] { call(*this); };
    inv.due = static_cast<double>(Time::Now()) + delay;
    // A negative interval is raised to 0, so the next due time can't move backwards.
    inv.interval = std::max(0.0f, interval);
    inv.frame = Time::FrameCount();
    Engine::Get().AddInvoke(std::move(inv));
}

void Component::CancelInvoke() { Engine::Get().CancelInvokes(this, {}, true); }
void Component::CancelInvoke(std::string_view key) { Engine::Get().CancelInvokes(this, key, false); }
bool Component::IsInvoking(std::string_view key) const { return Engine::Get().IsInvoking(this, key); }

}  // namespace eng
