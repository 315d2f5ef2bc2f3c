#include "game/equipment/EquipmentItem.h"

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

void EquipmentItem::Describe(eng::TypeBuilder<EquipmentItem>& d) {
    d.Field("m_GeneralSettings", &EquipmentItem::m_GeneralSettings);
    d.Field("m_UseClickBuffer", &EquipmentItem::m_UseClickBuffer);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::EquipmentItem, "Tavrin::EquipmentItem");
