/*
 * Turns binding JSON into InputBindings: buttons with their keys and axes with their sources. Load
 * reads a file and passes it to Parse, or falls back to Defaults, which parses the JSON built in
 * here. Parse carries on past mistakes, adding a message for each to the caller's list and keeping
 * what did read well. Reader checks the single values and builds the path named in each message.
 */
#include "engine/input/InputBindings.h"

#include <fmt/format.h>

#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

namespace eng {
namespace {

using json = nlohmann::json;

// Kept in step with content/input.json (a test compares the two).
constexpr const char* kDefaults = R"({
  "buttons": {
    "UseEquipment": ["mouse 0", "gamepad right trigger"],
    "Fire1": ["mouse 0", "gamepad right trigger"],
    "Aim": ["mouse 1", "gamepad left trigger"],
    "Interact": ["e", "gamepad x"],
    "Jump": ["space", "gamepad a"],
    "Run": ["left shift", "right shift", "gamepad left stick"],
    "Crouch": ["c", "left ctrl", "gamepad b"],
    "ReloadEquipment": ["r", "gamepad y"],
    "Drop": ["x", "gamepad dpad right"],
    "ChangeFireMode": ["b", "gamepad dpad up"],
    "Heal": ["h", "gamepad dpad down"],
    "ChangeArms": ["v", "gamepad dpad left"],
    "Flashlight": ["f", "gamepad right stick"],
    "Throw": ["g", "gamepad left shoulder"],
    "ChangeWeapon": ["q", "gamepad right shoulder"],
    "Inventory": ["tab", "gamepad back"],
    "Pause": ["escape", "gamepad start"],
    "Submit": ["return", "keypad enter", "gamepad a"],
    "Cancel": ["escape", "gamepad b"],
    "Console": ["backquote"]
  },
  "axes": {
    "Horizontal": [ { "positive": ["d", "right"], "negative": ["a", "left"], "sensitivity": 3, "gravity": 3, "snap": true },
                    { "gamepad": "left x", "dead": 0.19 } ],
    "Vertical": [ { "positive": ["w", "up"], "negative": ["s", "down"], "sensitivity": 3, "gravity": 3, "snap": true },
                  { "gamepad": "left y", "dead": 0.19 } ],
    "Mouse X": [ { "mouse": "x", "sensitivity": 0.1 }, { "gamepad": "right x", "dead": 0.19, "sensitivity": 1.5 } ],
    "Mouse Y": [ { "mouse": "y", "sensitivity": 0.1 }, { "gamepad": "right y", "dead": 0.19, "sensitivity": 1.5 } ],
    "Mouse ScrollWheel": [ { "mouse": "wheel", "sensitivity": 0.1 } ],
    "Look X": [ { "mouse": "x", "sensitivity": 1 } ],
    "Look Y": [ { "mouse": "y", "sensitivity": 1 } ],
    "Look Stick X": [ { "gamepad": "right x", "dead": 0.19, "sensitivity": 1 } ],
    "Look Stick Y": [ { "gamepad": "right y", "dead": 0.19, "sensitivity": 1 } ]
  }
})";

// Holds references to the caller's origin string and error list, so it must not outlive either.
// Its reading methods return false only after adding a message.
class Reader {
public:
    Reader(const std::string& origin, std::vector<std::string>& errors)
        : m_Origin(origin), m_Errors(errors) {}

    void Error(const std::string& where, const std::string& what) {
        // Gives lines such as "input.json: axes.Mouse X[0].dead: expected a number".
        m_Errors.push_back(fmt::format("{}: {}: {}", m_Origin, where, what));
    }

    // A key name or a list of them.
    bool Keys(const json& j, const std::string& where, std::vector<KeyCode>& out) {
        // Keys are appended to out, which is not cleared first.
        if (j.is_string()) return Key(j, where, out);
        if (!j.is_array()) {
            Error(where, "expected a key name or a list of key names");
            return false;
        }
        bool ok = true;
        // Key() stands to the left of && so that it runs for each element. With ok first, one bad
        // name would stop the rest from being read and reported.
        for (size_t i = 0; i < j.size(); ++i) ok = Key(j[i], fmt::format("{}[{}]", where, i), out) && ok;
        return ok;
    }

    bool Number(const json& j, const std::string& where, float& out) {
        if (!j.is_number()) {
            Error(where, "expected a number");
            return false;
        }
        // A valid JSON number may still be unfit for a float, so the conversion can fail by
        // itself. The output is written only after it succeeds and otherwise keeps its earlier
        // value.
        const auto f = JsonFloat(j);
        if (!f) {
            Error(where, BeyondFloatRange(j));
            return false;
        }
        out = *f;
        return true;
    }

    bool Flag(const json& j, const std::string& where, bool& out) {
        if (!j.is_boolean()) {
            Error(where, "expected true or false");
            return false;
        }
        out = j.get<bool>();
        return true;
    }

    // Expects a freshly constructed binding: key sources rely on the defaults of AxisBinding, and
    // key lists are appended to. After false the binding may be half filled, and Parse drops it.
    bool Source(const json& j, const std::string& where, AxisBinding& b) {
        if (!j.is_object()) {
            Error(where, "expected an object");
            return false;
        }
        const bool keys = j.contains("positive") || j.contains("negative");
        // Positive and negative keys together count as one kind. An object with "positive" and
        // "mouse" counts 2 and one with only "sensitivity" counts 0; both are refused.
        const int kinds = (keys ? 1 : 0) + (j.contains("mouse") ? 1 : 0) + (j.contains("gamepad") ? 1 : 0);
        if (kinds != 1) {
            Error(where, "needs exactly one of positive/negative keys, \"mouse\" or \"gamepad\"");
            return false;
        }
        bool ok = true;
        if (keys) {
            b.source = AxisBinding::Source::Keys;
            if (j.contains("positive")) ok = Keys(j["positive"], where + ".positive", b.positive) && ok;
            if (j.contains("negative")) ok = Keys(j["negative"], where + ".negative", b.negative) && ok;
        } else if (j.contains("mouse")) {
            b.source = AxisBinding::Source::Mouse;
            // Defaults for the kind are set before the settings loop below, so the file can
            // override them: { "mouse": "x" } ends with 0.1, while adding "sensitivity": 1 ends
            // with 1.
            b.sensitivity = 0.1f;
            const std::string m = j["mouse"].is_string() ? j["mouse"].get<std::string>() : "";
            if (m == "x")
                b.mouseAxis = AxisBinding::MouseAxis::X;
            else if (m == "y")
                b.mouseAxis = AxisBinding::MouseAxis::Y;
            else if (m == "wheel")
                b.mouseAxis = AxisBinding::MouseAxis::Wheel;
            else {
                Error(where + ".mouse", "expected \"x\", \"y\" or \"wheel\"");
                ok = false;
            }
        } else {
            b.source = AxisBinding::Source::Gamepad;
            b.sensitivity = 1;
            // Replaces the much smaller general default of 0.001, and like sensitivity may be
            // overridden below.
            b.dead = 0.19f;
            // A value that is not a string is treated like an unknown name, so one message covers
            // both.
            const int a =
                j["gamepad"].is_string() ? GamepadAxisFromName(j["gamepad"].get<std::string>()) : -1;
            if (a < 0) {
                Error(where + ".gamepad",
                      "expected \"left x\", \"left y\", \"right x\", \"right y\", \"left trigger\" or "
                      "\"right trigger\"");
                ok = false;
            } else {
                // The cast holds because GamepadAxisFromName numbers its names in the enum's
                // order.
                b.gamepadAxis = static_cast<GamepadAxis>(a);
            }
        }
        // Goes over all remaining keys so that a misspelt setting is reported instead of ignored.
        // Known settings are accepted for any kind of source, whether or not it uses them.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const std::string w = where + "." + k;
            if (k == "positive" || k == "negative" || k == "mouse" || k == "gamepad") continue;
            if (k == "sensitivity")
                ok = Number(*it, w, b.sensitivity) && ok;
            else if (k == "gravity")
                ok = Number(*it, w, b.gravity) && ok;
            else if (k == "dead") {
                ok = Number(*it, w, b.dead) && ok;
                // Also runs when Number failed, but then dead still has its default, which is in
                // range, so no second message appears. A dead zone of 1 would leave no stick
                // travel to rescale.
                if (b.dead < 0 || b.dead >= 1) {
                    Error(w, "must be at least 0 and below 1");
                    ok = false;
                }
            } else if (k == "snap")
                ok = Flag(*it, w, b.snap) && ok;
            else if (k == "invert")
                ok = Flag(*it, w, b.invert) && ok;
            else {
                Error(w, "unknown setting");
                ok = false;
            }
        }
        return ok;
    }

private:
    bool Key(const json& j, const std::string& where, std::vector<KeyCode>& out) {
        if (!j.is_string()) {
            Error(where, "expected a key name");
            return false;
        }
        const KeyCode k = KeyCodeFromName(j.get<std::string>());
        if (k == KeyCode::None) {
            Error(where, "unknown key name \"" + j.get<std::string>() + "\"");
            return false;
        }
        // Duplicates are not filtered: a key listed twice is stored twice.
        out.push_back(k);
        return true;
    }

    const std::string& m_Origin;
    std::vector<std::string>& m_Errors;
};

}  // namespace

// Messages are added to errors without clearing it, and the result is usable even when there are
// some. A document that is not an object gives empty bindings, not the built-in ones.
InputBindings InputBindings::Parse(const json& doc, const std::string& origin,
                                   std::vector<std::string>& errors) {
    InputBindings b;
    Reader r(origin, errors);
    if (!doc.is_object()) {
        r.Error("/", "expected an object with \"buttons\" and \"axes\"");
        return b;
    }
    // An unknown section is reported, but the known ones are still read.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "buttons" && it.key() != "axes") r.Error(it.key(), "unknown section");
    if (doc.contains("buttons")) {
        const json& bj = doc["buttons"];
        if (!bj.is_object()) {
            r.Error("buttons", "expected an object of button names");
        } else {
            // nlohmann::json keeps object keys sorted by default, so buttons come out in name
            // order and not in file order; the axes below do too.
            for (auto it = bj.begin(); it != bj.end(); ++it) {
                Button button{it.key(), {}};
                // A button with one bad key keeps its good ones.
                r.Keys(it.value(), "buttons." + it.key(), button.keys);
                // Added even when none of its keys could be read, so the name still exists, with
                // an empty key list.
                b.buttons.push_back(std::move(button));
            }
        }
    }
    if (doc.contains("axes")) {
        const json& aj = doc["axes"];
        if (!aj.is_object()) {
            r.Error("axes", "expected an object of axis names");
        } else {
            for (auto it = aj.begin(); it != aj.end(); ++it) {
                Axis axis{it.key(), {}};
                const std::string where = "axes." + it.key();
                // A lone object is short for a list of one. Its errors are reported under
                // "axes.Name", those of list entries under "axes.Name[0]" and so on.
                if (it.value().is_object()) {
                    AxisBinding s;
                    if (r.Source(it.value(), where, s)) axis.sources.push_back(s);
                } else if (it.value().is_array()) {
                    for (size_t i = 0; i < it.value().size(); ++i) {
                        // A new binding for each entry keeps the defaults and keys of one source
                        // from leaking into the next.
                        AxisBinding s;
                        if (r.Source(it.value()[i], fmt::format("{}[{}]", where, i), s))
                            axis.sources.push_back(s);
                    }
                } else {
                    r.Error(where, "expected a source object or a list of them");
                }
                // As with buttons, an axis whose sources were all refused is kept with an empty
                // list.
                b.axes.push_back(std::move(axis));
            }
        }
    }
    return b;
}

// Messages about the built-in text are thrown away. json::parse throws on malformed JSON, so
// kDefaults must stay well formed.
InputBindings InputBindings::Defaults() {
    std::vector<std::string> errors;
    return Parse(json::parse(kDefaults), "built-in bindings", errors);
}

// The built-in bindings replace the file only as a whole, when it cannot be read. They are not
// merged in: a button left out of a readable file is simply absent.
InputBindings InputBindings::Load(const std::string& path) {
    std::string err;
    auto doc = Resources::ReadJson(path, FileKind::InputBindings, &err);
    if (!doc) {
        Log::Error("{}; using the built-in input bindings", err);
        return Defaults();
    }
    std::vector<std::string> errors;
    // The full path goes into each message, so the log shows which file on disk was read.
    InputBindings b = Parse(*doc, Resources::FullPath(path), errors);
    for (const auto& e : errors) Log::Error("{}", e);
    return b;
}

}  // namespace eng
