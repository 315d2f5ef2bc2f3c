#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

namespace eng {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

// The places where the player may come back to life: this object and its active descendants.
class PlayerSpawnPoints : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<PlayerSpawnPoints>& d);

    float m_MaxVerticalRaycast = 2;
    eng::LayerMask m_GroundLayerMask = 0;
    std::vector<eng::Ref<eng::Transform>> m_Spawnpoints;

    void OnCreate() override;

    // A random spawn point, put down on the ground below it when ground is found within
    // m_MaxVerticalRaycast; the zero vector when there is none.
    eng::Vector3 GetRandomSpawnPoint() const;
    // A random turn about the vertical axis, in whole degrees.
    eng::Quaternion GetRandomRotation() const;
};

}  // namespace Tavrin
