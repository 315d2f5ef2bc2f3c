#pragma once
#include "engine/math/Math.h"
#include "game/player/ShakeType.h"

namespace Tavrin {

// What an explosion broadcasts: where it was, how far it reaches and how hard it shakes.
struct ShakeEventData {
    ShakeEventData() = default;
    ShakeEventData(eng::Vector3 position, float radius, float scale, Tavrin::ShakeType shakeType)
        : Position(position), Radius(radius), Scale(scale), ShakeType(shakeType) {}

    eng::Vector3 Position{0};
    float Radius = 0;
    float Scale = 0;
    Tavrin::ShakeType ShakeType = Tavrin::ShakeType::Explosion;
};

}  // namespace Tavrin
