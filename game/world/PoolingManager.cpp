/*
 * Routes requests for pooled copies to the right pool and returns copies either at once or after a
 * delay. The template forms of GetObject create their pool on first use, while the id forms need
 * one made earlier through CreatePool. A copy finds its way back by the pool id it carries.
 * Delayed returns wait in a map sorted by due time, which OnUpdate drains from the front.
 */
#include "game/world/PoolingManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace Tavrin {

PoolingManager::PoolingManager() {
    m_Pools.reserve(50);
}

// Pools belong to the live manager; a copy of the manager starts without any.
PoolingManager::PoolingManager(const PoolingManager& other) : Singleton<PoolingManager>(other) {
    m_Pools.reserve(50);
}

// Shares one key space with ids chosen by callers: a template with run-time id 1234 uses the pool
// named "1234".
std::string PoolingManager::TemplatePoolId(const eng::GameObject& templateObject) {
    return std::to_string(templateObject.InstanceId());
}

// An id already in use returns the existing pool and ignores the other arguments, so the first
// call fixes its template and sizes.
ObjectPool* PoolingManager::CreatePool(eng::GameObject* templateObject, int minSize, int maxSize,
                                       bool autoShrink, const std::string& poolId, float autoReleaseDelay) {
    if (auto it = m_Pools.find(poolId); it != m_Pools.end()) return it->second.get();
    auto pool = std::make_unique<ObjectPool>(poolId, templateObject, minSize, maxSize, autoShrink,
                                             autoReleaseDelay, &gameObject());
    // Taken before the move, which leaves the unique_ptr empty.
    ObjectPool* p = pool.get();
    m_Pools.emplace(poolId, std::move(pool));
    return p;
}

ObjectPool* PoolingManager::FindPool(const std::string& poolId) const {
    auto it = m_Pools.find(poolId);
    return it == m_Pools.end() ? nullptr : it->second.get();
}

// The reparent flag tells a null parent that was passed on purpose from no parent given; in the
// second case the copy's parent is left alone. A null copy from the pool passes through as null.
PoolableObject* PoolingManager::Place(PoolableObject* obj, eng::Vector3 position, eng::Quaternion rotation,
                                      eng::GameObject* parent, bool reparent) {
    if (!obj) return nullptr;
    obj->transform().SetPositionAndRotation(position, rotation);
    if (reparent) obj->gameObject().SetParent(parent, true);
    return obj;
}

PoolableObject* PoolingManager::GetObject(eng::GameObject* templateObject, eng::Vector3 position,
                                          eng::Quaternion rotation, eng::GameObject* parent) {
    if (!templateObject) return nullptr;
    const std::string id = TemplatePoolId(*templateObject);
    // These sizes count only when the pool does not exist yet; one created earlier under the same
    // id keeps its own.
    ObjectPool* pool = CreatePool(templateObject, 10, 30, true, id, ObjectPool::kNeverRelease);
    return Place(pool->GetObject(), position, rotation, parent, true);
}

PoolableObject* PoolingManager::GetObject(eng::GameObject* templateObject, eng::Vector3 position,
                                          eng::Quaternion rotation) {
    if (!templateObject) return nullptr;
    const std::string id = TemplatePoolId(*templateObject);
    ObjectPool* pool = CreatePool(templateObject, 10, 30, true, id, ObjectPool::kNeverRelease);
    return Place(pool->GetObject(), position, rotation, nullptr, false);
}

PoolableObject* PoolingManager::GetObject(const std::string& poolId, eng::Vector3 position,
                                          eng::Quaternion rotation, eng::GameObject* parent) {
    ObjectPool* pool = FindPool(poolId);
    return pool ? Place(pool->GetObject(), position, rotation, parent, true) : nullptr;
}

PoolableObject* PoolingManager::GetObject(const std::string& poolId, eng::Vector3 position,
                                          eng::Quaternion rotation) {
    ObjectPool* pool = FindPool(poolId);
    return pool ? Place(pool->GetObject(), position, rotation, nullptr, false) : nullptr;
}

PoolableObject* PoolingManager::GetObject(const std::string& poolId) {
    ObjectPool* pool = FindPool(poolId);
    return pool ? pool->GetObject() : nullptr;
}

bool PoolingManager::ReleaseObject(PoolableObject* obj) {
    if (!obj) return false;
    ObjectPool* pool = FindPool(obj->PoolId());
    if (!pool) {
        eng::Log::Info("key not found: {}", obj->PoolId());
        return false;
    }
    return pool->TryPoolObject(obj);
}

// At time 10 a delay of 2 gives key 12. If 12 is taken, a random step might give 12.3; without it,
// emplace would drop the second return.
void PoolingManager::QueueObjectRelease(PoolableObject* obj, float delay) {
    float key = eng::Time::Now() + delay;
    // Keys are unique; a clash moves the later one a little further out.
    while (m_ObjectsToRelease.count(key)) key += eng::Random::Range(0.05f, 0.5f);
    m_ObjectsToRelease.emplace(key, eng::Ref<PoolableObject>(obj));
}

// Handles at most one return per update, so three that are due together take three updates.
void PoolingManager::OnUpdate() {
    if (m_ObjectsToRelease.empty()) return;
    auto head = m_ObjectsToRelease.begin();
    if (eng::Time::Now() > head->first) {
        // Copied out because erase invalidates head. The entry is gone before ReleaseObject runs.
        eng::Ref<PoolableObject> obj = head->second;
        m_ObjectsToRelease.erase(head);
        // A copy that was destroyed meanwhile has nothing to return.
        if (obj) ReleaseObject(obj.get());
    }
}

ENG_REGISTER_TYPE(PoolingManager, "Tavrin::PoolingManager");

}  // namespace Tavrin
