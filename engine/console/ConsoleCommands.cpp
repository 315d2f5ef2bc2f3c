// The console's own commands and variables. Other modules add theirs with Console::AddCommand.
#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/console/Console.h"
#include "engine/console/FieldPath.h"
#include "engine/console/JsonText.h"
#include "engine/console/ViewTurner.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"

namespace eng {
namespace {

using json = nlohmann::json;

// Longest run one `wait` or `frames` may ask for: an hour of frames.
constexpr double kMaxWaitSeconds = 3600;

// Succeeds when the whole word is one finite number. strtod stops at the first character it cannot
// use, so comparing `end` with the end of the string rejects "3x", and isfinite rejects "nan",
// "inf" and an overflow such as "1e999". `out` may be overwritten even on failure.
bool Number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

bool Whole(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoll reports overflow through errno but does not reset it on success, so a stale value
    // from an earlier call would make a good number fail.
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return end == s.c_str() + s.size() && errno == 0;
}

// The first word of `rest` (quotes allowed) and what follows it.
std::string_view SplitFirst(std::string_view rest, std::string& first) {
    size_t i = 0;
    first.clear();
    if (!rest.empty() && rest.front() == '"') {
        // Inside quotes blanks belong to the word, and a backslash has no special meaning. `"/Big
        // Door.Mover.speed" 2` gives first = `/Big Door.Mover.speed` and returns `2`. The returned
        // view points into the caller's text, which has to outlive it.
        i = 1;
        while (i < rest.size() && rest[i] != '"') first += rest[i++];
        // Steps over the closing quote. If the quote was not closed, i is now one past the size.
        ++i;
    } else {
        while (i < rest.size() && rest[i] != ' ' && rest[i] != '\t') first += rest[i++];
    }
    // substr throws when the start is beyond the size, which an unclosed quote can cause, so that
    // case becomes an empty rest here.
    rest = i >= rest.size() ? std::string_view() : rest.substr(i);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    return rest;
}

// Strips one pair of quotes, and only when both ends have one. The size test keeps a lone `"` from
// counting as both the opening and the closing quote.
std::string Unquote(std::string_view s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return std::string(s);
}

std::string FieldLine(const FieldPath& p, const std::string& field, const json& value) {
    return fmt::format(R"({{"path":{},"component":{},"field":{},"value":{}}})",
                       JsonText::Dump(p.object->Path()), JsonText::Dump(p.type->name), JsonText::Dump(field),
                       JsonText::Dump(value));
}

std::string VariableLine(const std::string& name, const json& value) {
    return fmt::format(R"({{"variable":{},"value":{}}})", JsonText::Dump(name), JsonText::Dump(value));
}

// Target of get/set/expect: a variable, or PATH.Component.field.
struct Target {
    // Tells callers which half to read: `variable` when true, `path` when false. `name` holds the
    // target as typed, for messages.
    bool isVariable = false;
    std::string name;
    Console::Variable variable;
    FieldPath path;
};

// A leading slash decides the kind: `/Door.Mover.speed` is parsed as a path, `timescale` is looked
// up as a variable. Each failure is reported here under the name of the command, so callers just
// return. With needField false, a path may stop at an object or a component, which is what Get
// needs.
bool ResolveTarget(Console& c, const char* cmd, const std::string& text, Target& t, bool needField) {
    t.name = text;
    if (text.empty()) {
        c.Error(fmt::format("{}: expected PATH.Component.field", cmd));
        return false;
    }
    if (text.front() != '/') {
        if (!Console::FindVariable(text, t.variable)) {
            c.Error(fmt::format("{}: no variable {} (object paths start with /)", cmd, text));
            return false;
        }
        t.isVariable = true;
        return true;
    }
    std::string err;
    if (!FieldPath::Parse(c.GetEngine(), text, t.path, err)) {
        c.Error(fmt::format("{}: {}", cmd, err));
        return false;
    }
    if (needField && !t.path.ResolveField(err)) {
        c.Error(fmt::format("{}: {}", cmd, err));
        return false;
    }
    return true;
}

// Answers at three depths: an object path prints its components and children, a component path
// prints one line per field, and a full path prints a single field. A variable is answered before
// any of these.
void Get(Console& c, const ConsoleArgs& a) {
    // The whole rest is the target, so object names with blanks need no quotes here.
    const std::string target = Unquote(a.rest);
    if (target.empty()) return c.Error("get: expected get PATH.Component.field");
    Target t;
    if (!ResolveTarget(c, "get", target, t, false)) return;
    if (t.isVariable) return c.Print(VariableLine(t.name, t.variable.get()));
    FieldPath& p = t.path;
    if (!p.component) {
        // Destroyed components and children can still be in the lists, so they are skipped. A
        // component without a registered type shows as "?".
        json comps = json::array(), children = json::array();
        for (const auto& comp : p.object->Components())
            if (!comp->IsDestroyed()) comps.push_back(comp->Type() ? comp->Type()->name : std::string("?"));
        for (const auto& ch : p.object->Children())
            if (!ch->IsDestroyed()) children.push_back(ch->Name());
        return c.Print(fmt::format(
            R"({{"path":{},"active":{},"components":{},"children":{}}})", JsonText::Dump(p.object->Path()),
            p.object->ActiveSelf() ? "true" : "false", JsonText::Dump(comps), JsonText::Dump(children)));
    }
    if (p.member.empty()) {
        // With no member in the path, the fields come straight from the type's table, so no
        // ResolveField is needed.
        for (const auto& f : p.type->fields) c.Print(FieldLine(p, f.name, f.write(p.component)));
        return;
    }
    std::string err;
    // ResolveTarget was called without needField, so the member has not been checked yet. Read
    // relies on this step coming first, as it does in the set and expect path.
    if (!p.ResolveField(err)) return c.Error("get: " + err);
    json value;
    if (!p.Read(value, err)) return c.Error(fmt::format("get: {}: {}", p.member, err));
    c.Print(FieldLine(p, p.member, value));
}

// For set and expect: the target word and the JSON value after it.
bool TargetAndValue(Console& c, const char* cmd, const ConsoleArgs& a, Target& t, json& value) {
    std::string first;
    // Everything after the first word is the value, so JSON with blanks needs no extra quoting:
    // `set /Door.Mover.offset [1, 2, 3]` passes `[1, 2, 3]` on whole. A target with blanks in it
    // does need quotes here, unlike in Get.
    const std::string_view valueText = SplitFirst(a.rest, first);
    if (first.empty() || valueText.empty()) {
        c.Error(fmt::format("{}: expected {} PATH.Component.field VALUE", cmd, cmd));
        return false;
    }
    // The value is parsed before the target is looked up, so when both are wrong the message is
    // about the value.
    if (std::string err; !JsonText::Parse(valueText, value, err)) {
        c.Error(fmt::format("{}: {}", cmd, err));
        return false;
    }
    return ResolveTarget(c, cmd, first, t, true);
}

void Set(Console& c, const ConsoleArgs& a) {
    Target t;
    json value;
    if (!TargetAndValue(c, "set", a, t, value)) return;
    if (t.isVariable) {
        // A variable registered with an empty setter, such as `time` or `frame` below, is
        // read-only. Calling an empty std::function would throw.
        if (!t.variable.set) return c.Error(fmt::format("set: {} is read-only", t.name));
        // The setter returns its error text, and an empty string means the value was accepted.
        if (std::string err = t.variable.set(value); !err.empty())
            c.Error(fmt::format("set: {}: {}", t.name, err));
        return;
    }
    std::string err;
    if (!t.path.Write(c.GetEngine(), value, err)) c.Error("set: " + err);
}

void Expect(Console& c, const ConsoleArgs& a) {
    Target t;
    json expected;
    if (!TargetAndValue(c, "expect", a, t, expected)) {
        // An expectation that cannot even be checked fails the run too. Named by its target only:
        // the value may be anything.
        std::string target;
        // Splits the same text again because TargetAndValue may have failed before it filled in
        // t.name.
        SplitFirst(a.rest, target);
        c.Fail(fmt::format("expect: {} not checked", target));
        return;
    }
    json actual;
    if (t.isVariable) {
        actual = t.variable.get();
    } else {
        std::string err;
        // The field was already resolved by TargetAndValue, which asks for needField, so the path
        // can be read directly.
        if (!t.path.Read(actual, err)) return c.Fail(fmt::format("expect: {}: {}", t.name, err));
    }
    if (!JsonText::NearlyEqual(actual, expected))
        c.Fail(fmt::format("expect: {} is {}, expected {}", t.name, JsonText::Dump(actual),
                           JsonText::Dump(expected)));
}

// JSON values one after another, apart at blanks outside strings and brackets.
bool SplitValues(std::string_view text, std::vector<json>& out, std::string& error) {
    // Cuts the text into pieces and lets JsonText::Parse judge each one: `1 "a b" [2, 3]` becomes
    // the three values 1, "a b" and [2,3]. Empty or blank text gives no values and succeeds. On
    // failure `out` keeps the values parsed before the bad one.
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i >= text.size()) break;
        const size_t start = i;
        // Counts open brackets of both kinds together. The blank in `[2, 3]` is met at depth 1 and
        // so does not end the value.
        int depth = 0;
        bool inString = false;
        for (; i < text.size(); ++i) {
            const char ch = text[i];
            if (inString) {
                // Skips the character after a backslash, so the `\"` in `"a\"b c"` does not end
                // the string. A backslash at the very end can push i past the size, which the loop
                // tests and the substr length below tolerate.
                if (ch == '\\')
                    ++i;
                else if (ch == '"')
                    inString = false;
            } else if (ch == '"') {
                inString = true;
            } else if (ch == '[' || ch == '{') {
                ++depth;
            } else if (ch == ']' || ch == '}') {
                // A stray closing bracket takes depth below zero. The test for blanks uses `<= 0`,
                // so splitting still goes on and the parser reports the bad piece.
                --depth;
            } else if ((ch == ' ' || ch == '\t') && depth <= 0) {
                break;
            }
        }
        json v;
        // Arguments are numbered from 1 in the message, hence size + 1 while this one is not yet
        // stored.
        if (!JsonText::Parse(text.substr(start, i - start), v, error)) {
            error = fmt::format("argument {}: {}", out.size() + 1, error);
            return false;
        }
        out.push_back(std::move(v));
    }
    return true;
}

std::string Arguments(size_t n) {
    return n == 1 ? "1 argument" : fmt::format("{} arguments", n);
}

// Works in three steps: find where the path ends, split the rest into JSON values, then choose
// among the plain method, the one-argument method and the routine of that name by the number of
// values.
void Call(Console& c, const ConsoleArgs& a) {
    if (a.rest.empty()) return c.Error("call: expected call PATH.Component.Method [ARGS...]");
    // The path is the longest start of the line that names a method, so that object names with
    // blanks need no quotes; JSON values follow it.
    auto hasMethod = [](const FieldPath& f) {
        // Checks the component first because f.type is used after it. All three tables count,
        // since a name may be in any of them.
        return f.component && !f.member.empty() &&
               (f.type->FindMethod(f.member) || f.type->FindArgMethod(f.member) ||
                f.type->FindRoutine(f.member));
    };
    FieldPath p;
    std::string err;
    std::string_view argText;
    if (a.rest.front() == '"') {
        std::string first;
        // Quotes fix the end of the path, so there is nothing to search for. Whether the method
        // exists is checked further down for both branches.
        argText = SplitFirst(a.rest, first);
        if (!FieldPath::Parse(c.GetEngine(), first, p, err)) return c.Error("call: " + err);
    } else {
        const std::string_view line = a.rest;
        bool found = false, parsed = false;
        // Tries the whole line, then cuts at each blank from the right. For `/Big Door.Mover.Open
        // 3`, if the whole line names no method, the next try is `/Big Door.Mover.Open`, which
        // leaves ` 3` as arguments. Going from long to short keeps blanks in names from ending the
        // path too early.
        for (size_t cut = line.size(); cut > 0 && !found; cut = line.find_last_of(" \t", cut - 1)) {
            // find_last_of gives npos once no blank is left. npos is greater than zero, so the
            // loop condition alone would not stop.
            if (cut == std::string_view::npos) break;
            FieldPath candidate;
            std::string candidateErr;
            if (!FieldPath::Parse(c.GetEngine(), line.substr(0, cut), candidate, candidateErr)) {
                // Overwritten on each failed try until one parses, so if none does, the message is
                // that of the shortest start of the line.
                if (!parsed) err = candidateErr;
                continue;
            }
            // Without a method anywhere, the shortest path that parsed names what is missing.
            found = hasMethod(candidate);
            // p and argText are stored together for each start that parses, so they match each
            // other whichever try turns out to be the last.
            parsed = true;
            p = candidate;
            argText = line.substr(cut);
        }
        if (!parsed) return c.Error("call: " + err);
    }
    if (!p.component || p.member.empty())
        return c.Error("call: expected call PATH.Component.Method [ARGS...]");
    std::vector<json> args;
    if (!SplitValues(argText, args, err)) return c.Error(fmt::format("call: {}: {}", p.member, err));
    // The three lookups are separate, as one name may stand for a plain method, a one-argument
    // method and a routine at once.
    const auto* plain = p.type->FindMethod(p.member);
    const auto* withArg = p.type->FindArgMethod(p.member);
    const bool routine = p.type->FindRoutine(p.member) != nullptr;
    if (!plain && !withArg && !routine)
        return c.Error(fmt::format("call: no method {} on {}", p.member, p.type->name));
    // With no arguments a plain method takes precedence over a routine of the same name.
    if (args.empty() && plain) return (*plain)(*p.component);
    if (args.empty() && routine) {
        p.component->StartRoutine(std::string_view(p.member));
        return;
    }
    if (args.size() == 1 && withArg) {
        // A false result means the JSON value could not be turned into the parameter's type, and
        // is reported with the value itself.
        if (!(*withArg)(*p.component, args[0]))
            c.Error(fmt::format("call: {}.{}: argument 1 ({}) is not of the type the method takes",
                                p.type->name, p.member, JsonText::Dump(args[0])));
        return;
    }
    // Reached when the count fits none of the forms. Two values for a method with just the
    // one-argument form give "takes 1 argument, got 2"; if a plain method or routine exists too,
    // it says "0 or 1 arguments".
    const size_t takes = withArg ? 1 : 0;
    c.Error(fmt::format("call: {}.{} takes {}, got {}", p.type->name, p.member,
                        withArg && (plain || routine) ? "0 or 1 arguments" : Arguments(takes), args.size()));
}

// Names need not be unique, so each match gets its own line with its full path, ready for use in
// other commands. `active` here comes from ActiveInHierarchy, while get prints ActiveSelf, so the
// two can differ for one object.
void Find(Console& c, const ConsoleArgs& a) {
    const std::string name = Unquote(a.rest);
    if (name.empty()) return c.Error("find: expected find NAME");
    const auto found = FieldPath::FindNamed(c.GetEngine(), name);
    if (found.empty()) return c.Error(fmt::format("find: no object named {}", name));
    for (const GameObject* o : found)
        c.Print(fmt::format(R"({{"path":{},"active":{}}})", JsonText::Dump(o->Path()),
                            o->ActiveInHierarchy() ? "true" : "false"));
}

// Centre of what the eye sees of the object: its renderers', else its colliders', else its position.
Vector3 SeenCentre(GameObject& o) {
    Bounds b;
    bool any = false;
    auto add = [&](const Bounds& more) {
        // The first box replaces b instead of being merged, or the default box would pull the
        // centre towards itself. Later boxes are merged by their two opposite corners.
        if (!any) {
            b = more;
            any = true;
            return;
        }
        b.Encapsulate(more.Min());
        b.Encapsulate(more.Max());
    };
    // Covers the object and its children. Disabled renderers and those without a mesh are left
    // out, and if none remain the colliders are tried.
    for (MeshRenderer* r : o.GetComponentsInChildren<MeshRenderer>())
        if (r->Enabled() && r->sharedMesh) add(r->WorldBounds());
    if (!any)
        for (Collider* col : o.GetComponentsInChildren<Collider>())
            if (col->Enabled()) add(col->WorldBounds());
    return any ? b.center : o.transform().Position();
}

// Turns the view towards the object's seen centre and prints the point aimed at with the resulting
// yaw and pitch, so a script can check the outcome.
void Face(Console& c, const ConsoleArgs& a) {
    const std::string target = Unquote(a.rest);
    if (target.empty()) return c.Error("face: expected face PATH");
    FieldPath p;
    std::string err;
    if (!FieldPath::Parse(c.GetEngine(), target, p, err)) return c.Error("face: " + err);
    // A path that goes on to a component is refused rather than cut back to its object.
    if (p.component) return c.Error(fmt::format("face: expected an object path, got {}", target));
    const Vector3 point = SeenCentre(*p.object);
    ViewTurner::Result turned;
    if (err = ViewTurner::TurnTo(point, turned); !err.empty()) return c.Error("face: " + err);
    c.Print(fmt::format(R"({{"face":{},"point":{},"yaw":{},"pitch":{}}})", JsonText::Dump(p.object->Path()),
                        JsonText::Dump(json::array({point.x, point.y, point.z})),
                        JsonText::Dump(json(turned.yaw)), JsonText::Dump(json(turned.pitch))));
}

// Without a name it prints the `scene` variable in the same form as `get scene`. With one it loads
// that scene, and a failed load goes to Fail, as a missed expectation does, not to Error.
void Scene(Console& c, const ConsoleArgs& a) {
    if (a.rest.empty()) {
        Console::Variable v;
        if (Console::FindVariable("scene", v)) c.Print(VariableLine("scene", v.get()));
        return;
    }
    const std::string name = Unquote(a.rest);
    if (!c.GetEngine().Scenes().Load(name)) c.Fail(fmt::format("scene: {} did not load", name));
}

void Frames(Console& c, long long n) {
    c.RequestFrames(static_cast<long>(n));
}

void Wait(Console& c, const ConsoleArgs& a) {
    double s = 0;
    if (a.words.size() != 1 || !Number(a.words[0], s) || s < 0 || s > kMaxWaitSeconds)
        return c.Error(fmt::format("wait: expected a number of seconds from 0 to {}", kMaxWaitSeconds));
    // Time is turned into a count of fixed-length frames, rounded to the nearest, so a wait of
    // less than half a frame asks for 0 frames.
    Frames(c, std::llround(s / Console::kFrameDelta));
}

void FramesCommand(Console& c, const ConsoleArgs& a) {
    long long n = 0;
    // The upper limit is 3600 * 60 = 216000 frames, small enough for the cast to long in Frames
    // even where long has 32 bits.
    if (a.words.size() != 1 || !Whole(a.words[0], n) || n < 0 || n > kMaxWaitSeconds * 60)
        return c.Error(
            fmt::format("frames: expected a whole number of frames from 0 to {}", kMaxWaitSeconds * 60));
    Frames(c, n);
}

// press, hold and release differ just in the InputFeed method they call, so that method is a
// template argument. It returns false for a name it does not know.
template <bool (InputFeed::*Fn)(std::string_view)>
void ButtonCommand(Console& c, const ConsoleArgs& a, const char* cmd) {
    if (a.rest.empty()) return c.Error(fmt::format("{}: expected {} BUTTON", cmd, cmd));
    const std::string name = Unquote(a.rest);
    if (!(Input::Feed().*Fn)(name)) c.Error(fmt::format("{}: no button or key named \"{}\"", cmd, name));
}

void Axis(Console& c, const ConsoleArgs& a) {
    // Splits at the last blank because axis names may contain some: `axis Mouse X 0.5` gives the
    // name `Mouse X` and the value `0.5`.
    const size_t cut = a.rest.find_last_of(" \t");
    if (cut == std::string::npos) return c.Error("axis: expected axis NAME VALUE (or axis NAME clear)");
    std::string_view nameView(a.rest.data(), cut);
    // Several blanks may stand between name and value; those left on the name would make the
    // lookup fail.
    while (!nameView.empty() && (nameView.back() == ' ' || nameView.back() == '\t'))
        nameView.remove_suffix(1);
    const std::string name = Unquote(nameView);
    const std::string valueText = a.rest.substr(cut + 1);
    if (!Input::HasAxis(name)) return c.Error(fmt::format("axis: no axis named \"{}\"", name));
    if (valueText == "clear") return Input::Feed().ClearAxis(name);
    double v = 0;
    if (!Number(valueText, v)) return c.Error(fmt::format("axis: {} is not a number", valueText));
    Input::Feed().SetAxis(name, static_cast<float>(v));
}

void Look(Console& c, const ConsoleArgs& a) {
    double dx = 0, dy = 0;
    if (a.words.size() != 2 || !Number(a.words[0], dx) || !Number(a.words[1], dy))
        return c.Error("look: expected look DX DY (pixels)");
    Input::Feed().AddLook(static_cast<float>(dx), static_cast<float>(dy));
}

void Scroll(Console& c, const ConsoleArgs& a) {
    double n = 0;
    if (a.words.size() != 1 || !Number(a.words[0], n)) return c.Error("scroll: expected scroll NOTCHES");
    Input::Feed().AddScroll(static_cast<float>(n));
}

void TouchCommand(Console& c, const ConsoleArgs& a) {
    const auto& w = a.words;
    long long id = 0;
    double x = 0, y = 0;
    // A position counts only with exactly four words, so `touch end 1` is valid and `touch end 1
    // 20` is rejected below.
    const bool hasPos = w.size() == 4 && Number(w[2], x) && Number(w[3], y);
    // The id is checked against the range of int before the cast below, which would otherwise
    // change large ids without notice.
    if (w.size() < 2 || !Whole(w[1], id) || id < std::numeric_limits<int>::min() ||
        id > std::numeric_limits<int>::max() || (w.size() != 2 && !hasPos))
        return c.Error("touch: expected touch begin|move|end|cancel ID X Y (pixels from the bottom left)");
    InputFeed& feed = Input::Feed();
    const int finger = static_cast<int>(id);
    const Vector2 p(static_cast<float>(x), static_cast<float>(y));
    const std::string& what = w[0];
    bool ok = true;
    if (what == "begin" || what == "move") {
        if (!hasPos) return c.Error(fmt::format("touch: {} needs X Y", what));
        ok = what == "begin" ? feed.BeginTouch(finger, p) : feed.MoveTouch(finger, p);
        if (!ok && what == "begin") return c.Error(fmt::format("touch: finger {} is already down", finger));
    } else if (what == "end" || what == "cancel") {
        // A position given with end or cancel moves the finger there first. The result is ignored
        // because the next call reports a finger that is not down.
        if (hasPos) feed.MoveTouch(finger, p);
        ok = what == "end" ? feed.EndTouch(finger) : feed.CancelTouch(finger);
    } else {
        return c.Error(fmt::format("touch: unknown action {} (begin, move, end, cancel)", what));
    }
    if (!ok) c.Error(fmt::format("touch: finger {} is not down", finger));
}

void ScreenCommand(Console& c, const ConsoleArgs& a) {
    long long w = 0, h = 0;
    // The limits keep both sides positive and well inside int for the casts below.
    if (a.words.size() != 2 || !Whole(a.words[0], w) || !Whole(a.words[1], h) || w < 1 || h < 1 ||
        w > 100000 || h > 100000)
        return c.Error("screen: expected screen WIDTH HEIGHT (pixels)");
    Input::Feed().SetScreen(static_cast<int>(w), static_cast<int>(h));
}

void Seed(Console& c, const ConsoleArgs& a) {
    long long n = 0;
    // Negative numbers are refused, so the cast to an unsigned type keeps the value. The largest
    // seed is that of long long, as Whole fails on overflow.
    if (a.words.size() != 1 || !Whole(a.words[0], n) || n < 0)
        return c.Error("seed: expected a whole number");
    Random::Seed(static_cast<std::uint64_t>(n));
}

void TimeScale(Console& c, const ConsoleArgs& a) {
    double s = 0;
    // The same range as the setter of the `timescale` variable in Register; change both together.
    // 0 is allowed.
    if (a.words.size() != 1 || !Number(a.words[0], s) || s < 0 || s > 100)
        return c.Error("timescale: expected a number from 0 to 100");
    Time::SetScale(static_cast<float>(s));
}

void Register() {
    Console::AddCommand("help", "", [](Console& c, const ConsoleArgs&) {
        for (const auto& l : Console::HelpLines()) c.Print(l);
    });
    Console::AddCommand("scene", "[NAME]", Scene);
    Console::AddCommand("wait", "SECONDS", Wait);
    Console::AddCommand("frames", "N", FramesCommand);
    Console::AddCommand("press", "BUTTON|KEY", [](Console& c, const ConsoleArgs& a) {
        ButtonCommand<&InputFeed::Press>(c, a, "press");
    });
    Console::AddCommand("hold", "BUTTON|KEY", [](Console& c, const ConsoleArgs& a) {
        ButtonCommand<&InputFeed::Hold>(c, a, "hold");
    });
    Console::AddCommand("release", "BUTTON|KEY", [](Console& c, const ConsoleArgs& a) {
        ButtonCommand<&InputFeed::Release>(c, a, "release");
    });
    Console::AddCommand("axis", "NAME VALUE|clear", Axis);
    Console::AddCommand("look", "DX DY", Look);
    Console::AddCommand("scroll", "NOTCHES", Scroll);
    // The text goes in as it stands, without Unquote, so quotes are typed too.
    Console::AddCommand("type", "TEXT", [](Console&, const ConsoleArgs& a) { Input::Feed().Type(a.rest); });
    Console::AddCommand("touch", "begin|move|end|cancel ID X Y", TouchCommand);
    Console::AddCommand("screen", "WIDTH HEIGHT", ScreenCommand);
    Console::AddCommand("get", "PATH.Component.field", Get);
    Console::AddCommand("set", "PATH.Component.field VALUE", Set);
    Console::AddCommand("expect", "PATH.Component.field VALUE", Expect);
    Console::AddCommand("call", "PATH.Component.Method [ARGS...]", Call);
    Console::AddCommand("find", "NAME", Find);
    Console::AddCommand("face", "PATH", Face);
    Console::AddCommand("log", "TEXT", [](Console& c, const ConsoleArgs& a) {
        c.Print(a.rest);
        // The text is passed as an argument and not as the format, so braces in it are printed as
        // they are.
        Log::Info("{}", a.rest);
    });
    Console::AddCommand("seed", "N", Seed);
    Console::AddCommand("timescale", "S", TimeScale);
    Console::AddCommand("quit", "", [](Console& c, const ConsoleArgs&) { c.RequestQuit(); });

    // The three parts are the help text, the getter and the setter. An empty setter makes the
    // variable read-only for set.
    Console::AddVariable("time", {"game time in seconds", [] { return json(Time::Now()); }, {}});
    Console::AddVariable("frame", {"frames run", [] { return json(Time::FrameCount()); }, {}});
    Console::AddVariable("scene",
                         {"the active scene",
                          [] {
                              // There may be no engine or no active scene when this is read; both
                              // give an empty name.
                              Engine* e = Engine::Current();
                              return json(e && e->Scenes().Active() ? e->Scenes().Active()->Name() : "");
                          },
                          {}});
    Console::AddVariable("timescale", {"game time per real second", [] { return json(Time::Scale()); },
                                       [](const json& v) -> std::string {
                                           // is_number has to come first, since get<double> throws
                                           // on a string or any other non-number.
                                           if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 100)
                                               return "expected a number from 0 to 100";
                                           Time::SetScale(v.get<float>());
                                           return "";
                                       }});
}

// The initialiser runs Register during static initialisation, normally before main, and the comma
// operator gives the bool its value. AddCommand and AddVariable must therefore work that early.
const bool g_Registered = (Register(), true);

}  // namespace
}  // namespace eng
