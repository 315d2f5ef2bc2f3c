#pragma once
#include <functional>
#include <string>

#include "engine/math/Math.h"

namespace Tavrin {

// Where pick-ups put their messages ("Picked up ...", "Inventory Full"). Every message is written to
// the log at info level; the interface's message feed receives it too once it has plugged itself in.
class ItemMessageFeed {
public:
    using Sink = std::function<void(const std::string& text, eng::Color color, int lineHeight)>;

    static void Push(const std::string& text, eng::Color color, int lineHeight);
    // The interface's feed; an empty sink unplugs it.
    static void SetSink(Sink sink);
    // The text of the last message pushed (empty before the first).
    static const std::string& LastMessage();
};

}  // namespace Tavrin
