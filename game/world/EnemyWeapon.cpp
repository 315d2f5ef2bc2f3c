/*
 * Logs the name of the object that the weapon collides with, or an empty name when the collision
 * carries no object, and registers the component.
 */
#include "game/world/EnemyWeapon.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision.h"
#include "game/core/Player.h"

void EnemyWeapon::Describe(eng::TypeBuilder<EnemyWeapon>&) {}

void EnemyWeapon::OnCollisionEnter(const eng::Collision& collision) {
    eng::Log::Info("collision Object {}",
                   collision.gameObject ? collision.gameObject->Name() : std::string());
}

ENG_REGISTER_TYPE(EnemyWeapon, "EnemyWeapon");
