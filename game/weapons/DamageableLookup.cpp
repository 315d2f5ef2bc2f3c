/*
 * Scans an object's live components in order and returns the first one that casts to IDamageable,
 * otherwise null.
 */
#include "game/weapons/DamageableLookup.h"

#include "engine/core/GameObject.h"
#include "game/player/IDamageable.h"

namespace Tavrin {

IDamageable* FindDamageable(const eng::GameObject& object) {
    for (const auto& c : object.Components()) {
        if (c->IsDestroyed()) continue;
        if (auto* d = dynamic_cast<IDamageable*>(c.get())) return d;
    }
    return nullptr;
}

}  // namespace Tavrin
