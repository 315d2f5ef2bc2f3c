/*
 * Holds the plain data of a crosshair design, where Type decides whether the static or the dynamic
 * block is used when it is drawn.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/NamedEnum.h"
#include "engine/math/Math.h"

namespace eng {
class Sprite;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin::UserInterface {

enum class CrosshairType : std::int32_t { Static = 0, Dynamic = 1 };

struct StaticCrosshairSettings {
    static void Describe(eng::TypeBuilder<StaticCrosshairSettings>& d);
    std::shared_ptr<eng::Sprite> Sprite;
    eng::Vector2 Size{64, 64};
};

// Spread factors of the four-arm crosshair, in units of 42.
struct DynamicCrosshairSettings {
    static void Describe(eng::TypeBuilder<DynamicCrosshairSettings>& d);
    float IdleScale = 1;
    float CrouchScale = 0.65f;
    float WalkScale = 1.2f;
    float RunScale = 1.5f;
    float JumpScale = 1.8f;
    // Multiplies the spread of the current state: idle while aiming gives 1 * 42 * 0.5 = 21.
    float AimMultiplier = 0.5f;
    // Multiplies the state's spread to give the punch target, so idle gives 1 * 42 * 2 = 84.
    float m_PunchSize = 2;
    // Spread speed, also in units of 42: 3 means 126 per second.
    float m_MoveSpeed = 3;
};

// One crosshair design, shown while the item of that name is held.
struct CrosshairData {
    static void Describe(eng::TypeBuilder<CrosshairData>& d);
    std::string ItemName;
    eng::Color NormalColor = eng::Color::White();
    eng::Color OnEntityColor{1, 0, 0, 1};
    bool ShowWhenAiming = false;
    CrosshairType Type = CrosshairType::Static;
    StaticCrosshairSettings StaticCrosshair;
    DynamicCrosshairSettings DynamicCrosshair;
};

}  // namespace Tavrin::UserInterface

// A new enumerator needs an entry here to have a text name.
template <>
struct eng::EnumNames<Tavrin::UserInterface::CrosshairType> {
    static constexpr std::pair<std::string_view, Tavrin::UserInterface::CrosshairType> names[] = {
        {"Static", Tavrin::UserInterface::CrosshairType::Static},
        {"Dynamic", Tavrin::UserInterface::CrosshairType::Dynamic}};
};
