/*
 * Deactivates each linked object once, at start, passing over references that resolve to null, and
 * does not switch them back on.
 */
#include "game/world/DisableAtStart.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

void DisableAtStart::Describe(eng::TypeBuilder<DisableAtStart>& d) {
    d.Field("m_Objects", &DisableAtStart::m_Objects);
}

void DisableAtStart::OnStart() {
    for (const auto& object : m_Objects)
        if (eng::GameObject* o = object.get()) o->SetActive(false);
}

ENG_REGISTER_TYPE(DisableAtStart, "DisableAtStart");
