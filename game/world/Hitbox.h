#pragma once
#include "engine/core/Component.h"

namespace Tavrin {

// A body part of a living entity that takes hits. The entity gathers the ones active under it when
// it starts (LivingEntity::Hitboxes); taking damage through them comes with the weapons.
class Hitbox : public eng::Component {
public:
    float m_DamageMultiplier = 1;
};

}  // namespace Tavrin
