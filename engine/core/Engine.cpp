/*
 * Drives the program one frame at a time: Step advances the clock, runs fixed steps, starts,
 * updates, delayed calls, routines, animation, late updates and rendering, then flushes queued
 * destroys and lets the scene host act on its requests. Components sit in per-phase lists and
 * remember their index there, so leaving a list only blanks an entry until the walk is over.
 * Starts and destroys are queued as Refs and flushed at fixed points, which lets callbacks add or
 * remove objects while lists are being walked. Engines nest through a global pointer that the
 * constructor sets and the destructor puts back, so they must be destroyed in reverse order of
 * creation.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/SceneHost.h"
#include "engine/core/Time.h"

namespace eng {
namespace {
Engine* g_Current = nullptr;

// Logs a std::exception from `f` under the component's path, or its name when it has no owner, so
// that one failing callback does not stop the loop around it. Anything thrown that does not derive
// from std::exception passes through.
template <class F>
void Guarded(Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{}: {} failed: {}", c->HasOwner() ? c->gameObject().Path() : c->Name(), what, e.what());
    }
}
}  // namespace

// The initializer saves the old pointer before the body overwrites it. The new engine becomes
// current before SceneHost::Make runs, so code reached from there can already use Get().
Engine::Engine() : m_Previous(g_Current) {
    g_Current = this;
    Time::Reset();
    m_Scenes = SceneHost::Make();
    // The rest of the class dereferences m_Scenes without a test, so an engine without a host must
    // not get past this point.
    if (!m_Scenes) {
        Log::Error("Engine: no scene layer registered its scenes");
        std::abort();
    }
}

Engine::~Engine() {
    // The scenes shut down while routines, delayed calls and subsystems still exist, so components
    // can reach them on their way out.
    m_Scenes->Shutdown();
    m_Routines.Clear();
    m_Invokes.clear();
    // Subsystems go last, in reverse order of creation: components unregister from them above.
    while (!m_SubsystemStore.empty()) {
        // Out of the table first, so that nothing torn down after it can find it half gone.
        std::replace(m_SubsystemSlots.begin(), m_SubsystemSlots.end(), m_SubsystemStore.back().get(),
                     static_cast<Subsystem*>(nullptr));
        m_SubsystemStore.pop_back();
    }
    // The host outlives the subsystems, so Host() still works in their destructors.
    m_Scenes.reset();
    g_Current = m_Previous;
}

Engine* Engine::Current() {
    return g_Current;
}
// Needs a living engine, as the pointer is not tested; callers that cannot be sure ask Current()
// first, as Destroy does.
Engine& Engine::Get() {
    return *g_Current;
}

// Numbers are handed out per process, not per engine, so a subsystem type has the same slot in
// each engine and a table may hold null gaps.
size_t Engine::NewSubsystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

void Engine::AddSubsystem(size_t slot, std::unique_ptr<Subsystem> s) {
    // Slot 5 in a table of 2 grows it to 6, leaving 2 to 4 null until those types are asked for.
    if (slot >= m_SubsystemSlots.size()) m_SubsystemSlots.resize(slot + 1, nullptr);
    m_SubsystemSlots[slot] = s.get();
    m_SubsystemOrder.push_back(s.get());
    // A stable sort keeps subsystems of equal Order() in the order they were created.
    std::stable_sort(m_SubsystemOrder.begin(), m_SubsystemOrder.end(),
                     [](Subsystem* a, Subsystem* b) { return a->Order() < b->Order(); });
    m_SubsystemStore.push_back(std::move(s));
}

// A subsystem may be created while the others run (a component enabled by an animation), which
// re-sorts the order: the walk goes over a copy, kept between frames so that it costs no allocation.
template <class F>
void Engine::ForEachSubsystem(F&& fn) {
    if (m_WalkingSubsystems) {  // from inside a subsystem: the kept copy is in use
        for (Subsystem* s : std::vector(m_SubsystemOrder)) fn(*s);
        return;
    }
    // Clears the flag even when `fn` throws; left set, it would make later walks take the
    // allocating branch above.
    struct Walking {
        bool& flag;
        ~Walking() { flag = false; }
    };
    m_WalkingSubsystems = true;
    const Walking walking{m_WalkingSubsystems};
    m_SubsystemsRunning.assign(m_SubsystemOrder.begin(), m_SubsystemOrder.end());
    for (Subsystem* s : m_SubsystemsRunning) fn(*s);
}

// Hooks added by a hook run from the next frame on.
void Engine::RunHooks(std::deque<std::function<void()>>& hooks) {
    const size_t n = hooks.size();
    for (size_t i = 0; i < n; ++i) hooks[i]();
}

// Bit p of the mask stands for phase p: a mask ending in 0110 joins the Update and LateUpdate
// lists only. A slot of 0 or more means the component is already listed, so registering twice adds
// nothing.
void Engine::Register(Component& c) {
    const unsigned mask = Component::Internal::PhaseMask(c);
    for (int p = 0; p < 4; ++p) {
        if (!(mask & (1u << p))) continue;
        int& slot = Component::Internal::Slot(c, p);
        if (slot >= 0) continue;
        slot = static_cast<int>(m_Phase[p].size());
        m_Phase[p].push_back(&c);
    }
}

// Blanks the entry rather than erasing it, because RunPhase may be walking this list by index and
// the other components' slots must stay right.
void Engine::Unregister(Component& c) {
    for (int p = 0; p < 4; ++p) {
        int& slot = Component::Internal::Slot(c, p);
        if (slot < 0) continue;
        m_Phase[p][slot] = nullptr;
        slot = -1;
        m_PhaseDirty[p] = true;
    }
}

// Packs the list in order and rewrites the slots: [A, null, B] becomes [A, B] and B's slot goes
// from 2 to 1. A stale slot would make Unregister blank another component.
void Engine::Compact(Phase phase) {
    const int p = static_cast<int>(phase);
    if (!m_PhaseDirty[p]) return;
    auto& list = m_Phase[p];
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[w] = list[r];
        Component::Internal::Slot(*list[w], p) = static_cast<int>(w);
        ++w;
    }
    list.resize(w);
    m_PhaseDirty[p] = false;
}

int Engine::LiveComponentCount(Phase p) const {
    int n = 0;
    for (auto* c : m_Phase[static_cast<int>(p)])
        if (c) ++n;
    return n;
}

// The size is taken once, so components registered during the walk wait for the next run of the
// phase. Entries are read afresh by index, since the list may grow and a callback may blank one
// that is still to come.
void Engine::RunPhase(Phase phase) {
    auto& list = m_Phase[static_cast<int>(phase)];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c || c->IsDestroyed()) continue;
        try {
            switch (phase) {
                case Phase::FixedUpdate:
                    c->OnFixedUpdate();
                    break;
                case Phase::Update:
                    c->OnUpdate();
                    break;
                case Phase::LateUpdate:
                    c->OnLateUpdate();
                    break;
                case Phase::ImmediateGui:
                    c->OnImmediateGui();
                    break;
            }
        } catch (const std::exception& e) {
            Log::Error("{}: frame callback failed: {}", c->HasOwner() ? c->gameObject().Path() : c->Name(),
                       e.what());
        }
    }
    Compact(phase);
}

// The pending flag keeps a component that is disabled and enabled again before the flush from
// being queued twice.
void Engine::QueueStart(Component& c) {
    if (Component::Internal::StartPending(c) || Component::Internal::IsStarted(c)) return;
    Component::Internal::SetStartPending(c, true);
    m_PendingStarts.emplace_back(&c);
}

void Engine::FlushStarts() {
    // Starts queued by other starts run in the same flush.
    for (size_t i = 0; i < m_PendingStarts.size(); ++i) {
        // Taken out of the list before the call, because OnStart may queue more starts and so move
        // the entries.
        Component* c = m_PendingStarts[i].get();
        if (!c) continue;
        // Cleared even if the component turns out to be inactive, so that a later QueueStart can
        // queue it again.
        Component::Internal::SetStartPending(*c, false);
        if (Component::Internal::IsStarted(*c) || !c->IsActiveAndEnabled()) continue;
        // Marked before the call, so a start that throws is not tried again and one that
        // re-enables its component does not queue a second.
        Component::Internal::MarkStarted(*c);
        Guarded(c, "OnStart", [&] { c->OnStart(); });
    }
    m_PendingStarts.clear();
}

// A positive delay only records the due time, and the object runs on unmarked until then.
// Otherwise it is marked now, which makes RunPhase and RunInvokes skip it, while the tear-down
// waits for FlushDestroyed. For a GameObject the whole tree is marked but only its root is queued.
void Engine::QueueDestroy(Object& o, float delay) {
    if (o.IsDestroyed()) return;
    if (delay > 0) {
        m_DelayedDestroys.push_back({Ref<Object>(&o), static_cast<double>(Time::Now()) + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(&o)) {
        MarkDestroyedTree(*go);
    } else {
        o.MarkDestroyed();
    }
    m_DestroyQueue.emplace_back(&o);
}

void Engine::FlushDestroyed() {
    const double now = Time::Now();
    for (size_t i = 0; i < m_DelayedDestroys.size();) {
        auto& d = m_DelayedDestroys[i];
        if (!d.object) {
            m_DelayedDestroys.erase(m_DelayedDestroys.begin() + static_cast<long>(i));
            continue;
        }
        // The slack absorbs rounding: due at 2.0, an object goes at 1.9999995 rather than a frame
        // later.
        if (now + 1e-6 >= d.due) {
            // `d` refers into the vector, so the pointer is read before the erase. QueueDestroy
            // then puts the object on the queue emptied below, in this same flush.
            Object* o = d.object.get();
            m_DelayedDestroys.erase(m_DelayedDestroys.begin() + static_cast<long>(i));
            QueueDestroy(*o, 0);
            continue;
        }
        ++i;
    }
    // OnDestroy may destroy more; keep going until nothing is left.
    while (!m_DestroyQueue.empty()) {
        // The batch is moved out so that destroys queued during tear-down land in a fresh queue
        // and get the next round.
        auto queue = std::move(m_DestroyQueue);
        m_DestroyQueue.clear();
        for (auto& r : queue) {
            Object* o = r.get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                // Torn down while it still has its parent or scene; `go` is not touched after the
                // detach.
                TearDownTree(*go);
                if (go->Parent()) {
                    go->Parent()->DetachChild(go);
                } else if (go->GetScene()) {
                    m_Scenes->DetachRoot(*go->GetScene(), go);
                }
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (dynamic_cast<Transform*>(c)) continue;  // a transform goes with its object
                Component::Internal::DestroyNow(*c);
                if (c->HasOwner()) c->gameObject().RemoveComponentNow(c);
            }
        }
    }
}

void Engine::AddInvoke(Invocation inv) {
    m_Invokes.push_back(std::move(inv));
}

// Only sets a flag, since RunInvokes may be in the middle of the list; its final sweep removes the
// entries.
void Engine::CancelInvokes(const Component* owner, std::string_view key, bool all) {
    for (auto& i : m_Invokes)
        if (i.owner.get() == owner && (all || i.key == key)) i.cancelled = true;
}

// An empty key matches any pending call of the owner. A one-shot call no longer counts while its
// own function runs, because RunInvokes flags it first.
bool Engine::IsInvoking(const Component* owner, std::string_view key) const {
    for (auto& i : m_Invokes)
        if (!i.cancelled && i.owner.get() == owner && (key.empty() || i.key == key)) return true;
    return false;
}

void Engine::RunInvokes() {
    const double now = Time::Now();
    const long frame = Time::FrameCount();
    const size_t n = m_Invokes.size();
    for (size_t i = 0; i < n; ++i) {
        Invocation& inv = m_Invokes[i];
        if (inv.cancelled) continue;
        Component* c = inv.owner.get();
        if (!c || c->IsDestroyed()) {
            inv.cancelled = true;
            continue;
        }
        // A call has to wait for a frame later than the one it recorded, even when its time has
        // already come.
        if (frame <= inv.frame || now + 1e-6 < inv.due) continue;
        // Moved out, not copied (a copy may allocate), since the call may add invokes and move the
        // list; a repeating one gets its function back by index afterwards.
        auto fn = std::move(inv.fn);
        const bool repeats = inv.interval >= 0;
        if (repeats) {
            // The next time counts from the last due time, not from now, so late frames add no
            // drift: due at 1.0 with interval 0.5 and run at 1.02, it is next due at 1.5. The
            // floor keeps an interval of 0 moving forward.
            inv.due += std::max(inv.interval, 1e-4f);
            inv.frame = frame;
        } else {
            inv.cancelled = true;
        }
        Guarded(c, "delayed call", [&] { fn(); });
        if (repeats && i < m_Invokes.size()) m_Invokes[i].fn = std::move(fn);
    }
    m_Invokes.erase(std::remove_if(m_Invokes.begin(), m_Invokes.end(), [](auto& i) { return i.cancelled; }),
                    m_Invokes.end());
}

void Engine::Step(float dt) {
    // 1. clock, input, finished async work
    Time::BeginFrame(dt);
    RunHooks(m_FrameStartHooks);
    m_Scenes->Update();

    // 2. fixed steps
    while (Time::ConsumeFixedStep()) {
        Time::BeginFixedStep();
        FlushStarts();
        RunPhase(Phase::FixedUpdate);
        m_Routines.Tick(WaitKind::FixedStep);
        // Two separate walks, so each FixedStep is done before the first AfterFixedStep begins.
        ForEachSubsystem([](Subsystem& s) { s.FixedStep(Time::FixedDelta()); });
        ForEachSubsystem([](Subsystem& s) { s.AfterFixedStep(); });
        Time::EndFixedStep();
    }

    // 3. starts and updates
    FlushStarts();
    RunPhase(Phase::Update);

    // 4. delayed calls and routines
    RunInvokes();
    m_Routines.Tick(WaitKind::Frame);

    // 5. animation and the other timed facilities
    ForEachSubsystem([](Subsystem& s) { s.Animate(Time::Delta()); });

    // 6. late updates, immediate-mode interface, end of frame
    RunPhase(Phase::LateUpdate);
    RunPhase(Phase::ImmediateGui);
    m_Routines.Tick(WaitKind::EndOfFrame);

    // 7. render or record
    ForEachSubsystem([](Subsystem& s) { s.Render(); });
    RunHooks(m_FrameEndHooks);

    // 8. destroy flush, then a requested scene load
    FlushDestroyed();
    m_Scenes->CarryOutRequests();
}

// The slack keeps a clock that rounding left just short of the end from costing an extra frame.
void Engine::Run(float seconds, float dt) {
    const float end = Time::UnscaledNow() + seconds;
    while (Time::UnscaledNow() + 1e-6f < end) Step(dt);
}

// Does nothing for null or when no engine is current, so it may be called after the engine is
// gone.
void Destroy(Object* o, float delay) {
    if (!o || !Engine::Current()) return;
    Engine::Get().QueueDestroy(*o, delay);
}

// Does at once what QueueDestroy and FlushDestroyed spread over the frame: mark, tear down,
// detach. An object that is neither a GameObject nor a Component is left as it is.
void DestroyImmediate(Object* o) {
    if (!o || !Engine::Current()) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        MarkDestroyedTree(*go);
        TearDownTree(*go);
        if (go->Parent())
            go->Parent()->DetachChild(go);
        else if (go->GetScene())
            Engine::Get().Host().DetachRoot(*go->GetScene(), go);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        c->MarkDestroyed();
        Component::Internal::DestroyNow(*c);
        if (c->HasOwner()) c->gameObject().RemoveComponentNow(c);
    }
}

}  // namespace eng
