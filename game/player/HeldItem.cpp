#include "game/player/HeldItem.h"

#include <nlohmann/json.hpp>

#include <string_view>

#include "engine/core/TypeRegistry.h"
#include "game/core/Player.h"

#if __has_include("game/equipment/EquipmentItem.h")
#include "game/equipment/EquipmentItem.h"
#define TAVRIN_HAS_EQUIPMENT_ITEM 1
#endif

namespace Tavrin {

namespace {

#ifdef TAVRIN_HAS_EQUIPMENT_ITEM
// An authored field of the wielded item as written in scene data; null when it has none.
nlohmann::json ItemField(const Player& player, std::string_view field) {
    const eng::Component* item = player.ActiveEquipmentItem.Get().get();
    const eng::TypeInfo* type = item ? item->Type() : nullptr;
    const eng::FieldInfo* info = type ? type->FindField(field) : nullptr;
    return info ? info->write(item) : nlohmann::json();
}
#endif

}  // namespace

bool HeldItem::Any(const Player& player) {
    return static_cast<bool>(player.ActiveEquipmentItem.Get());
}

float HeldItem::StaminaTakePerUse([[maybe_unused]] const Player& player) {
#ifdef TAVRIN_HAS_EQUIPMENT_ITEM
    const nlohmann::json general = ItemField(player, "m_GeneralSettings");
    if (general.is_object() && general.contains("StaminaTakePerUse") &&
        general["StaminaTakePerUse"].is_number())
        return general["StaminaTakePerUse"].get<float>();
#endif
    return 0;
}

bool HeldItem::UseClickBuffer([[maybe_unused]] const Player& player) {
#ifdef TAVRIN_HAS_EQUIPMENT_ITEM
    const nlohmann::json buffer = ItemField(player, "m_UseClickBuffer");
    if (buffer.is_boolean()) return buffer.get<bool>();
#endif
    return false;
}

int HeldItem::RoundsInMagazine([[maybe_unused]] const Player& player) {
#ifdef TAVRIN_HAS_EQUIPMENT_ITEM
    if (const EquipmentItem* item = player.ActiveEquipmentItem.Get().get())
        return item->CurrentAmmoInfo.Get().CurrentInMagazine;
#endif
    return 0;
}

}  // namespace Tavrin
