#pragma once
#include <span>

namespace Tavrin {

class ProbabilityUtils {
public:
    // Index drawn with chances proportional to the weights; -1 for an empty list. Negative weights count
    // as zero, and an item of weight zero is never drawn unless every weight is zero (then index 0).
    static int RandomChoiceFollowingDistribution(std::span<const float> weights);
};

}  // namespace Tavrin
