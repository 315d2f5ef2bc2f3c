/*
 * Records the camera's offset from its target at start, then moves the camera part of the way
 * towards that offset in each late update and turns it to the target.
 */
#include "game/world/cameraFollow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

void cameraFollow::Describe(eng::TypeBuilder<cameraFollow>& d) {
    d.Field("TargetOB", &cameraFollow::TargetOB);
    d.Field("SmootFactor", &cameraFollow::SmootFactor);
    d.Field("offSet", &cameraFollow::offSet);
    d.Field("Z", &cameraFollow::Z);
}

void cameraFollow::OnStart() {
    // Replaces a configured Z when there is a target.
    if (eng::GameObject* target = TargetOB.get()) Z = transform().Position() - target->transform().Position();
}

void cameraFollow::OnLateUpdate() {
    eng::GameObject* target = TargetOB.get();
    if (!target) return;
    const eng::Vector3 at = target->transform().Position();
    const eng::Vector3 from = transform().Position() + eng::Vector3(0, offSet, 0);
    // At factor 1, a 0.02 s frame covers 2% of the distance.
    transform().SetPosition(eng::Vec::Lerp(from, at + Z, eng::Time::Delta() * SmootFactor));
    transform().LookAt(at);
}

ENG_REGISTER_TYPE(cameraFollow, "cameraFollow");
