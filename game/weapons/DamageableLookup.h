#pragma once

namespace eng {
class GameObject;
}

namespace Tavrin {

class IDamageable;

// The first component of `object` that can take hits, or null.
IDamageable* FindDamageable(const eng::GameObject& object);

}  // namespace Tavrin
