#pragma once
#include "engine/core/Ref.h"
#include "game/world/Hitbox.h"

namespace Tavrin {

// What a launched projectile struck: the body part, or nothing when it was no part of a creature.
struct ImpactInfo {
    eng::Ref<Tavrin::Hitbox> Hitbox;
};

}  // namespace Tavrin
