/*
 * Callers get copies through the GetObject overloads and give them back through ReleaseObject or
 * QueueObjectRelease. Overloads with a parent argument also move the copy under it, and the one
 * with neither position nor parent leaves the copy as the pool delivers it.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/math/Math.h"
#include "game/core/Singleton.h"
#include "game/world/ObjectPool.h"

namespace Tavrin {

// Scene-wide registry of pools by id, and the time-ordered queue of automatic returns.
class PoolingManager : public Singleton<PoolingManager> {
public:
    PoolingManager();
    PoolingManager(const PoolingManager& other);

    // The returned pointer is owned by the manager and must not be deleted.
    ObjectPool* CreatePool(eng::GameObject* templateObject, int minSize, int maxSize, bool autoShrink,
                           const std::string& poolId, float autoReleaseDelay);
    PoolableObject* GetObject(eng::GameObject* templateObject, eng::Vector3 position,
                              eng::Quaternion rotation, eng::GameObject* parent);
    PoolableObject* GetObject(eng::GameObject* templateObject, eng::Vector3 position,
                              eng::Quaternion rotation);
    PoolableObject* GetObject(const std::string& poolId, eng::Vector3 position, eng::Quaternion rotation,
                              eng::GameObject* parent);
    PoolableObject* GetObject(const std::string& poolId, eng::Vector3 position, eng::Quaternion rotation);
    PoolableObject* GetObject(const std::string& poolId);
    // False for null or when no pool has the copy's id; otherwise the pool's own answer.
    bool ReleaseObject(PoolableObject* obj);
    void QueueObjectRelease(PoolableObject* obj, float delay);

    ObjectPool* FindPool(const std::string& poolId) const;
    size_t QueuedReleaseCount() const { return m_ObjectsToRelease.size(); }
    // The id the template forms use: the template object's run-time id as decimal text.
    static std::string TemplatePoolId(const eng::GameObject& templateObject);

    void OnUpdate() override;

private:
    PoolableObject* Place(PoolableObject* obj, eng::Vector3 position, eng::Quaternion rotation,
                          eng::GameObject* parent, bool reparent);

    // Pools are held by pointer, so their addresses stay valid when the table grows.
    std::unordered_map<std::string, std::unique_ptr<ObjectPool>> m_Pools;
    // Keyed by due time in game seconds, earliest first.
    std::map<float, eng::Ref<PoolableObject>> m_ObjectsToRelease;
};

}  // namespace Tavrin
