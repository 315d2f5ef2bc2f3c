/*
 * Turns the level's north angle into a direction vector.
 */
#include "game/world/WorldManager.h"

#include "engine/core/TypeRegistry.h"

void WorldManager::Describe(eng::TypeBuilder<WorldManager>& d) {
    d.Field("m_NorthAngleDirection", &WorldManager::m_NorthAngleDirection);
}

eng::Vector3 WorldManager::NorthDirection() const {
    // 0 degrees gives +Z and 90 gives +X.
    return glm::angleAxis(glm::radians(m_NorthAngleDirection), eng::Vector3(0, 1, 0)) * eng::Vector3(0, 0, 1);
}

ENG_REGISTER_TYPE(WorldManager, "WorldManager");
