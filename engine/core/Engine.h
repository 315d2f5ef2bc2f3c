#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Subsystem.h"

namespace eng {

class Component;
class GameObject;
class SceneHost;
class SceneManager;

enum class Phase { FixedUpdate = 0, Update = 1, LateUpdate = 2, ImmediateGui = 3 };

// The one engine of the process: owns the scenes, the scheduler and the subsystems, and runs
// the frame. Tests make a fresh one per test.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    static Engine& Get();

    // One frame of the given real length (seconds).
    void Step(float dt);
    // Steps frames of `dt` until `seconds` of unscaled time have passed.
    void Run(float seconds, float dt = 1.0f / 60.0f);

    // Defined by the scene layer, which knows what the scenes are.
    SceneManager& Scenes();
    // The scenes as the core uses them.
    SceneHost& Host() { return *m_Scenes; }
    RoutineScheduler& Routines() { return m_Routines; }

    // Components ask for their subsystem on every enable and disable, so the look-up is an index into
    // a small table: each subsystem type gets its slot the first time any engine asks for it.
    template <class T>
    T& GetSubsystem() {
        const size_t slot = SubsystemSlot<T>();
        if (slot < m_SubsystemSlots.size() && m_SubsystemSlots[slot])
            return static_cast<T&>(*m_SubsystemSlots[slot]);
        auto s = std::make_unique<T>();
        T& ref = *s;
        AddSubsystem(slot, std::move(s));
        return ref;
    }
    template <class T>
    T* FindSubsystem() {
        const size_t slot = SubsystemSlot<T>();
        return slot < m_SubsystemSlots.size() ? static_cast<T*>(m_SubsystemSlots[slot]) : nullptr;
    }

    // Lifecycle plumbing used by GameObject and Component.
    void Register(Component& c);  // entered the live set (after OnEnable)
    void Unregister(Component& c);
    void QueueStart(Component& c);
    void FlushStarts();
    void QueueDestroy(Object& o, float delay);
    void FlushDestroyed();

    struct Invocation {
        Ref<Component> owner;
        std::string key;
        std::function<void()> fn;
        double due = 0;
        float interval = -1;
        long frame = 0;
        bool cancelled = false;
    };
    void AddInvoke(Invocation inv);
    void CancelInvokes(const Component* owner, std::string_view key, bool all);
    bool IsInvoking(const Component* owner, std::string_view key) const;

    // Frame hooks for the app (input snapshot, async delivery) at the start of the frame.
    void AddFrameStartHook(std::function<void()> hook) { m_FrameStartHooks.push_back(std::move(hook)); }
    // Called after rendering/recording at the end of each frame.
    void AddFrameEndHook(std::function<void()> hook) { m_FrameEndHooks.push_back(std::move(hook)); }

    const std::vector<Subsystem*>& Subsystems() const { return m_SubsystemOrder; }
    int LiveComponentCount(Phase p) const;

private:
    template <class T>
    static size_t SubsystemSlot() {
        static const size_t slot = NewSubsystemSlot();
        return slot;
    }
    static size_t NewSubsystemSlot();
    void AddSubsystem(size_t slot, std::unique_ptr<Subsystem> s);
    // Calls `fn` on each subsystem there was when the call began, in order.
    template <class F>
    void ForEachSubsystem(F&& fn);
    static void RunHooks(std::deque<std::function<void()>>& hooks);
    void RunPhase(Phase p);
    void RunInvokes();
    void Compact(Phase p);

    std::unique_ptr<SceneHost> m_Scenes;
    RoutineScheduler m_Routines;
    std::vector<std::unique_ptr<Subsystem>> m_SubsystemStore;
    std::vector<Subsystem*> m_SubsystemSlots;  // by SubsystemSlot<T>(); null where none was made
    std::vector<Subsystem*> m_SubsystemOrder;
    std::vector<Subsystem*> m_SubsystemsRunning;  // what ForEachSubsystem walks
    bool m_WalkingSubsystems = false;
    std::vector<Component*> m_Phase[4];
    bool m_PhaseDirty[4] = {};
    std::vector<Ref<Component>> m_PendingStarts;
    struct PendingDestroy {
        Ref<Object> object;
        double due;
    };
    std::vector<PendingDestroy> m_DelayedDestroys;
    std::vector<Ref<Object>> m_DestroyQueue;
    std::vector<Invocation> m_Invokes;
    // Deques: a hook may add hooks while it runs, and must not be moved under its own feet.
    std::deque<std::function<void()>> m_FrameStartHooks;
    std::deque<std::function<void()>> m_FrameEndHooks;
    Engine* m_Previous = nullptr;
};

// Scene-object helpers that work on the current engine.
void Destroy(Object* o, float delay = 0);
inline void Destroy(Object& o, float delay = 0) {
    Destroy(&o, delay);
}
void DestroyImmediate(Object* o);

}  // namespace eng
