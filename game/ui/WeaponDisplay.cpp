/*
 * Holds the current weapon panel in one shared pointer: the last registered wins, and only that
 * one can clear it.
 */
#include "game/ui/WeaponDisplay.h"

namespace Tavrin::UserInterface {
namespace {
WeaponDisplay* g_Display = nullptr;
}

WeaponDisplay* WeaponDisplay::Get() {
    return g_Display;
}

void WeaponDisplay::Register(WeaponDisplay* display) {
    g_Display = display;
}

void WeaponDisplay::Unregister(WeaponDisplay* display) {
    if (g_Display == display) g_Display = nullptr;
}

}  // namespace Tavrin::UserInterface
