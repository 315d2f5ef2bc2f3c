#pragma once
#include <string>

#include "engine/console/ViewTurner.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"
#include "game/core/PlayerComponent.h"

namespace Tavrin {

// Keeps the player's look angles (pitch, yaw) for the weapon recoil. It turns no transform: the
// rotation controller of the input turns the view.
class MouseLook : public PlayerComponent {
public:
    static void Describe(eng::TypeBuilder<MouseLook>& d);

    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Adds to the pitch and yaw.
    void MoveCamera(float verticalMove, float horizontalMove);
    // Looks at a world point from the look root: the yaw goes on the player root, the pitch (within
    // the rotation controller's limits) on the look root, and both into the angles kept here and in
    // the controller so that the next frames keep the view where it was turned. Empty, or why not.
    std::string FaceTowards(eng::Vector3 point, eng::ViewTurner::Result& out);

    eng::Vector2 LookAngles() const { return m_LookAngles; }
    eng::Vector2 LastMovement() const { return m_LastMovement; }
    float SensitivityFactor() const { return m_SensitivityFactor; }
    void SetSensitivityFactor(float factor) { m_SensitivityFactor = factor; }

    eng::Ref<eng::Transform> m_LookRoot;
    eng::Ref<eng::Transform> m_PlayerRoot;
    bool m_Invert = false;
    float m_Sensitivity = 5;
    float m_AimSensitivity = 2.5f;
    float m_RollAngle = 10;
    float m_RollSpeed = 3;
    eng::Vector2 m_DefaultLookLimits{-60, 90};

private:
    float m_SensitivityFactor = 1;
    eng::Vector2 m_LastMovement{0};
    float m_CurrentRollAngle = 0;
    eng::Vector2 m_LookAngles{0};
};

}  // namespace Tavrin
