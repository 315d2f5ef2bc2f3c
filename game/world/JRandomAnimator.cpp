/*
 * Draws a random number once, at creation, to decide whether to enable the object's animator.
 */
#include "game/world/JRandomAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

void JRandomAnimator::Describe(eng::TypeBuilder<JRandomAnimator>&) {}

void JRandomAnimator::OnCreate() {
    auto* animator = gameObject().GetComponent<eng::Animator>();
    // Any other draw leaves the animator's own setting untouched.
    if (animator && eng::Random::Range(0, 2) == 1) animator->SetEnabled(true);
}

ENG_REGISTER_TYPE(JRandomAnimator, "JRandomAnimator");
