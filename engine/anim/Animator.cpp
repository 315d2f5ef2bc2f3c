/*
 * Plays the state machine of an animator controller on one game object. On each Update every layer
 * advances its clock, sends the clip events it passed and takes at most one transition; then the
 * layers are blended into a pose and written out. The public calls change parameters or layer runs
 * between steps, and most first adopt a newly assigned controller through SyncController. Event
 * handlers may call back into the animator in the middle of a step, so m_Generation counts state
 * changes and a step stops when it moved.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace eng {

ENG_REGISTER_TYPE(Animator, "eng::Animator");

void Animator::Describe(TypeBuilder<Animator>& d) {
    d.Field("controller", &Animator::controller);
    d.Field("speed", &Animator::speed);
    d.Field("unscaledTime", &Animator::unscaledTime);
}

// Copies only the authored settings. Parameter values, layer runs and the bound pose stay with the
// source, and the copy builds its own at its first SyncController.
Animator::Animator(const Animator& other)
    : Component(other), controller(other.controller), speed(other.speed), unscaledTime(other.unscaledTime) {}

// On failure the current controller keeps running. On success it is adopted at once, so parameters
// and states can be used before the next Update.
bool Animator::SetController(const std::string& path) {
    auto c = AnimatorController::LoadAsset(path);
    if (!c) {
        Log::Error("{}: cannot load animator controller {}", HasOwner() ? gameObject().Path() : Name(), path);
        return false;
    }
    // Nothing else happens if this is the controller already running: SyncController returns early
    // and the states play on.
    controller = std::move(c);
    SyncController();
    return true;
}

void Animator::OnEnable() {
    Engine::Get().GetSubsystem<Animation>().Add(*this);
}

void Animator::OnDisable() {
    // Unlike OnEnable, this accepts that the engine or its animation subsystem no longer exists,
    // as can be the case during shutdown.
    if (Engine* e = Engine::Current())
        if (Animation* a = e->FindSubsystem<Animation>()) a->Remove(*this);
}

void Animator::OnDestroy() {
    OnDisable();
}

// Each key logs once per animator, so a bad name used every frame can't flood the log. Callers
// prefix keys by kind ("type:", "state:") to keep equal names apart.
void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    if (!m_Warned.insert(key).second) return;
    Log::Warning("{}: {}", HasOwner() ? gameObject().Path() : Name(), message);
}

// ---- controller and parameters ----

void Animator::SyncController() {
    // Code may assign `controller` directly, so the swap is noticed by comparing it with the
    // adopted m_Active. This early return keeps the call cheap enough to make from almost every
    // entry point.
    if (controller == m_Active) return;
    m_Active = controller;
    // A new controller could be allocated at the address of a freed one; clearing the pointer
    // makes sure Update binds the pose again.
    m_PoseFor = nullptr;
    std::vector<Param> params;
    if (m_Active) {
        // The controller's parameters come first, in its order, so its indices address them directly.
        for (const auto& p : m_Active->Parameters()) {
            Param np{p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
            // A value set earlier survives the swap if name and type both match; otherwise the
            // controller's default applies. This is how a parameter set before the controller was
            // assigned reaches it.
            if (const Param* old = FindParam(p.name); old && old->type == p.type) np = *old;
            params.push_back(np);
        }
    }
    // Parameters the new controller doesn't know are kept behind its own, where they disturb no
    // index and are there again for a later controller.
    for (const auto& old : m_Params) {
        bool taken = false;
        for (const auto& p : params) taken = taken || p.name == old.name;
        if (!taken) params.push_back(old);
    }
    m_Params = std::move(params);
    ResetStates();
}

// Puts each layer at the start of its default state and drops weights set at run time. Parameter
// values are left alone.
void Animator::ResetStates() {
    m_Layers.clear();
    m_PlayedState.clear();
    // Tells an event loop further up the stack that its layer runs are gone.
    ++m_Generation;
    if (!m_Active) return;
    const auto& layers = m_Active->Layers();
    m_Layers.resize(layers.size());
    for (size_t l = 0; l < layers.size(); ++l) {
        m_Layers[l].weight = layers[l].weight;
        // State -1 marks a layer without states, which StepLayer and EvaluatePose skip. The `true`
        // marks a fresh start, so that events at time 0 fire in the first step.
        m_Layers[l].current = {layers[l].states.empty() ? -1 : layers[l].defaultState, 0, true};
    }
}

Animator::Param* Animator::FindParam(std::string_view name) {
    for (auto& p : m_Params)
        if (p.name == name) return &p;
    return nullptr;
}

const Animator::Param* Animator::FindParam(std::string_view name) const {
    for (const auto& p : m_Params)
        if (p.name == name) return &p;
    return nullptr;
}

// Returns the slot to write, or null on a type mismatch, where the setters then do nothing. The
// pointer is good only until m_Params next grows.
Animator::Param* Animator::ParamForWrite(std::string_view name, AnimatorParameterType type) {
    SyncController();
    if (Param* p = FindParam(name)) {
        if (p->type == type) return p;
        WarnOnce("type:" + std::string(name),
                 fmt::format("parameter {} is a {}, not a {}", name, ToString(p->type), ToString(type)));
        return nullptr;
    }
    // Without a controller an unknown name is normal, as one may be assigned later, so only a
    // running controller causes the warning. The parameter is created either way, at the end,
    // which leaves the controller's indices intact.
    if (m_Active)
        WarnOnce("missing:" + std::string(name), fmt::format("the controller has no parameter {}", name));
    Param p;
    p.name = std::string(name);
    p.type = type;
    m_Params.push_back(std::move(p));
    return &m_Params.back();
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = ParamForWrite(name, AnimatorParameterType::Float)) p->f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = ParamForWrite(name, AnimatorParameterType::Int)) p->i = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = ParamForWrite(name, AnimatorParameterType::Bool)) p->b = value;
}
void Animator::SetTrigger(std::string_view name) {
    // A trigger is a bool that stays set until a transition with a condition on it is taken or
    // ResetTrigger clears it.
    if (Param* p = ParamForWrite(name, AnimatorParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = ParamForWrite(name, AnimatorParameterType::Trigger)) p->b = false;
}

float Animator::GetFloat(std::string_view name) const {
    const Param* p = FindParam(name);
    if (!p) return 0;
    // Integers are converted, while GetInteger truncates floats toward zero: 2.9 reads as 2.
    // Unknown names read as 0 in both.
    return p->type == AnimatorParameterType::Int ? static_cast<float>(p->i) : p->f;
}
int Animator::GetInteger(std::string_view name) const {
    const Param* p = FindParam(name);
    if (!p) return 0;
    return p->type == AnimatorParameterType::Float ? static_cast<int>(p->f) : p->i;
}
bool Animator::GetBool(std::string_view name) const {
    const Param* p = FindParam(name);
    return p && p->b;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const Param* p = FindParam(name);
    return p && p->type == AnimatorParameterType::Trigger && p->b;
}
bool Animator::HasParameter(std::string_view name) const {
    // A controller that was assigned but not yet adopted is asked directly, so this const query
    // needs no sync. With a controller, only its own parameters count, not those created by a
    // setter.
    if (controller && controller != m_Active) return controller->FindParameter(name) >= 0;
    return m_Active ? m_Active->FindParameter(name) >= 0 : FindParam(name) != nullptr;
}

// ---- states ----

int Animator::FindStateIn(int layer, std::string_view name) const {
    const AnimatorLayer& l = m_Active->Layers()[static_cast<size_t>(layer)];
    const int direct = l.FindState(name);
    if (direct >= 0) return direct;
    if (name.size() > l.name.size() + 1 && name.starts_with(l.name) && name[l.name.size()] == '.')
        return l.FindState(name.substr(l.name.size() + 1));
    return -1;
}

// A negative `layer` searches all layers and the first match wins; otherwise only the given one is
// searched. `layer` and `state` are written only on success.
bool Animator::ResolveState(std::string_view name, int& layer, int& state) const {
    const int count = static_cast<int>(m_Layers.size());
    if (layer >= count) return false;
    for (int l = layer < 0 ? 0 : layer; l < (layer < 0 ? count : layer + 1); ++l) {
        const int s = FindStateIn(l, name);
        if (s >= 0) {
            layer = l;
            state = s;
            return true;
        }
    }
    return false;
}

// Shares ownership, for callers that run handlers while using the clip. StateClip below returns a
// borrowed pointer for use where no handler can run.
std::shared_ptr<const AnimationClip> Animator::StateClipShared(int layer, int state) const {
    const auto& layers = m_Active->Layers();
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return nullptr;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
    return states[static_cast<size_t>(state)].clip;
}

const AnimationClip* Animator::StateClip(int layer, int state) const {
    const auto& layers = m_Active->Layers();
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return nullptr;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
    return states[static_cast<size_t>(state)].clip.get();
}

float Animator::StateLength(int layer, int state) const {
    const AnimationClip* c = StateClip(layer, state);
    // A state without a clip counts as one second long, so normalized times still work and
    // divisions by the length never meet zero.
    return c ? c->EffectiveLength() : 1.0f;
}

float Animator::StateSpeed(int layer, int state) const {
    const auto& layers = m_Active->Layers();
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return 0;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    if (state < 0 || state >= static_cast<int>(states.size())) return 0;
    const AnimatorState& s = states[static_cast<size_t>(state)];
    float v = s.speed;
    // The parameter multiplies the authored speed: 1.5 with a parameter at 2 gives 3. An index
    // outside the list leaves the authored speed as it is.
    if (s.speedParameter >= 0 && s.speedParameter < static_cast<int>(m_Params.size()))
        v *= m_Params[static_cast<size_t>(s.speedParameter)].f;
    return v;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    SyncController();
    if (!m_Active) {
        // With no controller only the name is remembered, so that IsInState and
        // GetCurrentStateName can answer for layer 0. ResetStates forgets it.
        m_PlayedState = std::string(state);
        ++m_Generation;
        return;
    }
    int s = -1;
    if (!ResolveState(state, layer, s)) {
        WarnOnce("state:" + std::string(state), fmt::format("Play: no state named {}", state));
        return;
    }
    LayerRun& r = m_Layers[static_cast<size_t>(layer)];
    // Negative infinity stands for "no start time given": a state already playing without a fade
    // goes on undisturbed, any other starts at 0. An explicit 0 restarts even the current state.
    if (std::isinf(normalizedTime) && normalizedTime < 0) {
        if (r.current.state == s && !r.fading) return;
        normalizedTime = 0;
    }
    r.fading = false;
    // The run stores seconds, so 0.5 in a 2 s state becomes 1 s. Only a start at exactly 0 is
    // fresh and fires events at time 0.
    r.current = {s, normalizedTime * StateLength(layer, s), normalizedTime == 0};
    ++m_Generation;
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTime) {
    SyncController();
    if (!m_Active || normalizedDuration <= 0) return Play(state, layer, normalizedTime);
    int s = -1;
    if (!ResolveState(state, layer, s)) {
        WarnOnce("state:" + std::string(state), fmt::format("CrossFade: no state named {}", state));
        return;
    }
    LayerRun& r = m_Layers[static_cast<size_t>(layer)];
    // A fade under way is cut short: its destination becomes the source of the new fade, since a
    // layer holds just two runs.
    if (r.fading) r.current = r.next;
    r.next = {s, normalizedTime * StateLength(layer, s), normalizedTime == 0};
    r.fading = true;
    r.fadeElapsed = 0;
    // The duration is a fraction of the state being left, so this must follow the line that may
    // replace r.current: 0.25 of a 2 s state fades for 0.5 s.
    r.fadeDuration = normalizedDuration * StateLength(layer, r.current.state);
    ++m_Generation;
}

bool Animator::IsInState(std::string_view state, int layer) const {
    // Adopts a pending controller even though the query is const; otherwise the answer would
    // describe the previous one.
    if (controller != m_Active) const_cast<Animator*>(this)->SyncController();
    if (!m_Active) return layer == 0 && !m_PlayedState.empty() && m_PlayedState == state;
    if (layer < 0 || layer >= static_cast<int>(m_Layers.size())) return false;
    // During a fade this is still the state being left; GetNextStateName gives the destination.
    const int cur = m_Layers[static_cast<size_t>(layer)].current.state;
    return cur >= 0 && FindStateIn(layer, state) == cur;
}

std::string Animator::GetCurrentStateName(int layer) const {
    if (controller != m_Active) const_cast<Animator*>(this)->SyncController();
    if (!m_Active) return layer == 0 ? m_PlayedState : std::string();
    if (layer < 0 || layer >= static_cast<int>(m_Layers.size())) return {};
    const int cur = m_Layers[static_cast<size_t>(layer)].current.state;
    if (cur < 0) return {};
    return m_Active->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(cur)].name;
}

float Animator::GetNormalizedTime(int layer) const {
    if (!m_Active || layer < 0 || layer >= static_cast<int>(m_Layers.size())) return 0;
    const StateRun& r = m_Layers[static_cast<size_t>(layer)].current;
    // Not wrapped for loops: 2.5 s into a 1 s loop gives 2.5, with the whole part counting
    // finished passes.
    return r.time / StateLength(layer, r.state);
}

bool Animator::IsInTransition(int layer) const {
    return m_Active && layer >= 0 && layer < static_cast<int>(m_Layers.size()) &&
           m_Layers[static_cast<size_t>(layer)].fading;
}

std::string Animator::GetNextStateName(int layer) const {
    if (!IsInTransition(layer)) return {};
    const int s = m_Layers[static_cast<size_t>(layer)].next.state;
    return m_Active->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(s)].name;
}

int Animator::LayerCount() const {
    return static_cast<int>(m_Layers.size());
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(m_Layers.size())) return 0;
    return m_Layers[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    SyncController();
    if (layer <= 0 || layer >= static_cast<int>(m_Layers.size())) return;  // the base layer stays at 1
    m_Layers[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// Drops the bound pose and the remembered revision, so that targets are looked up again at a later
// Update. States and parameters are untouched.
void Animator::Rebind() {
    m_Pose.Clear();
    m_BoundRevision = 0;
}

// ---- the frame ----

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        if (c.parameter < 0 || c.parameter >= static_cast<int>(m_Params.size())) return false;
        const Param& p = m_Params[static_cast<size_t>(c.parameter)];
        const float v = p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = p.b;
                break;
            case ConditionMode::IfNot:
                ok = !p.b;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                // Integer comparison against the rounded threshold, so 2.6 is treated as 3.
                ok = p.i == static_cast<int>(std::lround(c.threshold));
                break;
            case ConditionMode::NotEquals:
                ok = p.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::TakeTransition(int layer, const AnimatorTransition& t) {
    // Triggers are consumed only here, once the transition is really taken. One whose other
    // conditions fail stays set for a later step.
    for (const auto& c : t.conditions)
        if (m_Params[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            m_Params[static_cast<size_t>(c.parameter)].b = false;
    LayerRun& r = m_Layers[static_cast<size_t>(layer)];
    if (r.fading) {  // interrupted: go on from where the fade was heading
        r.current = r.next;
        r.fading = false;
    }
    const StateRun dest{t.to, t.offset * StateLength(layer, t.to), t.offset == 0};
    // Either seconds or a fraction of the state being left: 0.25 of a 2 s state is 0.5 s. The
    // interruption above has to come first, as it changes which state that is.
    const float duration = t.fixedDuration ? t.duration : t.duration * StateLength(layer, r.current.state);
    // With no duration the layer cuts straight to the destination, and no fade is started.
    if (duration <= 0) {
        r.current = dest;
    } else {
        r.next = dest;
        r.fading = true;
        r.fadeElapsed = 0;
        r.fadeDuration = duration;
    }
    ++m_Generation;
}

// Returns whether the caller may go on with its step. False means the handler destroyed this
// animator, changed a state or swapped the controller, so references into m_Layers may dangle.
bool Animator::Fire(const AnimationEvent& e) {
    const Ref<Animator> self(this);
    const unsigned generation = m_Generation;
    const auto active = m_Active;
    if (!gameObject().SendMessage(e.method))
        WarnOnce("event:" + e.method, fmt::format("animation event {} has no receiver", e.method));
    // `self` is tested first, because no member may be read once the object is gone. Comparing
    // with `controller` also catches a handler that assigned the field without any sync.
    return self && !IsDestroyed() && generation == m_Generation && active == m_Active && active == controller;
}

// Sends the events between two state times, in playing order and in either direction. The start is
// left out unless inclusiveStart is set, because the previous step already fired events at that
// time. False means stop, as in Fire.
bool Animator::FireEvents(std::shared_ptr<const AnimationClip> clip, float from, float to,
                          bool inclusiveStart) {
    // `clip` is held here: a handler may swap clips, which frees the controller's copy.
    if (!clip || clip->events.empty()) return true;
    const std::vector<AnimationEvent>& events = clip->events;
    auto forward = [&](double a, double b, bool inclusive) {
        for (const auto& e : events)
            if ((e.time > a || (inclusive && e.time == a)) && e.time <= b)
                if (!Fire(e)) return false;
        return true;
    };
    auto backward = [&](double a, double b, bool inclusive) {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if ((it->time < a || (inclusive && it->time == a)) && it->time >= b)
                if (!Fire(*it)) return false;
        return true;
    };
    if (!clip->loop) {
        // Clamping makes the last event fire once: with length 1, a step from 0.9 to 1.3 covers
        // (0.9, 1], and the next from 1.3 to 1.5 shrinks to an empty range at 1.
        const double a = std::clamp(from, 0.0f, clip->length), b = std::clamp(to, 0.0f, clip->length);
        if (b > a || (b == a && inclusiveStart)) return forward(a, b, inclusiveStart);
        if (b < a) return backward(a, b, inclusiveStart);
        return true;
    }
    // Looping: every pass the step touched, each event once per pass.
    const double len = clip->EffectiveLength();
    constexpr double kMaxPasses = 1000;
    // Index of the loop pass holding each end. With length 1, a step from 0.8 to 2.3 spans passes
    // 0 to 2 and covers (0.8, 1], [0, 1] and [0, 0.3].
    double k0 = std::floor(from / len), k1 = std::floor(to / len);
    if (to >= from) {
        // Bounds the work when a huge step meets a tiny clip: the oldest passes are dropped. `a`
        // then comes out negative for the new first pass, which still covers it whole.
        if (k1 - k0 > kMaxPasses) k0 = k1 - kMaxPasses;
        for (double k = k0; k <= k1; ++k) {
            const double a = k == k0 ? from - k * len : 0.0;
            const double b = k == k1 ? to - k * len : len;
            // Later passes include their start, or an event at time 0 would be lost at each wrap.
            if (!forward(a, b, k == k0 ? inclusiveStart : true)) return false;
        }
    } else {
        if (k0 - k1 > kMaxPasses) k0 = k1 + kMaxPasses;
        for (double k = k0; k >= k1; --k) {
            const double a = k == k0 ? from - k * len : len;
            const double b = k == k1 ? to - k * len : 0.0;
            if (!backward(a, b, k == k0 ? inclusiveStart : true)) return false;
        }
    }
    return true;
}

// Advances one layer: clocks, events, end of fade, then transitions. Returns false if a handler
// invalidated the step, in which case `r` must not be touched again.
bool Animator::StepLayer(int layer, float dt) {
    LayerRun& r = m_Layers[static_cast<size_t>(layer)];
    if (r.current.state < 0) return true;
    const float prevTime = r.current.time;
    r.current.time += dt * StateSpeed(layer, r.current.state);
    float prevNextTime = 0;
    if (r.fading) {
        prevNextTime = r.next.time;
        r.next.time += dt * StateSpeed(layer, r.next.state);
        // Fades run on the animator's scaled time, not on the state's speed, and the absolute
        // value lets them finish when playing backwards.
        r.fadeElapsed += std::fabs(dt);
    }
    const bool fresh = r.current.fresh;
    // Cleared before the events go out, so a handler that restarts this state can set it again
    // without it being overwritten here.
    r.current.fresh = false;
    if (!FireEvents(StateClipShared(layer, r.current.state), prevTime, r.current.time, fresh)) return false;
    if (r.fading) {
        const bool nextFresh = r.next.fresh;
        r.next.fresh = false;
        if (!FireEvents(StateClipShared(layer, r.next.state), prevNextTime, r.next.time, nextFresh))
            return false;
    }

    float before = prevTime;
    if (r.fading && r.fadeElapsed >= r.fadeDuration) {
        r.current = r.next;
        r.fading = false;
        // The destination is now the current state, so exit times below must be measured from its
        // own previous time, not from that of the state just left.
        before = prevNextTime;
    }
    const AnimatorLayer& l = m_Active->Layers()[static_cast<size_t>(layer)];
    // The state the layer will end up in. Comparing with it keeps a condition that stays true from
    // restarting the same fade every frame, unless the transition allows going to itself.
    const int heading = r.fading ? r.next.state : r.current.state;
    for (int index : l.anyStateTransitions) {
        const AnimatorTransition& t = l.transitions[static_cast<size_t>(index)];
        if (t.to == heading && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t)) {
            TakeTransition(layer, t);
            return true;
        }
    }
    // Only the any-state transitions above can interrupt a fade; a state's own ones wait until it
    // is over.
    if (r.fading) return true;
    const int cur = r.current.state;
    const AnimationClip* clip = StateClip(layer, cur);
    const float len = StateLength(layer, cur);
    const float prevN = before / len, curN = r.current.time / len;
    const bool loops = clip && clip->loop;
    constexpr float kEps = 1e-4f;
    for (int index : l.states[static_cast<size_t>(cur)].transitions) {
        const AnimatorTransition& t = l.transitions[static_cast<size_t>(index)];
        if (t.hasExitTime) {
            bool reached;
            if (t.exitTime >= 1 || !loops)
                reached = curN + kEps >= t.exitTime;
            else  // a looping state passes an exit time below 1 once per loop
                reached = std::floor(curN - t.exitTime + kEps) > std::floor(prevN - t.exitTime + kEps);
            if (!reached) continue;
        }
        if (ConditionsHold(t)) {
            TakeTransition(layer, t);
            return true;
        }
    }
    return true;
}

// Samples each layer's current clip into slot 0 and a fade's destination into slot 1, then blends
// layer by layer in order. Nothing reaches the objects before Write.
void Animator::EvaluatePose() {
    m_Pose.Begin();
    for (size_t l = 0; l < m_Layers.size(); ++l) {
        const LayerRun& r = m_Layers[l];
        if (r.current.state < 0) continue;
        const int layer = static_cast<int>(l);
        const AnimationClip* a = StateClip(layer, r.current.state);
        m_Pose.Sample(0, a, a ? a->ClipTime(r.current.time) : 0);
        if (r.fading) {
            const AnimationClip* b = StateClip(layer, r.next.state);
            m_Pose.Sample(1, b, b ? b->ClipTime(r.next.time) : 0);
        }
        // Share of the destination in the mix: 0.1 s into a 0.4 s fade gives 0.25.
        const float fade = r.fading && r.fadeDuration > 0 ? r.fadeElapsed / r.fadeDuration : 0;
        m_Pose.BlendLayer(l == 0 ? 1.0f : r.weight, r.fading, fade);
    }
    m_Pose.Write();
}

void Animator::Update(float dt) {
    if (!HasOwner()) return;
    SyncController();
    if (!m_Active) return;
    const Ref<Animator> self(this);
    // The same controller may have gained or lost layers since the last frame; the runs must match
    // before any layer index is used.
    if (m_Layers.size() != m_Active->Layers().size()) ResetStates();
    const float step = dt * speed;
    for (size_t l = 0; l < m_Layers.size(); ++l) {
        // After a stopped step the remaining layers still advance, provided the animator lives and
        // its layers match the controller. Otherwise this frame writes no pose.
        if (!StepLayer(static_cast<int>(l), step)) {
            // A handler changed the state or the controller, or destroyed us.
            if (!self || IsDestroyed()) return;
            SyncController();
            if (!m_Active || m_Layers.size() != m_Active->Layers().size()) return;
        }
    }
    // Binding is repeated only when needed: no pose bound yet, the controller's revision changed,
    // or another controller took over. It comes after the steps because handlers may have caused
    // any of these.
    if (!m_Pose.IsBound() || m_BoundRevision != m_Active->Revision() || m_PoseFor != m_Active.get()) {
        m_Pose.Bind(gameObject(), *m_Active, !m_Pose.IsBound());
        m_BoundRevision = m_Active->Revision();
        m_PoseFor = m_Active.get();
    }
    EvaluatePose();
}

}  // namespace eng
