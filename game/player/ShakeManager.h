#pragma once
#include "game/core/Message.h"
#include "game/player/ShakeEventData.h"

namespace Tavrin {

// The one broadcaster of shakes. It lives for the whole program, across scenes, so every receiver
// removes itself when it is destroyed.
class ShakeManager {
public:
    static inline Message<ShakeEventData> ShakeEvent;
};

}  // namespace Tavrin
