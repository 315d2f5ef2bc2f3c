#pragma once
#include "engine/core/Ref.h"

namespace eng {
class Collider;
}

namespace Tavrin {

class InteractiveObject;

// What the player's view rests on: a collider and the interactive component of its object (if any).
// Fixed once made. The handles are weak, so a record whose objects were destroyed reads as empty.
class RaycastData {
public:
    RaycastData(eng::Collider* collider, Tavrin::InteractiveObject* interactiveObject);

    // Null once the collider is destroyed.
    eng::Collider* Collider() const;
    // Null when there is none or it was destroyed.
    Tavrin::InteractiveObject* InteractiveObject() const;
    // The component existed with interaction enabled when the record was made, and still exists.
    bool IsInteractive() const;

private:
    eng::Ref<eng::Collider> m_Collider;
    eng::Ref<Tavrin::InteractiveObject> m_InteractiveObject;
    bool m_IsInteractive = false;
};

}  // namespace Tavrin
