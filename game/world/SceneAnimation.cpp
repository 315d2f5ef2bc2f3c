/*
 * Sets the "attack" trigger on the referenced animator when KillPlayer is called, or logs a
 * warning when the reference is empty. Describe registers the method under its name so it can be
 * called by that name.
 */
#include "game/world/SceneAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

void SceneAnimation::Describe(eng::TypeBuilder<SceneAnimation>& d) {
    d.Field("butcher", &SceneAnimation::butcher);
    d.Method("KillPlayer", &SceneAnimation::KillPlayer);
}

void SceneAnimation::KillPlayer() {
    if (eng::Animator* animator = butcher.get())
        animator->SetTrigger("attack");
    else
        eng::Log::Warning("{}: SceneAnimation: no butcher to attack with", gameObject().Path());
}

ENG_REGISTER_TYPE(SceneAnimation, "SceneAnimation");
