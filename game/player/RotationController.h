/*
 * Holds the state of the look control in public fields, which are also registered with the type
 * description. The small setters only store a value, and its effect comes with a later update.
 * Angles come in pairs: input moves the temp one, and the plain one follows it and is applied.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace eng {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace eng

namespace Tavrin {

// Turns the look input into the yaw and pitch of the view, smoothed, within limits.
class RotationController : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<RotationController>& d);

    eng::Vector2 mouseDirection{0};
    eng::Ref<eng::GameObject> ObjectToRotate;
    float sensitivityXMult = 1;
    float sensitivityYMult = 1;
    // OnStart replaces both sensitivities, so these defaults hold only until then.
    float sensitivityX = 15;
    float sensitivityY = 15;
    float minimumX = -360;
    float maximumX = 360;
    float minimumY = -60;
    float maximumY = 60;
    // Divides the step taken per update, so larger means slower; OnStart keeps it at 1 or more.
    float delayMouse = 3;
    float noiseX = 0.1f;
    float noiseY = 0.1f;
    bool Noise = false;
    float rotationX = 0;
    float rotationY = 0;
    float rotationXtemp = 0;
    float rotationYtemp = 0;
    eng::Quaternion originalRotation{1, 0, 0, 0};
    float noisedeltaX = 0;
    float noisedeltaY = 0;
    // Extra pitch in degrees, kept apart from rotationY.
    float stunY = 0;
    float breathHolderValtarget = 1;
    float breathHolderVal = 1;
    float clamXMin = 0;
    float clamXMax = 0;
    float clamYMin = 0;
    float clamYMax = 0;
    eng::Vector3 localCameraRotationOffset{0};

    void Aim(eng::Vector2 direction) { mouseDirection = direction; }
    // Sets only the target; breathHolderVal eases towards it.
    void Holdbreath(float val) { breathHolderValtarget = val; }
    void Stun(float val) { stunY = val; }
    void CameraForceRotation(eng::Vector3 axis) { localCameraRotationOffset = axis; }

    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;

private:
    eng::GameObject& Rotated() const;
};

}  // namespace Tavrin
