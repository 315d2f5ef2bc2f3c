#pragma once
#include <utility>
#include <vector>

#include "game/core/Delegate.h"

namespace Tavrin {

// One answerer made of several: they are asked in order and the first refusal ends the asking.
// An empty part is skipped. The result compares equal only to its own copies.
inline TryerDelegate AllApprove(std::vector<TryerDelegate> tryers) {
    return TryerDelegate([parts = std::move(tryers)]() {
        for (const TryerDelegate& t : parts)
            if (t && !t()) return false;
        return true;
    });
}

}  // namespace Tavrin
