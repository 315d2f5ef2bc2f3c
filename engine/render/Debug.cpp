/*
 * Queues debug lines with the current engine's render system; without an engine a call does
 * nothing.
 */
#include "engine/render/Debug.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace eng {

void Debug::DrawLine(Vector3 a, Vector3 b, Color color, float duration) {
    if (Engine* e = Engine::Current()) e->GetSubsystem<RenderSystem>().AddDebugLine(a, b, color, duration);
}

// The direction is not normalized: its length is the length drawn.
void Debug::DrawRay(Vector3 origin, Vector3 direction, Color color, float duration) {
    DrawLine(origin, origin + direction, color, duration);
}

}  // namespace eng
