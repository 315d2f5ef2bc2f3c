#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Tavrin {

// The cached owner if it still lives; otherwise the owner type on the component's own object, else on
// the nearest ancestor (inactive objects included), cached even when nothing is found.
template <class Owner>
Owner* FindOwner(const eng::Component& component, eng::Ref<Owner>& cache) {
    if (Owner* cached = cache.get(); cached && !cached->IsDestroyed()) return cached;
    Owner* found = nullptr;
    if (component.HasOwner()) {
        found = component.gameObject().template GetComponent<Owner>();
        if (!found) found = component.gameObject().template GetComponentInParent<Owner>(true);
    }
    cache.Reset(found);
    return found;
}

}  // namespace Tavrin
