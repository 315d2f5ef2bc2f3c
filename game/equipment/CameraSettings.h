/*
 * Groups an item's camera effects: a head bob for aiming, and one list of camera forces each for
 * equipping and unequipping. Each force carries its own delay, so a list can form a timed
 * sequence.
 */
#pragma once
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/player/CameraHeadBob.h"
#include "game/player/DelayedCameraForce.h"

namespace Tavrin {

struct CameraSettings {
    CameraHeadBob AimCamHeadbob;
    std::vector<DelayedCameraForce> EquipCamForces;
    std::vector<DelayedCameraForce> UnequipCamForces;

    static void Describe(eng::TypeBuilder<CameraSettings>& d) {
        d.Field("AimCamHeadbob", &CameraSettings::AimCamHeadbob);
        d.Field("EquipCamForces", &CameraSettings::EquipCamForces);
        d.Field("UnequipCamForces", &CameraSettings::UnequipCamForces);
    }
};

}  // namespace Tavrin
