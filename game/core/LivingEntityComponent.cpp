/*
 * Resolves the owning entity through FindOwner, which needs the full LivingEntity type here.
 */
#include "game/core/LivingEntityComponent.h"

#include "engine/core/GameObject.h"
#include "game/core/LivingEntity.h"
#include "game/core/OwnerLookup.h"

namespace Tavrin {

LivingEntity* LivingEntityComponent::Entity() {
    return FindOwner(*this, m_Entity);
}

}  // namespace Tavrin
