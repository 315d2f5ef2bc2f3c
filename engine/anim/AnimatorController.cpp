/*
 * Turns parsed JSON into a state machine description and reports what is wrong with it through the
 * LoadContext, reading on after many errors so that one load can show several problems. Parameters
 * are read first, then the layers, and within a layer the states before the transitions, because
 * names are resolved to vector indices on the spot. The constructor finally groups the transitions
 * by source state. A file with a "base" takes another path: its base is loaded through LoadAsset
 * again, and clip pairs are laid over it. The set of paths being loaded is shared by these nested
 * calls.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/anim/AnimAssetFile.h"
#include "engine/anim/AnimJson.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/JsonNumber.h"

namespace eng {
namespace {
using animjson::FieldScope;

// Either spelling in "from" makes a transition start from any state. ReadLayer reports a state
// that carries one of them, since no "from" could ever name it.
constexpr std::string_view kAnyStateNames[] = {"Any State", "*"};

bool IsAnyStateName(std::string_view n) {
    for (auto a : kAnyStateNames)
        if (n == a) return true;
    return false;
}

// Paths being loaded right now, so that a controller based on itself fails instead of recursing.
std::set<std::string>& Loading() {
    // One set serves the whole process, so a nested LoadAsset call sees the paths its callers have
    // entered.
    static std::set<std::string> s;
    return s;
}

// A bad entry is left out and the later ones move down: if the second of three is refused, the
// third gets index 1. Conditions and speed parameters are resolved by name against the finished
// vector, so they must be read after this.
void ReadParameters(const nlohmann::json& j, std::vector<AnimatorParameter>& out, LoadContext& ctx) {
    if (!j.is_array()) return ctx.Error("expected an array of parameters");
    for (size_t i = 0; i < j.size(); ++i) {
        FieldScope f(ctx, "[" + std::to_string(i) + "]");
        const auto& p = j[i];
        // The order of the tests matters: operator[] on a const json object requires the key to
        // exist, and get<std::string> throws when the value is not text.
        if (!p.is_object() || !p.contains("name") || !p["name"].is_string() ||
            p["name"].get<std::string>().empty()) {
            ctx.Error(
                "expected a parameter {\"name\": text, \"type\": \"float\"|\"int\"|\"bool\"|\"trigger\"}");
            continue;
        }
        animjson::CheckKeys(p, {"name", "type", "default"}, ctx);
        AnimatorParameter param;
        param.name = p["name"].get<std::string>();
        const std::string type = animjson::Text(p, "type", "", ctx);
        if (type == "float")
            param.type = AnimatorParameterType::Float;
        else if (type == "int")
            param.type = AnimatorParameterType::Int;
        else if (type == "bool")
            param.type = AnimatorParameterType::Bool;
        else if (type == "trigger")
            param.type = AnimatorParameterType::Trigger;
        else {
            // There is no default type. The empty fallback passed to Text matches none of the four
            // names and ends up here.
            ctx.Error("parameter " + param.name +
                      ": type must be \"float\", \"int\", \"bool\" or \"trigger\"");
            continue;
        }
        if (auto d = p.find("default"); d != p.end()) {
            FieldScope fd(ctx, "default");
            switch (param.type) {
                case AnimatorParameterType::Float:
                    // An empty result has two causes, told apart in the message: a number that a
                    // float cannot hold, or a value that is no number at all.
                    if (const auto f = JsonFloat(*d))
                        param.defaultFloat = *f;
                    else
                        ctx.Error(d->is_number() ? BeyondFloatRange(*d) : "expected a number");
                    break;
                case AnimatorParameterType::Int:
                    // The parser stores 3.0 as a floating-point value, so it is refused as not
                    // whole even though it has no fraction. An integer too large for int, such as
                    // 5000000000, gets the other message.
                    if (const auto n = JsonWhole<int>(*d); n && d->is_number_integer())
                        param.defaultInt = *n;
                    else
                        ctx.Error(d->is_number_integer() ? NotWholeOf<int>(*d) : "expected a whole number");
                    break;
                case AnimatorParameterType::Bool:
                // Triggers share defaultBool with bools, so true is accepted as a trigger's
                // default too.
                case AnimatorParameterType::Trigger:
                    if (d->is_boolean())
                        param.defaultBool = d->get<bool>();
                    else
                        ctx.Error("expected true or false");
                    break;
            }
        }
        // Done before the push, or the parameter would be found equal to itself. A duplicate is
        // reported but still added.
        for (const auto& other : out)
            if (other.name == param.name) ctx.Error("parameter " + param.name + " is declared twice");
        out.push_back(std::move(param));
    }
}

// Takes three forms: null for a state without a clip, a path to a clip asset, or an inline clip
// object. A null result can mean either "no clip" or a failure; only the error in ctx tells them
// apart, and ReadLayer stores the result without testing it.
std::shared_ptr<AnimationClip> ReadClipReference(const nlohmann::json& c, const std::string& stateName,
                                                 LoadContext& ctx) {
    FieldScope f(ctx, "clip");
    if (c.is_null()) return nullptr;
    // The size test keeps an object with further keys beside the reference from being taken for a
    // mere path; it goes on to the inline branch.
    if (const std::string raw = AssetReference(c); !raw.empty() && (c.is_string() || c.size() == 1)) {
        auto clip = AnimationClip::LoadAsset(animjson::ReferencedPath(raw, ctx));
        if (!clip) ctx.Error("cannot load clip " + raw);
        return clip;
    }
    if (c.is_object()) {
        auto clip = AnimationClip::FromJson(c, ctx);
        if (clip->name.empty()) clip->name = stateName;
        return clip;
    }
    ctx.Error("expected a clip path or an inline clip object");
    return nullptr;
}

// Returns true only when the condition can be used. After false, `out` may be half filled and must
// be dropped, as ReadTransition does.
bool ReadCondition(const nlohmann::json& c, const std::vector<AnimatorParameter>& params,
                   AnimatorCondition& out, LoadContext& ctx) {
    if (!c.is_object() || !c.contains("parameter") || !c["parameter"].is_string()) {
        ctx.Error("expected a condition {\"parameter\": name, \"mode\": ..., \"value\": ...}");
        return false;
    }
    animjson::CheckKeys(c, {"parameter", "mode", "value"}, ctx);
    const std::string name = c["parameter"].get<std::string>();
    int index = -1;
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name == name) index = static_cast<int>(i);
    if (index < 0) {
        ctx.Error("unknown parameter " + name);
        return false;
    }
    const AnimatorParameterType type = params[static_cast<size_t>(index)].type;
    const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    const std::string mode = animjson::Text(c, "mode", "if", ctx);
    out.parameter = index;
    if (mode == "if")
        out.mode = ConditionMode::If;
    else if (mode == "ifNot")
        out.mode = ConditionMode::IfNot;
    else if (mode == "greater")
        out.mode = ConditionMode::Greater;
    else if (mode == "less")
        out.mode = ConditionMode::Less;
    else if (mode == "equals")
        out.mode = ConditionMode::Equals;
    else if (mode == "notEquals")
        out.mode = ConditionMode::NotEquals;
    else {
        ctx.Error("mode must be if, ifNot, greater, less, equals or notEquals, not " + mode);
        return false;
    }
    const bool flagMode = out.mode == ConditionMode::If || out.mode == ConditionMode::IfNot;
    // Bools and triggers go with if and ifNot, numbers with the comparing modes. As "if" is the
    // fallback, a condition on a float or int that leaves out "mode" is refused here.
    if (flag != flagMode) {
        ctx.Error("mode " + mode + " does not fit " + ToString(type) + " parameter " + name);
        return false;
    }
    // The check above lets both flag modes through for triggers, so ifNot has to be turned down
    // separately.
    if (type == AnimatorParameterType::Trigger && out.mode == ConditionMode::IfNot) {
        ctx.Error("a trigger can only be tested with \"if\"");
        return false;
    }
    // Floats have passed the checks so far with any comparing mode; here they are limited to
    // greater and less.
    if ((out.mode == ConditionMode::Equals || out.mode == ConditionMode::NotEquals) &&
        type != AnimatorParameterType::Int) {
        ctx.Error("equals and notEquals compare int parameters");
        return false;
    }
    // For if and ifNot the key check allows a "value", but it is not read and the threshold stays
    // 0.
    if (!flagMode) {
        if (!c.contains("value") || !c["value"].is_number()) {
            ctx.Error("expected a number in \"value\"");
            return false;
        }
        const auto threshold = JsonFloat(c["value"]);
        if (!threshold) {
            ctx.Error(BeyondFloatRange(c["value"]));
            return false;
        }
        out.threshold = *threshold;
    }
    return true;
}

// Appends in authored order, which is the order in which transitions are tested. The layer's
// states must be complete, since both ends are looked up by name. A transition is dropped when an
// end is unknown, when "conditions" is no array or when nothing would trigger it; a bad number is
// reported and reading goes on.
void ReadTransition(const nlohmann::json& t, AnimatorLayer& layer,
                    const std::vector<AnimatorParameter>& params, LoadContext& ctx) {
    if (!t.is_object()) return ctx.Error("expected a transition object");
    animjson::CheckKeys(t,
                        {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration",
                         "offset", "canTransitionToSelf"},
                        ctx);
    AnimatorTransition tr;
    const std::string from = animjson::Text(t, "from", "", ctx);
    const std::string to = animjson::Text(t, "to", "", ctx);
    // kAnyState and FindState's "not found" are both -1, so the result must be tested inside the
    // else branch; past this point -1 can only mean any state. A missing "from" does not count as
    // any state: it is looked up as "", which no state is called because ReadLayer refuses empty
    // names.
    if (IsAnyStateName(from)) {
        tr.from = AnimatorTransition::kAnyState;
    } else {
        tr.from = layer.FindState(from);
        if (tr.from < 0)
            return ctx.Error("\"from\": no state named \"" + from + "\" (\"Any State\" for any)");
    }
    tr.to = layer.FindState(to);
    if (tr.to < 0) return ctx.Error("\"to\": no state named \"" + to + "\"");
    // Giving an exitTime is enough to switch it on: {"exitTime": 0.8} waits for 80% of the source
    // state. An explicit "hasExitTime": false still wins, and "hasExitTime": true alone waits for
    // the end, as exitTime falls back to 1.
    tr.hasExitTime = animjson::Flag(t, "hasExitTime", t.contains("exitTime"), ctx);
    tr.exitTime = animjson::Number(t, "exitTime", 1, ctx);
    tr.duration = animjson::Number(t, "duration", 0, ctx);
    tr.fixedDuration = animjson::Flag(t, "fixedDuration", false, ctx);
    tr.offset = animjson::Number(t, "offset", 0, ctx);
    tr.canTransitionToSelf = animjson::Flag(t, "canTransitionToSelf", false, ctx);
    // isfinite is needed beside the sign test because a NaN compares false with < 0.
    if (tr.duration < 0 || !std::isfinite(tr.duration)) ctx.Error("duration must be 0 or more");
    if (tr.exitTime < 0 || !std::isfinite(tr.exitTime)) ctx.Error("exitTime must be 0 or more");
    // Exit time is measured in lengths of the source state, and a transition from any state has no
    // single source to measure.
    if (tr.from == AnimatorTransition::kAnyState && tr.hasExitTime)
        ctx.Error("a transition from any state cannot wait for an exit time");
    if (auto c = t.find("conditions"); c != t.end()) {
        FieldScope f(ctx, "conditions");
        if (!c->is_array()) return ctx.Error("expected an array of conditions");
        for (size_t i = 0; i < c->size(); ++i) {
            FieldScope fi(ctx, "[" + std::to_string(i) + "]");
            AnimatorCondition cond;
            if (ReadCondition((*c)[i], params, cond, ctx)) tr.conditions.push_back(cond);
        }
    }
    // Without either, nothing would hold the transition back and it could be taken at once.
    // Refused conditions were not added, so a transition whose only condition is bad is reported
    // here a second time and dropped.
    if (!tr.hasExitTime && tr.conditions.empty())
        return ctx.Error("a transition needs conditions or an exit time");
    layer.transitions.push_back(std::move(tr));
}

// `index` is the place in the authored array, not in `layers`: when an earlier layer was dropped
// for lack of states, the default name "Layer 2" still counts it. Index 0 is the base layer, whose
// weight is fixed. States are read before the default state and the transitions because both refer
// to them by name.
void ReadLayer(const nlohmann::json& l, size_t index, const std::vector<AnimatorParameter>& params,
               std::vector<AnimatorLayer>& layers, LoadContext& ctx) {
    if (!l.is_object()) return ctx.Error("expected a layer object");
    animjson::CheckKeys(l, {"name", "weight", "defaultState", "states", "transitions"}, ctx);
    AnimatorLayer layer;
    layer.name = animjson::Text(l, "name", index == 0 ? "Base Layer" : "Layer " + std::to_string(index), ctx);
    layer.weight = index == 0 ? 1.0f : animjson::Number(l, "weight", 1, ctx);
    // Writing the weight out as 1 or 1.0 is accepted, since json compares integers and floats by
    // value. Anything else is reported, and the weight stays 1.
    if (index == 0 && l.contains("weight") && l["weight"] != 1) {
        FieldScope f(ctx, "weight");
        ctx.Error("the base layer always has weight 1");
    }
    auto states = l.find("states");
    if (states == l.end() || !states->is_array() || states->empty()) {
        FieldScope f(ctx, "states");
        return ctx.Error("expected a non-empty array of states");
    }
    for (size_t i = 0; i < states->size(); ++i) {
        FieldScope f(ctx, "states[" + std::to_string(i) + "]");
        const auto& s = (*states)[i];
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            s["name"].get<std::string>().empty()) {
            ctx.Error("expected a state {\"name\": text, \"clip\": ...}");
            continue;
        }
        animjson::CheckKeys(s, {"name", "clip", "speed", "speedParameter"}, ctx);
        AnimatorState state;
        state.name = s["name"].get<std::string>();
        if (IsAnyStateName(state.name))
            ctx.Error("\"" + state.name + "\" is reserved for transitions from any state");
        // Tested before the state is added, so it does not find itself. A duplicate is kept, but
        // FindState returns the first match, so names go on meaning the earlier state.
        if (layer.FindState(state.name) >= 0) ctx.Error("state " + state.name + " is declared twice");
        if (s.contains("clip")) state.clip = ReadClipReference(s["clip"], state.name, ctx);
        state.speed = animjson::Number(s, "speed", 1, ctx);
        const std::string sp = animjson::Text(s, "speedParameter", "", ctx);
        if (!sp.empty()) {
            for (size_t p = 0; p < params.size(); ++p)
                if (params[p].name == sp) state.speedParameter = static_cast<int>(p);
            // The test for a negative index must come first, because -1 cast to size_t would read
            // far outside the vector. A parameter of another type is reset to -1 as well, leaving
            // the state with its plain speed.
            if (state.speedParameter < 0 ||
                params[static_cast<size_t>(state.speedParameter)].type != AnimatorParameterType::Float) {
                FieldScope fs(ctx, "speedParameter");
                ctx.Error("no float parameter named " + sp);
                state.speedParameter = -1;
            }
        }
        layer.states.push_back(std::move(state));
    }
    // The first state is the default. The vector can be empty here although the array was not,
    // when each entry was refused, hence the test before states[0].
    const std::string def =
        animjson::Text(l, "defaultState", layer.states.empty() ? "" : layer.states[0].name, ctx);
    layer.defaultState = layer.FindState(def);
    if (layer.defaultState < 0) {
        FieldScope f(ctx, "defaultState");
        ctx.Error("no state named " + def);
        layer.defaultState = 0;
    }
    if (auto t = l.find("transitions"); t != l.end()) {
        if (!t->is_array()) {
            FieldScope f(ctx, "transitions");
            ctx.Error("expected an array of transitions");
        } else {
            for (size_t i = 0; i < t->size(); ++i) {
                FieldScope f(ctx, "transitions[" + std::to_string(i) + "]");
                ReadTransition((*t)[i], layer, params, ctx);
            }
        }
    }
    layers.push_back(std::move(layer));
}

// The caller must have checked that "base" exists, as operator[] on a const object requires it.
// The result is not null even when the base or a pair fails to load; failures show in ctx, and a
// bad pair is skipped while the others are still applied.
std::shared_ptr<AnimatorController> ReadOverride(const nlohmann::json& j, LoadContext& ctx) {
    animjson::CheckKeys(j, {"base", "overrides"}, ctx);
    std::shared_ptr<AnimatorController> base;
    {
        // The enclosing block ends this scope before the overrides are read, so their errors are
        // not filed under "base".
        FieldScope f(ctx, "base");
        if (!j["base"].is_string()) {
            ctx.Error("expected the path of the base controller");
        } else {
            const std::string raw = j["base"].get<std::string>();
            base = AnimatorController::LoadAsset(animjson::ReferencedPath(raw, ctx));
            if (!base) ctx.Error("cannot load base controller " + raw);
        }
    }
    auto ov = std::make_shared<AnimatorOverrideController>(base);
    auto it = j.find("overrides");
    if (it == j.end()) return ov;
    FieldScope f(ctx, "overrides");
    if (!it->is_array()) {
        ctx.Error("expected an array of [original, override] clip pairs");
        return ov;
    }
    for (size_t i = 0; i < it->size(); ++i) {
        FieldScope fi(ctx, "[" + std::to_string(i) + "]");
        const auto& p = (*it)[i];
        // Both ways of writing a pair are brought to the same two values, so the checks that
        // follow are shared.
        nlohmann::json a, b;
        if (p.is_array() && p.size() == 2) {
            a = p[0];
            b = p[1];
        } else if (p.is_object() && p.contains("original") && p.contains("override")) {
            animjson::CheckKeys(p, {"original", "override"}, ctx);
            a = p["original"];
            b = p["override"];
        } else {
            ctx.Error("expected [original, override] or {\"original\": ..., \"override\": ...}");
            continue;
        }
        if (!a.is_string() || !b.is_string()) {
            ctx.Error("expected clip paths");
            continue;
        }
        // Both clips are loaded before either is tested, so a pair with two bad paths yields two
        // errors.
        auto original = AnimationClip::LoadAsset(animjson::ReferencedPath(a.get<std::string>(), ctx));
        auto replacement = AnimationClip::LoadAsset(animjson::ReferencedPath(b.get<std::string>(), ctx));
        if (!original) ctx.Error("cannot load clip " + a.get<std::string>());
        if (!replacement) ctx.Error("cannot load clip " + b.get<std::string>());
        if (original && replacement) ov->Override(original, replacement);
    }
    return ov;
}
}  // namespace

// Gives the same words that the JSON uses for "type". The "?" is reached only by a value outside
// the enum.
const char* ToString(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Exact, case-sensitive comparison; the first match wins and -1 means there is none.
int AnimatorLayer::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

AnimatorController::AnimatorController(std::vector<AnimatorParameter> parameters,
                                       std::vector<AnimatorLayer> layers)
    : m_Parameters(std::move(parameters)), m_Layers(std::move(layers)) {
    // Works on the member, because the `layers` argument has already been moved from.
    IndexTransitions(m_Layers);
}

// Clears the lists first, so it can be run again after an edit without doubling entries. It stores
// indices rather than pointers, so they stay right when a layer is copied. If three transitions
// start from state 0, any state and state 0, state 0 gets {0, 2} and anyStateTransitions gets {1}.
// A `from` outside the states goes into no list.
void AnimatorController::IndexTransitions(std::vector<AnimatorLayer>& layers) {
    for (auto& layer : layers) {
        layer.anyStateTransitions.clear();
        for (auto& s : layer.states) s.transitions.clear();
        for (size_t i = 0; i < layer.transitions.size(); ++i) {
            const auto& t = layer.transitions[i];
            if (t.from == AnimatorTransition::kAnyState)
                layer.anyStateTransitions.push_back(static_cast<int>(i));
            else if (t.from >= 0 && t.from < static_cast<int>(layer.states.size()))
                layer.states[static_cast<size_t>(t.from)].transitions.push_back(static_cast<int>(i));
        }
    }
}

// Searches through the virtual accessor rather than m_Parameters, so a derived class that
// overrides Parameters() is searched in the list it returns.
int AnimatorController::FindParameter(std::string_view name) const {
    const auto& params = Parameters();
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name == name) return static_cast<int>(i);
    return -1;
}

// Clips are told apart by pointer, not content: two identical inline clips both appear. The order
// is that of first use, and states without a clip are skipped.
std::vector<std::shared_ptr<AnimationClip>> AnimatorController::Clips() const {
    std::vector<std::shared_ptr<AnimationClip>> out;
    for (const auto& layer : Layers())
        for (const auto& s : layer.states)
            if (s.clip && std::find(out.begin(), out.end(), s.clip) == out.end()) out.push_back(s.clip);
    return out;
}

// Does not return null: a broken description gives an empty or partial controller, and the errors
// in ctx are the sign of failure.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected a controller object");
        return std::make_shared<AnimatorController>();
    }
    // Decided before the key check, because the two kinds of file allow different keys.
    if (j.contains("base")) return ReadOverride(j, ctx);
    animjson::CheckKeys(j, {"parameters", "layers"}, ctx);
    std::vector<AnimatorParameter> params;
    if (auto p = j.find("parameters"); p != j.end()) {
        FieldScope f(ctx, "parameters");
        ReadParameters(*p, params, ctx);
    }
    std::vector<AnimatorLayer> layers;
    auto l = j.find("layers");
    if (l == j.end() || !l->is_array() || l->empty()) {
        FieldScope f(ctx, "layers");
        ctx.Error("expected a non-empty array of layers");
    } else {
        for (size_t i = 0; i < l->size(); ++i) {
            FieldScope f(ctx, "layers[" + std::to_string(i) + "]");
            ReadLayer((*l)[i], i, params, layers, ctx);
        }
    }
    return std::make_shared<AnimatorController>(std::move(params), std::move(layers));
}

// Returns null when the path is already being loaded further up the call chain. If A is based on B
// and B on A, loading A enters A, then B, and the second request for A is refused here; B then
// reports that its base cannot be loaded.
std::shared_ptr<AnimatorController> AnimatorController::LoadAsset(const std::string& path) {
    auto& loading = Loading();
    if (loading.count(path)) {
        Log::Error("{}: controller refers to itself through its base", Resources::FullPath(path));
        return nullptr;
    }
    // The path must be in the set before loading starts, since the base is loaded from within that
    // call. It is taken out after a failed load too; left in, the next attempt at the same path
    // would be mistaken for a cycle.
    loading.insert(path);
    auto c = LoadAnimAsset<AnimatorController>(path);
    loading.erase(path);
    return c;
}

}  // namespace eng
