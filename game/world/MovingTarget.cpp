/*
 * Registers the component with its speed field and a method callable by name.
 */
#include "game/world/MovingTarget.h"

#include "engine/core/TypeRegistry.h"

void MovingTarget::Describe(eng::TypeBuilder<MovingTarget>& d) {
    d.Field("m_MovingSpeed", &MovingTarget::m_MovingSpeed);
    d.Method("MoveToPosition", &MovingTarget::MoveToPosition);
}

ENG_REGISTER_TYPE(MovingTarget, "MovingTarget");
