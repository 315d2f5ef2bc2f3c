#include "game/core/ProbabilityUtils.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace Tavrin {

int ProbabilityUtils::RandomChoiceFollowingDistribution(std::span<const float> weights) {
    if (weights.empty()) return -1;
    float total = 0;
    for (float w : weights) total += std::max(0.0f, w);
    const float r = eng::Random::Range(0.0f, total);
    // The first index whose running total reaches r. The totals are summed in the same order as above, so
    // r == total always finds an index. Zero weights add nothing and are skipped, even when r is 0.
    float running = 0;
    int lastPositive = -1;
    for (size_t i = 0; i < weights.size(); ++i) {
        const float w = std::max(0.0f, weights[i]);
        running += w;
        if (w <= 0) continue;
        lastPositive = static_cast<int>(i);
        if (running >= r) return lastPositive;
    }
    return lastPositive >= 0 ? lastPositive : 0;
}

}  // namespace Tavrin
