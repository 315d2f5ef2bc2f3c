#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/core/PlayerComponent.h"
#include "game/core/SoundPlayer.h"

namespace eng {
class AudioSource;
class Collider;
class GameObject;
class RigidBody;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

// The player's death: the body collapses, the view falls with the head, and after a pause the player
// comes back at a spawn point with full health and stamina (or the level starts over).
class PlayerDeath : public PlayerComponent {
public:
    static void Describe(eng::TypeBuilder<PlayerDeath>& d);

    eng::Ref<eng::GameObject> m_Camera;
    eng::Ref<eng::AudioSource> m_AudioSource;
    SoundPlayer m_DeathAudio;
    std::vector<eng::Ref<eng::GameObject>> m_ObjectsToDisable;
    std::vector<eng::Ref<eng::Component>> m_BehavioursToDisable;
    std::vector<eng::Ref<eng::Collider>> m_CollidersToDisable;
    eng::Ref<eng::Collider> m_HeadCollider;
    eng::Ref<eng::RigidBody> m_HeadRigidbody;
    float m_RespawnDuration = 5;
    bool m_RestartSceneOnRespawn = false;
    eng::Ref<eng::Transform> m_CameraStartParent;
    eng::Quaternion m_CameraStartRotation{1, 0, 0, 0};
    eng::Vector3 m_CameraStartPosition{0};
    eng::Vector3 m_HeadHitboxStartPosition{0};
    eng::Quaternion m_HeadHitboxStartRotation{1, 0, 0, 0};

    void OnCreate() override;
    void OnDestroy() override;

    // True from the moment health reached 0 until the respawn is done.
    bool IsDead() const { return m_Dead; }

private:
    void OnHealthChanged(float health);
    void Die();
    eng::Routine Respawn();
    void RespawnInPlace();
    // Starts the level over; false when the level cannot be loaded again.
    bool RestartScene();
    void PlacePlayer();
    void SetListedActive(bool active);
    void ResetHeadPose();
    eng::AudioSource* SoundSource();

    bool m_Listening = false;
    bool m_Dead = false;
};

}  // namespace Tavrin
