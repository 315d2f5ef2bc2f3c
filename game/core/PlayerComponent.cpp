/*
 * Resolves the player through FindOwner, cached separately from the base's entity.
 */
#include "game/core/PlayerComponent.h"

#include "game/core/OwnerLookup.h"
#include "game/core/Player.h"

namespace Tavrin {

Player* PlayerComponent::Player() {
    return FindOwner(*this, m_Player);
}

}  // namespace Tavrin
