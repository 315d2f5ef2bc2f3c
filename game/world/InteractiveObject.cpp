/*
 * Gives the default reactions to being looked at and used: a 2D sound at the start and end of
 * each, and the scene event when use begins. Nothing here tests m_InteractionEnabled, so callers
 * have to check it first.
 */
#include "game/world/InteractiveObject.h"

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

void InteractiveObject::Describe(eng::TypeBuilder<InteractiveObject>& d) {
    d.Field("m_InteractionEnabled", &InteractiveObject::m_InteractionEnabled);
    d.Field("m_InteractionText", &InteractiveObject::m_InteractionText);
    d.Field("m_RaycastStartAudio", &InteractiveObject::m_RaycastStartAudio);
    d.Field("m_RaycastEndAudio", &InteractiveObject::m_RaycastEndAudio);
    d.Field("m_InteractionStartAudio", &InteractiveObject::m_InteractionStartAudio);
    d.Field("m_InteractionEndAudio", &InteractiveObject::m_InteractionEndAudio);
    d.Field("m_InteractEvent", &InteractiveObject::m_InteractEvent);
}

void InteractiveObject::OnRaycastStart(Player*) {
    m_RaycastStartAudio.Play2D(ItemSelection::Method::RandomExcludeLast);
}

// Does nothing by default; subclasses can override it for work while the look lasts.
void InteractiveObject::OnRaycastUpdate(Player*) {}

void InteractiveObject::OnRaycastEnd(Player*) {
    m_RaycastEndAudio.Play2D(ItemSelection::Method::RandomExcludeLast);
}

// An override that doesn't call this one loses both the sound and m_InteractEvent.
void InteractiveObject::OnInteractionStart(Player*) {
    m_InteractionStartAudio.Play2D(ItemSelection::Method::RandomExcludeLast);
    m_InteractEvent.Invoke();
}

void InteractiveObject::OnInteractionUpdate(Player*) {}

void InteractiveObject::OnInteractionEnd(Player*) {
    m_InteractionEndAudio.Play2D(ItemSelection::Method::RandomExcludeLast);
}

ENG_REGISTER_TYPE(InteractiveObject, "Tavrin::InteractiveObject");

}  // namespace Tavrin
