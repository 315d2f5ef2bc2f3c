/*
 * Looks up the player's active equipment item afresh on each call and reads one fact from it,
 * keeping no state of its own. Each query goes through Wielded and allows for null, so callers may
 * ask with empty hands.
 */
#include "game/player/HeldItem.h"

#include "game/core/Player.h"
#include "game/equipment/EquipmentItem.h"

namespace Tavrin {

namespace {

const EquipmentItem* Wielded(const Player& player) {
    return player.ActiveEquipmentItem.Get().get();
}

}  // namespace

bool HeldItem::Any(const Player& player) {
    return Wielded(player) != nullptr;
}

float HeldItem::StaminaTakePerUse(const Player& player) {
    const EquipmentItem* item = Wielded(player);
    return item ? item->m_GeneralSettings.StaminaTakePerUse : 0;
}

bool HeldItem::UseClickBuffer(const Player& player) {
    const EquipmentItem* item = Wielded(player);
    return item && item->UseClickBuffer();
}

int HeldItem::RoundsInMagazine(const Player& player) {
    const EquipmentItem* item = Wielded(player);
    return item ? item->CurrentAmmoInfo.Get().CurrentInMagazine : 0;
}

}  // namespace Tavrin
