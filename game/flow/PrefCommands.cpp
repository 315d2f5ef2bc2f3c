// Console access to the settings store and the calendar clock, for scripted runs and the developer:
//   pref get KEY                 prints {"pref":KEY,"value":...} (null when the key is missing)
//   pref set KEY int|float|string VALUE
//   pref expect KEY VALUE        fails the run unless the stored value reads VALUE
//   pref delete KEY
//   inventory                    prints the player's containers, one line each
//   clock_offset                 variable: hours added to the calendar clock
//   await_scene NAME [SECONDS]   runs frames until NAME is the active scene (background loads take
//                                real time, which scripted frames do not); fails after SECONDS (30)
//   load_budget_ms               variable: game-thread time a background load takes per frame
//   nextlevel                    variable: the scene the loading screen loads next
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/CalendarClock.h"
#include "game/flow/Loading.h"
#include "game/items/Inventory.h"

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

std::string ActiveScene() {
    eng::Engine* e = eng::Engine::Current();
    return e && e->Scenes().Active() ? e->Scenes().Active()->Name() : "";
}

// Re-queues itself, one frame at a time, with its deadline on the steady clock.
void AwaitScene(eng::Console& c, const eng::ConsoleArgs& a) {
    using Clock = std::chrono::steady_clock;
    if (a.words.empty() || a.words.size() > 3)
        return c.Error("await_scene: usage: await_scene NAME [SECONDS]");
    const std::string& name = a.words[0];
    long long deadline = 0;
    try {
        if (a.words.size() == 3) {
            deadline = std::stoll(a.words[2]);
        } else {
            const double seconds = a.words.size() == 2 ? std::stod(a.words[1]) : 30.0;
            deadline = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
                           .count() +
                       static_cast<long long>(seconds * 1000);
        }
    } catch (const std::exception&) {
        return c.Error("await_scene: SECONDS must be a number");
    }
    if (ActiveScene() == name) return;
    const long long now =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
    if (now > deadline)
        return c.Fail(fmt::format("await_scene: scene is still \"{}\", not \"{}\"", ActiveScene(), name));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    c.RequestFrames(1);
    c.Queue(fmt::format("await_scene {} 0 {}", name, deadline));
}

void InventoryCommand(eng::Console& c, const eng::ConsoleArgs&) {
    Inventory* inv = eng::FindFirst<Inventory>();
    if (!inv) return c.Error("inventory: nobody has one here");
    for (const std::string& line : inv->Contents())
        c.Print(fmt::format(R"({{"inventory":{}}})", json(line).dump()));
}

void Register() {
    eng::Console::AddCommand("inventory", "", InventoryCommand);
    eng::Console::AddCommand("await_scene", "NAME [SECONDS]", AwaitScene);
    eng::Console::AddCommand("pref", "get KEY | set KEY TYPE VALUE | expect KEY VALUE | delete KEY", Pref);
    eng::Console::AddVariable("clock_offset", {"hours added to the calendar clock (due times, daily reward)",
                                               [] { return json(CalendarClock::OffsetHours()); },
                                               [](const json& v) -> std::string {
                                                   if (!v.is_number()) return "expected a number of hours";
                                                   CalendarClock::SetOffsetHours(v.get<double>());
                                                   return "";
                                               }});
    eng::Console::AddVariable(
        "load_budget_ms",
        {"game-thread time a background scene load may take per frame",
         [] { return json(eng::SceneManager::BuildBudgetMicroseconds() / 1000.0); },
         [](const json& v) -> std::string {
             if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1000)
                 return "expected milliseconds from 0 to 1000";
             eng::SceneManager::SetBuildBudgetMicroseconds(static_cast<int>(v.get<double>() * 1000));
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
