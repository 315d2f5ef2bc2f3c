// Console access to the settings store and the calendar clock, for scripted runs and the developer:
//   pref get KEY                 prints {"pref":KEY,"value":...} (null when the key is missing)
//   pref set KEY int|float|string VALUE
//   pref expect KEY VALUE        fails the run unless the stored value reads VALUE
//   pref delete KEY
//   clock_offset                 variable: hours added to the calendar clock
//   nextlevel                    variable: the scene the loading screen loads next
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/console/Console.h"
#include "engine/platform/Settings.h"
#include "game/flow/CalendarClock.h"
#include "game/flow/Loading.h"

namespace Tavrin {
namespace {

using nlohmann::json;

// The store keeps a key's type; the console asks each getter with a sentinel to find which one.
json StoredValue(const std::string& key) {
    if (!eng::Settings::HasKey(key)) return nullptr;
    constexpr int kNoInt = -2147483647;
    if (int i = eng::Settings::GetInt(key, kNoInt); i != kNoInt) return i;
    constexpr float kNoFloat = -3.25e38f;
    if (float f = eng::Settings::GetFloat(key, kNoFloat); f != kNoFloat) return f;
    return eng::Settings::GetString(key, "");
}

std::string ValueText(const json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

void Pref(eng::Console& c, const eng::ConsoleArgs& a) {
    const auto& w = a.words;
    if (w.size() >= 2 && w[0] == "get") {
        c.Print(fmt::format(R"({{"pref":{},"value":{}}})", json(w[1]).dump(), StoredValue(w[1]).dump()));
        return;
    }
    if (w.size() == 2 && w[0] == "delete") {
        eng::Settings::DeleteKey(w[1]);
        return;
    }
    if (w.size() >= 3 && w[0] == "expect") {
        std::string expected = w[2];
        for (size_t i = 3; i < w.size(); ++i) expected += " " + w[i];
        const json v = StoredValue(w[1]);
        const std::string got = v.is_null() ? "(missing)" : ValueText(v);
        bool same = got == expected;
        if (!same && v.is_number()) {
            try {
                same = std::abs(std::stod(expected) - v.get<double>()) < 1e-4;
            } catch (const std::exception&) {
            }
        }
        if (!same) c.Fail(fmt::format("pref expect {}: stored {}, expected {}", w[1], got, expected));
        return;
    }
    if (w.size() >= 4 && w[0] == "set") {
        std::string value = w[3];
        for (size_t i = 4; i < w.size(); ++i) value += " " + w[i];
        try {
            if (w[2] == "int") return void(eng::Settings::SetInt(w[1], std::stoi(value)));
            if (w[2] == "float") return void(eng::Settings::SetFloat(w[1], std::stof(value)));
        } catch (const std::exception&) {
            return c.Error(fmt::format("pref set: {} is not a number", value));
        }
        if (w[2] == "string") return void(eng::Settings::SetString(w[1], value));
    }
    c.Error("pref: usage: pref get KEY | set KEY int|float|string VALUE | expect KEY VALUE | delete KEY");
}

void Register() {
    eng::Console::AddCommand("pref", "get KEY | set KEY TYPE VALUE | expect KEY VALUE | delete KEY", Pref);
    eng::Console::AddVariable("clock_offset", {"hours added to the calendar clock (due times, daily reward)",
                                               [] { return json(CalendarClock::OffsetHours()); },
                                               [](const json& v) -> std::string {
                                                   if (!v.is_number()) return "expected a number of hours";
                                                   CalendarClock::SetOffsetHours(v.get<double>());
                                                   return "";
                                               }});
    eng::Console::AddVariable(
        "nextlevel", {"the scene the loading screen loads next", [] { return json(Loading::nextlevel); },
                      [](const json& v) -> std::string {
                          if (!v.is_string()) return "expected a scene name in quotes";
                          Loading::nextlevel = v.get<std::string>();
                          return "";
                      }});
}

const bool g_Registered = (Register(), true);

}  // namespace
}  // namespace Tavrin
