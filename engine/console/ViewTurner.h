#pragma once
#include <functional>
#include <string>

#include "engine/math/Math.h"

namespace eng {

// Turns the player's view to look at a point in the world. The engine knows no player: the game's
// look component installs the turner while it is enabled, and the console's `face` calls it.
class ViewTurner {
public:
    struct Result {
        float yaw = 0;    // degrees about y, 0 looking along +z
        float pitch = 0;  // degrees up from level, after the view's own limits
    };
    // Empty on success, else why the view did not turn.
    using Turn = std::function<std::string(const Vector3& point, Result& out)>;

    static void Install(const void* owner, Turn turn);
    // Only the owner that installed the turner takes it away.
    static void Uninstall(const void* owner);
    static bool Installed();
    static std::string TurnTo(const Vector3& point, Result& out);
};

}  // namespace eng
