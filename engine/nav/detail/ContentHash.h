#pragma once
#include <cstdint>
#include <cstring>

namespace eng::navdetail {

// A fast 64-bit hash over bytes, eight at a time. Keys cache files and checks them; not for secrets.
inline std::uint64_t HashBytes(std::uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
    while (n >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * kMul;
        h ^= h >> 31;
        p += 8;
        n -= 8;
    }
    std::uint64_t w = 0;
    std::memcpy(&w, p, n);
    h = (h ^ w ^ (static_cast<std::uint64_t>(n) << 56)) * kMul;
    h ^= h >> 29;
    return h;
}

constexpr std::uint64_t kHashSeed = 0xCBF29CE484222325ull;

}  // namespace eng::navdetail
