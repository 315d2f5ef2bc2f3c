#pragma once

namespace Tavrin {

// Puts what the interface shows of the run in step with a resumed game manager: the door keys held,
// the code digits collected, the special keys' icons and the day banner.
class HudRefresh {
public:
    static void Apply();
};

}  // namespace Tavrin
