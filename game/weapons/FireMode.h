#pragma once
#include <cstdint>

namespace Tavrin {

// Fire modes as flags: a gun offers a set of them (authored as the sum, 14 = semi, burst and full)
// and has one selected.
enum class FireMode : std::int32_t { None = 0, Safety = 1, SemiAuto = 2, Burst = 4, FullAuto = 8, All = -1 };

inline bool HasAllFlags(FireMode set, FireMode wanted) {
    return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(wanted)) ==
           static_cast<std::int32_t>(wanted);
}

}  // namespace Tavrin
