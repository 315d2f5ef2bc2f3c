#pragma once
#include <cstdint>

namespace eng {

// The one random generator of the game. Seedable so that scripted runs repeat.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // Float in [a, b], both ends included (order of a and b does not matter).
    static float Range(float a, float b);
    // Integer in [a, b): the upper end is excluded; returns a when b <= a.
    static int Range(int a, int b);
    // Float in [0, 1].
    static float Value();
};

}  // namespace eng
