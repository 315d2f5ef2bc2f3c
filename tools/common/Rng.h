#pragma once
#include <cstdint>
#include <string_view>

namespace tools {

// Our own small generator (xorshift64*), shared by the content tools, so that every build writes the
// same bytes.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_State(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    // Seeded from a clip or picture name (FNV-1a), so each has its own stream.
    static Rng ForName(std::string_view name) {
        std::uint64_t h = 1469598103934665603ull;
        for (char c : name) h = (h ^ std::uint8_t(c)) * 1099511628211ull;
        return Rng(h);
    }
    std::uint64_t Next() {
        m_State ^= m_State >> 12;
        m_State ^= m_State << 25;
        m_State ^= m_State >> 27;
        return m_State * 2685821657736338717ull;
    }
    float Uniform() { return float(Next() >> 40) / float(1ull << 24); }  // [0, 1)
    float Signed() { return Uniform() * 2 - 1; }                         // [-1, 1)
    float Range(float a, float b) { return a + (b - a) * Uniform(); }

private:
    std::uint64_t m_State;
};

}  // namespace tools
