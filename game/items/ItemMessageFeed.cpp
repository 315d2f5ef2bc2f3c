/*
 * Keeps one process-wide record of the newest message and handles each push in a fixed order:
 * record, log, then sink.
 */
#include "game/items/ItemMessageFeed.h"

#include "engine/console/Console.h"
#include "engine/core/Log.h"

namespace Tavrin {

namespace {

struct FeedState {
    ItemMessageFeed::Sink sink;
    std::string last;
};

// Built on first use, so the console variable below and other static initialisers can reach it
// whatever order they run in.
FeedState& State() {
    static FeedState state;
    return state;
}

// Scripts read the last pick-up message back with "get message".
const bool g_MessageVariable =
    (eng::Console::AddVariable(
         "message", {"the last item message shown", [] { return nlohmann::json(State().last); }, {}}),
     true);

}  // namespace

void ItemMessageFeed::Push(const std::string& text, eng::Color color, int lineHeight) {
    FeedState& s = State();
    // Stored before the sink runs, so a sink that asks for LastMessage gets this text.
    s.last = text;
    eng::Log::Info("[Message] {}", text);
    if (s.sink) {
        const Sink sink = s.sink;  // the sink may unplug itself
        sink(text, color, lineHeight);
    }
}

void ItemMessageFeed::SetSink(Sink sink) {
    State().sink = std::move(sink);
}

const std::string& ItemMessageFeed::LastMessage() {
    return State().last;
}

}  // namespace Tavrin
