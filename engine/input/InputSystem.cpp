/*
 * Collects input between frames and turns it into a snapshot that stays fixed while a frame runs.
 * Producers write into the pending state, then TakeSnapshot moves the current frame to m_Before
 * and fills m_Now from that state and the bindings; press and release queries compare the two.
 * Rebuild and the Ensure methods give names their indices, and the arrays read with such an index
 * have to grow together.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {
namespace {

// Lands on the target instead of passing it: from 0.9 towards 1 with a step of 0.25 the result is
// 1.
float MoveTowards(float v, float target, float step) {
    if (std::fabs(target - v) <= step) return target;
    return v + (target > v ? step : -step);
}

bool AnyHeld(const std::vector<KeyCode>& keys, const std::bitset<kKeyCodeCount>& held) {
    for (KeyCode k : keys)
        if (held[static_cast<size_t>(k)]) return true;
    return false;
}

}  // namespace

// With no current engine no hook is added, and TakeSnapshot runs only when someone calls it.
InputSystem::InputSystem() : m_Bindings(InputBindings::Load()), m_Backend(*this), m_Feed(*this) {
    Rebuild();
    if (Engine* e = Engine::Current()) e->AddFrameStartHook([this] { TakeSnapshot(); });
}

InputSystem::~InputSystem() = default;

// The detached instance is separate from an engine's, so bindings or input given to one do not
// reach the other.
InputSystem& InputSystem::Current() {
    if (Engine* e = Engine::Current()) return e->GetSubsystem<InputSystem>();
    static InputSystem detached;
    return detached;
}

void InputSystem::SetBindings(InputBindings bindings) {
    m_Bindings = std::move(bindings);
    Rebuild();
}

// Indices handed out earlier are no longer valid after this, and scripted button holds are
// dropped. Of two entries with the same name the first is kept.
void InputSystem::Rebuild() {
    m_ButtonNames.clear();
    m_ButtonIndex.clear();
    m_ButtonKeys.clear();
    for (const auto& b : m_Bindings.buttons) {
        if (m_ButtonIndex.count(b.name)) continue;
        m_ButtonIndex.emplace(b.name, static_cast<int>(m_ButtonNames.size()));
        m_ButtonNames.push_back(b.name);
        m_ButtonKeys.push_back(b.keys);
    }
    m_FeedButtons.assign(m_ButtonNames.size(), FeedButton{});
    m_AxisIndex.clear();
    m_Smoothed.clear();
    for (const auto& a : m_Bindings.axes) {
        if (m_AxisIndex.count(a.name)) continue;
        m_AxisIndex.emplace(a.name, static_cast<int>(m_Smoothed.size()));
        m_Smoothed.emplace_back(a.sources.size(), 0.0f);
    }
    // Both frames are cleared, so a new button is not compared with the old state of another one
    // that had its index.
    for (Frame* f : {&m_Now, &m_Before}) {
        f->buttons.assign(m_ButtonNames.size(), 0);
        f->axes.assign(m_Smoothed.size(), 0.0f);
        f->axesRaw.assign(m_Smoothed.size(), 0.0f);
    }
}

int InputSystem::ButtonIndex(std::string_view name) const {
    auto it = m_ButtonIndex.find(name);
    return it == m_ButtonIndex.end() ? -1 : it->second;
}

int InputSystem::AxisIndex(std::string_view name) const {
    auto it = m_AxisIndex.find(name);
    return it == m_AxisIndex.end() ? -1 : it->second;
}

// Appends to each per-button array at the same position, so with three buttons a new name gets
// index 3. Both frames grow too, which makes the index readable before the next snapshot.
int InputSystem::EnsureButton(std::string_view name) {
    if (int i = ButtonIndex(name); i >= 0) return i;
    const int i = static_cast<int>(m_ButtonNames.size());
    m_ButtonNames.emplace_back(name);
    m_ButtonIndex.emplace(std::string(name), i);
    m_ButtonKeys.emplace_back();
    m_FeedButtons.emplace_back();
    m_Now.buttons.push_back(0);
    m_Before.buttons.push_back(0);
    return i;
}

int InputSystem::EnsureAxis(std::string_view name) {
    if (int i = AxisIndex(name); i >= 0) return i;
    const int i = static_cast<int>(m_Smoothed.size());
    m_AxisIndex.emplace(std::string(name), i);
    // No sources: the value of such an axis comes from an override, or is 0.
    m_Smoothed.emplace_back();
    for (Frame* f : {&m_Now, &m_Before}) {
        f->axes.push_back(0);
        f->axesRaw.push_back(0);
    }
    return i;
}

// The kind is part of the key, so a button and an axis of the same name are reported separately.
void InputSystem::ReportUnknown(const char* what, std::string_view name) {
    const std::string key = std::string(what) + ":" + std::string(name);
    if (!m_Reported.insert(key).second) return;
    Log::Error("input: no {} named \"{}\" in input.json", what, name);
}

void InputSystem::SetScreenSize(int width, int height) {
    m_ScreenWidth = std::max(1, width);
    m_ScreenHeight = std::max(1, height);
}

void InputSystem::ResetAxes() {
    // The ramps are cleared too, or the next snapshot would carry on from the old values.
    for (auto& a : m_Smoothed) std::fill(a.begin(), a.end(), 0.0f);
    std::fill(m_Now.axes.begin(), m_Now.axes.end(), 0.0f);
    std::fill(m_Now.axesRaw.begin(), m_Now.axesRaw.end(), 0.0f);
}

void InputSystem::SetCaptured(bool captured) {
    if (m_Captured == captured) return;
    m_Captured = captured;
    if (!captured) {
        // Stays set until the next TakeSnapshot clears it.
        m_EdgesHidden = true;
        ResetAxes();
    }
}

// Returns the processed value and hands back the unsmoothed one in `raw`. For keys `smoothed`
// carries the ramp between frames: with sensitivity 3 and dt 0.1 a held key gives 0.3, 0.6, 0.9,
// then 1, while raw is 1 at once.
float InputSystem::SourceValue(const AxisBinding& b, float& smoothed, float& raw, float dt) const {
    const float sign = b.invert ? -1.0f : 1.0f;
    switch (b.source) {
        case AxisBinding::Source::Keys: {
            const float target = sign * ((AnyHeld(b.positive, m_Now.keys) ? 1.0f : 0.0f) -
                                         (AnyHeld(b.negative, m_Now.keys) ? 1.0f : 0.0f));
            raw = target;
            if (target != 0) {
                // On a change of direction the ramp restarts at 0 instead of first running back
                // from, say, 0.8.
                if (b.snap && smoothed != 0 && (smoothed > 0) != (target > 0)) smoothed = 0;
                smoothed = b.sensitivity <= 0 ? target : MoveTowards(smoothed, target, b.sensitivity * dt);
            } else {
                smoothed = b.gravity <= 0 ? 0.0f : MoveTowards(smoothed, 0.0f, b.gravity * dt);
            }
            // Only the result is cut to 0; `smoothed` keeps its progress, so a ramp can climb out
            // of the dead zone.
            return std::fabs(smoothed) < b.dead ? 0.0f : smoothed;
        }
        case AxisBinding::Source::Mouse: {
            float v = 0;
            switch (b.mouseAxis) {
                case AxisBinding::MouseAxis::X:
                    v = m_Now.mouseDelta.x;
                    break;
                case AxisBinding::MouseAxis::Y:
                    v = m_Now.mouseDelta.y;
                    break;
                case AxisBinding::MouseAxis::Wheel:
                    v = m_Now.wheel.y;
                    break;
            }
            raw = smoothed = v * b.sensitivity * sign;
            return raw;
        }
        case AxisBinding::Source::Gamepad: {
            const float v = m_Pad[static_cast<int>(b.gamepadAxis)];
            const float mag = std::fabs(v);
            // Rescales what lies beyond the dead zone so the value starts at 0 and still reaches
            // 1: with dead 0.2, 0.6 becomes 0.4 / 0.8 = 0.5, and -0.6 becomes -0.5. `dead` has to
            // be below 1.
            const float shaped = mag < b.dead ? 0.0f : std::copysign((mag - b.dead) / (1.0f - b.dead), v);
            raw = smoothed = shaped * b.sensitivity * sign;
            return raw;
        }
    }
    return 0;
}

void InputSystem::TakeSnapshot() {
    m_EdgesHidden = false;
    // After the swap m_Now holds the frame before last, so each of its fields has to be assigned
    // below; a new field left out would show stale data.
    std::swap(m_Before, m_Now);
    Frame& f = m_Now;

    f.keys = m_Device.held | m_Device.tapped | m_Scripted.held | m_Scripted.tapped;
    if (m_Pad[static_cast<int>(GamepadAxis::LeftTrigger)] > 0.5f)
        f.keys.set(Index(KeyCode::GamepadLeftTrigger));
    if (m_Pad[static_cast<int>(GamepadAxis::RightTrigger)] > 0.5f)
        f.keys.set(Index(KeyCode::GamepadRightTrigger));
    // Index 0 is not a real key. Clearing it before any() keeps it out of anyKey and out of
    // bindings that list KeyCode::None.
    f.keys.reset(0);
    m_Device.tapped.reset();
    m_Scripted.tapped.reset();
    f.anyKey = f.keys.any();
    f.anyKeyDown = (f.keys & ~m_Before.keys).any();

    f.mouseDelta = m_Device.mouseDelta + m_Scripted.mouseDelta;
    f.wheel = m_Device.wheel + m_Scripted.wheel;
    m_Device.mouseDelta = m_Scripted.mouseDelta = m_Device.wheel = m_Scripted.wheel = Vector2(0);
    f.mousePosition = m_MousePosition;
    f.typed = m_Device.typed + m_Scripted.typed;
    m_Device.typed.clear();
    m_Scripted.typed.clear();

    f.touches = m_DeviceTouches.Snapshot();
    for (const Touch& t : m_ScriptTouches.Snapshot()) f.touches.push_back(t);

    f.buttons.assign(m_ButtonNames.size(), 0);
    for (size_t i = 0; i < m_ButtonNames.size(); ++i) {
        FeedButton& fb = m_FeedButtons[i];
        // Needs the finished f.keys, because a button may be bound to a trigger set above.
        f.buttons[i] = fb.held || fb.tapped || AnyHeld(m_ButtonKeys[i], f.keys);
        fb.tapped = false;
    }

    const float dt = Time::UnscaledDelta();
    f.axes.assign(m_Smoothed.size(), 0.0f);
    f.axesRaw.assign(m_Smoothed.size(), 0.0f);
    for (const auto& axis : m_Bindings.axes) {
        const int i = AxisIndex(axis.name);
        auto& smoothed = m_Smoothed[static_cast<size_t>(i)];
        if (smoothed.size() != axis.sources.size()) continue;  // a second entry of the same name
        float best = 0, bestRaw = 0;
        for (size_t s = 0; s < axis.sources.size(); ++s) {
            float raw = 0;
            const float v = SourceValue(axis.sources[s], smoothed[s], raw, dt);
            // The strongest source wins rather than the sum: 0.4 and -0.7 give -0.7, and a tie
            // keeps the earlier source. The raw value is picked on its own and may come from
            // another source.
            if (std::fabs(v) > std::fabs(best)) best = v;
            if (std::fabs(raw) > std::fabs(bestRaw)) bestRaw = raw;
        }
        f.axes[static_cast<size_t>(i)] = best;
        f.axesRaw[static_cast<size_t>(i)] = bestRaw;
    }
    // Runs after the bindings so that it replaces their result. The ramps above keep moving
    // underneath, and clearing the override returns to them.
    for (const auto& [name, value] : m_AxisOverride) {
        const int i = AxisIndex(name);
        if (i < 0) continue;
        f.axes[static_cast<size_t>(i)] = f.axesRaw[static_cast<size_t>(i)] = value;
    }
}

}  // namespace eng
