#pragma once
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Ref.h"

namespace eng {

// One authored listener: a method registered with the target component's type, called with no
// argument, with the authored `argument`, or with the event's own single argument.
struct PersistentCall {
    Ref<Component> target;
    std::string method;
    nlohmann::json argument;  // null: none authored
};

namespace detail {
// False when the call could not be made (target gone, no such method); the reason is logged.
bool InvokePersistent(const PersistentCall& call, const nlohmann::json* eventArgument);
void ReadPersistentCalls(const nlohmann::json& j, std::vector<PersistentCall>& out, LoadContext& ctx);
nlohmann::json WritePersistentCalls(const std::vector<PersistentCall>& calls);
void ReportListenerFailure(const char* what);
}  // namespace detail

// An authored callback list (a button's onClick, a slider's onValueChanged): persistent calls from
// scene data, then listeners added at run time. Copies keep the persistent calls (re-pointed into
// copied trees) but not the run-time listeners.
template <class... A>
class SceneEvent {
public:
    using Listener = std::function<void(A...)>;
    using ListenerId = int;

    SceneEvent() = default;
    SceneEvent(const SceneEvent& other) : m_Persistent(other.m_Persistent) {}
    SceneEvent& operator=(const SceneEvent& other) {
        if (this != &other) {
            m_Persistent = other.m_Persistent;
            m_Listeners.clear();
        }
        return *this;
    }

    ListenerId AddListener(Listener fn) {
        const ListenerId id = ++m_NextId;
        m_Listeners.push_back({id, std::make_shared<Listener>(std::move(fn))});
        return id;
    }
    void RemoveListener(ListenerId id) {
        for (auto it = m_Listeners.begin(); it != m_Listeners.end(); ++it)
            if (it->first == id) {
                m_Listeners.erase(it);
                return;
            }
    }
    // Run-time listeners only; the authored calls stay, as they belong to the scene.
    void RemoveAllListeners() { m_Listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(m_Listeners.size()); }

    void Invoke(A... args) const {
        // Listeners added or removed while this runs take effect from the next call.
        const auto persistent = m_Persistent;
        const auto listeners = m_Listeners;
        for (const auto& call : persistent) {
            if constexpr (sizeof...(A) == 1) {
                const nlohmann::json arg = ToJson(args...);
                detail::InvokePersistent(call, &arg);
            } else {
                detail::InvokePersistent(call, nullptr);
            }
        }
        for (const auto& [id, fn] : listeners) {
            try {
                (*fn)(args...);
            } catch (const std::exception& e) {
                detail::ReportListenerFailure(e.what());
            }
        }
    }

    std::vector<PersistentCall>& PersistentCalls() { return m_Persistent; }
    const std::vector<PersistentCall>& PersistentCalls() const { return m_Persistent; }

private:
    template <class V>
    static nlohmann::json ToJson(const V& v) {
        if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>)
            return v;
        else
            return nullptr;
    }

    std::vector<PersistentCall> m_Persistent;
    std::vector<std::pair<ListenerId, std::shared_ptr<Listener>>> m_Listeners;
    ListenerId m_NextId = 0;
};

// Scene data: [{"target": {"ref": "/UI", "component": "Tavrin::UIManager"}, "method": "Jump"},
//              {"target": ..., "method": "ChangeWeapon", "argument": 1}]
template <class... A>
struct FieldTraits<SceneEvent<A...>> {
    static void Read(const nlohmann::json& j, SceneEvent<A...>& v, LoadContext& ctx) {
        detail::ReadPersistentCalls(j, v.PersistentCalls(), ctx);
    }
    static nlohmann::json Write(const SceneEvent<A...>& v) {
        return detail::WritePersistentCalls(v.PersistentCalls());
    }
};

}  // namespace eng
