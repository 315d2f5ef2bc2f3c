#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Tavrin {

class LivingEntity;

// Base of the components that belong to a living entity; finds its owner by itself.
class LivingEntityComponent : public eng::Component {
public:
    LivingEntityComponent() = default;
    // A copy finds its own owner.
    LivingEntityComponent(const LivingEntityComponent& other) : eng::Component(other) {}

    // The entity on this object or the nearest one above it; null when there is none (searched again
    // on every access until found).
    LivingEntity* Entity();

    // Sent by the entity when it starts, to every entity component under it (inactive ones too).
    virtual void OnEntityStart() {}

private:
    eng::Ref<LivingEntity> m_Entity;
};

}  // namespace Tavrin
