#pragma once
#include <string>

#include "engine/core/TypeRegistry.h"
#include "game/player/SkinnedArmMesh.h"

namespace eng {
class GameObject;
}

namespace Tavrin {

// One look of the first-person arms.
struct FirstPersonArmsData {
    static void Describe(eng::TypeBuilder<FirstPersonArmsData>& d);

    SkinnedArmMesh LeftArm;
    SkinnedArmMesh RightArm;
    // Template path of an optional extra object worn with these arms (a watch, a glove); empty for none.
    std::string AccesoryModel;

    // The accessory's template, or null when there is none or it cannot be loaded.
    eng::GameObject* AccesoryTemplate() const;
};

}  // namespace Tavrin
