#pragma once
#include <cstdint>

namespace Tavrin {

// The kind of a blow; each has its own resistance.
enum class DamageType : std::int32_t { Generic = 0, Cut = 1, Hit = 2, Stab = 3, Bullet = 4 };

}  // namespace Tavrin
