#pragma once
#include <cstdint>

namespace Tavrin {

// Rounds of an equipment item: in the magazine and in storage.
struct AmmoInfo {
    std::int32_t CurrentInMagazine = 0;
    std::int32_t CurrentInStorage = 0;

    friend bool operator==(const AmmoInfo&, const AmmoInfo&) = default;
};

}  // namespace Tavrin
