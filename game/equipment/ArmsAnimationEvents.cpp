/*
 * Registers one callable method per clip event name. Each passes its own name to Received, which
 * keeps it as the last event and counts it.
 */
#include "game/equipment/ArmsAnimationEvents.h"

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

namespace {
constexpr const char* kEvents[] = {"Away",    "Click",   "Done",     "Heal",        "Hit",
                                   "MagIn",   "MagOut",  "PumpBack", "PumpForward", "Ready",
                                   "Release", "ShellIn", "Shot"};
}  // namespace

void ArmsAnimationEvents::Describe(eng::TypeBuilder<ArmsAnimationEvents>& d) {
    // Capturing the bare pointer is enough, as string literals live as long as the program.
    for (const char* name : kEvents) d.Method(name, [name](ArmsAnimationEvents& e) { e.Received(name); });
    d.Property<std::string>(
        "LastEvent", [](const ArmsAnimationEvents& e) { return e.LastEvent(); },
        [](ArmsAnimationEvents&, std::string) {});
}

void ArmsAnimationEvents::Received(const char* name) {
    // Names are short: within the string's own buffer, so no allocation.
    m_LastEvent = name;
    // The count lets a reader notice the same event arriving twice in a row.
    ++m_EventCount;
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::ArmsAnimationEvents, "Tavrin::ArmsAnimationEvents");
