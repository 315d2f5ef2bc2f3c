/*
 * Links a component on a held item to the equipment handler given to Initialize, for Handler() to
 * return later.
 */
#include "game/equipment/FPEquipmentComponent.h"

#include "game/equipment/EquipmentHandler.h"

namespace Tavrin {

void FPEquipmentComponent::Initialize(EquipmentHandler& handler) {
    m_EHandler.Reset(&handler);
}

EquipmentHandler* FPEquipmentComponent::Handler() const {
    return m_EHandler.get();
}

}  // namespace Tavrin
