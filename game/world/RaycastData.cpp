/*
 * Remembers what a ray struck and answers from weak handles read afresh on each call, so an object
 * marked destroyed counts as gone even while its handle still resolves.
 */
#include "game/world/RaycastData.h"

#include "engine/physics/Collider.h"
#include "game/world/InteractiveObject.h"

namespace Tavrin {

RaycastData::RaycastData(eng::Collider* collider, Tavrin::InteractiveObject* interactiveObject)
    : m_Collider(collider),
      m_InteractiveObject(interactiveObject),
      m_IsInteractive(interactiveObject && interactiveObject->InteractionEnabled()) {}

eng::Collider* RaycastData::Collider() const {
    eng::Collider* c = m_Collider.get();
    return c && !c->IsDestroyed() ? c : nullptr;
}

InteractiveObject* RaycastData::InteractiveObject() const {
    Tavrin::InteractiveObject* o = m_InteractiveObject.get();
    return o && !o->IsDestroyed() ? o : nullptr;
}

bool RaycastData::IsInteractive() const {
    // The flag is frozen at construction, so switching interaction off later does not change it.
    return m_IsInteractive && InteractiveObject() != nullptr;
}

}  // namespace Tavrin
