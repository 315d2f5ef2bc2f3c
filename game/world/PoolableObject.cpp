/*
 * Stores the id of the owning pool and forwards use and release to the scene events.
 */
#include "game/world/PoolableObject.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace Tavrin {

// Works once per object. A second call logs a warning and keeps the first id, which
// PoolingManager::ReleaseObject uses to find the pool.
void PoolableObject::Init(const std::string& poolId) {
    if (m_Initialized) {
        eng::Log::Warning(
            "You are attempting to initialize a poolable object, but it's already initialized!!");
        return;
    }
    m_PoolId = poolId;
    m_Initialized = true;
}

void PoolableObject::OnUse() {
    OnUseEvent.Invoke();
}
void PoolableObject::OnReleased() {
    OnReleasedEvent.Invoke();
}

void PoolableObject::Describe(eng::TypeBuilder<PoolableObject>& d) {
    d.Field("OnReleasedEvent", &PoolableObject::OnReleasedEvent);
    d.Field("OnUseEvent", &PoolableObject::OnUseEvent);
}

ENG_REGISTER_TYPE(PoolableObject, "Tavrin::PoolableObject");

}  // namespace Tavrin
