/*
 * Picks where, and facing which way, the player comes back, from a list of transforms gathered at
 * creation. Each pick skips transforms that are gone, draws one at random and casts a ray down to
 * find the ground under it. Position and rotation are drawn independently of each other.
 */
#include "game/player/PlayerSpawnPoints.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace Tavrin {

namespace {
// Lift along world Y above the ray hit: ground at height 3 gives a spawn height of 3.1.
constexpr float kAboveGround = 0.1f;
}

void PlayerSpawnPoints::Describe(eng::TypeBuilder<PlayerSpawnPoints>& d) {
    d.Field("m_MaxVerticalRaycast", &PlayerSpawnPoints::m_MaxVerticalRaycast);
    d.Field("m_GroundLayerMask", &PlayerSpawnPoints::m_GroundLayerMask);
    d.Field("m_Spawnpoints", &PlayerSpawnPoints::m_Spawnpoints);
}

void PlayerSpawnPoints::OnCreate() {
    // Cleared first, so a list that already holds entries is replaced, not added to.
    m_Spawnpoints.clear();
    for (eng::Transform* t : gameObject().GetComponentsInChildren<eng::Transform>(false))
        m_Spawnpoints.emplace_back(t);
}

eng::Vector3 PlayerSpawnPoints::GetRandomSpawnPoint() const {
    // Spawn points removed since are passed over.
    std::vector<const eng::Transform*> live;
    live.reserve(m_Spawnpoints.size());
    for (const auto& ref : m_Spawnpoints)
        if (const eng::Transform* t = ref.get()) live.push_back(t);
    if (live.empty()) return eng::Vector3(0);

    const eng::Transform* point =
        live[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(live.size())))];
    const eng::Vector3 origin = point->Position();
    eng::RayHit hit;
    // The ray follows this object's own down direction, not the chosen point's. On a miss the
    // point's position is used as it is.
    if (eng::Physics::Raycast(origin, -transform().Up(), &hit, m_MaxVerticalRaycast, m_GroundLayerMask))
        return hit.point + eng::Vector3(0, kAboveGround, 0);
    return origin;
}

eng::Quaternion PlayerSpawnPoints::GetRandomRotation() const {
    return eng::Quat::Euler(0, static_cast<float>(eng::Random::Range(0, 360)), 0);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::PlayerSpawnPoints, "Tavrin::PlayerSpawnPoints");
