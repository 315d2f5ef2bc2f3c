#include "engine/console/ViewTurner.h"

namespace eng {
namespace {

struct Slot {
    const void* owner = nullptr;
    ViewTurner::Turn turn;
};

Slot& Current() {
    static Slot s;
    return s;
}

}  // namespace

void ViewTurner::Install(const void* owner, Turn turn) {
    Current() = Slot{owner, std::move(turn)};
}

void ViewTurner::Uninstall(const void* owner) {
    if (Current().owner == owner) Current() = Slot{};
}

bool ViewTurner::Installed() {
    return static_cast<bool>(Current().turn);
}

std::string ViewTurner::TurnTo(const Vector3& point, Result& out) {
    // A copy: turning may enable or disable components and with them the turner.
    const Turn turn = Current().turn;
    if (!turn) return "nothing turns the view (no player look in the loaded scenes)";
    return turn(point, out);
}

}  // namespace eng
