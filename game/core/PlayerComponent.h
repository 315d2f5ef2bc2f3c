#pragma once
#include "engine/core/Ref.h"
#include "game/core/LivingEntityComponent.h"

namespace Tavrin {

class Player;

// Base of the components that belong to the player; finds the player by itself.
class PlayerComponent : public LivingEntityComponent {
public:
    PlayerComponent() = default;
    PlayerComponent(const PlayerComponent& other) : LivingEntityComponent(other) {}

    // The player on this object or the nearest one above it; null when there is none.
    Tavrin::Player* Player();

private:
    eng::Ref<Tavrin::Player> m_Player;
};

}  // namespace Tavrin
