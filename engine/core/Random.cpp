#include "engine/core/Random.h"

#include <random>

namespace eng {
namespace {
std::mt19937_64& Engine() {
    static std::mt19937_64 gen(0x9e3779b97f4a7c15ULL);
    return gen;
}
}  // namespace

void Random::Seed(std::uint64_t seed) { Engine().seed(seed); }

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps so that both 0 and 1 can come out.
    const std::uint64_t bits = Engine()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

float Random::Range(float a, float b) { return a + (b - a) * Value(); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<long long> d(a, static_cast<long long>(b) - 1);
    return static_cast<int>(d(Engine()));
}

}  // namespace eng
