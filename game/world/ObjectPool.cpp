/*
 * Keeps ready-made copies of one object so that they can be reused instead of created each time. A
 * copy moves from the available list to the in-use list in GetObject and back in TryPoolObject,
 * while m_CurrentSize counts both against m_MaxSize. CreateCopy stamps each copy with the pool's
 * id, by which TryPoolObject recognises its own. Shrink destroys spare copies after a quiet time.
 */
#include "game/world/ObjectPool.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Instantiate.h"
#include "game/world/PoolingManager.h"

namespace Tavrin {

namespace {
const char* kNotInitialized = "This pool can not be used, it's not initialized properly!";
}

ObjectPool::ObjectPool(std::string id, eng::GameObject* templateObject, int minSize, int maxSize,
                       bool autoShrink, float autoReleaseDelay, eng::GameObject* parent) {
    // Both early returns leave m_Initialized false, and GetObject and TryPoolObject then refuse to
    // work.
    if (!templateObject) {
        eng::Log::Error("You want to create an object pool for an object that is null!!");
        return;
    }
    eng::InstantiateOptions o;
    o.parent = parent;
    o.forceInactive = true;
    // The pool makes copies from this inactive one of its own, so it no longer needs the object
    // passed in.
    m_Template = eng::Instantiate(*templateObject, o);
    if (!m_Template) return;
    m_Parent = parent;
    m_Id = std::move(id);
    m_MinSize = std::max(0, minSize);
    // The maximum gives way to the minimum: 5 and 3 make a pool of 5 to 5.
    m_MaxSize = std::max(maxSize, m_MinSize);
    m_CurrentSize = m_MinSize;
    m_AvailableObjects.reserve(static_cast<size_t>(m_MaxSize));
    m_InUseObjects.reserve(static_cast<size_t>(m_MaxSize));
    for (int i = 0; i < m_CurrentSize; ++i) {
        PoolableObject* copy = CreateCopy();
        if (copy) m_AvailableObjects.emplace_back(copy);
    }
    m_AutoReleaseDelay = autoReleaseDelay;
    m_AutoShrink = autoShrink;
    m_Initialized = true;
}

PoolableObject* ObjectPool::CreateCopy() {
    if (!m_Template) return nullptr;
    eng::GameObject* copy = eng::Instantiate(*m_Template, m_Parent.get(), false);
    if (!copy) return nullptr;
    copy->SetActive(false);
    PoolableObject* p = copy->GetComponent<PoolableObject>();
    // The template needn't carry a PoolableObject; a copy without one gets it here.
    if (!p) p = &copy->AddComponent<PoolableObject>();
    p->Init(m_Id);
    return p;
}

void ObjectPool::ForgetDestroyedCopies() {
    // A copy destroyed by someone else no longer exists; count it out so the pool can replace it.
    auto dead = [](const eng::Ref<PoolableObject>& r) { return !r || r->IsDestroyed(); };
    const size_t before = m_AvailableObjects.size() + m_InUseObjects.size();
    m_AvailableObjects.erase(std::remove_if(m_AvailableObjects.begin(), m_AvailableObjects.end(), dead),
                             m_AvailableObjects.end());
    m_InUseObjects.erase(std::remove_if(m_InUseObjects.begin(), m_InUseObjects.end(), dead),
                         m_InUseObjects.end());
    // With 5 copies listed before and 3 after, the count falls by 2, which leaves room for two new
    // ones.
    m_CurrentSize -= static_cast<int>(before - m_AvailableObjects.size() - m_InUseObjects.size());
}

PoolableObject* ObjectPool::GetObject() {
    if (!m_Initialized) {
        eng::Log::Error("{}", kNotInitialized);
        return nullptr;
    }
    // Runs before a list is touched, so the copies taken below still exist.
    ForgetDestroyedCopies();
    PoolableObject* obj = nullptr;
    if (!m_AvailableObjects.empty()) {
        // The copy returned last goes out first, and taking it from the back moves no other entry.
        obj = m_AvailableObjects.back().get();
        m_AvailableObjects.pop_back();
        m_InUseObjects.emplace_back(obj);
    } else if (m_CurrentSize < m_MaxSize) {
        // The new copy is counted first, and the count is taken back if it can't be made.
        ++m_CurrentSize;
        obj = CreateCopy();
        if (!obj) {
            --m_CurrentSize;
            return nullptr;
        }
        m_InUseObjects.emplace_back(obj);
    } else if (!m_InUseObjects.empty()) {
        // Exhausted: the oldest copy in use goes out again and becomes the newest, so the copies
        // take turns (a swap of the two ends would hand out the same two over and over, and an
        // effect's sounds would pile up on them).
        std::rotate(m_InUseObjects.begin(), m_InUseObjects.begin() + 1, m_InUseObjects.end());
        // With A, B and C in use, the list is now B, C, A and A goes out. It gets OnUse again
        // without an OnReleased in between.
        obj = m_InUseObjects.back().get();
    } else {
        return nullptr;
    }
    m_LastObjectGetTime = eng::Time::Now();
    obj->gameObject().SetActive(true);
    obj->OnUse();
    // An infinite delay means the copy stays out until someone returns it.
    if (!std::isinf(m_AutoReleaseDelay)) {
        if (PoolingManager* m = PoolingManager::Instance()) m->QueueObjectRelease(obj, m_AutoReleaseDelay);
    }
    return obj;
}

bool ObjectPool::TryPoolObject(PoolableObject* obj) {
    if (!m_Initialized) {
        eng::Log::Error("{}", kNotInitialized);
        return false;
    }
    if (!obj) {
        eng::Log::Error("The object you want to pool is null!!");
        return false;
    }
    if (obj->PoolId() != m_Id) {
        eng::Log::Error("You want to put an object back in this pool, but it doesn't belong here!!");
        return false;
    }
    // A copy already back in the pool must not be listed twice, or it would be handed out twice.
    for (auto& a : m_AvailableObjects)
        if (a.get() == obj) {
            eng::Log::Warning("The object you want to pool is already in its pool");
            return false;
        }
    auto it =
        std::find_if(m_InUseObjects.begin(), m_InUseObjects.end(), [&](auto& r) { return r.get() == obj; });
    if (it != m_InUseObjects.end()) m_InUseObjects.erase(it);
    m_AvailableObjects.emplace_back(obj);
    // Called before the copy is deactivated below, so its clean-up runs ahead of the switch-off.
    obj->OnReleased();
    if (m_Parent && obj->gameObject().Parent() != m_Parent.get())
        obj->gameObject().SetParent(m_Parent.get(), true);
    obj->gameObject().SetActive(false);
    return true;
}

// Removes at most one copy per call and never goes below m_MinSize available ones, so a large
// surplus needs repeated calls.
void ObjectPool::Shrink() {
    const float now = eng::Time::Now();
    if (!m_AutoShrink || static_cast<int>(m_AvailableObjects.size()) <= m_MinSize) return;
    // After a last GetObject at 100 s, the first copy can go just past 160 s, and the next more
    // than half a second later.
    if (now - m_LastObjectGetTime <= 60.0f || now <= m_NextShrinkTime) return;
    if (PoolableObject* last = m_AvailableObjects.back().get()) eng::Destroy(&last->gameObject());
    m_AvailableObjects.pop_back();
    m_NextShrinkTime = now + 0.5f;
    // Keeps the count in step with the lists, so GetObject may create a copy again when demand
    // returns.
    --m_CurrentSize;
}

}  // namespace Tavrin
