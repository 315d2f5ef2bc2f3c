#pragma once
#include <string_view>

#include "engine/core/Transform.h"

namespace Tavrin {

class Extensions {
public:
    // A direct child of that name, else the first match in each child's subtree in child order, depth
    // first; null when there is none or no parent.
    static eng::Transform* FindDeepChild(const eng::Transform* parent, std::string_view childName) {
        return parent ? parent->FindDeepChild(childName) : nullptr;
    }
};

}  // namespace Tavrin
