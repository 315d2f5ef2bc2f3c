/*
 * Casts a single ray when the object starts and asks the decal system for a mark where it lands.
 */
#include "engine/render/DecalMark.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

namespace eng {

void DecalMark::Describe(TypeBuilder<DecalMark>& d) {
    d.Field("kind", &DecalMark::kind);
    d.Field("size", &DecalMark::size);
    d.Field("reach", &DecalMark::reach);
}
ENG_REGISTER_TYPE(DecalMark, "eng::DecalMark");

void DecalMark::OnStart() {
    const Transform& t = transform();
    RayHit hit;
    // A negative reach counts as 0, and trigger colliders do not stop the ray.
    if (!Physics::Raycast(t.Position(), t.Forward(), &hit, std::max(0.0f, reach), kAllLayers,
                          TriggerMode::Ignore)) {
        Log::Warning("DecalMark {}: no surface within {} m along its forward", gameObject().Name(), reach);
        return;
    }
    // Stays false if the spawn is refused, as with a decal budget of 0.
    m_Placed = DecalSystem::Spawn(hit.point, hit.normal, size, kind);
}

}  // namespace eng
