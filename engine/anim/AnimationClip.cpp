/*
 * Builds animation clips from JSON and maps a state's running time onto a clip. LoadAsset sends a
 * path with '#' to a registered loader and other paths through Resources, which comes back to
 * FromJson. That takes over the source clip if one is named, lets ReadCurve append the clip's own
 * curves, then settles the length and checks and sorts the events. Mistakes are collected in the
 * LoadContext under the field they belong to while reading goes on, so a clip with errors is still
 * returned.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimAssetFile.h"
#include "engine/anim/AnimJson.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {
using animjson::FieldScope;

struct VectorProperty {
    const char* name;
    AnimProperty first;  // x; y and z follow
};
// Names that stand for three axes at once. ReadCurve looks here before it tries ParseProperty, and
// splits such a curve into one per axis.
constexpr VectorProperty kVectors[] = {
    {"localPosition", AnimProperty::PositionX},
    {"localEulerAngles", AnimProperty::EulerX},
    {"localScale", AnimProperty::ScaleX},
};

// Depends on the enum listing x, y and z of a property next to each other: PositionX with axis 2
// must be PositionZ.
AnimProperty Offset(AnimProperty first, int axis) {
    return static_cast<AnimProperty>(static_cast<int>(first) + axis);
}

bool ReadInterpolation(const nlohmann::json& c, CurveInterpolation& out, LoadContext& ctx) {
    // A mode that is not a string is reported by Text and read as linear; only a string with an
    // unknown mode makes this return false and drops the curve.
    const std::string mode = animjson::Text(c, "interpolation", "linear", ctx);
    if (mode == "linear")
        out = CurveInterpolation::Linear;
    else if (mode == "smooth")
        out = CurveInterpolation::Smooth;
    else if (mode == "constant" || mode == "step")
        out = CurveInterpolation::Constant;
    else {
        FieldScope f(ctx, "interpolation");
        ctx.Error("expected \"linear\", \"smooth\" or \"constant\", not \"" + mode + "\"");
        return false;
    }
    return true;
}

// One key: [time, value] or {"time", "value", "inTangent", "outTangent"}. `value` stays json so the
// caller can read numbers, flags or vectors.
bool SplitKey(const nlohmann::json& k, float& time, nlohmann::json& value, float& in, float& out,
              LoadContext& ctx) {
    // Finds the time in either key form and rejects one beyond float range first, so that the
    // JsonFloat results dereferenced below hold a value.
    const auto t = k.is_object() ? k.find("time") : k.end();
    const nlohmann::json* at = k.is_array() && k.size() == 2 ? &k[0] : t != k.end() ? &*t : nullptr;
    if (at && at->is_number() && !JsonFloat(*at)) {
        ctx.Error(BeyondFloatRange(*at));
        return false;
    }
    if (k.is_array() && k.size() == 2 && k[0].is_number()) {
        time = *JsonFloat(k[0]);
        value = k[1];
        return true;
    }
    if (k.is_object() && k.contains("time") && k["time"].is_number() && k.contains("value")) {
        animjson::CheckKeys(k, {"time", "value", "inTangent", "outTangent"}, ctx);
        time = *JsonFloat(k["time"]);
        value = k["value"];
        in = animjson::Number(k, "inTangent", in, ctx);
        // The caller's values serve as fallbacks: ReadCurve passes NAN, so a tangent that is left
        // out stays NAN.
        out = animjson::Number(k, "outTangent", out, ctx);
        return true;
    }
    ctx.Error("expected a key [time, value] or {\"time\": t, \"value\": v}");
    return false;
}

// The first number in a key's value (a number or an array of them) that does not fit a float.
const nlohmann::json* BeyondFloat(const nlohmann::json& v) {
    // The result points into v, so it is good only as long as v lives; the caller quotes the
    // number in its error.
    if (v.is_number()) return JsonFloat(v) ? nullptr : &v;
    if (v.is_array())
        for (const auto& e : v)
            if (e.is_number() && !JsonFloat(e)) return &e;
    return nullptr;
}

// Flags become 1 or 0, so "active" and true/false fields can share the float curves with numbers.
bool ScalarOf(const nlohmann::json& v, float& out) {
    if (v.is_number()) {
        const auto f = JsonFloat(v);
        if (!f) return false;
        out = *f;
    } else if (v.is_boolean())
        out = v.get<bool>() ? 1.0f : 0.0f;
    else
        return false;
    return true;
}

// The length must match exactly, which is how ReadCurve tells three Euler angles from a four-part
// quaternion. On failure `out` may be partly written.
bool VectorOf(const nlohmann::json& v, int n, float* out) {
    if (!v.is_array() || static_cast<int>(v.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
        const auto f = JsonFloat(v[i]);
        if (!f) return false;
        out[i] = *f;
    }
    return true;
}

// Reads one "curves" entry, appending one curve (or three for a whole vector property).
void ReadCurve(const nlohmann::json& c, std::vector<ClipCurve>& curves, LoadContext& ctx) {
    if (!c.is_object()) return ctx.Error("expected a curve object");
    animjson::CheckKeys(c, {"path", "property", "interpolation", "keys"}, ctx);
    ClipCurve proto;
    // Leading "./" is then stripped as often as it occurs: "././Lid" becomes "Lid".
    proto.path = animjson::Text(c, "path", "", ctx);
    while (proto.path.starts_with("./")) proto.path = proto.path.substr(2);
    if (!c.contains("property") || !c["property"].is_string()) {
        FieldScope f(ctx, "property");
        return ctx.Error("expected a property name");
    }
    const std::string prop = c["property"].get<std::string>();
    int vectorIndex = -1;
    // The bound is the number of entries in kVectors and has to grow with it.
    for (int i = 0; i < 3; ++i)
        if (prop == kVectors[i].name) vectorIndex = i;
    // ParseProperty runs only for names that are neither a whole vector nor "localRotation"; for
    // those two, proto.property is set after the keys are read.
    if (vectorIndex < 0 && prop != "localRotation" && !AnimationClip::ParseProperty(prop, proto)) {
        FieldScope f(ctx, "property");
        return ctx.Error("unknown property \"" + prop +
                         "\" (localPosition.x/y/z, localEulerAngles.x/y/z, localRotation, localScale.x/y/z, "
                         "active, or Type.field)");
    }
    if (proto.property == AnimProperty::Field) {
        FieldScope f(ctx, "property");
        // Looked up at load time so that a misspelt type or field is reported with the clip. The
        // component's type must therefore be registered before the clip is loaded.
        const TypeInfo* type = TypeRegistry::Find(proto.componentType);
        if (!type) return ctx.Error("unknown component type " + proto.componentType);
        if (!type->FindField(proto.field))
            return ctx.Error(proto.componentType + " has no field " + proto.field);
    }
    CurveInterpolation interp = CurveInterpolation::Linear;
    if (!ReadInterpolation(c, interp, ctx)) return;
    // A flag has no values in between, so whatever valid mode the file gives is overridden.
    if (prop == "active") interp = CurveInterpolation::Constant;

    auto keysIt = c.find("keys");
    if (keysIt == c.end() || !keysIt->is_array() || keysIt->empty()) {
        FieldScope f(ctx, "keys");
        return ctx.Error("expected a non-empty array of keys");
    }
    // Counted from here so that only mistakes in the keys drop the curve; an unknown field
    // reported above does not.
    const size_t errorsBefore = ctx.errors.size();
    std::vector<Keyframe> scalar;
    std::vector<Keyframe> axes[3];
    std::vector<RotationKey> rotation;
    // Below every valid time, so the first key passes the order check.
    float lastTime = -INFINITY;
    for (size_t i = 0; i < keysIt->size(); ++i) {
        FieldScope f(ctx, "keys[" + std::to_string(i) + "]");
        float time = 0, in = NAN, out = NAN;
        nlohmann::json value;
        if (!SplitKey((*keysIt)[i], time, value, in, out, ctx)) continue;
        if (const nlohmann::json* bad = BeyondFloat(value)) {
            ctx.Error(BeyondFloatRange(*bad));
            continue;
        }
        if (!std::isfinite(time) || time < 0) {
            ctx.Error("key time must be a number of seconds from 0 on");
            continue;
        }
        // Equal times are allowed. A rejected key does not move lastTime, so with times 0, 2, 1,
        // 1.5 both the third and the fourth are reported.
        if (time < lastTime) {
            ctx.Error("keys must be in time order");
            continue;
        }
        lastTime = time;
        if (prop == "localRotation") {
            // Room for either form. The file gives a quaternion as x, y, z, w, while the
            // constructor takes w first, hence v[3] in front; it is normalized because
            // hand-written values are rarely of unit length.
            float v[4];
            if (VectorOf(value, 3, v))
                rotation.push_back({time, Quat::Euler({v[0], v[1], v[2]})});
            else if (VectorOf(value, 4, v))
                rotation.push_back({time, glm::normalize(Quaternion(v[3], v[0], v[1], v[2]))});
            else
                ctx.Error("expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
        } else if (vectorIndex >= 0) {
            float v[3];
            if (!VectorOf(value, 3, v)) {
                ctx.Error("expected a value [x, y, z]");
                continue;
            }
            // Each axis gets a key at the same time, with NAN for both tangents.
            for (int a = 0; a < 3; ++a) axes[a].push_back({time, v[a], NAN, NAN});
        } else {
            float v = 0;
            if (!ScalarOf(value, v)) {
                ctx.Error("expected a number (or true/false)");
                continue;
            }
            scalar.push_back({time, v, in, out});
        }
    }
    // All or nothing: after the loop has reported every bad key, a curve with any of them is left
    // out rather than added with gaps.
    if (ctx.errors.size() != errorsBefore) return;
    if (prop == "localRotation") {
        proto.property = AnimProperty::Rotation;
        proto.rotation = RotationCurve(std::move(rotation), interp);
        curves.push_back(std::move(proto));
    } else if (vectorIndex >= 0) {
        for (int a = 0; a < 3; ++a) {
            // Copied, not moved, since all three axes need the path held in proto.
            ClipCurve cc = proto;
            cc.property = Offset(kVectors[vectorIndex].first, a);
            cc.curve = KeyframeCurve(std::move(axes[a]), interp);
            curves.push_back(std::move(cc));
        }
    } else {
        proto.curve = KeyframeCurve(std::move(scalar), interp);
        curves.push_back(std::move(proto));
    }
}
}  // namespace

float AnimationClip::ClipTime(float stateTime) const {
    // With an effective length of 2, a state time of 5 gives 1 and -0.5 gives 1.5; exactly 2 wraps
    // to 0. A clip that does not loop holds its first or last moment instead, so there 2 stays 2.
    if (loop) {
        const float l = EffectiveLength();
        float t = std::fmod(stateTime, l);
        if (t < 0) t += l;
        return t;
    }
    return std::clamp(stateTime, 0.0f, length);
}

bool AnimationClip::ParseProperty(const std::string& text, ClipCurve& out) {
    static const struct {
        const char* name;
        AnimProperty property;
    } kNames[] = {
        {"localPosition.x", AnimProperty::PositionX}, {"localPosition.y", AnimProperty::PositionY},
        {"localPosition.z", AnimProperty::PositionZ}, {"localEulerAngles.x", AnimProperty::EulerX},
        {"localEulerAngles.y", AnimProperty::EulerY}, {"localEulerAngles.z", AnimProperty::EulerZ},
        {"localScale.x", AnimProperty::ScaleX},       {"localScale.y", AnimProperty::ScaleY},
        {"localScale.z", AnimProperty::ScaleZ},       {"active", AnimProperty::Active},
        {"localRotation", AnimProperty::Rotation},
    };
    for (const auto& n : kNames)
        if (text == n.name) {
            out.property = n.property;
            return true;
        }
    // "Type.field": type names use "::", so the last dot splits them.
    const size_t dot = text.rfind('.');
    // Both sides of the dot must be non-empty.
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return false;
    const std::string type = text.substr(0, dot);
    // Keeps a mistyped transform property such as "localPosition.w" from passing as field "w" of a
    // component "localPosition"; the caller then reports an unknown property.
    if (type.starts_with("local")) return false;
    out.property = AnimProperty::Field;
    out.componentType = type;
    out.field = text.substr(dot + 1);
    return true;
}

// The order matters: source first, as it supplies the defaults; then curves and events, which give
// the length; then the event check, which needs the final length. The result is never null, so
// errors show only in ctx.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, LoadContext& ctx) {
    auto clip = std::make_shared<AnimationClip>();
    if (!j.is_object()) {
        ctx.Error("expected a clip object");
        return clip;
    }
    animjson::CheckKeys(j, {"name", "length", "loop", "curves", "events", "source"}, ctx);
    // A clip made elsewhere (a model's animation) that this one takes its curves from.
    std::shared_ptr<AnimationClip> source;
    if (auto it = j.find("source"); it != j.end()) {
        FieldScope f(ctx, "source");
        static int nesting = 0;  // a clip that is its own source would recurse for ever
        // Counts down on leaving the block, even by an exception. The count is still up during
        // LoadAsset below, which can re-enter FromJson for the source's own source; the ninth
        // level is refused.
        struct Nest {
            Nest() { ++nesting; }
            ~Nest() { --nesting; }
        } nest;
        if (!it->is_string())
            ctx.Error("expected a clip path");
        else if (nesting > 8)
            ctx.Error("sources nested too deeply (a clip that is its own source?)");
        else if (!(source = LoadAsset(animjson::ReferencedPath(it->get<std::string>(), ctx))))
            ctx.Error("cannot load clip " + it->get<std::string>());
    }
    clip->name = animjson::Text(j, "name", source ? source->name : "", ctx);
    clip->loop = animjson::Flag(j, "loop", source ? source->loop : false, ctx);
    if (source) {
        // Copies, so the source, which other users may share, stays as it was. The clip's own
        // curves are appended after these and do not replace them.
        clip->curves = source->curves;
        // Events are replaced as a whole: an empty "events" array gives a clip without the
        // source's events.
        if (!j.contains("events")) clip->events = source->events;
    }
    if (auto it = j.find("curves"); it != j.end()) {
        if (!it->is_array()) {
            FieldScope f(ctx, "curves");
            ctx.Error("expected an array of curves");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                FieldScope f(ctx, "curves[" + std::to_string(i) + "]");
                ReadCurve((*it)[i], clip->curves, ctx);
            }
        }
    }
    // Starts from the source's length, which may run past its last key.
    float lastKey = source ? source->length : 0;
    for (const auto& c : clip->curves)
        lastKey = std::max(
            lastKey, c.property == AnimProperty::Rotation ? c.rotation.LastKeyTime() : c.curve.LastKeyTime());
    if (auto it = j.find("events"); it != j.end()) {
        if (!it->is_array()) {
            FieldScope f(ctx, "events");
            ctx.Error("expected an array of events");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                FieldScope f(ctx, "events[" + std::to_string(i) + "]");
                const auto& e = (*it)[i];
                if (!e.is_object() || !e.contains("time") || !e["time"].is_number() ||
                    !e.contains("method") || !e["method"].is_string() ||
                    e["method"].get<std::string>().empty()) {
                    ctx.Error("expected an event {\"time\": seconds, \"method\": name}");
                    continue;
                }
                animjson::CheckKeys(e, {"time", "method"}, ctx);
                const auto time = JsonFloat(e["time"]);
                if (!time) {
                    ctx.Error(BeyondFloatRange(e["time"]));
                    continue;
                }
                clip->events.push_back({*time, e["method"].get<std::string>()});
                // An event can lengthen the clip: with the last key at 1.5 and an event at 2, the
                // length is 2 unless "length" says otherwise.
                lastKey = std::max(lastKey, clip->events.back().time);
            }
        }
    }
    clip->length = lastKey;
    // An explicit length wins even when it is shorter than the last key.
    if (j.contains("length")) {
        FieldScope f(ctx, "length");
        const auto length = JsonFloat(j["length"]);
        if (!length || *length < 0)
            ctx.Error("expected a length in seconds, 0 or more");
        else
            clip->length = *length;
    }
    // Covers events taken from the source too: one at 1.8 is reported when this clip sets "length"
    // to 1. Done before sorting, while the index still follows the order of reading.
    for (size_t i = 0; i < clip->events.size(); ++i) {
        const float t = clip->events[i].time;
        if (t < 0 || t > clip->length) {
            FieldScope f(ctx, "events[" + std::to_string(i) + "]");
            ctx.Error("event time outside the clip (0 to its length)");
        }
    }
    // Stable, so events at the same time keep the order they were read in.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

namespace {
// One hook for the whole program; null until SetSubAssetLoader is called, and paths with '#' fail
// until then.
AnimationClip::SubAssetLoader g_SubAssetLoader = nullptr;
}

void AnimationClip::SetSubAssetLoader(SubAssetLoader loader) {
    g_SubAssetLoader = loader;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadAsset(const std::string& path) {
    // Splits at the first '#': "models/door.glb#Open" asks the loader for "Open" in
    // "models/door.glb". Such clips skip the Resources lookup and the naming below.
    if (const size_t hash = path.find('#'); hash != std::string::npos) {
        if (!g_SubAssetLoader) {
            Log::Error("{}: clips inside files cannot be loaded here", path);
            return nullptr;
        }
        return g_SubAssetLoader(path.substr(0, hash), path.substr(hash + 1));
    }
    auto clip = LoadAnimAsset<AnimationClip>(path);
    if (clip && clip->name.empty()) {
        // Without a slash, npos + 1 wraps to 0 and the whole path is taken. "anim/open.json" gives
        // the name "open".
        std::string n = path.substr(path.find_last_of('/') + 1);
        if (n.ends_with(".json")) n.resize(n.size() - 5);
        // Written to the shared clip, so later loads that return the same object find the name
        // already set.
        clip->name = n;
    }
    return clip;
}

}  // namespace eng
