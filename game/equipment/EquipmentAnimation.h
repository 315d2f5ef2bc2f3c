#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
class Animator;
}

namespace Tavrin {

struct AnimationClipPair {
    std::string Original;  // "models/arms.glb#Unarmed_Idle"
    std::string Override;
    static void Describe(eng::TypeBuilder<AnimationClipPair>& d) {
        d.Field("Original", &AnimationClipPair::Original);
        d.Field("Override", &AnimationClipPair::Override);
    }
};

struct AnimationOverrideClips {
    std::string m_Controller;  // the rig's base controller
    std::vector<AnimationClipPair> m_Clips;
    const std::string& Controller() const { return m_Controller; }
    const std::vector<AnimationClipPair>& Clips() const { return m_Clips; }
    static void Describe(eng::TypeBuilder<AnimationOverrideClips>& d) {
        d.Field("m_Controller", &AnimationOverrideClips::m_Controller);
        d.Field("m_Clips", &AnimationOverrideClips::m_Clips);
    }
};

// On a held item's root: the clips of the shared arms rig this item plays instead of the base ones.
class EquipmentAnimation : public eng::Component {
public:
    static void Describe(eng::TypeBuilder<EquipmentAnimation>& d);

    // Gives `animator` a controller built on the base one with this item's clips swapped in; a
    // missing controller or clip is warned about and leaves the rest as it was.
    void AssignAnimations(eng::Animator* animator) const;

    AnimationOverrideClips m_Clips;
};

}  // namespace Tavrin
