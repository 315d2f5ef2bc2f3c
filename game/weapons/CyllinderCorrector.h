#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace eng {
template <class T>
class TypeBuilder;
class GameObject;
}  // namespace eng

namespace Tavrin {

// How a revolver's cylinder turns: a step per shot after a wait, back to zero on a reload.
struct CyllinderCorrector {
    eng::Ref<eng::GameObject> Cyllinder;  // found at start
    std::string CyllinderBoneName;
    eng::Vector3 RotationPerShot{0};  // degrees
    float RotationDelay = 0.5f;
    float RotationSpeed = 1;
    float ReloadResetCyllinderDelay = 0;
    static void Describe(eng::TypeBuilder<CyllinderCorrector>& d);
};

}  // namespace Tavrin
