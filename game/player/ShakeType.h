#pragma once
#include <cstdint>

namespace Tavrin {

// What kind of event shakes the view.
enum class ShakeType : std::int32_t { Explosion = 0 };

}  // namespace Tavrin
