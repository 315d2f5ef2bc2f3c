/*
 * Describes the fields of a first-person catalogue entry and picks one of its skins.
 */
#include "game/equipment/FPItem.h"

#include <algorithm>

namespace Tavrin {

void FPItem::Describe(eng::TypeBuilder<FPItem>& d) {
    d.Field("m_Name", &FPItem::m_Name);
    d.Field("m_SpawnMethod", &FPItem::m_SpawnMethod);
    d.Field("m_FPItemData", &FPItem::m_FPItemData);
    d.Field("m_EquipmentSkins", &FPItem::m_EquipmentSkins);
}

// With 3 skins, index 7 gives the last and -2 the first. The pointer leads into m_EquipmentSkins,
// so it must not be kept across a change of that list.
const EquipmentSkin* FPItem::GetEquipmentSkin(int index) const {
    if (m_EquipmentSkins.empty()) return nullptr;
    const int last = static_cast<int>(m_EquipmentSkins.size()) - 1;
    return &m_EquipmentSkins[static_cast<size_t>(std::clamp(index, 0, last))];
}

}  // namespace Tavrin
