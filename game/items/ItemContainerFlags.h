#pragma once
#include <cstdint>

namespace Tavrin {

// The kind of a container, as bits. A request names a set; a container is eligible for it when every
// bit of its own flag is in that set.
enum class ItemContainerFlags : std::int32_t {
    None = 0,
    Storage = 1,
    Equipment = 2,
    Hotbar = 4,
    External = 8,
    AmmoPouch = 16,
};

constexpr ItemContainerFlags operator|(ItemContainerFlags a, ItemContainerFlags b) {
    return static_cast<ItemContainerFlags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr ItemContainerFlags operator&(ItemContainerFlags a, ItemContainerFlags b) {
    return static_cast<ItemContainerFlags>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

// Whether a container of kind `container` may serve a request for `requested`.
constexpr bool IsEligible(ItemContainerFlags container, ItemContainerFlags requested) {
    return (requested & container) == container;
}

}  // namespace Tavrin
