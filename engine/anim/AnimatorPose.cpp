/*
 * Binds the curves of a controller's clips to scene properties, mixes their sampled values and
 * writes the result back. Bind gives a property one channel, a run of floats found at the same
 * offset in m_Rest, m_Out and both slots. A frame then runs Begin, Sample and BlendLayer for each
 * layer in turn, and Write. The layers share the two slots, so a layer has to be blended before
 * the next one is sampled.
 */
#include "engine/anim/AnimatorPose.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {
// These range checks need the X, Y and Z enumerators to stay consecutive; ChannelFor also
// subtracts the X one to get an axis index from 0 to 2.
bool IsPosition(AnimProperty p) {
    return p >= AnimProperty::PositionX && p <= AnimProperty::PositionZ;
}
bool IsEuler(AnimProperty p) {
    return p >= AnimProperty::EulerX && p <= AnimProperty::EulerZ;
}
bool IsScale(AnimProperty p) {
    return p >= AnimProperty::ScaleX && p <= AnimProperty::ScaleZ;
}

// Channels hold x, y, z, w, while the constructor takes w first. Identity is therefore stored as
// 0, 0, 0, 1.
Quaternion ReadQuat(const float* v) {
    return Quaternion(v[3], v[0], v[1], v[2]);
}
void StoreQuat(float* v, Quaternion q) {
    v[0] = q.x;
    v[1] = q.y;
    v[2] = q.z;
    v[3] = q.w;
}
// Normalised linear mix along the shorter way; plenty for blending poses.
Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
    // q and -q are the same rotation, so flipping one when the dot product is negative makes the
    // mix take the shorter arc.
    if (glm::dot(a, b) < 0) b = -b;
    const Quaternion q = a * (1 - t) + b * t;
    const float len = glm::length(q);
    // A sum of almost no length has no direction to normalise, so the first input is returned
    // instead of dividing by nearly zero.
    return len > 1e-12f ? q / len : a;
}
// Compares up to sign, since the same rotation can be stored as q or as -q.
bool SameRotation(Quaternion a, Quaternion b) {
    if (glm::dot(a, b) < 0) b = -b;
    return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f && std::fabs(a.z - b.z) < 1e-6f &&
           std::fabs(a.w - b.w) < 1e-6f;
}
}  // namespace

void AnimatorPose::Clear() {
    m_Bound = false;
    m_Root = nullptr;
    m_Channels.clear();
    m_Targets.clear();
    m_ChannelIndex.clear();
    m_TargetIndex.clear();
    m_ClipChannels.clear();
    m_Rest.clear();
    m_Out.clear();
    for (int s = 0; s < 2; ++s) {
        m_Slot[s].clear();
        m_SlotSet[s].clear();
    }
    m_Animated.clear();
}

void AnimatorPose::Bind(GameObject& root, const AnimatorController& controller, bool fresh) {
    // Remember the rest values of what was bound, so a clip swap does not take a mid-motion pose as rest.
    std::map<Key, std::vector<float>> oldRest;
    if (!fresh)
        for (const auto& [key, index] : m_ChannelIndex) {
            const Channel& c = m_Channels[static_cast<size_t>(index)];
            oldRest[key] = std::vector<float>(m_Rest.begin() + c.offset, m_Rest.begin() + c.offset + c.width);
        }
    // Clear empties m_Rest and the index maps, so the old rest values must already be copied out
    // when it runs.
    Clear();
    m_Root = &root;
    for (const auto& clip : controller.Clips()) {
        // The map gets one entry per curve in curve order, including -1 for curves that could not
        // be bound, because Sample pairs entry i with curve i. If a clip is listed twice its map
        // just grows longer, and Sample stops at the curve count.
        std::vector<int>& map = m_ClipChannels[clip.get()];
        for (const auto& curve : clip->curves) map.push_back(ChannelFor(root, curve, clip->name));
    }
    for (const auto& [key, index] : m_ChannelIndex) {
        auto it = oldRest.find(key);
        const Channel& c = m_Channels[static_cast<size_t>(index)];
        if (it != oldRest.end() && static_cast<int>(it->second.size()) == c.width)
            std::copy(it->second.begin(), it->second.end(), m_Rest.begin() + c.offset);
    }
    // The buffers take their size from the finished m_Rest and m_Channels, so this has to follow
    // the loop that creates the channels.
    m_Out = m_Rest;
    for (int s = 0; s < 2; ++s) {
        m_Slot[s].assign(m_Rest.size(), 0.0f);
        m_SlotSet[s].assign(m_Channels.size(), 0);
    }
    m_Animated.assign(m_Channels.size(), 0);
    m_Bound = true;
}

// Returns the index of the object at `path` in m_Targets, or -1. A failed lookup is cached too, so
// a missing object is reported once per Bind however many curves name it.
int AnimatorPose::TargetFor(GameObject& root, const std::string& path, const std::string& clipName) {
    if (auto it = m_TargetIndex.find(path); it != m_TargetIndex.end()) return it->second;
    GameObject* o = root.FindPath(path);
    if (!o) {
        Log::Warning("{}: clip {} animates {}, which does not exist", root.Path(), clipName, path);
        m_TargetIndex[path] = -1;
        return -1;
    }
    Target t;
    t.object.Reset(o);
    t.restEuler = o->transform().LocalEulerAngles();
    m_Targets.push_back(t);
    return m_TargetIndex[path] = static_cast<int>(m_Targets.size()) - 1;
}

// Returns the channel for a curve, creating it on first use, or -1 when there is nothing to drive.
// The key is path, property, component type and field, so clips that animate the same property
// share a channel and can be blended with each other.
int AnimatorPose::ChannelFor(GameObject& root, const ClipCurve& curve, const std::string& clipName) {
    Key key{curve.path, static_cast<int>(curve.property), curve.componentType, curve.field};
    if (auto it = m_ChannelIndex.find(key); it != m_ChannelIndex.end()) return it->second;
    const int target = TargetFor(root, curve.path, clipName);
    if (target < 0) return -1;
    GameObject& obj = *m_Targets[static_cast<size_t>(target)].object;
    Channel c;
    c.target = target;
    c.property = curve.property;
    // The channel starts where m_Rest ends now. With a PositionX channel at offset 0, a Rotation
    // channel bound next takes 1 to 4 and the one after it starts at 5.
    c.offset = static_cast<int>(m_Rest.size());
    c.width = curve.property == AnimProperty::Rotation ? 4 : 1;
    // The default is an identity quaternion; channels of width 1 use just the first float.
    float rest[4] = {0, 0, 0, 1};
    const Transform& tr = obj.transform();
    const AnimProperty p = curve.property;
    if (IsPosition(p)) {
        rest[0] = tr.LocalPosition()[static_cast<int>(p) - static_cast<int>(AnimProperty::PositionX)];
    } else if (IsEuler(p)) {
        rest[0] = tr.LocalEulerAngles()[static_cast<int>(p) - static_cast<int>(AnimProperty::EulerX)];
    } else if (IsScale(p)) {
        rest[0] = tr.LocalScale()[static_cast<int>(p) - static_cast<int>(AnimProperty::ScaleX)];
    } else if (p == AnimProperty::Rotation) {
        StoreQuat(rest, tr.LocalRotation());
    } else if (p == AnimProperty::Active) {
        rest[0] = obj.ActiveSelf() ? 1.0f : 0.0f;
    } else {
        Component* comp = obj.GetComponentByTypeName(curve.componentType);
        const TypeInfo* type = comp ? comp->Type() : nullptr;
        const FieldInfo* field = type ? type->FindField(curve.field) : nullptr;
        if (!comp || !field) {
            Log::Warning("{}: clip {} animates {}.{} on {}, which has no such component or field",
                         root.Path(), clipName, curve.componentType, curve.field, obj.Path());
            m_ChannelIndex[key] = -1;
            return -1;
        }
        // The field's `write` turns the member into JSON, so this reads the current value from the
        // component. The JSON type then decides how WriteField converts the float back.
        const nlohmann::json v = field->write(static_cast<const void*>(comp));
        if (v.is_boolean()) {
            c.boolField = true;
            rest[0] = v.get<bool>() ? 1.0f : 0.0f;
        } else if (v.is_number_integer()) {
            // Has to be tested before is_number, which is also true for integers and would lose
            // the rounding that intField asks for.
            c.intField = true;
            rest[0] = v.get<float>();
        } else if (v.is_number()) {
            rest[0] = v.get<float>();
        } else {
            Log::Warning("{}: clip {} animates {}.{}, which is not a number or flag", root.Path(), clipName,
                         curve.componentType, curve.field);
            m_ChannelIndex[key] = -1;
            return -1;
        }
        c.component.Reset(comp);
        c.field = field;
    }
    // Every failing exit lies above this point, so a rejected curve leaves no floats behind and
    // the offsets stay in step with the channels.
    m_Rest.insert(m_Rest.end(), rest, rest + c.width);
    const int index = static_cast<int>(m_Channels.size());
    Target& t = m_Targets[static_cast<size_t>(target)];
    if (IsPosition(p)) t.position[static_cast<int>(p) - static_cast<int>(AnimProperty::PositionX)] = index;
    if (IsEuler(p)) t.euler[static_cast<int>(p) - static_cast<int>(AnimProperty::EulerX)] = index;
    if (IsScale(p)) t.scale[static_cast<int>(p) - static_cast<int>(AnimProperty::ScaleX)] = index;
    if (p == AnimProperty::Rotation) t.rotation = index;
    if (p == AnimProperty::Active) t.active = index;
    m_Channels.push_back(std::move(c));
    m_ChannelIndex[key] = index;
    return index;
}

// Starts from rest, so a property that no layer touches this frame returns to its rest value on
// Write.
void AnimatorPose::Begin() {
    std::copy(m_Rest.begin(), m_Rest.end(), m_Out.begin());
    std::fill(m_Animated.begin(), m_Animated.end(), 0);
}

// Evaluates a clip into one slot and flags the channels it drives. Values from an earlier call
// stay in the slot, and only the flags tell which are current, so they are cleared before the
// early returns. A null or unbound clip thus leaves the slot counting as empty.
void AnimatorPose::Sample(int slot, const AnimationClip* clip, float clipTime) {
    auto& set = m_SlotSet[slot];
    std::fill(set.begin(), set.end(), 0);
    if (!clip) return;
    auto it = m_ClipChannels.find(clip);
    if (it == m_ClipChannels.end()) return;
    const std::vector<int>& map = it->second;
    float* values = m_Slot[slot].data();
    for (size_t i = 0; i < map.size() && i < clip->curves.size(); ++i) {
        const int ch = map[i];
        if (ch < 0) continue;
        const Channel& c = m_Channels[static_cast<size_t>(ch)];
        const ClipCurve& curve = clip->curves[i];
        if (c.width == 4)
            StoreQuat(values + c.offset, curve.rotation.Evaluate(clipTime));
        else
            values[c.offset] = curve.curve.Evaluate(clipTime);
        set[static_cast<size_t>(ch)] = 1;
    }
}

// Where only one of two fading states drives a channel, the other side is the pose so far, from
// the lower layers or rest. With the pose at 0, slot 0 at 10, slot 1 unset, fade 0.25 and weight
// 0.5, the mix is 10 + (0 - 10) * 0.25 = 7.5 and the result 3.75.
void AnimatorPose::BlendLayer(float weight, bool twoStates, float fade) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    fade = std::clamp(fade, 0.0f, 1.0f);
    for (size_t ch = 0; ch < m_Channels.size(); ++ch) {
        const bool a = m_SlotSet[0][ch] != 0;
        // Without a cross-fade the flags of slot 1 may be left over from an earlier layer, so they
        // are ignored.
        const bool b = twoStates && m_SlotSet[1][ch] != 0;
        if (!a && !b) continue;
        const Channel& c = m_Channels[ch];
        float* out = m_Out.data() + c.offset;
        const float* va = a ? m_Slot[0].data() + c.offset : out;
        const float* vb = b ? m_Slot[1].data() + c.offset : out;
        if (c.width == 4) {
            const Quaternion mixed = twoStates ? Nlerp(ReadQuat(va), ReadQuat(vb), fade) : ReadQuat(va);
            StoreQuat(out, weight >= 1 ? mixed : Nlerp(ReadQuat(out), mixed, weight));
        } else {
            const float mixed = twoStates ? va[0] + (vb[0] - va[0]) * fade : va[0];
            out[0] = weight >= 1 ? mixed : out[0] + (mixed - out[0]) * weight;
        }
        // WriteTransform reads this to choose between Euler and quaternion channels on the same
        // object.
        m_Animated[ch] = 1;
    }
}

// Needs a live object; Write checks that before the call.
void AnimatorPose::WriteTransform(Target& t) {
    GameObject* o = t.object.get();
    Transform& tr = o->transform();
    auto value = [&](int ch) {
        return m_Out[static_cast<size_t>(m_Channels[static_cast<size_t>(ch)].offset)];
    };
    // Axes without a channel keep the transform's current value, so scripts can still move them.
    // The setter is skipped when nothing changed.
    auto writeVector = [&](const int(&channels)[3], Vector3 current, auto set) {
        if (channels[0] < 0 && channels[1] < 0 && channels[2] < 0) return;
        Vector3 v = current;
        for (int a = 0; a < 3; ++a)
            if (channels[a] >= 0) v[a] = value(channels[a]);
        if (v != current) set(v);
    };
    writeVector(t.position, tr.LocalPosition(), [&](Vector3 v) { tr.SetLocalPosition(v); });
    writeVector(t.scale, tr.LocalScale(), [&](Vector3 v) { tr.SetLocalScale(v); });

    const bool hasEuler = t.euler[0] >= 0 || t.euler[1] >= 0 || t.euler[2] >= 0;
    // An object can have both Euler and quaternion channels, from different clips. The one
    // animated this frame has to win, or the idle one would overwrite it with its rest value. If
    // both or neither are animated, the quaternion is used.
    const bool eulerAnimated = (t.euler[0] >= 0 && m_Animated[static_cast<size_t>(t.euler[0])]) ||
                               (t.euler[1] >= 0 && m_Animated[static_cast<size_t>(t.euler[1])]) ||
                               (t.euler[2] >= 0 && m_Animated[static_cast<size_t>(t.euler[2])]);
    const bool quatAnimated = t.rotation >= 0 && m_Animated[static_cast<size_t>(t.rotation)];
    std::optional<Quaternion> q;
    if (quatAnimated || (t.rotation >= 0 && !eulerAnimated)) {
        q = glm::normalize(ReadQuat(m_Out.data() + m_Channels[static_cast<size_t>(t.rotation)].offset));
    } else if (hasEuler) {
        // Axes no clip drives keep their rest angle, not a re-read of the current rotation,
        // which could come back as an equivalent but different triple.
        Vector3 e(0);
        for (int a = 0; a < 3; ++a) {
            if (t.euler[a] >= 0) {
                e[a] = value(t.euler[a]);
            } else {
                e[a] = t.restEuler[a];
            }
        }
        q = Quat::Euler(e);
    }
    // The comparison avoids setting a rotation that differs only by sign or rounding.
    if (q && !SameRotation(*q, tr.LocalRotation())) tr.SetLocalRotation(*q);
}

void AnimatorPose::WriteField(Channel& c) {
    Component* comp = c.component.get();
    if (!comp || comp->IsDestroyed() || c.broken) return;
    const float v = m_Out[static_cast<size_t>(c.offset)];
    nlohmann::json j;
    // Blending can leave a flag or an integer between two values. A flag faded from 1 to 0.4
    // becomes false, and an integer at 2.5 rounds away from zero to 3.
    if (c.boolField)
        j = v > 0.5f;
    else if (c.intField)
        j = static_cast<long long>(std::lround(v));
    else
        j = v;
    // The current value is read back as JSON and compared, so an unchanged field is not assigned
    // again.
    if (c.field->write(static_cast<const void*>(comp)) == j) return;
    LoadContext ctx;
    c.field->read(static_cast<void*>(comp), j, ctx);
    if (!ctx.errors.empty()) {
        // Stops the field from being tried, and the warning from being logged, on every later
        // frame. A new Bind recreates the channels and so tries again.
        c.broken = true;
        Log::Warning("{}: animated field {} refused the value: {}",
                     comp->HasOwner() ? comp->gameObject().Path() : "", c.field->name, ctx.errors.front());
    }
}

// Does nothing until Bind has run. Objects and components that were destroyed since then are
// skipped.
void AnimatorPose::Write() {
    if (!m_Bound) return;
    for (auto& t : m_Targets) {
        GameObject* o = t.object.get();
        if (o && !o->IsDestroyed()) WriteTransform(t);
    }
    for (auto& c : m_Channels)
        if (c.property == AnimProperty::Field) WriteField(c);
    // Active flags last: switching an object off runs its callbacks, which may touch anything.
    for (size_t i = 0; i < m_Targets.size(); ++i) {
        // Callbacks run by SetActive could bind or clear this pose. The loop therefore fetches its
        // target by index each time and does not use the reference after that call.
        Target& t = m_Targets[i];
        if (t.active < 0) continue;
        GameObject* o = t.object.get();
        if (!o || o->IsDestroyed()) continue;
        const bool on = m_Out[static_cast<size_t>(m_Channels[static_cast<size_t>(t.active)].offset)] > 0.5f;
        if (o->ActiveSelf() != on) o->SetActive(on);
    }
}

}  // namespace eng
