#pragma once
#include "engine/math/Math.h"
#include "game/player/CameraShakeSettings.h"

namespace Tavrin {

class Spring;

// One running shake: for its duration it pushes the camera's two shake springs every physics step
// with an oscillation that fades by its decay curve.
class CameraShake {
public:
    CameraShake(const CameraShakeSettings& settings, Spring& positionSpring, Spring& rotationSpring,
                float scale);

    bool IsDone() const;
    // One physics step's push; nothing once the shake is over.
    void Update();

    float XSign() const { return xSign; }
    float YSign() const { return ySign; }
    float ZSign() const { return zSign; }
    float EndTime() const { return m_EndTime; }
    float Scale() const { return m_Scale; }

private:
    void Push(Spring& spring, eng::Vector3 amplitude, float decay) const;

    CameraShakeSettings m_Settings;
    Spring* m_PositionSpring;
    Spring* m_RotationSpring;
    float m_Speed;
    float m_Scale;
    float xSign;
    float ySign;
    float zSign;
    float m_EndTime;
};

}  // namespace Tavrin
