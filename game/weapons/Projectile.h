#pragma once
#include "engine/core/Component.h"

namespace Tavrin {

class LivingEntity;

// Anything thrown or launched: told who sent it on its way.
class Projectile : public eng::Component {
public:
    Projectile() = default;
    Projectile(const Projectile& other) : eng::Component(other) {}

    virtual void Launch(LivingEntity* launcher) = 0;
};

}  // namespace Tavrin
