/*
 * Registers the forced surface name and the texture name as fields, so both can be filled through
 * the type description.
 */
#include "game/world/SurfaceIdentity.h"

#include "engine/core/TypeRegistry.h"

namespace Tavrin {

void SurfaceIdentity::Describe(eng::TypeBuilder<SurfaceIdentity>& d) {
    d.Field("m_Surface", &SurfaceIdentity::m_Surface);
    d.Field("m_SurfaceTexture", &SurfaceIdentity::m_SurfaceTexture);
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::SurfaceIdentity, "Tavrin::SurfaceIdentity");
