/*
 * Groups five lists of delayed camera forces, one per reload or handling step, as plain data.
 * Describe hands each list to the type builder under its member name; nothing here plays the
 * forces.
 */
#pragma once
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/player/DelayedCameraForce.h"

namespace Tavrin {

// The camera kicks of a projectile weapon's handling and reload steps.
struct CameraForcesModule {
    std::vector<DelayedCameraForce> ReloadLoopCamForces;
    std::vector<DelayedCameraForce> ReloadStartCamForces;
    std::vector<DelayedCameraForce> ReloadEndCamForces;
    std::vector<DelayedCameraForce> EmptyReloadLoopCamForces;
    std::vector<DelayedCameraForce> HandlingCamForces;

    // A new list needs a line here as well, or the type builder never hears of it.
    static void Describe(eng::TypeBuilder<CameraForcesModule>& d) {
        d.Field("ReloadLoopCamForces", &CameraForcesModule::ReloadLoopCamForces);
        d.Field("ReloadStartCamForces", &CameraForcesModule::ReloadStartCamForces);
        d.Field("ReloadEndCamForces", &CameraForcesModule::ReloadEndCamForces);
        d.Field("EmptyReloadLoopCamForces", &CameraForcesModule::EmptyReloadLoopCamForces);
        d.Field("HandlingCamForces", &CameraForcesModule::HandlingCamForces);
    }
};

}  // namespace Tavrin
