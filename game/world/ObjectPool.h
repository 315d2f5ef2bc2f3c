#pragma once
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/world/PoolableObject.h"

namespace Tavrin {

// Ready, inactive copies of one template, handed out and taken back in constant time.
class ObjectPool {
public:
    static constexpr float kNeverRelease = std::numeric_limits<float>::infinity();

    ObjectPool(std::string id, eng::GameObject* templateObject, int minSize, int maxSize, bool autoShrink,
               float autoReleaseDelay, eng::GameObject* parent);
    ObjectPool(const ObjectPool&) = delete;

    const std::string& Id() const { return m_Id; }
    PoolableObject* GetObject();
    bool TryPoolObject(PoolableObject* obj);
    // Drops one spare copy when the pool has been idle for a minute; nothing calls it per frame.
    void Shrink();

    int CurrentSize() const { return m_CurrentSize; }
    int MinSize() const { return m_MinSize; }
    int MaxSize() const { return m_MaxSize; }
    int AvailableCount() const { return static_cast<int>(m_AvailableObjects.size()); }
    int InUseCount() const { return static_cast<int>(m_InUseObjects.size()); }
    bool Initialized() const { return m_Initialized; }

private:
    PoolableObject* CreateCopy();
    void ForgetDestroyedCopies();

    eng::Ref<eng::GameObject> m_Template;
    eng::Ref<eng::GameObject> m_Parent;
    std::string m_Id;
    std::vector<eng::Ref<PoolableObject>> m_AvailableObjects;
    std::vector<eng::Ref<PoolableObject>> m_InUseObjects;
    int m_MinSize = 0;
    int m_MaxSize = 0;
    int m_CurrentSize = 0;
    bool m_Initialized = false;
    float m_LastObjectGetTime = 0;
    bool m_AutoShrink = false;
    float m_NextShrinkTime = 0;
    float m_AutoReleaseDelay = kNeverRelease;
};

}  // namespace Tavrin
