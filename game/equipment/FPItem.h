#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/items/ObjectTemplate.h"

namespace Tavrin {

// A look of the held item's model: a model asset path and its material overrides by name.
struct EquipmentSkin {
    std::string FPMesh;
    std::vector<std::string> FPMaterials;
    static void Describe(eng::TypeBuilder<EquipmentSkin>& d) {
        d.Field("FPMesh", &EquipmentSkin::FPMesh);
        d.Field("FPMaterials", &EquipmentSkin::FPMaterials);
    }
};

// One entry of the first-person catalogue: which object template serves an inventory item's name.
struct FPItem {
    enum class InstantiateMethod : std::int32_t { ReplaceCurrentItem = 0, SpawnUnderRoot = 1 };

    static void Describe(eng::TypeBuilder<FPItem>& d);

    const std::string& Name() const { return m_Name; }
    InstantiateMethod SpawnMethod() const { return m_SpawnMethod; }
    const ObjectTemplate& FPItemData() const { return m_FPItemData; }
    // The skin at `index` clamped into the list; null when there is none.
    const EquipmentSkin* GetEquipmentSkin(int index) const;

    std::string m_Name;
    InstantiateMethod m_SpawnMethod = InstantiateMethod::ReplaceCurrentItem;
    ObjectTemplate m_FPItemData;
    std::vector<EquipmentSkin> m_EquipmentSkins;
};

}  // namespace Tavrin
