#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "game/core/PlayerComponent.h"

namespace eng {
class Camera;
class Collider;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

class InteractiveObject;

// Finds the interactive object the player looks at: of the colliders near the camera that carry an
// InteractiveObject and can be seen from it, the one closest to the view direction. Publishes it on the
// player's RaycastData and drives the object's look and use callbacks from WantsToInteract.
class PlayerInteraction : public PlayerComponent {
public:
    static void Describe(eng::TypeBuilder<PlayerInteraction>& d);

    PlayerInteraction() = default;
    // Authored fields only: a copy subscribes to its own player.
    PlayerInteraction(const PlayerInteraction& other);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // One search from the camera's pose (what every frame does).
    void UpdateInteraction();
    // The object whose interaction is in progress, or null.
    InteractiveObject* InteractedObject() const;

    eng::Ref<eng::Camera> m_WorldCamera;
    float m_InteractionDistance = 2;
    float m_MaxInteractionAngle = 30;
    // Everything but the player's own layer (8) unless the scene says otherwise.
    eng::LayerMask m_LayerMask = ~(1 << 8);
    eng::Ref<InteractiveObject> m_InteractedObject;

private:
    void Subscribe();
    void OnWantsToInteractChanged(bool wantsToInteract);
    void Search(Tavrin::Player& player, eng::Vector3 cameraPosition, eng::Vector3 cameraForward);

    struct Candidate {
        float angle;
        eng::Collider* collider;
        InteractiveObject* object;
        eng::Vector3 position;
    };

    eng::Ref<Tavrin::Player> m_Subscribed;
    bool m_WarnedNoCamera = false;
    // Kept to spare allocations every frame.
    std::vector<eng::Collider*> m_Overlaps;
    std::vector<Candidate> m_Candidates;
};

}  // namespace Tavrin
