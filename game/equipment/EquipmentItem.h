#pragma once
#include "game/core/AmmoInfo.h"
#include "game/core/PlayerComponent.h"
#include "game/core/Value.h"
#include "game/equipment/GeneralSettings.h"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace Tavrin {

// Base of every item the player holds in first person, on the root of the item's object: the
// settings and ammunition the player's input, vitals and interface read.
class EquipmentItem : public PlayerComponent {
public:
    static void Describe(eng::TypeBuilder<EquipmentItem>& d);

    Value<AmmoInfo> CurrentAmmoInfo;
    GeneralSettings m_GeneralSettings;
    // A refused use press is retried for a moment while the magazine holds rounds.
    bool m_UseClickBuffer = false;

    bool UseClickBuffer() const { return m_UseClickBuffer; }
};

}  // namespace Tavrin
