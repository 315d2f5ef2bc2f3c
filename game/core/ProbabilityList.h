#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/core/ProbabilityUtils.h"

namespace Tavrin {

// Items with integer weights in percent; draws follow the weights. An item without a weight (the lists
// differ in length) or with a negative one is never drawn.
template <class T>
class ProbabilityList {
public:
    struct ProbabilityElement {
        T Item;
        float Probability = 0;
    };

    std::vector<T> m_Items;
    std::vector<std::int32_t> m_Probabilities;

    static void Describe(eng::TypeBuilder<ProbabilityList>& d) {
        d.Field("m_Items", &ProbabilityList::m_Items);
        d.Field("m_Probabilities", &ProbabilityList::m_Probabilities);
    }

    int Count() const { return static_cast<int>(m_Items.size()); }

    // Nothing when the list is empty.
    std::optional<T> GetRandomItem() const {
        if (m_Items.empty()) return std::nullopt;
        std::vector<float> weights(m_Items.size());
        for (size_t i = 0; i < weights.size(); ++i) weights[i] = static_cast<float>(WeightOf(i));
        const int index = ProbabilityUtils::RandomChoiceFollowingDistribution(weights);
        return m_Items[static_cast<size_t>(index)];
    }

    // Draws `iterations` distinct items (at most half the list). False, with `items` emptied, when that
    // comes to none.
    bool GetRandomItems(int iterations, std::vector<T>& items) const {
        iterations = std::clamp(iterations, 0, Count() / 2);
        items.clear();
        if (iterations == 0) return false;
        std::vector<ProbabilityElement> working;
        working.reserve(m_Items.size());
        for (size_t i = 0; i < m_Items.size(); ++i)
            working.push_back({m_Items[i], static_cast<float>(WeightOf(i)) / 100.0f});
        std::vector<float> weights;
        for (int n = 0; n < iterations; ++n) {
            weights.clear();
            for (const auto& e : working) weights.push_back(e.Probability);
            const auto index =
                static_cast<size_t>(ProbabilityUtils::RandomChoiceFollowingDistribution(weights));
            items.push_back(working[index].Item);
            working.erase(working.begin() + static_cast<std::ptrdiff_t>(index));
        }
        return true;
    }

private:
    std::int32_t WeightOf(size_t i) const { return i < m_Probabilities.size() ? m_Probabilities[i] : 0; }
};

}  // namespace Tavrin
