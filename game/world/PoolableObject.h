#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/SceneEvent.h"

namespace Tavrin {

// Marks a copy as belonging to a pool; tells its listeners when it is handed out and returned.
class PoolableObject : public eng::Component {
public:
    eng::SceneEvent<> OnReleasedEvent;
    eng::SceneEvent<> OnUseEvent;

    const std::string& PoolId() const { return m_PoolId; }
    void Init(const std::string& poolId);
    void OnUse();
    void OnReleased();

    static void Describe(eng::TypeBuilder<PoolableObject>& d);

private:
    bool m_Initialized = false;
    std::string m_PoolId;
};

}  // namespace Tavrin
