/*
 * Adds look input and optional sway to a pair of target angles, moves the shown angles part of the
 * way towards them, limits them and writes the result as a local rotation. OnStart has to come
 * first: it loads sensitivity and smoothing from the settings and records the rotation that yaw
 * and pitch are applied to. The stun, sway and breath values carry over from one update to the
 * next and ease along in the same pass.
 */
#include "game/player/RotationController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Settings.h"

namespace Tavrin {

namespace {
constexpr float kDefaultSensitivity = 3;
constexpr float kDefaultSmoothing = 1;
}  // namespace

void RotationController::Describe(eng::TypeBuilder<RotationController>& d) {
    d.Field("mouseDirection", &RotationController::mouseDirection);
    d.Field("ObjectToRotate", &RotationController::ObjectToRotate);
    d.Field("sensitivityXMult", &RotationController::sensitivityXMult);
    d.Field("sensitivityYMult", &RotationController::sensitivityYMult);
    d.Field("sensitivityX", &RotationController::sensitivityX);
    d.Field("sensitivityY", &RotationController::sensitivityY);
    d.Field("minimumX", &RotationController::minimumX);
    d.Field("maximumX", &RotationController::maximumX);
    d.Field("minimumY", &RotationController::minimumY);
    d.Field("maximumY", &RotationController::maximumY);
    d.Field("delayMouse", &RotationController::delayMouse);
    d.Field("noiseX", &RotationController::noiseX);
    d.Field("noiseY", &RotationController::noiseY);
    d.Field("Noise", &RotationController::Noise);
    d.Field("rotationX", &RotationController::rotationX);
    d.Field("rotationY", &RotationController::rotationY);
    d.Field("rotationXtemp", &RotationController::rotationXtemp);
    d.Field("rotationYtemp", &RotationController::rotationYtemp);
    d.Field("originalRotation", &RotationController::originalRotation);
    d.Field("noisedeltaX", &RotationController::noisedeltaX);
    d.Field("noisedeltaY", &RotationController::noisedeltaY);
    d.Field("stunY", &RotationController::stunY);
    d.Field("breathHolderValtarget", &RotationController::breathHolderValtarget);
    d.Field("breathHolderVal", &RotationController::breathHolderVal);
    d.Field("clamXMin", &RotationController::clamXMin);
    d.Field("clamXMax", &RotationController::clamXMax);
    d.Field("clamYMin", &RotationController::clamYMin);
    d.Field("clamYMax", &RotationController::clamYMax);
    d.Field("localCameraRotationOffset", &RotationController::localCameraRotationOffset);
}

eng::GameObject& RotationController::Rotated() const {
    // Resolved on each call, so the component turns its own object whenever the reference is
    // empty.
    if (eng::GameObject* other = ObjectToRotate.get()) return *other;
    return gameObject();
}

void RotationController::OnStart() {
    if (!eng::Settings::HasKey("senX")) {
        eng::Settings::SetFloat("senX", kDefaultSensitivity);
        eng::Settings::SetFloat("senY", kDefaultSensitivity);
    }
    // Stored settings win over the values the fields held before the start; the same goes for
    // delayMouse below.
    sensitivityX = sensitivityY = eng::Settings::GetFloat("senX", kDefaultSensitivity);
    if (!eng::Settings::HasKey("aimS")) eng::Settings::SetFloat("aimS", kDefaultSmoothing);
    delayMouse = eng::Settings::GetFloat("aimS", kDefaultSmoothing);
    // The view moves by 1 / delayMouse of the way each frame: below 1 it overshoots and swings
    // ever wider, and 0 would divide by zero.
    if (!(delayMouse >= 1)) {
        eng::Log::Warning("RotationController: look smoothing \"aimS\" {} is below 1; using 1", delayMouse);
        delayMouse = 1;
    }
    // Otherwise physics could turn the body too and work against the look rotation.
    if (auto* body = gameObject().GetComponent<eng::RigidBody>()) body->freezeRotation = true;
    // Read from the object that is turned, so its facing at the start counts as yaw 0 and pitch 0.
    originalRotation = Rotated().transform().LocalRotation();
}

void RotationController::OnUpdate() {
    const float timeScale = eng::Time::Scale();
    // Loses a twentieth per update: a stun of 20 goes to 19, then 18.05.
    stunY += (0 - stunY) / 20;

    if (Noise) {
        const auto n1 = static_cast<float>(eng::Random::Range(-10, 10));
        const auto n2 = static_cast<float>(eng::Random::Range(-10, 10));
        const float time = eng::Time::Now();
        // Covering only a hundredth of the gap to a random goal turns jumps into slow drift. With
        // noiseX 0.1, a cosine of 1 and n1 at 5 the goal is 0.1, and a sway of 0 moves to 0.001. A
        // time scale of 0 freezes it.
        noisedeltaX += timeScale * ((noiseX * std::cos(time) * n1 / 5 - noisedeltaX) / 100);
        noisedeltaY += timeScale * ((noiseY * std::sin(time) * n2 / 5 - noisedeltaY) / 100);
    } else {
        noisedeltaX = noisedeltaY = 0;
    }

    // The breath value scales the sway alone; at 0 the sway stops adding up while input still
    // counts.
    rotationXtemp += mouseDirection.x * sensitivityX * sensitivityXMult + noisedeltaX * breathHolderVal;
    rotationYtemp += mouseDirection.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal;
    // With delayMouse 3 and time scale 1, a gap of 9 degrees shrinks to 6, then to 4.
    rotationX += (rotationXtemp - rotationX) / delayMouse * timeScale;
    rotationY += (rotationYtemp - rotationY) / delayMouse * timeScale;

    // Both angles restart together; resetting the shown one alone would leave a gap of a full
    // turn, and the view would spin to close it.
    if (rotationX >= 360 || rotationX <= -360) rotationX = rotationXtemp = 0;

    // Yaw has to satisfy two ranges. The minimumX and maximumX pair is applied last, so it decides
    // where the two do not overlap.
    if (rotationX < clamXMin) rotationX = clamXMin;
    if (rotationX > clamXMax) rotationX = clamXMax;
    rotationX = eng::Mathf::Clamp(rotationX, minimumX, maximumX);

    // Leaving the outer pitch bounds snaps to the nearer limit.
    auto boundPitch = [this](float pitch) {
        // The 360 values only push the pitch past the final clamp. With clamYMax 50 and maximumY
        // 60, a pitch of 55 becomes 360 and then 60.
        if (pitch < clamYMin) pitch = -360;
        if (pitch > clamYMax) pitch = 360;
        return eng::Mathf::Clamp(pitch, minimumY, maximumY);
    };
    rotationY = boundPitch(rotationY);
    // The target is bounded as well, or input beyond the limit would pile up and have to be undone
    // before the view moved back.
    rotationYtemp = boundPitch(rotationYtemp);

    const eng::Quaternion yaw = eng::Quat::AngleAxis(rotationX, eng::Vector3(0, 1, 0));
    // Stun is added after the bounds, so it can carry the view past them without changing
    // rotationY.
    const eng::Quaternion pitch = eng::Quat::AngleAxis(rotationY + stunY, eng::Vector3(-1, 0, 0));
    // Yaw comes before pitch in the product, so the pitch axis turns with the yaw and the view
    // gains no roll relative to the starting rotation.
    Rotated().transform().SetLocalRotation(originalRotation * yaw * pitch);

    // Closes a tenth of the gap per update: from 1 towards 0 it goes 0.9, then 0.81.
    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10;
}

void RotationController::OnFixedUpdate() {
    // Fades in proportion to what is left: a fixed step of 0.02 takes off 6 percent.
    localCameraRotationOffset =
        eng::Vec::Lerp(localCameraRotationOffset, eng::Vector3(0), 3 * eng::Time::FixedDelta());
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::RotationController, "Tavrin::RotationController");
