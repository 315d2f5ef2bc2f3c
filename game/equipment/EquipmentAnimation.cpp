/*
 * Gives an animator the clips of one item. AssignAnimations loads the base controller, wraps it in
 * an override controller, swaps in each pair of clips that loads, and hands over the result.
 */
#include "game/equipment/EquipmentAnimation.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Tavrin {

void EquipmentAnimation::Describe(eng::TypeBuilder<EquipmentAnimation>& d) {
    d.Field("m_Clips", &EquipmentAnimation::m_Clips);
}

void EquipmentAnimation::AssignAnimations(eng::Animator* animator) const {
    // With no controller path the animator silently keeps the controller it has.
    if (!animator || m_Clips.m_Controller.empty()) return;
    const std::shared_ptr<eng::AnimatorController> base =
        eng::AnimatorController::LoadAsset(m_Clips.m_Controller);
    if (!base) {
        eng::Log::Warning("EquipmentAnimation on {}: no controller at {}", gameObject().Name(),
                          m_Clips.m_Controller);
        return;
    }
    // A new wrapper on each call, so replacements made for one item do not carry over to the next.
    auto controller = std::make_shared<eng::AnimatorOverrideController>(base);
    for (const AnimationClipPair& pair : m_Clips.m_Clips) {
        auto original = eng::AnimationClip::LoadAsset(pair.Original);
        auto replacement = eng::AnimationClip::LoadAsset(pair.Override);
        if (!original || !replacement) {
            eng::Log::Warning("EquipmentAnimation on {}: clip {} or {} is missing; the base clip stays",
                              gameObject().Name(), pair.Original, pair.Override);
            // Only this pair is skipped; later pairs are still applied.
            continue;
        }
        controller->Override(original, replacement);
    }
    // Assigned last, so the animator receives the controller with its replacements already in
    // place.
    animator->SetController(controller);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::EquipmentAnimation, "Tavrin::EquipmentAnimation");
