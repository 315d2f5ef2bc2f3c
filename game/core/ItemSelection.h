#pragma once
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace Tavrin {

// Picks one element of a list by a selection rule, remembering the caller's last index.
class ItemSelection {
public:
    enum class Method : std::int32_t { Random = 0, RandomExcludeLast = 1, Sequence = 2 };

    // Null when the list is empty (`last` is then left alone). RandomExcludeLast reorders the list: the
    // element played last moves to the front and is never picked straight away again.
    template <class T>
    static T* Select(std::span<T> list, int& last, Method method) {
        const int count = static_cast<int>(list.size());
        if (count == 0) return nullptr;
        int index = 0;
        if (method == Method::Sequence) {
            // Non-negative remainder: a stale negative index must not select outside the list.
            const long long next = static_cast<long long>(last) + 1;
            index = static_cast<int>(((next % count) + count) % count);
        } else if (method == Method::RandomExcludeLast && count > 1) {
            last = last < 0 ? 0 : (last > count - 1 ? count - 1 : last);
            std::swap(list[static_cast<size_t>(last)], list[0]);
            index = eng::Random::Range(1, count);
        } else if (method == Method::Random) {
            index = eng::Random::Range(0, count);
        }
        last = index;
        return &list[static_cast<size_t>(index)];
    }

    template <class T>
    static T* Select(std::vector<T>& list, int& last, Method method) {
        return Select(std::span<T>(list), last, method);
    }
};

}  // namespace Tavrin
