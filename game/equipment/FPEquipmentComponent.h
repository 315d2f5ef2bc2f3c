#pragma once
#include "engine/core/Ref.h"
#include "game/core/PlayerComponent.h"

namespace Tavrin {

class EquipmentHandler;

// Base of the components on a held item's first-person object that need the handler that made it.
class FPEquipmentComponent : public PlayerComponent {
public:
    FPEquipmentComponent() = default;
    FPEquipmentComponent(const FPEquipmentComponent& other) : PlayerComponent(other) {}

    virtual void Initialize(EquipmentHandler& handler);
    EquipmentHandler* Handler() const;

protected:
    eng::Ref<EquipmentHandler> m_EHandler;
};

}  // namespace Tavrin
