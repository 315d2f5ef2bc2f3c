/*
 * Sets a deadline whenever the object is enabled and, on an update at or past it, releases the
 * object to its pool, or switches it off when there is no pooling manager or PoolableObject.
 */
#include "game/weapons/TimedPoolReturn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/world/PoolableObject.h"
#include "game/world/PoolingManager.h"

namespace Tavrin {

void TimedPoolReturn::Describe(eng::TypeBuilder<TimedPoolReturn>& d) {
    d.Field("m_Lifetime", &TimedPoolReturn::m_Lifetime);
}

void TimedPoolReturn::OnEnable() {
    // Enabled at 10 with a lifetime of 1, it returns at 11; enabling again starts a new span.
    m_ReturnTime = eng::Time::Now() + m_Lifetime;
}

void TimedPoolReturn::OnUpdate() {
    if (eng::Time::Now() < m_ReturnTime) return;
    PoolingManager* pools = PoolingManager::Instance();
    PoolableObject* poolable = gameObject().GetComponent<PoolableObject>();
    if (pools && poolable)
        pools->ReleaseObject(poolable);
    else
        gameObject().SetActive(false);  // not from a pool: it just goes out
}

}  // namespace Tavrin

ENG_REGISTER_TYPE(Tavrin::TimedPoolReturn, "Tavrin::TimedPoolReturn");
